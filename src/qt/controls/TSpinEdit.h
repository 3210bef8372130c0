#pragma once
// A numeric field shown from its model, whose state is its text. Unlike QSpinBox it neither
// validates nor clamps while the user types: it may hold "-5", "70000" or nothing until
// someone limits it. The field reports typing, focus, clicks and keys to the model and asks
// it which typed text may go in.

#include "QtControlEvent.h"
#include "presenter/FieldModels.h"

#include <QLineEdit>

#include <cstdint>
#include <memory>

class QToolButton;

class TSpinEdit : public QLineEdit, private TSpinEditView {
    Q_OBJECT
public:
    static constexpr int32_t MinBound = TSpinEditModel::MinBound;
    static constexpr int32_t MaxBound = TSpinEditModel::MaxBound;
    static constexpr int MaxTextLength = static_cast<int>(TSpinEditModel::MaxTextLength);

    // A field with a model of its own, whose changes this control raises as OnChange.
    explicit TSpinEdit(QWidget* in_parent = nullptr);
    // A field that shows ref_model, whose events stay the model's.
    explicit TSpinEdit(TSpinEditModel& ref_model, QWidget* in_parent = nullptr);
    ~TSpinEdit() override;

    TSpinEditModel& Model() { return m_model; }

    // The text read as a signed 32-bit integer; 0 when it does not read. Never limited.
    int32_t Value() const { return m_model.Value(); }
    // Limits in_value to 0..65535 and shows it in decimal. Replaces the text, and raises
    // OnChange once before returning, only when the text differs.
    void SetValue(int64_t in_value) { m_model.SetValue(in_value); }

    // The step of the arrows and of the Up and Down keys.
    int32_t Increment() const { return m_model.Increment(); }
    void SetIncrement(int32_t in_increment) { m_model.SetIncrement(in_increment); }
    // Steps the value by in_steps times the increment (negative: down).
    void StepBy(int in_steps) { m_model.StepBy(in_steps); }

    // What a screen reader says for the arrows (both arrow buttons).
    void SetArrowsName(const QString& in_name);

    TControlEvent OnChange; // every change of the text, by the user or by SetValue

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
    void ShowText(const std::string& in_text) override;
    void MoveFocus(bool in_backward) override;
    void TakeFocus() override;
    void SelectAll() override { selectAll(); }

    static bool IsAcceptedText(const QString& in_text);

    void Init();

    std::unique_ptr<TSpinEditModel> m_ownModel; // none when the control shows another's model
    TSpinEditModel& m_model;
    QToolButton* m_upButton;
    QToolButton* m_downButton;
    bool m_leftWithoutExit = false; // the focus went to a menu or another window
    QMetaObject::Connection m_focusChange; // the application's focus changes
};

// The virtual key code of a Qt key (13 for Enter, 9 for Tab, letters and digits as ASCII).
uint16_t VirtualKeyCode(int in_qtKey);
// The modifier keys as TShiftState bits.
TShiftState ShiftStateOf(Qt::KeyboardModifiers in_modifiers);
