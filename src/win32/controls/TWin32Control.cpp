/*
 * Gives each native control an object that its windows point back to through GWLP_USERDATA, so a
 * parent's Reflect and a subclassed window's SubclassProc both reach it. CreateChild and Tie set
 * that pointer, and Subclass must come after it, since SubclassProc finds the object the same way
 * and keeps the class's procedure to hand messages on. Names and descriptions set per window are
 * answered on WM_GETOBJECT. The free functions cover window text, Tab moves, modifier keys, fonts
 * and screen density.
 */
#include "TWin32Control.h"

#include "NamedAccessible.h"
#include "Utf16.h"

#include "presenter/ControlEvents.h"

namespace {

// A window's control object is its user data, which Win32 keeps for the program that made
// the window (the controls keep theirs in their own extra bytes). Unlike a window property,
// reading it costs no round trip to Wine's server, and every notification and colour
// request asks for it.
TWin32Control* ControlOf(HWND in_window)
{
    return in_window ? reinterpret_cast<TWin32Control*>(::GetWindowLongPtrW(in_window, GWLP_USERDATA)) : nullptr;
}

// Each of these messages names its sending control in lParam, directly or inside the structure it
// points to; any other message gives nullptr, which Reflect declines.
HWND SenderOf(UINT in_message, LPARAM in_l)
{
    switch (in_message) {
    case WM_COMMAND: return reinterpret_cast<HWND>(in_l);
    case WM_NOTIFY: return reinterpret_cast<const NMHDR*>(in_l)->hwndFrom;
    case WM_DRAWITEM: return reinterpret_cast<const DRAWITEMSTRUCT*>(in_l)->hwndItem;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: return reinterpret_cast<HWND>(in_l);
    default: return nullptr;
    }
}

} // namespace

void TWin32Control::Place(const RECT& in_place)
{
    m_place = in_place;
    // Before creation only the place is kept; CreateChild then reads m_place as where to create
    // the window.
    if (m_handle) MoveTo(in_place);
}

void TWin32Control::MoveTo(const RECT& in_place)
{
    ::MoveWindow(m_handle, in_place.left, in_place.top, in_place.right - in_place.left, in_place.bottom - in_place.top,
                 TRUE);
}

void TWin32Control::SetFont(HFONT in_font) { SetWindowFont(m_handle, in_font); }

void TWin32Control::SetEnabled(bool in_enabled) { ::EnableWindow(m_handle, in_enabled); }

bool TWin32Control::Enabled() const { return ::IsWindowEnabled(m_handle) != FALSE; }

void TWin32Control::SetVisible(bool in_visible) { ::ShowWindow(m_handle, in_visible ? SW_SHOW : SW_HIDE); }

bool TWin32Control::Visible() const { return (::GetWindowLongW(m_handle, GWL_STYLE) & WS_VISIBLE) != 0; }

bool TWin32Control::Reflect(UINT in_message, WPARAM in_w, LPARAM in_l, LRESULT& out_result)
{
    const HWND sender = SenderOf(in_message, in_l);
    if (!sender) return false;
    if (TWin32Control* control = ControlOf(sender))
        if (control->Notified(in_message, in_w, in_l, out_result)) return true;
    if (in_message == WM_CTLCOLORSTATIC || in_message == WM_CTLCOLORBTN) {
        // Labels, check boxes and radio items on the window's own colour.
        const HDC context = reinterpret_cast<HDC>(in_w);
        ::SetBkColor(context, ::GetSysColor(COLOR_WINDOW));
        ::SetTextColor(context, ::GetSysColor(COLOR_WINDOWTEXT));
        out_result = reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
        return true;
    }
    return false;
}

HWND TWin32Control::CreateChild(HWND in_parent, const wchar_t* in_class, const std::wstring& in_text, DWORD in_style,
                                DWORD in_exStyle, const RECT* in_at)
{
    const RECT& at = in_at ? *in_at : m_place;
    m_handle = ::CreateWindowExW(in_exStyle, in_class, in_text.c_str(), WS_CHILD | WS_VISIBLE | in_style, at.left, at.top,
                                 at.right - at.left, at.bottom - at.top, in_parent, nullptr, ::GetModuleHandleW(nullptr),
                                 nullptr);
    // Without the tie, Reflect would find no object for this window and SubclassProc would send
    // its messages straight to DefWindowProcW.
    Tie(m_handle);
    return m_handle;
}

void TWin32Control::Tie(HWND in_window) { ::SetWindowLongPtrW(in_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this)); }

bool TWin32Control::Notified(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void TWin32Control::Subclass(HWND in_window)
{
    // The replaced procedure is kept for ClassMessage; only one is stored, which is why every
    // window a control subclasses must be of one class.
    m_classProcedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(in_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWin32Control::SubclassProc)));
}

LRESULT TWin32Control::WindowMessage(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l)
{
    return ClassMessage(in_window, in_message, in_w, in_l);
}

LRESULT TWin32Control::ClassMessage(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l) const
{
    return ::CallWindowProcW(m_classProcedure, in_window, in_message, in_w, in_l);
}

IAccessible* TWin32Control::AccessibleObject(HWND in_window) const
{
    const auto told = m_accessible.find(in_window);
    // No name or description set for the window: nullptr, and SubclassProc then lets the class
    // answer.
    if (told == m_accessible.end()) return nullptr;
    const TAccessibleTexts& texts = told->second;
    // The describing label as it reads now.
    const std::wstring description = texts.DescribedBy ? Utf16FromUtf8(WindowTextUtf8(texts.DescribedBy)) : L"";
    return NamedAccessible(in_window, texts.Name ? &*texts.Name : nullptr, texts.DescribedBy ? &description : nullptr);
}

LRESULT CALLBACK TWin32Control::SubclassProc(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l)
{
    TWin32Control* control = ControlOf(in_window);
    // WM_GETOBJECT carries the object id in lParam's low 32 bits; comparing as LONG matches
    // OBJID_CLIENT, a negative value, whatever the upper half of a 64-bit lParam holds.
    if (control && in_message == WM_GETOBJECT && static_cast<LONG>(in_l) == static_cast<LONG>(OBJID_CLIENT))
        if (const LRESULT answer = AnswerNamedAccessible(in_w, control->AccessibleObject(in_window))) return answer;
    // A window whose user data holds no object has no stored class procedure to call, so the
    // default procedure answers.
    return control ? control->WindowMessage(in_window, in_message, in_w, in_l)
                   : ::DefWindowProcW(in_window, in_message, in_w, in_l);
}

std::string WindowTextUtf8(HWND in_window)
{
    // The length may overstate the text, so the count GetWindowTextW returns trims the buffer: for
    // "OK", room for 3 wchar_t is made (one for the terminator) and the string is cut to 2.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(in_window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(in_window, text.data(), static_cast<int>(text.size()))));
    return Utf8FromUtf16(text);
}

void MoveFocusAsTab(HWND in_from, bool in_backward)
{
    const HWND next = ::GetNextDlgTabItem(::GetAncestor(in_from, GA_ROOT), in_from, in_backward);
    // No other Tab stop: the search gives nullptr or in_from itself, and the focus stays.
    if (!next || next == in_from) return;
    if (::SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) ::SendMessageW(next, EM_SETSEL, 0, -1);
    ::SetFocus(next);
}

unsigned ShiftStateNow()
{
    TShiftState shift = 0;
    // GetKeyState's result is negative while the key is down (its high bit set).
    if (::GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (::GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    if (::GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    return shift;
}

void SetWindowFont(HWND in_window, HFONT in_font)
{
    // A window that does not show yet is drawn whole when it does.
    ::SendMessageW(in_window, WM_SETFONT, reinterpret_cast<WPARAM>(in_font), ::IsWindowVisible(in_window));
}

int DotsPerInchOf(HWND in_window)
{
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    // Looked up by name once per process: where user32 lacks GetDpiForWindow the pointer stays
    // null, and a zero answer too falls back to the screen's LOGPIXELSY.
    static const auto getDpiForWindow = reinterpret_cast<TGetDpiForWindow>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow && in_window)
        if (const UINT dpi = getDpiForWindow(in_window)) return static_cast<int>(dpi);
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

HFONT MakeWindowFont(int in_points, int in_dotsPerInch, bool in_underline, bool in_bold)
{
    // A negative height asks for the character height without internal leading: 9 points at 96
    // dots per inch gives MulDiv(9, 96, 72) = 12, so -12; at 144 dots, -18.
    return ::CreateFontW(-::MulDiv(in_points, in_dotsPerInch, 72), 0, 0, 0, in_bold ? FW_BOLD : FW_NORMAL, FALSE, in_underline, FALSE,
                         DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                         DEFAULT_PITCH | FF_SWISS, L"Tahoma");
}
