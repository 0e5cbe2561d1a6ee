/*
 * Turns integers and floating-point values into text and reads them back, by fixed ASCII rules
 * rather than the locale's. When formatting, IsStandard first decides between a letter with a
 * precision and a custom pattern. Plain decimal and hexadecimal integers are then written
 * directly; other finite values become a DecimalDigits, which RoundAt rounds in decimal and Fixed,
 * Scientific, General or Custom lays out. Round-trip formatting calls ParseFloating on its own
 * output, so the two directions must agree on syntax. The parsers report failure through
 * ParseResult and write their output argument only on Ok.
 */
#include "ferrox/corlib/System/Globalization/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace ferrox::corlib {

namespace {

// A decimal number: value = 0.d1d2d3... x 10^exponent (no leading zeros; empty for zero).
struct DecimalDigits {
    // May stay set when no digits are left. The layout functions print a sign only while digits
    // remain, so -0.04 as F1 gives "0.0" and not "-0.0".
    bool negative = false;
    // Trailing zeros are stripped as well, both on creation and after rounding; General takes the
    // length of the fraction from this size.
    std::string digits;
    // Where the decimal point stands, counted from the first digit: 1200 is "12" with 4, and 0.05
    // is "5" with -1.
    int exponent = 0;
};

DecimalDigits FromUnsigned(std::uint64_t value, bool negative) {
    DecimalDigits d;
    d.negative = negative;
    if (value == 0)
        return d;
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    d.digits.assign(buffer, end);
    // Must be taken before the zeros are stripped: 1200 has four digits here, and the exponent 4
    // is what later restores the two zeros.
    d.exponent = static_cast<int>(d.digits.size());
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// The digits of the shortest text that reads back as `value`, when it has at most
// `significant` of them; otherwise false.
//
// For a normal double and at most 15 digits this is the value rounded to that many digits: the
// shortest text lies within half a unit in the last place of the value (at most 2^-53 of it),
// and a 15-digit text is at least 5 * 10^-16 of it away from its neighbours, so the value
// rounds to that very text. Subnormal values have fewer bits and take the rounding path.
bool ShortestDigitsFit(double magnitude, int significant, char* buffer, std::size_t size,
                       std::string_view& text) {
    // The comparison is negated so that NaN fails it too, along with zero and the subnormals.
    if (significant > 15 || !(magnitude >= std::numeric_limits<double>::min()))
        return false;
    const auto result =
        std::to_chars(buffer, buffer + size, magnitude, std::chars_format::scientific);
    // The view points into the caller's buffer, so that buffer must outlive it. It is set even
    // when the digit count is then found too large; FromFloating overwrites it in that case.
    text = std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    const std::size_t digits = e > 1 ? e - 1 : e; // "d.ddd" or "d"
    return static_cast<int>(digits) <= significant;
}

// Reduces the value to at most `significant` decimal digits, which hides binary noise before any
// later rounding. 2.675 is stored slightly below that number but becomes "2675" with exponent 1,
// so F2 gives "2.68". A float 0.1 widened to double needs 17 digits, fails the shortest test at 7,
// and is rounded to "1" with exponent 0.
DecimalDigits FromFloating(double value, int significant) {
    DecimalDigits d;
    // Negative zero loses its sign here.
    d.negative = std::signbit(value) && value != 0;
    if (value == 0)
        return d;
    char buffer[64];
    std::string_view text;
    if (!ShortestDigitsFit(std::fabs(value), significant, buffer, sizeof buffer, text)) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, significant - 1);
        text = std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
    }
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            d.digits += c;
    int exp = 0;
    // from_chars does not accept a leading '+', so it is skipped, while '-' is left for it to
    // read.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exp);
    // Scientific text has one digit before the point and this form has none: 1.5e+03 becomes 0.15
    // x 10^4.
    d.exponent = exp + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Rounds half away from zero, keeping `fraction` digits after the decimal point.
void RoundAt(DecimalDigits& d, int fraction) {
    // The number of leading digits that survive. It is negative when even the first digit lies
    // more than one place beyond the cut: 0.001 with no fraction digits gives -2, and the value
    // becomes zero.
    const int keep = d.exponent + fraction;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    if (static_cast<int>(d.digits.size()) <= keep)
        return;
    // With keep at 0 the first digit alone decides: 0.5 rounded to no fraction digits goes up to
    // 1, while 0.4 leaves no digits.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        // A carry turns each trailing 9 into 0, and since trailing zeros are not stored the 9 is
        // simply removed.
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits.pop_back();
            --i;
        }
        // The carry ran past the first digit, or nothing was kept. 9.96 to one fraction digit
        // keeps "99", loses both, and becomes "1" with exponent 2, which is 10.
        if (i < 0) {
            d.digits = "1";
            ++d.exponent;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

// Counts from the first digit instead of the decimal point: the exponent cancels inside RoundAt,
// leaving keep equal to `significant`.
void RoundSignificant(DecimalDigits& d, int significant) {
    RoundAt(d, significant - d.exponent);
}

// Positions outside the stored digits read as '0'. This supplies the stripped trailing zeros and
// also the zeros between the point and the first digit of a small value.
char DigitAt(const DecimalDigits& d, int position) { // position from the first digit
    return position >= 0 && position < static_cast<int>(d.digits.size())
               ? d.digits[static_cast<std::size_t>(position)]
               : '0';
}

std::string IntegerPart(const DecimalDigits& d, int minDigits, bool group) {
    std::string out;
    // Runs no times for values below 1, so the result is empty unless minDigits pads it.
    for (int i = 0; i < d.exponent; ++i)
        out += DigitAt(d, i);
    // Padding comes before grouping, so the added zeros are grouped too: 5 with the pattern
    // "0,000" gives "0,005".
    if (static_cast<int>(out.size()) < minDigits)
        out.insert(0, static_cast<std::size_t>(minDigits) - out.size(), '0');
    if (group && out.size() > 3) {
        std::string grouped;
        const std::size_t lead = out.size() % 3;
        for (std::size_t i = 0; i < out.size(); ++i) {
            // The i >= lead test is needed because i - lead is unsigned. For "12345" lead is 2,
            // and at i = 1 a 64-bit difference wraps to a multiple of 3, which would put a comma
            // after the 1. The i != 0 test avoids a leading comma when the length is a multiple of
            // 3.
            if (i != 0 && (i - lead) % 3 == 0 && i >= lead)
                grouped += ',';
            grouped += out[i];
        }
        out = grouped;
    }
    return out;
}

std::string FractionPart(const DecimalDigits& d, int digits) {
    std::string out;
    // A negative exponent starts before the first digit: 0.05 has exponent -1, so two digits read
    // positions -1 and 0 and give "05".
    for (int i = 0; i < digits; ++i)
        out += DigitAt(d, d.exponent + i);
    return out;
}

// Takes its own copy of the number, since rounding changes it. The sign is chosen after rounding,
// so a value that rounds to zero has none.
std::string Fixed(DecimalDigits d, int precision, bool group) {
    RoundAt(d, precision);
    std::string out = d.negative && !d.digits.empty() ? "-" : "";
    out += IntegerPart(d, 1, group);
    if (precision > 0) {
        out += '.';
        for (int i = 0; i < precision; ++i)
            out += DigitAt(d, d.exponent + i);
    }
    return out;
}

std::string ExponentText(int exponent, int minDigits, bool upper) {
    std::string out(1, upper ? 'E' : 'e');
    out += exponent < 0 ? '-' : '+';
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return out + digits;
}

std::string Scientific(DecimalDigits d, int precision, bool upper) {
    RoundSignificant(d, precision + 1);
    std::string out = d.negative && !d.digits.empty() ? "-" : "";
    out += DigitAt(d, 0);
    if (precision > 0) {
        out += '.';
        for (int i = 1; i <= precision; ++i)
            out += DigitAt(d, i);
    }
    // The exponent is read after rounding because a carry can raise it: 9.996 with precision 2
    // becomes "1.00E+001". Zero has no leading digit to measure and prints exponent 0.
    return out + ExponentText(d.digits.empty() ? 0 : d.exponent - 1, 3, upper);
}

// General format: the shorter of fixed and scientific notation, trailing zeros removed.
std::string General(DecimalDigits d, int significant, bool upper) {
    RoundSignificant(d, significant);
    if (d.digits.empty())
        return "0";
    std::string out = d.negative ? "-" : "";
    const int exp = d.exponent - 1;
    // Fixed notation covers exponents from -4 up to significant - 1. 0.0001 stays "0.0001" and
    // 0.00001 becomes "1E-05"; with 15 digits, 10^15 becomes "1E+15".
    if (exp > -5 && exp < significant) {
        out += IntegerPart(d, 1, false);
        // Zero or negative for whole numbers: 123000 is "123" with exponent 6, giving -3, so no
        // point is written.
        const int fraction = static_cast<int>(d.digits.size()) - d.exponent;
        if (fraction > 0)
            out += "." + FractionPart(d, fraction);
        return out;
    }
    out += d.digits[0];
    if (d.digits.size() > 1)
        out += "." + d.digits.substr(1);
    return out + ExponentText(exp, 2, upper);
}

// Custom format: the first section only; '0' and '#' placeholders, '.', ',' grouping, '%'.
std::string Custom(DecimalDigits d, std::string_view format) {
    format = format.substr(0, format.find(';'));
    int intZeros = 0, fracZeros = 0, fracMax = 0;
    bool seenPoint = false, seenZero = false, group = false, percent = false;
    std::string prefix, suffix;
    bool inNumber = false, afterNumber = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '0' || c == '#') {
            if (afterNumber) { // placeholders after literals: keep the literals in place
                suffix.clear();
                afterNumber = false;
            }
            inNumber = true;
            if (seenPoint) {
                ++fracMax;
                // The last '0' fixes how many fraction digits are required, including any '#'
                // before it: "0.0#" needs one digit and "0.#0" needs two.
                if (c == '0')
                    fracZeros = fracMax;
            } else if (c == '0' || seenZero) {
                seenZero = true;
                ++intZeros;
            }
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            // A pattern may start with the point, so what follows counts as part of the number.
            inNumber = true;
        } else if (c == ',' && inNumber && !seenPoint) {
            // One comma between placeholders switches on grouping by three for the whole integer
            // part; its exact place does not matter. A comma before the first placeholder or after
            // the point is a literal.
            group = true;
        } else {
            std::string literal;
            if (c == '%') {
                percent = true;
                literal = "%";
            } else if (c == '\\' && i + 1 < format.size()) {
                literal = format[++i];
            } else if (c == '\'' || c == '"') {
                const std::size_t close = format.find(c, i + 1);
                // An unclosed quote takes the rest of the section as literal text.
                const std::size_t stop = close == std::string_view::npos ? format.size() : close;
                literal = std::string(format.substr(i + 1, stop - i - 1));
                i = stop;
            } else {
                literal = c;
            }
            if (inNumber) {
                afterNumber = true;
                suffix += literal;
            } else {
                prefix += literal;
            }
        }
    }
    // Multiplies by 100 exactly by moving the point, and must come before the rounding. 0.256 with
    // "0%" becomes "256" with exponent 2, rounds to "26" and prints "26%".
    if (percent && !d.digits.empty())
        d.exponent += 2;
    RoundAt(d, fracMax);
    std::string number = IntegerPart(d, intZeros, group);
    if (number.empty() && !seenZero && fracMax == 0)
        number = d.digits.empty() ? "" : number;
    std::string fraction = FractionPart(d, fracMax);
    // Drops zeros that only '#' placeholders asked for: 1.5 with "0.0##" yields "500" and is cut
    // back to "5".
    while (static_cast<int>(fraction.size()) > fracZeros && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        number += "." + fraction;
    if (number.empty() && intZeros == 0 && fracZeros == 0 && !d.digits.empty())
        number = "0";
    const std::string sign = d.negative && !d.digits.empty() ? "-" : "";
    return sign + prefix + number + suffix;
}

// Format letters and digits are ASCII whatever the process's locale (and the locale's
// classification functions cost a call each).
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Accepts one ASCII letter and up to two digits; an empty format counts as G. Precision -1 means
// none was given, which differs from 0: "F" uses the default of 2 and "F0" prints no fraction.
// Anything else, such as "0.00", goes to Custom.
bool IsStandard(std::string_view format, char& letter, int& precision) {
    if (format.empty()) {
        letter = 'G';
        precision = -1;
        return true;
    }
    if (format.size() > 3 || !IsAsciiLetter(format[0]))
        return false;
    for (std::size_t i = 1; i < format.size(); ++i)
        if (!IsAsciiDigit(format[i]))
            return false;
    letter = format[0];
    precision = -1;
    // At most two digits.
    for (std::size_t i = 1; i < format.size(); ++i)
        precision = (precision < 0 ? 0 : precision * 10) + (format[i] - '0');
    return true;
}

std::string Hex(std::uint64_t bits, int precision, bool upper) {
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, bits, 16).ptr;
    std::string out(buffer, end);
    if (upper)
        std::transform(out.begin(), out.end(), out.begin(), [](char c) { return AsciiUpper(c); });
    if (precision > static_cast<int>(out.size()))
        out.insert(0, static_cast<std::size_t>(precision) - out.size(), '0');
    return out;
}

// Formats a decimal number for every standard letter but D and X.
std::string FormatDecimal(const DecimalDigits& d, char letter, int precision, int generalDigits,
                          std::string_view format) {
    const bool upper = letter >= 'A' && letter <= 'Z';
    switch (AsciiUpper(letter)) {
    case 'F':
        return Fixed(d, precision < 0 ? 2 : precision, false);
    case 'N':
        return Fixed(d, precision < 0 ? 2 : precision, true);
    case 'E':
        return Scientific(d, precision < 0 ? 6 : precision, upper);
    case 'P': {
        DecimalDigits scaled = d;
        // Shifting the point multiplies by 100 without a binary rounding error: 0.1234 with P1
        // becomes "12.3 %".
        if (!scaled.digits.empty())
            scaled.exponent += 2;
        return Fixed(scaled, precision < 0 ? 2 : precision, true) + " %";
    }
    case 'C': {
        std::string text = Fixed(d, precision < 0 ? 2 : precision, true);
        // The minus sign goes before the currency symbol, so it is taken off the front of the
        // number and written again ahead of it.
        if (!text.empty() && text[0] == '-')
            return "-\xC2\xA4" + text.substr(1);
        return "\xC2\xA4" + text;
    }
    case 'G':
    case 'R':
        // A precision of 0 counts as none given and uses the type's own digit count.
        return General(d, precision > 0 ? precision : generalDigits, upper);
    default:
        return Custom(d, format);
    }
}

} // namespace

std::string FormatSigned(std::int64_t value, std::string_view format, int width) {
    char letter = 0;
    int precision = -1;
    // Subtracting in unsigned arithmetic also works for the smallest int64, whose magnitude 2^63
    // has no signed counterpart.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (IsStandard(format, letter, precision)) {
        switch (AsciiUpper(letter)) {
        case 'D': {
            char buffer[24];
            std::string digits(buffer,
                               std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr);
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            return (value < 0 ? "-" : "") + digits;
        }
        case 'X': {
            std::uint64_t bits = static_cast<std::uint64_t>(value);
            // Removes the sign-extension bits above the value's own size: -1 with width 1 gives
            // "FF". Width 8 has nothing to remove, and shifting a 64-bit value by 64 is undefined.
            if (width < 8)
                bits &= (std::uint64_t{1} << (width * 8)) - 1;
            return Hex(bits, precision, letter == 'X');
        }
        case 'G':
        case 'R':
            if (precision <= 0) {
                char buffer[24];
                return std::string(buffer,
                                   std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
            }
            break;
        default:
            break;
        }
        return FormatDecimal(FromUnsigned(magnitude, value < 0), letter, precision, 19, format);
    }
    return Custom(FromUnsigned(magnitude, value < 0), format);
}

std::string FormatUnsigned(std::uint64_t value, std::string_view format, int width) {
    char letter = 0;
    int precision = -1;
    if (IsStandard(format, letter, precision)) {
        const char upper = AsciiUpper(letter);
        if (upper == 'D' || ((upper == 'G' || upper == 'R') && precision <= 0)) {
            char buffer[24];
            std::string digits(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
            if (upper == 'D' && precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            return digits;
        }
        if (upper == 'X') {
            (void)width;
            return Hex(value, precision, letter == 'X');
        }
        return FormatDecimal(FromUnsigned(value, false), letter, precision, 20, format);
    }
    return Custom(FromUnsigned(value, false), format);
}

namespace {
std::string FormatFloating(double value, std::string_view format, int significant) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    char letter = 0;
    int precision = -1;
    if (IsStandard(format, letter, precision)) {
        const char upper = AsciiUpper(letter);
        if (upper == 'D' || upper == 'X')
            return Custom(FromFloating(value, significant), format); // not valid for floats
        if (upper == 'R') { // round trip: the shortest text that reads back exactly
            // A significant count of 7 marks a value that came from a float. 9 digits are enough
            // to identify any float and 17 any double.
            const int digits = significant == 7 ? 9 : 17;
            // Tries longer texts until one parses back to the same value. 0.1 succeeds at 15
            // digits; the double sum of 0.1 and 0.2 reads back as 0.3 at 15 and 16, and needs
            // "0.30000000000000004".
            for (int n = significant; n <= digits; ++n) {
                std::string text = General(FromFloating(value, n), n, true);
                double back = 0;
                if (ParseFloating(text, significant == 7, back) == ParseResult::Ok &&
                    (significant == 7 ? static_cast<float>(back) == static_cast<float>(value)
                                      : back == value))
                    return text;
            }
        }
        // Only E raises the digit count above the type's usual one: E16 on a double needs 17
        // digits, one before the point and 16 after it.
        const int sig = upper == 'E' && precision + 1 > significant ? precision + 1 : significant;
        return FormatDecimal(FromFloating(value, sig), letter, precision, significant, format);
    }
    return Custom(FromFloating(value, significant), format);
}
} // namespace

std::string FormatDouble(double value, std::string_view format) {
    return FormatFloating(value, format, 15);
}

std::string FormatSingle(float value, std::string_view format) {
    // Widening to double is exact; the limit of 7 digits keeps the extra binary digits out of the
    // text.
    return FormatFloating(static_cast<double>(value), format, 7);
}

namespace {
bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    return text;
}
} // namespace

ParseResult ParseUnsigned(std::string_view text, std::uint64_t max, std::uint64_t& out) noexcept {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return ParseResult::BadFormat;
    std::uint64_t value = 0;
    bool overflow = false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return ParseResult::BadFormat;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so value never wraps. At 1844674407370955161 a next digit of 5
        // still fits and 6 does not. The scan goes on after an overflow, so a bad character later
        // in the text still yields BadFormat.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            overflow = true;
        else
            value = value * 10 + digit;
    }
    // "-0" is accepted, while "-5" is well formed but out of range and so reports Overflow.
    if (overflow || value > max || (negative && value != 0))
        return ParseResult::Overflow;
    out = value;
    return ParseResult::Ok;
}

ParseResult ParseSigned(std::string_view text, std::int64_t min, std::int64_t max,
                        std::int64_t& out) noexcept {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // ParseUnsigned trims and takes a sign of its own, so without this check "-+5" and "- 5" would
    // be accepted.
    if (text.empty() || text[0] < '0' || text[0] > '9' || IsWhite(text.back()))
        return ParseResult::BadFormat;
    std::uint64_t magnitude = 0;
    const ParseResult result =
        ParseUnsigned(text, std::numeric_limits<std::uint64_t>::max(), magnitude);
    if (result != ParseResult::Ok)
        return result;
    if (negative) {
        // |min| as unsigned: -(min + 1) + 1 never overflows.
        const std::uint64_t limit = static_cast<std::uint64_t>(-(min + 1)) + 1;
        if (min >= 0 ? magnitude != 0 : magnitude > limit)
            return ParseResult::Overflow;
        // Negates in two steps so that no intermediate value overflows: for 2^63 it negates 2^63 -
        // 1 and then subtracts 1, which reaches the smallest int64.
        out = magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
    } else {
        if (magnitude > static_cast<std::uint64_t>(max))
            return ParseResult::Overflow;
        out = static_cast<std::int64_t>(magnitude);
    }
    return ParseResult::Ok;
}

ParseResult ParseFloating(std::string_view text, bool single, double& out) noexcept {
    text = Trim(text);
    // The special names match only in this exact case; other spellings contain no digits and end
    // as BadFormat.
    if (text == "NaN") {
        out = std::numeric_limits<double>::quiet_NaN();
        return ParseResult::Ok;
    }
    if (text == "Infinity" || text == "+Infinity" || text == "-Infinity") {
        out = text[0] == '-' ? -std::numeric_limits<double>::infinity()
                             : std::numeric_limits<double>::infinity();
        return ParseResult::Ok;
    }
    // A copy without the group separators, which from_chars would stop at.
    std::string clean;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        clean += text[i++];
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            clean += c;
            digits = true;
        } else if (c == ',' && !point && digits) {
            continue; // group separator
        } else if (c == '.' && !point) {
            clean += c;
            point = true;
        } else {
            break;
        }
    }
    // A digit is required on at least one side of the point: "5." and ".5" pass this test, "."
    // does not. It also guarantees that clean is not empty when its first character is read below.
    if (!digits)
        return ParseResult::BadFormat;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        clean += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            clean += text[i++];
        bool expDigits = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            clean += text[i];
            expDigits = true;
        }
        if (!expDigits)
            return ParseResult::BadFormat;
    }
    // The scan stops at the first character it cannot use, so anything left over makes the whole
    // text invalid.
    if (i != text.size())
        return ParseResult::BadFormat;
    // from_chars rejects a leading '+' but accepts '-'.
    const char* begin = clean.data() + (clean[0] == '+' ? 1 : 0);
    double value = 0;
    auto result = std::from_chars(begin, clean.data() + clean.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is an error.
        const std::size_t e = clean.find('e');
        if (e != std::string::npos && clean.find('-', e) != std::string::npos) {
            out = clean[0] == '-' ? -0.0 : 0.0;
            return ParseResult::Ok;
        }
        return ParseResult::Overflow;
    }
    if (result.ec != std::errc() || result.ptr != clean.data() + clean.size())
        return ParseResult::BadFormat;
    // The text was read as a double, so the narrower range needs its own test: 1e39 is a valid
    // double but overflows when `single` is set.
    if (single && std::isfinite(value) &&
        std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return ParseResult::Overflow;
    out = value;
    return ParseResult::Ok;
}

} // namespace ferrox::corlib
