/*
 * Checks the small helpers of the Plexa library: string joining and abbreviation, enum parsing,
 * dictionary packing, list filling, flags, array copying and value holders. Each test builds its
 * own ferrox objects, calls the helper and compares the outcome as plain C++ values, with S and U8
 * converting strings in and out. Failures are tested through ErrorOf, which turns a script
 * exception into text, so a test can match the whole message or only the class name in front of
 * it.
 */
#include "PlexaTestRuntime.h"

#include "Foundation/Plexa/Arrays.h"
#include "Foundation/Plexa/Enums.h"
#include "Foundation/Plexa/Flags.h"
#include "Foundation/Plexa/LangUtils.h"
#include "Foundation/Plexa/MarkerAttributes.h"
#include "Foundation/Plexa/ValueHolders.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Plexa::Tests {
namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using StrRef = ferrox::StringRef;
using Collections::Generic::LinqDictionary;
using Collections::Generic::LinqList;

StrRef S(const char* s) {
    return ferrox::NewString(s);
}
std::string U8(const StrRef& s) {
    return ferrox::ToUtf8(s.Get());
}

// Runs the callable and gives "<full class name>:<message>" for a script exception. If nothing is
// thrown the result names no class, so a test that expects an error fails on the comparison. Other
// C++ exceptions are not caught here.
template <class F> std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ":" + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

class UtilityTest : public PlexaTest {};

TEST_F(UtilityTest, JoinToString) {
    auto ab = LinqList<StrRef>::Of({S("a"), S("b")});
    const auto id = [](const StrRef& s) { return s; };
    EXPECT_EQ(U8(LangUtils::JoinToString(ab)), "a,b");
    EXPECT_EQ(U8(LangUtils::JoinToString(ab, id, ", ")), "a, b");
    EXPECT_EQ(U8(LangUtils::JoinToString(ab, id, "")), "ab");
    EXPECT_EQ(U8(LangUtils::JoinToString(LinqList<StrRef>::New(), id, ";")), "");
    auto ints = LinqList<std::int32_t>::Of({1, 2});
    // The converter runs on each element before joining: 1 and 2 become "10" and "20", with the
    // default comma between them.
    EXPECT_EQ(U8(LangUtils::JoinToString(
                  ints, [](std::int32_t v) { return ferrox::NewString(std::to_string(v * 10)); })),
              "10,20");
    // 29 is the length of "System.ArgumentNullException:" with its colon. The colon pins the end
    // of the class name, while the message after it stays free to change.
    EXPECT_EQ(
        ErrorOf([] { LangUtils::JoinToString(ferrox::Ref<LinqList<StrRef>>()); }).substr(0, 29),
        "System.ArgumentNullException:");
}

TEST_F(UtilityTest, StringHelpers) {
    // Both the space and the underscore start a new word, hence three letters.
    EXPECT_EQ(U8(LangUtils::AsAbbreviature(S("agent power_level").Get())), "apl");
    EXPECT_EQ(U8(LangUtils::AsAbbreviature(nullptr)), "");
    // The third row shows that the result runs past an inner ')' to the outer one; the second,
    // that a ')' standing before the '(' encloses nothing.
    const struct {
        const char* text;
        const char* result;
    } brackets[] = {{"f(x)", "x"}, {"f)x(", ""}, {"(a(b)c)", "a(b)c"}, {"nothing", ""}};
    for (const auto& c : brackets)
        EXPECT_EQ(
            U8(LangUtils::ExtractSubtringInBrackets(S(c.text).Get(), S("(").Get(), S(")").Get())),
            c.result)
            << c.text;
    // Only slot 0 is filled. Slot 1 stays null, which is why the search for null below succeeds.
    auto list = ferrox::ArrayRef<StrRef>::New(2);
    list[0] = S("x");
    EXPECT_TRUE(LangUtils::IsStringContains(list, S("x").Get()));
    EXPECT_TRUE(LangUtils::IsStringContains(list, nullptr));
    EXPECT_FALSE(LangUtils::IsStringContains(list, S("X").Get()));
}

TEST_F(UtilityTest, EnumerationFunctions) {
    auto values = Enums<Kind>::GetEnumValues();
    ASSERT_EQ(values->Count(), 4);
    EXPECT_EQ(values->get_Item(0), Kind::None);
    EXPECT_EQ(values->get_Item(1), Kind::A);
    EXPECT_EQ(values->get_Item(3), Kind::Negative); // negative values come last
    EXPECT_EQ(Enums<Kind>::GetFieldIndex(Kind::None), 0);
    EXPECT_EQ(Enums<Kind>::GetFieldIndex(Kind::B), 2);
    EXPECT_EQ(Enums<Kind>::ParseEnumValue(S(" B ").Get()), Kind::B);
    // A comma list combines its members bitwise: A | B is 1 | 2 = 3. The cast is needed because no
    // single member has that value.
    EXPECT_EQ(Enums<Kind>::ParseEnumValue(S("A, B").Get()), static_cast<Kind>(3));
    EXPECT_EQ(Enums<Kind>::ParseEnumValue(S("2").Get()), Kind::B);
    // Names are matched by exact case, so "none" does not find None. StringToEnum below accepts
    // the same text and gives Kind::None.
    EXPECT_EQ(ErrorOf([] { Enums<Kind>::ParseEnumValue(S("none").Get()); }),
              "System.ArgumentException:The requested value 'none' was not found.");
    EXPECT_EQ(LangUtils::StringToEnum<Kind>(S("none").Get()), Kind::None);
    // Blank text and null are told apart: the first is an ArgumentException, the second an
    // ArgumentNullException.
    EXPECT_EQ(ErrorOf([] { Enums<Kind>::ParseEnumValue(S("  ").Get()); }),
              "System.ArgumentException:An empty string is not considered a valid value.");
    EXPECT_EQ(ErrorOf([] { Enums<Kind>::ParseEnumValue(nullptr); }).substr(0, 29),
              "System.ArgumentNullException:");
}

TEST_F(UtilityTest, DictionaryPackingAndAdding) {
    auto to = LinqDictionary<StrRef, std::int32_t>::New();
    auto from = LinqDictionary<StrRef, std::int32_t>::New();
    to->Add(S("a"), 1);
    from->Add(S("a"), 2);
    from->Add(S("b"), 3);
    // Values of a key present in both are summed (a: 1 + 2 = 3), and a key found only in the
    // source is copied (b: 3).
    LangUtils::AddDictinary(*to, from.Get());
    EXPECT_EQ(U8(LangUtils::PackDictionaryToString(*to)), "a:3,b:3");
    const auto toInt = [](const StrRef& s) { return std::stoi(U8(s)); };
    auto unpacked = LangUtils::UnPackDictionaryFromString<std::int32_t>(S("a:1,b:2").Get(), toInt);
    EXPECT_EQ(unpacked->get_Item(S("b")), 2);
    // A third part after the value is ignored rather than refused.
    auto extra = LangUtils::UnPackDictionaryFromString<std::int32_t>(S("a:1:9").Get(), toInt);
    EXPECT_EQ(extra->get_Item(S("a")), 1);
    EXPECT_EQ(ErrorOf([&] {
                  LangUtils::UnPackDictionaryFromString<std::int32_t>(S("").Get(), toInt);
              }).substr(0, 32),
              "System.IndexOutOfRangeException:");
    // A repeated key is an error when unpacking, unlike in AddDictinary, which sums.
    EXPECT_EQ(ErrorOf([&] {
                  LangUtils::UnPackDictionaryFromString<std::int32_t>(S("a:1,a:2").Get(), toInt);
              }).substr(0, 25),
              "System.ArgumentException:");
    EXPECT_EQ(U8(LangUtils::PackDictionaryToString(*LinqDictionary<StrRef, float>::New())), "");
}

TEST_F(UtilityTest, AssertAndCollections) {
    // A value type is refused whatever its value; only references can be asserted. A reference
    // that is not null is handed back, so the call can wrap an expression.
    EXPECT_EQ(ErrorOf([] { LangUtils::Assert(5, "x"); }),
              "System.Exception:Assertion for value types are not allowed.");
    EXPECT_EQ(ErrorOf([] { LangUtils::Assert(StrRef(), "missing"); }),
              "System.Exception:Assert(): missing");
    auto s = S("here");
    EXPECT_EQ(LangUtils::Assert(s, "x"), s);
    auto list = LinqList<std::int32_t>::New();
    auto array = ferrox::ArrayRef<std::int32_t>::New(2);
    array[0] = 4;
    array[1] = 5;
    LangUtils::AddArray(*list, array);
    // A null collection adds nothing, so 6 lands at index 2, right after the 4 and 5 from the
    // array.
    LangUtils::AddCollection(*list, ferrox::Ref<LinqList<std::int32_t>>());
    LangUtils::AddCollection(*list, LinqList<std::int32_t>::Of({6}));
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->get_Item(2), 6);
    // The pick is random, so only its range can be checked; the list holds exactly 4, 5 and 6.
    const std::int32_t picked = LangUtils::GetRandomElement(*list);
    EXPECT_TRUE(picked >= 4 && picked <= 6);
    EXPECT_EQ(
        ErrorOf([] { LangUtils::GetRandomElement(*LinqList<std::int32_t>::New()); }).substr(0, 32),
        "System.IndexOutOfRangeException:");
    StrRef origin = S("o");
    // A null replacement keeps the old value; only a real one overwrites it.
    LangUtils::Override(origin, StrRef());
    EXPECT_EQ(U8(origin), "o");
    LangUtils::Override(origin, S("n"));
    EXPECT_EQ(U8(origin), "n");
}

TEST_F(UtilityTest, FlagsSetAndText) {
    Flags<Kind> flags;
    // The setters return the same object, which makes chaining possible. B is set before A, yet
    // the text below lists A first: the order is that of the enum, not of the calls.
    EXPECT_EQ(&flags.set(Kind::B).set(Kind::A), &flags);
    EXPECT_EQ(flags.ToString(), "A;B;");
    Flags<Kind> other{Kind::A, Kind::B};
    EXPECT_TRUE(flags == other);
    EXPECT_TRUE(flags.isSet({Kind::A, Kind::B}));
    EXPECT_TRUE(flags.isSet({}));
    auto array = ferrox::ArrayRef<Kind>::New(2);
    array[0] = Kind::A;
    // None has to be set like any other member; it does not count as present by itself, so the
    // check fails although A is set.
    array[1] = Kind::None;
    EXPECT_FALSE(flags.isSet(array));
    // Dropping a flag that is already gone has no effect.
    flags.drop(Kind::A).drop(Kind::A);
    EXPECT_FALSE(flags == other);
    flags.cleaer();
    EXPECT_EQ(flags.ToString(), "");
}

TEST_F(UtilityTest, ArrayCopyPrimitive) {
    auto source = ferrox::ArrayRef<std::int32_t>::New(3);
    auto target = ferrox::ArrayRef<std::int32_t>::New(3);
    for (std::int32_t i = 0; i < 3; ++i)
        source[i] = i + 1;
    Arrays<std::int32_t>::CopyTo(source, target);
    EXPECT_EQ(target[2], 3);
    auto wide = ferrox::ArrayRef<std::int32_t>::New(5);
    // Positions follow the source index: start 1, count 3, from 2 writes wide[3] and wide[4].
    Arrays<std::int32_t>::CopyTo(source, 1, 3, wide, 2);
    EXPECT_EQ(wide[3], 2);
    EXPECT_EQ(wide[4], 3);
    // Slot 2 keeps its initial zero: source[1] goes to 2 + 1 = 3, not to the first slot of the
    // target range.
    EXPECT_EQ(wide[2], 0);
    // Three elements placed from slot 1 would need slot 3, one past the end of the target.
    EXPECT_EQ(ErrorOf([&] { Arrays<std::int32_t>::CopyTo(source, 0, target, 1); }).substr(0, 32),
              "System.IndexOutOfRangeException:");
    EXPECT_EQ(Arrays<std::int32_t>::GetLongLength(wide), 5);
    EXPECT_EQ(ErrorOf([&] { Arrays<std::int32_t>::GetValue(wide, 5); }).substr(0, 32),
              "System.IndexOutOfRangeException:");
}

TEST_F(UtilityTest, HoldersAndMarkers) {
    RefObject<std::int32_t> remainder;
    EXPECT_EQ(remainder.Value, 0);
    Nullable<StrRef> none;
    EXPECT_FALSE(none.HasValue());
    EXPECT_TRUE(Nullable<StrRef>(S("x")).HasValue());
    EXPECT_EQ(Generic::TestGenericClass::GetType<std::int32_t>(3), 0);
    EXPECT_NE(ferrox::ClassOf<Meta::Mapping::JavaMethod>(), nullptr);
    // Static, so that the lambda can write to it without a capture.
    static StrRef received;
    auto data = S("bound");
    RefinedAction action(data, RefinedAction::Callback::Static([](ferrox::Ref<System::Object> d) {
                             // The cast holds because the action was bound to a string, which it
                             // passes to the callback as a plain object.
                             received = StrRef(static_cast<System::String*>(d.Get()));
                         }));
    action.Delegate();
    EXPECT_EQ(received, data);
    // Drops the reference, which the static would otherwise keep after the test ends.
    received = nullptr;
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Plexa::Tests
