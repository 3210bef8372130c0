/*
 * Tests TryStrToInt and StrToInt against a table of texts and checks the message StrToInt throws.
 * TryStrToInt returns nullopt for any text it refuses. StrToInt converts in the same way but
 * throws EConvertError, whose German message quotes the input cut to at most forty characters.
 */
#include "IntegerText.h"

#include <gtest/gtest.h>

namespace {

struct TConversionCase {
    const char* text;
    std::optional<int32_t> expected;
};

// Leading spaces are accepted but tabs are not, and so are a sign and hex with a $, 0x or x
// prefix; anything after the digits is refused. Hex spans 32 bits and wraps, so $FFFFFFFF gives -1
// and $80000000 gives INT32_MIN, while decimal outside the int32 range is refused.
const TConversionCase conversionCases[] = {
    {"0", 0},
    {"50", 50},
    {"  50", 50},
    {"\t7", std::nullopt},
    {" \t7", std::nullopt},
    {"+5", 5},
    {"-5", -5},
    {"05", 5},
    {"$BB8", 3000},
    {"0xBB8", 3000},
    {"0XbB8", 3000},
    {"xBB8", 3000},
    {"XBB8", 3000},
    {"$FFFF", 65535},
    {"-$10", -16},
    {"$FFFFFFFF", -1},
    {"$80000000", INT32_MIN},
    {"2147483647", INT32_MAX},
    {"-2147483648", INT32_MIN},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"$100000000", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"50 mA", std::nullopt},
    {"1 000", std::nullopt},
    {"50 ", std::nullopt},
    {"1,5", std::nullopt},
    {"1.5", std::nullopt},
    {"abc", std::nullopt},
    {"--5", std::nullopt},
    {"- 5", std::nullopt},
    {"$G", std::nullopt},
};

} // namespace

TEST(IntegerText, ConvertsTheTableOfCases)
{
    for (const TConversionCase& testCase : conversionCases) {
        EXPECT_EQ(TryStrToInt(testCase.text), testCase.expected) << "text: '" << testCase.text << "'";
    }
}

TEST(IntegerText, StrToIntRaisesTheUsersMessageWithTheText)
{
    // A leading space and a $ prefix are accepted here too: $BB8 is 11*256 + 11*16 + 8 = 3000.
    EXPECT_EQ(StrToInt(" $BB8"), 3000);
    try {
        StrToInt("abc");
        FAIL() << "no error raised";
    } catch (const EConvertError& error) {
        // The text appears between doubled single quotes.
        EXPECT_STREQ(error.what(), "''abc'' ist kein gültiger Integer-Wert");
    }
    EXPECT_THROW(StrToInt(""), EConvertError);
}

TEST(IntegerText, TheMessageShowsAtMostTheFirstFortyCharactersOfTheText)
{
    struct TMessageCase {
        std::string text;
        std::string shown;
    };
    const std::string umlauts = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"; // four two-byte characters
    // The cut counts characters, not bytes. 38 letters plus four two-byte characters keeps two of
    // them (4 bytes), for 40 characters. Bytes that start no character count one each, so the last
    // case keeps only the first of its two trailing bytes, as the fortieth character.
    const TMessageCase cases[] = {
        {std::string(40, '7') + "x", std::string(40, '7')},
        {std::string(39, '1') + "x", std::string(39, '1') + "x"},
        {std::string(1000000, '1'), std::string(40, '1')},
        {std::string(38, 'a') + umlauts, std::string(38, 'a') + umlauts.substr(0, 4)},
        // Damaged text is cut too: a byte that starts no character counts as one.
        {std::string(1000000, '\x80'), std::string(40, '\x80')},
        {std::string(39, 'a') + "\xC0\xB5", std::string(39, 'a') + "\xC0"},
    };
    for (const TMessageCase& messageCase : cases) {
        try {
            StrToInt(messageCase.text);
            ADD_FAILURE() << "no error raised";
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), "''" + messageCase.shown + "'' ist kein gültiger Integer-Wert");
        }
    }
}
