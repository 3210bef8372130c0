#pragma once
// A numeric field whose state is its text. Unlike QSpinBox it neither validates nor clamps
// while the user types: it may hold "-5", "70000" or nothing until someone limits it.

#include "ControlEvents.h"

#include <QLineEdit>

#include <cstdint>

class QToolButton;

class TSpinEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int32_t MinBound = 0;
    static constexpr int32_t MaxBound = 65535;
    static constexpr int MaxTextLength = 5;

    explicit TSpinEdit(QWidget* in_parent = nullptr);

    // The text read as a signed 32-bit integer; 0 when it does not read. Never limited.
    int32_t Value() const;
    // Limits in_value to 0..65535 and shows it in decimal. Replaces the text, and raises
    // OnChange once before returning, only when the text differs.
    void SetValue(int64_t in_value);

    // The step of the arrows and of the Up and Down keys.
    int32_t Increment() const { return m_increment; }
    void SetIncrement(int32_t in_increment) { m_increment = in_increment; }

    // Steps the value by in_steps times the increment (negative: down).
    void StepBy(int in_steps);

    TControlEvent OnChange; // every change of the text, by the user or by SetValue
    TControlEvent OnEnter;  // the field received the focus
    TControlEvent OnExit;   // the field lost the focus (before the 0..65535 limit applies)
    TControlEvent OnClick;  // a mouse click into the text
    TControlKeyEvent OnKeyUp;     // a key was released in the field

    // Drops every event handler (the window does so before it goes away).
    void ClearEvents();

protected:
    void keyPressEvent(QKeyEvent* in_event) override;
    void keyReleaseEvent(QKeyEvent* in_event) override;
    void focusInEvent(QFocusEvent* in_event) override;
    void focusOutEvent(QFocusEvent* in_event) override;
    void inputMethodEvent(QInputMethodEvent* in_event) override;
    void mouseReleaseEvent(QMouseEvent* in_event) override;
    void resizeEvent(QResizeEvent* in_event) override;

private:
    bool IsAcceptedCharacter(QChar in_char) const;
    bool IsAcceptedText(const QString& in_text) const;
    void ArrowPressed(int in_steps);
    // Leaving the field: the exit event, then the limit to the field's own bounds.
    void Exit();

    int32_t m_increment = 1;
    QToolButton* m_upButton;
    QToolButton* m_downButton;
    bool m_leftWithoutExit = false; // the focus went to a menu or another window
};

// The virtual key code of a Qt key (13 for Enter, 9 for Tab, letters and digits as ASCII).
uint16_t VirtualKeyCode(int in_qtKey);
// The modifier keys as TShiftState bits.
TShiftState ShiftStateOf(Qt::KeyboardModifiers in_modifiers);
