// The second analytics service's bridge end to end: the script side over the native half over
// the recording kit: reserved keys, levels and values, the launch count, crash flags, the
// session length, and the sender id checked against Python's int.from_bytes.
#include "Kontagent/KontagentBridge.h"
#include "Platform/Kontagent/Kontagent.h"

#include "Device/DeviceProfile.h"
#include "Host/NotificationCenter.h"
#include "Preferences/TypedFileStore.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace Tarnwick::Plugins::Tests {
namespace TARNWICK_TEST_UNIT {

using Platform::Kontagent::GetKontagentKit;
using Platform::Kontagent::KitCall;
using Vorn::Kontagent::Kontagent;
using Vorn::Kontagent::StringData;

// Adds no script classes to the image. These tests reach the script side through its C++ types, so
// an empty "Vorn.Game" image is enough to start the runtime.
void RegisterNothing(ferrox::Image&) {}

ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}

// XORing the two halves gives 0x88 in each of the eight bytes (00^88, 11^99 and so on), so this
// identifier alone cannot show a wrong byte order. The other ids in SenderIdAgainstPython do that.
const std::string kVendor = "00112233-4455-6677-8899-AABBCCDDEEFF";

// Stands in for the bundle's version. "1234" must come back as "ver" in each event's data,
// whatever the script put under that key.
struct FixedVersion final : Vorn::Kontagent::BundleVersionSource {
    std::string BundleVersion() override { return "1234"; }
};

// Gives each test its own defaults file, a fixed device profile, a cleared recording kit and a
// clock the test moves by hand.
class KontagentTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterNothing}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        // The process id and the test name keep runs in parallel from sharing a defaults file. A
        // folder left behind under the same name is removed before the store opens, otherwise its
        // start count and crash flag would leak in.
        folder = std::filesystem::temp_directory_path() /
                 ("tarnwick-kt-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        defaults = std::make_unique<Platform::TypedFileStore>((folder / "defaults.db").string());
        Platform::DeviceProfile profile;
        profile.vendorIdentifier = kVendor;
        profile.model = "iPhone7,2";
        profile.systemVersion = "8.1";
        profile.preferredLanguage = "cs";
        profile.advertisingIdentifier = "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE";
        // With tracking off, the identifier set just above must not be sent. The test of the three
        // starts expects the zero UUID as "idfa" in its place.
        profile.advertisingTrackingEnabled = false;
        Platform::SetDeviceProfile(profile);
        // The kit and the script side's state outlast a single test, so both are reset before the
        // body runs.
        GetKontagentKit().Clear();
        Kontagent::ResetForTests();
    }
    void TearDown() override {
        Kontagent::ResetForTests();
        Platform::SetDeviceProfile({});
    }

    // The model and the vendor identifier stay empty here, so the bridge takes them from the
    // profile set in SetUp. The clock reads the fixture's member at each call, so a test can
    // change now after the bridge is made.
    std::unique_ptr<KontagentBridge> Bridge() {
        KontagentEnvironment env;
        env.userDefaults = defaults.get();
        env.now = [this] { return now; };
        env.country = "CZ";
        return std::make_unique<KontagentBridge>(env);
    }
    // Returns copies in call order, so the result stays usable after the kit is cleared or records
    // more.
    std::vector<KitCall> Events(const std::string& name) const {
        std::vector<KitCall> found;
        for (const KitCall& call : GetKontagentKit().Calls())
            if (call.operation == "customEvent" && call.name == name)
                found.push_back(call);
        return found;
    }
    static std::string Param(const KitCall& call, const char* key) {
        const std::string* value = call.parameters.Find(key);
        return value ? *value : "<none>";
    }

    std::filesystem::path folder;
    std::unique_ptr<Platform::TypedFileStore> defaults;
    double now = 1700000000.5;
    FixedVersion version;
    // Declared after version, so it is built after the object it installs and destroyed before it.
    ScopedServiceInstall<Vorn::Kontagent::BundleVersionSource> versionInstalled{
        Vorn::Kontagent::BundleVersionSourceSlot(), version};
};

TEST_F(KontagentTest, EventsThroughTheScriptSide) {
    auto bridge = Bridge();
    ScopedServiceInstall<Vorn::Kontagent::KontagentNative> installed(
        Vorn::Kontagent::KontagentNativeSlot(), *bridge);
    Kontagent::LogEvent(S("early").Get(), S("APP").Get(), nullptr, nullptr, 1, 2);
    Kontagent::RevenueTracking(100);
    EXPECT_TRUE(GetKontagentKit().Calls().empty()); // dropped before the start

    Kontagent::StartSession(S("key").Get());
    // The session start must be the kit's first call. It carries the key, the sender id and "0"
    // for test mode off; the third run of the start count test expects "1" in that place.
    EXPECT_EQ(GetKontagentKit().Calls().front().arguments,
              (std::vector<std::string>{"key", bridge->GetUserID(), "0", "1"}));
    GetKontagentKit().Clear();
    // The bridge's own part of the data: "8.1" gets the prefix "ios_", and the comma of
    // "iPhone7,2" becomes a dot.
    const std::string facts =
        "\"ver\":\"1234\",\"os_version\":\"ios_8.1\",\"device_version\":\"iPhone7.2\"";

    auto data = StringData::New();
    // "country" and "ver" are reserved, so the script's values for them are dropped: "ver" appears
    // once, with the bridge's "1234" and not "0". The null value is kept as an empty text.
    data->Add(S("country"), S("XX"));
    data->Add(S("ver"), S("0"));
    data->Add(S("mine"), S("a\"b"));
    data->Add(S("none"), nullptr);
    Kontagent::LogEvent(S("PROG_STEP").Get(), S("PROG").Get(), S("st").Get(), nullptr, 3,
                        std::nullopt, data.Get());
    // An empty dictionary and a null one must give the same data, the device facts alone.
    auto empty = StringData::New();
    Kontagent::LogEvent(S("e1").Get(), S("ECO").Get(), nullptr, nullptr, std::nullopt, 5,
                        empty.Get());
    Kontagent::LogEvent(S("e2").Get(), S("ECO").Get(), S("").Get(), nullptr, std::nullopt,
                        std::nullopt, nullptr);
    Kontagent::RevenueTracking(499);
    // A missing name or first subtype raises before anything reaches the kit, so the count below
    // stays at three events and one revenue call.
    EXPECT_THROW(Kontagent::LogEvent(nullptr, S("ECO").Get(), nullptr, nullptr, 0, 0),
                 ferrox::ScriptException);
    EXPECT_THROW(Kontagent::LogEvent(S("x").Get(), nullptr, nullptr, nullptr, 0, 0),
                 ferrox::ScriptException);

    const auto& calls = GetKontagentKit().Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].name, "PROG_STEP");
    EXPECT_EQ(Param(calls[0], "l"), "3");
    EXPECT_EQ(Param(calls[0], "v"), "<none>");
    EXPECT_EQ(Param(calls[0], "st2"), "st");
    EXPECT_EQ(Param(calls[0], "st3"), "<none>");
    // The script's pairs come first in the order they were added, with the quote escaped; the
    // facts are then inserted before the closing brace.
    EXPECT_EQ(Param(calls[0], "data"), "{\"mine\":\"a\\\"b\",\"none\":\"\"," + facts + "}");
    EXPECT_EQ(Param(calls[1], "data"), "{" + facts + "}");
    EXPECT_EQ(Param(calls[1], "v"), "5");
    EXPECT_EQ(Param(calls[2], "data"), "{" + facts + "}");
    EXPECT_EQ(Param(calls[2], "st2"), "<none>"); // an empty text is not put
    EXPECT_EQ(calls[3].operation, "revenueTracking");
    EXPECT_EQ(calls[3].arguments, std::vector<std::string>{"499"});
    EXPECT_EQ(ferrox::ToUtf8(Kontagent::GetUserID().Get()), bridge->GetUserID());
}

TEST_F(KontagentTest, DictionaryToJSONTable) {
    // Null and empty dictionaries both give a null text rather than "{}".
    EXPECT_FALSE(Kontagent::DictionaryToJSON(nullptr));
    EXPECT_FALSE(Kontagent::DictionaryToJSON(StringData::New().Get()));
    auto data = StringData::New();
    data->Add(S("b"), S("line\nbreak\t\x01"));
    data->Add(S("a"), S("\xc3\xa9\\"));
    EXPECT_EQ(ferrox::ToUtf8(Kontagent::DictionaryToJSON(data.Get()).Get()),
              "{\"b\":\"line\\nbreak\\t\\u0001\",\"a\":\"\xc3\xa9\\\\\"}");
}

TEST_F(KontagentTest, InsertionRule) {
    // A text too short to be an object is returned as it is. "{}" takes the pair without a comma,
    // a filled object takes a comma first, and the value's quote is escaped.
    EXPECT_EQ(KontagentBridge::InsertPair("", "k", "v"), "");
    EXPECT_EQ(KontagentBridge::InsertPair("}", "k", "v"), "}");
    EXPECT_EQ(KontagentBridge::InsertPair("{}", "k", "v"), "{\"k\":\"v\"}");
    EXPECT_EQ(KontagentBridge::InsertPair("{\"a\":1}", "k", "v\""), "{\"a\":1,\"k\":\"v\\\"\"}");
}

TEST_F(KontagentTest, TheThirdStartCountsThreeAndACrashedRunIsReported) {
    // All three bridges share one defaults store, which is how the count goes 1, 2, 3. Each bridge
    // dies at the end of its turn without EnterBackground, so runs 2 and 3 find the mark of an
    // unfinished run.
    for (int run = 1; run <= 3; ++run) {
        GetKontagentKit().Clear();
        auto bridge = Bridge();
        bridge->StartSession("key", run == 3, "1234");
        const auto starts = Events("APP_START");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(Param(starts[0], "v"), std::to_string(run));
        // Every run before ended without going to the background.
        EXPECT_EQ(Events("crashflag").size(), run == 1 ? 0u : 1u);
        if (run == 3) {
            EXPECT_EQ(GetKontagentKit().Calls()[0].arguments[2], "1"); // test mode
            EXPECT_EQ(GetKontagentKit().Calls()[1].operation, "enableDebug");
        }
        const auto session = Events("SESSION_START");
        ASSERT_EQ(session.size(), 1u);
        EXPECT_EQ(Param(session[0], "data"),
                  "{\"idfa\":\"00000000-0000-0000-0000-000000000000\",\"idfv\":\"" + kVendor +
                      "\",\"language\":\"cs\",\"country\":\"CZ\"}");
        // Without this guard a repeated call would count one more launch.
        bridge->StartSession("key", false, "1234"); // a second start does nothing
        EXPECT_EQ(Events("APP_START").size(), 1u);
    }
}

TEST_F(KontagentTest, MemoryWarningsOfACrashedRun) {
    {
        auto bridge = Bridge();
        bridge->StartSession("key", false, "1");
        // One warning comes through the notification center and one by a direct call, which proves
        // the observer is registered and gives the count of 2 expected below.
        Platform::DefaultNotificationCenter().Post(
            "UIApplicationDidReceiveMemoryWarningNotification");
        bridge->ReceiveMemoryWarning();
        defaults->Save(); // the system writes the defaults out at some point
    }
    GetKontagentKit().Clear();
    auto bridge = Bridge();
    bridge->StartSession("key", false, "1");
    // A crash after memory warnings is reported under this name, with their number as the value,
    // instead of the plain "crashflag".
    const auto crashes = Events("crashflag_memory_warnings");
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_EQ(Param(crashes[0], "st2"), "APP_CRASH");
    EXPECT_EQ(Param(crashes[0], "v"), "2");
    EXPECT_TRUE(Events("crashflag").empty());
}

TEST_F(KontagentTest, BackgroundAfterSeventyFiveSecondsAndBack) {
    auto bridge = Bridge();
    bridge->StartSession("key", false, "1");
    GetKontagentKit().Clear();
    // The session lasted 75.2 seconds and is sent as "75", in whole seconds.
    now += 75.2;
    Platform::DefaultNotificationCenter().Post("UIApplicationDidEnterBackgroundNotification");
    const auto stops = Events("SESSION_STOP");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(Param(stops[0], "v"), "75");
    // The stop event has to go out before the session is closed, so stopSession is the last call.
    EXPECT_EQ(GetKontagentKit().Calls().back().operation, "stopSession");
    // The default of -9 tells a written 0 from a missing key. The second store reads the same
    // file, proving the flag was saved to disk and not only held in memory: iOS may end a
    // suspended app without another call.
    EXPECT_EQ(defaults->GetInt(KontagentBridge::kCrashFlagKey, -9), 0);
    Platform::TypedFileStore reopened((folder / "defaults.db").string());
    EXPECT_EQ(reopened.GetInt(KontagentBridge::kCrashFlagKey, -9), 0);

    GetKontagentKit().Clear();
    Platform::DefaultNotificationCenter().Post("UIApplicationWillEnterForegroundNotification");
    // Coming back opens a new session but is not a launch, so the start count is not sent again.
    EXPECT_EQ(Events("SESSION_START").size(), 1u);
    EXPECT_TRUE(Events("APP_START").empty());
    EXPECT_TRUE(Events("crashflag").empty()); // a clean stop is no crash
    // The flag is armed again at -1; if the app died now, the next start would report a crash.
    EXPECT_EQ(defaults->GetInt(KontagentBridge::kCrashFlagKey, 0), -1);
}

TEST_F(KontagentTest, SenderIdAgainstPython) {
    // The second id gives eight FF bytes, 18446744073709551615, which a signed integer could not
    // print. The third gives 1 only when the first byte is the lowest; read the other way it would
    // be 72057594037927936. The fourth mixes unequal bytes.
    const char* ids[] = {kVendor.c_str(), "FFFFFFFF-FFFF-FFFF-0000-000000000000",
                         "01000000-0000-0000-0000-000000000000",
                         "12345678-9ABC-DEF0-0FED-CBA987654321"};
    for (const char* id : ids) {
        // Needs python3 on the path. Without it nothing is printed, fgets returns null and the
        // test fails instead of passing unchecked.
        const std::string command =
            std::string("python3 -c 'import uuid,sys; b=uuid.UUID(sys.argv[1]).bytes; ") +
            "print(int.from_bytes(bytes(x ^ y for x, y in zip(b[:8], b[8:])), \"little\"))' " + id;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[64] = {};
        ASSERT_NE(fgets(buffer, sizeof buffer, pipe), nullptr);
        ASSERT_EQ(pclose(pipe), 0);
        std::string expected(buffer);
        expected.erase(expected.find_last_not_of('\n') + 1);
        EXPECT_EQ(KontagentBridge::SenderId(KontagentBridge::UuidBytes(id)), expected) << id;
    }
    // Text that is no UUID becomes 16 zero bytes, whose XOR is 0.
    EXPECT_EQ(KontagentBridge::SenderId(KontagentBridge::UuidBytes("not a uuid")), "0");
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Tarnwick::Plugins::Tests
