// settingsctl measured as a script meets it, whole processes against device simulators on
// pseudo-terminals:
//   1. "settingsctl read --json" beside a minimal pyserial script doing the same open, "I",
//      32 bytes, close; interleaved, one run of each per round, medians compared.
//      The read also without the device history, and with a full history (10,000 entries);
//      then the read with the history and pyserial's again while another process keeps the
//      disk busy (writing and flushing a file of its own).
//      Beside them the floors: /bin/true (a process's start), "settingsctl --version"
//      (settingsctl's start), read_floor (a process that only opens the port and reads the
//      header: no lock, no look for other holders, no files).
//   2. "settingsctl find" over eight ports (no device; the device on the last port) beside
//      the same search port after port ("settingsctl read --port P" for each port in turn
//      until one answers), and beside one read time-out.
// A plain timing program, not a test: cli_bench [--baseline PROGRAM] [rounds for the read]
// [rounds for the search] [time-out constant in ms for the search, default 1000].
// --baseline runs another settingsctl (an earlier build) in the same rounds of the read, so
// that a change is measured against what it changed in one run on the same machine.

#include "DeviceSimulator.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> in_samples)
{
    std::sort(in_samples.begin(), in_samples.end());
    return in_samples.empty() ? 0 : in_samples[in_samples.size() / 2];
}

// How a command ended: its exit code, the seconds it took and the processor seconds it used
// (user and system), which other programs on a shared machine disturb far less.
struct TRun {
    int code = -1;
    double seconds = 0;
    double processorSeconds = 0;
};

// Runs the command with its output thrown away.
TRun Run(std::vector<std::string> in_command)
{
    std::vector<char*> argv;
    for (std::string& word : in_command) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    TRun run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto seconds = [](const timeval& in_time) { return static_cast<double>(in_time.tv_sec) + in_time.tv_usec / 1e6; };
    run.processorSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return run;
}

TRun Checked(TRun in_run, int in_expectedCode, const char* in_what)
{
    if (in_run.code != in_expectedCode) {
        std::fprintf(stderr, "%s ended with %d, expected %d\n", in_what, in_run.code, in_expectedCode);
        std::exit(1);
    }
    return in_run;
}

// A device on a pseudo-terminal, reached through a link of the given name (port1 ... port8
// sort as numbered, so "the last port" is the last in the search's order too).
std::unique_ptr<devsim::TDeviceSimulator> Device(bool in_silent, const std::string& in_link = "")
{
    devsim::TOptions options;
    options.Words = {1, 1500, 5, 1000, 500, 9999, 1};
    options.Behaviour.Silent = in_silent;
    options.LinkPath = in_link;
    return std::make_unique<devsim::TDeviceSimulator>(options);
}

// A history of in_count entries, as a long use leaves it (a minute apart, long ago).
void FillHistory(const std::string& in_folder, int in_count)
{
    std::filesystem::create_directories(in_folder);
    const std::string header(32, '\0');
    for (int index = 0; index < in_count; ++index) {
        char name[64];
        std::snprintf(name, sizeof name, "2020-01-%02dT%02d-%02d-00.000Z_bench_read.hdr", 1 + index / 1440,
                      index / 60 % 24, index % 60);
        std::FILE* file = std::fopen((in_folder + "/" + name).c_str(), "wb");
        if (!file || std::fwrite(header.data(), 1, header.size(), file) != header.size() || std::fclose(file) != 0) {
            std::fprintf(stderr, "cannot fill the history %s\n", in_folder.c_str());
            std::exit(1);
        }
    }
}

// Another process keeping the disk busy: it writes a file of its own beside the histories and
// flushes it, over and over, until this object ends. A flush of a history entry then waits
// for the disk as on a machine where other programs write.
class TBusyDisk {
public:
    explicit TBusyDisk(const std::string& in_folder)
    {
        const std::string path = in_folder + "/busy.bin";
        const std::vector<char> block(1 << 20, 'x');
        m_pid = ::fork();
        if (m_pid != 0) return;
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (;;) {
            ::lseek(file, 0, SEEK_SET);
            for (int k = 0; k < 8; ++k)
                if (::write(file, block.data(), block.size()) < 0) ::_exit(1);
            ::fdatasync(file);
        }
    }
    ~TBusyDisk()
    {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    TBusyDisk(const TBusyDisk&) = delete;
    TBusyDisk& operator=(const TBusyDisk&) = delete;

private:
    pid_t m_pid = -1;
};

// One way of reading: a command, timed in every round.
struct TReadCase {
    std::string name;
    std::vector<std::string> command;
    std::vector<double> seconds, processorSeconds;
};

// in_busyDisk: only the read with the history and pyserial's, while another process keeps
// the disk busy.
void CompareRead(int in_rounds, const std::string& in_folder, const std::string& in_baseline, bool in_busyDisk)
{
    auto device = Device(false);
    const std::string port = device->SlavePath();
    constexpr int FullHistory = 10000;
    std::vector<TReadCase> cases;
    // Each program keeps its own histories: fresh ones, so that runs stay comparable and the
    // build folder's history is left alone, and full ones. An empty history name: none.
    auto addPrograms = [&](const std::string& in_label, const std::string& in_history, bool in_full) {
        for (const auto& [tag, program] :
             {std::pair<std::string, std::string>{"settingsctl ", SETTINGSCTL_PROGRAM}, {"baseline    ", in_baseline}}) {
            if (program.empty()) continue;
            std::vector<std::string> command = {program, "read", "--json", "--port", port, "--no-history"};
            if (!in_history.empty()) {
                command.back() = "--history-folder";
                command.push_back(in_folder + "/" + in_history + (program == in_baseline ? "-baseline" : ""));
                if (in_full) FillHistory(command.back(), FullHistory);
            }
            cases.push_back({tag + in_label, command, {}, {}});
        }
    };
    std::unique_ptr<TBusyDisk> busyDisk;
    if (in_busyDisk) {
        addPrograms("read --json, disk busy", "busy-history", false);
        busyDisk = std::make_unique<TBusyDisk>(in_folder);
    } else {
        addPrograms("read --json", "history", false);
        addPrograms("read --json --no-history", "", false);
        addPrograms("read --json, 10,000 in the history", "full", true);
        cases.push_back({"floor: /bin/true", {"/bin/true"}, {}, {}});
        cases.push_back({"floor: settingsctl --version", {SETTINGSCTL_PROGRAM, "--version"}, {}, {}});
        cases.push_back({"floor: read_floor (open, I, 32 bytes, close)", {READ_FLOOR_PROGRAM, port}, {}, {}});
    }
    cases.push_back({"python3 read_header.py", {"/usr/bin/python3", READ_HEADER_SCRIPT, port}, {}, {}});
    // Each round starts one case further on and every other round runs backwards, so that no
    // case always runs right after the same one (a run right after another costs more, after
    // python's or one that deleted files more still).
    for (int round = 0; round < in_rounds; ++round)
        for (std::size_t step = 0; step < cases.size(); ++step) {
            const std::size_t place = round % 2 == 0 ? step : cases.size() - 1 - step;
            TReadCase& readCase = cases[(place + static_cast<std::size_t>(round)) % cases.size()];
            const TRun run = Checked(Run(readCase.command), 0, readCase.name.c_str());
            readCase.seconds.push_back(run.seconds);
            readCase.processorSeconds.push_back(run.processorSeconds);
        }

    // Time passed and processor time, each as a ratio against pyserial's and the baseline's.
    const TReadCase& python = cases.back();
    std::printf("read%s, whole process (median of %d, interleaved), ms and ratio against pyserial%s;\n"
                "time passed, then processor time:\n",
                in_busyDisk ? " while another process keeps the disk busy" : "", in_rounds,
                in_baseline.empty() ? "" : " and against the baseline");
    for (const TReadCase& readCase : cases) {
        const auto baseline = std::find_if(cases.begin(), cases.end(), [&](const TReadCase& in_other) {
            return readCase.command.front() == SETTINGSCTL_PROGRAM && in_other.command.front() == in_baseline &&
                   in_other.name.substr(12) == readCase.name.substr(12);
        });
        std::printf("  %-46s", readCase.name.c_str());
        for (const auto member : {&TReadCase::seconds, &TReadCase::processorSeconds}) {
            const double ours = Median(readCase.*member);
            std::printf("  %7.2f %6.3f", ours * 1e3, ours / Median(python.*member));
            if (baseline != cases.end()) std::printf(" %6.3f", ours / Median((*baseline).*member));
            else if (!in_baseline.empty()) std::printf("       ");
        }
        std::printf("\n");
    }
    std::printf("  (target: settingsctl read --json <= 0.2 of pyserial's time)\n");
}

void CompareFind(int in_rounds, int in_timeoutMs, const std::string& in_folder)
{
    const double readTimeout = (in_timeoutMs + 32) / 1e3;
    const std::string timeout = std::to_string(in_timeoutMs);
    for (const bool deviceOnLast : {false, true}) {
        std::vector<std::unique_ptr<devsim::TDeviceSimulator>> devices;
        std::vector<std::string> ports;
        for (int k = 1; k <= 8; ++k) {
            ports.push_back(in_folder + "/port" + std::to_string(k));
            devices.push_back(Device(!(deviceOnLast && k == 8), ports.back()));
        }
        const int expected = deviceOnLast ? 0 : 3;
        std::vector<std::string> find = {SETTINGSCTL_PROGRAM, "find", "--timeout-ms", timeout, "--among"};
        find.insert(find.end(), ports.begin(), ports.end());
        std::vector<double> atOnce, portAfterPort;
        for (int round = 0; round < in_rounds; ++round) {
            atOnce.push_back(Checked(Run(find), expected, "settingsctl find").seconds);
            const Clock::time_point start = Clock::now();
            for (const std::string& port : ports)
                if (Run({SETTINGSCTL_PROGRAM, "read", "--timeout-ms", timeout, "--port", port}).code == 0) break;
            portAfterPort.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        const double ours = Median(atOnce), theirs = Median(portAfterPort);
        std::printf("find over 8 ports, %s (median of %d, read time-out %.0f ms):\n",
                    deviceOnLast ? "device on the last port" : "no device", in_rounds, readTimeout * 1e3);
        std::printf("  settingsctl find          %8.1f ms  = %.3f read time-outs%s\n", ours * 1e3, ours / readTimeout,
                    deviceOnLast ? "" : "  (target <= 1.1)");
        std::printf("  port after port           %8.1f ms  = %.3f read time-outs\n", theirs * 1e3, theirs / readTimeout);
        std::printf("  ratio                     %8.3f\n", ours / theirs);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string baseline;
    if (argc > 2 && std::string(argv[1]) == "--baseline") {
        baseline = std::filesystem::absolute(argv[2]).string();
        argc -= 2;
        argv += 2;
    }
    const int readRounds = argc > 1 ? std::atoi(argv[1]) : 41;
    const int findRounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const int timeoutMs = argc > 3 ? std::atoi(argv[3]) : 1000;
    char folder[] = "/tmp/cli-bench-XXXXXX";
    if (!::mkdtemp(folder)) return 1;
    CompareRead(readRounds, folder, baseline, false);
    CompareRead(readRounds, folder, baseline, true);
    if (findRounds > 0) CompareFind(findRounds, timeoutMs, folder);
    std::filesystem::remove_all(folder);
    return 0;
}
