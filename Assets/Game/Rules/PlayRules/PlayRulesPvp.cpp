// The PvP family: opponents (real ones from matchmaking, bots drawn around the player's
// influence rank, the player described as an opponent), the backend's PvP news, the mission
// steps through PvpRules, executions and their practice, and the money at stake.
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Orders/OrderLoggers.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/Random.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/PvpRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/Exclusions.h"

#include <algorithm>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

using Plexa::Math;
using R::Pvp::BotGameRef;
using R::Pvp::PvpExecutionRef;
using State::Pvp::PvpMissionState;
using State::Pvp::PvpOpponent;
using State::Pvp::PvpOpponentState;
using State::Pvp::PvpType;
using State::Pvp::WardogRole;
namespace Ex = Tutorial::Exclusions;

namespace {
// Gives back a function instead of a record, so the source info is built when an analytics method
// asks for it. The lambda captures nothing, so it can be kept or copied freely, and each call
// makes a new record.
SourceFn PvpGameSource() {
    return []() {
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->source = Text::Code(Enums::ItemSource::PVP);
        info->sourceType = Text::Code(Enums::ItemSourceType::GAME);
        return info;
    };
}

ferrox::Ref<PvpOpponentState> NewOpponentState() {
    ferrox::Ref<PvpOpponentState> state = ferrox::New<PvpOpponentState>();
    // The alliance text, resource map and agent list start out empty but not null. SelfAsOpponent
    // relies on this when it writes straight into the resource map.
    state->alliance = ferrox::NewString("");
    state->resources = ResourceMap::Element::New();
    state->pvpAgents = decltype(state->pvpAgents)::Element::New();
    return state;
}
} // namespace

// ---- Opponents ----

std::vector<ferrox::Ref<PvpOpponent>> PlayRules::GetPvpOpponents() {
    std::vector<ferrox::Ref<PvpOpponent>> out;
    for (const auto& opponent : *S().pvpOpponents)
        if (opponent->teamLeaderRefId && !Text::SameCode(opponent->teamLeaderRefId, "null"))
            out.push_back(opponent);
    return out;
}

std::int32_t PlayRules::GetMaxPvpOpponents() {
    return Cfg().pvpOpponentsCount;
}

ResourceMap PlayRules::GetResourcesAvailableToSteal() {
    ResourceMap steal = ResourceMap::Element::New();
    // The whole Money balance is entered here, with 0 if the player has none.
    // GetPlayerMoneyToSteal gives the figure after the locked part has been taken off.
    steal->set_Item(Resource::Money, GetPlayerResources()->GetValue(Resource::Money, 0));
    return steal;
}

ferrox::Ref<R::Pvp::InfluenceRankRef> PlayRules::GetMaxInfluenceRank() {
    ferrox::Ref<R::Pvp::InfluenceRankRef> top;
    // Kept for the loop: a list the call makes would go before the loop ends.
    const auto ranks = GetInfluenceRanks();
    for (const auto& rank : *ranks)
        if (!top || rank->rank > top->rank)
            top = rank;
    if (!top)
        ferrox::RaiseNullReference();
    return top;
}

std::vector<ferrox::Ref<PvpOpponent>> PlayRules::CreateFakePvpOpponents(std::int32_t count) {
    const auto bots = AllOf<BotGameRef>();
    std::vector<ferrox::Ref<BotGameRef>> pool;
    // Under this exclusion the pool holds the tutorial bots alone, with no regard to rank. It is
    // not topped up, so the result may hold fewer opponents than asked for.
    if (GetExclusions()->Has<Ex::Game_UsePvpBotsOnly>()) {
        for (const auto& bot : bots)
            if (bot->isTutorialOnly)
                pool.push_back(bot);
    } else {
        ferrox::Ref<R::Pvp::InfluenceRankRef> own = GetInfluenceRank(S().matchmakingRating);
        if (!own)
            ferrox::RaiseNullReference();
        const std::int32_t top = GetMaxInfluenceRank()->rank;
        std::int32_t min = own->rank;
        std::int32_t max = own->rank;
        // Widen by one rank each way per pass; after ten passes every bot qualifies.
        for (std::int32_t pass = 1; static_cast<std::int32_t>(pool.size()) < count; ++pass) {
            // The range is widened before the first search, so even pass 1 covers the neighbouring
            // ranks. For a player at rank 5 with a top rank of 20, pass 1 searches 4 to 6, pass 2
            // searches 3 to 7, and pass 10 searches 0 to 15.
            min = Math::Max(min - 1, 0);
            max = max < top ? max + 1 : top;
            // Each pass searches all bots again with the wider range, so the pool has to be
            // emptied first or the bots found earlier would be in it twice.
            pool.clear();
            // This bounds the search. Where fewer bots exist than were asked for, the pool could
            // never reach the count and the loop would not end. The rank and tutorial filters are
            // both dropped at this point.
            if (pass > 10) {
                pool = bots;
                break;
            }
            for (const auto& bot : bots)
                if (bot->rank >= min && bot->rank <= max && !bot->isTutorialOnly)
                    pool.push_back(bot);
        }
    }
    std::vector<ferrox::Ref<PvpOpponent>> opponents;
    // Seeded from the player's state, so the same seed, count and pool draw the same bots in the
    // same order. The seed is not changed here, and repeated calls therefore don't vary by
    // themselves.
    ferrox::Ref<Plexa::Random> random = Plexa::Random::New(S().seed);
    const auto classes = AllOf<R::PlayerClasses::PlayerClassRef>();
    // Running out of bots ends the drawing as well, so callers must be ready for a list shorter
    // than count, or an empty one.
    while (static_cast<std::int32_t>(opponents.size()) < count && !pool.empty()) {
        const std::int32_t index = random->Next(0, static_cast<std::int32_t>(pool.size()));
        ferrox::Ref<BotGameRef> bot = pool[static_cast<std::size_t>(index)];
        // Removing the drawn bot keeps it from being picked twice. From a pool of A, B, C, index 1
        // takes B and leaves A, C for the next draw.
        pool.erase(pool.begin() + index);
        // The code below takes the first player class and the first team member without asking, so
        // missing reference data has to stop here.
        if (classes.empty() || !bot->team || bot->team->Count() == 0)
            ferrox::RaiseNullReference();
        // The first pair of the team is taken as its leader: the key gives the agent's id and the
        // value the level.
        const auto leader = bot->team->GetKeyValueList().front();
        ferrox::Ref<PvpOpponentState> state = NewOpponentState();
        state->nickname = bot->name;
        // The robot prefix in front of the bot's own id marks the opponent as a bot by id alone. A
        // bot without an id gets the bare prefix.
        state->playerId = ferrox::NewString(
            (ferrox::ToUtf8(Assets::Scripts::Model::GameManifest::robotPrefix().Get()) +
             (bot->playerId ? ferrox::ToUtf8(bot->playerId.Get()) : std::string()))
                .c_str());
        state->playerLevel = bot->level;
        state->rating = bot->influence;
        state->activePlayerClassRef = classes.front();
        state->teamLeaderRefId = leader.Key->id;
        ferrox::Ref<PvpOpponent> opponent = ferrox::New<PvpOpponent>();
        // The opponent repeats the identity fields of its state, so the two are filled from one
        // source here to keep them in step.
        opponent->id = state->playerId;
        opponent->name = state->nickname;
        opponent->level = state->playerLevel;
        opponent->alliance = ferrox::NewString("");
        opponent->activePlayerClass = classes.front()->id;
        opponent->teamLeaderRefId = state->teamLeaderRefId;
        opponent->teamLeaderLevel = leader.Value;
        // The bot ref is set on drawn opponents; those built by CreatePvpOpponents and
        // SelfAsOpponent are left without one.
        opponent->bot = bot;
        opponent->state = state;
        opponents.push_back(opponent);
    }
    return opponents;
}

std::vector<ferrox::Ref<PvpOpponent>> PlayRules::CreatePvpOpponents(
    const ClientKit::Reference::EntityList<PvpOpponentState>& opponentStates) {
    if (!opponentStates)
        ferrox::RaiseNullReference();
    std::vector<ferrox::Ref<PvpOpponent>> opponents;
    const auto locations = GetAllLocations();
    // With no location in the reference data the result is empty, since each opponent below is
    // given the first one.
    if (opponentStates->Count() == 0 || locations.empty())
        return opponents;
    for (const auto& state : *opponentStates) {
        // A state without a team leader is skipped quietly, and this test comes first: a state
        // that lacks both leader and class is passed over, while one with a leader but no class
        // raises a null reference.
        if (!state->teamLeaderRefId)
            continue;
        if (!state->activePlayerClassRef)
            ferrox::RaiseNullReference();
        // This changes the state that was passed in: whatever agents it carried are replaced by an
        // empty list.
        state->pvpAgents = decltype(state->pvpAgents)::Element::New();
        ferrox::Ref<PvpOpponent> opponent = ferrox::New<PvpOpponent>();
        opponent->id = state->playerId;
        opponent->name = state->nickname;
        opponent->level = state->playerLevel;
        opponent->alliance = state->alliance;
        opponent->teamLeaderRefId = state->teamLeaderRefId;
        opponent->teamLeaderLevel = state->teamLeaderTrainingLevel;
        opponent->activePlayerClass = state->activePlayerClassRef->id;
        opponent->state = state;
        opponent->location = locations.front();
        opponents.push_back(opponent);
    }
    return opponents;
}

ferrox::Ref<R::Pve::StatusUpdateRef> PlayRules::GetPvPStatusUpdate(bool win) {
    return win ? Cfg().pvpWinStatusUpdate : Cfg().pvpLoseStatusUpdate;
}
ferrox::Ref<R::Pve::StatusUpdateRef> PlayRules::GetSpecialAssignmentStatusUpdate(bool win) {
    return win ? Cfg().saWinStatusUpdate : Cfg().saLoseStatusUpdate;
}
float PlayRules::GetSocialPvpAgentsCoef() {
    return Cfg().pvpSocialAgentsCoef;
}
float PlayRules::GetSocialPvpGearCoef() {
    return Cfg().pvpSocialGearCoef;
}
std::int32_t PlayRules::GetMaxPvpExecutionAttempts() {
    return Cfg().maxPvpExecutionAttempts;
}
std::int32_t PlayRules::GetMaxPvpExecutionHpPenalty() {
    return Cfg().maxFailedExecutionHpPenalty;
}

// The id comes from the caller and is used for both the opponent and its state; everything else is
// read from the live state at the time of the call.
ferrox::Ref<PvpOpponent> PlayRules::SelfAsOpponent(const ferrox::StringRef& id) {
    PlayState& s = S();
    ferrox::Ref<PvpOpponentState> state = NewOpponentState();
    state->playerId = id;
    state->nickname = s.nickname;
    state->playerLevel = s.playerLevel;
    state->teamLeaderRefId = s.teamLeaderRefId;
    state->teamLeaderTrainingLevel = s.teamLeaderTrainingLevel;
    state->rating = s.matchmakingRating;
    // A snapshot: an offered opponent keeps the resources it was offered with, whatever the
    // player spends or loses afterwards (a shared map would follow the live state).
    if (s.resources)
        for (const auto& pair : s.resources->GetKeyValueList())
            state->resources->set_Item(pair.Key, pair.Value);
    // The alliance's name when the player is in one (alliance rules holding a state).
    if (ferrox::Ref<AllianceRules> alliance = GetAllianceRules();
        alliance && alliance->GetAllianceId())
        state->alliance = alliance->GetName();
    ferrox::Ref<PvpOpponent> opponent = ferrox::New<PvpOpponent>();
    opponent->id = state->playerId;
    opponent->name = state->nickname;
    opponent->level = state->playerLevel;
    opponent->alliance = state->alliance;
    opponent->location = s.location;
    // A player who has not chosen a class yet is allowed here and gets a null class id, unlike the
    // states given to CreatePvpOpponents.
    opponent->activePlayerClass =
        s.activePlayerClassRef ? s.activePlayerClassRef->id : ferrox::StringRef();
    opponent->state = state;
    return opponent;
}

void PlayRules::SetPvpOpponents(const State::PlayStateTypes::OpponentList& opponents) {
    // The whole list is replaced, not merged, and the change is announced once the new list is in
    // place.
    S().pvpOpponents = opponents;
    ThrowEvent();
}

void PlayRules::ApplyPvpInfoPatch(const ferrox::Ref<State::PvpInfoPatch>& patch) {
    if (!patch)
        ferrox::RaiseNullReference();
    PlayState& s = S();
    switch (patch->type) {
    case State::PvpInfoPatchType::PvpExecutionPerformed:
        // This counts executions suffered by the player, reported by the backend; those the player
        // performs are the separate executionsPerformed figure in GetPvpStats.
        s.timesExecuted = Plexa::WrapAdd(s.timesExecuted, 1);
        break;
    case State::PvpInfoPatchType::PvpAttackPerformed:
        // The event goes out before the counters move, so a listener that reads GetPvpStats still
        // gets the totals from before this attack.
        Raise(m_OnPvpAttackPerformed, patch->playerRole, patch->winner, patch->xpGained,
              patch->scGained);
        // The player has won when the winning role is the one the player had. As Defender against
        // a winning Attacker, the roles differ and pvpLoses goes up by 1.
        if (patch->playerRole == patch->winner)
            s.pvpWins = Plexa::WrapAdd(s.pvpWins, 1);
        else
            s.pvpLoses = Plexa::WrapAdd(s.pvpLoses, 1);
        // Objectives are told of wins and losses alike and decide for themselves what counts.
        // Completion is checked right after each one has been updated.
        for (auto& entry :
             GetCurrentObjectives<State::Objectives::PvpObjective>(s.currentObjectives)) {
            entry->OnAttackPerformed(patch->playerRole, patch->winner);
            CheckObjectiveCompletion(entry.view);
        }
        break;
    // Other patch types leave the state untouched and raise nothing.
    default:
        break;
    }
}

// ---- Missions ----

void PlayRules::StartPvpMission(PlayRules* defenderRules, ClientKit::Orders::IOrderLogger* logger) {
    // A solo fight is a mission with no allies on either side. The new mission takes the place of
    // any that was active, without a finish or cancel event for the old one.
    S().pvpMission = PvpRules::CreatePvpMission(PvpType::SOLO, this, defenderRules, 0, 0, logger);
}

void PlayRules::StartSocialPvpMission(PlayRules* defenderRules, std::int32_t attackerAllyCount,
                                      std::int32_t defenderAllyCount,
                                      ClientKit::Orders::IOrderLogger* logger) {
    S().pvpMission = PvpRules::CreatePvpMission(PvpType::SOCIAL, this, defenderRules,
                                                attackerAllyCount, defenderAllyCount, logger);
}

void PlayRules::StartPvpMissionWithBots(PlayRules* defenderRules, const ferrox::Ref<PvpOpponent>&,
                                        ClientKit::Orders::IOrderLogger* logger) {
    StartPvpMission(defenderRules, logger);
}

void PlayRules::StartSocialPvpMissionWithBots(PlayRules* defenderRules,
                                              std::int32_t attackerAllyCount,
                                              ClientKit::Orders::IOrderLogger* logger) {
    // Against a bot the defending side is given a fixed ally count of 1, while the attacker's
    // count comes from the caller.
    StartSocialPvpMission(defenderRules, attackerAllyCount, 1, logger);
}

void PlayRules::PerformPvpAttack(const ferrox::Ref<PvpMissionState>& mission,
                                 ClientKit::Orders::IOrderLogger* logger) {
    if (!mission)
        ferrox::RaiseNullReference();
    ferrox::Ref<PvpRules> pvp = PvpRules::New(this, mission, logger);
    // The attack has to run before the outcome is read, because GetLastOutcome reports on the
    // latest step. The events and objectives below all work from that one outcome.
    pvp->PerformAttack();
    ferrox::Ref<State::Pvp::PvpMissionOutcome> outcome = pvp->GetLastOutcome();
    const bool attackerWon = outcome->winner == WardogRole::Attacker;
    Raise(m_OnPVPStepResult, attackerWon);
    // The event carries the attacker's own gains, since the local player is the attacking side in
    // this call; when the player was the target, the figures arrive through ApplyPvpInfoPatch.
    ferrox::Ref<State::Pvp::StateChanges> attacker =
        outcome->statChanges->get_Item(WardogRole::Attacker);
    Raise(m_OnPvpAttackPerformed, WardogRole::Attacker, outcome->winner, attacker->xp,
          attacker->money);
    // An execution becoming possible is taken as the sign that the attacker has won the whole
    // battle, which is why the attacker is passed both as the player's role and as the winner.
    // Single steps before that don't reach the objectives from here.
    if (pvp->CanPerformExecution(true))
        for (auto& entry :
             GetCurrentObjectives<State::Objectives::PvpObjective>(S().currentObjectives)) {
            entry->OnBattleFinished(WardogRole::Attacker, WardogRole::Attacker);
            CheckObjectiveCompletion(entry.view);
        }
}

void PlayRules::PerformPvpExecution(const ferrox::Ref<PvpMissionState>& mission,
                                    const ferrox::Ref<PvpExecutionRef>& executionRef,
                                    ClientKit::Orders::IOrderLogger* logger) {
    if (!mission)
        ferrox::RaiseNullReference();
    ferrox::Ref<PvpRules> pvp = PvpRules::New(this, mission, logger);
    pvp->PerformExecution(executionRef);
    const bool success = pvp->GetLastOutcome()->isExecutionSuccess;
    // Failed executions are reported too, with success set to false, so an objective can count
    // attempts as well as successes.
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::PvpObjective>(S().currentObjectives)) {
        entry->OnPvpExecutionPerformed(executionRef, success);
        CheckObjectiveCompletion(entry.view);
    }
}

void PlayRules::FinishPvpMission(const ferrox::Ref<PvpMissionState>&,
                                 ClientKit::Orders::IOrderLogger*) {
    // The mission is cleared before the event is raised, so a listener that asks
    // GetActivePvpMission already gets null and may start another one.
    S().pvpMission = nullptr;
    Raise(m_OnPvpMissionFinished);
}

void PlayRules::CancelPvpMission(const ferrox::Ref<PvpMissionState>&,
                                 ClientKit::Orders::IOrderLogger*) {
    S().pvpMission = nullptr;
    // Cancelling clears the state just as finishing does; the separate event is how listeners tell
    // the two apart.
    Raise(m_OnPvpMissionCancelled);
}

ferrox::Ref<PvpMissionState> PlayRules::GetActivePvpMission() {
    return S().pvpMission;
}

ferrox::Ref<PvpRules> PlayRules::GetPvpInfo(const ferrox::Ref<PvpMissionState>& mission) {
    return PvpRules::New(this, mission, nullptr);
}

ferrox::Ref<State::Agents::DeploymentCost>
PlayRules::GetPvpDeploymentCost(const ferrox::Ref<PvpMissionState>&) {
    return ferrox::New<State::Agents::DeploymentCost>();
}

std::vector<ferrox::Ref<AgentState>>
PlayRules::GetPvpAgents(const ferrox::Ref<PvpMissionState>& mission, WardogRole role) {
    std::vector<ferrox::Ref<AgentState>> agents;
    // Missing attackers end the call for either role, so a mission without them gives no defenders
    // either.
    if (!mission || !mission->attackerAgents)
        return agents;
    // The two sides are stored differently. Defenders are held in the mission as full agent
    // states, while attackers are held as passport numbers.
    if (role == WardogRole::Defender) {
        if (mission->defenderAgents)
            for (const auto& agent : *mission->defenderAgents)
                agents.push_back(agent);
        return agents;
    }
    // Attackers are looked up in the player's own roster at the time of the call, so their current
    // state is returned and not the one they had when the mission began.
    for (const std::int32_t passport : *mission->attackerAgents)
        agents.push_back(GetAgentState(passport));
    return agents;
}

std::int32_t PlayRules::GetPvPGearOffence(PvpType type) {
    std::int32_t sum = 0;
    // The gear chosen for this kind of fight is summed, not all that the player owns;
    // GetExtraPvpGear lists the rest.
    for (const auto& gear : GetPvpGear(type))
        sum = Plexa::WrapAdd(sum, gear->statBoost->get_Item(CoreStat::Offense));
    return sum;
}

std::int32_t PlayRules::GetPvPGearDefence(PvpType type) {
    std::int32_t sum = 0;
    for (const auto& gear : GetPvpGear(type))
        sum = Plexa::WrapAdd(sum, gear->statBoost->get_Item(CoreStat::Defense));
    return sum;
}

std::vector<ferrox::Ref<PvpExecutionRef>> PlayRules::GetExecutions() {
    return AllOf<PvpExecutionRef>();
}

PvpStats PlayRules::GetPvpStats() {
    PlayState& s = S();
    return PvpStats{s.pvpWins, s.pvpLoses, s.executionsPerformed, s.timesExecuted};
}

bool PlayRules::IsResourcesCanBeStealed() {
    // The step is compared by its number and must be past FinalDialog, so money is still protected
    // while that step is running.
    return static_cast<std::int32_t>(GetTutorialStep()) >
           static_cast<std::int32_t>(Tutorial::Enums::TutorialStep::FinalDialog);
}

std::int32_t PlayRules::GetTotalMoneyToLock() {
    // Stays 0 while the player owns no Safe facility with an upgrade, which leaves the full
    // balance open to theft in GetPlayerMoneyToSteal.
    std::int32_t locked = 0;
    for (const auto& safe : GetFacilityRefsByType(Enums::FacilityType::Safe))
        if (ferrox::Ref<State::FacilityState> owned = FindFacility(safe.Get()))
            if (owned->upgrade)
                locked = owned->upgrade->lockCapacity;
    return locked;
}

std::int32_t PlayRules::GetPlayerMoneyToSteal() {
    // With 1200 money and 800 locked, 400 can be taken. With 500 money and 800 locked the
    // difference is -300, and the floor turns it into 0.
    return Math::Max(0, Plexa::WrapSub(GetPlayerResources()->GetValue(Resource::Money, 0),
                                       GetTotalMoneyToLock()));
}

namespace {
std::int32_t Weight(R::Gear::GearRef* gear) {
    // Attack and defence count equally, so a 10/0 piece and a 5/5 piece weigh the same.
    return Plexa::WrapAdd(gear->statBoostAttack, gear->statBoostDefence);
}
} // namespace

std::vector<ferrox::Ref<R::Gear::GearRef>> PlayRules::GetExtraPvpGear(PvpType type,
                                                                      std::int32_t maxCount) {
    std::vector<ferrox::Ref<R::Gear::GearRef>> gear = GetOwnedGear();
    for (const auto& used : GetPvpGear(type)) {
        // One owned entry is removed for each used piece, not all entries of that kind. Owning A,
        // A, B with one A in use leaves A, B. A used piece that isn't in the owned list is
        // ignored.
        auto at = std::find_if(gear.begin(), gear.end(),
                               [&used](const auto& own) { return own.Get() == used.Get(); });
        if (at != gear.end())
            gear.erase(at);
    }
    // Equal weights keep their owned order.
    std::stable_sort(gear.begin(), gear.end(), [](const auto& a, const auto& b) {
        return Weight(a.Get()) > Weight(b.Get());
    });
    // The list is cut after sorting, so the heaviest pieces are the ones that stay. A maxCount of
    // 0 or less empties it, and one at or above the size leaves it whole.
    if (maxCount < static_cast<std::int32_t>(gear.size()))
        gear.resize(static_cast<std::size_t>(Math::Max(maxCount, 0)));
    return gear;
}

std::vector<ferrox::Ref<AgentState>> PlayRules::GetExtraPvpAgents(std::int32_t maxCount) {
    std::vector<std::pair<std::int32_t, ferrox::Ref<AgentState>>> scored;
    const auto pvp = Effects::EffectDomain::PvP;
    // Kept for the loop: a list the call makes would go before the loop ends.
    const auto agents = GetAgents();
    for (const auto& agent : *agents)
        scored.emplace_back(Plexa::WrapAdd(GetEffectiveAgentOffence(agent.Get(), pvp, true),
                                           GetEffectiveAgentDefence(agent.Get(), pvp, true)),
                            agent);
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    ferrox::Ref<State::Teams::TeamPreset> team = GetActiveTeamPreset();
    std::vector<ferrox::Ref<AgentState>> extra;
    for (const auto& entry : scored) {
        // Testing the limit before adding means that a maxCount of 0 or less gives an empty list.
        if (static_cast<std::int32_t>(extra.size()) >= maxCount)
            break;
        // Members of the active team are skipped while picking and don't use up the limit. With
        // scores 90, 80, 70, the 90 in the team and a maxCount of 2, the agents with 80 and 70 are
        // returned.
        if (team->agentPassports->Contains(entry.second->passport))
            continue;
        extra.push_back(entry.second);
    }
    return extra;
}

StatMap PlayRules::GetAgentsStats(const std::vector<ferrox::Ref<AgentState>>& agents) {
    std::int32_t offence = 0;
    std::int32_t defence = 0;
    for (const auto& agent : agents) {
        StatMap stats = GetAgentStats(agent.Get());
        // An agent lacking a stat adds 0 to it. Both stats are always written to the result, so an
        // empty list of agents gives a map with two zeros and not an empty one.
        offence = Plexa::WrapAdd(offence, stats->GetValue(CoreStat::Offense, 0));
        defence = Plexa::WrapAdd(defence, stats->GetValue(CoreStat::Defense, 0));
    }
    StatMap total = StatMap::Element::New();
    total->set_Item(CoreStat::Offense, offence);
    total->set_Item(CoreStat::Defense, defence);
    return total;
}

std::int32_t PlayRules::CalculatePvpInfluenceReward(WardogRole winner, std::int64_t defenderRank) {
    ferrox::Ref<R::Pvp::InfluenceRankRef> own = GetCurrentInfluenceRankRef();
    if (!own)
        ferrox::RaiseNullReference();
    // Positive when the player outranks the defender. The sums are done in 64 bits, so multiplying
    // the difference can't overflow the 32-bit config values; the result is narrowed on return.
    const std::int64_t diff = static_cast<std::int64_t>(own->rank) - defenderRank;
    const std::int64_t perWin = Cfg().pvpInfluencePerWin;
    const std::int64_t adjustment = Cfg().pvpInfluenceAdjustment;
    // Beating a weaker defender pays less and losing to one weighs more. Taking perWin 20,
    // adjustment 3, own rank 10 and defender rank 6, the difference is 4: a win gives 20 - 12 = 8
    // and a loss gives 20 + 12 = 32. At a difference of 7 a win would come to -1 and is held at 0.
    const std::int64_t reward = winner == WardogRole::Attacker
                                    ? std::max<std::int64_t>(0, perWin - adjustment * diff)
                                    : perWin + adjustment * diff;
    return static_cast<std::int32_t>(reward);
}

void PlayRules::GainExecutionSuccessChance(const ferrox::Ref<PvpExecutionRef>& executionRef,
                                           float delta) {
    // The unlocked executions have to be noted before the bonus changes, because
    // CheckExecutionUnlock is handed them as the earlier state. With analytics off the list is
    // neither filled nor used.
    std::vector<ferrox::Ref<PvpExecutionRef>> before;
    if (analyticsIsOn)
        before = GetUnlockedExecutions();
    PlayState& s = S();
    // Starting from 0 covers an execution that has no bonus yet. The delta is added to the stored
    // bonus: 0.25 with a delta of 0.5 becomes 0.75, and a negative delta lowers it.
    float bonus = 0;
    s.executionChanceBonus->TryGetValue(executionRef->id, &bonus);
    s.executionChanceBonus->set_Item(executionRef->id, bonus + delta);
    if (analyticsIsOn) {
        // Just a gain is recorded as an upgrade, but the unlock check runs for any delta.
        if (delta > 0)
            AnalyticsExecutionUpgrade(executionRef.Get(), PvpGameSource());
        CheckExecutionUnlock(before, PvpGameSource());
    }
}

void PlayRules::AnalyticsExecutionUpgrade(PvpExecutionRef* executionRef,
                                          const SourceFn& getSourceInfo) {
    // The source function is not called while analytics are off, and a missing function or a null
    // source ends the method without an event.
    if (!analyticsIsOn || !getSourceInfo)
        return;
    ferrox::Ref<AnalyticSourceInfo> source = getSourceInfo();
    if (!source)
        return;
    ferrox::Ref<Enums::AnalyticItemInfo> record = Enums::AnalyticItemInfo::New(source);
    // The suffix sets an upgrade apart from the execution itself in the records: an id of "throw"
    // is reported as "throw_up".
    record->itemName = ferrox::NewString((ferrox::ToUtf8(executionRef->id.Get()) + "_up").c_str());
    record->itemCategory = Text::Code(Enums::ItemCategory::FINISHING);
    record->quantity = 1;
    Raise(m_OnGameItemAcquired, record);
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
