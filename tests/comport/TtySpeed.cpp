// termios2 comes from the kernel's headers, which clash with <termios.h>: a file of its own.

#include "TtySpeed.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>

extern "C" int ioctl(int, unsigned long, ...);

int32_t TtyOutputBaudRate(int in_fd)
{
    struct termios2 tio {};
    return ioctl(in_fd, TCGETS2, &tio) == 0 ? static_cast<int32_t>(tio.c_ospeed) : -1;
}

int SetTtyBaudRate(int in_fd, int32_t in_baudRate)
{
    struct termios2 tio {};
    if (ioctl(in_fd, TCGETS2, &tio) != 0) return errno;
    tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = static_cast<speed_t>(in_baudRate);
    tio.c_ospeed = static_cast<speed_t>(in_baudRate);
    return ioctl(in_fd, TCSETS2, &tio) == 0 ? 0 : errno;
}
