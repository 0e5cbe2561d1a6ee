/*
 * Time objects hold a signed tick span, not a clock reading, so they may be negative or longer
 * than a day. The Add and Subtrack or Subtract methods change the object in place, while the Plus
 * and Minus ones return a new object and leave this one alone. All the arithmetic goes through the
 * checked Span helpers, which raise OverflowException. The result is assigned only after the
 * checks pass, so a failed operation keeps the old span.
 */
#include "Foundation/Plexa/DateTime/Time.h"

#include "Foundation/Plexa/DateTime/DateTimeValue.h"
#include "Foundation/Plexa/DateTime/Duration.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <mutex>

namespace Vorn::Plexa::DateTime {

namespace {
// A template because Time and Duration share no base with Ticks() but both offer it; null raises
// before the read.
template <class T> std::int64_t SpanOf(const T* other) {
    if (!other)
        ferrox::RaiseNullReference();
    return other->Ticks();
}

// The one shared MaxValue, made at first use (a static root of the class).
ferrox::Ref<Time> s_MaxValue;
// Held while s_MaxValue is tested and filled, so that two threads cannot each create an object.
std::mutex s_MaxValueMutex;
} // namespace

FERROX_DESCRIBE(Time) {
    VORN_TIME_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("MaxValue", &s_MaxValue);
}

ferrox::Ref<Time> Time::FromTicks(std::int64_t span) {
    ferrox::Ref<Time> t = ferrox::New<Time>();
    t->time = span;
    return t;
}
ferrox::Ref<Time> Time::New() {
    return FromTicks(0);
}
// Parts need not stay within clock ranges and may be negative. 1 day, 2 hours and 30 minutes sum
// to 95400 seconds, or 954000000000 ticks; 1 hour and -30 minutes make half an hour.
ferrox::Ref<Time> Time::New(std::int32_t days, std::int32_t hours, std::int32_t minutes,
                            std::int32_t seconds) {
    // The components are summed in seconds (at most about 2^48 in magnitude: exact).
    const std::int64_t total = static_cast<std::int64_t>(days) * 86400 +
                               static_cast<std::int64_t>(hours) * 3600 +
                               static_cast<std::int64_t>(minutes) * 60 + seconds;
    // The sum in seconds cannot overflow, but its ticks can, so the conversion is the checked
    // step.
    return FromTicks(SpanFromUnits(total, kTicksPerSecond));
}
ferrox::Ref<Time> Time::New(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
    return New(0, hours, minutes, seconds);
}
ferrox::Ref<Time> Time::New(const Time* other) {
    return FromTicks(SpanOf(other));
}
ferrox::Ref<Time> Time::MaxValue() {
    std::lock_guard lock(s_MaxValueMutex);
    if (!s_MaxValue)
        s_MaxValue = New();
    return s_MaxValue;
}

void Time::AddDuration(const Time* other) {
    // The operand is read before the assignment, so passing this same object doubles the span.
    time = SpanAdd(time, SpanOf(other));
}
void Time::AddDuration(const Duration* other) {
    time = SpanAdd(time, SpanOf(other));
}
void Time::SubtrackDuration(const Time* other) {
    // Nothing stops at zero: 1 hour less 2 hours leaves -1 hour.
    time = SpanSub(time, SpanOf(other));
}
void Time::SubtrackDuration(const Duration* other) {
    time = SpanSub(time, SpanOf(other));
}
ferrox::Ref<Time> Time::PlusDuration(const Time* other) const {
    return FromTicks(SpanAdd(time, SpanOf(other)));
}
ferrox::Ref<Time> Time::PlusDuration(const Duration* other) const {
    return FromTicks(SpanAdd(time, SpanOf(other)));
}
ferrox::Ref<Time> Time::MinusDuration(const Time* other) const {
    return FromTicks(SpanSub(time, SpanOf(other)));
}
ferrox::Ref<Time> Time::MinusDuration(const Duration* other) const {
    return FromTicks(SpanSub(time, SpanOf(other)));
}

void Time::AddSecconds(std::int32_t n) {
    // Two checks run in turn, on the product and then on the sum. For seconds and minutes an int
    // count always fits, so only the sum can raise.
    time = SpanAdd(time, SpanFromUnits(n, kTicksPerSecond));
}
void Time::AddMintes(std::int32_t n) {
    time = SpanAdd(time, SpanFromUnits(n, kTicksPerMinute));
}
void Time::AddHours(std::int32_t n) {
    time = SpanAdd(time, SpanFromUnits(n, kTicksPerHour));
}
void Time::AddDays(std::int32_t n) {
    // Here the product alone can overflow: more than 10675199 days raises whatever the current
    // span.
    time = SpanAdd(time, SpanFromUnits(n, kTicksPerDay));
}
void Time::SubtractSecconds(std::int32_t n) {
    // Subtracts the product instead of adding -n, so INT32_MIN needs no special case.
    time = SpanSub(time, SpanFromUnits(n, kTicksPerSecond));
}
void Time::SubtractMintes(std::int32_t n) {
    time = SpanSub(time, SpanFromUnits(n, kTicksPerMinute));
}
void Time::SubtractHours(std::int32_t n) {
    time = SpanSub(time, SpanFromUnits(n, kTicksPerHour));
}
void Time::SubtractDays(std::int32_t n) {
    time = SpanSub(time, SpanFromUnits(n, kTicksPerDay));
}

ferrox::Ref<Time> Time::PlusSecconds(std::int32_t n) const {
    // Works on a copy through the in-place method, so both forms share the same arithmetic and
    // checks. If that raises, this object is untouched and no result is returned. The other Plus
    // and Minus unit methods follow the same pattern.
    auto t = FromTicks(time);
    t->AddSecconds(n);
    return t;
}
ferrox::Ref<Time> Time::PlusMintes(std::int32_t n) const {
    auto t = FromTicks(time);
    t->AddMintes(n);
    return t;
}
ferrox::Ref<Time> Time::PlusHours(std::int32_t n) const {
    auto t = FromTicks(time);
    t->AddHours(n);
    return t;
}
ferrox::Ref<Time> Time::PlusDays(std::int32_t n) const {
    auto t = FromTicks(time);
    t->AddDays(n);
    return t;
}
ferrox::Ref<Time> Time::MinusSecconds(std::int32_t n) const {
    // A negative n lengthens the copy, since the in-place method subtracts a signed amount.
    auto t = FromTicks(time);
    t->SubtractSecconds(n);
    return t;
}
ferrox::Ref<Time> Time::MinusMintes(std::int32_t n) const {
    auto t = FromTicks(time);
    t->SubtractMintes(n);
    return t;
}
ferrox::Ref<Time> Time::MinusHours(std::int32_t n) const {
    auto t = FromTicks(time);
    t->SubtractHours(n);
    return t;
}
ferrox::Ref<Time> Time::MinusDays(std::int32_t n) const {
    auto t = FromTicks(time);
    t->SubtractDays(n);
    return t;
}

std::int32_t Time::Days() const noexcept {
    // Whole days cut toward zero, without wrapping; hours, minutes and seconds below are the
    // remainders. 95400 seconds reads as 1 day, 2 hours, 30 minutes and 0 seconds.
    return static_cast<std::int32_t>(time / kTicksPerDay);
}
std::int32_t Time::Hours() const noexcept {
    return static_cast<std::int32_t>(time / kTicksPerHour % 24);
}
std::int32_t Time::Minutes() const noexcept {
    return static_cast<std::int32_t>(time / kTicksPerMinute % 60);
}
std::int32_t Time::Seconds() const noexcept {
    // Any fraction of a second is dropped here but stays in the stored span. Negative spans give
    // values from -59 to 0.
    return static_cast<std::int32_t>(time / kTicksPerSecond % 60);
}

} // namespace Vorn::Plexa::DateTime
