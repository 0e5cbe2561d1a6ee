// The small utilities: the bracket extraction and the flag set.
#include "ClientKit/Timer/FlagSet.h"
#include "ClientKit/Timer/StringUtils.h"
#include "ferrox/runtime/String.h"

#include <gtest/gtest.h>

namespace Vorn::ClientKit::Common {
namespace TARNWICK_TEST_UNIT {

// The result runs from the first opening bracket to the last ending one: in "a[b]c]d" these stand
// at 1 and 5, leaving "b]c". A missing or reversed pair gives an empty string, not an exception.
// With "|" as both brackets, first and last are the same position, so nothing lies between.
TEST(StringUtilsTest, ExtractsBetweenTheFirstOpeningAndTheLastEndingBracket) {
    struct Case {
        const char* text;
        const char* open;
        const char* end;
        const char* expected;
    };
    const Case cases[] = {
        {"a[b]c", "[", "]", "b"},
        {"a[b]c]d", "[", "]", "b]c"},
        {"abc", "[", "]", ""},
        {"a[bc", "[", "]", ""},
        {"a]b[c", "[", "]", ""},
        {"a|b", "|", "|", ""},
        {"x<<inner>>y", "<<", ">>", "<inner"}, // one character after the opening bracket
    };
    for (const Case& c : cases) {
        auto result = StringUtils::ExtractSubtringInBrackets(ferrox::NewString(c.text).Get(),
                                                             ferrox::NewString(c.open).Get(),
                                                             ferrox::NewString(c.end).Get());
        EXPECT_EQ(result->ToUtf8(), c.expected) << c.text;
    }
}

enum class Bits : std::int32_t { None = 0, A = 1, B = 2, C = 4 };
FERROX_ENUM(Bits);
// A 64-bit underlying type, used to provoke the conversion failure tested below.
enum class WideBits : std::int64_t { A = 1 };
FERROX_ENUM(WideBits);

// Has asks for all bits of its argument: 5 (A and C) passes, 3 (A and B) fails because B is down,
// and None passes even on an empty set.
TEST(FlagSetTest, SetResetToggleAndHas) {
    auto flags = FlagSet<Bits>::New();
    EXPECT_TRUE(flags->Has(Bits::None));
    flags->Set(Bits::A);
    flags->Set(Bits::C, true);
    EXPECT_EQ(flags->iFlags, 5);
    EXPECT_TRUE(flags->Has(static_cast<Bits>(5)));
    EXPECT_FALSE(flags->Has(static_cast<Bits>(3)));
    flags->Set(Bits::A, false);
    EXPECT_EQ(flags->iFlags, 4);
    auto other = FlagSet<Bits>::New(Bits::C);
    other->Reset(Bits::A);
    EXPECT_EQ(other->iFlags, flags->iFlags);
    // From 4, toggling 3 gives 7, and toggling it again returns to 4.
    flags->Toggle(static_cast<Bits>(3));
    flags->Toggle(static_cast<Bits>(3));
    EXPECT_EQ(flags->iFlags, 4);
    EXPECT_EQ(FlagSet<Bits>::New(6)->Get(), static_cast<Bits>(6));
}

TEST(FlagSetTest, AnEnumerationNotOf32BitValuesFailsAtTheFirstConversion) {
    // Creating the set succeeds; the width matters only once a value is converted.
    auto flags = FlagSet<WideBits>::New();
    EXPECT_THROW(flags->Set(WideBits::A), ferrox::ScriptException);
    EXPECT_THROW(flags->Get(), ferrox::ScriptException);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ClientKit::Common
