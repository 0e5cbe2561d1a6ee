// Formatting and parsing in the invariant culture, run once more under a comma-decimal locale.
#include "TestCorlib.h"

#include "TestImage.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Globalization/NumberFormat.h"
#include "ferrox/corlib/System/Guid.h"
#include "ferrox/corlib/System/Number.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/corlib/System/Text/StringBuilder.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using ferrox::ScriptException;
using ferrox::corlib::FormatDouble;
using ferrox::corlib::FormatSigned;
using ferrox::corlib::FormatSingle;

namespace {

// Converts a script string to UTF-8 so that it can be compared with plain literals and printed
// when a check fails.
std::string Utf8(const ferrox::StringRef& s) {
    return ferrox::ToUtf8(s.Get());
}

// Returns the full class name of the script exception raised by the body. "nothing raised" stands
// for a normal return, so it never matches an expected class name.
std::string ClassOfRaised(auto&& body) {
    try {
        body();
    } catch (const ScriptException& e) {
        return e.Get()->GetClass()->FullName();
    }
    return "nothing raised";
}

// One row for FormatDouble: the format text (empty for the default form), the value and the exact
// text expected.
struct FormatCase {
    const char* format;
    double value;
    const char* expected;
};

// Runs every formatting and parsing table; called under the C locale and a comma locale.
void CheckNumberTables() {
    // Rounding works on the first fifteen decimal digits and takes halves away from zero. 2.675 is
    // stored slightly below that number, but its fifteen digits are 2.67500000000000, so F2 gives
    // 2.68; 0.1 + 0.2 likewise prints as 0.3. A negative value that rounds to zero loses its sign,
    // as -0.0004 does with F3. The default form changes to an exponent at 1E+15 and at 1E-05,
    // while 0.0001 is still written out.
    const FormatCase doubles[] = {
        {"", 0.1 + 0.2, "0.3"},
        {"", 1.5, "1.5"},
        {"", -2.0, "-2"},
        {"", 1e15, "1E+15"},
        {"", 1e-5, "1E-05"},
        {"", 0.0001, "0.0001"},
        {"", 123456789.125, "123456789.125"},
        {"F1", 2.25, "2.3"},
        {"F2", 0.125, "0.13"},
        {"F2", 2.675, "2.68"},
        {"F0", 2.5, "3"},
        {"F3", -0.0004, "0.000"},
        {"F5", 3.14159265, "3.14159"},
        {"N0", 1234567.5, "1,234,568"},
        {"N2", -1234.5, "-1,234.50"},
        {"E2", 12345.0, "1.23E+004"},
        {"P0", 0.256, "26 %"},
        {"0.0", 3.14159, "3.1"},
        {"00", 7, "07"},
        {"0000", 42, "0042"},
        {"0%", 0.256, "26%"},
        {"#,##0.##", 12345.678, "12,345.68"},
        {"0.##", 2.0, "2"},
        {"R", 0.1, "0.1"},
    };
    for (const FormatCase& c : doubles)
        EXPECT_EQ(FormatDouble(c.value, c.format), c.expected) << c.format << " " << c.value;
    EXPECT_EQ(FormatSingle(0.1f, ""), "0.1");
    // A float shows seven significant digits by default, where a double shows fifteen.
    EXPECT_EQ(FormatSingle(1.0f / 3.0f, ""), "0.3333333");
    EXPECT_EQ(FormatSingle(2.25f, "F1"), "2.3");
    EXPECT_EQ(FormatDouble(std::numeric_limits<double>::infinity(), ""), "Infinity");

    // The width is the size of the integer type in bytes. It matters for negative values in hex,
    // which print as the two's complement of that size: -1 is FFFFFFFF with width 4 and FF with
    // width 1.
    struct IntCase {
        const char* format;
        std::int64_t value;
        int width;
        const char* expected;
    };
    // A precision after D or X is a minimum: D5 pads 42 to 00042, and X2 still prints all eight
    // digits of FFFFFFFF. The case of the X sets the case of the digits. A percent sign in a
    // custom format multiplies by 100, so 3 becomes 300%.
    const IntCase ints[] = {
        {"", -42, 4, "-42"},    {"D5", 42, 4, "00042"},
        {"d", 7, 4, "7"},       {"X2", 10, 4, "0A"},
        {"x", 255, 4, "ff"},    {"X", -1, 4, "FFFFFFFF"},
        {"X2", -1, 1, "FF"},    {"N0", 1234567, 4, "1,234,567"},
        {"F2", 5, 4, "5.00"},   {"00", 5, 4, "05"},
        {"000", -5, 4, "-005"}, {"0%", 3, 4, "300%"},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(FormatSigned(c.value, c.format, c.width), c.expected) << c.format;

    EXPECT_EQ(System::Int32::Parse(" -123 "), -123);
    // The two ends of the 64-bit range. The negative end has no positive counterpart in the type,
    // so parsing the digits as a signed number and negating afterwards would overflow.
    EXPECT_EQ(System::Int64::Parse("+9223372036854775807"), INT64_MAX);
    EXPECT_EQ(System::Int64::Parse("-9223372036854775808"), INT64_MIN);
    EXPECT_DOUBLE_EQ(System::Double::Parse("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(System::Double::Parse("-2.5e3"), -2500.0);
    EXPECT_DOUBLE_EQ(System::Double::Parse("1,234.5"), 1234.5);
    EXPECT_FLOAT_EQ(System::Single::Parse("0.25"), 0.25f);
    // A non-zero start shows that a failed TryParse resets the output to 0.
    std::int32_t i = 7;
    EXPECT_FALSE(System::Int32::TryParse("12a", i));
    EXPECT_EQ(i, 0);
    double d = 0;
    EXPECT_FALSE(System::Double::TryParse("1.2.3", d));
    // The word NaN counts as a number for Double, so TryParse succeeds here.
    EXPECT_TRUE(System::Double::TryParse("NaN", d));
    // The precision counts digits without the sign, so -5 with D3 takes four characters.
    EXPECT_EQ(System::Int32::ToString(-5, "D3")->ToUtf8(), "-005");

    // Text that is not an integer raises FormatException; a well-formed integer outside the type's
    // range raises OverflowException. The last two rows lie one step beyond each end of Int32.
    const struct {
        const char* text;
        const char* raised;
    } bad[] = {
        {"", "System.FormatException"},
        {"abc", "System.FormatException"},
        {"1.5", "System.FormatException"},
        {"- 1", "System.FormatException"},
        {"2147483648", "System.OverflowException"},
        {"-2147483649", "System.OverflowException"},
    };
    for (const auto& c : bad)
        EXPECT_EQ(ClassOfRaised([&] { System::Int32::Parse(c.text); }), c.raised) << c.text;
    EXPECT_EQ(ClassOfRaised([] { System::Byte::Parse("256"); }), "System.OverflowException");
    // Beyond the largest double, about 1.8e308; it raises and does not turn into infinity.
    EXPECT_EQ(ClassOfRaised([] { System::Double::Parse("1e400"); }), "System.OverflowException");
    // Surrounding blanks and letter case are ignored, but only the words true and false count.
    EXPECT_TRUE(System::Boolean::Parse(" true "));
    EXPECT_FALSE(System::Boolean::Parse("False"));
    EXPECT_EQ(ClassOfRaised([] { System::Boolean::Parse("yes"); }), "System.FormatException");
}

} // namespace

TEST_F(CorlibTest, NumbersFormatAndParseInvariantly) {
    CheckNumberTables();
}

namespace {

// The fifteen digits of `value` as the C library rounds them ("%.14e"), written the way "E14"
// writes them (a sign and at least three exponent digits).
std::string CLibraryE14(double value) {
    // The longest text has a sign, fifteen digits, a point and an exponent of up to three digits
    // with its letter and sign, about 22 characters, so 64 is ample.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14E", value);
    std::string text = buffer;
    const std::size_t e = text.find('E');
    const int exponent = std::stoi(text.substr(e + 1));
    char tail[16];
    // The C library writes at least two exponent digits, the "E14" format at least three. The sign
    // is printed separately because %03d would count it as part of the width: -5 would become -05
    // and not -005. So 1.00000000000000E+15 turns into 1.00000000000000E+015.
    std::snprintf(tail, sizeof tail, "E%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text.substr(0, e) + tail;
}

} // namespace

// Every format starts from the value's first fifteen digits; they must be the correctly rounded
// ones whichever way they are found (also for values the shortest text does not fit, halfway
// cases, powers of ten and subnormals).
TEST_F(CorlibTest, FifteenDigitsAreTheCorrectlyRoundedOnes) {
    // Hand-picked edges: both ends of the double range, subnormals, neighbours around 1e23 and
    // values whose sixteenth digit decides. 1e15 - 0.5 is exactly 999999999999999.5, a tie at
    // fifteen digits that carries through every nine to 1.00000000000000E+015.
    std::vector<double> values = {0.1,
                                  0.125,
                                  1.0 / 3.0,
                                  2.0 / 3.0,
                                  3.14159,
                                  1e23,
                                  9.999999999999999e22,
                                  123456789012345.6,
                                  999999999999999.4,
                                  9999999999999995.0,
                                  0.30000000000000004,
                                  9007199254740993.0,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  4.9406564584124654e-320,
                                  1e-300,
                                  -2.5,
                                  -1e15,
                                  1e15 - 0.5};
    // A fixed seed makes the sequence the same on every run, so a failing value can be reproduced.
    std::mt19937_64 random(63);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns spread over the whole exponent range, unlike random numbers from an
        // interval. memcpy is the defined way to read the bits as a double.
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // Some patterns are infinities or NaN, which have no digits to compare.
        if (std::isfinite(value))
            values.push_back(value);
        // At most eight digits with three decimals, up to 99999.999, so these values also have a
        // short exact-looking text. They are added even when the bit pattern above was dropped.
        values.push_back(static_cast<double>(random() % 100000000) / 1000.0); // short texts
    }
    for (double value : values) {
        // The draw of short texts can produce zero, which has no first significant digit.
        if (value == 0)
            continue;
        // ASSERT ends the test at the first mismatch, where EXPECT could report tens of thousands.
        // The C library functions used here and below follow the process locale, so this
        // comparison needs one with a decimal point.
        ASSERT_EQ(FormatDouble(value, "E14"), CLibraryE14(value)) << value;
        // "R" has to give enough digits to read back the identical double: 0.30000000000000004
        // needs seventeen, and fifteen would turn it into 0.3.
        const std::string roundTrip = FormatDouble(value, "R");
        ASSERT_EQ(std::strtod(roundTrip.c_str(), nullptr), value) << roundTrip;
    }
}

// The same tables under a locale whose decimal separator is a comma: the machine's locale must
// never leak into numbers.
TEST_F(CorlibTest, NumbersIgnoreCommaDecimalLocale) {
    // A null locale only asks for the current setting. The name is copied in the next line because
    // a later setlocale call may overwrite the returned text.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    // On failure setlocale changes nothing, so the skip has nothing to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (generate it with locale-gen)";
    CheckNumberTables();
    EXPECT_EQ(System::Strings::Format("{0:F2}", 1.5)->ToUtf8(), "1.50");
    // The locale belongs to the whole process, so it must be put back for the tests that follow.
    // The EXPECT checks above do not leave the function when they fail, so this line is still
    // reached.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(CorlibTest, CompositeFormatting) {
    using System::Strings::Format;
    // A positive width pads on the left and a negative one on the right; doubled braces stand for
    // a single one; null prints as nothing. A plain Suit value prints its number, 1, while the
    // boxed one prints its name, Hearts, since the box carries its class.
    const struct {
        std::string actual;
        const char* expected;
    } cases[] = {
        {Format("{0}-{1}", 1, "two")->ToUtf8(), "1-two"},
        {Format("{0:00}:{1:00}", 5, 7)->ToUtf8(), "05:07"},
        {Format("[{0,5}]", 42)->ToUtf8(), "[   42]"},
        {Format("[{0,-5}]", "ab")->ToUtf8(), "[ab   ]"},
        {Format("{{{0}}}", 3)->ToUtf8(), "{3}"},
        {Format("{0:F1}%", 12.345)->ToUtf8(), "12.3%"},
        {Format("{0:X2}{1:X2}", 255, 16)->ToUtf8(), "FF10"},
        {Format("{0} {1}", true, u'x')->ToUtf8(), "True x"},
        {Format("{0}", ferrox::NewString("s"))->ToUtf8(), "s"},
        {Format("{0}|{1}", nullptr, 2.5f)->ToUtf8(), "|2.5"},
        {Format("{0:0%}", 0.5)->ToUtf8(), "50%"},
        {Format("{0:N0}", 1234567)->ToUtf8(), "1,234,567"},
        {Format("{0}", corlibtest::Suit::Hearts)->ToUtf8(), "1"},
        {Format("{0}", ferrox::Box(corlibtest::Suit::Hearts))->ToUtf8(), "Hearts"},
        {Format("{0:F2}", ferrox::Box(2.5))->ToUtf8(), "2.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);

    // One argument is passed, so "{1}" points past the end; the others are broken syntax. Both
    // kinds raise the same class.
    for (const char* bad : {"{", "}", "{x}", "{0", "{0,}", "{1}"})
        EXPECT_EQ(ClassOfRaised([&] { Format(bad, 1); }), "System.FormatException") << bad;

    // The array form, with arguments already boxed. Items are chosen by index and not by their
    // position in the text, so "{1}{0:00}" puts the string first and gives "x03".
    auto args = ferrox::ArrayRef<ferrox::Ref<System::Object>>::New(2);
    args[0] = ferrox::Box(std::int32_t{3});
    args[1] = ferrox::NewString("x");
    EXPECT_EQ(System::Strings::FormatObjects(ferrox::NewString("{1}{0:00}").Get(), args)->ToUtf8(),
              "x03");
}

TEST_F(CorlibTest, FormatLettersInEitherCaseAndTwoDigitPrecisions) {
    using System::Strings::Format;
    // The letter's case carries over to the exponent sign and the hex digits, and has no effect on
    // f, n, d or p. Exponent length differs by format: e2 writes three digits (e+003), g3 writes
    // two (e+04). A precision may have a leading zero, so F02 equals F2, and F00 rounds 0.5 up to
    // 1.
    const struct {
        std::string actual;
        const char* expected;
    } cases[] = {
        {Format("{0:e2}|{0:E2}", 1234.5)->ToUtf8(), "1.23e+003|1.23E+003"},
        {Format("{0:x4}|{0:X4}", 255)->ToUtf8(), "00ff|00FF"},
        {Format("{0:f3}|{0:F02}|{0:F10}", 1.5)->ToUtf8(), "1.500|1.50|1.5000000000"},
        {Format("{0:n1}|{0:d5}|{0:g3}", 12345)->ToUtf8(), "12,345.0|12345|1.23e+04"},
        {Format("{0:F00}|{0:p0}", 0.5)->ToUtf8(), "1|50 %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

// A value whose own format formats again, as a script's ToString calling String.Format does
// while the outer text is being built.
struct Nested {
    // Number of further nested calls. It must not be negative, since the recursion stops only at
    // exactly 0.
    int depth;
    // The format text of the item is ignored; the result depends on the depth alone.
    std::string Format(std::string_view) const {
        if (depth == 0)
            return "leaf";
        // Starts a complete Format call while the caller's own call is still unfinished. Depth 2
        // gives "<2|" followed by the text for depth 1, "<1|leaf>", and a closing ">".
        return System::Strings::Format("<{0}|{1}>", depth, Nested{depth - 1})->ToUtf8();
    }
};

TEST_F(CorlibTest, FormattingWithinAFormatKeepsBothTexts) {
    // The outer text already has its "a" when the inner calls run, and "b" and the padded 7 come
    // after them. Inner calls that wrote over or cleared a shared buffer would damage one of these
    // ends.
    EXPECT_EQ(System::Strings::Format("a{0}b{1,4}", Nested{2}, 7)->ToUtf8(), "a<2|<1|leaf>>b   7");
    // A format that raises leaves the next one whole.
    EXPECT_EQ(ClassOfRaised([] { System::Strings::Format("{0}{9}", Nested{1}); }),
              "System.FormatException");
    // Follows a call that failed at "{9}" after a valid first item; text left over from it would
    // show up in front of "5-5".
    EXPECT_EQ(System::Strings::Format("{0}-{0}", 5)->ToUtf8(), "5-5");
    // A text longer than the kept buffer, then a short one.
    const std::string longText(10000, 'z');
    EXPECT_EQ(System::Strings::Format("{0}!", longText)->ToUtf8(), longText + "!");
    EXPECT_EQ(System::Strings::Format("[{0}]", "s")->ToUtf8(), "[s]");
}

// The invariant case pairs reach past Latin-1: Latin Extended, Greek (final sigma upper-cases to
// sigma), Cyrillic, Armenian and the full-width forms; signs and letters without a pair stay.
TEST_F(CorlibTest, CaseMappingOfTheLetterBlocks) {
    using namespace System::Strings;
    struct Case {
        const char16_t* text;
        const char16_t* upper;
        const char16_t* lower;
    };
    // Columns are input, upper case and lower case. The multiplication and division signs and the
    // sharp s stay as they are, while U+00FF upper-cases to U+0178, outside Latin-1. The mapping
    // goes letter by letter and does not always reverse: final sigma becomes capital sigma, yet
    // stays final sigma when lower-cased.
    const Case cases[] = {
        {u"agents", u"AGENTS", u"agents"},
        {u"caf\u00e9 \u00d7\u00f7 \u00df\u00ff", u"CAF\u00c9 \u00d7\u00f7 \u00df\u0178",
         u"caf\u00e9 \u00d7\u00f7 \u00df\u00ff"},
        {u"\u0141\u00f3d\u017a", u"\u0141\u00d3D\u0179", u"\u0142\u00f3d\u017a"},
        {u"\u03bf\u03b4\u03cc\u03c2", u"\u039f\u0394\u038c\u03a3", u"\u03bf\u03b4\u03cc\u03c2"},
        {u"\u0443\u0447\u0430\u0441\u0442\u043d\u0438\u043a\u0438 \u0451\u0436",
         u"\u0423\u0427\u0410\u0421\u0422\u041d\u0418\u041a\u0418 \u0401\u0416",
         u"\u0443\u0447\u0430\u0441\u0442\u043d\u0438\u043a\u0438 \u0451\u0436"},
        {u"\u0561\u0532", u"\u0531\u0532", u"\u0561\u0562"},
        {u"\uff41\uff3a 7_", u"\uff21\uff3a 7_", u"\uff41\uff5a 7_"},
    };
    for (const Case& c : cases) {
        const ferrox::StringRef text = ferrox::NewStringUtf16(c.text);
        EXPECT_EQ(Utf8(ToUpperInvariant(text.Get())), Utf8(ferrox::NewStringUtf16(c.upper)));
        EXPECT_EQ(Utf8(ToLowerInvariant(text.Get())), Utf8(ferrox::NewStringUtf16(c.lower)));
    }
    EXPECT_TRUE(System::CharInfo::IsUpper(0x416));
    EXPECT_TRUE(System::CharInfo::IsLower(0x3c2));
    // U+00D7, the multiplication sign, sits in the middle of the Latin-1 capitals, so a plain
    // range test would take it for a letter.
    EXPECT_FALSE(System::CharInfo::IsUpper(0xd7));
}

TEST_F(CorlibTest, StringOperations) {
    using namespace System::Strings;
    auto s = ferrox::NewString("  Hello, World  ");
    auto trimmed = Trim(s.Get());
    EXPECT_EQ(Utf8(trimmed), "Hello, World");
    EXPECT_EQ(Utf8(ToUpperInvariant(trimmed.Get())), "HELLO, WORLD");
    // The arguments are start and length, not start and end.
    EXPECT_EQ(Utf8(Substring(trimmed.Get(), 7, 5)), "World");
    EXPECT_EQ(IndexOf(trimmed.Get(), ferrox::NewString("o").Get()), 4);
    EXPECT_EQ(LastIndexOf(trimmed.Get(), u'o'), 8);
    EXPECT_EQ(
        Utf8(Replace(trimmed.Get(), ferrox::NewString("l").Get(), ferrox::NewString("L").Get())),
        "HeLLo, WorLd");
    // An empty piece between two separators is kept, which gives four parts; the extra true
    // argument further down drops it and gives three.
    auto parts = Split(ferrox::NewString("a,b,,c").Get(), u",");
    // ASSERT, because the index 3 read next exists only when the length is right.
    ASSERT_EQ(parts.Length(), 4);
    EXPECT_EQ(Utf8(parts[3]), "c");
    EXPECT_EQ(Split(ferrox::NewString("a,b,,c").Get(), u",", true).Length(), 3);
    EXPECT_EQ(Utf8(Join(ferrox::NewString("+").Get(), parts)), "a+b++c");
    EXPECT_EQ(Utf8(PadLeft(ferrox::NewString("7").Get(), 3, u'0')), "007");
    EXPECT_TRUE(StartsWith(trimmed.Get(), ferrox::NewString("Hell").Get()));
    EXPECT_TRUE(EqualsIgnoreCase(ferrox::NewString("abc").Get(), ferrox::NewString("ABC").Get()));
    EXPECT_TRUE(IsNullOrEmpty(nullptr));
    EXPECT_TRUE(IsNullOrWhiteSpace(ferrox::NewString(" \t").Get()));
    // The string has 12 characters and 10 + 5 asks for 15. The length is not cut down to fit; the
    // call raises.
    EXPECT_EQ(ClassOfRaised([&] { Substring(trimmed.Get(), 10, 5); }),
              "System.ArgumentOutOfRangeException");
}

TEST_F(CorlibTest, StringBuilderAppendsAndEdits) {
    auto sb = System::Text::StringBuilder::New("ab");
    // The calls return the builder, so they chain: "ab", then 12, "!", 1.5 and "[03]" give
    // "ab12!1.5[03]".
    sb->Append(std::int32_t{12})->Append(u'!')->Append(1.5)->AppendFormat("[{0:00}]", 3);
    EXPECT_EQ(Utf8(sb->ToString()), "ab12!1.5[03]");
    // Edits apply in order: after the insert the text starts with ">ab", so removing two
    // characters at index 1 takes out "ab".
    sb->Insert(0, ferrox::NewString(">").Get())->Remove(1, 2);
    EXPECT_EQ(Utf8(sb->ToString()), ">12!1.5[03]");
    sb->set_Length(3);
    EXPECT_EQ(Utf8(sb->ToString()), ">12");
    sb->Append("é");
    // Length counts UTF-16 units: the accented letter is two bytes in UTF-8 but adds only one to
    // the three characters left by set_Length.
    EXPECT_EQ(sb->get_Length(), 4);
    EXPECT_EQ(ClassOfRaised([&] { sb->Remove(3, 5); }), "System.ArgumentOutOfRangeException");
}

TEST_F(CorlibTest, DateTimeFormatsParsesAndKeepsKindInBinaryForm) {
    using System::DateTime;
    using System::DateTimeKind;
    const DateTime d = DateTime::Create(2024, 2, 29, 13, 5, 9, 42, DateTimeKind::Utc);
    // A tick is 100 nanoseconds, so the 42 milliseconds are the final 420000 of this number and
    // the ".0420000" in the "o" text below.
    EXPECT_EQ(d.Ticks(), 638448087090420000);
    EXPECT_EQ(d.Format("yyyy-MM-dd HH:mm:ss"), "2024-02-29 13:05:09");
    EXPECT_EQ(d.Format("yyyyMMddHHmmss"), "20240229130509");
    // The standard formats are the invariant ones, month first and a 24-hour clock; an empty
    // format means date and time together.
    EXPECT_EQ(d.Format("d"), "02/29/2024");
    EXPECT_EQ(d.Format("t"), "13:05");
    EXPECT_EQ(d.Format(""), "02/29/2024 13:05:09");
    EXPECT_EQ(d.Format("o"), "2024-02-29T13:05:09.0420000Z");
    EXPECT_EQ(d.Format("ddd, dd MMM yyyy hh:mm tt"), "Thu, 29 Feb 2024 01:05 PM");
    EXPECT_EQ(d.GetDayOfWeek(), System::DayOfWeek::Thursday);
    EXPECT_EQ(System::Strings::Format("{0:yyyy-MM-dd}", d)->ToUtf8(), "2024-02-29");

    // Binary form: ticks with the kind in the top two bits.
    EXPECT_EQ(static_cast<std::uint64_t>(d.ToBinary()),
              static_cast<std::uint64_t>(d.Ticks()) | 0x4000000000000000ull);
    const DateTime back = DateTime::FromBinary(d.ToBinary());
    EXPECT_EQ(back.Ticks(), d.Ticks());
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    const DateTime local = d.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // The kind is 2 for Local, against 1 for Utc above. Only the kind bits are checked, since the
    // other bits depend on the time zone of the machine.
    EXPECT_EQ(static_cast<std::uint64_t>(local.ToBinary()) >> 62, 2u);
    // Going to local time, through the binary form and back to UTC must return the same instant in
    // whatever zone the test runs.
    EXPECT_EQ(DateTime::FromBinary(local.ToBinary()).ToUniversalTime().Ticks(), d.Ticks());
    const DateTime unspecified = DateTime::FromTicks(5);
    // An unspecified kind is 0 in the top bits, so the binary form is just the ticks.
    EXPECT_EQ(unspecified.ToBinary(), 5);

    const DateTime parsed =
        DateTime::ParseExact("2024-02-29 13:05:09", "yyyy-MM-dd HH:mm:ss", DateTimeKind::Utc);
    // The text has no milliseconds, so the parsed value is earlier than d by exactly 42 of them.
    EXPECT_EQ(parsed.Ticks(), d.Ticks() - 42 * System::TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(DateTime::Parse("2024-02-29T13:05:09.042Z").ToUniversalTime().Ticks(), d.Ticks());
    EXPECT_EQ(DateTime::Parse("2024-02-29").Day(), 29);
    // 2023 is not a leap year. A date that does not exist is a format error when it comes from
    // text, but an argument error when it comes as numbers, as month 13 does below.
    EXPECT_EQ(ClassOfRaised([] { DateTime::Parse("2023-02-29"); }), "System.FormatException");
    EXPECT_EQ(ClassOfRaised([] { DateTime::Create(2023, 13, 1); }),
              "System.ArgumentOutOfRangeException");

    // 2025 has no 29 February, so the day is reduced to the last one of the month and does not run
    // on into March.
    EXPECT_EQ(d.AddMonths(12).Format("yyyy-MM-dd"), "2025-02-28");
    // Half days count: 29 February 13:05 plus 36 hours is 2 March 01:05.
    EXPECT_EQ(d.AddDays(1.5).Format("MM-dd HH"), "03-02 01");
    EXPECT_EQ((d - DateTime::Create(2024, 2, 28, 13, 5, 9, 42)).TotalDays(), 1.0);
    EXPECT_EQ(DateTime::Create(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);

    // 90061.5 = 86400 + 3600 + 60 + 1.5, that is one day, one hour, one minute and 1.5 seconds.
    // The default text shows the day and seven decimals; the custom one prints only the parts it
    // names, and its colons must be escaped.
    const System::TimeSpan span = System::TimeSpan::FromSeconds(90061.5);
    EXPECT_EQ(span.Format(), "1.01:01:01.5000000");
    EXPECT_EQ(span.Format("hh\\:mm\\:ss"), "01:01:01");
    EXPECT_EQ(System::TimeSpan::Parse("01:02:03").TotalSeconds(), 3723.0);
}

TEST_F(CorlibTest, GuidRoundTripsItsTextForms) {
    // Braces are accepted on input and left out of the default output; "N" drops the hyphens too.
    const System::Guid g = System::Guid::Parse("{0f8fad5b-d9cb-469f-a165-70867728950e}");
    EXPECT_EQ(g.Format(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(g.Format("N"), "0f8fad5bd9cb469fa16570867728950e");
    std::uint8_t bytes[16];
    g.ToByteArray(bytes);
    // The first group, 0f8fad5b, is stored with its low byte first, so byte 0 is 5b and byte 3 is
    // 0f. The bytes therefore do not follow the order of the text.
    EXPECT_EQ(bytes[0], 0x5b);
    EXPECT_EQ(bytes[3], 0x0f);
    EXPECT_TRUE(System::Guid::FromBytes(bytes) == g);
    const System::Guid fresh = System::Guid::NewGuid();
    // Index 14 is the first digit of the third group (8 + 1 + 4 + 1 characters come before it),
    // which holds the version; 4 marks a random GUID.
    EXPECT_EQ(fresh.Format()[14], '4');
    EXPECT_FALSE(fresh == System::Guid::NewGuid());
    EXPECT_EQ(ClassOfRaised([] { System::Guid::Parse("xyz"); }), "System.FormatException");
}

TEST_F(CorlibTest, EnumNamesAndValues) {
    using corlibtest::Suit;
    EXPECT_EQ(ferrox::corlib::EnumName(Suit::Spades), "Spades");
    // A value without a name prints as its number and does not raise.
    EXPECT_EQ(ferrox::corlib::EnumName(static_cast<Suit>(9)), "9");
    // The second argument asks for case to be ignored. Without it, "hearts" is refused below,
    // while numeric text such as "2" is accepted in place of a name.
    EXPECT_EQ(ferrox::corlib::EnumParse<Suit>("hearts", true), Suit::Hearts);
    EXPECT_EQ(ferrox::corlib::EnumParse<Suit>("2"), Suit::Spades);
    EXPECT_EQ(ClassOfRaised([] { ferrox::corlib::EnumParse<Suit>("hearts"); }),
              "System.ArgumentException");
    const auto* flags =
        ferrox::ClassFromName(ferrox::CorlibImage(), "System.Reflection", "BindingFlags");
    // A flags value is split into its names, joined with a comma and a blank: 4 is Instance and 16
    // is Public. Parsing goes the other way and combines the bits: Public 16 and Static 8 give 24,
    // whatever the order of the names.
    EXPECT_EQ(ferrox::corlib::EnumName(flags, 4 | 16), "Instance, Public");
    EXPECT_EQ(ferrox::corlib::EnumParse(flags, "Public, Static"), 24);
}

} // namespace TARNWICK_TEST_UNIT
