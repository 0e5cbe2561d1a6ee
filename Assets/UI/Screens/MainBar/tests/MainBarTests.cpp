// The main bar's view model and registration over the real play rules: a fresh bar, the values
// against the rules (money after a spend, the experience needed for the next level), the two
// advertising placements, the store badge's four counts, the alliance lock, the tutorial's
// gating, the game-launch trigger, and the remembered bar behind the delegates, the state
// "MainBarUIState" and the heights.
#include "MainBarTestWorld.h"

#include "Game/Rules/State/Exclusions.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/MainBar/MainBarRegistration.h"
#include "UI/Screens/MainBar/MainBarViewModel.h"
#include "UI/Shell/Navigation/GameSeams.h"

#include <gtest/gtest.h>

// Checks the main bar's view model from the outside, through the values it publishes and the
// entries the doubles record. The function here builds the image of game classes and doubles that
// the tests run on. Each test then makes its own World; the bar is resolved from that World's
// container, which builds it at the first request and hands out the same one afterwards. Tests
// drive the rules, the timer or the shell's delegates and read the bar again straight away, with
// no frame in between.
const EngineApiTestImage& EngineApiTestGameImage() {
    // A local static: the image is built at the first call and the same object is returned after
    // that.
    static const EngineApiTestImage image{
        "MainBarTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::MainBar::Testing::RegisterMainBarTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::MainBar::Testing::RegisterMainBarViewTestClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Testing {
namespace {

namespace Shell = UIIoC::Game::Common;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Rules::Resource;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;

class MainBarTest : public EngineApiTest {
protected:
    void TearDown() override {
        // Catalogues are installed through static calls and do not belong to a World, so they are
        // dropped here; otherwise the texts of one test would still be there for the next.
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // The first call in a World builds the bar, which already records one "launch"; later calls
    // return that bar until it is destroyed or forgotten.
    ferrox::Ref<IMainBar> Bar(World& w) { return w.container->Resolve<IMainBar>(); }
    // The tests read mode() and previousMode() through the concrete class. The cast is to a
    // reference, so a bar of another type throws std::bad_cast instead of giving null.
    MainBar& Concrete(const ferrox::Ref<IMainBar>& bar) { return dynamic_cast<MainBar&>(*bar); }
};

TEST_F(MainBarTest, AFreshBarShowsBothStripsNoButtonAndTheUnsetTitle) {
    World w;
    ferrox::Ref<IMainBar> bar = Bar(w);
    EXPECT_TRUE(bar->isTopVisible()->get_value());
    EXPECT_TRUE(bar->isBottomVisible()->get_value());
    EXPECT_EQ(Concrete(bar).mode(), MainBarMode::NoButton);
    EXPECT_EQ(Concrete(bar).previousMode(), MainBarMode::NoButton);
    for (auto selected : {bar->isHomeSelected(), bar->isMailSelected(), bar->isAllianceSelected(),
                          bar->isStoreSelected(), bar->isMoreSelected(), bar->isGoalsSelected()})
        EXPECT_FALSE(selected->get_value());
    EXPECT_EQ(Text(bar->title()->get_value()), "TITLE NOT SET");
    EXPECT_TRUE(bar->chat()->get_value());
    EXPECT_EQ(bar->notificationCenter()->get_value().Get(),
              w.container->Resolve<Notifications::INotificationCenterViewModel>().Get());
    // Building the bar fires the trigger by itself, so launch counts in the other tests start from
    // 1, not 0.
    EXPECT_EQ(Count("launch"), 1);
    // The bar listens to the World's timer until it is destroyed, so a test ends its bar while the
    // World still exists.
    bar->Destroy();
}

TEST_F(MainBarTest, TheValuesFollowTheRules) {
    World w;
    ferrox::Ref<IMainBar> bar = Bar(w);
    EXPECT_EQ(bar->money()->get_value(), 1000);
    EXPECT_EQ(bar->gold()->get_value(), 20);
    EXPECT_EQ(bar->pveEnergy()->get_value(), 50);
    EXPECT_EQ(bar->maxPveEnergy()->get_value(), 50);
    EXPECT_EQ(bar->pvpEnergy()->get_value(), 20);
    EXPECT_EQ(bar->maxPvpEnergy()->get_value(), 20);
    EXPECT_EQ(bar->hp()->get_value(), 100);
    EXPECT_EQ(bar->maxHP()->get_value(), 100);
    EXPECT_EQ(bar->playerLevel()->get_value(), 1);
    // The experience needed is the next level's, as the rules define it.
    EXPECT_EQ(bar->maxXp()->get_value(), w.rules->GetPlayerXPRequiredForLevel(2));
    // Without this line the check above would also pass if levels 1 and 2 needed the same
    // experience, and would then not tell the current level from the next.
    EXPECT_NE(bar->maxXp()->get_value(), w.rules->GetPlayerXPRequiredForLevel(1));
    EXPECT_EQ(bar->leaderTrainingLevel()->get_value(), 0);
    // A spend through the rules raises their resource event, on which the bar reads again.
    w.rules->ConsumeResource(Resource::Money, 100, {});
    EXPECT_EQ(bar->money()->get_value(), 900);
    w.rules->GainResource(Resource::Money, 50, {});
    EXPECT_EQ(bar->money()->get_value(), 950);
    bar->Destroy();
}

TEST_F(MainBarTest, TheHomeButtonRequestsItsPlacementEveryTimeAndComingBackHomeOnce) {
    World w;
    ferrox::Ref<IMainBar> bar = Bar(w);
    bar->ShowLair();
    bar->ShowLair();
    // The navigation double only records, so no screen is entered and no mode changes between the
    // two presses; each press still has to navigate and request its placement.
    EXPECT_EQ(Count("nav:NavigateToHomeCommand"), 2);
    EXPECT_EQ(Count("ad:home_button_pressed"), 2);
    // Back from the alliance to the home screen: entering it sets the mode inside the back.
    auto setMode = w.container->Resolve<Shell::SetMainBarMode>();
    // Gives the first back a mode to leave: the placement is due only when a back goes from
    // another mode to Home.
    setMode->Invoke(MainBarMode::Alliance);
    // Runs inside NavigateBack, so the mode is already Home when GoBack carries on. First back:
    // Alliance to Home, one placement. Second back: Home to Home, none. The lambda holds the local
    // setMode by reference and must not outlive this test.
    w.onBack = [&] { setMode->Invoke(MainBarMode::Home); };
    bar->GoBack();
    EXPECT_EQ(Count("ad:back_to_home_screen"), 1);
    // Back again, staying home: the previous mode is Home now.
    bar->GoBack();
    EXPECT_EQ(Count("ad:back_to_home_screen"), 1);
    // Home set twice, then a back that stays: nothing.
    w.onBack = nullptr;
    setMode->Invoke(MainBarMode::Home);
    setMode->Invoke(MainBarMode::Home);
    // Setting the mode it already has still moves the current mode into the previous one, so an
    // old Alliance cannot linger there and make a later back look like a homecoming.
    EXPECT_EQ(Concrete(bar).previousMode(), MainBarMode::Home);
    bar->GoBack();
    EXPECT_EQ(Count("ad:back_to_home_screen"), 1);
    // All three backs navigated, although only the first requested the placement.
    EXPECT_EQ(Count("nav:NavigateBack"), 3);
    EXPECT_TRUE(bar->isHomeSelected()->get_value());
    bar->Destroy();
}

TEST_F(MainBarTest, TheStoreBadgeCountsUnopenedBoxesSalesAndBundles) {
    World w;
    ferrox::Ref<IMainBar> bar = Bar(w);
    // "box" is purchasable, unopened and on sale (2); "lockedBox" needs level 4; "hiddenBox" is
    // not in the store; the purchase is not on sale; no bundle.
    EXPECT_EQ(bar->storeCountBadge()->get_value(), 2);
    // A stored 1 under the box's id marks it as opened. The event that follows makes the bar count
    // again.
    w.prefs->SetInt(S("box"), 1);
    w.rules->ThrowEvent();
    // The opened box loses its unopened point and keeps its sale point: 2 - 1 = 1.
    EXPECT_EQ(bar->storeCountBadge()->get_value(), 1);
    w.orders->bundles.push_back(
        w.reference->Get<Tarnwick::Game::Model::Reference::Items::StoreItemRef>(S("box")));
    // Level 4 is exactly what "lockedBox" needs, so the limit is inclusive.
    w.state->playerLevel = 4;
    w.rules->ThrowEvent();
    // One for the sale on "box", one for the bundle and one for "lockedBox", now purchasable and
    // unopened: 1 + 1 + 1 = 3.
    EXPECT_EQ(bar->storeCountBadge()->get_value(), 3);
    // A sale on a single box adds to the badge but does not count as a store-wide sale here, so
    // the two values must not be derived from each other.
    EXPECT_FALSE(bar->isAnySale()->get_value());
    bar->Destroy();
}

TEST_F(MainBarTest, TheAllianceIsLockedBelowItsLevel) {
    Localization::Testing::InstallCatalogues(
        {{"en",
          {{{"", "IDS_FEATURE_LOCKED"}, "Locked"},
           {{"", "IDS_FEATURE_LOCKED_ALLIANCE"}, "Alliances open at level {0}"}}}});
    World w;
    ferrox::Ref<IMainBar> bar = Bar(w);
    bar->ShowAlliance();
    // The 5 is filled into {0} from the level the alliance needs; the double joins caption and
    // text with a bar.
    EXPECT_EQ(Count("message:Locked|Alliances open at level 5"), 1);
    EXPECT_EQ(Count("nav:NavigateToAllianceLandingPage"), 0);
    // The level is written straight into the state and no event is raised, so the press has to
    // read the level at that moment. Level 5 itself is enough.
    w.state->playerLevel = 5;
    bar->ShowAlliance();
    EXPECT_EQ(Count("nav:NavigateToAllianceLandingPage"), 1);
    bar->Destroy();
}

TEST_F(MainBarTest, TheTutorialDisablesTheBarButTheButtonsItEnables) {
    World w;
    ferrox::Ref<IMainBar> bar = Bar(w);
    EXPECT_TRUE(bar->isEnabled()->get_value());
    std::vector<std::string> pressed;
    // The callback is made from a lambda without captures, so it reaches the local vector through
    // this static pointer. The pointer is set anew in each run and cleared at the end, because the
    // vector dies with the test.
    static std::vector<std::string>* s_pressed = nullptr;
    s_pressed = &pressed;
    w.rules->AddExclusion(Ex::UI_DisableElement::Create(UIElement::MainBar));
    w.rules->AddExclusion(Ex::UI_EnableElement::Create(UIElement::HomeButton));
    w.rules->AddExclusion(Ex::UI_OnElementPressed::Create(
        UIElement::HomeButton, System::Action<UIElement>::Static([](UIElement e) {
            s_pressed->push_back(std::to_string(static_cast<int>(e)));
        })));
    EXPECT_FALSE(bar->isEnabled()->get_value());
    EXPECT_FALSE(bar->isGoalsButtonEnabled()->get_value());
    EXPECT_FALSE(bar->isBackButtonEnabled()->get_value());
    EXPECT_TRUE(bar->isHomeButtonEnabled()->get_value());
    bar->ShowLair();
    // The callback receives the element that was pressed; 9 is the number of
    // UIElement::HomeButton.
    EXPECT_EQ(pressed, std::vector<std::string>{"9"});
    // The back button's press has no exclusion: nothing is called.
    bar->GoBack();
    EXPECT_EQ(pressed.size(), 1u);
    w.rules->RemoveAllExclusions();
    EXPECT_TRUE(bar->isEnabled()->get_value());
    s_pressed = nullptr;
    bar->Destroy();
}

TEST_F(MainBarTest, ResumingFiresTheGameLaunchAgainAndPausingDoesNot) {
    World w;
    ferrox::Ref<IMainBar> bar = Bar(w);
    w.timer->OnPause->Invoke(true);
    EXPECT_EQ(Count("launch"), 1);
    w.timer->OnPause->Invoke(false);
    EXPECT_EQ(Count("launch"), 2);
    // Destroyed, the bar no longer listens.
    bar->Destroy();
    // A handler left on the timer would bring the count to 3 here.
    w.timer->OnPause->Invoke(false);
    EXPECT_EQ(Count("launch"), 2);
}

TEST_F(MainBarTest, TheCommandsReachTheirNavigationDelegates) {
    World w;
    ferrox::Ref<IMainBar> bar = Bar(w);
    bar->ShowStore();
    bar->ShowBank();
    bar->ShowAgents();
    bar->ShowMore();
    bar->ShowObjectives();
    bar->ShowMailbox();
    bar->ChangeNickname();
    // Seven commands leave eight entries, since HideMainbarDialog is recorded between the agent
    // list and the More menu. The comparison covers order as well as content.
    const std::vector<std::string> expected{
        "nav:NavigateToStore:0", "nav:NavigateToShopBank:0", "nav:NavigateToAgentListCommand",
        "nav:HideMainbarDialog", "nav:NavigateToMoreMenu",   "nav:NavigateToObjectivesCommand",
        "nav:ShowMailbox",       "nav:ShowChangeNickname"};
    std::vector<std::string> navigation;
    // Seen() also holds the launch and possibly placements, so only entries starting with "nav:"
    // are kept; searching backwards from position 0 can match at the start only.
    for (const auto& entry : Seen())
        if (entry.rfind("nav:", 0) == 0)
            navigation.push_back(entry);
    EXPECT_EQ(navigation, expected);
    bar->Destroy();
}

TEST_F(MainBarTest, AButtonWhoseScreenIsMissingLogsAndDoesNothing) {
    World w(false);
    ferrox::Ref<IMainBar> bar = Bar(w);
    EXPECT_EQ(Raised([&] { bar->ShowLair(); }), "");
    EXPECT_EQ(Raised([&] { bar->ShowChat(); }), "");
    // The log has to name the delegate that could not be found, which is what tells a maintainer
    // which screen lacks its registration.
    EXPECT_NE(Logged().find("NavigateToHomeCommand"), std::string::npos);
    EXPECT_NE(Logged().find("ShowChat"), std::string::npos);
    bar->Destroy();
}

// --- registration

TEST_F(MainBarTest, OneBarIsRememberedUntilItIsForgotten) {
    World w;
    ferrox::Ref<IMainBar> first = Bar(w);
    EXPECT_EQ(Bar(w).Get(), first.Get());
    EXPECT_EQ(Count("launch"), 1);
    // Forgetting does not destroy: the first bar stays usable and still needs its own Destroy.
    w.container->Resolve<ForgetMainBarDelegate>()->Invoke();
    ferrox::Ref<IMainBar> second = Bar(w);
    EXPECT_NE(second.Get(), first.Get());
    EXPECT_EQ(Count("launch"), 2);
    // The forgotten bar's destruction leaves the new one remembered.
    first->Destroy();
    // Destroying a bar may clear the memory only if that bar is the remembered one; otherwise the
    // current bar would be lost here and a third one built.
    EXPECT_EQ(Bar(w).Get(), second.Get());
    // A destroyed remembered bar is not handed out again.
    second->Destroy();
    ferrox::Ref<IMainBar> third = Bar(w);
    EXPECT_NE(third.Get(), second.Get());
    EXPECT_EQ(Count("launch"), 3);
    third->Destroy();
}

TEST_F(MainBarTest, TheDelegatesActOnTheCurrentBar) {
    World w;
    // A mode set before any bar exists builds the bar.
    w.container->Resolve<Shell::SetMainBarMode>()->Invoke(MainBarMode::Store);
    // Counted before Bar() is called, so this launch can only come from the bar that the delegate
    // built.
    EXPECT_EQ(Count("launch"), 1);
    ferrox::Ref<IMainBar> bar = Bar(w);
    EXPECT_TRUE(bar->isStoreSelected()->get_value());
    // The first argument is for the top strip, the second for the bottom one.
    w.container->Resolve<Shell::SetMainBarVisibility>()->Invoke(false, true);
    EXPECT_FALSE(bar->isTopVisible()->get_value());
    EXPECT_TRUE(bar->isBottomVisible()->get_value());
    w.container->Resolve<Shell::SetMainbarTitle>()->Invoke(S("Factions"));
    EXPECT_EQ(Text(bar->title()->get_value()), "Factions");
    bar->Destroy();
}

TEST_F(MainBarTest, TheHeightsResolve) {
    World w;
    struct Case {
        const char* name;
        std::int32_t value;
    };
    // The heights are integers registered under names and resolve without a bar being asked for.
    // The name is added to the failure text, as the cases share one line.
    for (const Case& c : {Case{"MAIN_BAR_TOP_HEIGHT", 371}, Case{"MAIN_BAR_BOTTOM_HEIGHT", 196},
                          Case{"PVE_HEADER_HEIGHT", 178}})
        EXPECT_EQ(w.container->Resolve<std::int32_t>(S(c.name)), c.value) << c.name;
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Testing
