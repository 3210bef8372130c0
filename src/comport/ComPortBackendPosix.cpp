// The POSIX side of TComPort: termios for the line, poll() against a monotonic deadline for
// the time-outs; for exclusive access the UUCP lock file, flock, TIOCEXCL and (Linux) a look
// into /proc for programs that take no lock. Close puts back the line settings it found.
// A cancel from another thread wakes every wait through a descriptor polled beside the port.

#include "ComPortBackend.h"
#include "ComPortLockFile.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#ifdef __linux__
#include <sys/eventfd.h>
#endif
#include <termios.h>
#include <unistd.h>

#ifdef __linux__
#include "ComPortHoldersLinux.h"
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

// What a cancel from another thread raises: a descriptor that becomes readable and stays so
// until cleared, polled beside the port. An eventfd on Linux, else a pipe.
class TCancelSignal {
public:
    TCancelSignal()
    {
#ifdef __linux__
        m_read.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
        if (!m_read.IsOpen()) throw EComPort(ComPortText::OpenFailed, errno);
        m_writeFd = m_read.Get();
#else
        int ends[2];
        if (::pipe(ends) != 0) throw EComPort(ComPortText::OpenFailed, errno);
        m_read.Reset(ends[0]);
        m_write.Reset(ends[1]);
        for (const int end : ends) {
            ::fcntl(end, F_SETFD, FD_CLOEXEC);
            ::fcntl(end, F_SETFL, O_NONBLOCK);
        }
        m_writeFd = m_write.Get();
#endif
    }

    int Descriptor() const { return m_read.Get(); }

    // Waits up to in_milliseconds (poll's count; -1 without limit) for a cancel; true when
    // one came.
    bool RaisedWithin(int in_milliseconds) const
    {
        pollfd entry{m_read.Get(), POLLIN, 0};
        int result;
        do result = ::poll(&entry, 1, in_milliseconds);
        while (result < 0 && errno == EINTR);
        return result > 0;
    }

    // Safe from any thread; raising twice is raising once.
    void Raise()
    {
        const uint64_t one = 1;
        ssize_t written;
        do written = ::write(m_writeFd, &one, sizeof one);
        while (written < 0 && errno == EINTR);
    }

    void Clear()
    {
        for (;;) {
            uint64_t value = 0;
            const ssize_t n = ::read(m_read.Get(), &value, sizeof value);
            if (n > 0 || (n < 0 && errno == EINTR)) continue;
            return;
        }
    }

private:
    TFileDescriptor m_read;
#ifndef __linux__
    TFileDescriptor m_write;
#endif
    int m_writeFd = -1;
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

// termios has no 1.5 stop bits; a UART given 5 data bits and two stop bits sends 1.5. So 1.5
// goes only with 5 data bits and 2 only with more, as Windows allows them.
bool ApplyStopBits(TStopBits in_stopBits, TDataBits in_dataBits, termios& ref_tio)
{
    if (in_stopBits == sbOneStopBit) return true;
    if ((in_stopBits == sbOne5StopBits) != (in_dataBits == dbFive)) return false;
    ref_tio.c_cflag |= CSTOPB;
    return true;
}

// Flow control that termios cannot do: DSR output flow, DTR as input handshake, RTS raised
// only while sending. Refused rather than dropped, since the line would not behave as asked.
bool FlowControlPossible(const TComFlowControl& in_flow)
{
    return !in_flow.OutDSRFlow && in_flow.ControlDTR != dtrHandshake && in_flow.ControlRTS != rtsToggle;
}

// CRTSCTS covers both directions at once: RTS as input handshake and CTS as output flow.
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

// How long a transfer may wait, in three ways kept apart by name: without limit, not at all
// (take what is there), or until a point in time.
class TDeadline {
public:
    static TDeadline Forever() { return TDeadline(TKind::Forever, {}); }
    static TDeadline DontWait() { return TDeadline(TKind::DontWait, {}); }
    static TDeadline Until(Clock::time_point in_at) { return TDeadline(TKind::Until, in_at); }
    static TDeadline In(int64_t in_milliseconds) { return Until(Clock::now() + std::chrono::milliseconds(in_milliseconds)); }

    // The total time-outs of a transfer of in_count bytes: multiplier × count + constant;
    // a total that is not positive sets no limit (what the remaining cases make of it is
    // the caller's).
    static std::optional<TDeadline> ForTotal(int32_t in_multiplier, int32_t in_constant, int32_t in_count)
    {
        const int64_t total = static_cast<int64_t>(in_multiplier) * in_count + in_constant;
        if (total <= 0) return std::nullopt;
        return In(total);
    }

    TDeadline EarlierOf(const TDeadline& in_other) const
    {
        if (m_kind == TKind::DontWait || in_other.m_kind == TKind::Forever) return *this;
        if (in_other.m_kind == TKind::DontWait || m_kind == TKind::Forever) return in_other;
        return m_at <= in_other.m_at ? *this : in_other;
    }

    bool Passed() const { return m_kind == TKind::DontWait || (m_kind == TKind::Until && Clock::now() >= m_at); }
    bool IsForever() const { return m_kind == TKind::Forever; }

    // Milliseconds left for poll(), rounded up so that the wait never ends early; -1 waits
    // without limit.
    int PollMilliseconds() const
    {
        if (m_kind == TKind::Forever) return -1;
        if (m_kind == TKind::DontWait) return 0;
        const auto left = m_at - Clock::now();
        if (left <= Clock::duration::zero()) return 0;
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        return milliseconds > 1000000 ? 1000000 : static_cast<int>(milliseconds);
    }

private:
    enum class TKind { Forever, DontWait, Until };
    TDeadline(TKind in_kind, Clock::time_point in_at) : m_kind(in_kind), m_at(in_at) {}

    TKind m_kind;
    Clock::time_point m_at;
};

constexpr uint32_t NoReadInterval = 0xFFFFFFFFu;

// A write waits for its total time-out, or without limit when that is zero.
TDeadline WriteDeadline(const TComPortTimeoutValues& in_timeouts, int32_t in_count)
{
    return TDeadline::ForTotal(in_timeouts.WriteTotalMultiplier, in_timeouts.WriteTotalConstant, in_count)
        .value_or(TDeadline::Forever());
}

// The largest interval together with the largest multiplier (-1 as a signed value) and a
// constant between: the read ends as soon as any bytes came, or after the constant.
bool ReadEndsWithFirstBytes(const TComPortTimeoutValues& in_timeouts)
{
    return in_timeouts.ReadInterval == NoReadInterval && in_timeouts.ReadTotalMultiplier == -1 &&
           in_timeouts.ReadTotalConstant > 0;
}

// A read's first wait, by the rules of Windows' COMMTIMEOUTS: the largest interval with zero
// totals takes what is there; otherwise a zero total waits without limit.
TDeadline ReadDeadline(const TComPortTimeoutValues& in_timeouts, int32_t in_count)
{
    if (in_timeouts.ReadInterval == NoReadInterval && in_timeouts.ReadTotalMultiplier == 0 &&
        in_timeouts.ReadTotalConstant == 0)
        return TDeadline::DontWait();
    if (ReadEndsWithFirstBytes(in_timeouts)) return TDeadline::In(in_timeouts.ReadTotalConstant);
    return TDeadline::ForTotal(in_timeouts.ReadTotalMultiplier, in_timeouts.ReadTotalConstant, in_count)
        .value_or(TDeadline::Forever());
}

// Line state as the system keeps it, rates without a B constant included where the system
// has them outside termios.
#ifdef __linux__
using TSavedLineState = TTtyLineState;
bool SaveLineState(int in_fd, TSavedLineState& out_state) { return SaveTtyLineState(in_fd, out_state) == 0; }
void RestoreLineState(int in_fd, const TSavedLineState& in_state) { RestoreTtyLineState(in_fd, in_state); }
#else
using TSavedLineState = termios;
bool SaveLineState(int in_fd, TSavedLineState& out_state) { return ::tcgetattr(in_fd, &out_state) == 0; }
void RestoreLineState(int in_fd, const TSavedLineState& in_state) { ::tcsetattr(in_fd, TCSANOW, &in_state); }
#endif

class TPosixComPortBackend final : public TComPortBackend {
public:
    TPosixComPortBackend(const std::string& in_port, const TComPortLineSettings& in_settings,
                         const TComPortTimeoutValues& in_timeouts);
    ~TPosixComPortBackend() override { Release(); }

    void SetTimeouts(const TComPortTimeoutValues& in_timeouts) override { m_timeouts = in_timeouts; }
    void SetLineSettings(const TComPortLineSettings& in_settings) override { ApplyLineSettings(in_settings); }
    int32_t Write(const uint8_t* in_bytes, int32_t in_count) override;
    int32_t Read(uint8_t* out_bytes, int32_t in_count) override;
    void Cancel() override { m_cancel.Raise(); }
    void ResetCancel() override { m_cancel.Clear(); }

protected:
    // Gives back all that the open took: discards (silently when the device is gone), puts
    // back the line settings found at the open, drops the exclusive flag, closes the
    // descriptor (and with it the flock) and removes the lock file.
    int Release() override;

private:
    void OpenExclusively(const std::string& in_port);
    void ApplyLineSettings(const TComPortLineSettings& in_settings);
    void ApplyArbitraryBaudRate(int32_t in_baudRate);
    // Waits until the driver sent what it holds or the deadline passed; returns the count
    // of bytes it still held then (discarded).
    int32_t WaitForOutputToDrain(const TDeadline& in_deadline);
    // Waits until the descriptor is ready for in_events, the deadline passed or a cancel
    // came; returns the events seen (0 on time-out, Cancelled on a cancel).
    static constexpr short Cancelled = -1;
    short WaitFor(short in_events, const TDeadline& in_deadline, const char* in_failureText);

    TCancelSignal m_cancel;
    std::optional<TComPortLockFile> m_lock;
    TFileDescriptor m_fd;
    bool m_exclusive = false;
    std::optional<TSavedLineState> m_originalLine;
    TComPortTimeoutValues m_timeouts;
    int32_t m_baudRate = 9600; // for the time the output queue needs on the line
};

TPosixComPortBackend::TPosixComPortBackend(const std::string& in_port, const TComPortLineSettings& in_settings,
                                           const TComPortTimeoutValues& in_timeouts)
    : m_timeouts(in_timeouts)
{
    // A constructor that throws runs no destructor: give back here what was taken.
    try {
        OpenExclusively(in_port);
        ApplyLineSettings(in_settings);
        // Nothing that waited in the queues before this open belongs to us.
        if (::tcflush(m_fd.Get(), TCIOFLUSH) != 0) throw EComPort(ComPortText::PurgeCommFailed, errno);
    } catch (...) {
        Release();
        throw;
    }
}

void TPosixComPortBackend::OpenExclusively(const std::string& in_port)
{
    // The lock file comes first: a port that another program has locked is not even opened,
    // since opening alone may change its modem lines.
    m_lock.emplace(ComPortLockFolder(), in_port);
    // O_NONBLOCK: the open must not wait for a carrier, and reads and writes wait in poll().
    m_fd.Reset(::open(in_port.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!m_fd.IsOpen()) throw EComPort(ComPortText::OpenFailed, errno);
    // root ignores TIOCEXCL; the lock keeps out every other opener that locks as well,
    // including a second open in this process (locks belong to the open file).
    if (::flock(m_fd.Get(), LOCK_EX | LOCK_NB) != 0) throw EComPort(ComPortText::OpenFailed, errno);
#ifdef __linux__
    // A program that opened the port without any lock would share the line with us. Looked
    // at before TIOCEXCL, so that a refusal leaves that program's port as it was.
    if (AnotherProcessHoldsTty(m_fd.Get())) throw EComPort(ComPortText::OpenFailed, EBUSY);
#endif
    if (::ioctl(m_fd.Get(), TIOCEXCL) != 0) throw EComPort(ComPortText::OpenFailed, errno);
    m_exclusive = true;
    TSavedLineState original{};
    if (!SaveLineState(m_fd.Get(), original)) throw EComPort(ComPortText::SetCommStateFailed, errno);
    m_originalLine = original;
}

void TPosixComPortBackend::ApplyLineSettings(const TComPortLineSettings& in_settings)
{
    termios current{};
    if (::tcgetattr(m_fd.Get(), &current) != 0) throw EComPort(ComPortText::SetCommStateFailed, errno);
    termios tio = current;
    MakeRaw(tio);
    tio.c_cflag |= CharacterSizeFlag(in_settings.DataBits);
    if (!ApplyStopBits(in_settings.StopBits, in_settings.DataBits, tio) || !ApplyParity(in_settings.Parity, tio) ||
        !FlowControlPossible(in_settings.FlowControl))
        throw EComPort(ComPortText::SetCommStateFailed, EINVAL);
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
    m_baudRate = in_settings.BaudRate;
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
        pollfd entries[2] = {{m_fd.Get(), in_events, 0}, {m_cancel.Descriptor(), POLLIN, 0}};
        const int result = ::poll(entries, 2, in_deadline.PollMilliseconds());
        if (result > 0) {
            if (entries[1].revents != 0) return Cancelled;
            if (entries[0].revents & POLLNVAL) throw EComPort(in_failureText, EBADF);
            return entries[0].revents;
        }
        if (result == 0) return 0;
        if (errno != EINTR) throw EComPort(in_failureText, errno);
    }
}

int32_t TPosixComPortBackend::Write(const uint8_t* in_bytes, int32_t in_count)
{
    const TDeadline deadline = WriteDeadline(m_timeouts, in_count);
    int32_t sent = 0;
    // A cancelled port sends nothing more.
    if (m_cancel.RaisedWithin(TDeadline::DontWait().PollMilliseconds())) return 0;
    while (sent < in_count) {
        const ssize_t n = ::write(m_fd.Get(), in_bytes + sent, static_cast<size_t>(in_count - sent));
        if (n > 0) {
            sent += static_cast<int32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) throw EComPort(ComPortText::WriteFileFailed, errno);
        const short events = WaitFor(POLLOUT, deadline, ComPortText::WriteFileFailed);
        if (events == 0 || events == Cancelled) break; // the total write time-out passed, or a cancel came
        if ((events & (POLLHUP | POLLERR)) && !(events & POLLOUT)) throw EComPort(ComPortText::WriteFileFailed, EIO);
    }
    // write() only hands the bytes to the driver; they are sent once they left its queue.
    const int32_t unsent = WaitForOutputToDrain(deadline);
    return sent > unsent ? sent - unsent : 0;
}

int32_t TPosixComPortBackend::WaitForOutputToDrain(const TDeadline& in_deadline)
{
    bool cancelled = false;
    for (;;) {
        // A pseudo-terminal hands its bytes on at once and reports 0 queued.
        int queued = 0;
        if (::ioctl(m_fd.Get(), TIOCOUTQ, &queued) != 0 || queued <= 0) return 0;
        if (cancelled || in_deadline.Passed()) {
            // Bytes still held when the time-out passed (CTS never came) or the transfer was
            // cancelled must not go out later, unannounced: they count as not sent.
            ::tcflush(m_fd.Get(), TCOFLUSH);
            return queued;
        }
        // No event tells when the driver's queue runs empty: wait as long as the queued bytes
        // need on the line (10 bits each), then look again.
        const int64_t lineMilliseconds = static_cast<int64_t>(queued) * 10 * 1000 / m_baudRate + 1;
        const TDeadline lineDrained = TDeadline::In(lineMilliseconds);
        cancelled = m_cancel.RaisedWithin(in_deadline.EarlierOf(lineDrained).PollMilliseconds());
    }
}

int32_t TPosixComPortBackend::Read(uint8_t* out_bytes, int32_t in_count)
{
    const TDeadline total = ReadDeadline(m_timeouts, in_count);
    const bool endsWithFirstBytes = ReadEndsWithFirstBytes(m_timeouts);
    // An interval time-out between 0 and the largest value ends the read when the line stays
    // quiet that long after a byte.
    const bool intervalUsed = m_timeouts.ReadInterval != 0 && m_timeouts.ReadInterval != NoReadInterval;
    TDeadline deadline = total;
    int32_t received = 0;
    while (received < in_count) {
        // Waiting first costs one call less than a read that finds nothing.
        const short events = WaitFor(POLLIN, deadline, ComPortText::ReadFileFailed);
        if (events == 0 || events == Cancelled) break; // the time-out passed, nothing waited, or a cancel came
        const ssize_t n = ::read(m_fd.Get(), out_bytes + received, static_cast<size_t>(in_count - received));
        if (n > 0) {
            received += static_cast<int32_t>(n);
            if (endsWithFirstBytes) break;
            if (intervalUsed) deadline = total.EarlierOf(TDeadline::In(m_timeouts.ReadInterval));
            continue;
        }
        // Readable but nothing to read: the other side hung up. Report it as the I/O error
        // it is rather than waiting out the time-out.
        if (n == 0) throw EComPort(ComPortText::ReadFileFailed, EIO);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) throw EComPort(ComPortText::ReadFileFailed, errno);
        // A hang-up that reads as "nothing yet" would otherwise wake poll() forever.
        if (events & (POLLHUP | POLLERR)) throw EComPort(ComPortText::ReadFileFailed, EIO);
        if (deadline.Passed()) break;
    }
    return received;
}

int TPosixComPortBackend::Release()
{
    int discardError = 0;
    if (m_fd.IsOpen()) {
        // Output is discarded only while the driver still holds some: a pseudo-terminal
        // reports none, and flushing it would drop bytes already handed on that the other
        // side has not read yet, so a write followed at once by a close would be lost.
        int queued = 0;
        const int queue = ::ioctl(m_fd.Get(), TIOCOUTQ, &queued) == 0 && queued <= 0 ? TCIFLUSH : TCIOFLUSH;
        // Only a port that became ours is discarded: an open refused because another program
        // holds the port must not take that program's bytes.
        if (m_originalLine && ::tcflush(m_fd.Get(), queue) != 0 && !IsDeviceGone(errno)) discardError = errno;
        // A console or a modem on this port must find the line as it left it.
        if (m_originalLine) RestoreLineState(m_fd.Get(), *m_originalLine);
        m_originalLine.reset();
        // TIOCEXCL outlives close() while another descriptor holds the tty open; clear it or
        // the next open by an ordinary user fails with EBUSY.
        if (m_exclusive) ::ioctl(m_fd.Get(), TIOCNXCL);
        m_exclusive = false;
        m_fd.Reset(); // the flock goes with the descriptor
    }
    m_lock.reset();
    return discardError;
}

} // namespace

std::unique_ptr<TComPortBackend> OpenComPortBackend(const std::string& in_port,
                                                    const TComPortLineSettings& in_settings,
                                                    const TComPortTimeoutValues& in_timeouts)
{
    return std::make_unique<TPosixComPortBackend>(in_port, in_settings, in_timeouts);
}
