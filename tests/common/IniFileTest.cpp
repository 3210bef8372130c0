/*
 * Tests TIniFile reading and in-place editing of INI files in a temporary folder. A TIniFile is
 * built from a path: ReadString returns a value or the given default, WriteString changes the text
 * held in memory, and UpdateFile saves it. The tests then reread the file or compare its bytes
 * exactly. Edits must touch only the lines of the keys written, keeping comments, line ends, a
 * leading signature and the file's spelling of names. Size and NUL-byte limits on both reading and
 * saving must raise EFileError with a German message that names the file.
 */
#include "IniFile.h"

#include "FileAccess.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    TTemporaryFolder folder;
    std::filesystem::path fileName = folder.Path() / "test.ini";

    // The text is written, then a TIniFile is built from it. The exception's message comes back,
    // or "(no error)", so a test compares the whole message.
    std::string ReadErrorOf(const std::string& in_text)
    {
        WriteTextFile(fileName, in_text);
        try {
            const TIniFile ini(fileName);
        } catch (const EFileError& error) {
            return error.what();
        }
        return "(no error)";
    }
    std::string ReadErrorText(const std::string& in_reason) const
    {
        // A read error is the absolute path, a fixed German sentence and the reason. Save errors,
        // checked at the end, put the path in double quotes.
        return "Datei " + AbsolutePathText(fileName) + " kann nicht gelesen werden. " + in_reason;
    }
};

} // namespace

TEST_F(IniFileTest, MissingFileAndMissingKeysYieldTheDefault)
{
    // A missing file is not an error; every read returns its default.
    const TIniFile missing(fileName);
    EXPECT_EQ(missing.ReadString("imax", "max", "3000"), "3000");

    WriteTextFile(fileName, "[imax]\nmin=5\n");
    const TIniFile present(fileName);
    EXPECT_EQ(present.ReadString("imax", "max", "3000"), "3000");
    EXPECT_EQ(present.ReadString("gain", "min", "100"), "100");
}

TEST_F(IniFileTest, AFolderWhereTheFileShouldBeReadsAsNoFile)
{
    // A directory at the file's path is treated like a missing file, not as a read error.
    std::filesystem::create_directory(fileName);
    const TIniFile ini(fileName);
    EXPECT_EQ(ini.ReadString("imax", "max", "3000"), "3000");
}

TEST_F(IniFileTest, NamesMatchWithoutRegardToCaseAndBlanksAroundValuesDrop)
{
    // Section and key names match in any case, and blanks and tabs around values are dropped. A
    // key with nothing after "=" returns "", not the default.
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
#ifdef _WIN32
    // A new file gets the platform's line ends.
    EXPECT_EQ(ReadTextFile(fileName), "[theComPort]\r\nPort=COM10\r\nBaudRate=38400\r\n");
#else
    EXPECT_EQ(ReadTextFile(fileName), "[theComPort]\nPort=COM10\nBaudRate=38400\n");
#endif

    // The existing "port" is matched without regard to case and updated, Parity is added to its
    // section, and [other] stays first.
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

TEST_F(IniFileTest, WritingChangesOnlyTheLinesOfTheKeysWritten)
{
    struct TEditCase {
        const char* name;
        std::string before;
        std::string after; // with Port=COM3 and BaudRate=9600 written
    };
    // Each case gives the file before and the exact text expected after. A new key goes after the
    // section's last key line, or right after the header when it has none, ahead of junk, blank
    // and comment lines. The last of repeated keys is changed, each key is changed in whichever
    // repeated section holds it, line ends follow the file, and a final break is added when
    // missing.
    const std::vector<TEditCase> cases = {
        {"comments, blank lines, lines without equals sign, trailing blanks",
         "; kept\n\n[theComPort]\n  Port = COM1   \njunk line\n\n# also kept\n[other]\nkey=1  \n",
         "; kept\n\n[theComPort]\n  Port = COM3   \nBaudRate=9600\njunk line\n\n# also kept\n[other]\nkey=1  \n"},
        {"CRLF line ends", "[theComPort]\r\nPort=COM1\r\n\r\n[other]\r\nkey=1\r\n",
         "[theComPort]\r\nPort=COM3\r\nBaudRate=9600\r\n\r\n[other]\r\nkey=1\r\n"},
        {"a repeated key: the one read is the last", "[theComPort]\nPort=A\nPort=B\nBaudRate=1\n",
         "[theComPort]\nPort=A\nPort=COM3\nBaudRate=9600\n"},
        {"a repeated section", "[theComPort]\nPort=A\n[x]\ny=1\n[THECOMPORT]\nBaudRate=1\n",
         "[theComPort]\nPort=COM3\n[x]\ny=1\n[THECOMPORT]\nBaudRate=9600\n"},
        {"no line break at the end", "[theComPort]\nPort=COM1", "[theComPort]\nPort=COM3\nBaudRate=9600\n"},
        {"section missing, no line break at the end", "[other]\nkey=1",
         "[other]\nkey=1\n[theComPort]\nPort=COM3\nBaudRate=9600\n"},
        {"UTF-8 signature", "\xEF\xBB\xBF[theComPort]\nPort=COM1\n",
         "\xEF\xBB\xBF[theComPort]\nPort=COM3\nBaudRate=9600\n"},
        {"empty values", "[theComPort]\nPort=\nBaudRate=\n", "[theComPort]\nPort=COM3\nBaudRate=9600\n"},
        {"a section without keys before a comment", "[theComPort]\n; next\n[next]\n",
         "[theComPort]\nPort=COM3\nBaudRate=9600\n; next\n[next]\n"},
        {"a key in other case keeps its spelling", "[ THECOMPORT ]\nport=COM1\nbaudrate = 1 \n",
         "[ THECOMPORT ]\nport=COM3\nbaudrate = 9600 \n"},
        {"old Mac line ends", "[theComPort]\rPort=COM1\r", "[theComPort]\rPort=COM3\rBaudRate=9600\r"},
    };
    for (const TEditCase& editCase : cases) {
        WriteTextFile(fileName, editCase.before);
        {
            TIniFile ini(fileName);
            ini.WriteString("theComPort", "Port", "COM3");
            ini.WriteString("theComPort", "BaudRate", "9600");
            ini.UpdateFile();
        }
        EXPECT_EQ(ReadTextFile(fileName), editCase.after) << editCase.name;
        const TIniFile reread(fileName);
        EXPECT_EQ(reread.ReadString("theComPort", "Port", ""), "COM3") << editCase.name;
        EXPECT_EQ(reread.ReadString("theComPort", "BaudRate", ""), "9600") << editCase.name;
    }
}

TEST_F(IniFileTest, AValueCannotBreakItsLine)
{
    TIniFile ini(fileName);
    // A line feed, a carriage return or a NUL in a value would start a new line or end the parse,
    // so each is refused.
    for (const std::string& value : {std::string("COM1\n[evil]"), std::string("a\rb"), std::string("a\0b", 3)})
        EXPECT_THROW(ini.WriteString("theComPort", "Port", value), std::invalid_argument);
    // Refused writes leave the text held in memory unchanged, here still empty.
    EXPECT_EQ(ini.Text(), "");
}

TEST_F(IniFileTest, AFileTooLargeOrHoldingANulByteIsAnErrorNamingTheFile)
{
    // A NUL byte would have ended the parse: "max=20<NUL>00" read as 20, the rest ignored.
    EXPECT_EQ(ReadErrorOf(std::string("[imax]\nmax=20") + '\0' + "00\n[gain]\nmin=5\n"),
              ReadErrorText("Die Datei enthält ein NUL-Byte"));
    // The comment alone is MaxFileSize bytes, so the file exceeds the limit.
    EXPECT_EQ(ReadErrorOf("[imax]\nmax=20\n;" + std::string(TIniFile::MaxFileSize, 'x') + "\n"),
              ReadErrorText("Die Datei ist zu groß"));

    // Exactly the limit is read whole, up to its last key.
    std::string large = "[imax]\n;" + std::string(TIniFile::MaxFileSize, 'x');
    // The text is cut 12 bytes short and "\n[g]\nmin=77\n" adds exactly 12, giving MaxFileSize
    // bytes with the key in the very last line.
    large.resize(TIniFile::MaxFileSize - 12);
    large += "\n[g]\nmin=77\n";
    ASSERT_EQ(large.size(), TIniFile::MaxFileSize);
    WriteTextFile(fileName, large);
    const TIniFile ini(fileName);
    EXPECT_EQ(ini.ReadString("g", "min", ""), "77");
}

TEST_F(IniFileTest, AnUpdateThatWouldGrowTheFilePastTheLimitWritesNothing)
{
    // Cutting to MaxFileSize - 1 and adding "\n" makes the file exactly MaxFileSize bytes, so it
    // still loads.
    std::string large = "[theComPort]\nPort=COM1\n;" + std::string(TIniFile::MaxFileSize, 'x');
    large.resize(TIniFile::MaxFileSize - 1);
    large += "\n";
    WriteTextFile(fileName, large);
    TIniFile ini(fileName);
    ini.WriteString("theComPort", "Port", "COM12"); // one byte more than the limit
    EXPECT_THROW(ini.UpdateFile(), EFileError);
    // The file must be byte for byte what was written before the failed update.
    EXPECT_TRUE(ReadTextFile(fileName) == large) << "the file was changed";
    EXPECT_EQ(TIniFile(fileName).ReadString("theComPort", "Port", ""), "COM1") << "the file still loads";
}

TEST_F(IniFileTest, AFailedUpdateRaisesTheSystemsErrorNamingTheFile)
{
    // Building the object succeeds even though the parent folder is missing; only UpdateFile
    // fails.
    const std::filesystem::path missing = folder.Path() / "missing" / "ComPort.ini";
    TIniFile ini(missing);
    ini.WriteString("theComPort", "Port", "COM1");
    try {
        ini.UpdateFile();
        FAIL() << "no error raised";
    } catch (const EFileError& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        // The system's code is kept in the exception, and its text ends the message.
        EXPECT_EQ(std::string(error.what()), "Datei \"" + AbsolutePathText(missing) + "\" kann nicht gespeichert werden. "
                                                 + SystemErrorText(error.code()));
    }
}
