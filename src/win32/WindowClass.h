#pragma once
// Registers a top-level window class of the program: arrow cursor, the system's window colour,
// the program's icon.

#include "Win32.h"

ATOM RegisterWindowClass(const wchar_t* in_name, WNDPROC in_procedure);
