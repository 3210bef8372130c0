// The window layer's device commands on Windows, against the device simulator on the COM
// port that scripts/test-wine.sh maps to it (SETTINGSTOOL_TEST_COM_PORT, e.g. COM5): the
// status line and the boxes in order, as on Linux.

#include "../presenter/MainWindowFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class MainWindowComTest : public MainWindowCommandFixture {
protected:
    void SetUp() override
    {
        const char* port = std::getenv("SETTINGSTOOL_TEST_COM_PORT");
        if (!port || !*port) GTEST_SKIP() << "no COM port mapped to the simulator";
        m_port = port;
    }

    std::string m_port;
};

TEST_F(MainWindowComTest, ReadWriteAndStoreOnACOMPort)
{
    OpenOn(m_port);
    header.setHeaderWord(1, uint16_t{1}); // an input mode within the limits: the read-back marks none
    header.setHeaderWord(12, uint16_t{0xABCD});
    EXPECT_EQ(Click(TCommand::WriteHeader),
              (std::vector<std::string>{"status Daten schreiben ...", "status Daten geschrieben!"}));
    header.setHeaderWord(12, uint16_t{0});
    EXPECT_EQ(Click(TCommand::ReadHeader),
              (std::vector<std::string>{"status Daten auslesen ...", "status Daten ausgelesen."}));
    EXPECT_EQ(header.getHeaderWord(12), 0xABCD);
    EXPECT_EQ(Click(TCommand::WriteToEEPROM), (std::vector<std::string>{"status Daten werden ins EEPROM gespeichert ...",
                                                                    "status Befehl gesendet!"}));
    EXPECT_FALSE(window->Device().Port().Connected());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowComTest, SearchFindsTheDeviceOnACOMPortAndTakesThePort)
{
    OpenOn("COM10");
    // The system's list also holds the machine's own serial ports, which may not open here.
    SetComPortLister([&] { return std::vector<std::string>{m_port}; });
    EXPECT_EQ(Click(TCommand::ScanComPorts), (std::vector<std::string>{"status Gerät am ComPort suchen ...",
                                                                   "status Gerät am ComPort gefunden: " + m_port}));
    EXPECT_EQ(window->Device().Port().Port(), m_port);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowComTest, APortThatCannotBeOpenedShowsTheBoxThenTheFailureText)
{
    OpenOn("COM99"); // never mapped
    EXPECT_EQ(Click(TCommand::ReadHeader),
              (std::vector<std::string>{"status Daten auslesen ...",
                                        "error box Fehler: Verbindung mit ComPort konnte nicht hergestellt werden!\n"
                                        "Port COM99 nicht gefunden. Ist der Adapter eingesteckt? Den Port unter "
                                        "\"ComPort Settings...\" wählen oder mit \"Scan\" suchen.",
                                        "status Daten auslesen ... Fehlgeschlagen!"}));
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_EQ(dialogs.errorBoxes[0].detail.rfind("Port COM99: Unable to open com port", 0), 0u)
        << dialogs.errorBoxes[0].detail;
}

} // namespace
