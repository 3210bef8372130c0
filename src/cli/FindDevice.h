#pragma once
// The search for the device on several ports at once: one thread and one port object per
// port, so a search over N ports costs one read time-out at most, not N of them.

#include "DeviceLink.h"

#include <string>
#include <vector>

struct TPortFailure {
    std::string Port;
    std::string Error; // the port's message and the system's reason
};

struct TFindResult {
    std::vector<std::string> Answered; // in the ports' order; the first is the result
    std::vector<TPortFailure> Failed;  // ports that could not be opened or failed mid-transfer
};

// Asks every port in in_ports (already in their sorted order) at once; as soon as one
// answered with a full header, cancels the others' transfers. Returns when every port has
// been closed again (its line settings, exclusive flag and lock file given back).
// Progress goes to standard error while it waits when in_showProgress.
TFindResult FindDevice(const std::vector<std::string>& in_ports, const TPortChoice& in_settings, TTrace& ref_trace,
                       bool in_showProgress);
