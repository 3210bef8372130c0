#pragma once
// A window's accessible object with a name other than its text ("  LVDT", whose blanks only
// place it) or with a description (a field's range label): the system's standard object for
// the window, asked for everything else.

#include "Win32.h"

#include <string>

struct IAccessible;

// in_window's client object named in_name and described by in_description (each nullptr: as
// the standard object says); nullptr where the system has no Active Accessibility. The caller
// releases it.
IAccessible* NamedAccessible(HWND in_window, const std::wstring* in_name, const std::wstring* in_description);
// The answer to WM_GETOBJECT (in_w, OBJID_CLIENT) with in_object, which it releases; 0 (let
// the window's class answer) for nullptr.
LRESULT AnswerNamedAccessible(WPARAM in_w, IAccessible* in_object);
