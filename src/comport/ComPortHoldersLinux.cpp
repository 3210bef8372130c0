#include "ComPortHoldersLinux.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <linux/kcmp.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

// Only the links in /proc/PID/fd are read, never followed: following one would touch the
// other process's file, and a file on a hung network or FUSE mount would hang our open.
// The kernel writes a link's text from its own records, without asking the file system.

namespace {

// Pseudo-terminal slaves have majors 136 to 143.
constexpr unsigned PtySlaveFirstMajor = 136;
constexpr unsigned PtySlaveLastMajor = 143;

bool IsNumber(const char* in_text)
{
    if (*in_text == '\0') return false;
    for (; *in_text != '\0'; ++in_text)
        if (*in_text < '0' || *in_text > '9') return false;
    return true;
}

// Owns one descriptor.
class TDescriptor {
public:
    explicit TDescriptor(int in_fd) : m_fd(in_fd) {}
    ~TDescriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Calls in_visit with the name of each numbered entry of the open folder in_folderFd until
// it returns true; true then. getdents64 straight into a buffer on the stack: opendir would
// add a stat and a heap buffer per process.
template <typename Visit>
bool AnyNumberedEntry(int in_folderFd, Visit&& in_visit)
{
    alignas(dirent64) char entries[16384];
    for (;;) {
        const ssize_t length = ::getdents64(in_folderFd, entries, sizeof entries);
        if (length <= 0) return false;
        for (ssize_t offset = 0; offset < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
            offset += entry->d_reclen;
            if (IsNumber(entry->d_name) && in_visit(entry->d_name)) return true;
        }
    }
}

// The link's text, or empty when it cannot be read (the descriptor was closed meanwhile, or
// the process is not ours to look at: errno EACCES) or does not fit.
std::string_view LinkText(int in_folderFd, const char* in_name, char (&out_buffer)[512])
{
    errno = 0; // a link that does not fit leaves none, so that it never reads as not ours
    const ssize_t length = ::readlinkat(in_folderFd, in_name, out_buffer, sizeof out_buffer);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof out_buffer) return {};
    return {out_buffer, static_cast<std::size_t>(length)};
}

// Whether a failed readlinkat means that no link of the process can be read.
bool NotOurs() { return errno == EACCES || errno == EPERM; }

// The multiplexer that hands out pseudo-terminal masters, by the name it was opened under.
bool IsPtyMaster(std::string_view in_link) { return in_link == "/dev/ptmx" || in_link == "/dev/pts/ptmx"; }

// The pseudo-terminal index of the master descriptor in_fd of in_process, from its fdinfo;
// -1 when not shown.
long MasterIndex(int in_procFd, const char* in_process, const char* in_fd)
{
    char path[2 * 256 + 16]; // two names of a folder at most
    std::snprintf(path, sizeof path, "%s/fdinfo/%s", in_process, in_fd);
    const TDescriptor info(::openat(in_procFd, path, O_RDONLY | O_CLOEXEC));
    if (info.Get() < 0) return -1;
    char text[512] = {};
    const ssize_t n = ::read(info.Get(), text, sizeof text - 1);
    if (n <= 0) return -1;
    const char* field = std::strstr(text, "tty-index:");
    return field != nullptr ? std::strtol(field + std::strlen("tty-index:"), nullptr, 10) : -1;
}

// The tty looked for: the text of the links to it, and its pseudo-terminal index (-1: none).
struct TTty {
    std::string Link;
    long PtyIndex = -1;
    bool SizeIsCount = false; // the size of /proc/PID/fd is the number of descriptors
};

// Processes started from one shell or session hold the very open files of its standard
// descriptors, as this process may. Whether a descriptor of another process is the same open
// file as ours the kernel answers (kcmp) without the lookups and the path text that reading
// its link costs, and an open file that is neither the tty nor a pseudo-terminal master here
// is none of them there. This process's standard descriptors stay as they are during the
// look, so a process found sharing one shares a file that was looked at. Other processes get
// our open file through our parent (a shell, a session) or a process we started, which then
// still hold it; a file opened for this process alone (a script's /dev/null) is compared with
// no process, as every comparison would fail and add to the link read.
class TSharedDescriptors {
public:
    explicit TSharedDescriptors(const TTty& in_tty)
    {
        std::vector<pid_t> near = StartedHere();
        near.insert(near.begin(), ::getppid());
        char selfLink[32], buffer[512];
        for (int fd = 0; fd < Count; ++fd) {
            std::snprintf(selfLink, sizeof selfLink, "/proc/self/fd/%d", fd);
            const ssize_t length = ::readlink(selfLink, buffer, sizeof buffer);
            if (length <= 0 || static_cast<std::size_t>(length) == sizeof buffer) continue;
            const std::string_view link(buffer, static_cast<std::size_t>(length));
            if (link == in_tty.Link || link == "/dev/ptmx" || link == "/dev/pts/ptmx") continue;
            for (const pid_t process : near)
                if (SameFile(process, fd)) {
                    m_comparable[fd] = true;
                    m_oldestSharing = std::min(m_oldestSharing, process);
                }
        }
    }

    // Whether descriptor in_fd (0 to 2) of in_process is the same open file as ours, which is
    // none that matters.
    bool Same(pid_t in_process, int in_fd) const
    {
        return in_fd < Count && m_comparable[in_fd] && in_process >= m_oldestSharing && SameFile(in_process, in_fd);
    }

private:
    static constexpr int Count = 3;

    // kcmp not built into the kernel, or refused, leaves every descriptor to its link.
    bool SameFile(pid_t in_process, int in_fd) const
    {
        return ::syscall(SYS_kcmp, in_process, m_self, KCMP_FILE, in_fd, in_fd) == 0;
    }

    // A few of the processes this process started.
    std::vector<pid_t> StartedHere() const
    {
        char path[48], text[128] = {};
        std::snprintf(path, sizeof path, "/proc/self/task/%d/children", static_cast<int>(m_self));
        const TDescriptor children(::open(path, O_RDONLY | O_CLOEXEC));
        std::vector<pid_t> started;
        if (children.Get() < 0 || ::read(children.Get(), text, sizeof text - 1) <= 0) return started;
        char* next = text;
        for (long pid; started.size() < 4 && (pid = std::strtol(next, &next, 10)) > 0;)
            started.push_back(static_cast<pid_t>(pid));
        return started;
    }

    const pid_t m_self = ::getpid();
    bool m_comparable[Count] = {};
    // Processes started before the oldest one that holds our files (daemons started at boot)
    // cannot have them from it: process ids grow. After the ids wrapped round, a younger
    // process may have a smaller id; its links are read then.
    pid_t m_oldestSharing = std::numeric_limits<pid_t>::max();
};

// What one process holds of the tty, taken link by link: the tty itself, and the master of
// that pseudo-terminal (then the process is the line's other end, a device simulator, not a
// user of the port).
class THolding {
public:
    THolding(int in_procFd, const char* in_process, const TTty& in_tty)
        : m_procFd(in_procFd), m_process(in_process), m_tty(in_tty)
    {
    }
    // Takes the link of descriptor in_fd; true when the answer is known and no further
    // descriptor need be looked at.
    bool Take(std::string_view in_link, const char* in_fd)
    {
        if (in_link == m_tty.Link) m_device = true;
        else if (m_tty.PtyIndex >= 0 && IsPtyMaster(in_link))
            m_master = MasterIndex(m_procFd, m_process, in_fd) == m_tty.PtyIndex;
        // A real port is found with its first holder; a pseudo-terminal's holder may still
        // turn out to be its other end.
        return m_master || (m_device && m_tty.PtyIndex < 0);
    }
    bool AsUser() const { return m_device && !m_master; }

private:
    int m_procFd;
    const char* m_process;
    const TTty& m_tty;
    bool m_device = false;
    bool m_master = false;
};

// Whether the process holds the tty as a user of the port. The size of /proc/PID/fd is the
// number of descriptors the process holds (Linux 6.2 on; 0 before): none (a kernel thread)
// needs no look, and as most processes hold a run from 0 without gaps, those are read first
// by number. Listing the folder costs more than reading all its links and is left for a
// process with gaps, from the end of the run on.
bool HoldsAsUser(int in_procFd, pid_t in_process, const TTty& in_tty, const TSharedDescriptors& in_shared)
{
    char process[16], path[32];
    std::snprintf(process, sizeof process, "%d", static_cast<int>(in_process));
    std::snprintf(path, sizeof path, "%s/fd", process);
    const TDescriptor folder(::openat(in_procFd, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat status {};
    if (folder.Get() < 0 || ::fstat(folder.Get(), &status) != 0) return false;
    if (in_tty.SizeIsCount && status.st_size == 0) return false;
    THolding holding(in_procFd, process, in_tty);
    bool shared = true; // all descriptors so far are ours
    long inRun = 0;     // descriptors 0 .. inRun - 1 have been taken
    for (; inRun < status.st_size; ++inRun) {
        shared = shared && in_shared.Same(in_process, static_cast<int>(inRun));
        if (shared) continue;
        char fd[24];
        std::snprintf(fd, sizeof fd, "%ld", inRun);
        char buffer[512];
        const std::string_view link = LinkText(folder.Get(), fd, buffer);
        if (link.empty() && NotOurs()) return false;
        if (link.empty()) break;
        if (holding.Take(link, fd)) return holding.AsUser();
    }
    if (inRun > 0 && inRun == status.st_size) return holding.AsUser();

    // The run from 0 without gaps has been taken: a folder's position past its two dots is the
    // place among the descriptors, which within the run is the number itself. Once as many
    // descriptors as the size counts have been seen, a further read of the folder would only
    // say that it ends.
    if (inRun > 0) ::lseek(folder.Get(), inRun + 2, SEEK_SET); // failed: listed from the start
    long seen = inRun;
    AnyNumberedEntry(folder.Get(), [&](const char* in_fd) {
        if (std::strtol(in_fd, nullptr, 10) < inRun) return false;
        const bool last = in_tty.SizeIsCount && ++seen >= status.st_size;
        char buffer[512];
        const std::string_view link = LinkText(folder.Get(), in_fd, buffer);
        return (link.empty() && NotOurs()) || holding.Take(link, in_fd) || last;
    });
    return holding.AsUser();
}

} // namespace

bool AnotherProcessHoldsTty(int in_fd)
{
    struct stat status {};
    if (::fstat(in_fd, &status) != 0 || !S_ISCHR(status.st_mode) || !::isatty(in_fd)) return false;
    TTty tty;
    char selfLink[64];
    std::snprintf(selfLink, sizeof selfLink, "/proc/self/fd/%d", in_fd);
    char buffer[512];
    const ssize_t length = ::readlink(selfLink, buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof buffer) return false;
    tty.Link.assign(buffer, static_cast<std::size_t>(length));
    const unsigned major = ::major(status.st_rdev);
    if (major >= PtySlaveFirstMajor && major <= PtySlaveLastMajor)
        tty.PtyIndex = static_cast<long>((major - PtySlaveFirstMajor) * 256 + ::minor(status.st_rdev));

    const TDescriptor processes(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (processes.Get() < 0) return false;
    // This process holds in_fd: a size of 0 here means the size is no count.
    struct stat ownFolder {};
    tty.SizeIsCount = ::fstatat(processes.Get(), "self/fd", &ownFolder, 0) == 0 && ownFolder.st_size > 0;
    const pid_t self = ::getpid();
    const TSharedDescriptors shared(tty);
    return AnyNumberedEntry(processes.Get(), [&](const char* in_process) {
        const auto process = static_cast<pid_t>(std::strtol(in_process, nullptr, 10));
        return process != self && HoldsAsUser(processes.Get(), process, tty, shared);
    });
}
