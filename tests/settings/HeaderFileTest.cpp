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

    static uint16_t DistinctWord(int32_t in_index) { return static_cast<uint16_t>(0x1111 * in_index + 0x0F00); }

    static void FillDistinct(TSettingsHeader& ref_header)
    {
        for (int32_t index = 1; index <= 16; ++index) ref_header.setHeaderWord(index, DistinctWord(index));
    }

    // The name in the folder, made absolute as the messages show it.
    std::string Absolute(const std::string& in_name) const
    {
        return (folder.Path() / fs::u8path(in_name)).lexically_normal().u8string();
    }

    static std::string SystemReason(const std::error_code& in_code)
    {
        std::string text = in_code.message();
        while (!text.empty() && (text.back() == '.' || static_cast<unsigned char>(text.back()) <= ' ')) text.pop_back();
        return text;
    }

    static std::string ErrorOf(const std::function<void()>& in_action)
    {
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

TEST_F(HeaderFileTest, LoadPadsShortFilesAndIgnoresBytesAfterThe32nd)
{
    struct TLoadCase {
        std::string bytes;
        uint16_t word1;
        uint16_t word16;
    };
    std::string full(32, '\x01');
    const TLoadCase cases[] = {
        {"\x12", 0x1200, 0},
        {full.substr(0, 31), 0x0101, 0x0100},
        {full + std::string(8, '\x7F'), 0x0101, 0x0101},
    };
    for (const TLoadCase& testCase : cases) {
        WriteTextFile(fileName, testCase.bytes);
        TSettingsHeader header;
        FillDistinct(header);
        header.LoadFromFile(fileName);
        EXPECT_EQ(header.getHeaderWord(1), testCase.word1) << testCase.bytes.size() << " bytes";
        EXPECT_EQ(header.getHeaderWord(16), testCase.word16) << testCase.bytes.size() << " bytes";
        if (testCase.bytes.size() == 1) {
            for (int32_t index = 2; index <= 16; ++index) EXPECT_EQ(header.getHeaderWord(index), 0);
        }
    }
}

TEST_F(HeaderFileTest, SavingOverAReadOnlyFileIsRefusedAndKeepsIt)
{
    WriteTextFile(fileName, "old");
    // On Windows this sets the read-only attribute.
    fs::permissions(fileName, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const TSettingsHeader header;
    const std::string error = ErrorOf([&] { header.SaveToFile(fileName); });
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
    const std::string saved = (folder.Path() / fs::u8path("J\xC3\xBCrgen.hdr")).u8string();
    TSettingsHeader header;
    FillDistinct(header);
    header.SaveToFile(saved);
    EXPECT_TRUE(fs::exists(fs::u8path(saved)));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);

    const fs::path loaded = folder.Path() / fs::u8path("J\xC3\xB6rg.hdr");
    fs::copy_file(fs::u8path(saved), loaded);
    TSettingsHeader reloaded;
    reloaded.LoadFromFile(loaded.u8string());
    for (int32_t index = 1; index <= 16; ++index) EXPECT_EQ(reloaded.getHeaderWord(index), DistinctWord(index));

    // The error names the file as typed, too.
    const std::string missing = (folder.Path() / fs::u8path("J\xC3\xB6rg-fehlt.hdr")).u8string();
    EXPECT_NE(ErrorOf([&] { reloaded.LoadFromFile(missing); }).find(missing), std::string::npos);
}

#ifndef _WIN32
TEST_F(HeaderFileTest, LoadReadsOnlyTheHeadOfAnEndlessFile)
{
    TSettingsHeader header;
    FillDistinct(header);
    header.LoadFromFile("/dev/zero");
    for (int32_t index = 1; index <= 16; ++index) EXPECT_EQ(header.getHeaderWord(index), 0);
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
    smallLimit.rlim_cur = 10;
    setrlimit(RLIMIT_FSIZE, &smallLimit);
    const TSettingsHeader zero;
    const std::string error = ErrorOf([&] { zero.SaveToFile(fileName); });
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(error, "Datei \"" + fileName + "\" kann nicht erstellt werden. File too large");
    TSettingsHeader reloaded;
    reloaded.LoadFromFile(fileName);
    for (int32_t index = 1; index <= 16; ++index) EXPECT_EQ(reloaded.getHeaderWord(index), original.getHeaderWord(index));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
}
#endif
