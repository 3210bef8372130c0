#include "CalendarTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Sets the process's time zone for one test and puts the old one back.
class TimeZone {
public:
    explicit TimeZone(const char* in_zone)
    {
        if (const char* old = std::getenv("TZ")) m_old = old;
        Set(in_zone);
    }
    ~TimeZone() { Set(m_old ? m_old->c_str() : nullptr); }

private:
    static void Set(const char* in_zone)
    {
#ifdef _WIN32
        _putenv_s("TZ", in_zone ? in_zone : "");
        _tzset();
#else
        if (in_zone) setenv("TZ", in_zone, 1);
        else unsetenv("TZ");
        tzset();
#endif
    }
    std::optional<std::string> m_old;
};

// The calendar fields a case checks, as "yyyy-mm-dd hh:mm".
std::string Text(const std::tm& in_parts)
{
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &in_parts);
    return text;
}

TEST(CalendarTime, LocalFollowsTheTimeZoneAndUtcDoesNot)
{
    const TimeZone zone("CET-1"); // one hour east of UTC, no summer time
    const struct {
        std::time_t seconds;
        const char* utc;
        const char* local;
    } cases[] = {
        {0, "1970-01-01 00:00", "1970-01-01 01:00"},
        {1772582400, "2026-03-04 00:00", "2026-03-04 01:00"},
        {1798759800, "2026-12-31 23:30", "2027-01-01 00:30"}, // the local year is already the next
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(UtcCalendarTime(c.seconds)), c.utc) << c.seconds;
        EXPECT_EQ(Text(LocalCalendarTime(c.seconds)), c.local) << c.seconds;
    }
}

} // namespace

TEST(CalendarTime, UtcSecondsOfADateAndTimeOnlyWhereTheCalendarHasThem)
{
    const struct {
        int year, month, day, hour, minute, second;
        std::optional<int64_t> seconds;
    } cases[] = {
        {1970, 1, 1, 0, 0, 0, 0},
        {2026, 3, 4, 0, 0, 0, 1772582400},
        {2026, 12, 31, 23, 30, 0, 1798759800},
        {2024, 2, 29, 12, 0, 0, 1709208000},      // a leap year
        {2000, 2, 29, 0, 0, 0, 951782400},        // divisible by 400: a leap year
        {2262, 4, 12, 0, 0, 0, 9223372800},       // beyond what a clock of nanoseconds holds
        {1969, 12, 31, 23, 59, 59, -1},
        {2016, 12, 31, 23, 59, 60, 1483228800},   // a leap second: the next minute's start
        {2025, 2, 29, 0, 0, 0, std::nullopt},     // a common year
        {1900, 2, 29, 0, 0, 0, std::nullopt},     // divisible by 100 only: a common year
        {2026, 4, 31, 0, 0, 0, std::nullopt},
        {2026, 13, 1, 0, 0, 0, std::nullopt},
        {2026, 0, 1, 0, 0, 0, std::nullopt},
        {2026, 1, 0, 0, 0, 0, std::nullopt},
        {2026, 1, 1, 24, 0, 0, std::nullopt},
        {2026, 1, 1, 0, 60, 0, std::nullopt},
        {2026, 1, 1, 0, 0, 61, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UtcSecondsOf(c.year, c.month, c.day, c.hour, c.minute, c.second), c.seconds)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":" << c.second;
}
