#pragma once
// Dialogs for tests: answers come from a script, and everything shown is recorded.

#include "presenter/Dialogs.h"
#include "presenter/SheetContent.h"
#include "uSettingsHeader.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TComparison;

class TScriptedDialogs : public TDialogs {
public:
    struct TErrorBox {
        std::string title;
        std::string text;
        std::string detail;
    };
    struct TFilePrompt {
        TFilePromptKind kind;
        std::string title;
        std::string filter;
        std::string defaultExtension;
        std::string suggestedName;
        std::string folder;
    };

    void ShowMessage(const std::string& in_text, const std::string& in_detail = {}) override;
    void ShowErrorBox(const std::string& in_title, const std::string& in_text,
                      const std::string& in_detail = {}) override;
    bool AskYesNo(const std::string& in_question) override;
    std::optional<std::string> PromptFileName(TFilePromptKind in_kind, const std::string& in_title,
                                              const std::string& in_filter, const std::string& in_defaultExtension,
                                              const std::string& in_suggestedName = {},
                                              const std::string& in_folder = {}) override;
    int AskQuestion(const std::string& in_title, const TQuestion& in_question) override;
    void ShowSetupDialog(TComPort& ref_comPort) override;
    bool OpenUrl(const std::string& in_url) override;
    std::optional<TSettingsHeader> ShowComparison(const std::string& in_title, const std::string& in_otherName,
                                                  const TSettingsHeader& in_window, const TSettingsHeader& in_other,
                                                  const std::string& in_otherSource = {}) override;
    bool ShowSheetDialog(TSheetNotes& ref_notes) override;
    void ShowEarlierStates(TEarlierStates& ref_states) override;
    void ShowStation(TStationDialog& ref_station) override;

    struct TComparison {
        std::string title;
        std::string otherName;
        std::string otherSource;
        TSettingsHeader window; // the headers as they were while the dialog was shown
        TSettingsHeader other;
    };

    // What was shown, in order.
    std::vector<std::string> messages;
    std::vector<std::string> messageDetails; // the detail text of each message (empty: none)
    std::vector<TErrorBox> errorBoxes;
    std::vector<std::string> questions;
    std::vector<TFilePrompt> filePrompts;
    int setupDialogCount = 0;
    std::vector<std::string> openedUrls;
    std::vector<TComparison> comparisons;
    std::vector<TSheetNotes> sheetDialogs; // the values each sheet dialog offered
    int earlierStatesCount = 0;
    int stationCount = 0;
    std::vector<TQuestion> buttonQuestions; // AskQuestion's

    // The script: the answers of the file prompts in order (nothing = cancelled; an empty
    // script cancels), what the setup dialog does, what opening an address returns, and
    // what runs while a message box is open.
    std::deque<std::optional<std::string>> fileNameAnswers;
    // The answers to the yes/no questions in order (true: Yes); an empty script answers No.
    std::deque<bool> questionAnswers;
    std::function<void(TComPort&)> setupDialogAction;
    // The button each of AskQuestion's questions is answered with, by its text; an empty
    // script cancels.
    std::deque<std::string> buttonAnswers;
    bool openUrlResult = true;
    std::function<void(const std::string&)> whileMessageShown; // a message or an error box
    // Whether each comparison is taken ("Übernehmen"); an empty script closes it. Before the
    // answer, whileComparisonShown may tick and untick its rows.
    std::deque<bool> comparisonAnswers;
    std::function<void(::TComparison&)> whileComparisonShown;
    // What each sheet dialog is confirmed with (nothing = cancelled; an empty script cancels).
    std::deque<std::optional<TSheetNotes>> sheetAnswers;
    // What the user does in the list of earlier states (choose, compare, take); nothing:
    // closes it.
    std::function<void(TEarlierStates&)> earlierStatesAction;
    // What the user does in the batch commissioning dialog; nothing: closes it.
    std::function<void(TStationDialog&)> stationAction;
};
