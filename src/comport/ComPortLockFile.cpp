#include "ComPortLockFile.h"

#include "ProcessLives.h"
#include "TComPort.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock's name for a device: its real path below /dev, '/' made '_' (LCK..ttyUSB0,
// LCK..pts_3); empty when the device cannot be named.
std::string LockName(const std::string& in_devicePath)
{
    char resolved[PATH_MAX];
    if (::realpath(in_devicePath.c_str(), resolved) == nullptr) return {};
    std::string name = resolved;
    name.erase(0, name.rfind("/dev/", 0) == 0 ? 5 : name.rfind('/') + 1);
    for (char& character : name)
        if (character == '/') character = '_';
    return name.empty() ? std::string() : "LCK.." + name;
}

std::string LockLine(pid_t in_pid)
{
    char line[32];
    std::snprintf(line, sizeof line, "%10ld\n", static_cast<long>(in_pid));
    return line;
}

// The process id a lock file holds; 0 when it holds none that can be read.
pid_t LockHolder(const std::string& in_path)
{
    const int fd = ::open(in_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return 0;
    char text[64] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// A lock's temporary file: LCK..NAME.XXXXXX, as TryCreate names it.
bool IsTemporaryLockName(const std::string& in_name)
{
    const std::size_t dot = in_name.rfind('.');
    return in_name.rfind("LCK..", 0) == 0 && dot != std::string::npos && dot > 5 && in_name.size() - dot - 1 == 6;
}

// Removes the temporary lock files that a killed process left in in_folder (they hold its
// id as a lock does): once their process is gone, or, when one holds no id (the process was
// killed before it wrote it), once it is older than a minute.
void RemoveLeftTemporaryFiles(const std::string& in_folder)
{
    DIR* folder = ::opendir(in_folder.c_str());
    if (folder == nullptr) return;
    while (const dirent* entry = ::readdir(folder)) {
        if (!IsTemporaryLockName(entry->d_name)) continue;
        const std::string path = in_folder + "/" + entry->d_name;
        const pid_t holder = LockHolder(path);
        struct stat status {};
        const bool stale = holder != 0 ? holder != ::getpid() && !ProcessLives(holder)
                                       : ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                                             std::time(nullptr) - status.st_mtime > 60;
        if (stale) ::unlink(path.c_str());
    }
    ::closedir(folder);
}

} // namespace

TComPortLockFile::TComPortLockFile(const std::string& in_folder, const std::string& in_devicePath)
{
    const std::string name = LockName(in_devicePath);
    if (name.empty()) return;
    m_path = in_folder + "/" + name;
    RemoveLeftTemporaryFiles(in_folder);
    // Twice at most: once more after a stale lock was removed.
    for (int attempt = 0; attempt < 2 && !m_held; ++attempt) {
        if (TryCreate()) return;
        if (m_path.empty()) return; // the folder cannot be written
        const pid_t holder = LockHolder(m_path);
        if (holder != 0 && ProcessLives(holder)) throw EComPort(ComPortText::OpenFailed, EBUSY);
        // Stale: its process is gone, or it names none.
        if (::unlink(m_path.c_str()) != 0 && errno != ENOENT) throw EComPort(ComPortText::OpenFailed, EBUSY);
    }
    if (!m_held) throw EComPort(ComPortText::OpenFailed, EBUSY);
}

bool TComPortLockFile::TryCreate()
{
    // Written under a name of its own and then linked: another program never finds the lock
    // without its process id.
    std::string temporary = m_path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        m_path.clear();
        return false;
    }
    const std::string line = LockLine(::getpid());
    const bool written = ::fchmod(fd, 0644) == 0 &&
                         ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    const int linked = written ? ::link(temporary.c_str(), m_path.c_str()) : -1;
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked == 0) {
        m_held = true;
        return true;
    }
    if (!written || linkError != EEXIST) m_path.clear();
    return false;
}

TComPortLockFile::~TComPortLockFile()
{
    if (m_held && LockHolder(m_path) == ::getpid()) ::unlink(m_path.c_str());
}

std::string ComPortLockFolder()
{
    struct stat status {};
    return ::stat("/run/lock", &status) == 0 && S_ISDIR(status.st_mode) ? "/run/lock" : "/var/lock";
}
