// Donating (with the daily limit), the history page, renaming and the summary, and the cheat
// order in builds with cheats.
#include "AllianceOrdersTestSupport.h"

#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/State/PlayState.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using VR = ValidationResult;
namespace Pushes = ::Vorn::Tarnwick::Game::Model::Alliances::Pushes;
namespace HistoryOps = ::Vorn::Tarnwick::Game::Model::Alliances::State;
namespace Res = ::Vorn::Tarnwick::Game::Model::Enums;

// The order names alliance "abc" whoever the donor is, so a refusal for a player outside it comes
// from the donor and not from the id.
HostRun Donate(AllianceOrdersWorld& w, const char* donor, std::int32_t amount) {
    auto order = AllianceDonationOrder::New();
    order->SetMyAllianceId(S("abc"));
    order->args->donationSC = amount;
    return w.RunAs(donor, order);
}

// Each row runs in a world of its own, so a donation that passes in one row does not use up the
// limit of the next.
TEST_F(AllianceOrdersTest, DonationValidationIncludingTheDailyLimit) {
    struct Case {
        const char* name;
        const char* donor;
        std::int32_t amount;
        std::function<void(AllianceOrdersWorld&)> setup;
        VR expected;
    };
    // Returns a setup step that holds the amount by value, because the step runs after this call
    // has ended. It sets the total but leaves the donation time alone, so these rows count on the
    // world's own stamp falling on the current day.
    const auto donatedToday = [](std::int32_t amount) {
        return
            [amount](AllianceOrdersWorld& w) { w.P("p3")->GetPlayState()->donatedToday = amount; };
    };
    // The player holds 100. The row with 101 breaks the daily limit too, yet expects NotEnoughMON,
    // which fixes the order of the checks: holdings first, then the limit. With 40 already given,
    // 60 - 40 leaves 20, so 20 passes and 21 does not.
    const Case cases[] = {
        {"negative", "p3", -1, {}, VR::InvalidArgs},
        {"no alliance", "f1", 10, {}, VR::AllianceDoesNotExist},
        {"more than held", "p3", 101, {}, VR::NotEnoughMON},
        // The limit is 60 a day (the alliance's effects do not change it here).
        {"above the day's limit", "p3", 61, {}, VR::InvalidArgs},
        {"the whole limit", "p3", 60, {}, VR::Passed},
        {"above what remains today", "p3", 21, donatedToday(40), VR::InvalidArgs},
        {"what remains today", "p3", 20, donatedToday(40), VR::Passed},
        {"yesterday's total does not count", "p3", 60,
         [](AllianceOrdersWorld& w) {
             // A total of 60 would fill the limit by itself. Moving the stamp back one day is what
             // must make the order disregard it and accept another 60.
             auto& state = *w.P("p3")->GetPlayState();
             state.donatedToday = 60;
             state.lastTimeDonated = w.base.player.clock->now.AddDays(-1);
         },
         VR::Passed},
        {"zero", "p3", 0, {}, VR::Passed},
    };
    for (const Case& c : cases) {
        AllianceOrdersWorld w;
        // Rows written with {} hold an empty std::function, and calling one would throw
        // std::bad_function_call.
        if (c.setup)
            c.setup(w);
        HostRun run = Donate(w, c.donor, c.amount);
        EXPECT_EQ(Name(CodeOf(run)), Name(c.expected)) << c.name;
    }
}

TEST_F(AllianceOrdersTest, DonationConvertsAndCreditsTheDonorsLeaderboards) {
    AllianceOrdersWorld w;
    // Funds are read before the run so that the gain can be checked as a difference. The expected
    // gains come from the alliance's own conversion, so this test does not depend on particular
    // rates.
    const std::int32_t funds = w.abc->GetFunds();
    const std::int32_t expectedXP = w.abc->ConvertDonatedXP(10, false);
    const std::int32_t expectedFunds = w.abc->ConvertDonatedFunds(10, false);
    HostRun run = Donate(w, "p3", 10);
    ASSERT_TRUE(run.validated);
    EXPECT_EQ(w.P("p3")->GetPlayState()->resources->get_Item(Res::Resource::Money), 90);
    EXPECT_EQ(w.P("p3")->GetPlayState()->donatedToday, 10);
    EXPECT_EQ(w.abc->GetFunds(), funds + expectedFunds);
    std::vector<std::string> expected;
    // A leaderboard is expected only for a gain above 0, and funds come before XP. The targets are
    // compared by index below, so this order matters.
    if (expectedFunds > 0)
        expected.push_back("abcFunds");
    if (expectedXP > 0)
        expected.push_back("abcXP");
    // The extra target is the response. The check is an ASSERT because the loop below indexes the
    // targets and must not run past the end of a shorter list.
    ASSERT_EQ(run.targets.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(run.targets[i].manifest, "ApplyDeltaToLeaderboardEntryManifest");
        EXPECT_EQ(TextOf(run.targets[i], "leaderboard"), expected[i]);
        EXPECT_EQ(TextOf(run.targets[i], "playerId"), "p3");
    }
    // Funds were pushed first, so when there is a gain its target is at index 0. The delta carries
    // the gain alone, not the alliance's new total.
    if (expectedFunds > 0) {
        EXPECT_EQ(LongOf(run.targets[0], "delta"), expectedFunds);
    }

    // A donation of 0 registers only the response and still stamps the donation time.
    AllianceOrdersWorld v;
    // An old stamp makes the last check meaningful: the time can equal the world's clock only if
    // the order wrote it.
    v.P("p3")->GetPlayState()->lastTimeDonated = At(2026, 1, 1, 0, 0, 0);
    HostRun zero = Donate(v, "p3", 0);
    EXPECT_EQ(TargetNames(zero), std::vector<std::string>{"ResponseManifest"});
    EXPECT_EQ(v.P("p3")->GetPlayState()->lastTimeDonated, v.base.player.clock->now);
}

TEST_F(AllianceOrdersTest, DonationFractionsAreLostAndEmptyDeltasAreNotSent) {
    // The configured 0.25 XP and 0.5 funds per soft currency, each raised by 1 by the alliance's
    // headquarters line: 1.25 and 1.5, rounded down.
    struct Case {
        std::int32_t amount;
        float xpRate; // the configured XP rate
        std::int32_t xp, funds;
        std::vector<std::string> targets;
    };
    // Worked through: 10 gives 12.5 XP and 15 funds, so 12 and 15; 1 gives 1.25 and 1.5, so 1 and
    // 1. In the third row the XP rate is -1 + 1 = 0, and 3 * 1.5 = 4.5 leaves 4 funds.
    const Case cases[] = {
        {10, 0.25f, 12, 15, {"abcFunds", "abcXP", "ResponseManifest"}},
        {1, 0.25f, 1, 1, {"abcFunds", "abcXP", "ResponseManifest"}},
        // An XP rate brought to 0: funds only.
        {3, -1.0f, 0, 4, {"abcFunds", "ResponseManifest"}},
        {0, 0.25f, 0, 0, {"ResponseManifest"}},
    };
    for (const Case& c : cases) {
        AllianceOrdersWorld w;
        // The rate has to be in the reference data before the order runs, since the conversion
        // reads it. The fresh world keeps the change from reaching the next row.
        w.base.player.reference->Get<Model::Reference::Game::GameRef>(S("default"))
            ->alliance_sc_to_xp = c.xpRate;
        const std::int32_t funds = w.abc->GetFunds();
        const std::int32_t xp = w.abc->GetXP();
        // The order is built here and not through Donate because its states are read after the
        // run, and Donate hands back only the run.
        auto order = AllianceDonationOrder::New();
        order->SetMyAllianceId(S("abc"));
        order->args->donationSC = c.amount;
        HostRun run = w.RunAs("p3", order);
        ASSERT_TRUE(run.validated) << c.amount;
        EXPECT_EQ(order->GetStates().donationXP, c.xp) << c.amount;
        EXPECT_EQ(order->GetStates().donationFunds, c.funds) << c.amount;
        EXPECT_EQ(w.abc->GetFunds(), funds + c.funds) << c.amount;
        EXPECT_EQ(w.abc->GetXP(), xp + c.xp) << c.amount;
        // Reduces each target to one word, the leaderboard it credits or the response's manifest
        // name, so a single comparison covers the number of targets, their kind and their order.
        std::vector<std::string> boards;
        for (const RecordedTarget& target : run.targets)
            boards.push_back(target.manifest == "ResponseManifest" ? target.manifest
                                                                   : TextOf(target, "leaderboard"));
        EXPECT_EQ(boards, c.targets) << c.amount;
    }
}

TEST_F(AllianceOrdersTest, HistoryPagesAreCutByTheBackend) {
    AllianceOrdersWorld w;
    auto& history = *w.host.Alliance("abc")->history;
    for (const char* name : {"A1", "A2", "A3"})
        history.Add(ferrox::Ref<AllianceOperationEntry>(HistoryOps::JoinOp::New(S(name))));
    struct Case {
        std::int32_t page, size;
        std::int32_t count; // -1: absent
    };
    // With three entries and pages of two, page 0 holds 2, page 1 holds the remaining 1, and page
    // 2 would start at entry 4, past the end. A page size of 0 still passes and gives an empty
    // list, which is not the same as an absent one.
    for (const Case& c : {Case{0, 2, 2}, Case{1, 2, 1}, Case{2, 2, -1}, Case{0, 0, 0}}) {
        auto order = AllianceHistoryOrder::New();
        order->SetMyAllianceId(S("abc"));
        order->args->pageIndex = c.page;
        order->args->pageSize = c.size;
        HostRun run = w.RunAs("p3", order);
        // A page past the end passes validation as well; NoHistoryFound is reported through the
        // response, not as a refused order.
        EXPECT_TRUE(run.validated);
        EXPECT_EQ(TargetNames(run), std::vector<std::string>{"ResponseManifest"});
        auto* result = dynamic_cast<AllianceHistoryOrderResponse*>(run.response.Get());
        ASSERT_NE(result, nullptr);
        EXPECT_FALSE(result->pushRevisions);
        if (c.count < 0) {
            EXPECT_EQ(Name(result->validationResult), Name(VR::NoHistoryFound));
            EXPECT_FALSE(result->history);
        } else {
            EXPECT_EQ(Name(result->validationResult), Name(VR::Passed));
            ASSERT_TRUE(result->history);
            EXPECT_EQ(result->history->Count(), c.count);
        }
    }
    // No history at all.
    auto order = AllianceHistoryOrder::New();
    order->SetMyAllianceId(S("xyz"));
    order->args->pageSize = 10;
    HostRun run = w.RunAs("q1", order);
    EXPECT_TRUE(run.validated);
    EXPECT_EQ(Name(CodeOf(run)), Name(VR::NoHistoryFound));
}

TEST_F(AllianceOrdersTest, RenameByTheLeaderForTheCost) {
    struct Case {
        const char* name;
        const char* requester;
        const char* displayName;
        std::function<void(AllianceOrdersWorld&)> setup;
        VR expected;
    };
    // The rows fix the order of the checks: the same officer gets the taken-name code for "xyz"
    // and the rank code for "lions". "no way" contains a space and the long name has 21 letters;
    // both give the same code.
    const Case cases[] = {
        {"no alliance", "f1", "lions", {}, VR::AllianceDoesNotExist},
        // A taken name is refused even for the leader, before the rank is looked at.
        {"taken by officer", "p2", "xyz", {}, VR::AllianceWithThisNameAlreadyExist},
        {"officer", "p2", "lions", {}, VR::RankDoesntHavePermissionToChangeAllianceName},
        {"invalid name", "p1", "no way", {}, VR::AllianceDisplayNameInvalid},
        {"too long", "p1", "abcdefghijklmnopqrstu", {}, VR::AllianceDisplayNameInvalid},
        {"cannot pay", "p1", "lions",
         [](AllianceOrdersWorld& w) {
             // 4 is below the price, and a shortage of HC is answered with InvalidArgs, unlike the
             // shortage of Money in the donation test.
             w.P("p1")->GetPlayState()->resources->set_Item(Res::Resource::HC, 4);
         },
         VR::InvalidArgs},
        {"leader", "p1", "lions", {}, VR::Passed},
    };
    for (const Case& c : cases) {
        AllianceOrdersWorld w;
        if (c.setup)
            c.setup(w);
        auto order = ChangeAllianceNameOrder::New();
        order->SetMyAllianceId(S("abc"));
        order->args->displayName = S(c.displayName);
        HostRun run = w.RunAs(c.requester, order);
        EXPECT_EQ(Name(CodeOf(run)), Name(c.expected)) << c.name;
        // A refused rename must leave the display name as it was. The checks after this block hold
        // only for the row that passes.
        if (c.expected != VR::Passed) {
            EXPECT_EQ(U(w.abc->GetDisplayName()), "abc") << c.name;
            continue;
        }
        EXPECT_EQ(U(w.abc->GetDisplayName()), "lions");
        // Renaming changes the display name alone. The alliance keeps its name "abc", which the
        // notification group below is still built on.
        EXPECT_EQ(U(w.abc->GetName()), "abc");
        EXPECT_EQ(w.P("p1")->GetPlayState()->resources->get_Item(Res::Resource::HC), 15);
        EXPECT_EQ(TargetNames(run),
                  (std::vector<std::string>{"BroadcastNotificationManifest", "ResponseManifest"}));
        EXPECT_EQ(TextOf(run.targets[0], "groupId"), "AllianceNotifications@abc");
        auto* push = dynamic_cast<Pushes::AllianceSummaryChangedPush*>(
            ObjectOf(run.targets[0], "notification"));
        ASSERT_NE(push, nullptr);
        EXPECT_EQ(U(push->newDisplayName), "lions");
        // The push carries just what changed, so an absent banner tells the receivers to keep the
        // one they have.
        EXPECT_FALSE(push->newBanner);
        // The change reaches members through the broadcast target, so nothing may be queued among
        // the order's client pushes too.
        EXPECT_EQ(order->affilates->clientPushes->Count(), 0);
    }
}

TEST_F(AllianceOrdersTest, SummaryKeepsWhatIsNotGiven) {
    for (const auto& [requester, expected] : std::vector<std::pair<const char*, VR>>{
             {"p2", VR::RankDoesntHavePermissionToChangeSummary}, {"p1", VR::Passed}}) {
        AllianceOrdersWorld w;
        auto order = ChangeAllianceSummaryOrder::New();
        order->SetMyAllianceId(S("abc"));
        // Only the description is set. The banner stays absent in the arguments, and the checks
        // below expect the alliance to keep "banner1" and the push to leave the banner out.
        order->args->description = S("We win");
        HostRun run = w.RunAs(requester, order);
        EXPECT_EQ(Name(CodeOf(run)), Name(expected));
        if (expected != VR::Passed)
            continue;
        EXPECT_EQ(U(w.abc->GetBanner()), "banner1");
        EXPECT_EQ(U(w.abc->GetDescription()), "We win");
        ASSERT_EQ(run.targets.size(), 2u);
        auto* push = dynamic_cast<Pushes::AllianceSummaryChangedPush*>(
            ObjectOf(run.targets[0], "notification"));
        ASSERT_NE(push, nullptr);
        EXPECT_FALSE(push->newBanner);
        EXPECT_EQ(U(push->newDescription), "We win");
        EXPECT_FALSE(dynamic_cast<AllianceOrderResponse*>(run.response.Get())->pushRevisions);
    }
}

#ifdef TARNWICK_CHEATS
TEST_F(AllianceOrdersTest, CheatOrderIsTheLeadersOnly) {
    for (const auto& [requester, expected] : std::vector<std::pair<const char*, VR>>{
             {"f1", VR::AllianceDoesNotExist}, {"p2", VR::InvalidArgs}, {"p1", VR::Passed}}) {
        AllianceOrdersWorld w;
        // Gives the alliance funds to lose, so an order that was refused and one that emptied the
        // funds end with different amounts.
        w.abc->GainFunds(300);
        const std::int32_t funds = w.abc->GetFunds();
        auto order = AllianceCheatOrder::New();
        order->SetMyAllianceId(S("abc"));
        // Funds must end at exactly 0 after this removal, never below it.
        order->args->awAF = -1000;
        order->args->awZeroBP = true;
        // Zeroing and adding are asked for together, and the expected result of 0 battle points
        // shows that zeroing wins over the 500.
        order->args->awBP = 500;
        HostRun run = w.RunAs(requester, order);
        EXPECT_EQ(Name(CodeOf(run)), Name(expected)) << requester;
        // Refused or accepted, the order yields the response alone: no leaderboard delta and no
        // broadcast goes out for the changed funds.
        EXPECT_EQ(TargetNames(run), std::vector<std::string>{"ResponseManifest"});
        EXPECT_EQ(w.abc->GetFunds(), expected == VR::Passed ? 0 : funds) << requester;
        if (expected == VR::Passed) {
            EXPECT_EQ(w.abc->GetBattlePoints(), 0);
        }
    }
}
#endif

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests
