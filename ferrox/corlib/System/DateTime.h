// System.DateTime: 100-nanosecond ticks since 0001-01-01 00:00 in the low 62 bits, the kind
// (unspecified, UTC, local) in the top two bits. Text forms are invariant-culture.
#pragma once

#include "ferrox/corlib/System/TimeSpan.h"
#include "ferrox/runtime/ScriptName.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace System {

enum class DateTimeKind : std::int32_t { Unspecified = 0, Utc = 1, Local = 2 };
FERROX_ENUM(DateTimeKind);
enum class DayOfWeek : std::int32_t {
    Sunday = 0,
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    Saturday = 6
};
FERROX_ENUM(DayOfWeek);

struct DateTime {
    std::uint64_t _dateData = 0;

    static constexpr std::int64_t MaxTicks = 3155378975999999999; // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621355968000000000;

    // Raises ArgumentOutOfRangeException for a date or time outside the calendar.
    static DateTime Create(std::int32_t year, std::int32_t month, std::int32_t day,
                           std::int32_t hour = 0, std::int32_t minute = 0, std::int32_t second = 0,
                           std::int32_t millisecond = 0,
                           DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime MinValue() noexcept { return DateTime{}; }
    static DateTime MaxValue() noexcept { return DateTime{static_cast<std::uint64_t>(MaxTicks)}; }
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();
    static bool IsLeapYear(std::int32_t year);
    static std::int32_t DaysInMonth(std::int32_t year, std::int32_t month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind);

    std::int64_t Ticks() const noexcept {
        return static_cast<std::int64_t>(_dateData & 0x3fffffffffffffffull);
    }
    DateTimeKind Kind() const noexcept;
    std::int32_t Year() const noexcept;
    std::int32_t Month() const noexcept;
    std::int32_t Day() const noexcept;
    std::int32_t DayOfYear() const noexcept;
    System::DayOfWeek GetDayOfWeek() const noexcept;
    std::int32_t Hour() const noexcept;
    std::int32_t Minute() const noexcept;
    std::int32_t Second() const noexcept;
    std::int32_t Millisecond() const noexcept;
    DateTime Date() const noexcept;
    TimeSpan TimeOfDay() const noexcept;

    // Arithmetic keeps the kind; ArgumentOutOfRangeException past the calendar's range.
    DateTime Add(TimeSpan value) const;
    DateTime AddTicks(std::int64_t value) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime AddMonths(std::int32_t months) const;
    DateTime AddYears(std::int32_t years) const;
    TimeSpan Subtract(DateTime value) const noexcept { return TimeSpan{Ticks() - value.Ticks()}; }
    DateTime Subtract(TimeSpan value) const { return AddTicks(-value._ticks); }

    // Local times convert with the machine's time zone; unspecified counts as the other kind.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    // The binary form: ticks and kind (local times stored as UTC ticks, kind local).
    std::int64_t ToBinary() const;
    static DateTime FromBinary(std::int64_t data);

    // Standard formats d, D, t, T, f, F, g, G (default), s, u, o, O, r, R, M, Y, and custom
    // formats (yyyy, MM, dd, HH, hh, mm, ss, fff, tt, ddd, MMMM, K, quoted literals).
    std::string Format(std::string_view format = {}) const;
    ferrox::StringRef ToString(std::string_view format = {}) const;
    // Exact parse with a custom format; FormatException on mismatch.
    static DateTime ParseExact(std::string_view text, std::string_view format,
                               DateTimeKind kind = DateTimeKind::Unspecified);
    static bool TryParseExact(std::string_view text, std::string_view format, DateTimeKind kind,
                              DateTime& value) noexcept;
    // ISO 8601 ("yyyy-MM-ddTHH:mm:ss[.fffffff][Z|±hh:mm]"), "yyyy-MM-dd HH:mm:ss",
    // "yyyy-MM-dd" and "MM/dd/yyyy[ HH:mm:ss]". A zone suffix gives a local time.
    static DateTime Parse(std::string_view text);
    static bool TryParse(std::string_view text, DateTime& value) noexcept;

    friend bool operator==(DateTime a, DateTime b) noexcept { return a.Ticks() == b.Ticks(); }
    friend auto operator<=>(DateTime a, DateTime b) noexcept { return a.Ticks() <=> b.Ticks(); }
    friend DateTime operator+(DateTime a, TimeSpan b) { return a.Add(b); }
    friend DateTime operator-(DateTime a, TimeSpan b) { return a.Subtract(b); }
    friend TimeSpan operator-(DateTime a, DateTime b) noexcept { return a.Subtract(b); }
};
FERROX_VALUE_TYPE(DateTime);

} // namespace System
