// The notification centre over the client kit's digest and a timer ticked by hand: switched
// off, what becomes pending drains one a tick; switched on, a text banner stays 5 seconds of
// ticks or until tapped, then the next one shows with its own 5 seconds; the kinds with a
// dialog of their own are handed over once and wait for it; the banner's texts.
#include "MainBarTestWorld.h"

#include "Game/Model/State/Notifications/Notifications.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Notifications/InGameNotifications.h"
#include "UI/Screens/MainBar/MainBarRegistration.h"
#include "UI/Screens/MainBar/Notifications/NotificationCenter.h"
#include "UI/Shell/Navigation/GameSeams.h"

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Testing {
namespace {

namespace N = Tarnwick::Game::Model::State::Notifications;
namespace Wrappers = Tarnwick::Notifications;
using Notifications::INotificationCenterViewModel;
using Notifications::INotificationViewModel;
using ObjectRef = ferrox::Ref<System::Object>;

// Wraps the payload the way the digest receives it: the level goes in the payload, and the digest
// entry is the wrapper around it. Tests that compare entries by identity must therefore keep the
// wrapper returned here.
ObjectRef LevelUp(std::int32_t level, World& w) {
    auto payload = ferrox::New<N::LevelUpNotification>();
    payload->newPlayerLevel = level;
    auto wrapper = Wrappers::PlayRulesNotification::New(nullptr, nullptr, w.rules, true);
    wrapper->notification = payload;
    return wrapper;
}

// The agent id only fills the payload. The tests tell this entry apart by its wrapper object and
// never look at the number.
ObjectRef AgentLevelUp(World& w) {
    auto payload = ferrox::New<N::AgentLevelUpNotification>();
    payload->agentId = 7;
    auto wrapper = Wrappers::PlayRulesNotification::New(nullptr, nullptr, w.rules, true);
    wrapper->notification = payload;
    return wrapper;
}

// Takes any payload type, so a test can pair this wrapper with a payload it has no text for and
// reach the type-name fallback.
ObjectRef Warfare(ferrox::Ref<N::Notification> payload) {
    auto wrapper = ferrox::New<Wrappers::WarfareNotification>();
    wrapper->notification = std::move(payload);
    return wrapper;
}

class NotificationCenterTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The banner texts expected below come from these entries, with the number put in place of
        // {0}: level 7 gives "Level 7 reached". A test that needs another text has to add its id
        // here.
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_YOU_REACHED_LEVEL_X"}, "Level {0} reached"},
               {{"", "IDS_YOU_REACHED_LOYALTY_TIER_X"}, "Loyalty tier {0}"},
               {{"", "IDS_CANT_FIND_AN_ALLIANCE_WAR_OPPONENT_FOR_YOU"}, "No opponent"}}}});
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the catalogues go first, while the engine doubles
        // are still up.
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // The centre as the bar's view sees it: its banner value is read from the start.
    static ferrox::Ref<INotificationCenterViewModel> Centre(World& w) {
        // Tests call this repeatedly and expect the same centre each time: one call switches it on
        // and a later Banner call sees the effect. That holds only while the container resolves to
        // one shared instance.
        ferrox::Ref<INotificationCenterViewModel> centre =
            w.container->Resolve<INotificationCenterViewModel>();
        centre->currentNotification();
        return centre;
    }
    // The banner's text, or "" when none shows.
    static std::string Banner(World& w) {
        // A null banner and a banner of another type both fail the cast, so either one reads as
        // "".
        auto banner = Centre(w)->currentNotification()->get_value();
        auto* text = dynamic_cast<INotificationViewModel*>(banner.Get());
        return text ? Text(text->message()->get_value()) : std::string();
    }
    // The entry on show still counts as pending, because showing does not read it. With level 7 on
    // show and level 8 waiting, this returns 2.
    static std::int32_t Pending(World& w) { return w.digest->GetDigest()->Count(); }
    static void Ticks(World& w, int count, float dt) {
        for (int i = 0; i < count; ++i)
            w.Tick(dt);
    }
};

TEST_F(NotificationCenterTest, SwitchedOffItDrainsOneNotificationATick) {
    World w;
    auto centre = Centre(w);
    EXPECT_FALSE(centre->get_enabled());
    w.digest->Append(LevelUp(2, w));
    // The entry is pending but the centre is off, so no banner may appear, even before the tick
    // that drains it.
    EXPECT_EQ(Banner(w), "");
    w.Tick(0.02f);
    EXPECT_EQ(Pending(w), 0);
    w.digest->Append(LevelUp(3, w));
    w.digest->Append(LevelUp(4, w));
    EXPECT_EQ(Pending(w), 2);
    w.Tick(0.02f);
    EXPECT_EQ(Pending(w), 1);
    w.Tick(0.02f);
    EXPECT_EQ(Pending(w), 0);
    // One more tick with nothing left to drain, which must pass quietly.
    w.Tick(0.02f);
}

TEST_F(NotificationCenterTest, SwitchedOnABannerStaysFiveSecondsThenTheNextShows) {
    World w;
    Centre(w);
    // Switches on through the container's command instead of the setter, so the link from the
    // command to the centre is covered too.
    w.container->Resolve<UIIoC::Game::Common::EnableNotifications>()->Invoke(true);
    EXPECT_TRUE(Centre(w)->get_enabled());
    w.digest->Append(LevelUp(7, w));
    w.digest->Append(LevelUp(8, w));
    EXPECT_EQ(Banner(w), "Level 7 reached");
    // 49 ticks of 0.1 make 4.9 seconds, just short of the limit, and the two ticks below take it
    // to 5.1. Stopping on either side of 5 keeps the check independent of how the float steps add
    // up.
    Ticks(w, 49, 0.1f);
    EXPECT_EQ(Banner(w), "Level 7 reached");
    EXPECT_EQ(Pending(w), 2);
    Ticks(w, 2, 0.1f);
    EXPECT_EQ(Pending(w), 1);
    EXPECT_EQ(Banner(w), "Level 8 reached");
    Ticks(w, 49, 0.1f);
    EXPECT_EQ(Pending(w), 1);
    Ticks(w, 2, 0.1f);
    EXPECT_EQ(Pending(w), 0);
    EXPECT_EQ(Banner(w), "");
}

TEST_F(NotificationCenterTest, ATapReadsTheBannerAtOnceAndTheNextGetsItsOwnFiveSeconds) {
    World w;
    Centre(w)->set_enabled(true);
    w.digest->Append(LevelUp(7, w));
    // Uses up 3 of level 7's seconds before level 8 arrives. If the timer ran on across the tap,
    // level 8 would be gone after 2 seconds, and the 49 ticks further down would catch it.
    Ticks(w, 30, 0.1f);
    w.digest->Append(LevelUp(8, w));
    // Opening takes effect within the call: the count drops from 2 to 1 and the next banner shows
    // with no tick between.
    Centre(w)->currentNotification()->get_value()->Open();
    EXPECT_EQ(Pending(w), 1);
    EXPECT_EQ(Banner(w), "Level 8 reached");
    Ticks(w, 49, 0.1f);
    EXPECT_EQ(Pending(w), 1);
    Ticks(w, 2, 0.1f);
    EXPECT_EQ(Pending(w), 0);
}

TEST_F(NotificationCenterTest, SwitchingOffHidesTheBannerAndOnShowsItAgainForFiveSeconds) {
    World w;
    auto centre = Centre(w);
    centre->set_enabled(true);
    w.digest->Append(LevelUp(7, w));
    Ticks(w, 20, 0.1f);
    centre->set_enabled(false);
    EXPECT_EQ(Banner(w), "");
    // 2 seconds shown plus 4 hidden would exceed the limit if hidden time counted. An entry
    // already shown also outlives the ticks while off, unlike the entries in the first test, which
    // arrive while the centre is off and are drained.
    Ticks(w, 40, 0.1f);
    EXPECT_EQ(Pending(w), 1);
    centre->set_enabled(true);
    EXPECT_EQ(Banner(w), "Level 7 reached");
    // 4.9 seconds after coming back the banner is still there, so the 2 seconds shown earlier were
    // not carried over.
    Ticks(w, 49, 0.1f);
    EXPECT_EQ(Pending(w), 1);
    Ticks(w, 2, 0.1f);
    EXPECT_EQ(Pending(w), 0);
}

TEST_F(NotificationCenterTest, AnAgentLevelUpIsHandedOverOnceAndWaitsForItsDialog) {
    World w;
    // Static storage lets the handler below use the list without a capture. It also outlives the
    // test body, hence the clear before use and the one at the end, which lets go of the
    // notification.
    static std::vector<ObjectRef> handed;
    handed.clear();
    w.container->Register<Notifications::AgentLvlUpNotificationCommand>(
        [](ferrox::Ref<DI::Container>) {
            return Notifications::AgentLvlUpNotificationCommand::Static(
                [](ObjectRef digest, ObjectRef notification) { handed.push_back(notification); });
        });
    Centre(w)->set_enabled(true);
    const ObjectRef agent = AgentLevelUp(w);
    w.digest->Append(agent);
    // Stops the test here on a wrong count, since the next line indexes the first element.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].Get(), agent.Get());
    EXPECT_EQ(Banner(w), "");
    // Nothing new is made while it stays pending: ticks, a later notification, a switch.
    Ticks(w, 100, 0.1f);
    // Level 9 queues behind the agent entry: two are pending, yet no banner replaces the one that
    // is waiting.
    w.digest->Append(LevelUp(9, w));
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_EQ(Pending(w), 2);
    // Its dialog marks it read: the next one shows.
    w.digest->MarkAsRead(agent);
    EXPECT_EQ(Banner(w), "Level 9 reached");
    EXPECT_EQ(handed.size(), 1u);
    handed.clear();
}

TEST_F(NotificationCenterTest, WithoutItsDialogAnAgentLevelUpIsReadSoTheBannersGoOn) {
    World w;
    Centre(w)->set_enabled(true);
    // No dialog command is registered in this world. The entry must be read at once, before any
    // tick, or it would block level 9 for good.
    w.digest->Append(AgentLevelUp(w));
    w.digest->Append(LevelUp(9, w));
    EXPECT_EQ(Pending(w), 1);
    EXPECT_EQ(Banner(w), "Level 9 reached");
    // The skipped entry leaves a trace: the log has to name the command that was not available.
    EXPECT_NE(Logged().find("AgentLvlUpNotificationCommand"), std::string::npos);
}

TEST_F(NotificationCenterTest, TheBannerTexts) {
    World w;
    auto loyalty = ferrox::New<N::LoyaltyUpNotification>();
    loyalty->newLoyaltyLevel = 3;
    auto loyaltyWrapper = Wrappers::PlayRulesNotification::New(nullptr, nullptr, w.rules, true);
    loyaltyWrapper->notification = loyalty;
    struct Case {
        ObjectRef notification;
        std::string text;
    };
    // The text depends on wrapper and payload together. A level-up payload gives "Level 12
    // reached" inside the rules wrapper but only its type name inside the warfare wrapper.
    const Case cases[] = {
        {LevelUp(12, w), "Level 12 reached"},
        {loyaltyWrapper, "Loyalty tier 3"},
        {Warfare(ferrox::New<N::AllianceWarDidNotStartNotification>()), "No opponent"},
        // No text of its own: the payload's type name.
        {Warfare(ferrox::New<N::LevelUpNotification>()),
         ferrox::ClassOf<N::LevelUpNotification>()->FullName()},
        // Not a wrapper of the game's payloads: the entry's own type name.
        {ferrox::New<ClientKit::Notifications::IAPDeliveryNotification>(),
         ferrox::ClassOf<ClientKit::Notifications::IAPDeliveryNotification>()->FullName()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(Notifications::NotificationMessage(c.notification.Get())), c.text);
    // The banner is auto-closing and reads its notification on Open.
    auto banner = Notifications::NotificationViewModel::New(w.digest, cases[0].notification);
    EXPECT_TRUE(banner->isAutoClosing());
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Testing
