// The device's answer to "I" over a real pseudo-terminal: the fuzz input is what the device
// sends. The read succeeds exactly when 32 bytes came and then holds the first 32; otherwise
// the header stays as it was. The request is the one byte "I", and the port gets its own
// time-outs back after the exchange.
//
// The device answers once the request came: the read first discards what waits on the line,
// so an answer queued before it would never be seen.

#include "FuzzSupport.h"
#include "uDisplayComPort.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The device's side: the master, and a slave descriptor held open so that the program's
// close is no hang-up and the input queue can be looked at.
struct TDeviceSide {
    int Master = -1;
    int HeldSlave = -1;
    std::string SlavePath;

    TDeviceSide()
    {
        Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        char path[128];
        FUZZ_CHECK(Master >= 0 && ::grantpt(Master) == 0 && ::unlockpt(Master) == 0
                       && ::ptsname_r(Master, path, sizeof path) == 0,
                   "no pseudo-terminal");
        SlavePath = path;
        HeldSlave = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        termios tio{};
        FUZZ_CHECK(HeldSlave >= 0 && ::tcgetattr(HeldSlave, &tio) == 0, "no slave");
        ::cfmakeraw(&tio);
        ::tcsetattr(HeldSlave, TCSANOW, &tio);
    }

    // Sends the bytes.
    void Answer(const uint8_t* in_data, size_t in_size) const
    {
        size_t sent = 0;
        const Clock::time_point until = Clock::now() + std::chrono::seconds(5);
        while (sent < in_size) {
            const ssize_t n = ::write(Master, in_data + sent, in_size - sent);
            if (n > 0) sent += static_cast<size_t>(n);
            else FUZZ_CHECK(n < 0 && (errno == EAGAIN || errno == EINTR) && Clock::now() < until, "answer not sent");
        }
    }

    // Waits until the program's side has in_count bytes queued, no more than a second.
    int Queued(size_t in_count) const
    {
        const Clock::time_point until = Clock::now() + std::chrono::seconds(1);
        int queued = -1;
        do {
            FUZZ_CHECK(::ioctl(HeldSlave, FIONREAD, &queued) == 0, "FIONREAD");
        } while (static_cast<size_t>(queued) < in_count && Clock::now() < until && ::usleep(20) == 0);
        return queued;
    }

    // Everything the program sent, waiting up to a second for the first byte.
    std::string Request() const
    {
        std::string bytes;
        pollfd entry{Master, POLLIN, 0};
        if (::poll(&entry, 1, 1000) <= 0) return bytes;
        char buffer[64];
        for (ssize_t n; (n = ::read(Master, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
        return bytes;
    }
};

const TDeviceSide& Device()
{
    static const TDeviceSide device;
    return device;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    // More than the terminal's input queue holds is not an answer a read could see.
    if (in_size > 1024) return -1;
    const TDeviceSide& device = Device();
    // The port stays open across inputs: opening a port looks through every process's open
    // files for another user of it, which would cost more than the exchange itself.
    static TComPort port("theComPort");
    // A short answer costs the time-out: long enough for the device's thread to answer.
    static TDisplayComPort display(&port, TProtocolTimeouts{0, 50});
    if (!display.isConnected()) {
        port.SetPort(device.SlavePath);
        display.doConnect();
    }
    const TComPortTimeoutValues portTimeouts{port.Timeouts.ReadInterval(), port.Timeouts.ReadTotalMultiplier(),
                                             port.Timeouts.ReadTotalConstant(), port.Timeouts.WriteTotalMultiplier(),
                                             port.Timeouts.WriteTotalConstant()};
    std::string request;
    std::thread answering([&] {
        request = device.Request();
        if (request == "I") device.Answer(in_data, in_size);
    });

    TSettingsHeader header;
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index)
        header.setHeaderWord(index, static_cast<uint16_t>(0x5A3C + 0x0101 * index));
    const std::string before = header.ToBytes();
    int32_t result = -1;
    try {
        result = display.ReadDisplayHeader(header);
    } catch (const EComPort& error) {
        answering.join();
        FUZZ_CHECK(false, std::string("the read raised: ") + error.what());
    }
    answering.join();

    FUZZ_CHECK(request == "I", "the request was " + std::to_string(request.size()) + " bytes, not \"I\"");
    FUZZ_CHECK((result == 0) == (in_size >= TSettingsHeader::FileSize),
               "result " + std::to_string(result) + " for " + std::to_string(in_size) + " bytes");
    if (result == 0)
        FUZZ_CHECK(header.ToBytes() == std::string(reinterpret_cast<const char*>(in_data), TSettingsHeader::FileSize),
                   "the header is not the first 32 bytes");
    else
        FUZZ_CHECK(header.ToBytes() == before, "a failed read changed the header");
    FUZZ_CHECK(port.Timeouts.ReadTotalConstant() == portTimeouts.ReadTotalConstant
                   && port.Timeouts.ReadTotalMultiplier() == portTimeouts.ReadTotalMultiplier
                   && port.Timeouts.WriteTotalConstant() == portTimeouts.WriteTotalConstant
                   && port.Timeouts.WriteTotalMultiplier() == portTimeouts.WriteTotalMultiplier,
               "the port kept the protocol's time-outs");
    // The read took all of a short answer and exactly the first 32 bytes of a longer one.
    const size_t left = in_size >= TSettingsHeader::FileSize ? in_size - TSettingsHeader::FileSize : 0;
    const int queued = device.Queued(left);
    FUZZ_CHECK(static_cast<size_t>(queued) == left,
               std::to_string(queued) + " bytes left, not " + std::to_string(left));
    // What a closing port would discard, for the next input.
    ::tcflush(device.HeldSlave, TCIFLUSH);
    return 0;
}
