#include "TScriptedDialogs.h"

#include <cstddef>
#include <stdexcept>

#include "presenter/Comparison.h"

void TScriptedDialogs::ShowMessage(const std::string& in_text, const std::string& in_detail)
{
    messages.push_back(in_text);
    messageDetails.push_back(in_detail);
    // Runs after recording, so the callback already finds this text at the end of messages.
    if (whileMessageShown) whileMessageShown(in_text);
}

void TScriptedDialogs::ShowErrorBox(const std::string& in_title, const std::string& in_text,
                                    const std::string& in_detail)
{
    errorBoxes.push_back({in_title, in_text, in_detail});
    if (whileMessageShown) whileMessageShown(in_text);
}

bool TScriptedDialogs::AskYesNo(const std::string& in_question)
{
    questions.push_back(in_question);
    // The question is recorded even when the script is empty and the answer is No.
    if (questionAnswers.empty()) return false;
    const bool yes = questionAnswers.front();
    questionAnswers.pop_front();
    return yes;
}

std::optional<std::string> TScriptedDialogs::PromptFileName(TFilePromptKind in_kind, const std::string& in_title,
                                                        const std::string& in_filter,
                                                        const std::string& in_defaultExtension,
                                                        const std::string& in_suggestedName,
                                                        const std::string& in_folder)
{
    filePrompts.push_back({in_kind, in_title, in_filter, in_defaultExtension, in_suggestedName, in_folder});
    if (fileNameAnswers.empty()) return std::nullopt;
    const std::optional<std::string> answer = fileNameAnswers.front();
    fileNameAnswers.pop_front();
    return answer;
}

int TScriptedDialogs::AskQuestion(const std::string& /*in_title*/, const TQuestion& in_question)
{
    buttonQuestions.push_back(in_question);
    // With an exhausted script the question's own cancel index is returned, and Buttons is not
    // looked at.
    if (buttonAnswers.empty()) return in_question.CancelButton;
    const std::string answer = buttonAnswers.front();
    buttonAnswers.pop_front();
    // Maps the scripted text to its button's position; e.g. Buttons {"Ja", "Nein"} with the answer
    // "Nein" returns 1.
    for (std::size_t index = 0; index < in_question.Buttons.size(); ++index)
        if (in_question.Buttons[index] == answer) return static_cast<int>(index);
    // A scripted text that names no button throws std::invalid_argument instead of returning an
    // index.
    throw std::invalid_argument("the question has no button " + answer);
}

void TScriptedDialogs::ShowSetupDialog(TComPort& ref_comPort)
{
    ++setupDialogCount;
    if (setupDialogAction) setupDialogAction(ref_comPort);
}

bool TScriptedDialogs::OpenUrl(const std::string& in_url)
{
    openedUrls.push_back(in_url);
    return openUrlResult;
}

std::optional<TSettingsHeader> TScriptedDialogs::ShowComparison(const std::string& in_title,
                                                                const std::string& in_otherName,
                                                                const TSettingsHeader& in_window,
                                                                const TSettingsHeader& in_other,
                                                                const std::string& in_otherSource)
{
    // The record holds copies of both headers taken before whileComparisonShown runs.
    comparisons.push_back({in_title, in_otherName, in_otherSource, in_window, in_other});
    ::TComparison comparison(Language(), in_title, in_otherName, in_window, in_other, in_otherSource);
    if (whileComparisonShown) whileComparisonShown(comparison);
    // An empty script gives false, and the front is popped only when there is one.
    const bool take = !comparisonAnswers.empty() && comparisonAnswers.front();
    if (!comparisonAnswers.empty()) comparisonAnswers.pop_front();
    // Closed through the model's buttons, as a front end closes it.
    struct TAnswer : TComparisonView {
        std::optional<bool> taken;
        void Close(bool in_taken) override { taken = in_taken; }
    } answer;
    // Both clicks go through the model, which decides whether Close is called and with what value.
    if (take) comparison.TakeClick(answer);
    else comparison.CloseClick(answer);
    // If the model never called Close, taken stays empty, and that counts as not taken.
    if (!answer.taken.value_or(false)) return std::nullopt;
    return comparison.Taken();
}

bool TScriptedDialogs::ShowSheetDialog(TSheetNotes& ref_notes)
{
    // Records the values as offered, before an answer overwrites ref_notes.
    sheetDialogs.push_back(ref_notes);
    if (sheetAnswers.empty()) return false;
    const std::optional<TSheetNotes> answer = sheetAnswers.front();
    sheetAnswers.pop_front();
    // A scripted nullopt cancels: ref_notes keeps the offered values and false is returned.
    if (!answer) return false;
    ref_notes = *answer;
    return true;
}

void TScriptedDialogs::ShowEarlierStates(TEarlierStates& ref_states)
{
    // Counts every opening; without an action the dialog returns at once.
    ++earlierStatesCount;
    if (earlierStatesAction) earlierStatesAction(ref_states);
}

void TScriptedDialogs::ShowStation(TStationDialog& ref_station)
{
    ++stationCount;
    if (stationAction) stationAction(ref_station);
}
