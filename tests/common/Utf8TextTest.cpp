/*
 * Checks that NextCodePoint turns each well-formed UTF-8 sequence into one code point and each
 * byte of a damaged sequence into a replacement character of its own. Walk drives NextCodePoint
 * across a whole text and records every character with the number of bytes it advanced. The table
 * test compares that list case by case, so both the values and the byte counts must match.
 */
#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each character of in_text with the number of bytes it took.
std::vector<std::pair<char32_t, std::size_t>> Walk(const std::string& in_text)
{
    std::vector<std::pair<char32_t, std::size_t>> characters;
    for (std::size_t pos = 0; pos < in_text.size();) {
        const std::size_t start = pos;
        // Walk relies on each call moving pos forward by at least one byte; otherwise the loop
        // would never end.
        const char32_t code = NextCodePoint(in_text, pos);
        characters.emplace_back(code, pos - start);
    }
    return characters;
}

// U+FFFD is the Unicode replacement character, expected once for every byte that belongs to no
// valid sequence.
constexpr char32_t Bad = 0xFFFD;

} // namespace

TEST(Utf8Text, ValidSequencesAreOneCharacterEachAndDamageIsOneReplacementPerByte)
{
    struct TCase {
        const char* name;
        std::string text;
        std::vector<std::pair<char32_t, std::size_t>> characters;
    };
    const TCase cases[] = {
        {"ASCII", "a5", {{U'a', 1}, {U'5', 1}}},
        {"two, three and four bytes", "\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80", {{U'ä', 2}, {U'€', 3}, {0x1F600, 4}}},
        {"the last code point", "\xf4\x8f\xbf\xbf", {{0x10FFFF, 4}}},
        // Overlong forms would let a damaged text pass for ASCII: "5", NUL, a slash.
        {"overlong two bytes", "\xc0\xb5", {{Bad, 1}, {Bad, 1}}},
        {"overlong NUL", "\xc0\x80", {{Bad, 1}, {Bad, 1}}},
        {"overlong three bytes", "\xe0\x80\xaf", {{Bad, 1}, {Bad, 1}, {Bad, 1}}},
        {"overlong four bytes", "\xf0\x80\x80\xb5", {{Bad, 1}, {Bad, 1}, {Bad, 1}, {Bad, 1}}},
        {"a surrogate", "\xed\xa0\x80", {{Bad, 1}, {Bad, 1}, {Bad, 1}}},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", {{Bad, 1}, {Bad, 1}, {Bad, 1}, {Bad, 1}}},
        {"a lead byte of no sequence", "\xf8\x88\x80\x80\x80", {{Bad, 1}, {Bad, 1}, {Bad, 1}, {Bad, 1}, {Bad, 1}}},
        {"a lone continuation byte", "\x80" "a", {{Bad, 1}, {U'a', 1}}},
        // A broken sequence never swallows the characters after it.
        {"a lead byte before digits", "\xe4" "12", {{Bad, 1}, {U'1', 1}, {U'2', 1}}},
        {"a sequence cut at the end", "a\xe2\x82", {{U'a', 1}, {Bad, 1}, {Bad, 1}}},
    };
    for (const TCase& c : cases) EXPECT_EQ(Walk(c.text), c.characters) << c.name;
}
