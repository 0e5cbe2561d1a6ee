// System.Decimal: parsing, formatting, comparison and conversions, and its boxes.
#include "TestCorlib.h"

#include "ferrox/corlib/System/Decimal.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Box.h"

#include <cstdint>
#include <limits>
#include <string>

namespace TARNWICK_TEST_UNIT {

using System::Decimal;

namespace {

// Runs the body and returns the full class name of the ScriptException it raised, not the message
// text. A body that returns normally yields "nothing raised", so a missing exception shows up as a
// readable mismatch in EXPECT_EQ. Other exception types are not caught here.
std::string MessageOf(auto&& body) {
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName();
    }
    return "nothing raised";
}

// The text goes through Parse and straight back through Format, so a row fails if either side
// loses a digit or changes the number of decimal places.
TEST_F(CorlibTest, DecimalParsesAndFormatsExactly) {
    struct Case {
        const char* text;
        const char* formatted;
    };
    // Trailing zeros belong to the value ("1.50" stays "1.50"), while leading zeros, group commas,
    // a plus sign and the sign of zero are dropped. 79228162514264337593543950335 is 2^96 - 1, the
    // largest mantissa. In the last row the 29 digits starting with 92 exceed it, so one place is
    // rounded away and 27 remain; the row before starts with 12, fits, and keeps its 28.
    const Case cases[] = {
        {"0", "0"},
        {"5", "5"},
        {"-2.5", "-2.5"},
        {"1.50", "1.50"},
        {"9007199254740993", "9007199254740993"},
        {"18446744073709551617", "18446744073709551617"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"-79228162514264337593543950335", "-79228162514264337593543950335"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        {".5", "0.5"},
        {"5.", "5"},
        {"  +42  ", "42"},
        {"42-", "-42"},
        {"1,234,567.25", "1234567.25"},
        {"-0", "0"},
        {"-0.00", "0.00"},
        {"000123.4500", "123.4500"},
        // Places beyond the 28th (or beyond 96 bits) are rounded half to even.
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
        {"0.000000000000000000000000000251", "0.0000000000000000000000000003"},
        {"1.2345678901234567890123456789", "1.2345678901234567890123456789"},
        {"9.2345678901234567890123456789", "9.234567890123456789012345679"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decimal::Parse(c.text).Format(), c.formatted) << c.text;
}

TEST_F(CorlibTest, DecimalRefusesWhatIsNotANumber) {
    // Commas are refused before the first digit and after the point, though they pass between
    // integer digits. Exponents, hex, two signs and a space between sign and digits are refused as
    // well.
    const char* bad[] = {"",    " ",   "-",   ".",        "1e5", "1E+5",  "0x10", "1.2.3", "+-1",
                         "- 1", "1 2", "nan", "Infinity", ",1",  "1.5,0", "--1",  "+1+"};
    for (const char* text : bad) {
        EXPECT_EQ(MessageOf([&] { Decimal::Parse(text); }), "System.FormatException") << text;
        // Starting from 7 makes the zero check below meaningful: a failed TryParse has to
        // overwrite the output with zero, not leave it alone.
        Decimal value = Decimal::FromInt64(7);
        EXPECT_FALSE(Decimal::TryParse(text, value)) << text;
        EXPECT_TRUE(value.IsZero());
    }
    // One above the largest value. Excess integer digits cannot be rounded away as excess decimals
    // are, so this is an overflow and not a format error.
    EXPECT_EQ(MessageOf([] { Decimal::Parse("79228162514264337593543950336"); }),
              "System.OverflowException");
    EXPECT_EQ(MessageOf([] { Decimal::Parse("100000000000000000000000000000"); }),
              "System.OverflowException");
}

TEST_F(CorlibTest, DecimalComparesByValue) {
    EXPECT_EQ(Decimal::Parse("1.5"), Decimal::Parse("1.50"));
    // Values that compare equal must hash equally, so the hash may not depend on the number of
    // trailing zeros.
    EXPECT_EQ(Decimal::Parse("1.5").GetHashCode(), Decimal::Parse("1.500").GetHashCode());
    EXPECT_EQ(Decimal::Parse("0"), Decimal::Parse("-0.000"));
    EXPECT_LT(Decimal::Parse("-1"), Decimal::Parse("0.5"));
    EXPECT_LT(Decimal::Parse("-2"), Decimal::Parse("-1.99"));
    // 2^53 and 2^53 + 1 become the same double, so a comparison that went through double would
    // fail here.
    EXPECT_LT(Decimal::Parse("9007199254740992"), Decimal::Parse("9007199254740993"));
    // Both sides have the same 96-bit mantissa and differ only in their decimal places (0 against
    // 1). Comparing them needs more than 96 bits once the places are aligned.
    EXPECT_GT(Decimal::MaxValue(), Decimal::Parse("7922816251426433759354395033.5"));
    EXPECT_LT(Decimal::Parse("0.0000000000000000000000000001"), Decimal::Parse("0.001"));
    EXPECT_EQ(Decimal::Parse("-3").Negate(), Decimal::FromInt64(3));
    // Boxed decimals: value equality, hash and invariant text.
    auto a = ferrox::Box(Decimal::Parse("2.50"));
    auto b = ferrox::Box(Decimal::Parse("2.5"));
    EXPECT_TRUE(ferrox::corlib::ObjectEquals(a.Get(), b.Get()));
    EXPECT_EQ(ferrox::corlib::ObjectHashCode(a.Get()), ferrox::corlib::ObjectHashCode(b.Get()));
    // Equality ignores the trailing zero, but the text of a box still shows it.
    EXPECT_EQ(ferrox::corlib::ObjectToUtf8(a.Get()), "2.50");
    EXPECT_EQ(ferrox::ClassOf<Decimal>()->FullName(), "System.Decimal");
}

TEST_F(CorlibTest, DecimalConversions) {
    EXPECT_EQ(Decimal::Parse("9007199254740993").ToInt64(), 9007199254740993);
    EXPECT_EQ(Decimal::Parse("-9223372036854775808").ToInt64(), INT64_MIN);
    // Conversion to an integer cuts toward zero: -2.9 gives -2, not -3.
    EXPECT_EQ(Decimal::Parse("-2.9").ToInt64(), -2);
    // The fraction goes before the range check, so 2147483647.9 still fits an Int32.
    EXPECT_EQ(Decimal::Parse("2147483647.9").ToInt32(), 2147483647);
    EXPECT_EQ(Decimal::Parse("-2147483648").ToInt32(), INT32_MIN);
    EXPECT_EQ(Decimal::Parse("18446744073709551615").ToUInt64(), UINT64_MAX);
    EXPECT_EQ(MessageOf([] { Decimal::Parse("9223372036854775808").ToInt64(); }),
              "System.OverflowException");
    EXPECT_EQ(MessageOf([] { Decimal::Parse("2147483648").ToInt32(); }),
              "System.OverflowException");
    EXPECT_EQ(MessageOf([] { Decimal::Parse("-1").ToUInt64(); }), "System.OverflowException");
    EXPECT_EQ(Decimal::FromInt64(INT64_MIN).Format(), "-9223372036854775808");
    EXPECT_EQ(Decimal::FromUInt64(UINT64_MAX).Format(), "18446744073709551615");

    EXPECT_EQ(Decimal::Parse("0.1").ToDouble(), 0.1);
    EXPECT_EQ(Decimal::Parse("-2.5").ToSingle(), -2.5f);
    // 2^53 + 1 lies halfway between two doubles and goes to the even one, 2^53.
    EXPECT_EQ(Decimal::Parse("9007199254740993").ToDouble(), 9007199254740992.0);
    struct FromDoubleCase {
        double value;
        const char* formatted;
    };
    // A double is taken at fifteen significant digits: 123456789012345678 becomes
    // 123456789012346000, and a third keeps fifteen threes. What is left below the 28th place is
    // then rounded, so 1e-30 becomes 0 and 1.5e-28 becomes 2e-28.
    const FromDoubleCase fromDouble[] = {
        {0.1, "0.1"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345678.0, "123456789012346000"},
        {1e-30, "0"},
        {1.5e-28, "0.0000000000000000000000000002"},
        {0.0, "0"},
    };
    for (const auto& c : fromDouble)
        EXPECT_EQ(Decimal::FromDouble(c.value).Format(), c.formatted) << c.value;
    EXPECT_EQ(Decimal::FromSingle(0.1f).Format(), "0.1");
    EXPECT_EQ(MessageOf([] { Decimal::FromDouble(1e29); }), "System.OverflowException");
    EXPECT_EQ(MessageOf([] { Decimal::FromDouble(std::numeric_limits<double>::quiet_NaN()); }),
              "System.OverflowException");
    // The limit itself is refused as a mantissa, so the valid range ends one below it.
    EXPECT_EQ(MessageOf([] { Decimal::FromParts(Decimal::kMantissaLimit, false, 0); }),
              "System.OverflowException");
    // The arguments are mantissa, negative flag and number of decimal places: 1234 with 3 places
    // reads as 1.234.
    EXPECT_EQ(Decimal::FromParts(1234, true, 3).Format(), "-1.234");
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
