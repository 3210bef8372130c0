#pragma once
// The port settings dialog described once, whichever toolkit shows it: its texts, its places
// in design pixels, six lists (port, baud rate, data bits, stop bits, parity, flow control)
// with the entry of each that is chosen, and what its OK applies. "OK" is the default button;
// closing the dialog any other way changes nothing.

#include "DesignLayout.h"
#include "TComPort.h"
#include "Texts.h"

#include <array>
#include <string>
#include <vector>

struct TComSetupChoices {
    enum TRow { RowPort, RowBaudRate, RowDataBits, RowStopBits, RowParity, RowFlowControl, RowCount };

    struct TPortEntry {
        std::string Port;        // the name OK applies, byte for byte
        std::string Description; // what the system calls the port; may be empty
    };
    // One row: the label and the drop-down list from which the user can only choose.
    struct TList {
        std::string Label;
        std::vector<std::string> Entries; // the port row: each name with its description
        int Chosen = -1;                  // -1: none
    };

    // The system's ports in its order; a current port that it does not list (an adapter not
    // plugged in) last, so that OK keeps it instead of applying an empty name. The port
    // row's entries show these.
    std::vector<TPortEntry> Ports;
    std::array<TList, RowCount> Lists;
};

// The dialog's texts: the title, the group box's, the buttons'.
struct TComSetupTexts {
    std::string Title, Group, OK, Cancel;
};
TComSetupTexts ComSetupTexts(TLanguage in_language);

// Where everything is, in design pixels: the client area, the group box in it, the buttons
// in it; each row's label and list relative to the group box.
inline constexpr int ComSetupClientWidth = 231;
inline constexpr int ComSetupClientHeight = 216;
inline constexpr TDesignRect ComSetupGroup{8, 8, 217, 169};
inline constexpr TDesignRect ComSetupOK{70, 184, 75, 25};
inline constexpr TDesignRect ComSetupCancel{150, 184, 75, 25};
// The label sits level with its list's text; the list's height is its closed height.
TDesignRect ComSetupLabelPlace(int in_row);
TDesignRect ComSetupListPlace(int in_row);

// The lists and the port's current settings as the dialog opens.
TComSetupChoices ComSetupChoicesOf(const TComPort& in_port, TLanguage in_language);
// Applies the six choices to the port as one update, in the rows' order (OK).
void ApplyComSetupChoices(const TComSetupChoices& in_choices, TComPort& ref_port);
