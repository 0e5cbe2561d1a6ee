/*
 * Builds and compares durations, each a signed tick count fixed when the object is made. The
 * factories all end in FromTicks, after a null check or a checked multiplication where one is
 * needed. Equality, ordering and hashing use only that count, so separate objects of the same
 * length act as one dictionary key. The getters split the count into parts rather than giving
 * totals.
 */
#include "Foundation/Plexa/DateTime/Duration.h"

#include "Foundation/Plexa/DateTime/Date.h"
#include "Foundation/Plexa/DateTime/DateTimeValue.h"
#include "Foundation/Plexa/DateTime/Time.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <mutex>

namespace Vorn::Plexa::DateTime {

namespace {
// The one shared Zero, made at first use (a static root of the class); no operation changes a
// duration, so sharing it is safe.
ferrox::Ref<Duration> s_Zero;
// Guards both the test and the creation of s_Zero.
std::mutex s_ZeroMutex;
} // namespace

FERROX_DESCRIBE(Duration) {
    VORN_DURATION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, GetHashCode);
    // The object-wide equality, so that run-time comparisons (a dictionary's keys) go by span.
    builder.Def<static_cast<bool (Duration::*)(const System::Object*) const noexcept>(
        &Duration::Equals)>("Equals");
    // Registers the variable's address, not its value: the field stays empty until Zero() first
    // runs.
    builder.AddStaticField("Zero", &s_Zero);
}

ferrox::Ref<Duration> Duration::FromTicks(std::int64_t span) {
    ferrox::Ref<Duration> d = ferrox::New<Duration>();
    d->time = span;
    return d;
}
ferrox::Ref<Duration> Duration::New(const Date* start, const Date* end) {
    if (!start || !end)
        ferrox::RaiseNullReference();
    // Plain subtraction cannot overflow, because date ticks are masked to 62 bits and are not
    // negative. Kinds are ignored, and an end before the start gives a negative span.
    return FromTicks(end->Value().Ticks() - start->Value().Ticks());
}
ferrox::Ref<Duration> Duration::New(const Time* start, const Time* end) {
    if (!start || !end)
        ferrox::RaiseNullReference();
    // Time spans may be anywhere in the signed 64-bit range, so this difference has to be checked.
    return FromTicks(SpanSub(end->Ticks(), start->Ticks()));
}
ferrox::Ref<Duration> Duration::New(const Duration* other) {
    if (!other)
        ferrox::RaiseNullReference();
    return FromTicks(other->time);
}
ferrox::Ref<Duration> Duration::Zero() {
    // Taken on every call, since an unlocked test could let two threads create different Zero
    // objects.
    std::lock_guard lock(s_ZeroMutex);
    if (!s_Zero)
        s_Zero = FromTicks(0);
    return s_Zero;
}

ferrox::Ref<Duration> Duration::FromMilliseconds(std::int64_t n) {
    return FromTicks(SpanFromUnits(n, kTicksPerMillisecond));
}
ferrox::Ref<Duration> Duration::FromSeconds(std::int32_t n) {
    return FromTicks(SpanFromUnits(n, kTicksPerSecond));
}
ferrox::Ref<Duration> Duration::FromMinutes(std::int32_t n) {
    return FromTicks(SpanFromUnits(n, kTicksPerMinute));
}
ferrox::Ref<Duration> Duration::FromHours(std::int32_t n) {
    return FromTicks(SpanFromUnits(n, kTicksPerHour));
}
ferrox::Ref<Duration> Duration::FromDays(std::int32_t n) {
    return FromTicks(SpanFromUnits(n, kTicksPerDay));
}

std::int32_t Duration::GetDays() const noexcept {
    // Cannot overflow the int: the longest span is about 10.7 million days.
    return static_cast<std::int32_t>(time / kTicksPerDay);
}
std::int32_t Duration::GetHours() const noexcept {
    // Division and remainder both cut toward zero, so the parts carry the span's sign: -90 minutes
    // gives 0 days, -1 hour and -30 minutes.
    return static_cast<std::int32_t>(time / kTicksPerHour % 24);
}
std::int32_t Duration::GetMinutes() const noexcept {
    return static_cast<std::int32_t>(time / kTicksPerMinute % 60);
}
std::int32_t Duration::GetSeconds() const noexcept {
    return static_cast<std::int32_t>(time / kTicksPerSecond % 60);
}
std::int32_t Duration::GetMilliseconds() const noexcept {
    return static_cast<std::int32_t>(time / kTicksPerMillisecond % 1000);
}

bool Duration::Equals(const Duration* other) const noexcept {
    if (!other)
        return false;
    return other == this || other->time == time;
}
bool Duration::Equals(const System::Object* other) const noexcept {
    // The type check must come before the cast below, as any object may arrive here from a
    // run-time comparison.
    if (!other || !ferrox::IsInstanceOf(other, ferrox::ClassOf<Duration>()))
        return false;
    return Equals(static_cast<const Duration*>(other));
}
std::int32_t Duration::CompareTo(const Duration* other) const noexcept {
    // Handles the same object and equal spans first, so the last line only has to tell less from
    // greater.
    if (Equals(other))
        return 0;
    if (!other)
        return 1;
    return time < other->time ? -1 : 1;
}
std::int32_t Duration::GetHashCode() const noexcept {
    // Folds the high half into the low one, so spans that differ only above 32 bits can still hash
    // apart. Equal spans hash equally, as Equals requires.
    return static_cast<std::int32_t>(time) ^ static_cast<std::int32_t>(time >> 32);
}

} // namespace Vorn::Plexa::DateTime
