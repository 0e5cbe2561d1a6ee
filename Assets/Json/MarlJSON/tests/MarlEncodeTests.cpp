// Writing: exact texts of every kind of value, "@type" placement, entity references,
// escaping of free texts, and failures.
#include "MarlTestSupport.h"

#include "Json/MarlJSON/EntityReferences.h"
#include "Json/Support/KeyValuePair.h"

#include <cmath>
#include <limits>

namespace Vorn::JsonTests {

using MarlJSON::JSONCodec;

TEST_F(MarlTest, WritesEveryKindOfMemberInDeclarationOrder) {
    auto r = MakeRecord();
    // Replaced by a text without special characters; escaping has its own test below.
    r->text = S("plain");
    // The entity is written as its id after an @, not as an object with members.
    r->entity = registry->Get(S("agent_7"));
    EXPECT_EQ(Encode(r.Get()), "{\"text\":\"plain\",\"count\":42,\"big\":-9000000000,\"ratio\":1.5,"
                               "\"precise\":0.1,\"flag\":true,\"when\":\"2015-06-01 12:00:00\","
                               "\"rank\":\"Veteran\",\"tags\":[\"a\",\"b\"],\"scores\":[3,-4],"
                               "\"entity\":\"@agent_7\"}");
}

TEST_F(MarlTest, NumberForms) {
    struct Case {
        ferrox::ObjectRef value;
        const char* text;
    };
    // Floats come out with up to 7 significant digits and doubles with up to 15, so a third shows
    // 7 and 15 threes. Exponents have a sign and at least two digits. Rank has no name for 3, so
    // the number itself is written, still in quotes.
    const Case cases[] = {
        {ferrox::Box(std::int32_t{5}), "5"},
        {ferrox::Box(std::int64_t{std::numeric_limits<std::int64_t>::min()}),
         "-9223372036854775808"},
        {ferrox::Box(std::uint64_t{18446744073709551615u}), "18446744073709551615"},
        {ferrox::Box(std::uint8_t{255}), "255"},
        {ferrox::Box(1.0f / 3.0f), "0.3333333"},
        {ferrox::Box(1.0 / 3.0), "0.333333333333333"},
        {ferrox::Box(1e20f), "1E+20"},
        {ferrox::Box(-2.5e-7), "-2.5E-07"},
        {ferrox::Box(100.0f), "100"},
        {ferrox::Box(false), "false"},
        {ferrox::Box(char16_t{u'x'}), "\"x\""},
        {ferrox::Box(Rank::Legend), "\"Legend\""},
        {ferrox::Box(static_cast<Rank>(3)), "\"3\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Encode(c.value.Get()), c.text) << c.text;
}

TEST_F(MarlTest, DatesAreWrittenAsUtcSeconds) {
    // The 999 milliseconds must be cut off: rounding would carry 23:59:59 into the next day.
    const auto utc =
        System::DateTime::Create(2015, 6, 1, 23, 59, 59, 999, System::DateTimeKind::Utc);
    EXPECT_EQ(Encode(utc), "\"2015-06-01 23:59:59\"");
    const auto local =
        System::DateTime::Create(2015, 6, 1, 12, 0, 0, 0, System::DateTimeKind::Local);
    // The expected text is computed because it depends on the time zone of the machine running the
    // test.
    EXPECT_EQ(Encode(local), "\"" + local.ToUniversalTime().Format("yyyy-MM-dd HH:mm:ss") + "\"");
    // Unspecified counts as local time.
    const auto unspecified = System::DateTime::Create(2015, 6, 1, 12, 0, 0);
    EXPECT_EQ(Encode(unspecified), Encode(local));
}

TEST_F(MarlTest, ListedClassesLeadWithTheirTypeAndOthersDoNot) {
    auto buy = ferrox::New<BuyOrder>();
    buy->item = S("gear");
    buy->price = 2.5f;
    buy->orderId = S("o1");
    buy->amount = 3;
    // The class's own members come before those of its base class.
    EXPECT_EQ(Encode(buy.Get()),
              "{\"@type\":\"BuyOrder\",\"item\":\"gear\",\"price\":2.5,\"orderId\":\"o1\","
              "\"amount\":3}");
    auto sell = ferrox::New<SellOrder>();
    sell->amount = 1;
    // No "@type", since SellOrder is not listed. The null id is still written, so an unset member
    // can be told from an absent one.
    EXPECT_EQ(Encode(sell.Get()), "{\"orderId\":null,\"amount\":1}");
    auto base = ferrox::New<Order>();
    EXPECT_EQ(Encode(base.Get()), "{\"@type\":\"Order\",\"orderId\":null,\"amount\":0}");
}

TEST_F(MarlTest, CollectionsPairsAndDictionaries) {
    auto basket = ferrox::New<Basket>();
    basket->orders = List<ferrox::Ref<Order>>::New();
    basket->orders->Add(ferrox::New<SellOrder>());
    basket->stock = Dictionary<ferrox::Ref<String>, std::int32_t>::New();
    // "b" goes in before "a" so that the expected text shows entries in the order they were added,
    // not sorted.
    basket->stock->Add(S("b"), 2);
    basket->stock->Add(S("a"), 1);
    EXPECT_EQ(Encode(basket.Get()),
              "{\"orders\":[{\"orderId\":null,\"amount\":0}],\"stock\":{\"b\":2,\"a\":1},"
              "\"next\":null}");

    auto pair =
        JsonSupport::KeyValuePairObject<std::int32_t, ferrox::Ref<String>>::New(5, S("abc"));
    // A pair is written as an object with a single member, its key following the same rule as a
    // dictionary key.
    EXPECT_EQ(Encode(pair.Get()), "{5:\"abc\"}");
    // Integer keys come out unquoted.
    auto numbers = Dictionary<std::int32_t, bool>::New();
    numbers->Add(1, true);
    EXPECT_EQ(Encode(numbers.Get()), "{1:true}");
    EXPECT_EQ(Encode(static_cast<System::Object*>(nullptr)), "null");
}

TEST_F(MarlTest, PropertiesFollowFields) {
    auto p = ferrox::New<WithProperty>();
    p->plain = 1;
    p->backing = 20;
    // The value of backing appears only through the property "level", and after the field; the
    // name "backing" itself must not appear.
    EXPECT_EQ(Encode(p.Get()), "{\"plain\":1,\"level\":20}");
}

// Texts are written as JSON strings: a double quote and every backslash get a backslash, the
// control characters below U+0020 an escape of their own; the rest goes out byte for byte.
TEST_F(MarlTest, FreeTextsAreEscapedAsJsonStrings) {
    struct Case {
        const char* text;
        const char* written;
    };
    // Both columns are C++ literals, so each written backslash is doubled once more here. A
    // backslash followed by n becomes \\n and a real line feed becomes \n, which keeps the two
    // apart when read back. The last row's two-byte and three-byte UTF-8 characters pass through
    // unescaped.
    const Case cases[] = {
        {"plain text: {x}, [y]", "\"plain text: {x}, [y]\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"C:\\dir", "\"C:\\\\dir\""},
        {"a\\\\b", "\"a\\\\\\\\b\""},
        {"\\n is not a line feed", "\"\\\\n is not a line feed\""},
        {"\n is one", "\"\\n is one\""},
        {"ends with \\", "\"ends with \\\\\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac", "\"\xc3\xa9t\xc3\xa9 \xe2\x82\xac\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Encode(S(c.text)), c.written) << c.text;
}

TEST_F(MarlTest, ByNameBindingFindsTheEntityClassItsIdAndTheRegistryGet) {
    MarlJSON::SetEntityReferences({}); // nothing installed: the by-name defaults
    auto entity = ferrox::New<NamedEntity>();
    entity->id = S("x_1");
    // The id alone makes the text: this entity is not added to the registry here.
    EXPECT_EQ(Encode(entity.Get()), "\"@x_1\"");
    // The registry's public "Get" taking the id answers lookups.
    auto found = Decode("\"@agent_7\"");
    // Guards the cast and the member access below against a null result.
    ASSERT_TRUE(found);
    EXPECT_EQ(static_cast<TestEntity*>(found.Get())->power, 70);
    SetUp(); // back to the test binding
}

TEST_F(MarlTest, EncodingFailures) {
    // The empty braces make a null key. A null value can be written, but a key has no such form,
    // so the pair is refused.
    auto pair = JsonSupport::KeyValuePairObject<ferrox::Ref<String>, std::int32_t>::New({}, 1);
    EXPECT_EQ(EncodeError(pair.Get()), "JSON key must be a string");
    // A cycle is refused instead of recursing without end.
    auto basket = ferrox::New<Basket>();
    // The shortest possible cycle, an object that is its own "next". The message speaks of depth
    // because the nesting is what gets noticed, so a very deep graph without a cycle would be
    // reported alike.
    basket->next = basket;
    EXPECT_EQ(EncodeError(basket.Get()), "Object graph is nested too deeply (a cycle?)");
    // Takes the object's reference to itself away again, so that no cycle outlives the test.
    basket->next = nullptr;
}

} // namespace Vorn::JsonTests
