/*
 * Each model keeps its control's state, reflects program-made changes on its optional view, and
 * raises events through Fire, which runs them behind the guard when there is one. User reports
 * such as TextEdited, ItemClicked and Clicked update the state without showing it back, since the
 * view already shows it; TextEdited does show it back when it shortened the text. Setters and
 * SetValue return early when nothing changes, so they raise no event then.
 */
#include "FieldModels.h"

#include "IntegerText.h"
#include "Utf8Text.h"

#include <algorithm>

namespace {

// Treats C0 controls below space, DEL and the C1 range as control characters.
bool IsControlCharacter(char32_t in_code) { return in_code < 0x20 || (in_code >= 0x7F && in_code < 0xA0); }

} // namespace

// ---------------------------------------------------------------------------------------
// TSpinEditModel

int32_t TSpinEditModel::Value() const { return TryStrToInt(m_text).value_or(0); }

void TSpinEditModel::SetValue(int64_t in_value)
{
    // For example, 70000 becomes "65535" and -5 becomes "0".
    const int64_t limited = std::clamp<int64_t>(in_value, MinBound, MaxBound);
    const std::string newText = std::to_string(limited);
    // An unchanged text raises nothing, so calling SetValue(65535) twice raises OnChange only
    // once.
    if (newText == m_text) return;
    m_text = newText;
    Show();
    Fire(OnChange);
}

void TSpinEditModel::StepBy(int in_steps)
{
    // Computed in 64 bits so that a large increment cannot overflow. At 65535, one step up gives
    // 65536, which clamps back to "65535", and nothing is raised.
    SetValue(static_cast<int64_t>(Value()) + static_cast<int64_t>(in_steps) * m_increment);
}

bool TSpinEditModel::IsAcceptedTypedText(const std::string& in_text, const std::string& in_decimalSeparator)
{
    std::size_t pos = 0;
    while (pos < in_text.size()) {
        const std::size_t start = pos;
        // NextCodePoint advances pos past one code point, so start..pos covers all its bytes and a
        // multi-byte separator is compared whole.
        const char32_t code = NextCodePoint(in_text, pos);
        // CR and LF are checked before the control test, which would otherwise accept them.
        if (code == U'\r' || code == U'\n') return false;
        if (IsControlCharacter(code) || (code >= U'0' && code <= U'9') || code == U'+' || code == U'-') continue;
        // Any character left over must be exactly the decimal separator.
        if (in_text.compare(start, pos - start, in_decimalSeparator) != 0) return false;
    }
    return true;
}

void TSpinEditModel::TextEdited(const std::string& in_text)
{
    // Cut to five characters, so "123456" becomes "12345"; only the cut text is shown back.
    m_text = LeadingCharacters(in_text, MaxTextLength);
    if (m_text != in_text) Show();
    Fire(OnChange);
}

void TSpinEditModel::Enter(bool in_byKeyboard)
{
    Fire(OnEnter);
    if (in_byKeyboard && m_view) m_view->SelectAll();
}

bool TSpinEditModel::KeyDown(uint16_t in_key)
{
    // Remembers that Enter went down here, so KeyUp can tell its release from a stray one.
    if (in_key == VirtualKeyEnter) m_enterDown = true;
    if (in_key != VirtualKeyUp && in_key != VirtualKeyDown) return false;
    StepBy(in_key == VirtualKeyUp ? 1 : -1);
    return true;
}

void TSpinEditModel::ArrowClicked(int in_steps)
{
    if (m_view) m_view->TakeFocus();
    StepBy(in_steps);
}

void TSpinEditModel::Exit()
{
    Fire(OnExit);
    const int32_t value = Value();
    // Text out of bounds is clamped through SetValue, which raises OnChange; "70000" becomes
    // "65535". Text that does not parse reads as 0 and is left as typed.
    if (value < MinBound || value > MaxBound) SetValue(value);
}

void TSpinEditModel::Click() { Fire(OnClick); }

void TSpinEditModel::KeyUp(uint16_t in_key, TShiftState in_shift)
{
    if (in_key == VirtualKeyEnter) {
        if (!m_enterDown) return;
        // Clearing the flag lets exactly one Enter release through for each press seen.
        m_enterDown = false;
    }
    if (!OnKeyUp) return;
    RunHandler([&] { OnKeyUp(this, in_key, in_shift); });
}

void TSpinEditModel::MoveFocusAsTab(TShiftState in_shift)
{
    if (in_shift & (ssCtrl | ssAlt)) return;
    if (m_view) m_view->MoveFocus((in_shift & ssShift) != 0);
}

void TSpinEditModel::ClearEvents()
{
    OnChange = nullptr;
    OnEnter = nullptr;
    OnExit = nullptr;
    OnClick = nullptr;
    OnKeyUp = nullptr;
}

void TSpinEditModel::Show()
{
    if (m_view) m_view->ShowText(m_text);
}

// ---------------------------------------------------------------------------------------
// TRadioGroupModel

void TRadioGroupModel::SetItemIndex(int in_index)
{
    // With three items, 7 becomes 2 and -4 becomes -1.
    const int index = std::clamp(in_index, -1, m_count - 1);
    if (index == m_itemIndex) return;
    m_itemIndex = index;
    if (m_view) m_view->ShowItemIndex(index);
    // Turning every item off updates the view but raises no OnClick.
    if (index >= 0) Fire(OnClick);
}

void TRadioGroupModel::ItemClicked(int in_index)
{
    // Ignores the item that is already on and any index out of range; the view is not told,
    // because it reported the click.
    if (in_index == m_itemIndex || in_index < 0 || in_index >= m_count) return;
    m_itemIndex = in_index;
    Fire(OnClick);
}

// ---------------------------------------------------------------------------------------
// TCheckBoxModel

void TCheckBoxModel::SetChecked(bool in_checked)
{
    if (in_checked == m_checked) return;
    m_checked = in_checked;
    if (m_view) m_view->ShowChecked(in_checked);
    Fire(OnClick);
}

void TCheckBoxModel::Clicked(bool in_checked)
{
    // The user's toggle is taken as reported and always raises OnClick, even without a change.
    m_checked = in_checked;
    Fire(OnClick);
}

// ---------------------------------------------------------------------------------------
// TValueListModel

void TValueListModel::Clear()
{
    m_rows.clear();
    if (m_view) m_view->RowsCleared();
}

void TValueListModel::AppendRow(const std::string& in_key, const std::string& in_value)
{
    m_rows.push_back({in_key, in_value, false, {}});
    if (m_view) m_view->RowAppended(in_key, in_value);
}

const TValueListModel::TRow& TValueListModel::Row(int in_row) const
{
    // A static empty row keeps the returned reference valid for any index.
    static const TRow none;
    return in_row >= 0 && in_row < RowCount() ? m_rows[static_cast<std::size_t>(in_row)] : none;
}

void TValueListModel::SetRowMarked(int in_row, bool in_marked, const std::string& in_toolTip)
{
    if (in_row < 0 || in_row >= RowCount()) return;
    TRow& row = m_rows[static_cast<std::size_t>(in_row)];
    row.Marked = in_marked;
    // An unmarked row drops its tooltip.
    row.ToolTip = in_marked ? in_toolTip : std::string();
    if (m_view) m_view->RowMarkChanged(in_row, in_marked, row.ToolTip);
}

// ---------------------------------------------------------------------------------------
// TTextModel

void TTextModel::SetText(const std::string& in_text)
{
    if (in_text == m_text) return;
    m_text = in_text;
    if (m_view) m_view->ShowText(m_text);
}
