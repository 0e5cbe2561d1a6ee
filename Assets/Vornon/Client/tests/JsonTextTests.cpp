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

} // namespace
} // namespace Vorn::Vornon
