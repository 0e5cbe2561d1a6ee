// What one hit of the alliance war does, before anything is applied: heal, points of both
// soldiers, who wins the exchange, critical hits, the structure's share and splash. Client and
// server run it alike; every random number takes its own seed from the requester's player state,
// so both draw the same numbers while their seeds agree. Arithmetic stays in float.
#include "Game/Model/Warfare/Rules/WarfareRules.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/Randomizer.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <limits>

namespace Vorn::Tarnwick::Game::Model::Warfare::Rules {

using Effects::EffectConditionParam;
using Effects::EffectDomain;
using Effects::EffectTarget;
using Plexa::Math;

// The fields come from a shared list macro, so a field added to that list is described here as
// well.
FERROX_DESCRIBE(HitConditionContext){VORN_HITCONDITIONCONTEXT_FIELDS(FERROX_RECORD_FIELD)}

// Parameters other than the two percentages read as 0, so a condition on one of them is evaluated
// against 0.
std::int32_t HitConditionContext::Answer(EffectConditionParam param) {
    switch (param) {
    case EffectConditionParam::HealthPercent:
        return healthPercent;
    case EffectConditionParam::OpponentHealthPercent:
        return opponentHealthPercent;
    default:
        return 0;
    }
}

// Stores the percentages by value and binds Answer to them. The context is a snapshot and does not
// follow later changes in hit points.
Effects::ConditionContextRef HitConditionContext::Make(std::int32_t healthPercent,
                                                       std::int32_t opponentHealthPercent) {
    ferrox::Ref<HitConditionContext> context = ferrox::New<HitConditionContext>();
    context->healthPercent = healthPercent;
    context->opponentHealthPercent = opponentHealthPercent;
    return Effects::EffectConditionContext::Create<&HitConditionContext::Answer>(context);
}

namespace {
// The largest int32 has no exact float and becomes 2147483648, one too many. ClampedRound
// therefore has to test with >=, since a value equal to this constant would already overflow.
constexpr float kMaxIntFloat = static_cast<float>(std::numeric_limits<std::int32_t>::max());

// The negated comparison sends NaN to 0 along with zero and negative values, which value <= 0
// would not do. So 12.4 gives 12, -3 gives 0 and 3e9 gives the int32 maximum.
std::int32_t ClampedRound(float value) {
    if (!(value > 0.0f))
        return 0;
    if (value >= kMaxIntFloat)
        return std::numeric_limits<std::int32_t>::max();
    return Math::RoundToInt(value);
}

// Rounding up keeps a soldier with any points left above 0 percent: 1 of 300 gives 1. The
// conversion to float comes before the multiplication, so large values do not overflow, and a cap
// below 1 gives 0 instead of a division by zero.
std::int32_t HealthPercent(std::int32_t hp, std::int32_t cap) {
    return cap >= 1 ? Math::CeilToInt(static_cast<float>(hp) * 100.0f / static_cast<float>(cap))
                    : 0;
}

ferrox::StringRef IdOrDash(const ferrox::StringRef& id) {
    return id ? id : ferrox::NewString("-");
}
} // namespace

// Each number gets a new randomizer with the next seed. Adding, dropping or reordering a call
// therefore changes the seeds of the draws after it, and client and server must make the same
// calls in the same order.
std::int32_t WarfareRules::GetRandomInt(std::int32_t minValue, std::int32_t maxValue) {
    ferrox::Ref<Plexa::Randomizer> random = Plexa::Randomizer::New(_seed->NextSeed());
    return random->GetInt(minValue, maxValue);
}

// Prepares the effects that the GetEffectiveOur... methods use until the next setup. Run it before
// GetHitValues with the same soldier and class power: GetHitValues does not refresh an existing
// stack, and its own classPower argument feeds just the counter and the record.
void WarfareRules::SetupAttack(SoldierState* ourSoldier, const ClassPowerRef& classPower) {
    _classPower = classPower;
    _ourSoldierEffects = Effects::EffectsStack::New();
    _ourSoldierEffects->Append(Own().GetAllianceEffectsBySoldier(ourSoldier));
    // With a class power the stack is replaced by the one the requester returns, not extended by
    // it.
    if (classPower)
        _ourSoldierEffects = Requester().GetClassPowerEffects(classPower.Get(), false);
    Log("[WarfareRules] SetupAttack(): classPower:%s",
        IdOrDash(classPower ? classPower->id : ferrox::StringRef()));
    if (_logger && _ourSoldierEffects && _ourSoldierEffects->effects)
        for (const auto& effect : *_ourSoldierEffects->effects)
            Log("[WarfareRules] SetupAttack(): effect:%s",
                IdOrDash(effect && effect->eff ? effect->eff->id : ferrox::StringRef()));
}

// Purely for the log: without a logger it returns at once, and nothing in the hit depends on it.
void WarfareRules::TargetEffects(bool isOpponent, SoldierState* targetSoldier) {
    AllianceRulesT* side = Side(isOpponent);
    if (!_logger || !side)
        return;
    ferrox::Ref<Effects::EffectsStack> stack = side->GetAllianceEffectsBySoldier(targetSoldier);
    if (stack && stack->effects)
        for (const auto& effect : *stack->effects)
            Log("[WarfareRules] TargetEffects(): effect:%s",
                IdOrDash(effect && effect->eff ? effect->eff->id : ferrox::StringRef()));
}

// Once a stack exists it is returned whatever soldier is passed. The fallback setup uses this
// soldier and the class power remembered from the last setup.
ferrox::Ref<Effects::EffectsStack> WarfareRules::GetOurSoldierHitEffects(SoldierState* soldier) {
    if (!_ourSoldierEffects) {
        LogHitValue0("GetOurSoldierHitEffects", "warn/effects=null");
        SetupAttack(soldier, _classPower);
    }
    return _ourSoldierEffects;
}

// Common path of the attacker's effects: the base is modified in the alliance war domain, then
// rounded and held between 0 and the int32 maximum. Callers that ask for a pure bonus, such as
// heal or a percentage, pass a base of 0, so the result comes from the effects.
std::int32_t WarfareRules::OurEffect(SoldierState* soldier, EffectTarget target, float base,
                                     bool canProc,
                                     const Effects::ConditionContextRef& condContext) {
    const float value =
        _effectRules->ModifyTargetValue(GetOurSoldierHitEffects(soldier), target, EffectDomain::AW,
                                        base, nullptr, canProc, condContext);
    return ClampedRound(value);
}

std::int32_t WarfareRules::GetEffectiveOurHealValue(SoldierState* soldier) {
    return OurEffect(soldier, EffectTarget::Heal, 0.0f, false);
}
std::int32_t WarfareRules::GetEffectiveOurSoldierGuaranteedWinChance(SoldierState* soldier) {
    return OurEffect(soldier, EffectTarget::GuaranteedWinChance, 0.0f, false);
}
std::int32_t
WarfareRules::GetEffectiveOurSoldierDamageDealt(SoldierState* soldier, float baseDamage,
                                                bool canProc,
                                                const Effects::ConditionContextRef& condContext) {
    return OurEffect(soldier, EffectTarget::DamageDeal, baseDamage, canProc, condContext);
}
std::int32_t WarfareRules::GetEffectiveOurSoldierDamageTaken(SoldierState* soldier,
                                                             float baseDamage, bool canProc) {
    return OurEffect(soldier, EffectTarget::DamageTaken, baseDamage, canProc);
}
std::int32_t WarfareRules::GetEffectiveOurSoldierCritSequencePercent(SoldierState* soldier) {
    return OurEffect(soldier, EffectTarget::CritSequencePercent, 0.0f, false);
}
std::int32_t WarfareRules::GetEffectiveOurSplashDamagePercent(SoldierState* soldier) {
    return OurEffect(soldier, EffectTarget::SplashDamagePercent, 0.0f, false);
}
std::int32_t WarfareRules::GetEffectiveOurExplosionDamagePercent(SoldierState* soldier) {
    return OurEffect(soldier, EffectTarget::ExplosionDamagePercent, 0.0f, false);
}
// Works in percent. A mitigation of 0.25 becomes 25; if effects raise it to 40, a damage of 200
// gives 40 * 200 * 0.01 = 80. The modified share is not rounded on its own, just the final
// product.
std::int32_t WarfareRules::GetEffectiveOurStructureDamage(SoldierState* soldier,
                                                          std::int32_t baseDamage) {
    const float share = _effectRules->ModifyTargetValue(
        GetOurSoldierHitEffects(soldier), EffectTarget::StructureDamageToSoldierIn,
        EffectDomain::AW, static_cast<float>(Math::CeilToInt(Cfg().aw_base_mitigation * 100.0f)),
        nullptr, false);
    return ClampedRound(share * static_cast<float>(baseDamage) * 0.01f);
}

// Builds two mirrored views of the same state: with the source at 50 percent and the target at 80,
// the first reads 50 and 80, the second 80 and 50. Each side's conditions thus see their own
// soldier as the healthy or wounded one and the other as the opponent.
WarfareRules::EffectsContext
WarfareRules::InitEffectsContext(const std::function<std::int32_t()>& getSourceHP,
                                 const std::function<std::int32_t()>& getSourceHPCap,
                                 const std::function<std::int32_t()>& getTargetHP,
                                 const std::function<std::int32_t()>& getTargetHPCap) {
    const std::int32_t source = HealthPercent(getSourceHP(), getSourceHPCap());
    const std::int32_t target = HealthPercent(getTargetHP(), getTargetHPCap());
    return {HitConditionContext::Make(source, target), HitConditionContext::Make(target, source)};
}

// Calculates a hit and returns it without writing to the bastion counters. It still updates the
// class-power counter and draws seeds, so it should run once per hit. The steps pass their results
// downwards and must keep their order, because the random draws depend on it.
WarfareRules::HitValues
WarfareRules::GetHitValues(bool isOpponent, const ferrox::Ref<SoldierState>& sourceSoldier,
                           const ferrox::Ref<SoldierState>& targetSoldier,
                           const ferrox::Ref<StructureState>& targetStructure,
                           const ClassPowerRef& classPower) {
    AllianceRulesT& own = Own();
    AllianceRulesT* targetSide = Side(isOpponent);
    BastionDynamics* targetDynamics = Dynamics(isOpponent);
    if (!targetSide || !targetDynamics || !sourceSoldier || !targetSoldier || !targetStructure)
        ferrox::Throw<System::NullReferenceException>("WarfareRules: GetHitValues without sides");
    SoldierState* source = sourceSoldier.Get();
    SoldierState* target = targetSoldier.Get();
    auto& cfg = Cfg();

    HitValues hit;
    hit.isOpponent = isOpponent;
    hit.sourceSoldier = sourceSoldier;
    hit.targetSoldier = targetSoldier;
    hit.targetStructure = targetStructure;
    hit.classPower = classPower;

    // 1. The class-power streak.
    const std::int32_t counter = Requester().UpdateClassPowerCounter(classPower);
    // The counter is updated before the heal check, so a healing hit goes through it too. Its
    // value is used again in step 8.
    if (classPower)
        Log("[WarfareRules] %s(): %s: %d", ferrox::NewString("GetHitValues"),
            IdOrDash(classPower->abilityId), counter);

    // 2. Both soldiers' hit points in one exchange.
    OwnDynamics().AddRequestSoldierHP(source->playerId);
    // Both requests are queued before the one FetchBatch, so a provider shared by the two sides is
    // asked once.
    targetDynamics->AddRequestSoldierHP(target->playerId);
    FetchBatch();
    const std::int32_t sourceHP = OwnDynamics().GetSoldierHP(source->playerId);
    const std::int32_t targetHP = targetDynamics->GetSoldierHP(target->playerId);
    const bool alerted = targetDynamics->GetAlert(target->playerId);

    // 3. Coefficients.
    float damageCoef = alerted ? 1.0f : cfg.aw_unalerted_player_damage_coef;
    // The factors multiply: with 1.5 for an unalerted target and 0.5 for a dead attacker, the
    // coefficient is 0.75, and 0.5 against an alerted target. An attacker without hit points still
    // deals damage, and the counter coefficient ignores his state.
    if (sourceHP < 1)
        damageCoef *= cfg.aw_dead_player_damage_coef;
    const float counterCoef = alerted ? 1.0f : cfg.aw_unalerted_player_counter_coef;

    // 4. Condition contexts.
    const std::int32_t sourceCap = own.GetEffectiveSoldierHPCap(source);
    const std::int32_t targetCap = targetSide->GetEffectiveSoldierHPCap(target);
    // The getters return the values read above, so the conditions judge the state before the hit
    // and nothing is fetched again.
    const EffectsContext context =
        InitEffectsContext([&] { return sourceHP; }, [&] { return sourceCap; },
                           [&] { return targetHP; }, [&] { return targetCap; });

    // 5. Heal: a heal is the whole hit.
    HitValuesHeal heal{GetEffectiveOurHealValue(source)};
    LogHitValue("HitValuesHealStep", "heal", heal.heal);
    // Leaves before the points and damage rolls, so a heal uses none of their seeds, and the
    // fields filled in step 11 keep their defaults.
    if (heal.heal != 0) {
        hit.heal = heal.heal;
        return hit;
    }

    // 6. Points.
    PlayerClassRefHandle sourceClass = source->playerClass;
    PlayerClassRefHandle targetClass = target->playerClass;
    Log("[WarfareRules] %s(): %s", ferrox::NewString("HitValuesPointsStep"),
        ferrox::NewString("sourceSoldierClass=" +
                          (sourceClass && sourceClass->id ? sourceClass->id->ToUtf8() : "")));
    Log("[WarfareRules] %s(): %s", ferrox::NewString("HitValuesPointsStep"),
        ferrox::NewString("targetSoldierClass=" +
                          (targetClass && targetClass->id ? targetClass->id->ToUtf8() : "")));
    std::int32_t sATK = own.GetEffectiveSoldierTotalOffence(source, true);
    const std::int32_t sDEF = own.GetEffectiveSoldierTotalDefence(source, true);
    std::int32_t tATK = targetSide->GetEffectiveSoldierTotalOffence(target, true);
    const std::int32_t tDEF = targetSide->GetEffectiveSoldierTotalDefence(target, true);
    LogHitValue2("HitValuesPointsStep", "sourceATK/DEF(1)", sATK, sDEF);
    LogHitValue2("HitValuesPointsStep", "targetATK/DEF(1)", tATK, tDEF);
    // Class a counters class b when its counterClassId equals b's id. A missing class or id means
    // no bonus.
    const auto counters = [](const PlayerClassRefHandle& a, const PlayerClassRefHandle& b) {
        return a && b && a->counterClassId && b->id && a->counterClassId->Equals(b->id.Get());
    };
    // The two directions are tested separately, so one, both or neither soldier can gain. The
    // bonus changes attack and leaves defence alone.
    if (counters(sourceClass, targetClass)) {
        sATK =
            own.GetEffectiveSoldierCounterClassBonusOffence(source, static_cast<float>(sATK), true);
        LogHitValue("HitValuesPointsStep", "sourceATK(2)", sATK);
    }
    if (counters(targetClass, sourceClass)) {
        tATK = targetSide->GetEffectiveSoldierCounterClassBonusOffence(
            target, static_cast<float>(tATK), true);
        LogHitValue("HitValuesPointsStep", "targetATK(2)", tATK);
    }
    HitValuesPoints points;
    // Example: attack 100, defence 40, coefficient 0.5 and a roll of 7 give 127 points. The source
    // rolls in its own statement before the target; within one expression C++ would not fix the
    // order of the two draws.
    points.sourcePoints = Math::RoundToInt(
        static_cast<float>(sATK) + cfg.pvpSecondaryStatCoef * static_cast<float>(sDEF) +
        static_cast<float>(GetRandomInt(1, cfg.aw_stat_random_roll)));
    points.targetPoints = Math::RoundToInt(
        static_cast<float>(tATK) + cfg.pvpSecondaryStatCoef * static_cast<float>(tDEF) +
        static_cast<float>(GetRandomInt(1, cfg.aw_stat_random_roll)));
    Log("[WarfareRules] HitValuesPointsStep(): sourcePoints:%d, targetPoints:%d",
        points.sourcePoints, points.targetPoints);

    // 7. Core exchange.
    const auto getDmgToLoser = [&](std::int32_t x) {
        // A random base plus a part of the point gap: a draw of 30, a coefficient of 0.2 and a gap
        // of 50 give 40. The winner's version below has the same form with the counter settings.
        return Math::RoundToInt(
            static_cast<float>(GetRandomInt(cfg.aw_damage_min, cfg.aw_damage_max)) +
            cfg.aw_damage_coeff * static_cast<float>(x));
    };
    const auto getDmgToWinner = [&](std::int32_t x) {
        return Math::RoundToInt(
            static_cast<float>(GetRandomInt(cfg.aw_counter_min, cfg.aw_counter_max)) +
            cfg.aw_counter_coeff * static_cast<float>(x));
    };
    HitValuesCore core;
    const std::int32_t winChance = GetEffectiveOurSoldierGuaranteedWinChance(source);
    LogHitValue("HitValuesCoreStep", "guaranteedWinChance", winChance);
    LogHitValue2("HitValuesCoreStep", "damage/counterCoefPercent",
                 Math::CeilToInt(damageCoef * 100.0f), Math::CeilToInt(counterCoef * 100.0f));
    std::int32_t deal = 0;
    std::int32_t take = 0;
    // This roll is drawn even at a chance of 0, so the following draws keep their place. A
    // guaranteed win counts as a gap of 0: it brings the win but no damage from the point
    // difference.
    if (GetRandomInt(1, 100) <= winChance) {
        LogHitValue0("HitValuesCoreStep", "guaranteedWin");
        deal = getDmgToLoser(0);
        take = getDmgToWinner(0);
        core.attackerWin = true;
    } else if (points.sourcePoints >= points.targetPoints) {
        const std::int32_t d = points.sourcePoints - points.targetPoints;
        deal = getDmgToLoser(d);
        take = getDmgToWinner(d);
        core.attackerWin = true;
    } else {
        // The attacker has lost, so the roles swap: at 90 against 120 points, d is 30, the target
        // takes the winner's damage and the attacker the loser's. The winner's amount is drawn
        // first here, unlike in the branches above.
        const std::int32_t d = points.targetPoints - points.sourcePoints;
        deal = getDmgToWinner(d);
        take = getDmgToLoser(d);
        core.attackerWin = false;
    }
    LogHitValue2("HitValuesCoreStep", "damageToDeal/Take(1)", deal, take);
    // Damage dealt passes the attacker's effects and then the target's; damage taken passes the
    // target's counter effects and then the attacker's. Each stage starts from the whole number
    // left by the one before, so swapping stages can change the result.
    deal = GetEffectiveOurSoldierDamageDealt(source, static_cast<float>(deal), true,
                                             context.sourceEffectsCondContext);
    LogHitValue("HitValuesCoreStep", "damageToDeal(2)", deal);
    deal = targetSide->GetEffectiveSoldierDamageTaken(target, static_cast<float>(deal), true);
    LogHitValue("HitValuesCoreStep", "damageToDeal(3)", deal);
    take = targetSide->GetEffectiveSoldierCounterDamage(target, static_cast<float>(take), true);
    LogHitValue("HitValuesCoreStep", "damageToTake(2)", take);
    take = GetEffectiveOurSoldierDamageTaken(source, static_cast<float>(take), true);
    LogHitValue("HitValuesCoreStep", "damageToTake(3)", take);
    // The coefficients come after the effects and round down: 75 taken at a coefficient of 0.5
    // leaves 37.
    core.takeDamageBase = Math::FloorToInt(counterCoef * static_cast<float>(take));
    core.dealDamageBase = Math::FloorToInt(damageCoef * static_cast<float>(deal));

    // 8. Critical hits.
    HitValuesPlusCrit crit{false, core.takeDamageBase, core.dealDamageBase};
    const float baseCrit = static_cast<float>(Math::CeilToInt(cfg.aw_crit_chance * 100.0f));
    // Only the winner of the exchange can land a critical hit.
    if (core.attackerWin) {
        // The streak adds to the normal chance: 10 percent plus a sequence bonus of 5 at a counter
        // of 3 gives 25. The target's branch has no such part.
        const std::int32_t chance = own.GetEffectiveSoldierCritChance(source, baseCrit, true) +
                                    GetEffectiveOurSoldierCritSequencePercent(source) * counter;
        LogHitValue("HitValuesPlusCritStep", "critChance", chance);
        if (GetRandomInt(1, 100) <= chance) {
            crit.criticalHit = true;
            // Example: 80 damage with a bonus of 0.5 gives an extra of 40. Normally the target
            // then takes 120; if the bounce-back roll succeeds, the target stays at 80 and the 40
            // go to the attacker. That second roll is drawn for critical hits alone.
            const std::int32_t extra = Math::CeilToInt(
                static_cast<float>(crit.dealDamage) *
                own.GetEffectiveSoldierCritBonus(source, true, context.sourceEffectsCondContext));
            if (GetRandomInt(1, 100) <=
                targetSide->GetEffectiveSoldierBounceBackCriticalChance(target))
                crit.takeDamage += extra;
            else
                crit.dealDamage += extra;
        }
    } else {
        const std::int32_t chance =
            targetSide->GetEffectiveSoldierCritChance(target, baseCrit, true);
        LogHitValue("HitValuesPlusCritStep", "critChance", chance);
        if (GetRandomInt(1, 100) <= chance) {
            crit.criticalHit = true;
            // The same with the roles reversed: the extra grows from the damage the attacker
            // takes, and a bounce-back adds it to the damage dealt.
            const std::int32_t extra =
                Math::CeilToInt(static_cast<float>(crit.takeDamage) *
                                targetSide->GetEffectiveSoldierCritBonus(
                                    target, true, context.targetEffectsCondContext));
            if (GetRandomInt(1, 100) <= own.GetEffectiveSoldierBounceBackCriticalChance(source))
                crit.dealDamage += extra;
            else
                crit.takeDamage += extra;
        }
    }
    LogHitValue2("HitValuesPlusCritStep", "dealDamage/takeDamage", crit.dealDamage,
                 crit.takeDamage);

    // 9. The structure's share.
    HitValuesSoldierStructure share;
    // Based on the damage after the critical step. A destroyed structure absorbs nothing, so the
    // soldier takes the full amount.
    share.structureDamage =
        targetStructure->destroyed ? 0 : GetEffectiveOurStructureDamage(source, crit.dealDamage);
    // Of 100 damage with 40 for the structure, the soldier gets 60. If effects lift the
    // structure's part to 130, the soldier gets 0 rather than a negative number.
    share.soldierDamage =
        share.structureDamage < crit.dealDamage ? crit.dealDamage - share.structureDamage : 0;
    // The SD values carry the full damage, without the structure's deduction, through the splash
    // step.
    share.soldierDamageSD = crit.dealDamage;
    LogHitValue2("HitValuesSoldierStructureStep", "soldierDamage/structureDamage",
                 share.soldierDamage, share.structureDamage);

    // 10. Target and splash.
    HitValuesTargetSplash splash{share.soldierDamage, 0, share.soldierDamageSD, 0};
    // After a lost exchange the target keeps the damage from step 9 and there is no splash.
    if (core.attackerWin) {
        const std::int32_t n = targetStructure->soldiers ? targetStructure->soldiers->Count() : 0;
        const std::int32_t splashPercent = GetEffectiveOurSplashDamagePercent(source);
        const std::int32_t explosionPercent = GetEffectiveOurExplosionDamagePercent(source);
        LogHitValue2("HitValuesTargetSplashStep", "splashPercent/explosionPercent", splashPercent,
                     explosionPercent);
        float factor = 0.0f;
        bool withFactor = true;
        // With no soldiers in the structure, target and splash values are all cleared. Otherwise a
        // splash percentage takes precedence, and the explosion is considered only when it is 0.
        if (n < 1) {
            splash = HitValuesTargetSplash{};
            withFactor = false;
        } else if (splashPercent != 0) {
            factor = static_cast<float>(splashPercent) * 0.01f;
        } else if (explosionPercent != 0) {
            // An explosion divides the damage among the n soldiers and raises each part by its
            // percentage. With 4 soldiers and 100 percent the factor is 0.25 * 2 = 0.5, so 100
            // damage becomes 50 for each.
            factor = (1.0f / static_cast<float>(n)) *
                     (static_cast<float>(explosionPercent) * 0.01f + 1.0f);
        } else {
            withFactor = false;
        }
        if (withFactor) {
            splash.splashDamage = Math::CeilToInt(static_cast<float>(share.soldierDamage) * factor);
            splash.splashDamageSD =
                Math::CeilToInt(static_cast<float>(share.soldierDamageSD) * factor);
            // The target gets the same amount as the splash, in place of its full share: 80 damage
            // at 50 percent splash sets both values to 40.
            splash.targetDamage = splash.splashDamage;
            splash.targetDamageSD = splash.splashDamageSD;
        }
        LogHitValue2("HitValuesTargetSplashStep", "targetDamage/splashDamage", splash.targetDamage,
                     splash.splashDamage);
    }

    // 11. The record.
    hit.attackerWin = core.attackerWin;
    hit.criticalHit = crit.criticalHit;
    // Taken straight from the critical step, because structure share and splash divide only the
    // damage dealt.
    hit.takeDamage = crit.takeDamage;
    hit.structureDamage = share.structureDamage;
    hit.targetDamage = splash.targetDamage;
    hit.splashDamage = splash.splashDamage;
    hit.targetDamageSD = splash.targetDamageSD;
    hit.splashDamageSD = splash.splashDamageSD;
    return hit;
}

} // namespace Vorn::Tarnwick::Game::Model::Warfare::Rules
