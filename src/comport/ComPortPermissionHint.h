#pragma once
// What to tell a user whom the system refused a port: on Linux, the group that would let him
// in, or, when no group would, who owns the device and its mode. The window and settingsctl
// both show it after the port's own message.

#include <string>

// The hint for a port whose open failed with the system's error number in_errorNumber
// (errno), in English, one line without a newline. Empty when no hint applies: another
// error, a device that cannot be examined, a system other than Linux.
std::string PortPermissionHint(const std::string& in_port, int in_errorNumber);
