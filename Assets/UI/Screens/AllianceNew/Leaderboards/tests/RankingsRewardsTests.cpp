// The season rewards' view models over the real play rules: the received rewards of the last
// season as lines, no season and nothing granted, the closing order, and the season-ended
// notification's command (the dialog's event to the navigation; closing marks the notification
// read and claims the rewards).
#include "ChatTestWorld.h"

#include "ClientKit/Notifications/NotificationDigest.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Seasons/SeasonRewards.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/AllianceNew/Leaderboards/RankingsRewards.h"
#include "UI/Screens/MainBar/Notifications/INotificationCenter.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::RankingsRewards::Testing {

using Common::Chat::Testing::World;

// Play orders double for the notification test. It overrides just the claim, which goes into the
// same World::seen log as the tests' close action, so one string such as "claim,close" shows both
// that the claim was ordered and that it came before the closing.
class ClaimOrders final : public System::Object,
                          public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(ClaimOrders, System::Object)
public:
    ClaimOrders() = default;
    void ClaimGrantedSeasonsRewards() override { World::s_World->seen.push_back("claim"); }
};

// Describes the interface to the runtime too, since the notification test registers this class in
// the container as the IPlayOrders implementation.
FERROX_DESCRIBE(ClaimOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::RankingsRewards::Testing

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::Testing {
// The leaderboard tests' doubles (LeaderboardTests.cpp).
void RegisterBoardTestClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::Testing

// The image is a function-local static, so the registrations run once, at the first call, and the
// tests here share the result.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "RankingsRewardsTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing::RegisterChatTestClasses(image);
            // The runtime namespace given here is shorter than the C++ one: it leaves out
            // RankingsRewards.
            ferrox::RegisterClass<Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::
                                      RankingsRewards::Testing::ClaimOrders>(
                image, "Vorn.Tarnwick.UIIoC.Game.AllianceNew.Leaderboards.Testing");
            Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::Testing::
                RegisterBoardTestClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::RankingsRewards::Testing {
namespace {

using Tarnwick::Game::Model::Alliances::State::SeasonRewards;
using Tarnwick::Game::Model::Reference::Prizes::RewardRef;
using UIIoC::Common::Fsm::Fsm;
using UIIoC::Common::Fsm::Reaction;

// Flattens a line collection into one comparable string, each line as type:rank:count:currency
// with the enums as numbers, joined by commas. "3:-1:50:2" is a line of type 3, rank -1, count 50,
// currency 2. An empty collection gives an empty string.
std::string Lines(const ferrox::Ref<LineCollection>& lines) {
    std::string out;
    for (std::int32_t i = 0; i < lines->get_Count(); ++i) {
        const auto line = lines->get_Item(i);
        out += (out.empty() ? "" : ",") +
               std::to_string(static_cast<int>(line->type()->get_value())) + ":" +
               std::to_string(line->rank()->get_value()) + ":" +
               std::to_string(line->count()->get_value()) + ":" +
               std::to_string(static_cast<int>(line->currency()->get_value()));
    }
    return out;
}

// The state machine sits in a static so that the container's factory lambdas, which capture
// nothing, can return the one the running test has set up. It outlives a test, so each test that
// fills it sets it back to null at its end.
ferrox::Ref<Fsm>& Navigation() {
    static ferrox::Ref<Fsm> navigation;
    return navigation;
}

class RankingsRewardsTest : public EngineApiTest {
protected:
    // The strings are static state that the first test fills with its own catalogue. They are
    // destroyed after each test, ahead of the base teardown, so that no test reads another's
    // texts.
    void TearDown() override {
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
};

// Checks the text helpers alone, without a World or a view model. The catalogue's short templates
// make it visible which key was chosen and which number went into its placeholder.
TEST_F(RankingsRewardsTest, EachLineReadsItsBandOrItsPrize) {
    Localization::Testing::InstallCatalogues(
        {{"en",
          {{{"", "IDS_ALL_RANK_X_ALLIANCES_WILL_GET"}, "all of league {0}"},
           {{"", "IDS_TOP_X_ALLIANCES_WILL_GET"}, "top {0}"},
           {{"", "IDS_ALLIANCES_WITH_RANK_X_WILL_GET"}, "rank {0}"},
           {{"", "IDS_ALLIANCES_WITH_RANKS_X_X_WILL_GET"}, "ranks {0}-{1}"},
           {{"", "IDS_RANK"}, "Rank"},
           {{"", "IDS_REWARD_FOR_AW_PARTICIPATION"}, "For taking part"},
           {{"", "IDS_CROSS"}, "x"}}}});
    // A bound of -1 means that it is absent. With both absent the text names the whole league (2),
    // with one present it is "top" and that bound, equal bounds give a single rank, and different
    // bounds a range. The rank 2 shows up in the first case only.
    struct Band {
        std::int32_t rank, from, to;
        const char* text;
    } bands[] = {{2, -1, -1, "all of league 2"},
                 {2, 1, -1, "top 1"},
                 {2, -1, 10, "top 10"},
                 {2, 1, 1, "rank 1"},
                 {2, 1, 10, "ranks 1-10"}};
    for (const Band& b : bands)
        EXPECT_EQ(Text(BandText(b.rank, b.from, b.to)), b.text) << b.from << "," << b.to;
    EXPECT_EQ(Text(TitleText(3)), "Rank 3");
    // A rank of -1 stands for no league and selects the participation title instead of "Rank -1".
    EXPECT_EQ(Text(TitleText(-1)), "For taking part");
    // For items the cross follows the count and the colour tag closes before the name. For
    // currencies the x precedes the count, and of the two currencies tried only HC gets a colour.
    EXPECT_EQ(Text(ItemText(1, S("Gear").Get())), "[04F1F3]1x[-] Gear");
    EXPECT_EQ(Text(CurrencyText(50, ItemCurrency::HC)), "[FEC900]x50[-]");
    EXPECT_EQ(Text(CurrencyText(50, ItemCurrency::SC)), "x50");
    // The sprite's suffix is not always the enum's name: CC maps to CF, while AF keeps its own.
    EXPECT_EQ(Text(CurrencySprite(ItemCurrency::CC)), "ui_icon_currency_CF");
    EXPECT_EQ(Text(CurrencySprite(ItemCurrency::AF)), "ui_icon_currency_AF");
}

TEST_F(RankingsRewardsTest, WithoutASeasonTheReceivedRewardsAreListed) {
    World w;
    auto close = System::Action<>::Static([] { World::s_World->seen.push_back("close"); });
    // Neither an alliance nor a receipt action is passed, and nothing has been granted yet, so
    // this is the empty case: inactive season, no rewards, no lines.
    auto empty = RankingsRewardsViewModel::New(w.rules, nullptr, nullptr, close);
    EXPECT_FALSE(empty->isSeasonActive()->get_value());
    EXPECT_FALSE(empty->hasRewards()->get_value());
    EXPECT_EQ(empty->ranksRewards()->get_Count(), 0);
    empty->Destroy();

    // One reward with two currencies has to come out as two lines after the title: 50 as
    // "3:-1:50:2" and 1200 as "3:-1:1200:3".
    auto reward = ferrox::New<RewardRef>();
    reward->rewardHC = 50;
    reward->rewardMON = 1200;
    auto granted = SeasonRewards::New();
    granted->seasonRewards->Add(reward);
    w.rules->GetGrantedSeasonsRewards()->set_Item(
        ferrox::New<Tarnwick::Game::Model::Reference::Alliances::SeasonRef>(), granted);
    // A new view model is built after the grant, over the same rules, so the granted rewards are
    // there when it is created.
    auto vm = RankingsRewardsViewModel::New(w.rules, nullptr, nullptr, close);
    EXPECT_TRUE(vm->hasRewards()->get_value());
    // The participation title (no league), then hard currency, then soft currency.
    EXPECT_EQ(Lines(vm->ranksRewards()), "0:-1:0:0,3:-1:50:2,3:-1:1200:3");
    // Without a receipt action, closing runs the close action alone; no claim appears in the log.
    vm->Close();
    EXPECT_EQ(w.Seen(), "close");
    vm->Destroy();
}

TEST_F(RankingsRewardsTest, TheSeasonEndedNotificationOpensTheDialogAndItsClosingClaims) {
    World w;
    // The receipt action carried by the event ends in a claim on IPlayOrders, so the recording
    // double is registered before the command is resolved and invoked.
    w.container->Register<Tarnwick::Game::Play::IPlayOrders>(
        [](ferrox::Ref<DI::Container>) -> ferrox::Ref<System::Object> {
            return ferrox::New<ClaimOrders>();
        });
    // Static so that the reaction below, a lambda without captures, can store the event it
    // receives.
    static ferrox::Ref<EvtShowRankingsRewards> shown;
    Navigation() = Fsm::New();
    Navigation()
        ->StartsIn(UIIoC::Common::Fsm::DelegateState::New())
        ->On<EvtShowRankingsRewards>(Reaction<EvtShowRankingsRewards>::Static(
            [](ferrox::Ref<EvtShowRankingsRewards> evt) { shown = evt; }));
    // The machine is entered before the command runs, so that it is already in its start state,
    // with the reaction in place, when the event arrives.
    Navigation()->Enter();
    w.container->Register<UIIoC::Common::Fsm::IState>(
        S("UINavigation"),
        [](ferrox::Ref<DI::Container>) -> ferrox::Ref<System::Object> { return Navigation(); });
    RegisterSeasonEndedCommand(w.container);
    auto digest = ClientKit::Notifications::NotificationDigest::New();
    // A plain object is enough as the notification. It is not appended to the digest here, so the
    // receipt action also has to cope with one that is not pending.
    auto notification = ferrox::New<System::Object>();
    w.container->Resolve<MainBar::Notifications::AllianceWarSeasonEndedNotificationCommand>()
        ->Invoke(digest, notification);
    // Both are asserted rather than expected because the lines below dereference the event and
    // hand its action on.
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->onReceiveNotification);
    auto close = System::Action<>::Static([] { World::s_World->seen.push_back("close"); });
    // No screen is opened in this test. The view model is built by hand from what the event
    // carries, which ties the command's receipt action to the dialog's closing.
    auto vm = RankingsRewardsViewModel::New(w.rules, shown->alliance, shown->onReceiveNotification,
                                            close);
    vm->Close();
    EXPECT_EQ(w.Seen(), "claim,close");
    vm->Destroy();
    // Both statics outlive the test, so the event and the navigation are let go here, while the
    // World still exists.
    shown = nullptr;
    Navigation() = nullptr;
}

// The navigation has no reaction for the event this time, so no dialog will ever close and run the
// receipt action. The command itself then has to mark the notification read, or it would stay
// pending.
TEST_F(RankingsRewardsTest, AnEndNoScreenTakesIsStillRead) {
    World w;
    Navigation() = Fsm::New();
    Navigation()->StartsIn(UIIoC::Common::Fsm::DelegateState::New());
    Navigation()->Enter();
    w.container->Register<UIIoC::Common::Fsm::IState>(
        S("UINavigation"),
        [](ferrox::Ref<DI::Container>) -> ferrox::Ref<System::Object> { return Navigation(); });
    RegisterSeasonEndedCommand(w.container);
    auto digest = ClientKit::Notifications::NotificationDigest::New();
    auto notification = ferrox::New<System::Object>();
    digest->Append(notification);
    // Shows that the notification is pending beforehand; without this the final check would also
    // pass on a digest that had never held it.
    EXPECT_EQ(digest->GetPending().Get(), notification.Get());
    w.container->Resolve<MainBar::Notifications::AllianceWarSeasonEndedNotificationCommand>()
        ->Invoke(digest, notification);
    EXPECT_FALSE(digest->GetPending());
    Navigation() = nullptr;
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::RankingsRewards::Testing
