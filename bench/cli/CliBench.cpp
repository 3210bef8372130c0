// settingsctl measured as a script meets it, whole processes against device simulators on
// pseudo-terminals:
//   1. "settingsctl read --json" beside a minimal pyserial script doing the same open, "I",
//      32 bytes, close; interleaved, one run of each per round, medians compared.
//   2. "settingsctl find" over eight ports (no device; the device on the last port) beside
//      the same search port after port ("settingsctl read --port P" for each port in turn
//      until one answers), and beside one read time-out.
// A plain timing program, not a test: cli_bench [rounds for the read] [rounds for the search]
// [time-out constant in ms for the search, default 1000].

#include "DeviceSimulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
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

// Runs the command with its output thrown away; returns the exit code and the seconds taken.
std::pair<int, double> Run(std::vector<std::string> in_command)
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
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::chrono::duration<double>(Clock::now() - start).count()};
}

double Checked(std::pair<int, double> in_run, int in_expectedCode, const char* in_what)
{
    if (in_run.first != in_expectedCode) {
        std::fprintf(stderr, "%s ended with %d, expected %d\n", in_what, in_run.first, in_expectedCode);
        std::exit(1);
    }
    return in_run.second;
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

void CompareRead(int in_rounds, const std::string& in_folder)
{
    auto device = Device(false);
    const std::string port = device->SlavePath();
    // Each read adds to the device history: a fresh one, so that runs stay comparable and the
    // build folder's history is left alone.
    const std::string history = in_folder + "/history";
    std::vector<double> settingsctl, python;
    for (int round = 0; round < in_rounds; ++round) {
        settingsctl.push_back(Checked(Run({SETTINGSCTL_PROGRAM, "read", "--json", "--port", port, "--history-folder", history}),
                                      0, "settingsctl read"));
        python.push_back(Checked(Run({"/usr/bin/python3", READ_HEADER_SCRIPT, port}), 0, "read_header.py"));
    }
    const double ours = Median(settingsctl), theirs = Median(python);
    std::printf("read, whole process (median of %d, interleaved):\n", in_rounds);
    std::printf("  settingsctl read --json   %8.2f ms\n", ours * 1e3);
    std::printf("  python3 read_header.py    %8.2f ms\n", theirs * 1e3);
    std::printf("  ratio                     %8.3f  (target <= 0.2)\n", ours / theirs);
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
            atOnce.push_back(Checked(Run(find), expected, "settingsctl find"));
            const Clock::time_point start = Clock::now();
            for (const std::string& port : ports)
                if (Run({SETTINGSCTL_PROGRAM, "read", "--timeout-ms", timeout, "--port", port}).first == 0) break;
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
    const int readRounds = argc > 1 ? std::atoi(argv[1]) : 41;
    const int findRounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const int timeoutMs = argc > 3 ? std::atoi(argv[3]) : 1000;
    char folder[] = "/tmp/cli-bench-XXXXXX";
    if (!::mkdtemp(folder)) return 1;
    CompareRead(readRounds, folder);
    CompareFind(findRounds, timeoutMs, folder);
    std::filesystem::remove_all(folder);
    return 0;
}
