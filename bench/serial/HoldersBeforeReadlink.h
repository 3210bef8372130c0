#pragma once
// The in-use check before it read links instead of following them (baseline of HoldersBench).
bool AnotherProcessHoldsTtyByStat(int in_fd);
