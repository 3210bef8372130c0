// The hint for a port the system refused: the group to join only where joining it helps.
// Files in a temporary folder stand for device nodes; their owner and mode are what counts.

#include "ComPortPermissionHint.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each case makes a root-owned file with a group and a mode. A case expects the join-the-group
// hint only when the group is not root's and holds both the read and write bits. Every other case
// expects the owner, the group and the mode, and a request to the administrator.
TEST(PortPermissionHint, NamesAGroupOnlyWhenItMayReadAndWriteAndIsNotRoot)
{
    const group* dialout = ::getgrnam("dialout");
    // Giving a file to another owner or group needs root, and the cases use the real gid of
    // dialout, so the test cannot build its files without both.
    if (::geteuid() != 0 || !dialout) GTEST_SKIP() << "needs root and the group dialout";
    TTemporaryFolder folder;
    struct TCase {
        const char* Name;
        gid_t Group;
        mode_t Mode;
        const char* ModeText; // empty: the group hint is expected
    };
    const TCase cases[] = {
        {"ttyUSB0", dialout->gr_gid, 0660, ""},
        {"ttyS0", 0, 0660, "-rw-rw----"},            // root's group: no remedy to offer
        {"pts", dialout->gr_gid, 0620, "-rw--w----"}, // the group may write but not read
        {"ttyACM0", dialout->gr_gid, 0640, "-rw-r-----"},
        {"ttyAMA0", 0, 0600, "-rw-------"},
    };
    for (const TCase& testCase : cases) {
        const std::string path = (folder.Path() / testCase.Name).string();
        WriteTextFile(path, "");
        ASSERT_EQ(::chown(path.c_str(), 0, testCase.Group), 0);
        ASSERT_EQ(::chmod(path.c_str(), testCase.Mode), 0);
        // An empty ModeText selects the join text; otherwise the mode is shown as ls writes it, so
        // 0620 is -rw--w---- and the group lacks read.
        const std::string expected =
            *testCase.ModeText == 0
                ? "You may not use this port: add your user to the group \"dialout\" that owns " + path +
                      " (sudo usermod -aG dialout $USER), then log out and in again."
                : "You may not use this port: " + path + " belongs to the user \"root\" and the group \"" +
                      (testCase.Group == 0 ? "root" : "dialout") + "\" with the mode " + testCase.ModeText +
                      "; ask the system's administrator for read and write access to it.";
        EXPECT_EQ(PortPermissionHint(path, EACCES), expected) << testCase.Name;
    }
}

// The link is made by root, so only the target's group is dialout; a hint that names dialout
// therefore examined the target. It shows the path as given, followed by the target in brackets.
TEST(PortPermissionHint, NamesTheDeviceBehindALink)
{
    const group* dialout = ::getgrnam("dialout");
    if (::geteuid() != 0 || !dialout) GTEST_SKIP() << "needs root and the group dialout";
    TTemporaryFolder folder;
    const std::string device = (folder.Path() / "ttyUSB0").string(), link = (folder.Path() / "by-id-adapter").string();
    WriteTextFile(device, "");
    ASSERT_EQ(::chown(device.c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(::chmod(device.c_str(), 0660), 0);
    ASSERT_EQ(::symlink(device.c_str(), link.c_str()), 0);
    EXPECT_NE(PortPermissionHint(link, EACCES).find("group \"dialout\" that owns " + link + " (" + device + ") (sudo"),
              std::string::npos)
        << PortPermissionHint(link, EACCES);
}

// Only EACCES gets a hint: ENOENT and EBUSY give an empty text, and so does EACCES on a path with
// no file to examine. This test needs no root.
TEST(PortPermissionHint, IsEmptyForOtherErrorsAndPortsThatCannotBeExamined)
{
    TTemporaryFolder folder;
    const std::string file = (folder.Path() / "ttyUSB0").string();
    WriteTextFile(file, "");
    EXPECT_EQ(PortPermissionHint(file, ENOENT), "");
    EXPECT_EQ(PortPermissionHint(file, EBUSY), "");
    EXPECT_EQ(PortPermissionHint((folder.Path() / "missing").string(), EACCES), "");
}

} // namespace
