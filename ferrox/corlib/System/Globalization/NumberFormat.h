// Invariant-culture number formatting and parsing: "." decimal point, "," group separator,
// no dependency on the process locale (numbers in downloaded data and on the wire must read the
// same on every machine).
//
// Formats: standard strings D, X, F, N, E, P, G, R, C (with an optional precision) and custom
// strings of '0', '#', '.', ',', '%' and literals ("00", "0.0", "0%", "#,##0.##"). Doubles are
// first reduced to 15 significant digits and singles to 7, then rounded half away from zero.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ferrox::corlib {

// `width` is the value's size in bytes (hexadecimal output of negative numbers).
std::string FormatSigned(std::int64_t value, std::string_view format, int width = 8);
std::string FormatUnsigned(std::uint64_t value, std::string_view format, int width = 8);
std::string FormatDouble(double value, std::string_view format);
std::string FormatSingle(float value, std::string_view format);

enum class ParseResult { Ok, BadFormat, Overflow };

// Integers: optional surrounding white space and a leading sign, then decimal digits.
ParseResult ParseSigned(std::string_view text, std::int64_t min, std::int64_t max,
                        std::int64_t& out) noexcept;
ParseResult ParseUnsigned(std::string_view text, std::uint64_t max, std::uint64_t& out) noexcept;
// Floating point: white space, sign, digits with "," group separators, ".", exponent;
// "Infinity", "-Infinity" and "NaN". Values beyond the type's range overflow.
ParseResult ParseFloating(std::string_view text, bool single, double& out) noexcept;

} // namespace ferrox::corlib
