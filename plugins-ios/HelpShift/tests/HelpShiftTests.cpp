// The support-desk bridge over its native half over the SDK stand-in: installation, the lifetime
// value and tier, the tags of the help screen, and the SDK's messages delivered by name to the
// "HelpShift" component, as the send-message queue does (sent here from a thread of the kit's).
#include "HelpShift/HelpShiftBridge.h"
#include "Platform/HelpShift/HelpShift.h"

#include "Foundation/Async/Engine/testing/FakeEngine.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tarnwick::Plugins::Tests {
namespace {

using Vorn::HelpShift;

void RegisterGame(ferrox::Image& image) {
    Vorn::RegisterHelpShiftClasses(image);
}

// The player preferences behind OndraEngine.PlayerPrefs (texts only).
std::map<std::string, std::string> g_Prefs;
std::string Key(System::Object* key) {
    return ferrox::ToUtf8(static_cast<System::String*>(key));
}
bool HasKey(System::Object* key) {
    return g_Prefs.count(Key(key)) != 0;
}
bool TrySetString(System::Object* key, System::Object* value) {
    g_Prefs[Key(key)] = Key(value);
    return true;
}
ferrox::ObjectRef GetString(System::Object* key, System::Object* fallback) {
    const auto found = g_Prefs.find(Key(key));
    if (found == g_Prefs.end())
        return ferrox::ObjectRef(fallback);
    return ferrox::ObjectRef(ferrox::NewString(found->second).Get());
}

struct Message {
    std::string object, method, text;
};
std::mutex g_Mutex;
std::vector<Message> g_Queue;

// The kit's messages are sent from a thread of its own, as the SDK may.
void SendFromKitThread(const char* object, const char* method, const char* text) {
    Message message{object, method, text};
    std::thread([message] {
        std::lock_guard<std::mutex> lock(g_Mutex);
        g_Queue.push_back(message);
    }).join();
}

std::chrono::system_clock::time_point g_Now;

class HelpShiftTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
            {"Vorn.Game", &RegisterGame}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        static const bool prefs = [] {
            ferrox::AddInternalCall("OndraEngine.PlayerPrefs::HasKey", &HasKey);
            ferrox::AddInternalCall("OndraEngine.PlayerPrefs::TrySetSetString", &TrySetString);
            ferrox::AddInternalCall("OndraEngine.PlayerPrefs::GetString", &GetString);
            return true;
        }();
        (void)prefs;
        g_Prefs.clear();
        g_Queue.clear();
        HelpShift::ResetForTests();
        g_Now = std::chrono::system_clock::now();
        HelpShift::now = [] { return g_Now; };
    }
    void TearDown() override { HelpShift::ResetForTests(); }

    // Delivers the queued messages to the component's methods by name, as the engine does.
    void Deliver() {
        std::vector<Message> queue;
        {
            std::lock_guard<std::mutex> lock(g_Mutex);
            queue.swap(g_Queue);
        }
        ferrox::Ref<HelpShift> component = ferrox::New<HelpShift>();
        for (const Message& m : queue) {
            ASSERT_EQ(m.object, "HelpShift");
            const ferrox::Method* method =
                ferrox::FindMethod(ferrox::ClassOf<HelpShift>(), m.method, -1, 0);
            ASSERT_NE(method, nullptr) << m.method;
            ferrox::StringRef text = ferrox::NewString(m.text);
            void* args[] = {text.Get()};
            ferrox::ExceptionRef exception;
            ferrox::Invoke(method, component.Get(), args, &exception);
            EXPECT_FALSE(exception) << m.method;
        }
    }

    Platform::SupportDesk::SupportDeskKit kit{&SendFromKitThread};
    HelpShiftBridge bridge{kit};
    ScopedServiceInstall<Vorn::HelpShiftSdk> installed{Vorn::HelpShiftSdkSlot(), bridge};
    Vorn::Engine::Testing::FakeEngine engine;
};

TEST_F(HelpShiftTest, NothingHappensBeforeInit) {
    HelpShift::TrackRevenueInUSD(4.99);
    HelpShift::Launch();
    HelpShift::SetUserIdentifier("p1");
    EXPECT_EQ(HelpShift::_LifetimeValue, 0);
    EXPECT_EQ(HelpShift::NotificationCount(), 0);
    EXPECT_TRUE(g_Prefs.empty());
    EXPECT_TRUE(kit.Calls().empty());
}

TEST_F(HelpShiftTest, InitInstallsOnceAndKeepsTheInstallTime) {
    g_Prefs["lifetimeValue"] = "1200";
    HelpShift::Init("key", "tarnwick.helpshift.com", "app_1");
    const std::string installTime = g_Prefs.at("HelpShiftInstallTime");
    g_Now += std::chrono::hours(1);
    HelpShift::Init("key2", "other", "app_2");
    EXPECT_EQ(g_Prefs.at("HelpShiftInstallTime"), installTime);
    EXPECT_EQ(HelpShift::_LifetimeValue, 1200);
    const std::vector<std::string> calls = {
        "install tarnwick.helpshift.com app_1 ondraGameObject=HelpShift "
        "enableInAppNotification=yes"};
    EXPECT_EQ(kit.Calls(), calls);
    const auto objects = engine.GameObjectsNamed("HelpShift");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_TRUE(engine.Objects().at(objects[0]).dontDestroyOnLoad);
}

// (purchases in dollars, lifetime value in cents, tier)
TEST_F(HelpShiftTest, PurchasesRaiseTheLifetimeValueAndTier) {
    const struct {
        std::vector<double> purchases;
        std::int64_t cents;
        std::int32_t tier;
    } cases[] = {
        {{}, 0, 0},
        {{4.99}, 499, 1},
        {{0.99}, 99, 1},
        {{49.99, 0.01}, 5000, 2},
        {{99.99}, 9999, 2},
        {{100.0}, 10000, 3},
        {{499.99, 0.01}, 50000, 4},
    };
    for (const auto& c : cases) {
        HelpShift::ResetForTests();
        g_Prefs.clear();
        HelpShift::Init("key", "domain", "app");
        for (double dollars : c.purchases)
            HelpShift::TrackRevenueInUSD(dollars);
        EXPECT_EQ(HelpShift::_LifetimeValue, c.cents);
        EXPECT_EQ(HelpShift::getUserTier(), c.tier);
        EXPECT_EQ(g_Prefs.count("lifetimeValue") ? g_Prefs.at("lifetimeValue") : "0",
                  std::to_string(c.cents));
    }
}

TEST_F(HelpShiftTest, TheHelpScreenCarriesTagsAndTheLifetimeValue) {
    HelpShift::Init("key", "domain", "app");
    HelpShift::Launch();
    auto metadata = kit.LastMetadata();
    EXPECT_EQ(metadata.at("hs-tags"), "apple,tier0,isFirstDayOfPlaying");
    EXPECT_EQ(metadata.at("lifetimeValue"), "0");
    EXPECT_EQ(kit.Calls().back(), "faqs requireEmail=YES showThanksAlert=no");

    HelpShift::TrackRevenueInUSD(49.99);
    HelpShift::TrackRevenueInUSD(0.01);
    g_Now += std::chrono::hours(25);
    HelpShift::Launch();
    metadata = kit.LastMetadata();
    EXPECT_EQ(metadata.at("hs-tags"), "apple,tier2");
    EXPECT_EQ(metadata.at("lifetimeValue"), "50");
}

TEST_F(HelpShiftTest, TheSdkMessagesBecomeEvents) {
    HelpShift::Init("key", "domain", "app");
    std::vector<std::string> seen;
    HelpShift::onSessionBegin = [&] { seen.push_back("begin"); };
    HelpShift::onSessionEnd = [&] { seen.push_back("end"); };
    HelpShift::onNotificationCountReceived = [&](std::int32_t n) {
        seen.push_back("count " + std::to_string(n));
    };
    kit.SessionBegan();
    kit.SetUnreadCount(3);
    kit.SendCountText("three"); // not an integer: logged, the count stays as it was
    kit.SendCountText(" 7 ");
    kit.SendCountText("99999999999"); // does not fit
    kit.SessionEnded();
    Deliver();
    const std::vector<std::string> expected = {"begin", "count 3", "count 7", "end"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(HelpShift::NotificationCount(), 3);
    EXPECT_EQ(kit.Calls().back(), "count");
}

TEST_F(HelpShiftTest, UserDetailsAndPauseReachTheSdk) {
    HelpShift::Init("key", "domain", "app");
    HelpShift::SetUserIdentifier("player-1");
    HelpShift::SetNameAndEmail("Ada", "ada@example.com");
    HelpShift::PauseDispayOfInAppNotification(true);
    HelpShift::PauseDispayOfInAppNotification(false);
    const std::vector<std::string> tail = {"user player-1", "name Ada <ada@example.com>", "pause",
                                           "resume"};
    const auto calls = kit.Calls();
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()), tail);
}

} // namespace
} // namespace Tarnwick::Plugins::Tests
