// The in-use check as it was before it read the links in /proc/PID/fd instead of following
// them with stat: kept only as the baseline that HoldersBench measures the check against.

#include "HoldersBeforeReadlink.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Pseudo-terminal slaves have majors 136 to 143; the master multiplexer is 5:2.
constexpr unsigned PtySlaveFirstMajor = 136;
constexpr unsigned PtySlaveLastMajor = 143;

bool IsNumber(const char* in_text)
{
    if (*in_text == '\0') return false;
    for (; *in_text != '\0'; ++in_text)
        if (*in_text < '0' || *in_text > '9') return false;
    return true;
}

// Owns one open folder.
class TFolder {
public:
    explicit TFolder(const std::string& in_path) : m_dir(::opendir(in_path.c_str())) {}
    ~TFolder()
    {
        if (m_dir != nullptr) ::closedir(m_dir);
    }
    TFolder(const TFolder&) = delete;
    TFolder& operator=(const TFolder&) = delete;
    DIR* Get() const { return m_dir; }

private:
    DIR* m_dir;
};

// The pseudo-terminal index of a master descriptor, from its fdinfo; -1 when not shown.
long MasterIndex(const std::string& in_process, const char* in_fd)
{
    const std::string path = "/proc/" + in_process + "/fdinfo/" + in_fd;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[512] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return -1;
    const char* field = std::strstr(text, "tty-index:");
    return field != nullptr ? std::strtol(field + std::strlen("tty-index:"), nullptr, 10) : -1;
}

// What one process holds of the device: whether it has the device open, and whether it
// holds the master with in_ptyIndex (-1: the device is no pseudo-terminal).
struct THolding {
    bool Device = false;
    bool Master = false;
};

THolding Holding(const std::string& in_process, dev_t in_device, long in_ptyIndex)
{
    THolding holding;
    const std::string folder = "/proc/" + in_process + "/fd";
    const TFolder descriptors(folder);
    if (descriptors.Get() == nullptr) return holding;
    const int folderFd = ::dirfd(descriptors.Get());
    while (const dirent* entry = ::readdir(descriptors.Get())) {
        if (!IsNumber(entry->d_name)) continue;
        struct stat status {};
        // The entry is a link to what the descriptor holds; stat follows it to the device.
        if (::fstatat(folderFd, entry->d_name, &status, 0) != 0 || !S_ISCHR(status.st_mode)) continue;
        if (status.st_rdev == in_device) holding.Device = true;
        else if (in_ptyIndex >= 0 && status.st_rdev == makedev(5, 2) && MasterIndex(in_process, entry->d_name) == in_ptyIndex)
            holding.Master = true;
    }
    return holding;
}

} // namespace

bool AnotherProcessHoldsTtyByStat(int in_fd)
{
    struct stat status {};
    if (::fstat(in_fd, &status) != 0 || !S_ISCHR(status.st_mode) || !::isatty(in_fd)) return false;
    const dev_t device = status.st_rdev;
    const unsigned major = ::major(device);
    const long ptyIndex = major >= PtySlaveFirstMajor && major <= PtySlaveLastMajor
                              ? static_cast<long>((major - PtySlaveFirstMajor) * 256 + ::minor(device))
                              : -1;
    const std::string self = std::to_string(::getpid());
    const TFolder processes("/proc");
    if (processes.Get() == nullptr) return false;
    while (const dirent* entry = ::readdir(processes.Get())) {
        if (!IsNumber(entry->d_name) || self == entry->d_name) continue;
        const THolding holding = Holding(entry->d_name, device, ptyIndex);
        if (holding.Device && !holding.Master) return true;
    }
    return false;
}
