/*
 * Checks that a settings header saves as exactly 32 bytes, two per word, with word 1 first and the
 * high byte first, and that each of its 16 words loads back. Anything else is refused with an
 * EHeaderFileError whose German message names the file and the system's reason. Failed loads leave
 * the header's words unchanged, which FillDistinct makes visible by giving every word its own
 * value beforehand. The POSIX-only cases use /dev/zero, a FIFO, /dev/full, an over-long name and a
 * file size limit to force errors that ordinary files rarely give.
 */
#include "uSettingsHeader.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <csignal>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

class HeaderFileTest : public ::testing::Test {
protected:
    TTemporaryFolder folder;
    std::string fileName = (folder.Path() / "settings.hdr").u8string();

    // Index 1 gives 0x2011, and index 16 wraps to 0x2010 in 16 bits, so every word's value is
    // still different from the others.
    static uint16_t DistinctWord(int32_t in_index) { return static_cast<uint16_t>(0x1111 * in_index + 0x0F00); }

    static void FillDistinct(TSettingsHeader& ref_header)
    {
        for (int32_t index = 1; index <= 16; ++index) ref_header.setHeaderWord(index, DistinctWord(index));
    }

    // The name in the folder, made absolute as the messages show it.
    std::string Absolute(const std::string& in_name) const
    {
        // lexically_normal removes a sub/.. detour, so both spellings of the missing file expect
        // the same path.
        return (folder.Path() / fs::u8path(in_name)).lexically_normal().u8string();
    }

    static std::string SystemReason(const std::error_code& in_code)
    {
        // Trailing periods, spaces and control bytes are stripped so the system text can be
        // compared with the end of the error message.
        std::string text = in_code.message();
        while (!text.empty() && (text.back() == '.' || static_cast<unsigned char>(text.back()) <= ' ')) text.pop_back();
        return text;
    }

    static std::string ErrorOf(const std::function<void()>& in_action)
    {
        // Only EHeaderFileError is caught. Any other exception leaves the test and fails it
        // instead of reading as no error.
        try {
            in_action();
        } catch (const EHeaderFileError& error) {
            return error.what();
        }
        return "(no error)";
    }
};

} // namespace

TEST_F(HeaderFileTest, SavesWordOneFirstHighByteFirstInExactly32Bytes)
{
    WriteTextFile(fileName, std::string(100, 'x')); // a longer file is replaced, not overwritten in part
    TSettingsHeader header;
    header.setInputMode(3);
    header.setIMax(1500);
    header.SaveToFile(fileName);
    // Input mode 3 in word 1 gives bytes 00 03, and IMax 1500 = 0x05DC in word 2 gives 05 DC. The
    // other 14 words add 28 zero bytes, 32 in all.
    const std::string expected = std::string("\x00\x03\x05\xDC", 4) + std::string(28, '\0');
    EXPECT_EQ(ReadTextFile(fileName), expected);
}

TEST_F(HeaderFileTest, SaveAndLoadRoundTripEveryWord)
{
    TSettingsHeader saved;
    FillDistinct(saved);
    saved.SaveToFile(fileName);
    TSettingsHeader loaded;
    loaded.LoadFromFile(fileName);
    for (int32_t index = 1; index <= 16; ++index) EXPECT_EQ(loaded.getHeaderWord(index), saved.getHeaderWord(index));
}

// A file of other than 32 bytes is no header file (a text, another program's file): refused,
// naming the file and its size, the header unchanged. (Loading once padded a short file with
// zero bytes and cut a long one, so any file became settings.)
TEST_F(HeaderFileTest, LoadRefusesFilesOfOtherThan32BytesAndChangesNothing)
{
    // The sizes lie near and far on both sides of 32, and each must report its exact size.
    for (const std::size_t size : {std::size_t{1}, std::size_t{31}, std::size_t{33}, std::size_t{50}}) {
        WriteTextFile(fileName, std::string(size, '\x01'));
        TSettingsHeader header;
        FillDistinct(header);
        try {
            header.LoadFromFile(fileName);
            ADD_FAILURE() << size << " bytes loaded";
        } catch (const EHeaderFileSize& error) {
            EXPECT_EQ(error.Size(), size);
            EXPECT_EQ(error.FileName(), fileName);
            EXPECT_EQ(std::string(error.what()), "Datei " + fileName + " ist keine Header-Datei: sie hält " +
                                                     std::to_string(size) + " Bytes, eine Header-Datei genau 32");
        }
        for (int32_t index = 1; index <= 16; ++index) EXPECT_EQ(header.getHeaderWord(index), DistinctWord(index)) << size;
    }
}

TEST_F(HeaderFileTest, SavingOverAReadOnlyFileIsRefusedAndKeepsIt)
{
    WriteTextFile(fileName, "old");
    // On Windows this sets the read-only attribute.
    fs::permissions(fileName, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Saving over a file with its write bits removed must fail and keep the three old bytes.
    const TSettingsHeader header;
    const std::string error = ErrorOf([&] { header.SaveToFile(fileName); });
    // Write permission comes back before the checks, which cannot end the test early.
    fs::permissions(fileName, fs::perms::owner_write, fs::perm_options::add);
#ifdef _WIN32
    const std::string reason = SystemReason(std::error_code(5, std::system_category())); // ERROR_ACCESS_DENIED
#else
    const std::string reason = "Permission denied";
#endif
    EXPECT_EQ(error, "Datei \"" + fileName + "\" kann nicht erstellt werden. " + reason);
    EXPECT_EQ(ReadTextFile(fileName), "old");
}

TEST_F(HeaderFileTest, UnicodeFileNamesAreSavedAndLoadedAsTyped)
{
    // The name holds non-ASCII UTF-8 bytes, and u8path builds the path from UTF-8 on every
    // platform.
    const std::string saved = (folder.Path() / fs::u8path("J\xC3\xBCrgen.hdr")).u8string();
    TSettingsHeader header;
    FillDistinct(header);
    header.SaveToFile(saved);
    EXPECT_TRUE(fs::exists(fs::u8path(saved)));
    // Exactly one entry means no second file was made under a differently encoded name.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);

    const fs::path loaded = folder.Path() / fs::u8path("J\xC3\xB6rg.hdr");
    // The load reads a copy under another non-ASCII name, so loading does not rely on the name
    // used for saving.
    fs::copy_file(fs::u8path(saved), loaded);
    TSettingsHeader reloaded;
    reloaded.LoadFromFile(loaded.u8string());
    for (int32_t index = 1; index <= 16; ++index) EXPECT_EQ(reloaded.getHeaderWord(index), DistinctWord(index));

    // The error names the file as typed, too.
    const std::string missing = (folder.Path() / fs::u8path("J\xC3\xB6rg-fehlt.hdr")).u8string();
    EXPECT_NE(ErrorOf([&] { reloaded.LoadFromFile(missing); }).find(missing), std::string::npos);
}

#ifndef _WIN32
// Only the head is read: an endless file is refused at once, its size unknown.
TEST_F(HeaderFileTest, AnEndlessFileIsRefusedAfterItsHead)
{
    TSettingsHeader header;
    FillDistinct(header);
    try {
        // /dev/zero never ends, so only the head is read. Size() stays zero and the message says
        // more than 32 bytes.
        header.LoadFromFile("/dev/zero");
        ADD_FAILURE() << "/dev/zero loaded";
    } catch (const EHeaderFileSize& error) {
        EXPECT_FALSE(error.Size());
        EXPECT_EQ(std::string(error.what()), "Datei /dev/zero ist keine Header-Datei: sie hält mehr als 32 Bytes, eine Header-Datei genau 32");
    }
    for (int32_t index = 1; index <= 16; ++index) EXPECT_EQ(header.getHeaderWord(index), DistinctWord(index));
}

TEST_F(HeaderFileTest, AFifoThatGivesNothingIsAnErrorWithinASecond)
{
    ASSERT_EQ(::mkfifo(fileName.c_str(), 0600), 0);
    // Another program holds the FIFO open for writing but sends nothing.
    const int writer = ::open(fileName.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    TSettingsHeader header;
    FillDistinct(header);
    EXPECT_EQ(ErrorOf([&] { header.LoadFromFile(fileName); }),
              "Datei " + fileName + " kann nicht geöffnet werden. Zeitüberschreitung nach einer Sekunde");
    ::close(writer);
    for (int32_t index = 1; index <= 16; ++index) EXPECT_EQ(header.getHeaderWord(index), DistinctWord(index));
}
#endif

TEST_F(HeaderFileTest, LoadErrorsNameTheAbsolutePathAndTheReasonAndChangeNothing)
{
    WriteTextFile(folder.Path() / "empty.hdr", "");
    const fs::path previous = fs::current_path();
    // Relative names resolve against the current folder, which moves into the temporary folder
    // here and back at the end.
    fs::current_path(folder.Path());
    struct TErrorCase {
        std::string name;
        std::string expected;
    };
#ifdef _WIN32
    const std::string missing = SystemReason(std::error_code(2, std::system_category())); // ERROR_FILE_NOT_FOUND
#else
    const std::string missing = "No such file or directory";
#endif
    // An empty file gets its own reason rather than the size message. The 300-character name
    // exceeds the 255-byte name limit of common POSIX file systems.
    const std::vector<TErrorCase> cases = {
        {"missing.hdr", "Datei " + Absolute("missing.hdr") + " kann nicht geöffnet werden. " + missing},
        {"sub/../missing.hdr", "Datei " + Absolute("missing.hdr") + " kann nicht geöffnet werden. " + missing},
        {"empty.hdr", "Datei " + Absolute("empty.hdr") + " kann nicht geöffnet werden. Die Datei ist leer"},
#ifndef _WIN32
        {std::string(300, 'n'), "Datei " + Absolute(std::string(300, 'n')) + " kann nicht geöffnet werden. File name too long"},
#endif
    };
    for (const TErrorCase& testCase : cases) {
        TSettingsHeader header;
        FillDistinct(header);
        EXPECT_EQ(ErrorOf([&] { header.LoadFromFile(testCase.name); }), testCase.expected);
        for (int32_t index = 1; index <= 16; ++index)
            EXPECT_EQ(header.getHeaderWord(index), DistinctWord(index)) << "the header changed on a failed load";
    }
    fs::current_path(previous);
}

TEST_F(HeaderFileTest, SaveErrorsNameTheQuotedPathAndTheReason)
{
    // plain is a file, so a path through it fails with Not a directory.
    WriteTextFile(folder.Path() / "plain", "x");
    struct TErrorCase {
        std::string name;
        std::string expected;
    };
#ifdef _WIN32
    const std::string missing = SystemReason(std::error_code(3, std::system_category())); // ERROR_PATH_NOT_FOUND
#else
    const std::string missing = "No such file or directory";
#endif
    // /dev/full accepts the open but fails writes with no space, and that failure is also reported
    // as cannot be created.
    const std::vector<TErrorCase> cases = {
        {Absolute("missing/a.hdr"), "Datei \"" + Absolute("missing/a.hdr") + "\" kann nicht erstellt werden. " + missing},
#ifndef _WIN32
        {Absolute("plain/a.hdr"), "Datei \"" + Absolute("plain/a.hdr") + "\" kann nicht erstellt werden. Not a directory"},
        {"/dev/full", "Datei \"/dev/full\" kann nicht erstellt werden. No space left on device"},
#endif
    };
    const TSettingsHeader header;
    for (const TErrorCase& testCase : cases)
        EXPECT_EQ(ErrorOf([&] { header.SaveToFile(testCase.name); }), testCase.expected);
}

// Windows has no file size limit to make a write fail part-way.
#ifndef _WIN32
TEST_F(HeaderFileTest, ASaveThatFailsPartWayLeavesTheOldFileWhole)
{
    TSettingsHeader original;
    FillDistinct(original);
    original.SaveToFile(fileName);

    // A file size limit of 10 bytes makes the write fail after 10 of the 32 bytes; unlike
    // permissions it holds for root too.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit previousLimit{};
    getrlimit(RLIMIT_FSIZE, &previousLimit);
    rlimit smallLimit = previousLimit;
    // With SIGXFSZ ignored, crossing the 10-byte limit makes the write fail with File too large
    // instead of the signal ending the process.
    smallLimit.rlim_cur = 10;
    setrlimit(RLIMIT_FSIZE, &smallLimit);
    const TSettingsHeader zero;
    const std::string error = ErrorOf([&] { zero.SaveToFile(fileName); });
    // The limit and the handler are restored before the checks, so later writes are not cut short.
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(error, "Datei \"" + fileName + "\" kann nicht erstellt werden. File too large");
    TSettingsHeader reloaded;
    // The reload gives the original words, which shows the failed save left the old file whole.
    reloaded.LoadFromFile(fileName);
    for (int32_t index = 1; index <= 16; ++index) EXPECT_EQ(reloaded.getHeaderWord(index), original.getHeaderWord(index));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
}
#endif
