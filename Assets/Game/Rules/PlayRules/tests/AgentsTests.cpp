// The agent family: unlocking, buying, training, XP levels with their caps and notifications,
// XP sharing across the active team (with the guard that ends a chain repeating forever), stats
// and the sort by a stat.
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "RulesTestSupport.h"

#include <cmath>
#include <functional>
#include <map>

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

using Reference::Agents::AgentRef;

// Common agents reach XP level 5 at training level 1, 7 at 2 and 9 at 3 (nine training levels).
// Each XP level above 1 up to 6 needs 100 more XP, level 7 a million more. Agent "cheap" costs 30
// money, "gold" 5 HC and 50 money; the shares are agent talents of XPShared by training level.
std::string AgentRecords(int shareA = 0, int shareB = 0, int shareC = 0) {
    // The five fixed agents each stand for one unlock or price case: "cheap" has no unlock type,
    // "gold" needs player level 3, "owned" has the level -1, "boxed" comes from a mystery box and
    // "mission" is not in the shop. The tDelta lists give a stat bonus per training level, and
    // these add up: "cheap" has 5 offence at training level 1 and 5 + 3 = 8 at level 2.
    std::string records =
        R"(<r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentLevelRef" id="l1" xpLevel="1" xp="0"/>
    <r refClass="AgentLevelRef" id="l2" xpLevel="2" xp="100"/>
    <r refClass="AgentLevelRef" id="l3" xpLevel="3" xp="100"/>
    <r refClass="AgentLevelRef" id="l4" xpLevel="4" xp="100"/>
    <r refClass="AgentLevelRef" id="l5" xpLevel="5" xp="100"/>
    <r refClass="AgentLevelRef" id="l6" xpLevel="6" xp="100"/>
    <r refClass="AgentLevelRef" id="l7" xpLevel="7" xp="1000000"/>
    <r refClass="AgentRef" id="cheap" cost_MON="30" isInShop="true" rate_OFF="2" rate_DEF="1" tDelta_O="1:5,2:3" tDelta_D="1:4,2:2"/>
    <r refClass="AgentRef" id="gold" tDelta_O="1:0" tDelta_D="1:0" cost_HC="5" cost_MON="50" isInShop="true" unlockType="PlayerLevel" unlockValue="3"/>
    <r refClass="AgentRef" id="owned" tDelta_O="1:0" tDelta_D="1:0" unlockType="PlayerLevel" unlockValue="-1" isInShop="true"/>
    <r refClass="AgentRef" id="boxed" tDelta_O="1:0" tDelta_D="1:0" unlockType="MysteryBox" isInShop="true"/>
    <r refClass="AgentRef" id="mission" isInShop="false" tDelta_O="1:0" tDelta_D="1:0" unlockType="Mission" unlockValue="m9"/>
)";
    // Each share becomes a chain of three records linked by id: effect "esa", talent "tsa" that
    // names the effect, agent "sa" that names the talent. A share of 0 still builds the chain, so
    // the three agents exist in every World made from these records. The value is the same at
    // training levels 1 and 2.
    const int shares[] = {shareA, shareB, shareC};
    const char* names[] = {"sa", "sb", "sc"};
    for (int i = 0; i < 3; ++i) {
        const std::string n = names[i];
        const std::string value = std::to_string(shares[i]);
        records += "<r refClass=\"EffectRef\" id=\"e" + n +
                   "\" target=\"XPShared\" operation=\"DeltaFixed\" impact=\"Persistent\" "
                   "domainsIds=\"Agent\" stacked=\"true\" values=\"1:" +
                   value + ",2:" + value + "\"/><r refClass=\"AgentTalentRef\" id=\"t" + n +
                   "\" effectIds=\"e" + n +
                   "\" descriptionId=\"share\"/><r refClass=\"AgentRef\" id=\"" + n +
                   "\" isInShop=\"false\" talentIds=\"t" + n +
                   "\" tDelta_O=\"1:1\" tDelta_D=\"1:1\"/>";
    }
    return records;
}

// The fixture adds no state of its own. Tests build a World themselves, and the table tests build
// one per row, so a row cannot inherit agents, XP or resources from the row before.
class AgentsTest : public RulesTest {};

// Ownership and player level are varied separately. "owned" and "boxed" stay locked even at level
// 9 and open through ownership alone, while "gold" opens exactly at its level 3. "mission" counts
// as unlocked at level 1 without being owned.
TEST_F(AgentsTest, UnlockRules) {
    World w(AgentRecords());
    const struct {
        const char* agent;
        int playerLevel;
        bool own;
        bool unlocked;
    } cases[] = {
        {"gold", 2, false, false},   {"gold", 3, false, true},   {"owned", 9, false, false},
        {"owned", 1, true, true},    {"boxed", 9, false, false}, {"boxed", 1, true, true},
        {"mission", 1, false, true}, {"cheap", 1, false, true},
    };
    for (const auto& c : cases) {
        World fresh(AgentRecords());
        fresh.state->playerLevel = c.playerLevel;
        if (c.own)
            fresh.AddAgent(c.agent);
        EXPECT_EQ(fresh.rules->AgentIsUnlocked(fresh.Get<AgentRef>(c.agent).Get()), c.unlocked)
            << c.agent << " at level " << c.playerLevel;
    }
    // For purchase: in the shop and not bought, in reference order.
    w.AddAgent("cheap");
    // "cheap" drops out because it was just added, and "mission" and the three share agents
    // because they are not in the shop. The expected order is not that of the record text, which
    // has gold before owned and boxed. Being locked does not keep an agent off this list: "owned"
    // and "boxed" are on it.
    std::vector<std::string> ids;
    for (const auto& agent : w.rules->GetAgentsForPurchase())
        ids.push_back(U(agent->id));
    EXPECT_EQ(ids, (std::vector<std::string>{"boxed", "gold", "owned"}));
    ids.clear();
    for (const auto& agent : w.rules->GetUnlockedAgents())
        ids.push_back(U(agent->id));
    // This list is narrower than AgentIsUnlocked: "mission" passes that check but is not returned
    // here, nor is the already owned "cheap". Raising the player to level 3 below adds one agent,
    // "gold".
    EXPECT_EQ(ids, (std::vector<std::string>{}));
    w.state->playerLevel = 3;
    EXPECT_EQ(w.rules->GetUnlockedAgents().size(), 1u);
    // The count covers the whole reference data, five fixed agents and three share agents, whether
    // or not they are owned, unlocked or in the shop.
    EXPECT_EQ(w.rules->GetPossibleUniqueAgentsCount(), 8);
}

// Each refused row is one unit short in one currency, 49 of 50 money or 4 of 5 HC, and must leave
// both balances as they were, so nothing may be paid before both prices are checked. The last good
// row spends exactly 30 of 30. The -1 values mark fields that a refused row never reads.
TEST_F(AgentsTest, PurchasePaysHcBeforeMoneyAndAddsCopies) {
    const struct {
        const char* agent;
        int hc, money;
        bool bought;
        int hcAfter, moneyAfter, hcSpent, moneyEvent;
    } cases[] = {
        {"gold", 20, 100, true, 15, 100, 5, 50}, {"cheap", 20, 100, true, 20, 70, 0, 30},
        {"gold", 20, 49, false, 20, 49, -1, -1}, {"gold", 4, 100, false, 4, 100, -1, -1},
        {"cheap", 0, 30, true, 0, 0, 0, 30},
    };
    for (const auto& c : cases) {
        World w(AgentRecords());
        w.state->resources->set_Item(Resource::HC, c.hc);
        w.state->resources->set_Item(Resource::Money, c.money);
        std::vector<std::pair<std::string, int>> spent;
        std::vector<int> purchased;
        auto log = w.log;
        w.rules->add_OnAgentPurchased(PlayRulesTypes::AgentPurchasedHandler::Bind(
            log, [](EventLog* l, ferrox::Ref<AgentState> agent, std::int32_t money) {
                l->calls.push_back("purchased:" + U(agent->agentRef->id));
                l->ints.push_back(money);
            }));
        // Clearing after the setup leaves just what the purchase itself logs, which lets a refused
        // row expect an empty log.
        w.log->calls.clear();
        w.log->ints.clear();
        // The next free passport is read before the purchase, because buying hands out this number
        // and then moves the counter on by one.
        const int passport = w.state->lastPassportIndex;
        EXPECT_EQ(w.rules->PurchaseAgent(S(c.agent)), c.bought) << c.agent;
        EXPECT_EQ(w.Res(Resource::HC), c.hcAfter) << c.agent;
        EXPECT_EQ(w.Res(Resource::Money), c.moneyAfter) << c.agent;
        if (!c.bought) {
            EXPECT_TRUE(w.log->calls.empty());
            EXPECT_EQ(w.state->agents->Count(), 0);
            continue;
        }
        auto agent = w.rules->GetAgentState(S(c.agent));
        ASSERT_TRUE(agent);
        EXPECT_EQ(agent->passport, passport);
        EXPECT_EQ(w.state->lastPassportIndex, passport + 1);
        // The HC event is expected even when the price has no HC: "cheap" raises it once with the
        // amount 0.
        EXPECT_EQ(w.log->Count("hcspent:" + std::string(c.agent)), 1);
        EXPECT_EQ(w.log->Count("purchased:" + std::string(c.agent)), 1);
        // The last two payloads: the HC spent event, then the purchase with its money price.
        ASSERT_GE(w.log->ints.size(), 2u);
        // The order matters as well as the values: for "gold" the log must end in 5, then 50.
        // Comparing only the tail leaves room for other numbers logged earlier in the purchase.
        EXPECT_EQ(std::vector<int>(w.log->ints.end() - 2, w.log->ints.end()),
                  (std::vector<int>{c.hcSpent, c.moneyEvent}));
    }
    // A second purchase adds a copy at training level 1 to the owned agent.
    World w(AgentRecords());
    w.state->resources->set_Item(Resource::Money, 1000);
    ASSERT_TRUE(w.rules->PurchaseAgent(S("cheap")));
    auto agent = w.rules->GetAgentState(S("cheap"));
    // Moving the first copy to training level 2 makes the two copies distinguishable, so the list
    // must become 2, 1 and the new copy must land at the end.
    agent->trainingLevels->set_Item(0, 2);
    ASSERT_TRUE(w.rules->PurchaseAgent(S("cheap")));
    // Copies live in the agent's list of training levels, not as further agents, so the agent
    // count stays 1 while the owned count is 2.
    EXPECT_EQ(w.state->agents->Count(), 1);
    EXPECT_EQ(w.rules->GetOwnedAgentCount(agent->agentRef.Get()), 2);
    EXPECT_EQ(agent->trainingLevels->get_Item(1), 1);
    // An unknown id is refused before anything changes.
    EXPECT_EQ(MessageOf([&] { w.rules->PurchaseAgent(S("ghost")); }),
              "RuntimeException: PlayRules.PurchaseAgent: no agent 'ghost'");
    EXPECT_EQ(w.state->agents->Count(), 1);
}

// Two purchases are needed because training uses up a pair of copies. The merge reports both
// sides: one "cheap" lost, and one "cheap_up" gained with the source "FUSION".
TEST_F(AgentsTest, AnalyticsOfBuyingAndTraining) {
    World w(AgentRecords());
    w.rules->EnableAnalytics(true);
    w.rules->add_OnGameItemLost(PlayRulesTypes::ItemInfoHandler::Bind(
        w.log, [](EventLog* l, ferrox::Ref<Enums::AnalyticItemInfo> item) {
            l->calls.push_back("lost:" + U(item->itemName) + ":" + U(item->itemCategory));
        }));
    ASSERT_TRUE(w.rules->PurchaseAgent(S("cheap")));
    ASSERT_TRUE(w.rules->PurchaseAgent(S("cheap")));
    // The records of the two purchases are dropped here so that the upgrade is the single item
    // left. The lost handler writes to `calls`, which is not cleared, so its count of 1 also shows
    // that buying reports no lost agent.
    w.log->items.clear();
    auto agent = w.rules->GetAgentState(S("cheap"));
    w.rules->TrainAgent(agent->passport, 1);
    EXPECT_EQ(w.log->Count("lost:cheap:AGENT"), 1);
    ASSERT_EQ(w.log->items.size(), 1u);
    EXPECT_EQ(U(w.log->items[0]->itemName), "cheap_up");
    EXPECT_EQ(U(w.log->items[0]->itemCategory), "AGENT");
    EXPECT_EQ(U(w.log->items[0]->source), "FUSION");
}

// Copies the list into a vector in its stored order, one entry per owned copy, so a failed
// comparison shows both lists and a wrong position counts as a failure.
std::vector<int> Levels(const ferrox::Ref<AgentState>& agent) {
    std::vector<int> levels;
    for (int level : *agent->trainingLevels)
        levels.push_back(level);
    return levels;
}

// The first copy at the level is raised in place and the second is removed. With 2, 1, 2, 1
// trained at 2, the first entry becomes 3 and the third goes, leaving 3, 1, 1. Fewer than two
// copies at the level change nothing and raise no event. In these rows a second state event comes
// exactly where the agent's highest training level rises.
TEST_F(AgentsTest, TrainingMergesTwoCopiesAtOneLevel) {
    const struct {
        std::vector<int> before;
        int level;
        std::vector<int> after;
        int events;
    } cases[] = {
        {{1}, 1, {1}, 0},
        {{1, 2}, 1, {1, 2}, 0},
        {{1, 1}, 1, {2}, 2},
        {{2, 1, 1}, 1, {2, 2}, 1},
        {{2, 1, 2, 1}, 2, {3, 1, 1}, 2},
        // At the highest training level the second copy still goes.
        {{9, 9}, 9, {9}, 1},
    };
    for (const auto& c : cases) {
        World w(AgentRecords());
        auto agent = w.AddAgent("cheap");
        // AddAgent already gives the agent a copy, which would otherwise be an extra entry in
        // front of the row's list.
        agent->trainingLevels->Clear();
        for (int level : c.before)
            agent->trainingLevels->Add(level);
        // The setup may have logged state events too, so the row compares the difference and not
        // the total.
        const int before = w.log->Count("state");
        w.rules->TrainAgent(agent->passport, c.level);
        EXPECT_EQ(Levels(agent), c.after);
        EXPECT_EQ(w.log->Count("state") - before, c.events);
    }
}

// The state keeps its own copy of the leader's id and training level, which would go stale if
// training changed just the agent. The agent in seat 0 is the leader; its two copies at level 1
// merge into one at 2, and the stored level must follow.
TEST_F(AgentsTest, TrainingTheLeaderUpdatesTheStoredLeader) {
    World w(AgentRecords());
    auto agent = w.AddAgent("cheap");
    agent->trainingLevels->Add(1);
    w.Seat(0, agent->passport);
    w.rules->TrainAgent(agent->passport, 1);
    EXPECT_EQ(U(w.state->teamLeaderRefId), "cheap");
    EXPECT_EQ(w.state->teamLeaderTrainingLevel, 2);
}

// "cheap" ends up with the levels 2, 1, 1, 2, 3, 3. The pairs at 1 and 2 are returned in ascending
// order, although a 2 comes first in the list; the pair at 3 and the pair of "gold" at 9 are not
// returned.
TEST_F(AgentsTest, PairsToTrain) {
    World w(AgentRecords());
    auto a = w.AddAgent("cheap", 2);
    for (int level : {1, 1, 2, 3, 3})
        a->trainingLevels->Add(level);
    auto b = w.AddAgent("gold", 9);
    b->trainingLevels->Add(9);
    auto pairs = w.rules->GetAgentsToTrain();
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].trainingLevel, 1);
    EXPECT_EQ(pairs[1].trainingLevel, 2);
    EXPECT_EQ(U(pairs[1].agentRef->id), "cheap");
    EXPECT_EQ(w.rules->GetAgentsToTrainCount(), 2);
}

// XP is kept as a running total, so level 5 begins past 400, and a level is gained only when the
// total is above its requirement, not equal to it. A grant of 350 passes 100, 200 and 300 and
// stops at level 4. At training level 1 the cap is level 5, and 9999 is cut to that level's 400;
// training level 2 lifts the cap to 7, so 400 + 150 = 550 passes 500 and gives level 6.
TEST_F(AgentsTest, XpLevelsCapsAndTheOneNotification) {
    const struct {
        int trainingLevel, xpLevel, xp, grant;
        int levelAfter, xpAfter, levelUps;
    } cases[] = {
        {1, 1, 0, 100, 1, 100, 0},  // exactly the requirement: no level
        {1, 1, 0, 101, 2, 101, 1},  // one more point
        {1, 1, 0, 350, 4, 350, 3},  // three levels in one grant
        {1, 1, 0, 9999, 5, 400, 4}, // the cap drops the surplus
        {1, 5, 400, 50, 5, 400, 0}, // at the cap nothing is gained
        {2, 5, 400, 150, 6, 550, 1},
    };
    for (const auto& c : cases) {
        World w(AgentRecords());
        auto agent = w.AddAgent("cheap", c.trainingLevel, c.xpLevel);
        agent->xp = c.xp;
        std::int32_t levelUps = 0;
        w.rules->add_OnAgentLevelup(PlayRulesTypes::AgentHandler::Bind(
            w.log, [](EventLog* l, ferrox::Ref<AgentState>) { l->calls.push_back("agentup"); }));
        w.rules->GrantAgentXP(agent->passport, c.grant);
        levelUps = w.log->Count("agentup");
        EXPECT_EQ(agent->xpLevel, c.levelAfter) << c.grant;
        EXPECT_EQ(agent->xp, c.xpAfter) << c.grant;
        EXPECT_EQ(levelUps, c.levelUps) << c.grant;
        // The event is raised once per level, but the levels of one grant share a single
        // notification: 350 XP gives three events and one entry here.
        EXPECT_EQ(w.state->pendingNotifications->Count(), c.levelUps > 0 ? 1 : 0) << c.grant;
        if (c.levelUps == 0)
            continue;
        // The list holds notifications of different kinds, so the cast also checks the kind; the
        // assertion stops the test before a null result is used.
        auto* note = dynamic_cast<State::Notifications::AgentLevelUpNotification*>(
            w.state->pendingNotifications->get_Item(0).Get());
        ASSERT_TRUE(note);
        EXPECT_EQ(note->newAgentLevel, c.levelAfter);
        EXPECT_EQ(note->agentId, agent->passport);
        // rate_OFF 2 and rate_DEF 1 per level gained.
        EXPECT_EQ(note->offenseDelta, 2 * c.levelUps);
        EXPECT_EQ(note->defenseDelta, c.levelUps);
        // Training bonuses add up over the levels reached, 5 at level 1 and 5 + 3 at level 2. The
        // old offence is taken before the grant: the last row starts at XP level 5, so it is 2 * 4
        // + 8 = 16.
        const int deltasO = c.trainingLevel == 1 ? 5 : 8;
        EXPECT_EQ(note->offenseOld, 2 * (c.xpLevel - 1) + deltasO);
    }
}

// A stat is the rate times the XP levels above 1, plus the training bonuses up to the given level.
// The arguments are the training level, then the XP level, so 2, 3 gives an offence of 4 + 5 + 3 =
// 12.
TEST_F(AgentsTest, StatsAndSortByStat) {
    World w(AgentRecords());
    auto cheap = w.rules->GetAgentStats(w.Get<AgentRef>("cheap").Get(), 2, 3);
    EXPECT_EQ(cheap->get_Item(CoreStat::Offense), 2 * 2 + 5 + 3);
    EXPECT_EQ(cheap->get_Item(CoreStat::Defense), 1 * 2 + 4 + 2);
    // The maximum uses the XP cap of the given training level: level 5 at training level 1, so
    // four gained levels at rate 2 plus 5 make 13.
    auto max = PlayRules::GetAgentMaxStats(w.Get<AgentRef>("cheap").Get(), 1);
    EXPECT_EQ(max->get_Item(CoreStat::Offense), 2 * 4 + 5);
    w.AddAgent("cheap", 1, 3); // offence 9, defence 6
    w.AddAgent("sa", 1, 1);    // 1, 1
    w.AddAgent("gold", 1, 1);  // 0, 0
    std::vector<std::string> order;
    // The sort is ascending, the weakest agent first, and the agents were added in the opposite
    // order so that an unsorted list would fail.
    for (const auto& agent : w.rules->GetAgentsSortedByStat(CoreStat::Offense))
        order.push_back(U(agent->agentRef->id));
    EXPECT_EQ(order, (std::vector<std::string>{"gold", "sa", "cheap"}));
    // No agent has initial stats of its own, by reference or by state.
    EXPECT_EQ(PlayRules::GetAgentInitialStats(w.Get<AgentRef>("cheap").Get())->get_Count(), 0);
    EXPECT_EQ(PlayRules::GetAgentInitialStats(w.rules->GetAgentState(S("sa")).Get())->get_Count(),
              0);
    // An agent whose reference is missing is refused, by reference and by state.
    EXPECT_EQ(MessageOf([&] { w.rules->GetAgentStats(nullptr, 1, 1); }),
              "NullReferenceException: PlayRules: no agent reference");
    // The agent without a reference is made last, so the sort above never meets it.
    auto orphan = w.AddAgent("cheap", 1, 1);
    orphan->agentRef = nullptr;
    EXPECT_EQ(MessageOf([&] { w.rules->GetAgentStats(orphan.Get()); }),
              "NullReferenceException: PlayRules: no agent reference");
}

// The XP each agent would receive, by the plain recursion without the guard (for runs that end).
void ReferenceShare(std::map<int, long>& received, const std::map<int, int>& percent,
                    const std::vector<int>& team, int agent, int amount, long& calls) {
    ++calls;
    // The full amount is booked before the share is worked out, so sharing takes nothing away from
    // the giver.
    received[agent] += amount;
    // Halves away from zero, in single precision.
    const int share = static_cast<int>(
        std::lround(static_cast<float>(amount) * static_cast<float>(percent.at(agent)) / 100.0f));
    // This is the sole way out of the recursion. Below 50 percent a share of 1 rounds to 0 and the
    // chain dies out, but at 50 percent 0.5 rounds back to 1 and two agents would pass it to each
    // other without end.
    if (share < 1)
        return;
    // Every other agent receives the whole share; it is not divided among them. With 100 XP at 10
    // percent, two teammates get 10 each.
    for (int other : team)
        if (other != agent)
            ReferenceShare(received, percent, team, other, share, calls);
}

// Every percentage here is below 50, so the plain recursion ends and can serve as the expected
// result. The guard in the rules must not cut off such a chain. The row with 0 for the first agent
// checks that its teammates' own shares do not start without XP reaching them.
TEST_F(AgentsTest, SharingMatchesThePlainRecursionOnRunsThatEnd) {
    const struct {
        int a, b, c, grant;
    } cases[] = {
        {10, 0, 0, 100}, {30, 45, 10, 1000}, {45, 45, 45, 500}, {0, 30, 20, 77}, {49, 10, 0, 10000},
    };
    for (const auto& c : cases) {
        World w(AgentRecords(c.a, c.b, c.c));
        // High caps so that no agent stops gaining: XP simply accumulates.
        for (const char* id : {"sa", "sb", "sc"})
            w.Get<AgentRef>(id)->rarityRef->trainingLevelsCaps->set_Item(0, 99);
        std::vector<ferrox::Ref<AgentState>> agents = {w.AddAgent("sa"), w.AddAgent("sb"),
                                                       w.AddAgent("sc")};
        for (int i = 0; i < 3; ++i)
            w.Seat(i, agents[i]->passport);
        // The keys are the positions in `agents`, the same numbers used as seats, so agent 0 is
        // both the start of the recursion and the receiver of the real grant.
        std::map<int, int> percent{{0, c.a}, {1, c.b}, {2, c.c}};
        std::map<int, long> received;
        long calls = 0;
        ReferenceShare(received, percent, {0, 1, 2}, 0, c.grant, calls);
        w.rules->GrantAgentXP(agents[0]->passport, c.grant);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(agents[i]->xp, received[i])
                << c.a << "/" << c.b << "/" << c.c << " agent " << i;
    }
}

// At these percentages a passed amount need not shrink, so the expected values are written out by
// hand instead of coming from ReferenceShare. In the last row the second agent shares 0 percent,
// so that chain ends by itself after one step.
TEST_F(AgentsTest, SharingAtHalfOrMoreEnds) {
    const struct {
        int a, b, grant;
        int xpA, xpB;
    } cases[] = {
        // 50 %: A passes 1 to B, B passes 1 back, A would pass 1 again: that branch stops.
        {50, 50, 2, 3, 1},
        // 100 %: A passes 5, B passes 5 back, A would pass 5 again.
        {100, 100, 5, 10, 5},
        {100, 0, 7, 7, 7},
    };
    for (const auto& c : cases) {
        World w(AgentRecords(c.a, c.b, 0));
        for (const char* id : {"sa", "sb"})
            w.Get<AgentRef>(id)->rarityRef->trainingLevelsCaps->set_Item(0, 99);
        auto a = w.AddAgent("sa");
        auto b = w.AddAgent("sb");
        w.Seat(0, a->passport);
        w.Seat(1, b->passport);
        w.rules->GrantAgentXP(a->passport, c.grant);
        EXPECT_EQ(a->xp, c.xpA) << c.a << "/" << c.b;
        EXPECT_EQ(b->xp, c.xpB) << c.a << "/" << c.b;
    }
}

// The share is taken from the granted amount, not from what the giver could keep. The first agent
// is at its cap of level 5 and gains nothing, yet 40 percent of 10 still brings its teammate 4.
TEST_F(AgentsTest, CappedAgentStillShares) {
    World w(AgentRecords(40, 0, 0));
    auto a = w.AddAgent("sa", 1, 5);
    auto b = w.AddAgent("sb");
    w.Seat(0, a->passport);
    w.Seat(1, b->passport);
    w.rules->GrantAgentXP(a->passport, 10);
    EXPECT_EQ(a->xp, 0);
    EXPECT_EQ(b->xp, 4);
    // An unknown passport does nothing.
    w.rules->GrantAgentXP(999, 10);
}

// A player's grant passes to the active team: the agent in the XP slot (slot 1, the first
// GainXP slot) takes the whole amount, every other agent its effective XP gain in percent,
// rounded half away from zero, and nothing when that rounds below 1.
TEST_F(AgentsTest, PlayerGrantsReachTheXpSlotWholeAndTheOthersByTheirGain) {
    // The gain of 30 percent comes from a talent effect, as the shares do, but with the target
    // XPGained. In the rows below, 5 XP gives 1.5, rounded to 2, and 1 XP gives 0.3, which is
    // dropped. In the XP slot the gain is not applied, so the agent takes 100, not 30 or 130.
    const std::string gainer =
        R"(<r refClass="EffectRef" id="gain30" target="XPGained" operation="DeltaFixed" impact="Persistent" domainsIds="Agent" stacked="true" values="1:30"/>
    <r refClass="AgentTalentRef" id="tgain" effectIds="gain30" descriptionId="gain"/>
    <r refClass="AgentRef" id="gainer" isInShop="false" talentIds="tgain" tDelta_O="1:1" tDelta_D="1:1"/>)";
    const struct {
        bool gainerInXpSlot;
        int grant;
        int xpPlain, xpGainer;
    } cases[] = {
        {false, 100, 100, 30},
        {false, 5, 5, 2},
        {false, 1, 1, 0},
        {true, 100, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.grant) + (c.gainerInXpSlot ? " gainer first" : ""));
        // The default records give "sa" a share of 0 percent, so no XP shared between the agents
        // mixes into the amounts.
        World w(AgentRecords() + gainer);
        w.Get<AgentRef>("sa")->rarityRef->trainingLevelsCaps->set_Item(0, 99);
        auto plain = w.AddAgent("sa");
        auto gaining = w.AddAgent("gainer");
        // Seat index 0 is the XP slot, so the two agents simply swap seats. In the swapped row
        // "sa" has no gain effect and receives 0 from the same grant.
        w.Seat(c.gainerInXpSlot ? 1 : 0, plain->passport);
        w.Seat(c.gainerInXpSlot ? 0 : 1, gaining->passport);
        w.rules->GrantXpToAgentInActiveTeam(c.grant);
        EXPECT_EQ(plain->xp, c.xpPlain);
        EXPECT_EQ(gaining->xp, c.xpGainer);
    }
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
