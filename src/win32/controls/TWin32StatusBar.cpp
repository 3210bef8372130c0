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
    ::SendMessageW(m_handle, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(Utf16FromUtf8(in_text).c_str()));
}
