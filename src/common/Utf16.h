#pragma once
// Texts travel as UTF-8 through the program; the Win32 API takes and gives UTF-16. These two
// convert at that edge and nowhere else (Windows builds only). Neither throws on bad input: a byte sequence that is
// no UTF-8, or a lone surrogate, becomes U+FFFD, so a damaged text still shows.

#include <string>
#include <string_view>

std::wstring Utf16FromUtf8(std::string_view in_utf8);
std::string Utf8FromUtf16(std::wstring_view in_utf16);
