// The alliance core and the bastion: the default alliance, XP and levels, durables, the grid,
// specialization and upgrades with their refusals, and the effect stacks built from the lines.
#include "AllianceTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "Game/Model/State/Durables/Durables.h"

#include <functional>
#include <limits>
#include <utility>

namespace Vorn::Tarnwick::Game::Model::Alliances::Tests {
namespace {

// Each test builds its own AllianceWorld, calls the alliance rules directly and reads the result
// back from the alliance state. Time moves only when a test advances the World's clock, and a job
// that has come due takes effect only at the next CheckDurables, so the timed tests follow the
// same path: start, advance, check, then compare. UpgradeLog subscribes to the rules' events to
// show when a completion is announced and when it is not. The effect tests depend on the same
// path, because a vault must be finished before its lines and its spill-over appear in the stacks.
class BastionTest : public Model::Rules::Tests::RulesTest {};

// Keeps the order of the list, so a comparison against it pins the order of the neighbours as well
// as their identity.
std::vector<std::string> Ids(const std::vector<ferrox::Ref<W::StructureState>>& list) {
    std::vector<std::string> ids;
    for (const auto& s : list)
        ids.push_back(U(s->structureId));
    return ids;
}

// Records the structure-upgrade events.
class UpgradeLog final : public System::Object {
    FERROX_CLASS(UpgradeLog, System::Object)
public:
    UpgradeLog() = default;
    std::vector<std::string> done;
    // Counted apart from `done`: this event carries no structure id, and one raise may stand for
    // several finished jobs.
    std::int32_t durableFinished = 0;
    void Done(ferrox::StringRef id) { done.push_back(U(id)); }
    void Finished() { ++durableFinished; }
};
FERROX_DESCRIBE(UpgradeLog) {}

// The attributes ask for 3 by 2 cells, which gives str_1 to str_6 after the headquarters at index
// 0, hence 7 structures.
TEST_F(BastionTest, DefaultAllianceAndItsGrid) {
    AllianceWorld w("", R"(aw_base_rows_count="3" aw_base_col_count="2")");
    EXPECT_EQ(w.A().level, 1);
    EXPECT_EQ(w.A().funds, 100);
    EXPECT_EQ(U(w.A().name), "abc");
    EXPECT_EQ(U(w.A().displayName), "abc");
    EXPECT_FALSE(w.A().tag);
    EXPECT_EQ(w.A().creationTimeMS, 1772366400000LL); // 2026-03-01 12:00 UTC
    auto structures = w.A().bastion->structures;
    ASSERT_EQ(structures->Count(), 7);
    EXPECT_EQ(U(structures->get_Item(0)->structureId), "hq");
    EXPECT_EQ(structures->get_Item(0)->upgradeRanks->Count(), 2); // hqLineA_1, hqLineB_1
    for (std::int32_t i = 1; i <= 6; ++i)
        EXPECT_EQ(U(structures->get_Item(i)->structureId), "str_" + std::to_string(i));
    // Positions count from 1 and posX runs first: with 3 rows, str_1 to str_3 take posX 1 to 3 at
    // posY 1, and str_4 starts the next run at posX 1, posY 2.
    auto four = w.Str("str_4");
    EXPECT_EQ(four->posX, 1);
    EXPECT_EQ(four->posY, 2);
    EXPECT_EQ(four->structureRef.Get(), w.Get<W::StructureRef>("wh").Get());
    EXPECT_EQ(w.A().allianceSeasonState->E_factor, 1200);
    EXPECT_EQ(w.A().currentWar->warResult, W::AllianceWarResult::None);
    // Every call hands out the next number, so two calls in a row never share an id; the first one
    // on a new alliance is 1.
    EXPECT_EQ(w.alliance->RegisterDurable(), 1);
    EXPECT_EQ(w.alliance->RegisterDurable(), 2);
    // The board's name is the alliance's name plus a suffix. False selects the board that leaves
    // donations out and adds "NoDonations"; true, as in the funds line below, adds nothing.
    EXPECT_EQ(U(w.alliance->GetLeaderboardNameXP(false)), "abcXPNoDonations");
    EXPECT_EQ(U(w.alliance->GetLeaderboardNameFunds(true)), "abcFunds");
    EXPECT_EQ(U(w.alliance->GetLeaderboardNameWarPoints()), "abcWarPoints");
}

TEST_F(BastionTest, XpLevelsByTheFormula) {
    // Required XP of level L: ceil(1 x + 1 x + 1) with x = L - 1: 1, 3, 5, 7, ...
    AllianceWorld w;
    EXPECT_EQ(w.alliance->GetXPRequiredForLevel(1), 1);
    EXPECT_EQ(w.alliance->GetXPRequiredForLevel(3), 5);
    // Levelling from 1 pays the requirement of the level being reached: 9 - 3 = 6 reaches level 2,
    // 6 - 5 = 1 reaches level 3, and 1 does not cover the 7 of level 4. The leftover 1 stays in
    // xpNextLevel, while xp keeps the whole 9.
    w.alliance->GrantXP(9);
    EXPECT_EQ(w.A().level, 3);
    EXPECT_EQ(w.A().xpNextLevel, 1);
    EXPECT_EQ(w.A().xp, 9);
    // The maximum sums the requirements of levels 1 to 4, which is 16. It includes the 1 of level
    // 1, although the grant above started by paying for level 2.
    EXPECT_EQ(w.alliance->GetMaxXP(), 1 + 3 + 5 + 7);
    // A negative grant takes from the progress but never gives a level back: 1 - 5 leaves -4 in
    // xpNextLevel and the level stays 3.
    w.alliance->GrantXP(-5);
    EXPECT_EQ(w.A().level, 3);
    EXPECT_EQ(w.A().xpNextLevel, -4);
}

TEST_F(BastionTest, XpCurvesWithoutARequirementRaiseInsteadOfLevellingForever) {
    // Curves that give 0, or a negative requirement, from level 2 on: no grant would stop.
    const char* curves[] = {R"(allianceXpCoef_a="0" allianceXpCoef_b="0" allianceXpCoef_c="0")",
                            R"(allianceXpCoef_c="-10")"};
    for (const char* curve : curves) {
        // Adds the curve to any failure message, since both runs share the same expectations.
        SCOPED_TRACE(curve);
        AllianceWorld w("", curve);
        const std::int32_t level = w.A().level;
        EXPECT_EQ(MessageOf([&] { w.alliance->GrantXP(10); }),
                  "RuntimeException: AllianceRules::GrantXP() -> the XP requirement of level 2 "
                  "is below 1");
        // The level is untouched, but the total already holds the 10: xp is added before the
        // levelling starts, and the error does not take it back.
        EXPECT_EQ(w.A().level, level);
        EXPECT_EQ(w.A().xp, 10);
    }
}

TEST_F(BastionTest, GridGeometryAndNames) {
    AllianceWorld w;
    // The headquarters comes first, then the grid cells. str_1 is a corner at (1, 1), so its grid
    // neighbours are (1, 2), (2, 1) and the diagonal (2, 2).
    EXPECT_EQ(Ids(w.alliance->GetStructureNeighbours(w.Str("str_1").Get())),
              (std::vector<std::string>{"hq", "str_4", "str_2", "str_5"}));
    // The relation is one-sided: str_1 lists the headquarters as a neighbour, but the headquarters
    // lists nobody. Spill-over can therefore flow from it and not into it.
    EXPECT_TRUE(w.alliance->GetStructureNeighbours(w.Str("hq").Get()).empty());
    // str_5 is the middle of the default grid and has the full ring of eight cells, without the
    // headquarters.
    EXPECT_EQ(w.alliance->GetStructureNeighbours(w.Str("str_5").Get()).size(), 8u);
    EXPECT_EQ(U(w.alliance->GetStructureFullName(w.Str("hq").Get())), "Headquarters");
    // The letter comes from posX and the digit from posY: str_8 stands at (2, 3), which reads B3.
    // The headquarters has no such suffix.
    EXPECT_EQ(U(w.alliance->GetStructureFullName(w.Str("str_8").Get())), "Warehouse B3");
    EXPECT_TRUE(AllianceRules::SameColStructures(w.Str("str_1").Get(), w.Str("str_7").Get()));
    // A missing second structure is answered with false here, whereas GetStructureNeighbours
    // raises on null.
    EXPECT_FALSE(AllianceRules::SameColStructures(w.Str("str_1").Get(), nullptr));
    EXPECT_EQ(w.alliance->GetHQ().Get(), w.Str("hq").Get());
    // A warehouse may become a vault or a tower; the headquarters cannot be specialized, so its
    // list is empty.
    EXPECT_EQ(w.alliance->GetAvailableSpecializations(w.Str("str_1").Get()).size(), 2u);
    EXPECT_TRUE(w.alliance->GetAvailableSpecializations(w.Str("hq").Get()).empty());
}

TEST_F(BastionTest, SpecializationRefusalsThenCompletion) {
    AllianceWorld w;
    auto log = ferrox::New<UpgradeLog>();
    w.alliance->add_OnStructureUpgradeDone(
        Rules::AllianceRulesTypes::StructureHandler::Create<&UpgradeLog::Done>(log));
    struct Case {
        const char* structure;
        const char* type;
        ValidationResult expected;
    };
    // These run on the starting 100 funds, which cover the vault's price of 50 but not the
    // tower's.
    const Case before[] = {
        {"str_1", "vault", ValidationResult::Passed},
        {"hq", "vault", ValidationResult::CanSpecializeWarehouseOnly},
        {"str_1", "tower", ValidationResult::NotEnoughFundsForUpgrade},
    };
    for (const Case& c : before)
        EXPECT_EQ(Name(w.alliance->CanStructureBeSpecialized(S(c.structure), S(c.type))),
                  Name(c.expected))
            << c.structure << " " << c.type;
    // An unknown structure id gets a refusal code, while an unknown type id raises an error, as
    // UnknownReferenceIdsRaiseAndChangeNothing shows.
    EXPECT_EQ(w.alliance->CanStructureBeSpecialized(S("str_99"), S("vault")),
              ValidationResult::StructureDoesNotExist);
    // The price is paid at the start: 100 - 50 leaves 50. The structure itself stays a warehouse
    // until the job completes, which the structureRef check below pins.
    w.alliance->SpecializeStructure(S("str_1"), S("vault"));
    EXPECT_EQ(w.A().funds, 50);
    EXPECT_TRUE(w.alliance->IsBastionUpgrading());
    EXPECT_EQ(w.alliance->GetStructureUpgradeFullTime(S("str_1")), 60);
    EXPECT_EQ(w.Str("str_1")->structureRef.Get(), w.Get<W::StructureRef>("wh").Get());
    // The remaining 50 would still pay for a second vault, so the running job is what refuses it.
    // The bastion works on one structure at a time, whichever it is.
    EXPECT_EQ(w.alliance->CanStructureBeSpecialized(S("str_2"), S("vault")),
              ValidationResult::BaseIsUpgradingAlready);
    // The job takes 60 seconds: at 59 a check finishes nothing, and at exactly 60 it does, so the
    // end time itself counts as due.
    w.player.clock->AddSeconds(59);
    w.alliance->CheckDurables();
    EXPECT_TRUE(log->done.empty());
    w.player.clock->AddSeconds(1);
    w.alliance->CheckDurables();
    EXPECT_EQ(log->done, (std::vector<std::string>{"str_1"}));
    EXPECT_FALSE(w.alliance->IsBastionUpgrading());
    auto vault = w.Str("str_1");
    EXPECT_EQ(vault->structureRef.Get(), w.Get<W::StructureRef>("vault").Get());
    // Completion changes the type and puts the first rank of each of the vault's two lines in
    // place of what the warehouse had.
    ASSERT_EQ(vault->upgradeRanks->Count(), 2);
    EXPECT_EQ(U(vault->upgradeRanks->get_Item(0)->id), "vaultLineA_1");
    // With ample funds and no job running, only the cap of one vault is left to refuse.
    w.A().funds = 1000;
    EXPECT_EQ(w.alliance->CanStructureBeSpecialized(S("str_2"), S("vault")),
              ValidationResult::StructureCapReached);
    EXPECT_TRUE(
        w.alliance->IsSpecializedStructureCapReached(w.Get<W::StructureRef>("vault").Get()));
}

TEST_F(BastionTest, UpgradeRefusalsAndRankLines) {
    AllianceWorld w;
    // A finished vault is the precondition for the cases below. Advancing the clock is not enough;
    // CheckDurables has to apply the completion before the vault's lines exist.
    w.alliance->SpecializeStructure(S("str_1"), S("vault"));
    w.player.clock->AddSeconds(60);
    w.alliance->CheckDurables();
    struct Case {
        const char* structure;
        const char* rank;
        ValidationResult expected;
    };
    // The 50 funds left from the vault cover the upgrade to vaultLineA_2, which costs 10.
    // hqLineA_3 is invalid for the headquarters because it skips rank 2, and for the vault because
    // the line is not one of its own.
    const Case cases[] = {
        {"str_9", "nothing", ValidationResult::StructureDoesNotExist},
        {"hq", "hqLineA_2", ValidationResult::UpgradeLockedByLevel},
        {"str_2", "vaultLineA_2", ValidationResult::CantUpgradeWarehouse},
        {"hq", "hqLineA_3", ValidationResult::InvalidStructureUpgrade},
        {"str_1", "hqLineA_3", ValidationResult::InvalidStructureUpgrade},
        {"str_1", "vaultLineA_2", ValidationResult::Passed},
    };
    for (const Case& c : cases) {
        // The row marked "nothing" is asked with str_99 and an existing rank instead of its own
        // strings. The rank has to be a real one, because an unknown rank id raises instead of
        // returning a code.
        if (std::string(c.rank) == "nothing")
            EXPECT_EQ(w.alliance->CanStructureBeUpgraded(S("str_99"), S("hqLineA_2")), c.expected);
        else
            EXPECT_EQ(Name(w.alliance->CanStructureBeUpgraded(S(c.structure), S(c.rank))),
                      Name(c.expected))
                << c.structure << " " << c.rank;
    }
    w.A().funds = 5;
    EXPECT_EQ(w.alliance->CanStructureBeUpgraded(S("str_1"), S("vaultLineA_2")),
              ValidationResult::NotEnoughFundsForUpgrade);
    w.A().funds = 100;
    auto vault = w.Str("str_1");
    // One entry per line, in the order of the lines: the next rank where there is one, otherwise
    // the rank already held. Being offered therefore does not mean that an upgrade is possible;
    // IsMaxUpgradeReached tells the two apart.
    auto offered = w.alliance->GetUpgrades(vault.Get());
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(U(offered[0]->id), "vaultLineA_2");
    EXPECT_EQ(U(offered[1]->id), "vaultLineB_1"); // already the line's last rank
    EXPECT_TRUE(w.alliance->IsMaxUpgradeReached(S("str_1"),
                                                w.Get<W::StructureUpgradeRef>("vaultLineB").Get()));
    EXPECT_FALSE(w.alliance->IsMaxUpgradeReached(
        S("str_1"), w.Get<W::StructureUpgradeRef>("vaultLineA").Get()));
    w.alliance->UpgradeStructure(S("str_1"), S("vaultLineA_2"));
    EXPECT_EQ(w.A().funds, 90);
    // A job is running, yet the refusal is about funds: the price is checked before the running
    // job. Only after the funds are raised to 1000 does the same question answer
    // BaseIsUpgradingAlready.
    EXPECT_EQ(w.alliance->CanStructureBeSpecialized(S("str_2"), S("tower")),
              ValidationResult::NotEnoughFundsForUpgrade);
    w.A().funds = 1000;
    EXPECT_EQ(w.alliance->CanStructureBeSpecialized(S("str_2"), S("tower")),
              ValidationResult::BaseIsUpgradingAlready);
    EXPECT_EQ(w.alliance->GetStructureUpgradeRemainingTime(S("str_1")), 30);
    w.player.clock->AddSeconds(30);
    w.alliance->CheckDurables();
    // `vault` was fetched before the upgrade and still shows the new rank, so the completion
    // replaces the line's entry in the existing structure, at the same index.
    EXPECT_EQ(U(vault->upgradeRanks->get_Item(0)->id), "vaultLineA_2");
    EXPECT_EQ(w.alliance->GetCurrentUpgradeRank(vault.Get(),
                                                w.Get<W::StructureUpgradeRef>("vaultLineA").Get()),
              2);
    // A completion for a structure that is gone does nothing.
    auto stale = ferrox::New<Model::State::Activities::UpgradeStructureRankActivity>();
    // The handler is called directly, the way a finished job would reach it, with an id that
    // matches no structure.
    stale->structureId = S("nowhere");
    stale->upgradeRank = w.Get<W::StructureUpgradeRankRef>("vaultLineA_2");
    w.alliance->HandleUpgradeRankDone(stale);
}

// An id that names no reference entity is an error in the checks and the actions, never an answer
// or a crash; nothing is paid and no job starts.
TEST_F(BastionTest, UnknownReferenceIdsRaiseAndChangeNothing) {
    AllianceWorld w;
    // All the calls run against one world, so the funds and upgrade checks after the loop cover
    // every case together.
    const std::pair<const char*, std::function<void(AllianceRules&)>> cases[] = {
        {"check specialization",
         [](AllianceRules& r) { r.CanStructureBeSpecialized(S("str_1"), S("no_type")); }},
        {"specialize", [](AllianceRules& r) { r.SpecializeStructure(S("str_1"), S("no_type")); }},
        {"check upgrade",
         [](AllianceRules& r) { r.CanStructureBeUpgraded(S("hq"), S("no_rank")); }},
        {"upgrade", [](AllianceRules& r) { r.UpgradeStructure(S("hq"), S("no_rank")); }},
        {"cap of none", [](AllianceRules& r) { r.IsSpecializedStructureCapReached(nullptr); }},
        {"neighbours of none", [](AllianceRules& r) { r.GetStructureNeighbours(nullptr); }},
        {"name of none", [](AllianceRules& r) { r.GetStructureFullName(nullptr); }},
    };
    // rfind with position 0 returns 0 only when the text starts with the given prefix. The
    // exception's type is pinned this way and the rest of its message is left open.
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf([&] { c.second(*w.alliance); }).rfind("NullReferenceException", 0), 0u)
            << c.first;
    EXPECT_EQ(w.A().funds, 100);
    EXPECT_FALSE(w.alliance->IsBastionUpgrading());
}

// A completion for a structure that is gone, or whose lines do not hold the reached rank's line,
// changes nothing and raises nothing.
TEST_F(BastionTest, StaleCompletionsDoNothing) {
    // The handlers are called without any queued job, so whatever changes in this test can only
    // come from them.
    AllianceWorld w;
    auto log = ferrox::New<UpgradeLog>();
    w.alliance->add_OnStructureUpgradeDone(
        Rules::AllianceRulesTypes::StructureHandler::Create<&UpgradeLog::Done>(log));
    namespace Act = Model::State::Activities;
    struct Case {
        const char* structure;
        const char* rank; // an upgrade completion; none: a specialization into the vault
    };
    const Case cases[] = {
        {"nowhere", "hqLineA_2"},
        {"str_1", "vaultLineA_2"}, // a warehouse holds no vault line
        {"hq", "vaultLineA_2"},
        {"nowhere", nullptr},
    };
    for (const Case& c : cases) {
        // The rank decides which activity is built: with one, an upgrade completion for that rank;
        // without one, a specialization into the vault.
        if (c.rank) {
            auto done = ferrox::New<Act::UpgradeStructureRankActivity>();
            done->structureId = S(c.structure);
            done->upgradeRank = w.Get<W::StructureUpgradeRankRef>(c.rank);
            w.alliance->HandleUpgradeRankDone(done);
        } else {
            auto done = ferrox::New<Act::SpecializeStructureActivity>();
            done->structureId = S(c.structure);
            done->newStructure = w.Get<W::StructureRef>("vault");
            w.alliance->HandleSpecializationDone(done);
        }
    }
    // No event means that the listeners are not told of an upgrade that never happened. The checks
    // below make sure that no half-applied type or rank stays behind either.
    EXPECT_TRUE(log->done.empty());
    EXPECT_EQ(w.Str("str_1")->structureRef.Get(), w.Get<W::StructureRef>("wh").Get());
    EXPECT_EQ(U(w.Str("hq")->upgradeRanks->get_Item(0)->id), "hqLineA_1");
    EXPECT_EQ(w.alliance->GetBuiltSpecializedStructuresCount(w.Get<W::StructureRef>("vault").Get()),
              0);
}

TEST_F(BastionTest, DurableChecks) {
    AllianceWorld w;
    auto log = ferrox::New<UpgradeLog>();
    w.alliance->add_OnDurableFinished(System::Action<>::Create<&UpgradeLog::Finished>(log));
    w.alliance->SpecializeStructure(S("str_1"), S("vault"));
    // A second job starts beside the first, although CanStructureBeSpecialized would refuse it:
    // SpecializeStructure does not apply that refusal itself, so callers ask first. The two vaults
    // use up the 100 funds, and both jobs are due at 60 seconds.
    w.alliance->SpecializeStructure(S("str_2"), S("vault"));
    w.player.clock->AddSeconds(60);
    // Two jobs are due but the event is raised once: the client check only announces that
    // something has finished, and leaves the jobs in the list for CheckDurables.
    w.alliance->ClientCheckDurables();
    EXPECT_EQ(log->durableFinished, 1);
    EXPECT_EQ(w.A().durables->Count(), 2); // the client check changes nothing
    // Holding the old stack lets the test compare object identity: a different pointer afterwards
    // means that the cache was dropped and the stack built again, even where its contents are
    // equal.
    auto before = w.alliance->GetAllianceEffectsAll();
    w.alliance->CheckDurables();
    EXPECT_EQ(w.A().durables->Count(), 0);
    EXPECT_NE(w.alliance->GetAllianceEffectsAll().Get(), before.Get());
    // Nothing finished: nothing is removed, and the caches are still dropped.
    w.alliance->SpecializeStructure(S("str_3"), S("vault"));
    // Fetched anew, because the comparison above has already filled the cache with another stack.
    // The job for str_3 is not due, so it stays as the one durable.
    before = w.alliance->GetAllianceEffectsAll();
    w.alliance->CheckDurables();
    EXPECT_EQ(w.A().durables->Count(), 1);
    EXPECT_NE(w.alliance->GetAllianceEffectsAll().Get(), before.Get());
}

// Funds have no bound either way; past the 32-bit range they wrap as the server's integers do,
// where a plain sum would be undefined.
TEST_F(BastionTest, FundsWrapAtTheirRange) {
    AllianceWorld w;
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    // 100 + max passes the top by 100 and lands on min + 99. Taking 100 away then crosses back
    // below min and gives max.
    w.alliance->GainFunds(max);
    EXPECT_EQ(w.A().funds, std::numeric_limits<std::int32_t>::min() + 99);
    w.alliance->ConsumeFunds(100);
    EXPECT_EQ(w.A().funds, max);
    // Donate adds its second argument to the funds, so max + 1 becomes min. The next step takes
    // max from min, which wraps to 1.
    w.alliance->Donate(0, 1);
    EXPECT_EQ(w.A().funds, std::numeric_limits<std::int32_t>::min());
    w.alliance->ConsumeFunds(max);
    EXPECT_EQ(w.A().funds, 1);
    w.player.state->donatedToday = max;
    // A spend of 0 still stamps lastTimeDonated with the current time, so the next spend follows a
    // donation made at this same moment and adds to the count: max + 1 wraps to min.
    w.player.rules->SpendDonationSC(0);
    w.player.state->resources->set_Item(Model::Enums::Resource::Money, 5);
    w.player.rules->SpendDonationSC(1);
    EXPECT_EQ(w.player.state->donatedToday, std::numeric_limits<std::int32_t>::min());
}

// The donation rates pass through the effects engine, so a conversion cannot do without one. The
// error names the missing part and the funds keep their 100.
TEST_F(BastionTest, NoEffectsEngineIsAnErrorNotACrash) {
    AllianceWorld w;
    w.alliance->SetEffectRules(nullptr);
    EXPECT_EQ(MessageOf([&] { w.alliance->ConvertDonatedXP(10, false); }),
              "NullReferenceException: AllianceRules: no effect rules");
    EXPECT_EQ(w.A().funds, 100);
}

using Effects::EffectsStack;

// Writes each effect as id@rank with its ratio, in stack order and with repeats kept. The
// expectations therefore notice a reordered or merged stack, not only a wrong sum.
std::vector<std::pair<std::string, float>> Entries(const ferrox::Ref<EffectsStack>& stack) {
    std::vector<std::pair<std::string, float>> out;
    for (const auto& e : *stack->effects)
        out.emplace_back(U(e->eff->id) + "@" + std::to_string(e->rank), e->ratio);
    return out;
}

TEST_F(BastionTest, EffectStacksAndPropagation) {
    AllianceWorld w;
    using E = std::vector<std::pair<std::string, float>>;
    // The alliance-wide stack comes from the headquarters' two lines at rank 1, each effect at
    // full strength.
    const E all = {{"capUp@1", 1.0f}, {"allies@1", 1.0f}, {"donate@1", 1.0f}};
    EXPECT_EQ(Entries(w.alliance->GetAllianceEffectsAll()), all);
    // The headquarters gets its own effects twice, once as alliance-wide ones and once as its own
    // lines. That is why its soldier cap below grows by 2, where str_2 gains only 1.
    E hq = all;
    hq.insert(hq.end(), all.begin(), all.end());
    EXPECT_EQ(Entries(w.alliance->GetAllianceEffectsByStructure(w.Str("hq").Get())), hq);
    // A warehouse next to no upgraded structure: the alliance-wide effects only.
    EXPECT_EQ(Entries(w.alliance->GetAllianceEffectsByStructure(w.Str("str_2").Get())), all);
    // The vault has to be complete before it can contribute anything, hence the full start,
    // advance and check sequence.
    w.alliance->SpecializeStructure(S("str_1"), S("vault"));
    w.player.clock->AddSeconds(60);
    w.alliance->CheckDurables();
    // str_2 borders the vault: the first effect of its first line spills over, weakened.
    E spill = all;
    // Spill-over carries a tenth of the effect's strength: hpUp gives the vault 100 hit points and
    // its neighbour str_2 only 10, as the health caps below show.
    spill.push_back({"hpUp@1", 0.1f});
    EXPECT_EQ(Entries(w.alliance->GetAllianceEffectsByStructure(w.Str("str_2").Get())), spill);
    E vault = all;
    // Its own two lines, then the headquarters' spill-over (the headquarters is a neighbour).
    vault.insert(vault.end(),
                 {{"hpUp@1", 1.0f}, {"capUp@1", 1.0f}, {"capUp@1", 1.0f}, {"capUp@1", 0.1f}});
    EXPECT_EQ(Entries(w.alliance->GetAllianceEffectsByStructure(w.Str("str_1").Get())), vault);
    // Cached until invalidated.
    auto cached = w.alliance->GetAllianceEffectsByStructure(w.Str("str_1").Get());
    // The same object comes back, not an equal copy, so code that changes what feeds the stacks
    // must drop the cache or callers keep seeing the old one.
    EXPECT_EQ(w.alliance->GetAllianceEffectsByStructure(w.Str("str_1").Get()).Get(), cached.Get());
    w.alliance->InvalidateEffectsCache();
    EXPECT_NE(w.alliance->GetAllianceEffectsByStructure(w.Str("str_1").Get()).Get(), cached.Get());
    // Values through the effects engine: caps and hit points.
    EXPECT_EQ(w.alliance->GetEffectiveStructureSolidersCap(w.Str("str_2").Get()), 2 + 1);
    EXPECT_EQ(w.alliance->GetEffectiveStructureSolidersCap(w.Str("hq").Get()), 10 + 2);
    EXPECT_EQ(w.alliance->GetEffectiveStructureHealthCap(w.Str("str_2").Get()), 500 + 10);
    EXPECT_EQ(w.alliance->GetEffectiveStructureHealthCap(w.Str("str_1").Get()), 800 + 100);
    EXPECT_EQ(w.alliance->GetEffectiveMaxAllies(), 5); // cap 0 + 2, raised to the minimum 5
}

TEST_F(BastionTest, DonationsConvertThroughTheAllianceEffects) {
    AllianceWorld w("", R"(alliance_sc_to_xp="0.5" alliance_sc_to_funds="2")");
    // The headquarters' donation line adds 1 to each rate.
    EXPECT_EQ(w.alliance->ConvertDonatedXP(10, true), 15);
    EXPECT_EQ(w.alliance->ConvertDonatedFunds(10, true), 30);
    EXPECT_EQ(w.alliance->ConvertDonatedXP(0, true), 0);
    // Donate takes amounts that are already converted and adds them as they are: 15 to the XP and
    // 30 to the funds. Converting is the caller's step.
    w.alliance->Donate(15, 30);
    EXPECT_EQ(w.A().funds, 130);
    EXPECT_EQ(w.A().xp, 15);
    // Moves the clock away from the start, so that the stamp checked below must come from this
    // spend.
    w.player.clock->AddSeconds(90);
    w.player.rules->SpendDonationSC(0);
    EXPECT_EQ(w.player.state->lastTimeDonated, w.player.clock->now);
    // Spending takes 10 from the player's money and counts it as donated today; it does not touch
    // the alliance's funds, which Donate handles.
    w.player.rules->SpendDonationSC(10);
    EXPECT_EQ(w.player.state->donatedToday, 10);
    EXPECT_EQ(w.player.Res(Model::Enums::Resource::Money), 90);
    // The player's donation limit (less what he donated today) and facility income read the
    // assigned alliance.
    w.player.rules->AssignAlliance(w.alliance);
    EXPECT_EQ(w.player.rules->GetEffectiveDonationLimit(), 10000 - 10);
    EXPECT_EQ(U(w.alliance->GetAllianceId()), "abc");
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Alliances::Tests

namespace Vorn::Tarnwick::Game::Model::Alliances::Tests {
// UpgradeLog is in this file's unnamed namespace, so only code in this file can register it. This
// function stands outside that namespace so that the test setup elsewhere can call it before the
// tests create the class.
void RegisterBastionTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<UpgradeLog>(image, "Vorn.Tarnwick.Game.Model.Alliances.Tests");
}
} // namespace Vorn::Tarnwick::Game::Model::Alliances::Tests
