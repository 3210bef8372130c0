// The in-use check of an open (does another process hold the port?) with a thousand
// sleeping processes beside it: the check as it is, beside the check as it was before it
// read the links in /proc/PID/fd instead of following them. Interleaved, one call each per
// iteration; the medians of the processor time the calls took (almost all of it in the
// kernel) are the counters *_cpu_us, with their ratio and the cost per sleeping process;
// the medians of the time that passed (*_us) also count what other programs on a shared
// machine took meanwhile. Beside them, the least any check reading the links must do (one
// link per process: one_link_*). A complete read of the header beside the same processes
// shows what an open costs now.

#include "ComPortHoldersLinux.h"
#include "DeviceSimulator.h"
#include "Samples.h"
#include "HoldersBeforeReadlink.h"
#include "uDisplayComPort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int SleepingProcessCount = 1000;

double ThreadMicroseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The time that passed and the processor time this thread took, in µs.
struct TSample {
    double Passed = 0;
    double Processor = 0;
};

template <typename Action>
TSample SampleOf(Action&& in_action)
{
    const double processorStart = ThreadMicroseconds();
    TSample sample;
    sample.Passed = MicrosecondsOf(in_action);
    sample.Processor = ThreadMicroseconds() - processorStart;
    return sample;
}

int ProcessCount()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") == std::string::npos) ++count;
    }
    return count;
}

// Processes that sleep as a shell's "sleep" does: standard input and outputs inherited,
// nothing else open; or, as daemons started elsewhere, with standard descriptors of their own
// (/dev/null opened anew), which they share with no other process. Ended and reaped with the
// object.
enum class TStandardDescriptors { Inherited, OwnOpens };

class TSleepingProcesses {
public:
    explicit TSleepingProcesses(int in_count, TStandardDescriptors in_standard = TStandardDescriptors::Inherited)
    {
        for (int index = 0; index < in_count; ++index) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                for (int fd = 3; fd < 1024; ++fd) ::close(fd);
                if (in_standard == TStandardDescriptors::OwnOpens)
                    for (int fd = 0; fd < 3; ++fd) {
                        ::close(fd);
                        ::open("/dev/null", O_RDWR); // takes the lowest free number: fd
                    }
                ::execl("/bin/sleep", "sleep", "3600", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            if (pid > 0) m_pids.push_back(pid);
        }
    }
    ~TSleepingProcesses()
    {
        for (const pid_t pid : m_pids) ::kill(pid, SIGKILL);
        for (const pid_t pid : m_pids) ::waitpid(pid, nullptr, 0);
    }
    TSleepingProcesses(const TSleepingProcesses&) = delete;
    TSleepingProcesses& operator=(const TSleepingProcesses&) = delete;

private:
    std::vector<pid_t> m_pids;
};

// The least that any check reading the links must do: list /proc and read one link per
// process (a sleeping process holds three). It finds no holder; it shows how much of a
// check's cost the kernel's lookup of /proc/PID/fd/N alone takes.
int ReadOneLinkPerProcess()
{
    DIR* processes = ::opendir("/proc");
    if (processes == nullptr) return 0;
    int read = 0;
    while (const dirent* entry = ::readdir(processes)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        char path[sizeof entry->d_name + 8], link[512];
        std::snprintf(path, sizeof path, "%s/fd/0", entry->d_name);
        read += ::readlinkat(::dirfd(processes), path, link, sizeof link) > 0 ? 1 : 0;
    }
    ::closedir(processes);
    return read;
}

// Both checks on in_fd, and the least one, interleaved: the medians of their processor and
// passed times.
struct TComparison {
    double BeforeCpu = 0, NowCpu = 0, LeastCpu = 0, Before = 0, Now = 0;
    bool Held = false;
};

template <typename Loop>
TComparison CompareChecks(int in_fd, Loop&& in_loop)
{
    std::vector<double> before, now, beforeProcessor, nowProcessor, leastProcessor;
    TComparison result;
    in_loop([&] {
        const TSample first = SampleOf([&] { result.Held = AnotherProcessHoldsTtyByStat(in_fd) || result.Held; });
        const TSample second = SampleOf([&] { result.Held = AnotherProcessHoldsTty(in_fd) || result.Held; });
        const TSample least = SampleOf([] { benchmark::DoNotOptimize(ReadOneLinkPerProcess()); });
        before.push_back(first.Passed);
        beforeProcessor.push_back(first.Processor);
        now.push_back(second.Passed);
        nowProcessor.push_back(second.Processor);
        leastProcessor.push_back(least.Processor);
    });
    result.BeforeCpu = Median(beforeProcessor);
    result.NowCpu = Median(nowProcessor);
    result.LeastCpu = Median(leastProcessor);
    result.Before = Median(before);
    result.Now = Median(now);
    return result;
}

// The machine's own processes are measured first; what the thousand sleeping processes
// add is then the cost per process that the figures *_per_process_us give. Argument 0: the
// sleeping processes share this process's standard descriptors (started from its shell);
// 1: each has its own.
void InUseCheckBesideAThousandProcesses(benchmark::State& state)
{
    const auto standard = state.range(0) == 0 ? TStandardDescriptors::Inherited : TStandardDescriptors::OwnOpens;
    const devsim::TDeviceSimulator simulator;
    const int fd = ::open(simulator.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    const int ownProcesses = ProcessCount();
    const TComparison alone = CompareChecks(fd, [](auto&& in_step) {
        for (int iteration = 0; iteration < 50; ++iteration) in_step();
    });
    const TSleepingProcesses sleepers(SleepingProcessCount, standard);
    ::usleep(200000); // until every child has become "sleep"
    const TComparison beside = CompareChecks(fd, [&](auto&& in_step) {
        for (auto _ : state) in_step();
    });
    ::close(fd);
    if (alone.Held || beside.Held) state.SkipWithError("a process was taken for a holder");
    const double beforePerProcess = (beside.BeforeCpu - alone.BeforeCpu) / SleepingProcessCount;
    const double nowPerProcess = (beside.NowCpu - alone.NowCpu) / SleepingProcessCount;
    state.counters["processes"] = ProcessCount();
    state.counters["own_processes"] = ownProcesses;
    state.counters["before_cpu_us"] = beside.BeforeCpu;
    state.counters["now_cpu_us"] = beside.NowCpu;
    state.counters["cpu_ratio"] = beside.BeforeCpu > 0 ? beside.NowCpu / beside.BeforeCpu : 0;
    state.counters["before_per_process_us"] = beforePerProcess;
    state.counters["now_per_process_us"] = nowPerProcess;
    state.counters["per_process_ratio"] = beforePerProcess > 0 ? nowPerProcess / beforePerProcess : 0;
    const double leastPerProcess = (beside.LeastCpu - alone.LeastCpu) / SleepingProcessCount;
    state.counters["one_link_per_process_us"] = leastPerProcess;
    state.counters["one_link_ratio"] = beforePerProcess > 0 ? leastPerProcess / beforePerProcess : 0;
    state.counters["before_us"] = beside.Before;
    state.counters["now_us"] = beside.Now;
    state.counters["ratio"] = beside.Before > 0 ? beside.Now / beside.Before : 0;
}

void ReadBesideAThousandProcesses(benchmark::State& state)
{
    devsim::TDeviceSimulator simulator;
    TComPort port{"theComPort"};
    port.SetPort(simulator.SlavePath());
    TDisplayComPort device{&port};
    TSettingsHeader header;
    const TSleepingProcesses sleepers(SleepingProcessCount);
    ::usleep(200000);
    std::vector<double> samples;
    for (auto _ : state) {
        bool ok = true;
        samples.push_back(MicrosecondsOf([&] {
            device.doConnect();
            ok = device.ReadDisplayHeader(header) == 0;
            device.doDisConnect();
        }));
        if (!ok) state.SkipWithError("exchange failed");
    }
    state.counters["comport_us"] = Median(samples);
}

} // namespace

BENCHMARK(InUseCheckBesideAThousandProcesses)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(ReadBesideAThousandProcesses)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
