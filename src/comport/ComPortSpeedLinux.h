#pragma once
// Linux takes any baud rate through termios2 (BOTHER); the POSIX backend uses it for rates
// that have no B constant.

// Sets in_baudRate both ways on the open tty; returns 0 or the system's error number.
int SetArbitraryBaudRate(int in_fd, int in_baudRate);
