/*
 * Checks the number, boolean and string helpers and CompositeFormat against exact texts, values
 * and error kinds. CheckParseAndFormat holds the parsing and formatting checks and is run twice,
 * once under the current C locale and once under one with a decimal comma, because the results
 * must not depend on it. The other tests cover ordering, including NaN and the infinities, and
 * string operations with null, empty and non-ASCII input. U8 and S convert between script strings
 * and plain C++ text for all of them.
 */
#include "PlexaTestRuntime.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/CompositeFormat.h"
#include "Foundation/Plexa/Limits/PlexaNumbers.h"
#include "Foundation/Plexa/Limits/PlexaString.h"
#include "ferrox/runtime/Exception.h"

#include <clocale>
#include <cmath>
#include <string>

namespace Vorn::Plexa::Tests {
namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace Vorn::Plexa::Limits;
using LimitsTest = PlexaTest;

std::string U8(const ferrox::StringRef& s) {
    return ferrox::ToUtf8(s.Get());
}
// The result owns the string while callers pass on the raw pointer from Get(). Used inline, the
// temporary lasts to the end of the full expression, which covers the call; a pointer stored past
// that point would have no such owner.
ferrox::StringRef S(const char* s) {
    return ferrox::NewString(s);
}

void CheckParseAndFormat() {
    EXPECT_EQ(PlexaInteger::Parse(S(" -12").Get()), -12);
    EXPECT_EQ(PlexaInteger::Parse(S("+7 ").Get()), 7);
    EXPECT_EQ(PlexaInteger::Parse(S("-2147483648").Get()), INT32_MIN);
    EXPECT_EQ(PlexaLong::Parse(S("9223372036854775807").Get()), INT64_MAX);
    // The comma is read as a group separator and the point as the decimal mark, also when the C
    // locale has them the other way round.
    EXPECT_DOUBLE_EQ(PlexaDouble::Parse(S("1,234.5").Get()), 1234.5);
    EXPECT_FLOAT_EQ(PlexaFloat::Parse(S("2.5e3").Get()), 2500.0f);
    EXPECT_TRUE(PlexaBoolean::Parse(S(" tRuE ").Get()));
    const struct {
        const char* text;
        const char* message;
    } bad[] = {{"2147483648", "Value was either too large or too small for the type."},
               {"12a", "Input string was not in a correct format."},
               {"", "Input string was not in a correct format."},
               {"1.5", "Input string was not in a correct format."}};
    // Too large and malformed are told apart by message: 2147483648 is one past the largest int,
    // while "1.5" and the empty text are not integers at all. ADD_FAILURE is reached just when
    // Parse returns without raising.
    for (const auto& b : bad) {
        try {
            PlexaInteger::Parse(S(b.text).Get());
            ADD_FAILURE() << b.text;
        } catch (const ferrox::ScriptException& e) {
            EXPECT_EQ(ferrox::ExceptionMessage(e.Get()), b.message) << b.text;
        }
    }
    EXPECT_THROW(PlexaByte::Parse(S("256").Get()), ferrox::ScriptException);
    // 1e39 is a valid double, so this fails at the narrowing to single, not at the reading of the
    // digits.
    EXPECT_THROW(PlexaFloat::Parse(S("1e39").Get()), ferrox::ScriptException);
    // Texts that round to the largest single read as it; one past the rounding half overflows.
    for (const char* top : {"3.40282347e38", "-3.40282347E+38", "3.4028235e38"})
        EXPECT_EQ(std::fabs(PlexaFloat::Parse(S(top).Get())), PlexaFloat::GetMaxValue()) << top;
    // The largest single is about 3.40282347e38 and values up to about 3.40282357e38 still round
    // to it, so 3.4028235e38 above passes and this one does not.
    EXPECT_THROW(PlexaFloat::Parse(S("3.4028236e38").Get()), ferrox::ScriptException);
    // Beyond the double's own range the reader reports "out of range" for both directions:
    // too large is the overflow error, too small reads as zero.
    for (const char* huge : {"1e400", "-1e400", "123456e305", "0.001e312"}) {
        EXPECT_THROW(PlexaDouble::Parse(S(huge).Get()), ferrox::ScriptException) << huge;
        EXPECT_THROW(PlexaFloat::Parse(S(huge).Get()), ferrox::ScriptException) << huge;
    }
    // The exponent alone doesn't decide: 12345e-333 is 1.2345e-329, below the smallest double of
    // about 4.9e-324. A negative zero equals 0.0, so the sign of the result is not checked.
    for (const char* tiny : {"1e-400", "-0.0001e-330", "12345e-333"})
        EXPECT_EQ(PlexaDouble::Parse(S(tiny).Get()), 0.0) << tiny;

    // Singles are written with up to 7 significant digits and doubles with up to 15, which is why
    // 1.0 / 3.0 ends after fifteen threes. Exponent form starts below 0.0001 and, for a single,
    // once the number needs more digits than that: 100000000.0f becomes 1E+08.
    const struct {
        ferrox::StringRef got;
        const char* want;
    } formats[] = {
        {PlexaString::ValueOf(0.1f), "0.1"},
        {PlexaString::ValueOf(100000000.0f), "1E+08"},
        {PlexaString::ValueOf(0.5), "0.5"},
        {PlexaString::ValueOf(true), "True"},
        {PlexaString::ValueOf(0.0001), "0.0001"},
        {PlexaString::ValueOf(0.00001), "1E-05"},
        {PlexaString::ValueOf(0.0f), "0"},
        {PlexaString::ValueOf(-1234567.0), "-1234567"},
        {PlexaString::ValueOf(std::int64_t{-42}), "-42"},
        {PlexaString::ValueOf(1.0 / 3.0), "0.333333333333333"},
        {PlexaString::ValueOf(static_cast<double>(NAN)), "NaN"},
    };
    for (const auto& f : formats)
        EXPECT_EQ(U8(f.got), f.want);
    // The double nearest to 1.005 lies slightly below it, so rounding its exact binary value would
    // give 1.00; the expected 1.01 comes from rounding the decimal digits. A positive width pads
    // on the left, a negative one on the right, and doubled braces stand for single ones.
    EXPECT_EQ(CompositeFormat("{0:F2}|{1,5}|{1,-5}|{2:X2}|{{x}}", {1.005, 42, 10}),
              "1.01|   42|42   |0A|{x}");
    // Hexadecimal of a negative integer has the digits of its own width; arrays write their
    // type name; alignment counts characters, not bytes.
    const FormatArgs widths{std::int32_t{-1}, std::int64_t{-1}, std::int8_t{-2},
                            std::uint16_t{0xab}};
    EXPECT_EQ(CompositeFormat("{0:X}|{1:X}|{2:x}|{3:X4}", widths),
              "FFFFFFFF|FFFFFFFFFFFFFFFF|fe|00AB");
    // The accented letter takes two bytes but is one character, so a width of 3 adds two spaces.
    EXPECT_EQ(CompositeFormat("{0}|{1,3}|", {ByteArray{1, 2}, "\xc3\xa9"}),
              "System.Byte[]|  \xc3\xa9|");
    // Integer-only formats are refused for floating-point values.
    for (const char* bad : {"{0:X}", "{0:d2}"})
        EXPECT_THROW(CompositeFormat(bad, {1.5}), ferrox::ScriptException) << bad;
    // 0.25 is exact in binary and sits halfway between 0.2 and 0.3; the half goes away from zero,
    // where rounding to even would give 0.2.
    EXPECT_EQ(CompositeFormat("{0:E2}|{1:F1}|{1}", {1.5, 0.25f}), "1.50E+000|0.3|0.25");
}

TEST_F(LimitsTest, ParseAndFormatInvariant) {
    CheckParseAndFormat();
}

TEST_F(LimitsTest, ParseAndFormatUnderCommaDecimalLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The text returned by setlocale may be overwritten by the next call to it, so it is copied
    // before the locale changes.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no comma-decimal locale installed";
    CheckParseAndFormat();
    // The locale belongs to the whole process, so leaving it changed would carry over into tests
    // that run later.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(LimitsTest, RangesAndComparisons) {
    EXPECT_LT(PlexaFloat::GetMinValue(), 0);
    EXPECT_EQ(PlexaByte::GetMaxValue(), 255);
    EXPECT_EQ(PlexaInteger::CompareTo(5, 7), -1);
    EXPECT_EQ(PlexaInteger::CompareTo(7, 5), 1);
    // NaN orders below numbers and equal to itself, unlike the built-in operators, which gives
    // sorting a consistent order.
    EXPECT_EQ(PlexaDouble::CompareTo(NAN, 1.0), -1);
    EXPECT_EQ(PlexaDouble::CompareTo(NAN, NAN), 0);
    EXPECT_EQ(PlexaBoolean::CompareTo(false, true), -1);
}

TEST_F(LimitsTest, StringFunctions) {
    // Order goes by character code, so "B" (66) comes before "a" (97), where a dictionary order
    // would put "a" first.
    EXPECT_LT(PlexaString::CompareTo(S("B").Get(), S("a").Get()), 0);
    EXPECT_LT(PlexaString::CompareTo(nullptr, S("").Get()), 0);
    // Two nulls are not equal here, although CompareTo accepts null and puts it before the empty
    // string.
    EXPECT_FALSE(PlexaString::Equals(nullptr, nullptr));
    EXPECT_TRUE(PlexaString::Equals(S("x").Get(), S("x").Get()));
    // Empty pieces are kept, also after a trailing separator, and an empty text gives one empty
    // piece instead of none.
    const struct {
        const char* text;
        const char* sep;
        std::vector<std::string> pieces;
    } splits[] = {{"a,,b", ",", {"a", "", "b"}}, {"", ",", {""}}, {"a--b--", "--", {"a", "b", ""}}};
    for (const auto& c : splits) {
        std::vector<std::string> got;
        const auto pieces = PlexaString::Split(S(c.text).Get(), S(c.sep).Get());
        for (auto& p : *pieces)
            got.push_back(U8(p));
        EXPECT_EQ(got, c.pieces) << c.text;
    }
    // Matches are taken from the left and don't overlap: the first two letters become "b" and the
    // third stays.
    EXPECT_EQ(U8(PlexaString::Replace(S("aaa").Get(), S("aa").Get(), S("b").Get())), "ba");
    EXPECT_THROW(PlexaString::Replace(S("a").Get(), S("").Get(), S("b").Get()),
                 ferrox::ScriptException);
    EXPECT_EQ(U8(PlexaString::Substring(S("hello").Get(), 1, 3)), "ell");
    // The arguments are start and length, so 3 and 3 would need six characters of a five-letter
    // text.
    EXPECT_THROW(PlexaString::Substring(S("hello").Get(), 3, 3), ferrox::ScriptException);
    EXPECT_EQ(U8(PlexaString::Remove(S("hello").Get(), 1, 3)), "ho");
    EXPECT_EQ(U8(PlexaString::Concat(nullptr, S("x").Get())), "x");
    EXPECT_EQ(PlexaString::IndexOf(S("abcabc").Get(), S("ca").Get()), 2);
    EXPECT_TRUE(PlexaString::StartWith(S("Package.A").Get(), S("Package").Get()));
    EXPECT_EQ(U8(PlexaString::ToUpper(S("aZ1").Get())), "AZ1");
    EXPECT_EQ(PlexaString::GetLength(S("abc").Get()), 3);
    EXPECT_THROW(PlexaString::GetLength(nullptr), ferrox::ScriptException);
    EXPECT_EQ(U8(PlexaString::Format(S("{0}-{1}").Get(), {"a", 2})), "a-2");
    // An index beyond the values and a malformed placeholder are format errors.
    for (const char* bad : {"{2}", "{", "{0", "}", "{x}", "{0,}", "{-1}"})
        try {
            PlexaString::Format(S(bad).Get(), {1});
            ADD_FAILURE() << bad;
        } catch (const ferrox::ScriptException& e) {
            // The class is checked as well, so an error of another kind, such as an index error,
            // doesn't pass for a format error.
            EXPECT_EQ(std::string(e.Get()->GetClass()->name), "FormatException") << bad;
        }
}

// Case mapping follows the game's one rule beyond ASCII too; the floating types' infinities
// compare and print as such.
TEST_F(LimitsTest, CaseMappingAndInfinities) {
    // The third row guards the exceptions to the fixed distance of 32 between Latin-1 cases. The
    // sharp s has no single capital and stays as it is, and the multiplication sign lies among the
    // capitals but is no letter; shifting it would give the division sign.
    const struct {
        const char* text;
        const char* lower;
        const char* upper;
    } cases[] = {
        {"aZ1", "az1", "AZ1"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89"},
        {"\xc3\x80\xc3\x9f\xc3\x97", "\xc3\xa0\xc3\x9f\xc3\x97", "\xc3\x80\xc3\x9f\xc3\x97"},
        {"", "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(U8(PlexaString::ToLower(S(c.text).Get())), c.lower) << c.text;
        EXPECT_EQ(U8(PlexaString::ToUpper(S(c.text).Get())), c.upper) << c.text;
    }
    EXPECT_THROW(PlexaString::ToUpper(nullptr), ferrox::ScriptException);
    EXPECT_THROW(PlexaString::ToLower(nullptr), ferrox::ScriptException);

    // Infinity minus infinity is NaN, so a comparison built on the difference would fail here.
    EXPECT_EQ(PlexaDouble::CompareTo(INFINITY, INFINITY), 0);
    EXPECT_EQ(PlexaFloat::CompareTo(-INFINITY, -INFINITY), 0);
    EXPECT_EQ(PlexaFloat::CompareTo(NAN, -INFINITY), -1);
    // GetMinValue is the lowest finite value, which still lies above negative infinity.
    EXPECT_EQ(PlexaDouble::CompareTo(PlexaDouble::GetMinValue(), -INFINITY), 1);
    EXPECT_EQ(U8(PlexaString::ValueOf(static_cast<float>(INFINITY))), "Infinity");
    EXPECT_EQ(U8(PlexaString::ValueOf(-static_cast<double>(INFINITY))), "-Infinity");
    EXPECT_EQ(U8(PlexaString::ValueOf(static_cast<float>(NAN))), "NaN");
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Plexa::Tests
