// The POSIX side of TComPort: termios for the line, poll() against a monotonic deadline for
// the total time-outs, flock plus TIOCEXCL for exclusive access.

#include "ComPortBackend.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#ifdef __linux__
#include "ComPortSpeedLinux.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Owns one descriptor; closes it once.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int in_fd = -1) : m_fd(in_fd) {}
    ~TFileDescriptor() { Reset(); }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    void Reset(int in_fd = -1)
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = in_fd;
    }

private:
    int m_fd;
};

// Errors that mean the device itself is gone (adapter pulled out, other side of a
// pseudo-terminal closed): nothing is left to discard or restore.
bool IsDeviceGone(int in_errorNumber)
{
    return in_errorNumber == EIO || in_errorNumber == ENXIO || in_errorNumber == ENODEV;
}

speed_t TermiosSpeed(int32_t in_baudRate)
{
    switch (in_baudRate) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
#ifdef B230400
    case 230400: return B230400;
#endif
#ifdef B460800
    case 460800: return B460800;
#endif
#ifdef B921600
    case 921600: return B921600;
#endif
    default: return B0;
    }
}

tcflag_t CharacterSizeFlag(TDataBits in_dataBits)
{
    switch (in_dataBits) {
    case dbFive: return CS5;
    case dbSix: return CS6;
    case dbSeven: return CS7;
    default: return CS8;
    }
}

// Raw 8-bit transfer: no CR/LF translation, no echo, no signals from control bytes, no
// parity checking or replacement of faulty bytes (what cfmakeraw does, spelled out so that
// parity and flow flags below are ours alone).
void MakeRaw(termios& ref_tio)
{
    ref_tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                              IXOFF | IXANY | INPCK | IGNPAR | IMAXBEL);
    ref_tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    ref_tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ECHOE | ECHOK | ICANON | ISIG | IEXTEN);
    ref_tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | HUPCL);
    // Modem status lines (DCD) must not block the open or the reads.
    ref_tio.c_cflag |= CREAD | CLOCAL;
    // One byte satisfies a read; with O_NONBLOCK an empty queue then reads as EAGAIN and a
    // read of 0 bytes means the other side hung up.
    ref_tio.c_cc[VMIN] = 1;
    ref_tio.c_cc[VTIME] = 0;
}

bool ApplyParity(TParityBits in_parity, termios& ref_tio)
{
#ifdef CMSPAR
    ref_tio.c_cflag &= ~static_cast<tcflag_t>(CMSPAR);
#endif
    switch (in_parity) {
    case prNone: return true;
    case prOdd: ref_tio.c_cflag |= PARENB | PARODD; return true;
    case prEven: ref_tio.c_cflag |= PARENB; return true;
#ifdef CMSPAR
    // Mark and space parity are "stick" parity: PARODD picks mark.
    case prMark: ref_tio.c_cflag |= PARENB | PARODD | CMSPAR; return true;
    case prSpace: ref_tio.c_cflag |= PARENB | CMSPAR; return true;
#endif
    default: return false;
    }
}

// termios has no 1.5 stop bits; a UART given 5 data bits and two stop bits sends 1.5.
void ApplyStopBits(TStopBits in_stopBits, termios& ref_tio)
{
    if (in_stopBits != sbOneStopBit) ref_tio.c_cflag |= CSTOPB;
}

// CRTSCTS covers both directions at once: RTS as input handshake and CTS as output flow.
// DSR output flow and DTR handshake have no termios counterpart and are not applied.
void ApplyFlowControl(const TComFlowControl& in_flow, termios& ref_tio)
{
    ref_tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    if (in_flow.OutCTSFlow || in_flow.ControlRTS == rtsHandshake) ref_tio.c_cflag |= CRTSCTS;
    if (in_flow.XonXoffOut) ref_tio.c_iflag |= IXON;
    if (in_flow.XonXoffIn) ref_tio.c_iflag |= IXOFF;
    ref_tio.c_cc[VSTART] = 0x11;
    ref_tio.c_cc[VSTOP] = 0x13;
}

// Sets or clears the modem lines in in_lines; false when the tty has none. A
// pseudo-terminal answers EINVAL or ENOTTY, which must not stop the port from opening.
bool SetModemLines(int in_fd, int in_lines, bool in_active)
{
    int bits = in_lines;
    if (bits == 0 || ::ioctl(in_fd, in_active ? TIOCMBIS : TIOCMBIC, &bits) == 0) return true;
    if (errno == EINVAL || errno == ENOTTY) return false;
    throw EComPort(ComPortText::SetCommStateFailed, errno);
}

void ApplyModemLines(int in_fd, const TComFlowControl& in_flow)
{
    // With rtsHandshake the driver drives RTS itself once CRTSCTS is set; start asserted.
    const bool rtsActive = in_flow.ControlRTS == rtsEnable || in_flow.ControlRTS == rtsHandshake;
    const bool dtrActive = in_flow.ControlDTR != dtrDisable;
    const int active = (rtsActive ? TIOCM_RTS : 0) | (dtrActive ? TIOCM_DTR : 0);
    const int inactive = (rtsActive ? 0 : TIOCM_RTS) | (dtrActive ? 0 : TIOCM_DTR);
    if (SetModemLines(in_fd, inactive, false)) SetModemLines(in_fd, active, true);
}

bool SameSettings(const termios& in_left, const termios& in_right)
{
    return in_left.c_iflag == in_right.c_iflag && in_left.c_oflag == in_right.c_oflag &&
           in_left.c_cflag == in_right.c_cflag && in_left.c_lflag == in_right.c_lflag &&
           std::equal(std::begin(in_left.c_cc), std::end(in_left.c_cc), std::begin(in_right.c_cc)) &&
           ::cfgetispeed(&in_left) == ::cfgetispeed(&in_right) && ::cfgetospeed(&in_left) == ::cfgetospeed(&in_right);
}

// The deadline of a transfer of in_count bytes; none when the total time-out is zero.
struct TDeadline {
    bool Limited = false;
    Clock::time_point At{};

    static TDeadline For(int32_t in_multiplier, int32_t in_constant, int32_t in_count)
    {
        const int64_t total = static_cast<int64_t>(in_multiplier) * in_count + in_constant;
        TDeadline deadline;
        deadline.Limited = total > 0;
        deadline.At = Clock::now() + std::chrono::milliseconds(total > 0 ? total : 0);
        return deadline;
    }

    // Milliseconds left for poll(), rounded up so that the wait never ends early; -1 waits
    // without limit.
    int PollMilliseconds() const
    {
        if (!Limited) return -1;
        const auto left = At - Clock::now();
        if (left <= Clock::duration::zero()) return 0;
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        return milliseconds > 1000000 ? 1000000 : static_cast<int>(milliseconds);
    }
};

class TPosixComPortBackend final : public TComPortBackend {
public:
    TPosixComPortBackend(const std::string& in_port, const TComPortLineSettings& in_settings,
                         const TComPortTimeoutValues& in_timeouts);
    ~TPosixComPortBackend() override { Release(); }

    void SetTimeouts(const TComPortTimeoutValues& in_timeouts) override { m_timeouts = in_timeouts; }
    void SetLineSettings(const TComPortLineSettings& in_settings) override { ApplyLineSettings(in_settings); }
    int32_t Write(const uint8_t* in_bytes, int32_t in_count) override;
    int32_t Read(uint8_t* out_bytes, int32_t in_count) override;

protected:
    // Also drops the exclusive flag; a discard fails silently when the device is gone. The
    // line settings stay on the tty, as they do after any program's close; the next open
    // sets them anew.
    int Release() override;

private:
    void OpenExclusively(const std::string& in_port);
    void ApplyLineSettings(const TComPortLineSettings& in_settings);
    void ApplyArbitraryBaudRate(int32_t in_baudRate);
    // Waits until the driver sent what it holds or the deadline passed; returns the count
    // of bytes it still held then (discarded).
    int32_t WaitForOutputToDrain(const TDeadline& in_deadline);
    // Waits until the descriptor is ready for in_events or the deadline passed; returns the
    // events seen (0 on time-out).
    short WaitFor(short in_events, const TDeadline& in_deadline, const char* in_failureText);

    TFileDescriptor m_fd;
    bool m_exclusive = false;
    TComPortTimeoutValues m_timeouts;
    int32_t m_baudRate = 9600; // for the time the output queue needs on the line
};

TPosixComPortBackend::TPosixComPortBackend(const std::string& in_port, const TComPortLineSettings& in_settings,
                                           const TComPortTimeoutValues& in_timeouts)
    : m_timeouts(in_timeouts)
{
    OpenExclusively(in_port);
    ApplyLineSettings(in_settings);
    // Nothing that waited in the queues before this open belongs to us.
    if (::tcflush(m_fd.Get(), TCIOFLUSH) != 0) throw EComPort(ComPortText::PurgeCommFailed, errno);
}

void TPosixComPortBackend::OpenExclusively(const std::string& in_port)
{
    // O_NONBLOCK: the open must not wait for a carrier, and reads and writes wait in poll().
    m_fd.Reset(::open(in_port.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!m_fd.IsOpen()) throw EComPort(ComPortText::OpenFailed, errno);
    // root ignores TIOCEXCL; the lock keeps out every other opener that locks as well,
    // including a second open in this process (locks belong to the open file).
    if (::flock(m_fd.Get(), LOCK_EX | LOCK_NB) != 0) throw EComPort(ComPortText::OpenFailed, errno);
    if (::ioctl(m_fd.Get(), TIOCEXCL) != 0) throw EComPort(ComPortText::OpenFailed, errno);
    m_exclusive = true;
}

void TPosixComPortBackend::ApplyLineSettings(const TComPortLineSettings& in_settings)
{
    m_baudRate = in_settings.BaudRate > 0 ? in_settings.BaudRate : 9600;
    termios current{};
    if (::tcgetattr(m_fd.Get(), &current) != 0) throw EComPort(ComPortText::SetCommStateFailed, errno);
    termios tio = current;
    MakeRaw(tio);
    tio.c_cflag |= CharacterSizeFlag(in_settings.DataBits);
    ApplyStopBits(in_settings.StopBits, tio);
    if (!ApplyParity(in_settings.Parity, tio)) throw EComPort(ComPortText::SetCommStateFailed, EINVAL);
    ApplyFlowControl(in_settings.FlowControl, tio);
    // Rates without a B constant (14400, 56000, 128000, 256000, most custom rates) are set
    // afterwards through the system's own way, or refused, never replaced by another rate.
    const speed_t speed = TermiosSpeed(in_settings.BaudRate);
    const speed_t settingSpeed = speed == B0 ? B38400 : speed;
    if (::cfsetispeed(&tio, settingSpeed) != 0 || ::cfsetospeed(&tio, settingSpeed) != 0)
        throw EComPort(ComPortText::SetCommStateFailed, errno);
    // A port opened again with the same settings finds them still set.
    if (!SameSettings(tio, current) && ::tcsetattr(m_fd.Get(), TCSANOW, &tio) != 0)
        throw EComPort(ComPortText::SetCommStateFailed, errno);
    if (speed == B0) ApplyArbitraryBaudRate(in_settings.BaudRate);
    ApplyModemLines(m_fd.Get(), in_settings.FlowControl);
}

void TPosixComPortBackend::ApplyArbitraryBaudRate(int32_t in_baudRate)
{
#ifdef __linux__
    const int error = SetArbitraryBaudRate(m_fd.Get(), in_baudRate);
#else
    (void)in_baudRate;
    const int error = EINVAL;
#endif
    if (error != 0) throw EComPort(ComPortText::SetCommStateFailed, error);
}

short TPosixComPortBackend::WaitFor(short in_events, const TDeadline& in_deadline, const char* in_failureText)
{
    for (;;) {
        pollfd entry{m_fd.Get(), in_events, 0};
        const int result = ::poll(&entry, 1, in_deadline.PollMilliseconds());
        if (result > 0) {
            if (entry.revents & POLLNVAL) throw EComPort(in_failureText, EBADF);
            return entry.revents;
        }
        if (result == 0) return 0;
        if (errno != EINTR) throw EComPort(in_failureText, errno);
    }
}

int32_t TPosixComPortBackend::Write(const uint8_t* in_bytes, int32_t in_count)
{
    const TDeadline deadline = TDeadline::For(m_timeouts.WriteTotalMultiplier, m_timeouts.WriteTotalConstant, in_count);
    int32_t sent = 0;
    while (sent < in_count) {
        const ssize_t n = ::write(m_fd.Get(), in_bytes + sent, static_cast<size_t>(in_count - sent));
        if (n > 0) {
            sent += static_cast<int32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) throw EComPort(ComPortText::WriteFileFailed, errno);
        const short events = WaitFor(POLLOUT, deadline, ComPortText::WriteFileFailed);
        if (events == 0) break; // the total write time-out passed
        if ((events & (POLLHUP | POLLERR)) && !(events & POLLOUT)) throw EComPort(ComPortText::WriteFileFailed, EIO);
    }
    // write() only hands the bytes to the driver; they are sent once they left its queue.
    const int32_t unsent = WaitForOutputToDrain(deadline);
    return sent > unsent ? sent - unsent : 0;
}

int32_t TPosixComPortBackend::WaitForOutputToDrain(const TDeadline& in_deadline)
{
    for (;;) {
        // A pseudo-terminal hands its bytes on at once and reports 0 queued.
        int queued = 0;
        if (::ioctl(m_fd.Get(), TIOCOUTQ, &queued) != 0 || queued <= 0) return 0;
        const int left = in_deadline.PollMilliseconds();
        if (left == 0) {
            // Bytes still held when the time-out passed (CTS never came) must not go out
            // later, unannounced: they count as not sent.
            ::tcflush(m_fd.Get(), TCOFLUSH);
            return queued;
        }
        // No event tells when the driver's queue runs empty: wait as long as the queued bytes
        // need on the line (10 bits each), then look again.
        const int64_t lineMilliseconds = static_cast<int64_t>(queued) * 10 * 1000 / m_baudRate + 1;
        const int wait = left < 0 || lineMilliseconds < left ? static_cast<int>(lineMilliseconds) : left;
        ::poll(nullptr, 0, wait);
    }
}

int32_t TPosixComPortBackend::Read(uint8_t* out_bytes, int32_t in_count)
{
    const TDeadline deadline = TDeadline::For(m_timeouts.ReadTotalMultiplier, m_timeouts.ReadTotalConstant, in_count);
    int32_t received = 0;
    while (received < in_count) {
        // Waiting first costs one call less than a read that finds nothing. A zero total
        // time-out with the interval time-out at its default only takes what waits.
        short events = POLLIN;
        if (deadline.Limited) {
            events = WaitFor(POLLIN, deadline, ComPortText::ReadFileFailed);
            if (events == 0) break; // the total read time-out passed
        }
        const ssize_t n = ::read(m_fd.Get(), out_bytes + received, static_cast<size_t>(in_count - received));
        if (n > 0) {
            received += static_cast<int32_t>(n);
            continue;
        }
        // Readable but nothing to read: the other side hung up. Report it as the I/O error
        // it is rather than waiting out the time-out.
        if (n == 0) throw EComPort(ComPortText::ReadFileFailed, EIO);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) throw EComPort(ComPortText::ReadFileFailed, errno);
        if (!deadline.Limited) break;
        // A hang-up that reads as "nothing yet" would otherwise wake poll() forever.
        if (events & (POLLHUP | POLLERR)) throw EComPort(ComPortText::ReadFileFailed, EIO);
    }
    return received;
}

int TPosixComPortBackend::Release()
{
    if (!m_fd.IsOpen()) return 0;
    int discardError = 0;
    // Output is discarded only while the driver still holds some: a pseudo-terminal reports
    // none, and flushing it would drop bytes already handed on that the other side has not
    // read yet, so a write followed at once by a close would be lost.
    int queued = 0;
    const int queue = ::ioctl(m_fd.Get(), TIOCOUTQ, &queued) == 0 && queued <= 0 ? TCIFLUSH : TCIOFLUSH;
    if (::tcflush(m_fd.Get(), queue) != 0 && !IsDeviceGone(errno)) discardError = errno;
    // TIOCEXCL outlives close() while another descriptor holds the tty open; clear it or the
    // next open by an ordinary user fails with EBUSY.
    if (m_exclusive) ::ioctl(m_fd.Get(), TIOCNXCL);
    m_fd.Reset(); // the flock goes with the descriptor
    return discardError;
}

} // namespace

std::unique_ptr<TComPortBackend> OpenComPortBackend(const std::string& in_port,
                                                    const TComPortLineSettings& in_settings,
                                                    const TComPortTimeoutValues& in_timeouts)
{
    return std::make_unique<TPosixComPortBackend>(in_port, in_settings, in_timeouts);
}
