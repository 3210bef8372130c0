// The texts table: both languages complete and alike in what a front end relies on.

#include "presenter/Texts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

// Casts every integer from 0 up to, but not including, TText::Count, so the tests only see every
// key if the enum's values run from 0 without gaps; a Count of 3 gives keys 0, 1 and 2.
std::vector<TText> AllKeys()
{
    std::vector<TText> keys;
    for (int i = 0; i < static_cast<int>(TText::Count); ++i) keys.push_back(static_cast<TText>(i));
    return keys;
}

// The placeholders a text uses ("%1", "%2"), and its access key letters.
std::multiset<std::string> Placeholders(const std::string& in_text)
{
    std::multiset<std::string> found;
    // Stops one short of the end so in_text[pos + 1] is always in range; a '%' as the last
    // character is not counted, "%0" is not a placeholder, and "%12" counts as "%1"; the multiset
    // keeps repeats, so a placeholder used twice must be used twice in the other language too.
    for (std::size_t pos = 0; pos + 1 < in_text.size(); ++pos)
        if (in_text[pos] == '%' && in_text[pos + 1] >= '1' && in_text[pos + 1] <= '9') found.insert(in_text.substr(pos, 2));
    return found;
}

std::string AccessKeys(const std::string& in_text)
{
    std::string keys;
    // "&&" stands for a literal ampersand and yields no key; the letter is lowercased so "&Read"
    // and "&read" count as the same key. Example: "Save && &Quit" gives "q", and a lone '&' at the
    // end gives nothing.
    for (std::size_t pos = 0; pos + 1 < in_text.size(); ++pos) {
        if (in_text[pos] != '&') continue;
        if (in_text[pos + 1] != '&') keys += static_cast<char>(std::tolower(static_cast<unsigned char>(in_text[pos + 1])));
        // Skips the character after every '&', whether it was a key letter or the second '&' of
        // "&&", so "&&x" does not make x a key.
        ++pos;
    }
    return keys;
}

TEST(Texts, EveryTextHasBothLanguagesWithTheSamePlaceholdersAndAtMostOneAccessKey)
{
    for (const TText key : AllKeys()) {
        // Failures are reported with the key's number, since the texts themselves may be empty.
        SCOPED_TRACE(static_cast<int>(key));
        const std::string& german = Text(key, TLanguage::German);
        const std::string& english = Text(key, TLanguage::English);
        EXPECT_FALSE(german.empty());
        EXPECT_FALSE(english.empty());
        EXPECT_EQ(Placeholders(german), Placeholders(english)) << german << " / " << english;
        // Only German is limited to one key here; the next check requires equal counts, which then
        // holds English to at most one as well.
        EXPECT_LE(AccessKeys(german).size(), 1u) << german;
        EXPECT_EQ(AccessKeys(german).size(), AccessKeys(english).size()) << german << " / " << english;
    }
}

TEST(Texts, AccessKeysDoNotCollideWithinOneMenuOrTheButtons)
{
    // Each group is a set of texts reachable by Alt at the same time; MenuHeader and MenuExtras
    // sit in the button group too, because the menu bar's keys and the buttons' keys share the
    // window.
    const std::vector<std::vector<TText>> groups = {
        {TText::MenuHeader, TText::MenuExtras},
        {TText::MenuLoad, TText::MenuSaveAs},
        {TText::MenuCompareDevice, TText::MenuCompareFile, TText::MenuSheetPdf},
        {TText::SheetDialogDevice, TText::SheetDialogPlace, TText::SheetDialogName, TText::SheetDialogRemark},
        {TText::BtnComPortSettings, TText::BtnScanComPorts, TText::BtnReadHeader, TText::BtnWriteHeader,
         TText::BtnWriteToEEPROM, TText::MenuHeader, TText::MenuExtras},
    };
    for (const TLanguage language : {TLanguage::German, TLanguage::English}) {
        for (const auto& group : groups) {
            // Rebuilt for each group and language, mapping a key letter to the first text that
            // claimed it.
            std::map<std::string, std::string> taken;
            for (const TText key : group) {
                const std::string& text = Text(key, language);
                const std::string letter = AccessKeys(text);
                if (letter.empty()) continue;
                // emplace fails when the letter is already in the map, and the message names both
                // texts that share it.
                EXPECT_TRUE(taken.emplace(letter, text).second)
                    << "\"" << text << "\" and \"" << taken[letter] << "\" share the key " << letter;
            }
        }
    }
}

// A window's texts follow the language it was given; another window's are not touched.
TEST(Texts, TheLanguageChosenIsTheOneShownAndGermanComesBackByteForByte)
{
    TTexts texts;
    // A second, untouched instance; the check further down shows that switching one TTexts leaves
    // another in German.
    const TTexts otherWindow;
    ASSERT_EQ(texts.Language(), TLanguage::German);
    const std::string german = texts.Text(TText::ScanNotFound);
    EXPECT_EQ(german, "Fehler: Gerät nicht gefunden!");
    texts.SetLanguage(TLanguage::English);
    EXPECT_EQ(texts.Text(TText::BtnReadHeader), "&Read");
    EXPECT_EQ(texts.FormatText(TText::ScanFound, {"COM3"}), "Device found on COM port: COM3");
    EXPECT_EQ(otherWindow.Text(TText::ScanNotFound), german);
    texts.SetLanguage(TLanguage::German);
    EXPECT_EQ(texts.Text(TText::ScanNotFound), german);
    EXPECT_EQ(texts.FormatText(TText::ScanFound, {"COM3"}), "Gerät am ComPort gefunden: COM3");
}

TEST(Texts, PlaceholdersAreFilledInOrderAndOnlyOnce)
{
    // Each case pairs arguments with the German Range text. In the second case the "%2" put in for
    // %1 stays as it is, so a placeholder is filled in only where it stood in the table text,
    // never inside an argument.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"0", "3000"}, "( 0 .. 3000 )"},
        {{"%2", "x"}, "( %2 .. x )"},   // an argument is not filled again
        {{"7"}, "( 7 .. %2 )"},         // too few: the placeholder stays
        {{"1", "2", "3"}, "( 1 .. 2 )"}, // too many: the rest is unused
        {{"", ""}, "(  ..  )"},
    };
    for (const auto& [arguments, text] : cases) EXPECT_EQ(FormatText(TText::Range, arguments, TLanguage::German), text);
    // ReadBusy has no placeholder, so its arguments are ignored.
    EXPECT_EQ(FormatText(TText::ReadBusy, {"unused"}, TLanguage::German), "Daten auslesen ...");
}

} // namespace
