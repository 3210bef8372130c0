// The baseline for the window's start under Wine: a minimal Win32 window (the same manifest and
// resources as the window) registered, created, shown, painted once and closed. Prints the
// microseconds from entry to the end of the first paint; the script beside it times the whole
// process as Wine starts it.
#include "Win32.h"
#include "WindowClass.h"

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_firstPaint;

LRESULT CALLBACK WindowProc(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l)
{
    switch (in_message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(in_window, &paint);
        ::TextOutW(dc, 4, 4, L"Bereit.", 7);
        ::EndPaint(in_window, &paint);
        if (g_firstPaint == Clock::time_point()) {
            g_firstPaint = Clock::now();
            ::PostMessageW(in_window, WM_CLOSE, 0, 0);
        }
        return 0;
    }
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    }
    return ::DefWindowProcW(in_window, in_message, in_w, in_l);
}

} // namespace

int main()
{
    const Clock::time_point start = Clock::now();
    RegisterWindowClass(L"MinimalWindow", WindowProc);
    HWND window = ::CreateWindowExW(0, L"MinimalWindow", L"Minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                    754, 440, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!window) return 1;
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::UpdateWindow(window);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    const Clock::time_point end = Clock::now();
    std::printf("first paint %lld us, closed %lld us\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(g_firstPaint - start).count()),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(end - start).count()));
    return 0;
}
