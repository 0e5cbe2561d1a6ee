// The script side of the analytics client: the typed calls' tables, the device client's split of
// the data into text and number pairs, the dummy client and the decorator, all through a
// recording native kit.
#include "Platform/VornAnalytic/AnalyticsClient.h"
#include "Platform/VornAnalytic/VornAnalyticNative.h"

#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vorn::VornAnalytic::Tests {
namespace TARNWICK_TEST_UNIT {

using Text = std::optional<std::string>;

// Keeps a null text apart from an empty one, and copies it because the client's pointers live only
// for the call.
Text Copy(const char* text) {
    return text ? Text(text) : std::nullopt;
}

// One LogEvent call held as owned copies, so that a test can look at it after the call's arrays
// are gone.
struct NativeEvent {
    Text name, st1, st2, st3;
    std::int32_t level = 0, val = 0;
    // Each flag is true only when both arrays of its kind came as null. A count of zero alone
    // would not tell a null array from an empty one.
    bool stringArrayNull = true, numberArrayNull = true;
    // Vectors keep the order of sending and any repeated key, which the map built by Pairs would
    // lose.
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, double>> numbers;
};

// Stands in for the native client: each call is appended to a public list, so a test can check
// both what arrived and how often. It sends nothing on.
class RecordingNative final : public VornAnalyticNative {
public:
    // The unnamed parameters, which are the identity pool, the two roles and the environment, are
    // not recorded, so no test can check them through this class.
    void StartSession(std::int32_t region, const char* accountId, const char*, const char*,
                      const char*, bool enableDebugLog, const char* streamName, const char* appName,
                      const char*) override {
        // Joins the session into one text in the native order of arguments, with "<null>" for a
        // null text so that it differs from an empty one.
        sessions.push_back(std::to_string(region) + "|" + Copy(accountId).value_or("<null>") + "|" +
                           (enableDebugLog ? "log" : "quiet") + "|" +
                           Copy(streamName).value_or("<null>") + "|" +
                           Copy(appName).value_or("<null>"));
    }
    void LogEvent(const char* name, const char* st1, const char* st2, const char* st3,
                  std::int32_t level, std::int32_t val, const char* const* stringKeys,
                  const char* const* stringValues, std::uint32_t stringPairsCount,
                  const char* const* numKeys, const double* values,
                  std::uint32_t numPairsCount) override {
        // Aggregate initialization follows the order in which the members are declared, so
        // reordering NativeEvent would shift these values. The flags and vectors keep their
        // defaults until they are filled below.
        NativeEvent event{Copy(name), Copy(st1), Copy(st2), Copy(st3), level, val};
        event.stringArrayNull = stringKeys == nullptr && stringValues == nullptr;
        event.numberArrayNull = numKeys == nullptr && values == nullptr;
        // Keys and values are matched by index. A std::string cannot be built from a null pointer,
        // so the client has to leave out pairs with a null value before it calls.
        for (std::uint32_t i = 0; i < stringPairsCount; ++i)
            event.texts.emplace_back(stringKeys[i], stringValues[i]);
        for (std::uint32_t i = 0; i < numPairsCount; ++i)
            event.numbers.emplace_back(numKeys[i], values[i]);
        events.push_back(event);
    }
    // An empty userId plays the part of "not known yet" and is reported as null. The pointer
    // returned for a known id stays good until userId is changed.
    const char* GetUserID() override { return userId.empty() ? nullptr : userId.c_str(); }
    void SetHeartbeatPeriod(std::int32_t seconds) override { heartbeats.push_back(seconds); }
    void TrackRevenue(std::int32_t val) override { revenue.push_back(val); }

    std::vector<std::string> sessions;
    std::vector<NativeEvent> events;
    std::vector<std::int32_t> heartbeats, revenue;
    std::string userId;
};

void RegisterAll(ferrox::Image& image) {
    RegisterVornAnalyticClasses(image);
}

// Callers write S("x").Get() inside the argument list: the temporary reference lives to the end of
// the full expression, so the raw pointer is good for that call. Do not store the pointer without
// also keeping the reference.
ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}

// Gives "Class.Name: message" for a script exception and "no error" when the call returns. The
// tests look for the class name at the start and for the argument's name anywhere in the text.
// Only script exceptions are caught; others pass through to the test framework.
std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " +
               ferrox::ToUtf8(e.Get()->get_Message().Get());
    }
    return "no error";
}

// Gives each test its own recorder, slot installation and client, so the recorded lists start
// afresh.
class AnalyticsClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static storage keeps the table in being after SetUp returns.
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        // A fatal failure here leaves SetUp at once, and the framework then does not run the test
        // body, so the client is not used unset.
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        // The recorder is already installed when this runs, so the session started by the
        // constructor lands in native.sessions. The logging flag comes last here but sixth in the
        // native call.
        client = AnalyticsClientCocoa::New(AWSRegion::USEast1, S("acct").Get(), S("pool").Get(),
                                           S("unauth").Get(), S("auth").Get(), S("stream").Get(),
                                           S("tarnwick").Get(), S("dev").Get(), false);
    }

    // Merges both kinds of pair into one map, marking numbers with "#": 15.0 becomes "#15". The
    // cast drops fractions, so 2.5 would read "#2", and a number would hide a text with the same
    // key. Tests of order or fractions read the vectors instead.
    std::map<std::string, std::string> Pairs(const NativeEvent& event) {
        std::map<std::string, std::string> pairs;
        for (const auto& [key, value] : event.texts)
            pairs[key] = value;
        for (const auto& [key, value] : event.numbers)
            pairs[key] = "#" + std::to_string(static_cast<long long>(value));
        return pairs;
    }

    // Members are built in this order and destroyed in reverse. The recorder therefore exists
    // before the slot refers to it and outlives the installation, and the client reference is
    // released first.
    RecordingNative native;
    ScopedServiceInstall<VornAnalyticNative> installed{VornAnalyticNativeSlot(), native};
    ferrox::Ref<AnalyticsClientCocoa> client;
};

// Expects region 1 for USEast1 and "quiet" for the false flag. The stream and app names must still
// land in their own places after the flag has moved ahead of them.
TEST_F(AnalyticsClientTest, ConstructorStartsTheNativeSessionWithTheLoggingFlagBeforeTheStream) {
    ASSERT_EQ(native.sessions.size(), 1u);
    EXPECT_EQ(native.sessions[0], "1|acct|quiet|stream|tarnwick");
}

// The "tid" text is the step number padded to three digits, an underscore and the step name: 7
// with "intro" gives "007_intro", while 1234 already has more digits and is not cut.
TEST_F(AnalyticsClientTest, TutorialStepTable) {
    client->LogTutorialStepComplete(S("intro").Get(), 7, 0, nullptr);
    ASSERT_EQ(native.events.size(), 1u);
    // This reference points into the vector and may dangle once another event is recorded, so the
    // checks after the next log call index the vector again.
    const NativeEvent& e = native.events[0];
    EXPECT_EQ(e.name, Text("intro"));
    EXPECT_EQ(e.st1, Text("PROG"));
    EXPECT_EQ(e.st2, Text("TUTORIAL_STEP_COMPLETED"));
    EXPECT_EQ(e.st3, std::nullopt);
    EXPECT_EQ(e.level, 7);
    EXPECT_EQ(e.val, 0);
    // Comparing the whole map also shows that the zero passed as the third argument adds no "tig"
    // pair; the 15 in the next call does add one.
    EXPECT_EQ(Pairs(e), (std::map<std::string, std::string>{{"tid", "007_intro"}}));

    client->LogTutorialStepComplete(S("deep").Get(), 1234, 15, nullptr);
    EXPECT_EQ(Pairs(native.events[1]),
              (std::map<std::string, std::string>{{"tid", "1234_deep"}, {"tig", "#15"}}));
    // The three digits come after the sign, down to the smallest step number.
    const std::pair<std::int32_t, const char*> negatives[] = {
        {-7, "-007_back"}, {-1234, "-1234_back"}, {INT32_MIN, "-2147483648_back"}};
    // INT32_MIN is the hard case, because its magnitude does not fit in 32 signed bits and a plain
    // negation before padding would overflow.
    for (const auto& [number, tid] : negatives) {
        client->LogTutorialStepComplete(S("back").Get(), number, 0, nullptr);
        EXPECT_EQ(Pairs(native.events.back()).at("tid"), tid) << number;
    }
    // Drops the three negative steps and keeps the first two events, so the count at the end shows
    // whether the refused calls recorded anything.
    native.events.erase(native.events.begin() + 2, native.events.end());

    // With a start position of 0, rfind can only match at the beginning, so a result of 0 means
    // that the text starts with this class name.
    EXPECT_EQ(MessageOf([&] {
                  client->LogTutorialStepComplete(nullptr, 1, 0, nullptr);
              }).rfind("System.ArgumentNullException", 0),
              0u);
    EXPECT_NE(MessageOf([&] {
                  client->LogTutorialStepComplete(nullptr, 1, 0, nullptr);
              }).find("stepName"),
              std::string::npos);
    EXPECT_EQ(native.events.size(), 2u);
}

// A failed mission needs a reason, while a completed one accepts null there and sends a null st3.
TEST_F(AnalyticsClientTest, MissionResolutionTable) {
    EXPECT_NE(MessageOf([&] {
                  client->LogMissionResolution(MissionResolution::MISSION_FAILED, nullptr,
                                               S("m1").Get(), S("pve").Get(), nullptr, 5, 10, 0,
                                               nullptr);
              }).find("failureReason"),
              std::string::npos);
    client->LogMissionResolution(MissionResolution::MISSION_COMPLETED, nullptr, S("m1").Get(),
                                 S("pve").Get(), nullptr, 5, 10, 0, nullptr);
    client->LogMissionResolution(static_cast<MissionResolution>(9), S("why").Get(), S("m1").Get(),
                                 S("pve").Get(), S("gold").Get(), 5, 10, 3, nullptr);
    // Three calls were made but two events arrived: the one refused for its null reason sent
    // nothing.
    ASSERT_EQ(native.events.size(), 2u);
    EXPECT_EQ(native.events[0].name, std::nullopt);
    EXPECT_EQ(native.events[0].st1, Text("PROG"));
    EXPECT_EQ(native.events[0].st2, Text("MISSION_COMPLETED"));
    EXPECT_EQ(native.events[0].st3, std::nullopt);
    // The null tier and the zero before the data argument leave no "tier" or "tig" pair; the
    // second event, with "gold" and 3, has both.
    EXPECT_EQ(Pairs(native.events[0]),
              (std::map<std::string, std::string>{
                  {"hc", "#5"}, {"sc", "#10"}, {"mid", "m1"}, {"mt", "pve"}}));
    EXPECT_EQ(native.events[1].st2, Text("9")); // outside the enumeration: its number
    EXPECT_EQ(native.events[1].st3, Text("why"));
    EXPECT_EQ(Pairs(native.events[1]).at("tier"), "gold");
    EXPECT_EQ(Pairs(native.events[1]).at("tig"), "#3");
}

// The caller's "hc" of 99 gives way to the 5 passed as an argument, while "extra", which no
// argument sets, is carried along unchanged.
TEST_F(AnalyticsClientTest, PurchaseReplacesTheCallersPairAndTracksRevenue) {
    auto data = EventData::New();
    data->Add(S("hc"), ferrox::Box<std::int32_t>(99));
    data->Add(S("extra"), ferrox::ObjectRef(S("x").Get()));
    client->LogIAP(499, S("gold_pack").Get(), S("m1").Get(), S("pve").Get(), S("gold").Get(), 5, 7,
                   120, data.Get());
    ASSERT_EQ(native.events.size(), 1u);
    const NativeEvent& e = native.events[0];
    EXPECT_EQ(e.st1, Text("IAP"));
    EXPECT_EQ(e.st2, Text("IAP_SUCCESS"));
    EXPECT_EQ(e.val, 499);
    EXPECT_EQ(Pairs(e), (std::map<std::string, std::string>{{"hc", "#5"},
                                                            {"sc", "#7"},
                                                            {"mid", "m1"},
                                                            {"mt", "pve"},
                                                            {"iap_pack", "gold_pack"},
                                                            {"tig", "#120"},
                                                            {"tier", "gold"},
                                                            {"extra", "x"}}));
    // Revenue is tracked once, with the same 499 that the event carries as its val.
    EXPECT_EQ(native.revenue, std::vector<std::int32_t>{499});
    EXPECT_EQ(data->Count(), 2); // the caller's dictionary is only read

    // A purchase missing its product, mission or mission type logs nothing and tracks nothing.
    const std::function<void()> refused[] = {
        [&] { client->LogIAP(1, nullptr, S("m").Get(), S("t").Get(), nullptr, 0, 0, 0, nullptr); },
        [&] { client->LogIAP(1, S("p").Get(), nullptr, S("t").Get(), nullptr, 0, 0, 0, nullptr); },
        [&] { client->LogIAP(1, S("p").Get(), S("m").Get(), nullptr, nullptr, 0, 0, 0, nullptr); },
    };
    for (const auto& call : refused)
        EXPECT_EQ(MessageOf(call).rfind("System.ArgumentNullException", 0), 0u);
    // Both lists still hold only the first purchase, so the arguments are checked before either
    // native call is made.
    EXPECT_EQ(native.events.size(), 1u);
    EXPECT_EQ(native.revenue, std::vector<std::int32_t>{499});
}

// Runs sinks and sources through the same checks. Kinds 0, 1 and 2 give the prefixes HC, SC and TC
// in st2, and the "cur" pair is expected for SC and TC but not for HC.
TEST_F(AnalyticsClientTest, CurrencyTables) {
    struct Case {
        bool sink;
        std::int32_t kind;
        const char* third;
        const char* st2;
        bool hasCur;
    };
    const Case cases[] = {
        {true, 2, "tokens", "TC_SINK", true},    {true, 0, nullptr, "HC_SINK", false},
        {true, 1, "coins", "SC_SINK", true},     {false, 2, "tokens", "TC_SOURCE", true},
        {false, 0, nullptr, "HC_SOURCE", false},
    };
    for (const Case& c : cases) {
        // Empties the list so that index 0 is this row's event.
        native.events.clear();
        // A null name becomes a null reference instead of going through S, and the named reference
        // keeps the string for the whole call.
        const ferrox::StringRef third = c.third ? S(c.third) : ferrox::StringRef();
        if (c.sink)
            client->LogCurrencySink(30, static_cast<CurrencySinkType>(c.kind), third.Get(),
                                    S("medkit").Get(), S("heal").Get(), S("m1").Get(),
                                    S("pve").Get(), nullptr, 1, 2, 0, nullptr);
        else
            client->LogCurrencySource(30, static_cast<CurrencySourceType>(c.kind), third.Get(),
                                      S("chest").Get(), S("loot").Get(), S("m1").Get(),
                                      S("pve").Get(), nullptr, 1, 2, 0, nullptr);
        ASSERT_EQ(native.events.size(), 1u) << c.st2;
        const auto pairs = Pairs(native.events[0]);
        EXPECT_EQ(native.events[0].st1, Text("ECO"));
        EXPECT_EQ(native.events[0].st2, Text(c.st2));
        EXPECT_EQ(native.events[0].val, 30);
        EXPECT_EQ(pairs.count("cur"), c.hasCur ? 1u : 0u) << c.st2;
        // The two calls differ in this key: a sink sends "item_category" and a source sends
        // "source_type".
        EXPECT_EQ(pairs.count(c.sink ? "item_category" : "source_type"), 1u);
    }
    // The same null name that an HC row accepts is refused for TC_SINK, so this check depends on
    // the kind.
    EXPECT_NE(MessageOf([&] {
                  client->LogCurrencySink(1, CurrencySinkType::TC_SINK, nullptr, S("i").Get(),
                                          S("c").Get(), S("m").Get(), S("t").Get(), nullptr, 0, 0,
                                          0, nullptr);
              }).find("thirdCurrencyName"),
              std::string::npos);
    // The unconditional checks come first: a null item fails before the currency name does.
    EXPECT_EQ(MessageOf([&] {
                  client->LogCurrencySink(1, CurrencySinkType::TC_SINK, nullptr, nullptr,
                                          S("c").Get(), S("m").Get(), S("t").Get(), nullptr, 0, 0,
                                          0, nullptr);
              }).find("thirdCurrencyName"),
              std::string::npos);
}

TEST_F(AnalyticsClientTest, AFixedKeyReplacesTheCallersPairAndTheScratchIsEmptied) {
    auto data = EventData::New();
    data->Add(S("tid"), ferrox::ObjectRef(S("mine").Get()));
    // "tid" is set by overwriting, so the caller's pair is replaced, not a failure.
    client->LogTutorialStepComplete(S("a").Get(), 1, 0, data.Get());
    EXPECT_EQ(Pairs(native.events.at(0)).at("tid"), "001_a");
    // The client gathers pairs in a member that is used again for each event, so anything left
    // there could turn up in the next one.
    EXPECT_EQ(client->_data->Count(), 0);
}

// Boxed int and float values go out as numbers, text and bool as text, with true written "True",
// and the null under "d" is left out. Each group keeps the order in which the pairs were added.
TEST_F(AnalyticsClientTest, DeviceClientSplitsTextAndNumberPairs) {
    auto data = EventData::New();
    data->Add(S("a"), ferrox::Box<std::int32_t>(1));
    data->Add(S("b"), ferrox::ObjectRef(S("x").Get()));
    data->Add(S("c"), ferrox::Box<bool>(true));
    data->Add(S("d"), ferrox::ObjectRef());
    data->Add(S("e"), ferrox::Box<float>(2.5f));
    client->LogEvent(S("n").Get(), S("s1").Get(), nullptr, nullptr, 1, 2, data.Get());
    ASSERT_EQ(native.events.size(), 1u);
    const NativeEvent& e = native.events[0];
    EXPECT_EQ(e.texts,
              (std::vector<std::pair<std::string, std::string>>{{"b", "x"}, {"c", "True"}}));
    // The values 1.0 and 2.5 are exact in both float and double, so comparing for equality works
    // after the widening.
    EXPECT_EQ(e.numbers, (std::vector<std::pair<std::string, double>>{{"a", 1.0}, {"e", 2.5}}));
    // The scratch lists behind the arrays must be empty again after the call, as the client is
    // reused.
    EXPECT_EQ(client->_stringKeys->Count(), 0);
    EXPECT_EQ(client->_numValues->Count(), 0);

    // A dictionary whose only value is null ends with no pairs at all, and the native side then
    // gets null arrays, not empty ones.
    auto nulls = EventData::New();
    nulls->Add(S("x"), ferrox::ObjectRef());
    client->LogEvent(S("n").Get(), nullptr, nullptr, nullptr, 0, 0, nulls.Get());
    EXPECT_TRUE(native.events[1].stringArrayNull);
    EXPECT_TRUE(native.events[1].numberArrayNull);
    EXPECT_TRUE(native.events[1].texts.empty() && native.events[1].numbers.empty());
}

TEST_F(AnalyticsClientTest, UserIdHeartbeatDummyAndDecorator) {
    EXPECT_FALSE(client->GetUserID()); // nothing known yet: null
    // The client got null a moment ago and must ask the native side again, so an id that becomes
    // known later is seen.
    native.userId = "us-east-1:abc";
    EXPECT_EQ(ferrox::ToUtf8(client->GetUserID().Get()), "us-east-1:abc");
    client->SetHeartbeatPeriod(45);
    EXPECT_EQ(native.heartbeats, std::vector<std::int32_t>{45});

    // The object is allocated first and its script constructor is run as a separate step.
    auto dummy = ferrox::New<AnalyticsClientDummy>();
    dummy->Ctor();
    EXPECT_EQ(ferrox::ToUtf8(dummy->GetUserID().Get()), "");
    // The dummy sends nothing to the native side, but it still checks its arguments: a null step
    // name fails as it does on the device client.
    dummy->LogTutorialStepComplete(S("intro").Get(), 7, 0, nullptr);
    EXPECT_EQ(native.events.size(), 0u);
    EXPECT_NE(MessageOf([&] { dummy->LogTutorialStepComplete(nullptr, 7, 0, nullptr); }),
              "no error");

    // The decorator wraps the fixture's client. One event and one revenue entry show that it
    // passes the purchase on exactly once.
    auto logging = AnalyticClientLogging::New(client.Get());
    logging->LogIAP(199, S("p").Get(), S("m").Get(), S("t").Get(), nullptr, 0, 0, 0, nullptr);
    EXPECT_EQ(native.events.size(), 1u);
    EXPECT_EQ(native.revenue, std::vector<std::int32_t>{199});
    EXPECT_EQ(ferrox::ToUtf8(logging->GetUserID().Get()), "us-east-1:abc");
}

// A plain TEST without the fixture, so no recorder is installed and the calls reach the null twin.
// It has to start the runtime itself.
TEST(AnalyticsClientWithoutKit, TheNullTwinDropsEverything) {
    static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
    ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
    // Null for all the texts shows that the constructor does not insist on them.
    auto client = AnalyticsClientCocoa::New(AWSRegion::EUWest1, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, true);
    client->LogTutorialStepComplete(S("intro").Get(), 7, 0, nullptr);
    EXPECT_FALSE(client->GetUserID());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::VornAnalytic::Tests
