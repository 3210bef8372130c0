/*
 * Shows the system's message boxes in UTF-8 terms, converting the texts to UTF-16 and choosing the
 * title, buttons and icon for each kind of box.
 */
#include "Win32Boxes.h"

#include "Utf16.h"

#include "presenter/ErrorBox.h"

void ShowMessageBox(HWND in_owner, const std::string& in_text, const std::string& in_detail)
{
    // An empty detail adds nothing; otherwise an empty line separates it from the text.
    const std::string text = in_detail.empty() ? in_text : in_text + "\n\n" + in_detail;
    ::MessageBoxW(in_owner, Utf16FromUtf8(text).c_str(), Utf16FromUtf8(ApplicationTitle()).c_str(), MB_OK);
}

void ShowErrorBox(HWND in_owner, const std::string& in_title, const std::string& in_text)
{
    ::MessageBoxW(in_owner, Utf16FromUtf8(in_text).c_str(), Utf16FromUtf8(in_title).c_str(), MB_OK | MB_ICONERROR);
}

bool AskYesNoBox(HWND in_owner, const std::string& in_question)
{
    // MB_DEFBUTTON2 makes No the default button, so a stray Enter answers no.
    return ::MessageBoxW(in_owner, Utf16FromUtf8(in_question).c_str(), Utf16FromUtf8(ApplicationTitle()).c_str(),
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}
