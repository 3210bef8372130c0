#pragma once
#include <cstdint>

// The output baud rate of the tty, read through termios2 (so rates without a B constant
// show too); -1 when it cannot be read.
int32_t TtyOutputBaudRate(int in_fd);
