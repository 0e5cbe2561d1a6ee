// The soldier assignment dialog over the real alliance rules: who is listed for a place (every
// member but those already in its structure, the tutorial's hidden ones left out too), what a
// row shows of its member (placement, the headquarters counted as none, training level, the
// common rarity without a team leader), a passed order closing the dialog, the close lock.
#include "AllianceBastionTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/State/Exclusions.h"
#include "Localization/Strings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests {
namespace TARNWICK_TEST_UNIT {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Alliances::Terms::AllyRank;
using Tarnwick::Game::Model::Enums::Rarity;

class SoldierDialogTest : public RulesTest {};

// p1 and p3 in str_1, p2 in str_3, p5 in the headquarters, p4 in no structure.
void Garrison(BastionWorld& w) {
    for (const char* id : {"p2", "p3", "p4", "p5"})
        w.Enlist(id, AllyRank::Member);
    w.d.war.Post(false, "p3", "str_1");
    w.d.war.Post(false, "p2", "str_3");
    w.d.war.Post(false, "p5", "hq");
}

// Rows made over the world as the registration makes them.
struct Dialog {
    BastionWorld* w;
    ferrox::Ref<ShellLog> log = ferrox::New<ShellLog>();
    ferrox::Ref<RecordingBastionOrders> orders = ferrox::New<RecordingBastionOrders>();
    ferrox::Ref<AssignSoldierViewModel> vm;
    Dialog(BastionWorld& world, const char* structure, const char* player) : w(&world) {
        log->context = this;
        auto rows = SoldierSlotViewModelFactory::Bind(
            ferrox::Ref<ShellLog>(log),
            [](ShellLog* log, ferrox::StringRef candidate, ferrox::StringRef current,
               ferrox::StringRef target) -> ferrox::Ref<ISoldierSlotViewModel> {
                auto& d = *static_cast<Dialog*>(log->context);
                return SoldierSlotViewModel::New(
                    candidate, current, target, d.w->Digest(), d.orders, log->EnableScreen(),
                    log->MessageDialog(), d.w->Rules(), d.w->d.gameEvents);
            });
        vm = AssignSoldierViewModel::New(S(structure), player ? S(player) : nullptr, w->d.player,
                                         rows, log->Action("landing page"), log->Action("exit"),
                                         w->Rules());
    }
    ~Dialog() { vm->Destroy(); }
    std::vector<std::string> Listed() {
        std::vector<std::string> ids;
        auto items = vm->items();
        for (std::int32_t i = 0; i < items->get_Count(); ++i)
            ids.push_back(Text(items->get_Item(i)->playerName()->get_value()).empty()
                              ? "-"
                              : Text(items->get_Item(i)->playerName()->get_value()));
        return ids;
    }
    std::vector<std::string> Keys() {
        std::vector<std::string> ids;
        auto keys = vm->GetItems();
        for (std::int32_t i = 0; i < keys->get_Count(); ++i)
            ids.push_back(Text(keys->get_Item(i)));
        return ids;
    }
};

TEST_F(SoldierDialogTest, APlaceListsEveryMemberButThoseAlreadyInItsStructure) {
    BastionWorld w(false);
    Garrison(w);
    // The place of p1 in str_1: neither p1 nor p3 (also in str_1); others wherever they stand.
    Dialog held(w, "str_1", "p1");
    EXPECT_EQ(held.Keys(), (std::vector<std::string>{"p2", "p4", "p5"}));
    EXPECT_EQ(held.vm->items()->get_Count(), 3);
    // An empty place of str_3: p2 stays out.
    Dialog empty(w, "str_3", nullptr);
    EXPECT_EQ(empty.Keys(), (std::vector<std::string>{"p1", "p3", "p4", "p5"}));
    // The tutorial hides p4.
    auto ids = Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
    ids->Add(S("p4"));
    auto hide = Ex::UI_HideSoldiersInAssignList::Create(ids);
    w.d.war.world.player.rules->GetExclusions()->AddExclusion(hide);
    EXPECT_EQ(held.Keys(), (std::vector<std::string>{"p2", "p5"}));
}

TEST_F(SoldierDialogTest, ARowShowsWhereItsMemberStandsAndItsTeamLeader) {
    BastionWorld w(false);
    Garrison(w);
    w.d.war.A().GetAllyState(S("p2"))->teamLeaderTrainingLevel = 3;
    w.d.war.A().GetAllyState(S("p5"))->teamLeaderTrainingLevel = -1;
    Dialog dialog(w, "str_1", "p1");
    auto items = dialog.vm->items();
    ASSERT_EQ(items->get_Count(), 3);
    ferrox::Ref<ISoldierSlotViewModel> p2 = items->get_Item(0);
    ferrox::Ref<ISoldierSlotViewModel> p4 = items->get_Item(1);
    ferrox::Ref<ISoldierSlotViewModel> p5 = items->get_Item(2);
    // In a structure: assigned, placed by the structure's full name; training level 3.
    EXPECT_TRUE(p2->isPlayerAssigned()->get_value());
    EXPECT_NE(Text(p2->currentPlacement()->get_value()), "<null>");
    EXPECT_EQ(p2->playerTrainingLevel()->get_value(), 3);
    EXPECT_EQ(Text(p2->playerName()->get_value()), "p2");
    // In the headquarters only: not assigned; training -1 reads 0.
    EXPECT_FALSE(p5->isPlayerAssigned()->get_value());
    EXPECT_EQ(p5->playerTrainingLevel()->get_value(), 0);
    // In no structure: no soldier, so level 1, no name, no icons and the common rarity.
    EXPECT_FALSE(p4->isPlayerAssigned()->get_value());
    EXPECT_EQ(p4->playerLevel()->get_value(), 1);
    EXPECT_EQ(Text(p4->playerName()->get_value()), "");
    EXPECT_EQ(Text(p4->playerIcon()->get_value()), "");
    EXPECT_EQ(Text(p4->playerClassIcon()->get_value()), "");
    EXPECT_EQ(p4->rarity()->get_value(), Rarity::Common);
}

TEST_F(SoldierDialogTest, APassedOrderClosesTheDialogOnceAndARefusedOneKeepsItOpen) {
    BastionWorld w(false);
    Garrison(w);
    Dialog dialog(w, "str_1", "p1");
    auto items = dialog.vm->items();
    ASSERT_EQ(items->get_Count(), 3);
    items->get_Item(0)->PlaceHere();
    dialog.orders->Answer(0, false,
                          Tarnwick::Game::Model::Terms::ValidationResult::AllianceIsAtWar);
    EXPECT_EQ(dialog.log->blocks, 0);
    EXPECT_EQ(std::count(dialog.log->calls.begin(), dialog.log->calls.end(), "exit"), 0);
    items->get_Item(0)->PlaceHere();
    dialog.orders->Answer(1, true);
    EXPECT_EQ(dialog.log->blocks, 0);
    EXPECT_EQ(std::count(dialog.log->calls.begin(), dialog.log->calls.end(), "exit"), 1);
}

TEST_F(SoldierDialogTest, TheTutorialsLockKeepsTheCloseButtonDisabled) {
    BastionWorld w(false);
    Dialog dialog(w, "str_1", "p1");
    EXPECT_TRUE(dialog.vm->isCloseButtonEnabled()->get_value());
    auto lock = Ex::UI_DisableElement::Create(
        Tarnwick::Game::Model::Tutorial::Enums::UIElement::AssignSoldierBackButton);
    w.d.war.world.player.rules->GetExclusions()->AddExclusion(lock);
    dialog.vm->HandleOnBastionChanged();
    EXPECT_FALSE(dialog.vm->isCloseButtonEnabled()->get_value());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests
