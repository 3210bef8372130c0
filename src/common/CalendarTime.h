#pragma once
// A moment as calendar fields, on the user's clock or in UTC. The C library's thread-safe
// conversions are spelt differently on Windows and POSIX; this is the one place that knows.

#include <cstdint>
#include <ctime>
#include <optional>

std::tm LocalCalendarTime(std::time_t in_seconds);
std::tm UtcCalendarTime(std::time_t in_seconds);

// The seconds since 1970-01-01 00:00:00 UTC of a date and time of the (proleptic Gregorian)
// calendar in UTC, without the C library's time zone or range; second 60 is a leap second.
// nullopt when the fields name no moment: a month outside 1..12, a day the month lacks
// (February 29 of a common year), an hour outside 0..23, a minute outside 0..59.
std::optional<int64_t> UtcSecondsOf(int in_year, int in_month, int in_day, int in_hour, int in_minute, int in_second);
