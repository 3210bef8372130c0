#pragma once
// Linux keeps rates without a B constant in termios2 (BOTHER), which the C library's
// <termios.h> cannot name: setting such a rate, and saving and putting back the whole line
// state with its rates, go through here.

// Sets in_baudRate both ways on the open tty; returns 0 or the system's error number.
int SetArbitraryBaudRate(int in_fd, int in_baudRate);

// The tty's whole line state, rates included, as the kernel keeps it.
struct TTtyLineState {
    alignas(8) unsigned char Bytes[64];
};
// Each returns 0 or the system's error number.
int SaveTtyLineState(int in_fd, TTtyLineState& out_state);
int RestoreTtyLineState(int in_fd, const TTtyLineState& in_state);
