#pragma once
// What the port settings dialog offers and what its OK applies, whichever toolkit shows it:
// six lists (port, baud rate, data bits, stop bits, parity, flow control) and the entry of
// each that is chosen.

#include "TComPort.h"

#include <string>
#include <vector>

struct TComSetupChoices {
    struct TPortEntry {
        std::string Port;        // the name OK applies
        std::string Text;        // the name with what the system calls the port
        std::string Description; // may be empty
    };
    // The system's ports in its order; a current port that it does not list (an adapter
    // not plugged in) last, so that OK keeps it instead of applying an empty name.
    std::vector<TPortEntry> Ports;
    // The chosen entries' indices in Ports and in the lists of ComPortSettingsTexts; -1: none.
    int Port = -1;
    int BaudRate = 0, DataBits = 0, StopBits = 0, Parity = 0, FlowControl = 0;
};

// The lists and the port's current settings as the dialog opens.
TComSetupChoices ComSetupChoicesOf(const TComPort& in_port);
// Applies the six choices to the port as one update, in the rows' order (OK).
void ApplyComSetupChoices(const TComSetupChoices& in_choices, TComPort& ref_port);
