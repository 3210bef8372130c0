/*
 * Tests where the port-settings and limits files are looked up, using a TConfigPlaces that each
 * test edits, built over four folders under one temporary root. Tests switch the installed flag,
 * drop placeholder files with Put, and compare PortSettingsFile, LimitsFile and FilePromptFolder
 * with the folder expected. TEnvironmentVariable sets or clears HOME, XDG_CONFIG_HOME or APPDATA
 * for one scope, so UserConfigFolder can be checked against each rule and the variables come back
 * afterwards. On Linux a helper makes the program folder read-only to show that a port-settings
 * file beside the program is only used while that folder can be written.
 */
#include "ConfigFiles.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Sets or removes an environment variable for one test and puts the old value back.
class TEnvironmentVariable {
public:
    // The current value is captured before anything changes, so the destructor puts back exactly
    // what was there; a variable that was unset is held as nullopt and is unset again.
    TEnvironmentVariable(const char* in_name, std::optional<std::string> in_value) : m_name(in_name)
    {
        // The text is copied into m_old at once, because the pointer getenv returns may be
        // invalidated by the setenv that follows.
        if (const char* old = std::getenv(in_name)) m_old = old;
        Set(in_name, in_value);
    }
    ~TEnvironmentVariable() { Set(m_name, m_old); }
    // Copying is deleted because two copies would each restore the old value when destroyed.
    TEnvironmentVariable(const TEnvironmentVariable&) = delete;
    TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

private:
    static void Set(const char* in_name, const std::optional<std::string>& in_value)
    {
#ifdef _WIN32
        ::_putenv_s(in_name, in_value ? in_value->c_str() : ""); // an empty value removes it
#else
        // The third argument 1 overwrites an existing value; nullopt goes to unsetenv and not to
        // an empty string, so the XDG cases can tell unset from empty.
        if (in_value) ::setenv(in_name, in_value->c_str(), 1);
        else ::unsetenv(in_name);
#endif
    }

    // Only the caller's pointer is kept, so the name must outlive the object, as the string
    // literals used here do.
    const char* m_name;
    std::optional<std::string> m_old;
};

// A program folder, an installation folder, a user and a system configuration folder.
class ConfigFilesTest : public ::testing::Test {
protected:
    // All four folders exist before any test runs, so a test only has to Put files; installed
    // starts true, which is the layout most tests exercise.
    ConfigFilesTest()
    {
        for (const char* name : {"portable", "usr/bin", "home/.config/SettingsTool", "etc/settingstool"})
            fs::create_directories(root.Path() / name);
        places.installed = true;
        places.programFolder = root.Path() / "portable";
        places.installationFolder = root.Path() / "usr" / "bin";
        places.userFolder = root.Path() / "home" / ".config" / "SettingsTool";
        places.systemFolder = root.Path() / "etc" / "settingstool";
    }

    // The content is just a section header, because only the file's presence matters to the
    // lookups.
    void Put(const fs::path& in_folder, const char* in_fileName) { WriteTextFile(in_folder / in_fileName, "[x]\n"); }

    TTemporaryFolder root;
    TConfigPlaces places;
};

} // namespace

TEST_F(ConfigFilesTest, BuildLayoutKeepsBothFilesBesideTheProgramWhateverElseExists)
{
    // With installed false, files in the user and system folders are ignored, and the paths point
    // beside the program even though nothing was put there.
    places.installed = false;
    Put(places.userFolder, PortSettingsFileName);
    Put(places.userFolder, LimitsFileName);
    Put(places.systemFolder, LimitsFileName);
    EXPECT_EQ(PortSettingsFile(places), places.programFolder / "ComPort.ini");
    EXPECT_EQ(LimitsFile(places), places.programFolder / "settings.ini");
}

TEST_F(ConfigFilesTest, InstalledLayoutTakesAFileBesideTheProgramOnlyWhenItIsThere)
{
    EXPECT_EQ(PortSettingsFile(places), places.userFolder / "ComPort.ini") << "created in the user's folder";
    EXPECT_EQ(LimitsFile(places), places.userFolder / "settings.ini") << "missing: the defaults hold";

    // A port file in both the user folder and the program folder shows that the one beside the
    // program wins as soon as it exists.
    Put(places.userFolder, PortSettingsFileName);
    Put(places.programFolder, PortSettingsFileName);
    Put(places.programFolder, LimitsFileName);
    EXPECT_EQ(PortSettingsFile(places), places.programFolder / "ComPort.ini") << "portable use";
    EXPECT_EQ(LimitsFile(places), places.programFolder / "settings.ini");
}

#ifdef __linux__
// A portable copy's folder made read-only for everyone, root too (the immutable flag), or
// by its permissions where the flag is not to be had; false when neither holds.
static bool MakeReadOnly(const fs::path& in_folder, bool in_readOnly)
{
    // If the folder cannot be opened, or its flags cannot be read or set, done stays false and the
    // permission fallback below is used.
    const int folder = ::open(in_folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    bool done = false;
    if (folder >= 0 && ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0) {
        // Clearing goes through the same path, so MakeReadOnly(folder, false) undoes whichever
        // method was used.
        flags = in_readOnly ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // The descriptor is closed whether or not the ioctl calls succeeded.
    if (folder >= 0) ::close(folder);
    if (done) return true;
    // Without the flag, only owner read and execute remain, or all owner bits when restoring. Root
    // ignores permission bits, so under euid 0 the folder stays writable and false is returned.
    fs::permissions(in_folder, in_readOnly ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
    return ::geteuid() != 0;
}

TEST_F(ConfigFilesTest, AComPortIniBesideTheProgramInAFolderThatCannotBeWrittenMakesNoPortableCopy)
{
    Put(places.programFolder, PortSettingsFileName);
    Put(places.programFolder, LimitsFileName);
    EXPECT_TRUE(FolderWritable(places.programFolder));
    // When neither method works, the folder's permissions are restored before skipping, so the
    // temporary root can still be removed.
    if (!MakeReadOnly(places.programFolder, true)) {
        MakeReadOnly(places.programFolder, false);
        GTEST_SKIP() << "the folder cannot be made read-only here";
    }
    EXPECT_FALSE(FolderWritable(places.programFolder));
    // The port file sits beside the program but cannot be saved there, so the user's folder is
    // used instead; the limits file is only read.
    EXPECT_EQ(PortSettingsFile(places), places.userFolder / "ComPort.ini");
    EXPECT_EQ(LimitsFile(places), places.programFolder / "settings.ini") << "only read: it stays";
    MakeReadOnly(places.programFolder, false);
    // Once writable again, the same file beside the program is chosen again, so writability is
    // checked on every call and not cached.
    EXPECT_EQ(PortSettingsFile(places), places.programFolder / "ComPort.ini");
}
#endif

TEST_F(ConfigFilesTest, FilePromptsOfAProgramThatKeepsItsFilesInTheUsersFolderOpenInTheUsersDocuments)
{
    // The layout is installed and no file is beside the program, so prompts open in the user's
    // documents.
    EXPECT_EQ(FilePromptFolder(places), UserDocumentsFolder());
#ifdef _WIN32
    EXPECT_FALSE(UserDocumentsFolder().empty()) << "the shell names the user's documents";
#endif
    Put(places.programFolder, PortSettingsFileName);
    EXPECT_EQ(FilePromptFolder(places), fs::path()) << "a portable copy: where the system chooses";
    places.installed = false;
    EXPECT_EQ(FilePromptFolder(places), fs::path()) << "built here";
}

TEST_F(ConfigFilesTest, InstalledLayoutNeverUsesTheInstallationFolder)
{
    // The program runs from the installation folder itself; even with both files there, the user
    // folder is chosen.
    places.programFolder = places.installationFolder;
    Put(places.installationFolder, PortSettingsFileName);
    Put(places.installationFolder, LimitsFileName);
    EXPECT_EQ(PortSettingsFile(places), places.userFolder / "ComPort.ini");
    EXPECT_EQ(LimitsFile(places), places.userFolder / "settings.ini");

#ifndef _WIN32
    // The same folder reached through a link is still the installation folder.
    fs::create_directory_symlink(places.installationFolder, root.Path() / "bin");
    // The path text differs from installationFolder, so the comparison must resolve the link to
    // still see the same folder.
    places.programFolder = root.Path() / "bin";
    EXPECT_EQ(PortSettingsFile(places), places.userFolder / "ComPort.ini");
#endif
}

TEST_F(ConfigFilesTest, LimitsComeFromTheUserThenTheSystemFolder)
{
    // The system folder serves limits only while the user folder has none; the user's file put
    // next takes over.
    Put(places.systemFolder, LimitsFileName);
    EXPECT_EQ(LimitsFile(places), places.systemFolder / "settings.ini");
    Put(places.userFolder, LimitsFileName);
    EXPECT_EQ(LimitsFile(places), places.userFolder / "settings.ini");

    // The system folder holds no port settings: the port is the user's own.
    Put(places.systemFolder, PortSettingsFileName);
    EXPECT_EQ(PortSettingsFile(places), places.userFolder / "ComPort.ini");
}

#ifdef _WIN32
TEST_F(ConfigFilesTest, UserFolderIsInTheRoamingApplicationData)
{
    {
        // The tool's folder name is appended to APPDATA; the inner block restores the variable
        // before the unset case.
        const TEnvironmentVariable appData("APPDATA", "C:\\Users\\tech\\AppData\\Roaming");
        EXPECT_EQ(UserConfigFolder(), fs::path("C:\\Users\\tech\\AppData\\Roaming\\SettingsTool"));
    }
    const TEnvironmentVariable noAppData("APPDATA", std::nullopt);
    // Without APPDATA an empty path comes back.
    EXPECT_EQ(UserConfigFolder(), fs::path());
}
#else
TEST_F(ConfigFilesTest, UserFolderFollowsTheXdgRule)
{
    // HOME points inside the temporary root, so each fallback path is known in advance.
    const std::string home = (root.Path() / "home").string();
    const TEnvironmentVariable setHome("HOME", home);
    struct Case {
        std::optional<std::string> configHome;
        fs::path expected;
    };
    // Only an absolute XDG_CONFIG_HOME is used; unset, empty or relative values all fall back to
    // HOME plus .config.
    const Case cases[] = {
        {"/srv/config", "/srv/config/SettingsTool"},
        {std::nullopt, fs::path(home) / ".config/SettingsTool"},
        {"", fs::path(home) / ".config/SettingsTool"},
        {"relative/config", fs::path(home) / ".config/SettingsTool"}, // a relative value is ignored
    };
    for (const Case& test : cases) {
        // The guard lives for one iteration, so each case restores XDG_CONFIG_HOME before the next
        // one sets it.
        const TEnvironmentVariable setConfigHome("XDG_CONFIG_HOME", test.configHome);
        EXPECT_EQ(UserConfigFolder(), test.expected) << test.configHome.value_or("(unset)");
    }
}

TEST_F(ConfigFilesTest, WithoutHomeTheAccountsHomeFolderServes)
{
    // The account's entry from the password database gives the home folder that is expected when
    // HOME is missing.
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const TEnvironmentVariable noHome("HOME", std::nullopt);
    const TEnvironmentVariable noConfigHome("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(UserConfigFolder(), fs::path(account->pw_dir) / ".config" / "SettingsTool");
}
#endif

TEST_F(ConfigFilesTest, PlacesOfThisBuildAreTheBuildLayoutInItsOwnFolder)
{
    // The places are worked out for the running test program, which is a build, so its own folder
    // must hold the test executable named common_tests.
    const TConfigPlaces own = ThisProgramConfigPlaces();
    EXPECT_FALSE(own.installed);
    EXPECT_TRUE(fs::exists(own.programFolder / "common_tests") || fs::exists(own.programFolder / "common_tests.exe"))
        << own.programFolder;
    EXPECT_EQ(PortSettingsFile(own), own.programFolder / "ComPort.ini");
}

TEST_F(ConfigFilesTest, FolderIsCreatedForTheUserOnlyWhenMissing)
{
    const fs::path file = root.Path() / "home" / "new" / "SettingsTool" / "ComPort.ini";
    // Every missing parent is created, from home/new down to the file's own folder.
    CreateConfigFolderFor(file);
    ASSERT_TRUE(fs::is_directory(file.parent_path()));
#ifndef _WIN32
    struct stat status {};
    ASSERT_EQ(::stat(file.parent_path().c_str(), &status), 0);
    // Only the owner's bits may be set, so the new folder is open to the user alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
#endif
    EXPECT_NO_THROW(CreateConfigFolderFor(file)) << "an existing folder is fine";

    // A file where the folder should be: the writer gets the system's reason.
    WriteTextFile(root.Path() / "blocked", "");
    // A regular file in the way of a parent folder makes creation throw std::system_error carrying
    // the system's code.
    EXPECT_THROW(CreateConfigFolderFor(root.Path() / "blocked" / "SettingsTool" / "ComPort.ini"), std::system_error);
}
