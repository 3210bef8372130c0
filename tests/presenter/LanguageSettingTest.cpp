// Where the window's language is remembered and what a file there may hold.

#include "TemporaryFolder.h"

#include "FileAccess.h"
#include "presenter/LanguageSetting.h"

#include <gtest/gtest.h>

namespace {

// Without a file, or with any text but a window section whose language value is exactly en, the
// language is German.
TEST(LanguageSetting, GermanUnlessTheFileSaysEnglish)
{
    TTemporaryFolder folder;
    const TConfigPlaces places = ConfigPlacesFor(folder.Path());
    EXPECT_EQ(LoadLanguage(places), TLanguage::German); // no file
    // Section and key names match in any case and spaces around the equals sign are allowed, but
    // the value must be lower-case en; a language key under another section is ignored.
    const std::pair<const char*, TLanguage> cases[] = {
        {"[window]\nlanguage=en\n", TLanguage::English},
        {"[Window]\nLANGUAGE = en\n", TLanguage::English},
        {"[window]\nlanguage=de\n", TLanguage::German},
        {"[window]\nlanguage=EN\n", TLanguage::German}, // only what the program writes
        {"[window]\nlanguage=fr\n", TLanguage::German},
        {"[other]\nlanguage=en\n", TLanguage::German},
    };
    for (const auto& [text, language] : cases) {
        WriteTextFile(folder.Path() / "SettingsTool.ini", text);
        EXPECT_EQ(LoadLanguage(places), language) << text;
    }
    // The explicit length 22 keeps two NUL bytes after the 20 characters of text, which a plain
    // literal would cut; such a file is refused with EFileError instead of being read as English.
    WriteTextFile(folder.Path() / "SettingsTool.ini", std::string("[window]\nlanguage=en\0", 22));
    EXPECT_THROW(LoadLanguage(places), EFileError);
}

TEST(LanguageSetting, StoringKeepsTheFilesOtherLinesAndComesBack)
{
    TTemporaryFolder folder;
    const TConfigPlaces places = ConfigPlacesFor(folder.Path());
    EXPECT_EQ(WindowSettingsFile(places), folder.Path() / "SettingsTool.ini");
    StoreLanguage(places, TLanguage::English);
    EXPECT_EQ(LoadLanguage(places), TLanguage::English);
    // Storing must replace only the language value, leaving the comment line and the other key in
    // place.
    WriteTextFile(folder.Path() / "SettingsTool.ini", "; mine\n[window]\nlanguage=en\nother=1\n");
    StoreLanguage(places, TLanguage::German);
    EXPECT_EQ(ReadTextFile(folder.Path() / "SettingsTool.ini"), "; mine\n[window]\nlanguage=de\nother=1\n");
}

TEST(LanguageSetting, TheFileFollowsThePortSettingsIntoTheUsersFolder)
{
    TTemporaryFolder folder;
    TConfigPlaces places;
    places.programFolder = folder.Path() / "program";
    places.installed = true;
    places.userFolder = folder.Path() / "user" / "SettingsTool";
    // The program folder exists, so the file's absence there is due to the installed flag.
    std::filesystem::create_directories(places.programFolder);
    StoreLanguage(places, TLanguage::English);
    EXPECT_TRUE(std::filesystem::exists(places.userFolder / "SettingsTool.ini"));
    EXPECT_FALSE(std::filesystem::exists(places.programFolder / "SettingsTool.ini"));
    EXPECT_EQ(LoadLanguage(places), TLanguage::English);
}

} // namespace
