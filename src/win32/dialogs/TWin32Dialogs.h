/*
 * Adapts the layer's TDialogs interface to Win32, with one owner window for every box and dialog
 * it shows; the owner can be set after construction.
 */
#pragma once
// The layer's dialogs as the system's and the Win32 front end's own, owned by a window.

#include "Win32.h"

#include "presenter/Dialogs.h"

class TWin32Dialogs : public TDialogs {
public:
    // The owner may start null and be set later through SetOwner.
    explicit TWin32Dialogs(HWND in_owner = nullptr) : m_owner(in_owner) {}
    // Only calls made after this use the new owner.
    void SetOwner(HWND in_owner) { m_owner = in_owner; }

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

private:
    // Parent of every box and dialog shown; it is not destroyed here.
    HWND m_owner;
};
