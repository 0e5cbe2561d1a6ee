// Incapacitation, healing and evolution of agents.
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

using Reference::Agents::AgentRef;

// Common agents (recombinator "rc") and one rare agent; nine training levels.
const char* kEvolution =
    R"(<r refClass="AgentRarityRef" id="common" rarity="Common" recombinatorId="rc" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentRarityRef" id="rare" rarity="Rare" t1_cap="5"/>
    <r refClass="RecombinatorRef" id="rc" rarity="Common"/>
    <r refClass="AgentRef" id="hero" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="d1" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="d2" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="shiny" rarity="Rare" tDelta_O="1:1" tDelta_D="1:1"/>)";

// Drives incapacitation, healing and evolution through the rules object of a small world and reads
// the results back from its state. A fixture world supplies a 300 s incapacitation and a healing
// price of 2 per second, and its helpers build agents from lists of copy levels and read those
// lists back. The wound tests move the clock by hand, so an incapacitation can be past its end and
// still be in the state. The evolution tests first check which copies qualify as donors, then
// spend them and compare what is left of each agent.
struct EvolutionWorld : World {
    EvolutionWorld()
        : World(kEvolution, R"(incapacitationDuration="300" agentHealingPriceSC="2")") {}
    // Copy 0 gets its level from AddAgent and the others are appended in order, so {2, 1, 1} is an
    // agent of level 2 with two spare copies at level 1. The list must hold at least one level,
    // because the first is read without a check.
    ferrox::Ref<AgentState> With(const char* id, std::vector<int> levels) {
        auto agent = AddAgent(id, levels[0]);
        for (std::size_t i = 1; i < levels.size(); ++i)
            agent->trainingLevels->Add(levels[i]);
        return agent;
    }
    std::vector<int> Levels(const ferrox::Ref<AgentState>& agent) {
        std::vector<int> levels;
        for (int level : *agent->trainingLevels)
            levels.push_back(level);
        return levels;
    }
    // Counts by dynamic type, since durables of several kinds share one collection. A second
    // incapacitation for the same agent would show up here as 2.
    int Incapacitations() {
        int count = 0;
        for (const auto& durable : *state->durables)
            count +=
                dynamic_cast<State::Activities::IncapacitationActivity*>(durable.Get()) ? 1 : 0;
        return count;
    }
};

class EvolutionTest : public RulesTest {};

TEST_F(EvolutionTest, HealingPriceIsTheRemainingSecondsTimesThePrice) {
    EvolutionWorld w;
    auto agent = w.AddAgent("hero");
    w.rules->IncapacitateAgent(agent);
    EXPECT_TRUE(w.rules->IsAgentIncapacitated(agent.Get()));
    const struct {
        int elapsed, remaining, money;
    } cases[] = {// An effective cost is at least 1.
                 {0, 300, 600},
                 {210, 90, 180},
                 {300, 0, 1},
                 {400, 0, 1}};
    for (const auto& c : cases) {
        // The clock is set back to the start for each case, so the elapsed times are all measured
        // from the one wound and do not add up. After 210 s, 90 s remain and cost 90 x 2 = 180;
        // with 0 s left the product is 0 and the price is raised to 1.
        w.clock->now = At(2026, 3, 1, 12, 0, 0);
        w.clock->AddSeconds(c.elapsed);
        EXPECT_EQ(w.rules->GetIncapacitationActivityRemainingSeconds(agent.Get()), c.remaining);
        EXPECT_EQ(w.rules->GetHealingResourcesRequired(agent.Get())->get_Item(Resource::Money),
                  c.money);
    }
    // Finished but not yet handled: still incapacitated.
    EXPECT_TRUE(w.rules->IsAgentIncapacitated(agent.Get()));
}

TEST_F(EvolutionTest, PaidHealEndsTheIncapacitationEvenAfterASecondWound) {
    EvolutionWorld w;
    auto agent = w.AddAgent("hero");
    // The seat is what the two leader checks below depend on: they follow the agent in slot 0.
    w.Seat(0, agent->passport);
    int wounded = 0;
    w.rules->add_OnAgentWounded(PlayRulesTypes::AgentHandler::Bind(
        w.log, [](EventLog* l, ferrox::Ref<AgentState>) { l->calls.push_back("wounded"); }));
    w.rules->IncapacitateAgent(agent);
    w.clock->AddSeconds(210);
    // The second wound comes while the first is running. It neither raises the event again nor
    // restarts the 300 s: the price below is still for the 90 s left (180), where a restart would
    // make it 600.
    w.rules->IncapacitateAgent(agent);
    wounded = w.log->Count("wounded");
    EXPECT_EQ(wounded, 1);
    EXPECT_EQ(w.Incapacitations(), 1);
    EXPECT_TRUE(w.rules->IsActiveLeaderIncapacitated());
    EXPECT_FALSE(w.rules->PurchaseAgentHeal(agent->passport)); // Money 100 < 180
    EXPECT_EQ(w.Incapacitations(), 1);
    w.state->resources->set_Item(Resource::Money, 200);
    // Taken after the failed purchase and the direct change to the resources, so that only the
    // state changes raised by the successful heal count towards the two expected at least.
    const int before = w.log->Count("state");
    EXPECT_TRUE(w.rules->PurchaseAgentHeal(agent->passport));
    EXPECT_EQ(w.Res(Resource::Money), 20);
    EXPECT_EQ(w.Incapacitations(), 0);
    EXPECT_FALSE(w.rules->IsAgentIncapacitated(agent.Get()));
    EXPECT_FALSE(w.rules->IsActiveLeaderIncapacitated());
    EXPECT_GE(w.log->Count("state"), before + 2);
    // Once it ended, a new wound counts again.
    w.rules->IncapacitateAgent(agent);
    // Unlike the wound at 210 s, this one adds an incapacitation, because the paid heal removed
    // the earlier one.
    EXPECT_EQ(w.Incapacitations(), 1);
    // Healing an agent without an incapacitation running changes nothing.
    w.clock->AddSeconds(1000);
    // The 1000 s are well past the 300 s, but CheckDurables has not been called, so the
    // incapacitation is still stored. HealAgent leaves it there, and the count stays at 1.
    w.rules->HealAgent(agent->passport);
    EXPECT_EQ(w.Incapacitations(), 1);
}

TEST_F(EvolutionTest, CandidatesForEvolution) {
    const struct {
        std::vector<int> d1, d2;
        int level;
        bool can;
    } cases[] = {
        {{1, 1}, {}, 1, false}, // one suitable copy: copy 0 is never used
        {{2, 1, 1}, {}, 1, true}, {{1, 1, 1}, {}, 1, true}, {{2, 1}, {2, 1}, 1, true},
        {{2, 1}, {}, 1, false},   {{1}, {1}, 1, false},
    };
    for (const auto& c : cases) {
        EvolutionWorld w;
        auto hero = w.AddAgent("hero");
        w.With("d1", c.d1);
        if (!c.d2.empty())
            w.With("d2", c.d2);
        // A rare agent with two spare copies at the right level. If rarity were ignored, it would
        // turn each false case into a true one.
        w.With("shiny", {1, 1, 1});
        EXPECT_EQ(w.rules->CheckAgentForEvolve(hero.Get(), c.level), c.can);
    }
    EvolutionWorld w;
    auto hero = w.AddAgent("hero", 9);
    w.With("d1", {2, 1, 1});
    // The same donor levels passed in the table above, so it is the hero's own level of 9 that
    // makes the answer false for level 1.
    EXPECT_FALSE(w.rules->CheckAgentForEvolve(hero.Get(), 1));
    // The excluded copies already picked count against the agent.
    auto d1 = w.Get<AgentRef>("d1");
    // d1 has two spare copies at level 1. With one already picked it is still offered; with both
    // picked, none is left and the list is empty.
    EXPECT_EQ(w.rules->GetAgentsToUseForEvolve(w.Get<AgentRef>("hero").Get(), {d1}, 1).size(), 1u);
    EXPECT_EQ(w.rules->GetAgentsToUseForEvolve(w.Get<AgentRef>("hero").Get(), {d1, d1}, 1).size(),
              0u);
}

TEST_F(EvolutionTest, EvolutionConsumesTheRecombinatorAndTwoCopies) {
    EvolutionWorld w;
    auto rc = w.Get<Reference::Items::ItemRef>("rc");
    w.state->inventory->set_Item(rc, 2);
    auto hero = w.With("hero", {1, 1});
    auto d1 = w.With("d1", {1, 2});
    auto d2 = w.With("d2", {3, 1});
    EXPECT_TRUE(w.rules->HaveRecombinator(hero->agentRef.Get()));
    w.rules->EvolveAgent(hero->passport, 1, d1->passport, d2->passport);
    // One copy at the given level is raised, not all of them: {1, 1} becomes {2, 1}.
    EXPECT_EQ(w.Levels(hero), (std::vector<int>{2, 1}));
    // The first donor's copy 0 was at the level: its own level is now its next copy's.
    EXPECT_EQ(w.Levels(d1), (std::vector<int>{2}));
    // Here copy 0 is at level 3, so the copy spent is the spare one at level 1.
    EXPECT_EQ(w.Levels(d2), (std::vector<int>{3}));
    EXPECT_EQ(w.rules->GetInventoryItemCount(rc.Get()), 1);
    // Both donors the same agent; at the highest training level nothing is raised.
    auto top = w.With("shiny", {9, 9});
    d2->trainingLevels->Add(9);
    d2->trainingLevels->Add(9);
    // d2 is now {3, 9, 9} and gives both donors, so each pick has to take a different copy. The
    // donors are spent even though the top agent cannot rise above 9.
    w.rules->EvolveAgent(top->passport, 9, d2->passport, d2->passport);
    EXPECT_EQ(w.Levels(top), (std::vector<int>{9, 9}));
    EXPECT_EQ(w.Levels(d2), (std::vector<int>{3}));
    // No recombinator held: the evolution goes on all the same.
    w.state->inventory->set_Item(rc, 0);
    w.rules->EvolveAgent(hero->passport, 1, d1->passport, d1->passport);
    // The hero was {2, 1}, so the copy raised is the one found at level 1, not simply copy 0.
    EXPECT_EQ(w.Levels(hero), (std::vector<int>{2, 2}));
    EXPECT_EQ(w.rules->GetInventoryItemCount(rc.Get()), 0);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
