// The converters: polymorphic classes with "@type", dates, enumerations, key-value pairs, and
// the order in which settings consult them.
#include "JSONTestSupport.h"

#include "ferrox/runtime/Box.h"
#include "Json/JSON/PolymorphicConverterOf.h"
#include "Json/Support/KeyValuePair.h"

namespace Vorn::JsonTests {

using ClientKit::Serialization::JSON::PolymorphicConverter;

// The converter writes "@type" first, then the ordinary members. BuyOrder's item and price come
// ahead of orderId and amount, which a SellOrder writes too, and the null orderId is still
// written.
TEST_F(JsonLibraryTest, PolymorphicObjectsLeadWithTheirTypeAndReadBack) {
    auto buy = ferrox::New<BuyOrder>();
    buy->item = S("gear");
    buy->price = 2.5f;
    buy->amount = 3;
    const std::string text = Encode(buy.Get());
    EXPECT_EQ(text, "{\"@type\":\"BuyOrder\",\"item\":\"gear\",\"price\":2.5,\"orderId\":null,"
                    "\"amount\":3}");
    // The class asked for is Order, yet the object must come back as BuyOrder: "@type" decides,
    // not the argument.
    auto read = Decode(text, ferrox::ClassOf<Order>());
    ASSERT_EQ(read->GetClass(), ferrox::ClassOf<BuyOrder>());
    EXPECT_EQ(U(static_cast<BuyOrder*>(read.Get())->item), "gear");
    EXPECT_EQ(static_cast<BuyOrder*>(read.Get())->amount, 3);

    // The base class reads when "@type" names it, though it is not in the derived list.
    read = Decode("{\"@type\":\"Order\",\"amount\":4}", ferrox::ClassOf<Order>());
    EXPECT_EQ(read->GetClass(), ferrox::ClassOf<Order>());
    EXPECT_EQ(static_cast<Order*>(read.Get())->amount, 4);

    // "@type" must be the first member, and the message reports what stands there instead. It is
    // compared letter for letter, so any change of wording fails here.
    EXPECT_EQ(DecodeError("{\"amount\":4}", ferrox::ClassOf<Order>()),
              "@type field is missing from the beginning of polymorphic object of type "
              "Vorn.JsonTests.Order\nToken with value amount is present isntead.");
    // SellOrder is a real class derived from Order, but the default settings do not list it, and
    // an unlisted name is refused.
    EXPECT_EQ(DecodeError("{\"@type\":\"SellOrder\"}", ferrox::ClassOf<Order>()),
              "Cannot create instance of unsupported type SellOrder");
}

TEST_F(JsonLibraryTest, PolymorphicObjectWithoutMembersHasNoComma) {
    auto empty = ferrox::New<TestRegistry>(); // no public fields or properties
    // Settings with a single converter keep the result independent of the ones Encode uses by
    // default. The empty list is enough because the base class matches itself.
    auto only = JSON::JSONSettings::New();
    only->AddConverter(PolymorphicConverter::New(ferrox::ClassOf<TestRegistry>(), {}));
    EXPECT_EQ(Encode(empty.Get(), only), "{\"@type\":\"TestRegistry\"}");
}

// A comma follows "@type" only when the body writes a member: a field left out while null
// counts as none, or the object would end in a dangling comma.
TEST_F(JsonLibraryTest, PolymorphicCommaOnlyBeforeAWrittenMember) {
    struct Case {
        const char* name;
        const char* note; // null: the field stays null
        const char* expected;
    };
    // The pair covers both sides of the comma: with note null the object closes right after
    // "@type", and with "x" a comma and the member follow.
    const Case cases[] = {
        {"omitted field only", nullptr, "{\"@type\":\"Sparse\"}"},
        {"omitted field set", "x", "{\"@type\":\"Sparse\",\"note\":\"x\"}"},
    };
    auto only = JSON::JSONSettings::New();
    only->AddConverter(PolymorphicConverter::New(ferrox::ClassOf<Sparse>(), {}));
    for (const Case& c : cases) {
        // Names the case in any failure message, since the loop shares its checks.
        SCOPED_TRACE(c.name);
        auto sparse = ferrox::New<Sparse>();
        if (c.note)
            sparse->note = S(c.note);
        const std::string text = Encode(sparse.Get(), only);
        EXPECT_EQ(text, c.expected);
        // Reading back shows that an absent member leaves note null and does not fail.
        auto read = Decode(text, ferrox::ClassOf<Sparse>(), only);
        ASSERT_EQ(read->GetClass(), ferrox::ClassOf<Sparse>());
        // Null is mapped to "<null>" on both sides, so it cannot be mistaken for an empty string.
        EXPECT_EQ(static_cast<Sparse*>(read.Get())->note ? U(static_cast<Sparse*>(read.Get())->note)
                                                         : std::string("<null>"),
                  c.note ? c.note : "<null>");
    }
}

TEST_F(JsonLibraryTest, PolymorphicConverterAcceptsItsBaseAndDerivedClasses) {
    auto converter = PolymorphicConverter::New(
        ferrox::ClassOf<Order>(), {ferrox::ClassOf<SellOrder>(), ferrox::ClassOf<BuyOrder>()});
    // Two, not three: the base is accepted by CanConvert below without being in the map.
    EXPECT_EQ(converter->_derivedTypes->Count(), 2);
    EXPECT_TRUE(converter->CanConvert(ferrox::ClassOf<BuyOrder>()));
    EXPECT_TRUE(converter->CanConvert(ferrox::ClassOf<Order>()));
    EXPECT_FALSE(converter->CanConvert(ferrox::ClassOf<Record>()));
}

// Classes are kept by simple name: of two with the same one, the one listed later is read.
TEST_F(JsonLibraryTest, PolymorphicConverterKeepsTheLaterOfTwoSameSimpleNames) {
    auto settings = JSON::JSONSettings::New();
    auto converter =
        PolymorphicConverter::New(ferrox::ClassOf<Order>(), {ferrox::ClassOf<SellOrder>(),
                                                             ferrox::ClassOf<Other::SellOrder>()});
    // Two classes went in but share the key "SellOrder", so one entry is left.
    EXPECT_EQ(converter->_derivedTypes->Count(), 1);
    settings->AddConverter(converter);
    auto read = Decode("{\"@type\":\"SellOrder\",\"units\":2}", ferrox::ClassOf<Order>(), settings);
    // Checks the exact class, as both candidates answer to the same name in the text.
    ASSERT_EQ(read->GetClass(), ferrox::ClassOf<Other::SellOrder>());
    EXPECT_EQ(static_cast<Other::SellOrder*>(read.Get())->units, 2);
}

TEST_F(JsonLibraryTest, GenericPolymorphicConverterUsesItsTypeArgument) {
    auto settings = JSON::JSONSettings::New();
    // Only SellOrder is listed. Order comes from the type argument and is not passed to New.
    settings->AddConverter(
        JSON::PolymorphicConverterOf<Order>::New({ferrox::ClassOf<SellOrder>()}));
    auto sell = ferrox::New<SellOrder>();
    sell->amount = 6;
    const std::string text = Encode(sell.Get(), settings);
    EXPECT_EQ(text, "{\"@type\":\"SellOrder\",\"orderId\":null,\"amount\":6}");
    auto read = Decode(text, ferrox::ClassOf<Order>(), settings);
    ASSERT_EQ(read->GetClass(), ferrox::ClassOf<SellOrder>());
    EXPECT_EQ(static_cast<Order*>(read.Get())->amount, 6);
    // The default settings read BuyOrder, but this list lacks it, so the list of the converter in
    // use is what counts.
    EXPECT_EQ(DecodeError("{\"@type\":\"BuyOrder\"}", ferrox::ClassOf<Order>(), settings),
              "Cannot create instance of unsupported type BuyOrder");
}

// A local time is written as UTC, without its fraction of a second, and comes back marked as UTC.
TEST_F(JsonLibraryTest, DatesAreUtcSeconds) {
    // One second before midnight, so in zones behind UTC the conversion also moves the date; the
    // 999 milliseconds show that the fraction is cut off and not rounded up.
    const auto local =
        System::DateTime::Create(2015, 6, 1, 23, 59, 59, 999, System::DateTimeKind::Local);
    // Computed from the value and not spelled out, so the test passes in any time zone.
    const std::string expected =
        "\"" + local.ToUniversalTime().Format("yyyy-MM-dd HH:mm:ss") + "\"";
    EXPECT_EQ(Encode(ferrox::Box(local).Get()), expected);
    auto back = ferrox::UnboxAs<System::DateTime>(
        Decode(expected, ferrox::ClassOf<System::DateTime>()).Get());
    EXPECT_EQ(back.Kind(), System::DateTimeKind::Utc);
    // A tick is 100 nanoseconds, so 10000000 make a second. Dividing and multiplying back drops
    // the 999 milliseconds, as the text format does.
    EXPECT_EQ(back.Ticks(), local.ToUniversalTime().Ticks() / 10000000 * 10000000);
}

TEST_F(JsonLibraryTest, EnumerationsByName) {
    EXPECT_EQ(Encode(ferrox::Box(Rank::Legend).Get()), "\"Legend\"");
    // No name belongs to 3, so the number is written, still in quotes.
    EXPECT_EQ(Encode(ferrox::Box(static_cast<Rank>(3)).Get()), "\"3\"");
    EXPECT_EQ(ferrox::UnboxAs<Rank>(Decode("\"Veteran\"", ferrox::ClassOf<Rank>()).Get()),
              Rank::Veteran);
    // The quoted form also reads: 5 is the value of Legend, so both spellings give the same
    // result.
    EXPECT_EQ(ferrox::UnboxAs<Rank>(Decode("\"5\"", ferrox::ClassOf<Rank>()).Get()), Rank::Legend);
}

TEST_F(JsonLibraryTest, KeyValuePairsAreOneMemberObjects) {
    using Pair = JsonSupport::KeyValuePairObject<std::int32_t, ferrox::Ref<String>>;
    auto pair = Pair::New(5, S("abc"));
    // The key becomes the member name, so the integer 5 turns into the text "5" and is parsed back
    // into a number below.
    EXPECT_EQ(Encode(pair.Get()), "{\"5\":\"abc\"}");
    // Only the first member forms the pair; the second is passed over without an error.
    auto back = Decode("{\"7\":\"xyz\",\"ignored\":1}", ferrox::ClassOf<Pair>());
    ASSERT_EQ(back->GetClass(), ferrox::ClassOf<Pair>());
    EXPECT_EQ(static_cast<Pair*>(back.Get())->key, 7);
    EXPECT_EQ(U(static_cast<Pair*>(back.Get())->value), "xyz");
}

TEST_F(JsonLibraryTest, FirstMatchingConverterWins) {
    auto settings = JSON::JSONSettings::New();
    auto buy = PolymorphicConverter::New(ferrox::ClassOf<BuyOrder>(), {});
    auto order = PolymorphicConverter::New(ferrox::ClassOf<Order>(), {});
    // The narrow converter goes first. The reverse order throws, as the end of this test shows,
    // because AddConverter refuses a class that is already accepted.
    settings->AddConverter(buy);
    settings->AddConverter(order);
    EXPECT_EQ(settings->ConverterForType(ferrox::ClassOf<BuyOrder>()), buy.Get());
    // SellOrder is not a BuyOrder, so the search passes the first converter and stops at the
    // second.
    EXPECT_EQ(settings->ConverterForType(ferrox::ClassOf<SellOrder>()), order.Get());
    EXPECT_EQ(settings->ConverterForType(ferrox::ClassOf<Record>()), nullptr);
    // The base's converter already accepts BuyOrder.
    auto reversed = JSON::JSONSettings::New();
    reversed->AddConverter(order);
    // The order converter accepts BuyOrder as a derived class, so the narrower one could never be
    // reached and is rejected.
    EXPECT_THROW(reversed->AddConverter(buy), ferrox::ScriptException);
}

} // namespace Vorn::JsonTests
