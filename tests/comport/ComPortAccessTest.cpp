// Who may use a port, and what a port leaves behind: the UUCP lock file, programs that hold
// the port without a lock, a failed open that gives back all it took, and a close that puts
// the line back as it was found. Real pseudo-terminals and real second processes.

#include "ComPortLockFile.h"
#include "DeviceSimulator.h"
#include "OpenError.h"
#include "TComPort.h"
#include "TemporaryFolder.h"
#include "TtySpeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The lock file of /dev/pts/N: LCK..pts_N in the system's lock folder.
std::string LockPathOf(const std::string& in_slavePath)
{
    std::string name = in_slavePath.substr(std::string("/dev/").size());
    for (char& character : name)
        if (character == '/') character = '_';
    return ComPortLockFolder() + "/LCK.." + name;
}

std::string LockLine(pid_t in_pid)
{
    char line[32];
    std::snprintf(line, sizeof line, "%10d\n", static_cast<int>(in_pid));
    return line;
}

std::size_t DescriptorCount()
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                  std::filesystem::directory_iterator()));
}

// A second process that runs in_work, tells it is ready, and then waits until it is ended.
// It starts with none of this process's descriptors (the simulator's among them) but
// in_keep, as a program started on its own would.
class TOtherProcess {
public:
    explicit TOtherProcess(const std::function<void()>& in_work = [] {}, std::vector<int> in_keep = {})
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_stop) != 0) throw std::runtime_error("pipe");
        m_pid = ::fork();
        if (m_pid < 0) throw std::runtime_error("fork");
        if (m_pid == 0) {
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != ready[1] && fd != m_stop[0] && std::find(in_keep.begin(), in_keep.end(), fd) == in_keep.end())
                    ::close(fd);
            in_work();
            char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            (void)!::read(m_stop[0], &byte, 1); // ends when the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::close(m_stop[0]);
    }
    ~TOtherProcess() { End(); }

    pid_t Pid() const { return m_pid; }
    // Ends the process and reaps it: its id then names no process.
    void End()
    {
        if (m_pid <= 0) return;
        ::close(m_stop[1]);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
    int m_stop[2] = {-1, -1};
};

// The result of a plain open of in_path by another process, as an ordinary user (root
// would pass TIOCEXCL): 0 or the system's error number.
int PlainOpenByAnotherUser(const std::string& in_path)
{
    if (::geteuid() == 0) ::chmod(in_path.c_str(), 0666);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(100);
        const int fd = ::open(in_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::_exit(fd >= 0 ? 0 : errno);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a console left on a port: slow, cooked, echoing, without hardware flow control.
void MakeConsoleLike(int in_fd, speed_t in_speed)
{
    termios tio{};
    ASSERT_EQ(::tcgetattr(in_fd, &tio), 0);
    tio.c_lflag |= ICANON | ECHO | ISIG;
    tio.c_iflag |= ICRNL;
    tio.c_oflag |= OPOST;
    tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    ::cfsetispeed(&tio, in_speed);
    ::cfsetospeed(&tio, in_speed);
    ASSERT_EQ(::tcsetattr(in_fd, TCSANOW, &tio), 0);
}

// The line state as a text that shows which part differs.
std::string LineState(int in_fd)
{
    termios tio{};
    if (::tcgetattr(in_fd, &tio) != 0) return "unreadable";
    std::string text = "iflag " + std::to_string(tio.c_iflag) + " oflag " + std::to_string(tio.c_oflag) + " cflag " +
                       std::to_string(tio.c_cflag) + " lflag " + std::to_string(tio.c_lflag) + " rate " +
                       std::to_string(TtyOutputBaudRate(in_fd)) + " cc";
    for (cc_t value : tio.c_cc) text += " " + std::to_string(value);
    return text;
}

bool ExclusiveFlag(int in_fd)
{
    int exclusive = 0;
    return ::ioctl(in_fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

// A new pseudo-terminal's master, and its slave's path; -1 and empty when none can be had.
std::pair<int, std::string> NewPseudoTerminal()
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return {-1, ""};
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ::close(master);
        return {-1, ""};
    }
    return {master, ::ptsname(master)};
}

class ComPortAccess : public ::testing::Test {
protected:
    void SetUp() override { port.SetPort(simulator.SlavePath()); }

    devsim::TDeviceSimulator simulator;
    TComPort port;
};

// What opening in_port says in a child of this process, which shares this process's
// standard input (its parent holds the same open file).
std::string OpenErrorInAChild(const std::string& in_port)
{
    int result[2];
    if (::pipe(result) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        TComPort port;
        port.SetPort(in_port);
        const std::string text = OpenError(port);
        port.Close();
        (void)!::write(result[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(result[1]);
    std::string text;
    char buffer[256];
    for (ssize_t count; (count = ::read(result[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(count));
    ::close(result[0]);
    ::waitpid(child, nullptr, 0);
    return text;
}

} // namespace

TEST_F(ComPortAccess, OpenCreatesTheLockFileWithItsProcessIdAndCloseRemovesIt)
{
    const std::string lockPath = LockPathOf(simulator.SlavePath());
    port.Open();
    EXPECT_EQ(ReadTextFile(lockPath), LockLine(::getpid()));
    port.Close();
    EXPECT_FALSE(std::filesystem::exists(lockPath));
}

TEST_F(ComPortAccess, ALockOfALiveProcessMakesThePortInUseAndAStaleOneIsRemoved)
{
    const std::string lockPath = LockPathOf(simulator.SlavePath());
    TOtherProcess holder;
    WriteTextFile(lockPath, LockLine(holder.Pid()));
    EXPECT_EQ(OpenError(port), "Unable to open com port (Error: 16)");
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(ReadTextFile(lockPath), LockLine(holder.Pid())) << "another program's lock was touched";

    holder.End(); // its lock is stale now
    port.Open();
    EXPECT_EQ(ReadTextFile(lockPath), LockLine(::getpid()));
    port.Close();

    // A lock that names no process is stale too.
    WriteTextFile(lockPath, "garbage\n");
    port.Open();
    EXPECT_EQ(ReadTextFile(lockPath), LockLine(::getpid()));
    port.Close();
    EXPECT_FALSE(std::filesystem::exists(lockPath));
}

TEST(ComPortLockFile, AFolderThatCannotBeWrittenLeavesThePortUnlocked)
{
    const devsim::TDeviceSimulator simulator;
    TTemporaryFolder folder;
    WriteTextFile(folder.Path() / "file", "");
    for (const std::filesystem::path& lockFolder : {folder.Path() / "absent", folder.Path() / "file"}) {
        const TComPortLockFile lock(lockFolder.string(), simulator.SlavePath());
        EXPECT_FALSE(lock.Held()) << lockFolder;
    }
    // A writable folder: locked, the second lock of the same device is refused.
    const TComPortLockFile lock(folder.Path().string(), simulator.SlavePath());
    EXPECT_TRUE(lock.Held());
    try {
        const TComPortLockFile second(folder.Path().string(), simulator.SlavePath());
        FAIL() << "locked twice";
    } catch (const EComPort& error) {
        EXPECT_STREQ(error.what(), "Unable to open com port (Error: 16)");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 2)
        << "a temporary file was left behind";
}

TEST(ComPortLockFile, TemporaryFilesThatAKilledLockLeftAreRemovedByTheNextLockOnceTheirProcessIsGone)
{
    const devsim::TDeviceSimulator simulator;
    TTemporaryFolder folder;
    TOtherProcess living;
    TOtherProcess ended;
    const pid_t endedPid = ended.Pid();
    ended.End();
    const struct {
        const char* Name;
        std::string Text;
        bool Old;
        bool Stays;
    } files[] = {
        {"LCK..ttyUSB0.a1B2c3", LockLine(endedPid), false, false},
        {"LCK..ttyUSB0.d4E5f6", LockLine(living.Pid()), false, true},
        {"LCK..ttyUSB1.g7H8i9", "", true, false},  // killed before it wrote its id, long ago
        {"LCK..ttyUSB1.j0K1l2", "", false, true},  // just made by a process about to write
        {"LCK..ttyS10", LockLine(endedPid), false, true}, // a lock, not a temporary file
        {"LCK..ttyUSB2.m3N4o5.x", LockLine(endedPid), false, true},
    };
    for (const auto& file : files) {
        const std::filesystem::path path = folder.Path() / file.Name;
        WriteTextFile(path, file.Text);
        if (file.Old)
            std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::minutes(2));
    }
    const TComPortLockFile lock(folder.Path().string(), simulator.SlavePath());
    EXPECT_TRUE(lock.Held());
    for (const auto& file : files) EXPECT_EQ(std::filesystem::exists(folder.Path() / file.Name), file.Stays) << file.Name;
}

TEST_F(ComPortAccess, APortThatAnotherProcessHoldsOpenWithoutALockIsInUse)
{
    const std::string slavePath = simulator.SlavePath();
    {
        // A plain reader: no lock file, no flock, no TIOCEXCL.
        const TOtherProcess reader([&] { ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK); });
        EXPECT_EQ(OpenError(port), "Unable to open com port (Error: 16)");
        EXPECT_FALSE(port.Connected());
        EXPECT_FALSE(std::filesystem::exists(LockPathOf(slavePath)));
        EXPECT_FALSE(ExclusiveFlag(simulator.HeldSlaveDescriptor())) << "the reader's port was changed";
    }
    port.Open(); // the reader is gone
    port.Close();
}

TEST_F(ComPortAccess, AHolderIsFoundWhateverNameAndDescriptorItHoldsThePortUnder)
{
    const std::string slavePath = simulator.SlavePath();
    TTemporaryFolder folder;
    const std::filesystem::path link = folder.Path() / "ttyDEVICE";
    std::filesystem::create_symlink(slavePath, link);
    const struct {
        const char* Case;
        std::function<void()> Open;
    } holders[] = {
        {"through a symbolic link", [&] { ::open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK); }},
        {"as standard input, as a shell's redirection leaves it",
         [&] { ::dup2(::open(slavePath.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK), 0); }},
        {"far above its other descriptors (a gap before it)",
         [&] {
             const int fd = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
             ::dup2(fd, 250);
             ::close(fd);
         }},
    };
    for (const auto& holder : holders) {
        const TOtherProcess reader(holder.Open);
        for (const std::string& name : {slavePath, link.string()}) {
            port.SetPort(name);
            EXPECT_EQ(OpenError(port), "Unable to open com port (Error: 16)") << holder.Case << ", opened as " << name;
            port.Close();
        }
    }
}

TEST(ComPortAccessOfAnotherProcessesTerminal, TheProcessThatHoldsTheMasterIsTheLinesOtherEndNotAUser)
{
    // A pseudo-terminal whose both sides another process holds, as the simulator program does.
    const auto [master, slavePath] = NewPseudoTerminal();
    ASSERT_GE(master, 0);
    const int slave = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    TOtherProcess device([] {}, {master, slave});
    ::close(slave);
    ::close(master);

    TComPort port;
    port.SetPort(slavePath);
    port.Open();
    EXPECT_TRUE(port.Connected());
    port.Close();
}

TEST(ComPortAccessOfAnotherProcessesTerminal, AProcessSharingOurStandardInputIsJudgedByWhatThatInputIs)
{
    // Another process's descriptor that is the very open file of one of ours is judged by ours
    // instead of by its link; that must hold also when ours is the port or its master. Here the
    // other process is this one, and the port is opened by its child.
    const auto [master, slavePath] = NewPseudoTerminal();
    ASSERT_GE(master, 0);
    // The master stays held by another process, as a device simulator holds it.
    const TOtherProcess device([] {}, {master});
    const int savedInput = ::dup(0);
    ASSERT_GE(savedInput, 0);

    // The master as standard input, and the port besides: this process is the line's other end.
    const int otherEnd = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_EQ(::dup2(master, 0), 0);
    ::close(master);
    EXPECT_EQ(OpenErrorInAChild(slavePath), "opened");

    // The port as standard input, held nowhere else: this process holds it, through that input.
    ASSERT_EQ(::dup2(otherEnd, 0), 0);
    ::close(otherEnd);
    EXPECT_EQ(OpenErrorInAChild(slavePath), "Unable to open com port (Error: 16)");

    ::dup2(savedInput, 0);
    ::close(savedInput);
}

TEST_F(ComPortAccess, AFailedOpenGivesBackAllItTookAndTheLineAsItWas)
{
    using TSetup = std::function<void(TComPort&)>;
    struct Case { const char* name; TSetup setup; };
    const Case cases[] = {
        // The rate is refused after the line was set: the settings must be put back.
        {"custom rate 0", [](TComPort& p) { p.SetBaudRate(brCustom); p.SetCustomBaudRate(0); }},
        // What termios cannot do is refused, not dropped.
        {"DSR output flow", [](TComPort& p) { p.FlowControl.OutDSRFlow = true; }},
        {"DTR handshake", [](TComPort& p) { p.FlowControl.ControlDTR = dtrHandshake; }},
        {"RTS toggle", [](TComPort& p) { p.FlowControl.ControlRTS = rtsToggle; }},
        {"1.5 stop bits with 8 data bits", [](TComPort& p) { p.SetStopBits(sbOne5StopBits); }},
        {"2 stop bits with 5 data bits", [](TComPort& p) { p.SetStopBits(sbTwoStopBits); p.SetDataBits(dbFive); }},
    };
    const int observer = simulator.HeldSlaveDescriptor();
    MakeConsoleLike(observer, B9600);
    const std::string before = LineState(observer);
    const std::size_t descriptors = DescriptorCount();
    for (const Case& c : cases) {
        TComPort failing;
        failing.SetPort(simulator.SlavePath());
        failing.SetBaudRate(br38400);
        failing.FlowControl.OutCTSFlow = true;
        failing.FlowControl.ControlRTS = rtsHandshake;
        c.setup(failing);
        EXPECT_EQ(OpenError(failing), "SetCommState function failed (Error: 22)") << c.name;
        EXPECT_FALSE(failing.Connected()) << c.name;
        EXPECT_FALSE(ExclusiveFlag(observer)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(LockPathOf(simulator.SlavePath()))) << c.name;
        EXPECT_EQ(DescriptorCount(), descriptors) << c.name;
        EXPECT_EQ(LineState(observer), before) << c.name;
        // Another program, and the next open here, find the port free.
        EXPECT_EQ(PlainOpenByAnotherUser(simulator.SlavePath()), 0) << c.name;
        EXPECT_EQ(OpenError(port), "opened") << c.name;
        port.Close();
    }
    // What both systems allow: 1.5 stop bits with 5 data bits, 2 with more.
    for (const auto& [stopBits, dataBits] : {std::pair{sbOne5StopBits, dbFive}, std::pair{sbTwoStopBits, dbEight}}) {
        port.SetStopBits(stopBits);
        port.SetDataBits(dataBits);
        EXPECT_EQ(OpenError(port), "opened") << stopBits << " " << dataBits;
        port.Close();
    }
}

TEST_F(ComPortAccess, CloseLeavesTheLineAsTheOpenFoundIt)
{
    struct Case { int32_t found; TBaudRate rate; int32_t custom; };
    // Found at a B-constant rate or at one only termios2 knows; set to either kind.
    const Case cases[] = {{9600, br38400, 0}, {9600, br14400, 0}, {250000, br38400, 0}, {250000, brCustom, 100000}};
    const int observer = simulator.HeldSlaveDescriptor();
    for (const Case& c : cases) {
        MakeConsoleLike(observer, B9600);
        ASSERT_EQ(SetTtyBaudRate(observer, c.found), 0);
        const std::string before = LineState(observer);
        port.SetBaudRate(c.rate);
        port.SetCustomBaudRate(c.custom);
        port.FlowControl.OutCTSFlow = true;
        port.FlowControl.ControlRTS = rtsHandshake;
        port.Open();
        ASSERT_NE(LineState(observer), before);
        port.Close();
        EXPECT_EQ(LineState(observer), before) << c.found << " " << c.rate;
    }
}
