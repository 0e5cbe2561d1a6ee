// Vorn.Tarnwick.Game.Model.Effects: the enumerations of effect definitions (the reference data
// names their members by these names).
#pragma once

#include "Game/Model/Enums/ModelEnums.h"

namespace Vorn::Tarnwick::Game::Model::Effects {

// Enumeration lists: one member per E(name, value), kept as written.
// clang-format off
#define VORN_ENUM_EffectDomain(E)                                                                  \
    E(None, 0) E(PvE, 1) E(PvP, 2) E(Boss, 3) E(AW, 4) E(Agent, 5) E(Gear, 6) E(Facilities, 7)    \
    E(Leaderboard, 8) E(TeamSlot, 9) E(PlayerClasses, 10)
// How EffectRules combines a value with the number being modified. With base 200, value 10 and
// ratio 1, a single effect gives 10 for SetFixed, 20 for SetPercent, 210 for DeltaFixed and 220
// for DeltaPercent.
#define VORN_ENUM_EffectOperation(E) E(SetFixed, 0) E(SetPercent, 1) E(DeltaFixed, 2) E(DeltaPercent, 3)
// Persistent effects apply without a roll. InstantByChance effects are applied over the persistent
// result, each rolled against its ranked chance, and are left out when the caller passes canProc
// as false.
#define VORN_ENUM_EffectImpact(E) E(Persistent, 0) E(InstantByChance, 1)
// Handed to the caller's condition context, which answers with the integer to compare.
#define VORN_ENUM_EffectConditionParam(E) E(None, 0) E(HealthPercent, 1) E(OpponentHealthPercent, 2)
// The context's answer stands on the left and the effect's conditionTestValue on the right: Less
// with answer 30 and test value 50 holds. Pass needs no context at all.
#define VORN_ENUM_EffectConditionTest(E)                                                           \
    E(Pass, 0) E(Greater, 1) E(GreaterEq, 2) E(Less, 3) E(LessEq, 4) E(Equal, 5) E(NotEqual, 6)
// An effect names one target and is considered only when that very target is asked for; related
// targets are not combined.
#define VORN_ENUM_EffectTarget(E)                                                                  \
    E(PlayerOffense, 0) E(PlayerDefense, 1) E(AgentOffense, 2) E(AgentDefense, 3)                  \
    E(TeamOffense, 4) E(TeamDefense, 5) E(TotalOffense, 6) E(TotalDefense, 7) E(HP, 8)             \
    E(EPvE, 9) E(EPvP, 10) E(EAW, 11) E(EAWRegenPeriod, 12) E(EAWRestoreOnCritical, 13)            \
    E(EAWRestoreOnHeal, 14) E(EAWRestoreOnClassAttack, 15) E(EAWRestoreOnAOEAttack, 16)            \
    E(PvEEnergySpendCost, 17) E(PvPEnergySpendCost, 18) E(DamageDeal, 19) E(DamageTaken, 20)       \
    E(CounterDamage, 21) E(SplashDamagePercent, 22) E(ExplosionDamagePercent, 23)                  \
    E(SplashDamageTaken, 24) E(ExplosionDamageTaken, 25) E(Heal, 26) E(HealReceive, 27)            \
    E(BounceBackCriticalChance, 28) E(GuaranteedWinChance, 29) E(CritSequencePercent, 30)          \
    E(CounterClassBonusOffence, 31) E(CriticalChance, 32) E(OpponentCriticalChance, 33)            \
    E(CriticalBonus, 34) E(ExecutionCost, 35) E(ExecutionThreshold, 36) E(XPGained, 37)            \
    E(XPShared, 38) E(Income, 39) E(ItemsCost, 40) E(Duration, 41) E(Capacity, 42)                 \
    E(Loyalty, 43) E(GuardDogsChance, 44) E(RubberMaskChance, 45) E(AllyCap, 46)                   \
    E(AllianceDonationLimit, 47) E(AllianceDonationIncome, 48) E(AllianceFundsIncome, 49)          \
    E(AllianceClassXPIncome, 50) E(AllianceMaxAllies, 51) E(AllianceSCIncome, 52)                  \
    E(StructureHP, 53) E(StructureSoldiersCap, 54) E(StructureSoldiersHP, 55)                      \
    E(StructureSoldiersHPStart, 56) E(StructureDamageToSoldierIn, 57)

// Applies X to each enumeration above. A new list must be named here too, or the line below does
// not declare its enumeration.
#define VORN_EFFECT_ENUMS(X)                                                                       \
    X(EffectTarget) X(EffectOperation) X(EffectImpact) X(EffectDomain) X(EffectConditionParam)     \
    X(EffectConditionTest)
// clang-format on

VORN_EFFECT_ENUMS(VORN_DECLARE_MODEL_ENUM)

} // namespace Vorn::Tarnwick::Game::Model::Effects
