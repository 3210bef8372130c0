#pragma once
// settingsctl's exit codes, and the failure that carries one up to main.

#include <stdexcept>
#include <string>

enum TExitCode : int {
    ExitDone = 0,
    ExitDiffers = 1,      // diff found differences, or the read-back check failed
    ExitUsage = 2,        // bad arguments, or a --set value the limits refuse
    ExitPortOrDevice = 3, // cannot open, time-out, short answer, bytes not all sent
    ExitFile = 4,         // a header, limits or port settings file cannot be read or written
};

// A failure that ends the command: the message goes to standard error, the code is the
// process's exit code.
class ECtlFailure : public std::runtime_error {
public:
    ECtlFailure(TExitCode in_code, const std::string& in_message) : std::runtime_error(in_message), m_code(in_code) {}
    TExitCode Code() const { return m_code; }

private:
    TExitCode m_code;
};
