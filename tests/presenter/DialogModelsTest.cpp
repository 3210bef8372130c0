// The dialogs as the layer describes them for both front ends: the comparison, the port
// settings and the sheet's notes (the earlier states: EarlierStatesTest.cpp).

#include "FrontEndCases.h"
#include "TemporaryFolder.h"
#include "TComPort.h"
#include "presenter/ComSetupChoices.h"
#include "presenter/Commands.h"
#include "presenter/Comparison.h"
#include "presenter/EarlierStates.h"
#include "presenter/SheetContent.h"
#include "presenter/Texts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Builds a header from (word, value) pairs, with words counted from 1. Every word not named keeps
// what a fresh header holds, which the rows below show as 0.
TSettingsHeader HeaderOf(std::initializer_list<std::pair<int32_t, uint16_t>> in_words)
{
    TSettingsHeader header;
    for (const auto& [index, word] : in_words) header.setHeaderWord(index, word);
    return header;
}

// Records the argument of each Close call instead of closing. A test can then see how often the
// comparison closed it and whether it closed by taking (true) or not (false).
class TClosing : public TComparisonView {
public:
    void Close(bool in_taken) override { closes.push_back(in_taken); }
    std::vector<bool> closes;
};

class DialogModelsTest : public ::testing::Test {
protected:
    // The port lister is process-wide, so it is reset after each test to keep one test's fake
    // ports from reaching the next.
    void TearDown() override { SetComPortInfoLister(nullptr); }
};

} // namespace

TEST_F(DialogModelsTest, TheComparisonDescribesRowsColumnsSummaryAndButtonsInTheWindowsLanguage)
{
    // The two headers differ in words 1, 6, 9 and 14 and agree in 2, 7 and every unset word, which
    // gives the count of 4 in both summaries.
    const TSettingsHeader window = HeaderOf({{1, 2}, {2, 1500}, {6, 9999}, {7, 1}, {9, 100}, {14, 0xFF}});
    const TSettingsHeader other = HeaderOf({{1, 3}, {2, 1500}, {6, 3999}, {7, 1}, {9, 120}, {14, 7}});
    struct TRowCase {
        int word;
        const char* field;
        const char* windowText;
        const char* otherText;
        bool differs;
    };
    struct TLanguageCase {
        TLanguage language;
        const char* summary;
        const char* fieldColumn;
        const char* take;
        std::vector<TRowCase> rows;
    };
    const TLanguageCase cases[] = {
        {TLanguage::German, "Datei C:\\ref.hdr: 4 Wörter unterscheiden sich.", "Feld", "Ü&bernehmen",
         {{1, "Eingang", "0x0002 (2)  + - 10 mA", "0x0003 (3)  4.. 20 mA", true},
          {2, "IMax [mA]", "0x05DC (1500)  1500 mA", "0x05DC (1500)  1500 mA", false},
          {6, "Dither Frequency [Hz]", "0x270F (9999)  400 Hz", "0x0F9F (3999)  1000 Hz", true},
          {7, "LVDT", "0x0001 (1)  on", "0x0001 (1)  on", false},
          {9, "P-Anteil", "0x0064 (100)  100", "0x0078 (120)  120", true},
          {14, "", "0x00FF (255)", "0x0007 (7)", true},
          {16, "", "0x0000 (0)", "0x0000 (0)", false}}},
        {TLanguage::English, "Datei C:\\ref.hdr: 4 words differ.", "Field", "&Apply",
         {{1, "Input", "0x0002 (2)  + - 10 mA", "0x0003 (3)  4.. 20 mA", true},
          {9, "P term", "0x0064 (100)  100", "0x0078 (120)  120", true},
          {11, "D term", "0x0000 (0)  0", "0x0000 (0)  0", false}}},
    };
    for (const TLanguageCase& languageCase : cases) {
        SCOPED_TRACE(languageCase.summary);
        // The title, the other column's name and the source are passed in as they are. Only the
        // field column, the take button and the summary's wording follow the language, and the
        // source is put before the count unchanged.
        const TComparison comparison(languageCase.language, "Vergleich mit Datei", "Datei", window, other, "Datei C:\\ref.hdr");
        EXPECT_EQ(comparison.Title(), "Vergleich mit Datei");
        EXPECT_EQ(comparison.Summary(), languageCase.summary);
        ASSERT_EQ(comparison.Columns().size(), std::size_t{TComparison::ColumnCount});
        EXPECT_EQ(comparison.Columns()[TComparison::ColumnWord].Title, "Word");
        EXPECT_EQ(comparison.Columns()[TComparison::ColumnField].Title, languageCase.fieldColumn);
        EXPECT_EQ(comparison.Columns()[TComparison::ColumnOther].Title, "Datei");
        EXPECT_EQ(comparison.TakeText(), languageCase.take);
        // There is one row per header word, 16 in all, and row i shows word i + 1.
        ASSERT_EQ(comparison.Rows().size(), 16u);
        for (const TRowCase& row : languageCase.rows) {
            SCOPED_TRACE(row.word);
            const TComparisonRow& shown = comparison.Rows()[static_cast<std::size_t>(row.word - 1)];
            EXPECT_EQ(shown.Texts[TComparison::ColumnWord], "Word " + std::to_string(row.word));
            // Words 14 and 16 have no field name, so their field cell stays empty and their values
            // show only as hex and decimal. A named word adds its field's reading after two
            // spaces.
            EXPECT_EQ(shown.Texts[TComparison::ColumnField], row.field);
            EXPECT_EQ(shown.Texts[TComparison::ColumnWindow], row.windowText);
            EXPECT_EQ(shown.Texts[TComparison::ColumnOther], row.otherText);
            EXPECT_EQ(shown.Differs, row.differs);
        }
    }
}

TEST_F(DialogModelsTest, TheComparisonTakesOnlyWhenSomethingDiffers)
{
    const TSettingsHeader window = HeaderOf({{2, 1500}});
    const TSettingsHeader other = HeaderOf({{2, 1600}});
    struct TCase {
        const char* what;
        TSettingsHeader other;
        const char* summary;
        bool takeEnabled;
        std::vector<bool> afterTakeThenClose;
    };
    const TCase cases[] = {
        {"one word differs", other, "1 Wort unterscheidet sich.", true, {true, false}},
        {"all equal: nothing to take, also not by a click let through", window, "Alle Werte gleich.", false, {false}},
    };
    for (const TCase& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        // No source is passed here, so the summary is the count alone, in the singular for one
        // word.
        const TComparison comparison(TLanguage::German, "Vergleich mit dem Gerät", "Gerät", window, testCase.other);
        EXPECT_EQ(comparison.Summary(), testCase.summary) << "no source: the count alone";
        EXPECT_EQ(comparison.TakeEnabled(), testCase.takeEnabled);
        TClosing view;
        // TakeClick is called even when TakeEnabled is false, as a front end might let the click
        // through. With all words equal it must not close, so only CloseClick's false is recorded.
        comparison.TakeClick(view);
        comparison.CloseClick(view);
        EXPECT_EQ(view.closes, testCase.afterTakeThenClose);
    }
}

TEST_F(DialogModelsTest, TheComparisonTakesTheTickedRowsOnly)
{
    TSettingsHeader window, other;
    for (int32_t index = 1; index <= 16; ++index) {
        window.setHeaderWord(index, front_end_cases::TickWindowWords[index - 1]);
        other.setHeaderWord(index, front_end_cases::TickOtherWords[index - 1]);
    }
    // The word tables and the tick cases come from FrontEndCases, so both front ends check the
    // same clicks. The clicked and taken lists count words from 1, and a 0 ends a list early.
    for (const front_end_cases::TTickCase& tickCase : front_end_cases::TickCases) {
        SCOPED_TRACE(tickCase.what);
        TComparison comparison(TLanguage::German, "Vergleich mit Datei", "Datei", window, other);
        for (const int word : tickCase.clicked) {
            if (word == 0) break;
            // Each listed word toggles its row's current tick, so a word clicked twice ends as it
            // started.
            comparison.Tick(word - 1, !comparison.Rows()[static_cast<std::size_t>(word - 1)].Ticked);
        }
        EXPECT_EQ(comparison.TakeEnabled(), tickCase.takeEnabled);
        // The expected result is the window's header with only the taken words copied from the
        // other side.
        TSettingsHeader expected = window;
        for (const int word : tickCase.taken) {
            if (word == 0) break;
            expected.setHeaderWord(word, other.getHeaderWord(word));
        }
        EXPECT_EQ(comparison.Taken().ToBytes(), expected.ToBytes());
        TClosing view;
        comparison.TakeClick(view);
        EXPECT_EQ(view.closes, tickCase.takeEnabled ? std::vector<bool>{true} : std::vector<bool>{})
            << "with nothing ticked, also a click let through takes nothing";
    }

    // Only a differing row has a tick box: ticking another, or a row outside the table, changes nothing.
    TComparison comparison(TLanguage::German, "Vergleich mit Datei", "Datei", window, other);
    // Differing rows start ticked: after these calls every row's tick still equals Differs.
    // Ticking rows 0 and 2 and unticking the out-of-range rows -1 and 16 changed nothing, so
    // taking copies every differing word and the result equals the other header.
    for (const int row : {0, 2}) comparison.Tick(row, true);
    for (const int row : {-1, 16}) comparison.Tick(row, false);
    for (const TComparisonRow& row : comparison.Rows()) EXPECT_EQ(row.Ticked, row.Differs) << row.Texts[0];
    EXPECT_EQ(comparison.Taken().ToBytes(), other.ToBytes());
}

TEST_F(DialogModelsTest, ADifferingRowIsBoldAndMarkedAndInHighContrastHasNoColoursOfItsOwn)
{
    struct TCase {
        bool differs, highContrast;
        bool bold, mark, coloured;
    };
    const TCase cases[] = {
        {true, false, true, true, true},
        {true, true, true, true, false},
        {false, false, false, false, false},
        {false, true, false, false, false},
    };
    for (const TCase& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.differs ? "differs" : "equal") + (testCase.highContrast ? ", high contrast" : ""));
        // The row is built with empty texts and the case's differs for both of its flags. High
        // contrast drops both colours but keeps bold and the mark, so a differing row stays
        // recognisable without colour.
        const TComparisonRowLook look = TComparison::RowLook({{}, testCase.differs, testCase.differs}, testCase.highContrast);
        EXPECT_EQ(look.Bold, testCase.bold);
        EXPECT_EQ(look.Mark, testCase.mark);
        EXPECT_EQ(look.Text.has_value(), testCase.coloured);
        EXPECT_EQ(look.Background.has_value(), testCase.coloured);
    }
}

TEST_F(DialogModelsTest, ThePortSettingsListTheSystemsPortsAndTheCurrentSettingsAndOKAppliesThem)
{
    // The fake lister gives COM5 first and then COM3 with a description. The expected entries put
    // COM3 first with its description joined on, while a port without a description shows only its
    // name.
    SetComPortInfoLister([] {
        return std::vector<TComPortInfo>{{"COM5", "", {}, {}, {}, {}, {}, {}},
                                         {"COM3", "USB Serial Port", {}, {}, {}, {}, {}, {}}};
    });
    struct TCase {
        const char* what;
        std::string current;
        std::vector<std::string> portEntries;
        int chosen;
        std::string afterOK; // OK without a change keeps the port
    };
    // A current port the system does not list is appended after the listed ones and chosen, so OK
    // without a change keeps it. With no current port, Chosen is -1 and OK keeps the empty port.
    const TCase cases[] = {
        {"listed", "COM5", {"COM3 \xE2\x80\x94 USB Serial Port", "COM5"}, 1, "COM5"},
        {"not listed: kept last", "COM10", {"COM3 \xE2\x80\x94 USB Serial Port", "COM5", "COM10"}, 2, "COM10"},
        {"none", "", {"COM3 \xE2\x80\x94 USB Serial Port", "COM5"}, -1, ""},
    };
    for (const TCase& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        TComPort port("theComPort");
        port.SetPort(testCase.current);
        port.SetBaudRate(br38400);
        port.Parity.Bits = prMark;
        TComSetupChoices choices = ComSetupChoicesOf(port, TLanguage::German);
        EXPECT_EQ(choices.Lists[TComSetupChoices::RowPort].Entries, testCase.portEntries);
        EXPECT_EQ(choices.Lists[TComSetupChoices::RowPort].Chosen, testCase.chosen);
        // Baud rate and parity are read back through their lists' Chosen index, which shows that
        // the port's current values preselect the matching entries.
        EXPECT_EQ(choices.Lists[TComSetupChoices::RowBaudRate].Entries[choices.Lists[TComSetupChoices::RowBaudRate].Chosen],
                  "38400");
        EXPECT_EQ(choices.Lists[TComSetupChoices::RowParity].Entries[choices.Lists[TComSetupChoices::RowParity].Chosen],
                  "Mark");
        ApplyComSetupChoices(choices, port);
        EXPECT_EQ(port.Port(), testCase.afterOK);
        EXPECT_EQ(port.BaudRate(), br38400);

        // Entry 0 is COM3 with its description. Applying it must store the bare port name, not the
        // entry's text.
        choices.Lists[TComSetupChoices::RowPort].Chosen = 0;
        // By the expectations below, stop-bits index 2 means two stop bits and flow-control index
        // 1 turns on XON/XOFF for input.
        choices.Lists[TComSetupChoices::RowStopBits].Chosen = 2;
        choices.Lists[TComSetupChoices::RowFlowControl].Chosen = 1; // Software
        ApplyComSetupChoices(choices, port);
        EXPECT_EQ(port.Port(), "COM3") << "the bare name, not the entry's text";
        EXPECT_EQ(port.StopBits(), sbTwoStopBits);
        EXPECT_TRUE(port.FlowControl.XonXoffIn);
    }
}

TEST_F(DialogModelsTest, ThePortSettingsTextsComeFromTheTableAndKeepTheirWordsInBothLanguages)
{
    for (const TLanguage language : {TLanguage::German, TLanguage::English}) {
        // These texts read the same in both languages, and so do the labels below, which mark
        // their access keys with an ampersand.
        const TComSetupTexts texts = ComSetupTexts(language);
        EXPECT_EQ(texts.Title, "Setup");
        EXPECT_EQ(texts.Group, " Settings ");
        EXPECT_EQ(texts.OK, "OK");
        EXPECT_EQ(texts.Cancel, "Cancel");
        const TComSetupChoices choices = ComSetupChoicesOf(TComPort("theComPort"), language);
        std::vector<std::string> labels;
        for (const TComSetupChoices::TList& list : choices.Lists) labels.push_back(list.Label);
        EXPECT_EQ(labels, (std::vector<std::string>{"&Port", "&Baud rate", "&Data bits", "&Stop bits", "P&arity",
                                                    "&Flow control"}));
    }
    // Six rows 24 pixels apart inside the group box, which ends above the buttons.
    EXPECT_EQ(ComSetupListPlace(0), (TDesignRect{80, 20, 129, 21}));
    // Row 5 lies 5 x 24 = 120 pixels below row 0 at 20, which gives 140, and its label sits 3
    // pixels lower at 143. The list's top is relative to the group box, so the group's Top is
    // added on both sides of the check.
    EXPECT_EQ(ComSetupListPlace(5), (TDesignRect{80, 140, 129, 21}));
    EXPECT_EQ(ComSetupLabelPlace(5).Top, 143);
    EXPECT_LE(ComSetupGroup.Top + ComSetupListPlace(5).Top + ComSetupListPlace(5).Height,
              ComSetupGroup.Top + ComSetupGroup.Height);
    EXPECT_LT(ComSetupGroup.Top + ComSetupGroup.Height, ComSetupOK.Top);
}

TEST_F(DialogModelsTest, TheSheetNotesFieldsEditEachNoteOnceWithTheirLengths)
{
    TSheetNotes notes;
    std::vector<std::string> labels;
    std::vector<int> lengths;
    for (const TSheetNoteField& field : SheetNoteFields()) {
        // Each field holds a pointer to a member of TSheetNotes, so appending through it changes
        // the note that field edits. Across the four notes there must be exactly four x in all.
        notes.*field.Note += "x";
        labels.push_back(Text(field.Label, TLanguage::English));
        lengths.push_back(field.MaxLength);
    }
    EXPECT_EQ(notes.Device + notes.Place + notes.Name + notes.Remark, "xxxx") << "each note once";
    EXPECT_EQ(labels, (std::vector<std::string>{"&Device / serial number:", "&Place:", "&Name:", "&Remark:"}));
    // Maximum lengths in the fields' order: 80 for each of the first three notes and 300 for the
    // remark.
    EXPECT_EQ(lengths, (std::vector<int>{80, 80, 80, 300}));
}

// In each dialog Alt+key (or the key alone on a button) chooses one control, in both
// languages. OK and Cancel carry none: Enter and Escape are theirs, as in every dialog of the
// system.
TEST_F(DialogModelsTest, EachDialogsAccessKeysChooseOneControlInBothLanguages)
{
    // The earlier-states model needs a history. An empty one in a fresh folder is enough, because
    // only its button texts are checked.
    const TTemporaryFolder folder;
    const TDeviceHistory history{folder.Path() / "history"};
    for (const TLanguage language : {TLanguage::German, TLanguage::English}) {
        const TSettingsHeader header;
        const TComparison comparison(language, "", "", header, header);
        TEarlierStatesWindow window;
        window.Language = language;
        const TEarlierStates earlierStates(history, header, window);
        // Keys need only be unique within one dialog, so each dialog gets its own key map and the
        // same key may recur in different dialogs.
        std::map<std::string, std::vector<std::string>> dialogs; // dialog -> its labels' and buttons' texts
        for (const TComSetupChoices::TList& list : ComSetupChoicesOf(TComPort("theComPort"), language).Lists)
            dialogs["port settings"].push_back(list.Label);
        dialogs["comparison"] = {comparison.TakeText(), comparison.CloseText()};
        dialogs["earlier states"] = {earlierStates.CompareText(), earlierStates.TakeText(), earlierStates.CloseText()};
        for (const TSheetNoteField& field : SheetNoteFields()) dialogs["sheet"].push_back(Text(field.Label, language));
        for (const auto& [dialog, texts] : dialogs) {
            std::map<std::string, std::string> keys;
            for (const std::string& text : texts) {
                const std::string key = AccessKey(text);
                EXPECT_FALSE(key.empty()) << dialog << ": \"" << text << "\" has no access key";
                if (key.empty()) continue;
                const auto [other, added] = keys.emplace(key, text);
                EXPECT_TRUE(added) << dialog << ": \"" << text << "\" and \"" << other->second << "\" share " << key;
            }
        }
        // OK and Cancel, from the port settings and from the shared dialog texts alike, must yield
        // no access key.
        for (const std::string& plain : {ComSetupTexts(language).OK, ComSetupTexts(language).Cancel,
                                         Text(TText::DialogOK, language), Text(TText::DialogCancel, language)})
            EXPECT_EQ(AccessKey(plain), "") << plain;
    }
}
