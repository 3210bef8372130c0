#pragma once
// A window's accessible object with a name other than its text: the system's standard object
// for the window, asked for everything but the name. For a control whose text carries blanks
// that only place it ("  LVDT").

#include "Win32.h"

#include <string>

// The answer to WM_GETOBJECT (in_w, in_l) for in_window named in_name; 0 (let the window's
// class answer) for any object but the window's client.
LRESULT AnswerNamedAccessible(HWND in_window, WPARAM in_w, LPARAM in_l, const std::wstring& in_name);
