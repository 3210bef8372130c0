/*
 * Registers a window class for this executable's module; the returned ATOM is zero when
 * RegisterClassExW fails.
 */
#include "WindowClass.h"

#include "ResourceIds.h"

ATOM RegisterWindowClass(const wchar_t* in_name, WNDPROC in_procedure)
{
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = in_procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // Win32 expects a system colour index plus one here rather than a brush handle.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_PROGRAM));
    windowClass.lpszClassName = in_name;
    return ::RegisterClassExW(&windowClass);
}
