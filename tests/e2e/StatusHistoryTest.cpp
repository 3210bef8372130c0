// What the user sees of a device command, in order: each status text as it is painted and
// each box with the status shown behind it. The real window against the simulator.

#include "../qt/WindowFixture.h"

#include "DeviceSimulator.h"

#include <QEvent>
#include <QPushButton>

#include <chrono>
#include <vector>

namespace {

// The device's time-outs here: a silent device costs a few hundred milliseconds.
const TProtocolTimeouts Quick = {12, 10};

// A modal box runs an event loop, so what was set before it is painted before it shows.
class TRecordingDialogs : public TScriptedDialogs {
public:
    void ShowMessage(const std::string& in_text, const std::string& in_detail = {}) override
    {
        QApplication::processEvents();
        history.push_back("box: " + in_text);
        TScriptedDialogs::ShowMessage(in_text, in_detail);
    }
    void ShowErrorBox(const std::string& in_title, const std::string& in_text,
                      const std::string& in_detail = {}) override
    {
        QApplication::processEvents();
        history.push_back("error box: " + in_text);
        TScriptedDialogs::ShowErrorBox(in_title, in_text, in_detail);
    }
    std::vector<std::string> history;
};

// Records the status line's text each time it is painted with a new one.
class TPaintedStatus : public QObject {
public:
    TPaintedStatus(QLabel* in_label, std::vector<std::string>& ref_history) : m_label(in_label), m_history(ref_history)
    {
        m_label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* in_watched, QEvent* in_event) override
    {
        if (in_watched == m_label && in_event->type() == QEvent::Paint) {
            const std::string text = m_label->text().toStdString();
            if (text != m_last) m_history.push_back(m_last = text);
        }
        return false;
    }

private:
    QLabel* m_label;
    std::vector<std::string>& m_history;
    std::string m_last;
};

class StatusHistoryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetComPortLister(nullptr);
        painted.reset();
        window.reset();
    }

    void OpenOn(const std::string& in_port)
    {
        painted.reset();
        window.reset();
        header.Reset();
        window = std::make_unique<TQtMainWindow>(header, &dialogs, QString::fromStdString(folder.Path().string()));
        window->Layer().Device().Port().SetPort(in_port);
        TfrmMainProbe::UseDeviceTimeouts(*window, Quick);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
        painted = std::make_unique<TPaintedStatus>(window->sbStatusBar->findChild<QLabel*>(), dialogs.history);
        dialogs.history.clear();
    }

    // Clicks, then lets the window paint what the command left.
    std::vector<std::string> Click(QPushButton* in_button)
    {
        dialogs.history.clear();
        QTest::mouseClick(in_button, Qt::LeftButton);
        QApplication::processEvents();
        return dialogs.history;
    }

    TSettingsHeader header; // the program's, which outlives the window
    TTemporaryFolder folder;
    TRecordingDialogs dialogs;
    std::unique_ptr<TQtMainWindow> window;
    std::unique_ptr<TPaintedStatus> painted;
};

// The box of a port that cannot be opened; "%1" stands for the port.
const std::string ConnectionBox = "error box: Fehler: Verbindung mit ComPort konnte nicht hergestellt werden!\nPort %1 nicht "
                                  "gefunden. Ist der Adapter eingesteckt? Den Port unter \"ComPort Settings...\" wählen "
                                  "oder mit \"Scan\" suchen.";

std::vector<std::string> WithPort(std::vector<std::string> in_seen, const std::string& in_port)
{
    for (std::string& entry : in_seen)
        if (const std::string::size_type at = entry.find("%1"); at != std::string::npos) entry.replace(at, 2, in_port);
    return in_seen;
}

struct TCommandCase {
    const char* name;
    TCommand button;
    std::vector<std::string> answering; // a device that answers
    std::vector<std::string> silent;    // a port without a device
    std::vector<std::string> missing;   // a port that cannot be opened
};

TEST_F(StatusHistoryTest, ReadWriteAndStore)
{
    const std::vector<TCommandCase> cases = {
        {"read", TCommand::ReadHeader,
         {"Daten auslesen ...", "Daten ausgelesen."},
         {"Daten auslesen ...",
          "error box: Keine Antwort vom Gerät an Port %1. Ist das Gerät eingeschaltet und angeschlossen, und stimmen "
          "Port und Baudrate?",
          "Daten auslesen ... Fehlgeschlagen!"},
         {"Daten auslesen ...", ConnectionBox, "Daten auslesen ... Fehlgeschlagen!"}},
        // A write reads first: without an answer nothing is sent.
        {"write", TCommand::WriteHeader,
         {"Daten schreiben ...", "Daten geschrieben!"},
         {"Daten schreiben ...",
          "error box: Keine Antwort vom Gerät an Port %1. Ist das Gerät eingeschaltet und angeschlossen, und stimmen "
          "Port und Baudrate?",
          "Daten schreiben ... Fehlgeschlagen!"},
         {"Daten schreiben ...", ConnectionBox, "Daten schreiben ... Fehlgeschlagen!"}},
        {"store", TCommand::WriteToEEPROM,
         {"Daten werden ins EEPROM gespeichert ...", "Befehl gesendet!"},
         {"Daten werden ins EEPROM gespeichert ...", "Befehl gesendet!"},
         {"Daten werden ins EEPROM gespeichert ...", ConnectionBox,
          "Daten werden ins EEPROM gespeichert ... Fehlgeschlagen!"}},
    };
    for (const TCommandCase& command : cases) {
        SCOPED_TRACE(command.name);
        {
            devsim::TOptions options;
            options.Words = {1, 1500, 0, 100, 100, 6665, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // within the limits
            devsim::TDeviceSimulator device(options);
            OpenOn(device.SlavePath());
            EXPECT_EQ(Click(window->Button(command.button)), command.answering);
        }
        {
            devsim::TOptions options;
            options.Behaviour.Silent = true;
            devsim::TDeviceSimulator nobody(options);
            OpenOn(nobody.SlavePath());
            EXPECT_EQ(Click(window->Button(command.button)), WithPort(command.silent, nobody.SlavePath()));
        }
        const std::string missing = (folder.Path() / "no-such-port").string();
        OpenOn(missing);
        EXPECT_EQ(Click(window->Button(command.button)), WithPort(command.missing, missing));
    }
}

TEST_F(StatusHistoryTest, Search)
{
    devsim::TDeviceSimulator device;
    OpenOn("COM10");
    SetComPortLister([&] { return std::vector<std::string>{device.SlavePath()}; });
    EXPECT_EQ(Click(window->Button(TCommand::ScanComPorts)),
              (std::vector<std::string>{"Gerät am ComPort suchen ...", "Gerät am ComPort gefunden: " + device.SlavePath()}));

    SetComPortLister([] { return std::vector<std::string>{}; });
    EXPECT_EQ(Click(window->Button(TCommand::ScanComPorts)),
              (std::vector<std::string>{"Gerät am ComPort suchen ...", "Fehler: Gerät nicht gefunden!",
                                        "error box: Kein Gerät gefunden: das System meldet keinen seriellen Port. Ist "
                                        "der Adapter eingesteckt?"}));

    // A port that cannot be opened is passed over; the search goes on and finds the device.
    SetComPortLister([&] { return std::vector<std::string>{"/dev/aaa-no-such-port", device.SlavePath()}; });
    EXPECT_EQ(Click(window->Button(TCommand::ScanComPorts)),
              (std::vector<std::string>{"Gerät am ComPort suchen ...", "Gerät am ComPort gefunden: " + device.SlavePath()}));
}

} // namespace
