// System.TimeSpan: a signed interval in 100-nanosecond ticks.
#pragma once

#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace System {

// An aggregate around one tick count, so TimeSpan{n} builds it directly and it is cheap to pass by
// value. Negative counts are intervals backward in time.
struct TimeSpan {
    // The whole state of the value. DescribeTimeSpan registers this field by name, so renaming it
    // means changing that function as well.
    std::int64_t _ticks = 0;

    // Each constant is built from the one before it, ending at 864,000,000,000 ticks for a day.
    static constexpr std::int64_t TicksPerMillisecond = 10000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    static constexpr TimeSpan FromTicks(std::int64_t ticks) noexcept { return TimeSpan{ticks}; }
    static constexpr TimeSpan Zero() noexcept { return TimeSpan{0}; }
    // Rounded to the nearest millisecond, as the framework does; OverflowException past range.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);
    // Both overloads raise an argument exception past the range, where the From methods raise an
    // overflow.
    static TimeSpan Create(std::int32_t hours, std::int32_t minutes, std::int32_t seconds);
    static TimeSpan Create(std::int32_t days, std::int32_t hours, std::int32_t minutes,
                           std::int32_t seconds, std::int32_t milliseconds = 0);

    constexpr std::int64_t Ticks() const noexcept { return _ticks; }
    // The part getters divide first and then take the remainder within the next larger unit.
    // Integer division cuts toward zero, so the parts of a negative interval are negative too: -90
    // minutes has Hours -1 and Minutes -30.
    constexpr std::int32_t Days() const noexcept {
        return static_cast<std::int32_t>(_ticks / TicksPerDay);
    }
    constexpr std::int32_t Hours() const noexcept {
        return static_cast<std::int32_t>(_ticks / TicksPerHour % 24);
    }
    constexpr std::int32_t Minutes() const noexcept {
        return static_cast<std::int32_t>(_ticks / TicksPerMinute % 60);
    }
    constexpr std::int32_t Seconds() const noexcept {
        return static_cast<std::int32_t>(_ticks / TicksPerSecond % 60);
    }
    constexpr std::int32_t Milliseconds() const noexcept {
        return static_cast<std::int32_t>(_ticks / TicksPerMillisecond % 1000);
    }
    // The Total getters express the whole interval in one unit, with a fraction: 90 minutes gives
    // TotalHours 1.5 while Hours gives 1.
    double TotalDays() const noexcept { return static_cast<double>(_ticks) / TicksPerDay; }
    double TotalHours() const noexcept { return static_cast<double>(_ticks) / TicksPerHour; }
    double TotalMinutes() const noexcept { return static_cast<double>(_ticks) / TicksPerMinute; }
    double TotalSeconds() const noexcept { return static_cast<double>(_ticks) / TicksPerSecond; }
    double TotalMilliseconds() const noexcept {
        return static_cast<double>(_ticks) / TicksPerMillisecond;
    }
    TimeSpan Duration() const noexcept { return TimeSpan{_ticks < 0 ? -_ticks : _ticks}; }
    TimeSpan Negate() const noexcept { return TimeSpan{-_ticks}; }

    // "c" (the default): [-][d.]hh:mm:ss[.fffffff]; also custom d, hh, mm, ss, fff.
    std::string Format(std::string_view format = {}) const;
    // Builds the text with Format and allocates a runtime string for it; native callers can use
    // Format directly.
    ferrox::StringRef ToString(std::string_view format = {}) const;
    // "[-][d.]hh:mm[:ss[.fffffff]]"; FormatException / OverflowException.
    static TimeSpan Parse(std::string_view text);
    // Reports bad text by returning false, and value then keeps what it held before the call.
    static bool TryParse(std::string_view text, TimeSpan& value) noexcept;

    // Equality and order compare raw ticks, so 60 seconds and 1 minute are equal.
    friend constexpr bool operator==(TimeSpan a, TimeSpan b) noexcept {
        return a._ticks == b._ticks;
    }
    friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) noexcept {
        return a._ticks <=> b._ticks;
    }
    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) noexcept {
        return TimeSpan{a._ticks + b._ticks};
    }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) noexcept {
        return TimeSpan{a._ticks - b._ticks};
    }
    friend constexpr TimeSpan operator-(TimeSpan a) noexcept { return TimeSpan{-a._ticks}; }
};
FERROX_VALUE_TYPE(TimeSpan);

} // namespace System
