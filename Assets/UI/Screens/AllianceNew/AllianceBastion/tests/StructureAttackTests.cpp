// The structure-attack view model over the real war digest: its values with and without a war,
// the selected slot and what it allows, the attack through the select-attack callback with the
// hit batched by the digest, the result lines, the out-of-tokens refusal, the end of the war,
// the all-enemies-down dialog, and the screen block of a packet of hits released exactly once
// whether the answer comes or the screen goes first; the post-attack dialog's text and repeat from
// the backend's answer, and no hit on a target already down.
#include "AllianceBastionTestSupport.h"

#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Model/Warfare/WarfareEnums.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/PostAttackDialogModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests {
namespace TARNWICK_TEST_UNIT {

namespace W = Tarnwick::Game::Model::Warfare;
namespace OW = Tarnwick::Game::Model::Orders::Warfare;

class StructureAttackTest : public RulesTest {};

// Every outside effect of the view model ends in a recorder here: shell actions append to
// log->calls, the factory's slots land in slots, and the picker keeps the attack callback in
// holder for the tests to invoke. The factory is given the address of slots, so a Screen should
// stay where it was built.
struct Screen {
    ferrox::Ref<ShellLog> log = ferrox::New<ShellLog>();
    std::vector<ferrox::Ref<StructureAttackSlotViewModel>> slots;
    ferrox::Ref<AttackPicker> holder = ferrox::New<AttackPicker>();
    ferrox::Ref<StructureAttackViewModel> vm;

    // isOpponent picks the bastion in which structureId is looked up. Setup receives the world's
    // own timer, so a test drives time by moving w.d.clock and calling Frame.
    Screen(BastionWorld& w, bool isOpponent, const char* structureId) {
        vm = StructureAttackViewModel::New(
            w.Rules(), S(structureId), isOpponent, w.Digest(), SlotFactory(w, &slots),
            log->MessageDialog(), log->Action("landing page"), log->Action("back"),
            AttackCommand::Create<&AttackPicker::Take>(holder), log->Action("bastion"),
            log->EnableScreen(),
            System::Action<ferrox::Ref<System::Object>>::Bind(
                log, [](ShellLog* l, ferrox::Ref<System::Object> digest) {
                    // Records whether a digest came with the click: a null one gives "leaderboard
                    // of nobody", so an expected "leaderboard" also proves that the digest was
                    // passed on.
                    l->calls.push_back(digest ? "leaderboard" : "leaderboard of nobody");
                }));
        vm->Setup(w.d.timer);
    }
};

// Sets the selection as the slot list would, through the writable IndexHolder behind
// selectedIndex(). The cast is to a reference, so a property of another type throws std::bad_cast
// and fails the test instead of leaving the selection unchanged.
void Select(StructureAttackViewModel& vm, std::int32_t index) {
    dynamic_cast<IndexHolder&>(*vm.selectedIndex()).set_value(index);
}

TEST_F(StructureAttackTest, RemainingTimeShowsWholeHoursMinutesAndSeconds) {
    using System::TimeSpan;
    // Ticks per second, so that the durations below can be written as plain second counts.
    const std::int64_t s = TimeSpan::TicksPerSecond;
    // Hours are not folded into days: 100 * 3600 seconds stays "100H" and does not become four
    // days and four hours.
    EXPECT_EQ(Text(FormatRemainingTime(TimeSpan::FromTicks(100 * 3600 * s))), "100H 00M 00S");
    // 26 * 3600 + 3 * 60 + 4 is 93784 seconds, which splits back into 26 hours, 3 minutes and 4
    // seconds, each padded to two digits.
    EXPECT_EQ(Text(FormatRemainingTime(TimeSpan::FromTicks((26 * 3600 + 3 * 60 + 4) * s))),
              "26H 03M 04S");
    EXPECT_EQ(Text(FormatRemainingTime(TimeSpan::FromTicks(29 * s))), "00H 00M 29S");
    // Without a remaining time there is no text at all, which Text prints as "<null>"; that is a
    // different result from an empty string or from zeros.
    EXPECT_EQ(Text(FormatRemainingTime(std::nullopt)), "<null>");
}

TEST_F(StructureAttackTest, AHitsResultLinesFollowItsAdditionalInfoThenDamageThenCritical) {
    using Info = W::HitSoldierAdditionalInfo;
    // One hit result and the lines expected from it. In the second row 250 damage gives no line
    // because StructureIsDown is present. In the third the area hit is silent while the heal is
    // told, and the critical damage of 3 adds the last line; zero damage adds none.
    struct Case {
        std::vector<Info> info;
        std::int32_t damage;
        std::int32_t critical;
        std::vector<std::string> lines;
    } cases[] = {
        {{Info::KeycardFound}, 250, 0, {"IDS_KEYCARD_FOUND", "IDS_STRUCTURE_TOOK_X_DAMAGE"}},
        {{Info::StructureIsDown}, 250, 0, {"IDS_STRUCTURE_IS_DOWN"}},
        {{Info::AOEPerformed, Info::HealPerformed},
         0,
         3,
         {"IDS_HEAL_PERFORMED", "IDS_CRITICAL_HIT"}},
        {{}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        auto result = ferrox::New<W::HitSoldierResult>();
        result->additionalInfo = Plexa::Collections::Generic::LinqList<Info>::New();
        for (Info i : c.info)
            result->additionalInfo->Add(i);
        result->structureDamageDealt = c.damage;
        result->criticalHitDamage = c.critical;
        std::vector<std::string> lines;
        for (auto& line : ResultLines(result.Get()))
            lines.push_back(Text(line));
        EXPECT_EQ(lines, c.lines);
    }
    // A missing result is accepted and gives no lines, so a caller need not test for null first.
    EXPECT_TRUE(ResultLines(nullptr).empty());
}

TEST_F(StructureAttackTest, TheOpponentsStructureListsItsSoldiersAndTheSelectionDecidesTheAttack) {
    BastionWorld w;
    // str_4 of the opponent holds a single soldier, e1, which is why the list below has one item
    // and index 0 is its one valid selection.
    Screen screen(w, true, "str_4");
    auto& vm = *screen.vm;
    EXPECT_TRUE(vm.isOpponent()->get_value());
    EXPECT_EQ(vm.items()->get_Count(), 1);
    EXPECT_EQ(vm.playerSlots()->get_value(), 1);
    EXPECT_TRUE(vm.structureName()->get_value());
    // The maximum falls back to 1 when there is no war, so a value above 1 shows that it was read
    // from the real structure.
    EXPECT_GT(vm.healthStructureMax()->get_value(), 1);
    EXPECT_TRUE(vm.canAttack()->get_value());
    // With one item, -1 and 1 are the indices just outside either end of the list. Both clicks
    // must then do nothing, which is seen from the picker having been asked for no soldier.
    for (std::int32_t outside : {-1, 1}) {
        Select(vm, outside);
        EXPECT_FALSE(vm.canAttack()->get_value()) << outside;
        vm.ClickSelectAction();
        vm.ClickPerformAction();
        EXPECT_TRUE(screen.holder->soldiers.empty()) << outside;
    }
    Select(vm, 0);
    EXPECT_TRUE(vm.canAttack()->get_value());
    vm.ClickPerformAction(); // no attack yet: opens the dialog instead
    ASSERT_EQ(screen.holder->soldiers, (std::vector<std::string>{"e1"}));
    // The counter is static and shared by all view models of the process, so the tests compare it
    // with a value taken beforehand and not with a fixed number.
    const std::int32_t before = StructureAttackViewModel::_hitId;
    const std::int32_t hpBefore = screen.slots[0]->ReadPlayerHealth();
    auto soldier = screen.slots[0]->ReadSoldier();
    // Plays the picker's part: the callback stored by the click above is invoked with the slot's
    // soldier, and a null attack stands for the plain one.
    screen.holder->onAttack->Invoke(soldier, nullptr);
    EXPECT_EQ(StructureAttackViewModel::_hitId, before + 1);
    EXPECT_TRUE(screen.slots[0]->showAttackResult()->get_value());
    // No packet has been answered at this point, so the result, the damage of 5 and the power of
    // -1 for a plain attack all come from the local prediction.
    EXPECT_EQ(Text(screen.slots[0]->attackResult()->get_value()), "SUCCESS");
    EXPECT_EQ(screen.slots[0]->attackDamage()->get_value(), 5);
    EXPECT_EQ(screen.slots[0]->attackPower()->get_value(), -1);
    // The loss of health is checked after the result animation has been ended, since that call
    // belongs between the hit and the slot's new health.
    screen.slots[0]->ResultAnimationFinished();
    EXPECT_LT(screen.slots[0]->ReadPlayerHealth(), hpBefore);
    // The hit waits in the digest as a pending packet; it goes out later, when the timer runs a
    // frame.
    EXPECT_EQ(w.d.digest->PendingPacketHits()->Count(), 1);
    // The repeat goes straight to the hit with the last (plain) attack.
    vm.ClickPerformAction();
    EXPECT_EQ(StructureAttackViewModel::_hitId, before + 2);
    // The picker still has its one entry from the first click, so this second hit was made without
    // asking for an attack again.
    EXPECT_EQ(screen.holder->soldiers.size(), 1u);
    EXPECT_TRUE(screen.slots[0]->showAttackResult()->get_value());
    vm.ClickLeaderboards();
    vm.ClickExit();
    // The whole log is compared, so this also shows that neither of the two hits raised a message
    // or left the screen.
    EXPECT_EQ(screen.log->calls, (std::vector<std::string>{"leaderboard", "back"}));
    vm.Destroy();
}

TEST_F(StructureAttackTest, WithoutTokensTheAttackIsRefusedBeforeAnyHitAndTheWarsEndClosesIt) {
    BastionWorld w;
    Screen screen(w, true, "str_4");
    auto& vm = *screen.vm;
    w.SetTokens(0);
    const std::int32_t before = StructureAttackViewModel::_hitId;
    // The click has to come first: it is what hands the attack callback to the picker, and the
    // next line invokes that callback.
    vm.ClickSelectAction();
    screen.holder->onAttack->Invoke(screen.slots[0]->ReadSoldier(), nullptr);
    // The token check comes before the hit is counted or batched, so the counter, the pending
    // packets and the slot's result all stay as they were.
    EXPECT_EQ(StructureAttackViewModel::_hitId, before);
    EXPECT_EQ(w.d.digest->PendingPacketHits()->Count(), 0);
    EXPECT_FALSE(screen.slots[0]->showAttackResult()->get_value());
    ASSERT_EQ(screen.log->calls.size(), 1u);
    EXPECT_EQ(screen.log->calls[0], "message IDS_OUT_OF_TOKENS: IDS_OUT_OF_TOKENS_EXCLAMATION");
    // The last attack is not remembered: the repeat opens the dialog again.
    vm.ClickPerformAction();
    EXPECT_EQ(screen.holder->soldiers.size(), 2u);
    // While that dialog is open the war's end waits; after it, the screen leaves.
    w.d.war.A().GetState()->currentWar = nullptr;
    // The war is removed from the state before the sync is answered, so that the answer finds no
    // current war. The log must stay at one entry because the dialog reopened by the repeat click
    // is still pending.
    w.d.AnswerWarState(Tarnwick::Game::Operators::Tests::PassedSync());
    EXPECT_EQ(screen.log->calls.size(), 1u);
    // Still without tokens the dialog's attack is refused again; with tokens it closes the
    // out-of-tokens dialog and leaves for the bastion.
    screen.holder->onAttack->Invoke(screen.slots[0]->ReadSoldier(), nullptr);
    EXPECT_EQ(screen.log->calls.size(), 2u);
    // Tokens are back but the war is gone, so the same callback now takes the leaving path and the
    // hit counter still does not move.
    w.SetTokens(5);
    screen.holder->onAttack->Invoke(screen.slots[0]->ReadSoldier(), nullptr);
    EXPECT_EQ(StructureAttackViewModel::_hitId, before);
    // (The slot list, emptied with the opponent's bastion, may then tell that no enemy is left.)
    ASSERT_GE(screen.log->calls.size(), 4u);
    // Cuts off a possible extra entry after the fourth, so that the order of the first four can be
    // compared exactly. The size check above must come first, because resize would otherwise pad a
    // short log with empty strings.
    screen.log->calls.resize(4);
    EXPECT_EQ(screen.log->calls,
              (std::vector<std::string>{"message IDS_OUT_OF_TOKENS: IDS_OUT_OF_TOKENS_EXCLAMATION",
                                        "message IDS_OUT_OF_TOKENS: IDS_OUT_OF_TOKENS_EXCLAMATION",
                                        "close dialog", "bastion"}));
    vm.Destroy();
}

TEST_F(StructureAttackTest, TheBlockOfAPacketOfHitsIsReleasedOnceByTheAnswerOrByTheScreensEnd) {
    for (bool answered : {true, false}) {
        BastionWorld w;
        Screen screen(w, true, "str_4");
        auto& vm = *screen.vm;
        vm.ClickSelectAction();
        screen.holder->onAttack->Invoke(screen.slots[0]->ReadSoldier(), nullptr);
        // The hit above is merely batched. Moving the clock and running a frame makes the digest
        // send it as a packet, and the start of that packet takes the screen block.
        w.d.clock.now += 1.0f;
        w.d.timer->Frame();
        ASSERT_EQ(w.d.orders->packets.size(), 1u);
        EXPECT_EQ(screen.log->blocks, 1);
        // Another packet's start while the block is held takes none more (one answer ends it).
        vm.HandlePacketHitsStarted();
        EXPECT_EQ(screen.log->blocks, 1);
        if (answered) {
            auto answer = OW::PacketHitSoldierOrderResponse::New();
            answer->validationPassed = true;
            answer->hitSoldierResult = ferrox::New<W::HitSoldierResult>();
            // The answer carries critical damage and nothing else, so exactly one result line can
            // follow from it.
            answer->hitSoldierResult->criticalHitDamage = 2;
            const std::int32_t before = StructureAttackViewModel::_hitId;
            w.d.orders->packets[0].onResponse->Invoke(answer);
            // The backend's answer takes a hit id of its own, on top of the one already used by
            // the predicted hit.
            EXPECT_EQ(StructureAttackViewModel::_hitId, before + 1);
            EXPECT_EQ(screen.log->blocks, 0);
            auto sidebars = vm.attackSidebars();
            ASSERT_EQ(sidebars->get_Count(), 1);
            EXPECT_EQ(Text(sidebars->get_Item(0)->text()->get_value()), "IDS_CRITICAL_HIT");
        }
        // In the unanswered run this is what releases the block. In the answered run the count is
        // already zero, and a second release would move it away from zero.
        vm.Destroy();
        EXPECT_EQ(screen.log->blocks, 0) << answered;
        // Destroying twice must be harmless to the count, so the release has to be forgotten once
        // it has been made.
        vm.Destroy();
        EXPECT_EQ(screen.log->blocks, 0) << answered;
    }
}

TEST_F(StructureAttackTest, AnEmptyStructureTellsOnceThatNoEnemyIsLeft) {
    BastionWorld w;
    // The opponent's str_2 has no soldiers, so the list is empty from the start, without a fight
    // having emptied it.
    Screen screen(w, true, "str_2");
    auto& vm = *screen.vm;
    EXPECT_EQ(vm.items()->get_Count(), 0);
    // Two changes in a row both find the empty list; the single entry checked below shows that the
    // dialog is not opened again for the second.
    vm.HandleBastionChanged();
    vm.HandleBastionChanged();
    ASSERT_EQ(screen.log->calls.size(), 1u);
    EXPECT_EQ(screen.log->calls[0],
              "message IDS_NO_ENEMY_HERE: IDS_ALL_ENEMIES_WERE_ELEMINATED_IN_THIS_STRUCTURE");
    ASSERT_TRUE(screen.log->lastOnClosed);
    // Leaving the screen hangs on the dialog's closing callback, so "back" appears after it is
    // invoked and not together with the message.
    screen.log->lastOnClosed->Invoke();
    EXPECT_EQ(screen.log->calls.back(), "back");
    vm.Destroy();
}

TEST_F(StructureAttackTest, WithoutAWarOrABastionTheValuesFallBackAndNoHitIsShown) {
    // The first argument leaves the world without a war, so each value below is a fallback and not
    // a reading.
    BastionWorld w(false, true);
    Screen screen(w, false, "str_1");
    auto& vm = *screen.vm;
    EXPECT_EQ(vm.items()->get_Count(), 0);
    EXPECT_EQ(Text(vm.structureName()->get_value()), "<null>");
    EXPECT_EQ(vm.healthStructure()->get_value(), 0);
    // The maxima fall back to 1 while the current values fall back to 0, so a health bar computed
    // as current over maximum gives 0 and does not divide by zero.
    EXPECT_EQ(vm.healthStructureMax()->get_value(), 1);
    EXPECT_EQ(vm.healthMax()->get_value(), 1);
    EXPECT_EQ(vm.health()->get_value(), 0);
    EXPECT_EQ(vm.keycardsKilled()->get_value(), 0);
    EXPECT_EQ(Text(vm.remainingTime()->get_value()), "<null>");
    EXPECT_FALSE(vm.canAttack()->get_value());
    // Built by hand because the list is empty. It is an opponent with 10 health, so the refusal
    // below cannot be put down to a target that is already dead.
    auto soldier = W::SoldierInfo::New();
    soldier->playerId = S("e1");
    soldier->isOpponent = true;
    soldier->currentHp = 10;
    const std::int32_t before = StructureAttackViewModel::_hitId;
    // Calls the handler directly, past the canAttack check of the clicks, to show that the handler
    // itself makes no hit without a war.
    vm.HandleAttack(soldier, nullptr);
    EXPECT_EQ(StructureAttackViewModel::_hitId, before);
    EXPECT_EQ(vm.attackSidebars()->get_Count(), 0);
    vm.Destroy();
}

TEST_F(StructureAttackTest, OnTheOwnBastionTheSoldiersAreListedAndTheAllianceChangeLeaves) {
    BastionWorld w;
    Screen screen(w, false, "str_1");
    auto& vm = *screen.vm;
    EXPECT_FALSE(vm.isOpponent()->get_value());
    EXPECT_EQ(vm.items()->get_Count(), 1);
    EXPECT_GT(vm.healthMax()->get_value(), 1);
    // One soldier, p1, stands in str_1, so the structure's total health has to equal his current
    // health.
    EXPECT_EQ(vm.health()->get_value(), w.d.Rules().GetSoldier(false, S("p1"))->currentHp);
    w.d.player->allianceChanged.Raise();
    EXPECT_EQ(screen.log->calls, (std::vector<std::string>{"landing page"}));
    vm.Destroy();
    // Raised again after Destroy: the log stays at one entry, so the view model has left the
    // event.
    w.d.player->allianceChanged.Raise();
    EXPECT_EQ(screen.log->calls.size(), 1u);
}

TEST_F(StructureAttackTest, ThePostAttackDialogHitsAtOnceAndHoldsTheBlockOncePerPacket) {
    for (bool answered : {true, false}) {
        BastionWorld w;
        auto log = ferrox::New<ShellLog>();
        auto target = w.d.digest->GetInfo()->GetSoldier(true, S("e1"));
        // Copied as a number before the dialog exists, because creating the dialog already makes
        // the first hit.
        const std::int32_t hpBefore = target->currentHp;
        auto vm = PostAttackDialogModel::New(
            w.Rules(), w.Digest(), target, nullptr, log->Action("dialog closed"),
            log->EnableScreen(), log->Action("caller closed"),
            ChangeAttackAction::Bind(
                log, [](ShellLog* l, SoldierInfoRef s, ferrox::Ref<System::Action<>>) {
                    l->calls.push_back("change attack on " + Text(s->playerId));
                }));
        EXPECT_EQ(vm->damageDealt()->get_value(), 5); // the prediction, at once
        EXPECT_TRUE(vm->canRepeat()->get_value());
        EXPECT_EQ(Text(vm->additionalInfo()->get_value()), "");
        // This second hit joins the one made on creation, before any frame has run. One packet
        // therefore goes out with a hitCount of 2, and a single block covers both hits.
        vm->Repeat();
        w.d.clock.now += 1.0f;
        w.d.timer->Frame();
        ASSERT_EQ(w.d.orders->packets.size(), 1u);
        EXPECT_EQ(w.d.orders->packets[0].order->args->hitCount, 2);
        EXPECT_EQ(log->blocks, 1);
        vm->HandleBastionChanged();
        EXPECT_LT(vm->opponentCurrentHp()->get_value(), hpBefore);
        if (answered) {
            auto answer = OW::PacketHitSoldierOrderResponse::New();
            answer->validationPassed = true;
            answer->hitSoldierResult = ferrox::New<W::HitSoldierResult>();
            answer->hitSoldierResult->additionalInfo =
                Plexa::Collections::Generic::LinqList<W::HitSoldierAdditionalInfo>::New();
            // Of the two entries, the eliminated defender gives a line and forbids the repeat,
            // while the heal is silent here, unlike in the slot's result lines.
            answer->hitSoldierResult->additionalInfo->Add(
                W::HitSoldierAdditionalInfo::DefenderIsEliminated);
            answer->hitSoldierResult->additionalInfo->Add(
                W::HitSoldierAdditionalInfo::HealPerformed);
            w.d.orders->packets[0].onResponse->Invoke(answer);
            EXPECT_EQ(log->blocks, 0);
            EXPECT_FALSE(vm->canRepeat()->get_value());
            EXPECT_EQ(Text(vm->additionalInfo()->get_value()), "IDS_DEFENDER_IS_ELEMINATED\n");
        }
        // Both ways out are taken in turn, yet the expected log holds each closing entry once.
        vm->ChangeAttack();
        vm->Close();
        vm->Destroy();
        EXPECT_EQ(log->blocks, 0) << answered;
        // Unanswered, the dialog's end releases the block it still held.
        auto from = std::find(log->calls.begin(), log->calls.end(), "change attack on e1");
        ASSERT_NE(from, log->calls.end());
        EXPECT_EQ(std::vector<std::string>(from, log->calls.end()),
                  answered ? (std::vector<std::string>{"change attack on e1", "caller closed",
                                                       "dialog closed"})
                           : (std::vector<std::string>{"change attack on e1", "caller closed",
                                                       "dialog closed", "release"}));
    }
}

TEST_F(StructureAttackTest,
       ThePostAttackDialogShowsAPlainAttacksPowerAsAPlaceholderAndNoClassWithoutOne) {
    BastionWorld w;
    auto log = ferrox::New<ShellLog>();
    auto target = w.d.digest->GetInfo()->GetSoldier(true, S("e1"));
    auto vm = PostAttackDialogModel::New(w.Rules(), w.Digest(), target, nullptr,
                                         log->Action("dialog closed"), log->EnableScreen(),
                                         log->Action("caller closed"), nullptr);
    // The null attack passed above is the plain one: it has power level 0 and "_" for its texts,
    // while the debug text is empty.
    EXPECT_EQ(vm->classPowerLevel()->get_value(), 0);
    EXPECT_EQ(Text(vm->classPowerName()->get_value()), "_");
    EXPECT_EQ(Text(vm->classPowerDesc()->get_value()), "_");
    EXPECT_EQ(Text(vm->debugText()->get_value()), "");
    // The scripted war's player has no class: both class texts are empty.
    auto& digest = WarDigestOf(w.Digest().Get());
    // Checks the premise of the two lines below. A missing class gives empty strings, not the "_"
    // used for a missing power.
    EXPECT_FALSE(w.d.digest->GetInfo()->GetOurSoldierPlayerClass(OwnPlayerId(digest)));
    EXPECT_EQ(Text(vm->playerClassName()->get_value()), "");
    EXPECT_EQ(Text(vm->playerClassDesc()->get_value()), "");
    vm->Destroy();
}

// The backend's answer replaces the predicted result: its lines (one per entry, heals and area
// hits silent, then structure damage unless the structure is down, then a critical hit) and
// whether the same attack can be repeated.
TEST_F(StructureAttackTest, ThePostAttackDialogsAnswerGivesItsTextAndWhetherItCanRepeat) {
    using Info = W::HitSoldierAdditionalInfo;
    // One answer and what the dialog makes of it. In the first row 40 damage is silent because the
    // structure is down, so two lines remain, each ending in a newline; in the second, 40 damage
    // and 12 critical give both lines. An eliminated attacker alone still allows a repeat, unlike
    // an eliminated defender or a side killed entirely.
    struct Case {
        bool answered; // false: the response carries no result
        std::vector<Info> info;
        std::int32_t structureDamage;
        std::int32_t critical;
        const char* text; // null: no result
        bool canRepeat;
    } cases[] = {
        {true,
         {Info::KeycardFound, Info::StructureIsDown},
         40,
         0,
         "IDS_KEYCARD_FOUND\nIDS_STRUCTURE_IS_DOWN\n",
         true},
        {true, {}, 40, 12, "IDS_STRUCTURE_TOOK_X_DAMAGE\nIDS_CRITICAL_HIT\n", true},
        {true, {Info::AttackerIsEliminated}, 0, 0, "IDS_ATTAKER_IS_ELEMINATED\n", true},
        {true, {Info::DefenderIsEliminated}, 0, 0, "IDS_DEFENDER_IS_ELEMINATED\n", false},
        {true,
         {Info::AllOpponentSoldiersKilled},
         0,
         0,
         "IDS_ALL_OPPONENT_SOLDERS_WERE_KILLED\n",
         false},
        {true, {Info::AllAllySoldiersKilled}, 0, 0, "IDS_ALL_ALLY_SOLDIERS_WERE_KILLED\n", false},
        {true, {Info::HealPerformed, Info::AOEPerformed}, 0, 0, "", true},
        {false, {}, 0, 0, nullptr, true},
    };
    for (const Case& c : cases) {
        // A new world for each case, so that packets[0] is the packet of this dialog and no health
        // lost in an earlier case carries over.
        BastionWorld w;
        auto log = ferrox::New<ShellLog>();
        auto vm = PostAttackDialogModel::New(
            w.Rules(), w.Digest(), w.d.digest->GetInfo()->GetSoldier(true, S("e1")), nullptr,
            log->Action("dialog closed"), log->EnableScreen(), log->Action("caller closed"),
            nullptr);
        // No Repeat is needed: the hit made when the dialog was created is sent by this frame.
        w.d.clock.now += 1.0f;
        w.d.timer->Frame();
        ASSERT_EQ(w.d.orders->packets.size(), 1u);
        auto answer = OW::PacketHitSoldierOrderResponse::New();
        answer->validationPassed = true;
        // Without this branch the answer is valid but has no result, which must clear the text and
        // leave the repeat allowed.
        if (c.answered) {
            answer->hitSoldierResult = ferrox::New<W::HitSoldierResult>();
            answer->hitSoldierResult->additionalInfo =
                Plexa::Collections::Generic::LinqList<Info>::New();
            for (Info i : c.info)
                answer->hitSoldierResult->additionalInfo->Add(i);
            answer->hitSoldierResult->structureDamageDealt = c.structureDamage;
            answer->hitSoldierResult->criticalHitDamage = c.critical;
        }
        w.d.orders->packets[0].onResponse->Invoke(answer);
        const ferrox::StringRef text = vm->additionalInfo()->get_value();
        // Null and empty are told apart: a result with silent entries gives "", while an answer
        // without a result gives no string.
        if (c.text)
            EXPECT_EQ(Text(text), c.text);
        else
            EXPECT_FALSE(text);
        EXPECT_EQ(vm->canRepeat()->get_value(), c.canRepeat) << (c.text ? c.text : "no result");
        vm->Destroy();
    }
}

// A target already down is not hit: no result, nothing sent, and Repeat still offered.
TEST_F(StructureAttackTest, ThePostAttackDialogMakesNoHitOnATargetWithoutHealth) {
    BastionWorld w;
    auto log = ferrox::New<ShellLog>();
    auto target = w.d.digest->GetInfo()->GetSoldier(true, S("e1"));
    // Has to be set before New, because the dialog hits as soon as it is created.
    target->currentHp = 0;
    auto vm = PostAttackDialogModel::New(w.Rules(), w.Digest(), target, nullptr,
                                         log->Action("dialog closed"), log->EnableScreen(),
                                         log->Action("caller closed"), nullptr);
    vm->Repeat();
    // Time passes as in the tests that do send, so the empty packet list is not merely a batch
    // still waiting for its frame.
    w.d.clock.now += 1.0f;
    w.d.timer->Frame();
    EXPECT_TRUE(w.d.orders->packets.empty());
    EXPECT_FALSE(vm->additionalInfo()->get_value());
    EXPECT_EQ(vm->damageDealt()->get_value(), 0);
    EXPECT_EQ(vm->healthReceived()->get_value(), 0);
    EXPECT_EQ(vm->points()->get_value(), 0);
    EXPECT_EQ(vm->opponentCurrentHp()->get_value(), 0);
    EXPECT_TRUE(vm->canRepeat()->get_value());
    // The block belongs to a packet's start; as none was sent, none was taken.
    EXPECT_EQ(log->blocks, 0);
    vm->Destroy();
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests
