// The load balancer's JSON reader: forgiving about what surrounds a value, strict inside one.
#include "Vornon/Client/JsonText.h"

#include <gtest/gtest.h>

namespace Vorn::Vornon {
namespace {

TEST(JsonTextTest, ReadsValues) {
    auto v = JSON::Decode(R"(  {"a": [1, -2.5e1, true, null, "x\u00e9\n"], "b": {}, "a2": []} )");
    ASSERT_TRUE(v);
    const JsonObject* o = v->AsObject();
    ASSERT_TRUE(o);
    const auto& a = std::get<JsonArray>(o->at("a").value);
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(*a[0].AsNumber(), 1.0);
    EXPECT_EQ(*a[1].AsNumber(), -25.0);
    EXPECT_TRUE(std::get<bool>(a[2].value));
    EXPECT_TRUE(a[3].IsNull());
    EXPECT_EQ(*a[4].AsString(), "x\xC3\xA9\n");
    EXPECT_TRUE(o->at("b").AsObject()->empty());
    // A repeated key keeps its last value; junk before a value is skipped.
    EXPECT_EQ(*JSON::Decode(R"({"k":1,"k":2})")->AsObject()->at("k").AsNumber(), 2.0);
    EXPECT_EQ(*JSON::Decode("::,, 42")->AsNumber(), 42.0);
}

TEST(JsonTextTest, FailuresAreAbsent) {
    for (const char* text :
         {"", "tru", "{\"a\":", "[1,", "\"\\ud800\"", "\"\\u12\"", "nul", "{\"a\" 1"})
        EXPECT_FALSE(JSON::Decode(text)) << text;
    std::string deep(10000, '[');
    EXPECT_FALSE(JSON::Decode(deep));
}

TEST(JsonTextTest, Encodes) {
    JsonObject o;
    o["s"] = JsonValue{std::string("a\"b\\")};
    o["n"] = JsonValue{1.5};
    o["l"] = JsonValue{JsonArray{JsonValue{true}, JsonValue{}}};
    EXPECT_EQ(JSON::Encode(JsonValue{o}), R"({"l": [true, null], "n": 1.5, "s": "a\"b\\"})");
}

// The load balancer's reply and the reader's corner cases, each with what it reads as.
TEST(JsonTextTest, ReadsTheCornerCases) {
    struct Case {
        const char* text;
        const char* encoded; // the value written back
    };
    const Case cases[] = {
        {R"({"status":"SUCCESS","port":8015})", R"({"port": 8015, "status": "SUCCESS"})"},
        {"[1,[],2]", "[1, [], 2]"},
        {R"({"a":{},"b":3})", R"({"a": {}, "b": 3})"},
        {"-12.5e1", "-125"},
        {"1E-2", "0.01"},
        {"2e+2", "200"},
        {"1e-00002", "0.01"},
        {"[2e-100001, 3]", "[0, 3]"},
        {R"("a\u0041\q")", R"("aA")"},
        {R"("\/\b\f\r\t")", "\"/\\b\\f\\r\\t\""},
        {"[[],{}]", "[[], {}]"},
        {"null", "null"},
    };
    for (const Case& c : cases) {
        auto value = JSON::Decode(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(JSON::Encode(*value), c.encoded) << c.text;
    }
    EXPECT_EQ(*JSON::Decode(R"({"port":8015})")->AsObject()->at("port").AsNumber(), 8015.0);
}

// Numbers are written in their shortest form that reads back, plain within the usual range.
TEST(JsonTextTest, NumbersTakeTheirShortestPlainForm) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{200, "200"},        {8000, "8000"},
                          {-125, "-125"},      {0, "0"},
                          {1.5, "1.5"},        {0.1, "0.1"},
                          {0.0001, "0.0001"},  {1e-5, "1E-05"},
                          {1.5e-7, "1.5E-07"}, {1e14, "100000000000000"},
                          {1e15, "1E+15"},     {123456.789, "123456.789"}};
    for (const Case& c : cases)
        EXPECT_EQ(JSON::Encode(JsonValue{c.value}), c.text) << c.text;
    EXPECT_EQ(JsonValue{8000.0}.Text(), "8000");
}

TEST(JsonTextTest, EncodesTablesAndPassesUEscapesThrough) {
    JsonObject o;
    o["k"] = JsonValue{true};
    EXPECT_EQ(JSON::Encode(JsonValue{o}), R"({"k": true})");
    EXPECT_EQ(JSON::Encode(JsonValue{std::string("x\\u0041\\y")}), R"("x\u0041\\y")");
}

} // namespace
} // namespace Vorn::Vornon
