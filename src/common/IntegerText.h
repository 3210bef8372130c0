#pragma once
// The one integer text conversion of the program: the limits file and the spin edits
// both read their numbers through it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

// Raised when a text is not an integer; the message is the one the window's user sees.
class EConvertError : public std::runtime_error {
public:
    EConvertError(const std::string& in_message, std::string in_text)
        : std::runtime_error(in_message), m_text(std::move(in_text))
    {
    }
    // The text that is no integer, shortened as in the message (for messages of other wording).
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Reads a signed 32-bit integer: optional leading blanks (not tabs), an optional "+" or "-", then
// decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X". Nothing may
// follow the digits. A decimal number must fit the signed 32-bit range; a hexadecimal one
// may use all 32 bits ("$FFFFFFFF" is -1). Returns nothing when the text does not read.
std::optional<int32_t> TryStrToInt(const std::string& in_text);

// How many characters of a text that is no integer the error message shows.
inline constexpr std::size_t ShownTextLength = 40;

// As TryStrToInt, but raises EConvertError("''<text>'' ist kein gültiger Integer-Wert"),
// showing at most the first ShownTextLength characters of the text.
int32_t StrToInt(const std::string& in_text);

// The first in_count characters of a UTF-8 text (never half a character).
std::string LeadingCharacters(const std::string& in_text, std::size_t in_count);
