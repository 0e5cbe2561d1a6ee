// The PvP opponent search on the order host (one rating range around the requester's, real
// players from the matchmaker topped up with "##robot_" bots, never loading a bot's state, the
// tutorial's forced count and bots-only exclusions) and the team set-up orders, which change
// nothing.
#include "ServerOrdersTestSupport.h"

#include "DirectiveTestSupport.h"
#include "Game/Model/Orders/Pvp/PvpOrders.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/MissionRecords.h"

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Model::Orders;
using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::Parameters;
using Model::Terms::ValidationResult;
namespace Ex = Model::Tutorial::Exclusions;
namespace Pvp = Model::State::Pvp;

// Five ordinary bots, and two marked isTutorialOnly whose ids begin with "t", which lets a test
// recognise them by id. "spy" and "cls" are also what the scripted matchmaker gives to its
// players.
const char* kBots = R"(<r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5"/>
    <r refClass="AgentRef" id="spy" rate_OFF="2" rate_DEF="1" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="PlayerClassRef" id="cls"/>
    <r refClass="LocationRef" id="loc"/>
    <r refClass="BotGameRef" id="b0" playerId="p0" rank="0" influence="1" agentIds="spy:1"/>
    <r refClass="BotGameRef" id="b1" playerId="p1" rank="0" influence="2" agentIds="spy:1"/>
    <r refClass="BotGameRef" id="b2" playerId="p2" rank="0" influence="3" agentIds="spy:1"/>
    <r refClass="BotGameRef" id="b3" playerId="p3" rank="0" influence="4" agentIds="spy:1"/>
    <r refClass="BotGameRef" id="b4" playerId="p4" rank="0" influence="5" agentIds="spy:1"/>
    <r refClass="BotGameRef" id="t1" playerId="t1" rank="0" isTutorialOnly="true" agentIds="spy:1"/>
    <r refClass="BotGameRef" id="t2" playerId="t2" rank="0" isTutorialOnly="true" agentIds="spy:1"/>)";

// The scripted matchmaker: players with ratings; answers those inside the attempt's range, at
// most its count, and records the attempt.
struct Matchmaker {
    // Id and rating of each player. Static, so a test fills it before the run and the fixture
    // empties it afterwards.
    static inline std::vector<std::pair<std::string, std::int32_t>> players;
    // A count of -1 means that no attempt has been recorded since the PvpHost was built.
    static inline std::int32_t minScore = 0, maxScore = 0, count = -1, attempts = 0;
};

// One requester with his own host. The store is declared before the host, which takes its address,
// and is therefore destroyed after it.
struct PvpHost {
    // The allowed difference of 150 and the rating of 1000 set below give the search range 850 to
    // 1150.
    World requester{kBots, R"(maxPvpInfDifference="150" team_presets_count="1")"};
    Model::State::Testing::MemoryDynamicsStore store;
    Host::OrderHost host{&store};
    PvpHost() {
        requester.state->matchmakingRating = 1000;
        host.SetReference(requester.reference.Get());
        host.SetRequester("me", requester.rules);
        // These are static and would otherwise still show what an earlier PvpHost recorded.
        Matchmaker::attempts = 0;
        Matchmaker::count = -1;
        host.SetProcessor(ferrox::ClassOf<::MatchmakerManifest>(), [](Host::OrderHost& h,
                                                                      Parameters& p,
                                                                      DynamicProcessorContext& c) {
            using Attempt = MatchmakingSearchAttempt;
            auto list =
                p.getAs<ferrox::Ref<Plexa::Collections::Generic::LinqList<ferrox::Ref<Attempt>>>>(
                    S("attempts"));
            Matchmaker::attempts = list->Count();
            // Only the first attempt is answered; the number of attempts is recorded above so that
            // a test can prove there was just one.
            auto attempt = list->get_Item(0);
            Matchmaker::minScore = attempt->minScore;
            Matchmaker::maxScore = attempt->maxScore;
            Matchmaker::count = attempt->count;
            auto found = PvpTypes::OpponentStates::Element::New();
            for (const auto& [id, rating] : Matchmaker::players) {
                // Both ends of the range are included: for 850 to 1150 a rating of 850 passes and
                // 849 does not. Matches keep the order of `players`, and a count of 0 lets nobody
                // in.
                if (rating < attempt->minScore || rating > attempt->maxScore ||
                    found->Count() >= attempt->count)
                    continue;
                auto state = ferrox::New<Pvp::PvpOpponentState>();
                state->playerId = S(id.c_str());
                state->nickname = S(id.c_str());
                state->teamLeaderRefId = S("spy");
                // Resolved through the host's reference data, which is why the constructor sets
                // the reference before any order runs.
                state->activePlayerClassRef =
                    h.Reference()->Get<Model::Reference::PlayerClasses::PlayerClassRef>(
                        S("cls").Get());
                found->Add(state);
            }
            // Set even when nobody matched, so the search then receives an empty list and not a
            // missing value.
            c.set(S("opponents"), ferrox::ObjectRef(found.Get()));
        });
    }
};

std::string Ids(const ferrox::Ref<PvpTypes::Opponents::Element>& list) {
    std::string ids;
    for (const auto& o : *list)
        ids += (ids.empty() ? "" : ",") + U(o->id);
    return ids;
}

class PvpOrderTest : public OrdersTest {
protected:
    // Several tests set no players and rely on the matchmaker finding nobody, so a leftover player
    // would take the place of a bot they expect.
    void TearDown() override { Matchmaker::players.clear(); }
};

TEST_F(PvpOrderTest, RealOpponentsInRangeAreToppedUpWithBots) {
    PvpHost w;
    // Around 1000 with a difference of 150, "near" (1100) and "low" (850, on the edge) qualify,
    // while "far" (1200) and "lower" (849) fall outside. Two real players for a count of 4 leave
    // two places for bots.
    Matchmaker::players = {{"near", 1100}, {"far", 1200}, {"low", 850}, {"lower", 849}};
    auto order = FindPvpOpponentOrder::New();
    order->args->count = 4;
    EXPECT_EQ(ToJsonText(order->args.Get()), R"({"count":4})");
    EXPECT_EQ(order->AverageTimeInSec(), 2.0f);
    auto run = w.host.Run(order);
    ASSERT_EQ(run.steps.size(), 2u); // no player state is loaded, neither for bots
    EXPECT_EQ(run.steps[1], "MatchmakerManifest");
    EXPECT_EQ(Matchmaker::attempts, 1);
    EXPECT_EQ(Matchmaker::minScore, 850);
    EXPECT_EQ(Matchmaker::maxScore, 1150);
    // The matchmaker is asked for the full count; bots only fill what it leaves open.
    EXPECT_EQ(Matchmaker::count, 4);
    auto result = order->Result<FindPvpOpponentOrderResponse>();
    ASSERT_TRUE(result->opponents);
    ASSERT_EQ(result->opponents->Count(), 4);
    // Real players come first, in the matchmaker's order, and the bots follow.
    EXPECT_EQ(U(result->opponents->get_Item(0)->id), "near");
    EXPECT_EQ(U(result->opponents->get_Item(1)->id), "low");
    for (int i = 2; i < 4; ++i)
        EXPECT_NE(U(result->opponents->get_Item(i)->id).find("##robot_"), std::string::npos);
    // The requester's state and the response share one list. The helpers below depend on the
    // stored one to find a bot and the rating it was offered with.
    EXPECT_EQ(w.requester.state->pvpOpponents.Get(), result->opponents.Get());
    EXPECT_EQ(TargetNames(run), "ResponseManifest");
    const std::string reply = ToJsonText(order->response.Get());
    EXPECT_TRUE(PythonAcceptsJson(reply)) << reply;
}

TEST_F(PvpOrderTest, TutorialExclusionsForceTheCountOrBotsOnly) {
    {
        SCOPED_TRACE("forced count 3 with 5 asked");
        PvpHost w;
        Matchmaker::players = {{"near", 1000}};
        // Five are asked for and three are forced: one real player and two bots.
        w.requester.rules->AddExclusion(Ex::Game_ForcePvpOpponentsCount::Create(3));
        auto order = FindPvpOpponentOrder::New();
        order->args->count = 5;
        w.host.Run(order);
        EXPECT_EQ(Matchmaker::count, 3);
        // The forced count is written back into the order's own arguments, so the order no longer
        // holds the 5 it was given.
        EXPECT_EQ(order->args->count, 3);
        EXPECT_EQ(order->Result<FindPvpOpponentOrderResponse>()->opponents->Count(), 3);
    }
    {
        SCOPED_TRACE("bots only");
        PvpHost w;
        // In range at 1000 and so a certain match, which makes his absence from the result the
        // work of the exclusion.
        Matchmaker::players = {{"near", 1000}};
        w.requester.rules->AddExclusion(ferrox::New<Ex::Game_UsePvpBotsOnly>());
        auto order = FindPvpOpponentOrder::New();
        order->args->count = 2;
        w.host.Run(order);
        auto list = order->Result<FindPvpOpponentOrderResponse>()->opponents;
        ASSERT_EQ(list->Count(), 2);
        // The tutorial's bots, never the matchmaker's player.
        EXPECT_EQ(Ids(list).find("near"), std::string::npos) << Ids(list);
        // The prefix with "t" fits the tutorial-only bots alone; the ids of the ordinary ones
        // begin with "b" or "p".
        EXPECT_NE(Ids(list).find("##robot_t"), std::string::npos) << Ids(list);
    }
    {
        SCOPED_TRACE("count 0 keeps the real opponents and adds no bots");
        PvpHost w;
        Matchmaker::players = {{"near", 1000}};
        auto order = FindPvpOpponentOrder::New();
        // The scripted matchmaker returns nobody for a count of 0, since its limit is reached
        // before the first player. With no places to fill, no bot may appear either.
        order->args->count = 0;
        w.host.Run(order);
        EXPECT_EQ(Ids(order->Result<FindPvpOpponentOrderResponse>()->opponents), "");
    }
}

// The first bot among the requester's stored opponents, after a search for `count`.
std::string SearchAndPickBot(PvpHost& w) {
    auto find = FindPvpOpponentOrder::New();
    // With no players set, both places go to bots. The search must run on the same PvpHost as the
    // later mission start, because the offer is kept in that requester's state.
    find->args->count = 2;
    w.host.Run(find);
    for (const auto& o : *w.requester.state->pvpOpponents)
        if (U(o->id).find("##robot_") != std::string::npos)
            return U(o->id);
    return "";
}

// The rating the search stored the opponent with, as the client sends it back.
std::int64_t OfferedRating(PvpHost& w, const std::string& id) {
    // An opponent without a state is passed over. An id that was not offered gives -1, which
    // cannot be confused with a rating of 0 or more.
    for (const auto& o : *w.requester.state->pvpOpponents)
        if (U(o->id) == id && o->state)
            return o->state->rating;
    return -1;
}

// Joins the steps into one text, so a comparison covers their order, their number and any
// repetition at once.
std::string Steps(const Host::HostRun& run) {
    std::string steps;
    for (const auto& s : run.steps)
        steps += (steps.empty() ? "" : ",") + s;
    return steps;
}

TEST_F(PvpOrderTest, MissionStartsAgainstABotWithTheRequestersClock) {
    for (auto type : {Pvp::PvpType::SOLO, Pvp::PvpType::SOCIAL}) {
        SCOPED_TRACE(type == Pvp::PvpType::SOLO ? "solo" : "social");
        PvpHost w;
        // The search comes first because it stores the offer whose rating the start order has to
        // repeat.
        const std::string bot = SearchAndPickBot(w);
        ASSERT_FALSE(bot.empty());
        auto order = StartPvpMissionOrder::New();
        order->args->type = type;
        order->args->defenderId = S(bot.c_str());
        order->args->defenderMMR = OfferedRating(w, bot);
        // Has no effect on what is loaded: the expected steps contain no defender alliance, only
        // the requester's own for a social start.
        order->args->defenderAllianceId = S("ignored");
        auto run = w.host.Run(order);
        // A bot's state is never loaded; a social start reads the requester's own alliance.
        EXPECT_EQ(Steps(run), type == Pvp::PvpType::SOLO
                                  ? "RequesterStateManifest"
                                  : "RequesterStateManifest,RequesterStateManifest,"
                                    "MyAllianceStateManifest");
        auto mission = order->Result<StartPvpMissionOrderResponse>()->missionState;
        ASSERT_TRUE(mission);
        // The response carries the mission object stored in the requester's state, not a copy of
        // it.
        EXPECT_EQ(mission.Get(), w.requester.state->pvpMission.Get());
        EXPECT_EQ(U(mission->opponentId), bot);
        // The rating sent as defenderMMR ends up in the mission as its influence rank.
        EXPECT_EQ(mission->defenderInfluenceRank, OfferedRating(w, bot));
        EXPECT_EQ(mission->missionType, type);
        if (type == Pvp::PvpType::SOCIAL) {
            // A bot always counts 2 defender allies; the rules store the allies beside the
            // player (2 -> 1), as for any social mission.
            EXPECT_EQ(mission->defenderAllyCount, 1);
            EXPECT_EQ(order->GetStates().attackerAllyCount, 0); // no alliance
        }
        ASSERT_TRUE(order->GetStates().defenderRules);
        // Compared by address: the bot's rules must use the requester's own clock, so both sides
        // read the same time. The cast brings the concrete clock to the interface type that the
        // rules return.
        EXPECT_EQ(order->GetStates().defenderRules->GetTimeProvider(),
                  static_cast<ClientKit::Common::ITimeProvider*>(w.requester.clock.Get()));
        const std::string json = ToJsonText(order.Get());
        EXPECT_TRUE(PythonAcceptsJson(json)) << json;
        // The mission type must be written as a quoted name and come first in the args, not as a
        // bare number.
        EXPECT_NE(json.find(R"("args":{"type":")"), std::string::npos) << json;
        EXPECT_TRUE(PythonAcceptsJson(ToJsonText(order->response.Get())));
    }
}

TEST_F(PvpOrderTest, MissionStartsAgainstALoadedPlayer) {
    PvpHost w;
    World defender(kBots);
    // 1200 lies outside the 850 to 1150 a search would cover. The start succeeds all the same,
    // since the range limits the search and not the mission.
    defender.state->matchmakingRating = 1200;
    w.host.AddPlayer("rival", defender.rules);
    auto order = StartPvpMissionOrder::New();
    order->args->type = Pvp::PvpType::SOLO;
    order->args->defenderId = S("rival");
    // No search has run, so there is no offer to compare with; the value has to equal the loaded
    // player's matchmakingRating.
    order->args->defenderMMR = 1200;
    auto run = w.host.Run(order);
    EXPECT_EQ(Steps(run), "RequesterStateManifest,PlayerStateManifest"); // no alliance step
    // The order works on the loaded player's own rules object, so anything done through it reaches
    // his state directly.
    EXPECT_EQ(order->GetStates().defenderRules.Get(), defender.rules.Get());
    auto mission = order->Result<StartPvpMissionOrderResponse>()->missionState;
    ASSERT_TRUE(mission);
    EXPECT_EQ(U(mission->opponentId), "rival");
    EXPECT_EQ(mission->defenderInfluenceRank, 1200);
}

TEST_F(PvpOrderTest, UnknownBotIsRefusedBeforeAMissionIsCreated) {
    PvpHost w;
    auto order = StartPvpMissionOrder::New();
    order->args->defenderId = S("##robot_nobody");
    // Declared outside the lambda so that the outcome can be examined after the call.
    Host::HostRun run;
    EXPECT_EQ(MessageOf([&] { run = w.host.Run(order); }), "");
    EXPECT_FALSE(run.validated);
    EXPECT_EQ(order->Result<StartPvpMissionOrderResponse>()->validationResult,
              ValidationResult::InvalidArgs);
    // The refusal has to come before anything is written: the requester must be left without a
    // mission.
    EXPECT_FALSE(w.requester.state->pvpMission);
}

// The influence reward of every attack compares with the defender's rating: the host takes
// only the one it knows (the search's offer, else the loaded player's own), and a refused start
// changes nothing.
TEST_F(PvpOrderTest, MissionStartWithAnotherRatingThanTheKnownOneIsRefused) {
    struct RatingCase {
        const char* name;
        // Chooses the source of the known rating: the search's offer for a bot, or the 40 of the
        // loaded "rival".
        bool bot;
        std::int64_t delta; // added to the known rating
        bool passes;
    };
    const RatingCase cases[] = {
        {"a bot at its offered rating", true, 0, true},   {"a bot one above", true, 1, false},
        {"a bot far above", true, 1000000000, false},     {"a bot one below", true, -1, false},
        {"a player at his rating", false, 0, true},       {"a player one above", false, 1, false},
        {"a player far above", false, 1000000000, false},
    };
    for (const RatingCase& c : cases) {
        SCOPED_TRACE(c.name);
        PvpHost w;
        World defender(kBots);
        defender.state->matchmakingRating = 40;
        // Registered in every case, although only the player cases name him as the defender.
        w.host.AddPlayer("rival", defender.rules);
        const std::string id = c.bot ? SearchAndPickBot(w) : "rival";
        ASSERT_FALSE(id.empty());
        const std::int64_t known = c.bot ? OfferedRating(w, id) : 40;
        // Rules out the -1 of a missing offer, which would turn the deltas below into a test of
        // nothing.
        ASSERT_GE(known, 0);
        // Taken after the search, which itself stores opponents in the state; an earlier snapshot
        // would differ even when the start was refused.
        const std::string before = ToJsonText(w.requester.state.Get());
        auto order = StartPvpMissionOrder::New();
        order->args->type = Pvp::PvpType::SOLO;
        order->args->defenderId = S(id.c_str());
        // For the player, a delta of 1 sends 41 against a known 40 and is refused. There is no
        // tolerance, and for a bot a value one too low is refused as well.
        order->args->defenderMMR = known + c.delta;
        auto run = w.host.Run(order);
        EXPECT_EQ(run.validated, c.passes);
        if (c.passes) {
            ASSERT_TRUE(w.requester.state->pvpMission);
            EXPECT_EQ(w.requester.state->pvpMission->defenderInfluenceRank, known);
        } else {
            EXPECT_EQ(order->Result<StartPvpMissionOrderResponse>()->validationResult,
                      ValidationResult::InvalidArgs);
            // Comparing the whole serialised state also catches a side effect outside the mission
            // field.
            EXPECT_EQ(ToJsonText(w.requester.state.Get()), before);
        }
    }
}

TEST_F(PvpOrderTest, TeamSetUpOrdersChangeNothing) {
    using OrderRef = ferrox::Ref<ClientKit::Orders::Order>;
    struct SetupCase {
        OrderRef order;
        const char* args;
    };
    // What they report is the player's own: his first agent (passport 1) into the first slot,
    // a gear he holds.
    auto slot = AssignAgentToSlotOrder::New();
    slot->args->agentId = 1;
    slot->args->slotId = 0;
    auto gear = AssignPvpGearOrder::New();
    gear->args->gearId = S("g2");
    // The orders are built once, but each runs in its own Client, so the set-up of one cannot
    // influence another.
    const SetupCase cases[] = {
        {OrderRef(slot), R"({"agentId":1,"slotId":0})"},
        {OrderRef(gear), R"({"gearId":"g2"})"},
        {OrderRef(DeployPvpAgentsOrder::New()), ""},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.order->GetClass()->name);
        Client client(DirectiveRecords() + R"(<r refClass="GearRef" id="g2" priceSC="1"/>)");
        client.world.AddAgent("cheap");
        // Puts the gear into the inventory, so that the gear order names something the player
        // really holds.
        client.world.rules->AddItemToInventory(
            client.world.Get<Model::Reference::Items::ItemRef>("g2"), 1, nullptr);
        // Only this order needs a mission and a filled team; the other two run without either.
        if (dynamic_cast<DeployPvpAgentsOrder*>(c.order.Get())) {
            // The agents go in for a running mission, the team holding an owned agent.
            client.world.state->pvpMission = ferrox::New<Model::State::Pvp::PvpMissionState>();
            // Slot 0 of the active preset gets the passport of the agent added above, so the team
            // refers to an agent the player owns.
            client.world.rules->GetActiveTeamPreset()->agentPassports->set_Item(
                0, client.world.state->agents->get_Item(0)->passport);
        }
        // Taken after all the preparation, so that any difference found later comes from the order
        // alone.
        const std::string before = StateJson(client.world);
        const std::string json = ToJsonText(c.order.Get());
        EXPECT_EQ(ArgsJson(json), c.args);
        EXPECT_TRUE(PythonAcceptsJson(json));
        client.Run(c.order);
        EXPECT_EQ(StateJson(client.world), before);
        auto result = c.order->Result<PvPResponse>();
        // Checks the exact class: a response derived from PvPResponse would fail here even though
        // the typed access above accepts it.
        EXPECT_EQ(result->GetClass(), ferrox::ClassOf<PvPResponse>());
        EXPECT_EQ(result->validationResult, ValidationResult::Passed);
        EXPECT_EQ(result->statePatches->Count(), 0);
        // All three orders share the PvpSetupOrder base, and after the run each must expose the
        // client's own rules object.
        EXPECT_EQ(dynamic_cast<PvpSetupOrder*>(c.order.Get())->GetRules().Get(),
                  client.world.rules.Get());
    }
    // The reference given to the order during its run is still held after the loop, when the
    // client that ran it is gone.
    EXPECT_TRUE(gear->GetReference());
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
