// The main window's commands as both front ends build them: every command described once and
// placed where the design and the menus have room for it, each access key once where it is
// pressed, in both languages.

#include "presenter/Commands.h"
#include "presenter/DesignLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(Commands, EachCommandIsDescribedOnceAndSitsWhereItsPlaceIs)
{
    std::set<std::string> menus = {""};
    for (const TMenuDesign& menu : MainWindowMenus()) {
        SCOPED_TRACE(menu.Name);
        EXPECT_TRUE(menus.count(menu.Parent)) << "a menu after the menu that holds it";
        EXPECT_TRUE(menus.insert(menu.Name).second) << "named twice";
    }
    std::set<std::string> names;
    std::set<TCommand> ids;
    for (const TCommandDesign& command : MainWindowCommands()) {
        SCOPED_TRACE(command.Name);
        EXPECT_TRUE(names.insert(command.Name).second) << "named twice";
        EXPECT_TRUE(ids.insert(command.Id).second) << "described twice";
        EXPECT_EQ(CommandDesign(command.Id).Name, command.Name);
        EXPECT_EQ(CommandNamed(command.Name), command.Id);
        EXPECT_FALSE(menus.count(command.Name)) << "a command named as a menu";
        switch (command.Place) {
        case TCommandPlace::Button:
        case TCommandPlace::Link:
            EXPECT_NO_THROW(DesignOf(command.Name)) << "placed by the window's design";
            EXPECT_STREQ(command.Menu, "");
            EXPECT_EQ(command.Text.has_value(), command.Place == TCommandPlace::Button);
            break;
        case TCommandPlace::MenuItem:
            EXPECT_TRUE(menus.count(command.Menu) && *command.Menu) << "in a menu of the table";
            EXPECT_TRUE(command.Text.has_value());
            break;
        }
    }
    EXPECT_FALSE(CommandNamed("btnNothing").has_value());
    EXPECT_FALSE(CommandNamed("menuExtras").has_value()) << "a menu is no command";
    // The menus' order: the two on the bar, then the languages after the sheet in "Extras".
    ASSERT_EQ(Submenus("").size(), 2u);
    EXPECT_STREQ(Submenus("")[1]->Name, "menuExtras");
    ASSERT_EQ(MenuItems("menuExtras").size(), 5u);
    EXPECT_EQ(MenuItems("menuExtras")[3]->Id, TCommand::Station);
    EXPECT_EQ(MenuItems("menuExtras")[4]->Id, TCommand::SheetPdf);
    EXPECT_EQ(MenuItems("menuLanguage").size(), 2u);
}

TEST(Commands, AccessKeysAreMarkedByTheAmpersand)
{
    const std::pair<const char*, const char*> cases[] = {
        {"&Auslesen", "A"},
        {"Com&Port Settings...", "P"},
        {"E&xtras", "X"},
        {"Mit &Gerät vergleichen", "G"},
        {"&übernehmen", "ü"}, // beyond ASCII as it is
        {"Laden && Speichern", ""},
        {"Scan", ""},
        {"ends with &", ""},
    };
    for (const auto& [text, key] : cases) EXPECT_EQ(AccessKey(text), key) << text;
}

// Where a key is pressed, it must choose one thing: Alt+key in the window reaches the buttons
// and the menus on the bar, a key in an open menu its items and submenus.
TEST(Commands, EachAccessKeyChoosesOneCommandWhereItIsPressedInBothLanguages)
{
    for (const TLanguage language : {TLanguage::German, TLanguage::English}) {
        std::map<std::string, std::map<std::string, std::string>> keys; // where -> key -> text
        const auto add = [&](const std::string& in_where, TText in_text) {
            const std::string text = Text(in_text, language);
            const std::string key = AccessKey(text);
            EXPECT_FALSE(key.empty()) << "\"" << text << "\" has no access key";
            if (key.empty()) return;
            const auto [other, added] = keys[in_where].emplace(key, text);
            EXPECT_TRUE(added) << "\"" << text << "\" and \"" << other->second << "\" share " << key;
        };
        for (const TCommandDesign& command : MainWindowCommands())
            if (command.Text) add(command.Place == TCommandPlace::MenuItem ? command.Menu : "", *command.Text);
        for (const TMenuDesign& menu : MainWindowMenus()) add(menu.Parent, menu.Text);
        EXPECT_FALSE(keys[""].empty());
        EXPECT_FALSE(keys["menuHeader"].empty());
    }
}

} // namespace

// While an exchange with the device runs, no command that uses the port or the window's words
// takes input (a write sends those words meanwhile); the link and the languages touch neither.
// When the window is idle, every command does.
TEST(Commands, WhileAnExchangeRunsNoDeviceCommandTakesInputAndWhenIdleEveryCommandDoes)
{
    const TCommandState idle;
    const TCommandState exchanging{true};
    for (const TCommandDesign& command : MainWindowCommands())
        EXPECT_TRUE(CommandEnabled(command, idle)) << command.Name;
    const TCommand waiting[] = {TCommand::ComPortSettings, TCommand::ScanComPorts, TCommand::ReadHeader,
                                TCommand::WriteHeader,     TCommand::WriteToEEPROM, TCommand::CompareDevice,
                                TCommand::Load,            TCommand::SaveAs,        TCommand::CompareFile,
                                TCommand::EarlierStates,   TCommand::SheetPdf,      TCommand::Station};
    for (const TCommand command : waiting)
        EXPECT_FALSE(CommandEnabled(CommandDesign(command), exchanging)) << CommandDesign(command).Name;
    for (const TCommand command : {TCommand::LinkHomepage, TCommand::LanguageGerman, TCommand::LanguageEnglish})
        EXPECT_TRUE(CommandEnabled(CommandDesign(command), exchanging)) << CommandDesign(command).Name;
}
