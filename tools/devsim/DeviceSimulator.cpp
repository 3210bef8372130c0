#include "DeviceSimulator.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace devsim {

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t ExtraByte = 0xEE;

[[noreturn]] void ThrowSystemError(const char* in_what)
{
    throw std::system_error(errno, std::generic_category(), in_what);
}

void CloseDescriptor(int& ref_fd)
{
    if (ref_fd >= 0) ::close(ref_fd);
    ref_fd = -1;
}

// The target of the symbolic link at in_path; empty when there is none or it is no link.
std::string LinkTarget(const std::string& in_path)
{
    struct stat status {};
    if (::lstat(in_path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return {};
    char target[256];
    const ssize_t length = ::readlink(in_path.c_str(), target, sizeof target);
    return length > 0 && static_cast<std::size_t>(length) < sizeof target ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

// A link the simulator may replace: one that leads to a pseudo-terminal, its own or one an
// earlier run left behind. Anything else at the path belongs to somebody else.
bool IsTerminalLink(const std::string& in_path)
{
    return LinkTarget(in_path).rfind("/dev/pts/", 0) == 0;
}

TWords WordsOfFrame(const std::string& in_bytes)
{
    TSettingsHeader header;
    header.FromBytes(in_bytes);
    return WordsOf(header);
}

} // namespace

TSettingsHeader HeaderOf(const TWords& in_words)
{
    TSettingsHeader header;
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index)
        header.setHeaderWord(index, in_words[static_cast<std::size_t>(index - 1)]);
    return header;
}

TWords WordsOf(const TSettingsHeader& in_header)
{
    TWords words{};
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index)
        words[static_cast<std::size_t>(index - 1)] = in_header.getHeaderWord(index);
    return words;
}

TDeviceSimulator::TDeviceSimulator(TOptions in_options) : m_options(std::move(in_options)), m_eeprom(m_options.Words)
{
    if (::pipe2(m_stopPipe, O_CLOEXEC) != 0) ThrowSystemError("pipe2");
    try {
        OpenTerminal();
    } catch (...) {
        CloseDescriptor(m_stopPipe[0]);
        CloseDescriptor(m_stopPipe[1]);
        throw;
    }
    m_thread = std::thread([this] { Serve(); });
}

TDeviceSimulator::~TDeviceSimulator() { Stop(); }

void TDeviceSimulator::Stop()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        (void)!::write(m_stopPipe[1], &stop, 1);
        m_thread.join();
    }
    // Only the link to this simulator's terminal goes; whatever replaced it stays.
    if (!m_options.LinkPath.empty() && LinkTarget(m_options.LinkPath) == SlavePath())
        ::unlink(m_options.LinkPath.c_str());
    CloseTerminal();
    CloseDescriptor(m_stopPipe[0]);
    CloseDescriptor(m_stopPipe[1]);
}

void TDeviceSimulator::OpenTerminal()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0) ThrowSystemError("posix_openpt");
    char path[128];
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || ::ptsname_r(m_master, path, sizeof path) != 0) {
        CloseTerminal();
        ThrowSystemError("pseudo-terminal");
    }
    // Holding the slave open keeps the master from seeing a hang-up each time the program
    // closes its port. It must be raw: an echoing tty would send the device's own answers
    // back to it while the program has the port closed.
    m_heldSlave = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (m_heldSlave < 0 || ::tcgetattr(m_heldSlave, &tio) != 0) {
        CloseTerminal();
        ThrowSystemError("open pseudo-terminal slave");
    }
    ::cfmakeraw(&tio);
    ::tcsetattr(m_heldSlave, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_slavePath = path;
    }
    try {
        UpdateLink();
    } catch (...) {
        CloseTerminal();
        throw;
    }
}

void TDeviceSimulator::CloseTerminal()
{
    CloseDescriptor(m_heldSlave);
    CloseDescriptor(m_master);
}

void TDeviceSimulator::UpdateLink()
{
    const std::string& link = m_options.LinkPath;
    if (link.empty()) return;
    // A new link renamed over the old one: whoever follows the link never finds it missing.
    // The new link gets a name nobody has, so no file of somebody else's is removed for it.
    std::string temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = link + ".devsim-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        if (::symlink(SlavePath().c_str(), temporary.c_str()) == 0) break;
        if (errno != EEXIST || attempt == 99) ThrowSystemError(("symlink " + link).c_str());
    }
    const bool replace = IsTerminalLink(link);
    struct stat status {};
    if (!replace && ::lstat(link.c_str(), &status) == 0) {
        ::unlink(temporary.c_str());
        throw std::runtime_error(link + " exists and is not a link to a pseudo-terminal; it is left as it is");
    }
    // Without a link to replace, the rename must not replace anything that came meanwhile.
    const int result = replace ? ::rename(temporary.c_str(), link.c_str())
                               : ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, link.c_str(), RENAME_NOREPLACE);
    if (result != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::system_error(error, std::generic_category(), "symlink " + link);
    }
}

std::string TDeviceSimulator::SlavePath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_slavePath;
}

void TDeviceSimulator::SetBehaviour(const TBehaviour& in_behaviour)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_options.Behaviour = in_behaviour;
}

std::string TDeviceSimulator::Received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

void TDeviceSimulator::ClearReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
}

TWords TDeviceSimulator::Words() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_options.Words;
}

void TDeviceSimulator::SetWords(const TWords& in_words)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_options.Words = in_words;
}

TWords TDeviceSimulator::EepromWords() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_eeprom;
}

void TDeviceSimulator::PowerOff()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_powered = false;
    m_powerOffAt = m_powerOnAt = {};
}

void TDeviceSimulator::PowerOn()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_powered = true;
    m_powerOffAt = m_powerOnAt = {};
    m_options.Words = m_eeprom;
}

bool TDeviceSimulator::Powered()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    CycleWhenDueLocked(Clock::now());
    return m_powered;
}

void TDeviceSimulator::CycleWhenDueLocked(Clock::time_point in_now)
{
    if (m_powerOffAt != Clock::time_point{} && in_now >= m_powerOffAt) {
        m_powered = false;
        m_powerOffAt = {};
    }
    if (m_powerOnAt != Clock::time_point{} && in_now >= m_powerOnAt) {
        m_powered = true;
        m_powerOnAt = {};
        m_options.Words = m_eeprom;
    }
}

int32_t TDeviceSimulator::StoreCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_storeCount;
}

int32_t TDeviceSimulator::AnswerCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_answerCount;
}

int32_t TDeviceSimulator::HangUpCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hangUpCount;
}

bool TDeviceSimulator::WaitForReceived(std::size_t in_count, std::chrono::milliseconds in_timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, in_timeout, [&] { return m_received.size() >= in_count; });
}

bool TDeviceSimulator::WaitForStores(int32_t in_count, std::chrono::milliseconds in_timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, in_timeout, [&] { return m_storeCount >= in_count; });
}

bool TDeviceSimulator::WaitForAnswers(int32_t in_count, std::chrono::milliseconds in_timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, in_timeout, [&] { return m_answerCount >= in_count; });
}

void TDeviceSimulator::Serve()
{
    char buffer[256];
    for (;;) {
        pollfd entries[2] = {{m_stopPipe[0], POLLIN, 0}, {m_master, POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (entries[0].revents) return;
        if (!entries[1].revents) continue;
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        try {
            if (n > 0) {
                Take(buffer, static_cast<std::size_t>(n));
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                // The held slave should prevent this; should it happen, come back on a new
                // tty rather than spinning on a dead one.
                HangUp();
            }
        } catch (const std::exception& error) {
            // No new pseudo-terminal or link: the device is gone for good.
            std::fprintf(stderr, "devsim: %s\n", error.what());
            return;
        }
    }
}

void TDeviceSimulator::Take(const char* in_bytes, std::size_t in_count)
{
    const Clock::time_point arrival = Clock::now();
    {
        // A unit that is off hears nothing; one switched on again starts without a half frame.
        std::lock_guard<std::mutex> lock(m_mutex);
        CycleWhenDueLocked(arrival);
        if (!m_powered) {
            m_command = 0;
            m_frame.clear();
            return;
        }
    }
    for (std::size_t i = 0; i < in_count; ++i) {
        const char byte = in_bytes[i];
        if (m_command == 'S') {
            m_frame.push_back(byte);
            const bool complete = m_frame.size() == 2 * TWords().size();
            // The frame's last byte counts as received only with its words in place, so a
            // test that saw all the bytes also sees the words.
            Record(byte, complete && !IgnoresWrites() ? &m_frame : nullptr);
            if (complete) {
                m_command = 0;
                m_frame.clear();
            }
            continue;
        }
        Record(byte, nullptr);
        if (byte == 'S') {
            m_command = 'S';
        } else if (byte == 'I') {
            // After a hang-up the rest of these bytes went down with the old terminal.
            if (!Answer(arrival)) return;
        } else if (byte == 'W') {
            Store();
        }
    }
}

bool TDeviceSimulator::IgnoresWrites() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_options.Behaviour.IgnoreWrites;
}

void TDeviceSimulator::Record(char in_byte, const std::string* in_completeFrame)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (in_completeFrame) m_options.Words = WordsOfFrame(*in_completeFrame);
        m_received.push_back(in_byte);
    }
    m_changed.notify_all();
}

bool TDeviceSimulator::Answer(Clock::time_point in_requestTime)
{
    TBehaviour behaviour;
    std::string bytes;
    bool answeredEnough = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        behaviour = m_options.Behaviour;
        bytes = HeaderOf(m_options.Words).ToBytes();
        answeredEnough = behaviour.AnswerLimit >= 0 && m_answerCount >= behaviour.AnswerLimit;
        if (!answeredEnough) m_options.Behaviour.HangUpAfter = -1; // a hang-up happens once
    }
    if (behaviour.Silent || answeredEnough) return true;
    if (behaviour.AnswerBytes >= 0 && static_cast<std::size_t>(behaviour.AnswerBytes) < bytes.size())
        bytes.resize(static_cast<std::size_t>(behaviour.AnswerBytes));
    bytes.append(static_cast<std::size_t>(behaviour.ExtraBytes > 0 ? behaviour.ExtraBytes : 0), static_cast<char>(ExtraByte));

    const bool hangUp = behaviour.HangUpAfter >= 0 && static_cast<std::size_t>(behaviour.HangUpAfter) < bytes.size();
    if (hangUp) bytes.resize(static_cast<std::size_t>(behaviour.HangUpAfter));
    // On a paced line the request itself takes one byte time before the device has it, and
    // each answer byte one more.
    const auto byteTime = std::chrono::nanoseconds(behaviour.BaudRate > 0 ? 10'000'000'000LL / behaviour.BaudRate : 0);
    const Clock::time_point start = in_requestTime + std::chrono::milliseconds(behaviour.DelayMs) + byteTime;
    if (!WaitUntil(start)) return false;
    if (byteTime.count() == 0) {
        if (!Send(bytes)) return false;
    } else {
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            if (!WaitUntil(start + byteTime * static_cast<int64_t>(k + 1))) return false;
            if (!Send(bytes.substr(k, 1))) return false;
        }
    }
    if (hangUp) HangUp();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_answerCount;
    }
    m_changed.notify_all();
    return !hangUp;
}

void TDeviceSimulator::Store()
{
    TBehaviour behaviour;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        behaviour = m_options.Behaviour;
        if (!behaviour.StoreDoesNotStick) m_eeprom = m_options.Words;
        if (behaviour.CycleAfterStoreMs >= 0) {
            m_powerOffAt = Clock::now() + std::chrono::milliseconds(behaviour.CycleAfterStoreMs);
            m_powerOnAt = m_powerOffAt + std::chrono::milliseconds(behaviour.CycleOffMs);
        }
    }
    if (!m_options.EepromFile.empty() && !behaviour.StoreDoesNotStick) {
        try {
            HeaderOf(EepromWords()).SaveToFile(m_options.EepromFile);
        } catch (const EHeaderFileError& error) {
            std::fprintf(stderr, "devsim: %s\n", error.what());
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_storeCount; // counted once the file is written, so a waiting test finds it
    }
    m_changed.notify_all();
}

void TDeviceSimulator::HangUp()
{
    // Closing every descriptor of the master hangs the slave up, as a pulled-out adapter.
    CloseTerminal();
    m_command = 0;
    m_frame.clear();
    OpenTerminal();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_hangUpCount;
    }
    m_changed.notify_all();
    if (m_options.OnNewTerminal) m_options.OnNewTerminal(SlavePath());
}

bool TDeviceSimulator::WaitUntil(Clock::time_point in_until) const
{
    for (;;) {
        const auto left = in_until - Clock::now();
        if (left <= Clock::duration::zero()) return true;
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec timeout{static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)};
        pollfd entry{m_stopPipe[0], POLLIN, 0};
        const int result = ::ppoll(&entry, 1, &timeout, nullptr);
        if (result > 0) return false;
        if (result < 0 && errno != EINTR) return false;
    }
}

bool TDeviceSimulator::Send(const std::string& in_bytes)
{
    std::size_t sent = 0;
    while (sent < in_bytes.size()) {
        const ssize_t n = ::write(m_master, in_bytes.data() + sent, in_bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        pollfd entries[2] = {{m_stopPipe[0], POLLIN, 0}, {m_master, POLLOUT, 0}};
        if (::poll(entries, 2, -1) < 0 && errno != EINTR) return false;
        if (entries[0].revents) return false;
    }
    return true;
}

} // namespace devsim
