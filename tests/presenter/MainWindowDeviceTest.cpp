// The main window's device commands and search against the device simulator on real
// pseudo-terminals: the status line and the boxes in the order the user sees them, the
// header and the change marks afterwards, and the comparison with the device.

#include "MainWindowFixture.h"

#include "DeviceSimulator.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

using MainWindowDeviceTest = MainWindowCommandFixture;

const std::string ConnectionBox = "box Fehler: Verbindung mit ComPort konnte nicht hergestellt werden!";

struct TCommandCase {
    TCommand control;
    std::vector<std::string> answering; // a device that answers
    std::vector<std::string> silent;    // a port without a device
    std::vector<std::string> missing;   // a port that cannot be opened
};

TEST_F(MainWindowDeviceTest, ReadWriteAndStoreShowTheirTextsAndBoxesInOrder)
{
    const std::vector<TCommandCase> cases = {
        {TCommand::ReadHeader,
         {"status Daten auslesen ...", "status Daten ausgelesen."},
         {"status Daten auslesen ...", "status Daten auslesen ... Fehlgeschlagen!"},
         {"status Daten auslesen ...", ConnectionBox, "status Daten auslesen ... Fehlgeschlagen!"}},
        {TCommand::WriteHeader,
         {"status Daten schreiben ...", "status Daten geschrieben!"},
         {"status Daten schreiben ...", "status Daten geschrieben!"},
         {"status Daten schreiben ...", ConnectionBox, "status Daten schreiben ... Fehlgeschlagen!"}},
        {TCommand::WriteToEEPROM,
         {"status Daten werden ins EEPROM gespeichert ...", "status Befehl gesendet!"},
         {"status Daten werden ins EEPROM gespeichert ...", "status Befehl gesendet!"},
         {"status Daten werden ins EEPROM gespeichert ...", ConnectionBox,
          "status Daten werden ins EEPROM gespeichert ... Fehlgeschlagen!"}},
    };
    for (const TCommandCase& command : cases) {
        SCOPED_TRACE(CommandDesign(command.control).Name);
        {
            devsim::TDeviceSimulator device;
            OpenOn(device.SlavePath(), QuickTimeouts);
            EXPECT_EQ(Click(command.control), command.answering);
            EXPECT_FALSE(window->Device().Port().Connected());
        }
        {
            devsim::TOptions options;
            options.Behaviour.Silent = true;
            devsim::TDeviceSimulator nobody(options);
            OpenOn(nobody.SlavePath(), QuickTimeouts);
            EXPECT_EQ(Click(command.control), command.silent);
        }
        OpenOn((folder.Path() / "no-such-port").string(), QuickTimeouts);
        EXPECT_EQ(Click(command.control), command.missing);
        ASSERT_EQ(dialogs.messageDetails.size(), 1u);
        EXPECT_EQ(dialogs.messageDetails[0].rfind("Port " + (folder.Path() / "no-such-port").string()
                                                      + ": Unable to open com port (Error: 2)",
                                                  0),
                  0u)
            << dialogs.messageDetails[0];
        dialogs.messages.clear();
        dialogs.messageDetails.clear();
        EXPECT_TRUE(dialogs.errorBoxes.empty());
    }
}

TEST_F(MainWindowDeviceTest, SearchFindsReportsAndStopsAtAPortThatCannotBeOpened)
{
    devsim::TDeviceSimulator device;
    OpenOn("COM10", QuickTimeouts);
    SetComPortLister([&] { return std::vector<std::string>{device.SlavePath()}; });
    EXPECT_EQ(Click(TCommand::ScanComPorts), (std::vector<std::string>{"status Gerät am ComPort suchen ...",
                                                                   "status Gerät am ComPort gefunden: "
                                                                       + device.SlavePath()}));
    EXPECT_EQ(window->Device().Port().Port(), device.SlavePath());

    SetComPortLister([] { return std::vector<std::string>{}; });
    EXPECT_EQ(Click(TCommand::ScanComPorts),
              (std::vector<std::string>{"status Gerät am ComPort suchen ...", "status Fehler: Gerät nicht gefunden!",
                                        "box Fehler: Gerät nicht gefunden!"}));

    // A port that cannot be opened ends the search with one error box; the busy text stays.
    SetComPortLister([&] { return std::vector<std::string>{"/dev/aaa-no-such-port", device.SlavePath()}; });
    EXPECT_EQ(Click(TCommand::ScanComPorts), (std::vector<std::string>{"status Gerät am ComPort suchen ...",
                                                                   "error box Unable to open com port (Error: 2)"}));
    EXPECT_EQ(window->Device().Port().Port(), "/dev/aaa-no-such-port");
}

TEST_F(MainWindowDeviceTest, ReadTakesTheDeviceWordsAndMarksAgainstThem)
{
    devsim::TOptions options;
    options.Words = {2, 1500, 50, 200, 300, 9999, 5, 10, 1, 2, 3, 0xABCD, 0, 0, 0, 0xFFFF};
    devsim::TDeviceSimulator device(options);
    OpenOn(device.SlavePath(), QuickTimeouts);
    Click(TCommand::ReadHeader);
    // Word 7 is stored again as the box shows it (1); the rest as the device sent it.
    EXPECT_EQ(Word(2), 1500);
    EXPECT_EQ(Word(7), 1);
    EXPECT_EQ(Word(12), 0xABCD);
    EXPECT_EQ(window->Models().seIMax.Text(), "1500");
    EXPECT_EQ(window->Models().rgInputMode.ItemIndex(), 1);
    // Marked against what was read: the re-stored word 7, then the user's edit.
    EXPECT_TRUE(window->Models().ValueListEditor.Row(6).Marked);
    EXPECT_FALSE(window->Models().ValueListEditor.Row(1).Marked);
    window->Models().seIMax.TextEdited("1600");
    EXPECT_TRUE(window->Models().ValueListEditor.Row(1).Marked);
    EXPECT_EQ(window->Models().ValueListEditor.Row(1).ToolTip, "Referenzwert: 0x05DC (1500)");

    // Writing makes the window's words the reference: no marks are left.
    device.ClearReceived();
    Click(TCommand::WriteHeader);
    ASSERT_TRUE(device.WaitForReceived(33, std::chrono::seconds(5)));
    EXPECT_EQ(devsim::WordsOf(header), device.Words());
    for (int row = 0; row < 16; ++row) EXPECT_FALSE(window->Models().ValueListEditor.Row(row).Marked) << row;
}

TEST_F(MainWindowDeviceTest, ComparingWithTheDeviceReadsAsTheReadDoesAndTakesOnlyWhenChosen)
{
    devsim::TOptions options;
    options.Words = {1, 2000, 0, 100, 100, 6665, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0};
    devsim::TDeviceSimulator device(options);
    OpenOn(device.SlavePath(), QuickTimeouts);
    dialogs.comparisonAnswers = {false};
    EXPECT_EQ(Click(TCommand::CompareDevice),
              (std::vector<std::string>{"status Daten auslesen ...", "status Daten ausgelesen."}));
    ASSERT_EQ(dialogs.comparisons.size(), 1u);
    EXPECT_EQ(dialogs.comparisons[0].title, "Vergleich mit dem Gerät");
    EXPECT_EQ(dialogs.comparisons[0].otherName, "Gerät");
    EXPECT_EQ(devsim::WordsOf(dialogs.comparisons[0].other), options.Words);
    EXPECT_EQ(Word(2), 0);

    dialogs.comparisonAnswers = {true};
    Click(TCommand::CompareDevice);
    EXPECT_EQ(devsim::WordsOf(header), options.Words);
    EXPECT_EQ(window->Models().seIMax.Text(), "2000");

    // No device: the connection box, the read's failure text, and no comparison.
    OpenOn((folder.Path() / "no-such-port").string(), QuickTimeouts);
    dialogs.comparisons.clear();
    EXPECT_EQ(Click(TCommand::CompareDevice), (std::vector<std::string>{"status Daten auslesen ...", ConnectionBox,
                                                                     "status Daten auslesen ... Fehlgeschlagen!"}));
    EXPECT_TRUE(dialogs.comparisons.empty());
}

} // namespace
