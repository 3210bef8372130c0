#include "ComPortPermissionHint.h"

#include "FileAccess.h"

#ifdef __linux__

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The reentrant look-ups: settingsctl's search asks several ports on threads of their own.
std::string GroupName(gid_t in_gid)
{
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getgrgid_r(in_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->gr_name;
    return std::to_string(in_gid);
}

std::string UserName(uid_t in_uid)
{
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(in_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
    return std::to_string(in_uid);
}

// As ls shows it: "crw-rw----".
std::string ModeText(mode_t in_mode)
{
    std::string text = S_ISCHR(in_mode) ? "c" : S_ISBLK(in_mode) ? "b" : S_ISDIR(in_mode) ? "d" : S_ISREG(in_mode) ? "-" : "?";
    const char* const letters = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit) text += (in_mode & (0400 >> bit)) ? letters[bit] : '-';
    return text;
}

// The port, and the device it leads to when it is a link (/dev/serial/by-id/...).
std::string DeviceText(const std::string& in_port)
{
    char resolved[PATH_MAX];
    if (::realpath(in_port.c_str(), resolved) && in_port != resolved) return in_port + " (" + resolved + ")";
    return in_port;
}

} // namespace

std::string PortPermissionHint(const std::string& in_port, int in_errorNumber)
{
    if (in_errorNumber != EACCES) return {};
    struct stat status {};
    if (::stat(in_port.c_str(), &status) != 0) return {};
    const bool groupMayUse = (status.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    // Joining root's group is no remedy to offer, and joining a group already held changes nothing.
    if (groupMayUse && status.st_gid != 0 && !ProcessHasGroup(status.st_gid)) {
        const std::string group = GroupName(status.st_gid);
        return "You may not use this port: add your user to the group \"" + group + "\" that owns " + DeviceText(in_port) +
               " (sudo usermod -aG " + group + " $USER), then log out and in again.";
    }
    return "You may not use this port: " + DeviceText(in_port) + " belongs to the user \"" + UserName(status.st_uid) +
           "\" and the group \"" + GroupName(status.st_gid) + "\" with the mode " + ModeText(status.st_mode) +
           "; ask the system's administrator for read and write access to it.";
}

#else

std::string PortPermissionHint(const std::string&, int) { return {}; }

#endif
