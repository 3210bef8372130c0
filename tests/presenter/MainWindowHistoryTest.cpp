// The window's device history against the simulator: what each command adds, a history
// that cannot be kept, and "Frühere Stände" taking an entry back into the window.

#include "MainWindowFixture.h"

#include "DeviceHistory.h"
#include "DeviceSimulator.h"
#include "FileAccess.h"
#include "presenter/EarlierStates.h"
#include "presenter/StationDialog.h"
#include "presenter/Texts.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

class MainWindowHistoryTest : public MainWindowCommandFixture {
protected:
    // The statuses one click showed.
    std::vector<std::string> StatusesOf(TCommand in_command)
    {
        Click(in_command);
        return Statuses();
    }

    std::filesystem::path HistoryPath() const { return folder.Path() / "history"; }
    std::vector<THistoryEntry> Entries() const { return TDeviceHistory(HistoryPath()).List(); }
    static std::string KindsOf(const std::vector<THistoryEntry>& in_entries)
    {
        std::string kinds;
        for (const THistoryEntry& entry : in_entries) kinds += std::string(kinds.empty() ? "" : " ") + HistoryKindName(entry.kind);
        return kinds;
    }
};

const devsim::TWords DeviceWords = {2, 1500, 50, 200, 300, 9999, 5, 10, 1, 2, 3, 0xABCD, 0, 0, 0, 0xFFFF};

TEST_F(MainWindowHistoryTest, ReadWriteStoreAndTheComparisonsReadEachAddTheirEntry)
{
    devsim::TOptions options;
    options.Words = DeviceWords;
    devsim::TDeviceSimulator device(options);
    OpenOn(device.SlavePath(), QuickTimeouts);

    // A store before anything was read or written: the window cannot know what the EEPROM
    // now holds, so it adds nothing and says nothing.
    EXPECT_EQ(StatusesOf(TCommand::WriteToEEPROM).back(), "Befehl gesendet!");
    EXPECT_TRUE(Entries().empty());

    EXPECT_EQ(StatusesOf(TCommand::ReadHeader).back(), "Daten ausgelesen.");
    window->Models().seIMax.TextEdited("1600");
    EXPECT_EQ(StatusesOf(TCommand::WriteHeader).back(), "Daten geschrieben!");
    const TSettingsHeader written = header;
    EXPECT_EQ(StatusesOf(TCommand::WriteToEEPROM).back(), "Befehl gesendet!");
    dialogs.comparisonAnswers = {false};
    EXPECT_EQ(StatusesOf(TCommand::CompareDevice).back(), "Daten ausgelesen.");

    // The write first keeps what the device held, then what it wrote.
    const std::vector<THistoryEntry> entries = Entries();
    ASSERT_EQ(KindsOf(entries), "read stored written read read");
    for (const THistoryEntry& entry : entries) EXPECT_EQ(entry.port, HistoryPortName(device.SlavePath()));
    // The read keeps the words as the device sent them, before the view stored word 7 again.
    EXPECT_EQ(devsim::WordsOf(TDeviceHistory::Read(entries[4])), DeviceWords);
    EXPECT_EQ(devsim::WordsOf(TDeviceHistory::Read(entries[3])), DeviceWords) << "what the write replaced";
    EXPECT_EQ(TDeviceHistory::Read(entries[2]).ToBytes(), written.ToBytes());
    EXPECT_EQ(TDeviceHistory::Read(entries[1]).ToBytes(), written.ToBytes()) << "the store keeps what was written";
    EXPECT_EQ(devsim::WordsOf(TDeviceHistory::Read(entries[0])), device.Words());

    // Failed commands add nothing.
    OpenOn((folder.Path() / "no-such-port").string(), QuickTimeouts);
    for (const TCommand command :
         {TCommand::ReadHeader, TCommand::WriteHeader, TCommand::WriteToEEPROM, TCommand::CompareDevice})
        Click(command);
    EXPECT_EQ(Entries().size(), entries.size());
}

// A read or store goes on with a warning; a write, which would replace a state kept nowhere,
// only when the user says so.
TEST_F(MainWindowHistoryTest, AHistoryThatCannotBeKeptWarnsInTheStatusLineAndAWriteAsksFirst)
{
    devsim::TOptions options;
    options.Words = DeviceWords;
    devsim::TDeviceSimulator device(options);
    // A file where the folder belongs: nothing can be added, also not by root.
    WriteFile(HistoryPath(), "not a folder");
    OpenOn(device.SlavePath(), QuickTimeouts);

    const std::vector<std::string> read = StatusesOf(TCommand::ReadHeader);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], "Daten auslesen ...");
    EXPECT_EQ(read[1].rfind("Daten ausgelesen. Warnung: Verlauf nicht fortgeschrieben (", 0), 0u) << read[1];
    EXPECT_NE(read[1].find(HistoryPath().filename().string()), std::string::npos) << read[1];
    EXPECT_EQ(Word(2), 1500) << "the read itself succeeded";
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.errorBoxes.empty());

    window->Models().seIMax.TextEdited("1600");
    device.ClearReceived();
    EXPECT_EQ(Click(TCommand::WriteHeader).back(), "status Daten schreiben abgebrochen: nichts gesendet.");
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].rfind("Der Verlauf kann nicht behalten, was das Gerät vor dem Schreiben hält (", 0), 0u)
        << dialogs.questions[0];
    EXPECT_NE(dialogs.questions[0].find(HistoryPath().filename().string()), std::string::npos) << dialogs.questions[0];
    EXPECT_EQ(device.Received(), "I") << "only the read";
    EXPECT_EQ(device.Words()[1], 1500);
    EXPECT_FALSE(window->Device().Port().Connected());

    dialogs.questionAnswers = {true};
    device.ClearReceived();
    EXPECT_EQ(StatusesOf(TCommand::WriteHeader).back().rfind("Daten geschrieben! Warnung: ", 0), 0u);
    EXPECT_EQ(device.Received(), "IS" + header.ToBytes() + "I");
    EXPECT_EQ(device.Words()[1], 1600);
    const std::string stored = StatusesOf(TCommand::WriteToEEPROM).back();
    EXPECT_EQ(stored.rfind("Befehl gesendet! Warnung: ", 0), 0u);
    EXPECT_EQ(ReadTextFile(HistoryPath()), "not a folder");

    // The outcome and the warning follow the language; the reason stays.
    const std::string reason = stored.substr(stored.find('('));
    window->Click(TCommand::LanguageEnglish);
    EXPECT_EQ(window->Models().sbStatusBar.Text(), "Command sent! Warning: the device history was not updated " + reason);
    window->Click(TCommand::LanguageGerman);
    EXPECT_EQ(window->Models().sbStatusBar.Text(), stored);
}

TEST_F(MainWindowHistoryTest, EarlierStatesComparesAndTakesAnEntryAsLoadingAFileDoes)
{
    devsim::TOptions options;
    options.Words = DeviceWords;
    devsim::TDeviceSimulator device(options);
    OpenOn(device.SlavePath(), QuickTimeouts);
    Click(TCommand::ReadHeader);
    window->Models().seIMax.TextEdited("1600");
    Click(TCommand::WriteHeader);
    // The read's "I" and the write's bytes (its read, 33 bytes, the read-back) all arrived,
    // so none comes after the clear below.
    ASSERT_TRUE(device.WaitForReceived(1 + 1 + 33 + 1, std::chrono::seconds(5)));
    const TSettingsHeader readHeader = TDeviceHistory::Read(Entries()[1]);

    // The list shows the entries against the window's words; comparing the read one shows
    // the comparison, closed without taking.
    std::vector<TEarlierStateRow> rows;
    dialogs.comparisonAnswers = {false};
    dialogs.earlierStatesAction = [&](TEarlierStates& ref_states) {
        rows = ref_states.Rows();
        ref_states.Choose(1);
        ref_states.CompareClick();
    };
    device.ClearReceived();
    const std::vector<std::string> before = Statuses();
    window->Click(TCommand::EarlierStates);
    EXPECT_EQ(dialogs.earlierStatesCount, 1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Kind, "geschrieben");
    EXPECT_FALSE(rows[0].OtherPort) << "the window's own port";
    EXPECT_EQ(rows[0].Differences, "Alle Werte gleich.");
    EXPECT_EQ(rows[1].Kind, "gelesen");
    EXPECT_EQ(rows[1].Differences, "IMax [mA] 1500 mA, LVDT on");
    ASSERT_EQ(dialogs.comparisons.size(), 1u);
    EXPECT_EQ(dialogs.comparisons[0].title, "Vergleich mit früherem Stand");
    EXPECT_EQ(dialogs.comparisons[0].other.ToBytes(), readHeader.ToBytes());
    EXPECT_EQ(Word(2), 1600);

    // Taking it: the header as loading the entry's file gives it, the view rebuilt, the
    // marks against it; nothing goes to the device and the status line stays.
    dialogs.earlierStatesAction = [](TEarlierStates& ref_states) {
        ref_states.Choose(1);
        ref_states.TakeClick();
    };
    window->Click(TCommand::EarlierStates);
    EXPECT_EQ(devsim::WordsOf(header), DeviceWords) << "the box was ticked already: word 7 stays 5";
    EXPECT_EQ(window->Models().seIMax.Text(), "1500");
    for (int row = 0; row < 16; ++row) EXPECT_FALSE(window->Models().ValueListEditor.Row(row).Marked) << row;
    EXPECT_EQ(Statuses(), before);
    EXPECT_FALSE(device.WaitForReceived(1, std::chrono::milliseconds(50)));
    EXPECT_EQ(Entries().size(), 3u) << "taking an entry is no device command";

    // With another port in the window, its entries are marked as another port's, and one is
    // not taken without the user's word (the scripted list has no view to ask).
    window->Device().Port().SetPort("COM99");
    window->Models().seIMax.TextEdited("1700");
    dialogs.earlierStatesAction = [&](TEarlierStates& ref_states) {
        rows = ref_states.Rows();
        ref_states.Choose(1);
        ref_states.TakeClick();
    };
    window->Click(TCommand::EarlierStates);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].OtherPort);
    EXPECT_EQ(rows[0].Port, FormatText(TText::EarlierStateOtherPort, {HistoryPortName(device.SlavePath())}, TLanguage::German));
    EXPECT_EQ(window->Models().seIMax.Text(), "1700");
}

// "Serienbetrieb" from the window: the units get the window's words as they stand, and the
// window's history keeps each unit's states with the unit and the operator named.
TEST_F(MainWindowHistoryTest, TheBatchCommissioningGivesTheUnitsTheWindowsWordsAndKeepsTheirStates)
{
    devsim::TOptions options;
    options.Words = DeviceWords;
    devsim::TDeviceSimulator device(options);
    OpenOn(device.SlavePath(), QuickTimeouts);
    SetComPortLister([&] { return std::vector<std::string>{device.SlavePath()}; });
    ShowHeaderWord(1, 2); // an input mode, which a fresh window lacks
    window->Models().seIMax.TextEdited("1600");
    const TSettingsHeader windowWords = header;
    std::string tile;
    dialogs.stationAction = [&](TStationDialog& ref_station) {
        ref_station.TickPort(0, true);
        ref_station.SetOperator("anna");
        ref_station.SetReportFolder(PathToUtf8(folder.Path() / "reports"));
        ref_station.StartClick();
        for (int round = 0; ref_station.Running() && round < 500; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ref_station.Poll();
        }
        tile = ref_station.Tiles().at(0).Word;
    };
    EXPECT_EQ(StatusesOf(TCommand::Station), std::vector<std::string>{});
    EXPECT_EQ(dialogs.stationCount, 1);
    EXPECT_EQ(tile, "PASS");
    EXPECT_EQ(devsim::HeaderOf(device.EepromWords()).ToBytes(), windowWords.ToBytes());
    const std::vector<THistoryEntry> entries = Entries();
    ASSERT_EQ(KindsOf(entries), "stored written read");
    for (const THistoryEntry& entry : entries) {
        EXPECT_EQ(entry.serial, HistoryPortName(device.SlavePath()));
        EXPECT_EQ(entry.operatorName, "anna");
    }
    EXPECT_EQ(TDeviceHistory::Read(entries.back()).ToBytes(), devsim::HeaderOf(DeviceWords).ToBytes());
}

} // namespace
