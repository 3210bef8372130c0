// The integer text conversion against a plain reading of its rules: leading blanks, a sign,
// decimal digits or hexadecimal ones after "$", "x", "X", "0x" or "0X", nothing after them;
// decimal within the signed 32-bit range, hexadecimal within 32 bits (the sign negates the
// pattern). The reference takes another road: it collects the digits as text, drops leading
// zeros and lets the library convert what is short enough.

#include "FuzzSupport.h"
#include "IntegerText.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {

bool IsDecimalDigit(char in_char) { return in_char >= '0' && in_char <= '9'; }
bool IsHexDigit(char in_char)
{
    return IsDecimalDigit(in_char) || (in_char >= 'a' && in_char <= 'f') || (in_char >= 'A' && in_char <= 'F');
}

std::optional<int32_t> Reference(const std::string& in_text)
{
    std::string rest = in_text.substr(std::min(in_text.find_first_not_of(' '), in_text.size()));
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.erase(0, 1);
    }
    bool hex = false;
    for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
        if (rest.rfind(prefix, 0) == 0) {
            hex = true;
            rest.erase(0, std::string(prefix).size());
            break;
        }
    }
    if (rest.empty()) return std::nullopt;
    for (const char c : rest)
        if (!(hex ? IsHexDigit(c) : IsDecimalDigit(c))) return std::nullopt;
    rest.erase(0, std::min(rest.find_first_not_of('0'), rest.size()));
    if (rest.size() > (hex ? 8u : 10u)) return std::nullopt;
    const long long magnitude = rest.empty() ? 0 : std::stoll(rest, nullptr, hex ? 16 : 10);
    if (hex) {
        const auto pattern = static_cast<uint32_t>(magnitude);
        return static_cast<int32_t>(negative ? 0u - pattern : pattern);
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

// The length of the well-formed UTF-8 sequence at in_text[in_pos], read off Unicode's table
// of well-formed byte sequences; 0 where none starts.
size_t WellFormedLength(const std::string& in_text, size_t in_pos)
{
    const auto within = [&](size_t in_offset, int in_low, int in_high) {
        if (in_pos + in_offset >= in_text.size()) return false;
        const int byte = static_cast<unsigned char>(in_text[in_pos + in_offset]);
        return byte >= in_low && byte <= in_high;
    };
    const int lead = static_cast<unsigned char>(in_text[in_pos]);
    const auto rest = [&](int in_secondLow, int in_secondHigh, size_t in_length) -> size_t {
        if (!within(1, in_secondLow, in_secondHigh)) return 0;
        for (size_t offset = 2; offset < in_length; ++offset)
            if (!within(offset, 0x80, 0xBF)) return 0;
        return in_length;
    };
    if (lead <= 0x7F) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return rest(0x80, 0xBF, 2);
    if (lead == 0xE0) return rest(0xA0, 0xBF, 3);
    if (lead == 0xED) return rest(0x80, 0x9F, 3);
    if (lead >= 0xE1 && lead <= 0xEF) return rest(0x80, 0xBF, 3);
    if (lead == 0xF0) return rest(0x90, 0xBF, 4);
    if (lead >= 0xF1 && lead <= 0xF3) return rest(0x80, 0xBF, 4);
    if (lead == 0xF4) return rest(0x80, 0x8F, 4);
    return 0;
}

// A well-formed sequence is one character, any other byte one too.
std::string FirstCharacters(const std::string& in_text, size_t in_count)
{
    size_t pos = 0;
    for (size_t characters = 0; characters < in_count && pos < in_text.size(); ++characters)
        pos += std::max<size_t>(1, WellFormedLength(in_text, pos));
    return in_text.substr(0, pos);
}

std::string Show(const std::optional<int32_t>& in_value)
{
    return in_value ? std::to_string(*in_value) : std::string("no number");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    const std::string text(reinterpret_cast<const char*>(in_data), in_size);
    const std::optional<int32_t> value = TryStrToInt(text);
    const std::optional<int32_t> expected = Reference(text);
    FUZZ_CHECK(value == expected, "TryStrToInt gives " + Show(value) + ", the rules " + Show(expected));

    // StrToInt raises exactly where TryStrToInt gives nothing, with the user's text.
    try {
        const int32_t raised = StrToInt(text);
        FUZZ_CHECK(value && raised == *value, "StrToInt gives " + std::to_string(raised));
    } catch (const EConvertError& error) {
        FUZZ_CHECK(!value, "StrToInt raised for " + Show(value));
        // The message shows at most the first 40 characters (never half of one; a byte of no
        // character counts as one, so damaged text is cut too); being a C string, it ends at a
        // NUL byte of the text.
        std::string expected = "''" + FirstCharacters(text, 40) + "'' ist kein gültiger Integer-Wert";
        expected.resize(std::min(expected.find('\0'), expected.size()));
        FUZZ_CHECK(error.what() == expected, std::string("message: ") + error.what());
    }

    // A number reads back from its own decimal text.
    if (value) FUZZ_CHECK(TryStrToInt(std::to_string(*value)) == value, "decimal text of " + Show(value));
    return 0;
}
