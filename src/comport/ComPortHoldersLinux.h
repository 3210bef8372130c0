#pragma once
// Linux shows in /proc who holds a device open: a program that opened a port without any
// lock (a plain reader) would otherwise share the line with us and take the device's answers.

// True when a process other than this one holds the tty that in_fd refers to open. A
// process that also holds the master side of that pseudo-terminal is the line's other end
// (a device simulator), not a user of the port. Only the links in /proc/PID/fd are read
// and compared with the link to in_fd; no file they lead to is touched. Processes whose
// descriptors cannot be seen (another user's, without privileges) do not count, nor do
// those that reach the tty under another name (in another mount namespace).
bool AnotherProcessHoldsTty(int in_fd);
