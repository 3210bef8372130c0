// termios2 comes from the kernel's headers, which clash with <termios.h>: a file of its own.

#include "TtySpeed.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

extern "C" int ioctl(int, unsigned long, ...);

int32_t TtyOutputBaudRate(int in_fd)
{
    struct termios2 tio {};
    return ioctl(in_fd, TCGETS2, &tio) == 0 ? static_cast<int32_t>(tio.c_ospeed) : -1;
}
