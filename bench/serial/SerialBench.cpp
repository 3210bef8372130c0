// A complete read of the header (open, configure, "I", 32 bytes, close) through the port
// component, beside the smallest exchange plain POSIX calls can make with the same
// simulator; and the same read with the simulator pacing the line at 38400 baud, beside
// the wire time of 33 bytes at 10 bits each.
//
// The machine is shared, so the two sides of each comparison run interleaved, one
// exchange each per iteration, and their medians are reported as counters (in µs) beside
// the ratio: load that comes and goes then hits both alike. Pinned to one processor
// (taskset -c 1 serial_bench) the figures also lose the cost of waking a thread on
// another processor, which otherwise varies more than the difference measured.

#include "DeviceSimulator.h"
#include "Samples.h"
#include "uDisplayComPort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double WireTimeAt38400Us = 33.0 * 10.0 / 38400.0 * 1e6;

// open, make raw, "I", read 32 bytes, close: nothing more.
bool PlainPosixExchange(const std::string& in_path)
{
    const int fd = ::open(in_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B38400);
    ::tcsetattr(fd, TCSANOW, &tio);
    bool ok = ::write(fd, "I", 1) == 1;
    char answer[32];
    std::size_t received = 0;
    while (ok && received < sizeof answer) {
        const ssize_t n = ::read(fd, answer + received, sizeof answer - received);
        ok = n > 0;
        if (ok) received += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return ok;
}

struct TDeviceRead {
    explicit TDeviceRead(int32_t in_baudRate) : simulator(Options(in_baudRate))
    {
        port.SetPort(simulator.SlavePath());
        port.SetBaudRate(br38400);
        port.FlowControl.OutCTSFlow = true;
        port.FlowControl.ControlRTS = rtsHandshake;
    }
    static devsim::TOptions Options(int32_t in_baudRate)
    {
        devsim::TOptions options;
        options.Behaviour.BaudRate = in_baudRate;
        return options;
    }
    bool Run()
    {
        device.doConnect();
        const bool ok = device.ReadDisplayHeader(header) == 0;
        device.doDisConnect();
        return ok;
    }

    devsim::TDeviceSimulator simulator;
    TComPort port{"theComPort"};
    TDisplayComPort device{&port};
    TSettingsHeader header;
};

void ReadBesidePlainExchange(benchmark::State& state)
{
    TDeviceRead read(0);
    devsim::TDeviceSimulator plainPeer;
    const std::string plainPath = plainPeer.SlavePath();
    std::vector<double> plain, component;
    for (auto _ : state) {
        bool ok = true;
        plain.push_back(MicrosecondsOf([&] { ok = PlainPosixExchange(plainPath) && ok; }));
        component.push_back(MicrosecondsOf([&] { ok = read.Run() && ok; }));
        if (!ok) state.SkipWithError("exchange failed");
    }
    const double plainMedian = Median(plain), componentMedian = Median(component);
    state.counters["plain_us"] = plainMedian;
    state.counters["comport_us"] = componentMedian;
    state.counters["ratio"] = plainMedian > 0 ? componentMedian / plainMedian : 0;
}

void ReadPacedAt38400BesideWireTime(benchmark::State& state)
{
    TDeviceRead read(38400);
    std::vector<double> component;
    for (auto _ : state) {
        bool ok = true;
        component.push_back(MicrosecondsOf([&] { ok = read.Run(); }));
        if (!ok) state.SkipWithError("exchange failed");
    }
    const double componentMedian = Median(component);
    state.counters["comport_us"] = componentMedian;
    state.counters["wire_us"] = WireTimeAt38400Us;
    state.counters["over_wire_us"] = componentMedian - WireTimeAt38400Us;
}

} // namespace

BENCHMARK(ReadBesidePlainExchange)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(ReadPacedAt38400BesideWireTime)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

BENCHMARK_MAIN();
