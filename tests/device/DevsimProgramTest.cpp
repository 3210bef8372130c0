// The devsim program as users run it: path on the first line, words from a header file,
// "W" into the EEPROM file, ends at the end of its input or on a stop signal, and keeps its
// hands off files at the link path that are not its links.

#include "DeviceSimulator.h"
#include "TemporaryFolder.h"
#include "uDisplayComPort.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn takes the environment explicitly, and POSIX requires programs to declare environ
// themselves; passing it lets the child inherit this process's environment.
extern char** environ;

namespace {

// Runs devsim with pipes on its standard input, output and error output.
class TDevsimProcess {
public:
    // The child gets the read end of the input pipe and the write ends of the output and error
    // pipes as its standard descriptors. The arguments are taken by value so the program path can
    // be inserted as argv[0].
    explicit TDevsimProcess(std::vector<std::string> in_arguments)
    {
        int input[2], output[2], errors[2];
        if (::pipe(input) != 0 || ::pipe(output) != 0 || ::pipe(errors) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        ::posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        ::posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
        ::posix_spawn_file_actions_addclose(&actions, input[1]);
        ::posix_spawn_file_actions_addclose(&actions, output[0]);
        ::posix_spawn_file_actions_addclose(&actions, errors[0]);
        in_arguments.insert(in_arguments.begin(), DEVSIM_PROGRAM);
        std::vector<char*> argv;
        // argv points into the strings of in_arguments, which outlive the posix_spawn call that
        // reads them.
        for (std::string& argument : in_arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int result = ::posix_spawn(&m_pid, DEVSIM_PROGRAM, &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        ::close(errors[1]);
        m_input = input[1];
        m_output = ::fdopen(output[0], "r");
        m_errors = ::fdopen(errors[0], "r");
        if (result != 0) throw std::runtime_error("posix_spawn");
    }
    // Input is closed first, so a child waiting for the end of its input can finish. The child is
    // then reaped, unless Wait already did so and set m_pid to -1.
    ~TDevsimProcess()
    {
        EndInput();
        if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
        if (m_output) ::fclose(m_output);
        if (m_errors) ::fclose(m_errors);
    }

    // ReadLine reads at most 255 characters and drops the trailing newline. It returns "" at EOF,
    // which is what a child that exits without printing its path produces.
    std::string ReadLine()
    {
        char line[256] = {};
        if (!std::fgets(line, sizeof line, m_output)) return "";
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    // Everything written to the error output, once the process has ended.
    std::string Errors()
    {
        std::string text;
        // This loop reaches EOF only when the child has closed its error output, so it blocks
        // until the process has ended.
        for (int c; (c = std::fgetc(m_errors)) != EOF;) text.push_back(static_cast<char>(c));
        return text;
    }
    void Signal(int in_signal) { ::kill(m_pid, in_signal); }
    // EndInput can be called twice: the second call sees -1 and closes nothing.
    void EndInput()
    {
        if (m_input >= 0) ::close(m_input);
        m_input = -1;
    }
    // Wait blocks until the child ends and clears m_pid, so the destructor does not wait again. It
    // returns the exit code, or -1 when a signal ended the process.
    int Wait()
    {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    FILE* m_output = nullptr;
    FILE* m_errors = nullptr;
};

// The whole file is read as bytes. A file that cannot be opened yields an empty string.
std::string ContentOf(const std::filesystem::path& in_path)
{
    std::ifstream file(in_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The directory iterator holds a descriptor of its own while it counts. It does so in every call,
// so comparing two counts still holds.
std::size_t OpenDescriptorCount()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

} // namespace

TEST(DevsimProgram, ServesTheHeaderFileAndStoresIntoTheEepromFile)
{
    TTemporaryFolder folder;
    const std::string headerFile = (folder.Path() / "start.hdr").string();
    const std::string eepromFile = (folder.Path() / "eeprom.hdr").string();
    TSettingsHeader start;
    start.setHeaderWord(1, 0x0102);
    start.setHeaderWord(16, 0xFEDC);
    start.SaveToFile(headerFile);

    TDevsimProcess devsim({"--header", headerFile, "--eeprom", eepromFile});
    const std::string path = devsim.ReadLine();
    // rfind with position 0 tests for a prefix: the first line devsim prints must be a
    // pseudo-terminal path.
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;

    TComPort port("theComPort");
    port.SetPort(path);
    TDisplayComPort device(&port);
    device.doConnect();
    TSettingsHeader header;
    ASSERT_EQ(device.ReadDisplayHeader(header), 0);
    EXPECT_EQ(header.ToBytes(), start.ToBytes());
    header.setHeaderWord(2, 0xABCD);
    EXPECT_EQ(device.WriteDisplayHeader(header), 0);
    EXPECT_EQ(device.WriteEEPROM(), 0);
    // The next read answers only after the commands before it were taken.
    TSettingsHeader again;
    ASSERT_EQ(device.ReadDisplayHeader(again), 0);
    EXPECT_EQ(again.ToBytes(), header.ToBytes());
    device.doDisConnect();

    // Ending devsim's input ends the program with exit status 0. Only after that is the EEPROM
    // file compared with the header last written.
    devsim.EndInput();
    EXPECT_EQ(devsim.Wait(), 0);
    TSettingsHeader stored;
    stored.LoadFromFile(eepromFile);
    EXPECT_EQ(stored.ToBytes(), header.ToBytes());
}

TEST(DevsimProgram, AnswersOnlyAsManyRequestsAsTold)
{
    TDevsimProcess devsim({"--answers", "1"});
    TComPort port("theComPort");
    port.SetPort(devsim.ReadLine());
    // {1, 100} means 1 ms per byte plus 100 ms, so the unanswered read gives up after about 132
    // ms.
    TDisplayComPort device(&port, {1, 100});
    device.doConnect();
    TSettingsHeader header;
    header.setHeaderWord(2, 1234);
    ASSERT_EQ(device.ReadDisplayHeader(header), 0);
    // The answer overwrites the 1234 set before the read. devsim started without a header file, so
    // word 2 comes back as 0.
    EXPECT_EQ(header.getHeaderWord(2), 0);
    header.setHeaderWord(2, 1234);
    EXPECT_EQ(device.WriteDisplayHeader(header), 0);
    // The single answer was used by the first read, so this read gets NoAnswer.
    EXPECT_EQ(device.ReadDisplayHeader(header), TDisplayComPort::NoAnswer);
    device.doDisConnect();
    devsim.EndInput();
    EXPECT_EQ(devsim.Wait(), 0);
}

TEST(DevsimProgram, RefusesUnknownOptions)
{
    TDevsimProcess devsim({"--loud"});
    // Devsim refuses the unknown option before printing a path, so the first line is empty and the
    // exit status is 2.
    EXPECT_EQ(devsim.ReadLine(), "");
    EXPECT_EQ(devsim.Wait(), 2);
}

TEST(DevsimProgram, EndsOnAStopSignalAndRemovesItsLinkButKeepsWhatReplacedIt)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        for (const bool replaced : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + (replaced ? ", link replaced by a file" : ""));
            TTemporaryFolder folder;
            const std::filesystem::path link = folder.Path() / "ttyDevice";
            // A stale link of an earlier run is taken over.
            std::filesystem::create_symlink("/dev/pts/9999", link);
            TDevsimProcess devsim({"--link", link.string()});
            const std::string path = devsim.ReadLine();
            ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
            // The link must lead to the very pseudo-terminal whose path devsim printed.
            EXPECT_EQ(std::filesystem::read_symlink(link).string(), path);
            if (replaced) {
                std::filesystem::remove(link);
                // A regular file now sits where devsim's link was. Devsim must leave it in place
                // when it ends.
                std::ofstream(link) << "mine";
            }
            // Standard input stays open: only the signal can end it.
            devsim.Signal(signal);
            // Ending on a stop signal still counts as success, with exit status 0.
            EXPECT_EQ(devsim.Wait(), 0);
            if (replaced)
                EXPECT_EQ(ContentOf(link), "mine");
            else
                EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
            // No temporary link is left beside it.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), replaced ? 1 : 0);
        }
    }
}

TEST(DevsimProgram, RefusesAFileAtTheLinkPathThatIsNotALinkToATerminal)
{
    TTemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "ttyDevice";
    const std::filesystem::path otherLink = folder.Path() / "notes";
    std::ofstream(file) << "keep me";
    std::filesystem::create_symlink(file, otherLink);
    for (const std::filesystem::path& path : {file, otherLink}) {
        SCOPED_TRACE(path);
        TDevsimProcess devsim({"--link", path.string()});
        // Devsim prints no path when the link path is refused.
        EXPECT_EQ(devsim.ReadLine(), "");
        devsim.EndInput();
        EXPECT_EQ(devsim.Wait(), 2);
        // Errors is read only after Wait, so the error output is complete, and it must name the
        // refused path.
        EXPECT_NE(devsim.Errors().find(path.string()), std::string::npos);
        EXPECT_EQ(ContentOf(file), "keep me");
        EXPECT_EQ(std::filesystem::read_symlink(otherLink), file);
        // Only the file and the other link remain in the folder, with nothing added beside them.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
    }
}

TEST(DevsimProgram, AFailedLinkLeavesNoDescriptorOpen)
{
    TTemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "ttyDevice";
    std::ofstream(file) << "keep me";
    for (const std::filesystem::path& path : {file, folder.Path() / "missing" / "ttyDevice"}) {
        SCOPED_TRACE(path);
        const std::size_t before = OpenDescriptorCount();
        devsim::TOptions options;
        options.LinkPath = path.string();
        // The simulator is built in process here. Its constructor throws, so no destructor runs,
        // and any descriptor it had opened must already be closed when the exception leaves.
        EXPECT_THROW(devsim::TDeviceSimulator simulator(options), std::exception);
        EXPECT_EQ(OpenDescriptorCount(), before);
    }
    EXPECT_EQ(ContentOf(file), "keep me");
}
