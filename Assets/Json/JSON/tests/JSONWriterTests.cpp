// Writing: exact output forms, beautified layout, escaping, and escaped output read by an
// independent JSON parser.
#include "JSONTestSupport.h"

#include "ferrox/runtime/Box.h"
#include "Json/JSON/JSONWriter.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace Vorn::JsonTests {

// One object covers most value kinds in a single exact comparison, so the order of the members is
// pinned as well as their form. `scores` has two elements and sets just the second, which gives
// [0,-4], and `entity` is left unset and must still appear as null. NaN is written as a bare nan.
TEST_F(JsonLibraryTest, WritesPublicFieldsWithConverters) {
    auto r = ferrox::New<Record>();
    r->text = S("plain");
    r->count = 42;
    r->big = -9000000000;
    r->ratio = 1e20f;
    r->precise = std::numeric_limits<double>::quiet_NaN();
    r->flag = true;
    r->when = System::DateTime::Create(2015, 6, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    r->rank = Rank::Legend;
    r->tags = List<ferrox::Ref<String>>::From({S("a")});
    r->scores = ferrox::ArrayRef<std::int32_t>::New(2);
    r->scores[1] = -4;
    EXPECT_EQ(Encode(r.Get()),
              "{\"text\":\"plain\",\"count\":42,\"big\":-9000000000,\"ratio\":1e+20,"
              "\"precise\":nan,\"flag\":true,\"when\":\"2015-06-01 12:00:00\",\"rank\":\"Legend\","
              "\"tags\":[\"a\"],\"scores\":[0,-4],\"entity\":null}");
}

TEST_F(JsonLibraryTest, NumberForms) {
    struct Case {
        ferrox::ObjectRef value;
        const char* text;
    };
    // The expected texts keep 7 significant digits for a float and 15 for a double, so a third
    // ends after seven or fifteen threes. Exponents have at least two digits, as in e-07, and a
    // character is written as a quoted text.
    const Case cases[] = {
        {ferrox::Box(std::int64_t{std::numeric_limits<std::int64_t>::min()}),
         "-9223372036854775808"},
        {ferrox::Box(std::uint64_t{18446744073709551615u}), "18446744073709551615"},
        {ferrox::Box(1.0f / 3.0f), "0.3333333"},
        {ferrox::Box(1.0 / 3.0), "0.333333333333333"},
        {ferrox::Box(-2.5e-7), "-2.5e-07"},
        {ferrox::Box(std::numeric_limits<double>::infinity()), "infinity"},
        {ferrox::Box(false), "false"},
        {ferrox::Box(char16_t{u'x'}), "\"x\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Encode(c.value.Get()), c.text) << c.text;
}

TEST_F(JsonLibraryTest, PropertiesThatCanBeReadAndWrittenFollowFields) {
    auto p = ferrox::New<WithProperty>();
    p->plain = 1;
    p->backing = 20;
    // `backing` holds the 20, but the expected text shows it under the property's name `level`,
    // after the field `plain`.
    EXPECT_EQ(Encode(p.Get()), "{\"plain\":1,\"level\":20}");
}

TEST_F(JsonLibraryTest, BeautifyIndentsObjectsAndKeepsArraysOnOneLine) {
    auto map = Dictionary<ferrox::Ref<String>, ferrox::Ref<System::Object>>::New();
    map->Add(S("a"), ferrox::Box(std::int32_t{1}));
    // A beautified member has a space on both sides of the colon and one tab per level.
    EXPECT_EQ(Encode(map.Get(), GameSettings(true, true)), "{\n\t\"a\" : 1\n}");
    auto basket = ferrox::New<Basket>();
    basket->stock = StockMap::New();
    basket->stock->Add(S("x"), 2);
    auto numbers = ferrox::ArrayRef<std::int32_t>::New(3);
    EXPECT_EQ(Encode(numbers.Get(), GameSettings(true, true)), "[0, 0, 0]");
    // Between members comes a comma, a space and then the line break, so the space ends the line.
    // The nested map indents by a second tab, and unset members are still written as null.
    EXPECT_EQ(
        Encode(basket.Get(), GameSettings(true, true)),
        "{\n\t\"orders\" : null, \n\t\"stock\" : {\n\t\t\"x\" : 2\n\t}, \n\t\"next\" : null\n}");
}

TEST_F(JsonLibraryTest, EscapingOnAndOff) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Expected escapes are per UTF-16 unit with upper-case digits, and a slash is escaped too. The
    // last case lies past the basic plane: U+1F600 less 0x10000 is 0xF600, whose upper ten bits
    // 0x3D give D83D and lower ten bits 0x200 give DE00.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"q\"b\\s/", "\"q\\\"b\\\\s\\/\""},
        {"\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
        {"\x01\x1f", "\"\\u0001\\u001F\""},
        {"\xc3\xa9\xe2\x82\xac", "\"\\u00E9\\u20AC\""},
        {"\xf0\x9f\x98\x80", "\"\\uD83D\\uDE00\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encode(S(c.text).Get()), c.escaped) << c.text;
        // With escaping off the text stands raw between the quotes. For the case with a quote in
        // it that is no valid JSON, so this form is compared but not read back.
        EXPECT_EQ(Encode(S(c.text).Get(), GameSettings(false)), std::string("\"") + c.text + "\"");
        // Read back with escaping on: the original text.
        EXPECT_EQ(U(Decode(c.escaped, ferrox::ClassOf<String>()).Get()), c.text);
    }
}

TEST_F(JsonLibraryTest, EscapedOutputIsValidJsonForAnIndependentParser) {
    auto r = ferrox::New<Record>();
    std::string nasty =
        "quote \" back \\ slash / tab \t nl \n ctl \x02 \xc3\xa9 \xf0\x9f\x98\x80 {[:,]}";
    // `precise` is left alone here: a NaN would be written as a bare nan, which the independent
    // parser rejects.
    r->text = S(nasty.c_str());
    // 0.25 is exact in binary, so the float can be compared with the parsed double without a
    // tolerance.
    r->ratio = 0.25f;
    r->when = System::DateTime::Create(2020, 2, 29, 1, 2, 3, 0, System::DateTimeKind::Utc);
    r->tags = List<ferrox::Ref<String>>::From({S("\"x\""), S("")});
    auto buy = ferrox::New<BuyOrder>();
    buy->item = S("a\\b");
    auto basket = ferrox::New<Basket>();
    // The list holds a derived and a base object, to show that each is named by its own class and
    // not by the list's element class.
    basket->orders = List<ferrox::Ref<Order>>::From({buy, ferrox::New<Order>()});
    basket->stock = StockMap::New();
    basket->stock->Add(S("k\"ey"), 3);

    // Both layouts must parse to the same values, since beautifying may change nothing but white
    // space.
    for (bool beautify : {false, true}) {
        nlohmann::json parsed =
            nlohmann::json::parse(Encode(r.Get(), GameSettings(true, beautify)));
        EXPECT_EQ(parsed["text"], nasty);
        EXPECT_EQ(parsed["ratio"], 0.25);
        EXPECT_EQ(parsed["when"], "2020-02-29 01:02:03");
        EXPECT_EQ(parsed["tags"][0], "\"x\"");

        parsed = nlohmann::json::parse(Encode(basket.Get(), GameSettings(true, beautify)));
        EXPECT_EQ(parsed["orders"][0]["@type"], "BuyOrder");
        EXPECT_EQ(parsed["orders"][0]["item"], "a\\b");
        EXPECT_EQ(parsed["orders"][1]["@type"], "Order");
        EXPECT_EQ(parsed["stock"]["k\"ey"], 3);
        // "@type" is the first member.
        auto ordered =
            nlohmann::ordered_json::parse(Encode(basket.Get(), GameSettings(true, beautify)));
        // The plain nlohmann::json sorts its keys, and "@" sorts before letters, so it would show
        // "@type" first wherever it was written. ordered_json keeps the order of the text.
        EXPECT_EQ(ordered["orders"][0].begin().key(), "@type");
    }
}

TEST_F(JsonLibraryTest, WritingFailures) {
    auto settings = JSON::JSONSettings::New();
    try {
        settings->AddConverter(JSON::EnumConverter::New());
        settings->AddConverter(JSON::EnumConverter::New());
        // Reached only when the second AddConverter returns normally.
        ADD_FAILURE() << "a second converter for the same class was accepted";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()), "Converter for this type is already present");
    }
    auto basket = ferrox::New<Basket>();
    // The basket refers to itself, so a writer that just followed members would never end; an
    // exception is expected instead.
    basket->next = basket;
    EXPECT_THROW(Encode(basket.Get()), ferrox::ScriptException);
    // Undoes the cycle, so the basket does not go on referring to itself after the check.
    basket->next = nullptr;
}

} // namespace Vorn::JsonTests
