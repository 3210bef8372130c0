// The devsim program as users run it: path on the first line, words from a header file,
// "W" into the EEPROM file, ends at the end of its input.

#include "TemporaryFolder.h"
#include "uDisplayComPort.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Runs devsim with pipes on its standard input and output.
class TDevsimProcess {
public:
    explicit TDevsimProcess(std::vector<std::string> in_arguments)
    {
        int input[2], output[2];
        if (::pipe(input) != 0 || ::pipe(output) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        ::posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        ::posix_spawn_file_actions_addclose(&actions, input[1]);
        ::posix_spawn_file_actions_addclose(&actions, output[0]);
        in_arguments.insert(in_arguments.begin(), DEVSIM_PROGRAM);
        std::vector<char*> argv;
        for (std::string& argument : in_arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int result = ::posix_spawn(&m_pid, DEVSIM_PROGRAM, &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        m_input = input[1];
        m_output = ::fdopen(output[0], "r");
        if (result != 0) throw std::runtime_error("posix_spawn");
    }
    ~TDevsimProcess()
    {
        EndInput();
        if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
        if (m_output) ::fclose(m_output);
    }

    std::string ReadLine()
    {
        char line[256] = {};
        if (!std::fgets(line, sizeof line, m_output)) return "";
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    void EndInput()
    {
        if (m_input >= 0) ::close(m_input);
        m_input = -1;
    }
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
};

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

    devsim.EndInput();
    EXPECT_EQ(devsim.Wait(), 0);
    TSettingsHeader stored;
    stored.LoadFromFile(eepromFile);
    EXPECT_EQ(stored.ToBytes(), header.ToBytes());
}

TEST(DevsimProgram, RefusesUnknownOptions)
{
    TDevsimProcess devsim({"--loud"});
    EXPECT_EQ(devsim.ReadLine(), "");
    EXPECT_EQ(devsim.Wait(), 2);
}
