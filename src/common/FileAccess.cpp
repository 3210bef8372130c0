#include "FileAccess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowErrno(int in_errorNumber)
{
    throw std::system_error(in_errorNumber, std::generic_category());
}

// Owns one C runtime file descriptor.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int in_fd) : m_fd(in_fd) {}
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    ~TFileDescriptor() { Close(); }

    int Get() const { return m_fd; }

    // Closes now and reports the close's own error (a full disk can show only here).
    int Close()
    {
        if (m_fd < 0) return 0;
#ifdef _WIN32
        const int result = ::_close(m_fd);
#else
        const int result = ::close(m_fd);
#endif
        m_fd = -1;
        return result < 0 ? errno : 0;
    }

private:
    int m_fd;
};

#ifdef _WIN32
int OpenForReading(const fs::path& in_path)
{
    int fd = -1;
    // Others may read but not write while we read.
    const errno_t error = ::_wsopen_s(&fd, in_path.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYWR, 0);
    if (error != 0) ThrowErrno(error);
    return fd;
}

int OpenForWriting(const fs::path& in_path, bool in_createNew)
{
    int fd = -1;
    const int flags = _O_WRONLY | _O_BINARY | (in_createNew ? (_O_CREAT | _O_EXCL) : _O_TRUNC);
    // No sharing while we write, as a settings file must not be read half-written.
    const errno_t error = ::_wsopen_s(&fd, in_path.c_str(), flags, _SH_DENYRW, _S_IREAD | _S_IWRITE);
    return error == 0 ? fd : -error;
}

int ReadSome(int in_fd, char* out_buffer, std::size_t in_count)
{
    return ::_read(in_fd, out_buffer, static_cast<unsigned>(in_count));
}

int WriteSome(int in_fd, const char* in_buffer, std::size_t in_count)
{
    return ::_write(in_fd, in_buffer, static_cast<unsigned>(in_count));
}

int FlushToDisk(int in_fd) { return ::_commit(in_fd) < 0 ? errno : 0; }
#else
int OpenForReading(const fs::path& in_path)
{
    // O_NONBLOCK keeps a FIFO without a writer from hanging the open; reads block again.
    const int fd = ::open(in_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) ThrowErrno(errno);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int OpenForWriting(const fs::path& in_path, bool in_createNew)
{
    const int flags = O_WRONLY | O_CLOEXEC | (in_createNew ? (O_CREAT | O_EXCL) : O_TRUNC);
    const int fd = ::open(in_path.c_str(), flags, 0666);
    return fd >= 0 ? fd : -errno;
}

int ReadSome(int in_fd, char* out_buffer, std::size_t in_count)
{
    return static_cast<int>(::read(in_fd, out_buffer, in_count));
}

int WriteSome(int in_fd, const char* in_buffer, std::size_t in_count)
{
    return static_cast<int>(::write(in_fd, in_buffer, in_count));
}

int FlushToDisk(int in_fd) { return ::fsync(in_fd) < 0 && errno != EINVAL ? errno : 0; }
#endif

void WriteAll(TFileDescriptor& ref_file, const std::string& in_bytes)
{
    std::size_t written = 0;
    while (written < in_bytes.size()) {
        const int count = WriteSome(ref_file.Get(), in_bytes.data() + written, in_bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        written += static_cast<std::size_t>(count);
    }
    if (const int error = FlushToDisk(ref_file.Get())) ThrowErrno(error);
    if (const int error = ref_file.Close()) ThrowErrno(error);
}

fs::path TemporaryNameBeside(const fs::path& in_target)
{
    static std::mt19937_64 generator{std::random_device{}()};
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(generator()));
    // A short name of its own, so a long target name cannot make it too long.
    return in_target.parent_path() / (std::string(".save-") + suffix + ".tmp");
}

void WriteInPlace(const fs::path& in_path, const std::string& in_bytes)
{
    const int fd = OpenForWriting(in_path, false);
    if (fd < 0) ThrowErrno(-fd);
    TFileDescriptor file(fd);
    WriteAll(file, in_bytes);
}

} // namespace

void WriteFileAtomically(const fs::path& in_path, const std::string& in_bytes)
{
    std::error_code ignored;
    // Write through a link to the file it names, instead of replacing the link.
    const fs::path target = fs::is_symlink(in_path, ignored) ? fs::weakly_canonical(in_path, ignored) : in_path;
    const fs::file_status status = fs::status(target, ignored);
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status)) {
        WriteInPlace(target, in_bytes);
        return;
    }

    fs::path temporary;
    int fd = -EEXIST;
    for (int attempt = 0; attempt < 16 && fd == -EEXIST; ++attempt) {
        temporary = TemporaryNameBeside(target);
        fd = OpenForWriting(temporary, true);
    }
    if (fd < 0) ThrowErrno(-fd);

    try {
        TFileDescriptor file(fd);
        WriteAll(file, in_bytes);
        std::error_code error;
        fs::rename(temporary, target, error);
        if (error) throw std::system_error(error);
    } catch (...) {
        fs::remove(temporary, ignored);
        throw;
    }
}

std::string ReadFileHead(const fs::path& in_path, std::size_t in_maxBytes)
{
    TFileDescriptor file(OpenForReading(in_path));
    std::string bytes(in_maxBytes, '\0');
    std::size_t received = 0;
    while (received < in_maxBytes) {
        const int count = ReadSome(file.Get(), bytes.data() + received, in_maxBytes - received);
        if (count < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        if (count == 0) break;
        received += static_cast<std::size_t>(count);
    }
    bytes.resize(received);
    return bytes;
}

std::string SystemErrorText(int in_errorNumber)
{
    std::string text = std::generic_category().message(in_errorNumber);
    while (!text.empty()) {
        const unsigned char last = static_cast<unsigned char>(text.back());
        if (last > ' ' && last != '.' && last != 127) break;
        text.pop_back();
    }
    return text;
}

std::string AbsolutePathText(const fs::path& in_path)
{
    std::error_code ignored;
    return fs::absolute(in_path, ignored).lexically_normal().string();
}
