#pragma once
// What the main window's behaviour (TfrmMain) tells a front end to show beyond its field
// controls. The fields, the range labels, the word table with its rows and change marks and
// the status line are field models that TfrmMain owns (FieldModels.h); the front end shows
// each through its view. Controls and menu items are named as in the window's design
// (DesignLayout.h) and the commands' and menus' tables (Commands.h): "btnReadHeader",
// "rgInputMode", "menuLoad", "menuLanguageEnglish" ...; MainWindowControlNames lists every
// name the layer uses here.
//
// As with the field views, showing raises nothing back into the layer.

#include "Commands.h"
#include "Texts.h"

#include <string>
#include <vector>

struct TSheetContent;

// How printing a sheet ended.
enum class TSheetPrinting { Printed, Cancelled, NoPrinter };

class TMainView {
public:
    virtual ~TMainView() = default;

    // The window's caption.
    virtual void ShowCaption(const std::string& in_caption) = 0;
    // The text of a control or menu ("&" marks its access key). in_item >= 0 names a part:
    // a radio group's item, or the word table's column; -1 the control itself (a radio
    // group's caption). Sent for every text at start and after each change of language.
    virtual void ShowControlText(const std::string& in_control, int in_item, const std::string& in_text) = 0;
    // What a screen reader says for a control or a part of it (in_item as for
    // ShowControlText; a field's arrows are its item 0), and the control whose text describes
    // it ("" none). Sent with the texts.
    virtual void ShowAccessibleName(const std::string& in_control, int in_item, const std::string& in_name,
                                    const std::string& in_describedBy) = 0;
    // Whether a menu item is checked (the languages).
    virtual void ShowChecked(const std::string& in_control, bool in_checked) = 0;
    // Whether a control takes input ("cbLVDT").
    virtual void ShowEnabled(const std::string& in_control, bool in_enabled) = 0;
    // Whether a control is shown ("ValueListEditor").
    virtual void ShowVisible(const std::string& in_control, bool in_visible) = 0;
    // Whether a control that shows a word ("seIMax", "rgInputMode", "cbLVDT") shows a value
    // that differs from the change reference: the front end shows its text bold, so that the
    // mark does not rest on colour. Sent with every rebuild of the view.
    virtual void ShowChanged(const std::string& in_control, bool in_changed) = 0;
    // A command runs (true) until it ended (false): the status line is painted at once, as
    // it stands, and the window shows that it waits (a wait cursor).
    virtual void ShowBusy(bool in_busy) = 0;
    // Whether the front end hands sheets to the system's printing instead of writing a file
    // itself (on Windows "Microsoft Print to PDF" makes the PDF file): the layer then asks for
    // no file name and calls PrintSheet, else SaveSheet.
    virtual bool PrintsSheets() const = 0;
    // Writes the commissioning sheet to in_fileName as the front end draws it (a PDF file);
    // a failure leaves an old file whole and raises ESheetFileError (SheetContent.h).
    virtual void SaveSheet(const std::string& in_fileName, const TSheetContent& in_content) = 0;
    // Shows the system's print dialog and prints the sheet. NoPrinter: the system has none
    // to offer (its dialog told the user). A printer that fails raises ESheetFileError.
    virtual TSheetPrinting PrintSheet(const TSheetContent& in_content) = 0;
};

// Every control and menu item name that the layer hands to ShowControlText, ShowChecked,
// ShowEnabled or ShowVisible; ShowEnabled also names every command (the link too).
const std::vector<std::string>& MainWindowControlNames();

// Every text of the window's controls and menus in in_language, and the check of that
// language's menu item.
void ShowMainWindowTexts(TMainView& ref_view, TLanguage in_language);
// Every command enabled or not, as its rule says in in_state (Commands.h).
void ShowCommandsEnabled(TMainView& ref_view, const TCommandState& in_state);
