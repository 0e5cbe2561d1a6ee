/*
 * Date objects keep their whole state in one 64-bit value, and the arithmetic here is handed to
 * DateTimeValue. An operation reads the moment through Value(), computes a new one, then either
 * stores it with Set() or wraps it in a fresh object with New(). The calculation finishes before
 * anything is stored, so an operation that raises leaves the date as it was.
 */
#include "Foundation/Plexa/DateTime/Date.h"

#include "Foundation/Plexa/DateTime/Duration.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Plexa::DateTime {

namespace {
// Raises on null before the duration is read, so the four duration operations need no check of
// their own.
const Duration& Need(const Duration* d) {
    if (!d)
        ferrox::RaiseNullReference();
    return *d;
}
} // namespace

FERROX_DESCRIBE(Date) {
    VORN_DATE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, GetTicks);
}

ferrox::Ref<Date> Date::New() {
    return New(DateTimeValue::LocalNow());
}

ferrox::Ref<Date> Date::New(const Date* other) {
    if (!other)
        ferrox::RaiseNullReference();
    return New(other->Value());
}

ferrox::Ref<Date> Date::New(DateTimeValue value) {
    ferrox::Ref<Date> d = ferrox::New<Date>();
    d->Set(value);
    return d;
}

ferrox::Ref<Duration> Date::DurationTo(const Date* end) const {
    return Duration::New(this, end);
}

void Date::AddDuration(const Duration* d) {
    Set(Value().AddTicks(Need(d).Ticks()));
}
void Date::SubtrackDuration(const Duration* d) {
    // Negating through SpanSub makes the smallest 64-bit span, which has no positive counterpart,
    // raise OverflowException instead of wrapping.
    Set(Value().AddTicks(SpanSub(0, Need(d).Ticks())));
}
ferrox::Ref<Date> Date::PlusDuration(const Duration* d) const {
    return New(Value().AddTicks(Need(d).Ticks()));
}
ferrox::Ref<Date> Date::MinusDuration(const Duration* d) const {
    return New(Value().AddTicks(SpanSub(0, Need(d).Ticks())));
}
void Date::AddDays(std::int32_t n) {
    Set(Value().AddUnits(n, kTicksPerDay));
}
void Date::AddMonths(std::int32_t n) {
    Set(Value().AddMonths(n));
}
void Date::AddYears(std::int32_t n) {
    Set(Value().AddYears(n));
}
void Date::SubtrackDays(std::int32_t n) {
    // Widened before negating: -INT32_MIN does not fit an int, but 2147483648 fits 64 bits and
    // then fails in AddUnits as out of range.
    Set(Value().AddUnits(-static_cast<std::int64_t>(n), kTicksPerDay));
}
// -n of the smallest int is out of every date's range anyway; INT32_MAX raises the same error.
void Date::SubtrackMonths(std::int32_t n) {
    Set(Value().AddMonths(n == INT32_MIN ? INT32_MAX : -n));
}
void Date::SubtrackYears(std::int32_t n) {
    Set(Value().AddYears(n == INT32_MIN ? INT32_MAX : -n));
}

} // namespace Vorn::Plexa::DateTime
