// Reading: typed and untyped values, skipped members, blank objects, escaping, and malformed
// input.
#include "JSONTestSupport.h"

#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/runtime/Box.h"
#include "Json/JSON/JSONReader.h"

namespace Vorn::JsonTests {

using System::Collections::As;
using System::Collections::IDictionary;
using System::Collections::IList;

// Sets members of many kinds, so that one pass covers text, numbers, a date, an enumeration, a
// list and an array.
TEST_F(JsonLibraryTest, RecordRoundTrips) {
    auto r = ferrox::New<Record>();
    r->text = S("x \"y\" \\ \xc3\xa9");
    r->count = -3;
    // Needs more than 32 bits, so a narrowing on either side would show.
    r->big = 1234567890123;
    // This and the next value are exact in binary, so they can be compared with plain equality.
    r->ratio = 0.5f;
    r->precise = 2.25;
    r->flag = true;
    r->when = System::DateTime::Create(2015, 6, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    r->rank = Rank::Veteran;
    r->tags = List<ferrox::Ref<String>>::From({S("a"), S("b")});
    r->scores = ferrox::ArrayRef<std::int32_t>::New(1);
    r->scores[0] = 9;
    const std::string text = Encode(r.Get());
    auto back = ferrox::corlib::FromObject<ferrox::Ref<Record>>(
        Decode(text, ferrox::ClassOf<Record>()).Get());
    EXPECT_EQ(U(back->text), U(r->text));
    EXPECT_EQ(back->count, -3);
    EXPECT_EQ(back->big, 1234567890123);
    EXPECT_EQ(back->ratio, 0.5f);
    EXPECT_EQ(back->precise, 2.25);
    EXPECT_TRUE(back->flag);
    EXPECT_EQ(back->when, r->when);
    EXPECT_EQ(back->rank, Rank::Veteran);
    EXPECT_EQ(back->tags->Count(), 2);
    EXPECT_EQ(back->scores[0], 9);
    // Encoding again compares all written members at once, including any not checked one by one
    // above.
    EXPECT_EQ(Encode(back.Get()), text);
}

TEST_F(JsonLibraryTest, ObjectsAreBlankNoConstructorRuns) {
    auto back = Decode("{\"text\":\"t\"}", ferrox::ClassOf<Record>());
    // The text does not mention count, so it must be zero whatever a constructor would set.
    EXPECT_EQ(static_cast<Record*>(back.Get())->count, 0);
}

// Members named in the text are replaced and the others keep what the instance already held.
TEST_F(JsonLibraryTest, DecodingFillsAGivenInstance) {
    auto target = ferrox::New<Record>();
    target->count = 11;
    target->tags = List<ferrox::Ref<String>>::From({S("kept")});
    auto codec = JSON::JSONCodec::New(GameSettings());
    auto back = codec->Decode(S("{\"big\":5}").Get(), ferrox::ClassOf<Record>(), target.Get());
    // The same object must come back, not a filled copy.
    EXPECT_EQ(back.Get(), target.Get());
    EXPECT_EQ(target->big, 5);
    // Neither count nor tags is in the text, so 11 and the one-element list must survive.
    EXPECT_EQ(target->count, 11);
    EXPECT_EQ(target->tags->Count(), 1);
    // The typed form fills the instance it is given as well.
    ferrox::Ref<Record> typed = codec->Decode(S("{\"count\":3}").Get(), target);
    EXPECT_EQ(typed.Get(), target.Get());
    EXPECT_EQ(target->count, 3);
    EXPECT_EQ(target->big, 5);
    // The form without a class still reads untyped.
    ferrox::ObjectRef untyped = codec->Decode(S("\"t\"").Get());
    ASSERT_TRUE(ferrox::IsInstanceOf(untyped.Get(), ferrox::ClassOf<String>()));
    EXPECT_EQ(static_cast<String*>(untyped.Get())->ToUtf8(), "t");
}

// Skipping has to match nested brackets and braces; a miscount would leave the reader inside junk
// or more, and count would not be read as 5.
TEST_F(JsonLibraryTest, UnknownMembersAreSkippedWhole) {
    auto back = Decode("{\"junk\":{\"a\":[1,{\"b\":2}],\"c\":{}},\"more\":[[1],[2,3]],"
                       "\"count\":5,\"hidden\":8}",
                       ferrox::ClassOf<Record>());
    EXPECT_EQ(static_cast<Record*>(back.Get())->count, 5);
    // A value for hidden is in the text, but it is treated like an unknown name and the field
    // stays zero.
    EXPECT_EQ(static_cast<Record*>(back.Get())->hidden, 0);
}

TEST_F(JsonLibraryTest, PropertiesAreSetThroughTheirSetter) {
    auto back = Decode("{\"plain\":1,\"level\":2}", ferrox::ClassOf<WithProperty>());
    // The text gives 2 and the field holds 20, so the value went through the setter and not
    // straight into storage.
    EXPECT_EQ(static_cast<WithProperty*>(back.Get())->backing, 20);
}

// Without a class, arrays become lists, objects become dictionaries and numbers become decimals.
TEST_F(JsonLibraryTest, UntypedValues) {
    auto list = Decode("[[], {\"a\":{}}, \"null\", null, 5, -2.5, true, \"t\"]");
    auto* items = As<IList>(list.Get());
    ASSERT_TRUE(items);
    ASSERT_EQ(items->get_Count(), 8);
    // An empty array is an empty list, not null; the empty object further down is likewise an
    // empty dictionary.
    EXPECT_EQ(As<IList>(items->GetItemObject(0).Get())->get_Count(), 0);
    auto* map = As<IDictionary>(items->GetItemObject(1).Get());
    ASSERT_TRUE(map);
    EXPECT_EQ(As<IDictionary>(map->GetItemObject(S("a")).Get())->get_Count(), 0);
    EXPECT_FALSE(items->GetItemObject(2)); // a quoted "null" is null too
    EXPECT_FALSE(items->GetItemObject(3));
    EXPECT_EQ(ferrox::UnboxAs<System::Decimal>(items->GetItemObject(4).Get()),
              System::Decimal::FromInt64(5));
    EXPECT_EQ(ferrox::UnboxAs<System::Decimal>(items->GetItemObject(5).Get()).Format(), "-2.5");
    EXPECT_TRUE(ferrox::UnboxAs<bool>(items->GetItemObject(6).Get()));
    EXPECT_EQ(U(items->GetItemObject(7).Get()), "t");

    // An exponent is refused untyped and accepted by a float member.
    EXPECT_EQ(DecodeError("[1e5]"),
              "<System.FormatException>: Input string was not in a correct format.");
    auto back = Decode("{\"ratio\":1e5}", ferrox::ClassOf<Record>());
    EXPECT_EQ(static_cast<Record*>(back.Get())->ratio, 1e5f);
}

// Untyped numbers are decimals: ids and timestamps above 2^53 keep every digit, and the text
// comes back as it was written.
TEST_F(JsonLibraryTest, UntypedNumbersKeepEveryDigit) {
    // The first number is 2^53 + 1, which a double would round to 9007199254740992. The third
    // checks that the final zero stays, and the last is the largest value a Decimal holds.
    auto list =
        Decode("[9007199254740993, 1608163200123456789, -0.10, 79228162514264337593543950335]");
    auto* items = As<IList>(list.Get());
    ASSERT_TRUE(items);
    const char* expected[] = {"9007199254740993", "1608163200123456789", "-0.10",
                              "79228162514264337593543950335"};
    for (std::int32_t i = 0; i < 4; ++i) {
        System::Object* item = items->GetItemObject(i).Get();
        // Asserted before unboxing, which relies on the class being Decimal.
        ASSERT_EQ(item->GetClass(), ferrox::ClassOf<System::Decimal>());
        EXPECT_EQ(ferrox::UnboxAs<System::Decimal>(item).Format(), expected[i]);
    }
    EXPECT_EQ(ferrox::UnboxAs<System::Decimal>(items->GetItemObject(0).Get()).ToInt64(),
              9007199254740993);
    // One more than the largest Decimal: it must throw, not round.
    EXPECT_EQ(DecodeError("[79228162514264337593543950336]"),
              "<System.OverflowException>: Value was either too large or too small for a Decimal.");
}

TEST_F(JsonLibraryTest, DecimalMembersAreExactBothWays) {
    auto read = Decode("{\"amount\":12345678901234567.890}", ferrox::ClassOf<Priced>());
    auto* priced = static_cast<Priced*>(read.Get());
    // Twenty digits, more than a double can hold, and the final zero is kept in both directions.
    EXPECT_EQ(priced->amount.Format(), "12345678901234567.890");
    EXPECT_EQ(Encode(priced), "{\"amount\":12345678901234567.890}");
    // The digits before the x are not accepted on their own; the whole token has to be a number.
    EXPECT_EQ(DecodeError("{\"amount\":1x}", ferrox::ClassOf<Priced>()),
              "<System.FormatException>: Input string was not in a correct format.");
}

TEST_F(JsonLibraryTest, EscapesStayWhenEscapingIsOff) {
    auto plain = GameSettings(false);
    // With escaping off the backslash stays in the result, yet the quote behind it must not end
    // the string.
    EXPECT_EQ(U(Decode("\"a\\\"b\"", ferrox::ClassOf<String>(), plain).Get()), "a\\\"b");
    EXPECT_EQ(U(Decode("\"a\\\"b\"", ferrox::ClassOf<String>()).Get()), "a\"b");
}

TEST_F(JsonLibraryTest, TypedCollections) {
    auto basket = ferrox::corlib::FromObject<ferrox::Ref<Basket>>(
        Decode("{\"stock\":{\"a\":1,\"b\":2},\"orders\":[null]}", ferrox::ClassOf<Basket>()).Get());
    ASSERT_TRUE(basket->stock);
    EXPECT_EQ((*basket->stock)[S("b")], 2);
    // A null element still counts: the list has one entry, not none.
    EXPECT_EQ(basket->orders->Count(), 1);
    auto numbers = Decode("[1,2,3]", ferrox::ClassOf<List<std::int64_t>>());
    EXPECT_EQ(static_cast<List<std::int64_t>*>(numbers.Get())->Count(), 3);
}

TEST_F(JsonLibraryTest, MalformedInput) {
    const std::string corrupted = "JSON string is corrupted";
    const std::string range = "<System.IndexOutOfRangeException>: Attempted to access value out of "
                              "JSON tokens range";
    struct Case {
        const char* text;
        const ferrox::Class* type;
        std::string message;
    };
    // The cases fall into three groups: text that yields no token, broken structure, and sound
    // structure whose value does not fit the type asked for. A null type means an untyped read.
    const Case cases[] = {
        {"", nullptr, range},
        {"   ", nullptr, range},
        {"5", nullptr, range}, // a lone scalar makes no token
        {"]", nullptr, corrupted},
        {",", nullptr, corrupted},
        {"{\"a\" 1}", nullptr, corrupted},
        {":1", nullptr, corrupted},
        {"[1,,2]", nullptr, corrupted},
        {"[1,]", nullptr, corrupted},
        {"[,1]", nullptr, corrupted},
        {"[1 2]", nullptr, corrupted},
        {"[1}", nullptr, corrupted},
        {"{\"a\":1]", nullptr, corrupted},
        {"[1", nullptr, corrupted},
        {"[\"open", nullptr, corrupted},
        {"{\"a\":}", nullptr, corrupted},
        {"{\"a\":1:2}", nullptr, corrupted},
        {"[1:2]", nullptr, corrupted},
        {"{\"a\":1}{}", nullptr, corrupted},
        {"\"\\u12\"", nullptr, "<System.FormatException>: Could not find any recognizable digits."},
        {"{\"a\":1,\"a\":2}", nullptr,
         "<System.ArgumentException>: An item with the same key has already been added."},
        {"{\"count\":\"x\"}", ferrox::ClassOf<Record>(),
         "<System.FormatException>: Input string was not in a correct format."},
        {"{\"count\":{}}", ferrox::ClassOf<Record>(),
         "<System.FormatException>: Input string was not in a correct format."},
        {"{\"rank\":\"legend\"}", ferrox::ClassOf<Record>(), "<System.ArgumentException>: "},
        {"{\"when\":\"2015-06-01\"}", ferrox::ClassOf<Record>(), "<System.FormatException>: "},
        {"{\"scores\":{}}", ferrox::ClassOf<Record>(), "<none>"},
        {"[{}]", ferrox::ArrayClassOf(ferrox::ClassOf<Order>()),
         "<System.IndexOutOfRangeException>: Attempted to access value out of JSON tokens range"},
    };
    for (const Case& c : cases) {
        const std::string message = DecodeError(c.text, c.type);
        // An expected message that ends in a space is only a prefix, used where the rest of the
        // text is not pinned down; rfind from position 0 tests for it. An empty message would
        // break back().
        if (c.message.back() == ' ')
            EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.text << " -> " << message;
        else
            EXPECT_EQ(message, c.message) << c.text;
    }
    // The brackets are also left open, but the depth limit must be reported first, before
    // recursion could use up the stack.
    EXPECT_EQ(DecodeError(std::string(100000, '[')), "JSON nesting is too deep");
}

} // namespace Vorn::JsonTests
