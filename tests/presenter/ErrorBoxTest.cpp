// The general error box's text and title rules.

#include "presenter/ErrorBox.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Each message keeps its text and gets a full stop only when its last character compares greater
// than '.'. So ')', '!' and '-' sort below it and get none, while 's', '5' and '?' sort above it,
// which is why "Was?" becomes "Was?.".
TEST(ErrorBoxTest, FullStopIsAddedAfterCharactersThatSortAfterIt)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Failed to store settings", "Failed to store settings."},
        {"Unable to open com port (Error: 2)", "Unable to open com port (Error: 2)"},
        {"Fertig.", "Fertig."},
        {"Fehler!", "Fehler!"},
        {"Datei: /tmp/a.hdr", "Datei: /tmp/a.hdr."},
        {"Wert 5", "Wert 5."},
        {"Pfad-", "Pfad-"},
        {"Was?", "Was?."},
        {"gültig", "gültig."},
        {"", ""},
    };
    // The message is streamed after a failure so the failing case can be told apart.
    for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorBoxText(message), shown) << message;
}

// The title runs up to the first '.' and keeps its first character as it is while lowering the
// rest. So "MY.PROGRAM" gives "My", and "settings.tool.exe" stays "settings".
TEST(ErrorBoxTest, TitleIsTheProgramNameUpToItsFirstFullStop)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SettingsTool", "Settingstool"},
        {"SettingsTool.exe", "Settingstool"},
        {"settings.tool.exe", "settings"},
        {"MY.PROGRAM", "My"},
        {"x", "x"},
    };
    for (const auto& [fileName, title] : cases) EXPECT_EQ(ApplicationTitle(fileName), title) << fileName;
}

} // namespace
