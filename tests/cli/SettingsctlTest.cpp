// settingsctl as a script runs it: a separate process against device simulators on real
// pseudo-terminals.
//
// The same cases run against settingsctl.exe under Wine. These variables say how:
//   SETTINGSCTL_COMMAND         the program's command, words split at blanks
//                               (default: the settingsctl of this build)
//   SETTINGSCTL_COM_PORTS       port names mapped to links in SETTINGSCTL_COM_PORT_LINKS,
//   SETTINGSCTL_COM_PORT_LINKS  e.g. "COM11 COM12 ..." (default: links in a temporary folder,
//                               named by their paths)
//   SETTINGSCTL_MISSING_PORT    a port name that cannot be opened
//   SETTINGSCTL_GERMAN_ENVIRONMENT  variables (VAR=value, split at blanks) that give the
//                               program a German locale; the file name cases run once more
//                               with them (default: not run)
// With SETTINGSCTL_COM_PORTS set the program is taken for a Windows one, which names a
// file /tmp/x as Z:\tmp\x.

#include "DeviceSimulator.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <regex>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// environ is passed to posix_spawnp unchanged, so every spawned program sees the test's own
// environment, including any SETTINGSCTL_ variables; any other variables reach the program only
// through a prefix such as "env VAR=value".
extern char** environ;

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The sixteen words a simulated device holds unless AddDevice is given others. Most expectations
// are built from it with With, and the history check at the end of the shifted-answer test relies
// on its first word being 1 and its last 65535.
const devsim::TWords Reference = {1, 1500, 5, 1000, 500, 9999, 1, 300, 100, 50, 10, 0x1212, 0xABCD, 0, 0x8000, 65535};

// An unset variable and one set to the empty string both give in_default, so
// SETTINGSCTL_COM_PORTS= behaves exactly like an unset SETTINGSCTL_COM_PORTS.
std::string Environment(const char* in_name, const std::string& in_default = "")
{
    const char* value = std::getenv(in_name);
    return value && *value ? value : in_default;
}

// Splits at any run of whitespace with operator>>, so "a  b " gives {"a", "b"} and empty text
// gives no words. There is no quoting, so a word can never hold a blank.
std::vector<std::string> Words(const std::string& in_text)
{
    std::istringstream stream(in_text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// The 32 bytes of a header file for in_words: the form the program reads, saves and sends after
// its "S".
std::string Bytes(const devsim::TWords& in_words) { return devsim::HeaderOf(in_words).ToBytes(); }

// A file's path as the program names it in its messages.
std::string Shown(std::string in_path)
{
    // Paths are rewritten only for the Windows program: /tmp/x/a.hdr becomes Z:\tmp\x\a.hdr, with
    // every slash turned into a backslash. WindowsProgram tests the same condition.
    if (Environment("SETTINGSCTL_COM_PORTS").empty()) return in_path;
    std::replace(in_path.begin(), in_path.end(), '/', '\\');
    return "Z:" + in_path;
}

// One finished run. Code stays -1 unless the child exited normally, so a program killed by a
// signal matches no expected exit code. Seconds runs from just before the spawn to after waitpid.
struct TRun {
    int Code = -1;
    std::string Out;
    std::string Err;
    double Seconds = 0;
};

// The program's command, words split at blanks.
std::vector<std::string> SettingsctlCommand() { return Words(Environment("SETTINGSCTL_COMMAND", SETTINGSCTL_PROGRAM)); }

// Runs in_command and collects its output; a program that hangs is killed after a minute so
// that the test fails instead of hanging.
TRun RunProgram(std::vector<std::string> in_command)
{
    // The strings of this by-value copy must outlive argv, whose pointers point into them. Nothing
    // may add to or reorder command until posix_spawnp has run.
    std::vector<std::string>& command = in_command;
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);

    int out[2], err[2];
    // Both pipes are close-on-exec, so the child inherits no end of either pipe except the write
    // ends that adddup2 places on descriptors 1 and 2. An inherited stray write end would keep a
    // pipe open, and the read loop below would never see its end.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // Standard input comes from /dev/null, so a program that reads its input gets end of file at
    // once instead of waiting on the test's terminal.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // The clock starts before the spawn, so both Seconds and the one-minute limit include the
    // program's start-up time.
    const Clock::time_point start = Clock::now();
    pid_t pid = -1;
    // posix_spawnp searches PATH when argv[0] holds no slash, so SETTINGSCTL_COMMAND may begin
    // with a bare program name. It returns an error number instead of setting errno, and 0 on
    // success.
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    TRun run;
    // The parent's write ends are already closed at this point, so on failure only the read ends
    // are left to close before throwing.
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        throw std::runtime_error("cannot start " + command.front());
    }
    // Both pipes are polled together, so a program that fills one pipe while the test waits on the
    // other cannot block. Each pipe stays in the set until read returns 0 or an error.
    pollfd entries[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* targets[2] = {&run.Out, &run.Err};
    int open = 2;
    while (open > 0) {
        // The limit is checked only after a poll second with nothing to read, so a program that
        // keeps writing is not killed. SIGKILL closes the program's pipes, which ends the loop
        // through the end-of-file branch below.
        if (::poll(entries, 2, 1000) == 0 && Clock::now() - start > std::chrono::minutes(1)) ::kill(pid, SIGKILL);
        for (int k = 0; k < 2; ++k) {
            // A closed pipe has fd -1, which poll skips with revents 0, so it is never read again.
            if (entries[k].fd < 0 || entries[k].revents == 0) continue;
            char buffer[4096];
            // read returns 0 at end of file (after POLLIN as well as after POLLHUP) and -1 on an
            // error. Either one closes that pipe and counts it as done.
            const ssize_t n = ::read(entries[k].fd, buffer, sizeof buffer);
            if (n > 0) {
                targets[k]->append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(entries[k].fd);
                entries[k].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // WEXITSTATUS only means something when WIFEXITED holds. A child ended by a signal, such as
    // the one-minute SIGKILL, gets Code -1.
    run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A Windows program ends its lines with CR LF.
    for (std::string* text : targets) text->erase(std::remove(text->begin(), text->end(), '\r'), text->end());
    return run;
}

// The device history of the runs of one test, so that tests neither see each other's entries
// nor fill the build folder's history; empty: the program's own folder.
std::string TestHistoryFolder;

// Runs the program with in_arguments. in_prefix runs it through another program (e.g. as
// another user).
TRun RunSettingsctl(const std::vector<std::string>& in_arguments, std::vector<std::string> in_prefix = {})
{
    // The command is built as the prefix, the program words, --history-folder with its folder,
    // then the arguments. With the prefix {"env", "LANG=x"} and the arguments {"read"} it becomes:
    // env LANG=x settingsctl --history-folder F read. The history folder thus comes before the
    // command word, as a global option.
    std::vector<std::string> command = std::move(in_prefix);
    for (const std::string& word : SettingsctlCommand()) command.push_back(word);
    if (!TestHistoryFolder.empty()) command.insert(command.end(), {"--history-folder", TestHistoryFolder});
    command.insert(command.end(), in_arguments.begin(), in_arguments.end());
    return RunProgram(command);
}

// Streamed after an assertion, it prints the exit code, the duration and both outputs, so a
// failing expectation shows what the program said.
std::ostream& operator<<(std::ostream& ref_out, const TRun& in_run)
{
    return ref_out << "exit " << in_run.Code << " after " << in_run.Seconds << " s\nstdout:\n" << in_run.Out << "stderr:\n" << in_run.Err;
}

// Each test gets a fresh temporary folder for its links, files and history. The fixture owns the
// simulators and numbers them in the order AddDevice creates them.
class Settingsctl : public ::testing::Test {
protected:
    // The member folder is constructed before this body runs, so its path is valid here. Every
    // RunSettingsctl of the test then passes this history folder.
    Settingsctl() { TestHistoryFolder = (folder.Path() / "history").string(); }
    // Restores the program's own history folder for whatever runs next, also after a test such as
    // the unwritable-history one has pointed the variable elsewhere.
    ~Settingsctl() override { TestHistoryFolder.clear(); }

    // A simulated device on a port of its own; returns the name settingsctl opens it by.
    std::string AddDevice(const devsim::TBehaviour& in_behaviour = {}, const devsim::TWords& in_words = Reference)
    {
        devsim::TOptions options;
        options.Words = in_words;
        options.Behaviour = in_behaviour;
        std::string name;
        // Without SETTINGSCTL_COM_PORTS, the device's link is ttyDEVICE0, ttyDEVICE1 and so on in
        // the test's folder, and that path is its name. With it, the k-th device takes the k-th
        // listed name and its link lies in SETTINGSCTL_COM_PORT_LINKS. So with "COM11 COM12", a
        // third AddDevice throws.
        const std::vector<std::string> comPorts = Words(Environment("SETTINGSCTL_COM_PORTS"));
        if (comPorts.empty()) {
            name = (folder.Path() / ("ttyDEVICE" + std::to_string(simulators.size()))).string();
            options.LinkPath = name;
        } else {
            if (simulators.size() >= comPorts.size()) throw std::runtime_error("SETTINGSCTL_COM_PORTS lists too few ports");
            name = comPorts[simulators.size()];
            options.LinkPath = Environment("SETTINGSCTL_COM_PORT_LINKS") + "/" + name;
        }
        // The simulator is constructed with its link path here. Its position in simulators is the
        // index that Simulator takes.
        simulators.push_back(std::make_unique<devsim::TDeviceSimulator>(options));
        return name;
    }
    // at throws std::out_of_range for an index no AddDevice has reached, instead of reading past
    // the vector.
    devsim::TDeviceSimulator& Simulator(std::size_t in_index = 0) { return *simulators.at(in_index); }

    // A name that no AddDevice of the fixture uses: ttyMISSING in the test's folder, unless
    // SETTINGSCTL_MISSING_PORT names another.
    std::string MissingPort() const
    {
        return Environment("SETTINGSCTL_MISSING_PORT", (folder.Path() / "ttyMISSING").string());
    }

    // Writes the 32-byte form of in_words under in_name in the test's folder and returns the full
    // path.
    std::string HeaderFile(const std::string& in_name, const devsim::TWords& in_words)
    {
        const auto path = folder.Path() / in_name;
        WriteTextFile(path, Bytes(in_words));
        return path.string();
    }
    // in_text is written as given, so a string built with an explicit length can put a NUL byte
    // into the file.
    std::string TextFile(const std::string& in_name, const std::string& in_text)
    {
        WriteTextFile(folder.Path() / in_name, in_text);
        return (folder.Path() / in_name).string();
    }

    // Members are destroyed in reverse order, so the simulators and their links go before the
    // temporary folder that holds the links.
    TTemporaryFolder folder;
    std::vector<std::unique_ptr<devsim::TDeviceSimulator>> simulators;
};

// The line settings of the simulator's side of a port. Wine translates the settings a
// Windows program puts back into termios flags of its own, so they are compared for the
// Linux program only.
std::string LineSettings(const devsim::TDeviceSimulator& in_simulator)
{
    termios tio{};
    // The descriptor is the one the simulator keeps open on its own side of the pseudo-terminal.
    if (::tcgetattr(in_simulator.HeldSlaveDescriptor(), &tio) != 0) return "unreadable";
    // A program run through SETTINGSCTL_COMMAND gives "" for every readable port, so before and
    // after always compare equal.
    if (!Environment("SETTINGSCTL_COMMAND").empty()) return "";
    // The whole flag words are written in decimal. A change of any single bit of iflag, oflag,
    // cflag or lflag, or of the output speed, makes the strings differ.
    return "iflag " + std::to_string(tio.c_iflag) + " oflag " + std::to_string(tio.c_oflag) + " cflag " +
           std::to_string(tio.c_cflag) + " lflag " + std::to_string(tio.c_lflag) + " speed " +
           std::to_string(::cfgetospeed(&tio));
}

// What a port left behind: its line settings, and whether it is still exclusive or a lock
// file still names it.
std::string PortTraces(const devsim::TDeviceSimulator& in_simulator)
{
    // TIOCGEXCL reads whether the terminal is in exclusive mode. The ioctl's result is not
    // checked, so exclusive stays 0 where it fails.
    int exclusive = 0;
    ::ioctl(in_simulator.HeldSlaveDescriptor(), TIOCGEXCL, &exclusive);
    // The lock file name follows the port's path below /dev, with slashes made underscores:
    // /dev/pts/3 gives "pts/3", then "pts_3", then LCK..pts_3.
    std::string name = in_simulator.SlavePath().substr(std::string("/dev/").size());
    std::replace(name.begin(), name.end(), '/', '_');
    bool locked = false;
    // A lock file in either of the two usual lock folders counts.
    for (const char* folder : {"/run/lock/", "/var/lock/"}) locked = locked || std::filesystem::exists(folder + ("LCK.." + name));
    // A port left as it was found gives exactly its line settings, with neither " exclusive" nor "
    // locked" appended.
    return LineSettings(in_simulator) + (exclusive != 0 ? " exclusive" : "") + (locked ? " locked" : "");
}

// Word numbers count from 1, as the program's reports number them: With(Reference, {{2, 2500}})
// replaces the second word, at index 1. in_words is a copy, so the caller's words never change.
devsim::TWords With(devsim::TWords in_words, std::initializer_list<std::pair<int, uint16_t>> in_changes)
{
    for (const auto& [number, value] : in_changes) in_words[static_cast<std::size_t>(number - 1)] = value;
    return in_words;
}

} // namespace

TEST_F(Settingsctl, ReadShowsTheWordsAndNamedFieldsAsTextAndJsonAndSavesTheFile)
{
    const std::string port = AddDevice();
    // A read without --json prints one line per word. Words 13 and 16 have no named field, so
    // their lines end after the decimal value.
    const TRun text = RunSettingsctl({"read", "--port", port});
    ASSERT_EQ(text.Code, 0) << text;
    // Each line holds the word's number, its hex and decimal value, the field name and the field's
    // value. For word 6 the value is a frequency, with the raw divisor in parentheses.
    for (const char* line : {"   1  0001        1  input_mode           + - 10 V\n",
                             "   2  05DC     1500  imax_mA              1500 mA\n",
                             "   6  270F     9999  dither_frequency_Hz  400 Hz (divisor 9999)\n",
                             "   7  0001        1  lvdt                 on\n",
                             "  11  000A       10  d                    10\n",
                             "  13  ABCD    43981\n",
                             "  16  FFFF    65535\n"})
        EXPECT_NE(text.Out.find(line), std::string::npos) << line << text;

    const std::string file = (folder.Path() / "unit.hdr").string();
    // --port works before the command word too, and -o saves the words read in the same run.
    const TRun asJson = RunSettingsctl({"--port", port, "read", "--json", "-o", file});
    ASSERT_EQ(asJson.Code, 0) << asJson;
    const json document = json::parse(asJson.Out);
    // "words" are the sixteen raw words, in the device's order.
    EXPECT_EQ(document["words"].get<std::vector<uint16_t>>(), std::vector<uint16_t>(Reference.begin(), Reference.end()));
    const json expectedFields = {{"input_mode", 1}, {"imax_mA", 1500}, {"offset", 5}, {"gain", 1000},
                                 {"dither_amplitude", 500}, {"dither_frequency_Hz", 400}, {"lvdt", 1},
                                 {"lvdt_offset", 300}, {"p", 100}, {"i", 50}, {"d", 10}};
    // The named fields carry field values, not raw words: dither_frequency_Hz is 400, the
    // frequency, not the divisor 9999.
    EXPECT_EQ(document["fields"], expectedFields);
    // The saved file holds exactly the 32-byte form of the words read.
    EXPECT_EQ(ReadTextFile(file), Bytes(Reference));
    // Two read requests and nothing else: a read neither writes nor stores.
    EXPECT_EQ(Simulator().Received(), "II");

    // show gives the same report from the file.
    const TRun shown = RunSettingsctl({"show", file, "--json"});
    ASSERT_EQ(shown.Code, 0) << shown;
    EXPECT_EQ(json::parse(shown.Out)["words"], document["words"]);
    EXPECT_EQ(json::parse(shown.Out)["fields"], expectedFields);
    // The text report made from the saved file is the same, byte for byte, as the one read from
    // the device.
    EXPECT_EQ(RunSettingsctl({"show", file}).Out, text.Out);
}

TEST_F(Settingsctl, WriteSendsTheFileChecksItByReadingBackAndStoresOnRequest)
{
    // Words 2, 12 and 16 differ from what the device holds, so the write changes something that
    // both the read-back check and Words can see.
    const devsim::TWords written = With(Reference, {{2, 2500}, {12, 7}, {16, 0}});
    const std::string port = AddDevice();
    const TRun run = RunSettingsctl({"write", HeaderFile("new.hdr", written), "--store", "--port", port});
    ASSERT_EQ(run.Code, 0) << run;
    // The program may end before the simulator has taken its last byte.
    ASSERT_TRUE(Simulator().WaitForStores(1, std::chrono::seconds(5)));
    // Words is what the simulator holds after the frame. StoreCount below counts the "W" requests
    // it took.
    EXPECT_EQ(Simulator().Words(), written);
    // What the device held, for the history; the write; read back until two answers agree.
    EXPECT_EQ(Simulator().Received(), "II" + ("S" + Bytes(written)) + "II" + "W");
    EXPECT_EQ(Simulator().StoreCount(), 1);

    // Only the second run's requests are compared below. ClearReceived does not reset StoreCount.
    Simulator().ClearReceived();
    const TRun unchecked = RunSettingsctl({"write", HeaderFile("ref.hdr", Reference), "--no-verify", "--port", port});
    ASSERT_EQ(unchecked.Code, 0) << unchecked;
    // The 35 bytes are the two "I" requests, the "S" and the frame's 32 bytes. With --no-verify no
    // read-back follows, and without --store no "W" is sent.
    ASSERT_TRUE(Simulator().WaitForReceived(35, std::chrono::seconds(5)));
    EXPECT_EQ(Simulator().Received(), "II" + ("S" + Bytes(Reference)));
    EXPECT_EQ(Simulator().Words(), Reference);
}

TEST_F(Settingsctl, AWriteTheDeviceDidNotTakeFailsTheCheckListsTheWordsAndIsNotStored)
{
    devsim::TBehaviour ignoresWrites;
    ignoresWrites.IgnoreWrites = true;
    // The simulator takes the frame but keeps its words, so the read-back gives the reference
    // words again.
    const std::string port = AddDevice(ignoresWrites);
    const devsim::TWords written = With(Reference, {{2, 2500}, {13, 1}});
    const TRun run = RunSettingsctl({"--port", port, "write", HeaderFile("new.hdr", written), "--store"});
    // A failed check exits 1, not 3. It lists each differing word with the written and the read
    // value, followed by the field values where the word has a field.
    EXPECT_EQ(run.Code, 1) << run;
    EXPECT_NE(run.Err.find("read-back check failed"), std::string::npos) << run;
    EXPECT_NE(run.Err.find("word  2:  2500 |  1500  imax_mA: 2500 mA | 1500 mA"), std::string::npos) << run;
    EXPECT_NE(run.Err.find("word 13:     1 | 43981"), std::string::npos) << run;
    // No "W" follows the failed check, although --store was given.
    EXPECT_EQ(Simulator().Received(), "II" + ("S" + Bytes(written)) + "II");
    EXPECT_EQ(Simulator().StoreCount(), 0);
}

TEST_F(Settingsctl, SetChangesOnlyTheNamedFieldsOfWhatTheDeviceHolds)
{
    const std::string limits = TextFile("limits.ini", "[imax]\nmax=2000\n");
    const std::string port = AddDevice();
    // One --set may be followed by several NAME=VALUE words, and field names match regardless of
    // case, so LVDT=0 sets lvdt. imax_mA=2000 equals the limits file's max=2000 and is accepted.
    const TRun run = RunSettingsctl({"write", "--limits", limits, "--port", port, "--set", "imax_mA=2000",
                                     "dither_frequency_Hz=600", "--set", "input_mode=3", "--set", "LVDT=0"});
    ASSERT_EQ(run.Code, 0) << run;
    // dither_frequency_Hz=600 is held as word 6 = 6665, the same pair the diff test shows as b and
    // field_b.
    const devsim::TWords expected = With(Reference, {{1, 3}, {2, 2000}, {6, 6665}, {7, 0}});
    // The other twelve words keep what the device held, since --set without a file builds on the
    // words read.
    EXPECT_EQ(Simulator().Words(), expected);
    // What the device holds is taken when two answers agree, before and after the write.
    EXPECT_EQ(Simulator().Received(), "II" + ("S" + Bytes(expected)) + "II");
}

TEST_F(Settingsctl, SetValuesOutsideTheLimitsAreRefusedAndNothingIsSent)
{
    const std::string limits = TextFile("limits.ini", "[imax]\nmax=2000\n");
    const std::string noLvdt = TextFile("no-lvdt.ini", "[LVDT]\nenable_LVDT=0\n");
    const std::string port = AddDevice();
    struct TCase {
        std::vector<std::string> Arguments;
        const char* Message;
    };
    // Each case exits 2, and the message names the field and its allowed range. The range comes
    // from the limits file where one is given: [imax] max=2000 gives 0..2000, while the last case,
    // without a limits file, gets 0..3000. A command with one valid and one invalid value
    // (gain=1000 imax_mA=3000) is refused as a whole.
    const TCase cases[] = {
        {{"--limits", limits, "--set", "imax_mA=2001"}, "imax_mA must lie within 0..2000"},
        {{"--limits", limits, "--set", "imax_mA=-1"}, "imax_mA must lie within 0..2000"},
        {{"--limits", limits, "--set", "p=70000"}, "p must lie within 0..600"},
        {{"--limits", limits, "--set", "dither_frequency_Hz=69"}, "dither_frequency_Hz must lie within 70..600"},
        {{"--limits", limits, "--set", "gain=99"}, "gain must lie within 100..5000"},
        {{"--limits", limits, "--set", "input_mode=4"}, "input_mode must lie within 1..3"},
        {{"--limits", limits, "--set", "input_mode=0"}, "input_mode must lie within 1..3"},
        {{"--limits", limits, "--set", "lvdt=2"}, "lvdt must lie within 0..1"},
        {{"--limits", noLvdt, "--set", "lvdt=1"}, "does not allow changing lvdt"},
        {{"--limits", limits, "--set", "gain=1000", "imax_mA=3000"}, "imax_mA must lie within 0..2000"},
        {{"--limits", limits, "--set", "gain=abc"}, "\"abc\" is not an integer"},
        {{"--limits", limits, "--set", "volume=1"}, "no field \"volume\""},
        {{"--limits", limits, "--set", "imax_mA"}, "expected NAME=VALUE"},
        {{"--set", "imax_mA=3001"}, "imax_mA must lie within 0..3000"}, // the built-in limits
    };
    // Every case runs against the same device, and Received is checked only after all of them. So
    // none of the fourteen runs may send a single byte, not even the reads a write makes first.
    for (const TCase& testCase : cases) {
        std::vector<std::string> arguments = {"write", "--port", port};
        arguments.insert(arguments.end(), testCase.Arguments.begin(), testCase.Arguments.end());
        const TRun run = RunSettingsctl(arguments);
        // The case's last argument identifies it in a failure message.
        EXPECT_EQ(run.Code, 2) << testCase.Arguments.back() << "\n" << run;
        EXPECT_NE(run.Err.find(testCase.Message), std::string::npos) << testCase.Message << "\n" << run;
    }
    EXPECT_EQ(Simulator().Received(), "");
    EXPECT_EQ(Simulator().Words(), Reference);
}

TEST_F(Settingsctl, StoreSendsALoneWAfterReadingWhatItStoresForTheHistory)
{
    const std::string port = AddDevice();
    // A store first reads what the device holds, for the history entry, then sends the lone "W".
    // WaitForStores is needed because the program may end before the simulator has taken that
    // byte.
    const TRun run = RunSettingsctl({"store", "--port", port});
    ASSERT_EQ(run.Code, 0) << run;
    ASSERT_TRUE(Simulator().WaitForStores(1, std::chrono::seconds(5)));
    EXPECT_EQ(Simulator().Received(), "IIW");
    EXPECT_EQ(Simulator().StoreCount(), 1);
    EXPECT_EQ(Simulator().Words(), Reference);

    // The device is heard also without the history: a store is only said where one answered.
    Simulator().ClearReceived();
    const TRun noHistory = RunSettingsctl({"store", "--port", port, "--no-history"});
    ASSERT_EQ(noHistory.Code, 0) << noHistory;
    // StoreCount adds up across runs, so the second store makes it 2; ClearReceived only empties
    // the received bytes.
    ASSERT_TRUE(Simulator().WaitForStores(2, std::chrono::seconds(5)));
    EXPECT_EQ(Simulator().Received(), "IIW");
}

TEST_F(Settingsctl, FindEndsAsSoonAsTheDeviceOnTheThirdOfFivePortsAnswersAndPutsEveryPortBack)
{
    devsim::TBehaviour silent;
    silent.Silent = true;
    std::vector<std::string> ports;
    std::vector<std::string> tracesBefore;
    for (int k = 0; k < 5; ++k) {
        // Only the device with index 2 answers; the other four are silent.
        ports.push_back(AddDevice(k == 2 ? devsim::TBehaviour{} : silent));
        // A lock file of a dead process that once had the same pseudo-terminal may be there;
        // the search removes it as stale.
        tracesBefore.push_back(LineSettings(Simulator(static_cast<std::size_t>(k))));
    }
    // Given out of order: the ports are searched and reported in their sorted order anyway.
    const TRun run = RunSettingsctl(
        {"find", "--json", "--timeout-ms", "30000", "--among", ports[4], ports[2], ports[0], ports[3], ports[1]});
    ASSERT_EQ(run.Code, 0) << run;
    const json document = json::parse(run.Out);
    EXPECT_EQ(document["port"], ports[2]);
    EXPECT_EQ(document["answered"], json::array({ports[2]}));
    EXPECT_EQ(document["failed"], json::array());
    // The silent ports were not waited for, and each was closed properly: its reads were
    // cancelled, not left in flight when the program ended.
    EXPECT_LT(run.Seconds, 15) << run;
    EXPECT_EQ(run.Err, "") << run; // no progress lines when standard error is not a terminal
    // tracesBefore came from LineSettings, which has no exclusive or locked part. So besides
    // having its line settings back, each port after the search must be neither exclusive nor
    // named by a lock file.
    for (std::size_t k = 0; k < ports.size(); ++k)
        EXPECT_EQ(PortTraces(Simulator(k)), tracesBefore[k]) << ports[k];

    // In text form only the port found is printed, on a line of its own.
    const TRun asText = RunSettingsctl({"find", "--among", ports[2], ports[0]});
    ASSERT_EQ(asText.Code, 0) << asText;
    EXPECT_EQ(asText.Out, ports[2] + "\n");
}

TEST_F(Settingsctl, FindWithoutADeviceEndsAfterOneReadTimeoutWithExit3)
{
    devsim::TBehaviour silent;
    silent.Silent = true;
    std::vector<std::string> arguments = {"find", "--json", "--timeout-ms", "1000", "--among"};
    // Five silent ports with a 1000 ms time-out. Asked one after another they would need at least
    // 5 s, so the 4 s bound shows they are read side by side, while the 1.0 s bound shows the
    // time-out was waited for.
    for (int k = 0; k < 5; ++k) arguments.push_back(AddDevice(silent));
    const TRun run = RunSettingsctl(arguments);
    EXPECT_EQ(run.Code, 3) << run;
    const json document = json::parse(run.Out);
    // No port found: exit 3, "port" is null and both lists are empty, since a silent port counts
    // neither as answered nor as failed.
    EXPECT_TRUE(document["port"].is_null());
    EXPECT_EQ(document["answered"], json::array());
    EXPECT_EQ(document["failed"], json::array());
    // One read time-out for all five ports, not five of them.
    EXPECT_GE(run.Seconds, 1.0) << run;
    EXPECT_LT(run.Seconds, 4.0) << run;
}

TEST_F(Settingsctl, FindReportsAPortThatCannotBeOpenedAndSearchesOn)
{
    // The device answers late, so the failed port has surely ended by then.
    devsim::TBehaviour late;
    late.DelayMs = 500;
    const std::string device = AddDevice(late);
    const std::string missing = MissingPort();
    // The missing port is listed first, yet it does not end the search. It appears under "failed"
    // with the port's own open error.
    const TRun run = RunSettingsctl({"find", "--json", "--among", missing, device});
    ASSERT_EQ(run.Code, 0) << run;
    const json document = json::parse(run.Out);
    EXPECT_EQ(document["port"], device);
    ASSERT_EQ(document["failed"].size(), 1u) << run;
    EXPECT_EQ(document["failed"][0]["port"], missing);
    EXPECT_NE(document["failed"][0]["error"].get<std::string>().find("Unable to open com port (Error: "), std::string::npos)
        << run;

    // In text form the port found goes to standard output and the failure to standard error,
    // whatever the order of --among.
    const TRun asText = RunSettingsctl({"find", "--among", device, missing});
    ASSERT_EQ(asText.Code, 0) << asText;
    EXPECT_EQ(asText.Out, device + "\n");
    EXPECT_NE(asText.Err.find(missing + ": Unable to open com port"), std::string::npos) << asText;
}

TEST_F(Settingsctl, DiffComparesFilesAndTheDevice)
{
    const std::string port = AddDevice();
    const std::string same = HeaderFile("same.hdr", Reference);
    const std::string other = HeaderFile("other.hdr", With(Reference, {{2, 2000}, {6, 6665}, {14, 9}}));

    // Two files with the same words compare equal: exit 0 and "equal".
    const TRun equalFiles = RunSettingsctl({"diff", same, HeaderFile("copy.hdr", Reference)});
    EXPECT_EQ(equalFiles.Code, 0) << equalFiles;
    EXPECT_EQ(equalFiles.Out, "equal\n");

    // Differing files exit 1. With --json, each difference gives the word number, the field name
    // and both raw values, plus both field values where the word has a field. Word 14 has none, so
    // its field is null and field_a and field_b are absent.
    const TRun differentFiles = RunSettingsctl({"diff", same, other, "--json"});
    EXPECT_EQ(differentFiles.Code, 1) << differentFiles;
    const json expected = {
        {"equal", false},
        {"differences",
         {{{"word", 2}, {"field", "imax_mA"}, {"a", 1500}, {"b", 2000}, {"field_a", 1500}, {"field_b", 2000}},
          {{"word", 6}, {"field", "dither_frequency_Hz"}, {"a", 9999}, {"b", 6665}, {"field_a", 400}, {"field_b", 600}},
          {{"word", 14}, {"field", nullptr}, {"a", 0}, {"b", 9}}}}};
    EXPECT_EQ(json::parse(differentFiles.Out), expected);

    // "device" stands for the words read from --port and may take either side of the comparison.
    const TRun equalDevice = RunSettingsctl({"diff", same, "device", "--port", port});
    EXPECT_EQ(equalDevice.Code, 0) << equalDevice;
    const TRun differentDevice = RunSettingsctl({"--port", port, "diff", "device", other});
    EXPECT_EQ(differentDevice.Code, 1) << differentDevice;
    // Text differences print the word number in two columns and each raw value in five, followed
    // by the field values where a field exists.
    EXPECT_NE(differentDevice.Out.find("word  2:  1500 |  2000  imax_mA: 1500 mA | 2000 mA\n"), std::string::npos)
        << differentDevice;
    EXPECT_NE(differentDevice.Out.find("word 14:     0 |     9\n"), std::string::npos) << differentDevice;
}

TEST_F(Settingsctl, ASilentDeviceFailsAfterTheProtocolsReadTimeout)
{
    devsim::TBehaviour silent;
    silent.Silent = true;
    const std::string port = AddDevice(silent);
    const TRun run = RunSettingsctl({"read", "--port", port});
    // A device that never answers is a port failure, exit 3, and nothing is printed on standard
    // output.
    EXPECT_EQ(run.Code, 3) << run;
    EXPECT_NE(run.Err.find("no full header (32 bytes) came back within 5032 ms"), std::string::npos) << run;
    EXPECT_EQ(run.Out, "");
    EXPECT_GE(run.Seconds, 5.0) << run; // the protocol's default: 1 ms per byte + 5000 ms
}

// The protocol cannot tell an answer from a late answer to an earlier request. A device
// slower than the time-out answers the timed-out read after the program has given up, and
// the next command finds that answer waiting for its own request: every answer from then on
// belongs to the request before.
TEST_F(Settingsctl, ALateAnswerNeverBecomesTheBaseOfASetNorPassesTheReadBackCheck)
{
    devsim::TBehaviour late;
    late.DelayMs = 600;
    const std::string port = AddDevice(late);
    // This read gives up after 150 ms, while the device answers after 600 ms, so its answer
    // arrives after the program has ended.
    const TRun timedOut = RunSettingsctl({"read", "--port", port, "--timeout-ms", "150"});
    EXPECT_EQ(timedOut.Code, 3) << timedOut;
    EXPECT_NE(timedOut.Err.find("a late answer may still come"), std::string::npos) << timedOut;
    // The words change while the late answer, with the words before, is on its way.
    const devsim::TWords current = With(Reference, {{13, 0x1111}});
    // Word 13 now differs from what the late answer carries, so the check below tells which words
    // the write built on: a write based on the late answer would put 0xABCD back into word 13.
    Simulator().SetWords(current);

    const TRun set = RunSettingsctl({"write", "--port", port, "--timeout-ms", "2000", "--set", "imax_mA=1000"});
    EXPECT_EQ(set.Code, 0) << set;
    // Only word 2 changes from what the device holds now; word 13 keeps 0x1111.
    EXPECT_EQ(Simulator().Words(), With(current, {{2, 1000}})) << "the late answer's words were written back";
}

// A device paced at the port's rate needs the line's time for its 33 bytes: a shorter
// time-out ends the read mid-answer, and the next read took the rest of it and the start of
// its own answer as a byte-shifted header.
TEST_F(Settingsctl, ATimeOutShorterThanTheLineNeedsForTheFrameIsRefusedAndNothingIsSent)
{
    devsim::TBehaviour paced;
    paced.BaudRate = 300;
    const std::string port = AddDevice(paced);
    // The port and its rate come from a port settings file instead of --port. BaudRate=300 matches
    // the simulator's pace.
    const std::string config = TextFile("ComPort.ini", "[theComPort]\nPort=" + port + "\nBaudRate=300\n");
    const TRun refused = RunSettingsctl({"read", "--config", config, "--timeout-ms", "500"});
    EXPECT_EQ(refused.Code, 2) << refused;
    // The 1100 ms equal 33 × 10 bits at 300 bits per second. The refusal comes before the port is
    // used, so nothing reaches the simulator.
    EXPECT_NE(refused.Err.find("--timeout-ms 500 is shorter than the line needs: 33 bytes at 300 baud take 1100 ms; "
                               "give at least 1200"),
              std::string::npos)
        << refused;
    EXPECT_EQ(Simulator().Received(), "");

    // 1500 ms is at least the 1200 asked for, so the same read now succeeds and gives the
    // reference words.
    const TRun read = RunSettingsctl({"read", "--json", "--config", config, "--timeout-ms", "1500"});
    ASSERT_EQ(read.Code, 0) << read;
    EXPECT_EQ(json::parse(read.Out)["words"], json(Reference)) << read;
}

TEST_F(Settingsctl, AShortAnswerIsAPortFailure)
{
    devsim::TBehaviour shortAnswer;
    // The simulator answers only 20 of the 32 bytes. The 332 ms below are the 300 ms given plus
    // 32, the same per-byte allowance as the protocol's default.
    shortAnswer.AnswerBytes = 20;
    const std::string port = AddDevice(shortAnswer);
    const std::string file = (folder.Path() / "unit.hdr").string();
    const TRun run = RunSettingsctl({"read", "--timeout-ms", "300", "--port", port, "-o", file});
    EXPECT_EQ(run.Code, 3) << run;
    EXPECT_NE(run.Err.find("no full header (32 bytes) came back within 332 ms"), std::string::npos) << run;
    // A failed read saves no file, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(Settingsctl, AMissingPortFailsWithThePortsErrorText)
{
    const std::string missing = MissingPort();
    // Both a read and a store fail with exit 3 and the port's own error text after "port NAME: ".
    for (const char* command : {"read", "store"}) {
        const TRun run = RunSettingsctl({command, "--port", missing});
        EXPECT_EQ(run.Code, 3) << run;
        EXPECT_NE(run.Err.find("port " + missing + ": Unable to open com port (Error: "), std::string::npos) << run;
    }
}

TEST_F(Settingsctl, APortTheUserMayNotOpenGetsTheGroupHintOnlyWhereAGroupHelps)
{
    // A pseudo-terminal belongs to root, and its group (tty, or root in a container) may not
    // read it: no group nobody could join opens it. Given to dialout with read and write
    // access, joining dialout is the remedy.
    const group* dialout = ::getgrnam("dialout");
    // Changing the device's owner and mode needs root, running as nobody needs setpriv, and the
    // open error text matched below is the Linux program's.
    if (::geteuid() != 0 || !Environment("SETTINGSCTL_COMMAND").empty() || ::access("/usr/bin/setpriv", X_OK) != 0 ||
        !dialout)
        GTEST_SKIP() << "needs root, setpriv, the group dialout and the Linux program";
    const std::string port = AddDevice();
    char device[PATH_MAX];
    // realpath follows the simulator's link to the pseudo-terminal itself, whose owner and mode
    // the program reports and chown changes.
    ASSERT_NE(::realpath(port.c_str(), device), nullptr);
    // setpriv runs the program as nobody, with the group nogroup and no supplementary groups, so
    // no group of the device can grant access.
    const std::vector<std::string> asNobody = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};

    const TRun asCreated = RunSettingsctl({"read", "--port", port}, asNobody);
    EXPECT_EQ(asCreated.Code, 3) << asCreated;
    EXPECT_NE(asCreated.Err.find("Unable to open com port (Error: 13): Permission denied\n"), std::string::npos) << asCreated;
    // The pseudo-terminal as it was created: the message describes its owner, group and mode but
    // gives no usermod hint.
    EXPECT_EQ(asCreated.Err.find("usermod"), std::string::npos) << asCreated;
    EXPECT_NE(asCreated.Err.find(port + " (" + device + ") belongs to the user \"root\" and the group"), std::string::npos)
        << asCreated;
    EXPECT_NE(asCreated.Err.find("\" with the mode crw"), std::string::npos) << asCreated;

    // Once the device is given to dialout with read and write access for the group, the same
    // failure suggests joining dialout.
    ASSERT_EQ(::chown(device, 0, dialout->gr_gid), 0);
    ASSERT_EQ(::chmod(device, 0660), 0);
    const TRun dialoutDevice = RunSettingsctl({"read", "--port", port}, asNobody);
    EXPECT_EQ(dialoutDevice.Code, 3) << dialoutDevice;
    EXPECT_NE(dialoutDevice.Err.find("add your user to the group \"dialout\" that owns " + port + " (" + device +
                                     ") (sudo usermod -aG dialout $USER), then log out and in again."),
              std::string::npos)
        << dialoutDevice;
    // Neither open succeeded, so nothing reached the device.
    EXPECT_EQ(Simulator().Received(), "");
}

TEST_F(Settingsctl, ThePortSettingsFileNamesThePortUnlessPortIsGiven)
{
    const std::string port = AddDevice();
    const std::string config = TextFile("ComPort.ini", "[theComPort]\nPort=" + port + "\nBaudRate=38400\n");
    // Without --port the port comes from the settings file's Port line, and the JSON report names
    // it.
    const TRun run = RunSettingsctl({"read", "--json", "--config", config});
    ASSERT_EQ(run.Code, 0) << run;
    EXPECT_EQ(json::parse(run.Out)["port"], port);

    // --port wins over the file: the missing port fails with exit 3, although the file names a
    // working one.
    const TRun overridden = RunSettingsctl({"read", "--config", config, "--port", MissingPort()});
    EXPECT_EQ(overridden.Code, 3) << overridden;
    const std::string missing = (folder.Path() / "none.ini").string();
    const TRun missingConfig = RunSettingsctl({"read", "--config", missing});
    // A settings file that does not exist is a file error, exit 4, for find as well as for read.
    EXPECT_EQ(missingConfig.Code, 4) << missingConfig;
    const TRun searchWithMissingConfig = RunSettingsctl({"find", "--config", missing, "--among", port});
    EXPECT_EQ(searchWithMissingConfig.Code, 4) << searchWithMissingConfig;
}

TEST_F(Settingsctl, FileErrorsExitWith4WithAnEnglishMessageNamingTheFile)
{
    const std::string port = AddDevice();
    const std::string missing = (folder.Path() / "missing.hdr").string();
    const std::string noFolder = (folder.Path() / "no-folder" / "unit.hdr").string();
    const std::string noLimits = (folder.Path() / "none.ini").string();
    const std::string badLimits = TextFile("bad.ini", "[PID]\nP_max=lots\n");
    // The explicit length 14 keeps the NUL: "[PID]\nP_max=1" is 13 characters and the NUL the
    // 14th, which a plain literal would cut off.
    const std::string nulLimits = TextFile("with-nul.ini", std::string("[PID]\nP_max=1\0", 14));
    // A name component of 300 characters is longer than the 255 bytes that Linux file systems
    // allow, so no path below it can be looked at.
    const std::string tooLong = (folder.Path() / std::string(300, 'a')).string();
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    const TCase cases[] = {
        {{"show", missing}, "settingsctl: file " + Shown(missing) + " cannot be read: "},
        {{"diff", missing, "device", "--port", port}, "settingsctl: file " + Shown(missing) + " cannot be read: "},
        {{"write", missing, "--port", port}, "settingsctl: file " + Shown(missing) + " cannot be read: "},
        {{"read", "--port", port, "-o", noFolder}, "settingsctl: file " + Shown(noFolder) + " cannot be written: "},
        {{"write", "--set", "p=1", "--limits", noLimits, "--port", port}, "limits file " + Shown(noLimits) + " does not exist"},
        {{"write", "--set", "p=1", "--limits", badLimits, "--port", port},
         "settingsctl: limits file " + Shown(badLimits) + ": \"lots\" is not an integer\n"},
        {{"write", "--set", "p=1", "--limits", nulLimits, "--port", port},
         "settingsctl: limits file " + Shown(nulLimits) + ": The file holds a NUL byte\n"},
        // Names the system cannot look at.
        {{"write", "--set", "p=1", "--limits", tooLong + "/settings.ini", "--port", port}, "settingsctl: limits file "},
        {{"read", "--config", tooLong + "/ComPort.ini", "--port", port}, "settingsctl: port settings file "},
    };
    for (const TCase& testCase : cases) {
        const TRun run = RunSettingsctl(testCase.Arguments);
        // Every case exits 4, and its message names the file as the program shows it.
        EXPECT_EQ(run.Code, 4) << testCase.Message << "\n" << run;
        EXPECT_NE(run.Err.find(testCase.Message), std::string::npos) << testCase.Message << "\n" << run;
    }
    EXPECT_EQ(Simulator().Received(), "I"); // only the read whose file could not be saved
}

TEST_F(Settingsctl, AHeaderFileHoldsExactly32BytesUnlessPadIsGiven)
{
    const std::string port = AddDevice();
    const std::string six = TextFile("six.hdr", "abcdef");
    const std::string hundred = TextFile("hundred.hdr", Bytes(Reference) + std::string(68, 'x'));
    const std::string empty = TextFile("empty.hdr", "");
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    // A header file must hold exactly 32 bytes. 6 and 100 bytes are refused with their size, also
    // when --set comes with the file, and an empty file is refused even with --pad.
    const TCase refused[] = {
        {{"write", six, "--port", port}, Shown(six) + " holds 6 bytes; a header file holds exactly 32"},
        {{"write", "--set", "p=1", six, "--port", port}, Shown(six) + " holds 6 bytes"},
        {{"show", hundred}, Shown(hundred) + " holds 100 bytes; a header file holds exactly 32"},
        {{"diff", hundred, "device", "--port", port}, Shown(hundred) + " holds 100 bytes"},
        {{"show", empty, "--pad"}, Shown(empty) + " is empty"},
        {{"write", empty, "--pad", "--port", port}, Shown(empty) + " is empty"},
    };
    for (const TCase& testCase : refused) {
        const TRun run = RunSettingsctl(testCase.Arguments);
        EXPECT_EQ(run.Code, 4) << testCase.Message << "\n" << run;
        EXPECT_NE(run.Err.find(testCase.Message), std::string::npos) << testCase.Message << "\n" << run;
    }
    // All refusals come before the port is opened.
    EXPECT_EQ(Simulator().Received(), "");

    // --pad takes a file as the window does: zero bytes added, or cut at 32.
    const TRun padded = RunSettingsctl({"show", "--json", "--pad", six});
    ASSERT_EQ(padded.Code, 0) << padded;
    // "abcdef" is padded with 26 zero bytes. Each word takes its first byte as the high one, so
    // "ab" becomes 0x6162, and the remaining 13 words are 0.
    EXPECT_EQ(json::parse(padded.Out)["words"], json({0x6162, 0x6364, 0x6566, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const TRun cut = RunSettingsctl({"diff", "--pad", hundred, "device", "--port", port});
    EXPECT_EQ(cut.Code, 0) << cut;
    // The 100-byte file starts with the reference's 32 bytes, so, cut at 32, it equals what the
    // device holds.
    EXPECT_EQ(cut.Out, "equal\n");
}

TEST_F(Settingsctl, AFilesFieldsOutsideTheLimitsAreRefusedUnlessForced)
{
    const std::string limits = TextFile("limits.ini", "[imax]\nmax=2000\n");
    const std::string port = AddDevice();
    // Gain 0 and a dither divisor of 0 (4 MHz): what a stray file would put into the device.
    const devsim::TWords stray = With(Reference, {{4, 0}, {6, 0}});
    const std::string strayFile = HeaderFile("stray.hdr", stray);
    const std::string highCurrent = HeaderFile("high-current.hdr", With(Reference, {{2, 2500}}));
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    const TCase refused[] = {
        {{"write", strayFile},
         "file " + Shown(strayFile) + ": gain=0: gain must lie within 100..5000 (built-in limits); nothing was sent"},
        {{"write", strayFile, "--set", "gain=1000"}, "dither_frequency_Hz=65535: dither_frequency_Hz must lie within 70..600"},
        {{"write", highCurrent, "--limits", limits}, "imax_mA=2500: imax_mA must lie within 0..2000 (limits file "},
        {{"write", HeaderFile("mode.hdr", With(Reference, {{1, 4}}))}, "input_mode must lie within 1..3"},
    };
    for (const TCase& testCase : refused) {
        std::vector<std::string> arguments = testCase.Arguments;
        arguments.insert(arguments.end(), {"--port", port});
        const TRun run = RunSettingsctl(arguments);
        EXPECT_EQ(run.Code, 2) << testCase.Message << "\n" << run;
        EXPECT_NE(run.Err.find(testCase.Message), std::string::npos) << testCase.Message << "\n" << run;
    }
    // Nothing was sent for any refused file.
    EXPECT_EQ(Simulator().Received(), "");

    // --set replaces the file's field before the check.
    const TRun mended = RunSettingsctl({"write", highCurrent, "--limits", limits, "--set", "imax_mA=2000", "--port", port});
    ASSERT_EQ(mended.Code, 0) << mended;
    EXPECT_EQ(Simulator().Words(), With(Reference, {{2, 2000}}));

    const TRun forced = RunSettingsctl({"write", strayFile, "--force", "--port", port});
    ASSERT_EQ(forced.Code, 0) << forced;
    // --force writes the file's words as they are, gain 0 and divisor 0 included.
    EXPECT_EQ(Simulator().Words(), stray);
    // --force is for the file; a --set value stays checked.
    const TRun forcedSet = RunSettingsctl({"write", strayFile, "--force", "--set", "gain=99", "--port", port});
    EXPECT_EQ(forcedSet.Code, 2) << forcedSet;
}

TEST_F(Settingsctl, AFileAndSetGoTogetherInEitherOrder)
{
    const std::string port = AddDevice();
    const std::string file = HeaderFile("reference.hdr", With(Reference, {{2, 1000}}));
    const devsim::TWords expected = With(Reference, {{2, 1500}, {9, 200}});
    // A header file and --set values combine whatever their order. In every case imax_mA comes
    // from --set, not from the file's 1000.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"write", "--set", "imax_mA=1500", file, "--set", "p=200"},
             {"write", "--set", "imax_mA=1500", "p=200", file},
             {"write", file, "--set", "imax_mA=1500", "p=200"}}) {
        // Each run starts from the reference words, so its outcome depends only on its own
        // arguments.
        Simulator().SetWords(Reference);
        std::vector<std::string> withPort = arguments;
        withPort.insert(withPort.end(), {"--port", port});
        const TRun run = RunSettingsctl(withPort);
        ASSERT_EQ(run.Code, 0) << run;
        EXPECT_EQ(Simulator().Words(), expected) << run;
    }
    // Two header files are a usage error, exit 2.
    const TRun twoFiles = RunSettingsctl({"write", "--set", "imax_mA=1500", file, file, "--port", port});
    EXPECT_EQ(twoFiles.Code, 2) << twoFiles;
}

TEST_F(Settingsctl, BadArgumentsAreUsageErrors)
{
    const std::string port = AddDevice();
    // Each is a usage error with exit 2 and a message: no arguments, an unknown command or option,
    // a diff with one side, show without a file, --port without its value, a write with neither a
    // file nor --set, and two commands.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {}, {"bogus"}, {"read", "--bogus"}, {"diff", "a.hdr"}, {"show"}, {"read", "--port"},
             {"write", "--port", port}, {"read", "store", "--port", port}}) {
        const TRun run = RunSettingsctl(arguments);
        EXPECT_EQ(run.Code, 2) << (arguments.empty() ? "" : arguments.front()) << "\n" << run;
        EXPECT_NE(run.Err, "") << run;
    }
    // No usage error reaches the device.
    EXPECT_EQ(Simulator().Received(), "");
}

TEST_F(Settingsctl, AnUnknownCommandIsNamedWithTheCommandsThereAre)
{
    // The misspelled command is named the same way after a global option and as the topic of help.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"raed"}, {"--port", "COM1", "raed"}, {"help", "raed"}}) {
        const TRun run = RunSettingsctl(arguments);
        EXPECT_EQ(run.Code, 2) << run;
        EXPECT_NE(run.Err.find("settingsctl: unknown command \"raed\"; the commands are: ports, read, write, store, "
                               "find, show, diff, history, station, help\n"),
                  std::string::npos)
            << run;
    }
    const TRun none = RunSettingsctl({});
    EXPECT_NE(none.Err.find("a command is needed; the commands are: ports, read"), std::string::npos) << none;

    const TRun version = RunSettingsctl({"--version"});
    EXPECT_EQ(version.Code, 0) << version;
    // SETTINGSTOOL_VERSION must expand to a string literal, since it is joined to the literals
    // around it at compile time.
    EXPECT_EQ(version.Out, "settingsctl " SETTINGSTOOL_VERSION "\n");
}

// Where a line of the help starts with in_start (after blanks): the rest of that line.
std::string HelpLine(const std::string& in_help, const std::string& in_start)
{
    std::istringstream lines(in_help);
    for (std::string line; std::getline(lines, line);) {
        // Returns the line from its first non-blank character, or "" when no line matches. A
        // trailing blank in in_start, as in "d ", keeps it from matching a longer name such as
        // dither_frequency_Hz.
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos && line.compare(first, in_start.size(), in_start) == 0) return line.substr(first);
    }
    return {};
}

std::size_t Occurrences(const std::string& in_text, const std::string& in_part)
{
    std::size_t count = 0;
    // The search resumes one character after each match, so overlapping matches count: "aa" occurs
    // twice in "aaa".
    for (std::size_t at = in_text.find(in_part); at != std::string::npos; at = in_text.find(in_part, at + 1)) ++count;
    return count;
}

TEST_F(Settingsctl, HelpShowsTheGlobalOptionsEverywhereTheFieldsWhereTheyMatterAndTheExitCodesOnce)
{
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"--help"}, {"help"}}) {
        const TRun top = RunSettingsctl(arguments);
        EXPECT_EQ(top.Code, 0) << top;
        // The top-level help names the exit codes exactly once; no command's help names them at
        // all.
        EXPECT_EQ(Occurrences(top.Out, "Exit codes:"), 1u) << top;
        EXPECT_NE(top.Out.find("Usage: settingsctl [OPTIONS]"), std::string::npos) << top;
    }
    for (const char* command : {"ports", "read", "write", "store", "find", "show", "diff"}) {
        for (const auto& arguments : std::vector<std::vector<std::string>>{{command, "--help"}, {"help", command}}) {
            const TRun help = RunSettingsctl(arguments);
            EXPECT_EQ(help.Code, 0) << help;
            // Each global option must begin a line, after leading blanks, in every command's help.
            for (const char* option : {"--port", "--config", "--limits", "--timeout-ms", "--trace"})
                EXPECT_NE(HelpLine(help.Out, option), "") << command << " " << option << "\n" << help;
            EXPECT_EQ(help.Out.find("Exit codes:"), std::string::npos) << help;
            EXPECT_NE(help.Out.find("Usage: settingsctl " + std::string(command)), std::string::npos) << help;
        }
    }
    const TRun write = RunSettingsctl({"write", "--help"});
    // A field line holds the name padded to 21 columns, then the range and a description. U+00B1
    // is the plus-minus sign, written in UTF-8.
    EXPECT_EQ(HelpLine(write.Out, "input_mode "), "input_mode           1..3       input mode: 1 = \u00B110 V, 2 = \u00B110 mA, 3 = 4..20 mA");
    EXPECT_EQ(HelpLine(write.Out, "imax_mA "), "imax_mA              0..3000    maximum output current in mA");
    EXPECT_NE(HelpLine(write.Out, "dither_frequency_Hz "), "") << write;
    EXPECT_NE(HelpLine(write.Out, "d "), "") << write;
    // The ranges are those that apply.
    const std::string limits = TextFile("limits.ini", "[imax]\nmax=2000\n");
    const TRun withLimits = RunSettingsctl({"write", "--limits", limits, "--help"});
    // With a limits file, the help shows the range that applies, 0..2000 instead of the built-in
    // 0..3000, and says where it comes from.
    EXPECT_EQ(HelpLine(withLimits.Out, "imax_mA "), "imax_mA              0..2000    maximum output current in mA");
    EXPECT_NE(withLimits.Out.find("ranges of the limits file "), std::string::npos) << withLimits;
    const TRun show = RunSettingsctl({"help", "show"});
    EXPECT_NE(HelpLine(show.Out, "lvdt_offset "), "") << show;
}

TEST_F(Settingsctl, AConsoleShowsUmlauts)
{
    // A terminal makes Wine give the Windows program a console, where UTF-8 bytes written as
    // they are would show in the console's code page ("PrÃ¼fung").
    if (::access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "needs script (bsdutils)";
    // Each word is put in single quotes for the shell that script starts, so paths with blanks
    // stay whole.
    auto quoted = [](const std::string& in_word) { return "'" + in_word + "'"; };
    const std::string named = HeaderFile("Pr\u00FCfung.hdr", Reference);
    std::string command;
    for (const std::string& word : SettingsctlCommand()) command += quoted(word) + " ";
    command += "show --json " + quoted(named);
    // script runs the command on a pseudo-terminal of its own: -q keeps its own messages out, -e
    // makes its exit status the command's, -c gives the command, and /dev/null takes the
    // typescript it would otherwise write.
    const TRun run = RunProgram({"/usr/bin/script", "-qec", command, "/dev/null"});
    ASSERT_EQ(run.Code, 0) << run;
    // Terminal control sequences of the form ESC [ ... letter are removed before the name is
    // searched for.
    const std::string shown = std::regex_replace(run.Out, std::regex("\x1B\\[[0-9;?]*[A-Za-z]"), "");
    EXPECT_NE(shown.find(named), std::string::npos) << shown;
}

TEST_F(Settingsctl, TheManualPageListsEveryCommandAndOption)
{
    const std::string manual = ReadTextFile(SETTINGSCTL_MANUAL);
    ASSERT_NE(manual, "");
    // What the program's help offers, the manual must name (in roff, "-" is written "\\-").
    auto inRoff = [](std::string in_text) {
        // Each '-' gets a backslash before it, and the search resumes two places on, past both the
        // hyphen and the backslash just inserted: "--port" becomes "\-\-port".
        for (std::size_t at = in_text.find('-'); at != std::string::npos; at = in_text.find('-', at + 2)) in_text.insert(at, "\\");
        return in_text;
    };
    // The empty entry stands for the top-level help; only real commands need a ".B" line in the
    // manual.
    for (const char* command : {"", "ports", "read", "write", "store", "find", "show", "diff", "history", "station"}) {
        if (*command) {
            EXPECT_NE(manual.find("\n.B " + std::string(command)), std::string::npos) << command;
        }
        const TRun help = RunSettingsctl(*command ? std::vector<std::string>{command, "--help"} : std::vector<std::string>{"--help"});
        std::istringstream lines(help.Out);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t first = line.find_first_not_of(' ');
            // Lines that begin, after blanks, with '-' are option lines. Their first word is split
            // at commas, so each name of an option is looked for on its own.
            if (first == std::string::npos || line[first] != '-') continue;
            // When no blank follows the name, find gives npos and substr takes the rest of the
            // line.
            std::istringstream names(line.substr(first, line.find(' ', first) - first));
            for (std::string name; std::getline(names, name, ',');)
                EXPECT_NE(manual.find(inRoff(name)), std::string::npos) << command << ": " << name;
        }
    }
}

TEST_F(Settingsctl, FindSaysWhichPortsItAskedAndTakesPortAsTheOnlyOne)
{
    devsim::TBehaviour silent;
    silent.Silent = true;
    const std::string quiet = AddDevice(silent), device = AddDevice();
    const TRun asJson = RunSettingsctl({"find", "--json", "--timeout-ms", "300", "--among", device, quiet});
    ASSERT_EQ(asJson.Code, 0) << asJson;
    std::vector<std::string> sorted = {quiet, device};
    std::sort(sorted.begin(), sorted.end());
    // "asked" lists the ports sorted, not in the order they were given.
    EXPECT_EQ(json::parse(asJson.Out)["asked"], json(sorted)) << asJson;

    const TRun asText = RunSettingsctl({"find", "--timeout-ms", "300", "--among", device, quiet});
    ASSERT_EQ(asText.Code, 0) << asText;
    // In text form the asked ports go to standard error, with the singular "port" where there is
    // only one.
    EXPECT_NE(asText.Err.find("settingsctl: asked 2 ports: " + sorted[0] + ", " + sorted[1] + "\n"), std::string::npos)
        << asText;

    // --port alone makes that port the only one asked, and a silent one then gives exit 3.
    const TRun onlyPort = RunSettingsctl({"find", "--json", "--timeout-ms", "300", "--port", quiet});
    EXPECT_EQ(onlyPort.Code, 3) << onlyPort;
    EXPECT_EQ(json::parse(onlyPort.Out)["asked"], json::array({quiet})) << onlyPort;
    const TRun onlyPortText = RunSettingsctl({"--port", device, "find"});
    EXPECT_EQ(onlyPortText.Code, 0) << onlyPortText;
    EXPECT_EQ(onlyPortText.Out, device + "\n");
    EXPECT_NE(onlyPortText.Err.find("settingsctl: asked 1 port: " + device + "\n"), std::string::npos) << onlyPortText;

    // --port and --among together are a usage error.
    const TRun both = RunSettingsctl({"find", "--port", quiet, "--among", device});
    EXPECT_EQ(both.Code, 2) << both;
    EXPECT_NE(both.Err.find("not both"), std::string::npos) << both;
}

TEST_F(Settingsctl, FileNamesWithUmlautsWorkAndAnUnusableNameIsAFileError)
{
    const std::string port = AddDevice();
    const std::string saved = (folder.Path() / "Gr\u00F6\u00DFe.hdr").string();
    // Saving to a name with umlauts writes the file under exactly that name.
    const TRun read = RunSettingsctl({"read", "--port", port, "-o", saved});
    ASSERT_EQ(read.Code, 0) << read;
    ASSERT_EQ(ReadTextFile(saved), Bytes(Reference));

    const std::string named = HeaderFile("Pr\u00FCfung.hdr", Reference);
    const std::string missing = (folder.Path() / "Fehlt-\u00E4.hdr").string();
    // Also in a German locale, where Windows hands a narrow main() its arguments in code page 1252.
    std::vector<std::vector<std::string>> environments = {{}};
    if (!Environment("SETTINGSCTL_GERMAN_ENVIRONMENT").empty()) {
        environments.push_back({"env"});
        for (const std::string& variable : Words(Environment("SETTINGSCTL_GERMAN_ENVIRONMENT")))
            environments.back().push_back(variable);
    }
    for (const std::vector<std::string>& prefix : environments) {
        const TRun shown = RunSettingsctl({"show", "--json", named}, prefix);
        ASSERT_EQ(shown.Code, 0) << shown;
        EXPECT_EQ(json::parse(shown.Out)["file"], named); // a pipe gets UTF-8
        const TRun notThere = RunSettingsctl({"show", missing}, prefix);
        // A missing file with an umlaut in its name is still a file error, named in full.
        EXPECT_EQ(notThere.Code, 4) << notThere;
        EXPECT_NE(notThere.Err.find("settingsctl: file " + Shown(missing) + " cannot be read: "), std::string::npos)
            << notThere;
    }
    // Bytes that are no UTF-8 at all.
    const TRun unusable = RunSettingsctl({"show", (folder.Path() / "\xFF\xFE.hdr").string()});
    EXPECT_EQ(unusable.Code, 4) << unusable;
    // rfind(..., 0) == 0 means standard error begins with "settingsctl: ": the program failed with
    // exit 4 and a message of its own.
    EXPECT_EQ(unusable.Err.rfind("settingsctl: ", 0), 0u) << unusable;
}

TEST_F(Settingsctl, TraceShowsEveryFrameInHex)
{
    const std::string port = AddDevice();
    const TRun run = RunSettingsctl({"read", "--trace", "--port", port});
    ASSERT_EQ(run.Code, 0) << run;
    // The request goes out after ">" and the answer comes back after "<", both in hex. The answer
    // starts with the reference's first three words, high byte first: 0001, 05DC (1500) and 0005.
    EXPECT_NE(run.Err.find(" ms] " + port + " > 49\n"), std::string::npos) << run;
    EXPECT_NE(run.Err.find(" ms] " + port + " < 00 01 05 DC 00 05"), std::string::npos) << run;
}

namespace {

// The history as settingsctl lists it, newest first.
json HistoryList(const std::vector<std::string>& in_arguments = {})
{
    std::vector<std::string> arguments = {"history", "--json"};
    arguments.insert(arguments.end(), in_arguments.begin(), in_arguments.end());
    // Expects exit 0 for any arguments. json::parse throws on output that is not JSON, which fails
    // the calling test.
    const TRun run = RunSettingsctl(arguments);
    EXPECT_EQ(run.Code, 0) << run;
    return json::parse(run.Out)["history"];
}

std::vector<std::string> Kinds(const json& in_history)
{
    std::vector<std::string> kinds;
    // The "kind" of each entry, in the list's order, newest first.
    for (const json& entry : in_history) kinds.push_back(entry["kind"]);
    return kinds;
}

// Turns the simulator's words into the vector type that json's get gives, so the two compare with
// EXPECT_EQ.
std::vector<uint16_t> WordsOf(const devsim::TWords& in_words) { return {in_words.begin(), in_words.end()}; }

// The same condition under which Shown rewrites paths.
bool WindowsProgram() { return !Environment("SETTINGSCTL_COM_PORTS").empty(); }

} // namespace

TEST_F(Settingsctl, EveryReadWriteStoreAndComparisonAddsAHistoryEntry)
{
    const std::string port = AddDevice();
    const devsim::TWords written = With(Reference, {{2, 2500}});
    // These five commands add the eight entries checked below: the write with --store adds three
    // (what the device held, written, stored) and the diff against the device adds one read.
    ASSERT_EQ(RunSettingsctl({"read", "--port", port}).Code, 0);
    const TRun write = RunSettingsctl({"write", HeaderFile("new.hdr", written), "--store", "--port", port});
    ASSERT_EQ(write.Code, 0) << write;
    EXPECT_EQ(write.Err, "") << write;
    ASSERT_EQ(RunSettingsctl({"diff", "device", HeaderFile("ref.hdr", Reference), "--port", port}).Code, 1);
    ASSERT_EQ(RunSettingsctl({"write", "--set", "imax_mA=1000", "--port", port}).Code, 0);
    ASSERT_EQ(RunSettingsctl({"store", "--port", port}).Code, 0);
    // Commands that do not reach the device add nothing, nor does --no-history.
    ASSERT_EQ(RunSettingsctl({"show", "@1"}).Code, 0);
    ASSERT_EQ(RunSettingsctl({"read", "--port", port, "--no-history"}).Code, 0);
    ASSERT_EQ(RunSettingsctl({"read", "--port", MissingPort()}).Code, 3);

    const json history = HistoryList();
    // A write first keeps what the device held; a store keeps what it stored.
    EXPECT_EQ(Kinds(history), (std::vector<std::string>{"stored", "written", "read", "read", "stored", "written", "read", "read"}))
        << history.dump(1);
    const devsim::TWords lowered = With(written, {{2, 1000}});
    // Oldest first, the entries are: the first read (reference), the write's read (reference),
    // written, stored, the diff's read and the --set's read (all the written words), then written
    // and stored with imax_mA lowered to 1000. The list is newest first.
    const std::vector<devsim::TWords> expected = {lowered, lowered, written, written, written, written, Reference, Reference};
    for (std::size_t k = 0; k < expected.size() && k < history.size(); ++k) {
        EXPECT_EQ(history[k]["words"].get<std::vector<uint16_t>>(), WordsOf(expected[k])) << k;
        // Numbers count from the newest, so the first entry is @1.
        EXPECT_EQ(history[k]["number"], k + 1);
        // All entries name the same port as the first.
        EXPECT_EQ(history[k]["port"], history[0]["port"]);
    }

    // As text: the oldest entry's fields, then what changed from one entry to the next.
    const TRun text = RunSettingsctl({"history", "--port", port});
    ASSERT_EQ(text.Code, 0) << text;
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> split;
        std::istringstream stream(text.Out);
        for (std::string line; std::getline(stream, line);) split.push_back(line);
        return split;
    }();
    // One line per entry, eight in all.
    ASSERT_EQ(lines.size(), 8u) << text;
    // The newest entry, a store of the words just written, shows as unchanged. Each line's change
    // is measured against the next older entry, and the oldest (lines[7]) lists its fields.
    const std::regex start(R"(@1  \d{4}-\d\d-\d\d \d\d:\d\d:\d\d  \S+  stored  unchanged)");
    EXPECT_TRUE(std::regex_match(lines[0], start)) << lines[0];
    EXPECT_NE(lines[1].find("  written  imax_mA 2500 mA -> 1000 mA"), std::string::npos) << lines[1];
    EXPECT_NE(lines[7].find("  read  input_mode + - 10 V, imax_mA 1500 mA, "), std::string::npos) << lines[7];
    // --port lists only that port's entries. The missing port has none, so nothing is printed.
    EXPECT_EQ(RunSettingsctl({"history", "--port", MissingPort()}).Out, "");
}

TEST_F(Settingsctl, WriteAt2PutsBackWhatTheDeviceHeldBeforeTheLastWrite)
{
    const std::string port = AddDevice();
    // After this write, the history holds, newest first, the written words as @1 and the reference
    // read before the write as @2.
    ASSERT_EQ(RunSettingsctl({"write", HeaderFile("new.hdr", With(Reference, {{2, 2500}, {13, 1}})), "--port", port}).Code, 0);
    Simulator().ClearReceived();
    const TRun run = RunSettingsctl({"write", "@2", "--store", "--port", port});
    ASSERT_EQ(run.Code, 0) << run;
    ASSERT_TRUE(Simulator().WaitForStores(1, std::chrono::seconds(5)));
    // @2 put the reference words back, and --store stored them.
    EXPECT_EQ(Simulator().Words(), Reference);

    // @N goes wherever a header file does; one that is not there is a file error.
    const TRun shown = RunSettingsctl({"show", "@1", "--json"});
    ASSERT_EQ(shown.Code, 0) << shown;
    EXPECT_EQ(json::parse(shown.Out)["words"].get<std::vector<uint16_t>>(), WordsOf(Reference));
    // @1 is now the store of the reference, @2 its write, and @3 the read of the changed words
    // before it, so @1 and @3 differ and diff exits 1.
    EXPECT_EQ(RunSettingsctl({"diff", "@1", "@3"}).Code, 1);
    // An entry of another port is not written there unless asked for: it may be another unit's.
    const std::string other = AddDevice({}, With(Reference, {{3, 9}}));
    // The read on the other device makes its words @1, read on another port.
    ASSERT_EQ(RunSettingsctl({"read", "--port", other}).Code, 0);
    Simulator(0).ClearReceived();
    const TRun refused = RunSettingsctl({"write", "@1", "--store", "--port", port});
    EXPECT_EQ(refused.Code, 2) << refused;
    EXPECT_NE(refused.Err.find("history entry @1 was read on port "), std::string::npos) << refused;
    EXPECT_NE(refused.Err.find(", not on " + port + ": it may hold another unit's settings; nothing was sent (--any-port writes it "
                               "all the same)"),
              std::string::npos)
        << refused;
    // The refusal comes before the port is used, so not even a read reaches the device.
    EXPECT_EQ(Simulator(0).Received(), "");
    const TRun anyPort = RunSettingsctl({"write", "@1", "--any-port", "--port", port});
    EXPECT_EQ(anyPort.Code, 0) << anyPort;
    // --any-port writes the other device's words, with word 3 = 9, to this one.
    EXPECT_EQ(Simulator(0).Words(), With(Reference, {{3, 9}}));
    const TRun missing = RunSettingsctl({"show", "@99"});
    EXPECT_EQ(missing.Code, 4) << missing;
    // Eight entries: five from the first part, one read on the other port, and the read and the
    // written entry of --any-port. The refused write added none.
    EXPECT_NE(missing.Err.find("no history entry @99: the history holds 8 entries"), std::string::npos) << missing;
}

// A read whose entry cannot be written warns and shows what it read; a write whose "before"
// cannot be kept does not happen, unless --no-history says the user does not want it kept.
TEST_F(Settingsctl, AHistoryThatCannotBeWrittenRefusesAWriteAndWarnsOnceOnARead)
{
    const std::string port = AddDevice();
    // A plain file where the history folder's parent would be means the folder cannot be created.
    const std::string inTheWay = TextFile("in-the-way", "a file where the history's folder would be");
    struct TCase {
        const char* Name;
        std::string Folder;
        std::vector<std::string> Prefix; // a folder of its own in a mount namespace
    };
    std::vector<TCase> cases = {{"a file in the way", inTheWay + "/history", {}}};
    // A full and a read-only file system, each mounted for the program alone.
    const std::string mount = (folder.Path() / "mount").string();
    // The mount point is made here; each tmpfs is mounted onto it only inside the program's own
    // mount namespace.
    std::filesystem::create_directory(mount);
    const std::string shell = "mount -t tmpfs -o size=16k none " + mount + " && ";
    // In sh -c, the first word after the script becomes $0 and the rest become $@, so exec runs
    // the program words that RunSettingsctl appends after the prefix.
    const std::string run = "exec \"$0\" \"$@\"";
    // unshare -rm maps the user to root in a new user namespace with a mount namespace of its own,
    // which lets mount work without real root. Where the probe with true fails, these cases are
    // left out.
    if (!WindowsProgram() && std::system("unshare -rm true 2>/dev/null") == 0) {
        cases.push_back({"a full disk", mount,
                         {"unshare", "-rm", "sh", "-c", shell + "(cat /dev/zero > " + mount + "/fill) 2>/dev/null; " + run}});
        cases.push_back({"a read-only disk", mount,
                         {"unshare", "-rm", "sh", "-c", shell + "mount -o remount,ro " + mount + " && " + run}});
        cases.push_back({"no free inodes", mount,
                         {"unshare", "-rm", "sh", "-c",
                          "mount -t tmpfs -o nr_inodes=2 none " + mount + " && (touch " + mount + "/a " + mount +
                              "/b) 2>/dev/null; " + run}});
    }
    // stores counts the successful stores across cases, since StoreCount is never reset. offset
    // changes with each write, so every written file differs from the one before.
    int stores = 0;
    uint16_t offset = 7;
    for (const TCase& testCase : cases) {
        // Both runs of the case use this folder; the fixture's destructor clears it afterwards.
        TestHistoryFolder = testCase.Folder;
        Simulator().ClearReceived();
        const TRun refused =
            RunSettingsctl({"write", HeaderFile("new.hdr", With(Reference, {{3, offset}})), "--store", "--port", port}, testCase.Prefix);
        EXPECT_EQ(refused.Code, 4) << testCase.Name << "\n" << refused;
        EXPECT_EQ(refused.Out, "") << testCase.Name;
        EXPECT_TRUE(std::regex_match(refused.Err, std::regex("settingsctl: the device history cannot keep what the device "
                                                            "holds before the write \\([^\n]*\\); nothing was sent "
                                                            "\\(--no-history writes without keeping it\\)\n")))
            << testCase.Name << "\n" << refused;
        // The reads may have been sent, but neither a frame "S" nor a store "W".
        EXPECT_EQ(Simulator().Received().find_first_of("SW"), std::string::npos) << testCase.Name;

        const TRun read = RunSettingsctl({"read", "--port", port}, testCase.Prefix);
        EXPECT_EQ(read.Code, 0) << testCase.Name << "\n" << read;
        const std::regex oneWarning("settingsctl: warning: the device history is incomplete \\([^\n]*\\); the command "
                                    "itself is not affected \\(--no-history keeps none\\)\n");
        // regex_match must match all of standard error, so the warning appears exactly once and
        // nothing else is written there.
        EXPECT_TRUE(std::regex_match(read.Err, oneWarning)) << testCase.Name << "\n" << read;

        const TRun write = RunSettingsctl(
            {"write", HeaderFile("new.hdr", With(Reference, {{3, ++offset}})), "--store", "--port", port, "--no-history"},
            testCase.Prefix);
        EXPECT_EQ(write.Code, 0) << testCase.Name << "\n" << write;
        EXPECT_EQ(write.Out, "written to " + port + "\nread-back check passed\nstored in the EEPROM\n") << testCase.Name;
        EXPECT_EQ(write.Err, "") << testCase.Name;
        // With --no-history the write and its store go through, and the device holds the new
        // offset.
        EXPECT_TRUE(Simulator().WaitForStores(++stores, std::chrono::seconds(5))) << testCase.Name;
        EXPECT_EQ(Simulator().Words(), With(Reference, {{3, offset}})) << testCase.Name;
    }
}

// The history's size is the user's own setting, in the window's settings.ini; a --limits
// file for one command's values does not prune it. What pruning drops is said.
TEST_F(Settingsctl, TheHistoryKeepsAsManyEntriesAsTheUsersSettingsSayAndSaysWhatItDrops)
{
    // A copy of the program with a settings.ini of its own beside it, as a build folder keeps it.
    std::vector<std::string> command = SettingsctlCommand();
    // The copy takes the file named by the command's last word and goes into program/ in the
    // test's folder, next to the settings.ini written there.
    const std::filesystem::path copy = folder.Path() / "program" / std::filesystem::path(command.back()).filename();
    std::filesystem::create_directory(copy.parent_path());
    std::filesystem::copy_file(command.back(), copy);
    command.back() = copy.string();
    const std::string settings = TextFile("program/settings.ini", "[history]\nmax_entries=2\n");
    // The limits file also names max_entries=1, yet two entries are kept below, so only the
    // settings file beside the program decides.
    const std::string limits = TextFile("limits.ini", "[history]\nmax_entries=1\n");
    const std::string port = AddDevice();
    std::vector<TRun> runs;
    for (uint16_t offset = 1; offset <= 3; ++offset) {
        // Ten words are added for each run and removed again by the resize below:
        // --history-folder, its folder, write, --set, offset=N, --no-verify, --limits, its file,
        // --port and the port.
        command.insert(command.end(), {"--history-folder", TestHistoryFolder, "write", "--set",
                                       "offset=" + std::to_string(offset), "--no-verify", "--limits", limits, "--port", port});
        // Each write adds two entries, what the device held and what was written, so without
        // pruning the third run would bring the history to six.
        runs.push_back(RunProgram(command));
        command.resize(command.size() - 10);
        ASSERT_EQ(runs.back().Code, 0) << runs.back();
    }
    EXPECT_EQ(runs[0].Err, "") << runs[0];
    // The first run stays within two entries and says nothing. The third drops two old ones, with
    // this message naming the settings file.
    EXPECT_EQ(runs[2].Err, "settingsctl: the device history keeps at most 2 entries (max_entries in [history] of " +
                               Shown(settings) + ", else 10000): dropped the 2 oldest\n")
        << runs[2];
    const json history = HistoryList();
    ASSERT_EQ(history.size(), 2u) << history.dump(1);
    EXPECT_EQ(Kinds(history), (std::vector<std::string>{"written", "read"}));
    // The two kept are the third write's entries: written with offset 3, and the read before it
    // with offset 2.
    EXPECT_EQ(history[0]["fields"]["offset"], 3);
    EXPECT_EQ(history[1]["fields"]["offset"], 2);
}

TEST_F(Settingsctl, WithoutAFolderGivenTheHistoryLiesBesideTheProgramOfABuildFolder)
{
    // The build layout, also of the Windows program under Wine; an installed program's user
    // data folder (%LOCALAPPDATA% on Windows) is the history component's own test.
    TestHistoryFolder.clear();
    // The program's folder is that of the command's last word, and the history lies in it.
    const std::filesystem::path program = SettingsctlCommand().back();
    const std::filesystem::path history = program.parent_path() / "history";
    // Lists the folder's entries. With an error_code, a folder that does not exist gives an empty
    // set instead of an exception.
    auto files = [&] {
        std::set<std::filesystem::path> names;
        std::error_code missing;
        for (std::filesystem::directory_iterator it(history, missing), end; !missing && it != end; ++it) names.insert(it->path());
        return names;
    };
    const std::set<std::filesystem::path> before = files();
    const std::string port = AddDevice();
    const TRun read = RunSettingsctl({"read", "--port", port});
    ASSERT_EQ(read.Code, 0) << read;
    const TRun shown = RunSettingsctl({"history", "--json"});
    ASSERT_EQ(shown.Code, 0) << shown;
    // The history command reports the folder as the program names it, in Z: form for the Windows
    // program.
    EXPECT_EQ(json::parse(shown.Out)["folder"], Shown(history.string()));
    const TRun newest = RunSettingsctl({"show", "@1", "--json"});
    ASSERT_EQ(newest.Code, 0) << newest;
    EXPECT_EQ(json::parse(newest.Out)["words"].get<std::vector<uint16_t>>(), WordsOf(Reference));
    // The build folder's history keeps nothing of the test (one entry, and the history's
    // summary of its entries when the folder was new).
    std::size_t added = 0;
    // Every file this run added is removed, but only .hdr files are counted; exactly one is
    // expected.
    for (const std::filesystem::path& file : files())
        if (before.count(file) == 0 && std::filesystem::remove(file)) added += file.extension() == ".hdr" ? 1 : 0;
    EXPECT_EQ(added, 1u);
}

TEST_F(Settingsctl, EmptyNamesRepeatedFieldsAndAFolderForAFileAreRefusedBeforeAnythingIsSent)
{
    const std::string port = AddDevice();
    struct TCase {
        std::vector<std::string> Arguments;
        int Code;
        std::string Message;
    };
    // Empty names are usage errors (exit 2) that name the option, and a folder given as a file is
    // a file error (exit 4). A field given twice, also in another case (P after p), is refused,
    // and the message names its first value.
    const TCase cases[] = {
        {{"read", "--port", port, "-o", ""}, 2, "--output: an empty name names nothing"},
        {{"read", "--port", ""}, 2, "--port: an empty name names nothing"},
        {{"read", "--port", port, "--config", ""}, 2, "--config: an empty name names nothing"},
        {{"read", "--port", port, "--config", folder.Path().string()}, 4, "is a folder, not a file"},
        {{"find", "--among", ""}, 2, "--among: an empty name names nothing"},
        {{"find", "--among", port, "--among", ""}, 2, "--among: an empty name names nothing"},
        {{"write", "--port", port, "--set", "p=1", "--set", "p=2"}, 2, "--set p=2: p is already set (to 1); give each field once"},
        {{"write", "--port", port, "--set", "p=1", "P=1"}, 2, "p is already set"},
    };
    for (const TCase& testCase : cases) {
        const TRun run = RunSettingsctl(testCase.Arguments);
        EXPECT_EQ(run.Code, testCase.Code) << run;
        EXPECT_NE(run.Err.find(testCase.Message), std::string::npos) << testCase.Message << "\n" << run;
    }
    // No case reached the device.
    EXPECT_EQ(Simulator().Received(), "");
}

TEST_F(Settingsctl, APortSettingsFileThatCannotBeLoadedIsNamedWithTheReason)
{
    const std::string port = AddDevice();
    const std::pair<std::string, std::string> cases[] = {
        {std::string("[theComPort]\nPort=COM1\0", 23), "The file holds a NUL byte"},
        {"[theComPort]\n;" + std::string(1024 * 1024, 'x') + "\n", "The file is too large"},
        {"[theComPort]\nBaudRate=Custom\nCustomBaudRate=-5\n",
         "the line CustomBaudRate=-5 in [theComPort] is no rate in bits per second (a whole number above 0)"},
        {"[theComPort]\nCustomBaudRate=\n", "the line CustomBaudRate= in [theComPort] is no rate"},
    };
    for (const auto& [text, reason] : cases) {
        const std::string config = TextFile("ComPort.ini", text);
        const TRun run = RunSettingsctl({"read", "--config", config, "--port", port});
        // Each exits 4 with "Failed to load settings: " and the reason, and nothing is sent.
        EXPECT_EQ(run.Code, 4) << run;
        EXPECT_NE(run.Err.find("settingsctl: port settings file " + Shown(config) + ": Failed to load settings: " + reason),
                  std::string::npos)
            << run;
    }
    EXPECT_EQ(Simulator().Received(), "");
}

TEST_F(Settingsctl, JsonNeverAbortsOnANameThatIsNotUtf8)
{
    if (WindowsProgram()) GTEST_SKIP() << "Windows hands the program its names in UTF-16";
    const std::string port = AddDevice();
    // A link whose name holds a byte that is not UTF-8 leads to the working port.
    const std::string oddPort = (folder.Path() / "tty\xFF").string();
    std::filesystem::create_symlink(port, oddPort);
    const std::string oddFile = HeaderFile("unit\xFE.hdr", Reference);
    const std::vector<std::vector<std::string>> commands = {
        {"read", "--json", "--port", oddPort, "-o", (folder.Path() / "saved\xFF.hdr").string()},
        {"show", "--json", oddFile},
        {"find", "--json", "--among", oddPort},
        {"write", "--json", oddFile, "--port", oddPort},
    };
    for (const std::vector<std::string>& command : commands) {
        const TRun run = RunSettingsctl(command);
        EXPECT_EQ(run.Code, 0) << command.front() << "\n" << run;
        EXPECT_NO_THROW(json::parse(run.Out)) << command.front() << "\n" << run;
        // Each such byte is written to the JSON as U+FFFD, whose UTF-8 form is EF BF BD, so the
        // output still parses.
        EXPECT_NE(run.Out.find("\xEF\xBF\xBD"), std::string::npos) << command.front() << ": the byte is replaced\n" << run;
    }
}

TEST_F(Settingsctl, AResultThatCannotBeWrittenIsAFailureAndAFailedSaveLosesNothingRead)
{
    if (WindowsProgram()) GTEST_SKIP() << "/dev/full is Linux's";
    const std::string port = AddDevice();
    // sh -c redirects standard output to /dev/full, where every write fails with ENOSPC, then
    // execs the program words appended after the prefix.
    const std::vector<std::string> toDevFull = {"sh", "-c", "exec \"$0\" \"$@\" > /dev/full"};
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"show", HeaderFile("unit.hdr", Reference)}, {"read", "--json", "--port", port}, {"history"}}) {
        const TRun run = RunSettingsctl(command, toDevFull);
        EXPECT_EQ(run.Code, 4) << command.front() << "\n" << run;
        EXPECT_NE(run.Err.find("settingsctl: standard output cannot be written: No space left on device"), std::string::npos)
            << run;
    }

    // The folder "missing" does not exist, so the save fails with exit 4. The JSON with the words
    // read still reaches standard output, as the message says.
    const TRun save = RunSettingsctl({"read", "--json", "--port", port, "-o", (folder.Path() / "missing" / "unit.hdr").string()});
    EXPECT_EQ(save.Code, 4) << save;
    EXPECT_NE(save.Err.find("cannot be written"), std::string::npos) << save;
    EXPECT_NE(save.Err.find("the words read are on standard output"), std::string::npos) << save;
    EXPECT_EQ(json::parse(save.Out)["words"].get<std::vector<uint16_t>>(), WordsOf(Reference));
}

TEST_F(Settingsctl, ASetValueTheDeviceHoldsOtherwiseIsSaid)
{
    // A limits file may allow 0 Hz, which the device's divisor cannot express.
    const std::string limits = TextFile("limits.ini", "[dither]\nfreq_min=0\n");
    const std::string port = AddDevice();
    const TRun run =
        RunSettingsctl({"write", "--port", port, "--limits", limits, "--set", "dither_frequency_Hz=0", "--set", "p=7"});
    ASSERT_EQ(run.Code, 0) << run;
    // The value is accepted, and the warning names the word the device will hold. The exit code
    // stays 0, and p=7 is written along with it.
    EXPECT_EQ(run.Err, "settingsctl: dither_frequency_Hz=0: the device will hold 61 Hz (word 6 = 65535)\n") << run;
    EXPECT_EQ(Simulator().Words(), With(Reference, {{6, 65535}, {9, 7}}));
}

TEST_F(Settingsctl, WriteAndStoreGiveJson)
{
    const std::string port = AddDevice();
    const devsim::TWords written = With(Reference, {{2, 2500}});
    const TRun write = RunSettingsctl({"write", "--json", HeaderFile("new.hdr", written), "--store", "--port", port});
    ASSERT_EQ(write.Code, 0) << write;
    const json document = json::parse(write.Out);
    EXPECT_EQ(document["port"], port);
    EXPECT_EQ(document["words"].get<std::vector<uint16_t>>(), WordsOf(written));
    // "verified" is true after a passed check, null with --no-verify and false after a failed
    // check; "stored" reports --store.
    EXPECT_EQ(document["verified"], true);
    EXPECT_EQ(document["stored"], true);
    EXPECT_EQ(json::parse(RunSettingsctl({"write", "--json", "--no-verify", "--set", "p=1", "--port", port}).Out)["verified"],
              nullptr);

    devsim::TBehaviour ignoresWrites;
    ignoresWrites.IgnoreWrites = true;
    // The second device, Simulator(1), takes frames but keeps its words.
    const std::string deaf = AddDevice(ignoresWrites);
    const TRun failed = RunSettingsctl({"write", "--json", HeaderFile("new.hdr", written), "--port", deaf});
    EXPECT_EQ(failed.Code, 1) << failed;
    const json failure = json::parse(failed.Out);
    EXPECT_EQ(failure["verified"], false);
    // The failed write still prints JSON on standard output, exits 1, and reports its first
    // difference at word 2.
    EXPECT_EQ(failure["differences"][0]["word"], 2);

    const TRun store = RunSettingsctl({"store", "--json", "--port", port});
    ASSERT_EQ(store.Code, 0) << store;
    EXPECT_EQ(json::parse(store.Out), (json{{"port", port}, {"stored", true}}));
}

// At a slow line, a device slow to answer has its answer cut by a read's time-out, and the
// rest of it is still on the line when the next command starts. That command waits until the
// line is quiet: a read shows what the device holds, a --set builds on it and keeps it.
TEST_F(Settingsctl, TheRestOfAnAnswerCutByATimeOutBecomesNeitherAReadNorAWrite)
{
    devsim::TBehaviour slow;
    slow.BaudRate = 1200; // 32 bytes: 267 ms
    slow.DelayMs = 300;   // a read of 400 ms ends after about half of them
    const std::string port = AddDevice(slow);
    const std::string config = TextFile("ComPort.ini", "[theComPort]\nPort=" + port + "\nBaudRate=1200\n");
    const devsim::TWords changed = With(Reference, {{9, 5}});
    // Each round starts with a cut read. The write, and in the second round the read, must then
    // get the whole answer to their own request.
    for (const char* next : {"write", "read"}) {
        const TRun cut = RunSettingsctl({"read", "--config", config, "--timeout-ms", "400"});
        ASSERT_EQ(cut.Code, 3) << cut;
        const TRun run = next == std::string("write")
                             ? RunSettingsctl({"write", "--config", config, "--timeout-ms", "3000", "--set", "p=5", "--json"})
                             : RunSettingsctl({"read", "--config", config, "--timeout-ms", "3000", "--json"});
        ASSERT_EQ(run.Code, 0) << run;
        EXPECT_EQ(run.Err, "") << run;
        // The write sets p to 5; the later read finds p still at 5.
        EXPECT_EQ(json::parse(run.Out)["words"].get<std::vector<uint16_t>>(), WordsOf(changed)) << next;
        EXPECT_EQ(Simulator().Words(), changed) << next;
    }
    const json history = HistoryList();
    // Cut reads add nothing. Newest first come the read, the write's entry, and the write's read
    // of what the device held before, which is the reference.
    EXPECT_EQ(Kinds(history), (std::vector<std::string>{"read", "written", "read"})) << history.dump(1);
    if (history.size() == 3) {
        EXPECT_EQ(history[2]["words"].get<std::vector<uint16_t>>(), WordsOf(Reference));
    }
}

// A device slower than the port's rate says it is (a pace the port's settings do not know)
// leaves gaps between its bytes longer than the line's quiet time, so the rest of a cut
// answer may still come after the next request, and from then on each answer is shifted by
// the same bytes: two answers agree. What a write would send is checked against the limits
// and nothing is sent when a field lies outside; a read says so, and keeps no such answer.
TEST_F(Settingsctl, AShiftedAnswerIsNeverWrittenBackNorKeptAndAReadWarnsOfIt)
{
    devsim::TBehaviour paced;
    paced.BaudRate = 1200; // the port's settings say 38400
    const std::string port = AddDevice(paced);
    // held tracks what the device should hold; it changes only in rounds where the write's words
    // went out.
    devsim::TWords held = Reference;
    uint16_t p = 5;
    for (int round = 1; round <= 3; ++round, ++p) {
        // Cut mid-answer, or (when the rest of an earlier answer came first) an answer shifted.
        RunSettingsctl({"read", "--port", port, "--timeout-ms", "150"});
        const TRun set = RunSettingsctl({"write", "--port", port, "--timeout-ms", "3000", "--set", "p=" + std::to_string(p)});
        // A read-back check may fail on a shifted answer: the words went out all the same.
        if (set.Code == 0 || set.Code == 1) {
            held = With(held, {{9, p}});
        } else {
            // Otherwise the device's answer was refused as outside the limits, exit 3, before
            // anything was sent.
            EXPECT_EQ(set.Code, 3) << set;
            EXPECT_NE(set.Err.find("holds fields outside the built-in limits: "), std::string::npos) << set;
            EXPECT_NE(set.Err.find("Nothing was sent"), std::string::npos) << set;
        }
        EXPECT_EQ(Simulator().Words(), held) << round << "\n" << set;
        // The wait ends after one more answer or after 100 ms; its result is not used.
        Simulator().WaitForAnswers(Simulator().AnswerCount() + 1, std::chrono::milliseconds(100));

        RunSettingsctl({"read", "--port", port, "--timeout-ms", "150"});
        const TRun read = RunSettingsctl({"read", "--port", port, "--timeout-ms", "3000", "--json"});
        ASSERT_EQ(read.Code, 0) << read;
        const bool right = json::parse(read.Out)["words"].get<std::vector<uint16_t>>() == WordsOf(held);
        const bool warned = read.Err.find("warning: port " + port + " answered with fields outside") != std::string::npos;
        // A read may still get a shifted answer. It must then say so in a warning instead of
        // quietly showing wrong words.
        EXPECT_TRUE(right || warned) << round << "\n" << read;
    }
    // Only answers within the limits were kept: none of them is shifted.
    for (const json& entry : HistoryList()) {
        const auto words = entry["words"].get<std::vector<uint16_t>>();
        // Words 1 and 16 keep their reference values, 1 and 65535, throughout, since only word 9
        // ever changes.
        EXPECT_TRUE(words[0] == 1 && words[15] == 65535) << entry.dump();
    }
}

// A command to a device that does not answer is never a success: a store and a write hear
// it first and send nothing; a write without the check and the history says that nothing
// was checked.
TEST_F(Settingsctl, NoSuccessWithoutADevice)
{
    devsim::TBehaviour silent;
    silent.Silent = true;
    const std::string port = AddDevice(silent);
    const std::string file = HeaderFile("new.hdr", With(Reference, {{2, 2500}}));
    // Each command exits 3 after 232 ms (the 200 ms given plus 32), prints nothing on standard
    // output and sends no "S" or "W".
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"store"}, {"store", "--no-history"}, {"write", file, "--no-verify"}}) {
        std::vector<std::string> arguments = command;
        arguments.insert(arguments.end(), {"--port", port, "--timeout-ms", "200"});
        const TRun run = RunSettingsctl(arguments);
        EXPECT_EQ(run.Code, 3) << run;
        EXPECT_NE(run.Err.find("no full header (32 bytes) came back within 232 ms"), std::string::npos) << run;
        EXPECT_EQ(run.Out, "") << run;
        EXPECT_EQ(Simulator().Received().find_first_of("SW"), std::string::npos) << run;
    }
    // Only without both the check and the history is nothing heard first: the frame is sent, and
    // exit 0 comes with the message that nothing was checked.
    const TRun unchecked = RunSettingsctl({"write", file, "--no-verify", "--no-history", "--port", port});
    EXPECT_EQ(unchecked.Code, 0) << unchecked;
    EXPECT_EQ(unchecked.Out, "sent to " + port +
                                 "; nothing was checked (--no-verify): neither that a device answers nor that it took the words\n");
    // No command against the silent device added an entry.
    EXPECT_EQ(HistoryList().size(), 0u);
}

// What the device held before a write is on disk before the write goes out: a command killed
// the moment the device has the frame has kept it.
TEST_F(Settingsctl, AWriteKilledAsItIsSentHasKeptWhatTheDeviceHeld)
{
    if (WindowsProgram()) GTEST_SKIP() << "a killed Wine loader need not end the Windows program at once";
    const std::string port = AddDevice();
    std::vector<std::string> command = SettingsctlCommand();
    // The program is started here without RunProgram, so the test can kill it while it runs; its
    // output goes to /dev/null.
    command.insert(command.end(), {"--history-folder", TestHistoryFolder, "write",
                                   HeaderFile("new.hdr", With(Reference, {{2, 2500}})), "--port", port});
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    ::posix_spawn_file_actions_destroy(&actions);
    // "I", "I" (two answers that agree), then the frame's "S".
    const bool sent = Simulator().WaitForReceived(3, std::chrono::seconds(10));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // If the frame never came, the kill proves nothing, so the test stops here.
    ASSERT_TRUE(sent) << Simulator().Received();
    const json history = HistoryList();
    ASSERT_GE(history.size(), 1u) << history.dump(1);
    // The list is newest first, so back() is the oldest entry: the read of the reference words,
    // which was on disk before the frame was sent.
    EXPECT_EQ(history.back()["kind"], "read");
    EXPECT_EQ(history.back()["words"].get<std::vector<uint16_t>>(), WordsOf(Reference));
}

// A unit whose words lie outside the limits (a blank one) cannot be told from a shifted
// answer: a file is written to it only when the user says how, and never without a word.
TEST_F(Settingsctl, AUnitHoldingWordsOutsideTheLimitsTakesAFileOnlyWhenTheUserSaysSo)
{
    const std::string port = AddDevice({}, devsim::TWords{});
    const std::string file = HeaderFile("new.hdr", Reference);
    const TRun refused = RunSettingsctl({"write", file, "--port", port});
    // Such a device's answer stops the write with exit 3, nothing is sent, and no history entry is
    // made.
    EXPECT_EQ(refused.Code, 3) << refused;
    EXPECT_NE(refused.Err.find("the device's answer holds fields outside the built-in limits: input_mode=0 (1..3)"),
              std::string::npos)
        << refused;
    EXPECT_NE(refused.Err.find("Nothing was sent; --force keeps the answer as it is, --no-history writes without keeping it"),
              std::string::npos)
        << refused;
    EXPECT_EQ(Simulator().Received().find('S'), std::string::npos);
    EXPECT_EQ(HistoryList().size(), 0u);

    const TRun forced = RunSettingsctl({"write", file, "--force", "--port", port});
    EXPECT_EQ(forced.Code, 0) << forced;
    // With --force the answer is kept as read and the write goes on; the history gets the read and
    // the written entry.
    EXPECT_EQ(Kinds(HistoryList()), (std::vector<std::string>{"written", "read"}));
    Simulator().SetWords({});
    // --no-history writes without keeping what the device held.
    const TRun noHistory = RunSettingsctl({"write", file, "--no-history", "--port", port});
    EXPECT_EQ(noHistory.Code, 0) << noHistory;
    EXPECT_EQ(Simulator().Words(), Reference);
}

// ---- station: many units at once ----

namespace {

// The records of the only run in a report folder, and the run's name.
std::vector<json> RunRecords(const std::filesystem::path& in_folder, std::string* out_run = nullptr)
{
    // Exactly one .jsonl file must be in the folder; otherwise it throws with the count. Each line
    // of the file is one JSON record, and out_run, when given, receives the file's path.
    std::vector<std::filesystem::path> runs;
    for (const auto& entry : std::filesystem::directory_iterator(in_folder))
        if (entry.path().extension() == ".jsonl") runs.push_back(entry.path());
    if (runs.size() != 1) throw std::runtime_error(std::to_string(runs.size()) + " runs in " + in_folder.string());
    if (out_run) *out_run = runs.front().string();
    std::vector<json> records;
    std::istringstream lines(ReadTextFile(runs.front()));
    for (std::string line; std::getline(lines, line);) records.push_back(json::parse(line));
    return records;
}

const json* RecordOf(const std::vector<json>& in_records, const std::string& in_serial)
{
    // The first record with the serial number, or nullptr. The pointer points into in_records and
    // is valid only while that vector lives unchanged.
    for (const json& record : in_records)
        if (record["serial"] == in_serial) return &record;
    return nullptr;
}

} // namespace

TEST_F(Settingsctl, AStationCommissionsFourUnitsAtOnceEachFaultFailsItsUnitAloneAndEveryUnitIsReported)
{
    // Each unit switches itself off a while after its store, as the operator asked to.
    devsim::TBehaviour cycled;
    cycled.CycleAfterStoreMs = 1500;
    // Four units, each switched off a while after its store: one good, one that ignores writes,
    // one silent, and one whose store does not stick.
    devsim::TBehaviour ignoring = cycled, silent = cycled, forgetting = cycled;
    ignoring.IgnoreWrites = true;
    silent.Silent = true;
    forgetting.StoreDoesNotStick = true;
    const devsim::TWords unitOwn = With(Reference, {{3, 17}}); // offset 17: the unit's own
    // ports[k] belongs to Simulator(k). The first unit holds offset 17; the others hold the
    // reference.
    const std::vector<std::string> ports = {AddDevice(cycled, unitOwn), AddDevice(ignoring), AddDevice(silent),
                                            AddDevice(forgetting)};
    const devsim::TWords recipe = With(Reference, {{2, 2500}, {9, 120}});
    const std::filesystem::path report = folder.Path() / "report";
    std::filesystem::create_directory(report);

    // Serial numbers count on from A-0099 in the order of the ports, so the units are A-0099,
    // A-0100, A-0101 and A-0102. --keep offset keeps each unit's own offset instead of the
    // recipe's.
    std::vector<std::string> arguments = {"station", HeaderFile("recipe.hdr", recipe), "--report", report.string(),
                                          "--serial-start", "A-0099", "--operator", "anna", "--keep", "offset",
                                          "--power-cycle-check", "--power-cycle-timeout", "20", "--timeout-ms", "1000", "--among"};
    arguments.insert(arguments.end(), ports.begin(), ports.end());
    const TRun run = RunSettingsctl(arguments);
    // One failing unit is enough for exit 1; the other units still ran to the end.
    ASSERT_EQ(run.Code, 1) << run;
    EXPECT_NE(run.Out.find("1 of 4 units passed"), std::string::npos) << run;
    // The operator is asked on standard error to switch the passing unit off and on again.
    EXPECT_NE(run.Err.find("switch unit A-0099 on " + ports[0] + " off, then on again"), std::string::npos) << run;

    // The unit that passed holds the recipe with its own offset, in its EEPROM too; the
    // silent one got nothing but the reads.
    const devsim::TWords expected = With(recipe, {{3, 17}});
    EXPECT_EQ(Simulator(0).Words(), expected);
    EXPECT_EQ(Simulator(0).EepromWords(), expected);
    // The silent unit received nothing but "I" requests.
    EXPECT_EQ(Simulator(2).Received().find_first_not_of('I'), std::string::npos);
    // The forgetting unit's EEPROM still holds the reference words, although it took the store.
    EXPECT_EQ(Simulator(3).EepromWords(), Reference);

    std::string run0;
    const std::vector<json> records = RunRecords(report, &run0);
    // One record per unit, failed ones included.
    ASSERT_EQ(records.size(), 4u);
    // serial, failed step (none), words after
    const std::vector<std::tuple<std::string, std::string, json>> cases = {
        {"A-0099", "", WordsOf(expected)},
        {"A-0100", "read_back", WordsOf(Reference)},
        {"A-0101", "read", nullptr},
        {"A-0102", "power_cycle", WordsOf(Reference)}};
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const auto& [serial, step, after] = cases[k];
        const json* record = RecordOf(records, serial);
        ASSERT_TRUE(record) << serial;
        EXPECT_EQ((*record)["port"], ports[k]) << serial;
        EXPECT_EQ((*record)["operator"], "anna");
        EXPECT_EQ((*record)["result"], step.empty() ? "pass" : "fail") << serial;
        EXPECT_EQ((*record)["failed_step"], step.empty() ? json(nullptr) : json(step)) << serial;
        EXPECT_EQ((*record)["words_after"], after) << serial;
        // A SHA-256 digest written in hex has 64 characters.
        EXPECT_EQ((*record)["recipe_sha256"].get<std::string>().size(), 64u);
        // words_before is null only for the silent unit, whose read never gave an answer.
        EXPECT_EQ((*record)["words_before"], k == 2 ? json(nullptr) : json(WordsOf(k == 0 ? unitOwn : Reference))) << serial;
    }
    EXPECT_NE(RecordOf(records, "A-0102")->at("message").get<std::string>().find("did not stick"), std::string::npos);

    // The same run for CI and for a spreadsheet.
    const std::string stem = run0.substr(0, run0.size() - std::string(".jsonl").size());
    const std::string junit = ReadTextFile(stem + ".junit.xml");
    // The JUnit file counts the four units as tests and three of them as failures.
    EXPECT_NE(junit.find("tests=\"4\" failures=\"3\""), std::string::npos) << junit;
    EXPECT_EQ(Occurrences(junit, "<testcase "), 4u);
    EXPECT_EQ(Occurrences(junit, "<failure type=\"read_back\""), 1u);
    const std::string csv = ReadTextFile(stem + ".csv");
    // Five CR LF line ends for the four units.
    EXPECT_EQ(Occurrences(csv, "\r\n"), 5u) << csv;
    EXPECT_NE(csv.find("\"A-0102\",\"" + ports[3] + "\",\"anna\","), std::string::npos) << csv;

    // What each unit held before is in the history, before anything was written to it; every
    // entry names its unit and the operator.
    const json history = HistoryList();
    std::size_t reads = 0;
    for (const json& entry : history) {
        // Exactly two read entries may hold the reference words. Every entry carries the operator
        // and a serial number of this run.
        reads += entry["kind"] == "read" && entry["words"] == json(WordsOf(Reference)) ? 1 : 0;
        EXPECT_EQ(entry["operator"], "anna") << entry.dump();
        EXPECT_EQ(entry["serial"].get<std::string>().rfind("A-01", 0) == 0 || entry["serial"] == "A-0099", true) << entry.dump();
    }
    EXPECT_EQ(reads, 2u) << history.dump(1);
    // The newest entry for the first unit's port carries its serial number.
    EXPECT_EQ(HistoryList({"--port", ports[0]}).front()["serial"], "A-0099");

    // Again only the three that failed, with their serial numbers, into a run of its own; the
    // unit that ignored the write now takes it.
    Simulator(1).SetBehaviour(cycled);
    Simulator(0).ClearReceived();
    // Renaming the first run out of the report folder leaves the retry's run as the only .jsonl
    // file there, as RunRecords requires.
    std::filesystem::rename(run0, folder.Path() / "first.jsonl");
    const TRun retry = RunSettingsctl({"station", "--retry", (folder.Path() / "first.jsonl").string(), "--report", report.string(),
                                       "--power-cycle-check", "--power-cycle-timeout", "20", "--timeout-ms", "1000", "--json"});
    ASSERT_EQ(retry.Code, 1) << retry;
    // The unit that passed is not asked again.
    EXPECT_EQ(Simulator(0).Received(), "");
    const json document = json::parse(retry.Out);
    EXPECT_EQ(document["passed"], 1);
    const std::vector<json> again = RunRecords(report);
    ASSERT_EQ(again.size(), 3u);
    // The retry keeps the first run's serial numbers and gives one record per failed unit.
    EXPECT_EQ(RecordOf(again, "A-0100")->at("result"), "pass");
    EXPECT_EQ(RecordOf(again, "A-0101")->at("failed_step"), "read");
    EXPECT_EQ(RecordOf(again, "A-0102")->at("failed_step"), "power_cycle");
}

TEST_F(Settingsctl, AStationWithABadRecipeOptionOrReportFolderTouchesNoUnit)
{
    const std::vector<std::string> ports = {AddDevice(), AddDevice()};
    const std::string recipe = HeaderFile("recipe.hdr", Reference);
    const std::filesystem::path report = folder.Path() / "report";
    std::filesystem::create_directory(report);
    const std::string two = TextFile("two.txt", "S-1\nS-2\n\n");
    struct TCase {
        std::vector<std::string> Arguments; // before --among's ports
        int Code;
        std::string Message;
    };
    // Each case fails before any unit is touched: a recipe outside the limits, a missing report
    // folder, an unknown --keep field, serial lists that do not fit the ports, a port named twice
    // or missing, and no --report.
    const std::vector<TCase> cases = {
        {{HeaderFile("wide.hdr", With(Reference, {{2, 60000}})), "--report", report.string()}, 2, "imax_mA=60000"},
        {{recipe, "--report", (folder.Path() / "nowhere").string()}, 4, "the report folder is not there"},
        {{recipe, "--report", report.string(), "--keep", "offset,colour"}, 2, "--keep colour: no such field"},
        {{recipe, "--report", report.string(), "--serials", TextFile("one.txt", "S-1\n")}, 2, "lists 1 serial numbers for 2 ports"},
        {{recipe, "--report", report.string(), "--serials", TextFile("twice.txt", "S-1\nS-1\n")}, 2, "S-1 is given twice"},
        {{recipe, "--report", report.string(), "--serials", TextFile("gap.txt", "S-1\n\nS-2\n")}, 2, "line 2 is blank"},
        {{recipe, "--report", report.string(), "--serials", two, "--serial-start", "A-1"}, 2, "give one"},
        {{recipe, "--report", report.string(), "--serial-start", "ABC"}, 2, "has no digits"},
        {{recipe, "--report", report.string(), "--among", ports[0]}, 2, "names port " + ports[0] + " twice"},
        {{recipe, "--report", report.string(), "--among", MissingPort()}, 3, MissingPort()},
        {{recipe, "--among"}, 2, "--report FOLDER"},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> arguments = {"station"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        // A case that ends in --among gets no second one; otherwise --among is added. The two
        // ports follow either way, so with "--among", ports[0] the first port is named twice.
        if (arguments.back() != "--among") arguments.push_back("--among");
        arguments.insert(arguments.end(), ports.begin(), ports.end());
        const TRun run = RunSettingsctl(arguments);
        EXPECT_EQ(run.Code, c.Code) << run;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run;
        // Neither unit received anything.
        EXPECT_EQ(Simulator(0).Received() + Simulator(1).Received(), "") << run;
    }
    // Not even a partial report was written.
    EXPECT_TRUE(std::filesystem::is_empty(report));
}

TEST_F(Settingsctl, WriteKeepsTheNamedFieldsOfTheDeviceOrTakesOnlyTheNamedFieldsOfTheFile)
{
    const std::string port = AddDevice();
    const std::string file = HeaderFile("new.hdr", With(Reference, {{2, 2500}, {3, 40}, {9, 120}, {10, 60}}));
    // --keep, --only, the device before, the device after
    const std::vector<std::tuple<std::string, std::string, devsim::TWords>> cases = {
        {"--keep", "offset", With(Reference, {{2, 2500}, {9, 120}, {10, 60}})},
        {"--only", "p,i", With(Reference, {{9, 120}, {10, 60}})},
        {"--keep", "imax_mA,offset,p,i", Reference},
    };
    // --keep takes the file's words except the named fields, which stay as the device holds them;
    // --only takes just the named fields from the file. Keeping all four fields the file changes
    // leaves the reference words.
    for (const auto& [option, fields, after] : cases) {
        Simulator().SetWords(Reference);
        const TRun run = RunSettingsctl({"write", file, option, fields, "--port", port, "--no-history"});
        EXPECT_EQ(run.Code, 0) << run;
        EXPECT_EQ(Simulator().Words(), after) << option << " " << fields;
    }
    Simulator().ClearReceived();
    // Refused: --keep with --set but no file, an unknown field, and --keep together with --only.
    // Each exits 2 before anything is sent.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"write", "--set", "p=5", "--keep", "offset"}, {"write", file, "--keep", "colour"}, {"write", file, "--keep", "p", "--only", "i"}}) {
        std::vector<std::string> withPort = arguments;
        withPort.insert(withPort.end(), {"--port", port});
        const TRun refused = RunSettingsctl(withPort);
        EXPECT_EQ(refused.Code, 2) << refused;
    }
    EXPECT_EQ(Simulator().Received(), "");
}

// The simulator as a person or a script drives it: switched off and on by lines on its
// standard input and by signals, it answers nothing while off and then holds its EEPROM's
// words again, the words it started with until a store.
TEST_F(Settingsctl, TheSimulatorProgramIsSwitchedOffAndOnByInputLinesAndSignals)
{
    if (WindowsProgram()) GTEST_SKIP() << "the simulator program is the Linux build's";
    const std::string link = (folder.Path() / "ttyPROGRAM").string();
    const std::string start = HeaderFile("start.hdr", Reference);
    int input[2];
    // The write end is close-on-exec, so the simulator holds no copy of it; closing it here at the
    // end gives the simulator end of file on its input.
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Unlike posix_spawnp, posix_spawn does not search PATH, so DEVSIM_PROGRAM must be a path.
    std::vector<std::string> words = {DEVSIM_PROGRAM, "--header", start, "--link", link};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    // Waits up to 5 s, 500 times 10 ms, for the simulator to create its link.
    for (int k = 0; k < 500 && !std::filesystem::exists(link); ++k) ::usleep(10000);
    // Each line is followed by 200 ms, so the simulator has acted on it before the next command.
    auto say = [&](const std::string& in_line) {
        ASSERT_EQ(::write(input[1], in_line.data(), in_line.size()), static_cast<ssize_t>(in_line.size()));
        ::usleep(200000);
    };
    // The 300 ms time-out keeps the failed reads short, and --no-history means they leave no
    // entries.
    auto read = [&] { return RunSettingsctl({"read", "--port", link, "--timeout-ms", "300", "--no-history"}); };
    const devsim::TWords changed = With(Reference, {{9, 120}});

    // The write is not stored, so only the simulator's working words change.
    EXPECT_EQ(RunSettingsctl({"write", HeaderFile("changed.hdr", changed), "--port", link, "--no-history"}).Code, 0);
    say("off\n");
    EXPECT_EQ(read().Code, 3);
    say("on\n");
    const TRun again = read();
    EXPECT_EQ(again.Code, 0) << again;
    EXPECT_NE(again.Out.find("   9  0064      100"), std::string::npos) << again; // p 100 again: the write was not stored
    EXPECT_EQ(RunSettingsctl({"write", HeaderFile("changed.hdr", changed), "--store", "--port", link, "--no-history"}).Code, 0);
    ::kill(pid, SIGUSR1);
    ::usleep(200000);
    // SIGUSR1 switches it off, as the "off" line does, so the read fails.
    EXPECT_EQ(read().Code, 3);
    ::kill(pid, SIGUSR2);
    ::usleep(200000);
    const TRun stored = read();
    // SIGUSR2 switches it on again, and word 9 = 0x78 = 120 shows that the stored write survived.
    EXPECT_NE(stored.Out.find("   9  0078      120"), std::string::npos) << stored;
    ::close(input[1]); // the end of its input ends it
    int status = -1;
    ::waitpid(pid, &status, 0);
    // The simulator ends by itself with exit 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
