// A mutable time of day or any span, with in-place and copying arithmetic.
#pragma once

#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace Vorn::Plexa::DateTime {

class Duration;

#define VORN_TIME_FIELDS(F) F(std::int64_t, time, ferrox::kFieldPrivate)

class Time : public System::Object {
    FERROX_CLASS(Time, System::Object)
public:
    VORN_TIME_FIELDS(FERROX_DECLARE_FIELD)

    Time() = default;
    static ferrox::Ref<Time> New(); // zero span
    static ferrox::Ref<Time> New(std::int32_t days, std::int32_t hours, std::int32_t minutes,
                                 std::int32_t seconds);
    static ferrox::Ref<Time> New(std::int32_t hours, std::int32_t minutes, std::int32_t seconds);
    static ferrox::Ref<Time> New(const Time* other);
    static ferrox::Ref<Time> FromTicks(std::int64_t span);
    // The one shared value: a zero span (not the largest span), the same object at every call.
    static ferrox::Ref<Time> MaxValue();

    std::int64_t Ticks() const noexcept { return time; }

    void AddDuration(const Time* other);
    void AddDuration(const Duration* other);
    void SubtrackDuration(const Time* other);
    void SubtrackDuration(const Duration* other);
    ferrox::Ref<Time> PlusDuration(const Time* other) const;
    ferrox::Ref<Time> PlusDuration(const Duration* other) const;
    ferrox::Ref<Time> MinusDuration(const Time* other) const;
    ferrox::Ref<Time> MinusDuration(const Duration* other) const;
    void AddSecconds(std::int32_t n);
    void AddMintes(std::int32_t n);
    void AddHours(std::int32_t n);
    void AddDays(std::int32_t n);
    void SubtractSecconds(std::int32_t n);
    void SubtractMintes(std::int32_t n);
    void SubtractHours(std::int32_t n);
    void SubtractDays(std::int32_t n);
    ferrox::Ref<Time> PlusSecconds(std::int32_t n) const;
    ferrox::Ref<Time> PlusMintes(std::int32_t n) const;
    ferrox::Ref<Time> PlusHours(std::int32_t n) const;
    ferrox::Ref<Time> PlusDays(std::int32_t n) const;
    ferrox::Ref<Time> MinusSecconds(std::int32_t n) const;
    ferrox::Ref<Time> MinusMintes(std::int32_t n) const;
    ferrox::Ref<Time> MinusHours(std::int32_t n) const;
    ferrox::Ref<Time> MinusDays(std::int32_t n) const;

    // Components of the span (cut toward zero, carrying its sign).
    std::int32_t Days() const noexcept;
    std::int32_t Hours() const noexcept;
    std::int32_t Minutes() const noexcept;
    std::int32_t Seconds() const noexcept;
};

} // namespace Vorn::Plexa::DateTime
