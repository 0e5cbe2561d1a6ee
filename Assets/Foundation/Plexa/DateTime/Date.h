// A mutable moment with in-place and copying arithmetic.
#pragma once

#include "Foundation/Plexa/DateTime/DateTimeValue.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace Vorn::Plexa::DateTime {

class Duration;

// `_dateTime` holds the date-time value in its binary form (ticks, kind in the top two bits).
#define VORN_DATE_FIELDS(F) F(std::uint64_t, _dateTime, ferrox::kFieldPrivate)

class Date : public System::Object {
    FERROX_CLASS(Date, System::Object)
public:
    VORN_DATE_FIELDS(FERROX_DECLARE_FIELD)

    Date() = default;
    static ferrox::Ref<Date> New(); // the current local time
    static ferrox::Ref<Date> New(const Date* other);
    static ferrox::Ref<Date> New(DateTimeValue value);

    DateTimeValue Value() const noexcept { return DateTimeValue{_dateTime}; }

    ferrox::Ref<Duration> DurationTo(const Date* end) const; // the operation `Duration` (end)
    void AddDuration(const Duration* d);
    void SubtrackDuration(const Duration* d);
    ferrox::Ref<Date> PlusDuration(const Duration* d) const;
    ferrox::Ref<Date> MinusDuration(const Duration* d) const;
    void AddDays(std::int32_t n);
    void AddMonths(std::int32_t n);
    void AddYears(std::int32_t n);
    void SubtrackDays(std::int32_t n);
    void SubtrackMonths(std::int32_t n);
    void SubtrackYears(std::int32_t n);
    std::int32_t GetDay() const { return Value().Day(); }
    std::int32_t GetMonth() const { return Value().Month(); }
    std::int32_t GetYear() const { return Value().Year(); }
    std::int32_t GetDayOfYear() const { return Value().DayOfYear(); }
    std::int32_t GetDayOfWeek() const { return Value().DayOfWeek(); }
    std::int64_t GetTicks() const { return Value().Ticks(); }

private:
    void Set(DateTimeValue v) { _dateTime = v.data; }
};

} // namespace Vorn::Plexa::DateTime
