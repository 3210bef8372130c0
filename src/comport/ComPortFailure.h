#pragma once
// What a failed open of a port means to its user, told from the system's error number: the
// window chooses its message and its advice by it.

enum class TPortOpenFailure {
    NotFound, // no such port (an adapter pulled out, a wrong name)
    InUse,    // another program (or another copy of this one) holds it
    Refused,  // the system denies this user the port
    Other,    // the port exists but could not be set up
};

// in_errorNumber as EComPort::ErrorNumber gives it (errno, or Windows' GetLastError).
TPortOpenFailure PortOpenFailure(int in_errorNumber);
