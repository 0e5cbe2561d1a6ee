// System.Decimal: a 96-bit unsigned integer with a sign and a power-of-ten scale (0 to 28), so
// value = (-1)^sign x integer / 10^scale. Every integer up to 28 digits and every decimal
// fraction of up to 28 places is exact, which is why untyped JSON numbers (ids and timestamps
// above 2^53) are read into it. The scale is kept as written: 1.50 stays 1.50 and prints so,
// yet compares equal to 1.5. Parsing and formatting use the invariant culture.
#pragma once

#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace System {

struct Decimal {
    // The platform's layout: flags (sign in bit 31, scale in bits 16 to 23), then the high 32
    // and the low 64 bits of the integer.
    std::uint32_t _flags = 0;
    std::uint32_t _hi = 0;
    std::uint64_t _lo = 0;

    using Mantissa = unsigned __int128;
    static constexpr int MaxScale = 28;
    // 2^96: every integer part is below it.
    static constexpr Mantissa kMantissaLimit = Mantissa{1} << 96;

    // Raises OverflowException when the integer is not below 2^96 or the scale is above 28.
    static Decimal FromParts(Mantissa integer, bool negative, int scale);
    static constexpr Decimal Zero() noexcept { return Decimal{}; }
    static Decimal MaxValue() noexcept;
    static Decimal MinValue() noexcept;

    static Decimal FromInt64(std::int64_t value) noexcept;
    static Decimal FromUInt64(std::uint64_t value) noexcept;
    // Rounded to 15 significant digits, trailing zeros dropped (0.1 gives 0.1, 1.0 gives 1);
    // OverflowException for NaN, the infinities and magnitudes of 2^96 and above; magnitudes
    // below 10^-28 give 0.
    static Decimal FromDouble(double value);
    static Decimal FromSingle(float value);

    Mantissa Integer() const noexcept { return (Mantissa{_hi} << 64) | _lo; }
    int Scale() const noexcept { return static_cast<int>((_flags >> 16) & 0xFF); }
    bool IsNegative() const noexcept { return (_flags & 0x80000000u) != 0; }
    bool IsZero() const noexcept { return _hi == 0 && _lo == 0; }

    // Truncated towards zero; OverflowException outside the target's range.
    std::int64_t ToInt64() const;
    std::int32_t ToInt32() const;
    std::uint64_t ToUInt64() const;
    // The nearest double (correctly rounded).
    double ToDouble() const noexcept;
    float ToSingle() const noexcept;

    // Invariant number text: optional white space, a sign in front or behind, digits with ','
    // group separators before the point, an optional '.' and fraction digits; no exponent.
    // Fraction digits beyond what fits are rounded half to even. FormatException
    // ("Input string was not in a correct format.") or OverflowException ("Value was either
    // too large or too small for a Decimal.").
    static Decimal Parse(std::string_view text);
    static Decimal Parse(const String* text);
    static bool TryParse(std::string_view text, Decimal& value) noexcept;

    // "-" for a negative non-zero value, the digits, and '.' followed by exactly Scale() digits.
    std::string Format() const;
    ferrox::StringRef ToString() const;

    // By value, whatever the scales: 1.5 == 1.50.
    static int Compare(const Decimal& a, const Decimal& b) noexcept;
    // Equal values hash alike.
    std::int32_t GetHashCode() const noexcept;
    Decimal Negate() const noexcept;

    friend bool operator==(const Decimal& a, const Decimal& b) noexcept {
        return Compare(a, b) == 0;
    }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept {
        return Compare(a, b) <=> 0;
    }
};
FERROX_VALUE_TYPE(Decimal);

} // namespace System
