// The warfare orders on the bastion and the schedule, on the host over the two alliances:
// refusals as tables (first failure wins), the steps they run, their broadcasts on
// "AllianceNotifications@abc" and the targets in order with their parameters; the bastion
// counters read in one batch; the mended refusal of a debug schedule during a debug war.
#include "WarfareOrdersTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Orders/Warfare/KeycardScheduleOrders.h"
#include "Game/Model/Orders/Warfare/StructureOrders.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using Model::Alliances::Terms::AllyRank;
using Model::Rules::Tests::At;
using Model::Warfare::AllianceWarResult;
using Model::Warfare::TimeGrid;
using V = ValidationResult;

// p1 leads abc (roster), p2 is a plain member; p1's soldier stands in str_1.
struct Bastion : WarHost {
    // Gives p1 a roster entry and a soldier, but p2 only a roster entry and a place on the host.
    // Tests that need p2 on the field post him themselves.
    Bastion() {
        auto& roster = *W().A().GetState()->roster;
        roster.Add(Model::Alliances::Tests::Ally("p1", AllyRank::Leader));
        roster.Add(Model::Alliances::Tests::Ally("p2", AllyRank::Member));
        W().Post(false, "p1", "str_1");
        // p2 is added with the world player's own rules object, so the host needs no second set of
        // rules for him.
        host->AddPlayer("p2", W().world.player.rules);
    }
    // Only the result is set to Pending; no war is launched or started. That is enough for the
    // cases that expect AllianceIsAtWar.
    void AtWar() { W().A().GetWarState()->warResult = AllianceWarResult::Pending; }
    // Changes p1 alone, who starts as leader, and must be called before the order runs to affect
    // its permission check.
    void Rank(AllyRank rank) { W().A().GetAllyState(S("p1"))->rank = rank; }
    // 2026-03-01 12:mm (debug wars run from minutes 0, 4, 8, ... for two minutes).
    void At(int minute) {
        // Spelled out in full because inside this struct the member At hides the five- and
        // six-part time helper of the same name.
        W().world.player.clock->now = Model::Rules::Tests::At(2026, 3, 1, 12, minute, 0);
    }
};

// A refusal still answers the client, so the response is the one target left. An accepted order
// that has nothing to tell the alliance gives the same list.
const std::vector<std::string> kRefused{"ResponseManifest"};
// The sequence counts: the broadcast is expected before the response.
const std::vector<std::string> kBroadcast{"BroadcastNotificationManifest", "ResponseManifest"};

// Reads parameters from target 0, which is the broadcast only if the names match; the name check
// therefore comes first and explains a failure of the second.
void ExpectBroadcast(const HostRun& run, const char* label) {
    EXPECT_EQ(TargetNames(run), kBroadcast) << label;
    EXPECT_EQ(Param(run, 0, "groupId"), "AllianceNotifications@abc") << label;
}

// A new response has no revision list. The key must still be written with an explicit null,
// neither left out nor turned into an empty list.
TEST_F(WarfareOrdersTest, ResponsesWithoutRevisionsSerializeThemAsNull) {
    const std::string json = Game::Orders::Tests::ToJsonText(WarfareOrderResponse::New().Get());
    EXPECT_NE(json.find("\"pushRevisions\":null"), std::string::npos) << json;
}

TEST_F(WarfareOrdersTest, BastionSlotsAreReadInOneBatchForBothSides) {
    Bastion h;
    // Gives the opponent one soldier as well, so both sides yield the same number of counters.
    h.W().Post(true, "e1", "str_4");
    h.W().Launch();
    h.W().Start();
    // Taken after the war has been set up, so the difference below belongs to the order alone.
    const auto before = h.store.Operations().size();
    auto order = GetBastionSlotsOrder::New(S("abc"));
    HostRun run = h.Run(order);
    EXPECT_EQ(h.store.Operations().size(), before + 1); // one "dynamicGet"
    auto reply = ferrox::Ref<GetBastionSlotsOrderResponse>(
        dynamic_cast<GetBastionSlotsOrderResponse*>(run.response.Get()));
    ASSERT_TRUE(reply->values);
    ASSERT_TRUE(reply->valuesOpponent);
    // Living players, war points, keycards, ten structures and one soldier per side.
    EXPECT_EQ(reply->values->Count(), 3 + 10 + 1);
    // Three side counters, ten structures and one soldier make 14 values for each side.
    EXPECT_EQ(reply->valuesOpponent->Count(), 3 + 10 + 1);
    // Replies use the key without the alliance's name: "e1_hp" in the reply is "xyz_e1_hp" in the
    // store.
    EXPECT_EQ(U(reply->valuesOpponent->get_Item(S("e1_hp"))), *h.store.Get("xyz_e1_hp"));
    // Reading changes nothing, so even this accepted order sends no broadcast.
    EXPECT_EQ(TargetNames(run), kRefused);
    // Each side asks for its three counters, then for each structure in the bastion's order its
    // points followed by its soldiers' points; the requester's side first.
    std::vector<std::string> want;
    // The expected keys are rebuilt from the model's own structure and soldier lists, so the test
    // pins their sequence and not just their presence.
    for (auto* side : {&h.W().A(), &h.W().O()}) {
        const std::string base = U(side->GetName()) + "_";
        for (const auto& key : {Model::Warfare::BastionDynamics::GetPlayersLiveKey(),
                                Model::Warfare::BastionDynamics::GetAWPointsKey(),
                                Model::Warfare::BastionDynamics::GetKeycardCountKey()})
            want.push_back(base + U(key));
        // For the structure holding e1 this adds the structure's key and then e1's; an empty
        // structure adds a single key.
        for (const auto& structure : *side->GetBastion()->structures) {
            want.push_back(base + U(Model::Warfare::BastionDynamics::GetStructureHPKey(
                                      structure->structureId)));
            for (const auto& soldier : *structure->soldiers)
                want.push_back(
                    base + U(Model::Warfare::BastionDynamics::GetSoldierHPKey(soldier->playerId)));
        }
    }
    const std::vector<std::string> read = h.store.KeysRead();
    // The log may also hold reads from the set-up, so only its tail is compared. With 14 keys a
    // side that is the last 28, and this assertion keeps the start iterator from falling before
    // the log's beginning.
    ASSERT_GE(read.size(), want.size());
    EXPECT_EQ(
        std::vector<std::string>(read.end() - static_cast<std::ptrdiff_t>(want.size()), read.end()),
        want);

    // Without an opponent the third step asks for no group and no opponent values come back.
    h.W().A().GetWarState()->opponentId = nullptr;
    // Runs on the same host: the war state is still there and only its opponent id is gone.
    run = h.Run(GetBastionSlotsOrder::New(S("abc")));
    reply = ferrox::Ref<GetBastionSlotsOrderResponse>(
        dynamic_cast<GetBastionSlotsOrderResponse*>(run.response.Get()));
    // The requester's own values must not depend on there being an opponent.
    EXPECT_TRUE(reply->values);
    EXPECT_FALSE(reply->valuesOpponent);

    // The counters are the members' to read: an outsider, or a member naming another alliance,
    // is refused and reads nothing.
    for (const char* alliance : {"abc", "xyz"}) {
        // Two ways to be refused: for "abc" p1 is taken off the roster, while for "xyz" he stays a
        // member of abc and names the other alliance.
        Bastion outsider;
        if (std::string(alliance) == "abc")
            outsider.W().A().GetState()->roster->RemoveAll(
                [](const auto& ally) { return U(ally->playerId) == "p1"; });
        const auto operations = outsider.store.Operations().size();
        run = outsider.Run(GetBastionSlotsOrder::New(S(alliance)));
        EXPECT_EQ(Code(CodeOf(run.response)), Code(V::RequesterIsNotInAlliance)) << alliance;
        // An unchanged operation count shows that the refusal came before the store was touched,
        // not merely that the values were withheld.
        EXPECT_EQ(outsider.store.Operations().size(), operations) << alliance;
        EXPECT_EQ(TargetNames(run), kRefused) << alliance;
    }
}

TEST_F(WarfareOrdersTest, SoldierPostingStepsAndRefusals) {
    {
        // The requester posts himself into a free place: requester, alliance, ally only.
        Bastion h;
        // The arguments are the sender, the alliance, the player to post, the player he replaces
        // (null for none) and the structure.
        HostRun run = h.Run(SetupBastionSlotOrder::New(S("p1"), S("abc"), S("p1"), {}, S("str_2")));
        // The list is compared in full, so loading p1 a second time as the player to post would
        // fail here.
        EXPECT_EQ(run.steps,
                  (std::vector<std::string>{"RequesterStateManifest", "MyAllianceStateManifest",
                                            "AllyStateManifest"}));
        ASSERT_TRUE(run.validated) << Code(CodeOf(run.response));
        ExpectBroadcast(run, "free place");
        // p1 began in str_1, so finding him in str_2 shows that the order moved his soldier.
        EXPECT_TRUE(h.W().A().GetSoldier(S("str_2"), S("p1")));
    }
    {
        // p1 moves p2 into his own place: no steps for the target, who is the requester.
        Bastion h;
        // Now the player to post is not the requester, which calls for his player state and his
        // ally record besides the usual three steps.
        HostRun run =
            h.Run(SetupBastionSlotOrder::New(S("p1"), S("abc"), S("p2"), S("p1"), S("str_1")));
        // p2's player state comes before the alliance, his ally record after the requester's. Only
        // the steps are checked here, not whether the posting succeeds.
        EXPECT_EQ(run.steps,
                  (std::vector<std::string>{"RequesterStateManifest", "PlayerStateManifest",
                                            "MyAllianceStateManifest", "AllyStateManifest",
                                            "AllyStateManifest"}));
    }
    struct Case {
        const char* label;
        const char* sender;
        const char* alliance;
        AllyRank rank;
        V code;
    };
    // The first row breaks two rules at once, a foreign sender and an unknown alliance; expecting
    // InvalidArgs fixes which check goes first.
    const Case cases[] = {
        {"another sender before the alliance", "p2", "nope", AllyRank::Leader, V::InvalidArgs},
        {"no alliance", "p1", "nope", AllyRank::Leader, V::AllianceDoesNotExist},
        {"no permission", "p1", "abc", AllyRank::Member,
         V::RankDoesntHavePermissionToAssignSoldierSlot},
    };
    for (const Case& c : cases) {
        // A new host for each row keeps one row's changes out of the next.
        Bastion h;
        h.Rank(c.rank);
        HostRun run =
            h.Run(SetupBastionSlotOrder::New(S(c.sender), S(c.alliance), S("p1"), {}, S("str_2")));
        EXPECT_EQ(Code(CodeOf(run.response)), Code(c.code)) << c.label;
        EXPECT_EQ(TargetNames(run), kRefused) << c.label;
    }
}

// Where each soldier stands, structure by structure ("str_1:p1,;str_2:;...").
std::string Postings(Model::Alliances::Rules::AllianceRules& alliance) {
    // Turns the postings into text so that a single comparison notices a moved, added or lost
    // soldier as well as a changed keycard, which is shown as "*" after the player's id.
    std::string text;
    for (const auto& structure : *alliance.GetStructures()) {
        text += U(structure->structureId) + ":";
        for (const auto& soldier : *structure->soldiers)
            text += U(soldier->playerId) + (soldier->hasKeycard ? "*," : ",");
        text += ";";
    }
    return text;
}

// An empty structure whose column differs from str_1's.
ferrox::StringRef OtherColumnThanFirst(Model::Alliances::Rules::AllianceRules& alliance) {
    // posX stands for the column here. The headquarters and occupied structures are passed over,
    // and null comes back if nothing fits.
    const auto first = alliance.GetStructure(S("str_1"));
    for (const auto& structure : *alliance.GetStructures())
        if (structure->posX != first->posX && structure->soldiers->Count() == 0 &&
            structure->structureRef->category != Model::Warfare::StructureCategory::HQ)
            return structure->structureId;
    return {};
}

// The placement checks on the host, in order; a refused posting leaves every soldier where he
// stood and broadcasts nothing. p1 (leader, str_1) and p2 (str_3) are posted; p3 is a member
// without a soldier; "ghost" is no member.
TEST_F(WarfareOrdersTest, SoldierPostingPlacementRefusalsChangeNothing) {
    struct Case {
        const char* label;
        const char* replacement;
        const char* target;
        const char* structure; // "<other column>": one whose column differs from str_1's
        V code;
    };
    // Ten refusals come first, then two rows that pass. In the exchange p2 leaves str_3 for p1's
    // place in str_1, and p1 ends up in str_3.
    const Case cases[] = {
        {"target is the one posted", "p2", "p2", "str_1", V::InvalidArgs},
        {"all three the requester", "p1", "p1", "str_1", V::InvalidArgs},
        {"target not a member", "p2", "ghost", "str_1", V::TargetIsNotInAlliance},
        {"replacement not a member", "ghost", "", "str_2", V::TargetIsNotInAlliance},
        {"unknown structure", "p2", "", "str_99", V::InvalidStructureId},
        {"full structure", "p2", "", "str_5", V::StructureSoldiersCapReached},
        {"keycard into a carded column", "p1", "", "<other column>",
         V::StructureRowAlreadyHasKeycard},
        {"into his own structure", "p2", "", "str_3", V::InvalidArgs},
        {"target stands elsewhere", "p2", "p1", "str_2", V::InvalidArgs},
        {"replacement without a soldier", "p3", "", "str_2", V::InvalidArgs},
        {"exchange", "p2", "p1", "str_1", V::Passed},
        {"free place", "p2", "", "str_2", V::Passed},
    };
    for (const Case& c : cases) {
        Bastion h;
        auto& alliance = h.W().A();
        // p3 needs both a roster entry and a host player; lacking either, he would fail for
        // another reason than having no soldier.
        alliance.GetState()->roster->Add(Model::Alliances::Tests::Ally("p3", AllyRank::Member));
        h.host->AddPlayer("p3", h.W().world.player.rules);
        h.W().Post(false, "p2", "str_3");
        // str_5 is filled to its cap.
        const auto full = alliance.GetStructure(S("str_5"));
        // Depends on Post raising the soldier count, since that is what ends the loop; the counter
        // only gives the fillers distinct ids f0, f1 and so on.
        for (int i = 0;
             full->soldiers->Count() < alliance.GetEffectiveStructureSolidersCap(full.Get()); ++i)
            h.W().Post(false, ("f" + std::to_string(i)).c_str(), "str_5");
        // Resolved after the postings above, so the search for an empty structure already takes
        // them into account.
        const ferrox::StringRef structure = std::string(c.structure) == "<other column>"
                                                ? OtherColumnThanFirst(alliance)
                                                : S(c.structure);
        // Puts a card on p1 and another in the chosen structure, so that moving p1 there would
        // bring a second card into that column.
        if (c.code == V::StructureRowAlreadyHasKeycard) {
            alliance.GetSoldier(S("p1"))->hasKeycard = true;
            h.W().Post(false, "carded", U(structure).c_str(), true);
        }
        // Must follow all of the set-up; taken earlier, it would blame the order for the postings
        // made above.
        const std::string before = Postings(alliance);
        HostRun run = h.Run(SetupBastionSlotOrder::New(S("p1"), S("abc"), S(c.replacement),
                                                       S(c.target), structure));
        EXPECT_EQ(Code(CodeOf(run.response)), Code(c.code)) << c.label;
        if (c.code != V::Passed) {
            EXPECT_EQ(TargetNames(run), kRefused) << c.label;
            EXPECT_EQ(Postings(alliance), before) << c.label;
            // The checks below concern accepted postings only.
            continue;
        }
        ExpectBroadcast(run, c.label);
        // An accepted posting is a move: p2 must be in the new structure and gone from str_3, not
        // standing in both.
        EXPECT_TRUE(alliance.GetSoldier(structure, S(c.replacement))) << c.label;
        EXPECT_FALSE(alliance.GetSoldier(S("str_3"), S(c.replacement))) << c.label;
        // Only the exchange names a target among the passing rows; he must have taken the place
        // that p2 left.
        if (*c.target)
            EXPECT_TRUE(alliance.GetSoldier(S("str_3"), S(c.target))) << c.label;
    }
}

// Covers UpdateSlotOrder, which names just the alliance; the soldier concerned is the requester's
// own.
TEST_F(WarfareOrdersTest, RefreshingOnesSoldierRefusesInOrder) {
    struct Case {
        const char* label;
        const char* alliance;
        bool atWar, soldier;
        V code;
        // Defaults to true, so only the row about the roster has to mention it.
        bool member = true;
    };
    // The war row also lacks a soldier, so its code shows that the war is checked before the
    // soldier is looked up.
    const Case cases[] = {
        {"not on the roster", "abc", false, true, V::RequesterIsNotInAlliance, false},
        {"no alliance", "nope", true, false, V::AllianceDoesNotExist},
        {"at war before the soldier", "abc", true, false, V::AllianceIsAtWar},
        {"no soldier", "abc", false, false, V::StructureDoesNotExist},
        {"refreshed", "abc", false, true, V::Passed},
    };
    for (const Case& c : cases) {
        Bastion h;
        if (c.atWar)
            h.AtWar();
        // Removes p1's soldier, which the fixture posted, to reach the missing-soldier check.
        if (!c.soldier)
            h.W().ClearSoldiers();
        if (!c.member)
            h.W().A().GetState()->roster->RemoveAll(
                [](const auto& ally) { return U(ally->playerId) == "p1"; });
        HostRun run = h.Run(UpdateSlotOrder::New(S(c.alliance)));
        EXPECT_EQ(Code(CodeOf(run.response)), Code(c.code)) << c.label;
        if (c.code == V::Passed) {
            ExpectBroadcast(run, c.label);
        } else {
            EXPECT_EQ(TargetNames(run), kRefused) << c.label;
        }
    }
}

TEST_F(WarfareOrdersTest, StructurePurchasesRefuseInOrderAndReportTheFundsLeft) {
    // One table drives both purchases: "specialize" picks the order, and "what" is then a
    // structure kind instead of an upgrade id.
    struct Case {
        const char* label;
        bool specialize;
        const char* structure;
        const char* what;
        int level, funds;
        AllyRank rank;
        V code;
        bool vaultBuilt = false; // str_3 is a vault already (the kind's cap is 1)
        bool member = true;      // the requester is on the roster
        int seconds = 0;         // the activity's length when the purchase passes
    };
    // Rows named "before" break two rules to fix their order: the cap row has no funds either, and
    // so does the level row. The price limits are tested from both sides: 29 is refused and 30
    // accepted for hqLineA_2, 49 refused and 50 accepted for the vault.
    const Case cases[] = {
        {"not a member", false, "hq", "hqLineA_2", 2, 30, AllyRank::Leader,
         V::RequesterIsNotInAlliance, false, false},
        {"specialise, not a member", true, "str_2", "vault", 2, 50, AllyRank::Leader,
         V::RequesterIsNotInAlliance, false, false},
        {"no permission", false, "hq", "hqLineA_2", 2, 30, AllyRank::Member,
         V::RankDoesntHavePermissionToUpgradeStructure},
        {"specialise, no permission", true, "str_2", "vault", 2, 50, AllyRank::Member,
         V::RankDoesntHavePermissionToUpgradeStructure},
        {"unknown upgrade id", false, "hq", "nope", 2, 100, AllyRank::Leader, V::InvalidArgs},
        {"unknown structure", false, "str_99", "hqLineA_2", 2, 100, AllyRank::Leader,
         V::StructureDoesNotExist},
        {"specialise an unknown structure", true, "str_99", "vault", 2, 100, AllyRank::Leader,
         V::StructureDoesNotExist},
        {"specialise into a warehouse", true, "str_2", "wh", 2, 100, AllyRank::Leader,
         V::InvalidArgs},
        {"specialise into an unknown kind", true, "str_2", "nope", 2, 100, AllyRank::Leader,
         V::InvalidArgs},
        {"specialise a specialised one", true, "str_3", "tower", 2, 1000, AllyRank::Leader,
         V::CanSpecializeWarehouseOnly, true},
        {"kind's cap before funds", true, "str_2", "vault", 2, 0, AllyRank::Leader,
         V::StructureCapReached, true},
        {"specialise, funds short", true, "str_2", "vault", 2, 49, AllyRank::Leader,
         V::NotEnoughFundsForUpgrade},
        {"level before funds", false, "hq", "hqLineA_2", 1, 0, AllyRank::Leader,
         V::UpgradeLockedByLevel},
        {"skipped rank", false, "hq", "hqLineA_3", 2, 100, AllyRank::Leader,
         V::InvalidStructureUpgrade},
        {"warehouse", false, "str_2", "hqLineA_2", 2, 100, AllyRank::Leader,
         V::CantUpgradeWarehouse},
        {"funds short", false, "hq", "hqLineA_2", 2, 29, AllyRank::Leader,
         V::NotEnoughFundsForUpgrade},
        {"exact funds", false, "hq", "hqLineA_2", 2, 30, AllyRank::Leader, V::Passed, false, true,
         120},
        {"specialise the headquarters", true, "hq", "vault", 2, 100, AllyRank::Leader,
         V::CanSpecializeWarehouseOnly},
        {"specialise a warehouse", true, "str_2", "vault", 2, 50, AllyRank::Leader, V::Passed,
         false, true, 60},
    };
    for (const Case& c : cases) {
        Bastion h;
        h.Rank(c.rank);
        // Swaps the structure's reference directly, so str_3 counts as a vault without a purchase
        // that would spend funds or start an activity.
        if (c.vaultBuilt)
            h.W().A().GetStructure(S("str_3"))->structureRef =
                h.W().world.player.reference->Get<Model::Warfare::StructureRef>(S("vault"));
        if (!c.member)
            h.W().A().GetState()->roster->RemoveAll(
                [](const auto& ally) { return U(ally->playerId) == "p1"; });
        // The list may already hold entries, so later checks compare against this count and not
        // against zero.
        const auto activities = h.W().A().GetState()->durables->Count();
        h.W().A().GetState()->level = c.level;
        h.W().A().GetState()->funds = c.funds;
        ferrox::Ref<ClientKit::Orders::Order> order;
        // Points into the order made below. The order variable keeps that object alive after the
        // branch ends, so the pointer stays good for the later checks.
        const StructurePurchaseStates* states = nullptr;
        if (c.specialize) {
            auto made = SpecializeStructureOrder::New(S("abc"), S(c.structure), S(c.what));
            states = &made->states;
            order = made;
        } else {
            auto made = UpgradeStructureOrder::New(S("abc"), S(c.structure), S(c.what));
            states = &made->states;
            order = made;
        }
        HostRun run = h.Run(order);
        EXPECT_EQ(Code(CodeOf(run.response)), Code(c.code)) << c.label;
        // A refusal must cost nothing: the funds and the number of activities stay as they were.
        if (c.code != V::Passed) {
            EXPECT_EQ(TargetNames(run), kRefused) << c.label;
            EXPECT_EQ(h.W().A().GetState()->funds, c.funds) << c.label;
            EXPECT_EQ(h.W().A().GetState()->durables->Count(), activities) << c.label;
            continue;
        }
        auto& durables = *h.W().A().GetState()->durables;
        // Fatal on purpose, because the next statement takes the last item as the one this
        // purchase added.
        ASSERT_EQ(durables.Count(), activities + 1) << c.label;
        auto* started = dynamic_cast<Model::State::Durables::Abstracts::TimeDurable*>(
            durables.get_Item(durables.Count() - 1).Get());
        ASSERT_TRUE(started) << c.label;
        // The end is the start plus the row's seconds: 120 for the headquarters upgrade, 60 for
        // the vault.
        EXPECT_EQ(started->durableToBeFinished, started->durableStarted.AddSeconds(c.seconds))
            << c.label;
        // Holds because the test clock stands still while the order runs.
        EXPECT_EQ(started->durableStarted, h.W().world.player.clock->now) << c.label;
        ExpectBroadcast(run, c.label);
        ASSERT_TRUE(states->upgradeStartPush) << c.label;
        // Zero because the passing rows hold exactly the price: 30 - 30 for the upgrade and 50 -
        // 50 for the vault. The push must therefore carry the funds after payment.
        EXPECT_EQ(states->upgradeStartPush->currentFunds, 0) << c.label;
        EXPECT_EQ(U(states->upgradeStartPush->structureId), c.structure) << c.label;
        // Compares pointers: the push has to refer to the alliance's own activity list, and a copy
        // with equal contents would fail.
        EXPECT_EQ(states->upgradeStartPush->durables.Get(), h.W().A().GetState()->durables.Get())
            << c.label;
        // A second purchase while the first activity runs.
        h.W().A().GetState()->funds = 1000;
        // The funds were refilled just above, so a lack of money cannot be the reason for this
        // refusal; the running activity is.
        HostRun again = h.Run(UpgradeStructureOrder::New(S("abc"), S("hq"), S("hqLineA_2")));
        EXPECT_EQ(Code(CodeOf(again.response)), Code(V::BaseIsUpgradingAlready)) << c.label;
    }
}

// The members hear of the finished activity only when the state came without the soft lock.
TEST_F(WarfareOrdersTest, ActivityCheckBroadcastsOnlyWithoutTheSoftLock) {
    for (bool heldElsewhere : {false, true}) {
        Bastion h;
        // Set on the host's alliance before the run, this stands for the soft lock being with
        // someone else.
        h.host->Alliance("abc")->lockHeldElsewhere = heldElsewhere;
        HostRun run = h.Run(CheckDurablesOrder::New(S("abc")));
        // Both rounds are accepted with Passed; the lock decides only whether a broadcast goes
        // out.
        EXPECT_TRUE(run.validated);
        EXPECT_EQ(Code(CodeOf(run.response)), Code(V::Passed));
        // No ally record is loaded, unlike in the posting order.
        EXPECT_EQ(run.steps,
                  (std::vector<std::string>{"RequesterStateManifest", "MyAllianceStateManifest"}));
        if (heldElsewhere) {
            ExpectBroadcast(run, "not soft-locked");
        } else {
            EXPECT_EQ(TargetNames(run), kRefused);
        }
    }
}

// Only a member may have the alliance's channel told that its bastion changed.
TEST_F(WarfareOrdersTest, ActivityCheckRefusesOutsiders) {
    struct Case {
        const char* label;
        const char* alliance;
        bool member;
        V code;
    };
    const Case cases[] = {
        {"no alliance", "nope", true, V::AllianceDoesNotExist},
        {"not on the roster", "abc", false, V::RequesterIsNotInAlliance},
    };
    for (const Case& c : cases) {
        Bastion h;
        // With this flag an accepted check would broadcast, so a lone response below is due to the
        // refusal and not to the lock.
        h.host->Alliance("abc")->lockHeldElsewhere = true;
        if (!c.member)
            h.W().A().GetState()->roster->RemoveAll(
                [](const auto& ally) { return U(ally->playerId) == "p1"; });
        // Membership must be refused here although the order loads no ally record for the
        // requester.
        HostRun run = h.Run(CheckDurablesOrder::New(S(c.alliance)));
        EXPECT_EQ(Code(CodeOf(run.response)), Code(c.code)) << c.label;
        EXPECT_EQ(TargetNames(run), kRefused) << c.label;
    }
}

TEST_F(WarfareOrdersTest, KeycardsRefuseInOrder) {
    struct Case {
        const char* label;
        bool atWar;
        AllyRank rank;
        const char* holder;
        V code;
    };
    // The first row breaks both the war rule and the rank rule; AllianceIsAtWar shows that the war
    // is checked first.
    const Case cases[] = {
        {"at war before the permission", true, AllyRank::Member, "p1", V::AllianceIsAtWar},
        {"no permission", false, AllyRank::Member, "p1",
         V::RankDoesntHavePermissionToAssignKeycard},
        {"holder without a soldier", false, AllyRank::Leader, "nobody", V::CardHolderNotFound},
        {"handed out", false, AllyRank::Leader, "p1", V::Passed},
    };
    for (const Case& c : cases) {
        Bastion h;
        h.Rank(c.rank);
        if (c.atWar)
            h.AtWar();
        HostRun run = h.Run(AssignKeycardOrder::New(S("abc"), S(c.holder)));
        EXPECT_EQ(Code(CodeOf(run.response)), Code(c.code)) << c.label;
        if (c.code != V::Passed) {
            EXPECT_EQ(TargetNames(run), kRefused) << c.label;
            continue;
        }
        ExpectBroadcast(run, c.label);
        // The soldier is looked up again in the alliance, so this reads the stored state and not
        // the order's answer.
        EXPECT_TRUE(h.W().A().GetSoldier(S("p1"))->hasKeycard);
    }
}

// A card moves freely within its column, also when that column's card is the one moving; it
// does not move into a column that holds another card (nothing changes); a holder given a card
// again keeps his one, and only the broadcast goes out.
TEST_F(WarfareOrdersTest, KeycardsMoveWithinAColumnButNotIntoATakenOne) {
    struct Case {
        const char* label;
        const char* holder;
        const char* previous;
        V code;
        std::vector<std::string> holdersAfter;
    };
    // In the first row k0's card goes to p1, who shares his column, leaving p1 and k1 as holders.
    // In the second k1's card would join k0's in that column, so it is refused and both keep
    // theirs.
    const Case cases[] = {
        {"within the column", "p1", "k0", V::Passed, {"p1", "k1"}},
        {"into a column with a card", "p1", "k1", V::StructureRowAlreadyHasKeycard, {"k0", "k1"}},
        {"to a holder again", "k0", "", V::Passed, {"k0", "k1"}},
    };
    for (const Case& c : cases) {
        Bastion h;
        // p1 stands in str_1; k0 holds a card in str_1's column, k1 one in another column.
        auto& alliance = h.W().A();
        const std::int32_t column = alliance.GetStructure(S("str_1"))->posX;
        ferrox::StringRef sameColumn, otherColumn;
        for (const auto& structure : *alliance.GetBastion()->structures) {
            // str_1 is left out because p1 stands there, and structures at posX 0 are not used for
            // either role.
            if (structure->posX == 0 || U(structure->structureId) == "str_1")
                continue;
            // The empty test keeps the first match, so later structures in the same column do not
            // replace it.
            if (structure->posX == column && !sameColumn)
                sameColumn = structure->structureId;
            if (structure->posX != column && !otherColumn)
                otherColumn = structure->structureId;
        }
        // Both places must have been found, as the postings below read their text.
        ASSERT_TRUE(sameColumn && otherColumn);
        h.W().Post(false, "k0", U(sameColumn).c_str(), true);
        h.W().Post(false, "k1", U(otherColumn).c_str(), true);
        // The third argument names the holder who gives up the card.
        HostRun run = h.Run(AssignKeycardOrder::New(S("abc"), S(c.holder), S(c.previous)));
        EXPECT_EQ(Code(CodeOf(run.response)), Code(c.code)) << c.label;
        if (c.code == V::Passed)
            ExpectBroadcast(run, c.label);
        else
            EXPECT_EQ(TargetNames(run), kRefused) << c.label;
        // Collected in the fixed order p1, k0, k1, so the expected lists in the table must be
        // written in that order too.
        std::vector<std::string> holders;
        for (const char* id : {"p1", "k0", "k1"})
            if (alliance.GetSoldier(S(id))->hasKeycard)
                holders.push_back(id);
        EXPECT_EQ(holders, c.holdersAfter) << c.label;
    }
}

TEST_F(WarfareOrdersTest, WarScheduleRefusesInOrder) {
    struct Case {
        const char* label;
        int members, keycards;
        std::vector<std::string> slots;
        TimeGrid grid;
        V code;
    };
    // The debug grid passes with one member and no cards, which the configured grid refuses. The
    // three-card row has enough members, so it reaches the keycard check, and four cards are
    // enough. Slots must be present, known and not repeated.
    const Case cases[] = {
        {"too few members",
         1,
         4,
         {"slot_a"},
         TimeGrid::Configured,
         V::MembersCountRequirementNotMet},
        {"too few members, debug grid", 1, 0, {}, TimeGrid::Debug_Mode, V::Passed},
        {"too few keycards",
         3,
         3,
         {"slot_a"},
         TimeGrid::Configured,
         V::KeycardsCountRequirementNotMet},
        {"no slot", 3, 4, {}, TimeGrid::Configured, V::InvalidArgs},
        {"a slot the reference does not hold",
         3,
         4,
         {"slot_zz"},
         TimeGrid::Configured,
         V::InvalidArgs},
        {"a slot twice", 3, 4, {"slot_a", "slot_a"}, TimeGrid::Configured, V::InvalidArgs},
        {"a grid out of range", 3, 4, {"slot_a"}, static_cast<TimeGrid>(9), V::InvalidArgs},
        {"no schedule, a slot named", 3, 4, {"slot_a"}, TimeGrid::None, V::InvalidArgs},
        {"no schedule, no slot", 3, 4, {}, TimeGrid::None, V::InvalidArgs},
        {"one slot", 3, 4, {"slot_a"}, TimeGrid::Configured, V::Passed},
    };
    for (const Case& c : cases) {
        Bastion h;
        // The member count is set through the host's groupSize; the roster keeps its two entries
        // in every row.
        h.host->Alliance("abc")->groupSize = c.members;
        // Takes p1's soldier off the field, so only the carded soldiers posted below remain.
        h.W().ClearSoldiers();
        // Four entries bound the loop below: a row with more than four keycards would read past
        // the end.
        const char* structures[] = {"str_1", "str_2", "str_3", "str_4"};
        for (int i = 0; i < c.keycards; ++i)
            h.W().Post(false, ("k" + std::to_string(i)).c_str(), structures[i], true);
        // Minute 3 lies between the debug wars of 12:00-12:02 and 12:04-12:06.
        h.At(3); // no debug war runs
        // The whole state is compared as text, so a refused order that changes any serialized
        // field is noticed, not only the schedule.
        const std::string before = Game::Orders::Tests::ToJsonText(h.W().A().GetState().Get());
        HostRun run = h.Run(SetWarTimeslotsOrder::New(S("abc"), c.slots, c.grid));
        EXPECT_EQ(Code(CodeOf(run.response)), Code(c.code)) << c.label;
        if (c.code != V::Passed) {
            EXPECT_EQ(TargetNames(run), kRefused) << c.label;
            EXPECT_EQ(Game::Orders::Tests::ToJsonText(h.W().A().GetState().Get()), before)
                << c.label;
        }
    }
}

TEST_F(WarfareOrdersTest, WarScheduleLeavesTheTablesAndScoresTheChosenSlotsButTheRunningOne) {
    Bastion h;
    h.W().ClearSoldiers();
    const char* structures[] = {"str_1", "str_2", "str_3", "str_4"};
    // Four cards are the number the configured grid accepts in the refusal table above.
    for (int i = 0; i < 4; ++i)
        h.W().Post(false, ("k" + std::to_string(i)).c_str(), structures[i], true);
    // 14:05: slot_b (14:00) runs.
    h.W().world.player.clock->now = At(2026, 3, 1, 14, 5, 0);
    // Names three slots including the one under way, so that leaving it out can be seen in the
    // scores.
    auto order =
        SetWarTimeslotsOrder::New(S("abc"), {"slot_a", "slot_b", "slot_c"}, TimeGrid::Configured);
    HostRun run = h.Run(order);
    ASSERT_TRUE(run.validated) << Code(CodeOf(run.response));
    // The removal stands ahead of the score update, so the alliance leaves the tables before it is
    // scored in the chosen ones.
    EXPECT_EQ(TargetNames(run),
              (std::vector<std::string>{"BroadcastNotificationManifest",
                                        "RemoveFromAWMatchmakingManifest",
                                        "UpdateAWMatchmakingScoreManifest", "ResponseManifest"}));
    EXPECT_EQ(Param(run, 0, "groupId"), "AllianceNotifications@abc");
    EXPECT_EQ(Param(run, 1, "alliance"), "abc");
    auto tables = run.targets[1].parameters->getAs<ClientKit::Reference::StringList>(S("tables"));
    ASSERT_TRUE(tables);
    // The removal covers four tables although three slots were chosen, and the debug table comes
    // last.
    EXPECT_EQ(tables->Count(), 4);
    EXPECT_EQ(U(tables->get_Item(3)), "timeslot_debug");
    using Scores = Plexa::Collections::Generic::LinqList<ferrox::Ref<Terms::MatchmakingTableScore>>;
    auto scores = run.targets[2].parameters->getAs<ferrox::Ref<Scores>>(S("scores"));
    ASSERT_TRUE(scores);
    // Three chosen slots less slot_b, which is running at 14:05, leave two scores.
    EXPECT_EQ(scores->Count(), 2);
    for (const auto& score : *scores)
        EXPECT_NE(U(score->tableId), "slot_b");
    auto push = order->states.allianceTimeslotsChangedPush;
    ASSERT_TRUE(push);
    EXPECT_EQ(push->timeGridMode, TimeGrid::Configured);
    // At 14:05 the next check is not the slot already running but 20:00 on the same day.
    EXPECT_EQ(push->nextCheckTime, At(2026, 3, 1, 20, 0, 0));
    // Confirms that the grid was stored in the alliance and not only announced in the push.
    EXPECT_EQ(h.W().A().GetTimeGridMode(), TimeGrid::Configured);
}

TEST_F(WarfareOrdersTest, RefusedDebugScheduleDuringADebugWarLeavesTheAllianceUnchanged) {
    Bastion h;
    // Sets the debug grid on the alliance directly, so the order below meets a schedule that is
    // already in force.
    h.W().A().SetWarTimeslots(Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New(),
                              TimeGrid::Debug_Mode);
    // Keeps the list object itself for the identity check at the end.
    const auto slotsBefore = h.W().A().GetState()->timeSlotIds;
    // 12:00:30: the debug slot 12:00-12:02 runs.
    h.W().world.player.clock->now = At(2026, 3, 1, 12, 0, 30);
    auto order = SetWarTimeslotsOrder::New(S("abc"), {"slot_a"}, TimeGrid::Debug_Mode);
    HostRun run = h.Run(order);
    EXPECT_TRUE(run.validated); // refused after Validate
    // The order gets through validation and is turned down afterwards, so the run counts as
    // validated while its response does not count as passed. A test of run.validated alone would
    // miss this refusal.
    EXPECT_FALSE(run.response->validationPassed);
    EXPECT_EQ(Code(CodeOf(run.response)), Code(V::CantSetWarTimeslotDuringWar));
    EXPECT_EQ(TargetNames(run), kRefused);
    EXPECT_EQ(h.W().A().GetTimeGridMode(), TimeGrid::Debug_Mode);
    // Compares pointers, so putting a new list in place would fail even if it held the same slots.
    EXPECT_EQ(h.W().A().GetState()->timeSlotIds.Get(), slotsBefore.Get());
    // No push may be left behind, since one would announce a schedule that was not accepted.
    EXPECT_FALSE(order->states.allianceTimeslotsChangedPush);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Tests
