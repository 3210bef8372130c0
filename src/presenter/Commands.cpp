/*
 * Holds the main window's command and menu tables and answers lookups on them by id, by design
 * name and by menu. It also says whether a command takes input and which access key its text
 * marks. Every lookup scans a table in order, so table order is the order in which buttons, menu
 * items and submenus come back.
 */
#include "Commands.h"

#include <stdexcept>

namespace {

using P = TCommandPlace;
using E = TCommandEnabled;

// Fields in order: id, design name, place, text, menu, separator before, the language whose item
// is checked, and the enabled rule. The link has no text, and the PDF sheet item opens with a
// separator in the Extras menu.
const std::vector<TCommandDesign> Commands = {
    {TCommand::ComPortSettings, "btnComPortSettings", P::Button, TText::BtnComPortSettings, "", false, {}, E::Idle},
    {TCommand::ScanComPorts, "btnScanComPorts", P::Button, TText::BtnScanComPorts, "", false, {}, E::Idle},
    {TCommand::ReadHeader, "btnReadHeader", P::Button, TText::BtnReadHeader, "", false, {}, E::Idle},
    {TCommand::WriteHeader, "btnWriteHeader", P::Button, TText::BtnWriteHeader, "", false, {}, E::Idle},
    {TCommand::WriteToEEPROM, "btnWriteToEEPROM", P::Button, TText::BtnWriteToEEPROM, "", false, {}, E::Idle},
    {TCommand::LinkHomepage, "lbLinkHomepage", P::Link, {}, "", false, {}, E::Always},
    {TCommand::Load, "menuLoad", P::MenuItem, TText::MenuLoad, "menuHeader", false, {}, E::Idle},
    {TCommand::SaveAs, "menuSaveAs", P::MenuItem, TText::MenuSaveAs, "menuHeader", false, {}, E::Idle},
    {TCommand::CompareDevice, "menuCompareDevice", P::MenuItem, TText::MenuCompareDevice, "menuExtras", false, {}, E::Idle},
    {TCommand::CompareFile, "menuCompareFile", P::MenuItem, TText::MenuCompareFile, "menuExtras", false, {}, E::Idle},
    {TCommand::EarlierStates, "menuEarlierStates", P::MenuItem, TText::MenuEarlierStates, "menuExtras", false, {}, E::Idle},
    {TCommand::Station, "menuStation", P::MenuItem, TText::MenuStation, "menuExtras", false, {}, E::Idle},
    {TCommand::SheetPdf, "menuSheetPdf", P::MenuItem, TText::MenuSheetPdf, "menuExtras", true, {}, E::Idle},
    {TCommand::LanguageGerman, "menuLanguageGerman", P::MenuItem, TText::LanguageGerman, "menuLanguage", false,
     TLanguage::German, E::Always},
    {TCommand::LanguageEnglish, "menuLanguageEnglish", P::MenuItem, TText::LanguageEnglish, "menuLanguage", false,
     TLanguage::English, E::Always},
};

// Header and Extras sit on the menu bar (parent ""); Language is a submenu of Extras behind a
// separator.
const std::vector<TMenuDesign> Menus = {
    {"menuHeader", TText::MenuHeader, "", false},
    {"menuExtras", TText::MenuExtras, "", false},
    {"menuLanguage", TText::MenuLanguage, "menuExtras", true},
};

} // namespace

const std::vector<TCommandDesign>& MainWindowCommands() { return Commands; }

const std::vector<TMenuDesign>& MainWindowMenus() { return Menus; }

const TCommandDesign& CommandDesign(TCommand in_command)
{
    for (const TCommandDesign& command : Commands)
        if (command.Id == in_command) return command;
    // Each TCommand value has a row in the table; a value without one throws, naming it by its
    // number.
    throw std::logic_error("a command without a design: " + std::to_string(static_cast<int>(in_command)));
}

bool CommandEnabled(const TCommandDesign& in_command, const TCommandState& in_state)
{
    switch (in_command.Enabled) {
    case TCommandEnabled::Always: return true;
    case TCommandEnabled::Idle: return !in_state.ExchangeRunning;
    }
    return true;
}

std::optional<TCommand> CommandNamed(const std::string& in_name)
{
    for (const TCommandDesign& command : Commands)
        if (in_name == command.Name) return command.Id;
    return std::nullopt;
}

std::vector<const TCommandDesign*> MenuItems(const std::string& in_menu)
{
    std::vector<const TCommandDesign*> items;
    for (const TCommandDesign& command : Commands)
        if (command.Place == TCommandPlace::MenuItem && in_menu == command.Menu) items.push_back(&command);
    return items;
}

std::vector<const TMenuDesign*> Submenus(const std::string& in_menu)
{
    std::vector<const TMenuDesign*> menus;
    for (const TMenuDesign& menu : Menus)
        if (in_menu == menu.Parent) menus.push_back(&menu);
    return menus;
}

std::string AccessKey(const std::string& in_text)
{
    // The loop stops one before the end, so a final '&' marks nothing, and "&&" is skipped as an
    // ampersand: "&&x" gives "", and "Save &as" gives "A".
    for (std::size_t at = 0; at + 1 < in_text.size(); ++at) {
        if (in_text[at] != '&') continue;
        if (in_text[at + 1] == '&') {
            ++at;
            continue;
        }
        const unsigned char first = static_cast<unsigned char>(in_text[at + 1]);
        if (first < 0x80) return std::string(1, static_cast<char>(first >= 'a' && first <= 'z' ? first - 'a' + 'A' : first));
        // A UTF-8 sequence: its lead byte tells its length.
        const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
        return in_text.substr(at + 1, length);
    }
    return {};
}
