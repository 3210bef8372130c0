// The window's extras: comparing with the device (over a pseudo-terminal) or a file, the
// change marks of the word table, the commissioning sheet as PDF, and the port list with
// descriptions.

#include "WindowFixture.h"

#include "CommandOutput.h"

#include "DeviceSimulator.h"
#include "FrontEndCases.h"
#include "extras/CommissioningSheet.h"
#include "extras/TQtComparisonDialog.h"
#include "presenter/HeaderComparison.h"
#include "extras/TQtSheetDialog.h"
#include "presenter/HeaderWordTexts.h"
#include "setup/TQtComSetupDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Words that the window's rebuild keeps as they are (input mode 2, 400 Hz, LVDT on).
const devsim::TWords DeviceWords = {2, 1500, 20, 800, 300, 9999, 1, 12, 100, 200, 300, 0xABCD, 0, 0x00FF, 0xFF00, 0xFFFF};

// Small time-outs, so a silent device costs little; the read and the comparison share them.
const TProtocolTimeouts Quick = {12, 10};
// 32 × 12 ms + 10 ms = 394 ms. This is built from Quick's two values and used as the least time a
// comparison against a silent device must take.
constexpr auto QuickRead = 12ms * 32 + 10ms;

// Expected opening text of the error box when the port cannot be opened.
const char* const ConnectionFailed = "Fehler: Verbindung mit ComPort konnte nicht hergestellt werden!";

// Returns the word numbers where the two headers of a shown comparison differ, as CompareHeaders
// reports them. They are 1-based, so index 1 of the word array is word 2.
std::vector<int32_t> Differing(const TScriptedDialogs::TComparison& in_shown)
{
    std::vector<int32_t> numbers;
    for (const TWordDifference& difference : CompareHeaders(in_shown.window, in_shown.other))
        numbers.push_back(difference.WordNumber);
    return numbers;
}

// Counts the folder's direct entries without recursing. It is used to show that no temporary file
// is left beside the PDF.
size_t EntriesIn(const fs::path& in_folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(in_folder), fs::directory_iterator()));
}

class ExtrasTest : public WindowFixture {
protected:
    // The 16 words of the fixture's header. Tests compare it with device and file words to see
    // whether a command changed the window.
    devsim::TWords WindowWords() const { return devsim::WordsOf(header); }
    // Sets the port and the short time-outs before any command runs, so a failing read ends
    // quickly.
    void OpenOn(const std::string& in_port)
    {
        Open();
        window->Layer().Device().Port().SetPort(in_port);
        TfrmMainProbe::UseDeviceTimeouts(*window, Quick);
    }
    std::string Status() const { return window->sbStatusBar->SimpleText().toStdString(); }
    // Writes in_words as a header file in the temporary folder and returns its path.
    fs::path HeaderFile(const char* in_name, const devsim::TWords& in_words)
    {
        const fs::path path = folder.Path() / in_name;
        devsim::HeaderOf(in_words).SaveToFile(path.string());
        return path;
    }
    // Queues the file name that the scripted load prompt returns, then triggers Load.
    void Load(const fs::path& in_path)
    {
        dialogs.fileNameAnswers.push_back(in_path.string());
        window->Action(TCommand::Load)->trigger();
    }
    // Returns the 1-based word numbers of the marked table rows. Row 1 holds Word 2, so row + 1
    // matches the word numbers used elsewhere, for example 2 for IMax.
    std::vector<int> MarkedRows() const
    {
        std::vector<int> rows;
        for (int row = 0; row < window->ValueListEditor->RowCount(); ++row)
            if (window->ValueListEditor->RowMarked(row)) rows.push_back(row + 1);
        return rows;
    }
};

} // namespace

TEST_F(ExtrasTest, TheMenuFollowsDatenWithItsThreeCommands)
{
    Open();
    const QList<QAction*> menus = window->menuBar()->actions();
    // Exactly two top-level menus: Daten first, then Extras.
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&Daten"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("E&xtras"));
    EXPECT_EQ(window->Action(TCommand::CompareDevice)->text(), QStringLiteral("Mit &Gerät vergleichen"));
    EXPECT_EQ(window->Action(TCommand::CompareFile)->text(), QStringLiteral("Mit Da&tei vergleichen ..."));
    EXPECT_EQ(window->Action(TCommand::SheetPdf)->text(), QStringLiteral("Datenblatt als &PDF ..."));
}

TEST_F(ExtrasTest, CompareWithTheDeviceShowsEqualThenThreeDifferencesAndTakesThemOnlyWhenAsked)
{
    devsim::TOptions options;
    options.Words = DeviceWords;
    devsim::TDeviceSimulator simulator(options);
    OpenOn(simulator.SlavePath());
    // Reading first makes the window equal the device, so the first comparison must find no
    // difference.
    window->Button(TCommand::ReadHeader)->click();
    ASSERT_EQ(WindowWords(), DeviceWords);

    window->Action(TCommand::CompareDevice)->trigger();
    ASSERT_EQ(dialogs.comparisons.size(), 1u);
    EXPECT_EQ(dialogs.comparisons[0].title, "Vergleich mit dem Gerät");
    EXPECT_EQ(dialogs.comparisons[0].otherName, "Gerät");
    EXPECT_TRUE(Differing(dialogs.comparisons[0]).empty());
    EXPECT_EQ(Status(), "Daten ausgelesen.");
    // Each read or comparison adds one "I" to what the simulator received. The read plus this
    // comparison make "II".
    EXPECT_EQ(simulator.Received(), "II");
    // The comparison closes the port again after its read.
    EXPECT_FALSE(window->Layer().Device().Port().Connected());

    devsim::TWords changed = DeviceWords;
    changed[1] = 1600;   // IMax
    changed[5] = 3999;   // 1000 Hz
    changed[15] = 0x1234; // a word without a field
    simulator.SetWords(changed);
    // No answer is queued, so the scripted dialog closes without taking anything. The window keeps
    // its words and the spin box still shows 1500.
    window->Action(TCommand::CompareDevice)->trigger(); // closed with "Schließen"
    ASSERT_EQ(dialogs.comparisons.size(), 2u);
    // Indices 1, 5 and 15 changed, which are words 2, 6 and 16.
    EXPECT_EQ(Differing(dialogs.comparisons[1]), (std::vector<int32_t>{2, 6, 16}));
    EXPECT_EQ(devsim::WordsOf(dialogs.comparisons[1].other), changed);
    EXPECT_EQ(WindowWords(), DeviceWords);
    EXPECT_EQ(Text(window->seIMax), "1500");

    // A true answer means the scripted dialog takes the comparison, so the window is expected to
    // receive the device's changed words.
    dialogs.comparisonAnswers = {true}; // "Übernehmen"
    window->Action(TCommand::CompareDevice)->trigger();
    EXPECT_EQ(WindowWords(), changed);
    EXPECT_EQ(Text(window->seIMax), "1600");
    EXPECT_EQ(Text(window->seDitherFreq), "1000");
    // 0x1234 is 4660 in decimal; the table shows both forms.
    EXPECT_EQ(TableValue(16), "0x1234 (4660)");
    // What was taken is what the device holds: nothing is marked.
    EXPECT_TRUE(MarkedRows().empty());
    // Comparing sends nothing but the read.
    EXPECT_EQ(simulator.Received(), "IIII");
    // The whole comparison ran without any message box.
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ExtrasTest, CompareWithASilentDeviceFailsAsAReadDoesAndLeavesTheWindowAlone)
{
    devsim::TOptions options;
    options.Behaviour.Silent = true;
    devsim::TDeviceSimulator simulator(options);
    OpenOn(simulator.SlavePath());
    // Puts an edit in the window (word 2 = 1234) so the test can show that a failed comparison
    // leaves it untouched.
    ShowHeaderWord(2, 1234);
    const devsim::TWords before = WindowWords();

    const auto start = std::chrono::steady_clock::now();
    window->Action(TCommand::CompareDevice)->trigger();
    // The elapsed time must reach at least QuickRead, so the comparison waits out the read's full
    // time-outs.
    EXPECT_GE(std::chrono::steady_clock::now() - start, QuickRead);

    EXPECT_EQ(Status(), "Daten auslesen ... Fehlgeschlagen!");
    EXPECT_TRUE(dialogs.comparisons.empty());
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    // rfind(…, 0) == 0 checks that the text starts with this prefix; the rest may carry further
    // detail.
    EXPECT_EQ(dialogs.errorBoxes[0].text.rfind("Keine Antwort vom Gerät an Port " + simulator.SlavePath(), 0), 0u);
    EXPECT_EQ(WindowWords(), before);
    EXPECT_EQ(Text(window->seIMax), "1234");
    EXPECT_FALSE(window->Layer().Device().Port().Connected());
}

TEST_F(ExtrasTest, CompareWithAPortThatCannotBeOpenedShowsTheConnectionBoxThenTheReadsFailureText)
{
    OpenOn((folder.Path() / "no-such-port").string());
    std::vector<std::string> statusWhileBoxShown;
    // Records the status bar text each time the scripted dialogs show a box. This proves the
    // status still read "Daten auslesen ..." while the box was up, and turned to the failure text
    // only afterwards.
    dialogs.whileMessageShown = [&](const std::string&) { statusWhileBoxShown.push_back(Status()); };

    window->Action(TCommand::CompareDevice)->trigger();

    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    // The connection text must be followed by a newline, so any further detail starts on its own
    // line.
    EXPECT_EQ(dialogs.errorBoxes[0].text.rfind(std::string(ConnectionFailed) + '\n', 0), 0u);
    EXPECT_EQ(statusWhileBoxShown, std::vector<std::string>{"Daten auslesen ..."});
    EXPECT_EQ(Status(), "Daten auslesen ... Fehlgeschlagen!");
    EXPECT_TRUE(dialogs.comparisons.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ExtrasTest, CompareWithAFileUsesTheLoadPromptAndTakesTheFileOnlyWhenAsked)
{
    Open();
    devsim::TWords fileWords = DeviceWords;
    const fs::path file = HeaderFile("other.hdr", fileWords);
    const devsim::TWords before = WindowWords();

    // One queued file name. The comparison uses the same open prompt, title, filter and extension
    // as Load.
    dialogs.fileNameAnswers = {file.string()};
    window->Action(TCommand::CompareFile)->trigger();
    ASSERT_EQ(dialogs.filePrompts.size(), 1u);
    EXPECT_EQ(dialogs.filePrompts[0].kind, TFilePromptKind::Open);
    EXPECT_EQ(dialogs.filePrompts[0].title, "Dateinamen wählen ...");
    EXPECT_EQ(dialogs.filePrompts[0].filter, "Daten (*.hdr)|*.hdr");
    EXPECT_EQ(dialogs.filePrompts[0].defaultExtension, ".hdr");
    ASSERT_EQ(dialogs.comparisons.size(), 1u);
    EXPECT_EQ(dialogs.comparisons[0].title, "Vergleich mit Datei");
    EXPECT_EQ(dialogs.comparisons[0].otherName, "Datei");
    EXPECT_EQ(devsim::WordsOf(dialogs.comparisons[0].other), fileWords);
    EXPECT_EQ(WindowWords(), before);

    // Cancelled prompt: nothing shown.
    window->Action(TCommand::CompareFile)->trigger();
    // The second trigger had no queued file name, so the prompt counts as cancelled and no
    // comparison is added.
    EXPECT_EQ(dialogs.comparisons.size(), 1u);

    dialogs.fileNameAnswers = {file.string()};
    // Both the file name and a take answer are queued, so this run replaces the window's words
    // with the file's.
    dialogs.comparisonAnswers = {true};
    window->Action(TCommand::CompareFile)->trigger();
    EXPECT_EQ(WindowWords(), fileWords);
    EXPECT_EQ(Text(window->seGain), "800");
    EXPECT_EQ(TableValue(12), "0xABCD (43981)");
    // Word 1 of the file is 2, which selects index 1 of the input-mode radio group.
    EXPECT_EQ(window->rgInputMode->ItemIndex(), 1);
    EXPECT_TRUE(dialogs.errorBoxes.empty());
}

TEST_F(ExtrasTest, CompareWithABadFileShowsTheErrorBoxAndNoComparison)
{
    Open();
    WriteTextFile(folder.Path() / "empty.hdr", "");
    const devsim::TWords before = WindowWords();
    // A missing file and an empty file must both give the same "cannot be opened" box naming the
    // file, with no comparison and no change to the window.
    for (const char* name : {"missing.hdr", "empty.hdr"}) {
        SCOPED_TRACE(name);
        // Cleared on each pass so the count covers only this attempt.
        dialogs.errorBoxes.clear();
        dialogs.fileNameAnswers = {(folder.Path() / name).string()};
        window->Action(TCommand::CompareFile)->trigger();
        ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
        EXPECT_TRUE(dialogs.errorBoxes[0].text.find("kann nicht geöffnet werden") != std::string::npos);
        EXPECT_TRUE(dialogs.errorBoxes[0].text.find(name) != std::string::npos);
        EXPECT_TRUE(dialogs.comparisons.empty());
        EXPECT_EQ(WindowWords(), before);
    }
}

TEST_F(ExtrasTest, MarksFollowTheReferenceAndLeaveTheRowTextsAsTheRebuildWritesThem)
{
    devsim::TOptions options;
    options.Words = DeviceWords;
    devsim::TDeviceSimulator simulator(options);
    OpenOn(simulator.SlavePath());

    // No reference yet: an edit marks nothing.
    Type(window->seGain, QStringLiteral("700"));
    // Without a reference, edits mark no row.
    EXPECT_TRUE(MarkedRows().empty());

    // Loading a file makes its words the reference; they equal the window, so nothing is marked.
    Load(HeaderFile("start.hdr", DeviceWords));
    EXPECT_TRUE(MarkedRows().empty());

    Type(window->seIMax, QStringLiteral("1600"));
    // IMax 1600 differs from the reference 1500 in word 2.
    EXPECT_EQ(MarkedRows(), std::vector<int>{2});
    // 0x0640 is 1600 in decimal.
    EXPECT_EQ(TableValue(2), "0x0640 (1600)");
    EXPECT_EQ(window->ValueListEditor->Key(1), QStringLiteral("Word 2"));
    // The marked row's tool tip shows the reference value, 0x05DC = 1500.
    EXPECT_EQ(window->ValueListEditor->RowToolTip(1), QStringLiteral("Referenzwert: 0x05DC (1500)"));
    // Marking changes no value text: every row still shows what HeaderWordText gives for the
    // header's word.
    for (int row = 0; row < 16; ++row)
        EXPECT_EQ(window->ValueListEditor->ValueText(row).toStdString(),
                  HeaderWordText(header.getHeaderWord(row + 1)));

    window->cbLVDT->click(); // off
    // Switching LVDT off changes word 7, so words 2 and 7 are now marked.
    EXPECT_EQ(MarkedRows(), (std::vector<int>{2, 7}));
    // The controls that show the words carry the mark too, bold (also with the table hidden).
    EXPECT_TRUE(window->seIMax->font().bold());
    EXPECT_TRUE(window->cbLVDT->font().bold());
    EXPECT_FALSE(window->seGain->font().bold());
    EXPECT_FALSE(window->rgInputMode->font().bold());

    // Set back: the marks go.
    Type(window->seIMax, QStringLiteral("1500"));
    window->cbLVDT->click();
    EXPECT_TRUE(MarkedRows().empty());
    EXPECT_TRUE(window->ValueListEditor->RowToolTip(1).isEmpty());
    EXPECT_FALSE(window->seIMax->font().bold());
    EXPECT_FALSE(window->cbLVDT->font().bold());

    // A write makes the window's header the reference.
    Type(window->seP, QStringLiteral("150"));
    // The P value lives in word 9.
    EXPECT_EQ(MarkedRows(), std::vector<int>{9});
    window->Button(TCommand::WriteHeader)->click();
    ASSERT_EQ(Status(), "Daten geschrieben!");
    // After a successful write the window's header is the new reference, so the mark on word 9 is
    // gone.
    EXPECT_TRUE(MarkedRows().empty());
    ASSERT_TRUE(simulator.WaitForReceived(33, 2s)); // the device has taken the frame

    // A read too: the device now differs from the window's edit, which goes.
    Type(window->seD, QStringLiteral("333"));
    // The D value lives in word 11.
    EXPECT_EQ(MarkedRows(), std::vector<int>{11});
    devsim::TWords device = DeviceWords;
    // Index 3 is word 4, the gain. The read brings 900 into seGain and drops the unsaved edit to
    // D.
    device[3] = 900;
    simulator.SetWords(device);
    window->Button(TCommand::ReadHeader)->click();
    ASSERT_EQ(Status(), "Daten ausgelesen.");
    EXPECT_TRUE(MarkedRows().empty());
    EXPECT_EQ(Text(window->seGain), "900");

    // And a save.
    Type(window->seOffset, QStringLiteral("25"));
    // The offset lives in word 3.
    EXPECT_EQ(MarkedRows(), std::vector<int>{3});
    dialogs.fileNameAnswers = {(folder.Path() / "saved.hdr").string()};
    window->Action(TCommand::SaveAs)->trigger();
    EXPECT_TRUE(MarkedRows().empty());
    // 0x0019 is 25 in decimal, the value just saved.
    EXPECT_EQ(TableValue(3), "0x0019 (25)");

    // A failed read sets no new reference.
    Type(window->seOffset, QStringLiteral("26"));
    // With the simulator stopped the read fails. The reference stays as the save left it, so word
    // 3 (26 against 25) stays marked.
    simulator.Stop();
    window->Button(TCommand::ReadHeader)->click();
    EXPECT_EQ(MarkedRows(), std::vector<int>{3});
}

TEST(ComparisonDialog, RowsShowBothSidesWithTheirFieldsAndMarkTheDifferences)
{
    const TSettingsHeader window = devsim::HeaderOf(DeviceWords);
    devsim::TWords otherWords = DeviceWords;
    // Indices 0, 5 and 13 change words 1, 6 and 14, which gives the summary "3 Wörter
    // unterscheiden sich."
    otherWords[0] = 3;
    otherWords[5] = 3999;
    otherWords[13] = 7;
    const TSettingsHeader other = devsim::HeaderOf(otherWords);

    TComparison comparison(TLanguage::German, "Vergleich mit Datei", "Datei", window, other);
    TQtComparisonDialog dialog(comparison);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vergleich mit Datei"));
    EXPECT_EQ(dialog.lbSummary->text(), QStringLiteral("3 Wörter unterscheiden sich."));
    ASSERT_EQ(dialog.tblWords->rowCount(), 16);
    EXPECT_EQ(dialog.tblWords->horizontalHeaderItem(TComparison::ColumnOther)->text(), QStringLiteral("Datei"));

    struct TRowCase {
        int word;
        const char* field;
        const char* windowText;
        const char* otherText;
        bool marked;
    };
    // The cases mix differing and equal words. Words 14 and 16 have no field, so their field cell
    // is empty and their value shows only the hex and decimal forms.
    const TRowCase rows[] = {
        {1, "Eingang", "0x0002 (2)  + - 10 mA", "0x0003 (3)  4.. 20 mA", true},
        {2, "IMax [mA]", "0x05DC (1500)  1500 mA", "0x05DC (1500)  1500 mA", false},
        {6, "Dither Frequency [Hz]", "0x270F (9999)  400 Hz", "0x0F9F (3999)  1000 Hz", true},
        {7, "LVDT", "0x0001 (1)  on", "0x0001 (1)  on", false},
        {14, "", "0x00FF (255)", "0x0007 (7)", true},
        {16, "", "0xFFFF (65535)", "0xFFFF (65535)", false},
    };
    for (const TRowCase& row : rows) {
        SCOPED_TRACE(row.word);
        const int index = row.word - 1;
        EXPECT_EQ(dialog.tblWords->item(index, TComparison::ColumnWord)->text().toStdString(), HeaderWordKey(row.word, TLanguage::German));
        EXPECT_EQ(dialog.tblWords->item(index, TComparison::ColumnField)->text(), QString::fromUtf8(row.field));
        EXPECT_EQ(dialog.tblWords->item(index, TComparison::ColumnWindow)->text(), QString::fromUtf8(row.windowText));
        EXPECT_EQ(dialog.tblWords->item(index, TComparison::ColumnOther)->text(), QString::fromUtf8(row.otherText));
        EXPECT_EQ(dialog.RowMarked(index), row.marked);
    }
    EXPECT_TRUE(dialog.btnTake->isEnabled());
    EXPECT_EQ(dialog.btnTake->text(), QStringLiteral("Ü&bernehmen"));
    EXPECT_EQ(dialog.btnClose->text(), QStringLiteral("&Schließen"));
}

// The case table both front ends run (FrontEndCases.h): the boxes the user clicks, what
// "Übernehmen" then offers and what it takes.
TEST(ComparisonDialog, OnlyDifferingRowsHaveATickBoxAndTakeTakesTheTickedOnes)
{
    // Both headers are filled from the case tables shared with the other front end.
    TSettingsHeader window, other;
    for (int32_t index = 1; index <= 16; ++index) {
        window.setHeaderWord(index, front_end_cases::TickWindowWords[index - 1]);
        other.setHeaderWord(index, front_end_cases::TickOtherWords[index - 1]);
    }
    for (const front_end_cases::TTickCase& tickCase : front_end_cases::TickCases) {
        SCOPED_TRACE(tickCase.what);
        // Each case gets a fresh comparison and dialog, so ticks from one case do not carry over.
        TComparison comparison(TLanguage::German, "Vergleich mit Datei", "Datei", window, other);
        TQtComparisonDialog dialog(comparison);
        for (int row = 0; row < 16; ++row) {
            const bool differs = window.getHeaderWord(row + 1) != other.getHeaderWord(row + 1);
            // Equal rows have no tick box (nullopt). Every differing row starts ticked.
            EXPECT_EQ(dialog.RowTicked(row), differs ? std::optional<bool>(true) : std::nullopt) << row;
        }
        for (const int word : tickCase.clicked) {
            // A 0 ends a word list that is shorter than its array.
            if (word == 0) break;
            QTableWidgetItem* box = dialog.tblWords->item(word - 1, TComparison::ColumnWord);
            // Flips the box, as a user's click would.
            box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        EXPECT_EQ(dialog.btnTake->isEnabled(), tickCase.takeEnabled);
        // -1 is neither Accepted nor Rejected. If a disabled Take does nothing, the result stays
        // at -1.
        dialog.setResult(-1);
        dialog.btnTake->click();
        EXPECT_EQ(dialog.result(), tickCase.takeEnabled ? QDialog::Accepted : -1);
        TSettingsHeader expected = window;
        for (const int word : tickCase.taken) {
            if (word == 0) break;
            expected.setHeaderWord(word, other.getHeaderWord(word));
        }
        // Taken holds the window's words with only the ticked words replaced by the other side's.
        EXPECT_EQ(comparison.Taken().ToBytes(), expected.ToBytes());
    }
}

TEST(ComparisonDialog, DifferencesAreBoldAndMarkedAndInAHighContrastSchemeTakeTheSystemsColours)
{
    const TSettingsHeader window = devsim::HeaderOf(DeviceWords);
    TSettingsHeader other = window;
    // Word 2 becomes 1600 against 1500, so table row 1 differs and row 2 stays equal.
    other.setHeaderWord(2, uint16_t{1600});
    TComparison comparison(TLanguage::German, "Vergleich mit Datei", "Datei", window, other);
    const QPalette before = QApplication::palette();
    TQtComparisonDialog dialog(comparison);
    const QTableWidgetItem* differing = dialog.tblWords->item(1, TComparison::ColumnField);
    const QTableWidgetItem* equal = dialog.tblWords->item(2, TComparison::ColumnField);
    // Samples the centre pixel of the differing row's mark icon at its first available size.
    auto markColour = [&] {
        const QIcon mark = dialog.tblWords->item(1, TComparison::ColumnWord)->icon();
        const QImage image = mark.pixmap(mark.availableSizes().value(0)).toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };

    EXPECT_TRUE(dialog.RowMarked(1));
    EXPECT_FALSE(dialog.RowMarked(2));
    // In the style's own scheme a differing row has dark red text on a light orange background; an
    // equal row sets no foreground brush.
    EXPECT_EQ(differing->foreground().color(), QColor(150, 0, 0));
    EXPECT_EQ(differing->background().color(), QColor(255, 221, 160));
    EXPECT_EQ(markColour(), QColor(150, 0, 0));
    EXPECT_EQ(equal->foreground().style(), Qt::NoBrush);

    // The desktop switches to a high-contrast scheme while the dialog is open: the rows keep
    // the system's colours, bold and the mark (in the scheme's text colour) tell the difference.
    QPalette highContrast(QColor(Qt::white), QColor(Qt::black));
    highContrast.setColor(QPalette::Base, Qt::black);
    highContrast.setColor(QPalette::Text, Qt::yellow);
    QApplication::setPalette(highContrast);
    QCoreApplication::processEvents(); // the palette reaches the dialog as a posted change
    EXPECT_TRUE(dialog.RowMarked(1));
    // Under the high-contrast palette the row drops its own brushes and shows the system's
    // colours.
    EXPECT_EQ(differing->foreground().style(), Qt::NoBrush);
    EXPECT_EQ(differing->background().style(), Qt::NoBrush);
    // The mark is drawn in the palette's text colour, here yellow.
    EXPECT_EQ(markColour(), QColor(Qt::yellow));

    // Restores the palette and delivers the change, so the dialog returns to its own colours and
    // later tests see the original palette.
    QApplication::setPalette(before);
    QCoreApplication::processEvents();
    EXPECT_EQ(differing->foreground().color(), QColor(150, 0, 0)) << "back to the style's own scheme";
}

TEST(ComparisonDialog, SummaryCountsAndKeyboardChoices)
{
    EXPECT_EQ(ComparisonSummary(0, TLanguage::German), "Alle Werte gleich.");
    // One difference uses the singular form.
    EXPECT_EQ(ComparisonSummary(1, TLanguage::German), "1 Wort unterscheidet sich.");
    EXPECT_EQ(ComparisonSummary(16, TLanguage::German), "16 Wörter unterscheiden sich.");

    const TSettingsHeader header = devsim::HeaderOf(DeviceWords);
    {
        TComparison comparison(TLanguage::German, "Vergleich mit dem Gerät", "Gerät", header, header);
        TQtComparisonDialog equal(comparison);
        EXPECT_EQ(equal.lbSummary->text(), QStringLiteral("Alle Werte gleich."));
        // With equal headers there is nothing to take, so Take is disabled.
        EXPECT_FALSE(equal.btnTake->isEnabled());
    }
    TSettingsHeader other = header;
    // One differing word keeps Take enabled, so Tab can reach it and Space can press it.
    other.setHeaderWord(5, uint16_t{1});
    struct TKeyCase {
        const char* what;
        std::function<void(TQtComparisonDialog&)> action;
        int result;
    };
    const TKeyCase cases[] = {
        {"Enter closes", [](TQtComparisonDialog& d) { QTest::keyClick(d.btnClose, Qt::Key_Return); },
         QDialog::Rejected},
        {"Escape closes", [](TQtComparisonDialog& d) { QTest::keyClick(d.tblWords, Qt::Key_Escape); },
         QDialog::Rejected},
        {"Tab to Übernehmen, Space",
         [](TQtComparisonDialog& d) {
             d.tblWords->setFocus();
             QTest::keyClick(d.tblWords, Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), d.btnTake);
             QTest::keyClick(d.btnTake, Qt::Key_Space);
         },
         QDialog::Accepted},
    };
    for (const TKeyCase& keyCase : cases) {
        SCOPED_TRACE(keyCase.what);
        TComparison comparison(TLanguage::German, "Vergleich mit dem Gerät", "Gerät", header, other);
        TQtComparisonDialog dialog(comparison);
        // -1 makes an unchanged result visible if a key did nothing.
        dialog.setResult(-1);
        dialog.show();
        dialog.activateWindow();
        // The keys reach the dialog only once its window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        keyCase.action(dialog);
        EXPECT_EQ(dialog.result(), keyCase.result);
    }
}

TEST_F(ExtrasTest, SheetIsAOnePagePdfWithTheFieldsWordsAndNotesAndRemembersTheNotes)
{
    // The test needs poppler's pdfinfo and pdftotext on the PATH.
    ASSERT_TRUE(CommandOutput("pdfinfo -v")) << "pdfinfo missing (Debian poppler-utils)";
    Open();
    window->Layer().Device().Port().SetPort("/dev/ttyUSB0");
    // Fills the header with the device words, then refreshes the view so the sheet is built from
    // them.
    for (int32_t index = 1; index <= 16; ++index) header.setHeaderWord(index, DeviceWords[index - 1]);
    TfrmMainProbe::RefreshView(*window);
    const TSheetNotes notes{"KR-T52N / SN 4711", "Halle 3, Presse 2", "J. Müller", "Ventil getauscht"};
    const fs::path pdf = folder.Path() / "sheet.pdf";
    // The sheet dialog returns these notes, then the save prompt returns this path.
    dialogs.sheetAnswers = {notes};
    dialogs.fileNameAnswers = {pdf.string()};

    window->Action(TCommand::SheetPdf)->trigger();

    // errorBoxes[0] is read only when the assertion fails, which is when the list is not empty.
    ASSERT_TRUE(dialogs.errorBoxes.empty()) << dialogs.errorBoxes[0].text;
    ASSERT_EQ(dialogs.filePrompts.size(), 1u);
    EXPECT_EQ(dialogs.filePrompts[0].kind, TFilePromptKind::Save);
    EXPECT_EQ(dialogs.filePrompts[0].filter, "PDF (*.pdf)|*.pdf");
    EXPECT_EQ(dialogs.filePrompts[0].defaultExtension, ".pdf");
    ASSERT_TRUE(fs::exists(pdf));
    const std::optional<std::string> info = CommandOutput("pdfinfo '" + pdf.string() + "'");
    ASSERT_TRUE(info);
    // pdfinfo pads the page count field. Exactly one page and an A4 size are expected.
    EXPECT_NE(info->find("Pages:           1\n"), std::string::npos) << *info;
    EXPECT_NE(info->find("(A4)"), std::string::npos) << *info;
    const std::optional<std::string> text = CommandOutput("pdftotext -layout '" + pdf.string() + "' -");
    ASSERT_TRUE(text);
    for (const char* expected :
         {"Mivan K-Serie - Settingstool | v", "/dev/ttyUSB0", "38400 Baud", "Eingang", "+ - 10 mA", "IMax [mA]",
          "1500 mA", "Dither Frequency [Hz]", "400 Hz", "P-Anteil", "D-Anteil", "Word 1", "Word 16", "0xABCD (43981)",
          "0xFFFF (65535)", "KR-T52N / SN 4711", "Halle 3, Presse 2", "J. Müller", "Ventil getauscht",
          "Unterschrift"}) {
        EXPECT_NE(text->find(expected), std::string::npos) << expected << "\n" << *text;
    }
    // The limits in force: the defaults' dither range.
    EXPECT_NE(text->find(QStringLiteral("%1 .. %2 Hz").arg(window->Layer().Limits().DitherFreq.min).arg(window->Layer().Limits().DitherFreq.max).toStdString()),
              std::string::npos);
    // Only the PDF is left in the folder.
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
    EXPECT_EQ(WindowWords(), DeviceWords); // the sheet changes nothing

    // The next sheet offers the same notes; cancelling it prompts for no file.
    window->Action(TCommand::SheetPdf)->trigger();
    ASSERT_EQ(dialogs.sheetDialogs.size(), 2u);
    EXPECT_EQ(dialogs.sheetDialogs[1].Device, notes.Device);
    EXPECT_EQ(dialogs.sheetDialogs[1].Remark, notes.Remark);
    EXPECT_EQ(dialogs.filePrompts.size(), 1u);
}

TEST_F(ExtrasTest, AFailedSheetSaveShowsTheReasonAndKeepsTheOldFileWithNoTemporaryFile)
{
    Open();
    const fs::path pdf = folder.Path() / "sheet.pdf";
    WriteTextFile(pdf, "old sheet");

    // The file size limit stops the write part-way, after the temporary file was created.
    rlimit old{};
    // The old limit and handler are kept so both can be restored after the save.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG ("File too large") instead of
    // ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 512 bytes lets the temporary file be created but stops the PDF's write part-way.
    small.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    dialogs.sheetAnswers = {TSheetNotes{}};
    dialogs.fileNameAnswers = {pdf.string()};
    window->Action(TCommand::SheetPdf)->trigger();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_EQ(dialogs.errorBoxes[0].text,
              "Datenblatt \"" + pdf.string() + "\" kann nicht gespeichert werden. File too large.");
    // The old file keeps its contents and the temporary file is gone; one entry remains.
    EXPECT_EQ(ReadTextFile(pdf), "old sheet");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);

    // A folder that does not exist: the system's reason.
    dialogs.errorBoxes.clear();
    dialogs.sheetAnswers = {TSheetNotes{}};
    // The parent folder "missing" does not exist, so the save fails with the system's own reason.
    dialogs.fileNameAnswers = {(folder.Path() / "missing" / "sheet.pdf").string()};
    window->Action(TCommand::SheetPdf)->trigger();
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(dialogs.errorBoxes[0].text).endsWith(QStringLiteral("No such file or directory.")));
}

TEST(SheetDialog, OffersTheRememberedNotesAndReturnsWhatWasTyped)
{
    const TSheetNotes remembered{"SN 1", "Ort A", "Name B", "Bemerkung C"};
    TQtSheetDialog dialog(remembered, TLanguage::German);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Datenblatt"));
    EXPECT_EQ(dialog.edNotes[0]->text().toStdString(), remembered.Device);
    EXPECT_EQ(dialog.edNotes[3]->text().toStdString(), remembered.Remark);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Selecting all first makes the typed text replace "Ort A" instead of adding to it.
    dialog.edNotes[1]->selectAll();
    QTest::keyClicks(dialog.edNotes[1], QStringLiteral("Werk 2"));
    QTest::keyClick(dialog.edNotes[1], Qt::Key_Return); // OK is the default button
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const TSheetNotes notes = dialog.Notes();
    // Fields left untouched come back as they were offered.
    EXPECT_EQ(notes.Device, remembered.Device);
    EXPECT_EQ(notes.Place, "Werk 2");
}

TEST(ComSetupDialogDescriptions, EntriesShowDescriptionsWhileOKAppliesTheBareName)
{
    // Replaces the system's port list with three fixed ports; the lister is reset at the end of
    // the test.
    SetComPortInfoLister([] {
        std::vector<TComPortInfo> ports(3);
        ports[0].Port = "/dev/ttyS0";
        ports[1].Port = "/dev/ttyUSB0";
        ports[1].Description = "FTDI FT232R USB UART";
        ports[2].Port = "/dev/ttyACM0";
        ports[2].Description = "Arduino Uno";
        return ports;
    });
    TComPort port("theComPort");
    port.SetPort("/dev/ttyUSB0");
    {
        TQtComSetupDialog dialog(port, TLanguage::German);
        // In the port list's order.
        ASSERT_EQ(dialog.cbPort->count(), 3);
        // The entries appear sorted by port name (ACM0, S0, USB0), not in the order the lister
        // returned them. A port with a description shows it after an em dash.
        EXPECT_EQ(dialog.cbPort->itemText(0), QStringLiteral("/dev/ttyACM0 \u2014 Arduino Uno"));
        EXPECT_EQ(dialog.cbPort->itemText(1), QStringLiteral("/dev/ttyS0"));
        EXPECT_EQ(dialog.cbPort->itemText(2), QStringLiteral("/dev/ttyUSB0 \u2014 FTDI FT232R USB UART"));
        // The current port /dev/ttyUSB0 is preselected at index 2.
        EXPECT_EQ(dialog.cbPort->currentIndex(), 2);
        // The popup list is at least as wide as its longest entry, so the descriptions are not
        // cut.
        EXPECT_GE(dialog.cbPort->view()->minimumWidth(),
                  dialog.cbPort->fontMetrics().horizontalAdvance(dialog.cbPort->itemText(2)));
        dialog.cbPort->setCurrentIndex(0);
        // Index 0 shows "/dev/ttyACM0 — Arduino Uno", but only the bare port name is stored in the
        // port.
        dialog.ApplyChoices();
    }
    EXPECT_EQ(port.Port(), "/dev/ttyACM0");

    // A port the system does not list stays chosen by its bare name.
    port.SetPort("COM10");
    {
        TQtComSetupDialog dialog(port, TLanguage::German);
        // A port missing from the list still appears as the current text, under its bare name.
        EXPECT_EQ(dialog.cbPort->currentText(), QStringLiteral("COM10"));
        dialog.ApplyChoices();
    }
    EXPECT_EQ(port.Port(), "COM10");
    SetComPortInfoLister(nullptr);
}
