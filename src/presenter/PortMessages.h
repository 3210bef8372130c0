#pragma once
// The boxes of a device command or a search that failed, in the window's language: what
// happened on which port and what to try, with the port's own message and the system's text
// as the detail.

#include "Texts.h"
#include "uDisplayComPort.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

struct TPortMessage {
    std::string text;
    std::string detail;
};

// An error raised by the port. in_connected: the port was open, so the exchange broke off
// (an adapter pulled out, a device that hung up mid-answer) rather than the port not opening.
TPortMessage PortErrorMessage(const std::string& in_port, const std::exception& in_error, bool in_connected,
                              TLanguage in_language);
// A command's non-zero result (TDisplayComPort's NoAnswer, ShortAnswer, ...).
TPortMessage PortResultMessage(const std::string& in_port, int32_t in_result, TLanguage in_language);
// A search that found no device, with the ports it tried.
TPortMessage ScanNotFoundMessage(const std::vector<TDisplayComPort::TScanAttempt>& in_missed, TLanguage in_language);
