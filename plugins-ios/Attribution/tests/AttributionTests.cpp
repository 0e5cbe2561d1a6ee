// The attribution wrappers over their native halves over the recording SDK stand-ins: what each
// service is told at start-up, on return to the foreground, for the tutorial and for purchases.
#include "Attribution/AttributionBridges.h"
#include "Platform/Attribution/Attribution.h"

#include "Host/NotificationCenter.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Tarnwick::Plugins::Tests {
namespace TARNWICK_TEST_UNIT {

using Vorn::Nanigans;
using Vorn::AdX::AdX;

// The player preferences behind OndraEngine.PlayerPrefs.
std::map<std::string, std::int32_t> g_Prefs;
// Stands behind the engine's preference lookup. The argument arrives as a plain object and is cast
// to a managed string, then converted to UTF-8 so that it matches the keys TrySetInt stores.
bool HasKey(System::Object* key) {
    return g_Prefs.count(ferrox::ToUtf8(static_cast<System::String*>(key))) != 0;
}
// Overwrites an existing value and reports success each time, so the tests do not cover a failed
// write.
bool TrySetInt(System::Object* key, std::int32_t value) {
    g_Prefs[ferrox::ToUtf8(static_cast<System::String*>(key))] = value;
    return true;
}

// Given to the delegate and posted by the test; both must use the same name for the observer to
// run.
constexpr const char* kForeground = "ApplicationWillEnterForeground";

// Wires the wrappers to the bridges and the bridges to recording trackers. The order of the
// members matters: each bridge refers to a member above it, and the installs come last, so they
// are destroyed first, while the bridges they name still exist.
class AttributionTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        // A static initializer runs once per process, so the internal calls are registered a
        // single time however many tests use the fixture.
        static const bool prefs = [] {
            ferrox::AddInternalCall("OndraEngine.PlayerPrefs::HasKey", &HasKey);
            ferrox::AddInternalCall("OndraEngine.PlayerPrefs::TrySetInt", &TrySetInt);
            return true;
        }();
        (void)prefs;
        // The map is global and outlives each fixture, so an install mark left by one test would
        // turn the next test's install into a visit.
        g_Prefs.clear();
        Vorn::ResetAttributionForTests();
    }
    void TearDown() override { Vorn::ResetAttributionForTests(); }

    Platform::NotificationCenter center;
    Platform::Attribution::AdXTracker adxTracker;
    AdXVornDelegate delegate{adxTracker, "com.vornworks.tarnwick", center, kForeground};
    AdXBridge adx{delegate};
    Platform::Attribution::NanigansTracker nanigansTracker;
    NanigansBridge nanigans{nanigansTracker};
    Platform::Attribution::AdjustKit adjustKit;
    AdjustBridge adjust{adjustKit};
    ScopedServiceInstall<Vorn::AdX::AdXNative> adxInstalled{Vorn::AdX::AdXNativeSlot(), adx};
    ScopedServiceInstall<Vorn::NanigansNative> nanigansInstalled{Vorn::NanigansNativeSlot(),
                                                                 nanigans};
    ScopedServiceInstall<Vorn::AdjustSdk> adjustInstalled{Vorn::AdjustSdkSlot(), adjust};
};

TEST_F(AttributionTest, AdXLaunchesOnceAndOnEveryReturnToTheForeground) {
    AdX::Init("tarnwick", "client-7", "123456");
    AdX::Init("other", "other", "other", true); // sends nothing
    EXPECT_EQ(adxTracker.urlScheme, "tarnwick");
    EXPECT_EQ(adxTracker.clientId, "client-7");
    EXPECT_EQ(adxTracker.appleId, "123456");
    EXPECT_EQ(adxTracker.bundleId, "com.vornworks.tarnwick.iOS");
    EXPECT_FALSE(adxTracker.upgrade);
    // Reaches the delegate's observer, which reports without another Init.
    center.Post(kForeground);
    // The first pair comes from the first Init, the second from the notification. A second Init
    // that got through would add a third pair and overwrite the fields checked above.
    const std::vector<std::string> expected = {"open", "Launch []", "open", "Launch []"};
    EXPECT_EQ(adxTracker.events, expected);
}

// (price, currency) → the "Sale" event.
TEST_F(AttributionTest, AdXSalesCarryTheFixedPointPrice) {
    const struct {
        double price;
        const char* currency;
        const char* event;
    } cases[] = {
        {4.99, "USD", "Sale [4.990000] USD"},
        {0.0, "EUR", "Sale [0.000000] EUR"},
        {1999.99, "JPY", "Sale [1999.989990] JPY"}, // the service takes a 32-bit float
    };
    // The price narrows from double to float on its way to the tracker. 4.99 still prints as
    // 4.990000, but the float nearest to 1999.99 prints as 1999.989990.
    for (const auto& c : cases) {
        AdX::TrackSuccessfulPurchase(c.price, c.currency);
        EXPECT_EQ(adxTracker.events.back(), c.event);
    }
    AdX::TrackAction("tutorial_complete");
    EXPECT_EQ(adxTracker.events.back(), "tutorial_complete []");
}

TEST_F(AttributionTest, NanigansInstallsOnceThenVisits) {
    Nanigans::Init("fb-1", std::string("player-9"));
    Nanigans::Init("fb-2"); // ignored in the same run
    EXPECT_EQ(nanigansTracker.fbAppId, "fb-1");
    ASSERT_EQ(nanigansTracker.events.size(), 1u);
    EXPECT_EQ(nanigansTracker.events[0].type, "install");
    EXPECT_EQ(nanigansTracker.events[0].name, "main");
    EXPECT_EQ(nanigansTracker.events[0].userId, std::optional<std::string>("player-9"));
    EXPECT_FALSE(nanigansTracker.events[0].parameters.has_value());
    // The mark is written to the preferences, which survive the reset below. It is what lets the
    // next run tell a visit from an install.
    EXPECT_EQ(g_Prefs.at("com.vornworks.nanigans.install"), 1);

    // Clears the wrappers' state for the run but leaves g_Prefs alone. Init is therefore accepted
    // again, finds the install mark and sends "visit" with "dau".
    Vorn::ResetAttributionForTests(); // the next run
    Nanigans::Init("fb-1");
    ASSERT_EQ(nanigansTracker.events.size(), 2u);
    EXPECT_EQ(nanigansTracker.events[1].type, "visit");
    EXPECT_EQ(nanigansTracker.events[1].name, "dau");
    // No user was passed this time, so the bridge received null and left the optional unset
    // instead of storing an empty string.
    EXPECT_FALSE(nanigansTracker.events[1].userId.has_value());
}

TEST_F(AttributionTest, NanigansPurchasesTutorialAndParameters) {
    Nanigans::Init("fb", std::string("u"));
    Nanigans::TrackPurchase("main", 499);
    const auto& purchase = nanigansTracker.events.back();
    EXPECT_EQ(purchase.type, "purchase");
    EXPECT_EQ(purchase.name, "main");
    // The amount travels as text under the key "value", in the same units it was passed in: 499
    // becomes "499".
    const std::map<std::string, std::string> value = {{"value", "499"}};
    EXPECT_EQ(purchase.parameters, value);

    Nanigans::TrackTutorialComplete();
    EXPECT_EQ(nanigansTracker.events.back().type, "user");
    EXPECT_EQ(nanigansTracker.events.back().name, "tutorial");
    EXPECT_FALSE(nanigansTracker.events.back().parameters.has_value());

    // A pointer to an empty map is not the same as no map. The bridge gets a key array without
    // entries, so it sets the optional and adds nothing to it.
    const Nanigans::Parameters empty;
    Nanigans::TrackCustomEvent(Nanigans::EventType::User, "x", &empty);
    ASSERT_TRUE(nanigansTracker.events.back().parameters.has_value()); // empty, not none
    EXPECT_TRUE(nanigansTracker.events.back().parameters->empty());
}

TEST_F(AttributionTest, AdjustStartsOneComponentAndTracksCents) {
    Vorn::VornAdjust::Init("app-token", true);
    // Ignored as a whole: the component count stays at 1 and the token and flags checked below are
    // those of the first call.
    Vorn::VornAdjust::Init("other", false);
    ASSERT_EQ(adjustKit.components.size(), 1u);
    const auto& component = adjustKit.components[0];
    EXPECT_EQ(component.objectName, "AdjustManager");
    EXPECT_EQ(component.appToken, "app-token");
    EXPECT_TRUE(component.eventBuffering);
    EXPECT_TRUE(component.sandbox);
    EXPECT_TRUE(component.started);
    Vorn::VornAdjust::TrackAction("tut-token");
    Vorn::VornAdjust::TrackSuccessfulPurchase(499, "buy-token");
    // The purchase is passed in cents and printed with one decimal, hence 499.0 and not 4.99.
    const std::vector<std::string> expected = {"event tut-token", "revenue 499.0 buy-token"};
    EXPECT_EQ(adjustKit.events, expected);
}

// The null versions work without a tracker or kit. Tracking through them must simply return, and
// ComponentExists answers false.
TEST(AttributionNullTwins, ReportNothing) {
    Vorn::AdX::NullAdXNative adx;
    adx.ADX_trackAction("x");
    Vorn::NullAdjustSdk adjust;
    EXPECT_FALSE(adjust.ComponentExists());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Tarnwick::Plugins::Tests
