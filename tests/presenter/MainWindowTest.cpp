// The main window's behaviour without a toolkit, driven through a fake front end: start-up,
// the limits file, the view's edit cascade, the guard, the file menu, the change marks and
// the comparison with a file.

#include "MainWindowFixture.h"
#include "FrontEndCases.h"
#include "presenter/Comparison.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class MainWindowTest : public MainWindowFixture {};

TEST_F(MainWindowTest, StartUpHeaderFollowsTheLimits)
{
    struct TStartCase {
        const char* name;
        std::string settingsIni;
        std::vector<uint16_t> words; // words 1 .. 11
        bool lvdtEnabled;
        bool tableShown;
    };
    const TStartCase cases[] = {
        {"built-in limits", "", {0, 0, 0, 100, 100, 6665, 0, 0, 0, 0, 0}, true, false},
        {"raised minimums",
         "[imax]\nmin=500\nmax=3000\ninc=10\n[PID]\nP_min=7\n[LVDT]\nenable_LVDT=0\n[others]\nshow_table=1\n",
         {0, 500, 0, 100, 100, 6665, 0, 0, 7, 0, 0},
         false,
         true},
    };
    for (const TStartCase& start : cases) {
        SCOPED_TRACE(start.name);
        Open(start.settingsIni);
        for (int32_t index = 1; index <= 11; ++index)
            EXPECT_EQ(Word(index), start.words[static_cast<size_t>(index - 1)]) << "word " << index;
        EXPECT_EQ(view.enabled["cbLVDT"], start.lvdtEnabled);
        EXPECT_EQ(view.visible["ValueListEditor"], start.tableShown);
        EXPECT_EQ(window->Models().ValueListEditor.RowCount(), 16);
        EXPECT_EQ(window->Models().ValueListEditor.Row(0).Key, "Word 1");
        EXPECT_EQ(Statuses(),
                  (std::vector<std::string>{"Lade Einstellungen ...", "Min/Max-Werte einstellen. ...", "Bereit."}));
        EXPECT_TRUE(dialogs.errorBoxes.empty());
    }
    EXPECT_EQ(view.caption.rfind("Mivan K-Serie - Settingstool | v", 0), 0u) << view.caption;
    // The port in use from the start.
    EXPECT_EQ(view.caption, window->Caption() + " | Port COM10");
    EXPECT_EQ((view.texts[{"btnReadHeader", -1}]), "&Auslesen");
    EXPECT_EQ((view.texts[{"rgInputMode", 2}]), " 4.. 20 mA");
    EXPECT_EQ((view.texts[{"ValueListEditor", 1}]), "Wert: Hex (Dez)");
    EXPECT_EQ(window->Models().lbIMax_MinMax.Text(), "( 500 .. 3000 )");
    // Every name the layer sends is one the front ends know.
    for (const auto& [control, text] : view.texts)
        EXPECT_NE(std::find(MainWindowControlNames().begin(), MainWindowControlNames().end(), control.first),
                  MainWindowControlNames().end())
            << control.first;
}

struct TLimitsCase {
    const char* name;
    const char* settingsIni; // empty: no file
    // What the window shows afterwards.
    const char* iMaxRange;
    const char* gainRange;
    const char* ditherFreqRange;
    bool lvdtEnabled;
    bool tableShown;
    const char* errorText; // empty: no error box
    const char* status;
};

const char* const Ready = "Bereit.";
const char* const Loading = "Lade Einstellungen ...";
const char* const Unclamped = "(MIN .. MAX)";

// settings.ini beside the program: defaults, case-blind names, 16-bit limits, switches, and
// a value that is no integer, which ends the set-up there.
TEST_F(MainWindowTest, WindowFollowsTheLimitsFile)
{
    const std::vector<TLimitsCase> cases = {
        {"missing file", "", "( 0 .. 3000 )", "( 100 .. 5000 )", "( 70 .. 600 )", true, false, "", Ready},
        {"only show_table", "[others]\nshow_table=1\n", "( 0 .. 3000 )", "( 100 .. 5000 )", "( 70 .. 600 )", true,
         true, "", Ready},
        {"names in other case", "[IMAX]\nMAX=2000\n[Dither]\nFREQ_MIN=80\n", "( 0 .. 2000 )", "( 100 .. 5000 )",
         "( 80 .. 600 )", true, false, "", Ready},
        // No value lies within inverted limits: the range is marked.
        {"low 16 bits and hexadecimal", "[imax]\nmin=-1\nmax=70000\n[gain]\nmax=$FFFF\nmin=0xBB8\n",
         "( 65535 .. 4464 ) !", "( 3000 .. 65535 )", "( 70 .. 600 )", true, false, "", Ready},
        {"blanks before a value", "[imax]\nmax=  50\n", "( 0 .. 50 )", "( 100 .. 5000 )", "( 70 .. 600 )", true,
         false, "", Ready},
        {"enable_LVDT 0", "[LVDT]\nenable_LVDT=0\n", "( 0 .. 3000 )", "( 100 .. 5000 )", "( 70 .. 600 )", false,
         false, "", Ready},
        {"enable_LVDT -5", "[LVDT]\nenable_LVDT=-5\n", "( 0 .. 3000 )", "( 100 .. 5000 )", "( 70 .. 600 )", false,
         false, "", Ready},
        {"show_table 65536", "[others]\nshow_table=65536\n", "( 0 .. 3000 )", "( 100 .. 5000 )", "( 70 .. 600 )",
         true, true, "", Ready},
        {"gain min abc", "[imax]\nmax=2500\n[gain]\nmin=abc\n", Unclamped, Unclamped, Unclamped, true, true,
         "''abc'' ist kein gültiger Integer-Wert.", Loading},
        {"trailing text", "[imax]\ninc=50 mA\n", Unclamped, Unclamped, Unclamped, true, true,
         "''50 mA'' ist kein gültiger Integer-Wert.", Loading},
        {"empty value", "[others]\nshow_table=\n", Unclamped, Unclamped, Unclamped, true, true,
         "'''' ist kein gültiger Integer-Wert.", Loading},
        {"too large for 32 bits", "[PID]\nP_max=4294967296\n", Unclamped, Unclamped, Unclamped, true, true,
         "''4294967296'' ist kein gültiger Integer-Wert.", Loading},
    };
    for (const TLimitsCase& limits : cases) {
        SCOPED_TRACE(limits.name);
        std::filesystem::remove(folder.Path() / "settings.ini");
        view.enabled.clear();
        view.visible.clear();
        dialogs.errorBoxes.clear();
        Open(limits.settingsIni);
        EXPECT_EQ(window->Models().lbIMax_MinMax.Text(), limits.iMaxRange);
        EXPECT_EQ(window->Models().lbGain_MinMax.Text(), limits.gainRange);
        EXPECT_EQ(window->Models().lbDitherFreq_MinMax.Text(), limits.ditherFreqRange);
        // A front end's controls are enabled and shown until the layer says otherwise.
        EXPECT_EQ(!view.enabled.count("cbLVDT") || view.enabled["cbLVDT"], limits.lvdtEnabled);
        EXPECT_EQ(!view.visible.count("ValueListEditor") || view.visible["ValueListEditor"], limits.tableShown);
        EXPECT_EQ(window->Models().sbStatusBar.Text(), limits.status);
        if (*limits.errorText == '\0') {
            EXPECT_TRUE(dialogs.errorBoxes.empty());
        } else {
            ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
            EXPECT_EQ(dialogs.errorBoxes[0].text, limits.errorText);
            EXPECT_EQ(dialogs.errorBoxes[0].title, "Settingstool");
        }
    }
}

TEST_F(MainWindowTest, DitherDivisorIsReStoredFromTheShownFrequency)
{
    struct TDitherCase {
        uint16_t loaded;
        const char* shown;
        uint16_t stored;
        const char* table;
    };
    // Divisor 0 shows the highest frequency, which the field limits to 65535.
    const TDitherCase cases[] = {{0, "65535", 60, "0x003C (60)"}, {6000, "666", 6005, "0x1775 (6005)"}};
    for (const TDitherCase& dither : cases) {
        SCOPED_TRACE(dither.loaded);
        Open();
        ShowHeaderWord(6, dither.loaded);
        EXPECT_EQ(window->Models().seDitherFreq.Text(), dither.shown);
        EXPECT_EQ(Word(6), dither.stored);
        EXPECT_EQ(window->Models().ValueListEditor.Row(5).Value, dither.table);
    }
}

TEST_F(MainWindowTest, LvdtWordIsReStoredOnlyWhenTheBoxChanges)
{
    Open();
    // Not ticked: the rebuild ticks the box, whose click writes 1.
    ShowHeaderWord(7, 5);
    EXPECT_TRUE(window->Models().cbLVDT.Checked());
    EXPECT_EQ(Word(7), 1);
    // Already ticked: nothing fires.
    ShowHeaderWord(7, 5);
    EXPECT_TRUE(window->Models().cbLVDT.Checked());
    EXPECT_EQ(Word(7), 5);
}

TEST_F(MainWindowTest, InputModeWord)
{
    Open();
    // 0 and 4 show no item, and keep the word as it came.
    for (const uint16_t word : {0, 4}) {
        ShowHeaderWord(1, word);
        EXPECT_EQ(window->Models().rgInputMode.ItemIndex(), -1) << word;
        EXPECT_EQ(Word(1), word);
    }
    window->Models().rgInputMode.ItemClicked(0);
    EXPECT_EQ(Word(1), 1);
    // Not the item shown before: the word no longer holds its mode.
    ShowHeaderWord(1, 4);
    EXPECT_EQ(window->Models().rgInputMode.ItemIndex(), -1);
    EXPECT_EQ(Word(1), 4);
    ShowHeaderWord(1, 2);
    EXPECT_EQ(window->Models().rgInputMode.ItemIndex(), 1);
    EXPECT_EQ(Word(1), 2);
    window->Models().rgInputMode.ItemClicked(2);
    EXPECT_EQ(window->Models().rgInputMode.ItemIndex(), 2);
    EXPECT_EQ(Word(1), 3);
}

TEST_F(MainWindowTest, TableShowsTheHeaderOfItsLastWriteAfterANestedRebuild)
{
    // With this lower frequency limit the dither handler writes word 6 without rebuilding.
    Open("[dither]\nfreq_min=65535\n[others]\nshow_table=1\n");
    ASSERT_EQ(window->Models().seDitherFreq.Text(), "600");
    // Word 1 turns an item on, whose click rebuilds inside the outer rebuild: that nested
    // rebuild writes the table with word 6 = 0, then shows the frequency 65535, whose
    // change writes word 6 = 60 and stops there. Nothing writes the table afterwards.
    header.setHeaderWord(6, uint16_t{0});
    ShowHeaderWord(1, 2);
    EXPECT_EQ(window->Models().rgInputMode.ItemIndex(), 1);
    EXPECT_EQ(window->Models().seDitherFreq.Text(), "65535");
    EXPECT_EQ(Word(6), 60);
    EXPECT_EQ(window->Models().ValueListEditor.Row(5).Value, "0x0000 (0)");
    EXPECT_EQ(window->Models().ValueListEditor.Row(0).Value, "0x0002 (2)");
}

TEST_F(MainWindowTest, RebuildListsSixteenWords)
{
    Open();
    ShowHeaderWord(16, 65535);
    ShowHeaderWord(12, 43981);
    ASSERT_EQ(window->Models().ValueListEditor.RowCount(), 16);
    EXPECT_EQ(window->Models().ValueListEditor.Row(15).Value, "0xFFFF (65535)");
    EXPECT_EQ(window->Models().ValueListEditor.Row(11).Value, "0xABCD (43981)");
    EXPECT_EQ(window->Models().ValueListEditor.Row(0).Value, "0x0000 (0)");
    EXPECT_EQ(window->Models().ValueListEditor.Row(11).Key, "Word 12");
}

TEST_F(MainWindowTest, AnErrorDeepInACascadeIsReportedOnceAndEndsIt)
{
    Open();
    const TFieldEvent handler = window->Models().seD.OnChange;
    window->Models().seD.OnChange = [](TObject*) { throw std::runtime_error("kaputt"); };
    // The user's edit rebuilds the view; the rebuild changes D, whose handler fails, and
    // the rest of the rebuild (the LVDT box) does not run.
    header.setHeaderWord(11, uint16_t{7});
    header.setHeaderWord(7, uint16_t{1});
    window->Models().seIMax.TextEdited("5");
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_EQ(dialogs.errorBoxes[0].text, "kaputt.");
    EXPECT_EQ(Word(2), 5);
    EXPECT_EQ(window->Models().seD.Text(), "7");
    EXPECT_FALSE(window->Models().cbLVDT.Checked());
    // The window goes on: the next edit rebuilds as usual.
    window->Models().seD.OnChange = handler;
    window->Models().seOffset.TextEdited("3");
    EXPECT_TRUE(window->Models().cbLVDT.Checked());
    EXPECT_EQ(dialogs.errorBoxes.size(), 1u);
}

TEST_F(MainWindowTest, FileMenuLoadsSavesAndMarksAgainstTheFile)
{
    Open();
    const std::string file = (folder.Path() / "unit.hdr").string();
    window->Models().seIMax.TextEdited("2500");
    dialogs.fileNameAnswers = {file};
    window->Click(TCommand::SaveAs);
    ASSERT_EQ(dialogs.filePrompts.size(), 1u);
    EXPECT_EQ(dialogs.filePrompts[0].kind, TFilePromptKind::Save);
    EXPECT_EQ(dialogs.filePrompts[0].title, "Datei auswählen ...");
    EXPECT_EQ(dialogs.filePrompts[0].filter, "Daten (*.hdr)|*.hdr");
    EXPECT_EQ(dialogs.filePrompts[0].defaultExtension, ".hdr");
    EXPECT_FALSE(window->Models().ValueListEditor.Row(1).Marked);
    // The status line names the file, the title its name beside the port.
    EXPECT_EQ(window->Models().sbStatusBar.Text(), "Gespeichert: " + file);
    EXPECT_EQ(view.caption, window->Caption() + " | Port COM10 | unit.hdr");

    // An edit marks its word against the file saved, with the saved value as the tooltip.
    window->Models().seIMax.TextEdited("1200");
    EXPECT_TRUE(window->Models().ValueListEditor.Row(1).Marked);
    EXPECT_EQ(window->Models().ValueListEditor.Row(1).ToolTip, "Referenzwert: 0x09C4 (2500)");
    EXPECT_FALSE(window->Models().ValueListEditor.Row(2).Marked);
    // The field shows the mark too, also while the word table is hidden; the others do not.
    EXPECT_TRUE(view.changed["seIMax"]);
    for (const char* other : {"rgInputMode", "seOffset", "seDitherFreq", "cbLVDT", "seD"})
        EXPECT_FALSE(view.changed[other]) << other;
    window->Models().cbLVDT.SetChecked(!window->Models().cbLVDT.Checked());
    EXPECT_TRUE(view.changed["cbLVDT"]);

    // Loading the file puts its words back and takes the marks away.
    dialogs.fileNameAnswers = {file};
    window->Click(TCommand::Load);
    EXPECT_EQ(Word(2), 2500);
    EXPECT_EQ(window->Models().seIMax.Text(), "2500");
    EXPECT_FALSE(window->Models().ValueListEditor.Row(1).Marked);
    EXPECT_FALSE(view.changed["seIMax"]);
    EXPECT_FALSE(view.changed["cbLVDT"]);
    EXPECT_EQ(dialogs.filePrompts.back().title, "Dateinamen wählen ...");
    // The start's input mode 0 lies outside its limits: said after the file.
    EXPECT_EQ(window->Models().sbStatusBar.Text(), "Geladen: " + file + " Außerhalb der Grenzen: Eingang 0 (1 .. 3)");
    EXPECT_EQ(view.caption, window->Caption() + " | Port COM10 | unit.hdr");

    // A cancelled prompt and a missing file change nothing; the missing one is reported.
    dialogs.fileNameAnswers = {std::nullopt};
    window->Click(TCommand::Load);
    dialogs.fileNameAnswers = {(folder.Path() / "missing.hdr").string()};
    window->Click(TCommand::Load);
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_NE(dialogs.errorBoxes[0].text.find("missing.hdr"), std::string::npos);
    EXPECT_EQ(Word(2), 2500);
    EXPECT_EQ(window->Models().sbStatusBar.Text(), "Geladen: " + file + " Außerhalb der Grenzen: Eingang 0 (1 .. 3)");
    EXPECT_EQ(view.caption, window->Caption() + " | Port COM10 | unit.hdr");
}

TEST_F(MainWindowTest, ClosingAsksOnlyAboutEditsNotYetWrittenOrSaved)
{
    Open();
    EXPECT_TRUE(window->CloseQuery()) << "nothing edited since the start";
    EXPECT_TRUE(dialogs.buttonQuestions.empty());

    window->Models().seIMax.TextEdited("2500");
    EXPECT_FALSE(window->CloseQuery()) << "an unanswered question cancels";
    ASSERT_EQ(dialogs.buttonQuestions.size(), 1u);
    EXPECT_EQ(dialogs.buttonQuestions[0].Text, "Die Werte im Fenster wurden geändert und noch nicht geschrieben. Vor dem "
                                         "Schließen auf das Gerät schreiben?");
    EXPECT_EQ(dialogs.buttonQuestions[0].Buttons, (std::vector<std::string>{"&Schreiben", "&Verwerfen", "Abbrechen"}));
    EXPECT_EQ(dialogs.buttonQuestions[0].DefaultButton, 0);
    EXPECT_EQ(dialogs.buttonQuestions[0].CancelButton, 2);

    // Saved in a file, the words are kept; a file whose words the view re-writes leaves
    // nothing to ask about either, until the user edits.
    const std::string file = (folder.Path() / "unit.hdr").string();
    dialogs.fileNameAnswers = {file};
    window->Click(TCommand::SaveAs);
    EXPECT_FALSE(window->HasUnwrittenEdits());
    TSettingsHeader rewritten;
    rewritten.setHeaderWord(6, uint16_t{6000});
    rewritten.setHeaderWord(7, uint16_t{5});
    rewritten.SaveToFile(file);
    dialogs.fileNameAnswers = {file};
    window->Click(TCommand::Load);
    EXPECT_EQ(Word(6), 6005);
    EXPECT_FALSE(window->HasUnwrittenEdits());
    EXPECT_TRUE(window->CloseQuery());

    window->Models().seGain.TextEdited("300");
    dialogs.buttonAnswers = {"&Verwerfen"};
    EXPECT_TRUE(window->CloseQuery());
    EXPECT_EQ(dialogs.buttonQuestions.size(), 2u);
}

TEST_F(MainWindowTest, ComparingWithAFileTakesItsWordsOnlyWhenChosen)
{
    Open();
    // The file differs in a named word and a word without a field; the rest as the window
    // has it, so that taking it re-stores nothing.
    TSettingsHeader other = header;
    other.setHeaderWord(2, uint16_t{1500});
    other.setHeaderWord(14, uint16_t{0xBEEF});
    const std::string file = (folder.Path() / "other.hdr").string();
    other.SaveToFile(file);

    for (const bool take : {false, true}) {
        SCOPED_TRACE(take ? "taken" : "closed");
        dialogs.fileNameAnswers = {file};
        dialogs.comparisonAnswers = {take};
        window->Click(TCommand::CompareFile);
        ASSERT_FALSE(dialogs.comparisons.empty());
        EXPECT_EQ(dialogs.comparisons.back().title, "Vergleich mit Datei");
        EXPECT_EQ(dialogs.comparisons.back().otherName, "Datei");
        EXPECT_EQ(dialogs.comparisons.back().otherSource, "Datei " + file);
        EXPECT_EQ(dialogs.comparisons.back().other.ToBytes(), other.ToBytes());
        EXPECT_EQ(Word(2), take ? 1500 : 0);
        EXPECT_EQ(Word(14), take ? 0xBEEF : 0);
    }
    // Taken: the file is the reference now, so nothing is marked.
    for (int row = 0; row < 16; ++row) EXPECT_FALSE(window->Models().ValueListEditor.Row(row).Marked) << row;
}

TEST_F(MainWindowTest, ComparingTakesOnlyTheTickedRowsAsAnEditOfTheWindowsWords)
{
    Open();
    const std::string saved = (folder.Path() / "unit.hdr").string();
    dialogs.fileNameAnswers = {saved};
    window->Click(TCommand::SaveAs);
    TSettingsHeader other = header;
    other.setHeaderWord(2, uint16_t{1500});
    other.setHeaderWord(9, uint16_t{120});
    other.setHeaderWord(14, uint16_t{0xBEEF});
    const std::string file = (folder.Path() / "other.hdr").string();
    other.SaveToFile(file);

    // Word 14 unticked: the window keeps its own.
    dialogs.fileNameAnswers = {file};
    dialogs.comparisonAnswers = {true};
    dialogs.whileComparisonShown = [](TComparison& ref_comparison) { ref_comparison.Tick(13, false); };
    window->Click(TCommand::CompareFile);
    EXPECT_EQ(Word(2), 1500);
    EXPECT_EQ(Word(9), 120);
    EXPECT_EQ(Word(14), 0);
    // Not the file's values: the saved file stays the reference, and the taken words are marked
    // against it as edits are; the sheet does not say the values come from the other file.
    std::vector<int> marked;
    for (int row = 0; row < 16; ++row)
        if (window->Models().ValueListEditor.Row(row).Marked) marked.push_back(row + 1);
    EXPECT_EQ(marked, (std::vector<int>{2, 9}));
    dialogs.sheetAnswers = {TSheetNotes{}};
    dialogs.fileNameAnswers = {(folder.Path() / "sheet.pdf").string()};
    window->Click(TCommand::SheetPdf);
    ASSERT_EQ(view.sheets.size(), 1u);
    EXPECT_EQ(view.sheets[0].second.Origin.find("other.hdr"), std::string::npos) << view.sheets[0].second.Origin;
    EXPECT_EQ(view.sheets[0].second.Origin.find("unit.hdr"), std::string::npos) << view.sheets[0].second.Origin;
}

TEST_F(MainWindowTest, TheSheetGoesToTheFrontEndWithWhereTheValuesComeFrom)
{
    Open();
    const std::string file = (folder.Path() / "unit.hdr").string();
    dialogs.fileNameAnswers = {file};
    window->Click(TCommand::SaveAs);
    const std::string pdf = (folder.Path() / "sheet.pdf").string();
    dialogs.sheetAnswers = {TSheetNotes{"KR-T52N / SN 4711", "Halle 3", "", ""}};
    dialogs.fileNameAnswers = {pdf};
    window->Click(TCommand::SheetPdf);
    ASSERT_EQ(view.sheets.size(), 1u);
    EXPECT_EQ(view.sheets[0].first, pdf);
    const TSheetContent& content = view.sheets[0].second;
    // The program and its version; the sheet names the port and the file on lines of their own.
    EXPECT_EQ(content.Caption, window->Caption());
    EXPECT_EQ(content.Notes.Device, "KR-T52N / SN 4711");
    EXPECT_EQ(content.Origin.rfind("gespeichert in der Datei " + file, 0), 0u) << content.Origin;
    EXPECT_EQ(dialogs.filePrompts.back().suggestedName.rfind("Datenblatt_KR-T52N_SN_4711_", 0), 0u);
    EXPECT_EQ(Statuses().back(), "Datenblatt gespeichert: " + pdf);
}

TEST_F(MainWindowTest, AFrontEndThatPrintsGetsTheSheetWithoutAFilePrompt)
{
    Open();
    const std::pair<TSheetPrinting, const char*> endings[] = {
        {TSheetPrinting::Cancelled, "Bereit."},
        {TSheetPrinting::Printed, "Datenblatt gedruckt."},
        {TSheetPrinting::NoPrinter, "Datenblatt nicht gedruckt: kein Drucker eingerichtet."},
    };
    for (const auto& [ending, status] : endings) {
        SCOPED_TRACE(status);
        view.printAnswer = ending;
        view.sheets.clear();
        dialogs.sheetAnswers = {TSheetNotes{"KR-T52N / SN 4711", "", "", ""}};
        const std::size_t prompts = dialogs.filePrompts.size();
        window->Click(TCommand::SheetPdf);
        EXPECT_EQ(dialogs.filePrompts.size(), prompts);
        ASSERT_EQ(view.sheets.size(), 1u);
        EXPECT_EQ(view.sheets[0].second.Notes.Device, "KR-T52N / SN 4711");
        EXPECT_EQ(window->Models().sbStatusBar.Text(), status);
    }
    // A printer that fails: the box says why (as for a sheet that cannot be saved, the status
    // line stays), and no file prompt comes.
    view.printFailure = "Datenblatt kann nicht gedruckt werden. Der Drucker ist offline.";
    dialogs.sheetAnswers = {TSheetNotes{}};
    window->SetStatusMessage("Daten ausgelesen.");
    const std::size_t prompts = dialogs.filePrompts.size();
    window->Click(TCommand::SheetPdf);
    ASSERT_FALSE(dialogs.errorBoxes.empty());
    EXPECT_EQ(dialogs.errorBoxes.back().text, view.printFailure);
    EXPECT_EQ(dialogs.filePrompts.size(), prompts);
    EXPECT_EQ(window->Models().sbStatusBar.Text(), "Daten ausgelesen.");
}

TEST_F(MainWindowTest, EveryCommandOfTheTableHasItsHandlerAndAnUnknownOneIsAProgrammingError)
{
    Open();
    window->Device().Port().SetPort((folder.Path() / "no-such-port").string());
    SetComPortLister([] { return std::vector<std::string>{}; });
    for (const TCommandDesign& command : MainWindowCommands()) {
        SCOPED_TRACE(command.Name);
        EXPECT_NO_THROW(window->Click(command.Id));
    }
    SetComPortLister(nullptr);
    EXPECT_THROW(window->Click(static_cast<TCommand>(-1)), std::logic_error);
}

TEST_F(MainWindowTest, LanguageSwitchSendsEveryTextAgain)
{
    Open();
    window->Click(TCommand::LanguageEnglish);
    EXPECT_EQ((view.texts[{"btnReadHeader", -1}]), "&Read");
    EXPECT_TRUE(view.checked["menuLanguageEnglish"]);
    EXPECT_FALSE(view.checked["menuLanguageGerman"]);
    window->Click(TCommand::LanguageGerman);
    EXPECT_EQ((view.texts[{"btnReadHeader", -1}]), "&Auslesen");
    EXPECT_TRUE(view.checked["menuLanguageGerman"]);
}

TEST_F(MainWindowTest, TheStatusLineFollowsTheLanguageAndKeepsWhatItNames)
{
    const std::string pdf = (folder.Path() / "sheet.pdf").string();
    struct TStatusCase {
        const char* name;
        std::function<void()> show;
        std::string german, english;
    };
    const TStatusCase cases[] = {
        {"started", [] {}, "Bereit.", "Ready."},
        {"search without ports",
         [&] {
             SetComPortLister([] { return std::vector<std::string>{}; });
             window->Click(TCommand::ScanComPorts);
             SetComPortLister(nullptr);
         },
         "Fehler: Gerät nicht gefunden!", "Error: device not found!"},
        {"sheet saved, with its file",
         [&] {
             dialogs.sheetAnswers = {TSheetNotes{}};
             dialogs.fileNameAnswers = {pdf};
             window->Click(TCommand::SheetPdf);
         },
         "Datenblatt gespeichert: " + pdf, "Commissioning sheet saved: " + pdf},
        {"a text given as it is", [&] { window->SetStatusMessage("unverändert"); }, "unverändert", "unverändert"},
    };
    for (const TStatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        c.show();
        EXPECT_EQ(window->Models().sbStatusBar.Text(), c.german);
        window->Click(TCommand::LanguageEnglish);
        EXPECT_EQ(window->Models().sbStatusBar.Text(), c.english);
        window->Click(TCommand::LanguageGerman);
        EXPECT_EQ(window->Models().sbStatusBar.Text(), c.german);
    }
}

// The load cases both front ends run (FrontEndCases.h); a field outside the limits stays
// marked until it is brought within them.
TEST_F(MainWindowTest, LoadRefusesFilesThatAreNoHeaderAndMarksFieldsOutsideTheLimits)
{
    using namespace front_end_cases;
    const std::string file = (folder.Path() / "unit.hdr").string();
    for (const TLoadCase& load : LoadCases) {
        SCOPED_TRACE(load.name);
        WriteFile(file, FileBytes(load));
        Open();
        const std::string before = header.ToBytes();
        dialogs.errorBoxes.clear();
        dialogs.fileNameAnswers = {file};
        window->Click(TCommand::Load);
        ASSERT_EQ(dialogs.errorBoxes.size(), load.box ? 1u : 0u);
        if (load.box) {
            std::string box = load.box;
            box.replace(box.find("%1"), 2, file);
            EXPECT_EQ(dialogs.errorBoxes[0].text, box);
        }
        EXPECT_EQ(header.ToBytes(), load.box ? before : FileBytes(load));
        std::string status = load.status;
        if (status.find("%1") != std::string::npos) status.replace(status.find("%1"), 2, file);
        EXPECT_EQ(window->Models().sbStatusBar.Text(), status);
        EXPECT_EQ(window->Models().lbIMax_MinMax.Text(), load.iMaxMarked ? "( 0 .. 3000 ) !" : "( 0 .. 3000 )");
        EXPECT_EQ(window->Models().lbGain_MinMax.Text(), "( 100 .. 5000 )");
    }
    // The status follows the language; the field brought within the limits loses its mark.
    window->Click(TCommand::LanguageEnglish);
    EXPECT_EQ(window->Models().sbStatusBar.Text(),
              "Loaded: " + file + " Outside the limits: Input 7 (1 .. 3), IMax [mA] 25971 mA (0 .. 3000)");
    window->Click(TCommand::LanguageGerman);
    window->Models().seIMax.TextEdited("3000");
    EXPECT_EQ(window->Models().lbIMax_MinMax.Text(), "( 0 .. 3000 )");
}

} // namespace
