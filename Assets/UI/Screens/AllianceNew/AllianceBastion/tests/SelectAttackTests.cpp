// The attack selection dialog over the real digest: the plain attack first for an enemy, the
// bought powers of the class after it, none for an ally without support powers; a choice that
// closes the dialog before it hands the attack back; the dialog closing at the war's end.
#include "AllianceBastionTestSupport.h"

#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Screens/AllianceNew/AllianceBastion/SelectAttack/SelectAttackViewModels.h"

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests {
namespace TARNWICK_TEST_UNIT {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;

class SelectAttackTest : public RulesTest {};

// Builds the selection dialog for one target. `log` records the close and landing page actions,
// `chosen` the soldier handed back by a choice. Tests call `vm->Destroy()` themselves.
struct Picker {
    ferrox::Ref<ShellLog> log = ferrox::New<ShellLog>();
    ferrox::Ref<AttackPicker> chosen = ferrox::New<AttackPicker>();
    ferrox::Ref<SelectAttackViewModel> vm;
    Picker(BastionWorld& w, bool isOpponent, const char* player) {
        // `isOpponent` selects the side the id is looked up on, so "e1" is found among the enemies
        // and "p1" among the player's own.
        auto target = w.d.digest->GetInfo()->GetSoldier(isOpponent, S(player));
        // Called for each entry with the target, its power and the delegate to call back; the
        // digest supplies the rules and is passed on to the entry as well.
        auto items = AttackItemViewModelFactory::Bind(
            w.d.digest, [](Tarnwick::Game::Operators::WarfareDigest* digest, SoldierInfoRef t,
                           ClassPowerRef power, ferrox::Ref<OnAttackDelegate> onAttack) {
                return ferrox::Ref<IAttackItemViewModel>(AttackItemViewModel::New(
                    std::move(t), std::move(power), std::move(onAttack), digest->_playRules,
                    ferrox::Ref<System::Object>(digest)));
            });
        vm = SelectAttackViewModel::New(
            target,
            OnAttackDelegate::Bind(chosen,
                                   [](AttackPicker* p, SoldierInfoRef s, ClassPowerRef power) {
                                       // The power is dropped and null goes to Take, so the
                                       // recorder holds only who was attacked.
                                       p->Take(s, nullptr);
                                       (void)power;
                                   }),
            w.Rules(), w.Digest(), items, log->Action("landing page"), log->Action("close"));
    }
};

TEST_F(SelectAttackTest, AnEnemyGetsThePlainAttackAndAChoiceClosesBeforeItAttacks) {
    BastionWorld w;
    Picker picker(w, true, "e1");
    auto& vm = *picker.vm;
    EXPECT_TRUE(vm.isAttack()->get_value());
    EXPECT_TRUE(vm.isCloseButtonEnabled()->get_value());
    auto items = vm.items();
    // At least one, as bought powers may follow; the checks below rely only on the plain attack
    // being first.
    ASSERT_GE(items->get_Count(), 1);
    auto plain = items->get_Item(0);
    EXPECT_TRUE(plain->isDefault()->get_value());
    EXPECT_EQ(Text(plain->name()->get_value()), "_");
    EXPECT_EQ(Text(plain->description()->get_value()), "_");
    EXPECT_EQ(plain->eawCost()->get_value(), 1);
    plain->Perform();
    // One choice gives exactly one close and one attack on e1.
    EXPECT_EQ(picker.log->calls, (std::vector<std::string>{"close"}));
    EXPECT_EQ(picker.chosen->soldiers, (std::vector<std::string>{"e1"}));
    vm.Destroy();
}

TEST_F(SelectAttackTest, AnAllyWithoutBoughtSupportPowersGetsNoEntry) {
    BastionWorld w;
    Picker picker(w, false, "p1");
    EXPECT_FALSE(picker.vm->isAttack()->get_value());
    // An empty list and not a missing one: an ally gets no plain attack to fall back on.
    EXPECT_EQ(picker.vm->items()->get_Count(), 0);
    picker.vm->Destroy();
}

TEST_F(SelectAttackTest, TheWarsEndClosesTheDialogAndTheTutorialMayLockItsCloseButton) {
    BastionWorld w;
    // Added before the dialog is built, so the close button is already locked when first read.
    w.d.war.world.player.rules->GetExclusions()->AddExclusion(
        Ex::UI_DisableElement::Create(UIElement::SelectAttackCloseButton));
    Picker picker(w, true, "e1");
    EXPECT_FALSE(picker.vm->isCloseButtonEnabled()->get_value());
    w.d.war.A().GetState()->currentWar = nullptr;
    // The war is cleared in the alliance's state first, so that this answer brings the digest a
    // state without a war, and the dialog closes on it.
    w.d.AnswerWarState(Tarnwick::Game::Operators::Tests::PassedSync());
    EXPECT_EQ(picker.log->calls, (std::vector<std::string>{"close"}));
    w.d.player->allianceChanged.Raise();
    EXPECT_EQ(picker.log->calls.back(), "landing page");
    picker.vm->Destroy();
    w.d.player->allianceChanged.Raise();
    // Still "close" and "landing page": the event raised after Destroy adds no third call, so the
    // dialog no longer listens.
    EXPECT_EQ(picker.log->calls.size(), 2u);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests
