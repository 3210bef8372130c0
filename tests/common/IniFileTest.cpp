#include "IniFile.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    TTemporaryFolder folder;
    std::filesystem::path fileName = folder.Path() / "test.ini";
};

} // namespace

TEST_F(IniFileTest, MissingFileAndMissingKeysYieldTheDefault)
{
    const TIniFile missing(fileName);
    EXPECT_EQ(missing.ReadString("imax", "max", "3000"), "3000");

    WriteTextFile(fileName, "[imax]\nmin=5\n");
    const TIniFile present(fileName);
    EXPECT_EQ(present.ReadString("imax", "max", "3000"), "3000");
    EXPECT_EQ(present.ReadString("gain", "min", "100"), "100");
}

TEST_F(IniFileTest, NamesMatchWithoutRegardToCaseAndBlanksAroundValuesDrop)
{
    WriteTextFile(fileName, "[IMAX]\nMAX = 2000  \nempty=\n[LVDT]\nenable_lvdt=\t0\n");
    const TIniFile ini(fileName);
    EXPECT_EQ(ini.ReadString("imax", "max", "3000"), "2000");
    EXPECT_EQ(ini.ReadString("lvdt", "ENABLE_LVDT", "1"), "0");
    EXPECT_EQ(ini.ReadString("imax", "empty", "x"), "") << "a present but empty key is not a missing key";
}

TEST_F(IniFileTest, WritingKeepsOtherSectionsAndKeysAndCreatesTheFile)
{
    {
        TIniFile ini(fileName);
        ini.WriteString("theComPort", "Port", "COM10");
        ini.WriteString("theComPort", "BaudRate", "38400");
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadTextFile(fileName), "[theComPort]\nPort=COM10\nBaudRate=38400\n");

    WriteTextFile(fileName, "[other]\nkeep=1\n[theComPort]\nport=COM1\nextra=yes\n");
    {
        TIniFile ini(fileName);
        ini.WriteString("theComPort", "Port", "COM3");
        ini.WriteString("theComPort", "Parity", "None");
        ini.UpdateFile();
    }
    const TIniFile reread(fileName);
    EXPECT_EQ(reread.ReadString("other", "keep", ""), "1");
    EXPECT_EQ(reread.ReadString("theComPort", "Port", ""), "COM3");
    EXPECT_EQ(reread.ReadString("theComPort", "extra", ""), "yes");
    EXPECT_EQ(reread.ReadString("theComPort", "Parity", ""), "None");
    const std::string text = ReadTextFile(fileName);
    EXPECT_LT(text.find("[other]"), text.find("[theComPort]")) << text;
}

TEST_F(IniFileTest, AFailedUpdateRaisesTheSystemsErrorAndWritesNothing)
{
    WriteTextFile(folder.Path() / "plain", "not a folder");
    TIniFile ini(folder.Path() / "plain" / "ComPort.ini");
    ini.WriteString("theComPort", "Port", "COM1");
    try {
        ini.UpdateFile();
        FAIL() << "no error raised";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), ENOTDIR);
    }
}
