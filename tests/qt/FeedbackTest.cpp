// What the window tells the user about files and ports beyond the device commands' texts:
// a written sheet confirmed with its file, where the sheet's values come from, long names on
// the sheet, the file a comparison came from, the name a new sheet is offered under, the
// setup dialog's long port names, Qt's own dialogs in German.

#include "WindowFixture.h"

#include "CommandOutput.h"

#include "DeviceSimulator.h"
#include "QtTranslations.h"
#include "extras/CommissioningSheet.h"
#include "extras/TQtComparisonDialog.h"
#include "setup/TQtComSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <regex>

namespace fs = std::filesystem;

namespace {

// Words that the window's rebuild keeps as they are (input mode 2, 400 Hz, LVDT on).
const devsim::TWords DeviceWords = {2, 1500, 20, 800, 300, 9999, 1, 12, 100, 200, 300, 0xABCD, 0, 0x00FF, 0xFF00, 0xFFFF};

// A command's output; fails the test when it cannot run.
std::string OutputOf(const std::string& in_command)
{
    const std::optional<std::string> output = CommandOutput(in_command);
    if (!output) ADD_FAILURE() << in_command << " failed (Debian poppler-utils)";
    return output.value_or(std::string());
}

// A PDF's text without its blanks and line breaks: a wrapped name reads as one again.
std::string JoinedText(const fs::path& in_pdf)
{
    // The `-layout` option keeps the page's reading order and `-` sends the text to standard
    // output. The single quotes keep a path with blanks, such as "Prüfstand 3.pdf", as one shell
    // argument.
    std::string text = OutputOf("pdftotext -layout '" + in_pdf.string() + "' -");
    // The lambda takes an unsigned char so that `std::isspace` stays defined for the UTF-8 bytes
    // of "ü" or "ä". Removing every space and line break joins a name the sheet wrapped over two
    // lines back into one piece.
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }), text.end());
    return text;
}

// Removes only plain blanks, so an expected phrase such as "gespeichert in der Datei …" can be
// compared with JoinedText's output, which has no whitespace at all.
std::string WithoutBlanks(std::string in_text)
{
    in_text.erase(std::remove(in_text.begin(), in_text.end(), ' '), in_text.end());
    return in_text;
}

class FeedbackTest : public WindowFixture {
protected:
    std::string Status() const { return window->sbStatusBar->SimpleText().toStdString(); }

    // A sheet of the window's values, as its text without blanks.
    std::string SheetText()
    {
        // Every call overwrites the same file, so each step of a test reads the sheet of its own
        // state rather than an older one.
        const fs::path pdf = folder.Path() / "sheet.pdf";
        // The scripted dialogs are answered in the order the window asks: first the sheet's notes
        // dialog (here empty notes), then the save prompt with the PDF's path.
        dialogs.sheetAnswers = {TSheetNotes{}};
        dialogs.fileNameAnswers = {pdf.string()};
        window->Action(TCommand::SheetPdf)->trigger();
        return JoinedText(pdf);
    }
};

} // namespace

TEST_F(FeedbackTest, AWrittenSheetIsConfirmedWithItsFileAndAFailedOrCancelledOneLeavesTheStatus)
{
    Open();
    const TSheetNotes notes{"KR-T52N / SN 4711", {}, {}, {}};
    const fs::path pdf = folder.Path() / "Prüfstand 3.pdf";
    // Each case resets the status to this text, so a cancelled or failed write is shown to leave
    // it exactly as it was.
    const QString before = QStringLiteral("Daten ausgelesen.");

    struct TSheetCase {
        const char* what;
        std::optional<std::string> answer;
        std::string status;
    };
    // The written case comes last, so the `fs::exists` check after the loop sees the file of that
    // case. The two cases before it write no file.
    const TSheetCase cases[] = {
        {"prompt cancelled", std::nullopt, before.toStdString()},
        {"folder missing", (folder.Path() / "missing" / "sheet.pdf").string(), before.toStdString()},
        {"written", pdf.string(), "Datenblatt gespeichert: " + pdf.string()},
    };
    for (const TSheetCase& sheetCase : cases) {
        SCOPED_TRACE(sheetCase.what);
        // Resetting the status first keeps one case's message from making the next case pass.
        window->Layer().SetStatusMessage(before.toStdString());
        dialogs.sheetAnswers = {notes};
        // A `std::nullopt` answer stands for a cancelled save prompt.
        dialogs.fileNameAnswers = {sheetCase.answer};
        window->Action(TCommand::SheetPdf)->trigger();
        EXPECT_EQ(Status(), sheetCase.status);
    }
    EXPECT_TRUE(fs::exists(pdf));
    // A cancelled prompt shows no error box, so exactly one box is expected, from the write into a
    // folder that does not exist.
    EXPECT_EQ(dialogs.errorBoxes.size(), 1u); // the missing folder's
}

TEST_F(FeedbackTest, TheSheetsPromptOffersANameWithTheDeviceAndTheDate)
{
    Open();
    dialogs.sheetAnswers = {TSheetNotes{"KR-T52N / SN 4711", {}, {}, {}}};
    // The dates taken before and after the trigger bracket the moment the name is built.
    const QDate before = QDate::currentDate();
    window->Action(TCommand::SheetPdf)->trigger(); // the prompt is cancelled
    const QDate after = QDate::currentDate();
    ASSERT_EQ(dialogs.filePrompts.size(), 1u);
    // The date of the day the sheet is made (the test may run over midnight).
    const QString offered = QString::fromStdString(dialogs.filePrompts[0].suggestedName);
    // Worked example: the notes' device "KR-T52N / SN 4711" becomes "KR-T52N_SN_4711". Here " / "
    // turns into one underscore and the blank before "4711" into another, and the ISO date of the
    // day and ".pdf" follow.
    EXPECT_TRUE(offered == QStringLiteral("Datenblatt_KR-T52N_SN_4711_") + before.toString(Qt::ISODate) + ".pdf"
                || offered == QStringLiteral("Datenblatt_KR-T52N_SN_4711_") + after.toString(Qt::ISODate) + ".pdf")
        << offered.toStdString();
    // The header files' prompts keep offering no name.
    dialogs.fileNameAnswers = {std::nullopt};
    window->Action(TCommand::SaveAs)->trigger();
    // `back()` is the prompt the SaveAs command just recorded, after the sheet's prompt at index
    // 0.
    EXPECT_EQ(dialogs.filePrompts.back().suggestedName, "");
}

TEST_F(FeedbackTest, ComparingWithAFileNamesTheFileAboveTheTable)
{
    Open();
    const fs::path file = folder.Path() / "Einheit 17.hdr";
    // The header file is saved under a name with a blank, so the source text must carry the full
    // path unchanged.
    devsim::HeaderOf({2, 1500}).SaveToFile(file.string());
    dialogs.fileNameAnswers = {file.string()};
    window->Action(TCommand::CompareFile)->trigger();
    ASSERT_EQ(dialogs.comparisons.size(), 1u);
    const QString otherSource = QString::fromStdString(dialogs.comparisons[0].otherSource);
    // The source is the word "Datei" followed by the file's full path.
    EXPECT_EQ(otherSource, QStringLiteral("Datei ") + QString::fromStdString(file.string()));

    const TScriptedDialogs::TComparison& shown = dialogs.comparisons[0];
    // A comparison built without a source gives the bare summary. The dialog's label must be the
    // source, ": ", then that same summary, so the expected count text comes from the code rather
    // than being written out.
    const TComparison withoutSource(TLanguage::German, shown.title, shown.otherName, shown.window, shown.other);
    TComparison comparison(TLanguage::German, shown.title, shown.otherName, shown.window, shown.other, shown.otherSource);
    TQtComparisonDialog dialog(comparison);
    const QString count = QString::fromStdString(withoutSource.Summary());
    EXPECT_EQ(dialog.lbSummary->text(), otherSource + QStringLiteral(": ") + count);
    // The title names only the kind of source. The path appears only in the summary label.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vergleich mit Datei"));
}

TEST(ComSetupDialogLongNames, TheChosenPortIsShownInFullAsTheListsTooltip)
{
    const std::string longName = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    // Two ports are listed: a short one without a description and a long one with one.
    SetComPortInfoLister([&] {
        std::vector<TComPortInfo> ports(2);
        ports[0].Port = "/dev/ttyS0";
        ports[1].Port = longName;
        ports[1].Description = "FTDI FT232R USB UART";
        return ports;
    });
    // An entry reads as the port, an em dash, then the description. A port without a description
    // is shown as its path alone, as the "/dev/ttyS0" case expects.
    const QString longEntry = QString::fromStdString(longName) + QStringLiteral(" \u2014 FTDI FT232R USB UART");
    TComPort port("theComPort");
    struct TPortCase {
        std::string current;
        QString toolTip;
    };
    // The cases are a listed long port, a listed short port, a port missing from the list that is
    // still kept as the tooltip, and an empty port giving an empty tooltip.
    const TPortCase cases[] = {
        {longName, longEntry},
        {"/dev/ttyS0", QStringLiteral("/dev/ttyS0")},
        {"/dev/not-listed-but-kept", QStringLiteral("/dev/not-listed-but-kept")},
        {"", QString()},
    };
    for (const TPortCase& portCase : cases) {
        SCOPED_TRACE(portCase.current);
        port.SetPort(portCase.current);
        TQtComSetupDialog dialog(port, TLanguage::German);
        EXPECT_EQ(dialog.cbPort->toolTip(), portCase.toolTip);
        // The list stays narrower than the long entry's text, so the tooltip is the only place
        // where that entry is seen in full.
        EXPECT_LT(dialog.cbPort->width(), dialog.cbPort->fontMetrics().horizontalAdvance(longEntry))
            << "the list is wider than designed";
        // Entries carry the port path as item data, so `findData` with the path selects the long
        // port in every case.
        dialog.cbPort->setCurrentIndex(dialog.cbPort->findData(QString::fromStdString(longName)));
        EXPECT_EQ(dialog.cbPort->toolTip(), longEntry) << "the tooltip follows the choice";
    }
    // Restores the default lister so later tests see the system's ports again.
    SetComPortInfoLister(nullptr);
}

TEST(QtTranslations, QtsOwnDialogsSpeakGerman)
{
    QTranslator* translator = InstallQtTranslations();
    ASSERT_NE(translator, nullptr) << "qtbase_de.qm not found (Debian qt6-translations-l10n)";

    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Titel"), QStringLiteral("Text"), QMessageBox::Ok);
    // Setting a detailed text makes the box add its show-details button, whose German text is
    // checked below.
    box.setDetailedText(QStringLiteral("Unable to open com port (Error: 13)"));
    QStringList buttons;
    for (const QAbstractButton* button : box.buttons()) buttons << button->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Details einblenden..."))) << buttons.join('|').toStdString();

    QFileDialog prompt(nullptr, QStringLiteral("Datenblatt speichern ..."));
    // A non-native dialog is built from Qt widgets, so `findChildren` reaches its buttons and
    // labels and the installed translator applies to them.
    prompt.setOption(QFileDialog::DontUseNativeDialog);
    prompt.setAcceptMode(QFileDialog::AcceptSave);
    QStringList texts;
    for (const QAbstractButton* button : prompt.findChildren<QDialogButtonBox*>().value(0)->buttons())
        texts << button->text();
    for (const QLabel* label : prompt.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("S&peichern"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Datei&name:"))) << texts.join('|').toStdString();

    // The translator is removed and deleted here, so later tests run with Qt's untranslated texts.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

TEST_F(FeedbackTest, TheSheetSaysWhereItsValuesComeFromAsTheChangeMarksReferenceTells)
{
    devsim::TOptions options;
    options.Words = DeviceWords;
    devsim::TDeviceSimulator simulator(options);
    Open();
    // Pointing the window's port at the simulator's slave path lets the read, write and compare
    // commands reach the simulated device.
    window->Layer().Device().Port().SetPort(simulator.SlavePath());
    const std::string port = simulator.SlavePath();
    const fs::path file = folder.Path() / "Einheit 17.hdr";
    const std::string edited = WithoutBlanks("im Fenster bearbeitet, noch nicht geschrieben");

    struct TStep {
        const char* what;
        std::function<void()> action;
        std::string origin;
    };
    // The steps run in order and each builds on the state the one before left. The read and write
    // origins stop at "am" because a time stamp follows that cannot be known in advance.
    const TStep steps[] = {
        {"nothing read yet", [] {}, edited},
        {"read", [&] { window->Button(TCommand::ReadHeader)->click(); }, "gelesenvomGerätan" + port + "am"},
        {"a field edited", [&] { Type(window->seIMax, QStringLiteral("1250")); }, edited},
        {"written", [&] { window->Button(TCommand::WriteHeader)->click(); }, "geschriebenaufdasGerätan" + port + "am"},
        {"saved",
         [&] {
             dialogs.fileNameAnswers = {file.string()};
             window->Action(TCommand::SaveAs)->trigger();
         },
         WithoutBlanks("gespeichert in der Datei " + file.string())},
        {"loaded after an edit",
         [&] {
             // Editing first shows that loading replaces an edited state with the file's origin.
             Type(window->seGain, QStringLiteral("900"));
             dialogs.fileNameAnswers = {file.string()};
             window->Action(TCommand::Load)->trigger();
         },
         WithoutBlanks("geladen aus der Datei " + file.string())},
        {"the device's values taken from a comparison",
         [&] {
             // Something to take: with all values equal "Übernehmen" offers nothing.
             devsim::TWords other = DeviceWords;
             // Changing the third word from 20 to 30 gives the comparison a difference. Answering
             // true then takes the device's values, so the origin becomes a read again.
             other[2] = 30;
             simulator.SetWords(other);
             dialogs.comparisonAnswers = {true};
             window->Action(TCommand::CompareDevice)->trigger();
         },
         "gelesenvomGerätan" + port + "am"},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.action();
        // Stops at the first step that raised an error box. The streamed message is evaluated only
        // when the assertion fails, so `errorBoxes[0]` exists then.
        ASSERT_TRUE(dialogs.errorBoxes.empty()) << dialogs.errorBoxes[0].text;
        const std::string text = SheetText();
        // The sheet's label "Herkunft der Werte" is directly followed by the origin, compared
        // without blanks.
        EXPECT_NE(text.find("HerkunftderWerte" + step.origin), std::string::npos) << text;
    }
}

TEST(CommissioningSheetLayout, LongPortPathsAndFileNamesWrapWithinThePage)
{
    TTemporaryFolder folder;
    const std::string longPort = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0-"
                                 "on-the-test-bench-behind-the-press-in-hall-three-of-the-second-works";
    const std::string longFile = "/home/techniker/Inbetriebnahmen/2026/Werk 2/Halle 3/Presse 7/"
                                 "Einheit_17_nach_dem_Ventiltausch_und_der_neuen_Justierung_des_LVDT.hdr";
    TSheetContent content;
    content.Caption = "Mivan K-Serie - Settingstool";
    content.Created = {2026, 12, 13, 9, 30};
    content.Port = longPort;
    // A loaded origin with the long path gives the German "geladen aus der Datei …" text, which
    // must wrap like the port.
    content.Origin = ValuesOriginText(TValuesOrigin{TValuesOrigin::TKind::Loaded, longFile, {}}, TLanguage::German);
    content.Notes.Device = std::string(80, 'X'); // as long as the dialog takes
    const fs::path pdf = folder.Path() / "sheet.pdf";
    SaveCommissioningSheet(QString::fromStdString(pdf.string()), content);

    const std::string text = JoinedText(pdf);
    EXPECT_NE(text.find(longPort), std::string::npos) << text;
    // The file's path contains blanks ("Werk 2"), so it is compared without them.
    EXPECT_NE(text.find(WithoutBlanks(longFile)), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(80, 'X')), std::string::npos) << text;
    // Finding the signature line shows that wrapping the long texts pushed nothing off the page's
    // end.
    EXPECT_NE(text.find("Unterschrift"), std::string::npos) << "the page ends with the signature line";

    // Every word ends inside the right margin (A4: 595.3 pt wide, 18 mm margins).
    const std::string boxes = OutputOf("pdftotext -bbox '" + pdf.string() + "' -");
    // Captures each word box's right edge from the `-bbox` HTML output.
    const std::regex word(R"re(<word xMin="[0-9.]+" yMin="[0-9.]+" xMax="([0-9.]+)")re");
    double rightmost = 0;
    int words = 0;
    for (auto match = std::sregex_iterator(boxes.begin(), boxes.end(), word); match != std::sregex_iterator(); ++match) {
        rightmost = std::max(rightmost, std::stod((*match)[1]));
        ++words;
    }
    // More than 50 matches shows the pattern really found the word boxes, so the bound below is
    // not met vacuously.
    EXPECT_GT(words, 50);
    // Worked number: 18 mm is 18 / 25.4 × 72 ≈ 51.02 pt, so the margin lies at 595.3 − 51.02 ≈
    // 544.28 pt. The 1 pt added allows for rounding.
    EXPECT_LE(rightmost, 595.3 - 18 / 25.4 * 72 + 1);
    // The exact spacing of pdfinfo's "Pages:" line is matched, so the sheet must stay on one page.
    EXPECT_NE(OutputOf("pdfinfo '" + pdf.string() + "'").find("Pages:           1\n"), std::string::npos);
}
