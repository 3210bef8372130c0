#pragma once
// The window's field controls without a toolkit. Each model holds its control's state and
// raises its events itself, the same way whichever toolkit shows it: a front end's control
// reports what the user did and shows what the model tells it, and never reports a change
// the model made (toolkits differ there: one raises a change for an unchanged text, another
// nothing for a check set by the program).

#include "ControlEvents.h"
#include "HandlerGuard.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A model whose events run behind the guard it was given (the window's), so that no
// exception leaves them into a toolkit's event dispatch; without one (a model shown alone)
// directly.
class TEventModel : public TObject {
public:
    void SetGuard(THandlerGuard* in_guard) { m_guard = in_guard; }

protected:
    void RunHandler(const std::function<void()>& in_handler)
    {
        if (m_guard)
            m_guard->Run(in_handler);
        else
            in_handler();
    }
    // An empty event does nothing.
    void Fire(const TFieldEvent& in_event)
    {
        if (in_event) RunHandler([&] { in_event(this); });
    }

private:
    THandlerGuard* m_guard = nullptr;
};

// What a spin edit's front end shows. The text comes from the model; showing it raises
// nothing back.
class TSpinEditView {
public:
    virtual ~TSpinEditView() = default;
    virtual void ShowText(const std::string& in_text) = 0;
    // Moves the focus from this field as Tab does (in_backward: as Shift+Tab).
    virtual void MoveFocus(bool in_backward) = 0;
    // Gives the field the focus as a click into it does (its text not highlighted), unless
    // it has it.
    virtual void TakeFocus() = 0;
    // Highlights the whole text, so that typing replaces it.
    virtual void SelectAll() = 0;
};

// A numeric field whose state is its text (UTF-8). It neither validates nor clamps while the
// user types: it may hold "-5", "70000" or nothing until someone limits it.
class TSpinEditModel : public TEventModel {
public:
    static constexpr int32_t MinBound = 0;
    static constexpr int32_t MaxBound = 65535;
    static constexpr std::size_t MaxTextLength = 5; // characters

    void SetView(TSpinEditView* in_view) { m_view = in_view; }

    const std::string& Text() const { return m_text; }
    // The text read as a signed 32-bit integer; 0 when it does not read. Never limited.
    int32_t Value() const;
    // Limits in_value to 0..65535 and shows it in decimal. Replaces the text, and raises
    // OnChange once before returning, only when the text differs.
    void SetValue(int64_t in_value);

    // The step of the arrows and of the Up and Down keys.
    int32_t Increment() const { return m_increment; }
    void SetIncrement(int32_t in_increment) { m_increment = in_increment; }
    // Steps the value by in_steps times the increment (negative: down), through SetValue.
    void StepBy(int in_steps);

    // Whether typed text may go in: digits, "+", "-", in_decimalSeparator and control
    // characters other than Enter (CR, LF). A front end asks before it lets keys or an input
    // method's text in; pasted text is not filtered.
    static bool IsAcceptedTypedText(const std::string& in_text, const std::string& in_decimalSeparator);

    // What the user's hand did; each raises the field's event once.
    void TextEdited(const std::string& in_text); // typing, deleting, cutting, pasting, undo
    // The field received the focus; entered from the keyboard (Tab, Enter, an access key)
    // rather than by the mouse, its whole text is highlighted then.
    void Enter(bool in_byKeyboard = false);
    // The exit event, then the limit to the field's own bounds.
    void Exit();
    void Click();
    // A key was released in the field. An Enter whose press the field did not see (the Enter
    // that chose a menu item, the menu gone by its release) is dropped: it closed the menu,
    // and nothing more.
    void KeyUp(uint16_t in_key, TShiftState in_shift);
    // A key went down in the field: Up and Down step the value by the increment and are
    // taken (true); the field's own editing handles every other key.
    bool KeyDown(uint16_t in_key);
    // An arrow of the field was clicked (in_steps 1: up, -1: down): the field takes the
    // focus as by a click, then steps.
    void ArrowClicked(int in_steps);

    // Asks the front end to move the focus on as Tab does (back with Shift); with Ctrl or Alt
    // held the focus stays.
    void MoveFocusAsTab(TShiftState in_shift);

    TFieldEvent OnChange; // every change of the text, by the user or by SetValue
    TFieldEvent OnEnter;  // the field received the focus
    TFieldEvent OnExit;   // the field lost the focus (before the 0..65535 limit applies)
    TFieldEvent OnClick;  // a mouse click into the text
    TFieldKeyEvent OnKeyUp;     // a key was released in the field

    // Drops every event handler (the window does so before it goes away).
    void ClearEvents();

private:
    void Show();

    std::string m_text = "0";
    int32_t m_increment = 1;
    TSpinEditView* m_view = nullptr;
    bool m_enterDown = false; // Enter went down in this field and is not yet released
};

class TRadioGroupView {
public:
    virtual ~TRadioGroupView() = default;
    virtual void ShowItemIndex(int in_index) = 0; // -1: no item on
};

// A group of radio items with one item index (-1: none on). A change of the item that is
// on raises OnClick, whether the user or the program made it.
class TRadioGroupModel : public TEventModel {
public:
    explicit TRadioGroupModel(int in_count) : m_count(in_count) {}

    void SetView(TRadioGroupView* in_view) { m_view = in_view; }
    int Count() const { return m_count; }
    int ItemIndex() const { return m_itemIndex; }
    // Limits in_index to -1..(Count - 1). Turning on an item while another or none was on
    // raises OnClick before returning; the item already on raises nothing.
    void SetItemIndex(int in_index);
    // The user turned an item on.
    void ItemClicked(int in_index);

    TFieldEvent OnClick;

private:
    int m_count;
    int m_itemIndex = -1;
    TRadioGroupView* m_view = nullptr;
};

class TCheckBoxView {
public:
    virtual ~TCheckBoxView() = default;
    virtual void ShowChecked(bool in_checked) = 0;
};

// A check box whose every change of state raises OnClick, whether the user or the program
// made it, and also while the box is disabled.
class TCheckBoxModel : public TEventModel {
public:
    void SetView(TCheckBoxView* in_view) { m_view = in_view; }
    bool Checked() const { return m_checked; }
    // Raises OnClick before returning when the state changes; the same state raises nothing.
    void SetChecked(bool in_checked);
    // The user toggled the box to in_checked.
    void Clicked(bool in_checked);

    TFieldEvent OnClick;

private:
    bool m_checked = false;
    TCheckBoxView* m_view = nullptr;
};

class TValueListView {
public:
    virtual ~TValueListView() = default;
    virtual void RowsCleared() = 0;
    virtual void RowAppended(const std::string& in_key, const std::string& in_value) = 0;
    virtual void RowMarkChanged(int in_row, bool in_marked, const std::string& in_toolTip) = 0;
};

// A two-column key/value table for display: emptied and filled row by row; nothing reads
// its cells back. A row may carry a change mark with a tooltip.
class TValueListModel : public TObject {
public:
    struct TRow {
        std::string Key;
        std::string Value;
        bool Marked = false;
        std::string ToolTip;
    };

    void SetView(TValueListView* in_view) { m_view = in_view; }
    // Removes every row.
    void Clear();
    // Adds one row at the end.
    void AppendRow(const std::string& in_key, const std::string& in_value);
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // The row, or an empty one outside the table.
    const TRow& Row(int in_row) const;
    // Marks a row as changed (with in_toolTip) or takes the mark away; the row keeps its
    // texts. Outside the table: nothing.
    void SetRowMarked(int in_row, bool in_marked, const std::string& in_toolTip = {});

private:
    std::vector<TRow> m_rows;
    TValueListView* m_view = nullptr;
};

class TTextView {
public:
    virtual ~TTextView() = default;
    virtual void ShowText(const std::string& in_text) = 0;
};

// A text the program sets: a label, the status line.
class TTextModel : public TObject {
public:
    explicit TTextModel(std::string in_text = {}) : m_text(std::move(in_text)) {}

    void SetView(TTextView* in_view) { m_view = in_view; }
    const std::string& Text() const { return m_text; }
    // Setting the text already shown changes nothing.
    void SetText(const std::string& in_text);

private:
    std::string m_text;
    TTextView* m_view = nullptr;
};
