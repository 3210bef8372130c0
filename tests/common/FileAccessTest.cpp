/*
 * Tests SaveFile, ReadWholeFile, ReadFileHead and the error-text helpers against real files in a
 * temporary folder. SaveFile is checked to replace a file whole, to leave no temporary file
 * behind, to remove temporaries that dead processes left, and to keep permission bits, hard links
 * and symbolic links. It is also checked to write in place where replacing cannot work, as in a
 * read-only folder or on a device. ErrorOf turns a thrown std::system_error into its error_code,
 * so one comparison covers both errno values and TFileProblem codes, and EntriesIn counts the
 * folder to show that nothing stray remains. The POSIX part adds FIFOs and devices to show that
 * reads and writes end in time instead of blocking.
 */
#include "FileAccess.h"
#include "ProcessLives.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// An action that throws nothing gives an empty error_code, so EXPECT_TRUE(ErrorOf(...)) asserts
// that some failure happened. Exceptions other than std::system_error pass through and fail the
// test.
std::error_code ErrorOf(const std::function<void()>& in_action)
{
    try {
        in_action();
    } catch (const std::system_error& error) {
        return error.code();
    }
    return {};
}

// Only the folder's direct entries are counted, not its subfolders. A count of 1 after a save
// means no temporary file was left beside the target.
size_t EntriesIn(const fs::path& in_folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(in_folder), fs::directory_iterator()));
}

// Write permission is removed for owner, group and others, and the read and execute bits stay.
void MakeReadOnly(const fs::path& in_path)
{
    // On Windows this sets the read-only attribute.
    fs::permissions(in_path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

class FileAccessTest : public ::testing::Test {
protected:
    TTemporaryFolder folder;
    // Initialised from folder, which is declared first and so already exists.
    fs::path target = folder.Path() / "a.hdr";
};

} // namespace

TEST_F(FileAccessTest, SaveReplacesTheFileWholeAndLeavesNothingElse)
{
    // The old content is 100 bytes and the new is 3, so any leftover of the old bytes would show
    // up.
    WriteTextFile(target, std::string(100, 'x'));
    SaveFile(target, "new");
    EXPECT_EQ(ReadTextFile(target), "new");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST_F(FileAccessTest, AFailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    // A folder in the way: nothing may replace it.
    const fs::path blocked = folder.Path() / "blocked";
    fs::create_directory(blocked);
    WriteTextFile(blocked / "inside", "keep");
    // A directory at the target path cannot be replaced: the save must fail, the directory's
    // content must stay, and the folder must hold only "blocked".
    EXPECT_TRUE(ErrorOf([&] { SaveFile(blocked, "new"); }));
    EXPECT_EQ(ReadTextFile(blocked / "inside"), "keep");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST_F(FileAccessTest, TemporaryFilesThatAKilledSaveLeftAreRemovedByTheNextSaveThereOnceTheirProcessIsGone)
{
    // No process has this id here: above the largest id Linux gives, far above Windows' ids.
    const std::string gone = std::to_string(4194304 + 1000);
    const std::string running = std::to_string(ThisProcessId());
    const std::string hex = "0123456789abcdef";
    // Only the name pattern ".save-<pid>-<hex>.tmp" with a pid that is no longer running may be
    // removed. A live pid, a missing pid, an extra suffix or a missing leading dot each keep the
    // file.
    const struct {
        std::string Name;
        bool Stays;
    } files[] = {
        {".save-" + gone + "-" + hex + ".tmp", false},
        {".save-" + running + "-" + hex + ".tmp", true}, // being written by a save of this process
        {".save-" + hex + ".tmp", true},                 // no process id: nobody can tell
        {".save-" + gone + "-" + hex + ".tmp.keep", true},
        {"save-" + gone + "-" + hex + ".tmp", true},
    };
    for (const auto& file : files) WriteTextFile(folder.Path() / file.Name, "left");
    // The sweep happens as a side effect of saving another file in the same folder.
    SaveFile(target, "new");
    for (const auto& file : files) EXPECT_EQ(fs::exists(folder.Path() / file.Name), file.Stays) << file.Name;
    EXPECT_EQ(ReadTextFile(target), "new");
}

TEST_F(FileAccessTest, SaveErrorsCarryTheSystemsError)
{
    // A missing parent folder shows up as the system's own no_such_file_or_directory.
    EXPECT_EQ(ErrorOf([&] { SaveFile(folder.Path() / "missing" / "a.hdr", "x"); }), std::errc::no_such_file_or_directory);
#ifndef _WIN32
    WriteTextFile(folder.Path() / "plain", "x");
    // A regular file used as a folder gives not_a_directory.
    EXPECT_EQ(ErrorOf([&] { SaveFile(folder.Path() / "plain" / "a.hdr", "x"); }), std::errc::not_a_directory);
    // A device cannot be replaced by renaming; it is written in place and its error shows.
    EXPECT_EQ(ErrorOf([&] { SaveFile(fs::path("/dev/full"), "x"); }), std::errc::no_space_on_device);
#endif
}

TEST_F(FileAccessTest, AReadOnlyFileIsRefusedAndKept)
{
    WriteTextFile(target, "old");
    MakeReadOnly(target);
    // Write permission is put back right after the attempt, so the temporary folder can be removed
    // whatever the checks find.
    const std::error_code error = ErrorOf([&] { SaveFile(target, "new"); });
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    // A rename into the writable folder would have succeeded, so permission_denied shows the
    // read-only file is refused rather than replaced.
    EXPECT_EQ(error, std::errc::permission_denied) << error.message();
    EXPECT_EQ(ReadTextFile(target), "old");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST_F(FileAccessTest, EveryHardLinkSeesTheSavedContent)
{
    // Two names share one file, so the save must write into that file; a new file renamed over
    // target would leave other with "old content".
    WriteTextFile(target, "old content");
    const fs::path other = folder.Path() / "other name.hdr";
    fs::create_hard_link(target, other);
    SaveFile(target, "new");
    EXPECT_EQ(ReadTextFile(other), "new");
    EXPECT_EQ(ReadTextFile(target), "new");
#ifndef _WIN32
    EXPECT_EQ(fs::hard_link_count(target), 2u); // the C runtime's count is always 1 on Windows
#endif
    // Two names, one file and no temporary, which gives two entries.
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
}

TEST_F(FileAccessTest, UnicodeNamesReachTheSystemAsTheyAre)
{
    // A non-ASCII name passes through PathFromUtf8 and must come back byte for byte from the
    // folder listing.
    SaveFile(folder.Path() / PathFromUtf8("J\xC3\xBCrgen.hdr"), "saved");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
        names.push_back(PathToUtf8(entry.path().filename()));
    EXPECT_EQ(names, std::vector<std::string>{"J\xC3\xBCrgen.hdr"});

    WriteTextFile(folder.Path() / PathFromUtf8("J\xC3\xB6rg.hdr"), "loaded");
    // 100 is the size limit; the 6-byte content lies well within it.
    EXPECT_EQ(ReadWholeFile(folder.Path() / PathFromUtf8("J\xC3\xB6rg.hdr"), 100), "loaded");
    EXPECT_EQ(PathToUtf8(PathFromUtf8("J\xC3\xB6rg.hdr")), "J\xC3\xB6rg.hdr");
}

TEST_F(FileAccessTest, ReadingTakesWhatTheFileHoldsUpToTheLimit)
{
    // Larger than one read, so the pieces must join in order.
    std::string large(200000, '\0');
    // The bytes vary with position, so pieces joined out of order would compare unequal.
    for (size_t index = 0; index < large.size(); ++index) large[index] = static_cast<char>(index * 7 % 251);
    WriteTextFile(target, large);
    // A limit equal to the size is accepted; one byte less (199999 for 200000) throws TooLarge.
    EXPECT_EQ(ReadWholeFile(target, large.size()), large);
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(target, large.size() - 1); }), TFileProblem::TooLarge);
    // ReadFileHead returns just the first 32 bytes; for the 3-byte file it returns all it holds,
    // with no error.
    EXPECT_EQ(ReadFileHead(target, 32), large.substr(0, 32));

    WriteTextFile(folder.Path() / "short", "abc");
    EXPECT_EQ(ReadFileHead(folder.Path() / "short", 32), "abc");
    EXPECT_EQ(ErrorOf([&] { ReadFileHead(folder.Path() / "none", 32); }), std::errc::no_such_file_or_directory);
#ifndef _WIN32
    // /dev/zero never ends, so this passes only if the read stops at 32 bytes.
    EXPECT_EQ(ReadFileHead(fs::path("/dev/zero"), 32), std::string(32, '\0'));
    EXPECT_EQ(ErrorOf([&] { ReadFileHead(folder.Path(), 32); }), std::errc::is_a_directory);
#endif
}

TEST_F(FileAccessTest, TwoThreadsSavingAtOnceEachGetTheirOwnFile)
{
    // Each thread saves its own file 50 times in the same folder, with the same process id.
    // Neither save's temporary may collide with the other's or be swept by it. Rounds 0 to 49
    // leave "49" last.
    auto saveMany = [this](const std::string& in_name) {
        for (int round = 0; round < 50; ++round) SaveFile(folder.Path() / in_name, in_name + std::to_string(round));
    };
    std::thread first(saveMany, "first.hdr");
    std::thread second(saveMany, "second.hdr");
    first.join();
    second.join();
    EXPECT_EQ(ReadTextFile(folder.Path() / "first.hdr"), "first.hdr49");
    EXPECT_EQ(ReadTextFile(folder.Path() / "second.hdr"), "second.hdr49");
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
}

TEST(FileAccess, SystemErrorTextDropsTrailingBlanksAndFullStops)
{
    EXPECT_EQ(SystemErrorText(std::make_error_code(std::errc::no_such_file_or_directory)), "No such file or directory");
    EXPECT_EQ(SystemErrorText(TFileProblem::HoldsNulByte), "Die Datei enthält ein NUL-Byte");
#ifndef _WIN32
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
#endif
    // Messages from both the generic and the system category are checked for the trailing full
    // stops, blanks and line breaks that SystemErrorText strips.
    for (const std::error_code& code : {std::make_error_code(std::errc::permission_denied),
                                        std::error_code(5, std::system_category())}) {
        const std::string text = SystemErrorText(code);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.back(), '.');
        EXPECT_NE(text.back(), ' ');
        EXPECT_NE(text.back(), '\n');
    }
}

TEST(FileAccess, EnglishErrorTextGivesOurOwnReasonsInEnglish)
{
    // TFileProblem values map to fixed English texts, while system errors use the system's own
    // message.
    const std::pair<TFileProblem, const char*> problems[] = {
        {TFileProblem::TooLarge, "The file is too large"},
        {TFileProblem::HoldsNulByte, "The file holds a NUL byte"},
        {TFileProblem::NoDataInTime, "Time-out after one second"},
        {TFileProblem::NotADiskFile, "The file is not a regular file"},
    };
    for (const auto& [problem, text] : problems) EXPECT_EQ(EnglishErrorText(problem), text);
    EXPECT_EQ(EnglishErrorText(std::make_error_code(std::errc::no_such_file_or_directory)), "No such file or directory");
}

#ifndef _WIN32

namespace {

// On failure the check is recorded, but the zeroed struct is still returned, so the comparisons
// that follow fail instead of reading garbage.
struct stat StatusOf(const fs::path& in_path)
{
    struct stat status {};
    EXPECT_EQ(::stat(in_path.c_str(), &status), 0) << in_path;
    return status;
}

// Holds one end of a FIFO open as a process that neither reads nor writes would.
class TFifoHolder {
public:
    // On Linux, opening a FIFO read-write does not wait for another end. The one descriptor then
    // counts as both a reader and a writer, and O_NONBLOCK keeps the test's own write from
    // blocking.
    explicit TFifoHolder(const fs::path& in_fifo) : m_fd(::open(in_fifo.c_str(), O_RDWR | O_NONBLOCK)) {}
    // The descriptor is closed even when the open failed and m_fd is -1; that close just returns
    // an error, which is ignored.
    ~TFifoHolder() { ::close(m_fd); }
    TFifoHolder(const TFifoHolder&) = delete;
    TFifoHolder& operator=(const TFifoHolder&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

TEST_F(FileAccessTest, ASavedFileKeepsItsPermissionBits)
{
    // Each mode differs in its group or other bits, so a save that gave every file one default
    // mode could pass at most one of the four.
    for (const mode_t mode : {0600, 0640, 0664, 0604}) {
        WriteTextFile(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        SaveFile(target, "new");
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
        EXPECT_EQ(StatusOf(target).st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(ReadTextFile(target), "new");
    }
}

TEST_F(FileAccessTest, ASymbolicLinkStaysALinkAndItsTargetGetsTheContent)
{
    struct TLinkCase {
        const char* name;
        bool targetExists;
    };
    // One link whose target exists and one whose target does not. The save goes through the link
    // in both cases, creating the target when needed, and the link stays a link.
    for (const TLinkCase& linkCase : {TLinkCase{"to an existing file", true}, TLinkCase{"to a file not there yet", false}}) {
        const fs::path linkTarget = folder.Path() / "target.hdr";
        const fs::path link = folder.Path() / "link.hdr";
        fs::remove(linkTarget);
        fs::remove(link);
        if (linkCase.targetExists) WriteTextFile(linkTarget, "old");
        // The relative target "target.hdr" is resolved against the link's own folder.
        fs::create_symlink("target.hdr", link);
        SaveFile(link, "new");
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << linkCase.name;
        EXPECT_EQ(ReadTextFile(linkTarget), "new") << linkCase.name;
        EXPECT_EQ(EntriesIn(folder.Path()), 2u) << linkCase.name;
    }
}

TEST_F(FileAccessTest, AWritableFileInAFolderThatIsNotWritableIsWrittenInPlace)
{
    // The inode is noted before the folder turns 0555, so no file can be added or renamed there.
    // An unchanged inode afterwards proves the file was written in place.
    WriteTextFile(target, "old content");
    const ino_t inode = StatusOf(target).st_ino;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
    const std::error_code error = ErrorOf([&] { SaveFile(target, "new"); });
    ::chmod(folder.Path().c_str(), 0755);
    EXPECT_FALSE(error) << error.message();
    EXPECT_EQ(ReadTextFile(target), "new");
    EXPECT_EQ(StatusOf(target).st_ino, inode) << "the file was replaced, not written";
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST_F(FileAccessTest, AFifoOrDeviceNeverBlocks)
{
    const fs::path fifo = folder.Path() / "fifo";
    // A FIFO with no process on either end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Without a writer a FIFO is at its end at once; without a reader it cannot be written.
    EXPECT_EQ(ReadWholeFile(fifo, 100), "");
    // Opening a FIFO for writing without blocking fails with ENXIO while nothing reads it.
    EXPECT_EQ(ErrorOf([&] { SaveFile(fifo, "x"); }), std::errc::no_such_device_or_address);

    // Once the holder is open the FIFO has a writer, so a read waits for data that never comes and
    // must end as NoDataInTime.
    const TFifoHolder holder(fifo);
    ASSERT_GE(holder.Get(), 0);
    const auto start = std::chrono::steady_clock::now();
    // A writer that gives nothing, and a reader that takes nothing once the pipe is full.
    EXPECT_EQ(ErrorOf([&] { ReadFileHead(fifo, 32); }), TFileProblem::NoDataInTime);
    // Three bytes placed in the pipe; a head of 3 takes exactly them.
    ASSERT_EQ(::write(holder.Get(), "abc", 3), 3);
    EXPECT_EQ(ReadFileHead(fifo, 3), "abc") << "what the other side gives arrives";
    // One MiB is more than a pipe buffers, and the holder never reads, so the write must give up
    // with NoDataInTime.
    EXPECT_EQ(ErrorOf([&] { SaveFile(fifo, std::string(1 << 20, 'x')); }), TFileProblem::NoDataInTime);
    // Ten seconds bounds both timeouts together, so a blocking read or write would fail the test.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(FileAccessTest, AReaderLeavingAFifoMidWriteIsAnErrorNotTheProgramsEnd)
{
    const fs::path fifo = folder.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader takes at most 16 bytes and closes its end while the save still has most of its
    // megabyte to write. Writing to a pipe with no reader raises SIGPIPE, which by default ends
    // the process. Getting broken_pipe back shows SaveFile gets EPIPE instead.
    std::thread reader([&] {
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        char some[16];
        (void)!::read(fd, some, sizeof some);
        ::close(fd);
    });
    std::error_code error;
    // The reader may not have opened yet: then the open itself fails.
    for (int attempt = 0; attempt < 200; ++attempt) {
        // The retry continues while the open fails with ENXIO; 200 attempts of 5 ms give the
        // reader thread about one second to open.
        error = ErrorOf([&] { SaveFile(fifo, std::string(1 << 20, 'x')); });
        if (error != std::errc::no_such_device_or_address) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The thread is joined before the check; it returns once its single read is done.
    reader.join();
    EXPECT_EQ(error, std::errc::broken_pipe) << error.message();
}

#endif
