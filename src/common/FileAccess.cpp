#include "FileAccess.h"

#include "ProcessLives.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "Utf16.h"
#else
#include <fcntl.h>
#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

fs::path PathFromUtf8(const std::string& in_utf8) { return fs::u8path(in_utf8); }

std::string PathToUtf8(const fs::path& in_path) { return in_path.u8string(); }

namespace {

// The window's texts are German, settingsctl's English.
std::string FileProblemText(int in_value, bool in_english)
{
    switch (static_cast<TFileProblem>(in_value)) {
    case TFileProblem::TooLarge: return in_english ? "The file is too large" : "Die Datei ist zu groß";
    case TFileProblem::HoldsNulByte: return in_english ? "The file holds a NUL byte" : "Die Datei enthält ein NUL-Byte";
    case TFileProblem::NoDataInTime: return in_english ? "Time-out after one second" : "Zeitüberschreitung nach einer Sekunde";
    case TFileProblem::NotADiskFile:
        return in_english ? "The file is not a regular file" : "Die Datei ist keine gewöhnliche Datei";
    }
    return in_english ? "Unknown error" : "Unbekannter Fehler";
}

class TFileProblemCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "file"; }
    std::string message(int in_value) const override { return FileProblemText(in_value, false); }
};

[[noreturn]] void ThrowError(std::error_code in_code) { throw std::system_error(in_code); }
[[noreturn]] void ThrowErrno(int in_errorNumber) { ThrowError({in_errorNumber, std::generic_category()}); }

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

constexpr const char* TemporaryPrefix = ".save-";
constexpr const char* TemporarySuffix = ".tmp";

// ".save-PID-XXXXXXXXXXXXXXXX.tmp": the writer's process id tells a file that a killed
// process left from one that is still being written.
fs::path TemporaryNameBeside(const fs::path& in_target)
{
    // One generator per thread, so two saves at once never share its state.
    thread_local std::mt19937_64 generator{[] {
        std::random_device random;
        return (static_cast<std::uint64_t>(random()) << 32) ^ random()
               ^ std::hash<std::thread::id>()(std::this_thread::get_id());
    }()};
    char name[64];
    std::snprintf(name, sizeof name, "%s%lld-%016llx%s", TemporaryPrefix, static_cast<long long>(ThisProcessId()),
                  static_cast<unsigned long long>(generator()), TemporarySuffix);
    // A short name of its own, so a long target name cannot make it too long.
    return in_target.parent_path() / name;
}

// The process id in the name of a save's temporary file; 0 for any other name.
int64_t WritingProcess(const std::string& in_name)
{
    const std::string prefix = TemporaryPrefix, suffix = TemporarySuffix;
    const std::size_t hexDigits = 16;
    if (in_name.size() < prefix.size() + 2 + hexDigits + suffix.size() || in_name.rfind(prefix, 0) != 0 ||
        in_name.compare(in_name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string middle = in_name.substr(prefix.size(), in_name.size() - prefix.size() - suffix.size());
    const std::size_t dash = middle.size() - hexDigits - 1;
    if (middle[dash] != '-' || middle.find_first_not_of("0123456789abcdef", dash + 1) != std::string::npos ||
        dash == 0 || dash > 18 || middle.find_first_not_of("0123456789") != dash)
        return 0;
    return std::stoll(middle.substr(0, dash));
}

// Removes the temporary files of saves that a killed process left in in_folder, once their
// process is gone; this process's own are being written. Never fails the save.
void RemoveLeftTemporaryFiles(const fs::path& in_folder)
{
    std::error_code error;
    for (fs::directory_iterator entry(in_folder.empty() ? fs::path(".") : in_folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const int64_t process = WritingProcess(PathToUtf8(entry->path().filename()));
        std::error_code ignored;
        if (process != 0 && process != ThisProcessId() && !ProcessLives(process)) fs::remove(entry->path(), ignored);
    }
}

#ifdef _WIN32

[[noreturn]] void ThrowLastError() { ThrowError({static_cast<int>(::GetLastError()), std::system_category()}); }

// Owns one Windows file handle.
class THandle {
public:
    explicit THandle(HANDLE in_handle) : m_handle(in_handle) {}
    THandle(THandle&& ref_other) noexcept : m_handle(ref_other.m_handle) { ref_other.m_handle = INVALID_HANDLE_VALUE; }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() { Close(); }

    HANDLE Get() const { return m_handle; }

    // Closes now; false when the close itself failed (GetLastError says why).
    bool Close()
    {
        if (m_handle == INVALID_HANDLE_VALUE) return true;
        const bool closed = ::CloseHandle(m_handle) != 0;
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle;
};

THandle OpenForReading(const fs::path& in_path)
{
    const DWORD attributes = ::GetFileAttributesW(in_path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) ThrowErrno(EISDIR);
    // Others may read but not write while we read.
    THandle file(::CreateFileW(in_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) ThrowLastError();
    // A pipe or a device could keep ReadFile waiting for ever.
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK) ThrowError(TFileProblem::NotADiskFile);
    return file;
}

std::string ReadUpTo(const fs::path& in_path, std::size_t in_maxBytes)
{
    THandle file = OpenForReading(in_path);
    std::string bytes;
    std::vector<char> chunk(std::min<std::size_t>(in_maxBytes, 65536));
    while (bytes.size() < in_maxBytes) {
        DWORD count = 0;
        const DWORD wanted = static_cast<DWORD>(std::min(chunk.size(), in_maxBytes - bytes.size()));
        if (!::ReadFile(file.Get(), chunk.data(), wanted, &count, nullptr)) ThrowLastError();
        if (count == 0) break;
        bytes.append(chunk.data(), count);
    }
    return bytes;
}

void WriteAll(const THandle& in_file, const std::string& in_bytes)
{
    std::size_t written = 0;
    while (written < in_bytes.size()) {
        DWORD count = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(in_bytes.size() - written, 1u << 30));
        if (!::WriteFile(in_file.Get(), in_bytes.data() + written, wanted, &count, nullptr)) ThrowLastError();
        if (count == 0) ThrowError({ERROR_WRITE_FAULT, std::system_category()});
        written += count;
    }
    if (!::FlushFileBuffers(in_file.Get())) ThrowLastError();
}

void WriteInPlace(const fs::path& in_target, const std::string& in_bytes)
{
    THandle file(::CreateFileW(in_target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) ThrowLastError();
    WriteAll(file, in_bytes);
    LARGE_INTEGER size;
    size.QuadPart = static_cast<LONGLONG>(in_bytes.size());
    if (!::SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.Get())) ThrowLastError();
    if (!file.Close()) ThrowLastError();
}

#else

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

std::string ReadUpTo(const fs::path& in_path, std::size_t in_maxBytes)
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

#endif

} // namespace

#ifndef _WIN32
bool ProcessHasGroup(gid_t in_group)
{
    if (::getegid() == in_group) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int filled = ::getgroups(count, groups.data());
    return filled > 0 && std::find(groups.begin(), groups.begin() + filled, in_group) != groups.begin() + filled;
}
#endif

const std::error_category& FileProblemCategory()
{
    static const TFileProblemCategory category;
    return category;
}

std::error_code make_error_code(TFileProblem in_problem)
{
    return {static_cast<int>(in_problem), FileProblemCategory()};
}

#ifdef _WIN32

void SaveFile(const fs::path& in_path, const std::string& in_bytes, TLeftoverSearch in_leftovers)
{
    const fs::path& target = in_path;
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && ::GetLastError() != ERROR_FILE_NOT_FOUND) ThrowLastError();
    if (exists) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) ThrowErrno(EISDIR);
        if (attributes & FILE_ATTRIBUTE_READONLY) ThrowError({ERROR_ACCESS_DENIED, std::system_category()});
        // No access asked: this only looks at what the file is.
        THandle existing(::CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (existing.Get() == INVALID_HANDLE_VALUE) ThrowLastError();
        if (::GetFileType(existing.Get()) != FILE_TYPE_DISK) ThrowError(TFileProblem::NotADiskFile);
        BY_HANDLE_FILE_INFORMATION information{};
        if (::GetFileInformationByHandle(existing.Get(), &information) && information.nNumberOfLinks > 1) {
            existing.Close();
            WriteInPlace(target, in_bytes);
            return;
        }
    }

    if (in_leftovers == TLeftoverSearch::Always) RemoveLeftTemporaryFiles(target.parent_path());
    fs::path temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 16 && error == ERROR_FILE_EXISTS; ++attempt) {
        temporary = TemporaryNameBeside(target);
        // No sharing while we write, as a settings file must not be read half-written.
        handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = handle == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    }
    if (error == ERROR_ACCESS_DENIED && exists) {
        // A writable file in a folder that is not the user's: write the file itself.
        WriteInPlace(target, in_bytes);
        return;
    }
    if (error != ERROR_SUCCESS) ThrowError({static_cast<int>(error), std::system_category()});

    THandle file(handle);
    try {
        WriteAll(file, in_bytes);
        if (!file.Close()) ThrowLastError();
        // ReplaceFileW keeps the replaced file's attributes and access rights.
        const BOOL moved = exists ? ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                                   REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                                  : ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
        if (!moved) ThrowLastError();
    } catch (...) {
        file.Close();
        ::DeleteFileW(temporary.c_str());
        throw;
    }
}

#else

void SaveFile(const fs::path& in_path, const std::string& in_bytes, TLeftoverSearch in_leftovers)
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
        FinishRegularFile(file);
        if (::rename(temporary.c_str(), target.c_str()) < 0) ThrowErrno(errno);
    } catch (...) {
        file.Close();
        ::unlink(temporary.c_str());
        throw;
    }
}

#endif

std::string ReadFileHead(const fs::path& in_path, std::size_t in_maxBytes) { return ReadUpTo(in_path, in_maxBytes); }

std::string ReadWholeFile(const fs::path& in_path, std::size_t in_maxBytes)
{
    std::string bytes = ReadUpTo(in_path, in_maxBytes + 1);
    if (bytes.size() > in_maxBytes) ThrowError(TFileProblem::TooLarge);
    return bytes;
}

namespace {

#ifdef _WIN32
// Windows' own text for its error number, as UTF-8 (the narrow form would be in the ANSI
// code page); in in_language, else in the user's.
std::string WindowsErrorText(int in_errorNumber, DWORD in_language)
{
    wchar_t* buffer = nullptr;
    DWORD length = 0;
    for (const DWORD language : {in_language, DWORD{0}}) {
        length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, static_cast<DWORD>(in_errorNumber), language,
                                  reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
        if (length != 0) break;
    }
    if (length == 0) return std::system_category().message(in_errorNumber);
    const std::string text = Utf8FromUtf16(std::wstring_view(buffer, length));
    ::LocalFree(buffer);
    return text;
}
#endif

std::string ErrorText(const std::error_code& in_code, bool in_english)
{
    std::string text;
    if (in_code.category() == FileProblemCategory()) {
        text = FileProblemText(in_code.value(), in_english);
    } else {
#ifdef _WIN32
        text = in_code.category() == std::system_category()
                   ? WindowsErrorText(in_code.value(), in_english ? MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US) : 0)
                   : in_code.message();
#else
        text = in_code.message();
#endif
    }
    while (!text.empty()) {
        const unsigned char last = static_cast<unsigned char>(text.back());
        if (last > ' ' && last != '.' && last != 127) break;
        text.pop_back();
    }
    return text;
}

} // namespace

std::string SystemErrorText(const std::error_code& in_code) { return ErrorText(in_code, false); }

std::string SystemErrorText(int in_systemErrorNumber)
{
    return SystemErrorText(std::error_code(in_systemErrorNumber, std::system_category()));
}

std::string EnglishErrorText(const std::error_code& in_code) { return ErrorText(in_code, true); }

std::string EnglishErrorText(int in_systemErrorNumber)
{
    return EnglishErrorText(std::error_code(in_systemErrorNumber, std::system_category()));
}

std::string AbsolutePathText(const fs::path& in_path)
{
    std::error_code ignored;
    return PathToUtf8(fs::absolute(in_path, ignored).lexically_normal());
}
