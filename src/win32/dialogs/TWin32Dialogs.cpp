/*
 * Carries out the layer's dialog requests with Win32. Plain messages, errors and yes/no questions
 * go through shared box helpers. File prompts go through the prompt helper. Questions with the
 * layer's own button texts use a task dialog. The front end's modal dialogs are built over the
 * layer objects passed in. Every box and dialog is owned by m_owner. Each call returns only after
 * its dialog closes, and results reach the caller through the return value or through the object
 * passed in.
 */
#include "TWin32Dialogs.h"

#include "TWin32ComSetupDialog.h"
#include "TWin32ComparisonDialog.h"
#include "TWin32EarlierStatesDialog.h"
#include "TWin32SheetDialog.h"
#include "TWin32StationDialog.h"
#include "SystemFunction.h"
#include "Utf16.h"
#include "Win32Boxes.h"
#include "Win32FilePrompt.h"

#include <commctrl.h>
#include <shellapi.h>

#include <vector>

void TWin32Dialogs::ShowMessage(const std::string& in_text, const std::string& in_detail)
{
    ShowMessageBox(m_owner, in_text, in_detail);
}

// A detail, when present, follows the text after an empty line; without one the text is shown
// alone.
void TWin32Dialogs::ShowErrorBox(const std::string& in_title, const std::string& in_text, const std::string& in_detail)
{
    ::ShowErrorBox(m_owner, in_title, in_detail.empty() ? in_text : in_text + "\n\n" + in_detail);
}

bool TWin32Dialogs::AskYesNo(const std::string& in_question) { return AskYesNoBox(m_owner, in_question); }

std::optional<std::string> TWin32Dialogs::PromptFileName(TFilePromptKind in_kind, const std::string& in_title,
                                                         const std::string& in_filter,
                                                         const std::string& in_defaultExtension,
                                                         const std::string& in_suggestedName,
                                                         const std::string& in_folder)
{
    // Maps the layer's prompt kind onto the helper's: Save stays Save, and any other kind opens.
    return ::PromptFileName(m_owner, in_kind == TFilePromptKind::Save ? TWin32PromptKind::Save : TWin32PromptKind::Open,
                            in_title, in_filter, in_defaultExtension, in_suggestedName, in_folder);
}

int TWin32Dialogs::AskQuestion(const std::string& in_title, const TQuestion& in_question)
{
    // The system's task dialog takes buttons of the layer's texts (a message box has only its own).
    constexpr int FirstButton = 100;
    // The wide texts get their own vector, filled completely before the buttons take pointers into
    // it, so those pointers stay valid through the task dialog call.
    std::vector<std::wstring> texts;
    for (const std::string& text : in_question.Buttons) texts.push_back(Utf16FromUtf8(text));
    std::vector<TASKDIALOG_BUTTON> buttons;
    for (std::size_t index = 0; index < texts.size(); ++index)
        buttons.push_back({FirstButton + static_cast<int>(index), texts[index].c_str()});
    const std::wstring title = Utf16FromUtf8(in_title), text = Utf16FromUtf8(in_question.Text);
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = m_owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszContent = text.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    // DefaultButton is an index into Buttons, turned here into the matching id.
    config.nDefaultButton = FirstButton + in_question.DefaultButton;
    int chosen = IDCANCEL;
    // If the call fails, the answer is the question's cancel button.
    if (FAILED(::TaskDialogIndirect(&config, &chosen, nullptr, nullptr))) return in_question.CancelButton;
    const int index = chosen - FirstButton;
    // Any id that is not one of ours becomes the cancel button; e.g. id 101 returns index 1, while
    // IDCANCEL gives 2 - 100 = -98 and so CancelButton.
    return index >= 0 && index < static_cast<int>(buttons.size()) ? index : in_question.CancelButton;
}

void TWin32Dialogs::ShowSetupDialog(TComPort& ref_comPort) { ShowComSetupDialog(m_owner, ref_comPort, Language()); }

bool TWin32Dialogs::OpenUrl(const std::string& in_url)
{
    using TShellExecute = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    // ShellExecuteW is looked up once, on first use, and kept in a function-level static.
    static const auto shellExecute = SystemFunction<TShellExecute>(L"shell32.dll", "ShellExecuteW");
    const auto result = reinterpret_cast<INT_PTR>(
        shellExecute(m_owner, L"open", Utf16FromUtf8(in_url).c_str(), nullptr, nullptr, SW_SHOW));
    // ShellExecute returns a value above 32 on success and an error code of 32 or less otherwise.
    return result > 32;
}

std::optional<TSettingsHeader> TWin32Dialogs::ShowComparison(const std::string& in_title,
                                                             const std::string& in_otherName,
                                                             const TSettingsHeader& in_window,
                                                             const TSettingsHeader& in_other,
                                                             const std::string& in_otherSource)
{
    // The model lives in this stack frame and so outlives the dialog, as the dialog requires.
    TComparison comparison(Language(), in_title, in_otherName, in_window, in_other, in_otherSource);
    TWin32ComparisonDialog dialog(comparison);
    if (dialog.ShowModal(m_owner) != IDOK) return std::nullopt;
    // Taken is read only when the dialog ended with IDOK.
    return comparison.Taken();
}

bool TWin32Dialogs::ShowSheetDialog(TSheetNotes& ref_notes)
{
    TWin32SheetDialog dialog(ref_notes, Language());
    if (dialog.ShowModal(m_owner) != IDOK) return false;
    // The caller's notes change only on OK; cancelling leaves them as they were.
    ref_notes = dialog.Notes();
    return true;
}

void TWin32Dialogs::ShowEarlierStates(TEarlierStates& ref_states)
{
    // The dialog's result is not used; taking an entry goes through the states object.
    TWin32EarlierStatesDialog dialog(ref_states);
    dialog.ShowModal(m_owner);
}

void TWin32Dialogs::ShowStation(TStationDialog& ref_station)
{
    TWin32StationDialog dialog(ref_station);
    dialog.ShowModal(m_owner);
}
