#pragma once
// Everything the main window shows modally or hands to the desktop goes through this
// interface, in UTF-8: each front end renders the dialogs the layer describes (the port
// settings: ComSetupChoices.h; the comparison: Comparison.h; the sheet's notes:
// SheetNoteFields in SheetContent.h; the earlier states: EarlierStates.h; the batch
// commissioning: StationDialog.h) and the system's boxes and prompts, and tests script the
// user's answers and see what was shown. No call has a default: a front end that misses one
// does not build.

#include "Texts.h"
#include "uSettingsHeader.h"

#include <optional>
#include <string>
#include <vector>

class TComPort;
class TEarlierStates;
class TStationDialog;
struct TSheetNotes;

enum class TFilePromptKind { Open, Save };

// A question with buttons of its own, in the window's language ("&" marks an access key).
struct TQuestion {
    std::string Text;
    std::vector<std::string> Buttons; // in the order shown
    int DefaultButton = 0;            // what Enter chooses
    int CancelButton = 0;             // what Escape and the box's close button choose
};

class TDialogs {
public:
    virtual ~TDialogs() = default;

    // The window whose dialogs these are hands over its language when it is made (TfrmMain);
    // the dialogs the layer describes speak it. Before that (dialogs shown alone): German.
    void UseTexts(const TTexts& in_texts) { m_texts = &in_texts; }
    TLanguage Language() const { return m_texts ? m_texts->Language() : TLanguage::German; }

    // The plain modal box of the device commands: the text, OK, no icon, the application
    // title; a non-empty in_detail is the box's detail text, which the user can unfold (the
    // system's reason).
    virtual void ShowMessage(const std::string& in_text, const std::string& in_detail = {}) = 0;
    // The general error box: in_title, the text, an error icon, OK; a non-empty in_detail
    // below the text (why, where the error's own text does not say).
    virtual void ShowErrorBox(const std::string& in_title, const std::string& in_text,
                              const std::string& in_detail = {}) = 0;
    // A question with Yes and No, the application title, a question icon; No is the default
    // (and closing the box answers No). True for Yes.
    virtual bool AskYesNo(const std::string& in_question) = 0;
    // in_filter in the form "Name|pattern|Name|pattern" (patterns of one entry separated by
    // ";"); in_defaultExtension such as ".hdr"; in_suggestedName, when not empty, is offered
    // as the file's name; in_folder, when not empty, is where the prompt opens unless the
    // system remembers a folder of its own for the program. The chosen path, or nothing when the user cancelled. A save prompt
    // asks before it replaces an existing file; an open prompt accepts a name that does not
    // exist (loading it then reports the error).
    virtual std::optional<std::string> PromptFileName(TFilePromptKind in_kind, const std::string& in_title,
                                                      const std::string& in_filter,
                                                      const std::string& in_defaultExtension,
                                                      const std::string& in_suggestedName = {},
                                                      const std::string& in_folder = {}) = 0;
    // in_question in a box titled in_title: the index of the button chosen.
    virtual int AskQuestion(const std::string& in_title, const TQuestion& in_question) = 0;
    // The port settings dialog; applies the user's choices to ref_comPort only on OK.
    virtual void ShowSetupDialog(TComPort& ref_comPort) = 0;
    // Hands the web address to the desktop's browser; false when that failed.
    virtual bool OpenUrl(const std::string& in_url) = 0;
    // The comparison of the window's header with another one, as TComparison describes it
    // from these arguments; in_otherName titles the other side's column, in_otherSource (when
    // not empty) says where it came from, such as the file's path. What the user takes
    // ("Übernehmen": the window's header with the ticked rows' words of the other), or nothing
    // when the user closes it.
    virtual std::optional<TSettingsHeader> ShowComparison(const std::string& in_title, const std::string& in_otherName,
                                const TSettingsHeader& in_window, const TSettingsHeader& in_other,
                                const std::string& in_otherSource = {}) = 0;
    // The free text of a commissioning sheet, offered with ref_notes; on OK ref_notes takes
    // what was entered and the result is true.
    virtual bool ShowSheetDialog(TSheetNotes& ref_notes) = 0;
    // "Frühere Stände": the device history's list over ref_states, until the user closes it
    // or takes an entry.
    virtual void ShowEarlierStates(TEarlierStates& ref_states) = 0;
    // "Serienbetrieb": the batch commissioning dialog over ref_station, until the user closes
    // it (a run going on is first cancelled). The front end calls ref_station.Poll on its own
    // thread whenever ref_station.Wake was called.
    virtual void ShowStation(TStationDialog& ref_station) = 0;

private:
    const TTexts* m_texts = nullptr;
};
