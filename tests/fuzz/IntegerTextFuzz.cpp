// The integer text conversion against a plain reading of its rules: leading blanks, a sign,
// decimal digits or hexadecimal ones after "$", "x", "X", "0x" or "0X", nothing after them;
// decimal within the signed 32-bit range, hexadecimal within 32 bits (the sign negates the
// pattern). The reference takes another road: it collects the digits as text, drops leading
// zeros and lets the library convert what is short enough.

#include "FuzzSupport.h"
#include "IntegerText.h"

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

std::string FirstCharacters(const std::string& in_text, size_t in_count)
{
    std::string shown;
    size_t characters = 0;
    for (const char c : in_text) {
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (!continuation && ++characters > in_count) break;
        shown.push_back(c);
    }
    return shown;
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
        // The message shows at most the first 40 characters (UTF-8: never half of one); being
        // a C string, it ends at a NUL byte of the text.
        std::string expected = "''" + FirstCharacters(text, 40) + "'' ist kein gültiger Integer-Wert";
        expected.resize(std::min(expected.find('\0'), expected.size()));
        FUZZ_CHECK(error.what() == expected, std::string("message: ") + error.what());
    }

    // A number reads back from its own decimal text.
    if (value) FUZZ_CHECK(TryStrToInt(std::to_string(*value)) == value, "decimal text of " + Show(value));
    return 0;
}
