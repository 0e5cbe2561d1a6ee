// The state's dates are System.DateTime; the utility library's date operations work on its own
// date value. These convert between the two (same ticks, same kind) and name the operations the
// rules use.
#pragma once

#include "Foundation/Plexa/DateTime/DateAndTime.h"
#include "ferrox/corlib/System/DateTime.h"

namespace Vorn::Tarnwick::Game::Model::State::Dates {

inline Plexa::DateTimeValue Value(System::DateTime date) {
    return Plexa::DateTimeValue::FromTicks(date.Ticks(),
                                           static_cast<Plexa::DateTimeKind>(date.Kind()));
}

inline System::DateTime Date(Plexa::DateTimeValue value) {
    return System::DateTime::FromTicks(value.Ticks(),
                                       static_cast<System::DateTimeKind>(value.Kind()));
}

// Whole seconds from start to end, truncated (clamped to the 32-bit range).
inline std::int32_t SecondsBetween(System::DateTime start, System::DateTime end) {
    return Plexa::DateTime::DateAndTime::GetSecondsDifferenceBetween(Value(start), Value(end));
}

inline System::DateTime AddSeconds(System::DateTime date, std::int32_t seconds) {
    return Date(Plexa::DateTime::DateAndTime::AddSeconds(Value(date), seconds));
}

inline System::DateTime AddHours(System::DateTime date, std::int32_t hours) {
    return Date(Plexa::DateTime::DateAndTime::AddHours(Value(date), hours));
}

// Milliseconds since 1970-01-01 UTC.
inline std::int64_t TotalMilliseconds(System::DateTime date) {
    return Plexa::DateTime::DateAndTime::GetTotalMilliseconds(Value(date));
}

} // namespace Vorn::Tarnwick::Game::Model::State::Dates
