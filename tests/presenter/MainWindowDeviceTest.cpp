// The main window's device commands and search against the device simulator on real
// pseudo-terminals: the status line and the boxes in the order the user sees them, the
// header and the change marks afterwards, and the comparison with the device.

#include "MainWindowFixture.h"

#include "DeviceHistory.h"
#include "DeviceModes.h"
#include "DeviceSimulator.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

std::string ReplacePort(std::string in_text, const std::string& in_port)
{
    const std::string::size_type at = in_text.find("%1");
    if (at != std::string::npos) in_text.replace(at, 2, in_port);
    return in_text;
}

using MainWindowDeviceTest = MainWindowCommandFixture;

const std::string ConnectionBox = "error box Fehler: Verbindung mit ComPort konnte nicht hergestellt werden!\n";

// The box of a port that does not exist, for a port named in_port.
std::string MissingPortBox(const std::string& in_port)
{
    return ConnectionBox + "Port " + in_port
           + " nicht gefunden. Ist der Adapter eingesteckt? Den Port unter \"ComPort Settings...\" wählen oder mit "
             "\"Scan\" suchen.";
}

struct TCommandCase {
    TCommand control;
    std::vector<std::string> answering; // a device that answers
    std::vector<std::string> silent;    // a port without a device
    std::string failure;                // the status line after a port that cannot be opened
};

TEST_F(MainWindowDeviceTest, ReadWriteAndStoreShowTheirTextsAndBoxesInOrder)
{
    const std::vector<TCommandCase> cases = {
        {TCommand::ReadHeader,
         {"status Daten auslesen ...", "status Daten ausgelesen."},
         {"status Daten auslesen ...", "error box Keine Antwort vom Gerät an Port %1. Ist das Gerät eingeschaltet und "
                                       "angeschlossen, und stimmen Port und Baudrate?",
          "status Daten auslesen ... Fehlgeschlagen!"},
         "status Daten auslesen ... Fehlgeschlagen!"},
        // A write reads first: without an answer nothing is sent.
        {TCommand::WriteHeader,
         {"status Daten schreiben ...", "status Daten geschrieben!"},
         {"status Daten schreiben ...", "error box Keine Antwort vom Gerät an Port %1. Ist das Gerät eingeschaltet und "
                                        "angeschlossen, und stimmen Port und Baudrate?",
          "status Daten schreiben ... Fehlgeschlagen!"},
         "status Daten schreiben ... Fehlgeschlagen!"},
        {TCommand::WriteToEEPROM,
         {"status Daten werden ins EEPROM gespeichert ...", "status Befehl gesendet!"},
         {"status Daten werden ins EEPROM gespeichert ...", "status Befehl gesendet!"},
         "status Daten werden ins EEPROM gespeichert ... Fehlgeschlagen!"},
    };
    for (const TCommandCase& command : cases) {
        SCOPED_TRACE(CommandDesign(command.control).Name);
        {
            devsim::TOptions options;
            options.Words = {1, 1500, 0, 100, 100, 6665, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // within the limits
            devsim::TDeviceSimulator device(options);
            OpenOn(device.SlavePath(), QuickTimeouts);
            EXPECT_EQ(Click(command.control), command.answering);
            EXPECT_FALSE(window->Device().Port().Connected());
        }
        {
            devsim::TOptions options;
            options.Behaviour.Silent = true;
            devsim::TDeviceSimulator nobody(options);
            OpenOn(nobody.SlavePath(), QuickTimeouts);
            std::vector<std::string> expected = command.silent;
            for (std::string& entry : expected) entry = ReplacePort(entry, nobody.SlavePath());
            EXPECT_EQ(Click(command.control), expected);
        }
        const std::string missing = (folder.Path() / "no-such-port").string();
        OpenOn(missing, QuickTimeouts);
        dialogs.errorBoxes.clear();
        EXPECT_EQ(Click(command.control),
                  (std::vector<std::string>{command.answering[0], MissingPortBox(missing), command.failure}));
        // The port's own message and the system's text stay as the detail.
        ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
        EXPECT_EQ(dialogs.errorBoxes[0].title, "Settingstool");
        EXPECT_EQ(dialogs.errorBoxes[0].detail.rfind("Port " + missing + ": Unable to open com port (Error: 2)\n", 0), 0u)
            << dialogs.errorBoxes[0].detail;
        dialogs.errorBoxes.clear();
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

// What went wrong on the line, told apart: each device mode of the simulator and a port
// another program holds give the read their own box, naming the port, in the window's language.
TEST_F(MainWindowDeviceTest, AFailedReadSaysWhatHappenedOnWhichPortAndWhatToTry)
{
    enum TMode { Silent, ShortAnswer, HangsUp, HeldElsewhere };
    struct TModeCase {
        TMode mode;
        TLanguage language;
        std::string box; // %1: the port
    };
    const std::string cutGerman = "error box Die Übertragung mit dem Gerät an Port %1 brach ab (Antwort unvollständig "
                                  "oder Verbindung getrennt). Kabel und Stecker prüfen und erneut versuchen.";
    const std::vector<TModeCase> cases = {
        {Silent, TLanguage::English,
         "error box No answer from the device on port %1. Is the device switched on and connected, and are the port "
         "and the baud rate right?"},
        {ShortAnswer, TLanguage::German, cutGerman},
        {HangsUp, TLanguage::German, cutGerman},
        {HangsUp, TLanguage::English,
         "error box The exchange with the device on port %1 was cut off (an incomplete answer or a lost connection). "
         "Check the cable and plugs and try again."},
        // A second copy of the program holds the port as this one would.
        {HeldElsewhere, TLanguage::German,
         ConnectionBox + "Port %1 ist belegt: ein anderes Programm (oder eine zweite Kopie dieses Programms) hält ihn. "
                         "Das andere Programm schließen und erneut versuchen."},
    };
    for (const TModeCase& modeCase : cases) {
        SCOPED_TRACE(modeCase.box);
        devsim::TOptions options;
        options.Behaviour.Silent = modeCase.mode == Silent;
        options.Behaviour.AnswerBytes = modeCase.mode == ShortAnswer ? 20 : 32;
        options.Behaviour.HangUpAfter = modeCase.mode == HangsUp ? 5 : -1;
        devsim::TDeviceSimulator device(options);
        const std::string port = device.SlavePath(); // a hang-up moves the device to a new one
        OpenOn(port, QuickTimeouts);
        TComPort otherCopy("theComPort");
        if (modeCase.mode == HeldElsewhere) {
            otherCopy.SetPort(port);
            otherCopy.Open();
        }
        window->Click(modeCase.language == TLanguage::English ? TCommand::LanguageEnglish : TCommand::LanguageGerman);
        const std::vector<std::string> seen = Click(TCommand::ReadHeader);
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[1], ReplacePort(modeCase.box, port));
        EXPECT_EQ(seen[2], "status " + Text(TText::ReadFailed, modeCase.language));
        EXPECT_FALSE(window->Device().Port().Connected());
        EXPECT_EQ(window->Models().ValueListEditor.Row(0).Value, "0x0000 (0)"); // the window's words kept
    }
}

TEST_F(MainWindowDeviceTest, SearchPassesOverPortsThatFailAndSaysWhichItTried)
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
                                        "error box Kein Gerät gefunden: das System meldet keinen seriellen Port. Ist "
                                        "der Adapter eingesteckt?"}));

    // A port that cannot be opened is not the device: the search goes on and finds it after.
    SetComPortLister([&] { return std::vector<std::string>{"/dev/aaa-no-such-port", device.SlavePath()}; });
    EXPECT_EQ(Click(TCommand::ScanComPorts), (std::vector<std::string>{"status Gerät am ComPort suchen ...",
                                                                   "status Gerät am ComPort gefunden: "
                                                                       + device.SlavePath()}));

    // No device anywhere: the box names every port tried, the detail why one could not be opened.
    devsim::TOptions options;
    options.Behaviour.Silent = true;
    devsim::TDeviceSimulator nobody(options);
    SetComPortLister([&] { return std::vector<std::string>{"/dev/aaa-no-such-port", nobody.SlavePath()}; });
    dialogs.errorBoxes.clear();
    EXPECT_EQ(Click(TCommand::ScanComPorts),
              (std::vector<std::string>{"status Gerät am ComPort suchen ...", "status Fehler: Gerät nicht gefunden!",
                                        "error box Kein Gerät gefunden. Versuchte Ports: /dev/aaa-no-such-port, "
                                            + nobody.SlavePath()
                                            + ". Das Gerät einschalten und anschließen, dann erneut suchen."}));
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_EQ(dialogs.errorBoxes[0].detail.rfind("Port /dev/aaa-no-such-port: Unable to open com port (Error: 2)\n", 0),
              0u);
}

// The write cases both front ends run (FrontEndCases.h), here with what went over the line
// and into the history.
TEST_F(MainWindowDeviceTest, AWriteReadsFirstKeepsWhatTheDeviceHeldAndChecksTheReadBack)
{
    using namespace front_end_cases;
    for (const TWriteCase& write : WriteCases) {
        SCOPED_TRACE(write.name);
        devsim::TOptions options;
        options.Behaviour = BehaviourOf(write.mode);
        devsim::TDeviceSimulator device(options);
        const std::string port = device.SlavePath(); // a hang-up moves the device to a new one
        const std::filesystem::path history = folder.Path() / "history";
        std::filesystem::remove_all(history);
        if (write.historyBlocked) WriteFile(history, "not a folder");
        OpenOn(port, QuickTimeouts);
        window->Models().seIMax.TextEdited(std::to_string(WriteIMax));
        const TSettingsHeader sent = header;
        dialogs.questions.clear();
        dialogs.errorBoxes.clear();
        dialogs.questionAnswers = {write.answerYes};

        const std::vector<std::string> seen = Click(TCommand::WriteHeader);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), "status Daten schreiben ...");
        const std::string status = seen.back().substr(7);
        if (write.statusGoesOn) {
            EXPECT_EQ(status.rfind(write.status, 0), 0u) << status;
        } else {
            EXPECT_EQ(status, write.status);
        }
        ASSERT_EQ(dialogs.questions.size(), write.question ? 1u : 0u);
        if (write.question) {
            EXPECT_EQ(dialogs.questions[0].rfind(write.question, 0), 0u) << dialogs.questions[0];
        }
        ASSERT_EQ(dialogs.errorBoxes.size(), write.box ? 1u : 0u);
        if (write.box) {
            EXPECT_EQ(dialogs.errorBoxes[0].text, ReplacePort(write.box, port));
        }
        EXPECT_EQ(device.Words()[1] == WriteIMax, write.written);
        EXPECT_EQ(Word(2), WriteIMax) << "the window keeps its words";
        EXPECT_FALSE(window->Device().Port().Connected());

        // On the line: the read, and only after the history kept its answer the frame and the read-back.
        const bool sendsFrame = write.written || write.mode == TDeviceMode::IgnoresWrites;
        EXPECT_EQ(device.Received(), sendsFrame ? "IS" + sent.ToBytes() + "I" : "I");
        std::string kinds;
        std::vector<THistoryEntry> entries;
        if (!write.historyBlocked) entries = TDeviceHistory(history).List();
        for (const THistoryEntry& entry : entries) kinds += (kinds.empty() ? "" : " ") + std::string(HistoryKindName(entry.kind));
        EXPECT_EQ(kinds, write.kept);
        if (!entries.empty()) {
            EXPECT_EQ(TDeviceHistory::Read(entries.back()).ToBytes(), TSettingsHeader().ToBytes()) << "what the device held";
        }
    }
}

TEST_F(MainWindowDeviceTest, ThePortFoundIsKeptForTheNextStartAndTheTitleShowsThePortInUse)
{
    WriteFile(folder.Path() / "ComPort.ini", "[theComPort]\nPort=/dev/aaa-before\nBaudRate=19200\n");
    Open();
    EXPECT_EQ(view.caption, window->Caption() + " | Port /dev/aaa-before");
    window->Device().UseTimeouts(QuickTimeouts);
    devsim::TDeviceSimulator device;
    SetComPortLister([&] { return std::vector<std::string>{device.SlavePath()}; });
    Click(TCommand::ScanComPorts);
    EXPECT_EQ(view.caption, window->Caption() + " | Port " + device.SlavePath());

    // The next start works with the port found, with the line settings as they were.
    Open();
    EXPECT_EQ(window->Device().Port().Port(), device.SlavePath());
    EXPECT_EQ(window->Device().Port().BaudRate(), br19200);
    EXPECT_EQ(view.caption, window->Caption() + " | Port " + device.SlavePath());

    // A search that finds nothing keeps the file as it was; after a read the title says
    // where the words came from.
    window->Device().UseTimeouts(QuickTimeouts);
    devsim::TOptions options;
    options.Behaviour.Silent = true;
    devsim::TDeviceSimulator nobody(options);
    SetComPortLister([&] { return std::vector<std::string>{nobody.SlavePath()}; });
    Click(TCommand::ScanComPorts);
    EXPECT_EQ(view.caption, window->Caption() + " | Port " + nobody.SlavePath());
    window->Device().Port().SetPort(device.SlavePath());
    Click(TCommand::ReadHeader);
    EXPECT_EQ(view.caption, window->Caption() + " | Port " + device.SlavePath() + " | ausgelesen von " + device.SlavePath());
    Open();
    EXPECT_EQ(window->Device().Port().Port(), device.SlavePath());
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
    const std::string missing = (folder.Path() / "no-such-port").string();
    OpenOn(missing, QuickTimeouts);
    dialogs.comparisons.clear();
    EXPECT_EQ(Click(TCommand::CompareDevice), (std::vector<std::string>{"status Daten auslesen ...", MissingPortBox(missing),
                                                                     "status Daten auslesen ... Fehlgeschlagen!"}));
    EXPECT_TRUE(dialogs.comparisons.empty());
}

} // namespace

// The window shows what the commands' table says: while a command's exchange runs, the
// commands that use the port are disabled, the languages not; afterwards all take input again.
TEST_F(MainWindowDeviceTest, WhileACommandsExchangeRunsTheDeviceCommandsAreShownDisabled)
{
    devsim::TDeviceSimulator device;
    const TCommand deviceCommands[] = {TCommand::ComPortSettings, TCommand::ScanComPorts, TCommand::ReadHeader,
                                        TCommand::WriteHeader, TCommand::WriteToEEPROM, TCommand::CompareDevice};
    for (const TCommand clicked : {TCommand::ReadHeader, TCommand::WriteHeader, TCommand::WriteToEEPROM,
                                   TCommand::CompareDevice}) {
        SCOPED_TRACE(CommandDesign(clicked).Name);
        OpenOn(device.SlavePath(), QuickTimeouts);
        for (const TCommandDesign& command : MainWindowCommands()) EXPECT_TRUE(view.enabled[command.Name]) << command.Name;
        view.enabledWhileBusy.clear();
        Click(clicked);
        ASSERT_FALSE(view.enabledWhileBusy.empty()) << "the window never became busy";
        for (const TCommand command : deviceCommands)
            EXPECT_FALSE(view.enabledWhileBusy[CommandDesign(command).Name]) << CommandDesign(command).Name;
        EXPECT_TRUE(view.enabledWhileBusy["menuLanguageEnglish"]);
        for (const TCommandDesign& command : MainWindowCommands()) EXPECT_TRUE(view.enabled[command.Name]) << command.Name;
    }
}
