// The bastion map: its markers in and out of a war over the real digest (headquarters shown
// only outside a war, the opponent's never), what each marker shows, where a tap leads and when
// the tutorial or a dead structure refuses it; the pan, pinch and inertia on made-up touches,
// including a map smaller than the viewport.
#include "AllianceBastionTestSupport.h"

#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapMotion.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapRegistration.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapViewModels.h"

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests {
namespace TARNWICK_TEST_UNIT {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;

// Runs the map's view model on a BastionWorld, with markers made by a MarkerFactory, and the map's
// motion alone on plain numbers. Clicks leave their trace in the ShellLog of the shared Markers,
// so the expected calls stand in click order and a refused tap shows as a missing entry. The
// motion tests go through Define, then moves, then Frame, and read scale and position only after
// Frame; FixedStep lets the speed decay in between.
class BastionMapTest : public RulesTest {};

// Flattens the list to strings so that one comparison checks both which markers exist and their
// order.
std::vector<std::string> Ids(BastionMapItemCollection& items) {
    std::vector<std::string> ids;
    for (std::int32_t i = 0; i < items.get_Count(); ++i)
        ids.push_back(Text(items.get_Item(i)->id()->get_value()));
    return ids;
}

TEST_F(BastionMapTest, OutsideAWarTheOwnBastionIsShownWithItsHeadquartersAndTapsOpenDeployment) {
    BastionWorld w(false);
    Markers markers{ferrox::New<ShellLog>(), w.Digest(), w.Rules()};
    auto factory = ferrox::New<MarkerFactory>();
    // The factory keeps a plain pointer to the local markers, which therefore have to outlive each
    // marker made through it.
    factory->markers = &markers;
    auto map = BastionMapViewModel::New(
        w.Digest(), BastionMapItemViewModelFactory::Create<&MarkerFactory::Make>(factory),
        w.Rules());
    auto own = map->mapItems();
    EXPECT_EQ(Ids(*own), (std::vector<std::string>{"hq", "str_1", "str_2", "str_3", "str_4",
                                                   "str_5", "str_6", "str_7", "str_8", "str_9"}));
    // The opponent's collection exists outside a war too; it is empty, not null.
    EXPECT_EQ(map->opponentMapItems()->get_Count(), 0);
    auto hq = own->get_Item(0);
    // -1 sets the headquarters apart from a structure that merely stands empty, whose count is 0.
    EXPECT_EQ(hq->agentCount()->get_value(), -1);
    EXPECT_TRUE(hq->isActive()->get_value());
    auto first = own->get_Item(1);
    // The own player, p1, stands in str_1: one agent there, and the player inside that structure
    // but not in str_2.
    EXPECT_EQ(first->agentCount()->get_value(), 1);
    EXPECT_TRUE(first->isPlayerInside()->get_value());
    EXPECT_FALSE(own->get_Item(2)->isPlayerInside()->get_value());
    EXPECT_EQ(Text(first->iconFrameId()->get_value()),
              Text(first->iconId()->get_value()) + "_frame");
    hq->Click();
    first->Click();
    EXPECT_EQ(markers.log->calls,
              (std::vector<std::string>{"hq deployment hq", "structure deployment str_1"}));
    map->Destroy();
}

TEST_F(BastionMapTest, DuringAWarBothBastionsShowWithoutHeadquartersAndDeadStructuresRefuseTaps) {
    BastionWorld w(true);
    Markers markers{ferrox::New<ShellLog>(), w.Digest(), w.Rules()};
    auto factory = ferrox::New<MarkerFactory>();
    factory->markers = &markers;
    auto map = BastionMapViewModel::New(
        w.Digest(), BastionMapItemViewModelFactory::Create<&MarkerFactory::Make>(factory),
        w.Rules());
    const std::vector<std::string> nine{"str_1", "str_2", "str_3", "str_4", "str_5",
                                        "str_6", "str_7", "str_8", "str_9"};
    EXPECT_EQ(Ids(*map->mapItems()), nine);
    auto opponent = map->opponentMapItems();
    EXPECT_EQ(Ids(*opponent), nine);
    ASSERT_FALSE(factory->made.empty());
    // The opponent's markers are made after the own ones, so the last one made is the opponent's
    // ninth. The assertion before this line matters because back() on an empty vector is
    // undefined.
    EXPECT_EQ(factory->made.back(), "opponent str_9 in war");
    // Without a headquarters at the front, index 3 is str_4 and index 1 is str_2.
    auto four = opponent->get_Item(3);
    auto two = opponent->get_Item(1);
    EXPECT_EQ(four->agentCount()->get_value(), 1);
    EXPECT_TRUE(four->isActive()->get_value());
    EXPECT_EQ(two->agentCount()->get_value(), 0);
    EXPECT_FALSE(two->isActive()->get_value());
    EXPECT_FALSE(four->isPlayerInside()->get_value());
    two->Click();
    four->Click();
    map->mapItems()->get_Item(0)->Click();
    // Three clicks, two entries: the empty str_2 refused its tap. In a war the own marker leads to
    // the attack screen as well, not to deployment.
    EXPECT_EQ(markers.log->calls, (std::vector<std::string>{"attack str_4", "attack str_1"}));
    map->Destroy();
}

TEST_F(BastionMapTest, AnOpponentMarkerAlwaysLeadsToTheAttackScreen) {
    BastionWorld w(false);
    // One raised flag is enough for Attack, whichever of the two it is, and even for the
    // headquarters. With both down, the id hq leads to its own deployment.
    EXPECT_EQ(ChooseMapTapTarget(w.Digest().Get(), S("str_2"), false, true), MapTapTarget::Attack);
    EXPECT_EQ(ChooseMapTapTarget(w.Digest().Get(), S("hq"), true, false), MapTapTarget::Attack);
    EXPECT_EQ(ChooseMapTapTarget(w.Digest().Get(), S("hq"), false, false),
              MapTapTarget::HQDeployment);
}

TEST_F(BastionMapTest, TheTutorialsMapLockLetsOnlyTheMarkersOfItsExceptList) {
    struct Case {
        // Names a marker by its structure number, with "opponent" in front for the other side:
        // str_2 is "2" among the own markers and "opponent2" among the opponent's.
        const char* except;
        bool isOpponent;
        bool tapped;
    } cases[] = {
        {"opponent2", true, true},
        {"opponent2", false, false},
        {"2", false, true},
        {"2", true, false},
    };
    // Each case builds its own world, so the lock of one case cannot reach the next.
    for (const Case& c : cases) {
        // p2 and e3 stand in the two structures numbered 2, so that a tap is not refused for an
        // empty structure.
        BastionWorld w(true, false, true);
        auto lock = Ex::UI_DisableBastionMapItems::New();
        lock->except->Add(S(c.except));
        w.d.war.world.player.rules->GetExclusions()->AddExclusion(lock);
        Markers markers{ferrox::New<ShellLog>(), w.Digest(), w.Rules()};
        auto marker = markers.Make("str_2", true, c.isOpponent);
        // The except list is matched by structure number, so a wrong number here would make the
        // tap results below meaningless.
        ASSERT_EQ(marker->structureNumber()->get_value(), 2) << c.except;
        marker->Click();
        EXPECT_EQ(!markers.log->calls.empty(), c.tapped) << c.except << " " << c.isOpponent;
        marker->Destroy();
    }
}

TEST_F(BastionMapTest, PinchingApartFiftyPixelsRaisesTheScaleByFiveHundredthsWithinItsBounds) {
    BastionMapMotion motion;
    motion.Define(1000.0f, 600.0f, 2000.0f, 1000.0f, 1.2f, {});
    // The starting scale is the larger of 1000/2000 = 0.5 and 600/1000 = 0.6, so the map covers
    // the viewport on both axes.
    EXPECT_FLOAT_EQ(motion.Scale(), 0.6f);
    // The first finger rests at 0 and the second goes from 100 to 150: the distance grows by 50
    // pixels, and at 0.001 a pixel 0.6 becomes 0.65.
    motion.DoubleMove({0, 0}, {0, 0}, {100, 0}, {150, 0});
    motion.Frame({}, 0.0f, false);
    EXPECT_NEAR(motion.Scale(), 0.65f, 1e-5f);
    // Forty more pinches would add 40 x 0.05 = 2.0, far past the maximum of 1.2.
    for (int i = 0; i < 40; ++i)
        motion.DoubleMove({0, 0}, {0, 0}, {100, 0}, {150, 0});
    motion.Frame({}, 0.0f, false);
    EXPECT_FLOAT_EQ(motion.Scale(), 1.2f);
    // The fingers close by 1000 pixels, which would take 1.2 down to 0.2; the lower bound of 0.6
    // holds it.
    motion.DoubleMove({0, 0}, {0, 0}, {1000, 0}, {0, 0});
    motion.Frame({}, 0.0f, false);
    EXPECT_FLOAT_EQ(motion.Scale(), 0.6f);
}

TEST_F(BastionMapTest, AFlickKeepsMovingDampedAndStopsAtTheLimit) {
    BastionMapMotion motion;
    motion.Define(1000.0f, 600.0f, 2400.0f, 1200.0f, 1.0f, {});
    MapPoint p = motion.Frame({}, 0.0f, false);
    EXPECT_FLOAT_EQ(motion.Scale(), 0.5f);
    EXPECT_FLOAT_EQ(motion.Limit().x, 100.0f); // (2400 x 0.5 - 1000) / 2
    motion.SingleMove({0, 0}, {10, 0}, 0.1f);  // 100 units a second
    p = motion.Frame(p, 0.5f, false);
    // 100 units a second for 0.5 s.
    EXPECT_FLOAT_EQ(p.x, 50.0f);
    motion.FixedStep(0.5f);
    // A fixed step of half a second halves the speed: 100, then 50, then 25 below.
    EXPECT_FLOAT_EQ(motion.Speed().x, 50.0f);
    // 50 + 50 x 2 would be 150, past the limit of 100.
    p = motion.Frame(p, 2.0f, false);
    EXPECT_FLOAT_EQ(p.x, 100.0f); // held at the limit while the speed decays
    motion.FixedStep(0.5f);
    EXPECT_FLOAT_EQ(motion.Speed().x, 25.0f);
}

TEST_F(BastionMapTest, AMapSmallerThanTheViewportIsCentredOnThatAxis) {
    BastionMapMotion motion;
    // 800 wide at scale 1 in a 1000-wide viewport: the height decides the scale (1), the width
    // has no room.
    motion.Define(1000.0f, 600.0f, 800.0f, 1200.0f, 2.0f, {});
    EXPECT_FLOAT_EQ(motion.Scale(), 1.0f);
    motion.SingleMove({0, 0}, {0, 0}, 0.1f);
    MapPoint p = motion.Frame({37.0f, 0.0f}, 0.1f, false);
    // (800 x 1 - 1000) / 2 = -100: a negative limit means no room to pan, and the position goes to
    // 0 whatever it was, here 37.
    EXPECT_LT(motion.Limit().x, 0.0f);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    motion.SingleMove({0, 0}, {50, 50}, 0.1f);
    p = motion.Frame(p, 0.1f, false);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    // 50 units in 0.1 s give 500 a second, and 0.1 s of that moves y by 50; the same drag leaves x
    // centred.
    EXPECT_FLOAT_EQ(p.y, 50.0f);
    // With the last argument true the position goes to minus the vertical limit, (1200 x 1 - 600)
    // / 2 = 300. No time passes, so the speed plays no part.
    p = motion.Frame(p, 0.0f, true);
    EXPECT_FLOAT_EQ(p.y, -300.0f); // pinned to the upper edge
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests
