#pragma once
#include <cstdint>

// The output baud rate of the tty, read through termios2 (so rates without a B constant
// show too); -1 when it cannot be read.
int32_t TtyOutputBaudRate(int in_fd);
// Sets any rate both ways through termios2, as another program may leave it; returns 0 or
// the system's error number.
int SetTtyBaudRate(int in_fd, int32_t in_baudRate);
