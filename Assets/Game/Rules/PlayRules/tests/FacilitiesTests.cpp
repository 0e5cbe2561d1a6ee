// The facility family: buying and completing levels, income into the safe's capacity, limits,
// and the tutorial's completion callback.
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/Miner.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

using Reference::Facilities::FacilityRef;
using Reference::Facilities::FacilityUpgradeRef;

// safe: capacity 300; mine: 90 per hour at level 1, 360 at level 2; lab: limited to the mine's
// level plus 1.
const char* kFacilities =
    R"(<r refClass="FacilityRef" id="safe" effectIds="" facilityType="Safe" tag="safe"/>
    <r refClass="FacilityUpgradeRef" id="safe1" tag="safe" level="1" upgCost="10" upgTime="60" safeCapacity="300"/>
    <r refClass="FacilityRef" id="mine" effectIds="" facilityType="Income" tag="mine"/>
    <r refClass="FacilityUpgradeRef" id="mine1" tag="mine" level="1" upgCost="20" upgTime="100" incomePerHour="90"/>
    <r refClass="FacilityUpgradeRef" id="mine2" tag="mine" level="2" upgCost="30" upgTime="100" incomePerHour="360"/>
    <r refClass="FacilityRef" id="lab" effectIds="" facilityType="Bonus" tag="lab" levelLimitationFacilityId="mine" levelLimitationDelta="1"/>
    <r refClass="FacilityUpgradeRef" id="lab1" tag="lab" level="1" upgCost="5"/>
    <r refClass="FacilityUpgradeRef" id="lab2" tag="lab" level="2" upgCost="5"/>
    <r refClass="FacilityUpgradeRef" id="lab3" tag="lab" level="3" upgCost="5"/>)";

// Buys facility levels, either timed or instant, and checks the money, the facility state and the
// events that follow. A timed purchase creates the facility state at once, but its level takes
// effect only when the clock has moved on and CheckDurables runs. Income builds up from the
// miner's last mining time, keeps its fraction in the cart and is paid out up to the safe's
// capacity. The remaining tests cover level limits, the order of events on completion, and a
// purchase that must fail without leaving a trace.
class FacilitiesTest : public RulesTest {};

TEST_F(FacilitiesTest, BuildingThenCollectingWithinTheSafe) {
    World w(kFacilities);
    auto mine = w.Get<FacilityRef>("mine");
    w.rules->UpgradeFacility(w.Get<FacilityUpgradeRef>("mine1"), false);
    // The state exists from the moment of purchase. Until the work completes it has no upgrade
    // set, and isUpgrading is what marks it as under construction.
    auto state = w.rules->FindFacility(mine.Get());
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->upgrade);
    EXPECT_TRUE(state->isUpgrading);
    EXPECT_TRUE(w.rules->HasAnyFacilityUpgrading());
    EXPECT_EQ(w.Res(Resource::Money), 80);
    EXPECT_EQ(w.rules->GetFacilityUpgradeRemaininTime(mine.Get()), 100);
    w.clock->AddSeconds(100);
    w.rules->CheckDurables();
    EXPECT_EQ(w.rules->GetFacilityCurLevel(mine.Get()), 1);
    EXPECT_FALSE(state->isUpgrading);
    // Mining starts at completion, so the 100 s of building earn nothing.
    EXPECT_EQ(state->miner->lastMineTime, w.clock->now);
    EXPECT_EQ(w.rules->GetFacilityIncomePerHour(), 90);
    // No safe yet: nothing is collected.
    w.clock->AddSeconds(100);
    w.rules->CollectFacilityIncomeImpl();
    EXPECT_EQ(w.Res(Resource::Money), 80);
    // The mining time still stands at the completion, 12:01:40, although the clock shows 12:03:20.
    // The income of those 100 s is therefore not lost and can be collected once there is a safe.
    EXPECT_EQ(state->miner->lastMineTime, At(2026, 3, 1, 12, 1, 40));
    // The instant purchase skips the 60 s of building but still costs the 10: 80 - 10 = 70.
    w.rules->UpgradeFacility(w.Get<FacilityUpgradeRef>("safe1"), true);
    EXPECT_EQ(w.rules->GetFacilityCapacitySC(), 300);
    EXPECT_EQ(w.Res(Resource::Money), 70);
    // 90 per hour over 100 s: 2.5 mined, 2 paid, 0.5 kept.
    EXPECT_EQ(w.rules->GetFacilityCollectedSC(w.clock->now), 2);
    w.rules->CollectFacilityIncomeImpl();
    EXPECT_EQ(w.Res(Resource::Money), 72);
    // Only whole units are paid. The fraction has to stay in the cart, or frequent collecting
    // would lose income.
    EXPECT_FLOAT_EQ(state->miner->cart, 0.5f);
    // Less than a second later: nothing from the miner, its time unchanged.
    w.rules->CollectFacilityIncomeImpl();
    EXPECT_EQ(w.Res(Resource::Money), 72);
    // Above the capacity the rest is lost.
    w.clock->AddSeconds(5 * 3600 + 1200); // 90 x 5.33 h = 480 + 0.5
    w.rules->CollectFacilityIncomeImpl();
    // 480.5 is due but the safe holds 300, so 72 + 300 = 372. The mining time moves up to now all
    // the same, so the excess cannot be claimed by collecting again.
    EXPECT_EQ(w.Res(Resource::Money), 372);
    EXPECT_EQ(state->miner->lastMineTime, w.clock->now);
}

TEST_F(FacilitiesTest, UpgradeKeepsTheOldRatesIncomeInTheCart) {
    World w(kFacilities);
    w.state->resources->set_Item(Resource::Money, 1000);
    auto mine = w.Get<FacilityRef>("mine");
    w.rules->UpgradeFacility(w.Get<FacilityUpgradeRef>("mine1"), true);
    w.rules->UpgradeFacility(w.Get<FacilityUpgradeRef>("mine2"), false);
    w.clock->AddSeconds(100);
    w.rules->CheckDurables();
    auto state = w.rules->FindFacility(mine.Get());
    EXPECT_EQ(w.rules->GetFacilityCurLevel(mine.Get()), 2);
    // The 100 s before level 2 took effect are mined at the level 1 rate: 90 x 100 / 3600 = 2.5.
    // Mining them after the switch to 360 per hour would give 10.
    EXPECT_FLOAT_EQ(state->miner->cart, 2.5f);
    EXPECT_EQ(w.rules->GetFacilityUpgradeCost(mine.Get()), 0); // at its highest level
}

TEST_F(FacilitiesTest, LevelLimitsAndInstantPurchaseEvents) {
    World w(kFacilities);
    w.state->resources->set_Item(Resource::Money, 1000);
    auto lab = w.Get<FacilityRef>("lab");
    // The mine is not built and counts as level 0, so the lab's limit is 0 + 1 = 1. Level 2 exists
    // in the data but is not found until the mine reaches level 1.
    EXPECT_EQ(w.rules->GetFacilityMaxLevel(lab.Get()), 1);
    EXPECT_FALSE(w.rules->FindFacilityUpgradeRef(lab.Get(), 2));
    w.rules->UpgradeFacility(w.Get<FacilityUpgradeRef>("mine1"), true);
    EXPECT_EQ(w.rules->GetFacilityMaxLevel(lab.Get()), 2);
    // The count covers all the levels in the data, whatever the current limit is.
    EXPECT_EQ(w.rules->GetFacilityUpgradeCount(lab.Get()), 3);
    // Asking for a level that does not exist is an error here, while FindFacilityUpgradeRef above
    // returns nothing for a level out of reach.
    EXPECT_NE(MessageOf([&] { w.rules->GetFacilityUpgradeForLevel(lab.Get(), 9); }), "");
    // The tutorial's callback runs on completion, before the purchase event.
    w.rules->AddExclusion(Tutorial::Exclusions::Game_OnFacilityUpgradeComplete::Create(
        S("lab"),
        System::Action<ferrox::StringRef>::Bind(w.log, [](EventLog* l, ferrox::StringRef id) {
            l->calls.push_back("done:" + U(id));
        })));
    w.rules->add_OnFacilityUpgradePurchased(PlayRulesTypes::FacilityUpgradeHandler::Bind(
        w.log, [](EventLog* l, ferrox::Ref<State::FacilityState>, std::int32_t price) {
            l->calls.push_back("bought:" + std::to_string(price));
        }));
    // Drops what buying the mine logged, so that the list below holds the lab's purchase alone.
    w.log->calls.clear();
    w.rules->UpgradeFacility(w.Get<FacilityUpgradeRef>("lab1"), true);
    std::vector<std::string> tail;
    for (const auto& call : w.log->calls)
        if (call != "resources" && call != "sc")
            tail.push_back(call);
    EXPECT_EQ(tail, (std::vector<std::string>{"state", "state", "done:lab", "bought:5", "state"}));
}

TEST_F(FacilitiesTest, ALevelOfNoKnownFacilityFailsBeforeThePayment) {
    const std::string data =
        std::string(kFacilities) +
        R"(<r refClass="FacilityUpgradeRef" id="stray1" tag="stray" level="1" upgCost="10"/>)";
    // The extra level has the tag "stray", which no facility in the data carries, so the rules
    // cannot tell what it would build.
    World w(data);
    w.state->resources->set_Item(Resource::Money, 100);
    // Both ways of buying run in the same world. That works because a failed purchase leaves
    // nothing behind, and the second round would notice if the first had.
    for (const bool instant : {false, true}) {
        SCOPED_TRACE(instant ? "instant" : "timed");
        EXPECT_NE(MessageOf([&] {
                      w.rules->UpgradeFacility(w.Get<FacilityUpgradeRef>("stray1"), instant);
                  }),
                  "");
        EXPECT_EQ(w.Res(Resource::Money), 100);
        EXPECT_EQ(w.rules->GetFacilityCount(), 0);
        EXPECT_FALSE(w.rules->HasAnyFacilityUpgrading());
    }
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
