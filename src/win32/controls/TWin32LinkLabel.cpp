#include "TWin32LinkLabel.h"

#include "presenter/HandlerGuard.h"

#include <commctrl.h>

void TWin32LinkLabel::Create(HWND in_parent)
{
    TWin32Label::Create(in_parent, alCenter, SS_NOTIFY);
    ::SetWindowSubclass(m_handle, LinkProc, 0, 0);
}

bool TWin32LinkLabel::Notified(UINT in_message, WPARAM in_w, LPARAM, LRESULT& out_result)
{
    if (in_message == WM_CTLCOLORSTATIC) {
        const HDC context = reinterpret_cast<HDC>(in_w);
        ::SetTextColor(context, ::GetSysColor(COLOR_MENUHILIGHT));
        ::SetBkColor(context, ::GetSysColor(COLOR_WINDOW));
        out_result = reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
        return true;
    }
    if (in_message == WM_COMMAND && HIWORD(in_w) == STN_CLICKED) {
        if (OnClick) RunGuarded(OnClick);
        out_result = 0;
        return true;
    }
    return false;
}

LRESULT CALLBACK TWin32LinkLabel::LinkProc(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l, UINT_PTR,
                                           DWORD_PTR)
{
    if (in_message == WM_NCDESTROY) ::RemoveWindowSubclass(in_window, LinkProc, 0);
    if (in_message == WM_SETCURSOR) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    return ::DefSubclassProc(in_window, in_message, in_w, in_l);
}
