/*
 * Stateless clock, arithmetic and comparison helpers that take and return date values without
 * changing their arguments. Additions go through DateTimeValue::AddUnits, which does the range
 * checking, while differences subtract raw ticks and go through TotalCut. The kind is not
 * converted anywhere, so measuring a local moment against a UTC one includes the zone offset.
 */
#include "Foundation/Plexa/DateTime/DateAndTime.h"

#include <cmath>

namespace Vorn::Plexa::DateTime {

namespace {
// Ticks from 0001-01-01 to 1970-01-01: 719162 days of 864000000000 ticks.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000;

// The span's total in the unit as a double, converted to int by cutting toward zero (the
// platform's conversion); values beyond the int range saturate instead of being undefined.
std::int32_t TotalCut(std::int64_t spanTicks, std::int64_t ticksPerUnit) {
    // A span of -90 minutes in hours is -1.5 here and returns -1, not -2.
    const double total = static_cast<double>(spanTicks) / static_cast<double>(ticksPerUnit);
    // Seconds reach this limit after about 68 years and minutes after about 4083; hours and days
    // cannot reach it between two dates.
    if (total >= 2147483647.0)
        return INT32_MAX;
    if (total <= -2147483648.0)
        return INT32_MIN;
    return static_cast<std::int32_t>(total);
}
} // namespace

DateTimeValue DateAndTime::GetNow() {
    return DateTimeValue::LocalNow();
}
DateTimeValue DateAndTime::GetUtcNow() {
    return DateTimeValue::UtcNow();
}

DateTimeValue DateAndTime::CreateDate(std::int32_t year, std::int32_t month, std::int32_t day,
                                      std::int32_t hour, std::int32_t minute,
                                      std::int32_t seconds) {
    // The parts are taken as UTC as they stand, with no shift from local time.
    return DateTimeValue::FromParts(year, month, day, hour, minute, seconds, DateTimeKind::Utc);
}

std::int64_t DateAndTime::GetTotalMilliseconds(DateTimeValue d) {
    // Moments before 1970 give a negative count: 15000 ticks before it is -1.5 ms, returned as -1.
    const double ms = static_cast<double>(d.Ticks() - kUnixEpochTicks) /
                      static_cast<double>(kTicksPerMillisecond);
    return static_cast<std::int64_t>(ms);
}

DateTimeValue DateAndTime::AddMilliseconds(DateTimeValue d, std::int32_t value) {
    return d.AddUnits(value, kTicksPerMillisecond);
}
DateTimeValue DateAndTime::AddSeconds(DateTimeValue d, std::int32_t value) {
    return d.AddUnits(value, kTicksPerSecond);
}
DateTimeValue DateAndTime::AddMinutes(DateTimeValue d, std::int32_t value) {
    return d.AddUnits(value, kTicksPerMinute);
}
DateTimeValue DateAndTime::AddHours(DateTimeValue d, std::int32_t value) {
    // Hours and days can exceed 64-bit ticks even for an int count; AddUnits turns that into the
    // range error.
    return d.AddUnits(value, kTicksPerHour);
}
DateTimeValue DateAndTime::AddDays(DateTimeValue d, std::int32_t value) {
    return d.AddUnits(value, kTicksPerDay);
}

std::int32_t DateAndTime::GetHourDifferenceBetween(DateTimeValue start, DateTimeValue end) {
    return TotalCut(end.Ticks() - start.Ticks(), kTicksPerHour);
}
std::int32_t DateAndTime::GetMinutesDifferenceBetween(DateTimeValue start, DateTimeValue end) {
    return TotalCut(end.Ticks() - start.Ticks(), kTicksPerMinute);
}
std::int32_t DateAndTime::GetSecondsDifferenceBetween(DateTimeValue start, DateTimeValue end) {
    return TotalCut(end.Ticks() - start.Ticks(), kTicksPerSecond);
}
std::int32_t DateAndTime::GetDaysDifferenceBetween(DateTimeValue start, DateTimeValue end) {
    // Counts full 24-hour periods, not calendar dates: 23:00 to 01:00 the next day is 0.
    return TotalCut(end.Ticks() - start.Ticks(), kTicksPerDay);
}

std::int32_t DateAndTime::Compare(DateTimeValue a, DateTimeValue b) {
    return a.Ticks() < b.Ticks() ? -1 : (a.Ticks() > b.Ticks() ? 1 : 0);
}

} // namespace Vorn::Plexa::DateTime
