// A window with one edit for the typing check under Xvfb (scripts/test-wine.sh): xdotool types
// into it and closes it with Alt+F4; the program then prints what the edit holds, as UTF-8.
// Its title holds the window's "|", which xdotool's --name takes as a pattern.
#include "Utf16.h"
#include "Win32.h"
#include "WindowClass.h"

#include <cstdio>
#include <string>

namespace {

HWND g_edit = nullptr;
std::string g_typed;

LRESULT CALLBACK WindowProc(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l)
{
    switch (in_message) {
    case WM_SETFOCUS: ::SetFocus(g_edit); return 0;
    case WM_CLOSE: {
        std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(g_edit)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(::GetWindowTextW(g_edit, text.data(), static_cast<int>(text.size()))));
        g_typed = Utf8FromUtf16(text);
        ::DestroyWindow(in_window);
        return 0;
    }
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    }
    return ::DefWindowProcW(in_window, in_message, in_w, in_l);
}

} // namespace

int main()
{
    RegisterWindowClass(L"TypingWindow", WindowProc);
    HWND window = ::CreateWindowExW(0, L"TypingWindow", L"Tippen | Test", WS_OVERLAPPEDWINDOW, 40, 40, 300, 120, nullptr,
                                    nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!window) return 1;
    g_edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 8, 8, 260, 24, window,
                               nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::SetFocus(g_edit);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    std::fwrite(g_typed.data(), 1, g_typed.size(), stdout);
    return 0;
}
