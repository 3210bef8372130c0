#pragma once
// Dialogs for tests: answers come from a script, and everything shown is recorded.

#include "Dialogs.h"
#include "extras/CommissioningSheet.h"
#include "uSettingsHeader.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class TScriptedDialogs : public TDialogs {
public:
    struct TErrorBox {
        QString title;
        QString text;
    };
    struct TFilePrompt {
        TFilePromptKind kind;
        QString title;
        QString filter;
        QString defaultExtension;
        QString suggestedName;
    };

    void ShowMessage(const QString& in_text, const QString& in_detail = QString()) override;
    void ShowErrorBox(const QString& in_title, const QString& in_text) override;
    std::optional<QString> PromptFileName(TFilePromptKind in_kind, const QString& in_title,
                                          const QString& in_filter, const QString& in_defaultExtension,
                                          const QString& in_suggestedName = QString()) override;
    void ShowSetupDialog(TComPort& ref_comPort) override;
    bool OpenUrl(const QString& in_url) override;
    bool ShowComparison(const QString& in_title, const QString& in_otherName, const TSettingsHeader& in_window,
                        const TSettingsHeader& in_other, const QString& in_otherSource = QString()) override;
    bool ShowSheetDialog(TSheetNotes& ref_notes) override;

    struct TComparison {
        QString title;
        QString otherName;
        QString otherSource;
        TSettingsHeader window; // the headers as they were while the dialog was shown
        TSettingsHeader other;
    };

    // What was shown, in order.
    QStringList messages;
    QStringList messageDetails; // the detail text of each message (empty: none)
    std::vector<TErrorBox> errorBoxes;
    std::vector<TFilePrompt> filePrompts;
    int setupDialogCount = 0;
    QStringList openedUrls;
    std::vector<TComparison> comparisons;
    std::vector<TSheetNotes> sheetDialogs; // the values each sheet dialog offered

    // The script: the answers of the file prompts in order (nothing = cancelled; an empty
    // script cancels), what the setup dialog does, what opening an address returns, and
    // what runs while a message box is open.
    std::deque<std::optional<QString>> fileNameAnswers;
    std::function<void(TComPort&)> setupDialogAction;
    bool openUrlResult = true;
    std::function<void(const QString&)> whileMessageShown;
    // Whether each comparison is taken ("Übernehmen"); an empty script closes it.
    std::deque<bool> comparisonAnswers;
    // What each sheet dialog is confirmed with (nothing = cancelled; an empty script cancels).
    std::deque<std::optional<TSheetNotes>> sheetAnswers;
};
