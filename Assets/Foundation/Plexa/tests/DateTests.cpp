/*
 * Checks the date, time and duration types where calendar arithmetic is most delicate: the epoch,
 * month ends, leap days, the limits of the date range and counts too large for it. The static
 * functions of DateAndTime take values and return new ones, whereas Date and Time objects are
 * changed in place by their Add methods, so statement order matters in the tests that use those.
 * Range errors are expected as ferrox::ScriptException.
 */
#include "PlexaTestRuntime.h"

#include "Foundation/Plexa/DateTime/Date.h"
#include "Foundation/Plexa/DateTime/DateAndTime.h"
#include "Foundation/Plexa/DateTime/Duration.h"
#include "Foundation/Plexa/DateTime/Time.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Plexa::Tests {
namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using DateTime::DateAndTime;
using DateTest = PlexaTest;

TEST_F(DateTest, TotalMillisecondsSince1970) {
    EXPECT_EQ(DateAndTime::GetTotalMilliseconds(DateAndTime::CreateDate(1970, 1, 1, 0, 0, 1)),
              1000);
    EXPECT_EQ(DateAndTime::GetTotalMilliseconds(DateAndTime::CreateDate(1969, 12, 31, 23, 59, 59)),
              -1000);
    // 18321 days and 12 hours after the epoch: 18321 * 86400000 + 43200000.
    EXPECT_EQ(DateAndTime::GetTotalMilliseconds(DateAndTime::CreateDate(2020, 2, 29, 12, 0, 0)),
              1582977600000);
}

// The first span is one minute short of two days and counts as 1. Going back 2.5 seconds gives -2,
// where rounding down would give -3, so swapping the two arguments changes just the sign.
TEST_F(DateTest, WholeUnitDifferencesCutTowardZero) {
    const auto start = DateAndTime::CreateDate(2021, 3, 1, 10, 0, 0);
    EXPECT_EQ(
        DateAndTime::GetDaysDifferenceBetween(start, DateAndTime::CreateDate(2021, 3, 3, 9, 59, 0)),
        1);
    const auto later = DateAndTime::AddMilliseconds(DateAndTime::AddSeconds(start, 2), 500);
    EXPECT_EQ(DateAndTime::GetSecondsDifferenceBetween(later, start), -2);
    const auto t = DateAndTime::AddMinutes(start, 119);
    EXPECT_EQ(DateAndTime::GetHourDifferenceBetween(start, t), 1);
    EXPECT_EQ(DateAndTime::GetHourDifferenceBetween(t, start), -1);
    EXPECT_EQ(DateAndTime::GetMinutesDifferenceBetween(start, t), 119);
}

// Beyond the 32-bit range a difference saturates rather than wrapping to a wrong sign.
TEST_F(DateTest, WholeUnitDifferencesSaturateBeyondTheIntRange) {
    const auto first = DateAndTime::CreateDate(1, 1, 1, 0, 0, 0);
    const auto last = DateAndTime::CreateDate(9999, 12, 31, 23, 59, 59);
    // The span is 3652058 days and 86399 seconds, or 315537897599 seconds, far past 2147483647.
    // The same span counted in days fits 32 bits and comes back exact.
    EXPECT_EQ(DateAndTime::GetSecondsDifferenceBetween(first, last), INT32_MAX);
    EXPECT_EQ(DateAndTime::GetSecondsDifferenceBetween(last, first), INT32_MIN);
    EXPECT_EQ(DateAndTime::GetDaysDifferenceBetween(first, last), 3652058);
}

TEST_F(DateTest, ComponentsAndComparisons) {
    // 58 seconds plus 1250 ms makes 59 seconds and 250 ms, still in 2024; the hour added further
    // down then has to carry through day, month and year.
    const auto d =
        DateAndTime::AddMilliseconds(DateAndTime::CreateDate(2024, 12, 31, 23, 59, 58), 1250);
    EXPECT_EQ(DateAndTime::GetYear(d), 2024);
    EXPECT_EQ(DateAndTime::GetSeconds(d), 59);
    EXPECT_EQ(DateAndTime::GetMilliseconds(d), 250);
    const auto next = DateAndTime::AddHours(d, 1);
    EXPECT_EQ(DateAndTime::GetYear(next), 2025);
    EXPECT_EQ(DateAndTime::GetMonth(next), 1);
    EXPECT_EQ(DateAndTime::GetDay(next), 1);
    EXPECT_TRUE(DateAndTime::Before(d, next));
    EXPECT_TRUE(DateAndTime::AfterOrEquals(d, d));
    EXPECT_EQ(DateAndTime::Compare(next, d), 1);
    // Kinds are ignored in comparisons.
    const auto local =
        Vorn::Plexa::DateTimeValue::FromTicks(d.Ticks(), Vorn::Plexa::DateTimeKind::Local);
    EXPECT_TRUE(DateAndTime::Equals(local, d));
}

TEST_F(DateTest, OutOfRangeRaises) {
    // 2021 is not a leap year, and 9999 is the last year accepted, so a date built past it and a
    // date moved past it both have to fail.
    EXPECT_THROW(DateAndTime::CreateDate(2021, 2, 29, 0, 0, 0), ferrox::ScriptException);
    EXPECT_THROW(DateAndTime::CreateDate(10000, 1, 1, 0, 0, 0), ferrox::ScriptException);
    EXPECT_THROW(DateAndTime::AddDays(DateAndTime::CreateDate(9999, 12, 31, 0, 0, 0), 1),
                 ferrox::ScriptException);
}

// Whole units far beyond the date range raise the range error, also where the count times the
// unit's ticks passes the 64-bit range, and leave a date unchanged.
TEST_F(DateTest, HugeWholeUnitMovesRaiseTheRangeError) {
    using Move = Vorn::Plexa::DateTimeValue (*)(Vorn::Plexa::DateTimeValue, std::int32_t);
    // In 100-ns ticks the day and hour rows pass the 64-bit range, since 2147483647 hours is about
    // 7.7e19 ticks. The minutes row fits 64 bits but lands some 4083 years back, before year 1.
    // The same count of minutes forward would reach about the year 6103, which is a valid date, so
    // it has no row here.
    const struct {
        const char* what;
        Move move;
        std::int32_t value;
    } cases[] = {
        {"days forward", &DateAndTime::AddDays, INT32_MAX},
        {"days back", &DateAndTime::AddDays, INT32_MIN},
        {"hours forward", &DateAndTime::AddHours, INT32_MAX},
        {"hours back", &DateAndTime::AddHours, INT32_MIN},
        {"minutes back", &DateAndTime::AddMinutes, INT32_MIN},
    };
    const auto start = DateAndTime::CreateDate(2020, 6, 15, 12, 0, 0);
    for (const auto& c : cases)
        EXPECT_THROW(c.move(start, c.value), ferrox::ScriptException) << c.what;
    auto date = DateTime::Date::New(start);
    EXPECT_THROW(date->AddDays(INT32_MAX), ferrox::ScriptException);
    EXPECT_THROW(date->SubtrackDays(INT32_MAX), ferrox::ScriptException);
    // A Date is changed in place by its moves, so the ticks are compared to show that neither
    // refused call left a partial change.
    EXPECT_EQ(date->GetTicks(), start.Ticks());
    // A move that stays in range is exact.
    EXPECT_EQ(DateAndTime::GetDay(DateAndTime::AddHours(start, -36)), 14);
}

TEST_F(DateTest, MonthEndClipping) {
    // A day the target month lacks is clipped to that month's last day: 31 January plus a month is
    // 28 February in 2021 and 29 February in 2020. The last row goes back 13 months to December
    // 2019, which has 31 days, so its day is kept.
    const struct {
        int y, m, d, addMonths, addYears, ey, em, ed;
    } cases[] = {
        {2021, 1, 31, 1, 0, 2021, 2, 28},  {2020, 1, 31, 1, 0, 2020, 2, 29},
        {2020, 2, 29, 0, 1, 2021, 2, 28},  {2020, 3, 31, -1, 0, 2020, 2, 29},
        {2021, 12, 15, 1, 0, 2022, 1, 15}, {2021, 1, 31, -13, 0, 2019, 12, 31},
    };
    for (const auto& c : cases) {
        auto date = DateTime::Date::New(DateAndTime::CreateDate(c.y, c.m, c.d, 8, 30, 0));
        date->AddMonths(c.addMonths);
        // A row moves by months or by years, not by both, so the order of these two calls doesn't
        // affect the expected dates.
        date->AddYears(c.addYears);
        EXPECT_EQ(date->GetYear(), c.ey);
        EXPECT_EQ(date->GetMonth(), c.em);
        EXPECT_EQ(date->GetDay(), c.ed);
        // The time of day must survive the clipping, hence the start at 8:30.
        EXPECT_EQ(DateAndTime::GetHours(date->Value()), 8);
    }
}

TEST_F(DateTest, DateDurationArithmetic) {
    auto a = DateTime::Date::New(DateAndTime::CreateDate(2023, 1, 1, 0, 0, 0));
    auto b = DateTime::Date::New(DateAndTime::CreateDate(2023, 1, 2, 6, 0, 0));
    auto d = a->DurationTo(b.Get());
    // The span is 30 hours in total; GetDays and GetHours split it into 1 day and the 6 hours left
    // over.
    EXPECT_EQ(d->GetDays(), 1);
    EXPECT_EQ(d->GetHours(), 6);
    auto c = a->PlusDuration(d.Get());
    EXPECT_EQ(c->GetTicks(), b->GetTicks());
    EXPECT_EQ(a->GetDayOfWeek(), 0); // 2023-01-01 was a Sunday
    EXPECT_EQ(b->GetDayOfYear(), 2);
    // PlusDuration above gave a new Date and left this one alone, but SubtrackDays changes the
    // object itself, so it comes after the checks that need 1 January.
    a->SubtrackDays(1);
    EXPECT_EQ(a->GetYear(), 2022);
}

TEST_F(DateTest, TimeAndDuration) {
    auto t = DateTime::Time::New(1, 30, 0);
    t->AddMintes(45);
    EXPECT_EQ(t->Hours(), 2);
    EXPECT_EQ(t->Minutes(), 15);
    EXPECT_EQ(DateTime::Time::MaxValue()->Ticks(), 0);
    // Comparing the raw pointers checks that repeated calls hand out the same object, not just an
    // equal one.
    EXPECT_EQ(DateTime::Time::MaxValue().Get(), DateTime::Time::MaxValue().Get());
    EXPECT_EQ(DateTime::Duration::Zero()->Ticks(), 0);
    EXPECT_EQ(DateTime::Duration::Zero().Get(), DateTime::Duration::Zero().Get());
    EXPECT_TRUE(
        DateTime::Duration::FromHours(2)->Equals(DateTime::Duration::FromMinutes(120).Get()));
    auto m = DateTime::Duration::FromMinutes(150);
    EXPECT_EQ(m->GetHours(), 2);
    EXPECT_EQ(m->GetMinutes(), 30);
    // Null orders before a duration, so comparing with it gives 1 instead of raising.
    EXPECT_EQ(m->CompareTo(nullptr), 1);
    EXPECT_EQ(DateTime::Duration::FromSeconds(1)->CompareTo(m.Get()), -1);
    EXPECT_FALSE(m->Equals(static_cast<const DateTime::Duration*>(nullptr)));
    // A millisecond is 10000 ticks, so this count passes the 64-bit range when converted and must
    // raise instead of wrapping.
    EXPECT_THROW(DateTime::Duration::FromMilliseconds(INT64_MAX), ferrox::ScriptException);
}

// The run time's object-wide equality and hash go by the span, as the typed ones do.
TEST_F(DateTest, DurationsEqualByTheirSpanForTheRunTime) {
    struct Case {
        const char* what;
        ferrox::ObjectRef other;
        bool equal;
    };
    const auto two = DateTime::Duration::FromHours(2);
    const Case cases[] = {
        {"the same span made otherwise", DateTime::Duration::FromMinutes(120), true},
        {"another span", DateTime::Duration::FromMinutes(121), false},
        {"a time of the same span", DateTime::Time::New(2, 0, 0), false},
        {"nothing", ferrox::ObjectRef(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ferrox::corlib::ObjectEquals(two.Get(), c.other.Get()), c.equal) << c.what;
    // Objects that compare equal must also hash equal, or a hashed collection would miss a key
    // built in another way.
    EXPECT_EQ(ferrox::corlib::ObjectHashCode(two.Get()),
              ferrox::corlib::ObjectHashCode(DateTime::Duration::FromMinutes(120).Get()));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Plexa::Tests
