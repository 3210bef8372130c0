#pragma once
// The system's message boxes as the window uses them.

#include "Win32.h"

#include <string>

// The plain box of the device commands: the text, OK, no icon, the application title; a
// detail (the system's reason) stands below the text, after an empty line.
void ShowMessageBox(HWND in_owner, const std::string& in_text, const std::string& in_detail = {});
// The general error box: the text, an error icon, OK.
void ShowErrorBox(HWND in_owner, const std::string& in_title, const std::string& in_text);
// A question with Yes and No, the application title, a question icon, No the default; true
// for Yes.
bool AskYesNoBox(HWND in_owner, const std::string& in_question);
