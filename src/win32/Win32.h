#pragma once
// The one way src/win32 includes the Windows headers. Lean: winspool's SetPort macro would
// otherwise rename TComPort::SetPort wherever both meet; no min/max macros either.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
