// The date-time value of the utility library's dates: the bits of System.DateTime (100-ns ticks
// since 0001-01-01 in the low 62 bits, the kind - 0 unspecified, 1 UTC, 2 local - in the top
// two), with the calendar arithmetic done by System.DateTime; a span is a signed 64-bit tick
// count with overflow-checked helpers.
#pragma once

#include <cstdint>

namespace Vorn::Plexa {

inline constexpr std::int64_t kTicksPerMillisecond = 10000;
inline constexpr std::int64_t kTicksPerSecond = 10000000;
inline constexpr std::int64_t kTicksPerMinute = 600000000;
inline constexpr std::int64_t kTicksPerHour = 36000000000;
inline constexpr std::int64_t kTicksPerDay = 864000000000;
// 9999-12-31 23:59:59.9999999
inline constexpr std::int64_t kMaxDateTicks = 3155378975999999999;

enum class DateTimeKind : std::int32_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTimeValue {
    std::uint64_t data = 0;

    std::int64_t Ticks() const noexcept {
        return static_cast<std::int64_t>(data & 0x3FFFFFFFFFFFFFFFULL);
    }
    DateTimeKind Kind() const noexcept { return static_cast<DateTimeKind>(data >> 62); }

    // Raises ArgumentOutOfRangeException outside years 1 to 9999.
    static DateTimeValue FromTicks(std::int64_t ticks, DateTimeKind kind);
    // Raises ArgumentOutOfRangeException for components out of range.
    static DateTimeValue FromParts(std::int32_t year, std::int32_t month, std::int32_t day,
                                   std::int32_t hour, std::int32_t minute, std::int32_t second,
                                   DateTimeKind kind);
    static DateTimeValue UtcNow();
    static DateTimeValue LocalNow();

    // Whole-unit arithmetic, keeping the kind; out of range raises ArgumentOutOfRangeException.
    DateTimeValue AddTicks(std::int64_t ticks) const;
    // `count` whole units of `ticksPerUnit` ticks; a product beyond 64 bits is beyond every date
    // too and raises the same error rather than wrapping into a wrong moment.
    DateTimeValue AddUnits(std::int64_t count, std::int64_t ticksPerUnit) const;
    // Keeps the day of month, cut back to the target month's last day.
    DateTimeValue AddMonths(std::int32_t months) const;
    DateTimeValue AddYears(std::int32_t years) const;

    std::int32_t Year() const noexcept;
    std::int32_t Month() const noexcept;
    std::int32_t Day() const noexcept;
    std::int32_t DayOfYear() const noexcept;
    std::int32_t DayOfWeek() const noexcept; // 0 Sunday .. 6 Saturday
    std::int32_t Hour() const noexcept {
        return static_cast<std::int32_t>(Ticks() / kTicksPerHour % 24);
    }
    std::int32_t Minute() const noexcept {
        return static_cast<std::int32_t>(Ticks() / kTicksPerMinute % 60);
    }
    std::int32_t Second() const noexcept {
        return static_cast<std::int32_t>(Ticks() / kTicksPerSecond % 60);
    }
    std::int32_t Millisecond() const noexcept {
        return static_cast<std::int32_t>(Ticks() / kTicksPerMillisecond % 1000);
    }
};

// Span helpers: overflow-checked products of a whole number of units (OverflowException).
std::int64_t SpanFromUnits(std::int64_t count, std::int64_t ticksPerUnit);
std::int64_t SpanAdd(std::int64_t a, std::int64_t b);
std::int64_t SpanSub(std::int64_t a, std::int64_t b);

} // namespace Vorn::Plexa
