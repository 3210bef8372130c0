// A port name that is not UTF-8 survives the port settings dialog: ComPort.ini loaded, the
// dialog closed with OK and nothing chosen, stored again, gives the same file byte for byte.

#include "TComPort.h"
#include "TemporaryFolder.h"
#include "setup/TQtComSetupDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Closes the dialog that is about to open with its OK button, as the user does.
void PressOkOnNextDialog()
{
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TQtComSetupDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->btnOK->click();
    });
}

} // namespace

TEST(PortNameBytes, OkWithoutAChoiceStoresThePortNameByteForByte)
{
    // Latin-1 bytes as an old Windows ComPort.ini or a device node may carry them; the two
    // listed names differ only in bytes that are not UTF-8, so as texts they are the same.
    const std::string latin1 = "/dev/tty\xE4USB0";
    const std::string other = "/dev/tty\xF6USB0";
    struct TCase {
        const char* what;
        std::string port;
        std::vector<std::string> listed;
    };
    const TCase cases[] = {
        {"not listed, kept", latin1, {"/dev/ttyS0"}},
        {"listed", latin1, {"/dev/ttyS0", latin1}},
        {"listed after a name of the same text", other, {latin1, other}},
        {"UTF-8", "/dev/ttyÄUSB0", {"/dev/ttyÄUSB0"}},
    };
    for (const TCase& portCase : cases) {
        SCOPED_TRACE(portCase.what);
        SetComPortLister([&] { return portCase.listed; });
        TTemporaryFolder folder;
        const std::string iniFile = (folder.Path() / "ComPort.ini").string();
        {
            TComPort written("theComPort");
            written.SetPort(portCase.port);
            written.StoreSettings(stIniFile, iniFile);
        }
        const std::string before = ReadTextFile(iniFile);
        ASSERT_NE(before.find(portCase.port), std::string::npos);

        TComPort port("theComPort");
        port.LoadSettings(stIniFile, iniFile);
        PressOkOnNextDialog();
        ShowComSetupDialog(nullptr, port, TLanguage::German);
        EXPECT_EQ(port.Port(), portCase.port);
        port.StoreSettings(stIniFile, iniFile);
        EXPECT_EQ(ReadTextFile(iniFile), before);
    }
    SetComPortLister(nullptr);
}
