// Static date operations used wherever the game reads the clock, converts a moment to
// milliseconds since 1970, adds whole units, measures whole units between moments or compares.
#pragma once

#include "Foundation/Plexa/DateTime/DateTimeValue.h"

#include <cstdint>

namespace Vorn::Plexa::DateTime {

class DateAndTime {
public:
    static DateTimeValue GetNow();
    static DateTimeValue GetUtcNow();
    static DateTimeValue CreateDate(std::int32_t year, std::int32_t month, std::int32_t day,
                                    std::int32_t hour, std::int32_t minute, std::int32_t seconds);
    static std::int32_t GetYear(DateTimeValue d) { return d.Year(); }
    static std::int32_t GetMonth(DateTimeValue d) { return d.Month(); }
    static std::int32_t GetDay(DateTimeValue d) { return d.Day(); }
    static std::int32_t GetHours(DateTimeValue d) { return d.Hour(); }
    static std::int32_t GetMinutes(DateTimeValue d) { return d.Minute(); }
    static std::int32_t GetSeconds(DateTimeValue d) { return d.Second(); }
    static std::int64_t GetMilliseconds(DateTimeValue d) { return d.Millisecond(); }
    // Milliseconds since 1970-01-01 00:00:00 (kind not converted), cut toward zero.
    static std::int64_t GetTotalMilliseconds(DateTimeValue d);

    static DateTimeValue AddMilliseconds(DateTimeValue d, std::int32_t value);
    static DateTimeValue AddSeconds(DateTimeValue d, std::int32_t value);
    static DateTimeValue AddMinutes(DateTimeValue d, std::int32_t value);
    static DateTimeValue AddHours(DateTimeValue d, std::int32_t value);
    static DateTimeValue AddDays(DateTimeValue d, std::int32_t value);

    // Total of (end - start) in the unit, cut toward zero.
    static std::int32_t GetHourDifferenceBetween(DateTimeValue start, DateTimeValue end);
    static std::int32_t GetMinutesDifferenceBetween(DateTimeValue start, DateTimeValue end);
    static std::int32_t GetSecondsDifferenceBetween(DateTimeValue start, DateTimeValue end);
    static std::int32_t GetDaysDifferenceBetween(DateTimeValue start, DateTimeValue end);

    // By ticks; the kind is ignored.
    static std::int32_t Compare(DateTimeValue a, DateTimeValue b);
    static bool Equals(DateTimeValue a, DateTimeValue b) { return a.Ticks() == b.Ticks(); }
    static bool Before(DateTimeValue a, DateTimeValue b) { return a.Ticks() < b.Ticks(); }
    static bool After(DateTimeValue a, DateTimeValue b) { return a.Ticks() > b.Ticks(); }
    static bool BeforeOrEquals(DateTimeValue a, DateTimeValue b) { return a.Ticks() <= b.Ticks(); }
    static bool AfterOrEquals(DateTimeValue a, DateTimeValue b) { return a.Ticks() >= b.Ticks(); }
};

} // namespace Vorn::Plexa::DateTime
