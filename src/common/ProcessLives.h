#pragma once
// Whether a process still runs: what tells a file that a killed process left behind (a
// lock's or a save's temporary file) from one that a running process is still writing.

#include <cstdint>

// True while the process with the id in_processId exists, also when it belongs to another
// user; false once it is gone (or for an id no process can have).
bool ProcessLives(int64_t in_processId);

// This process's id, as ProcessLives takes it.
int64_t ThisProcessId();
