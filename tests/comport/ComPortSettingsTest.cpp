// The basic settings in ComPort.ini: the texts, their fallbacks, and what the file keeps.

#include "DevicePortDefaults.h"
#include "TComPort.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Holds the four flow-control fields that the FlowControl key summarises, so a case can compare
// them in one EXPECT_EQ; DTR and DSR are left out because a load leaves them alone.
struct TFlowFlags {
    TRTSFlowControl rts;
    bool cts;
    bool xonIn;
    bool xonOut;
    bool operator==(const TFlowFlags& in_other) const
    {
        return rts == in_other.rts && cts == in_other.cts && xonIn == in_other.xonIn && xonOut == in_other.xonOut;
    }
};

// Copies the flags in the order RTS, CTS, XON in, XON out, the same order every TFlowFlags literal
// below uses.
TFlowFlags FlowOf(const TComPort& in_port)
{
    const TComFlowControl& flow = in_port.FlowControl;
    return {flow.ControlRTS, flow.OutCTSFlow, flow.XonXoffIn, flow.XonXoffOut};
}

// The key names of a file, in order.
std::vector<std::string> KeysOf(const std::string& in_text)
{
    std::vector<std::string> keys;
    std::istringstream lines(in_text);
    for (std::string line; std::getline(lines, line);)
        if (const auto equals = line.find('='); equals != std::string::npos) keys.push_back(line.substr(0, equals));
    return keys;
}

// Each test gets a fresh temporary folder and a port named theComPort with the device defaults:
// COM10, 38400, eight data bits, one stop bit, no parity and hardware flow control.
class ComPortSettings : public ::testing::Test {
protected:
    ComPortSettings() { SetDevicePortDefaults(port); }

    // Replaces the whole file with the section under a [theComPort] header, then loads it; any key
    // the text leaves out keeps the port's current value.
    void Load(const std::string& in_section)
    {
        WriteTextFile(fileName, "[theComPort]\n" + in_section);
        port.LoadSettings(stIniFile, fileName);
    }

    TTemporaryFolder folder;
    // Built after folder, which is declared first, so the folder's path exists to build from.
    std::string fileName = (folder.Path() / "ComPort.ini").string();
    TComPort port{"theComPort"};
};

} // namespace

TEST_F(ComPortSettings, AMissingFileOrKeyChangesNothing)
{
    // The no-file case must come first, because later passes write the file and it would then
    // exist.
    for (const std::string& text : {std::string("<no file>"), std::string("[theComPort]\n"), std::string("[other]\nPort=COM1\n")}) {
        if (text != "<no file>") WriteTextFile(fileName, text);
        port.LoadSettings(stIniFile, fileName);
        EXPECT_EQ(port.Port(), "COM10") << text;
        EXPECT_EQ(port.BaudRate(), br38400);
        EXPECT_EQ(port.DataBits(), dbEight);
        EXPECT_EQ(port.StopBits(), sbOneStopBit);
        EXPECT_EQ(port.Parity.Bits, prNone);
        EXPECT_EQ(FlowOf(port), (TFlowFlags{rtsHandshake, true, false, false}));
    }
}

// A custom rate that is no rate would open the port at another one: the load is refused,
// naming the line, and changes nothing.
TEST_F(ComPortSettings, ACustomRateThatIsNoRateIsRefusedNamingTheLine)
{
    // Negative, zero, non-numeric, fractional, empty and wordy values all fail, and each message
    // quotes the key and the value as written.
    for (const char* value : {"-5", "0", "abc", "12.5", "", "many"}) {
        try {
            Load(std::string("Port=COM3\nBaudRate=Custom\nCustomBaudRate=") + value + "\n");
            ADD_FAILURE() << "loaded " << value;
        } catch (const EComPort& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Failed to load settings: the line CustomBaudRate=") + value +
                                                     " in [theComPort] is no rate in bits per second (a whole number above 0)");
        }
        // The Port=COM3 line above the bad rate did not take effect either: a refused load applies
        // nothing from the section.
        EXPECT_EQ(port.Port(), "COM10") << value;
        EXPECT_EQ(port.BaudRate(), br38400) << value;
    }
    // A valid custom rate loads, and BitsPerSecond then gives that number rather than a fixed
    // rate.
    Load("BaudRate=Custom\nCustomBaudRate=250000\n");
    EXPECT_EQ(port.BitsPerSecond(), 250000);
}

TEST_F(ComPortSettings, BaudRateTextsAndTheirFallback)
{
    struct Case { const char* section; TBaudRate rate; int32_t custom; };
    // A text that names no rate, such as "57 600", "fast" or an empty value, falls back to 9600
    // instead of keeping 38400. "custom" in any case with no CustomBaudRate line sets the custom
    // rate to 9600. A CustomBaudRate line counts only when the rate is Custom, so with 256000 the
    // custom rate stays 1234.
    const Case cases[] = {
        {"BaudRate=57600\n", br57600, 1234},
        {"BaudRate=57 600\n", br9600, 1234},
        {"BaudRate=fast\n", br9600, 1234},
        {"BaudRate=\n", br9600, 1234},
        {"BaudRate=custom\n", brCustom, 9600},
        {"BaudRate=CUSTOM\nCustomBaudRate=250000\n", brCustom, 250000},
        {"BaudRate=256000\nCustomBaudRate=250000\n", br256000, 1234},
    };
    for (const Case& c : cases) {
        // Both values are reset before each case so that a kept value shows up as 38400 or 1234.
        port.SetBaudRate(br38400);
        port.SetCustomBaudRate(1234);
        Load(c.section);
        EXPECT_EQ(port.BaudRate(), c.rate) << c.section;
        EXPECT_EQ(port.CustomBaudRate(), c.custom) << c.section;
    }
}

TEST_F(ComPortSettings, LineTextsMatchWithoutRegardToCaseAndFallBack)
{
    struct Case { const char* section; TStopBits stop; TDataBits data; TParityBits parity; };
    // Unknown or empty stop and data bits fall back to one and eight, not to the values set before
    // the load. Parity words match in any case, and "bogus" falls back to None.
    const Case cases[] = {
        {"StopBits=1.5\nDataBits=7\nParity=even\n", sbOne5StopBits, dbSeven, prEven},
        {"StopBits=2\nDataBits=5\nParity=MARK\n", sbTwoStopBits, dbFive, prMark},
        {"StopBits=3\nDataBits=9\nParity=bogus\n", sbOneStopBit, dbEight, prNone},
        {"StopBits=\nDataBits=\nParity=Space\n", sbOneStopBit, dbEight, prSpace},
    };
    for (const Case& c : cases) {
        // These values differ from every expected result, so a fallback cannot pass by chance.
        port.SetStopBits(sbTwoStopBits);
        port.SetDataBits(dbSix);
        port.Parity.Bits = prOdd;
        Load(c.section);
        EXPECT_EQ(port.StopBits(), c.stop) << c.section;
        EXPECT_EQ(port.DataBits(), c.data) << c.section;
        EXPECT_EQ(port.Parity.Bits, c.parity) << c.section;
    }
}

TEST_F(ComPortSettings, FlowControlSetsTheFourFlagsOrLeavesThem)
{
    struct Case { const char* text; TFlowFlags expected; };
    // With RTS enabled, CTS on and XON only inward, none of Software, Hardware or None matches;
    // this is the state that Custom and unknown words must leave alone.
    const TFlowFlags custom{rtsEnable, true, true, false}; // no summary fits it
    // Software is XON both ways with RTS and CTS off. Hardware is the RTS handshake with CTS. None
    // clears all four flags.
    const Case cases[] = {
        {"sOfTwArE", {rtsDisable, false, true, true}},
        {"hardware", {rtsHandshake, true, false, false}},
        {"NONE", {rtsDisable, false, false, false}},
        {"Custom", custom},
        {"sometimes", custom},
    };
    for (const Case& c : cases) {
        port.FlowControl.ControlRTS = custom.rts;
        port.FlowControl.OutCTSFlow = custom.cts;
        port.FlowControl.XonXoffIn = custom.xonIn;
        port.FlowControl.XonXoffOut = custom.xonOut;
        // DTR and DSR are set away from their defaults so that a load which touched them would
        // show.
        port.FlowControl.ControlDTR = dtrEnable;
        port.FlowControl.OutDSRFlow = true;
        Load(std::string("FlowControl=") + c.text + "\n");
        EXPECT_EQ(FlowOf(port), c.expected) << c.text;
        // DTR and DSR are not part of the summary.
        EXPECT_EQ(port.FlowControl.ControlDTR, dtrEnable);
        EXPECT_TRUE(port.FlowControl.OutDSRFlow);
    }
}

TEST_F(ComPortSettings, AnEmptyPortNameIsTakenAndTheNextOpenFails)
{
    // An empty Port value replaces COM10 instead of counting as a missing key.
    Load("Port=\n");
    EXPECT_EQ(port.Port(), "");
    try {
        port.Open();
        FAIL() << "opened a port without a name";
    } catch (const EComPort& error) {
        // The empty name is not refused at load time; Open fails on it and appends the system's
        // error number.
        EXPECT_STREQ(error.what(), "Unable to open com port (Error: 2)");
    }
}

TEST_F(ComPortSettings, StoreWritesTheSevenKeysInOrderAndKeepsEverythingElse)
{
    // With the rate at 38400 only six keys come out; the second store shows that CustomBaudRate is
    // written only when the rate is Custom.
    port.StoreSettings(stIniFile, fileName);
    EXPECT_EQ(KeysOf(ReadTextFile(fileName)),
              (std::vector<std::string>{"Port", "BaudRate", "StopBits", "DataBits", "Parity", "FlowControl"}));
    const std::string text = ReadTextFile(fileName);
    for (const char* line : {"[theComPort]", "Port=COM10", "BaudRate=38400", "StopBits=1", "DataBits=8", "Parity=None",
                             "FlowControl=Hardware"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // Keys of other sections and unknown keys of this section stay in place, ahead of the added
    // keys, which follow in the fixed order.
    WriteTextFile(fileName, "[other]\nkey=kept\n[theComPort]\nOwn=kept too\n");
    port.SetBaudRate(brCustom);
    port.SetCustomBaudRate(250000);
    port.StoreSettings(stIniFile, fileName);
    const std::string updated = ReadTextFile(fileName);
    EXPECT_EQ(KeysOf(updated), (std::vector<std::string>{"key", "Own", "Port", "BaudRate", "CustomBaudRate", "StopBits",
                                                         "DataBits", "Parity", "FlowControl"}));
    EXPECT_NE(updated.find("key=kept"), std::string::npos);
    EXPECT_NE(updated.find("Own=kept too"), std::string::npos);
    EXPECT_NE(updated.find("BaudRate=Custom"), std::string::npos);
    EXPECT_NE(updated.find("CustomBaudRate=250000"), std::string::npos);
}

TEST_F(ComPortSettings, WhatIsStoredLoadsBackTheSame)
{
    // Every field is set away from its default, so each round-trip check shows a value that came
    // from the file.
    port.SetPort("/dev/ttyUSB3");
    port.SetBaudRate(brCustom);
    port.SetCustomBaudRate(250000);
    port.SetDataBits(dbFive);
    port.SetStopBits(sbOne5StopBits);
    port.Parity.Bits = prMark;
    port.FlowControl.ControlRTS = rtsDisable;
    port.FlowControl.OutCTSFlow = false;
    port.FlowControl.XonXoffIn = true;
    port.FlowControl.XonXoffOut = true;
    port.StoreSettings(stIniFile, fileName);

    TComPort loaded("THECOMPORT"); // section names match without regard to case
    SetDevicePortDefaults(loaded);
    loaded.LoadSettings(stIniFile, fileName);
    EXPECT_EQ(loaded.Port(), "/dev/ttyUSB3");
    EXPECT_EQ(loaded.BaudRate(), brCustom);
    EXPECT_EQ(loaded.CustomBaudRate(), 250000);
    EXPECT_EQ(loaded.DataBits(), dbFive);
    EXPECT_EQ(loaded.StopBits(), sbOne5StopBits);
    EXPECT_EQ(loaded.Parity.Bits, prMark);
    EXPECT_EQ(FlowOf(loaded), (TFlowFlags{rtsDisable, false, true, true}));
}

TEST_F(ComPortSettings, AStoreKeepsEveryOtherLineByteForByte)
{
    // The file has CRLF endings, a comment line, spaces around '=', a line without '=', a
    // duplicate key and a second [theComPort] block, and the store must keep all of them.
    const std::string before = "; written by hand\r\n"
                               "[theComPort]\r\n"
                               "Port = COM1   \r\n"
                               "no equals sign here\r\n"
                               "Port=COM2\r\n"
                               "StopBits=2\r\n"
                               "CustomBaudRate=1234\r\n"
                               "\r\n"
                               "[other]\r\n"
                               "DataBits=7  \r\n"
                               "[theComPort]\r\n"
                               "Parity=Odd\r\n";
    WriteTextFile(fileName, before);
    // Only the port differs from the defaults, yet the store still rewrites every key it owns:
    // StopBits=2 becomes 1 and Parity=Odd becomes None.
    port.SetPort("COM7");
    port.StoreSettings(stIniFile, fileName);
    // The last of two keys is the one read, so it is the one written; missing keys go after
    // the section's last key; CustomBaudRate is not the store's unless the baud rate is
    // "Custom", so it stays.
    EXPECT_EQ(ReadTextFile(fileName), "; written by hand\r\n"
                                      "[theComPort]\r\n"
                                      "Port = COM1   \r\n"
                                      "no equals sign here\r\n"
                                      "Port=COM7\r\n"
                                      "StopBits=1\r\n"
                                      "CustomBaudRate=1234\r\n"
                                      "\r\n"
                                      "[other]\r\n"
                                      "DataBits=7  \r\n"
                                      "[theComPort]\r\n"
                                      "Parity=None\r\n"
                                      "BaudRate=38400\r\n"
                                      "DataBits=8\r\n"
                                      "FlowControl=Hardware\r\n");
}

TEST_F(ComPortSettings, AFileThatCannotBeReadWholeIsNeitherLoadedNorOverwritten)
{
    struct TFileCase {
        const char* name;
        std::string text;
    };
    const std::string section = "[theComPort]\nPort=/dev/ttyUSB3\n";
    // The load refuses both files whole: one has a NUL byte in a comment and one is over a
    // mebibyte long. Both end with a section that a rewrite would have to keep; the string length
    // is given so the NUL survives.
    const TFileCase cases[] = {
        {"a NUL byte", section + std::string("; \0 after it", 13) + "\n[kept]\nkey=1\n"},
        {"over a MiB", section + ";" + std::string(1024 * 1024, 'x') + "\n[kept]\nkey=1\n"},
    };
    for (const TFileCase& fileCase : cases) {
        WriteTextFile(fileName, fileCase.text);
        try {
            port.LoadSettings(stIniFile, fileName);
            ADD_FAILURE() << "loaded " << fileCase.name;
        } catch (const EComPort& error) {
            EXPECT_STREQ(error.what(), "Failed to load settings") << fileCase.name;
        }
        // The Port line before the bad part was not applied.
        EXPECT_EQ(port.Port(), "COM10") << fileCase.name;
        try {
            // A file the store cannot read whole is not rewritten; the check after the store finds
            // exactly the bytes that were written.
            port.StoreSettings(stIniFile, fileName);
            ADD_FAILURE() << "stored into " << fileCase.name;
        } catch (const EComPort& error) {
            EXPECT_STREQ(error.what(), "Failed to store settings") << fileCase.name;
        }
        EXPECT_EQ(ReadTextFile(fileName), fileCase.text) << fileCase.name;
    }
}

TEST_F(ComPortSettings, AStoreThatWouldNotLoadBackIsRefusedAndChangesNothing)
{
    // SimpleIni reads an unclosed "[" as the start of a section name that swallows the
    // section line written after it, so the port name would be lost on the next load.
    for (const std::string text : {"[", "[other]\nkey=1\n[\n"}) {
        WriteTextFile(fileName, text);
        port.SetPort("/dev/ttyUSB3");
        try {
            port.StoreSettings(stIniFile, fileName);
            ADD_FAILURE() << "stored into " << text;
        } catch (const EComPort& error) {
            // Only the start of the message is fixed, so any detail after it is allowed.
            EXPECT_EQ(std::string(error.what()).rfind("Failed to store settings", 0), 0u) << error.what();
        }
        EXPECT_EQ(ReadTextFile(fileName), text);
    }
}

TEST_F(ComPortSettings, AFolderWhereTheFileShouldBeIsNoFile)
{
    // A folder under the file's name loads as a missing file and leaves the defaults, but storing
    // onto it fails and the folder stays.
    std::filesystem::create_directory(fileName);
    port.LoadSettings(stIniFile, fileName);
    EXPECT_EQ(port.Port(), "COM10");
    EXPECT_EQ(port.BaudRate(), br38400);
    try {
        port.StoreSettings(stIniFile, fileName);
        FAIL() << "stored over a folder";
    } catch (const EComPort& error) {
        EXPECT_STREQ(error.what(), "Failed to store settings");
    }
    EXPECT_TRUE(std::filesystem::is_directory(fileName));
}

TEST_F(ComPortSettings, AReadOnlyFileIsNotReplaced)
{
    WriteTextFile(fileName, "[theComPort]\nPort=COM1\n");
    // On Windows this sets the read-only attribute.
    std::filesystem::permissions(fileName, std::filesystem::perms::owner_write | std::filesystem::perms::group_write
                                               | std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    // Starts as a marker, so a store that succeeds shows as "(no error)" in the comparison below.
    std::string error = "(no error)";
    try {
        port.StoreSettings(stIniFile, fileName);
    } catch (const EComPort& failure) {
        error = failure.what();
    }
    // Write permission is restored before the checks, so the file is writable again whatever the
    // store did.
    std::filesystem::permissions(fileName, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(error, "Failed to store settings");
    EXPECT_EQ(ReadTextFile(fileName), "[theComPort]\nPort=COM1\n");
}

// Both failures carry only the fixed text, with no error number appended, unlike the failed Open
// above.
TEST_F(ComPortSettings, FailuresRaiseTheTextsWithoutAnErrorNumber)
{
    // Runs as root in CI: a path under a regular file fails for everyone.
    WriteTextFile(folder.Path() / "plain", "x");
    const std::string unwritable = (folder.Path() / "plain" / "ComPort.ini").string();
    try {
        port.StoreSettings(stIniFile, unwritable);
        FAIL() << "stored under a regular file";
    } catch (const EComPort& error) {
        EXPECT_STREQ(error.what(), "Failed to store settings");
    }
    // A NUL byte cannot be read as settings.
    const std::string unreadable = (folder.Path() / "with-zero-byte.ini").string();
    // The length of 23 keeps the NUL after "Port=COM1" (13 plus 9 characters, then the NUL);
    // building the string from the literal alone would stop before it.
    WriteTextFile(unreadable, std::string("[theComPort]\nPort=COM1\0", 23));
    try {
        port.LoadSettings(stIniFile, unreadable);
        FAIL() << "loaded a file with a NUL byte";
    } catch (const EComPort& error) {
        EXPECT_STREQ(error.what(), "Failed to load settings");
    }
    // The refused load kept the default COM10 and did not take the COM1 before the NUL.
    EXPECT_EQ(port.Port(), "COM10");
}
