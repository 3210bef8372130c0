#pragma once
// Everything the window shows modally or hands to the desktop goes through this interface,
// so tests can script the user's answers and see what was shown.

#include <QString>

#include <optional>

class TComPort;
class TSettingsHeader;
class QWidget;
struct TSheetNotes;

enum class TFilePromptKind { Open, Save };

class TDialogs {
public:
    virtual ~TDialogs() = default;

    // The plain modal box of the device commands: the text, OK, no icon; a non-empty
    // in_detail is the box's detail text, which the user can unfold (the system's reason).
    virtual void ShowMessage(const QString& in_text, const QString& in_detail = QString()) = 0;
    // The general error box: the text, an error icon, OK.
    virtual void ShowErrorBox(const QString& in_title, const QString& in_text) = 0;
    // in_filter in the form "Name|pattern|Name|pattern"; in_defaultExtension such as ".hdr";
    // in_suggestedName, when not empty, is offered as the file's name.
    // The chosen path, or nothing when the user cancelled. A save prompt asks before it
    // replaces an existing file.
    virtual std::optional<QString> PromptFileName(TFilePromptKind in_kind, const QString& in_title,
                                                  const QString& in_filter, const QString& in_defaultExtension,
                                                  const QString& in_suggestedName = QString()) = 0;
    // The port settings dialog; applies the user's choices to ref_comPort only on OK.
    virtual void ShowSetupDialog(TComPort& ref_comPort) = 0;
    // Hands the address to the desktop's browser; false when that failed.
    virtual bool OpenUrl(const QString& in_url) = 0;
    // The comparison of the window's header with another one; in_otherName titles the other
    // side's column, in_otherSource (when not empty) says where it came from, such as the
    // file's path. True when the user takes the other header ("Übernehmen").
    virtual bool ShowComparison(const QString& in_title, const QString& in_otherName,
                                const TSettingsHeader& in_window, const TSettingsHeader& in_other,
                                const QString& in_otherSource = QString()) = 0;
    // The free text of a commissioning sheet, offered with ref_notes; on OK ref_notes takes
    // what was entered and the result is true.
    virtual bool ShowSheetDialog(TSheetNotes& ref_notes) = 0;
};

// The real dialogs of the program.
class TQtDialogs : public TDialogs {
public:
    explicit TQtDialogs(QWidget* in_owner = nullptr) : m_owner(in_owner) {}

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

    // "Daten (*.hdr)|*.hdr" in Qt's form "Daten (*.hdr)".
    static QString QtNameFilters(const QString& in_filter);

private:
    QWidget* m_owner;
};
