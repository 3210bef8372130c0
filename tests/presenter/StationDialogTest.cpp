// The batch commissioning dialog's model over simulated units on pseudo-terminals: the tiles
// while and after a run, the report and the history it leaves, a retry of the failed units,
// scanned and counted serial numbers, what refuses a run before anything is sent, and a close
// during a run.

#include "DeviceHistory.h"
#include "DeviceSimulator.h"
#include "FileAccess.h"
#include "TComPort.h"
#include "TemporaryFolder.h"
#include "presenter/StationDialog.h"
#include "presenter/Texts.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Sixteen words each simulated unit starts with. MakeUnits replaces word 7 for each unit, and word
// 1 is the one the tests expect to change from 1200 to the window recipe's IMax of 1500.
const devsim::TWords UnitWords = {1, 1200, 0, 10, 0, 9999, 0, 77, 1, 2, 3, 0, 0, 0, 0, 0};

// Keeps only the last state each Show call passed, except messages, which accumulate, and Close,
// which is counted so a test can see it happened once and not early.
class TFakeStationView : public TStationView {
public:
    void ShowTiles(const std::vector<TStationTile>& in_tiles) override { tiles = in_tiles; }
    void ShowCommands(bool in_choices, bool in_start, bool in_retry) override
    {
        choicesEnabled = in_choices;
        startEnabled = in_start;
        retryEnabled = in_retry;
    }
    void ShowSerialField(const std::string& in_label, const std::string& in_text, bool in_enabled) override
    {
        serialLabel = in_label;
        serialText = in_text;
        serialEnabled = in_enabled;
    }
    void ShowRecipeFile(const std::string& in_path) override { recipeFile = in_path; }
    void ShowSummary(const std::string& in_text) override { summary = in_text; }
    void ShowMessage(const std::string& in_text) override { messages.push_back(in_text); }
    void Close() override { ++closed; }

    std::vector<TStationTile> tiles;
    bool choicesEnabled = false, startEnabled = false, retryEnabled = false;
    std::string serialLabel, serialText, recipeFile, summary;
    bool serialEnabled = false;
    std::vector<std::string> messages;
    int closed = 0;
};

class StationDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window's recipe: a run that uses it writes these values, so a unit that passed holds
        // IMax 1500 afterwards.
        window.WindowHeader.setInputMode(2);
        window.WindowHeader.setIMax(1500);
        window.WindowHeader.setGain(250);
        window.WindowHeader.setDitherAmp(200);
        window.WindowHeader.setDitherFreq(400);
        window.WindowHeader.setLVDTOffset(5);
        window.LinePort = &linePort;
        window.Timeouts = {12, 10};
        window.History = &history;
        // The places lie in the temporary folder, so the choices a dialog keeps for its next
        // opening stay within this test.
        window.Places = ConfigPlacesFor(folder.Path());
    }
    // The lister's lambda captures this fixture, so it is reset before the fixture is gone.
    void TearDown() override { SetComPortLister(nullptr); }

    // n simulated units, listed as the system's ports.
    void MakeUnits(std::size_t in_count)
    {
        for (std::size_t index = 0; index < in_count; ++index) {
            devsim::TOptions options;
            options.Words = UnitWords;
            options.Words[7] = static_cast<uint16_t>(100 + index); // each unit's own LVDT offset
            units.push_back(std::make_unique<devsim::TDeviceSimulator>(options));
            ports.push_back(units.back()->SlavePath());
        }
        SetComPortLister([this] { return ports; });
    }

    std::unique_ptr<TStationDialog> Open()
    {
        auto dialog = std::make_unique<TStationDialog>(window);
        // Wake counts under wakeMutex and notifies WaitForEnd, which reads and resets the count on
        // the test thread.
        dialog->Wake = [this] {
            std::lock_guard<std::mutex> lock(wakeMutex);
            ++wakes;
            woken.notify_all();
        };
        dialog->SetView(&view);
        return dialog;
    }

    // Takes the run's reports into the tiles as a front end does when woken, until it ended.
    void WaitForEnd(TStationDialog& ref_dialog, const std::function<void()>& in_eachPoll = {})
    {
        // At most 2000 rounds, each waiting up to 20 ms, roughly 40 s in all, before the assertion
        // below fails. The count is reset before Poll, so a wake that comes during Poll ends the
        // next round's wait at once.
        for (int round = 0; ref_dialog.Running() && round < 2000; ++round) {
            {
                std::unique_lock<std::mutex> lock(wakeMutex);
                woken.wait_for(lock, 20ms, [&] { return wakes > 0; });
                wakes = 0;
            }
            ref_dialog.Poll();
            if (in_eachPoll) in_eachPoll();
        }
        ASSERT_FALSE(ref_dialog.Running());
    }

    void TickAll(TStationDialog& ref_dialog)
    {
        for (std::size_t index = 0; index < ref_dialog.Ports().size(); ++index) ref_dialog.TickPort(index, true);
    }

    std::vector<THistoryEntry> Entries() const { return history.List(); }

    TTemporaryFolder folder;
    TComPort linePort{"theComPort"};
    // history is built after folder because members are initialised in declaration order and its
    // path lies inside folder.
    TDeviceHistory history{folder.Path() / "history"};
    TStationWindow window{};
    TFakeStationView view;
    std::vector<std::unique_ptr<devsim::TDeviceSimulator>> units;
    std::vector<std::string> ports;
    std::mutex wakeMutex;
    std::condition_variable woken;
    int wakes = 0;
};

TEST_F(StationDialogTest, FourUnitsEachGetTheirTileReportAndHistoryAndOnlyTheFailedAreRetried)
{
    MakeUnits(4);
    devsim::TBehaviour ignoresWrites, silent;
    // Unit 1 answers but never changes its words, so it fails at the read-back; unit 3 never
    // answers, so it fails at the first read.
    ignoresWrites.IgnoreWrites = true; // takes "S" but keeps its words
    silent.Silent = true;
    units[1]->SetBehaviour(ignoresWrites);
    units[3]->SetBehaviour(silent);
    auto dialog = Open();
    TickAll(*dialog);
    // With field 7 kept, each unit's own 100 + index survives the run, as checked below.
    dialog->TickKeptField(7, true); // the LVDT offset stays each unit's own
    dialog->SetSerialMode(TStationSerialMode::Count);
    // Counting from A-0099 gives the four ticked ports A-0099 to A-0102 in order and leaves A-0103
    // in the field afterwards, the digits keeping their width of four.
    dialog->SetSerialText("A-0099");
    dialog->SetOperator("anna");
    dialog->SetReportFolder(PathToUtf8(folder.Path() / "reports"));
    ASSERT_EQ(view.tiles.size(), 4u);
    for (const TStationTile& tile : view.tiles) EXPECT_EQ(tile.Word, "wartet");

    dialog->StartClick();
    ASSERT_TRUE(dialog->Running()) << (view.messages.empty() ? "" : view.messages.back());
    EXPECT_FALSE(view.startEnabled);
    EXPECT_FALSE(view.choicesEnabled);
    bool sawRunning = false;
    // At least one poll has to catch a tile while it runs, showing "läuft" and a detail of its
    // step.
    WaitForEnd(*dialog, [&] {
        for (const TStationTile& tile : view.tiles)
            if (tile.State == TStationTileState::Running) sawRunning = sawRunning || (tile.Word == "läuft" && !tile.Detail.empty());
    });
    EXPECT_TRUE(sawRunning);

    ASSERT_EQ(view.tiles.size(), 4u);
    const std::vector<std::string> serials = {"A-0099", "A-0100", "A-0101", "A-0102"};
    for (std::size_t index = 0; index < 4; ++index) EXPECT_EQ(view.tiles[index].Serial, serials[index]);
    for (std::size_t index : {0u, 2u}) {
        EXPECT_EQ(view.tiles[index].State, TStationTileState::Passed);
        EXPECT_EQ(view.tiles[index].Word, "PASS");
        EXPECT_EQ(units[index]->EepromWords()[7], 100 + index); // kept its own
        EXPECT_EQ(units[index]->EepromWords()[1], 1500);
    }
    EXPECT_EQ(view.tiles[1].Word, "FAIL");
    // The detail starts with the step that failed and names the field with the value the unit
    // still holds, the 1200 of UnitWords.
    EXPECT_EQ(view.tiles[1].Detail.rfind("Zurücklesen und vergleichen: Das Gerät hält abweichend ", 0), 0u)
        << view.tiles[1].Detail;
    EXPECT_NE(view.tiles[1].Detail.find("IMax [mA] 1200 mA"), std::string::npos) << view.tiles[1].Detail;
    EXPECT_EQ(view.tiles[3].Word, "FAIL");
    // The silent unit fails in its first step, reading, and its detail names its port.
    EXPECT_EQ(view.tiles[3].Detail.rfind("Lesen: ", 0), 0u) << view.tiles[3].Detail;
    EXPECT_NE(view.tiles[3].Detail.find(ports[3]), std::string::npos) << view.tiles[3].Detail;
    // Colour and word differ between PASS and FAIL alike.
    EXPECT_NE(view.tiles[0].Background.Green, view.tiles[1].Background.Green);
    // StoreCount stays 0 for both failed units, including the one that ignores writes.
    EXPECT_EQ(units[1]->StoreCount(), 0);
    EXPECT_EQ(units[3]->StoreCount(), 0);

    EXPECT_TRUE(view.retryEnabled);
    EXPECT_TRUE(view.startEnabled);
    EXPECT_EQ(view.serialText, "A-0103"); // the next units count on
    EXPECT_NE(view.summary.find("2 von 4 Geräten bestanden. Bericht: "), std::string::npos) << view.summary;

    // The report: one record a unit.
    std::vector<std::filesystem::path> reports;
    // Exactly one .jsonl report appears in the report folder, holding one record for each of the
    // four units, two of them passed.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "reports"))
        if (entry.path().extension() == ".jsonl") reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u);
    const std::vector<TRecordedUnit> recorded = ReadRunRecords(ReadTextFile(reports[0]));
    ASSERT_EQ(recorded.size(), 4u);
    std::size_t passed = 0;
    for (const TRecordedUnit& unit : recorded) passed += unit.Passed ? 1 : 0;
    EXPECT_EQ(passed, 2u);

    // The history: every entry names its unit and the operator; the silent unit has none.
    std::set<std::string> serialsInHistory;
    for (const THistoryEntry& entry : Entries()) {
        EXPECT_EQ(entry.operatorName, "anna");
        serialsInHistory.insert(entry.serial);
    }
    // Unit 1 failed yet has an entry; only the silent unit, which never answered, is missing.
    EXPECT_EQ(serialsInHistory, (std::set<std::string>{"A-0099", "A-0100", "A-0101"}));

    // A retry works the two failed units again, on their ports with their numbers, into a
    // new report; the tiles of the units that passed keep their result.
    units[1]->SetBehaviour(devsim::TBehaviour());
    units[3]->SetBehaviour(devsim::TBehaviour());
    dialog->RetryClick();
    ASSERT_TRUE(dialog->Running());
    WaitForEnd(*dialog);
    for (const TStationTile& tile : view.tiles) EXPECT_EQ(tile.Word, "PASS") << tile.Port << " " << tile.Detail;
    EXPECT_EQ(view.tiles[1].Serial, "A-0100");
    EXPECT_EQ(view.tiles[3].Serial, "A-0102");
    // Unit 0 was not worked again: its store count is still the single one from the first run,
    // while unit 3 now has one.
    EXPECT_EQ(units[0]->StoreCount(), 1);
    EXPECT_EQ(units[3]->StoreCount(), 1);
    // With nothing failed, retry is off, and the summary counts only the two retried units.
    EXPECT_FALSE(view.retryEnabled);
    EXPECT_NE(view.summary.find("2 von 2 Geräten bestanden."), std::string::npos) << view.summary;
    EXPECT_TRUE(view.messages.empty()) << view.messages.front();

    // The choices come back when the dialog opens again.
    auto again = Open();
    for (const TStationChoice& port : again->Ports()) EXPECT_TRUE(port.Ticked);
    EXPECT_TRUE(again->KeptFields()[7].Ticked);
    EXPECT_FALSE(again->KeptFields()[6].Ticked);
    EXPECT_EQ(again->SerialMode(), TStationSerialMode::Count);
    EXPECT_EQ(view.serialText, "A-0103");
    EXPECT_EQ(again->Operator(), "anna");
}

TEST_F(StationDialogTest, AScannerGivesEachPortItsNumberInTurnAndEachUnitsTileKeepsItUntilItsNextUnit)
{
    MakeUnits(2);
    auto dialog = Open();
    TickAll(*dialog);
    dialog->SetSerialMode(TStationSerialMode::Scan);
    dialog->SetReportFolder(PathToUtf8(folder.Path()));
    EXPECT_EQ(view.serialLabel, "Seriennummer &scannen:");

    // Start is refused with a message naming the first ticked port that lacks a number.
    dialog->StartClick(); // no number yet
    EXPECT_FALSE(dialog->Running());
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], "Für Port " + ports[0] + " fehlt die Seriennummer: scannen Sie sie ein. Nichts gesendet.");

    // The number is trimmed and goes to the first ticked port without one, shown on its tile as
    // Next, and the field is emptied for the next scan.
    dialog->SerialEntered(" SN-1 ");
    EXPECT_EQ(view.tiles[0].Next, "Nächste: SN-1");
    EXPECT_EQ(view.serialText, ""); // ready for the next scan
    dialog->SerialEntered("SN-1");
    EXPECT_EQ(view.messages.back(), "Die Seriennummer SN-1 ist schon vergeben.");
    dialog->SerialEntered("SN-2");
    EXPECT_EQ(view.tiles[1].Next, "Nächste: SN-2");
    // Once each ticked port has a number, a further scan is refused and not kept.
    dialog->SerialEntered("SN-3");
    EXPECT_EQ(view.messages.back(), "Jeder gewählte Port hat schon eine Seriennummer; SN-3 wurde nicht übernommen.");

    dialog->StartClick();
    ASSERT_TRUE(dialog->Running());
    WaitForEnd(*dialog);
    EXPECT_EQ(view.tiles[0].Serial, "SN-1");
    EXPECT_EQ(view.tiles[1].Serial, "SN-2");
    EXPECT_EQ(view.tiles[0].Word, "PASS");

    // The next unit's number is scanned: the tile still shows the last result beside it.
    dialog->SerialEntered("SN-4");
    EXPECT_EQ(view.tiles[0].Word, "PASS");
    EXPECT_EQ(view.tiles[0].Serial, "SN-1");
    EXPECT_EQ(view.tiles[0].Next, "Nächste: SN-4");
    dialog->StartClick(); // port 2 has no number yet
    EXPECT_FALSE(dialog->Running());
    // The refused start sent nothing: unit 0 still has only the one store from its run.
    EXPECT_EQ(units[0]->StoreCount(), 1);
}

// Each refusal comes before any port is touched: no unit receives a byte.
TEST_F(StationDialogTest, WrongChoicesRefuseTheRunAndSendNothing)
{
    MakeUnits(1);
    const std::filesystem::path shortFile = folder.Path() / "short.hdr";
    // 31 bytes, one short of the 32 a header must have.
    WriteTextFile(shortFile, std::string(31, '\0'));
    // Outside in IMax and Gain; the LVDT offset, kept from each unit, is not checked.
    TSettingsHeader outside = window.WindowHeader;
    outside.setIMax(3001);
    outside.setGain(0);
    outside.setLVDTOffset(9999);
    const std::filesystem::path outsideFile = folder.Path() / "outside.hdr";
    WriteTextFile(outsideFile, outside.ToBytes());
    // A file where a folder is expected; only the start of its message is fixed and compared.
    const std::filesystem::path aFile = folder.Path() / "file-not-folder";
    WriteTextFile(aFile, "x");
    struct TCase {
        const char* name;
        std::function<void(TStationDialog&)> choose;
        std::string message;
    };
    const std::vector<TCase> cases = {
        {"no port", [](TStationDialog&) {}, "Kein Port gewählt: haken Sie die Ports der Geräte an."},
        {"recipe of 31 bytes",
         [&](TStationDialog& d) {
             d.UseWindowRecipe(false);
             d.SetRecipeFile(PathToUtf8(shortFile));
         },
         "Die Rezeptdatei " + AbsolutePathText(shortFile) + " ist kein Header (genau 32 Bytes). Nichts gesendet."},
        {"no recipe file", [](TStationDialog& d) { d.UseWindowRecipe(false); d.SetRecipeFile(""); }, "Keine Rezeptdatei gewählt."},
        {"count without digit",
         [](TStationDialog& d) {
             d.SetSerialMode(TStationSerialMode::Count);
             d.SetSerialText("ABC");
         },
         "Die erste Seriennummer \"ABC\" enthält keine Ziffer zum Hochzählen."},
        {"no operator", [](TStationDialog& d) { d.SetOperator("  "); }, "Kein Bediener angegeben."},
        {"recipe outside the limits",
         [&](TStationDialog& d) {
             d.UseWindowRecipe(false);
             d.SetRecipeFile(PathToUtf8(outsideFile));
         },
         "Das Rezept hat Felder außerhalb der Grenzen: IMax [mA] 3001 (0..3000), Gain 0 (100..5000). Nichts gesendet."},
        {"no report folder", [](TStationDialog& d) { d.SetReportFolder(""); }, "Kein Berichtsordner angegeben."},
        {"report folder is a file", [&](TStationDialog& d) { d.SetReportFolder(PathToUtf8(aFile)); }, "Der Bericht kann in "},
    };
    // Each case starts from a new dialog with a usable report folder, every port ticked except in
    // "no port", and field 7 kept, so only the case's own choice is wrong; a message is compared
    // by its start.
    for (const TCase& testCase : cases) {
        view.messages.clear();
        auto dialog = Open();
        dialog->SetReportFolder(PathToUtf8(folder.Path()));
        if (std::string(testCase.name) != "no port") TickAll(*dialog);
        dialog->TickKeptField(7, true); // the LVDT offset
        testCase.choose(*dialog);
        dialog->StartClick();
        EXPECT_FALSE(dialog->Running()) << testCase.name;
        ASSERT_EQ(view.messages.size(), 1u) << testCase.name;
        EXPECT_EQ(view.messages[0].rfind(testCase.message, 0), 0u) << testCase.name << ": " << view.messages[0];
    }
    // After every case the unit has received not one byte, so each refusal came before anything
    // was sent to it.
    EXPECT_EQ(units[0]->Received(), "");
}

TEST_F(StationDialogTest, ClosingDuringARunStopsEachUnitAtItsNextStepAndSaysWhichWereFinished)
{
    MakeUnits(2);
    // The first unit passes at once; the second answers slowly, so the close comes while it
    // is still in its read.
    devsim::TBehaviour slow;
    slow.DelayMs = 400;
    units[1]->SetBehaviour(slow);
    // The second timeout value is raised from 10 to 1000 here, with unit 1 set to a delay of 400
    // ms.
    window.Timeouts = {12, 1000};
    auto dialog = Open();
    TickAll(*dialog);
    dialog->SetSerialMode(TStationSerialMode::Count);
    dialog->SetSerialText("B-1");
    dialog->SetReportFolder(PathToUtf8(folder.Path()));
    dialog->StartClick();
    ASSERT_TRUE(dialog->Running());
    bool closeAsked = false;
    WaitForEnd(*dialog, [&] {
        // The close is asked only once, on the first poll that shows unit 0 passed.
        if (closeAsked || view.tiles[0].State != TStationTileState::Passed) return;
        closeAsked = true;
        dialog->CloseClick();
        EXPECT_EQ(view.closed, 0); // not before the units stopped
        EXPECT_EQ(view.summary, "Wird nach dem laufenden Schritt abgebrochen ...");
    });
    ASSERT_TRUE(closeAsked);
    // The view closes exactly once, after the run ended, and one message lists the finished unit
    // with its result and the unfinished one by its number.
    EXPECT_EQ(view.closed, 1);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], "Serienbetrieb abgebrochen.\nFertig: B-1 PASS\nNicht fertig: B-2");
    // The stopped unit's tile reads FAIL with a detail starting "Abgebrochen vor: ", and its store
    // count stays 0.
    EXPECT_EQ(view.tiles[1].Word, "FAIL");
    EXPECT_EQ(view.tiles[1].Detail.rfind("Abgebrochen vor: ", 0), 0u) << view.tiles[1].Detail;
    EXPECT_EQ(units[1]->StoreCount(), 0);
}

} // namespace
