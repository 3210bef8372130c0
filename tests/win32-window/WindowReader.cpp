// Reads another program's main window from outside, for the end-to-end runs on a virtual
// display (scripts/test-wine.sh; the installed program in scripts/test-package.sh):
// WindowReader TITLE prints, as UTF-8 lines, "status: TEXT" (the status bar), "field: TEXT
// @X,Y" for each edit in creation order with its middle on the screen, "focus: TEXT @X,Y" for
// the control that has the keyboard focus, and "box: TEXT" for each message box that program
// shows. TITLE is the title's beginning: the window adds the port and the file after its
// caption. Exit code 1 when there is no window of that title.
#include "Utf16.h"
#include "Win32.h"

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

std::string TextOf(HWND in_window)
{
    wchar_t text[512] = {};
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(in_window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &copied);
    return Utf8FromUtf16(text);
}

std::wstring ClassOf(HWND in_window)
{
    wchar_t name[64] = {};
    ::GetClassNameW(in_window, name, 64);
    return name;
}

// The status bar's text: its own message, answered into memory of the window's process.
std::string StatusTextOf(HWND in_bar)
{
    DWORD processId = 0;
    ::GetWindowThreadProcessId(in_bar, &processId);
    const HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process) return {};
    constexpr SIZE_T Size = 1024 * sizeof(wchar_t);
    void* remote = ::VirtualAllocEx(process, nullptr, Size, MEM_COMMIT, PAGE_READWRITE);
    wchar_t text[1024] = {};
    if (remote) {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(in_bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 2000, &result);
        ::ReadProcessMemory(process, remote, text, Size - sizeof(wchar_t), nullptr);
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(process);
    return Utf8FromUtf16(text);
}

// "KIND: TEXT @X,Y", with the middle of the control on the screen, where a click goes.
void PrintControl(const char* in_kind, HWND in_control)
{
    RECT place;
    ::GetWindowRect(in_control, &place);
    std::printf("%s: %s @%ld,%ld\n", in_kind, TextOf(in_control).c_str(), (place.left + place.right) / 2,
                (place.top + place.bottom) / 2);
}

BOOL CALLBACK PrintChild(HWND in_child, LPARAM)
{
    const std::wstring kind = ClassOf(in_child);
    if (kind == L"msctls_statusbar32") std::printf("status: %s\n", StatusTextOf(in_child).c_str());
    if (kind == L"Edit") PrintControl("field", in_child);
    return TRUE;
}

// A task dialog's texts are statics without the message box's id.
BOOL CALLBACK PrintStatic(HWND in_child, LPARAM)
{
    const std::string text = TextOf(in_child);
    if (ClassOf(in_child) == L"Static" && !text.empty()) std::printf("box: %s\n", text.c_str());
    return TRUE;
}

BOOL CALLBACK PrintBox(HWND in_window, LPARAM in_process)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(in_window, &process);
    if (process == static_cast<DWORD>(in_process) && ::IsWindowVisible(in_window) && ClassOf(in_window) == L"#32770") {
        if (HWND text = ::GetDlgItem(in_window, 0xFFFF))
            std::printf("box: %s\n", TextOf(text).c_str());
        else
            ::EnumChildWindows(in_window, PrintStatic, 0);
    }
    return TRUE;
}

// The first top-level window whose title begins with the text in_found points at.
BOOL CALLBACK FindByTitleStart(HWND in_window, LPARAM io_found)
{
    auto* found = reinterpret_cast<std::pair<std::wstring, HWND>*>(io_found);
    wchar_t title[512] = {};
    ::GetWindowTextW(in_window, title, 512);
    if (std::wstring(title).rfind(found->first, 0) != 0 || ClassOf(in_window) == L"#32770") return TRUE;
    found->second = in_window;
    return FALSE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) return 2;
    std::pair<std::wstring, HWND> found{argv[1], nullptr};
    ::EnumWindows(FindByTitleStart, reinterpret_cast<LPARAM>(&found));
    HWND window = found.second;
    if (!window) return 1;
    ::EnumChildWindows(window, PrintChild, 0);
    DWORD process = 0;
    // The focus belongs to the window's thread, not to this process.
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (::GetGUIThreadInfo(::GetWindowThreadProcessId(window, &process), &thread) && thread.hwndFocus)
        PrintControl("focus", thread.hwndFocus);
    ::EnumWindows(PrintBox, static_cast<LPARAM>(process));
    return 0;
}
