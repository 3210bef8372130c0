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
