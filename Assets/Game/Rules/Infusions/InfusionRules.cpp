// The hit arithmetic of a boss event: Infuse with its stage progression, the kill and the fought
// hit with their seeded draws, the boss's counter-class bonus, progress and caused damage,
// status over time, sharing and joining.
#include "Game/Rules/Infusions/InfusionRules.h"

#include "ClientKit/Orders/OrderLoggers.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/Randomizer.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Effects/EffectRules.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Infusions/InfusionDynamics.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Infusions {

using Effects::EffectDomain;
using Effects::EffectTarget;
using Enums::CoreStat;
using Plexa::Math;
using Plexa::WrapAdd;
using Plexa::WrapMul;
using Plexa::WrapSub;
using Reference::Infusions::InfusionRef;
using Reference::Infusions::InfusionStageRef;
using Reference::Infusions::InfusionTargetRef;
using Reference::PlayerClasses::PlayerClassRef;
using State::Infusions::InfusionDynamics;
using State::Infusions::InfusionState;

// Records no fields or constructor; New is what fills an instance with its state, dynamics and
// play rules.
FERROX_DESCRIBE(InfusionRules) {}

namespace {

// Stands in the points difference of a kill, where no offence and defence are compared.
constexpr std::int32_t kKillDeltaPoints = 100500;
// Serves both as the upper bound of the probability draw and as the upper clamp of the boss's
// bonus offence.
constexpr std::int32_t kIntMax = 2147483647;

// The platform's float-to-int conversion, cutting toward zero; values out of range give the
// smallest int, as the hardware conversion does, instead of undefined behaviour.
std::int32_t TruncateToInt(float value) {
    const double v = static_cast<double>(value);
    // The negated range also catches NaN, which fails both comparisons. A double holds both bounds
    // exactly, so the cast below only sees values that fit: -3.7 becomes -3.
    if (!(v >= -2147483648.0 && v < 2147483648.0))
        return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

std::int32_t StageCount(InfusionRef& infusion) {
    // A missing stage list counts as zero stages, so loops run no rounds and index checks fail.
    return infusion.stages ? infusion.stages->Count() : 0;
}

std::int32_t TargetCount(InfusionStageRef* stage) {
    return stage && stage->targets ? stage->targets->Count() : 0;
}

// Milliseconds since 1970-01-01 00:00 (the kind is not converted), cut toward zero.
std::int64_t TotalMilliseconds(System::DateTime time) {
    constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
    // A tick is 100 nanoseconds, so 10000 make a millisecond: 15000 ticks after the epoch give 1.
    return (time.Ticks() - kUnixEpochTicks) / 10000;
}

InfusionRef& RefOf(InfusionState* state) {
    // Raises for a missing state as well as for a state without its boss reference, so callers can
    // use the result unchecked.
    if (!state || !state->eventRef)
        ferrox::RaiseNullReference();
    return *state->eventRef;
}

} // namespace

// The values are evaluated by the caller even when there is no logger, so an argument must be
// valid to read in either case.
template <class... A> void InfusionRules::Log(const char* pattern, const A&... values) {
    if (_logger)
        _logger->Log(pattern, values...);
}

ferrox::Ref<InfusionRules> InfusionRules::New(ferrox::Ref<InfusionState> state,
                                              ferrox::Ref<InfusionDynamics> dynamics,
                                              ferrox::Ref<Rules::PlayRules> rules,
                                              ClientKit::Orders::IOrderLogger* logger,
                                              bool serverOnly) {
    // Only the play rules are checked here, because the next step reads them; a null state is
    // accepted and raises later, in RefOf.
    if (!rules)
        ferrox::RaiseNullReference();
    ferrox::Ref<InfusionRules> r = ferrox::New<InfusionRules>();
    // Must run before rules is moved into the new object below, since it still reads from that
    // reference.
    r->_effectRules = Effects::EffectRules::New(
        rules->GetReference(), Rules::PlayRulesSeedProvider::New(rules.Get(), serverOnly).Get());
    r->_state = std::move(state);
    r->_dynamics = std::move(dynamics);
    r->_playRules = std::move(rules);
    // The raw interface pointer owns nothing, so an object reference is kept beside it. A null
    // logger is allowed: the cast gives null and Log writes nothing.
    r->_loggerObject = ferrox::ObjectRef(dynamic_cast<System::Object*>(logger));
    r->_logger = logger;
    return r;
}

// Hands out the seed as it was before the step: with 41 stored, the caller gets 41 and 42 remains.
// The new value is kept in the play state, so one call more or less shifts the later draws.
std::int32_t InfusionRules::NextSeed() {
    ferrox::Ref<State::PlayState> playState = _playRules->GetPlayState();
    const std::int32_t seed = playState->seed;
    playState->seed = WrapAdd(seed, 1);
    return seed;
}

InfusionTargetRef* InfusionRules::TargetAt(std::int32_t stageId, std::int32_t targetId) {
    InfusionRef& infusion = RefOf(_state.Get());
    if (stageId < 0 || stageId >= StageCount(infusion))
        return nullptr;
    InfusionStageRef* stage = infusion.stages->get_Item(stageId).Get();
    // TargetCount gives 0 for a null stage, so this check also keeps the lookup below from
    // dereferencing one.
    if (targetId < 0 || targetId >= TargetCount(stage))
        return nullptr;
    InfusionTargetRef* target = stage->targets->get_Item(targetId).Get();
    // A stage that names an unknown target: the hit cannot be made.
    return target;
}

// Each round makes one hit, grants its reward, records an outcome and then checks whether the
// stage is cleared. The returned list is never null; it is empty when no hit was made.
ferrox::Ref<OutcomeList> InfusionRules::Infuse(const ferrox::Ref<PlayerClassRef>& playerClass,
                                               std::int32_t targetId, std::int32_t attemptCount,
                                               std::int32_t powerCount, bool killTargetAnyway) {
    ferrox::Ref<OutcomeList> outcomes = OutcomeList::New();
    InfusionRef& infusion = RefOf(_state.Get());
    // Read once, so all hits of the call share the same hitTimeMS and the boss's lifetime is
    // tested only before the first one.
    const std::int64_t now = TotalMilliseconds(_playRules->DateTimeUtcNow());
    const std::int64_t started = _dynamics->GetTimeStartedMS();
    if (GetStatus(_dynamics.Get(), &infusion, now) != InfusionStatus::Active)
        return outcomes;
    Log("[InfusionRules] Infuse(): attempt count: %d", attemptCount);
    // An attemptCount of zero or less makes no hit, unless killTargetAnyway forces the single
    // round.
    const std::int32_t repetitions = killTargetAnyway ? 1 : attemptCount;
    for (std::int32_t i = 0; i < repetitions; ++i) {
        // Read again each round because a cleared stage moves it on. The targetId stays the same:
        // index 2 carried into a stage with two targets finds nothing, and the remaining attempts
        // are dropped.
        const std::int32_t stage = _dynamics->GetCurrentStage();
        std::optional<DamagePack> pack =
            killTargetAnyway ? KillTarget(stage, targetId)
                             : ChooseWinnerAndLooser(playerClass, stage, targetId, powerCount);
        // Hits made in earlier rounds stay in the list, so a player who runs out of energy after
        // three of five attempts gets three outcomes.
        if (!pack)
            return outcomes;
        // A boss without a click reward grants nothing and stops here, before the stage check,
        // as the game server does; the hit's damage is applied already, so its outcome is
        // still recorded (damage, stage and target, no stage change) for the caller to report.
        const bool rewarded = static_cast<bool>(infusion.clickRewardRef);
        if (rewarded) {
            // The reward is granted per hit and scales with powerCount, regardless of how much
            // damage the hit did.
            _playRules->AcquireItem(
                ferrox::Ref<Reference::Items::ItemRef>(infusion.clickRewardRef), powerCount, []() {
                    ferrox::Ref<Enums::AnalyticSourceInfo> info = Enums::AnalyticSourceInfo::New();
                    info->source = ferrox::NewString(std::string(Enums::ItemSource::BOSS).c_str());
                    info->sourceType =
                        ferrox::NewString(std::string(Enums::ItemSourceType::GAME).c_str());
                    return info;
                });
            Log("[InfusionRules] Infuse(): %d reward(s) for hit: %s", powerCount,
                ferrox::StringRef(infusion.clickRewardRef->id));
        }
        ferrox::Ref<InfusionOutcome> outcome = ferrox::New<InfusionOutcome>();
        outcome->damagedStageId = stage;
        outcome->damagedTargetId = targetId;
        // Subtracting as unsigned avoids signed overflow. An Active status implies a start time
        // other than -1, so this is a real elapsed time; 32 bits hold about 24.8 days of
        // milliseconds.
        outcome->hitTimeMS = static_cast<std::int32_t>(static_cast<std::uint64_t>(now) -
                                                       static_cast<std::uint64_t>(started));
        outcomes->Add(outcome);
        if (!rewarded) {
            outcome->damageBoss = pack->bossDamage;
            outcome->damagePlayer = pack->playerDamage;
            outcome->stageChangedTo = stage;
            return outcomes;
        }

        // The stage is cleared only when no target has a point left. The hit's damage is already
        // applied to the dynamics, so this sees the points after the hit.
        bool cleared = true;
        InfusionStageRef* stageRef = infusion.stages->get_Item(stage).Get();
        for (std::int32_t t = 0; t < TargetCount(stageRef); ++t)
            if (_dynamics->GetTargetPoints(t) >= 1) {
                cleared = false;
                break;
            }
        outcome->damageBoss = WrapAdd(outcome->damageBoss, pack->bossDamage);
        outcome->damagePlayer = WrapAdd(outcome->damagePlayer, pack->playerDamage);
        outcome->stageChangedTo = stage;
        outcome->defeated = false;
        if (cleared) {
            // With three stages, clearing stage 2 gives 3 >= 3 and ends the event: stageChangedTo
            // stays at 2, the kill time is stored and the remaining attempts are skipped.
            if (stage + 1 >= StageCount(infusion)) {
                outcome->killDurationMS =
                    _dynamics->RegisterTimeBeaten(_playRules->DateTimeUtcNow());
                outcome->defeated = true;
                return outcomes;
            }
            outcome->stageChangedTo = stage + 1;
            // Moves the dynamics on, so the next round's GetCurrentStage returns the new stage.
            _dynamics->GoToNextStage();
        }
    }
    // Called for its side effect of storing the cached progress; the returned share is dropped.
    // The early returns above do not reach it.
    GetProgress(_state.Get(), _dynamics.Get());
    return outcomes;
}

std::optional<InfusionRules::DamagePack> InfusionRules::KillTarget(std::int32_t stageId,
                                                                   std::int32_t targetId) {
    InfusionTargetRef* target = TargetAt(stageId, targetId);
    if (!target)
        return std::nullopt;
    // Uses the target's full points, not those left: a target of 500 with 120 left is hit for 500,
    // and the pack reports 500 too.
    _dynamics->Damage(targetId, target->maxPoints);
    return DamagePack(0, target->maxPoints, kKillDeltaPoints);
}

std::optional<InfusionRules::DamagePack>
InfusionRules::ChooseWinnerAndLooser(const ferrox::Ref<PlayerClassRef>& playerClass,
                                     std::int32_t stageId, std::int32_t targetId,
                                     std::int32_t powerCount) {
    Rules::PlayRules& rules = *_playRules;
    // The three refusals (hit points, unknown target, energy) come before the first ConsumeStat,
    // which is what makes an empty result free of cost. A new check belongs above that call too.
    if (!rules.CanPlayerHitBossByHP())
        return std::nullopt;
    InfusionTargetRef* target = TargetAt(stageId, targetId);
    if (!target)
        return std::nullopt;

    // The price comes from the PvE cost calculation but is paid from the EPvP stat; the comparison
    // and the consumption below must use the same stat.
    const std::int32_t required = rules.GetEffectivePvEEnergyCost(powerCount, true);
    const std::int32_t owned = rules.GetEffectiveCoreCurStat(CoreStat::EPvP);
    Log("[InfusionRules] ChooseWinnerAndLooser(): energy owned/required : %d / %d", owned,
        required);
    if (owned < required)
        return std::nullopt;
    rules.ConsumeStat(CoreStat::EPvP, required);

    ferrox::Ref<Reference::Game::GameRef> cfg = rules.GetGameRef();
    Log("[InfusionRules] ChooseWinnerAndLooser(): hot target %s with %d stamina",
        ferrox::StringRef(target->id), powerCount);

    std::int32_t offence =
        rules.GetEffectiveTotalOffence(EffectDomain::Boss, true, State::Pvp::PvpType::SOLO);
    const std::int32_t defence =
        rules.GetEffectiveTotalDefence(EffectDomain::Boss, true, State::Pvp::PvpType::SOLO);
    Log("[InfusionRules] ChooseWinnerAndLooser(): player offense/defensce: %d / %d", offence,
        defence);

    // Every boss target is expected to name a player class; a target without one is treated
    // as a class that counters nothing and that nothing counters.
    PlayerClassRef* targetClass = target->playerClass.Get();
    // The player's bonus applies when the player's class names the target's class as its counter
    // class. The last test keeps two nulls, a class without a counter and a target without a
    // class, from counting as a match.
    if (playerClass && playerClass->counterClassRef.Get() == targetClass && targetClass)
        offence = rules.GetEffectiveCounterClassBonusOffence(offence, EffectDomain::Boss, true);
    Log("[InfusionRules] ChooseWinnerAndLooser(): player offense corrected by counter class "
        "bonus: %d",
        offence);

    std::int32_t bossOffence = target->attack;
    Log("[InfusionRules] ChooseWinnerAndLooser(): boss offense: %d", bossOffence);
    PlayerClassRef* targetCounter = targetClass ? targetClass->counterClassRef.Get() : nullptr;
    // The same bonus in the other direction. Two classes that name each other raise both offences
    // in one hit.
    if (targetClass && targetCounter == playerClass.Get())
        bossOffence = GetEffectiveCounterClassBonusOffenceBoss(bossOffence);
    Log("[InfusionRules] ChooseWinnerAndLooser(): boss offense corrected by counter class bonus: "
        "%d",
        bossOffence);

    const float coef = cfg->pvpSecondaryStatCoef;
    // Defence and boss offence enter the difference only in part: with a coefficient of 0.5,
    // defence 40 adds 20 and boss offence 60 takes off 30.
    const std::int32_t a = Math::RoundToInt(static_cast<float>(defence) * coef);
    const std::int32_t b = Math::RoundToInt(static_cast<float>(bossOffence) * coef);

    const std::int32_t spread = cfg->boss_fight_points_rnd;
    // Each draw takes its own seed, in the order r1, r2, base. Separate statements fix that order;
    // inside one expression C++ could evaluate the calls in another order and give each value a
    // different seed.
    const std::int32_t r1 = Plexa::Randomizer::New(NextSeed())->GetInt(WrapSub(0, spread), spread);
    const std::int32_t r2 = Plexa::Randomizer::New(NextSeed())->GetInt(WrapSub(0, spread), spread);
    const std::int32_t base =
        Plexa::Randomizer::New(NextSeed())->GetInt(cfg->boss_damage_min, cfg->boss_damage_max);

    // For offence 100, a 20, target defence 80, b 30, r1 3 and r2 -2, the steps give 120, 40, 10,
    // 13 and finally 15. A positive result favours the player.
    std::int32_t deltaPoints = WrapAdd(offence, a);
    deltaPoints = WrapSub(deltaPoints, target->defence);
    deltaPoints = WrapSub(deltaPoints, b);
    deltaPoints = WrapAdd(deltaPoints, r1);
    deltaPoints = WrapSub(deltaPoints, r2);

    // The shift moves damage from one side to the other around base. Difference 15 at coefficient
    // 0.5 is cut from 7.5 to 7; with base 20 and powerCount 2 the player takes 26 and the boss 54.
    // A difference of -15 swaps the two.
    const std::int32_t shift =
        TruncateToInt(static_cast<float>(deltaPoints) * cfg->boss_damage_coef);
    std::int32_t toPlayer = WrapMul(WrapSub(base, shift), powerCount);
    std::int32_t toBoss = WrapMul(WrapAdd(base, shift), powerCount);
    Log("[InfusionRules] ChooseWinnerAndLooser(): damage to player: %d", toPlayer);
    Log("[InfusionRules] ChooseWinnerAndLooser(): damage to boss: %d", toBoss);

    const std::int32_t hp = rules.GetEffectiveCoreCurStat(CoreStat::HP);
    // The floor of 1 comes first and the cap second, so the player never loses more than they
    // have: 26 becomes 10 at 10 hit points. The boss's damage gets only the floor and may exceed
    // the points the target has left.
    toPlayer = std::min(std::max(toPlayer, 1), hp);
    toBoss = std::max(toBoss, 1);

    // The chance is stored in percent, so 35 becomes 0.35; the clamp keeps values outside 0 to 100
    // within range.
    float probability =
        Math::Clamp01(static_cast<float>(target->defaultDamageProbability) / 100.0f);
    ferrox::Ref<PlayerClassRef> activeClass = rules.GetActivePlayerClass();
    std::int32_t classProbability = 0;
    // An entry for the active class replaces the default chance instead of adding to it; without
    // an entry the default stands. The class comes from the play rules, not from the playerClass
    // argument.
    if (activeClass && target->playerClassDamageProbability &&
        target->playerClassDamageProbability->TryGetValue(activeClass, &classProbability))
        probability = Math::Clamp01(static_cast<float>(classProbability) / 100.0f);

    // GetInt(0, int.MaxValue) is the absolute value of the raw draw (see Randomizer::GetInt).
    const std::int32_t roll = Plexa::Randomizer::New(NextSeed())->GetInt(0, kIntMax);
    const float x = static_cast<float>(roll) / static_cast<float>(kIntMax);
    // The probability is the chance that the player is hurt: at 0.35, x = 0.4 clears the damage
    // and x = 0.2 keeps it. The roll is drawn even when its result cannot matter, so a completed
    // hit takes four seeds here.
    if (x > probability) {
        toPlayer = 0;
        if (activeClass)
            Log("[InfusionRules] ChooseWinnerAndLooser(): player damage was reduced to 0 due to "
                "player class %s with probability %f",
                ferrox::StringRef(activeClass->id), probability);
        else
            Log("[InfusionRules] ChooseWinnerAndLooser(): player damage was reduced to 0 due to "
                "default probability %f",
                probability);
    }

    // Both damages are applied only after the caps and the roll, so the consumed hit points and
    // the returned pack agree.
    rules.ConsumeStat(CoreStat::HP, toPlayer);
    _dynamics->Damage(targetId, toBoss);
    Log("[InfusionRules] ChooseWinnerAndLooser(): final damage to player: %d", toPlayer);
    Log("[InfusionRules] ChooseWinnerAndLooser(): final damage to boss: %d", toBoss);
    // The difference is returned as computed, before the damage coefficient and powerCount are
    // applied.
    return DamagePack(toPlayer, toBoss, deltaPoints);
}

std::int32_t InfusionRules::GetEffectiveCounterClassBonusOffenceBoss(std::int32_t baseValue) {
    ClientKit::Reference::IReference* reference = _playRules->GetReference();
    ferrox::Ref<Reference::Effects::EffectRef> effect =
        reference->Get<Reference::Effects::EffectRef>(ferrox::NewString("counter_class"));
    ferrox::Ref<Effects::EffectsStack> stack = Effects::EffectsStack::New();
    // A registry without the effect leaves the value as it is (an empty stack).
    if (effect) {
        ferrox::Ref<Effects::EffectState> state = Effects::EffectState::New();
        state->eff = effect;
        state->rank = 1;
        state->ratio = 1.0f;
        // The effect is placed in a stack made for this call alone, so no other effect of the
        // player takes part through it.
        stack->effects->Add(state);
    }
    const float value = _effectRules->ModifyTargetValue(
        stack, EffectTarget::CounterClassBonusOffence, EffectDomain::Boss,
        static_cast<float>(baseValue), nullptr, true);
    // The modified value is rounded back to an integer and kept from going negative.
    return Math::Clamp(Math::RoundToInt(value), 0, kIntMax);
}

// Stages before the current one count in full, later ones not at all, and the current one by the
// points already taken. With stages of 200 and 200 points, stage 1 current and 50 points left,
// done is 200 + 150 of 400, or 0.875.
float InfusionRules::GetProgress(InfusionState* infState, InfusionDynamics* infDyn) {
    if (!infDyn)
        ferrox::RaiseNullReference();
    InfusionRef& infusion = RefOf(infState);
    const std::int32_t current = infDyn->GetCurrentStage();
    std::int32_t sum = 0;
    std::int32_t done = 0;
    for (std::int32_t i = 0; i < StageCount(infusion); ++i) {
        InfusionStageRef* stage = infusion.stages->get_Item(i).Get();
        for (std::int32_t j = 0; j < TargetCount(stage); ++j) {
            InfusionTargetRef* target = stage->targets->get_Item(j).Get();
            // A null target weighs nothing but still uses up its index, so j keeps matching the
            // dynamics' target points.
            const std::int32_t m = target ? target->maxPoints : 0;
            sum = WrapAdd(sum, m);
            if (i < current) {
                done = WrapAdd(done, m);
            } else if (i == current) {
                const std::int32_t left = infDyn->GetTargetPoints(j);
                // A target with no points left counts in full. One with at least its maximum left
                // matches neither branch and adds nothing, so done cannot shrink.
                if (left < 1)
                    done = WrapAdd(done, m);
                else if (left < m)
                    done = WrapAdd(done, WrapSub(m, left));
            }
        }
    }
    const float progress = sum == 0 ? 0.0f : static_cast<float>(done) / static_cast<float>(sum);
    // Although it reads like a getter, the method writes to the dynamics on each successful call.
    infDyn->AdjustCachedProgress(progress);
    return progress;
}

std::int32_t InfusionRules::RegisterCausedDamage(const ferrox::Ref<OutcomeList>& outcomeList) {
    ferrox::Ref<State::Infusions::InfusionActiveState> active =
        _playRules->GetActiveInfusion(_state.Get());
    // The player must have this boss among the active infusions; its entry holds the running
    // total.
    if (!active)
        ferrox::RaiseNullReference();
    ferrox::Ref<Reference::Game::GameRef> cfg = _playRules->GetGameRef();
    // A null list adds nothing, and the call then just returns the current total.
    if (outcomeList)
        for (std::int32_t i = 0; i < outcomeList->Count(); ++i) {
            InfusionOutcome* outcome = outcomeList->get_Item(i).Get();
            const float points =
                static_cast<float>(outcome->damageBoss) * cfg->boss_damage_dealt_to_point_coef +
                static_cast<float>(outcome->damagePlayer) * cfg->boss_damage_taken_to_point_coef;
            // The cut happens per outcome, not on the sum: two outcomes worth 1.5 points each add
            // 2, not 3.
            active->causedDamagePoints = WrapAdd(active->causedDamagePoints, TruncateToInt(points));
        }
    return active->causedDamagePoints;
}

void InfusionRules::AdjustCausedDamagePoints(std::int32_t points) {
    ferrox::Ref<State::Infusions::InfusionActiveState> active =
        _playRules->GetActiveInfusion(_state.Get());
    if (!active)
        ferrox::RaiseNullReference();
    // Overwrites the total, where RegisterCausedDamage adds to it.
    active->causedDamagePoints = points;
}

InfusionStatus InfusionRules::GetStatus(InfusionDynamics* infDyn, InfusionRef* infRef,
                                        std::int64_t thisTimeMS) {
    if (!infDyn)
        ferrox::RaiseNullReference();
    // Takes both times from the dynamics and leaves the decision to the overload below.
    return GetStatus(infRef, thisTimeMS, infDyn->GetTimeStartedMS(), infDyn->GetTimeBeatenMS());
}

namespace {
// Whole seconds between two millisecond times, cut toward zero and taken as 32 bits.
std::int32_t SecondsBetween(std::int64_t from, std::int64_t to) {
    // The unsigned subtraction avoids signed overflow; the result turns negative when to lies
    // before from.
    const std::int64_t difference = static_cast<std::int64_t>(static_cast<std::uint64_t>(to) -
                                                              static_cast<std::uint64_t>(from));
    // Part seconds are dropped: 1999 milliseconds give 1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(difference / 1000));
}
} // namespace

InfusionStatus InfusionRules::GetStatus(InfusionRef* infRef, std::int64_t thisTimeMS,
                                        std::int64_t timeStarted, std::int64_t timeBeaten) {
    if (!infRef)
        ferrox::RaiseNullReference();
    // A start time takes precedence: the beaten time is looked at only when the start is absent.
    if (timeStarted != -1) {
        const std::int32_t s = SecondsBetween(timeStarted, thisTimeMS);
        // With a lifetime of 3600 and a cooldown of 600 seconds, the boss is Active through second
        // 3599, Spoiled from 3600 to 4199 and ToBeRemoved from 4200.
        if (s < infRef->lifeTimeSec)
            return InfusionStatus::Active;
        if (static_cast<std::int64_t>(s) <
            static_cast<std::int64_t>(WrapAdd(infRef->lifeTimeSec, infRef->coolDownTimeSec)))
            return InfusionStatus::Spoiled;
        return InfusionStatus::ToBeRemoved;
    }
    // With neither time present there is nothing to count from, so the event is due for removal.
    if (timeBeaten == -1)
        return InfusionStatus::ToBeRemoved;
    const std::int32_t s = SecondsBetween(timeBeaten, thisTimeMS);
    // The cooldown alone counts here, from the moment of the kill. BeatenAndCollected is never
    // returned by this method.
    return s < infRef->coolDownTimeSec ? InfusionStatus::Beaten : InfusionStatus::ToBeRemoved;
}

void InfusionRules::Share(InfusionScope scope, ferrox::StringRef playerId,
                          ferrox::StringRef allianceId, std::int64_t shareTime) {
    // This commit and the removal below run while the state still carries its previous scope, ids
    // and share time; moved further down, they would run against the new ones.
    _dynamics->CommitToReddis();
    _playRules->DeleteInfusionFromPersonal(_state->eventRef.Get());
    _state->scope = scope;
    _state->playerId = std::move(playerId);
    _state->allianceId = std::move(allianceId);
    _state->shareTime = shareTime;
}

void InfusionRules::Join() {
    // A boss at exactly its maximum still takes one more participant: the server applies the
    // same comparison, so the count may end one above the maximum.
    if (_dynamics->GetParticipantsCount() > RefOf(_state.Get()).maxParticipantsCount)
        return;
    // With a maximum of 20, a count of 20 passes and becomes 21, and the next caller is turned
    // away. A refused join changes nothing and is not reported to the caller.
    _dynamics->IncreaseParticipantsCount();
    _playRules->AddInfusionStateToActiveList(_state);
}

} // namespace Vorn::Tarnwick::Game::Model::Infusions
