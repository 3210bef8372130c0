// The whole window against the device simulator over real pseudo-terminals.

#include "../qt/WindowFixture.h"
#include "FrontEndCases.h"

#include "DeviceHistory.h"
#include "DeviceModes.h"
#include "DeviceSimulator.h"
#include "TUnreadTerminal.h"
#include "setup/TQtComSetupDialog.h"

#include <QComboBox>
#include <QPushButton>

#include <chrono>
#include <fstream>

using namespace std::chrono_literals;

namespace {

const devsim::TWords DeviceWords = {2, 1500, 20, 800, 300, 9999, 0, 12, 100, 200, 300, 0xABCD, 0, 0x00FF, 0xFF00, 0xFFFF};

// The device's time-outs in these tests: a 32-byte answer waits 394 ms, the 33-byte write
// frame 406 ms (the protocol's real five seconds are waited once, in the device tests).
const TProtocolTimeouts Quick = {12, 10};
// 12 ms for each of the answer's 32 bytes plus the 10 ms constant gives 394 ms, the least a read
// from a device that never answers can take; the timing checks below compare against it.
constexpr auto QuickRead = 12ms * 32 + 10ms;

// Drives the whole window: opens it on a chosen port with the short time-outs and records the
// status line at the moment each message box appears.
class DeviceCommandsTest : public WindowFixture {
protected:
    // The lister goes first: a test's lister lambda may capture that test's local simulators, and
    // it must not outlive them while the window is torn down.
    void TearDown() override
    {
        SetComPortLister(nullptr);
        WindowFixture::TearDown();
    }

    // The time-outs are set after Open() because the window they go into only exists from then on.
    void OpenOn(const std::string& in_port)
    {
        Open();
        window->Layer().Device().Port().SetPort(in_port);
        TfrmMainProbe::UseDeviceTimeouts(*window, Quick);
    }

    std::string Status() const { return window->sbStatusBar->SimpleText().toStdString(); }

    // Clicks the button and records what the status line said while a message box was open.
    void Click(QPushButton* in_button)
    {
        // Installed anew on every click, replacing the previous hook; each message box appends the
        // status it is shown over, so a test can see which text stood behind the box.
        dialogs.whileMessageShown = [this](const std::string&) { statusWhileBoxShown.push_back(Status()); };
        QTest::mouseClick(in_button, Qt::LeftButton);
    }

    // Grows across clicks; tests that click in a loop clear it per case.
    std::vector<std::string> statusWhileBoxShown;
};

// The first line of the connection failure box; tests compare it as a prefix with rfind(…, 0) ==
// 0, because more text may follow the port's reason.
const char* const ConnectionFailed = "Fehler: Verbindung mit ComPort konnte nicht hergestellt werden!";

} // namespace

// The close cases both front ends run (FrontEndCases.h).
TEST_F(DeviceCommandsTest, ClosingWithWordsNotWrittenAsksFirst)
{
    using namespace front_end_cases;
    // Each case gets a fresh simulator and a fresh dialog script, so questions and answers from
    // one case cannot leak into the next.
    for (const TCloseCase& close : CloseCases) {
        SCOPED_TRACE(close.name);
        devsim::TDeviceSimulator device;
        dialogs = TScriptedDialogs();
        // Cases without a device point the window at a path inside the test folder that does not
        // exist.
        OpenOn(close.device ? device.SlavePath() : (folder.Path() / "no-such-port").string());
        window->show();
        if (close.edited) window->Layer().Models().seIMax.TextEdited(CloseEditedIMax);
        if (close.answer) dialogs.buttonAnswers = {close.answer};
        EXPECT_EQ(window->close(), close.closed);
        ASSERT_EQ(dialogs.buttonQuestions.size(), close.answer ? 1u : 0u);
        if (close.answer)
            EXPECT_EQ(dialogs.buttonQuestions[0].Buttons,
                      std::vector<std::string>(std::begin(CloseQuestionButtons), std::end(CloseQuestionButtons)));
        // Only a close with the device present and a question answered is checked on the device:
        // its second word must then hold 2500.
        if (close.device && close.answer) EXPECT_EQ(device.Words()[1], 2500);
    }
}

TEST_F(DeviceCommandsTest, ReadShowsTheDevicesWordsAndReStoresWhatTheViewChanges)
{
    devsim::TOptions options;
    options.Words = DeviceWords;
    options.Words[6] = 5; // word 7: LVDT on, written as 5
    devsim::TDeviceSimulator simulator(options);
    OpenOn(simulator.SlavePath());

    Click(window->Button(TCommand::ReadHeader));

    EXPECT_EQ(Status(), "Daten ausgelesen.");
    EXPECT_TRUE(dialogs.messages.empty());
    // Each command closes the port again when it finishes.
    EXPECT_FALSE(window->Layer().Device().Port().Connected());
    EXPECT_EQ(Text(window->seIMax), "1500");
    EXPECT_EQ(Text(window->seGain), "800");
    EXPECT_EQ(Text(window->seDitherFreq), "400");
    EXPECT_EQ(Text(window->seD), "300");
    EXPECT_EQ(window->rgInputMode->ItemIndex(), 1);
    EXPECT_TRUE(window->cbLVDT->Checked());
    // The view re-stores word 7 (ticking the box writes 1); words 12 to 16 pass through.
    EXPECT_EQ(Word(7), 1);
    // Word(n) counts from 1: Word(6) is DeviceWords[5], passed through unchanged.
    EXPECT_EQ(Word(6), 9999);
    EXPECT_EQ(Word(12), 0xABCD);
    EXPECT_EQ(Word(16), 0xFFFF);
    // The table shows each word in hex with its decimal value: 0xABCD is 43981.
    EXPECT_EQ(TableValue(12), "0xABCD (43981)");
    // A read sends the single request byte and nothing else.
    EXPECT_EQ(simulator.Received(), "I");
}

TEST_F(DeviceCommandsTest, WriteSendsTheWindowsHeaderAndStoreSendsALoneW)
{
    devsim::TDeviceSimulator simulator;
    OpenOn(simulator.SlavePath());
    Type(window->seIMax, QStringLiteral("1234"));
    header.setHeaderWord(16, uint16_t{0x1300}); // a byte that must not be taken for XOFF

    Click(window->Button(TCommand::WriteHeader));
    EXPECT_EQ(Status(), "Daten geschrieben!");
    // Taken after the typing and the setHeaderWord call, so it holds every word the write should
    // have sent.
    const devsim::TWords expected = devsim::WordsOf(header);
    EXPECT_EQ(simulator.Words(), expected);
    // What the device held is read first, what it holds afterwards read back.
    EXPECT_EQ(simulator.Received(), "IS" + header.ToBytes() + "I");

    // Cleared so that only the store command's bytes are compared below.
    simulator.ClearReceived();
    Type(window->seOffset, QStringLiteral("7")); // edited but not written: the store sends no header
    Click(window->Button(TCommand::WriteToEEPROM));
    EXPECT_EQ(Status(), "Befehl gesendet!");
    // The status is set once the command is sent; the store only becomes visible in the simulator
    // up to two seconds later.
    ASSERT_TRUE(simulator.WaitForStores(1, 2s));
    EXPECT_EQ(simulator.Received(), "W");
    // The device still holds the written words: the seOffset edit never went out.
    EXPECT_EQ(simulator.Words(), expected);
    EXPECT_FALSE(window->Layer().Device().Port().Connected());
}

TEST_F(DeviceCommandsTest, ReadFromASilentDeviceFailsAfterTheTimeOutWithoutABox)
{
    devsim::TOptions options;
    options.Behaviour.Silent = true;
    devsim::TDeviceSimulator simulator(options);
    OpenOn(simulator.SlavePath());
    // Captured before the click, to prove a failed read leaves both the view and the header as
    // they were.
    const std::string gainBefore = Text(window->seGain);
    const uint16_t word6Before = Word(6);

    const auto start = std::chrono::steady_clock::now();
    Click(window->Button(TCommand::ReadHeader));
    // The window waited at least the whole answer time-out before giving up.
    EXPECT_GE(std::chrono::steady_clock::now() - start, QuickRead);

    EXPECT_EQ(Status(), "Daten auslesen ... Fehlgeschlagen!");
    // Only plain message boxes are checked here; none is shown.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Text(window->seGain), gainBefore);
    EXPECT_EQ(Word(6), word6Before);
    EXPECT_FALSE(window->Layer().Device().Port().Connected());
}

TEST_F(DeviceCommandsTest, APortThatCannotBeOpenedShowsTheBoxThenTheFailureText)
{
    // busy is the status expected while the box is open, failure the one after it closes.
    struct TCommandCase {
        TCommand button;
        const char* busy;
        const char* failure;
    };
    const TCommandCase cases[] = {
        {TCommand::ReadHeader, "Daten auslesen ...", "Daten auslesen ... Fehlgeschlagen!"},
        {TCommand::WriteHeader, "Daten schreiben ...", "Daten schreiben ... Fehlgeschlagen!"},
        {TCommand::WriteToEEPROM, "Daten werden ins EEPROM gespeichert ...",
         "Daten werden ins EEPROM gespeichert ... Fehlgeschlagen!"},
    };
    const std::string missing = (folder.Path() / "no-such-port").string();
    OpenOn(missing);
    for (const TCommandCase& command : cases) {
        // Both records are reset per command so each case sees only its own box and statuses.
        dialogs.errorBoxes.clear();
        statusWhileBoxShown.clear();
        Click(window->Button(command.button));
        ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
        // The second line names the port and, for a missing one, the reason "nicht gefunden".
        EXPECT_EQ(dialogs.errorBoxes[0].text.rfind(std::string(ConnectionFailed) + "\nPort " + missing + " nicht gefunden.", 0), 0u)
            << dialogs.errorBoxes[0].text;
        EXPECT_EQ(dialogs.errorBoxes[0].detail,
                  "Port " + missing + ": Unable to open com port (Error: 2)\nNo such file or directory");
        // Exactly one status while the box was open, the busy text: the failure text appears only
        // after the box is closed.
        EXPECT_EQ(statusWhileBoxShown, std::vector<std::string>{command.busy});
        EXPECT_EQ(Status(), command.failure);
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST_F(DeviceCommandsTest, TheConnectionBoxSaysWhyAndGivesTheSystemsReasonInItsDetail)
{
    // The technician can tell one cause from another, and the system's own words follow.
    WriteTextFile(folder.Path() / "not-a-port", "a plain file");
    struct TReasonCase {
        std::string port;
        const char* reason;
        const char* detail;
    };
    // A regular file opens but cannot be set up as a terminal, so the system reports errno 25
    // (ENOTTY) instead of 2.
    const TReasonCase cases[] = {
        {(folder.Path() / "no-such-port").string(), " nicht gefunden.",
         ": Unable to open com port (Error: 2)\nNo such file or directory"},
        {(folder.Path() / "not-a-port").string(), " konnte nicht geöffnet oder eingestellt werden.",
         ": Unable to open com port (Error: 25)\nInappropriate ioctl for device"},
    };
    // Plain Open() with the default time-outs: the port cannot be opened in either case, so no
    // answer is ever waited for.
    Open();
    for (const TReasonCase& reason : cases) {
        window->Layer().Device().Port().SetPort(reason.port);
        dialogs.errorBoxes.clear();
        Click(window->Button(TCommand::ReadHeader));
        ASSERT_EQ(dialogs.errorBoxes.size(), 1u) << reason.port;
        EXPECT_EQ(dialogs.errorBoxes[0].text.rfind(std::string(ConnectionFailed) + "\nPort " + reason.port + reason.reason, 0),
                  0u)
            << dialogs.errorBoxes[0].text;
        EXPECT_EQ(dialogs.errorBoxes[0].detail, "Port " + reason.port + reason.detail);
    }
}

TEST_F(DeviceCommandsTest, AHangUpMidAnswerFailsCleanlyAndTheNextReadOpensAfresh)
{
    // The window is given this symlink, not the terminal; the simulator re-points it when it comes
    // back after the hang-up.
    const std::string link = (folder.Path() / "ttyDevice").string();
    devsim::TOptions options;
    options.Words = DeviceWords;
    options.LinkPath = link;
    options.Behaviour.HangUpAfter = 10;
    devsim::TDeviceSimulator simulator(options);
    // Kept to tell the terminal before the hang-up from the one the link points to afterwards.
    const std::string firstTerminal = simulator.SlavePath();
    OpenOn(link);

    Click(window->Button(TCommand::ReadHeader));
    // Not a connection that could not be made: the answer was cut.
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    // A different box from the connection failure: the port opened, and the answer broke off.
    EXPECT_EQ(dialogs.errorBoxes[0].text.rfind("Die Übertragung mit dem Gerät an Port " + link + " brach ab", 0), 0u)
        << dialogs.errorBoxes[0].text;
    // The cut read surfaces as errno 5 (EIO) from the read call.
    EXPECT_EQ(dialogs.errorBoxes[0].detail, "Port " + link + ": ReadFile function failed (Error: 5)\nInput/output error");
    EXPECT_EQ(Status(), "Daten auslesen ... Fehlgeschlagen!");
    EXPECT_FALSE(window->Layer().Device().Port().Connected()) << "the dead port was kept open";
    // Word 2 is still 0, as before the read, so none of the partial answer reached the header.
    EXPECT_EQ(Word(2), 0) << "a cut answer changed the header";

    // The device comes back behind the same name, as an adapter plugged in again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            std::error_code error;
            // The error_code overload returns an empty path instead of throwing while the link is
            // being replaced.
            const std::string target = std::filesystem::read_symlink(link, error).string();
            // Done only once the link names a new terminal and that terminal is the simulator's
            // current one; the wait gives up after 2000 ms.
            return target != firstTerminal && target == simulator.SlavePath();
        },
        2000));
    dialogs.errorBoxes.clear();
    // The same link name now leads to the new terminal, and a fresh open reads all words.
    Click(window->Button(TCommand::ReadHeader));
    EXPECT_EQ(Status(), "Daten ausgelesen.");
    EXPECT_TRUE(dialogs.errorBoxes.empty());
    EXPECT_EQ(Word(2), 1500);
}

TEST_F(DeviceCommandsTest, AWriteWhoseRequestsCannotGoOutReportsFailureAndClosesThePort)
{
    // A peer that never reads, its buffers filled beforehand: nothing can go out, as with CTS
    // never asserted. The command finds the port open; its first read, whose request cannot
    // go out, waits the device's time-out (not the port's 100 ms) and sends nothing more.
    const TUnreadTerminal terminal;
    OpenOn(terminal.SlavePath());
    // With no per-byte part, every write gives up after a flat 100 ms.
    window->Layer().Device().Port().Timeouts.SetWriteTotalMultiplier(0);
    window->Layer().Device().Port().Timeouts.SetWriteTotalConstant(100);
    // Opened by the test itself so that the command finds the port already connected.
    window->Layer().Device().Port().Open();
    // 1 << 20 is 1,048,576 bytes, enough to fill the unread peer's buffers; the write stops at its
    // 100 ms time-out.
    window->Layer().Device().Port().WriteStr(std::string(1 << 20, 'x'));

    const auto start = std::chrono::steady_clock::now();
    Click(window->Button(TCommand::WriteHeader));
    // Elapsed time at least QuickRead shows the device's answer time-out was waited, not just the
    // port's 100 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, QuickRead);
    EXPECT_EQ(Status(), "Daten schreiben ... Fehlgeschlagen!");
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    // The box is the no-answer one, not a connection failure, since the port itself opened.
    EXPECT_EQ(dialogs.errorBoxes[0].text.rfind("Keine Antwort vom Gerät an Port " + terminal.SlavePath(), 0), 0u)
        << dialogs.errorBoxes[0].text;
    EXPECT_FALSE(window->Layer().Device().Port().Connected());
}

// The write cases both front ends run (FrontEndCases.h), through the window's button and
// dialogs.
TEST_F(DeviceCommandsTest, AWriteReadsFirstAndSaysWhatTheReadBackShowed)
{
    using namespace front_end_cases;
    for (const TWriteCase& write : WriteCases) {
        SCOPED_TRACE(write.name);
        devsim::TOptions options;
        options.Behaviour = BehaviourOf(write.mode);
        devsim::TDeviceSimulator simulator(options);
        const std::string port = simulator.SlavePath(); // a hang-up moves the device to a new one
        const std::filesystem::path history = folder.Path() / "history";
        // Each case starts without a history folder; a blocked case puts a plain file at that path
        // so no folder can be created there.
        std::filesystem::remove_all(history);
        if (write.historyBlocked) WriteTextFile(history, "not a folder");
        OpenOn(port);
        Type(window->seIMax, QString::number(WriteIMax));
        // Reset after the typing so only the write's questions are recorded; the one scripted
        // answer serves the read-back question if one is asked.
        dialogs = TScriptedDialogs();
        dialogs.questionAnswers = {write.answerYes};

        Click(window->Button(TCommand::WriteHeader));
        // Some status texts carry a variable tail, so only their start is compared.
        if (write.statusGoesOn) {
            EXPECT_EQ(Status().rfind(write.status, 0), 0u) << Status();
        } else {
            EXPECT_EQ(Status(), write.status);
        }
        ASSERT_EQ(dialogs.questions.size(), write.question ? 1u : 0u);
        if (write.question) {
            EXPECT_EQ(dialogs.questions[0].rfind(write.question, 0), 0u) << dialogs.questions[0];
        }
        ASSERT_EQ(dialogs.errorBoxes.size(), write.box ? 1u : 0u);
        if (write.box) {
            std::string box = write.box;
            // Box texts hold "%1" where the port goes; it is filled with the terminal captured
            // before the write, which a hang-up would change.
            box.replace(box.find("%1"), 2, port);
            EXPECT_EQ(dialogs.errorBoxes[0].text, box);
        }
        // The simulator's second word equals WriteIMax exactly when the write reached the device.
        EXPECT_EQ(simulator.Words()[1] == WriteIMax, write.written);
        EXPECT_EQ(Text(window->seIMax), std::to_string(WriteIMax)) << "the window keeps its words";
        std::string kinds;
        if (!write.historyBlocked) {
            // The history is listed in order and its kind names joined with single spaces; a
            // blocked history leaves the string empty for comparison with write.kept.
            for (const THistoryEntry& entry : TDeviceHistory(history).List())
                kinds += (kinds.empty() ? "" : " ") + std::string(HistoryKindName(entry.kind));
        }
        EXPECT_EQ(kinds, write.kept);
    }
}

TEST_F(DeviceCommandsTest, ScanFindsTheDeviceOnTheSecondPortAndReadUsesIt)
{
    devsim::TOptions silent;
    silent.Behaviour.Silent = true;
    devsim::TDeviceSimulator nobody(silent);
    devsim::TOptions answering;
    answering.Words = DeviceWords;
    devsim::TDeviceSimulator device(answering);
    // Named so that the silent one sorts first.
    const std::string first = (folder.Path() / "a-port").string();
    const std::string second = (folder.Path() / "b-port").string();
    // Symlinks give both terminals names inside the test folder whose order is known in advance.
    std::filesystem::create_symlink(nobody.SlavePath(), first);
    std::filesystem::create_symlink(device.SlavePath(), second);
    // The lister hands the ports out with b-port first; by name a-port sorts first, and it must be
    // passed over as silent.
    SetComPortLister([&] { return std::vector<std::string>{second, first}; });
    // COM10 names nothing on this system, so only the scan can lead the window to the device.
    OpenOn("COM10");
    // Written after the window opened, with the port alone; the scan must rewrite it with the
    // found port and every setting.
    WriteTextFile(folder.Path() / "ComPort.ini", "[theComPort]\nPort=COM10\n");

    Click(window->Button(TCommand::ScanComPorts));
    EXPECT_EQ(Status(), "Gerät am ComPort gefunden: " + second);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(window->Layer().Device().Port().Port(), second);
    EXPECT_FALSE(window->Layer().Device().Port().Connected());
    // Word 2 is still 0, so the scan's read did not reach the header.
    EXPECT_EQ(Word(2), 0) << "the scan must not touch the window's header";
    // Kept for the next start, as the port settings dialog keeps a port chosen there.
    EXPECT_EQ(ReadTextFile(folder.Path() / "ComPort.ini"),
              "[theComPort]\nPort=" + second
                  + "\nBaudRate=38400\nStopBits=1\nDataBits=8\nParity=None\nFlowControl=Hardware\n");

    // The read goes to the port the scan chose, and fills in the device's words.
    Click(window->Button(TCommand::ReadHeader));
    EXPECT_EQ(Status(), "Daten ausgelesen.");
    EXPECT_EQ(Word(2), 1500);
}

TEST_F(DeviceCommandsTest, ScanWithoutPortsOrPastAPortThatCannotBeOpened)
{
    OpenOn("COM10");
    // An empty list makes the scan fail at once with the "no port" box.
    SetComPortLister([] { return std::vector<std::string>{}; });
    Click(window->Button(TCommand::ScanComPorts));
    EXPECT_EQ(Status(), "Fehler: Gerät nicht gefunden!");
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_EQ(dialogs.errorBoxes[0].title, ApplicationTitle());
    EXPECT_EQ(dialogs.errorBoxes[0].text.rfind("Kein Gerät gefunden: das System meldet keinen seriellen Port.", 0), 0u);
    // A failed scan leaves the configured port as it was.
    EXPECT_EQ(window->Layer().Device().Port().Port(), "COM10");

    // A port that cannot be opened is passed over: the device after it is found.
    devsim::TDeviceSimulator device;
    // Sorts before the simulator's /dev/pts/N.
    const std::string missing = "/dev/aaa-no-such-port";
    // The missing port is listed after the device, yet by name it comes first and is tried first.
    SetComPortLister([&] { return std::vector<std::string>{device.SlavePath(), missing}; });
    dialogs.errorBoxes.clear();
    Click(window->Button(TCommand::ScanComPorts));
    EXPECT_TRUE(dialogs.errorBoxes.empty());
    EXPECT_EQ(Status(), "Gerät am ComPort gefunden: " + device.SlavePath());
    EXPECT_EQ(window->Layer().Device().Port().Port(), device.SlavePath());
    EXPECT_FALSE(window->Layer().Device().Port().Connected());
    // The device received exactly one request, the scan's probe read, and its port was closed
    // again.
    EXPECT_EQ(device.Received(), "I");
}

TEST_F(DeviceCommandsTest, SaveAndLoadRoundTripThroughTheFileMenu)
{
    Open();
    Type(window->seIMax, QStringLiteral("2500"));
    // 0x0D0A is a CR followed by an LF; it must come back unchanged, so the file holds raw bytes
    // rather than text with line endings rewritten.
    header.setHeaderWord(14, uint16_t{0x0D0A});
    header.setInputMode(1); // every field within the limits: the load says nothing
    // Every header byte, used to check both the saved file and the header after loading.
    const std::string saved = header.ToBytes();
    const QString fileName = QString::fromStdString((folder.Path() / "copy.hdr").string());

    dialogs.fileNameAnswers = {fileName.toStdString()};
    window->Action(TCommand::SaveAs)->trigger();
    ASSERT_EQ(dialogs.filePrompts.size(), 1u);
    EXPECT_EQ(dialogs.filePrompts[0].kind, TFilePromptKind::Save);
    EXPECT_EQ(dialogs.filePrompts[0].title, "Datei auswählen ...");
    EXPECT_EQ(dialogs.filePrompts[0].filter, "Daten (*.hdr)|*.hdr");
    EXPECT_EQ(dialogs.filePrompts[0].defaultExtension, ".hdr");
    EXPECT_EQ(ReadTextFile(fileName.toStdString()), saved);
    EXPECT_EQ(Status(), "Gespeichert: " + fileName.toStdString());

    Type(window->seIMax, QStringLiteral("100"));
    // A nullopt answer is a cancelled file dialog.
    dialogs.fileNameAnswers = {std::nullopt}; // cancelled: nothing happens
    window->Action(TCommand::Load)->trigger();
    EXPECT_EQ(Text(window->seIMax), "100");

    dialogs.fileNameAnswers = {fileName.toStdString()};
    window->Action(TCommand::Load)->trigger();
    EXPECT_EQ(dialogs.filePrompts.back().kind, TFilePromptKind::Open);
    EXPECT_EQ(dialogs.filePrompts.back().title, "Dateinamen wählen ...");
    EXPECT_EQ(Text(window->seIMax), "2500");
    EXPECT_EQ(TableValue(14), "0x0D0A (3338)");
    // All bytes are restored, including word 2, which was typed over as 100.
    EXPECT_EQ(header.ToBytes(), saved);
    EXPECT_EQ(Status(), "Geladen: " + fileName.toStdString());
    EXPECT_TRUE(dialogs.errorBoxes.empty());
}

TEST_F(DeviceCommandsTest, LoadingAMissingFileShowsTheErrorBoxAndKeepsTheView)
{
    Open();
    Type(window->seIMax, QStringLiteral("2500"));
    const std::string missing = (folder.Path() / "missing.hdr").string();
    dialogs.fileNameAnswers = {missing};
    window->Action(TCommand::Load)->trigger();
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_EQ(dialogs.errorBoxes[0].text,
              "Datei " + missing + " kann nicht geöffnet werden. No such file or directory.");
    EXPECT_EQ(Text(window->seIMax), "2500");
    // The typed 2500 reached header word 2, and the failed load left it there.
    EXPECT_EQ(Word(2), 2500);
}

TEST_F(DeviceCommandsTest, PortSettingsAreStoredAfterOkAndAfterCancel)
{
    Open();
    const std::filesystem::path ini = folder.Path() / "ComPort.ini";
    SetComPortLister([] { return std::vector<std::string>{"COM3", "COM1"}; });

    struct TDialogCase {
        const char* name;
        std::function<void(TQtComSetupDialog&)> user;
        const char* expectedFile;
    };
    // The cases run in order on the same port: the second starts on COM10 because the first was
    // cancelled, and the third keeps the second's parity and flow control.
    const TDialogCase cases[] = {
        {"Cancel: the settings in force are stored, the unlisted COM10 among them",
         [](TQtComSetupDialog& dialog) {
             dialog.cbBaudRate->setCurrentText(QStringLiteral("9600"));
             QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
         },
         "[theComPort]\nPort=COM10\nBaudRate=38400\nStopBits=1\nDataBits=8\nParity=None\nFlowControl=Hardware\n"},
        {"OK without choosing a port keeps the unlisted port instead of an empty name",
         [](TQtComSetupDialog& dialog) {
             EXPECT_EQ(dialog.cbPort->currentText().toStdString(), "COM10");
             dialog.cbBaudRate->setCurrentText(QStringLiteral("57600"));
             dialog.cbParity->setCurrentText(QStringLiteral("Even"));
             dialog.cbFlowControl->setCurrentText(QStringLiteral("None"));
             QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
         },
         "[theComPort]\nPort=COM10\nBaudRate=57600\nStopBits=1\nDataBits=8\nParity=Even\nFlowControl=None\n"},
        {"OK with a listed port and a custom baud rate",
         [](TQtComSetupDialog& dialog) {
             ASSERT_EQ(dialog.cbPort->itemText(0).toStdString(), "COM1");
             dialog.cbPort->setCurrentText(QStringLiteral("COM3"));
             dialog.cbBaudRate->setCurrentText(QStringLiteral("Custom"));
             dialog.cbStopBits->setCurrentText(QStringLiteral("2"));
             dialog.cbDataBits->setCurrentText(QStringLiteral("7"));
             QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
         },
         "[theComPort]\nPort=COM3\nBaudRate=Custom\nStopBits=2\nDataBits=7\nParity=Even\nFlowControl=None\n"
         "CustomBaudRate=9600\n"},
    };
    for (const TDialogCase& testCase : cases) {
        // A real setup dialog, built on the window's port; its choices are applied only when it
        // was accepted.
        dialogs.setupDialogAction = [&](TComPort& ref_port) {
            TQtComSetupDialog dialog(ref_port, TLanguage::German, window.get());
            dialog.show();
            testCase.user(dialog);
            if (dialog.result() == QDialog::Accepted) dialog.ApplyChoices();
        };
        QTest::mouseClick(window->Button(TCommand::ComPortSettings), Qt::LeftButton);
        EXPECT_EQ(ReadTextFile(ini), testCase.expectedFile) << testCase.name;
    }
    // The third case's choices are the ones left in force.
    EXPECT_EQ(window->Layer().Device().Port().Port(), "COM3");
    EXPECT_EQ(window->Layer().Device().Port().BaudRate(), brCustom);
}

TEST_F(DeviceCommandsTest, TheHomepageLabelOpensTheAddressAndAFailureShowsNothing)
{
    Open();
    // The label opens the address whether or not the browser could be started.
    for (const bool browserOpened : {true, false}) {
        dialogs.openedUrls.clear();
        dialogs.openUrlResult = browserOpened;
        QTest::mouseClick(window->lbLinkHomepage, Qt::LeftButton);
        EXPECT_EQ(dialogs.openedUrls, std::vector<std::string>{SETTINGSTOOL_HOMEPAGE});
    }
    // A failed open shows neither kind of box.
    EXPECT_TRUE(dialogs.errorBoxes.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DeviceCommandsTest, PortSettingsThatCannotBeStoredShowTheErrorBoxAndStayApplied)
{
    // A plain file where the settings folder should be makes ComPort.ini impossible to write.
    WriteTextFile(folder.Path() / "plain", "a file, not a folder");
    // The third argument is the settings folder, here the plain file.
    window = std::make_unique<TQtMainWindow>(header, &dialogs, QString::fromStdString((folder.Path() / "plain").string()));
    // Changes the port without a dialog, as if OK had been pressed with 57600.
    dialogs.setupDialogAction = [](TComPort& ref_port) { ref_port.SetBaudRate(br57600); };
    QTest::mouseClick(window->Button(TCommand::ComPortSettings), Qt::LeftButton);
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    // The box names the file, which may lie in a folder the user never chose.
    EXPECT_EQ(dialogs.errorBoxes[0].text,
              "Failed to store settings (" + (folder.Path() / "plain" / "ComPort.ini").string() + ")");
    // The new baud rate stays in force even though it could not be stored.
    EXPECT_EQ(window->Layer().Device().Port().BaudRate(), br57600);
}
