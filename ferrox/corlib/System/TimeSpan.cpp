/*
 * Turns numbers and text into tick counts and tick counts back into text. The From methods share
 * Interval, which works in whole milliseconds, while Create adds up integer parts. Parse wraps
 * TryParse and turns its false into a format exception. Format splits the magnitude of the ticks
 * into parts, and ToString puts its result in a runtime string. The default text, with its sign,
 * days and seven-digit fraction, has the shape that TryParse reads.
 */
#include "ferrox/corlib/System/TimeSpan.h"

#include "ferrox/corlib/System/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace System {

namespace {
// Goes through milliseconds, so finer input is lost: 1.5 with the scale of a second gives 1500,
// becomes 1500.5, is cut to 1500 and ends as 15,000,000 ticks.
TimeSpan Interval(double value, std::int64_t scale) {
    // NaN has to be caught first: its comparisons are false, so it would pass the range check
    // below and reach the integer cast.
    if (std::isnan(value))
        ferrox::RaiseArgument("TimeSpan does not accept floating point Not-a-Number values.");
    const double millis = value * static_cast<double>(scale / TimeSpan::TicksPerMillisecond);
    // The cast below cuts toward zero, so this rounds halves away from zero: 2.5 becomes 3 and
    // -2.5 becomes -3.
    const double rounded = millis + (millis >= 0 ? 0.5 : -0.5);
    // The largest count of milliseconds whose ticks still fit in 64 bits. The test comes before
    // the cast because converting a double that is out of range is undefined; infinities stop here
    // too.
    constexpr double kLimit = static_cast<double>(std::numeric_limits<std::int64_t>::max() /
                                                  TimeSpan::TicksPerMillisecond);
    if (rounded > kLimit || rounded < -kLimit)
        ferrox::corlib::ThrowOverflow("TimeSpan overflowed because the duration is too long.");
    return TimeSpan{static_cast<std::int64_t>(rounded) * TimeSpan::TicksPerMillisecond};
}

std::string Two(std::int64_t v) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(v));
    return buffer;
}
} // namespace

TimeSpan TimeSpan::FromMilliseconds(double value) {
    return Interval(value, TicksPerMillisecond);
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return Interval(value, TicksPerSecond);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return Interval(value, TicksPerMinute);
}
TimeSpan TimeSpan::FromHours(double value) {
    return Interval(value, TicksPerHour);
}
TimeSpan TimeSpan::FromDays(double value) {
    return Interval(value, TicksPerDay);
}

TimeSpan TimeSpan::Create(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
    return Create(0, hours, minutes, seconds, 0);
}

TimeSpan TimeSpan::Create(std::int32_t days, std::int32_t hours, std::int32_t minutes,
                          std::int32_t seconds, std::int32_t milliseconds) {
    // Summed in floating point so that large parts cannot overflow an integer before the range
    // check. Parts need not be in their usual range and may be negative: 25 hours gives one day
    // and one hour.
    const long double total =
        (static_cast<long double>(days) * 86400 + hours * 3600.0L + minutes * 60.0L + seconds) *
            1000 +
        milliseconds;
    if (std::fabs(total) >
        static_cast<long double>(std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond))
        ferrox::corlib::ThrowArgumentOutOfRange("", "TimeSpan overflowed because the duration is "
                                                    "too long.");
    return TimeSpan{static_cast<std::int64_t>(total) * TicksPerMillisecond};
}

std::string TimeSpan::Format(std::string_view format) const {
    // The parts come from the magnitude, so none carries a sign of its own. The standard form puts
    // the minus back, while custom patterns leave it out.
    const std::int64_t magnitude = _ticks < 0 ? -_ticks : _ticks;
    const std::int64_t days = magnitude / TicksPerDay;
    const std::int64_t fraction = magnitude % TicksPerSecond;
    std::string out;
    if (format.empty() || format == "c" || format == "t" || format == "T" || format == "g") {
        if (_ticks < 0)
            out += '-';
        if (days != 0)
            out += std::to_string(days) + ".";
        out += Two(magnitude / TicksPerHour % 24) + ":" + Two(magnitude / TicksPerMinute % 60) +
               ":" + Two(magnitude / TicksPerSecond % 60);
        // The fraction has seven digits or is missing altogether: half a second is 5,000,000 ticks
        // and prints as ".5000000".
        if (fraction != 0) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(fraction));
            out += buffer;
        }
        return out;
    }
    // Custom: d, hh, mm, ss, fff, and literals after a backslash or in quotes.
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Counts repeats of the same letter, since the length of the run selects the padding or
        // the number of digits.
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        switch (c) {
        case 'd': {
            std::string d = std::to_string(days);
            if (d.size() < run)
                d.insert(0, run - d.size(), '0');
            out += d;
            break;
        }
        case 'h':
            out += run >= 2 ? Two(magnitude / TicksPerHour % 24)
                            : std::to_string(magnitude / TicksPerHour % 24);
            break;
        case 'm':
            out += run >= 2 ? Two(magnitude / TicksPerMinute % 60)
                            : std::to_string(magnitude / TicksPerMinute % 60);
            break;
        case 's':
            out += run >= 2 ? Two(magnitude / TicksPerSecond % 60)
                            : std::to_string(magnitude / TicksPerSecond % 60);
            break;
        case 'f': {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%07lld", static_cast<long long>(fraction));
            // Takes leading digits without rounding: a fraction of 1234567 under "fff" gives
            // "123".
            out.append(buffer, std::min<std::size_t>(run, 7));
            break;
        }
        case '\\':
            if (i + 1 < format.size())
                out += format[i + 1];
            // Replaces the counted run, so the backslash and the one character it escapes are
            // consumed together.
            run = 2;
            break;
        case '\'':
        case '"': {
            const std::size_t close = format.find(c, i + 1);
            const std::size_t stop = close == std::string_view::npos ? format.size() : close;
            out.append(format.substr(i + 1, stop - i - 1));
            // Covers both quotes and the text between them. Without a closing quote the rest of
            // the pattern is literal and the loop ends.
            run = stop - i + 1;
            break;
        }
        default:
            ferrox::corlib::ThrowFormat("Input string was not in a correct format.");
        }
        i += run - 1;
    }
    return out;
}

ferrox::StringRef TimeSpan::ToString(std::string_view format) const {
    return ferrox::NewString(Format(format));
}

// Eats the text from the front, one part at a time, and leaves value untouched when it returns
// false. "1.02:03:04.5" gives 1 day, 2 hours, 3 minutes, 4 seconds and 5,000,000 ticks.
bool TimeSpan::TryParse(std::string_view text, TimeSpan& value) noexcept {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // Reads up to maxDigits digits and fails if there is none. Surplus digits stay in the text,
    // where the next separator or end check rejects them.
    auto number = [&](std::int64_t& out, std::size_t maxDigits) {
        std::size_t n = 0;
        out = 0;
        while (n < text.size() && text[n] >= '0' && text[n] <= '9' && n < maxDigits)
            out = out * 10 + (text[n++] - '0');
        text.remove_prefix(n);
        return n > 0;
    };
    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (!number(hours, 8))
        return false;
    if (!text.empty() && text[0] == '.') {
        // The first number is taken as hours until a dot shows that it was days.
        days = hours;
        text.remove_prefix(1);
        if (!number(hours, 2))
            return false;
    } else if (text.empty()) {
        value = TimeSpan{(negative ? -1 : 1) * hours * TicksPerDay};
        return true;
    }
    if (text.empty() || text[0] != ':')
        return false;
    text.remove_prefix(1);
    if (!number(minutes, 2))
        return false;
    if (!text.empty() && text[0] == ':') {
        text.remove_prefix(1);
        if (!number(seconds, 2))
            return false;
        if (!text.empty() && text[0] == '.') {
            text.remove_prefix(1);
            const std::size_t before = text.size();
            if (!number(fraction, 7))
                return false;
            // Scales a short fraction to ticks: ".5" has one digit, so 5 is multiplied by ten six
            // times.
            for (std::size_t digits = before - text.size(); digits < 7; ++digits)
                fraction *= 10;
        }
    }
    if (!text.empty() || hours > 23 || minutes > 59 || seconds > 59 || days > 10675199)
        return false;
    const std::int64_t ticks = days * TicksPerDay + hours * TicksPerHour +
                               minutes * TicksPerMinute + seconds * TicksPerSecond + fraction;
    value = TimeSpan{negative ? -ticks : ticks};
    return true;
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    TimeSpan value;
    if (!TryParse(text, value))
        ferrox::corlib::ThrowFormat("String was not recognized as a valid TimeSpan.");
    return value;
}

} // namespace System
