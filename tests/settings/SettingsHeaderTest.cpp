/*
 * Checks the 16-word settings header and its word type. Covered are words built from bytes, index
 * checks on the int and byte accessors, references that follow later writes, and setters that
 * store without limits and return 0. The dither frequency sits in word 6 as 4000000 / frequency −
 * 1, capped at 65535, and its expected read-back values follow 4000000 / (word + 1).
 */
#include "uSettingsHeader.h"

#include <gtest/gtest.h>
#include <set>

TEST(SettingsWord, BuildsFromAndSplitsIntoHighAndLowByte)
{
    TSettingsWord word;
    EXPECT_EQ(word.Value(), 0);
    // 18 high and 52 low give 18 × 256 + 52 = 4660 = 0x1234.
    word.SetValueBytes(18, 52);
    EXPECT_EQ(word.Value(), 0x1234);
    EXPECT_EQ(word.GetHighByte(), 18);
    EXPECT_EQ(word.GetLowByte(), 52);
    word.SetValueBytes(255, 255);
    EXPECT_EQ(word.Value(), 65535);
}

TEST(SettingsHeader, ANewHeaderHoldsSixteenDistinctZeroWords)
{
    const TSettingsHeader header;
    std::set<const TSettingsWord*> words;
    for (int32_t index = 1; index <= 16; ++index) {
        EXPECT_EQ(header.getHeaderWord(index), 0);
        words.insert(&header.getHeaderWordAsSettingsValue(index));
    }
    // Sixteen different addresses show that every index has a word of its own.
    EXPECT_EQ(words.size(), 16u);
    // A zero word 6 reads as 65535, since 4000000 / (0 + 1) is capped to 16 bits.
    EXPECT_EQ(header.getDitherFreq(), 65535);
}

TEST(SettingsHeader, InvalidIndicesReadZeroAndWriteNothing)
{
    TSettingsHeader header;
    for (int32_t index = 1; index <= 16; ++index) header.setHeaderWord(index, static_cast<uint16_t>(index));
    // Indices outside 1..16, the int extremes included, read 0 and write nothing; the words set
    // before keep their values.
    for (const int32_t index : {0, 17, -1, INT32_MIN, INT32_MAX}) {
        header.setHeaderWord(index, uint16_t{999});
        EXPECT_EQ(header.getHeaderWord(index), 0) << index;
        EXPECT_EQ(header.getHeaderWordAsSettingsValue(index).Value(), 0) << index;
    }
    for (int32_t index = 1; index <= 16; ++index) EXPECT_EQ(header.getHeaderWord(index), index);
}

TEST(SettingsHeader, TheByteFormsUseTheLowSevenBitsAsIndex)
{
    TSettingsHeader header;
    // The uint8_t overload keeps the low seven bits: 131 AND 127 = 3.
    header.setHeaderWord(uint8_t{128 + 3}, uint16_t{77});
    EXPECT_EQ(header.getHeaderWord(3), 77);
    EXPECT_EQ(header.getHeaderWord(uint8_t{128 + 3}), 77);
    header.setHeaderWord(uint8_t{128}, uint16_t{5}); // 128 AND 127 = 0: no word
    for (int32_t index = 1; index <= 16; ++index) EXPECT_EQ(header.getHeaderWord(index), index == 3 ? 77 : 0);
}

TEST(SettingsHeader, AReferencedWordStaysLiveAndACopiedWordStaysTheCallers)
{
    TSettingsHeader header;
    // The reference follows the word inside the header, so the later setIMax shows through it.
    // setHeaderWord stores the given word's value, so changing own afterwards has no effect.
    const TSettingsWord& word2 = header.getHeaderWordAsSettingsValue(2);
    header.setIMax(1500);
    EXPECT_EQ(word2.Value(), 1500);

    TSettingsWord own;
    own.SetValue(42);
    header.setHeaderWord(5, own);
    own.SetValue(43);
    EXPECT_EQ(header.getHeaderWord(5), 42);
}

TEST(SettingsHeader, NamedSettersWriteTheirWordsUncheckedAndReturnZero)
{
    TSettingsHeader header;
    struct TSetterCase {
        int32_t word;
        std::function<int32_t()> set;
        uint16_t expected;
    };
    // Word 6 is left out here; its setter converts the value, as the dither tests show.
    const TSetterCase cases[] = {
        {1, [&] { return header.setInputMode(3); }, 3},
        {2, [&] { return header.setIMax(65535); }, 65535}, // far above any limit: stored all the same
        {3, [&] { return header.setOffset(3); }, 3},
        {4, [&] { return header.setGain(4); }, 4},
        {5, [&] { return header.setDitherAmp(5); }, 5},
        {7, [&] { return header.setLVDT(true); }, 1},
        {8, [&] { return header.setLVDTOffset(8); }, 8},
        {9, [&] { return header.setP(9); }, 9},
        {10, [&] { return header.setI(10); }, 10},
        {11, [&] { return header.setD(11); }, 11},
    };
    for (const TSetterCase& setter : cases) {
        EXPECT_EQ(setter.set(), 0);
        EXPECT_EQ(header.getHeaderWord(setter.word), setter.expected) << "word " << setter.word;
    }
    header.setLVDT(false);
    EXPECT_EQ(header.getHeaderWord(7), 0);
}

TEST(SettingsHeader, DitherFrequencyConvertsBothWays)
{
    struct TDitherCase {
        uint16_t written;
        uint16_t word6;
        uint16_t readBack;
    };
    // 400 gives 4000000 / 400 − 1 = 9999, which reads back as 4000000 / 10000 = 400. 2045 gives
    // 1954 and reads back as 4000000 / 1955 = 2046. 61 and below saturate at 65535 and read back
    // as 61.
    const TDitherCase cases[] = {
        {0, 65535, 61},   {1, 65535, 61},       {61, 65535, 61},   {62, 64515, 62},
        {70, 57141, 70},  {400, 9999, 400},     {600, 6665, 600},  {1000, 3999, 1000},
        {2044, 1955, 2044}, {2045, 1954, 2046}, {3000, 1332, 3000}, {30000, 132, 30075},
        {65535, 60, 65535},
    };
    TSettingsHeader header;
    for (const TDitherCase& testCase : cases) {
        EXPECT_EQ(header.setDitherFreq(testCase.written), 0);
        EXPECT_EQ(header.getHeaderWord(6), testCase.word6) << "written " << testCase.written;
        EXPECT_EQ(header.getDitherFreq(), testCase.readBack) << "written " << testCase.written;
    }
}

TEST(SettingsHeader, DitherFrequencyAgreesWithTheFloatingPointFormForEveryFrequency)
{
    TSettingsHeader header;
    for (uint32_t frequency = 0; frequency <= 65535; ++frequency) {
        const long double exact = 4000000.0L / (frequency == 0 ? 1 : frequency) - 1;
        const auto expected = static_cast<uint16_t>(exact > 65535 ? 65535 : exact);
        header.setDitherFreq(static_cast<uint16_t>(frequency));
        ASSERT_EQ(header.getHeaderWord(6), expected) << frequency;
        // Frequencies 61 to 2044 round-trip exactly. Below that range the word saturates, and
        // above it the truncated divisor loses the value.
        if (frequency >= 61 && frequency <= 2044) {
            ASSERT_EQ(header.getDitherFreq(), frequency);
        }
    }
    // Raw divisors 0 and 60 both give results above 16 bits (4000000 / 61 = 65573) and cap at
    // 65535; 61 gives 64516, and 65535 gives 61.
    for (const auto& [divisor, frequency] : {std::pair{0, 65535}, {60, 65535}, {61, 64516}, {65535, 61}}) {
        header.setHeaderWord(6, static_cast<uint16_t>(divisor));
        EXPECT_EQ(header.getDitherFreq(), frequency) << divisor;
    }
}
