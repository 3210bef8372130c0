/*
 * Declares TQtDialogs, the Qt implementation of the window layer's TDialogs. Each override shows a
 * modal Qt box or dialog parented to m_owner, converting between std::string and QString. The
 * defaulted arguments let callers leave out the detail, suggested name, folder and other source.
 * QtNameFilters is public and static, so the filter conversion can be used and checked without any
 * dialog.
 */
#pragma once
// The window layer's dialogs as Qt shows them; texts turn into QString here and back.

#include "presenter/Dialogs.h"

#include <QString>

class QWidget;

class TQtDialogs : public TDialogs {
public:
    // m_owner may be null; the boxes are then top-level windows with no parent.
    explicit TQtDialogs(QWidget* in_owner = nullptr) : m_owner(in_owner) {}

    void ShowMessage(const std::string& in_text, const std::string& in_detail = {}) override;
    void ShowErrorBox(const std::string& in_title, const std::string& in_text,
                      const std::string& in_detail = {}) override;
    bool AskYesNo(const std::string& in_question) override;
    std::optional<std::string> PromptFileName(TFilePromptKind in_kind, const std::string& in_title,
                                              const std::string& in_filter, const std::string& in_defaultExtension,
                                              const std::string& in_suggestedName = {},
                                              const std::string& in_folder = {}) override;
    // Returns the index into in_question.Buttons of the button clicked, or its CancelButton when
    // the box closed without a click.
    int AskQuestion(const std::string& in_title, const TQuestion& in_question) override;
    void ShowSetupDialog(TComPort& ref_comPort) override;
    bool OpenUrl(const std::string& in_url) override;
    std::optional<TSettingsHeader> ShowComparison(const std::string& in_title, const std::string& in_otherName,
                                                  const TSettingsHeader& in_window, const TSettingsHeader& in_other,
                                                  const std::string& in_otherSource = {}) override;
    bool ShowSheetDialog(TSheetNotes& ref_notes) override;
    void ShowEarlierStates(TEarlierStates& ref_states) override;
    void ShowStation(TStationDialog& ref_station) override;

    // "Daten (*.hdr)|*.hdr" in Qt's form "Daten (*.hdr)".
    static QString QtNameFilters(const QString& in_filter);

private:
    // Not owned; this is the parent of every box and dialog shown.
    QWidget* m_owner;
};
