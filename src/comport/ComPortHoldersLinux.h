#pragma once
// Linux shows in /proc who holds a device open: a program that opened a port without any
// lock (a plain reader) would otherwise share the line with us and take the device's answers.

// True when a process other than this one holds the tty that in_fd refers to open. A
// process that also holds the master side of that pseudo-terminal is the line's other end
// (a device simulator), not a user of the port. Processes whose descriptors cannot be seen
// (another user's, without privileges) do not count.
bool AnotherProcessHoldsTty(int in_fd);
