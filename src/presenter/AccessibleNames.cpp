/*
 * Builds the screen-reader names of the main window's controls from the command table and the text
 * table, in a fixed order: the buttons in table order, the three input-mode items, the LVDT check
 * box, each field followed by its arrows, and last the word table.
 */
#include "AccessibleNames.h"

#include "Commands.h"
#include "Texts.h"

namespace {

// A field: its spin control's design name, the design name of the label that describes its range,
// and the text that names it.
struct TField {
    const char* Spin;
    const char* Range;
    TText Label;
};

const TField Fields[] = {
    {"seIMax", "lbIMax_MinMax", TText::IMax},
    {"seOffset", "lbOffset_MinMax", TText::Offset},
    {"seGain", "lbGain_MinMax", TText::Gain},
    {"seDitherAmp", "lbDitherAmp_MinMax", TText::DitherAmp},
    {"seDitherFreq", "lbDitherFreq_MinMax", TText::DitherFreq},
    {"seLVDTOffset", "lbLVDTOffset_MinMax", TText::LVDTOffset},
    {"seP", "lbP_MinMax", TText::P},
    {"seI", "lbI_MinMax", TText::I},
    {"seD", "lbD_MinMax", TText::D},
};

} // namespace

std::string NameFromText(const std::string& in_text)
{
    std::string name;
    for (std::size_t index = 0; index < in_text.size(); ++index) {
        // An '&' followed by any character is dropped and that character kept, so "&&" leaves one
        // '&'; an '&' at the very end stays.
        if (in_text[index] == '&' && index + 1 < in_text.size()) ++index;
        name += in_text[index];
    }
    // Only spaces are trimmed: a text of spaces alone gives "", and " &Read " gives "Read".
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::vector<TAccessibleName> MainWindowAccessibleNames(TLanguage in_language)
{
    std::vector<TAccessibleName> names;
    for (const TCommandDesign& command : MainWindowCommands())
        if (command.Place == TCommandPlace::Button)
            names.push_back({command.Name, -1, NameFromText(Text(*command.Text, in_language)), ""});
    const TText inputModes[] = {TText::InputMode10V, TText::InputMode10mA, TText::InputMode4To20mA};
    for (int item = 0; item < 3; ++item)
        names.push_back({"rgInputMode", item, NameFromText(Text(inputModes[item], in_language)), ""});
    names.push_back({"cbLVDT", -1, NameFromText(Text(TText::LVDT, in_language)), ""});
    for (const TField& field : Fields) {
        names.push_back({field.Spin, -1, Text(field.Label, in_language), field.Range});
        names.push_back({field.Spin, 0, FormatText(TText::FieldArrows, {Text(field.Label, in_language)}, in_language), ""});
    }
    names.push_back({"ValueListEditor", -1, Text(TText::TableTitle, in_language), ""});
    return names;
}
