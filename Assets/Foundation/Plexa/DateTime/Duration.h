// The span between two moments, comparable and equatable by its span.
#pragma once

#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace Vorn::Plexa::DateTime {

// Forward declarations are enough, as only pointers to these types appear below.
class Date;
class Time;

// Expanded twice, to declare the field in the class and to record it with the runtime, so the two
// lists cannot drift apart.
#define VORN_DURATION_FIELDS(F) F(std::int64_t, time, ferrox::kFieldPrivate)

class Duration : public System::Object {
    FERROX_CLASS(Duration, System::Object)
public:
    VORN_DURATION_FIELDS(FERROX_DECLARE_FIELD)

    Duration() = default;
    // End minus start, negative when the end is earlier; a null argument raises.
    static ferrox::Ref<Duration> New(const Date* start, const Date* end);
    static ferrox::Ref<Duration> New(const Time* start, const Time* end);
    static ferrox::Ref<Duration> New(const Duration* other);
    static ferrox::Ref<Duration> FromTicks(std::int64_t span);
    // The one shared value of zero length, the same object at every call.
    static ferrox::Ref<Duration> Zero();

    // A product beyond 64-bit ticks raises OverflowException.
    static ferrox::Ref<Duration> FromMilliseconds(std::int64_t n);
    static ferrox::Ref<Duration> FromSeconds(std::int32_t n);
    static ferrox::Ref<Duration> FromMinutes(std::int32_t n);
    static ferrox::Ref<Duration> FromHours(std::int32_t n);
    static ferrox::Ref<Duration> FromDays(std::int32_t n);

    std::int64_t Ticks() const noexcept { return time; }
    std::int32_t GetDays() const noexcept;
    // The part left after whole days, not the total: a 26-hour span gives 2.
    std::int32_t GetHours() const noexcept;
    std::int32_t GetMinutes() const noexcept;
    std::int32_t GetSeconds() const noexcept;
    std::int32_t GetMilliseconds() const noexcept;

    bool Equals(const Duration* other) const noexcept;
    // Null or an object of another class is unequal, not an error.
    bool Equals(const System::Object* other) const noexcept;
    // Returns -1, 0 or 1; null sorts before every duration.
    std::int32_t CompareTo(const Duration* other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
};

} // namespace Vorn::Plexa::DateTime
