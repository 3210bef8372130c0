/*
 * Checks the settings field table: finding a field by key, writing a value through it into only
 * its header word, reading the value back, formatting it for display, and the default limits each
 * numeric field points to.
 */
#include "SettingsFields.h"

#include <gtest/gtest.h>

// Each field writes its own word through the header's setter and reads back the value for
// people; no other word changes.
TEST(SettingsFields, EachFieldWritesOnlyItsWordAndReadsItsValueBack)
{
    struct Case {
        const char* key;
        uint16_t value;
        uint16_t word;     // what the word holds afterwards
        uint32_t readBack; // the value for people
        const char* text;
    };
    // Dither frequency is stored as a divisor: 400 becomes 9999, and 30000 becomes 132, which
    // reads back as 30075. lvdt stores a nonzero 5 as 1.
    const Case cases[] = {
        {"input_mode", 3, 3, 3, "4.. 20 mA"},
        {"imax_mA", 1500, 1500, 1500, "1500 mA"},
        {"offset", 20, 20, 20, "20"},
        {"gain", 800, 800, 800, "800"},
        {"dither_amplitude", 300, 300, 300, "300"},
        {"dither_frequency_Hz", 400, 9999, 400, "400 Hz"},
        {"dither_frequency_Hz", 30000, 132, 30075, "30075 Hz"},
        {"lvdt", 5, 1, 1, "on"},
        {"lvdt", 0, 0, 0, "off"},
        {"lvdt_offset", 12, 12, 12, "12"},
        {"p", 100, 100, 100, "100"},
        {"i", 200, 200, 200, "200"},
        {"d", 65535, 65535, 65535, "65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.value));
        const TSettingsField* field = FindSettingsField(c.key);
        ASSERT_NE(field, nullptr);
        TSettingsHeader header;
        // Every word starts at 7000 plus its index, so a stray write to another word shows.
        for (int32_t index = 1; index <= 16; ++index) header.setHeaderWord(index, uint16_t(7000 + index));
        SetFieldValue(*field, header, c.value);
        for (int32_t index = 1; index <= 16; ++index)
            EXPECT_EQ(header.getHeaderWord(index), index == field->WordNumber ? c.word : 7000 + index) << index;
        EXPECT_EQ(GetFieldValue(*field, header), c.readBack);
        EXPECT_EQ(FieldValueText(*field, header), c.text);
    }
}

TEST(SettingsFields, WordsTwelveToSixteenHaveNoFieldAndKeysIgnoreCase)
{
    ASSERT_EQ(SettingsFields().size(), 11u);
    for (int32_t word = 1; word <= 11; ++word) EXPECT_EQ(FieldOfWord(word)->WordNumber, word);
    // Only words 1 to 11 have fields; 0, negative indices and 12 and beyond give null.
    for (int32_t word : {0, 12, 16, 17, -1}) EXPECT_EQ(FieldOfWord(word), nullptr) << word;
    EXPECT_EQ(FindSettingsField("IMAX_MA"), FieldOfWord(2));
    // Keys match regardless of case but only as a whole, so imax does not find imax_mA.
    EXPECT_EQ(FindSettingsField("imax"), nullptr);
    EXPECT_EQ(InputModeText(1), "+ - 10 V");
    EXPECT_EQ(InputModeText(2), "+ - 10 mA");
    // An input mode without a text is shown as its number.
    EXPECT_EQ(InputModeText(9), "9");
}

TEST(SettingsFields, TheNineNumericFieldsHaveTheirLimitsAndTheDefaultsHold)
{
    const TLimits limits = DefaultLimits();
    // Limits is a pointer to a TLimits member, applied to the defaults with .* to give that
    // field's range.
    EXPECT_EQ((limits.*FindSettingsField("imax_mA")->Limits).max, 3000);
    EXPECT_EQ((limits.*FindSettingsField("dither_frequency_Hz")->Limits).min, 70);
    EXPECT_EQ((limits.*FindSettingsField("gain")->Limits).min, 100);
    EXPECT_TRUE(limits.EnableLVDT);
    EXPECT_FALSE(limits.ShowTable);
    EXPECT_EQ(FindSettingsField("input_mode")->Limits, nullptr);
    EXPECT_EQ(FindSettingsField("lvdt")->Limits, nullptr);
}
