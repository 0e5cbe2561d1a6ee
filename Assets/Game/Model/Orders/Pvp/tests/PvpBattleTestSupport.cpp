/*
 * Builds the players and the order host that PvP battle tests run on, and turns recorded runs into
 * strings and numbers to compare. A fighter is a rules world loaded from the shared records. A
 * battle joins two of them, registering the attacker as requester "me" and the defender as player
 * "rival", and those ids key scores, mails and pushes. Starting a mission runs an order and then
 * puts a detached copy of the mission into the attacker's state, so later orders work on that
 * copy. The order factories only fill in arguments; nothing happens until the caller runs the
 * order.
 */
#include "PvpBattleTestSupport.h"

#include "Game/Model/Mail/MailReader.h"
#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/TutorialState.h"

void RegisterOrdersTestClasses(ferrox::Image& image);
void RegisterPvpReportMailboxClasses(ferrox::Image& image);

// Everything the order tests register, the mail classes, the directive and PvP orders, and the
// mailbox with the backend's mail messages.
void RegisterPvpBattleTestClasses(ferrox::Image& image) {
    RegisterOrdersTestClasses(image);
    namespace M = Vorn::Tarnwick::Game::Model;
    M::Mailing::RegisterMailClasses(image);
    M::Orders::RegisterDirectiveOrderClasses(image);
    M::Orders::RegisterPvpOrderClasses(image);
    RegisterPvpReportMailboxClasses(image);
}

namespace Vorn::Tarnwick::Game::Orders::Tests {

using namespace Model::Orders;

// The ids here are used as literals by the fixtures and tests, so renaming one means changing
// both. The executions have rates of 100 and 0 with a gain chance of 0, which keeps their outcome
// from depending on a roll.
const char* const kPvpRecords =
    R"(<r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5"/>
    <r refClass="AgentRef" id="spy" rate_OFF="2" rate_DEF="1" tDelta_O="1:0,2:1" tDelta_D="1:0,2:1"/>
    <r refClass="AgentRef" id="ace" rate_OFF="3" rate_DEF="3" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="PlayerClassRef" id="cls"/>
    <r refClass="LocationRef" id="loc"/>
    <r refClass="BotGameRef" id="b0" playerId="p0" rank="0" influence="1" agentIds="spy:1"/>
    <r refClass="BotGameRef" id="b1" playerId="p1" rank="0" influence="2" agentIds="spy:1"/>
    <r refClass="BotGameRef" id="b2" playerId="p2" rank="0" influence="3" agentIds="spy:1"/>
    <r refClass="RewardRef" id="loot" rewardHC="2"/>
    <r refClass="PvpExecutionRef" id="sure" baseSuccessRate="100" rewardId="loot" bonusRewardId="loot" bonusRewardChance="0" successRateGainChance="0"/>
    <r refClass="PvpExecutionRef" id="never" baseSuccessRate="0" rewardId="loot" successRateGainChance="0"/>)";

const char* const kPvpGame = R"(maxPvpInfDifference="150" team_presets_count="1")";

// The base world loads the records first, so the body can look up "spy" and "cls". The leader
// fields repeat the id and the 2 given to AddAgent and have to change together with them.
Fighter::Fighter(const char* nickname, bool pastTutorial) : World(kPvpRecords, kPvpGame) {
    state->nickname = S(nickname);
    state->matchmakingRating = 1000;
    auto leader = AddAgent("spy", 2);
    Seat(0, leader->passport);
    state->teamLeaderRefId = S("spy");
    state->teamLeaderTrainingLevel = 2;
    auto playerClass = Get<Model::Reference::PlayerClasses::PlayerClassRef>("cls");
    rules->AddPlayerClass(playerClass);
    rules->SetActivePlayerClass(playerClass);
    // Rank 2 of the fixture's influence ranks (20 to 29): a few fights change no rank.
    state->curStats->set_Item(Model::Enums::CoreStat::Influence, 25);
    state->tutorialState->currentStep = pastTutorial
                                            ? Model::Tutorial::Enums::TutorialStep::Complete
                                            : Model::Tutorial::Enums::TutorialStep::PvpBattle;
    // The log is handed over as the bound target, so the lambda captures nothing. Tests count
    // these exact strings.
    rules->add_OnPvpMissionFinished(System::Action<>::Bind(
        log, [](Model::Rules::Tests::EventLog* l) { l->calls.push_back("finished"); }));
    rules->add_OnPvpMissionCancelled(System::Action<>::Bind(
        log, [](Model::Rules::Tests::EventLog* l) { l->calls.push_back("cancelled"); }));
}

// The defender keeps the influence of 25 set by its constructor; only the attacker is reset to 0.
Battle::Battle(bool defenderPastTutorial) : defender("Kestrel", defenderPastTutorial) {
    // The attacker at rank 0: a fight moves one influence point, and the ranks stay apart.
    attacker.state->curStats->set_Item(Model::Enums::CoreStat::Influence, 0);
    // Both at rating 0, the score the matchmaker offers the rival with: a mission against him
    // compares the attacker's rank 0 with 0.
    attacker.state->matchmakingRating = 0;
    defender.state->matchmakingRating = 0;
    host.SetReference(attacker.reference.Get());
    host.SetRequester("me", attacker.rules);
    pvp.Install(host);
    // The last argument is the score the matchmaker holds for the rival. It has to equal the
    // rating set on the defender's state above, here 0.
    pvp.AddPlayer(host, "rival", defender.rules, 0);
    pvp.matchmakingScores["me"] = 0;
}

// Needs a running mission. It overwrites HP in the mission's own defender stats, whatever the
// attacks left there, and does not touch the defender's player state.
void Battle::DownToThreshold() {
    attacker.state->pvpMission->defenderStats->set_Item(
        Model::Enums::CoreStat::HP,
        attacker.rules->GetEffectiveExecutionThreshold(Model::Effects::EffectDomain::PvP, false));
}

// The returned mission is the very object in the attacker's state, so a test can keep it and read
// the outcomes of later attacks from it. It is null when the response carries no mission.
ferrox::Ref<PvpMissionState> Battle::Start(const std::string& defenderId) {
    auto order = StartPvpMissionOrder::New();
    order->args->type = Model::State::Pvp::PvpType::SOLO;
    order->args->defenderId = S(defenderId.c_str());
    // The rating the client sends: the one the search offered the opponent with, else the
    // loaded player's own.
    order->args->defenderMMR = defenderId == "rival" ? defender.state->matchmakingRating : 0;
    // A rating found in the offered list replaces the default above. An id that is neither "rival"
    // nor in the list goes out with 0.
    if (attacker.state->pvpOpponents)
        for (const auto& offered : *attacker.state->pvpOpponents)
            if (offered && offered->state && U(offered->id) == defenderId)
                order->args->defenderMMR = offered->state->rating;
    Run(order);
    // The backend keeps the attacker's state apart from the defender's between orders: the
    // mission holds copies, not the defender's own agent records.
    ferrox::Ref<PvpMissionState> started =
        order->Result<StartPvpMissionOrderResponse>()->missionState;
    if (!started)
        return started;
    attacker.state->pvpMission = Model::Rules::Tests::FromJson<PvpMissionState>(
        ToJsonText(started.Get()), attacker.reference.Get());
    return attacker.state->pvpMission;
}

// Answers an empty string when none of the opponents found is a bot.
std::string Battle::FindBot() {
    auto order = FindPvpOpponentOrder::New();
    order->args->count = 3;
    Run(order);
    for (const auto& opponent : *order->Result<FindPvpOpponentOrderResponse>()->opponents)
        if (StartPvpMissionOrder::IsBot(opponent->id))
            return U(opponent->id);
    return "";
}

// The caller keeps the order, because its response is read from it after the run.
ferrox::Ref<PerformPvpAttackOrder> Attack(const std::string& defenderId) {
    auto order = PerformPvpAttackOrder::New();
    order->args->defenderId = S(defenderId.c_str());
    return order;
}
ferrox::Ref<PerformPvpExecutionOrder> Execution(const std::string& defenderId,
                                                const char* executionId) {
    auto order = PerformPvpExecutionOrder::New();
    order->args->defenderId = S(defenderId.c_str());
    order->args->executionId = S(executionId);
    return order;
}
ferrox::Ref<FinishPvpMissionOrder> Finish(const std::string& defenderId) {
    auto order = FinishPvpMissionOrder::New();
    order->args->defenderId = S(defenderId.c_str());
    return order;
}
ferrox::Ref<CancelPvpMissionOrder> Cancel(const std::string& defenderId) {
    auto order = CancelPvpMissionOrder::New();
    order->args->defenderId = S(defenderId.c_str());
    return order;
}

// Keeps run order and repeats; a run without steps gives an empty string.
std::string StepList(const Host::HostRun& run) {
    std::string names;
    for (const auto& step : run.steps)
        names += (names.empty() ? "" : ",") + step;
    return names;
}

std::string TargetList(const Host::HostRun& run) {
    std::string names;
    for (const auto& target : run.targets)
        names += (names.empty() ? "" : ",") + target.manifest;
    return names;
}

// A null list and an empty one both give an empty string.
std::string PatchClasses(const OrderKindTypes::StatePatchList& patches) {
    std::string names;
    if (patches)
        for (const auto& patch : *patches)
            names += (names.empty() ? "" : ",") + std::string(patch->GetClass()->name);
    return names;
}

// The two bracketed answers tell a missing key from a value that is null or not a string, so a
// failed comparison shows which it was.
std::string TextOf(const Host::RecordedTarget& target, const char* key) {
    if (!target.parameters->contains(S(key)))
        return "<absent>";
    auto* text = dynamic_cast<System::String*>(target.parameters->get(S(key)).Get());
    return text ? text->ToUtf8() : "<not text>";
}

// Unlike TextOf, this does not check for the key first.
std::int64_t LongOf(const Host::RecordedTarget& target, const char* key) {
    return target.parameters->getAs<std::int64_t>(S(key));
}

} // namespace Vorn::Tarnwick::Game::Orders::Tests
