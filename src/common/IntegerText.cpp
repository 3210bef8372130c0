#include "IntegerText.h"

#include "Utf8Text.h"

namespace {

int HexDigitValue(char in_char)
{
    if (in_char >= '0' && in_char <= '9') return in_char - '0';
    if (in_char >= 'a' && in_char <= 'f') return in_char - 'a' + 10;
    if (in_char >= 'A' && in_char <= 'F') return in_char - 'A' + 10;
    return -1;
}

// Length of the hexadecimal prefix at in_pos ("$", "x", "X", "0x", "0X"), 0 if none.
size_t HexPrefixLength(const std::string& in_text, size_t in_pos)
{
    if (in_pos >= in_text.size()) return 0;
    const char first = in_text[in_pos];
    if (first == '$' || first == 'x' || first == 'X') return 1;
    if (first == '0' && in_pos + 1 < in_text.size()
        && (in_text[in_pos + 1] == 'x' || in_text[in_pos + 1] == 'X'))
        return 2;
    return 0;
}

} // namespace

std::optional<int32_t> TryStrToInt(const std::string& in_text)
{
    size_t pos = 0;
    while (pos < in_text.size() && in_text[pos] == ' ') ++pos;

    bool negative = false;
    if (pos < in_text.size() && (in_text[pos] == '+' || in_text[pos] == '-')) {
        negative = in_text[pos] == '-';
        ++pos;
    }

    const size_t prefix = HexPrefixLength(in_text, pos);
    const bool hex = prefix > 0;
    pos += prefix;
    if (pos >= in_text.size()) return std::nullopt;

    // Accumulate in 64 bits; the checks below keep it far from overflowing.
    uint64_t magnitude = 0;
    for (; pos < in_text.size(); ++pos) {
        const int digit = hex ? HexDigitValue(in_text[pos])
                              : (in_text[pos] >= '0' && in_text[pos] <= '9' ? in_text[pos] - '0' : -1);
        if (digit < 0) return std::nullopt;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
        if (magnitude > 0xFFFFFFFFull) return std::nullopt;
    }

    if (hex) {
        // Hexadecimal digits give the 32-bit pattern; the sign negates that pattern.
        const uint32_t pattern = static_cast<uint32_t>(magnitude);
        const uint32_t result = negative ? 0u - pattern : pattern;
        return static_cast<int32_t>(result);
    }
    const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    if (magnitude > limit) return std::nullopt;
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
}

std::string LeadingCharacters(const std::string& in_text, size_t in_count)
{
    size_t pos = 0;
    for (size_t characters = 0; characters < in_count && pos < in_text.size(); ++characters) NextCodePoint(in_text, pos);
    return in_text.substr(0, pos);
}

int32_t StrToInt(const std::string& in_text)
{
    if (const auto value = TryStrToInt(in_text)) return *value;
    // A value of a million digits would make the box unreadable (and slow to lay out).
    const std::string shown = LeadingCharacters(in_text, ShownTextLength);
    throw EConvertError("''" + shown + "'' ist kein gültiger Integer-Wert", shown);
}
