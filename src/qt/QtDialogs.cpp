/*
 * Shows the window layer's dialogs with Qt. Plain message boxes handle messages, errors and
 * questions, a QFileDialog handles file names, and the program's own Qt dialogs handle port setup,
 * comparison, sheet notes, earlier states and the station. Texts arrive as std::string and become
 * QString through Q. Each box is parented to m_owner and run with exec, so every call returns only
 * after the user has closed it. Results go back as bools, optionals or button indices.
 */
#include "QtDialogs.h"

#include "TQtComSetupDialog.h"
#include "extras/TQtComparisonDialog.h"
#include "extras/TQtEarlierStatesDialog.h"
#include "extras/TQtSheetDialog.h"
#include "extras/TQtStationDialog.h"
#include "presenter/ErrorBox.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

QString Q(const std::string& in_text) { return QString::fromStdString(in_text); }

} // namespace

void TQtDialogs::ShowMessage(const std::string& in_text, const std::string& in_detail)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(ApplicationTitle()), Q(in_text), QMessageBox::Ok, m_owner);
    // Only a non-empty detail adds the unfoldable detail area.
    if (!in_detail.empty()) box.setDetailedText(Q(in_detail));
    box.exec();
}

void TQtDialogs::ShowErrorBox(const std::string& in_title, const std::string& in_text, const std::string& in_detail)
{
    QMessageBox box(QMessageBox::Critical, Q(in_title), Q(in_text), QMessageBox::Ok, m_owner);
    if (!in_detail.empty()) box.setDetailedText(Q(in_detail));
    box.exec();
}

bool TQtDialogs::AskYesNo(const std::string& in_question)
{
    QMessageBox box(QMessageBox::Question, QString::fromStdString(ApplicationTitle()), Q(in_question),
                    QMessageBox::Yes | QMessageBox::No, m_owner);
    // No is both the default and the escape button, so Enter, Esc or closing the box all answer
    // false; only a click on Yes returns true.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int TQtDialogs::AskQuestion(const std::string& in_title, const TQuestion& in_question)
{
    // No standard buttons are added: the question's own texts become the only buttons.
    QMessageBox box(QMessageBox::Question, Q(in_title), Q(in_question.Text), QMessageBox::NoButton, m_owner);
    std::vector<QAbstractButton*> buttons;
    // One role for all keeps them in the layer's order.
    for (const std::string& text : in_question.Buttons) buttons.push_back(box.addButton(Q(text), QMessageBox::ActionRole));
    // DefaultButton and CancelButton are indices into Buttons. An index outside that range makes
    // at() throw std::out_of_range before the box is shown.
    box.setDefaultButton(static_cast<QPushButton*>(buttons.at(static_cast<std::size_t>(in_question.DefaultButton))));
    box.setEscapeButton(buttons.at(static_cast<std::size_t>(in_question.CancelButton)));
    box.exec();
    // The clicked button is matched by address against those added. With three buttons, clicking
    // the second returns 1. When no added button matches, the cancel index is returned.
    const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return chosen == buttons.end() ? in_question.CancelButton : static_cast<int>(chosen - buttons.begin());
}

QString TQtDialogs::QtNameFilters(const QString& in_filter)
{
    // The parts alternate between name and pattern. The index + 1 bound drops a trailing name that
    // has no pattern, and an empty filter gives an empty result.
    const QStringList parts = in_filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int index = 0; index + 1 < parts.size(); index += 2) {
        const QString& name = parts[index];
        QString patterns = parts[index + 1];
        // For example, "Texts|*.txt;*.log" becomes "Texts (*.txt *.log)". "Daten (*.hdr)|*.hdr"
        // keeps its name unchanged, because the name already contains "(*.hdr)".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the parentheses of the shown name.
        filters << (name.contains(QLatin1Char('(') + patterns + QLatin1Char(')'))
                        ? name
                        : name + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    // Qt separates filters with ";;", so two pairs give "A (*.a);;B (*.b)".
    return filters.join(QStringLiteral(";;"));
}

std::optional<std::string> TQtDialogs::PromptFileName(TFilePromptKind in_kind, const std::string& in_title,
                                                      const std::string& in_filter,
                                                      const std::string& in_defaultExtension,
                                                      const std::string& in_suggestedName,
                                                      const std::string& in_folder)
{
    QFileDialog dialog(m_owner, Q(in_title));
    dialog.setNameFilter(QtNameFilters(Q(in_filter)));
    QString suffix = Q(in_defaultExtension);
    // QFileDialog takes the suffix without its dot: ".hdr" becomes "hdr". A name typed without an
    // extension then gets it.
    if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    if (in_kind == TFilePromptKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    } else {
        // A name that does not exist yet may be typed; loading it then reports the error.
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (!in_folder.empty()) dialog.setDirectory(Q(in_folder));
    if (!in_suggestedName.empty()) dialog.selectFile(Q(in_suggestedName));
    // A rejected dialog and an accepted one with no selection both give nullopt, the same as a
    // cancel. Otherwise the first selected path is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

void TQtDialogs::ShowSetupDialog(TComPort& ref_comPort) { ShowComSetupDialog(m_owner, ref_comPort, Language()); }

bool TQtDialogs::OpenUrl(const std::string& in_url) { return QDesktopServices::openUrl(QUrl(Q(in_url))); }

std::optional<TSettingsHeader> TQtDialogs::ShowComparison(const std::string& in_title, const std::string& in_otherName,
                                                          const TSettingsHeader& in_window,
                                                          const TSettingsHeader& in_other,
                                                          const std::string& in_otherSource)
{
    // The comparison object is local and the dialog works on it. Its Taken() result is read only
    // after the user has accepted.
    TComparison comparison(Language(), in_title, in_otherName, in_window, in_other, in_otherSource);
    TQtComparisonDialog dialog(comparison, m_owner);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return comparison.Taken();
}

bool TQtDialogs::ShowSheetDialog(TSheetNotes& ref_notes)
{
    TQtSheetDialog dialog(ref_notes, Language(), m_owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    // This method assigns ref_notes only on accept; a cancel returns false and does not touch it
    // here.
    ref_notes = dialog.Notes();
    return true;
}

void TQtDialogs::ShowEarlierStates(TEarlierStates& ref_states)
{
    TQtEarlierStatesDialog dialog(ref_states, m_owner);
    // The exec result is not used: the outcome is whatever the dialog has done to ref_states.
    dialog.exec();
}

void TQtDialogs::ShowStation(TStationDialog& ref_station)
{
    TQtStationDialog dialog(ref_station, m_owner);
    dialog.exec();
}
