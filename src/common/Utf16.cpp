/*
 * Converts between UTF-8 and UTF-16 with the Windows API. Each direction works in two passes:
 * first measuring the result's length, then converting into a string of exactly that size. Length
 * keeps every size within the int that the API takes.
 */
#include "Utf16.h"

#include "Win32.h"

#include <climits>
#include <stdexcept>

namespace {

// The Windows conversion functions take lengths as int, so larger sizes are refused instead of
// wrapping.
int Length(std::size_t in_size)
{
    // A window's text never comes near this; a larger one is a fault of the caller.
    if (in_size > static_cast<std::size_t>(INT_MAX)) throw std::length_error("text too long for the Windows API");
    return static_cast<int>(in_size);
}

} // namespace

std::wstring Utf16FromUtf8(std::string_view in_utf8)
{
    // An empty input returns at once, with no call to the API.
    if (in_utf8.empty()) return {};
    const int length = Length(in_utf8.size());
    // With no output buffer, the call only returns the needed count. As an explicit length is
    // passed, no terminating NUL is counted.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, in_utf8.data(), length, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, in_utf8.data(), length, text.data(), size);
    return text;
}

std::string Utf8FromUtf16(std::wstring_view in_utf16)
{
    if (in_utf16.empty()) return {};
    const int length = Length(in_utf16.size());
    // Same two-pass scheme as above; the two trailing nulls ask for no default character and no
    // flag for unmappable text.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, in_utf16.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, in_utf16.data(), length, text.data(), size, nullptr, nullptr);
    return text;
}
