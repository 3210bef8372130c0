#pragma once
// Parts the dialogs' models describe and every front end renders the same way.

#include <cstdint>
#include <string>

// A colour as red, green and blue.
struct TRgb {
    uint8_t Red, Green, Blue;
};

// A table's column: its title and its width in design pixels.
struct TDialogColumn {
    std::string Title;
    int Width;
};
