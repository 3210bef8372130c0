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
