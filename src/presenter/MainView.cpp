/*
 * Drives a TMainView from fixed tables: the control texts here plus the command and menu tables.
 * The name list, the texts sent at start or on a change of language, and the enabled states all
 * come from these same tables.
 */
#include "MainView.h"

#include "AccessibleNames.h"
#include "Commands.h"
#include "Texts.h"

namespace {

// One text of a control: Item -1 is the control itself, a value from 0 up is a radio item or a
// table column.
struct TControlText {
    const char* Control;
    int Item;
    TText Text;
};

// The texts of the controls that are no commands (the commands' are in Commands.h).
const TControlText ControlTexts[] = {
    {"lbSupportedType", -1, TText::SupportedTypes},
    {"rgInputMode", -1, TText::InputMode},
    {"rgInputMode", 0, TText::InputMode10V},
    {"rgInputMode", 1, TText::InputMode10mA},
    {"rgInputMode", 2, TText::InputMode4To20mA},
    {"cbLVDT", -1, TText::LVDT},
    {"lbIMax", -1, TText::IMax},
    {"lbOffset", -1, TText::Offset},
    {"lbGain", -1, TText::Gain},
    {"lbDitherAmp", -1, TText::DitherAmp},
    {"lbDitherFreq", -1, TText::DitherFreq},
    {"lbLVDTOffset", -1, TText::LVDTOffset},
    {"lbP", -1, TText::P},
    {"lbI", -1, TText::I},
    {"lbD", -1, TText::D},
    {"ValueListEditor", 0, TText::TableKeyTitle},
    {"ValueListEditor", 1, TText::TableValueTitle},
};

} // namespace

const std::vector<std::string>& MainWindowControlNames()
{
    // Built once, on the first call, and returned by reference on every later call.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> result;
        // A control's entries stand together in ControlTexts, so comparing with the last name
        // lists each control once; rgInputMode's four rows give one name.
        for (const TControlText& text : ControlTexts)
            if (result.empty() || result.back() != text.Control) result.emplace_back(text.Control);
        // Only commands with a text are listed; commands without one still reach ShowEnabled
        // through ShowCommandsEnabled.
        for (const TCommandDesign& command : MainWindowCommands())
            if (command.Text) result.emplace_back(command.Name);
        for (const TMenuDesign& menu : MainWindowMenus()) result.emplace_back(menu.Name);
        return result;
    }();
    return names;
}

void ShowMainWindowTexts(TMainView& ref_view, TLanguage in_language)
{
    for (const TControlText& text : ControlTexts) ref_view.ShowControlText(text.Control, text.Item, Text(text.Text, in_language));
    for (const TCommandDesign& command : MainWindowCommands()) {
        if (command.Text) ref_view.ShowControlText(command.Name, -1, Text(*command.Text, in_language));
        // A language menu item is checked exactly when its language is the one being shown.
        if (command.CheckedInLanguage) ref_view.ShowChecked(command.Name, in_language == *command.CheckedInLanguage);
    }
    for (const TMenuDesign& menu : MainWindowMenus()) ref_view.ShowControlText(menu.Name, -1, Text(menu.Text, in_language));
    for (const TAccessibleName& name : MainWindowAccessibleNames(in_language))
        ref_view.ShowAccessibleName(name.Control, name.Item, name.Name, name.DescribedBy);
}

void ShowCommandsEnabled(TMainView& ref_view, const TCommandState& in_state)
{
    // Every command gets a ShowEnabled call, those without a text too, with the state from
    // CommandEnabled.
    for (const TCommandDesign& command : MainWindowCommands())
        ref_view.ShowEnabled(command.Name, CommandEnabled(command, in_state));
}
