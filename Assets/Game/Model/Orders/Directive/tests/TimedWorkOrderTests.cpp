// Timed work on the order host, as a hostile client probed it: a facility level skipped or
// bought while another is being built, work finished at once for the price of the wait, the
// tutorial moved backwards, control characters in a motto. The hostile table refuses the forged
// forms; here the sound forms go through and change the state as the game expects, finishing at
// once costs the speed-up of the whole wait, and the refusals around a running build leave the
// state as it was.
#include "DirectiveTestSupport.h"
#include "TimedWorkTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/TutorialState.h"
#include "MemoryDynamicsStore.h"
#include "OrderCommands.h"
#include "OrderHost.h"

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using Model::Enums::Resource;
using Model::Terms::ValidationResult;
namespace R = Model::Reference;

struct TimedHost {
    World world{DirectiveRecords() + TimedRecords()};
    Model::State::Testing::MemoryDynamicsStore store;
    Host::OrderHost host{&store};
    TimedHost() {
        ArmTimed(world);
        world.state->resources->set_Item(Resource::HC, 4 * kHourSpeedupHC + 5);
        host.SetReference(world.reference.Get());
        host.SetRequester("p-1", world.rules);
    }
    Host::HostRun Send(const char* command, const std::string& args) {
        return Host::RunOrderCommand(host, *Json(world.reference.Get()), command,
                                     std::string(R"({"@type":")") + command + R"(","args":)" +
                                         args + "}");
    }
    ValidationResult Code(const Host::HostRun& run) {
        return dynamic_cast<Model::Orders::ValidatedResponse&>(*run.response).validationResult;
    }
    std::int32_t Level(const char* facility) {
        return world.rules->GetFacilityCurLevel(
            world.Get<R::Facilities::FacilityRef>(facility).Get());
    }
    std::int32_t Held(const char* item) {
        return world.rules->GetInventoryItemCount(world.Get<R::Items::ItemRef>(item).Get());
    }
    std::int32_t Running() { return world.state->durables->Count(); }
};

class TimedWorkOrderTest : public OrdersTest {};

// Each timed order finished at once pays the speed-up of its whole wait (an hour: 60) on top of
// its own price, and leaves nothing running.
TEST_F(TimedWorkOrderTest, FinishingAtOnceCostsTheSpeedUpOfTheWait) {
    TimedHost w;
    const std::int32_t hc = w.world.Res(Resource::HC);
    const std::int32_t durables = w.Running();

    Host::HostRun run = w.Send("UpgradeFacilityOrder", R"({"upgrade":"@lab1","isInstant":true})");
    EXPECT_TRUE(run.validated);
    EXPECT_EQ(w.Level("lab"), 1);
    EXPECT_EQ(w.world.Res(Resource::Money), 90);
    EXPECT_EQ(w.world.Res(Resource::HC), hc - kHourSpeedupHC);

    run = w.Send("CraftItemOrder", R"({"item":"@scope","isInstant":true})");
    EXPECT_TRUE(run.validated);
    EXPECT_EQ(w.Held("scope"), 1);
    EXPECT_EQ(w.Held("bolt"), 0);
    EXPECT_EQ(w.world.Res(Resource::HC), hc - 2 * kHourSpeedupHC);

    run = w.Send("PurchaseGearOrder", R"({"gears":{"@rifle":2},"isInstant":true})");
    EXPECT_TRUE(run.validated);
    EXPECT_EQ(w.Held("rifle"), 2);
    EXPECT_EQ(w.world.Res(Resource::Money), 70);
    EXPECT_EQ(w.world.Res(Resource::HC), hc - 3 * kHourSpeedupHC);

    run = w.Send("UpgradePlayerClassAbilityOrder", R"({"abilityRef":"@ab","isInstant":true})");
    EXPECT_TRUE(run.validated);
    auto ability = w.world.rules->GetPlayerClassAbilityState(
        w.world.Get<R::PlayerClasses::PlayerClassAbilityRef>("ab").Get());
    ASSERT_TRUE(ability && ability->upgrade);
    EXPECT_EQ(ability->upgrade->abilityLevel, 1);
    EXPECT_EQ(w.world.Res(Resource::CF), 6);
    EXPECT_EQ(w.world.Res(Resource::HC), hc - 4 * kHourSpeedupHC);
    EXPECT_EQ(w.Running(), durables);

    // Now 5 are left: another hour at once is refused and changes nothing.
    const std::string before = StateJson(w.world);
    run = w.Send("UpgradeFacilityOrder", R"({"upgrade":"@lab2","isInstant":true})");
    EXPECT_FALSE(run.validated);
    EXPECT_EQ(StateJson(w.world), before);
}

// One level at a time, the next one only, while no other build runs; a speed-up of the running
// build is the rules' price of the time left and finishes it.
TEST_F(TimedWorkOrderTest, OneLevelAtATimeAndOneBuildAtATime) {
    TimedHost w;
    Host::HostRun run = w.Send("UpgradeFacilityOrder", R"({"upgrade":"@lab1","isInstant":false})");
    ASSERT_TRUE(run.validated);
    EXPECT_EQ(w.world.Res(Resource::Money), 90);
    const std::string building = StateJson(w.world);
    for (const char* args :
         {R"({"upgrade":"@lab1","isInstant":false})", R"({"upgrade":"@lab2","isInstant":false})",
          R"({"upgrade":"@mine1","isInstant":false})"}) {
        SCOPED_TRACE(args);
        run = w.Send("UpgradeFacilityOrder", args);
        EXPECT_FALSE(run.validated);
        EXPECT_EQ(w.Code(run), ValidationResult::InvalidArgs);
        EXPECT_EQ(StateJson(w.world), building);
    }
    // The same craft twice: the second is refused while the first runs.
    ASSERT_TRUE(w.Send("CraftItemOrder", R"({"item":"@scope","isInstant":false})").validated);
    w.world.rules->AddItemToInventory(w.world.Get<R::Items::ItemRef>("bolt"), 1, nullptr);
    const std::string crafting = StateJson(w.world);
    EXPECT_FALSE(w.Send("CraftItemOrder", R"({"item":"@scope","isInstant":false})").validated);
    EXPECT_EQ(StateJson(w.world), crafting);

    // The speed-up of the build finishes level 1 for the hour's price; then level 2 is next.
    ferrox::Ref<Model::State::Durables::Abstracts::Activity> build;
    for (const auto& durable : *w.world.state->durables)
        if (auto* upgrade = dynamic_cast<Model::State::Activities::UpgradeFacility*>(durable.Get()))
            build = upgrade;
    ASSERT_TRUE(build);
    const std::int32_t hc = w.world.Res(Resource::HC);
    run = w.Send("SpeedupDurableOrder", "{\"passport\":" + std::to_string(build->passport) + "}");
    EXPECT_TRUE(run.validated);
    EXPECT_EQ(w.Level("lab"), 1);
    EXPECT_EQ(w.world.Res(Resource::HC), hc - kHourSpeedupHC);
    EXPECT_TRUE(
        w.Send("UpgradeFacilityOrder", R"({"upgrade":"@lab2","isInstant":false})").validated);
}

// The tutorial goes forward, or back only to a step's own restart point.
TEST_F(TimedWorkOrderTest, TheTutorialOnlyMovesForward) {
    using Step = Model::Tutorial::Enums::TutorialStep;
    TimedHost w;
    auto& step = w.world.state->tutorialState->currentStep;
    EXPECT_TRUE(w.Send("SetNextTutorialStepOrder", R"({"step":"PvpBattleRestart"})").validated);
    EXPECT_EQ(step, Step::PvpBattleRestart);
    EXPECT_FALSE(w.Send("SetNextTutorialStepOrder", R"({"step":"Goals"})").validated);
    EXPECT_EQ(step, Step::PvpBattleRestart);
    step = Step::GoalsRestart;
    EXPECT_FALSE(w.Send("SetNextTutorialStepOrder", R"({"step":"Intro"})").validated);
    // The second mission's start records NavigateToPvp (through Goals2); its end sets Goals2.
    step = Step::NavigateToPvp;
    EXPECT_FALSE(w.Send("SetNextTutorialStepOrder", R"({"step":"Pve2"})").validated);
    EXPECT_TRUE(w.Send("SetNextTutorialStepOrder", R"({"step":"Goals2"})").validated);
    EXPECT_EQ(step, Step::Goals2);
    step = Step::Complete;
    EXPECT_FALSE(w.Send("SetNextTutorialStepOrder", R"({"step":"Complete"})").validated);
    EXPECT_EQ(step, Step::Complete);
}

// The orders that change nothing pass when what they name is the player's: two slots of his
// team, a box he holds.
TEST_F(TimedWorkOrderTest, NoChangeOrdersPassOnWhatThePlayerHolds) {
    TimedHost w;
    const std::string before = StateJson(w.world);
    EXPECT_TRUE(
        w.Send("ExchangePvpSlotsOrder", R"({"role":"Attacker","slot1":0,"slot2":4})").validated);
    EXPECT_EQ(StateJson(w.world), before);
}

// A motto without control characters is stored as sent.
TEST_F(TimedWorkOrderTest, APlainMottoIsStored) {
    TimedHost w;
    EXPECT_TRUE(w.Send("ChangeMottoOrder", "{\"motto\":\"Quiet \xc3\xa9"
                                           "clat\"}")
                    .validated);
    EXPECT_EQ(w.world.state->motto->ToUtf8(), "Quiet \xc3\xa9"
                                              "clat");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
