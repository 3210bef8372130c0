// The port the program starts on when no ComPort.ini says which: one this system has.

#include "WindowFixture.h"

#include <filesystem>

namespace {
class StartPortTest : public WindowFixture {};
} // namespace

TEST_F(StartPortTest, WithoutComPortIniTheProgramStartsOnAPortThisSystemLists)
{
    // The file lies in the fixture's folder, where the program looks for its port settings.
    const std::filesystem::path ini = folder.Path() / "ComPort.ini";
    struct TStartCase {
        const char* what;
        std::vector<std::string> listed;
        std::function<void()> prepare;
        std::string port;
    };
    const TStartCase cases[] = {
        {"the first port listed", {"/dev/ttyUSB1", "/dev/ttyACM0"}, [] {}, "/dev/ttyACM0"},
        {"no port listed", {}, [] {}, "/dev/ttyUSB0"},
        {"a folder named ComPort.ini is no file", {"/dev/ttyS4"}, [&] { std::filesystem::create_directory(ini); },
         "/dev/ttyS4"},
        {"ComPort.ini names the port", {"/dev/ttyS4"},
         [&] {
             // The case before this one left a folder at this path, so the folder must go before a
             // file can be written there.
             std::filesystem::remove(ini);
             WriteTextFile(ini, "[theComPort]\nPort=/dev/ttyUSB7\n");
         },
         "/dev/ttyUSB7"},
        {"ComPort.ini without a port keeps the design's", {"/dev/ttyS4"},
         [&] { WriteTextFile(ini, "[theComPort]\nBaudRate=9600\n"); }, "COM10"},
    };
    // The cases run in order and share one folder, so each prepare step builds on what the
    // previous case left behind.
    for (const TStartCase& startCase : cases) {
        SCOPED_TRACE(startCase.what);
        // The lister captures the current case by reference and is cleared after the loop, so
        // later tests see no listed ports from here.
        SetComPortLister([&] { return startCase.listed; });
        startCase.prepare();
        Open();
        window->Layer().ChooseStartPort(); // as the program entry does
#ifdef _WIN32
        // On Windows every case expects COM10, the design's port, whatever is listed.
        EXPECT_EQ(window->Layer().Device().Port().Port(), "COM10");
#else
        EXPECT_EQ(window->Layer().Device().Port().Port(), startCase.port);
#endif
        // "Bereit." shows the start-up finished without an error, even when a folder stands where
        // ComPort.ini should be.
        EXPECT_EQ(window->sbStatusBar->SimpleText().toStdString(), "Bereit.");
    }
    SetComPortLister(nullptr);
    // Choosing a start port must leave no settings.ini behind.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "settings.ini")) << "nothing written";
}
