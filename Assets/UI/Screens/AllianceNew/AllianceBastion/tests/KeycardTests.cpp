// The keycard dialog over the real alliance rules: the rows (held keycards in bastion order,
// then the free ones up to the cap; never fewer rows than holders), where each keycard is and
// whether it may move, and PlaceHere's order with its screen block lifted exactly once by a
// passed or refused answer, by nothing being sent, or by the row going first; a row re-reading
// on the digest's bastion change, and the dialog's tutorial hook on creation.
#include "AllianceBastionTestSupport.h"

#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Keycards/KeycardViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/SoldierSlotViewModel.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests {
namespace TARNWICK_TEST_UNIT {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Terms::ValidationResult;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;

class KeycardTest : public RulesTest {};

std::vector<std::string> Keys(const std::vector<ferrox::StringRef>& keys) {
    std::vector<std::string> out;
    for (const auto& k : keys)
        out.push_back(Text(k));
    return out;
}

// p1 (str_1) and p2 (str_3) hold keycards, p3 (str_3) does not.
void HandOut(BastionWorld& w) {
    w.d.war.A().GetSoldier(S("str_1"), S("p1"))->hasKeycard = true;
    w.d.war.Post(false, "p2", "str_3", true);
    w.d.war.Post(false, "p3", "str_3");
}

TEST_F(KeycardTest, TheRowsAreTheHoldersThenTheFreeKeycardsUpToTheCap) {
    BastionWorld w(false);
    HandOut(w);
    EXPECT_EQ(Keys(KeycardRowKeys(w.d.player.Get(), 5, false)),
              (std::vector<std::string>{"p1", "p2", "<null>", "<null>", "<null>"}));
    // More holders than the cap: every holder, no free row.
    EXPECT_EQ(Keys(KeycardRowKeys(w.d.player.Get(), 1, false)),
              (std::vector<std::string>{"p1", "p2"}));
    // The tutorial hides the held ones: only the free rows remain.
    EXPECT_EQ(Keys(KeycardRowKeys(w.d.player.Get(), 5, true)),
              (std::vector<std::string>{"<null>", "<null>", "<null>"}));
    w.d.player->validBastion = false;
    EXPECT_TRUE(KeycardRowKeys(w.d.player.Get(), 5, false).empty());
}

struct Rows {
    ferrox::Ref<ShellLog> log = ferrox::New<ShellLog>();
    ferrox::Ref<RecordingBastionOrders> orders = ferrox::New<RecordingBastionOrders>();
    BastionWorld* w;
    explicit Rows(BastionWorld& world) : w(&world) {}
    ferrox::Ref<KeycardSlotViewModel> Make(const char* potential, const char* current) {
        return KeycardSlotViewModel::New(S(potential), current ? S(current) : nullptr, w->Digest(),
                                         orders, log->EnableScreen(), log->MessageDialog(),
                                         w->Rules(), w->d.gameEvents);
    }
};

TEST_F(KeycardTest, ARowTellsWhereItsKeycardIsAndMovesItOnlyBetweenStructures) {
    BastionWorld w(false);
    HandOut(w);
    Rows rows(w);
    auto free = rows.Make("p3", nullptr);
    EXPECT_FALSE(free->isAssigned()->get_value());
    EXPECT_EQ(Text(free->currentPlacement()->get_value()), "<null>");
    EXPECT_TRUE(free->canBeAssigned()->get_value());
    auto fromOther = rows.Make("p3", "p1");
    EXPECT_TRUE(fromOther->isAssigned()->get_value());
    EXPECT_NE(Text(fromOther->currentPlacement()->get_value()), "<null>");
    EXPECT_TRUE(fromOther->canBeAssigned()->get_value());
    auto sameStructure = rows.Make("p3", "p2");
    EXPECT_FALSE(sameStructure->canBeAssigned()->get_value());
    for (auto& row : {free, fromOther, sameStructure})
        row->Destroy();
}

TEST_F(KeycardTest, PlaceHereSendsTheOrderAndEveryEndOfItLiftsTheBlockOnce) {
    enum class End { Passed, RowTaken, OtherRefusal, NothingSent, RowGone, Unanswered };
    for (End end : {End::Passed, End::RowTaken, End::OtherRefusal, End::NothingSent, End::RowGone,
                    End::Unanswered}) {
        BastionWorld w(false);
        HandOut(w);
        Rows rows(w);
        rows.orders->sendNothing = end == End::NothingSent;
        auto row = rows.Make("p3", "p1");
        row->PlaceHere();
        if (end == End::NothingSent) {
            EXPECT_EQ(rows.log->blocks, 0);
            ASSERT_EQ(rows.log->calls.size(), 3u);
            EXPECT_EQ(rows.log->calls[2].rfind("message IDS_ORDER_FAILED", 0), 0u);
            row->Destroy();
            EXPECT_EQ(rows.log->blocks, 0);
            continue;
        }
        ASSERT_EQ(rows.orders->sent, (std::vector<std::string>{"keycard to p3 from p1"}));
        EXPECT_EQ(rows.log->blocks, 1);
        row->PlaceHere(); // a second tap while the order is out sends nothing
        EXPECT_EQ(rows.orders->sent.size(), 1u);
        if (end == End::RowGone) {
            row->Destroy();
            EXPECT_EQ(rows.log->blocks, 0);
            rows.orders->Answer(0, true);
            ASSERT_EQ(rows.orders->failures.size(), 1u);
            rows.orders->failures[0]->Invoke();
            EXPECT_EQ(rows.log->calls, (std::vector<std::string>{"block", "release"}));
            continue;
        }
        if (end == End::Unanswered) {
            // The order's command ended without an answer: the block lifts, the refusal shows.
            ASSERT_EQ(rows.orders->failures.size(), 1u);
            rows.orders->failures[0]->Invoke();
            EXPECT_EQ(rows.log->blocks, 0);
            ASSERT_EQ(rows.log->calls.size(), 3u);
            EXPECT_EQ(rows.log->calls[2].rfind("message IDS_ORDER_FAILED", 0), 0u);
            row->PlaceHere(); // the next tap sends again
            EXPECT_EQ(rows.orders->sent.size(), 2u);
            row->Destroy();
            EXPECT_EQ(rows.log->blocks, 0);
            continue;
        }
        const ValidationResult result = end == End::Passed ? ValidationResult::Passed
                                        : end == End::RowTaken
                                            ? ValidationResult::StructureRowAlreadyHasKeycard
                                            : ValidationResult::AllianceIsAtWar;
        rows.orders->Answer(0, end == End::Passed, result);
        EXPECT_EQ(rows.log->blocks, 0);
        if (end == End::Passed)
            EXPECT_EQ(rows.log->calls, (std::vector<std::string>{"block", "release"}));
        else if (end == End::RowTaken)
            EXPECT_EQ(rows.log->calls.back(),
                      "message IDS_KEYCARD_ASSIGN_FAILED: "
                      "IDS_THERE_IS_ANOTHER_SOLDIER_WITH_KEYCARD_IN_THIS_ROW_OF_STRUCTURES");
        else
            EXPECT_EQ(rows.log->calls.back().rfind("message IDS_ORDER_FAILED", 0), 0u);
        row->Destroy();
        EXPECT_EQ(rows.log->blocks, 0);
    }
}

TEST_F(KeycardTest, ASoldierRowsOrderLiftsTheBlockOnceAndAPassedOneClosesTheDialog) {
    enum class End { Passed, Refused, NothingSent, RowGone, Unanswered };
    for (End end : {End::Passed, End::Refused, End::NothingSent, End::RowGone, End::Unanswered}) {
        BastionWorld w(false);
        HandOut(w);
        Rows rows(w);
        rows.orders->sendNothing = end == End::NothingSent;
        auto row = SoldierSlotViewModel::New(S("p3"), S("p1"), S("str_1"), w.Digest(), rows.orders,
                                             rows.log->EnableScreen(), rows.log->MessageDialog(),
                                             w.Rules(), w.d.gameEvents);
        row->add_OnAssignComplete(rows.log->Action("dialog closed"));
        EXPECT_TRUE(row->isPlayerAssigned()->get_value()); // p3 stands in str_3
        EXPECT_NE(Text(row->currentPlacement()->get_value()), "<null>");
        row->PlaceHere();
        if (end == End::NothingSent) {
            EXPECT_EQ(rows.log->blocks, 0);
            EXPECT_EQ(rows.log->calls.back().rfind("message IDS_ERROR", 0), 0u);
            row->Destroy();
            continue;
        }
        ASSERT_EQ(rows.orders->sent, (std::vector<std::string>{"slot of p1 in str_1 to p3"}));
        EXPECT_EQ(rows.log->blocks, 1);
        if (end == End::Unanswered) {
            // No answer will come: the block lifts and the refusal shows; the dialog stays.
            ASSERT_EQ(rows.orders->failures.size(), 1u);
            rows.orders->failures[0]->Invoke();
            EXPECT_EQ(rows.log->blocks, 0);
            EXPECT_EQ(rows.log->calls.back().rfind("message IDS_ERROR", 0), 0u);
            EXPECT_EQ(std::count(rows.log->calls.begin(), rows.log->calls.end(), "dialog closed"),
                      0);
            row->Destroy();
            EXPECT_EQ(rows.log->blocks, 0);
            continue;
        }
        if (end == End::RowGone) {
            row->Destroy();
            EXPECT_EQ(rows.log->blocks, 0);
            rows.orders->Answer(0, true);
            EXPECT_EQ(rows.log->calls, (std::vector<std::string>{"block", "release"}));
            continue;
        }
        rows.orders->Answer(0, end == End::Passed,
                            end == End::Passed ? ValidationResult::Passed
                                               : ValidationResult::StructureRowAlreadyHasKeycard);
        EXPECT_EQ(rows.log->blocks, 0);
        EXPECT_EQ(rows.log->calls.back(),
                  end == End::Passed
                      ? "dialog closed"
                      : "message IDS_SOLDIER_ASSIGN_FAILED: "
                        "IDS_THERE_IS_ANOTHER_SOLDIER_WITH_KEYCARD_IN_THIS_ROW_OF_STRUCTURES");
        row->Destroy();
        EXPECT_EQ(rows.log->blocks, 0);
    }
}

// A row keeps its holders but re-reads where the keycard is when the war digest reports the
// bastion changed: the holder moved into the receiver's structure, so the keycard can no longer
// move to the receiver.
TEST_F(KeycardTest, ARowRereadsItsPlacementWhenTheBastionChanges) {
    BastionWorld w(false);
    HandOut(w);
    Rows rows(w);
    auto row = rows.Make("p3", "p1");
    auto placement = row->currentPlacement();
    auto movable = row->canBeAssigned();
    const std::string before = Text(placement->get_value());
    ASSERT_NE(before, "<null>");
    ASSERT_TRUE(movable->get_value());

    w.d.war.ClearSoldiers();
    w.d.war.Post(false, "p1", "str_3", true);
    w.d.war.Post(false, "p3", "str_3");
    w.d.Rules().ApplyBastionState(false);
    w.d.digest->HandleBastionChanged();
    EXPECT_NE(Text(placement->get_value()), before);
    EXPECT_NE(Text(placement->get_value()), "<null>");
    EXPECT_FALSE(movable->get_value());
    row->Destroy();
    // A destroyed row no longer listens: another change reaches nothing of it.
    w.d.war.ClearSoldiers();
    w.d.war.Post(false, "p1", "str_1", true);
    w.d.Rules().ApplyBastionState(false);
    w.d.digest->HandleBastionChanged();
    EXPECT_FALSE(movable->get_value());
}

// The dialog calls the tutorial's hook for its own screen when it is made, and no other.
TEST_F(KeycardTest, TheDialogCallsTheTutorialsHookForItsScreenOnCreation) {
    static std::vector<int>* s_heard = nullptr;
    std::vector<int> heard;
    s_heard = &heard;
    BastionWorld w(false);
    auto* exclusions = w.d.war.world.player.rules->GetExclusions();
    for (UIScreen screen : {UIScreen::AssignSoldier, UIScreen::AssignKeycard})
        exclusions->AddExclusion(Ex::UI_OnScreenCreated::Create(
            screen,
            System::Action<UIScreen>::Static([](UIScreen s) { s_heard->push_back(int(s)); })));
    Rows rows(w);
    auto factory = KeycardSlotViewModelFactory::Bind(
        rows.log, [](ShellLog*, ferrox::StringRef, ferrox::StringRef) {
            return ferrox::Ref<IKeycardSlotViewModel>();
        });
    auto dialog = AssignKeycardViewModel::New(S("str_3"), S("p3"), w.Rules(), w.d.player, factory,
                                              nullptr, nullptr);
    EXPECT_EQ(heard, std::vector<int>{int(UIScreen::AssignKeycard)});
    dialog->Destroy();
    s_heard = nullptr;
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests
