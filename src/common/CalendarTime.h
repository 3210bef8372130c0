#pragma once
// A moment as calendar fields, on the user's clock or in UTC. The C library's thread-safe
// conversions are spelt differently on Windows and POSIX; this is the one place that knows.

#include <ctime>

std::tm LocalCalendarTime(std::time_t in_seconds);
std::tm UtcCalendarTime(std::time_t in_seconds);
