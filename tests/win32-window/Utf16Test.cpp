#include "Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct TRoundTrip {
    std::string utf8;
    std::wstring utf16;
};

TEST(Utf16, ConvertsBothWaysWithoutLoss)
{
    const TRoundTrip cases[] = {
        {"", L""},
        {"Bereit.", L"Bereit."},
        {"Regelverst\xC3\xA4rker \xC3\x9F", L"Regelverst\u00E4rker \u00DF"},
        {"\xE2\x82\xAC", L"\u20AC"},                    // three bytes
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},          // beyond the BMP: a surrogate pair
        {"a\0b"s, L"a\0b"s},                            // a NUL inside is kept, not an end
        {"Mivan K-Serie - Settingstool | v0.7.0", L"Mivan K-Serie - Settingstool | v0.7.0"},
    };
    for (const TRoundTrip& c : cases) {
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Utf16, DamagedTextsShowAReplacementCharacter)
{
    const std::string replacement = "\xEF\xBF\xBD";
    // No UTF-8: a cut sequence, a byte that never starts one, an overlong form.
    EXPECT_EQ(Utf16FromUtf8("ab\xC3"), L"ab\uFFFD");
    EXPECT_EQ(Utf16FromUtf8("\xFF" "x"), L"\uFFFDx");
    EXPECT_EQ(Utf16FromUtf8("\xC0\xAF").find(L'/'), std::wstring::npos);
    // A lone surrogate, as a pasted text may hold.
    EXPECT_EQ(Utf8FromUtf16(L"a\xD800" L"b"), "a" + replacement + "b");
    EXPECT_EQ(Utf8FromUtf16(L"\xDC00"), replacement);
}

} // namespace
