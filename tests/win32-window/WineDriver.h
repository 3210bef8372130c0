#pragma once
// Drives native windows in-process as a user's input arrives (messages posted to the focus
// and delivered through the dialog manager, modifiers held in the keyboard state) and reads
// them back. For tests under Wine's null graphics driver.

#include "Utf16.h"
#include "Win32.h"

#include <commctrl.h>

#include <deque>
#include <functional>
#include <string>

namespace wine_driver {

// The common controls the window is made of, registered for the test program.
inline void InitWindowControls()
{
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES;
    ::InitCommonControlsEx(&classes);
}

// Delivers what is queued as the window's message loop will: through IsDialogMessage.
inline void Pump(HWND in_window)
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (in_window && ::IsDialogMessageW(in_window, &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

inline std::wstring Text(HWND in_control)
{
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(in_control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(in_control, text.data(), static_cast<int>(text.size()))));
    return text;
}

inline std::string Utf8Text(HWND in_control) { return Utf8FromUtf16(Text(in_control)); }

// A control's rectangle in its parent's client coordinates.
inline RECT Place(HWND in_control)
{
    RECT place;
    ::GetWindowRect(in_control, &place);
    ::MapWindowPoints(nullptr, ::GetParent(in_control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

inline void Click(HWND in_control, int in_x, int in_y)
{
    ::SendMessageW(in_control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in_x, in_y));
    ::SendMessageW(in_control, WM_LBUTTONUP, 0, MAKELPARAM(in_x, in_y));
}

// Holds a modifier key down for the keys that follow, as GetKeyState sees it.
inline void HoldKey(int in_key, bool in_down)
{
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[in_key] = in_down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

inline void ReleaseModifiers()
{
    for (int key : {VK_SHIFT, VK_CONTROL, VK_MENU}) HoldKey(key, false);
}

// Posts a key message as the keyboard would, to the control with the focus, and delivers it.
inline void Key(HWND in_window, UINT in_message, WPARAM in_key, LPARAM in_flags = 0)
{
    ::PostMessageW(::GetFocus(), in_message, in_key, 1 | in_flags);
    Pump(in_window);
}

// A key pressed and released; with Alt held it comes as a system key.
inline void Press(HWND in_window, WPARAM in_key)
{
    const bool alt = ::GetKeyState(VK_MENU) < 0;
    Key(in_window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, in_key, alt ? 1 << 29 : 0);
    Key(in_window, alt ? WM_SYSKEYUP : WM_KEYUP, in_key, 0xC0000000 | (alt ? 1 << 29 : 0));
}

// Characters as typed (WM_CHAR, UTF-16 units).
inline void Type(HWND in_window, const std::wstring& in_text)
{
    for (const wchar_t character : in_text) Key(in_window, WM_CHAR, character);
}

// The steps that answer the modal dialogs to come, one per dialog, in order: each gets the
// dialog that is open and taking input (a box, a prompt, the print dialog: class #32770).
inline std::deque<std::function<void(HWND)>> g_answers;

inline BOOL CALLBACK FindOpenDialog(HWND in_window, LPARAM out_found)
{
    wchar_t className[16] = {};
    ::GetClassNameW(in_window, className, 16);
    if (std::wstring(className) == L"#32770" && ::IsWindowVisible(in_window) && ::IsWindowEnabled(in_window)) {
        *reinterpret_cast<HWND*>(out_found) = in_window;
        return FALSE;
    }
    return TRUE;
}

inline void CALLBACK OnAnswerTimer(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindOpenDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog || g_answers.empty()) return;
    static HWND answered = nullptr; // a dialog is answered once, even while it takes to close
    if (dialog == answered && ::IsWindow(dialog)) return;
    answered = dialog;
    const auto answer = std::move(g_answers.front());
    g_answers.pop_front();
    answer(dialog);
}

// Runs in_modal (which shows modal dialogs) with in_answers answering them; false when a
// dialog that was to come did not.
inline bool WithAnswers(std::deque<std::function<void(HWND)>> in_answers, const std::function<void()>& in_modal)
{
    g_answers = std::move(in_answers);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, OnAnswerTimer);
    in_modal();
    ::KillTimer(nullptr, timer);
    const bool allCame = g_answers.empty();
    g_answers.clear();
    return allCame;
}

// A dialog's button pressed (IDCANCEL: Escape).
inline void PressButton(HWND in_dialog, int in_button)
{
    ::PostMessageW(in_dialog, WM_COMMAND, static_cast<WPARAM>(in_button), 0);
}

// The explorer-style prompt's file name field and its file type list.
inline constexpr int FileNameField = 0x47C, FileTypeList = 0x470;

inline std::function<void(HWND)> TypeFileName(const std::wstring& in_name, std::string* out_title = nullptr,
                                       std::string* out_type = nullptr)
{
    return [=](HWND prompt) {
        if (out_title) *out_title = Utf8Text(prompt);
        if (out_type) *out_type = Utf8Text(::GetDlgItem(prompt, FileTypeList));
        // The field is an edit inside a combo box inside an extended combo box.
        HWND field = ::GetDlgItem(prompt, FileNameField);
        while (HWND inner = ::FindWindowExW(field, nullptr, nullptr, nullptr)) field = inner;
        ::SetWindowTextW(field, in_name.c_str());
        ::SendMessageW(::GetDlgItem(prompt, IDOK), BM_CLICK, 0, 0);
    };
}

} // namespace wine_driver
