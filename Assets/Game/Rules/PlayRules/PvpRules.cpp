// One PvP mission: building it from both sides' rules, the attack with its five dice, the
// execution with its chance, reward and practice, and the running total of the outcomes.
#include "Game/Rules/PlayRules/PvpRules.h"

#include "ClientKit/Orders/OrderLoggers.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/Randomizer.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/Exclusions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::Game::Model::Rules {

using Plexa::Math;
using State::Pvp::PvpType;
using State::Pvp::StateChanges;
using State::Pvp::WardogRole;
namespace Ex = Tutorial::Exclusions;

FERROX_DESCRIBE(IPvpInfo) {}
FERROX_DESCRIBE(PvpRules) {
    builder.AddInterface(ferrox::ClassOf<IPvpInfo>());
}

void RegisterPvpRulesClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IPvpInfo>(image, "Vorn.Tarnwick.Game.Model.Rules");
    ferrox::RegisterClass<PvpRules>(image, "Vorn.Tarnwick.Game.Model.Rules");
}

namespace {
// Returns a function rather than a finished record, so the source info is built anew whenever the
// reward code calls it. Both grants in PerformExecution, reward and bonus, are tagged through it
// as PVP and GAME.
SourceFn PvpSource() {
    return []() {
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->source = Text::Code(Enums::ItemSource::PVP);
        info->sourceType = Text::Code(Enums::ItemSourceType::GAME);
        return info;
    };
}

// A null map and a missing key both count as 0, so gear without a stat boost adds nothing to a
// sum. Only reads may go through here; code that writes to a map has to check for null itself.
std::int32_t StatOf(const StatMap& stats, CoreStat stat) {
    return stats ? stats->GetValue(stat, 0) : 0;
}

// Returns a reference into the record held by the outcome, so writes through it change the outcome
// directly. The reference is good only while that outcome is alive and its entry for the role is
// not replaced.
StateChanges& Side(const ferrox::Ref<State::Pvp::PvpMissionOutcome>& outcome, WardogRole role) {
    ferrox::Ref<StateChanges> changes = outcome->statChanges->get_Item(role);
    if (!changes)
        ferrox::RaiseNullReference();
    return *changes;
}

WardogRole Other(WardogRole role) {
    return role == WardogRole::Attacker ? WardogRole::Defender : WardogRole::Attacker;
}
} // namespace

// The rules are required, while the mission is taken as given: GetLastOutcome copes with a null
// mission, but the attack, the execution and the other screen reads dereference it.
ferrox::Ref<PvpRules> PvpRules::New(PlayRules* rules, ferrox::Ref<Mission> mission,
                                    Logger* logger) {
    if (!rules)
        ferrox::RaiseNullReference();
    ferrox::Ref<PvpRules> pvp = ferrox::New<PvpRules>();
    pvp->_rules = ferrox::Ref<PlayRules>(rules);
    pvp->_mission = std::move(mission);
    pvp->_logger = logger;
    // The same logger is held twice: _logger is the raw pointer that LogValue calls through, and
    // _loggerObject is the runtime reference to the object behind it. A null logger gives null in
    // both, which turns logging off.
    pvp->_loggerObject = ferrox::ObjectRef(dynamic_cast<System::Object*>(logger));
    return pvp;
}

// ---- Records ----

ferrox::Ref<PvpRules::Outcome> PvpRules::CreateOutcome() {
    // Both roles get an entry in both maps, which Side and AddToFinalOutcome depend on. The
    // Influence entry starts at 0 because PerformAttack reads it with get_Item before writing it;
    // HP gets no entry here, since the attack and the execution set it themselves.
    ferrox::Ref<Outcome> outcome = ferrox::New<Outcome>();
    outcome->staminaLoss = decltype(outcome->staminaLoss)::Element::New();
    outcome->staminaLoss->set_Item(WardogRole::Attacker, 0);
    outcome->staminaLoss->set_Item(WardogRole::Defender, 0);
    outcome->statChanges = decltype(outcome->statChanges)::Element::New();
    for (WardogRole role : {WardogRole::Attacker, WardogRole::Defender}) {
        ferrox::Ref<StateChanges> changes = StateChanges::New();
        changes->stats->set_Item(CoreStat::Influence, 0);
        outcome->statChanges->set_Item(role, changes);
    }
    return outcome;
}

// Adds src into dest in place. A key found only in src starts from 0, and a key found only in dest
// keeps its value: {HP: -5} plus {HP: -3, Influence: 4} gives {HP: -8, Influence: 4}.
void PvpRules::SumDictionaryValues(const State::Types::StatMap& dest,
                                   const State::Types::StatMap& src) {
    if (!dest || !src)
        ferrox::RaiseNullReference();
    for (const auto& pair : src->GetKeyValueList())
        dest->set_Item(pair.Key, Plexa::WrapAdd(dest->GetValue(pair.Key, 0), pair.Value));
}

// Points, energy, stamina loss, money, xp and stats add up over the mission. Rewards, death flags,
// execution success, the new rank, the success rate gain and the winner are overwritten, so the
// total shows those as of the latest outcome added, even where that clears an earlier value.
void PvpRules::AddToFinalOutcome(const ferrox::Ref<Outcome>& outcome) {
    if (!_mission->finalOutcome)
        _mission->finalOutcome = CreateOutcome();
    Outcome& total = *_mission->finalOutcome;
    total.attackerPoints += outcome->attackerPoints;
    total.defenderPoints += outcome->defenderPoints;
    total.energyConsumed = Plexa::WrapAdd(total.energyConsumed, outcome->energyConsumed);
    total.executionBonusReward = outcome->executionBonusReward;
    total.executionReward = outcome->executionReward;
    total.isAttackerIsDead = outcome->isAttackerIsDead;
    total.isDefenderIsDead = outcome->isDefenderIsDead;
    total.isExecutionSuccess = outcome->isExecutionSuccess;
    total.newInfluenceRank = outcome->newInfluenceRank;
    for (WardogRole role : {WardogRole::Attacker, WardogRole::Defender})
        total.staminaLoss->set_Item(role, Plexa::WrapAdd(total.staminaLoss->GetValue(role, 0),
                                                         outcome->staminaLoss->GetValue(role, 0)));
    for (WardogRole role : {WardogRole::Attacker, WardogRole::Defender}) {
        StateChanges& sum = Side(_mission->finalOutcome, role);
        StateChanges& step = Side(outcome, role);
        sum.money = Plexa::WrapAdd(sum.money, step.money);
        sum.xp = Plexa::WrapAdd(sum.xp, step.xp);
        SumDictionaryValues(sum.stats, step.stats);
    }
    total.successRateUp = outcome->successRateUp;
    total.winner = outcome->winner;
}

// Reading can change the mission: when it has no last outcome, an empty one is created and stored,
// so repeated reads return the same object. With no mission at all, every call returns a new
// outcome that is stored nowhere.
ferrox::Ref<PvpRules::Outcome> PvpRules::GetLastOutcome() {
    if (!_mission)
        return CreateOutcome();
    if (!_mission->lastOutcome)
        _mission->lastOutcome = CreateOutcome();
    return _mission->lastOutcome;
}

// The delta is the winner's level minus the loser's, so beating a stronger side pays more. Level
// 10 beating level 8 gives 2 and a factor of 0.5; level 8 beating level 10 gives -2 and 1.2. Below
// -3 the factor stays at 2.0, above 3 at 0.1.
float PvpRules::GetLevelDiffCoef(std::int32_t levelDelta) {
    switch (levelDelta) {
    case -3:
        return 1.5f;
    case -2:
        return 1.2f;
    case -1:
        return 1.1f;
    case 0:
        return 1.0f;
    case 1:
        return 0.9f;
    case 2:
        return 0.5f;
    case 3:
        return 0.25f;
    default:
        return levelDelta < 0 ? 2.0f : 0.1f;
    }
}

// ---- Creation ----

std::vector<ferrox::Ref<AgentState>> PvpRules::GetPvpAgents(PlayRules* rules,
                                                            std::int32_t extraCount) {
    // Team members come first and empty slots of the preset are skipped, then the extra agents
    // follow. Nothing here removes an agent that turns up in both groups.
    std::vector<ferrox::Ref<AgentState>> agents;
    for (const std::int32_t passport : *rules->GetActiveTeamPreset()->agentPassports)
        if (passport != PlayConst::EMPTY_PASSPORT)
            agents.push_back(rules->GetAgentState(passport));
    for (const auto& agent : rules->GetExtraPvpAgents(extraCount))
        agents.push_back(agent);
    return agents;
}

std::vector<ferrox::Ref<R::Gear::GearRef>> PvpRules::GetPvpGear(PlayRules* rules, PvpType type,
                                                                std::int32_t extraCount) {
    // A solo fight with an active player class uses that class's own battle gear and ignores
    // extraCount. A solo fight without a class, like a social one, takes the general PvP gear plus
    // the extras.
    ferrox::Ref<R::PlayerClasses::PlayerClassRef> active = rules->GetActivePlayerClass();
    if (type == PvpType::SOLO && active)
        return rules->GetPlayerClassCurrentBattleGears(active.Get());
    std::vector<ferrox::Ref<R::Gear::GearRef>> gear = rules->GetPvpGear(type);
    for (const auto& extra : rules->GetExtraPvpGear(type, extraCount))
        gear.push_back(extra);
    return gear;
}

// Captures what the attack will need from the defender, because PvpRules keeps only the attacker's
// rules afterwards. PerformAttack reads the defender from the mission's fields but asks the
// attacker's rules again for current stats, so a new defender value used in the fight has to be
// stored here.
ferrox::Ref<PvpRules::Mission>
PvpRules::CreatePvpMission(PvpType type, PlayRules* attackerRules, PlayRules* defenderRules,
                           std::int32_t allyCount, std::int32_t opponentAllyCount, Logger* logger) {
    if (!attackerRules || !defenderRules)
        ferrox::RaiseNullReference();
    R::Game::GameRef& cfg = *attackerRules->GetGameRef();
    const float coefSA = cfg.pvpSocialAgentsCoef;
    const float coefSG = cfg.pvpSocialGearCoef;
    ferrox::Ref<Mission> mission = ferrox::New<Mission>();
    mission->attackerAgents = State::Types::IntList::Element::New();
    mission->attackerGear = decltype(mission->attackerGear)::Element::New();
    mission->defenderAgents = decltype(mission->defenderAgents)::Element::New();
    mission->defenderGears = decltype(mission->defenderGears)::Element::New();

    // One is taken off the ally count before it is scaled, and counts of 0 or less end at 0. With
    // allyCount 5 and an agent coefficient of 0.5, a is 4 and 2 extra agents are requested.
    const std::int32_t a = allyCount >= 1 ? allyCount - 1 : 0;
    for (const auto& agent :
         GetPvpAgents(attackerRules, Math::RoundToInt(coefSA * static_cast<float>(a))))
        mission->attackerAgents->Add(agent->passport);
    const std::int32_t g = Math::RoundToInt(static_cast<float>(a) * coefSG);
    for (const auto& gear : GetPvpGear(attackerRules, type, g > 1 ? g - 1 : g))
        mission->attackerGear->Add(gear);
    mission->missionType = type;
    mission->defenderMoney = defenderRules->GetPlayerMoneyToSteal();
    mission->defenderStats = defenderRules->GetEffectiveCoreCurStats();
    mission->defenderMaxStats = defenderRules->GetEffectiveCoreMaxStats();

    const std::int32_t d = opponentAllyCount >= 1 ? opponentAllyCount - 1 : 0;
    const std::int32_t e =
        opponentAllyCount >= 2 ? Math::RoundToInt(coefSA * static_cast<float>(d)) : 0;
    // This list serves both the defender's agents and their stats, so the two describe the same
    // agents.
    std::vector<ferrox::Ref<AgentState>> defenders = GetPvpAgents(defenderRules, e);
    for (const auto& agent : defenders)
        mission->defenderAgents->Add(agent);
    mission->defenderAgentsStats = defenderRules->GetAgentsStats(defenders);
    // These counts multiply each side's strength, so they never drop below 1. An ally count of 0,
    // 1 or 2 gives 1, and 5 gives 4.
    mission->attackerAllyCount = allyCount < 2 ? 1 : a;
    mission->defenderAllyCount = opponentAllyCount < 2 ? 1 : d;
    const std::int32_t h = Math::RoundToInt(static_cast<float>(d) * coefSG);
    for (const auto& gear : GetPvpGear(defenderRules, type, h))
        mission->defenderGears->Add(gear);

    const auto pvp = Effects::EffectDomain::PvP;
    std::int32_t offence = defenderRules->GetEffectiveTotalOffence(pvp, true, type);
    std::int32_t defence = defenderRules->GetEffectiveTotalDefence(pvp, true, type);
    // The extra agents are requested again with the same count e that built the defender list
    // above, and the extra gear below with the same h. If either count changes in one place only,
    // the stored strength no longer matches the stored line-up.
    for (const auto& agent : defenderRules->GetExtraPvpAgents(e)) {
        offence = Plexa::WrapAdd(offence,
                                 defenderRules->GetEffectiveAgentOffence(agent.Get(), pvp, true));
        defence = Plexa::WrapAdd(defence,
                                 defenderRules->GetEffectiveAgentDefence(agent.Get(), pvp, true));
    }
    for (const auto& gear : defenderRules->GetExtraPvpGear(type, h)) {
        offence = Plexa::WrapAdd(offence, StatOf(gear->statBoost, CoreStat::Offense));
        defence = Plexa::WrapAdd(defence, StatOf(gear->statBoost, CoreStat::Defense));
    }
    mission->defenderPlayerClass = defenderRules->GetActivePlayerClass();
    // The defender gets the counter bonus when its class names the attacker's class as the one it
    // counters. Classes are compared by object identity, and a side without a class rules the
    // bonus out. PerformAttack makes the mirrored test for the attacker.
    if (mission->defenderPlayerClass) {
        ferrox::Ref<R::PlayerClasses::PlayerClassRef> attackerClass =
            attackerRules->GetActivePlayerClass();
        if (attackerClass &&
            attackerClass.Get() == mission->defenderPlayerClass->counterClassRef.Get()) {
            // This method is static, so a temporary PvpRules is made just to reach LogValue.
            ferrox::Ref<PvpRules> log = New(attackerRules, mission, logger);
            log->LogValue("CreatePvpMission", "defenderOffence(1)", offence);
            offence = defenderRules->GetEffectiveCounterClassBonusOffence(
                offence, Effects::EffectDomain::None, true);
            log->LogValue("CreatePvpMission", "defenderOffence(2)", offence);
        }
    }
    // The defender's strength is fixed at creation and each attack only adds a die to it. With
    // offence 100, defence 50, a secondary coefficient of 0.5 and 2 allies it is 2 * (100 + 25) =
    // 250.
    mission->defenderStatToCompare =
        Plexa::WrapMul(mission->defenderAllyCount,
                       Math::RoundToInt(static_cast<float>(offence) +
                                        static_cast<float>(defence) * cfg.pvpSecondaryStatCoef));
    mission->finalOutcome = CreateOutcome();
    return mission;
}

ferrox::Ref<PvpRules::Mission>
PvpRules::CreatePvpMission(PlayRules* attackerRules, PlayRules* defenderRules, Logger* logger) {
    // Zero allies on both sides means no extra agents or gear are requested and both ally
    // multipliers become 1.
    return CreatePvpMission(PvpType::SOLO, attackerRules, defenderRules, 0, 0, logger);
}

ferrox::Ref<PvpRules::Mission> PvpRules::CreateSocialPvpMission(PlayRules* attackerRules,
                                                                PlayRules* defenderRules,
                                                                std::int32_t allyCount,
                                                                std::int32_t opponentAllyCount,
                                                                Logger* logger) {
    return CreatePvpMission(PvpType::SOCIAL, attackerRules, defenderRules, allyCount,
                            opponentAllyCount, logger);
}

// ---- Dice and log ----

std::int32_t PvpRules::Die(std::int32_t low, std::int32_t high) {
    // Each draw uses up one seed and builds a new randomizer from it, so a result depends only on
    // the seed and the range. Adding, removing or reordering a draw shifts the seed of every later
    // one and changes the results for the same starting state.
    PlayState& state = *_rules->GetPlayState();
    const std::int32_t seed = state.seed;
    state.seed = Plexa::WrapAdd(seed, 1);
    return Plexa::Randomizer::New(seed)->GetInt(low, high);
}

// With seed 40, three dice use seeds 40, 41 and 42 and leave 43. A count of 0 or less returns 0
// and uses no seed.
std::int32_t PvpRules::DiceRoll(std::int32_t times, std::int32_t dice) {
    std::int32_t sum = 0;
    for (std::int32_t i = 0; i < times; ++i)
        sum = Plexa::WrapAdd(sum, Die(1, dice));
    return sum;
}

// Does nothing without a logger, so callers need no check of their own.
void PvpRules::LogValue(const char* func, const char* name, std::int32_t value) {
    if (_logger)
        _logger->Log("[PvpRules] %s(): %s: %d", ferrox::NewString(func), ferrox::NewString(name),
                     value);
}

// ---- Attack ----

void PvpRules::PerformAttack() {
    // Resolves one attack: pay energy, total the attacker's strength, compare points, then fill in
    // money, xp, HP and influence for both sides. The direct dice fall in a fixed order:
    // attacker's points, defender's points, winner's xp, winner's HP loss, loser's HP loss.
    PlayRules& rules = *_rules;
    Mission& mission = *_mission;
    R::Game::GameRef& cfg = *rules.GetGameRef();
    const auto pvp = Effects::EffectDomain::PvP;
    // With less than one point of PvP energy the call ends before anything changes: no die is
    // drawn, no energy is spent and the previous lastOutcome stays in place.
    if (rules.GetEffectiveCoreCurStat(CoreStat::EPvP) < 1)
        return;
    // Read before the fight so that the end of the method can tell whether the rank moved in
    // between.
    const std::int32_t rankBefore = rules.GetCurrentInfluenceRank();
    ferrox::Ref<Outcome> outcome = CreateOutcome();
    mission.lastOutcome = outcome;

    const std::int32_t cost = rules.GetEffectivePvPEnergyCost(1, pvp, true);
    rules.ConsumeStat(CoreStat::EPvP, cost);
    outcome->energyConsumed = cost;

    const char* fn = "PerformAttack";
    LogValue(fn, "attackerOffence without effects",
             rules.GetTotalStat(CoreStat::Offense, mission.missionType));
    LogValue(fn, "attackerDefence without effects",
             rules.GetTotalStat(CoreStat::Defense, mission.missionType));
    std::int32_t offence = rules.GetEffectiveTotalOffence(pvp, true, mission.missionType);
    std::int32_t defence = rules.GetEffectiveTotalDefence(pvp, true, mission.missionType);
    LogValue(fn, "attackerOffence with effects", offence);
    LogValue(fn, "attackerDefence with effects", defence);

    ferrox::Ref<State::Teams::TeamPreset> team = rules.GetActiveTeamPreset();
    if (mission.attackerAgents)
        for (const std::int32_t passport : *mission.attackerAgents) {
            // Only agents outside the active team are added to the totals computed above. The test
            // uses the team as it is now, not as it was when the mission was created.
            if (team->agentPassports->Contains(passport))
                continue;
            ferrox::Ref<AgentState> agent = rules.GetAgentState(passport);
            offence =
                Plexa::WrapAdd(offence, rules.GetEffectiveAgentOffence(agent.Get(), pvp, true));
            defence =
                Plexa::WrapAdd(defence, rules.GetEffectiveAgentDefence(agent.Get(), pvp, true));
        }
    if (mission.attackerGear) {
        // Gear that the rules already list for this mission type is skipped by object identity, so
        // only the extras add their boosts. If the mission holds A, B and C and the rules list A
        // and B, only C is added.
        const auto counted = rules.GetPvpGear(mission.missionType);
        for (const auto& gear : *mission.attackerGear) {
            if (std::any_of(counted.begin(), counted.end(),
                            [&gear](const auto& own) { return own.Get() == gear.Get(); }))
                continue;
            offence = Plexa::WrapAdd(offence, StatOf(gear->statBoost, CoreStat::Offense));
            defence = Plexa::WrapAdd(defence, StatOf(gear->statBoost, CoreStat::Defense));
        }
    }
    ferrox::Ref<R::PlayerClasses::PlayerClassRef> active = rules.GetActivePlayerClass();
    if (mission.defenderPlayerClass && active &&
        mission.defenderPlayerClass.Get() == active->counterClassRef.Get()) {
        LogValue(fn, "attackerOffence(1)", offence);
        offence =
            rules.GetEffectiveCounterClassBonusOffence(offence, Effects::EffectDomain::None, true);
        LogValue(fn, "attackerOffence(2)", offence);
    }
    LogValue(fn, "finalOffence", offence);
    LogValue(fn, "finalDefence", defence);

    // With offence 100, defence 40, a secondary coefficient of 0.5 and a die of 7 the score is
    // 127; an ally count of 4 makes that 508 points.
    const std::int32_t score = Math::RoundToInt(
        static_cast<float>(offence) + static_cast<float>(defence) * cfg.pvpSecondaryStatCoef +
        static_cast<float>(Die(1, cfg.pvpStatRandomRoll)));
    outcome->attackerPoints = static_cast<float>(Plexa::WrapMul(mission.attackerAllyCount, score));
    outcome->defenderPoints = static_cast<float>(
        Plexa::WrapAdd(mission.defenderStatToCompare, Die(1, cfg.pvpStatRandomRoll)));
    // The comparison is strict, so a tie goes to the attacker. The force-win exclusion is looked
    // up only when the attacker is behind, and both dice have been drawn by then, so a forced win
    // uses the same seeds as a normal fight.
    const bool defenderWins = outcome->attackerPoints < outcome->defenderPoints &&
                              !rules.GetExclusions()->Has<Ex::Game_ForceWinPvpBattle>();
    const WardogRole winner = defenderWins ? WardogRole::Defender : WardogRole::Attacker;
    outcome->winner = winner;

    const std::int32_t attackerLevel = rules.GetPlayerLevel();
    std::int32_t money;
    // The loot comes from the loser: the attacker's current money if the defender wins, otherwise
    // the defender's money stored on the mission, passed through the attacker's income effects.
    // With a pillage coefficient of 0.1, 1000 money and a winner two levels higher, the base is
    // 0.1 * 1000 * 0.5 = 50.
    if (defenderWins) {
        money = Math::RoundToInt(
            cfg.pvpPillageCoef *
            static_cast<float>(rules.GetPlayerResources()->GetValue(Resource::Money, 0)) *
            GetLevelDiffCoef(Plexa::WrapSub(mission.defenderLevel, attackerLevel)));
    } else {
        money = rules.GetEffectiveIncome(
            Math::RoundToInt(
                cfg.pvpPillageCoef * static_cast<float>(mission.defenderMoney) *
                GetLevelDiffCoef(Plexa::WrapSub(attackerLevel, mission.defenderLevel))),
            pvp, nullptr, true);
    }
    // These four references name only two records: winnerSide is the same object as either
    // attacker or defender. The HP values written through the winner and loser names are therefore
    // the ones the attacker and defender lines below read back and limit.
    StateChanges& winnerSide = Side(outcome, winner);
    StateChanges& loserSide = Side(outcome, Other(winner));
    StateChanges& attacker = Side(outcome, WardogRole::Attacker);
    StateChanges& defender = Side(outcome, WardogRole::Defender);
    winnerSide.money = money;
    loserSide.money = Plexa::WrapSub(0, money);
    winnerSide.xp = Die(1, cfg.pvpMaxXpGain);

    const std::int32_t w = Die(1, cfg.pvpWinnerHpMaxChange);
    // The loser's range starts where the winner's ends, so before effects the loser's roll is not
    // below the winner's.
    const std::int32_t l = Die(cfg.pvpWinnerHpMaxChange, cfg.pvpLoserHpMaxChange);
    winnerSide.stats->set_Item(CoreStat::HP,
                               Plexa::WrapSub(0, rules.GetEffectiveDamageTaken(w, pvp, true)));
    loserSide.stats->set_Item(CoreStat::HP,
                              Plexa::WrapSub(0, rules.GetEffectiveDamageDeal(l, pvp, true)));
    // Limits the loss so the attacker keeps the PvP minimum. With a minimum of 10, 25 HP and a
    // change of -30, the larger of -30 and 10 - 25 = -15 is kept, which leaves 10. The defender's
    // change is limited the same way against the HP stored on the mission.
    attacker.stats->set_Item(
        CoreStat::HP,
        Math::Max(attacker.stats->get_Item(CoreStat::HP),
                  Plexa::WrapSub(cfg.pvpHpMinimum, rules.GetEffectiveCoreCurStat(CoreStat::HP))));
    defender.stats->set_Item(
        CoreStat::HP,
        Math::Max(defender.stats->get_Item(CoreStat::HP),
                  Plexa::WrapSub(cfg.pvpHpMinimum, StatOf(mission.defenderStats, CoreStat::HP))));

    PlayState& state = *rules.GetPlayState();
    // The stored defender money follows each result, so the next attack on this mission pillages
    // from the updated amount. The win and loss counters belong to the attacker's play state.
    if (defenderWins) {
        mission.defenderMoney = Plexa::WrapAdd(mission.defenderMoney, money);
        state.pvpLoses = Plexa::WrapAdd(state.pvpLoses, 1);
    } else {
        mission.defenderMoney = Plexa::WrapSub(mission.defenderMoney, money);
        state.pvpWins = Plexa::WrapAdd(state.pvpWins, 1);
    }
    const std::int32_t influence =
        rules.CalculatePvpInfluenceReward(winner, mission.defenderInfluenceRank);
    // Influence moves as a zero-sum pair. A reward of 12 with the defender winning becomes -12 for
    // the attacker, and subtracting -12 gives the defender +12.
    const std::int32_t signedInfluence = defenderWins ? Plexa::WrapSub(0, influence) : influence;
    attacker.stats->set_Item(
        CoreStat::Influence,
        Plexa::WrapAdd(attacker.stats->get_Item(CoreStat::Influence), signedInfluence));
    defender.stats->set_Item(
        CoreStat::Influence,
        Plexa::WrapSub(defender.stats->get_Item(CoreStat::Influence), signedInfluence));
    // StatOf accepts a null map when reading, but the HP is now written back, so the map has to
    // exist.
    if (!mission.defenderStats)
        ferrox::RaiseNullReference();
    // Must follow the limiting of the HP change above, as it applies the final figure: 30 HP with
    // a change of -12 leaves 18. CanPerformExecution and the next attack read this value.
    mission.defenderStats->set_Item(
        CoreStat::HP, Math::Max(0, Plexa::WrapAdd(StatOf(mission.defenderStats, CoreStat::HP),
                                                  defender.stats->get_Item(CoreStat::HP))));
    if (rules.GetCurrentInfluenceRank() != rankBefore)
        outcome->newInfluenceRank = rules.GetCurrentInfluenceRankRef();
    // Comes last because it adds the outcome's values as they stand; anything written to the
    // outcome afterwards would be missing from the total.
    AddToFinalOutcome(outcome);
}

// ---- Execution ----

void PvpRules::OnMysteryBoxOpened(
    ClientKit::Reference::EntityList<R::Items::PackageItemRef> items) {
    // The items replace any earlier list, so if several boxes open during one execution the last
    // one is kept. They go to whichever outcome is lastOutcome at that moment.
    if (_mission->lastOutcome)
        _mission->lastOutcome->itemsFromMbox = std::move(items);
}

// Makes one execution attempt. The first die decides success. A success then draws for the bonus
// and, unless the chance is already about 100, for the practice gain; a failure draws the HP
// penalty instead, so the seeds used depend on the result.
void PvpRules::PerformExecution(const ferrox::Ref<R::Pvp::PvpExecutionRef>& executionRef) {
    PlayRules& rules = *_rules;
    Mission& mission = *_mission;
    const auto pvp = Effects::EffectDomain::PvP;
    if (!executionRef)
        ferrox::RaiseNullReference();
    if (rules.GetEffectiveCoreCurStat(CoreStat::EPvP) < 1)
        return;
    ferrox::Ref<PlayRulesTypes::PackageItemsHandler> boxes =
        PlayRulesTypes::PackageItemsHandler::Create<&PvpRules::OnMysteryBoxOpened>(
            ferrox::Ref<PvpRules>(this));
    rules.add_OnMysteryBoxOpened(boxes);
    // Unsubscribes when the method is left, by an exception as well as by the normal end. Without
    // it the handler, which holds a reference to this object, would stay attached and later box
    // openings would still write into this mission.
    struct Detach {
        PlayRules& rules;
        ferrox::Ref<PlayRulesTypes::PackageItemsHandler>& handler;
        ~Detach() { rules.remove_OnMysteryBoxOpened(handler); }
    } detach{rules, boxes};

    // Every paid attempt counts here, failed ones included, and this is the counter checked
    // against the attempt limit. The one on the play state further down counts successes only.
    mission.executionsPerformed = Plexa::WrapAdd(mission.executionsPerformed, 1);
    const float chance = rules.GetExecutionSuccessChance(executionRef.Get());
    const std::int32_t roll = DiceRoll(1, 100);
    ferrox::Ref<Outcome> outcome = CreateOutcome();
    // Has to be set before any reward is granted, because OnMysteryBoxOpened stores the items of
    // an opened box in lastOutcome.
    mission.lastOutcome = outcome;
    // A chance equal to the roll succeeds: with a chance of 35, a roll of 35 is a success and 36
    // is not. The die is drawn even when the exclusion forces success.
    const bool success = chance >= static_cast<float>(roll) ||
                         rules.GetExclusions()->Has<Ex::Game_ForceExecutionSuccess>();
    outcome->isExecutionSuccess = success;
    const std::int32_t cost = rules.GetEffectivePvPEnergyCost(1, pvp, true);
    rules.ConsumeStat(CoreStat::EPvP, cost);
    outcome->energyConsumed = cost;

    if (success) {
        if (!executionRef->reward)
            ferrox::RaiseNullReference();
        ferrox::Ref<R::Prizes::RewardInfo> reward =
            rules.GetEffectiveReward(executionRef->reward.Get(), pvp, nullptr, true);
        rules.GrantReward(reward.Get(), nullptr, 1, true, PvpSource());
        outcome->executionReward = reward;
        PlayState& state = *rules.GetPlayState();
        state.executionsPerformed = Plexa::WrapAdd(state.executionsPerformed, 1);
        // The bonus reward has to exist only when its roll hits, so a missing one goes unnoticed
        // on attempts that miss it.
        if (executionRef->bonusRewardChance >= DiceRoll(1, 100)) {
            if (!executionRef->bonusReward)
                ferrox::RaiseNullReference();
            ferrox::Ref<R::Prizes::RewardInfo> bonus =
                rules.GetEffectiveReward(executionRef->bonusReward.Get(), pvp, nullptr, true);
            rules.GrantReward(bonus.Get(), nullptr, 1, true, PvpSource());
            outcome->executionBonusReward = bonus;
        }
        // The chance is read afresh here. At about 100 the && stops before the die, so no seed is
        // used and no gain is recorded.
        if (!Math::Approximately(rules.GetExecutionSuccessChance(executionRef.Get()), 100.0f) &&
            executionRef->successRateGainChance >= DiceRoll(1, 100)) {
            rules.GainExecutionSuccessChance(executionRef, 1);
            outcome->successRateUp = 1;
        }
        // The executed defender is left at one hit point: a signed change like every other.
        Side(outcome, WardogRole::Defender)
            .stats->set_Item(CoreStat::HP,
                             Plexa::WrapSub(1, StatOf(mission.defenderStats, CoreStat::HP)));
    } else {
        // The penalty is recorded in the outcome as a negative change and also taken from the
        // attacker's HP straight away.
        const std::int32_t penalty = DiceRoll(1, rules.GetMaxPvpExecutionHpPenalty());
        Side(outcome, WardogRole::Attacker)
            .stats->set_Item(CoreStat::HP, Plexa::WrapSub(0, penalty));
        rules.ConsumeStat(CoreStat::HP, penalty);
    }
}

// ---- The mission screen's reads ----

bool PvpRules::IsMissionFinished() {
    // A mission ends through a successful last outcome or by using up its attempts: with a maximum
    // of 3, the third attempt ends it even if it failed.
    return (_mission->lastOutcome && _mission->lastOutcome->isExecutionSuccess) ||
           _mission->executionsPerformed >= _rules->GetMaxPvpExecutionAttempts();
}

// The threshold is inclusive: at 20, a defender with 20 HP can be executed and one with 21 cannot.
// The HP is the mission's stored value, which attacks bring down.
bool PvpRules::CanPerformExecution(bool canProc) {
    return _rules->GetEffectiveExecutionThreshold(Effects::EffectDomain::PvP, canProc) >=
               StatOf(_mission->defenderStats, CoreStat::HP) &&
           _mission->executionsPerformed < _rules->GetMaxPvpExecutionAttempts();
}

// Applies the same inclusive execution threshold to the attacker's own current HP, read live from
// the rules rather than from the mission.
bool PvpRules::AttackerNeedToHeal() {
    return _rules->GetEffectiveExecutionThreshold(Effects::EffectDomain::PvP, false) >=
           _rules->GetEffectiveCoreCurStat(CoreStat::HP);
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
