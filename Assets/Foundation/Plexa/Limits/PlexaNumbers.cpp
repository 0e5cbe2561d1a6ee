/*
 * Reads integers, floating-point numbers, Booleans and single characters from text, and orders
 * floating-point values. The numeric and Boolean parsers go through Trimmed, which refuses null
 * and strips outer blanks, while the character parser takes its text as it is. Malformed text and
 * out-of-range numbers raise different errors. ParseFloating rewrites its input into the plain
 * form from_chars reads and asks IsTooLarge only when that call reports a range error.
 */
#include "Foundation/Plexa/Limits/PlexaNumbers.h"

#include "ferrox/corlib/System/Exceptions.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

namespace Vorn::Plexa::Limits::detail {

namespace {
bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The result is a view into the given string, so it must not outlive it.
std::u16string_view Trimmed(const System::String* text) {
    if (!text)
        ferrox::corlib::ThrowArgumentNull("s");
    std::u16string_view v = text->View();
    while (!v.empty() && IsBlank(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && IsBlank(v.back()))
        v.remove_suffix(1);
    return v;
}

// Whether a well-formed decimal text (sign, digits, point, exponent) that the reader found out of
// range is too large rather than too small: the reader leaves the value untouched then, so the
// text's own decimal exponent of its first non-zero digit tells.
bool IsTooLarge(std::string_view ascii) {
    std::int64_t digitExponent = 0;
    bool leading = true, afterPoint = false;
    std::size_t i = 0;
    // Finds the power of ten of the first non-zero digit: 2 for "123", -3 for "0.001". Zeros
    // before that digit count only after the point.
    for (; i < ascii.size() && ascii[i] != 'e'; ++i) {
        const char c = ascii[i];
        if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (leading && c == '0') {
                if (afterPoint)
                    --digitExponent;
            } else if (leading) {
                leading = false;
                if (afterPoint)
                    --digitExponent;
            } else if (!afterPoint) {
                ++digitExponent;
            }
        }
    }
    std::int64_t exponent = 0;
    bool negativeExponent = false;
    for (++i; i < ascii.size(); ++i) {
        // Digits stop being added once the exponent reaches 100000, so a very long exponent cannot
        // overflow the counter and its size is still clear.
        if (ascii[i] == '-')
            negativeExponent = true;
        else if (ascii[i] >= '0' && ascii[i] <= '9' && exponent < 100000)
            exponent = exponent * 10 + (ascii[i] - '0');
    }
    // Comparing with zero is enough because a double leaves its range only near powers 308 and
    // -324. "123e400" gives 402, too large; "0.001e-400" gives -403, too small.
    return digitExponent + (negativeExponent ? -exponent : exponent) > 0;
}

[[noreturn]] void BadFormat() {
    ferrox::corlib::ThrowFormat("Input string was not in a correct format.");
}
} // namespace

// The allowed magnitude depends on the sign: for a range of -128 to 127 it is 128 after a minus
// and 127 otherwise. With a minimum of 0, "-0" passes and "-1" overflows.
std::int64_t ParseInteger(const System::String* text, std::int64_t min, std::int64_t max) {
    std::u16string_view v = Trimmed(text);
    bool negative = false;
    if (!v.empty() && (v.front() == u'-' || v.front() == u'+')) {
        negative = v.front() == u'-';
        v.remove_prefix(1);
    }
    // Catches blank text as well as a lone sign.
    if (v.empty())
        BadFormat();
    // Accumulate the magnitude in unsigned 64 bits; anything beyond the type's range is an
    // overflow (checked before it could wrap).
    const std::uint64_t limit =
        negative ? 0ull - static_cast<std::uint64_t>(min) : static_cast<std::uint64_t>(max);
    std::uint64_t mag = 0;
    // Overflow is only noted here and raised after the loop, so a bad character later in the text
    // still gives the format error, however large the number before it.
    bool overflow = false;
    for (char16_t c : v) {
        if (c < u'0' || c > u'9')
            BadFormat();
        const auto d = static_cast<std::uint64_t>(c - u'0');
        // Tests before multiplying, since a wrapped result could look small again. With mag
        // 1844674407370955161 the digit 5 just fits into 64 bits and 6 does not.
        if (mag > (UINT64_MAX - d) / 10)
            overflow = true;
        else
            mag = mag * 10 + d;
        if (mag > limit)
            overflow = true;
    }
    if (overflow)
        ferrox::corlib::ThrowOverflow("Value was either too large or too small for the type.");
    // Negating in unsigned arithmetic lets a magnitude of 2^63 become the smallest 64-bit integer
    // without signed overflow.
    return negative ? static_cast<std::int64_t>(0ull - mag) : static_cast<std::int64_t>(mag);
}

// The result is a double in either mode; single only adds the narrower range check at the end.
double ParseFloating(const System::String* text, bool single) {
    std::u16string_view v = Trimmed(text);
    std::string ascii;
    bool seenDigit = false, seenPoint = false, seenExponent = false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char16_t c = v[i];
        if (c >= u'0' && c <= u'9') {
            ascii += static_cast<char>(c);
            seenDigit = true;
        } else if (c == u',' && seenDigit && !seenPoint && !seenExponent) {
            // Group sizes are not checked, so "1,2,3" reads as 123, but a comma before the first
            // digit or after the point is a format error.
            continue; // invariant thousands separator
        } else if (c == u'.' && !seenPoint && !seenExponent) {
            ascii += '.';
            seenPoint = true;
        } else if ((c == u'e' || c == u'E') && seenDigit && !seenExponent) {
            // Written in lower case because the checks below and IsTooLarge look only for 'e'.
            ascii += 'e';
            seenExponent = true;
            if (i + 1 < v.size() && (v[i + 1] == u'+' || v[i + 1] == u'-'))
                ascii += static_cast<char>(v[++i]);
        } else if ((c == u'+' || c == u'-') && i == 0) {
            // A leading plus is dropped because from_chars refuses it; a plus inside the exponent
            // is kept.
            if (c == u'-')
                ascii += '-';
        } else {
            // Words such as "NaN" and "Infinity" end here too, so only digits can produce a value.
            BadFormat();
        }
    }
    // The digit test must come first: it guarantees that ascii is not empty when back() is called.
    // The rest refuses unfinished exponents such as "1e" and "1e+".
    if (!seenDigit || ascii.back() == 'e' || ascii.back() == '+' || ascii.back() == '-')
        BadFormat();
    double value = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is an error.
        if (!IsTooLarge(ascii))
            return 0;
        ferrox::corlib::ThrowOverflow("Value was either too large or too small for the type.");
    }
    if (ec != std::errc() || end != ascii.data() + ascii.size())
        BadFormat();
    // A single overflows only when the value rounds to infinity: texts a little above the
    // largest single (its own text 3.40282347e38 among them) round down to it.
    const double singleOverflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    // The threshold, 2^128 - 2^103, lies halfway between the largest single, 2^128 - 2^104, and
    // 2^128.
    if (single && std::isfinite(value) && std::fabs(value) >= singleOverflow)
        ferrox::corlib::ThrowOverflow("Value was either too large or too small for a Single.");
    return value;
}

// Places NaN below every number and equal to itself, which keeps the order consistent where plain
// comparisons with NaN are all false.
std::int32_t CompareFloating(double a, double b) {
    if (std::isnan(a))
        return std::isnan(b) ? 0 : -1;
    if (std::isnan(b))
        return 1;
    return Compare3(a, b);
}

} // namespace Vorn::Plexa::Limits::detail

namespace Vorn::Plexa::Limits {

bool PlexaBoolean::Parse(const System::String* value) {
    std::u16string_view v = detail::Trimmed(value);
    auto equalsIgnoreCase = [](std::u16string_view a, std::u16string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char16_t x = a[i], y = b[i];
            // Only the first argument is folded, and only A to Z, so the second must be given in
            // lower case.
            if (x >= u'A' && x <= u'Z')
                x = static_cast<char16_t>(x + 32);
            if (x != y)
                return false;
        }
        return true;
    };
    if (equalsIgnoreCase(v, u"true"))
        return true;
    if (equalsIgnoreCase(v, u"false"))
        return false;
    ferrox::corlib::ThrowFormat("String was not recognized as a valid Boolean.");
}

char16_t PlexaChar::Parse(const System::String* value) {
    if (!value)
        ferrox::corlib::ThrowArgumentNull("s");
    // Blanks are not trimmed, so a single space is a valid character.
    if (value->GetLength() != 1)
        ferrox::corlib::ThrowFormat("String must be exactly one character long.");
    return value->GetChars()[0];
}

} // namespace Vorn::Plexa::Limits
