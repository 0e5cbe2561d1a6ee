// One war told through the screens' view models over the real war digest: the schedule sent,
// a keycard placed, the war started by a war-state answer (the bastion's preparation view gives
// way to the war view's figures), hits batched by the digest into one packet whose answer
// lifts the screen block and shows its result line, and the war's end sending the attack
// screen back to the bastion.
#include "AllianceBastionTestSupport.h"

#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionRegistrations.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Keycards/KeycardViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests {
namespace TARNWICK_TEST_UNIT {

namespace W = Tarnwick::Game::Model::Warfare;
namespace OW = Tarnwick::Game::Model::Orders::Warfare;

class ScriptedWarTest : public RulesTest {};

TEST_F(ScriptedWarTest, ScheduleKeycardWarHitsAndTheEnd) {
    BastionWorld w(false);
    auto log = ferrox::New<ShellLog>();
    auto orders = ferrox::New<RecordingBastionOrders>();

    // Preparation: the leader schedules a slot and hands p1 a keycard.
    auto rows = ScheduleSlotViewModelFactory::Bind(
        w.d.digest, [](Tarnwick::Game::Operators::WarfareDigest* digest, TimeSlotRefRef slot) {
            return ferrox::Ref<IScheduleSlotViewModel>(ScheduleSlotViewModel::New(
                std::move(slot), digest->_playRules, digest->GetPlayerAllianceDigest(), S("p1")));
        });
    auto schedule = ScheduleDialogViewModel::New(
        w.d.player, w.Digest(), orders, log->MessageDialog(), log->EnableScreen(),
        log->Action("schedule closed"), log->Action("landing page"), w.d.war.world.player.reference,
        rows, log->Action("bastion"), w.Rules());
    schedule->items()->get_Item(0)->selected()->set_value(true);
    schedule->Apply();
    orders->Answer(0, true);
    schedule->Destroy();
    auto keycard =
        KeycardSlotViewModel::New(S("p1"), nullptr, w.Digest(), orders, log->EnableScreen(),
                                  log->MessageDialog(), w.Rules(), w.d.gameEvents);
    keycard->PlaceHere();
    orders->Answer(1, true);
    keycard->Destroy();
    EXPECT_EQ(orders->sent,
              (std::vector<std::string>{"slots slot_a", "keycard to p1 from <null>"}));
    EXPECT_TRUE(PreparingFor(w.d.player.Get(), w.Digest().Get()));

    // The war starts with the next war-state answer.
    w.d.StartWar();
    EXPECT_TRUE(InWarFor(w.d.player.Get(), w.Digest().Get()));

    // The attack: two hits on e1, batched into one packet.
    std::vector<ferrox::Ref<StructureAttackSlotViewModel>> slots;
    auto picker = ferrox::New<AttackPicker>();
    auto attack = StructureAttackViewModel::New(
        w.Rules(), S("str_4"), true, w.Digest(), SlotFactory(w, &slots), log->MessageDialog(),
        log->Action("landing page"), log->Action("back"),
        AttackCommand::Create<&AttackPicker::Take>(picker), log->Action("bastion"),
        log->EnableScreen(),
        System::Action<ferrox::Ref<System::Object>>::Static([](ferrox::Ref<System::Object>) {}));
    attack->Setup(w.d.timer);
    attack->ClickSelectAction();
    picker->onAttack->Invoke(slots.at(0)->ReadSoldier(), nullptr);
    attack->ClickPerformAction();
    w.d.clock.now += 1.0f;
    w.d.timer->Frame();
    ASSERT_EQ(w.d.orders->packets.size(), 1u);
    EXPECT_EQ(w.d.orders->packets[0].order->args->hitCount, 2);
    EXPECT_EQ(log->blocks, 1);
    auto answer = OW::PacketHitSoldierOrderResponse::New();
    answer->validationPassed = true;
    answer->hitSoldierResult = ferrox::New<W::HitSoldierResult>();
    answer->hitSoldierResult->structureDamageDealt = 250;
    w.d.orders->packets[0].onResponse->Invoke(answer);
    EXPECT_EQ(log->blocks, 0);
    auto sidebars = attack->attackSidebars();
    ASSERT_EQ(sidebars->get_Count(), 1);
    EXPECT_EQ(Text(sidebars->get_Item(0)->text()->get_value()), "IDS_STRUCTURE_TOOK_X_DAMAGE");

    // The war ends: the attack screen goes back to the bastion.
    w.d.war.A().GetState()->currentWar = nullptr;
    w.d.AnswerWarState(Tarnwick::Game::Operators::Tests::PassedSync());
    EXPECT_FALSE(InWarFor(w.d.player.Get(), w.Digest().Get()));
    EXPECT_NE(std::find(log->calls.begin(), log->calls.end(), "bastion"), log->calls.end());
    attack->Destroy();
    EXPECT_EQ(log->blocks, 0);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests
