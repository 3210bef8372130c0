#pragma once
// The main window's commands, described once for both front ends: each command's id, its
// name in the window's design, its text (whose "&" marks its access key), where it sits (a
// button, the link, an item of a menu), when it takes input, and the menus that hold the
// items. A front end builds its buttons, menus and bindings from these tables and reports a
// click by the command's id; the layer (TfrmMain::Click) runs the command's handler.
//
// Enabled: the layer shows each command enabled or not as CommandEnabled says (through
// TMainView::ShowEnabled), when the window starts and whenever an exchange with the device
// begins or ends; a front end only renders that. While a command runs, the window takes no
// other input either (TMainView::ShowBusy).

#include "Texts.h"

#include <optional>
#include <string>
#include <vector>

enum class TCommand {
    ComPortSettings,
    ScanComPorts,
    ReadHeader,
    WriteHeader,
    WriteToEEPROM,
    LinkHomepage,
    Load,
    SaveAs,
    CompareDevice,
    CompareFile,
    EarlierStates,
    Station,
    SheetPdf,
    LanguageGerman,
    LanguageEnglish,
};

enum class TCommandPlace {
    Button,   // a button of the window's design, at the place DesignLayout gives its name
    Link,     // the link label: it shows the address it opens, no text of the table
    MenuItem, // an item of Menu
};

// When a command takes input (besides the window taking input at all).
enum class TCommandEnabled {
    Always, // it touches neither the port nor the window's words: the link, the languages
    Idle,   // not while an exchange with the device runs: it uses the port or the window's words
};

struct TCommandDesign {
    TCommand Id;
    const char* Name; // as in the window's design
    TCommandPlace Place;
    std::optional<TText> Text;
    const char* Menu;     // a menu item's menu (TMenuDesign::Name); "" otherwise
    bool SeparatorBefore; // a menu item with a separator line above it
    // A menu item that shows a check while the window speaks that language.
    std::optional<TLanguage> CheckedInLanguage;
    TCommandEnabled Enabled;
};

// A menu: on the menu bar (Parent "") or a submenu of Parent. A menu's items come first,
// its submenus after them, each in table order.
struct TMenuDesign {
    const char* Name;
    TText Text;
    const char* Parent;
    bool SeparatorBefore; // a submenu with a separator line above it
};

// Every command of the main window: the buttons in their design order, the link, then the
// menu items menu by menu.
const std::vector<TCommandDesign>& MainWindowCommands();
// Every menu, each after the menu that holds it.
const std::vector<TMenuDesign>& MainWindowMenus();

const TCommandDesign& CommandDesign(TCommand in_command);

// What the commands' enabled rules look at.
struct TCommandState {
    bool ExchangeRunning = false; // an exchange with the device runs (the window is busy)
};
// Whether in_command takes input in in_state, by its rule.
bool CommandEnabled(const TCommandDesign& in_command, const TCommandState& in_state);

// The command of that design name; none for another name.
std::optional<TCommand> CommandNamed(const std::string& in_name);
// The items of in_menu in their order.
std::vector<const TCommandDesign*> MenuItems(const std::string& in_menu);
// The submenus of in_menu ("" the menu bar) in their order.
std::vector<const TMenuDesign*> Submenus(const std::string& in_menu);

// The access key that "&" marks in in_text, in upper case (ASCII letters; other characters as
// they are, UTF-8); empty when the text has none ("&&" is an ampersand).
std::string AccessKey(const std::string& in_text);
