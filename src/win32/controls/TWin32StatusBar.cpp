#include "TWin32StatusBar.h"

#include "Utf16.h"

#include <commctrl.h>

TWin32StatusBar::TWin32StatusBar(TTextModel& ref_model) : m_model(ref_model) { m_model.SetView(this); }

TWin32StatusBar::~TWin32StatusBar() { m_model.SetView(nullptr); }

void TWin32StatusBar::Create(HWND in_parent)
{
    CreateChild(in_parent, STATUSCLASSNAMEW, L"", 0);
    ::SendMessageW(m_handle, SB_SIMPLE, TRUE, 0);
    ShowText(m_model.Text());
}

void TWin32StatusBar::Resized() { ::SendMessageW(m_handle, WM_SIZE, 0, 0); }

int TWin32StatusBar::Height() const
{
    RECT bar;
    ::GetWindowRect(m_handle, &bar);
    return bar.bottom - bar.top;
}

void TWin32StatusBar::ShowText(const std::string& in_text)
{
    const std::wstring text = Utf16FromUtf8(in_text);
    ::SendMessageW(m_handle, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(text.c_str()));
    // The status line's name is its window text (the simple text is not): a screen reader
    // hears each new one.
    ::SetWindowTextW(m_handle, text.c_str());
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_handle, OBJID_CLIENT, CHILDID_SELF);
}
