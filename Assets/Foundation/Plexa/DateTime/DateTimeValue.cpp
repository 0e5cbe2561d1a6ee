/*
 * Bridges the library's plain date value to System.DateTime, which does the calendar work, and
 * supplies checked arithmetic for tick spans. A date operation copies the raw bits into a
 * System.DateTime, calls it, and copies the resulting bits back. Overflow is treated in two ways:
 * date arithmetic saturates and lets the range check raise, while span arithmetic raises at once.
 */
#include "Foundation/Plexa/DateTime/DateTimeValue.h"

#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/Exceptions.h"

namespace Vorn::Plexa {

// The calendar arithmetic is the class library's System.DateTime; this value keeps the same
// bits (ticks in the low 62, kind in the top two).
namespace {
// The bits pass unchanged, so the kind travels with the ticks.
System::DateTime Sys(const DateTimeValue& v) {
    return System::DateTime{v.data};
}
DateTimeValue Own(const System::DateTime& d) {
    return DateTimeValue{d._dateData};
}
// The cast relies on both enums using the same numbers, 0 to 2; renumbering one would silently
// change the kind.
System::DateTimeKind SysKind(DateTimeKind k) {
    return static_cast<System::DateTimeKind>(k);
}
} // namespace

DateTimeValue DateTimeValue::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    return Own(System::DateTime::FromTicks(ticks, SysKind(kind)));
}

DateTimeValue DateTimeValue::FromParts(std::int32_t year, std::int32_t month, std::int32_t day,
                                       std::int32_t hour, std::int32_t minute, std::int32_t second,
                                       DateTimeKind kind) {
    return Own(System::DateTime::Create(year, month, day, hour, minute, second, 0, SysKind(kind)));
}

DateTimeValue DateTimeValue::UtcNow() {
    return Own(System::DateTime::UtcNow());
}
DateTimeValue DateTimeValue::LocalNow() {
    return Own(System::DateTime::Now());
}

DateTimeValue DateTimeValue::AddTicks(std::int64_t ticks) const {
    return Own(Sys(*this).AddTicks(ticks));
}
DateTimeValue DateTimeValue::AddUnits(std::int64_t count, std::int64_t ticksPerUnit) const {
    std::int64_t ticks = 0;
    if (__builtin_mul_overflow(count, ticksPerUnit, &ticks))
        ticks = (count < 0) != (ticksPerUnit < 0) ? INT64_MIN : INT64_MAX;
    return AddTicks(ticks);
}
DateTimeValue DateTimeValue::AddMonths(std::int32_t months) const {
    return Own(Sys(*this).AddMonths(months));
}
DateTimeValue DateTimeValue::AddYears(std::int32_t years) const {
    return Own(Sys(*this).AddYears(years));
}

std::int32_t DateTimeValue::Year() const noexcept {
    return Sys(*this).Year();
}
std::int32_t DateTimeValue::Month() const noexcept {
    return Sys(*this).Month();
}
std::int32_t DateTimeValue::Day() const noexcept {
    return Sys(*this).Day();
}
std::int32_t DateTimeValue::DayOfYear() const noexcept {
    return Sys(*this).DayOfYear();
}
std::int32_t DateTimeValue::DayOfWeek() const noexcept {
    return static_cast<std::int32_t>(Sys(*this).GetDayOfWeek());
}

// A span has no later range check to catch a saturated value, so overflow must raise here. In
// days, 10675199 still fits and 10675200 does not.
std::int64_t SpanFromUnits(std::int64_t count, std::int64_t ticksPerUnit) {
    std::int64_t result = 0;
    if (__builtin_mul_overflow(count, ticksPerUnit, &result))
        ferrox::corlib::ThrowOverflow("TimeSpan overflowed because the duration is too long.");
    return result;
}
std::int64_t SpanAdd(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    if (__builtin_add_overflow(a, b, &result))
        ferrox::corlib::ThrowOverflow("TimeSpan overflowed because the duration is too long.");
    return result;
}
// Not the same as adding -b: SpanSub(-1, INT64_MIN) is a valid INT64_MAX, though -INT64_MIN itself
// does not fit.
std::int64_t SpanSub(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        ferrox::corlib::ThrowOverflow("TimeSpan overflowed because the duration is too long.");
    return result;
}

} // namespace Vorn::Plexa
