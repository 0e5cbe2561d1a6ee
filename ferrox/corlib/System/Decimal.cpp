#include "ferrox/corlib/System/Decimal.h"

#include "ferrox/corlib/System/Exceptions.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace System {

namespace {

using Mantissa = Decimal::Mantissa;

constexpr const char* kDecimalOverflow = "Value was either too large or too small for a Decimal.";
constexpr const char* kDecimalBadFormat = "Input string was not in a correct format.";

bool IsDecimalSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Gives 1 when n is zero or negative. The result fits 128 bits up to n = 38, so callers must keep
// n at or below that.
Mantissa DecimalPowerOfTen(int n) noexcept {
    Mantissa p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The integer must be below 2^96 and the scale within 0 to 28: the cast to 32 bits would silently
// cut higher bits, and a larger scale would spill into other flag bits. A negative zero is stored
// as given.
Decimal MakeDecimal(Mantissa integer, bool negative, int scale) noexcept {
    Decimal d;
    d._lo = static_cast<std::uint64_t>(integer);
    d._hi = static_cast<std::uint32_t>(integer >> 64);
    d._flags = (static_cast<std::uint32_t>(scale) << 16) | (negative ? 0x80000000u : 0u);
    return d;
}

// Drops `digits` trailing digits of `integer`, rounding half to even.
Mantissa RoundOffDigits(Mantissa integer, int digits) noexcept {
    if (digits <= 0)
        return integer;
    const Mantissa divisor = DecimalPowerOfTen(digits);
    const Mantissa quotient = integer / divisor;
    const Mantissa remainder = integer % divisor;
    // The divisor is a power of ten of at least 10, hence even, so half is exact and a tie is
    // detected exactly. Dropping one digit turns 125 into 12 and 135 into 14.
    const Mantissa half = divisor / 2;
    if (remainder > half || (remainder == half && (quotient & 1) != 0))
        return quotient + 1;
    return quotient;
}

// The digits of a parsed number before the rounding of the fraction.
struct ParsedDecimalDigits {
    bool negative = false;
    std::string integer;  // without leading zeros
    std::string fraction; // as written
};

// Splits the text without judging its size; out is meaningful only when the result is true. Text
// that is empty or all blanks ends with no digit seen and is refused.
bool SplitDecimalText(std::string_view text, ParsedDecimalDigits& out) noexcept {
    std::size_t i = 0, end = text.size();
    while (i < end && IsDecimalSpace(text[i]))
        ++i;
    while (end > i && IsDecimalSpace(text[end - 1]))
        --end;
    bool signSeen = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        out.negative = text[i] == '-';
        signSeen = true;
        ++i;
        // A blank right after a leading sign is refused, so "- 5" fails, while "5 -" passes
        // because the blanks before a trailing sign are trimmed below.
        if (i < end && IsDecimalSpace(text[i]))
            return false;
    }
    if (end > i && (text[end - 1] == '+' || text[end - 1] == '-')) {
        if (signSeen)
            return false;
        out.negative = text[end - 1] == '-';
        --end;
        while (end > i && IsDecimalSpace(text[end - 1]))
            --end;
    }
    bool anyDigit = false;
    bool inFraction = false;
    // "1,234.5" leaves "1234" and "5". The size of the groups is not checked, so "1,2,3" reads as
    // 123, and both ".5" and "5." are accepted because one digit on either side is enough.
    for (; i < end; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (inFraction)
                out.fraction += c;
            else if (!out.integer.empty() || c != '0')
                out.integer += c;
        } else if (c == ',' && !inFraction && anyDigit) {
            // a group separator between integer digits
        } else if (c == '.' && !inFraction) {
            inFraction = true;
        } else {
            return false;
        }
    }
    return anyDigit;
}

enum class DecimalParseResult { Ok, Format, Overflow };

DecimalParseResult ParseDecimal(std::string_view text, Decimal& value) noexcept {
    ParsedDecimalDigits digits;
    if (!SplitDecimalText(text, digits))
        return DecimalParseResult::Format;
    // 2^96 - 1 has 29 digits, so a longer integer part cannot fit. The test also keeps the loop
    // below within 128 bits; the exact limit is checked after it.
    if (digits.integer.size() > 29)
        return DecimalParseResult::Overflow;
    Mantissa integer = 0;
    for (char c : digits.integer)
        integer = integer * 10 + static_cast<unsigned>(c - '0');
    if (integer >= Decimal::kMantissaLimit)
        return DecimalParseResult::Overflow;
    int scale = 0;
    std::size_t used = 0;
    // Takes fraction digits while there is a place left and the integer stays below 2^96. Trailing
    // zeros count as digits, so "1.50" becomes 150 with scale 2.
    while (used < digits.fraction.size() && scale < Decimal::MaxScale) {
        const Mantissa next = integer * 10 + static_cast<unsigned>(digits.fraction[used] - '0');
        if (next >= Decimal::kMantissaLimit)
            break;
        integer = next;
        ++scale;
        ++used;
    }
    if (used < digits.fraction.size()) {
        // Round at the first digit that did not fit: half to even, ties decided by the rest.
        const int first = digits.fraction[used] - '0';
        bool sticky = false;
        for (std::size_t k = used + 1; k < digits.fraction.size(); ++k)
            sticky = sticky || digits.fraction[k] != '0';
        // For 1.5 x 10^-28 the integer is 1 and the dropped digit a lone 5, so the odd 1 goes up
        // to 2; 2.5 x 10^-28 stays at 2. Any later non-zero digit breaks the tie upwards.
        if (first > 5 || (first == 5 && (sticky || (integer & 1) != 0))) {
            ++integer;
            if (integer >= Decimal::kMantissaLimit) {
                // 2^96 itself: one place less (the dropped digit is a 6, rounded up).
                if (scale == 0)
                    return DecimalParseResult::Overflow;
                integer = RoundOffDigits(integer, 1);
                --scale;
            }
        }
    }
    // The sign is dropped for zero but the scale stays, so "-0.00" becomes 0.00.
    value = MakeDecimal(integer, digits.negative && integer != 0, scale);
    return DecimalParseResult::Ok;
}

// Digits come out lowest first and are reversed at the end. Zero needs its own case because the
// loop would produce no digit for it.
std::string DecimalMantissaDigits(Mantissa integer) {
    if (integer == 0)
        return "0";
    std::string reversed;
    while (integer != 0) {
        reversed += static_cast<char>('0' + static_cast<int>(integer % 10));
        integer /= 10;
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

// The integer part truncated towards zero, as magnitude.
Mantissa TruncatedMagnitude(const Decimal& d) noexcept {
    return d.Integer() / DecimalPowerOfTen(d.Scale());
}

// Compares a x 10^-sa with b x 10^-sb (magnitudes, both below 2^96).
int CompareDecimalMagnitudes(Mantissa a, int sa, Mantissa b, int sb) noexcept {
    // Scale the one with fewer places up; once it passes 2^96 it is larger than the other.
    bool swapped = false;
    // After the swap a has the fewer places, so only a is ever multiplied; the result is negated
    // at the end to undo the swap. For 1.5 against 1.50, 15 becomes 150 and the two are equal.
    if (sa > sb) {
        std::swap(a, b);
        std::swap(sa, sb);
        swapped = true;
    }
    int result = 0;
    for (int k = sa; k < sb; ++k) {
        a *= 10;
        // Since b is below 2^96, a is already the larger here. Stopping also keeps the next
        // multiplication from overflowing 128 bits.
        if (a >= Decimal::kMantissaLimit) {
            result = 1;
            break;
        }
    }
    if (result == 0)
        result = a < b ? -1 : a > b ? 1 : 0;
    return swapped ? -result : result;
}

} // namespace

Decimal Decimal::FromParts(Mantissa integer, bool negative, int scale) {
    if (integer >= kMantissaLimit || scale < 0 || scale > MaxScale)
        ferrox::corlib::ThrowOverflow(kDecimalOverflow);
    return MakeDecimal(integer, negative, scale);
}

Decimal Decimal::MaxValue() noexcept {
    return MakeDecimal(kMantissaLimit - 1, false, 0);
}

Decimal Decimal::MinValue() noexcept {
    return MakeDecimal(kMantissaLimit - 1, true, 0);
}

Decimal Decimal::FromInt64(std::int64_t value) noexcept {
    const bool negative = value < 0;
    // The negation is done in unsigned arithmetic, so the smallest Int64 gives 2^63 without signed
    // overflow.
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    return MakeDecimal(magnitude, negative, 0);
}

Decimal Decimal::FromUInt64(std::uint64_t value) noexcept {
    return MakeDecimal(value, false, 0);
}

Decimal Decimal::FromDouble(double value) {
    // The literal is not representable as a double and rounds to 2^96, so the test refuses exactly
    // the magnitudes from 2^96 up.
    if (!std::isfinite(value) || std::fabs(value) >= 79228162514264337593543950335.0)
        ferrox::corlib::ThrowOverflow(kDecimalOverflow);
    if (value == 0)
        return Zero();
    // 15 significant digits: d.dddddddddddddde±x.
    char buffer[40];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const std::size_t e = text.find('e');
    Mantissa integer = 0;
    // Skipping the point reads all 15 digits as one integer. For 0.1 the text is
    // 1.00000000000000e-01, which gives 10^14 with exponent -1 and so scale 15; the loop that
    // strips zeros then brings it to 1 with scale 1.
    for (char c : text.substr(0, e))
        if (c != '.')
            integer = integer * 10 + static_cast<unsigned>(c - '0');
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    // from_chars accepts a minus sign but no plus sign, which to_chars writes for exponents of
    // zero and above.
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // value = integer x 10^(exponent - 14)
    int scale = 14 - exponent;
    if (scale < 0) {
        // The exponent is at most 28 after the range test, so the factor is at most 10^14 and the
        // product stays below 10^29.
        integer *= DecimalPowerOfTen(-scale);
        scale = 0;
    } else if (scale > MaxScale) {
        // The integer has 15 digits, so dropping more than 15 leaves less than half a unit and
        // gives 0. Without that case the power of ten would overflow for tiny doubles. Dropping
        // exactly 15 can still round up: 6e-29 becomes 10^-28.
        integer = scale - MaxScale > 15 ? 0 : RoundOffDigits(integer, scale - MaxScale);
        scale = MaxScale;
    }
    while (scale > 0 && integer != 0 && integer % 10 == 0) {
        integer /= 10;
        --scale;
    }
    if (integer == 0)
        return Zero();
    if (integer >= kMantissaLimit)
        ferrox::corlib::ThrowOverflow(kDecimalOverflow);
    return MakeDecimal(integer, negative, scale);
}

Decimal Decimal::FromSingle(float value) {
    if (!std::isfinite(value))
        ferrox::corlib::ThrowOverflow(kDecimalOverflow);
    // Rounded to 7 significant digits first: a float carries no more.
    char buffer[32];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
    // Going through text matters: 0.1f widened directly would show as 0.100000001490116, while the
    // text 1.000000e-01 reads back as the double 0.1.
    double rounded = 0;
    std::from_chars(buffer, written.ptr, rounded);
    return FromDouble(rounded);
}

std::int64_t Decimal::ToInt64() const {
    const Mantissa whole = TruncatedMagnitude(*this);
    // The negative range reaches one further than the positive one. The comparison is made on the
    // 128-bit value, before any narrowing could lose bits.
    const Mantissa limit = IsNegative() ? Mantissa{1} << 63 : (Mantissa{1} << 63) - 1;
    if (whole > limit)
        ferrox::corlib::ThrowOverflow("Value was either too large or too small for an Int64.");
    // Negated as unsigned, because 2^63 has no positive Int64 to negate.
    if (IsNegative())
        return static_cast<std::int64_t>(~static_cast<std::uint64_t>(whole) + 1);
    return static_cast<std::int64_t>(whole);
}

std::int32_t Decimal::ToInt32() const {
    const Mantissa whole = TruncatedMagnitude(*this);
    const Mantissa limit = IsNegative() ? Mantissa{1} << 31 : (Mantissa{1} << 31) - 1;
    if (whole > limit)
        ferrox::corlib::ThrowOverflow("Value was either too large or too small for an Int32.");
    // Widened to 64 bits so that a magnitude of 2^31 can be negated.
    const auto magnitude = static_cast<std::int64_t>(whole);
    return static_cast<std::int32_t>(IsNegative() ? -magnitude : magnitude);
}

std::uint64_t Decimal::ToUInt64() const {
    const Mantissa whole = TruncatedMagnitude(*this);
    // The sign matters only after truncation: -0.5 gives 0, while -1 raises.
    if ((IsNegative() && whole != 0) || whole > ~std::uint64_t{0})
        ferrox::corlib::ThrowOverflow("Value was either too large or too small for a UInt64.");
    return static_cast<std::uint64_t>(whole);
}

double Decimal::ToDouble() const noexcept {
    // Reading the exact decimal text rounds once; dividing a converted integer by a power of ten
    // could round several times.
    const std::string text = Format();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

float Decimal::ToSingle() const noexcept {
    const std::string text = Format();
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

Decimal Decimal::Parse(std::string_view text) {
    Decimal value;
    switch (ParseDecimal(text, value)) {
    case DecimalParseResult::Ok:
        return value;
    case DecimalParseResult::Format:
        ferrox::corlib::ThrowFormat(kDecimalBadFormat);
    case DecimalParseResult::Overflow:
        break;
    }
    ferrox::corlib::ThrowOverflow(kDecimalOverflow);
}

Decimal Decimal::Parse(const String* text) {
    if (!text)
        ferrox::corlib::ThrowArgumentNull("s");
    return Parse(std::string_view(text->ToUtf8()));
}

bool Decimal::TryParse(std::string_view text, Decimal& value) noexcept {
    Decimal parsed;
    if (ParseDecimal(text, parsed) != DecimalParseResult::Ok) {
        // On failure the caller's value is overwritten with zero, not left as it was.
        value = Zero();
        return false;
    }
    value = parsed;
    return true;
}

std::string Decimal::Format() const {
    std::string digits = DecimalMantissaDigits(Integer());
    const auto scale = static_cast<std::size_t>(Scale());
    if (scale > 0) {
        // Pads with zeros so that at least one digit stands before the point: 5 with scale 3
        // becomes "0005" and then "0.005".
        if (digits.size() <= scale)
            digits.insert(0, scale + 1 - digits.size(), '0');
        digits.insert(digits.size() - scale, 1, '.');
    }
    if (IsNegative() && !IsZero())
        digits.insert(0, 1, '-');
    return digits;
}

ferrox::StringRef Decimal::ToString() const {
    return ferrox::NewString(Format());
}

int Decimal::Compare(const Decimal& a, const Decimal& b) noexcept {
    // Zeros are settled first because FromParts can store a zero with the sign bit set, and it
    // must equal a plain zero of whatever scale.
    const bool aZero = a.IsZero(), bZero = b.IsZero();
    if (aZero && bZero)
        return 0;
    const bool aNegative = a.IsNegative() && !aZero, bNegative = b.IsNegative() && !bZero;
    if (aNegative != bNegative)
        return aNegative ? -1 : 1;
    const int magnitude = CompareDecimalMagnitudes(a.Integer(), a.Scale(), b.Integer(), b.Scale());
    return aNegative ? -magnitude : magnitude;
}

std::int32_t Decimal::GetHashCode() const noexcept {
    if (IsZero())
        return 0;
    Mantissa integer = Integer();
    int scale = Scale();
    // Equal values may differ in scale, so trailing zeros are removed first: 1.50 and 1.5 both
    // hash as 15 with scale 1.
    while (scale > 0 && integer % 10 == 0) {
        integer /= 10;
        --scale;
    }
    const auto lo = static_cast<std::uint64_t>(integer);
    const auto hi = static_cast<std::uint64_t>(integer >> 64);
    std::uint64_t h = lo * 0x9E3779B97F4A7C15ull ^ (hi + static_cast<std::uint64_t>(scale) * 31);
    if (IsNegative())
        h = ~h;
    return static_cast<std::int32_t>(h ^ (h >> 32));
}

Decimal Decimal::Negate() const noexcept {
    Decimal d = *this;
    // Zero is returned unchanged, so negating it does not create a signed zero.
    if (!IsZero())
        d._flags ^= 0x80000000u;
    return d;
}

} // namespace System
