/*
 * Makes a centred label act as a link: its colour and clicks are answered through the parent's
 * reflected notifications, its cursor through its own subclassed procedure.
 */
#include "TWin32LinkLabel.h"


void TWin32LinkLabel::Create(HWND in_parent)
{
    // SS_NOTIFY makes the STATIC send STN_CLICKED to its parent; without it no click would reach
    // Notified.
    TWin32Label::Create(in_parent, alCenter, SS_NOTIFY);
    Subclass(m_handle);
}

bool TWin32LinkLabel::Notified(UINT in_message, WPARAM in_w, LPARAM, LRESULT& out_result)
{
    // Answered here, so Reflect's default label colours never apply to the link.
    if (in_message == WM_CTLCOLORSTATIC) {
        const HDC context = reinterpret_cast<HDC>(in_w);
        ::SetTextColor(context, ::GetSysColor(COLOR_MENUHILIGHT));
        ::SetBkColor(context, ::GetSysColor(COLOR_WINDOW));
        out_result = reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
        return true;
    }
    if (in_message == WM_COMMAND && HIWORD(in_w) == STN_CLICKED) {
        if (OnClick) OnClick();
        out_result = 0;
        return true;
    }
    return false;
}

LRESULT TWin32LinkLabel::WindowMessage(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l)
{
    if (in_message == WM_SETCURSOR) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        // TRUE tells the system the cursor is set, so the class does not put the arrow back.
        return TRUE;
    }
    return ClassMessage(in_window, in_message, in_w, in_l);
}
