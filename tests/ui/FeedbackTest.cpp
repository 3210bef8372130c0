// What the window tells the user about files and ports beyond the device commands' texts:
// a written sheet confirmed with its file, the file a comparison came from, the name a new
// sheet is offered under, the setup dialog's long port names, Qt's own dialogs in German.

#include "WindowFixture.h"

#include "DeviceSimulator.h"
#include "QtTranslations.h"
#include "extras/CommissioningSheet.h"
#include "extras/TCompareDialog.h"
#include "setup/TComSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace fs = std::filesystem;

namespace {

class FeedbackTest : public WindowFixture {
protected:
    // The status bar's simple-mode text, which each sheet case checks after the command.
    std::string Status() const { return window->sbStatusBar->SimpleText().toStdString(); }
};

} // namespace

TEST_F(FeedbackTest, AWrittenSheetIsConfirmedWithItsFileAndAFailedOrCancelledOneLeavesTheStatus)
{
    Open();
    const TSheetNotes notes{QStringLiteral("KR-T52N / SN 4711"), {}, {}, {}};
    const fs::path pdf = folder.Path() / "Prüfstand 3.pdf";
    const QString before = QStringLiteral("Daten ausgelesen.");

    struct TSheetCase {
        const char* what;
        std::optional<QString> answer;
        std::string status;
    };
    // A cancelled prompt and an unwritable path must both leave the preset status as it was; only
    // a successful write replaces it with a confirmation that names the file.
    const TSheetCase cases[] = {
        {"prompt cancelled", std::nullopt, before.toStdString()},
        {"folder missing", QString::fromStdString((folder.Path() / "missing" / "sheet.pdf").string()),
         before.toStdString()},
        {"written", QString::fromStdString(pdf.string()), "Datenblatt gespeichert: " + pdf.string()},
    };
    for (const TSheetCase& sheetCase : cases) {
        SCOPED_TRACE(sheetCase.what);
        // Resetting the status each round keeps one case's result from passing the next case's
        // check.
        window->SetStatusMessage(before);
        // Each round scripts the sheet dialog's confirmation and one file-name answer; the single
        // menu trigger uses both.
        dialogs.sheetAnswers = {notes};
        dialogs.fileNameAnswers = {sheetCase.answer};
        window->menuSheetPdf->trigger();
        EXPECT_EQ(Status(), sheetCase.status);
    }
    // Only the last case writes, so the file must come from it.
    EXPECT_TRUE(fs::exists(pdf));
    // A cancelled prompt adds no error box, so the count stays at one.
    EXPECT_EQ(dialogs.errorBoxes.size(), 1u); // the missing folder's
}

TEST_F(FeedbackTest, TheSheetsPromptOffersANameWithTheDeviceAndTheDate)
{
    Open();
    dialogs.sheetAnswers = {TSheetNotes{QStringLiteral("KR-T52N / SN 4711"), {}, {}, {}}};
    // The dates read on both sides of the trigger give the two days the offered name may carry.
    const QDate before = QDate::currentDate();
    window->menuSheetPdf->trigger(); // the prompt is cancelled
    const QDate after = QDate::currentDate();
    ASSERT_EQ(dialogs.filePrompts.size(), 1u);
    // The date of the day the sheet is made (the test may run over midnight).
    const QString offered = dialogs.filePrompts[0].suggestedName;
    // The device text "KR-T52N / SN 4711" becomes KR-T52N_SN_4711: the slash and the blanks around
    // it collapse into one underscore.
    EXPECT_TRUE(offered == QStringLiteral("Datenblatt_KR-T52N_SN_4711_") + before.toString(Qt::ISODate) + ".pdf"
                || offered == QStringLiteral("Datenblatt_KR-T52N_SN_4711_") + after.toString(Qt::ISODate) + ".pdf")
        << offered.toStdString();
    // The header files' prompts keep offering no name.
    dialogs.fileNameAnswers = {std::nullopt};
    // The cancelled answer lets Save As reach its prompt without writing anything.
    window->menuSaveAs->trigger();
    EXPECT_EQ(dialogs.filePrompts.back().suggestedName, QString());
}

TEST(SheetFileName, KeepsWhatAFileNameCanHoldOnEverySystem)
{
    const QDate date(2026, 12, 13);
    // As expected here: blanks alone or only forbidden characters leave just the date; reserved
    // characters, tabs and path parts become single underscores, with leading ones dropped; a
    // trailing dot goes; umlauts and + stay.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Datenblatt_2026-12-13.pdf"},
        {"   ", "Datenblatt_2026-12-13.pdf"},
        {"KR-T52N / SN 4711", "Datenblatt_KR-T52N_SN_4711_2026-12-13.pdf"},
        {"Prüfstand Öl+Gas", "Datenblatt_Prüfstand_Öl+Gas_2026-12-13.pdf"},
        {"a:b*c?\"<>|\\d\te", "Datenblatt_a_b_c_d_e_2026-12-13.pdf"},
        {"../../etc/passwd", "Datenblatt_etc_passwd_2026-12-13.pdf"},
        {"SN 12.", "Datenblatt_SN_12_2026-12-13.pdf"},
        {"???", "Datenblatt_2026-12-13.pdf"},
    };
    // The device text fills the first of the four notes; the other three stay empty.
    for (const auto& [device, expected] : cases)
        EXPECT_EQ(SheetFileName({QString::fromUtf8(device), {}, {}, {}}, date), QString::fromUtf8(expected)) << device;
}

TEST_F(FeedbackTest, ComparingWithAFileNamesTheFileAboveTheTable)
{
    Open();
    const fs::path file = folder.Path() / "Einheit 17.hdr";
    // Any header will do; only the file's path is checked below.
    devsim::HeaderOf({2, 1500}).SaveToFile(file.string());
    dialogs.fileNameAnswers = {QString::fromStdString(file.string())};
    window->menuCompareFile->trigger();
    ASSERT_EQ(dialogs.comparisons.size(), 1u);
    EXPECT_EQ(dialogs.comparisons[0].otherSource, QStringLiteral("Datei ") + QString::fromStdString(file.string()));

    // Builds a real dialog from the recorded arguments, since the scripted dialogs never make one.
    TCompareDialog dialog(dialogs.comparisons[0].title, dialogs.comparisons[0].otherName,
                          dialogs.comparisons[0].window, dialogs.comparisons[0].other);
    // The summary is read before the source is added, so the check can require exactly source,
    // colon, blank and the unchanged text.
    const QString count = dialog.lbSummary->text();
    dialog.ShowOtherSource(dialogs.comparisons[0].otherSource);
    EXPECT_EQ(dialog.lbSummary->text(), dialogs.comparisons[0].otherSource + QStringLiteral(": ") + count);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vergleich mit Datei"));
}

TEST(ComSetupDialogLongNames, TheChosenPortIsShownInFullAsTheListsTooltip)
{
    const std::string longName = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    // The dialog sees exactly these two ports, the second with a long path and a description.
    SetComPortInfoLister([&] {
        std::vector<TComPortInfo> ports(2);
        ports[0].Port = "/dev/ttyS0";
        ports[1].Port = longName;
        ports[1].Description = "FTDI FT232R USB UART";
        return ports;
    });
    // A listed port's entry is its path, an em dash and its description; that entry is the tooltip
    // when the port is current.
    const QString longEntry = QString::fromStdString(longName) + QStringLiteral(" \u2014 FTDI FT232R USB UART");
    TComPort port("theComPort");
    struct TPortCase {
        std::string current;
        QString toolTip;
    };
    // A current port that is not listed is shown as its own text; an empty port gives an empty
    // tooltip.
    const TPortCase cases[] = {
        {longName, longEntry},
        {"/dev/ttyS0", QStringLiteral("/dev/ttyS0")},
        {"/dev/not-listed-but-kept", QStringLiteral("/dev/not-listed-but-kept")},
        {"", QString()},
    };
    for (const TPortCase& portCase : cases) {
        SCOPED_TRACE(portCase.current);
        port.SetPort(portCase.current);
        TComSetupDialog dialog(port);
        EXPECT_EQ(dialog.cbPort->toolTip(), portCase.toolTip);
        // The box must stay narrower than the long entry, so the tooltip is the only place the
        // entry shows in full.
        EXPECT_LT(dialog.cbPort->width(), dialog.cbPort->fontMetrics().horizontalAdvance(longEntry))
            << "the list is wider than designed";
        // Choosing the long port by its item data must update the tooltip from every starting
        // port.
        dialog.cbPort->setCurrentIndex(dialog.cbPort->findData(QString::fromStdString(longName)));
        EXPECT_EQ(dialog.cbPort->toolTip(), longEntry) << "the tooltip follows the choice";
    }
    // Clears the replacement lister so it does not carry into later tests.
    SetComPortInfoLister(nullptr);
}

TEST(QtTranslations, QtsOwnDialogsSpeakGerman)
{
    // A null result means the catalogue file was not found.
    QTranslator* translator = InstallQtTranslations();
    ASSERT_NE(translator, nullptr) << "qtbase_de.qm not found (Debian qt6-translations-l10n)";

    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Titel"), QStringLiteral("Text"), QMessageBox::Ok);
    // Detailed text makes the box add its show-details button, whose translated label is checked.
    box.setDetailedText(QStringLiteral("Unable to open com port (Error: 13)"));
    QStringList buttons;
    for (const QAbstractButton* button : box.buttons()) buttons << button->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Details einblenden..."))) << buttons.join('|').toStdString();

    QFileDialog prompt(nullptr, QStringLiteral("Datenblatt speichern ..."));
    // Forces Qt's widget dialog, so its buttons and labels exist as child widgets that can be
    // read.
    prompt.setOption(QFileDialog::DontUseNativeDialog);
    prompt.setAcceptMode(QFileDialog::AcceptSave);
    QStringList texts;
    // Takes the first button box among the children; the labels then add the file-name caption.
    for (const QAbstractButton* button : prompt.findChildren<QDialogButtonBox*>().value(0)->buttons())
        texts << button->text();
    for (const QLabel* label : prompt.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("S&peichern"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Datei&name:"))) << texts.join('|').toStdString();

    // Removed and deleted so that later tests in the process run untranslated.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}
