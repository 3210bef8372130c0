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
    bool Finished = true;              // false: ports were still waiting when the result came
};

// Asks every port in in_ports (already in their sorted order) at once; returns as soon as
// one answered with a full header, or when every port has ended. The threads of ports still
// waiting are left running: the caller ends the process (EndProcess) instead of waiting.
// Progress goes to standard error while it waits when in_showProgress.
TFindResult FindDevice(const std::vector<std::string>& in_ports, const TPortChoice& in_settings, TTrace& ref_trace,
                       bool in_showProgress);

// Ends the process with in_code after flushing the standard streams, without waiting for
// ports still waiting for an answer (the system releases them).
[[noreturn]] void EndProcess(int in_code);
