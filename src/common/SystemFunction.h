#pragma once
// A function of a system library that a program needs only now and then (the file prompts,
// opening a web address, printing, the ports' friendly names), loaded at its first use. Under
// Wine, importing comdlg32 and shell32 at start costs more than the whole window's set-up, and
// SetupAPI a quarter of it. Windows only.

#include "Win32.h"

#include <stdexcept>
#include <string>

template <class TFunction>
TFunction SystemFunction(const wchar_t* in_library, const char* in_name)
{
    HMODULE library = ::GetModuleHandleW(in_library);
    if (!library) library = ::LoadLibraryExW(in_library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const FARPROC function = library ? ::GetProcAddress(library, in_name) : nullptr;
    if (!function) throw std::runtime_error(std::string("The system function ") + in_name + " is missing.");
    return reinterpret_cast<TFunction>(reinterpret_cast<void*>(function));
}
