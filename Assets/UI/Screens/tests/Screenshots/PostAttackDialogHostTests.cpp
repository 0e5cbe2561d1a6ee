// The post-attack dialog on its sample prefab, opened by its test host over the structure attack
// screen's chosen soldier in the scripted war: the dialog hits at once and shows the hit, a
// repeat joins the digest's packet, the screen block is held while the packet is out and
// released once (answered, or by the dialog's end), and a change of attack or the close button's
// action takes the dialog down.
#include "BastionWarVariant.h"
#include "PostAttackDialogHost.h"
#include "ScreenshotWorld.h"
#include "ScriptedWarScene.h"

#include "Core/BaseObject/GameObject.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Localization/Strings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViewModel.h"
#include "UI/Widgets/UIControls.h"
#include "engine-api/Objects/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Screenshots {
namespace TARNWICK_TEST_UNIT {
namespace {

namespace Bastion = Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion;
namespace T = Bastion::Tests;
namespace W = Vorn::Tarnwick::Game::Model::Warfare;
namespace OW = Vorn::Tarnwick::Game::Model::Orders::Warfare;
using Vorn::Localization::Strings;
using Vorn::Tarnwick::Game::Model::Rules::Tests::S;

std::string LabelText(const ferrox::Ref<UILabel>& label) {
    return label ? T::Text(label->get_text()) : std::string("<no label>");
}

ferrox::Ref<Bastion::PostAttackDialog> SpawnDialog() {
    GameObject* made = ScreenshotTest::Spawn("PostAttackDialog");
    if (made == nullptr)
        return nullptr;
    auto go = OndraEngine::As<OndraEngine::GameObject>(GetScriptingWrapperForObject(made));
    return go ? go->GetComponent<Bastion::PostAttackDialog>() : nullptr;
}

// The attack screen on the opponent's "str_4" (e1 in its one slot) whose attack command is the
// host.
struct AttackScreen {
    ScriptedWarScene scene{true};
    // The dialog's blocks, apart from the attack screen's own.
    ferrox::Ref<T::ShellLog> dialogLog = ferrox::New<T::ShellLog>();
    ferrox::Ref<T::PostAttackDialogHost> host = T::PostAttackDialogHost::New(
        scene.world.Rules(), scene.world.Digest(), dialogLog->EnableScreen(), &SpawnDialog);
    ferrox::Ref<Bastion::StructureAttackViewModel> vm;
    AttackScreen() {
        vm = Bastion::StructureAttackViewModel::New(
            scene.world.Rules(), S("str_4"), true, scene.world.Digest(),
            T::SlotFactory(scene.world, nullptr), scene.log->MessageDialog(),
            scene.log->Action("landing page"), scene.log->Action("back"), host->Command(),
            scene.log->Action("bastion"), scene.log->EnableScreen(),
            System::Action<ferrox::Ref<System::Object>>::Static(
                [](ferrox::Ref<System::Object>) {}));
        vm->Setup(scene.world.d.timer);
        dynamic_cast<Bastion::IndexHolder&>(*vm->selectedIndex()).set_value(0);
    }
    ~AttackScreen() {
        host->CloseDialog();
        vm->Destroy();
    }
    // Half a second and more later the digest sends its packet.
    void Step() {
        scene.world.d.clock.now += 1.0f;
        scene.world.d.timer->Frame();
    }
    std::int32_t Blocks() const { return dialogLog->blocks; }
};

class PostAttackDialogHostTest : public ScreenshotTest {};

TEST_F(PostAttackDialogHostTest,
       TheChosenSoldierOpensTheDialogOverItsHitWhoseRepeatJoinsThePacket) {
    ASSERT_TRUE(s_Ready) << s_Error;
    AttackScreen screen;
    const std::int32_t hpBefore =
        screen.scene.world.d.digest->GetInfo()->GetSoldier(true, S("e1"))->currentHp;
    screen.vm->ClickSelectAction();
    ASSERT_EQ(screen.host->calls, (std::vector<std::string>{"open e1"}));
    ASSERT_TRUE(screen.host->view);
    RunFrames(2);
    // The hit at once: the prediction's damage (every hit deals 5 and takes 1 here).
    auto& dialog = *screen.host->view;
    EXPECT_EQ(LabelText(dialog.damageDealtLabel),
              T::Text(Strings::GetStringFormat("IDS_DAMAGE DEALT", {"5"})));
    EXPECT_EQ(LabelText(dialog.damageReceivedLabel),
              T::Text(Strings::GetStringFormat("IDS_DAMAGE RECEIVED", {"1"})));
    EXPECT_EQ(LabelText(dialog.opponentNameLabel), "e1");
    EXPECT_TRUE(dialog.repeatButton && dialog.repeatButton->get_isEnabled());

    // A repeat joins the first hit in one packet, which holds the screen block until its answer.
    screen.host->model->Repeat();
    screen.Step();
    ASSERT_EQ(screen.scene.world.d.orders->packets.size(), 1u);
    EXPECT_EQ(screen.scene.world.d.orders->packets[0].order->args->hitCount, 2);
    EXPECT_EQ(screen.Blocks(), 1);
    auto answer = OW::PacketHitSoldierOrderResponse::New();
    answer->validationPassed = true;
    answer->hitSoldierResult = ferrox::New<W::HitSoldierResult>();
    answer->hitSoldierResult->damageDealt = 10;
    screen.scene.world.d.orders->packets[0].onResponse->Invoke(answer);
    EXPECT_EQ(screen.Blocks(), 0);
    EXPECT_EQ(screen.scene.log->blocks, 0);
    RunFrames(1);
    EXPECT_EQ(LabelText(dialog.damageDealtLabel),
              T::Text(Strings::GetStringFormat("IDS_DAMAGE DEALT", {"10"})));
    EXPECT_LT(screen.scene.world.d.digest->GetInfo()->GetSoldier(true, S("e1"))->currentHp,
              hpBefore);

    // The close button's action takes the dialog down.
    ferrox::Ref<Bastion::PostAttackDialogModel> model = screen.host->model;
    model->Close();
    EXPECT_FALSE(screen.host->view);
    EXPECT_EQ(screen.host->calls, (std::vector<std::string>{"open e1", "closed"}));
    EXPECT_EQ(Logged().find("Exception"), std::string::npos) << Logged();
}

TEST_F(PostAttackDialogHostTest, TheBlockOfAnUnansweredPacketEndsWithTheDialogEitherWay) {
    ASSERT_TRUE(s_Ready) << s_Error;
    // Closed by a change of attack, or by the close action, with the packet still out.
    for (bool changeAttack : {true, false}) {
        AttackScreen screen;
        screen.vm->ClickSelectAction();
        ASSERT_TRUE(screen.host->model);
        screen.Step();
        ASSERT_EQ(screen.scene.world.d.orders->packets.size(), 1u);
        EXPECT_EQ(screen.Blocks(), 1);
        ferrox::Ref<Bastion::PostAttackDialogModel> model = screen.host->model;
        if (changeAttack)
            model->ChangeAttack();
        else
            model->Close();
        EXPECT_EQ(screen.Blocks(), 0) << changeAttack;
        EXPECT_FALSE(screen.host->view);
        const std::vector<std::string> expected =
            changeAttack ? std::vector<std::string>{"open e1", "change attack on e1", "closed"}
                         : std::vector<std::string>{"open e1", "closed"};
        EXPECT_EQ(screen.host->calls, expected);
        // A late answer changes no block of the dialog's and ends the attack screen's own.
        auto answer = OW::PacketHitSoldierOrderResponse::New();
        answer->validationPassed = true;
        screen.scene.world.d.orders->packets[0].onResponse->Invoke(answer);
        EXPECT_EQ(screen.Blocks(), 0);
        EXPECT_EQ(screen.scene.log->blocks, 0);
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Screenshots
