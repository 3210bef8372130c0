/*
 * Converts between seconds since 1970 and calendar fields. Seconds become local or UTC fields
 * through the platform's reentrant C call, and UTC fields become seconds through arithmetic that
 * checks each field first.
 */
#include "CalendarTime.h"

std::tm LocalCalendarTime(std::time_t in_seconds)
{
    std::tm parts{};
#ifdef _WIN32
    localtime_s(&parts, &in_seconds);
#else
    localtime_r(&in_seconds, &parts);
#endif
    return parts;
}

std::tm UtcCalendarTime(std::time_t in_seconds)
{
    std::tm parts{};
#ifdef _WIN32
    gmtime_s(&parts, &in_seconds);
#else
    gmtime_r(&in_seconds, &parts);
#endif
    return parts;
}

namespace {

bool IsLeapYear(int64_t in_year) { return (in_year % 4 == 0 && in_year % 100 != 0) || in_year % 400 == 0; }

// Days since 1970-01-01 of a civil date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t in_year, int in_month, int in_day)
{
    // Counting years from March puts February, with any leap day, at the end of the year, so
    // January and February count in the year before. Example 2000-03-01: era 5, dayOfEra 0,
    // 5*146097-719468 = 11017 days.
    const int64_t year = in_year - (in_month <= 2 ? 1 : 0);
    // Floors the division for negative years, so year -1 lands in era -1 rather than era 0.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (in_month + (in_month > 2 ? -3 : 9)) + 2) / 5 + in_day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

} // namespace

std::optional<int64_t> UtcSecondsOf(int in_year, int in_month, int in_day, int in_hour, int in_minute, int in_second)
{
    static constexpr int DaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (in_month < 1 || in_month > 12 || in_day < 1 || in_hour < 0 || in_hour > 23 || in_minute < 0 || in_minute > 59 ||
        in_second < 0 || in_second > 60)
        return std::nullopt;
    // 1900 gets 28 February days, being divisible by 100 but not 400, while 2000 gets 29.
    const int monthDays = DaysInMonth[in_month - 1] + (in_month == 2 && IsLeapYear(in_year) ? 1 : 0);
    if (in_day > monthDays) return std::nullopt;
    return DaysFromCivil(in_year, in_month, in_day) * 86400 + in_hour * 3600 + in_minute * 60 + in_second;
}
