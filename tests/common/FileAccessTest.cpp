#include "FileAccess.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

int ErrorNumberOf(const std::function<void()>& in_action)
{
    try {
        in_action();
    } catch (const std::system_error& error) {
        return error.code().value();
    }
    return 0;
}

size_t EntriesIn(const fs::path& in_folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(in_folder), fs::directory_iterator()));
}

} // namespace

TEST(FileAccess, AtomicWriteReplacesTheFileWholeAndLeavesNothingElse)
{
    TTemporaryFolder folder;
    const fs::path target = folder.Path() / "a.hdr";
    WriteTextFile(target, std::string(100, 'x'));
    WriteFileAtomically(target, "new");
    EXPECT_EQ(ReadTextFile(target), "new");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(FileAccess, AFailedAtomicWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    TTemporaryFolder folder;
    // A folder in the way of the rename: the temporary file is written, the rename fails.
    const fs::path target = folder.Path() / "blocked";
    fs::create_directory(target);
    WriteTextFile(target / "inside", "keep");
    EXPECT_NE(ErrorNumberOf([&] { WriteFileAtomically(target, "new"); }), 0);
    EXPECT_EQ(ReadTextFile(target / "inside"), "keep");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(FileAccess, WriteErrorsCarryTheSystemsErrorNumber)
{
    TTemporaryFolder folder;
    WriteTextFile(folder.Path() / "plain", "x");
    EXPECT_EQ(ErrorNumberOf([&] { WriteFileAtomically(folder.Path() / "missing" / "a.hdr", "x"); }), ENOENT);
    EXPECT_EQ(ErrorNumberOf([&] { WriteFileAtomically(folder.Path() / "plain" / "a.hdr", "x"); }), ENOTDIR);
    // A device cannot be replaced by renaming; it is written in place and its error shows.
    EXPECT_EQ(ErrorNumberOf([&] { WriteFileAtomically("/dev/full", "x"); }), ENOSPC);
}

TEST(FileAccess, ReadFileHeadStopsAtTheLimit)
{
    EXPECT_EQ(ReadFileHead("/dev/zero", 32), std::string(32, '\0'));
    TTemporaryFolder folder;
    WriteTextFile(folder.Path() / "short", "abc");
    EXPECT_EQ(ReadFileHead(folder.Path() / "short", 32), "abc");
    EXPECT_EQ(ErrorNumberOf([&] { ReadFileHead(folder.Path() / "none", 32); }), ENOENT);
}

TEST(FileAccess, SystemErrorTextDropsTrailingBlanksAndFullStops)
{
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    const std::string text = SystemErrorText(EACCES);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '.');
    EXPECT_NE(text.back(), ' ');
}
