/*
 * Turns the BN_CLICKED notification that the parent reflects here into OnClick, run only while the
 * button is enabled; other messages go back unhandled.
 */
#include "TWin32Button.h"

#include "Utf16.h"


void TWin32Button::Create(HWND in_parent) { CreateChild(in_parent, L"BUTTON", L"", BS_PUSHBUTTON | WS_TABSTOP); }

void TWin32Button::SetText(const std::string& in_text) { ::SetWindowTextW(m_handle, Utf16FromUtf8(in_text).c_str()); }

bool TWin32Button::Notified(UINT in_message, WPARAM in_w, LPARAM, LRESULT& out_result)
{
    if (in_message != WM_COMMAND || HIWORD(in_w) != BN_CLICKED) return false;
    out_result = 0;
    if (Enabled() && OnClick) OnClick();
    return true;
}
