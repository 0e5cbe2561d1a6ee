/*
 * Does calendar arithmetic, time zone conversion, formatting and parsing on a single packed 64-bit
 * value. Calendar fields are turned into ticks by DateToTicks and recovered by DateParts; most
 * results are packed again by Make, which checks the range before adding the kind bits. The
 * calendar functions ignore the kind, which matters for conversion, the binary form and the zone
 * text. Formatting and exact parsing each walk a pattern by runs of equal letters, and the looser
 * TryParse tries a list of patterns through the exact parser. The one piece of shared mutable
 * state is the atomic clock source read by UtcNow.
 */
#include "ferrox/corlib/System/DateTime.h"

#include "ferrox/corlib/System/DateTimeSource.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace System {

namespace {

// The two kind flags and the tick mask split the 64 bits without overlap, and Ticks() in the
// header repeats the same mask. Change them together, or ticks and kind bleed into each other.
constexpr std::uint64_t kKindUtc = 0x4000000000000000ull;
constexpr std::uint64_t kKindLocal = 0x8000000000000000ull;
constexpr std::uint64_t kTicksMask = 0x3fffffffffffffffull;
constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;

// Entry m holds the days before month m + 1, and the thirteenth entry is the length of the year.
// So month m has days[m] - days[m - 1] days: for February, 59 - 31 = 28.
constexpr std::int32_t kDaysToMonth365[] = {0,   31,  59,  90,  120, 151, 181,
                                            212, 243, 273, 304, 334, 365};
constexpr std::int32_t kDaysToMonth366[] = {0,   31,  60,  91,  121, 152, 182,
                                            213, 244, 274, 305, 335, 366};
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

std::uint64_t KindBits(DateTimeKind kind) {
    return kind == DateTimeKind::Utc ? kKindUtc : kind == DateTimeKind::Local ? kKindLocal : 0;
}

[[noreturn]] void OutOfRange() {
    ferrox::corlib::ThrowArgumentOutOfRange(
        "", "The added or subtracted value results in an un-representable DateTime.");
}

// The range check must come before the OR: a negative or oversized count would spill into the kind
// bits. The error text speaks of adding and subtracting, so callers with a better message check
// the range first, as FromTicks does.
DateTime Make(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < 0 || ticks > DateTime::MaxTicks)
        OutOfRange();
    return DateTime{static_cast<std::uint64_t>(ticks) | KindBits(kind)};
}

std::int64_t DateToTicks(std::int32_t year, std::int32_t month, std::int32_t day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        ferrox::corlib::ThrowArgumentOutOfRange(
            "", "Year, Month, and Day parameters describe an un-representable DateTime.");
    // Taking the leap year table here is what lets day 29 of February pass in 2000 and fail in
    // 1900. IsLeapYear cannot raise at this point, as the year has been checked.
    const auto& days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1])
        ferrox::corlib::ThrowArgumentOutOfRange(
            "", "Year, Month, and Day parameters describe an un-representable DateTime.");
    const std::int64_t y = year - 1;
    // Counts whole days before the date: 365 per completed year, plus the leap days of those
    // years, plus the days of this year. For 2000-03-01, y is 1999 and the sum is 729635 + 499 -
    // 19 + 4 + 60 + 1 - 1 = 730179. For 0001-01-01 it is 0.
    const std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * kTicksPerDay;
}

// Year, month, day and day of year from ticks (400-, 100-, 4- and 1-year cycles).
void DateParts(std::int64_t ticks, std::int32_t* year, std::int32_t* month, std::int32_t* day,
               std::int32_t* dayOfYear) {
    // From here n is the day number, and each step below takes out whole cycles and leaves the
    // remainder for the next, shorter one. The order from long to short cycles is essential.
    std::int64_t n = ticks / kTicksPerDay;
    const std::int64_t y400 = n / 146097;
    n -= y400 * 146097;
    // A 400-year cycle is one day longer than four centuries of 36524 days. On its last day n is
    // 146096, which divides to 4, so the result is held at 3 to keep that day in the fourth
    // century.
    std::int64_t y100 = n / 36524;
    if (y100 == 4)
        y100 = 3;
    n -= y100 * 36524;
    const std::int64_t y4 = n / 1461;
    n -= y4 * 1461;
    // Same edge as for centuries: the last day of a 4-year cycle has n = 1460, and 1460 / 365 is
    // 4. Without the cap, 31 December of a leap year would become day 1 of the next year.
    std::int64_t y1 = n / 365;
    if (y1 == 4)
        y1 = 3;
    n -= y1 * 365;
    const std::int32_t y = static_cast<std::int32_t>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    if (year)
        *year = y;
    if (dayOfYear)
        *dayOfYear = static_cast<std::int32_t>(n + 1);
    // The fourth year of a 4-year cycle is leap, except in the last cycle of a century (y4 is 24),
    // unless that is the fourth century. This gives 1900 no leap day and 2000 one.
    const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const auto& days = leap ? kDaysToMonth366 : kDaysToMonth365;
    // Dividing by 32 gives a first guess that is never too high, since no month has more than 31
    // days, and the loop then moves it up. In a common year n = 59 gives m = 2; days[2] is 59, so
    // m becomes 3 and the day is 59 - 59 + 1 = 1, the first of March.
    std::int32_t m = static_cast<std::int32_t>(n >> 5) + 1;
    while (n >= days[m])
        ++m;
    if (month)
        *month = m;
    if (day)
        *day = static_cast<std::int32_t>(n - days[m - 1] + 1);
}

// Offset of local time from UTC at a UTC instant, in ticks.
std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks) {
    // Drops the fraction of a second, since localtime_r takes whole seconds counted from the Unix
    // epoch. If the conversion fails, the offset is taken as zero and local time equals UTC.
    const std::time_t seconds =
        static_cast<std::time_t>((utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

// The first lookup treats the local ticks as if they were UTC, which can land on the wrong side of
// a clock change. Say the offset goes from +1 to +2 hours at 01:00 UTC and the local time is
// 01:30: the first lookup yields +2, the second, at 23:30 UTC the day before, yields +1, and the
// result is 00:30 UTC.
std::int64_t UtcFromLocal(std::int64_t localTicks) {
    // The offset at the guess, corrected once for a change of offset in between.
    std::int64_t offset = LocalOffsetAtUtc(localTicks);
    offset = LocalOffsetAtUtc(localTicks - offset);
    return localTicks - offset;
}

std::string Pad(std::int64_t value, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", digits, static_cast<long long>(value));
    return buffer;
}

// Style 0 serves K, and styles 1 to 3 serve z, zz and zzz. A local offset of minus 330 minutes
// gives "-5", "-05" and "-05:30" for styles 1 to 3, and style 0 matches style 3 for local values.
// With z styles, UTC and unspecified values print a zero offset.
std::string OffsetText(const DateTime& value, int style) {
    std::int64_t offset = 0;
    if (value.Kind() == DateTimeKind::Local)
        offset = LocalOffsetAtUtc(UtcFromLocal(value.Ticks()));
    else if (value.Kind() == DateTimeKind::Utc && style == 0)
        return "Z";
    else if (value.Kind() == DateTimeKind::Unspecified && style == 0)
        return "";
    // Works on the magnitude and writes the sign apart, so that the division and remainder below
    // never see a negative number.
    const std::int64_t minutes = (offset < 0 ? -offset : offset) / TimeSpan::TicksPerMinute;
    std::string out(1, offset < 0 ? '-' : '+');
    if (style == 1)
        return out + std::to_string(minutes / 60);
    if (style == 2)
        return out + Pad(minutes / 60, 2);
    return out + Pad(minutes / 60, 2) + ":" + Pad(minutes % 60, 2);
}

// Each pass handles one run of equal characters, whose length selects the width or the form, then
// advances by run. Cases that consume something else, such as quotes and escapes, must set run
// themselves.
std::string CustomFormat(const DateTime& value, std::string_view format) {
    std::int32_t year = 0, month = 0, day = 0;
    DateParts(value.Ticks(), &year, &month, &day, nullptr);
    const std::int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        switch (c) {
        case 'y':
            out += run == 1   ? std::to_string(year % 100)
                   : run == 2 ? Pad(year % 100, 2)
                              : Pad(year, static_cast<int>(run));
            break;
        case 'M':
            out += run == 1   ? std::to_string(month)
                   : run == 2 ? Pad(month, 2)
                   : run == 3 ? std::string(kMonthNames[month - 1], 3)
                              : std::string(kMonthNames[month - 1]);
            break;
        case 'd': {
            const int dow = static_cast<int>(value.GetDayOfWeek());
            out += run == 1   ? std::to_string(day)
                   : run == 2 ? Pad(day, 2)
                   : run == 3 ? std::string(kDayNames[dow], 3)
                              : std::string(kDayNames[dow]);
            break;
        }
        case 'H':
            out += run == 1 ? std::to_string(value.Hour()) : Pad(value.Hour(), 2);
            break;
        case 'h': {
            // On the 12-hour clock hours 0 and 12 both print as 12, and 13 prints as 1.
            const int h = value.Hour() % 12 == 0 ? 12 : value.Hour() % 12;
            out += run == 1 ? std::to_string(h) : Pad(h, 2);
            break;
        }
        case 'm':
            out += run == 1 ? std::to_string(value.Minute()) : Pad(value.Minute(), 2);
            break;
        case 's':
            out += run == 1 ? std::to_string(value.Second()) : Pad(value.Second(), 2);
            break;
        case 'f':
        case 'F': {
            // The fraction is padded to all seven digits and then cut, so it is truncated and not
            // rounded: 1234567 ticks print as "123" for fff. Runs above seven still give seven
            // digits.
            std::string digits = Pad(fraction, 7).substr(0, std::min<std::size_t>(run, 7));
            if (c == 'F') {
                while (!digits.empty() && digits.back() == '0')
                    digits.pop_back();
                // When F has nothing left to print, the point written just before it goes too, so
                // "ss.FFF" yields "05" and not "05." on a whole second.
                if (digits.empty() && !out.empty() && out.back() == '.')
                    out.pop_back();
            }
            out += digits;
            break;
        }
        case 't': {
            const char* designator = value.Hour() < 12 ? "AM" : "PM";
            out += run == 1 ? std::string(designator, 1) : std::string(designator);
            break;
        }
        case 'K':
            out += OffsetText(value, 0);
            break;
        case 'z':
            out += OffsetText(value, static_cast<int>(std::min<std::size_t>(run, 3)));
            break;
        case '\'':
        case '"': {
            const std::size_t close = format.find(c, i + 1);
            // A quote without a partner runs to the end of the pattern. In that case run reaches
            // one past the end, which simply stops the loop.
            const std::size_t stop = close == std::string_view::npos ? format.size() : close;
            out.append(format.substr(i + 1, stop - i - 1));
            // Replaces the counted run with the full span, both quotes included: for 'T' starting
            // at i, stop is i + 2 and run is 3.
            run = stop - i + 1;
            break;
        }
        case '\\':
            if (i + 1 < format.size())
                out += format[i + 1];
            run = 2;
            break;
        // Prints nothing and lets the next letter be read as a custom one. "%d" has two
        // characters, so Format sends it here and it gives the day number, while "d" alone picks
        // the standard date pattern.
        case '%':
            run = 1;
            break;
        default:
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

// Returns a pattern for CustomFormat, or null for an unknown letter, which Format turns into an
// error. Letters and separators in quotes are copied as they stand, so the Z of 'u' is plain text
// and says nothing about the value's kind.
const char* StandardPattern(char letter) {
    switch (letter) {
    case 'd':
        return "MM/dd/yyyy";
    case 'D':
        return "dddd, dd MMMM yyyy";
    case 't':
        return "HH:mm";
    case 'T':
        return "HH:mm:ss";
    case 'f':
        return "dddd, dd MMMM yyyy HH:mm";
    case 'F':
        return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g':
        return "MM/dd/yyyy HH:mm";
    case 'G':
        return "MM/dd/yyyy HH:mm:ss";
    case 'M':
    case 'm':
        return "MMMM dd";
    case 'Y':
    case 'y':
        return "yyyy MMMM";
    case 's':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u':
        return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'o':
    case 'O':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r':
    case 'R':
        return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    default:
        return nullptr;
    }
}

} // namespace

// Checks the time fields here and leaves the date fields to DateToTicks. Second 60 is refused, so
// leap seconds cannot be represented.
DateTime DateTime::Create(std::int32_t year, std::int32_t month, std::int32_t day,
                          std::int32_t hour, std::int32_t minute, std::int32_t second,
                          std::int32_t millisecond, DateTimeKind kind) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        ferrox::corlib::ThrowArgumentOutOfRange(
            "", "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    if (millisecond < 0 || millisecond > 999)
        ferrox::corlib::ThrowArgumentOutOfRange("millisecond");
    const std::int64_t ticks = DateToTicks(year, month, day) + hour * TimeSpan::TicksPerHour +
                               minute * TimeSpan::TicksPerMinute +
                               second * TimeSpan::TicksPerSecond +
                               millisecond * TimeSpan::TicksPerMillisecond;
    return Make(ticks, kind);
}

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < 0 || ticks > MaxTicks)
        ferrox::corlib::ThrowArgumentOutOfRange("ticks");
    return Make(ticks, kind);
}

namespace {
// Null selects the system clock. The atomic lets one thread swap the source while others read the
// time.
std::atomic<UtcNowSource> g_UtcNowSource{nullptr};
} // namespace

void SetUtcNowSource(UtcNowSource source) noexcept {
    g_UtcNowSource.store(source);
}

DateTime DateTime::UtcNow() {
    // Loads the source once and calls that copy, so a swap between the test and the call has no
    // effect. Its result is in ticks and is clamped, so an out-of-range source gives the nearest
    // valid time instead of an exception.
    if (const UtcNowSource source = g_UtcNowSource.load())
        return Make(std::clamp<std::int64_t>(source(), 0, MaxTicks), DateTimeKind::Utc);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // One tick is 100 ns, hence the division; adding the epoch's ticks moves the count from 1970
    // to year 1.
    const std::int64_t ticks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100 + UnixEpochTicks;
    return Make(ticks, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

// The result keeps the Local kind, because Date() carries the kind bits over.
DateTime DateTime::Today() {
    return Now().Date();
}

bool DateTime::IsLeapYear(std::int32_t year) {
    if (year < 1 || year > 9999)
        ferrox::corlib::ThrowArgumentOutOfRange("year");
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::int32_t DateTime::DaysInMonth(std::int32_t year, std::int32_t month) {
    if (month < 1 || month > 12)
        ferrox::corlib::ThrowArgumentOutOfRange("month");
    const auto& days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

// Relabels the value without moving the clock time; use ToLocalTime or ToUniversalTime to convert.
// No range check is needed, since the ticks are taken over unchanged.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) {
    return DateTime{static_cast<std::uint64_t>(value.Ticks()) | KindBits(kind)};
}

DateTimeKind DateTime::Kind() const noexcept {
    switch (_dateData & ~kTicksMask) {
    case kKindUtc:
        return DateTimeKind::Utc;
    case 0:
        return DateTimeKind::Unspecified;
    // Takes in the Local flag alone and also both flags set together, so every bit pattern maps to
    // a kind.
    default:
        return DateTimeKind::Local;
    }
}

// This and the next three getters each rerun the whole cycle division. Code that needs several
// fields should call DateParts once, as CustomFormat and AddMonths do.
std::int32_t DateTime::Year() const noexcept {
    std::int32_t y = 0;
    DateParts(Ticks(), &y, nullptr, nullptr, nullptr);
    return y;
}
std::int32_t DateTime::Month() const noexcept {
    std::int32_t m = 0;
    DateParts(Ticks(), nullptr, &m, nullptr, nullptr);
    return m;
}
std::int32_t DateTime::Day() const noexcept {
    std::int32_t d = 0;
    DateParts(Ticks(), nullptr, nullptr, &d, nullptr);
    return d;
}
std::int32_t DateTime::DayOfYear() const noexcept {
    std::int32_t d = 0;
    DateParts(Ticks(), nullptr, nullptr, nullptr, &d);
    return d;
}
System::DayOfWeek DateTime::GetDayOfWeek() const noexcept {
    // Day 0, 0001-01-01, is a Monday, hence the + 1 with Sunday as 0. Day 730179, 2000-03-01,
    // gives 730180 % 7 = 3, Wednesday.
    return static_cast<System::DayOfWeek>((Ticks() / kTicksPerDay + 1) % 7);
}
std::int32_t DateTime::Hour() const noexcept {
    return static_cast<std::int32_t>(Ticks() / TimeSpan::TicksPerHour % 24);
}
std::int32_t DateTime::Minute() const noexcept {
    return static_cast<std::int32_t>(Ticks() / TimeSpan::TicksPerMinute % 60);
}
std::int32_t DateTime::Second() const noexcept {
    return static_cast<std::int32_t>(Ticks() / TimeSpan::TicksPerSecond % 60);
}
std::int32_t DateTime::Millisecond() const noexcept {
    return static_cast<std::int32_t>(Ticks() / TimeSpan::TicksPerMillisecond % 1000);
}
DateTime DateTime::Date() const noexcept {
    const std::int64_t ticks = Ticks();
    // Cuts the ticks back to midnight and puts the kind bits back by hand, as Ticks() has masked
    // them off.
    return DateTime{static_cast<std::uint64_t>(ticks - ticks % kTicksPerDay) |
                    (_dateData & ~kTicksMask)};
}
TimeSpan DateTime::TimeOfDay() const noexcept {
    return TimeSpan{Ticks() % kTicksPerDay};
}

DateTime DateTime::Add(TimeSpan value) const {
    return AddTicks(value._ticks);
}

DateTime DateTime::AddTicks(std::int64_t value) const {
    const std::int64_t ticks = Ticks();
    // Compares against the room left on either side before adding, so that a huge value cannot
    // overflow the signed sum.
    if (value > MaxTicks - ticks || value < -ticks)
        OutOfRange();
    return Make(ticks + value, Kind());
}

namespace {
// The scale is the number of milliseconds per unit, and the result is rounded to a whole
// millisecond, halves away from zero. AddSeconds(1.0004) computes 1000.4 + 0.5 and truncates to
// 1000 ms; finer steps need AddTicks.
DateTime AddScaled(const DateTime& d, double value, std::int64_t scale) {
    const double millis = value * static_cast<double>(scale) + (value >= 0 ? 0.5 : -0.5);
    constexpr double kMax = static_cast<double>(DateTime::MaxTicks / TimeSpan::TicksPerMillisecond);
    // Must precede the cast, because converting NaN or an out-of-range double to an integer is
    // undefined. The limit also keeps the multiplication by ticks per millisecond within 64 bits.
    if (std::isnan(millis) || millis <= -kMax || millis >= kMax)
        OutOfRange();
    return d.AddTicks(static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}
} // namespace

DateTime DateTime::AddMilliseconds(double value) const {
    return AddScaled(*this, value, 1);
}
DateTime DateTime::AddSeconds(double value) const {
    return AddScaled(*this, value, 1000);
}
DateTime DateTime::AddMinutes(double value) const {
    return AddScaled(*this, value, 60000);
}
DateTime DateTime::AddHours(double value) const {
    return AddScaled(*this, value, 3600000);
}
DateTime DateTime::AddDays(double value) const {
    return AddScaled(*this, value, 86400000);
}

DateTime DateTime::AddMonths(std::int32_t months) const {
    if (months < -120000 || months > 120000)
        ferrox::corlib::ThrowArgumentOutOfRange("months");
    std::int32_t y = 0, m = 0, d = 0;
    DateParts(Ticks(), &y, &m, &d, nullptr);
    // A zero-based month index, so that division by 12 yields the year shift. It may be negative.
    std::int32_t i = m - 1 + months;
    if (i >= 0) {
        m = i % 12 + 1;
        y += i / 12;
    } else {
        // C++ division rounds toward zero, so negative indexes need their own formulas. March 2024
        // minus 5 months has i = -3: the month is 12 + (-2 % 12) = 10 and the year shift is -14 /
        // 12 = -1, giving October 2023.
        m = 12 + (i + 1) % 12;
        y += (i - 11) / 12;
    }
    // Has to come before DaysInMonth, which would otherwise raise its own error about the year.
    if (y < 1 || y > 9999)
        OutOfRange();
    // Pulls the day back to the end of a shorter month: 31 January 2023 plus one month is 28
    // February. The time of day and the kind are kept.
    d = std::min(d, DaysInMonth(y, m));
    return Make(DateToTicks(y, m, d) + Ticks() % kTicksPerDay, Kind());
}

DateTime DateTime::AddYears(std::int32_t years) const {
    if (years < -10000 || years > 10000)
        ferrox::corlib::ThrowArgumentOutOfRange("years");
    // The limit of 10000 years matches the 120000 months AddMonths accepts. 29 February moved to a
    // common year becomes 28 February through the same clamp.
    return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (Kind() == DateTimeKind::Utc)
        return *this;
    // Local and unspecified values both count as local here. Close to either end of the calendar
    // the shifted time is clamped instead of raising an error.
    return Make(std::max<std::int64_t>(0, std::min(MaxTicks, UtcFromLocal(Ticks()))),
                DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (Kind() == DateTimeKind::Local)
        return *this;
    // Unspecified values count as UTC here, the opposite of ToUniversalTime, so calling both in
    // turn on an unspecified value shifts it once and not back and forth.
    const std::int64_t local = Ticks() + LocalOffsetAtUtc(Ticks());
    return Make(std::max<std::int64_t>(0, std::min(MaxTicks, local)), DateTimeKind::Local);
}

std::int64_t DateTime::ToBinary() const {
    // UTC and unspecified values travel as their raw bits, kind included. A local 12:00 at an
    // offset of +2 hours is stored with the ticks of 10:00.
    if (Kind() != DateTimeKind::Local)
        return static_cast<std::int64_t>(_dateData);
    // Local times travel as UTC ticks with the local kind; a negative result wraps into the
    // 62-bit tick range so that the kind bits survive.
    std::int64_t ticks = Ticks() - LocalOffsetAtUtc(UtcFromLocal(Ticks()));
    if (ticks < 0)
        ticks += static_cast<std::int64_t>(0x4000000000000000ll);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kKindLocal);
}

DateTime DateTime::FromBinary(std::int64_t data) {
    const auto bits = static_cast<std::uint64_t>(data);
    if ((bits & kKindLocal) != 0) {
        std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
        if (ticks > 0x4000000000000000ll - kTicksPerDay)
            ticks -= 0x4000000000000000ll;
        if (ticks < 0 || ticks > MaxTicks)
            ferrox::RaiseArgument("The binary data must result in a DateTime value between "
                                  "MinValue and MaxValue.");
        // The offset is looked up afresh on this machine, so data written in another time zone
        // comes back as the same instant with a different local clock time.
        const std::int64_t local = ticks + LocalOffsetAtUtc(ticks);
        return Make(std::max<std::int64_t>(0, std::min(MaxTicks, local)), DateTimeKind::Local);
    }
    const std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if (ticks > MaxTicks)
        ferrox::RaiseArgument("The binary data must result in a DateTime value between MinValue "
                              "and MaxValue.");
    // The ticks have been checked, so the bits can be taken over whole, with the UTC or
    // unspecified kind they carry.
    return DateTime{bits};
}

std::string DateTime::Format(std::string_view format) const {
    if (format.empty())
        format = "G";
    // A single character is always looked up as a standard format; anything longer is a custom
    // pattern.
    if (format.size() == 1) {
        const char* pattern = StandardPattern(format[0]);
        if (!pattern)
            ferrox::corlib::ThrowFormat("Input string was not in a correct format.");
        // The 'u' pattern ends in a literal Z, so local values are converted to UTC first.
        // Unspecified ones are printed unchanged.
        if (format[0] == 'u')
            return CustomFormat(Kind() == DateTimeKind::Local ? ToUniversalTime() : *this, pattern);
        return CustomFormat(*this, pattern);
    }
    return CustomFormat(*this, format);
}

ferrox::StringRef DateTime::ToString(std::string_view format) const {
    return ferrox::NewString(Format(format));
}

bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTimeKind kind,
                             DateTime& value) noexcept {
    // Fields the pattern leaves out keep these defaults. TryParse relies on this when it reads
    // "HH:mm" for a zone: the date stays 0001-01-01 and the time of day is the offset.
    std::int32_t year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    bool pm = false, hasDesignator = false;
    std::size_t at = 0;
    // Reads up to maxCount digits at the cursor and moves past them, reporting whether at least
    // minCount were there. The cursor also moves on failure, which does no harm because the loop
    // then returns.
    auto digits = [&](std::size_t minCount, std::size_t maxCount, std::int64_t& out) {
        std::size_t n = 0;
        out = 0;
        while (at + n < text.size() && n < maxCount && text[at + n] >= '0' && text[at + n] <= '9')
            out = out * 10 + (text[at + n++] - '0');
        at += n;
        return n >= minCount;
    };
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        std::int64_t v = 0;
        bool ok = true;
        switch (c) {
        case 'y':
            ok = digits(run <= 2 ? 1 : run, run <= 2 ? 2 : 4, v);
            // One or two letters read a year of this century, so "24" is 2024; longer runs take
            // the number as written.
            year = static_cast<std::int32_t>(run <= 2 ? 2000 + v : v);
            break;
        case 'M':
            ok = digits(run == 1 ? 1 : 2, 2, v);
            month = static_cast<std::int32_t>(v);
            break;
        case 'd':
            ok = digits(run == 1 ? 1 : 2, 2, v);
            day = static_cast<std::int32_t>(v);
            break;
        case 'H':
        case 'h':
            ok = digits(run == 1 ? 1 : 2, 2, v);
            hour = static_cast<std::int32_t>(v);
            break;
        case 'm':
            ok = digits(run == 1 ? 1 : 2, 2, v);
            minute = static_cast<std::int32_t>(v);
            break;
        case 's':
            ok = digits(run == 1 ? 1 : 2, 2, v);
            second = static_cast<std::int32_t>(v);
            break;
        case 'f':
            ok = digits(run, run, v) && run <= 7;
            fraction = v;
            // Scales the digits read to ticks: "25" under ff is 25 and takes five multiplications
            // to 2500000 ticks, a quarter of a second.
            for (std::size_t k = run; k < 7; ++k)
                fraction *= 10;
            break;
        case 't':
            hasDesignator = true;
            // The substr calls need at to be no larger than the text size, or they would throw out
            // of this noexcept function. Each case keeps that true whenever it leaves ok set.
            if (text.substr(at, 2) == "PM" || text.substr(at, 2) == "AM") {
                pm = text[at] == 'P';
                at += 2;
            } else {
                ok = false;
            }
            break;
        case '\'':
        case '"': {
            const std::size_t close = format.find(c, i + 1);
            const std::size_t stop = close == std::string_view::npos ? format.size() : close;
            std::string_view literal = format.substr(i + 1, stop - i - 1);
            // A text that ends early gives a shorter piece and fails the comparison. The cursor
            // may then pass the end, but the function returns before using it.
            ok = text.substr(at, literal.size()) == literal;
            at += literal.size();
            run = stop - i + 1;
            break;
        }
        default:
            for (std::size_t k = 0; k < run && ok; ++k)
                ok = at < text.size() && text[at++] == c;
            break;
        }
        if (!ok)
            return false;
        i += run;
    }
    // Text left over after the pattern is a mismatch. TryParse depends on this, or a date-only
    // pattern would accept a text whose time part was never read.
    if (at != text.size())
        return false;
    // Applied after the loop because the designator may stand before or after the hour. 12 AM
    // becomes 0, 12 PM stays 12 and 1 PM becomes 13.
    if (hasDesignator) {
        if (hour < 1 || hour > 12)
            return false;
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // Create raises an error for impossible dates such as 30 February, and it must not escape this
    // noexcept function. The output is assigned last, so on failure the caller's value is
    // unchanged.
    try {
        DateTime made = Create(year, month, day, hour, minute, second, 0, kind);
        // The fraction goes in as ticks because Create takes nothing finer than milliseconds.
        value = made.AddTicks(fraction);
        return true;
    } catch (...) {
        return false;
    }
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeKind kind) {
    DateTime value;
    if (!TryParseExact(text, format, kind, value))
        ferrox::corlib::ThrowFormat("String was not recognized as a valid DateTime.");
    return value;
}

// Strips spaces and any zone suffix, then accepts the first pattern that fits. The result is
// unspecified without a suffix and local with one.
bool DateTime::TryParse(std::string_view text, DateTime& value) noexcept {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // A zone suffix: "Z" or "+hh:mm" / "-hh:mm" after the time.
    std::int64_t offsetTicks = 0;
    bool zoned = false;
    if (text.size() > 10 && text.back() == 'Z') {
        zoned = true;
        // The length test keeps the indexes from the end within the text. Requiring both the sign
        // and the colon keeps the hyphens of a plain date from being read as an offset.
        text.remove_suffix(1);
    } else if (text.size() > 16 && (text[text.size() - 6] == '+' || text[text.size() - 6] == '-') &&
               text[text.size() - 3] == ':') {
        DateTime zone;
        if (!TryParseExact(text.substr(text.size() - 5), "HH:mm", DateTimeKind::Unspecified, zone))
            return false;
        // The sign is read from text before the suffix is cut off, so the order of these lines
        // matters.
        offsetTicks = zone.TimeOfDay()._ticks * (text[text.size() - 6] == '-' ? -1 : 1);
        zoned = true;
        text.remove_suffix(6);
    }
    static constexpr const char* kFormats[] = {"yyyy-MM-dd'T'HH:mm:ss.FFFFFFF",
                                               "yyyy-MM-dd'T'HH:mm:ss",
                                               "yyyy-MM-dd'T'HH:mm",
                                               "yyyy-MM-dd HH:mm:ss.FFFFFFF",
                                               "yyyy-MM-dd HH:mm:ss",
                                               "yyyy-MM-dd HH:mm",
                                               "yyyy-MM-dd",
                                               "MM/dd/yyyy HH:mm:ss",
                                               "MM/dd/yyyy HH:mm",
                                               "MM/dd/yyyy"};
    for (const char* format : kFormats) {
        DateTime parsed;
        std::string_view f(format);
        // 'F' digits are optional: try every count from seven down.
        if (f.find('F') != std::string_view::npos) {
            // The digit count comes straight from the text after its last point, so one attempt
            // per pattern is enough. A text without a point moves on to the patterns that have no
            // fraction.
            const std::size_t dot = text.rfind('.');
            if (dot == std::string_view::npos)
                continue;
            const std::size_t count = text.size() - dot - 1;
            if (count < 1 || count > 7)
                continue;
            // TryParseExact gives F no special meaning, so the optional digits become an exact run
            // of f: three digits after the point turn "ss.FFFFFFF" into "ss.fff".
            std::string exact(f.substr(0, f.find('F')));
            exact.append(count, 'f');
            if (!TryParseExact(text, exact, DateTimeKind::Unspecified, parsed))
                continue;
        } else if (!TryParseExact(text, f, DateTimeKind::Unspecified, parsed)) {
            continue;
        }
        if (!zoned) {
            value = parsed;
            return true;
        }
        // The offset is local minus UTC, so it is subtracted: 12:00 with +02:00 is 10:00 UTC, and
        // 12:00 with -05:00 is 17:00 UTC. The check below is needed because the value is packed
        // directly and not through Make.
        const std::int64_t utc = parsed.Ticks() - offsetTicks;
        if (utc < 0 || utc > MaxTicks)
            return false;
        value = DateTime{static_cast<std::uint64_t>(utc) | kKindUtc}.ToLocalTime();
        return true;
    }
    return false;
}

DateTime DateTime::Parse(std::string_view text) {
    DateTime value;
    if (!TryParse(text, value))
        ferrox::corlib::ThrowFormat("String was not recognized as a valid DateTime.");
    return value;
}

} // namespace System
