// A complete read of the header (open, configure, "I", 32 bytes, close) through the port
// component, beside the smallest exchange plain POSIX calls can make with the same
// simulator; and the same read with the simulator pacing the line at 38400 baud, beside
// the wire time of 33 bytes at 10 bits each.

#include "DeviceSimulator.h"
#include "uDisplayComPort.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr double WireTimeAt38400 = 33.0 * 10.0 / 38400.0; // seconds

void PlainPosixExchange(benchmark::State& state)
{
    devsim::TDeviceSimulator simulator;
    const std::string path = simulator.SlavePath();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios tio{};
        ::tcgetattr(fd, &tio);
        ::cfmakeraw(&tio);
        ::cfsetspeed(&tio, B38400);
        ::tcsetattr(fd, TCSANOW, &tio);
        if (::write(fd, "I", 1) != 1) state.SkipWithError("write");
        char answer[32];
        std::size_t received = 0;
        while (received < sizeof answer) {
            const ssize_t n = ::read(fd, answer + received, sizeof answer - received);
            if (n <= 0) {
                state.SkipWithError("read");
                break;
            }
            received += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
}

void ComPortRead(benchmark::State& state, int32_t in_baudRate)
{
    devsim::TOptions options;
    options.Behaviour.BaudRate = in_baudRate;
    devsim::TDeviceSimulator simulator(options);
    TComPort port("theComPort");
    port.SetPort(simulator.SlavePath());
    port.SetBaudRate(br38400);
    port.FlowControl.OutCTSFlow = true;
    port.FlowControl.ControlRTS = rtsHandshake;
    TDisplayComPort device(&port);
    TSettingsHeader header;
    for (auto _ : state) {
        device.doConnect();
        if (device.ReadDisplayHeader(header) != 0) state.SkipWithError("no answer");
        device.doDisConnect();
    }
    if (in_baudRate == 38400) state.counters["wire_us"] = WireTimeAt38400 * 1e6;
}

void ComPortReadUnpaced(benchmark::State& state) { ComPortRead(state, 0); }
void ComPortReadPaced38400(benchmark::State& state) { ComPortRead(state, 38400); }

} // namespace

BENCHMARK(PlainPosixExchange)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ComPortReadUnpaced)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ComPortReadPaced38400)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
