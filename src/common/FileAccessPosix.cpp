#include "FileAccessBackend.h"

// The file helpers on POSIX systems.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace FileAccessDetail;

namespace {

// The one wait that a FIFO or device gets for all its bytes.
class TDeadline {
public:
    int RemainingMs() const
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
    }

private:
    std::chrono::steady_clock::time_point m_end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(FileWaitLimitMs);
};

// Owns one file descriptor.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int in_fd) : m_fd(in_fd) {}
    TFileDescriptor(TFileDescriptor&& ref_other) noexcept : m_fd(ref_other.m_fd) { ref_other.m_fd = -1; }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    ~TFileDescriptor() { Close(); }

    int Get() const { return m_fd; }

    // Closes now and reports the close's own error (a full disk can show only here).
    int Close()
    {
        if (m_fd < 0) return 0;
        const int result = ::close(m_fd);
        m_fd = -1;
        return result < 0 ? errno : 0;
    }

private:
    int m_fd;
};

// Waits until the descriptor can take or give bytes, at most until the deadline.
void WaitFor(int in_fd, short in_events, const TDeadline& in_deadline)
{
    for (;;) {
        const int remaining = in_deadline.RemainingMs();
        if (remaining <= 0) ThrowError(TFileProblem::NoDataInTime);
        pollfd entry{in_fd, in_events, 0};
        const int ready = ::poll(&entry, 1, remaining);
        if (ready > 0) return; // also on a hang-up or error: the next read or write says which
        if (ready == 0) ThrowError(TFileProblem::NoDataInTime);
        if (errno != EINTR) ThrowErrno(errno);
    }
}

TFileDescriptor OpenForReading(const fs::path& in_path)
{
    // O_NONBLOCK: neither a FIFO without a writer nor a device without carrier holds up the
    // open, and a read that would wait returns at once, so the deadline decides.
    TFileDescriptor file(::open(in_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) ThrowErrno(errno);
    struct stat status {};
    if (::fstat(file.Get(), &status) < 0) ThrowErrno(errno);
    if (S_ISDIR(status.st_mode)) ThrowErrno(EISDIR);
    return file;
}


// Writes every byte; a descriptor that takes nothing for the wait limit fails. A short write
// is never success.
void WriteAll(const TFileDescriptor& in_file, const std::string& in_bytes)
{
    const TDeadline deadline;
    std::size_t written = 0;
    while (written < in_bytes.size()) {
        const ssize_t count = ::write(in_file.Get(), in_bytes.data() + written, in_bytes.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        } else if (count == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
            WaitFor(in_file.Get(), POLLOUT, deadline);
        } else if (errno != EINTR) {
            ThrowErrno(errno);
        }
    }
}

// Flushes a regular file to disk and closes it, reporting either's error.
void FinishRegularFile(TFileDescriptor& ref_file)
{
    if (::fsync(ref_file.Get()) < 0) ThrowErrno(errno);
    if (const int error = ref_file.Close()) ThrowErrno(error);
}

// Whether the permission bits let this process write. Root may write anything, so for root
// a file counts as read-only when no write bit is set at all, as editors take it.
bool PermissionBitsAllowWriting(const struct stat& in_status)
{
    const uid_t user = ::geteuid();
    if (user == 0) return (in_status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    if (in_status.st_uid == user) return (in_status.st_mode & S_IWUSR) != 0;
    if (ProcessHasGroup(in_status.st_gid)) return (in_status.st_mode & S_IWGRP) != 0;
    return (in_status.st_mode & S_IWOTH) != 0;
}

bool FolderAllowsWriting(const fs::path& in_file)
{
    const fs::path folder = in_file.has_parent_path() ? in_file.parent_path() : fs::path(".");
    struct stat status {};
    // A folder that cannot be looked at is left to the save itself to report.
    return ::stat(folder.c_str(), &status) < 0 || PermissionBitsAllowWriting(status);
}

// The name a chain of symbolic links ends at, also when that file does not exist yet.
fs::path FinalLinkTarget(const fs::path& in_path)
{
    fs::path current = in_path;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error))) return current;
        const fs::path next = fs::read_symlink(current, error);
        if (error) ThrowError(error);
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    ThrowErrno(ELOOP);
}

// Keeps a FIFO whose reader goes away mid-write from ending the program with SIGPIPE: the
// write fails with EPIPE instead, and a signal it raised is taken before unblocking.
class TBrokenPipeGuard {
public:
    TBrokenPipeGuard()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
    }
    ~TBrokenPipeGuard()
    {
        sigset_t pending;
        sigpending(&pending);
        if (!m_wasPending && sigismember(&pending, SIGPIPE) == 1) {
            const timespec none{0, 0};
            sigtimedwait(&m_pipe, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    TBrokenPipeGuard(const TBrokenPipeGuard&) = delete;
    TBrokenPipeGuard& operator=(const TBrokenPipeGuard&) = delete;

private:
    sigset_t m_pipe{};
    sigset_t m_previous{};
    bool m_wasPending = false;
};

// Writes over the file's own bytes, so every hard link sees them and the file keeps its
// owner, permissions and place. A FIFO or device gets the wait limit.
void WriteInPlace(const fs::path& in_target, const std::string& in_bytes)
{
    TFileDescriptor file(::open(in_target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) ThrowErrno(errno);
    struct stat status {};
    if (::fstat(file.Get(), &status) < 0) ThrowErrno(errno);
    if (!S_ISREG(status.st_mode)) {
        {
            const TBrokenPipeGuard guard;
            WriteAll(file, in_bytes);
        }
        if (const int error = file.Close()) ThrowErrno(error);
        return;
    }
    WriteAll(file, in_bytes);
    // Cut off what the old content had beyond the new one only after all new bytes are in.
    if (::ftruncate(file.Get(), static_cast<off_t>(in_bytes.size())) < 0) ThrowErrno(errno);
    FinishRegularFile(file);
}

// Gives the temporary file the replaced file's owner and permission bits; false when the
// owner cannot be given (a file of another user that this one may write).
bool TakeOwnerAndMode(const TFileDescriptor& in_file, const struct stat& in_old)
{
    struct stat own {};
    if (::fstat(in_file.Get(), &own) < 0) ThrowErrno(errno);
    if ((own.st_uid != in_old.st_uid || own.st_gid != in_old.st_gid)
        && ::fchown(in_file.Get(), in_old.st_uid, in_old.st_gid) < 0)
        return false;
    if (::fchmod(in_file.Get(), in_old.st_mode & 07777) < 0) ThrowErrno(errno);
    return true;
}

} // namespace

std::string FileAccessDetail::ReadUpTo(const fs::path& in_path, std::size_t in_maxBytes)
{
    TFileDescriptor file = OpenForReading(in_path);
    const TDeadline deadline;
    std::string bytes;
    std::vector<char> chunk(std::min<std::size_t>(in_maxBytes, 65536));
    while (bytes.size() < in_maxBytes) {
        const ssize_t count = ::read(file.Get(), chunk.data(), std::min(chunk.size(), in_maxBytes - bytes.size()));
        if (count > 0) {
            bytes.append(chunk.data(), static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            WaitFor(file.Get(), POLLIN, deadline);
        } else if (errno != EINTR) {
            ThrowErrno(errno);
        }
    }
    return bytes;
}

bool ProcessHasGroup(gid_t in_group)
{
    if (::getegid() == in_group) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int filled = ::getgroups(count, groups.data());
    return filled > 0 && std::find(groups.begin(), groups.begin() + filled, in_group) != groups.begin() + filled;
}

void SaveFile(const fs::path& in_path, const std::string& in_bytes, TLeftoverSearch in_leftovers, TDurability in_durability)
{
    const fs::path target = FinalLinkTarget(in_path);
    struct stat status {};
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) ThrowErrno(errno);
    if (exists) {
        if (S_ISDIR(status.st_mode)) ThrowErrno(EISDIR);
        if (!S_ISREG(status.st_mode)) {
            WriteInPlace(target, in_bytes);
            return;
        }
        if (!PermissionBitsAllowWriting(status)) ThrowErrno(EACCES);
        if (status.st_nlink > 1 || !FolderAllowsWriting(target)) {
            WriteInPlace(target, in_bytes);
            return;
        }
    }

    if (in_leftovers == TLeftoverSearch::Always) RemoveLeftTemporaryFiles(target.parent_path());
    fs::path temporary;
    int fd = -1;
    int error = EEXIST;
    for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
        temporary = TemporaryNameBeside(target);
        // An existing file's bits are given below; until then nobody else may look in.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, exists ? 0600 : 0666);
        error = fd < 0 ? errno : 0;
    }
    if ((error == EACCES || error == EPERM) && exists) {
        WriteInPlace(target, in_bytes);
        return;
    }
    if (error != 0) ThrowErrno(error);

    TFileDescriptor file(fd);
    try {
        if (exists && !TakeOwnerAndMode(file, status)) {
            file.Close();
            ::unlink(temporary.c_str());
            WriteInPlace(target, in_bytes);
            return;
        }
        WriteAll(file, in_bytes);
        if (in_durability == TDurability::Flushed) FinishRegularFile(file);
        else if (const int closeError = file.Close()) ThrowErrno(closeError);
        if (::rename(temporary.c_str(), target.c_str()) < 0) ThrowErrno(errno);
    } catch (...) {
        file.Close();
        ::unlink(temporary.c_str());
        throw;
    }
}

std::string FileAccessDetail::SystemMessage(const std::error_code& in_code, bool) { return in_code.message(); }
