// The native analytics client: the records of the application's life on a stepped clock, read
// back by Python's json module, the script events' data, the device facts and privacy, the
// store country and geolocation replies.
#include "VornAnalytic/VornAnalytic.h"

#include "Device/DeviceProfile.h"
#include "Preferences/TypedFileStore.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tarnwick::Plugins::Tests {
namespace {

// Keeps a record and its stream name at the same index of two vectors, so a test that compares
// both has to clear both. SubmitRecords only counts, which lets a test tell queued records from
// submitted ones.
class RecordingStream final : public RecordStream {
public:
    void PutRecord(std::string record, const std::string& stream) override {
        records.push_back(std::move(record));
        streams.push_back(stream);
    }
    void SubmitRecords() override { ++submissions; }
    std::string UserId() const override { return userId; }

    std::vector<std::string> records;
    std::vector<std::string> streams;
    int submissions = 0;
    std::string userId;
};

// A timer that never fires by itself: a test calls fired() in the platform's place. It lists
// itself in live while it exists, so the size of that list shows how many timers the client is
// holding at the moment.
struct ManualTimer final : RepeatingTimer {
    ManualTimer(int seconds, std::function<void()> fired, std::vector<ManualTimer*>& live)
        : seconds(seconds), fired(std::move(fired)), live(live) {
        live.push_back(this);
    }
    ~ManualTimer() override { std::erase(live, this); }
    int seconds;
    std::function<void()> fired;
    std::vector<ManualTimer*>& live;
};

// The identifier the records are expected to carry while advertising tracking is off, in place of
// kAdvertising.
const std::string kZeros = "00000000-0000-0000-0000-000000000000";
const std::string kVendor = "11111111-2222-3333-4444-555555555555";
const std::string kAdvertising = "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE";

class VornAnalyticTest : public ::testing::Test {
protected:
    // The device profile is global to the process, so it is set anew for each test and TearDown
    // puts the default back. Tracking starts switched off although an advertising identifier is
    // present.
    void SetUp() override {
        folder = FreshFolder("analytic");
        defaults = std::make_unique<Platform::TypedFileStore>((folder / "defaults.db").string());
        Platform::DeviceProfile profile;
        profile.vendorIdentifier = kVendor;
        profile.advertisingIdentifier = kAdvertising;
        profile.advertisingTrackingEnabled = false;
        Platform::SetDeviceProfile(profile);
    }
    void TearDown() override { Platform::SetDeviceProfile({}); }

    // Returns a client whose session has started but which has sent nothing yet. It works on the
    // fixture's store, stream and lists through pointers and captured this, so a test must let it
    // go before the fixture ends; a local variable does that.
    std::unique_ptr<VornAnalytic> Make() {
        VornAnalyticEnvironment env;
        env.userDefaults = defaults.get();
        // Read at each call, so a test moves the client's time by changing the member.
        env.now = [this] { return now; };
        env.shortVersion = "1.4";
        env.buildVersion = "1234";
        env.wirelessInterface = "none0";
        env.cellularInterface = "none1";
        env.timers = [this](int seconds, std::function<void()> fired) {
            return std::make_unique<ManualTimer>(seconds, std::move(fired), timers);
        };
        env.log = [this](const std::string& line) { logs.push_back(line); };
        env.stream = &stream;
        auto client = std::make_unique<VornAnalytic>(env);
        client->StartSession(1, "acct", "pool", "unauth", "auth", false, "events", "tarnwick",
                             "dev");
        return client;
    }

    std::vector<std::string> Read() { return PythonRead(stream.records, folder); }

    // The fields of a record as Python writes them back: sorted keys, compact.
    using Fields = std::map<std::string, std::string>;
    // Values are stored as finished JSON text, which is why strings bring their own quotes and
    // numbers have none. The time is taken from now at the moment of the call, so build the
    // expectation before moving the clock or correct its ts.
    Fields Base(const char* eventType, bool withAddress, const std::string& s = "") const {
        Fields fields{{"env", "\"dev\""},
                      {"event_type", "\"" + std::string(eventType) + "\""},
                      {"game_name", "\"tarnwick\""},
                      {"kt_v", "\"1.1.0\""},
                      {"s", "\"" + (s.empty() ? kZeros : s) + "\""},
                      {"ts", std::to_string(static_cast<long long>(now))},
                      {"v_maj", "\"1.4\""},
                      {"v_min", "\"1234\""}};
        if (withAddress)
            fields["client_ip"] = "\"0.0.0.0\"";
        return fields;
    }
    // A null st2 leaves the key out altogether, while l and v are present even when they are 0.
    Fields Custom(const char* st1, const char* st2, int level = 0, int value = 0) const {
        Fields fields = Base("evt", false);
        fields["st1"] = "\"" + std::string(st1) + "\"";
        if (st2)
            fields["st2"] = "\"" + std::string(st2) + "\"";
        fields["l"] = std::to_string(level);
        fields["v"] = std::to_string(value);
        return fields;
    }
    // The map's order gives the sorted keys. The text is just "{" before the first field, so its
    // size of 1 is what holds back the first comma.
    static std::string Render(const Fields& fields) {
        std::string text = "{";
        for (const auto& [key, value] : fields)
            text += (text.size() > 1 ? "," : "") + ("\"" + key + "\":") + value;
        return text + "}";
    }

    std::filesystem::path folder;
    std::unique_ptr<Platform::TypedFileStore> defaults;
    // The fraction tells cutting from rounding: the records must say 1700000000, not 1700000001.
    double now = 1700000000.75;
    RecordingStream stream;
    std::vector<ManualTimer*> timers;
    std::vector<std::string> logs;
};

// Plays two runs of the application over one defaults store. The inner scope destroys the first
// client with its session still marked active, and the second client has to report that as a
// crash.
TEST_F(VornAnalyticTest, FirstLoginThenACrashedRunThenALaterLogin) {
    {
        auto client = Make();
        client->CognitoLoggedIn();
        const auto read = Read();
        ASSERT_EQ(read.size(), 4u);
        EXPECT_EQ(read[0], Render(Base("apa", true)));
        EXPECT_EQ(read[1], Render(Custom("APP", "APP_START")));
        Fields info = Base("cpu", true);
        // The identifier is zeros although the profile holds kAdvertising, because tracking is
        // off; the session start below says the same with opt_out 1.
        info["json_data"] = "{\"idfa\":\"" + kZeros + "\",\"idfv\":\"" + kVendor + "\"}";
        EXPECT_EQ(read[2], Render(info));
        Fields start = Custom("APP", "SESSION_START");
        start["json_data"] =
            "{\"idfa\":\"" + kZeros + "\",\"idfv\":\"" + kVendor + "\",\"opt_out\":\"1\"}";
        EXPECT_EQ(read[3], Render(start));
        EXPECT_EQ(stream.submissions, 1);
        // The key holds the number of memory warnings of the running session, so 0 means active
        // without a warning. The fallback of -1 would show that the key is missing.
        EXPECT_EQ(defaults->GetInt("SessionIsActive", -1), 0);
        ASSERT_EQ(timers.size(), 1u);
        EXPECT_EQ(timers[0]->seconds, 30);
        client->MemoryWarningReceived();
        client->MemoryWarningReceived();
        // The run ends here without going to the background.
    }
    // Both runs share one stream object, so the first run's records must go before the second run
    // is read.
    stream.records.clear();
    now += 100;
    // A second store on the same file sees only what reached the disk, whereas defaults already
    // holds the count of 2 in memory.
    Platform::TypedFileStore reopened((folder / "defaults.db").string());
    EXPECT_EQ(reopened.GetInt("SessionIsActive", -1), 1); // flushed at the first warning only
    defaults->Save();
    auto client = Make();
    client->CognitoLoggedIn();
    const auto read = Read();
    ASSERT_EQ(read.size(), 4u); // no install record
    EXPECT_NE(read[0].find("\"st2\":\"APP_START\""), std::string::npos);
    EXPECT_NE(read[1].find("\"event_type\":\"cpu\""), std::string::npos);
    // The crash is reported after the device record and before the new session starts, with both
    // warnings of the earlier run counted.
    EXPECT_NE(read[2].find("\"json_data\":{\"mem_warnings\":2},"), std::string::npos);
    EXPECT_NE(read[2].find("\"st2\":\"APP_CRASH\""), std::string::npos);
    EXPECT_NE(read[3].find("\"st2\":\"SESSION_START\""), std::string::npos);
}

// Drives the client only by posted notifications, which shows that it subscribed to them itself.
// Going to the background removes the key, so a run that ends there leaves no mark of a crash.
TEST_F(VornAnalyticTest, BackgroundAndForegroundThroughTheNotifications) {
    auto client = Make();
    client->CognitoLoggedIn();
    stream.records.clear();
    Platform::DefaultNotificationCenter().Post(kApplicationDidEnterBackground);
    EXPECT_FALSE(defaults->HasKey("SessionIsActive"));
    // A warning in the background sends no record, yet it still counts after the return: the key
    // then reads 1, not the 0 that a login leaves.
    Platform::DefaultNotificationCenter().Post(kMemoryWarningNotification);
    Platform::DefaultNotificationCenter().Post(kApplicationWillEnterForeground);
    EXPECT_EQ(defaults->GetInt("SessionIsActive", -1), 1);
    const auto read = Read();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], Render(Custom("APP", "SESSION_STOP")));
    EXPECT_NE(read[1].find("SESSION_START"), std::string::npos);
}

// Covers optional texts left null, and text and number pairs merged into one json_data object. The
// key "shared" is in both lists and the number wins, giving 2.5 and not "text"; 1.0 is written as
// 1.
TEST_F(VornAnalyticTest, ScriptEventsAndTheirData) {
    auto client = Make();
    client->LogScriptEvent("intro", "PROG", nullptr, nullptr, 7, 0, nullptr, nullptr, 0, nullptr,
                           nullptr, 0);
    const char* textKeys[] = {"b", "shared", nullptr};
    const char* textValues[] = {"x \"quoted\"\n", "text", nullptr};
    const char* numberKeys[] = {"a", "shared", nullptr};
    const double numbers[] = {1.0, 2.5};
    client->LogScriptEvent(nullptr, "ECO", "HC_SINK", "why", 0, 30, textKeys, textValues, 2,
                           numberKeys, numbers, 2);
    // Only the revenue record gets the later second, which shows that each record is stamped when
    // it is logged.
    now += 1;
    client->TrackRevenue(499);
    const auto read = Read();
    ASSERT_EQ(read.size(), 3u);
    Fields intro = Custom("PROG", nullptr, 7, 0);
    intro["n"] = "\"intro\"";
    // Custom took the time after the clock had moved to 1700000001, so the time of logging is put
    // back here.
    intro["ts"] = "1700000000";
    EXPECT_EQ(read[0], Render(intro));
    EXPECT_NE(read[1].find("\"json_data\":{\"a\":1,\"b\":\"x \\\"quoted\\\"\\n\",\"shared\":2.5}"),
              std::string::npos);
    EXPECT_NE(read[1].find("\"st3\":\"why\",\"ts\":1700000000,\"v\":30"), std::string::npos);
    Fields revenue = Base("mtu", true);
    revenue["v"] = "499";
    EXPECT_EQ(read[2], Render(revenue));
    EXPECT_EQ(stream.submissions, 1);
    for (const auto& name : stream.streams)
        EXPECT_EQ(name, "events");
}

// The byte 0xFF cannot occur in UTF-8 and infinity has no JSON number. Each such event costs one
// log line and no record.
TEST_F(VornAnalyticTest, TextsThatAreNotJsonAreDroppedWithTheirLine) {
    auto client = Make();
    client->LogScriptEvent("bad\xff", "PROG", nullptr, nullptr, 0, 0, nullptr, nullptr, 0, nullptr,
                           nullptr, 0);
    // Unlike the lists in the test above, this one has no closing null, so the count of 1 is its
    // only end.
    const char* keys[] = {"n"};
    const double infinite[] = {1.0 / 0.0};
    client->LogScriptEvent("ok", "PROG", nullptr, nullptr, 0, 0, nullptr, nullptr, 0, keys,
                           infinite, 1);
    EXPECT_TRUE(stream.records.empty());
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0], "[VornAnalytic] Event is skipped due to inability to convert it to JSON");
}

// The profile changes before the client is made, so tracking is on from its start. The real
// identifier then replaces the zeros in both idfa and s, and opt_out turns to 0.
TEST_F(VornAnalyticTest, TrackingOnSendsTheAdvertisingIdentifier) {
    Platform::DeviceProfile profile = Platform::GetDeviceProfile();
    profile.advertisingTrackingEnabled = true;
    Platform::SetDeviceProfile(profile);
    auto client = Make();
    client->Resumed();
    const auto read = Read();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_NE(read[0].find("\"idfa\":\"" + kAdvertising + "\""), std::string::npos);
    EXPECT_NE(read[0].find("\"opt_out\":\"0\""), std::string::npos);
    EXPECT_NE(read[0].find("\"s\":\"" + kAdvertising + "\""), std::string::npos);
}

TEST_F(VornAnalyticTest, ClientAddressPrefersTheWirelessInterface) {
    EXPECT_EQ(VornAnalytic::ClientAddress("none0", "none1"), "0.0.0.0");
    EXPECT_EQ(VornAnalytic::ClientAddress("lo", "none1"), "127.0.0.1");
    EXPECT_EQ(VornAnalytic::ClientAddress("none0", "lo"), "127.0.0.1");
}

TEST_F(VornAnalyticTest, StoreCountryOnceAndGeolocationReplies) {
    auto client = Make();
    Platform::NotificationCenter& center = Platform::DefaultNotificationCenter();
    // An empty product list sends nothing and does not use up the single store lookup. The next
    // reply does: "de_DE@currency=EUR" gives DE, and en_US after it is ignored.
    center.Post(kProductsResponseNotification, {{"ResponseProducts", "[]"}});
    center.Post(kProductsResponseNotification,
                {{"ResponseProducts", "[{\"priceLocale\":\"de_DE@currency=EUR\"}]"}});
    center.Post(kProductsResponseNotification,
                {{"ResponseProducts", "[{\"priceLocale\":\"en_US\"}]"}});
    center.Post(kGeolocationNotification,
                {{"ServiceReply", "{\"country\":\"CZ\",\"ip\":\"1.2.3.4\"}"}});
    // Neither this reply nor the post without a ServiceReply makes a record, and the two together
    // leave a single log line.
    center.Post(kGeolocationNotification, {{"ServiceReply", "not json"}});
    center.Post(kGeolocationNotification, {});
    const auto read = Read();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_NE(read[0].find("\"event_type\":\"geo\""), std::string::npos);
    EXPECT_NE(read[0].find("\"json_data\":{\"cc\":\"DE\"}"), std::string::npos);
    EXPECT_NE(read[0].find("\"st1\":\"STORE_LOOKUP\""), std::string::npos);
    EXPECT_NE(read[1].find("\"json_data\":{\"country\":\"CZ\",\"ip\":\"1.2.3.4\"}"),
              std::string::npos);
    EXPECT_NE(read[1].find("\"st1\":\"IP_LOOKUP\""), std::string::npos);
    EXPECT_EQ(stream.submissions, 2);
    EXPECT_EQ(logs, std::vector<std::string>{
                        "[VornAnalytic] cannot process reply returned by geolocation service"});
}

TEST_F(VornAnalyticTest, HeartbeatAndASecondSessionStart) {
    auto client = Make();
    client->CognitoLoggedIn();
    stream.records.clear();
    stream.streams.clear();
    // Replaces the 30 second timer of the login; one live timer afterwards proves that the old one
    // was destroyed.
    client->SetHeartbeatPeriod(10);
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0]->seconds, 10);
    timers[0]->fired();
    // Sends no record itself: the two records read below come from the two heartbeats, one before
    // and one after it.
    client->StartSession(2, "other", "other", "x", "y", true, "second", "renamed", "prod");
    client->TimerFired();
    // A period of 0 removes the timer without making a new one.
    client->SetHeartbeatPeriod(0);
    EXPECT_TRUE(timers.empty());
    const auto read = Read();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_NE(read[0].find("\"event_type\":\"pgr\""), std::string::npos);
    // The second start keeps the common fields and only changes the stream.
    EXPECT_NE(read[1].find("\"game_name\":\"tarnwick\""), std::string::npos);
    EXPECT_EQ(stream.streams, (std::vector<std::string>{"events", "second"}));
}

// The client gets no stream, clock or timers, and StartSession is not called. Events are then
// dropped without a log line, unlike those that fail to convert to JSON.
TEST_F(VornAnalyticTest, NothingIsSentBeforeTheSessionStart) {
    VornAnalyticEnvironment env;
    env.userDefaults = defaults.get();
    env.log = [this](const std::string& line) { logs.push_back(line); };
    VornAnalytic client(env);
    client.TimerFired();
    client.LogScriptEvent("x", "y", nullptr, nullptr, 0, 0, nullptr, nullptr, 0, nullptr, nullptr,
                          0);
    EXPECT_EQ(client.GetUserID(), nullptr);
    EXPECT_TRUE(logs.empty());
}

} // namespace
} // namespace Tarnwick::Plugins::Tests
