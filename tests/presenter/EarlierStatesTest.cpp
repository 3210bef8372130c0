// "Frühere Stände" through a fake view over a real history folder, and the window's side of
// the history: what each command adds, and the one warning when it cannot.

#include "FileAccess.h"
#include "TemporaryFolder.h"
#include "presenter/EarlierStates.h"
#include "presenter/Texts.h"
#include "presenter/WindowHistory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::system_clock;

// A fixed point in time built from a constant count of seconds, so entry times and the expected
// time texts do not depend on the clock. Entries are placed whole minutes after it.
const TClock::time_point Monday = TClock::from_time_t(1'800'000'000);

// The window's words in every test: four fields set and every other word left as a fresh header
// holds it. Each entry is this header with one change applied.
TSettingsHeader WindowHeader()
{
    TSettingsHeader header;
    header.setInputMode(1);
    header.setIMax(1500);
    header.setGain(20);
    header.setDitherFreq(400);
    return header;
}

// Keeps what the model last showed instead of drawing it. closed counts Close calls, and questions
// keeps every confirmation asked, in order.
class TFakeEarlierStatesView : public TEarlierStatesView {
public:
    void ShowSummary(const std::string& in_text) override { summary = in_text; }
    void ShowRows(const std::vector<TEarlierStateRow>& in_rows) override { rows = in_rows; }
    void ShowChosen(int in_row) override { chosen = in_row; }
    void EnableCommands(bool in_compare, bool in_take) override
    {
        compareEnabled = in_compare;
        takeEnabled = in_take;
    }
    void Close() override { ++closed; }
    bool Confirm(const std::string& in_question) override
    {
        questions.push_back(in_question);
        return confirm;
    }

    std::string summary;
    std::vector<TEarlierStateRow> rows;
    // Starts at -2, a value the model never shows, so a test can tell "never told" from -1, which
    // means no row chosen.
    int chosen = -2;
    bool compareEnabled = false;
    bool takeEnabled = false;
    int closed = 0;
    std::vector<std::string> questions;
    bool confirm = false; // the answer to every question
};

// The window's side: the comparisons it was asked to show (answered with takeInComparison)
// and the headers it took.
struct TFakeWindow {
    // Headers are kept as their bytes, so a whole header is compared with one equality.
    struct TComparison {
        std::string title, otherName, source;
        std::string window, other; // header bytes
    };
    std::vector<TComparison> comparisons;
    std::vector<std::pair<std::string, THistoryEntry>> taken; // header bytes, entry
    bool takeInComparison = false;

    // The callbacks capture this, so the TFakeWindow must outlive any TEarlierStates built from
    // these hooks. The fixture member and the loop's local both do.
    TEarlierStatesWindow Hooks()
    {
        return {[this](const std::string& in_title, const std::string& in_otherName, const TSettingsHeader& in_window,
                       const TSettingsHeader& in_other, const std::string& in_source) {
                    comparisons.push_back({in_title, in_otherName, in_source, in_window.ToBytes(), in_other.ToBytes()});
                    // Returning the other header stands for the user taking it in the comparison.
                    // nullopt stands for closing without taking.
                    return takeInComparison ? std::optional<TSettingsHeader>(in_other) : std::nullopt;
                },
                [this](const TSettingsHeader& in_taken, const TSettingsHeader&, const THistoryEntry& in_entry) {
                    // The take callback gets the header to take, the window's header (ignored
                    // here) and the history entry it came from.
                    taken.emplace_back(in_taken.ToBytes(), in_entry);
                }};
    }
};

class EarlierStatesTest : public ::testing::Test {
protected:
    // Adds an entry minutes after Monday whose header is the window's with in_change applied.
    template <typename TChange>
    void AddEntry(int in_minutes, THistoryKind in_kind, const std::string& in_port, TChange in_change)
    {
        // Each entry starts from the window's header, so a change that does nothing gives an entry
        // equal to the window.
        TSettingsHeader header = window;
        in_change(header);
        // Add returns an empty string on success and a reason otherwise. Because the helper
        // returns void, a failing ASSERT leaves only the helper.
        ASSERT_EQ(history.Add(in_kind, in_port, header, Monday + std::chrono::minutes(in_minutes)), "");
    }

    // folder is declared before history because history's path is built from folder.Path(), and
    // members are initialised in declaration order.
    TTemporaryFolder folder;
    TDeviceHistory history{folder.Path() / "history"};
    TSettingsHeader window = WindowHeader();
    TFakeEarlierStatesView view;
    TFakeWindow fakeWindow;
};

} // namespace

TEST_F(EarlierStatesTest, ListsEntriesNewestFirstWithWhatDiffersFromTheWindow)
{
    AddEntry(1, THistoryKind::Read, "/dev/ttyUSB0", [](TSettingsHeader&) {});
    AddEntry(2, THistoryKind::Written, "/dev/ttyUSB0", [](TSettingsHeader& h) { h.setIMax(1200); });
    AddEntry(3, THistoryKind::Stored, "COM5", [](TSettingsHeader& h) {
        h.setDitherFreq(100);
        h.setInputMode(3);
    });
    AddEntry(4, THistoryKind::Read, "COM5", [](TSettingsHeader& h) {
        h.setHeaderWord(12, 7);
        h.setLVDT(true);
    });

    // SetView makes the model show its rows, summary, choice and button states at once, so the
    // view's fields can be read right after it.
    TEarlierStates states(history, window, fakeWindow.Hooks());
    states.SetView(&view);

    struct TRow {
        int minutes;
        const char* port;
        const char* kind;
        const char* differences;
    };
    // Rows are newest first. /dev/ttyUSB0 shows as dev-ttyUSB0, the form the entry carries.
    // Differences name only the changed fields with their readings, show an unnamed word as hex
    // and decimal, and use the equality text when nothing differs.
    const TRow expected[] = {
        {4, "COM5", "gelesen", "LVDT on, Word 12 0x0007 (7)"},
        {3, "COM5", "im EEPROM gespeichert", "Eingang 4.. 20 mA, Dither Frequency [Hz] 100 Hz"},
        {2, "dev-ttyUSB0", "geschrieben", "IMax [mA] 1200 mA"},
        {1, "dev-ttyUSB0", "gelesen", "Alle Werte gleich."},
    };
    ASSERT_EQ(view.rows.size(), std::size(expected));
    for (std::size_t index = 0; index < view.rows.size(); ++index) {
        SCOPED_TRACE(index);
        const TEarlierStateRow& row = view.rows[index];
        EXPECT_EQ(row.Time, HistoryTimeText(Monday + std::chrono::minutes(expected[index].minutes)));
        EXPECT_EQ(row.Port, expected[index].port);
        EXPECT_EQ(row.Kind, expected[index].kind);
        EXPECT_EQ(row.Differences, expected[index].differences);
    }
    EXPECT_EQ(view.summary, "Verlauf in " + AbsolutePathText(history.Folder()));
    EXPECT_EQ(view.chosen, 0) << "the newest entry starts chosen";
    EXPECT_TRUE(view.compareEnabled);
    EXPECT_TRUE(view.takeEnabled);

    // Row 3 is the oldest entry and equals the window, so comparing is still offered but taking
    // would change nothing.
    states.Choose(3);
    EXPECT_TRUE(view.compareEnabled);
    EXPECT_FALSE(view.takeEnabled) << "an entry equal to the window offers nothing to take";
    // With no row chosen both buttons go off, and clicks that arrive anyway reach neither
    // callback.
    states.Choose(-1);
    EXPECT_FALSE(view.compareEnabled);
    EXPECT_FALSE(view.takeEnabled);
    states.TakeClick();
    states.CompareClick();
    EXPECT_TRUE(fakeWindow.taken.empty());
    EXPECT_TRUE(fakeWindow.comparisons.empty());
}

TEST_F(EarlierStatesTest, AnEmptyOrMissingHistorySaysWhereItIsAndOffersNothing)
{
    TEarlierStates states(history, window, fakeWindow.Hooks());
    states.SetView(&view);
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(view.summary, "Noch keine früheren Stände in " + AbsolutePathText(history.Folder()));
    // An empty history leaves nothing chosen (-1), and choosing row 0 of an empty list is ignored.
    EXPECT_EQ(view.chosen, -1);
    EXPECT_FALSE(view.compareEnabled);
    EXPECT_FALSE(view.takeEnabled);
    states.Choose(0);
    EXPECT_EQ(states.Chosen(), -1);
}

TEST_F(EarlierStatesTest, AnUnreadableEntryIsListedWithItsReasonAndCannotBeUsed)
{
    AddEntry(1, THistoryKind::Read, "COM5", [](TSettingsHeader& h) { h.setGain(30); });
    // The name follows the history's pattern of time, port and kind, so the file is listed as the
    // newest entry and its kind is read from the name. The content "short" cannot be a header.
    const std::filesystem::path damaged = history.Folder() / "2030-01-01T00-00-00.000Z_COM5_written.hdr";
    WriteTextFile(damaged, "short");

    TEarlierStates states(history, window, fakeWindow.Hooks());
    states.SetView(&view);
    ASSERT_EQ(view.rows.size(), 2u);
    EXPECT_EQ(view.rows[0].Kind, "geschrieben");
    // The reason opens the differences text and names the file, so it can be found in the folder.
    EXPECT_EQ(view.rows[0].Differences.rfind("nicht lesbar: ", 0), 0u) << view.rows[0].Differences;
    EXPECT_NE(view.rows[0].Differences.find(damaged.filename().string()), std::string::npos) << view.rows[0].Differences;
    // The damaged row starts chosen as the newest, so neither compare nor take is offered. Clicks
    // then do nothing and the list stays open.
    EXPECT_FALSE(view.compareEnabled);
    EXPECT_FALSE(view.takeEnabled);
    states.CompareClick();
    states.TakeClick();
    EXPECT_TRUE(fakeWindow.comparisons.empty());
    EXPECT_TRUE(fakeWindow.taken.empty());
    EXPECT_EQ(view.closed, 0);

    states.Choose(1);
    // Gain shows its value with no unit, and choosing the readable row enables take.
    EXPECT_EQ(view.rows[1].Differences, "Gain 30");
    EXPECT_TRUE(view.takeEnabled);
}

TEST_F(EarlierStatesTest, CompareShowsTheComparisonAndTakesOnlyWhatTheUserTookThere)
{
    AddEntry(1, THistoryKind::Written, "COM5", [](TSettingsHeader& h) { h.setIMax(900); });
    AddEntry(2, THistoryKind::Read, "COM5", [](TSettingsHeader& h) { h.setIMax(800); });
    // older is the expected content of row 1, the entry written first with IMax 900.
    TSettingsHeader older = window;
    older.setIMax(900);

    TEarlierStates states(history, window, fakeWindow.Hooks());
    states.SetView(&view);
    states.Choose(1);
    states.CompareClick();
    ASSERT_EQ(fakeWindow.comparisons.size(), 1u);
    const TFakeWindow::TComparison& shown = fakeWindow.comparisons[0];
    EXPECT_EQ(shown.title, "Vergleich mit früherem Stand");
    EXPECT_EQ(shown.otherName, "Früherer Stand");
    // The source names the entry's time as its row shows it, then its port and its kind.
    EXPECT_EQ(shown.source, "Stand vom " + view.rows[1].Time + " (COM5, geschrieben)");
    EXPECT_EQ(shown.window, window.ToBytes());
    EXPECT_EQ(shown.other, older.ToBytes());
    // The first comparison returns nothing, so nothing is taken and the list stays open.
    EXPECT_TRUE(fakeWindow.taken.empty()) << "closed without taking";
    EXPECT_EQ(view.closed, 0);

    fakeWindow.takeInComparison = true;
    // Now the comparison returns the other header. The model hands the entry's header, not the
    // window's, to the take callback along with the entry, and closes the list once.
    states.CompareClick();
    ASSERT_EQ(fakeWindow.taken.size(), 1u);
    EXPECT_EQ(fakeWindow.taken[0].first, older.ToBytes());
    EXPECT_EQ(fakeWindow.taken[0].second.kind, THistoryKind::Written);
    EXPECT_EQ(view.closed, 1) << "the window took it; the list has done its work";
}

TEST_F(EarlierStatesTest, TakeHandsTheChosenEntryToTheWindowAndCloses)
{
    AddEntry(1, THistoryKind::Stored, "COM5", [](TSettingsHeader& h) { h.setP(77); });
    TSettingsHeader stored = window;
    stored.setP(77);

    TEarlierStates states(history, window, fakeWindow.Hooks());
    states.SetView(&view);
    // There is no Choose call: the newest entry starts chosen, so Take acts on the only entry
    // without any comparison.
    states.TakeClick();
    ASSERT_EQ(fakeWindow.taken.size(), 1u);
    EXPECT_EQ(fakeWindow.taken[0].first, stored.ToBytes());
    EXPECT_EQ(fakeWindow.taken[0].second.port, "COM5");
    EXPECT_TRUE(fakeWindow.comparisons.empty());
    EXPECT_EQ(view.closed, 1);
}

TEST_F(EarlierStatesTest, SpeaksEnglishWhenChosen)
{
    AddEntry(1, THistoryKind::Stored, "COM5", [](TSettingsHeader& h) { h.setP(77); });
    AddEntry(2, THistoryKind::Read, "COM5", [](TSettingsHeader&) {});
    TEarlierStatesWindow hooks = fakeWindow.Hooks();
    // Language is a field of the hooks. The rows' texts, the summary and the comparison's title
    // and source all follow it.
    hooks.Language = TLanguage::English;
    TEarlierStates states(history, window, hooks);
    states.SetView(&view);
    ASSERT_EQ(view.rows.size(), 2u);
    EXPECT_EQ(view.rows[0].Kind, "read");
    EXPECT_EQ(view.rows[0].Differences, "All values equal.");
    EXPECT_EQ(view.rows[1].Kind, "stored in the EEPROM");
    EXPECT_EQ(view.summary, "History in " + AbsolutePathText(history.Folder()));
    states.Choose(1);
    states.CompareClick();
    ASSERT_EQ(fakeWindow.comparisons.size(), 1u);
    EXPECT_EQ(fakeWindow.comparisons[0].title, "Comparison with an earlier state");
    EXPECT_EQ(fakeWindow.comparisons[0].source, "State of " + view.rows[1].Time + " (COM5, stored in the EEPROM)");
}

TEST_F(EarlierStatesTest, AnEntryOfAnotherPortIsMarkedAndTakenOnlyWhenTheUserSaysSo)
{
    AddEntry(1, THistoryKind::Written, "COM3", [](TSettingsHeader& h) { h.setGain(33); });
    AddEntry(2, THistoryKind::Read, "/dev/ttyUSB0", [](TSettingsHeader& h) { h.setGain(44); });
    TSettingsHeader fromCom3 = window, fromUsb0 = window;
    fromCom3.setGain(33);
    fromUsb0.setGain(44);
    // The question names the entry's port as recorded and the window's port as the hooks give it.
    const std::string question =
        "Dieser Stand stammt von COM3, das Fenster arbeitet mit /dev/ttyUSB0: er kann die Werte eines anderen "
        "Geräts halten. Trotzdem übernehmen?";
    struct TCase {
        const char* what;
        std::string windowPort;
        std::vector<std::string> ports; // as the rows show them, newest first
        int row;                        // the row taken
        bool throughComparison;         // "Übernehmen" in the comparison instead of the list's
        bool answer;
        std::vector<std::string> questions;
        std::vector<std::string> taken;
    };
    const TCase cases[] = {
        {"the window's port, in the form the entry carries it: no question", "/dev/ttyUSB0",
         {"dev-ttyUSB0", "COM3 (anderer Port)"}, 0, false, false, {}, {fromUsb0.ToBytes()}},
        {"another port, the user says no: nothing taken, the list stays", "/dev/ttyUSB0",
         {"dev-ttyUSB0", "COM3 (anderer Port)"}, 1, false, false, {question}, {}},
        {"another port, the user says yes", "/dev/ttyUSB0", {"dev-ttyUSB0", "COM3 (anderer Port)"}, 1, false, true,
         {question}, {fromCom3.ToBytes()}},
        {"taken in the comparison: asked too", "/dev/ttyUSB0", {"dev-ttyUSB0", "COM3 (anderer Port)"}, 1, true, false,
         {question}, {}},
        {"a window without a port marks nothing and asks nothing", "", {"dev-ttyUSB0", "COM3"}, 1, false, false, {},
         {fromCom3.ToBytes()}},
    };
    for (const TCase& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        // A fresh view and window for each case, so questions and takes do not add up across
        // cases. The history is shared and stays unchanged.
        TFakeEarlierStatesView caseView;
        // confirm answers every question, and takeInComparison makes every comparison return the
        // other header.
        caseView.confirm = testCase.answer;
        TFakeWindow caseWindow;
        caseWindow.takeInComparison = true;
        TEarlierStatesWindow hooks = caseWindow.Hooks();
        // /dev/ttyUSB0 matches the entry's dev-ttyUSB0, so taking row 0 in the first case asks
        // nothing.
        hooks.Port = testCase.windowPort;
        TEarlierStates states(history, window, hooks);
        states.SetView(&caseView);
        std::vector<std::string> ports;
        for (const TEarlierStateRow& row : caseView.rows) ports.push_back(row.Port);
        EXPECT_EQ(ports, testCase.ports);
        states.Choose(testCase.row);
        // Taking through the comparison passes the same port question, and answering no there
        // takes nothing even though the comparison returned a header.
        if (testCase.throughComparison)
            states.CompareClick();
        else
            states.TakeClick();
        EXPECT_EQ(caseView.questions, testCase.questions);
        std::vector<std::string> taken;
        for (const auto& [bytes, entry] : caseWindow.taken) taken.push_back(bytes);
        EXPECT_EQ(taken, testCase.taken);
        // The list closes exactly when something was taken; a refused take keeps it open.
        EXPECT_EQ(caseView.closed, testCase.taken.empty() ? 0 : 1);
    }

    TEarlierStatesWindow hooks = fakeWindow.Hooks();
    hooks.Port = "COM5";
    hooks.Language = TLanguage::English;
    TEarlierStates states(history, window, hooks);
    states.SetView(&view);
    // In English the mark reads "(other port)" and the question is asked in English. The fixture
    // view answers false, so nothing is taken.
    EXPECT_EQ(view.rows[1].Port, "COM3 (other port)");
    states.Choose(1);
    states.TakeClick();
    EXPECT_EQ(view.questions, std::vector<std::string>{"This state comes from COM3, the window works with COM5: it may "
                                                       "hold another unit's settings. Take it all the same?"});
}

TEST(WindowHistory, ReadWriteAndStoreAddEntriesAndAStoreHoldsTheWordsTheDeviceWasLastGiven)
{
    TTemporaryFolder folder;
    // A history over its own folder with the default limit. Each command returns a warning text,
    // which is empty when the entry was kept.
    TWindowHistory history(folder.Path() / "history", DefaultHistoryLimit);
    TSettingsHeader read = WindowHeader();
    TSettingsHeader written = read;
    written.setIMax(1000);

    // Before any read or write the window cannot know what a store keeps: no entry, no warning.
    EXPECT_EQ(history.Stored("/dev/ttyUSB0"), "");
    // The store before any read or write added nothing, so the list is still empty.
    EXPECT_TRUE(history.History().List().empty());
    EXPECT_EQ(history.Read("/dev/ttyUSB0", read), "");
    EXPECT_EQ(history.Stored("/dev/ttyUSB0"), "");
    EXPECT_EQ(history.Written("/dev/ttyUSB0", written), "");
    EXPECT_EQ(history.Stored("/dev/ttyUSB0"), "");
    // Another port's words are not this port's.
    EXPECT_EQ(history.Stored("/dev/ttyUSB1"), "");

    // Listed newest first: each read or write adds its own entry, and a store after it adds a
    // Stored entry with the words of that port's last read or write.
    const std::vector<THistoryEntry> entries = history.History().List();
    struct TExpected {
        THistoryKind kind;
        std::string words;
    };
    const TExpected expected[] = {{THistoryKind::Stored, written.ToBytes()},
                                  {THistoryKind::Written, written.ToBytes()},
                                  {THistoryKind::Stored, read.ToBytes()},
                                  {THistoryKind::Read, read.ToBytes()}};
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t index = 0; index < entries.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(entries[index].kind, expected[index].kind);
        // Every entry carries the port in its stored form, not the path the commands were given.
        EXPECT_EQ(entries[index].port, "dev-ttyUSB0");
        // TDeviceHistory::Read loads an entry's header, which is compared by bytes with the words
        // each command handled.
        EXPECT_EQ(TDeviceHistory::Read(entries[index]).ToBytes(), expected[index].words);
    }
}

TEST(WindowHistory, AHistoryThatCannotBeKeptGivesOneWarningWithTheCommandsOutcome)
{
    TTemporaryFolder folder;
    // A file where the folder should be: no entry can be written, also not by root.
    WriteTextFile(folder.Path() / "history", "not a folder");
    // The history's path is an ordinary file, so neither the folder nor any entry can be created
    // there.
    TWindowHistory blocked(folder.Path() / "history", DefaultHistoryLimit);
    const std::string reason = blocked.Read("COM5", WindowHeader());
    ASSERT_FALSE(reason.empty());
    // The reason mentions the history. StatusText appends it to the command's own message as a
    // single warning, and an empty reason leaves the message unchanged.
    EXPECT_NE(reason.find("history"), std::string::npos) << reason;
    EXPECT_EQ(TWindowHistory::StatusText("Daten ausgelesen.", reason, TLanguage::German),
              "Daten ausgelesen. Warnung: Verlauf nicht fortgeschrieben (" + reason + ")");
    EXPECT_EQ(TWindowHistory::StatusText("Daten ausgelesen.", "", TLanguage::German), "Daten ausgelesen.");
    // The failed attempt left the file that was in the way untouched.
    EXPECT_EQ(ReadTextFile(folder.Path() / "history"), "not a folder");

    // A limit of 0 keeps nothing and has nothing to warn about.
    TWindowHistory none(folder.Path() / "none", 0);
    // With a limit of 0, neither a read nor a store warns, and the folder is never created.
    EXPECT_EQ(none.Read("COM5", WindowHeader()), "");
    EXPECT_EQ(none.Stored("COM5"), "");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "none"));
}
