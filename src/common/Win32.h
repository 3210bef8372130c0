#pragma once
// The Windows headers as the Windows-only code includes them. Lean: winspool's SetPort macro
// would otherwise rename TComPort::SetPort wherever both meet; no min/max macros either.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
