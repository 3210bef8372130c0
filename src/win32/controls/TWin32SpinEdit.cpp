#include "TWin32SpinEdit.h"

#include "Utf16.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace {

// The locale's decimal separator, which typing lets in.
std::string DecimalSeparator()
{
    wchar_t separator[8] = {};
    if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 0) return ".";
    return Utf8FromUtf16(separator);
}

// The edit's and the arrows' parts of a field at in_place.
void SplitPlace(const RECT& in_place, RECT& out_edit, RECT& out_arrows)
{
    const int height = in_place.bottom - in_place.top;
    const int arrows = std::min<int>(::MulDiv(::GetSystemMetrics(SM_CXVSCROLL), height, 26), in_place.right - in_place.left);
    out_edit = {in_place.left, in_place.top, in_place.right - arrows, in_place.bottom};
    out_arrows = {in_place.right - arrows, in_place.top, in_place.right, in_place.bottom};
}

// Whether in_window is in_root or lies inside it.
bool IsWithin(HWND in_window, HWND in_root)
{
    return in_window && (in_window == in_root || ::IsChild(in_root, in_window));
}

} // namespace

TWin32SpinEdit::TWin32SpinEdit(TSpinEditModel& ref_model) : m_model(ref_model) { m_model.SetView(this); }

TWin32SpinEdit::~TWin32SpinEdit() { m_model.SetView(nullptr); }

void TWin32SpinEdit::Create(HWND in_parent)
{
    RECT edit, arrows;
    SplitPlace(m_place, edit, arrows);
    CreateChild(in_parent, L"EDIT", Utf16FromUtf8(m_model.Text()), WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                WS_EX_CLIENTEDGE, &edit);
    ::SendMessageW(m_handle, EM_LIMITTEXT, TSpinEditModel::MaxTextLength, 0);
    Subclass(m_handle);
    // No buddy (which the up-down would move, focus and write into): placed beside the
    // edit. Its position stays in the middle of its range, so both arrows always report.
    // Moved to its place once made: a vertical up-down gives itself its default width when
    // it is created.
    m_upDown = ::CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, in_parent, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    ::MoveWindow(m_upDown, arrows.left, arrows.top, arrows.right - arrows.left, arrows.bottom - arrows.top, FALSE);
    ::SendMessageW(m_upDown, UDM_SETRANGE32, static_cast<WPARAM>(-1000), 1000);
    ::SendMessageW(m_upDown, UDM_SETPOS32, 0, 0);
    Tie(m_upDown);
}

void TWin32SpinEdit::MoveTo(const RECT& in_place)
{
    RECT edit, arrows;
    SplitPlace(in_place, edit, arrows);
    for (const auto& [window, place] : {std::pair(m_handle, edit), std::pair(m_upDown, arrows)})
        ::MoveWindow(window, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

void TWin32SpinEdit::ShowText(const std::string& in_text)
{
    m_showing = true;
    ::SetWindowTextW(m_handle, Utf16FromUtf8(in_text).c_str());
    m_showing = false;
    // Typing goes on after the text, as before it was replaced.
    if (::GetFocus() == m_handle) {
        const LRESULT end = ::GetWindowTextLengthW(m_handle);
        ::SendMessageW(m_handle, EM_SETSEL, static_cast<WPARAM>(end), end);
    }
}

void TWin32SpinEdit::MoveFocus(bool in_backward) { MoveFocusAsTab(m_handle, in_backward); }

void TWin32SpinEdit::TakeFocus()
{
    if (::GetFocus() == m_handle) return;
    m_mouseFocus = true;
    ::SetFocus(m_handle);
    m_mouseFocus = false;
}

void TWin32SpinEdit::SelectAll() { ::SendMessageW(m_handle, EM_SETSEL, 0, -1); }

bool TWin32SpinEdit::Notified(UINT in_message, WPARAM in_w, LPARAM in_l, LRESULT& out_result)
{
    if (in_message == WM_COMMAND && HIWORD(in_w) == EN_CHANGE) {
        // Win32 reports also a key that changed nothing (a sixth digit).
        const std::string text = WindowTextUtf8(m_handle);
        if (!m_showing && text != m_model.Text()) m_model.TextEdited(text);
        out_result = 0;
        return true;
    }
    if (in_message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(in_l)->code == UDN_DELTAPOS) {
        m_model.ArrowClicked(reinterpret_cast<const NMUPDOWN*>(in_l)->iDelta > 0 ? 1 : -1);
        out_result = 1; // the up-down keeps no position of its own
        return true;
    }
    return false;
}

bool TWin32SpinEdit::Accepts(wchar_t in_unit)
{
    std::wstring typed(1, in_unit);
    if (in_unit >= 0xD800 && in_unit < 0xDC00) {
        m_highSurrogate = in_unit;
        return false; // judged with its second half
    }
    if (in_unit >= 0xDC00 && in_unit < 0xE000) {
        if (!m_highSurrogate) return false;
        typed = {m_highSurrogate, in_unit};
    }
    m_highSurrogate = 0;
    return TSpinEditModel::IsAcceptedTypedText(Utf8FromUtf16(typed), DecimalSeparator());
}

LRESULT TWin32SpinEdit::WindowMessage(HWND, UINT in_message, WPARAM in_w, LPARAM in_l)
{
    switch (in_message) {
    case WM_GETDLGCODE: {
        LRESULT code = ClassMessage(m_handle, in_message, in_w, in_l);
        const auto* message = reinterpret_cast<const MSG*>(in_l);
        if (message && message->message == WM_KEYDOWN && message->wParam == VK_RETURN) code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_CHAR:
        if (Accepts(static_cast<wchar_t>(in_w))) break;
        if (!m_highSurrogate) ::MessageBeep(MB_OK);
        return 0;
    case WM_SYSCHAR:
        if (in_w != VK_RETURN) break;
        ::MessageBeep(MB_OK); // Alt+Enter: refused like Enter, and no menu
        return 0;
    case WM_KEYDOWN:
        if (m_model.KeyDown(static_cast<uint16_t>(in_w))) return 0;
        break;
    case WM_SYSKEYDOWN:
        // Alt+Enter's press comes as a system key; the field acts on its release only when
        // it saw the press.
        if (in_w == VK_RETURN) m_model.KeyDown(VK_RETURN);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const LRESULT result = ClassMessage(m_handle, in_message, in_w, in_l);
        m_model.KeyUp(static_cast<uint16_t>(in_w), ShiftStateNow());
        return result;
    }
    case WM_LBUTTONDOWN: {
        m_mouseFocus = true;
        const LRESULT result = ClassMessage(m_handle, in_message, in_w, in_l);
        m_mouseFocus = false;
        return result;
    }
    case WM_LBUTTONUP: {
        const LRESULT result = ClassMessage(m_handle, in_message, in_w, in_l);
        RECT client;
        ::GetClientRect(m_handle, &client);
        const POINT at = {static_cast<short>(LOWORD(in_l)), static_cast<short>(HIWORD(in_l))};
        if (::PtInRect(&client, at)) m_model.Click();
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = ClassMessage(m_handle, in_message, in_w, in_l);
        // Back from another window (a box, another program): the field was never left.
        if (m_leftWithoutExit) {
            m_leftWithoutExit = false;
            return result;
        }
        m_model.Enter(!m_mouseFocus);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = ClassMessage(m_handle, in_message, in_w, in_l);
        if (!IsWithin(reinterpret_cast<HWND>(in_w), ::GetAncestor(m_handle, GA_ROOT))) {
            m_leftWithoutExit = true;
            return result;
        }
        m_model.Exit();
        return result;
    }
    default: break;
    }
    return ClassMessage(m_handle, in_message, in_w, in_l);
}
