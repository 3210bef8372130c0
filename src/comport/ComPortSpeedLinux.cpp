// termios2 comes from the kernel's headers, which clash with the C library's <termios.h>:
// this file includes only them.

#include "ComPortSpeedLinux.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>
#include <cstring>

// This is declared by hand rather than through a C library header, so the file keeps to the
// kernel's headers.
extern "C" int ioctl(int, unsigned long, ...);

int SetArbitraryBaudRate(int in_fd, int in_baudRate)
{
    // Returns an error number, not -1. Zero and negative rates are refused before any ioctl.
    if (in_baudRate <= 0) return EINVAL;
    struct termios2 tio {};
    if (ioctl(in_fd, TCGETS2, &tio) != 0) return errno;
    // Clears the output speed code and the input speed code (stored at IBSHIFT). BOTHER then makes
    // the kernel take c_ispeed and c_ospeed as plain numbers, for example 250000.
    tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = static_cast<speed_t>(in_baudRate);
    tio.c_ospeed = static_cast<speed_t>(in_baudRate);
    if (ioctl(in_fd, TCSETS2, &tio) != 0) return errno;
    return 0;
}

static_assert(sizeof(struct termios2) <= sizeof(TTtyLineState::Bytes), "termios2 fits the saved state");

int SaveTtyLineState(int in_fd, TTtyLineState& out_state)
{
    struct termios2 tio {};
    if (ioctl(in_fd, TCGETS2, &tio) != 0) return errno;
    out_state = TTtyLineState{};
    std::memcpy(out_state.Bytes, &tio, sizeof tio);
    return 0;
}

// The bytes must come from SaveTtyLineState.
int RestoreTtyLineState(int in_fd, const TTtyLineState& in_state)
{
    struct termios2 tio {};
    std::memcpy(&tio, in_state.Bytes, sizeof tio);
    return ioctl(in_fd, TCSETS2, &tio) == 0 ? 0 : errno;
}
