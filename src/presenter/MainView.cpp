#include "MainView.h"

#include "Texts.h"

namespace {

struct TControlText {
    const char* Control;
    int Item;
    TText Text;
};

const TControlText ControlTexts[] = {
    {"btnComPortSettings", -1, TText::BtnComPortSettings},
    {"btnScanComPorts", -1, TText::BtnScanComPorts},
    {"btnReadHeader", -1, TText::BtnReadHeader},
    {"btnWriteHeader", -1, TText::BtnWriteHeader},
    {"btnWriteToEEPROM", -1, TText::BtnWriteToEEPROM},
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
    {"menuHeader", -1, TText::MenuHeader},
    {"menuLoad", -1, TText::MenuLoad},
    {"menuSaveAs", -1, TText::MenuSaveAs},
    {"menuExtras", -1, TText::MenuExtras},
    {"menuCompareDevice", -1, TText::MenuCompareDevice},
    {"menuCompareFile", -1, TText::MenuCompareFile},
    {"menuEarlierStates", -1, TText::MenuEarlierStates},
    {"menuSheetPdf", -1, TText::MenuSheetPdf},
    {"menuLanguage", -1, TText::MenuLanguage},
    {"menuLanguageGerman", -1, TText::LanguageGerman},
    {"menuLanguageEnglish", -1, TText::LanguageEnglish},
};

} // namespace

const std::vector<std::string>& MainWindowControlNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> result;
        for (const TControlText& text : ControlTexts)
            if (result.empty() || result.back() != text.Control) result.emplace_back(text.Control);
        return result;
    }();
    return names;
}

void ShowMainWindowTexts(TMainView& ref_view)
{
    for (const TControlText& text : ControlTexts) ref_view.ShowControlText(text.Control, text.Item, Text(text.Text));
    ref_view.ShowChecked("menuLanguageGerman", Language() == TLanguage::German);
    ref_view.ShowChecked("menuLanguageEnglish", Language() == TLanguage::English);
}

