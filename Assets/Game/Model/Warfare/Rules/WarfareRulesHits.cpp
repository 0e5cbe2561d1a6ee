// Applying hits: damage and heals on the bastion counters, eliminations, keycards and the exposed
// headquarters, hit-point bands, the attacker's war energy and war points; the client's predicted
// tap (HitSoldierClient) and the server's replay of a packet of taps (HitSoldierServer).
#include "Game/Model/Warfare/Rules/WarfareRules.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Math.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Rules/State/PlayState.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::Game::Model::Warfare {

// Turns the computed values of a hit into counter changes and repeats that for a packet of hits.
// Control runs from HitSoldierClient or HitSoldierServer through FindPosted to PacketHitSoldier,
// which lets GetHitValues work out the amounts and ApplyHitValues book them, so prediction and
// replay share one calculation. ApplyHitValues moves hit points through ApplyDamage and
// ApplyChangeTargetHealth, whose callbacks fill the result. The shared state is the two bastions'
// counters plus the requester's energy, points and alert flag. On the server the counters must be
// fetched before the first hit, and a hit ends by sending its writes.
FERROX_DESCRIBE(PacketHitSoldierResult){VORN_PACKETHITSOLDIERRESULT_FIELDS(FERROX_RECORD_FIELD)}

// Creates the inner result together with the outer one, because HitSoldierServer dereferences
// hitSoldierResult at once, without a null check.
ferrox::Ref<PacketHitSoldierResult> PacketHitSoldierResult::New(bool isOpponent,
                                                                ferrox::StringRef attackerId,
                                                                ferrox::StringRef targetId) {
    ferrox::Ref<PacketHitSoldierResult> result = ferrox::New<PacketHitSoldierResult>();
    result->hitSoldierResult = HitSoldierResult::New(isOpponent, attackerId, targetId);
    return result;
}

} // namespace Vorn::Tarnwick::Game::Model::Warfare

namespace Vorn::Tarnwick::Game::Model::Warfare::Rules {

using Plexa::Math;
using Info = HitSoldierAdditionalInfo;
using CoreStat = ::Vorn::Tarnwick::Game::Model::Enums::CoreStat;

namespace {
// A missing structure, or one without a structureRef, gives false. A soldier there is therefore
// treated like one outside the headquarters and is taken off the live-player count when
// eliminated.
bool IsHQStructure(StructureState* structure) {
    return structure && structure->structureRef &&
           structure->structureRef->category == StructureCategory::HQ;
}
void AddInfo(HitSoldierResult& result, Info info) {
    result.additionalInfo->Add(info);
}
// HitSoldierServer relies on this twice: to list an info once in the packet's total, and to notice
// that a hit brought something new, which ends the replay.
bool HoldsInfo(HitSoldierResult& result, Info info) {
    for (const Info held : *result.additionalInfo)
        if (held == info)
            return true;
    return false;
}
// What a packet's answer reports on every way out, hits replayed or not: the requester's war
// energy and seed, and both sides' counter values as they stand.
void FillPacketState(HitSoldierResult& total, PlayRulesT& requester, BastionDynamics& own,
                     BastionDynamics* target) {
    total.energyFinal = requester.GetEffectiveCoreCurStat(CoreStat::EAW);
    total.seed = requester.GetPlayState()->seed;
    total.values = own.GetValues();
    if (target)
        total.valuesOfTarget = target->GetValues();
}
} // namespace

// ---- Logging ----

void WarfareRules::LogHitValue0(const char* func, const char* name) {
    Log("[WarfareRules] %s(): %s", ferrox::NewString(func), ferrox::NewString(name));
}
void WarfareRules::LogHitValue(const char* func, const char* name, std::int32_t value) {
    Log("[WarfareRules] %s(): %s: %d", ferrox::NewString(func), ferrox::NewString(name), value);
}
void WarfareRules::LogHitValue2(const char* func, const char* name, std::int32_t value1,
                                std::int32_t value2) {
    Log("[WarfareRules] %s(): %s: %d / %d", ferrox::NewString(func), ferrox::NewString(name),
        value1, value2);
}

// ---- Bands ----

float WarfareRules::GetHpThreshold(float currentHp, float maxHp) {
    // Cuts maxHp into VALUES_THRESHOLD_COUNT equal bands and returns the bottom of the one holding
    // currentHp. A band includes its top and excludes its bottom: were the count 4 and maxHp 100,
    // 60 would lie in the band above 50 up to 75 and give 50, while exactly 50 would give 25.
    const float count = static_cast<float>(VALUES_THRESHOLD_COUNT);
    for (std::int32_t c = VALUES_THRESHOLD_COUNT; c >= 1; --c) {
        const float upper = maxHp * static_cast<float>(c) / count;
        const float lower = maxHp * static_cast<float>(c - 1) / count;
        if (upper >= currentHp && currentHp > lower)
            return lower;
    }
    // Reached with no hit points left, or with more than maxHp. Callers compare at least 1
    // remaining hit point with this mark, so -1 never counts as reached.
    return -1.0f;
}

float WarfareRules::GetHpThreshold(float currentHp, bool isOpponent, SoldierState* soldier) {
    const float maxHp = static_cast<float>(Side(isOpponent)->GetEffectiveSoldierHPCap(soldier));
    // Full health returns itself instead of a band's bottom, so the first loss from full counts as
    // a crossing: at a cap of 100, a hit of 1 leaves 99, which is below the mark of 100.
    return currentHp == maxHp ? currentHp : GetHpThreshold(currentHp, maxHp);
}

float WarfareRules::GetHpThreshold(float currentHp, bool isOpponent, StructureState* structure) {
    const float maxHp =
        static_cast<float>(Side(isOpponent)->GetEffectiveStructureHealthCap(structure));
    // Callers pass the hit points from before the damage, so this equality asks whether the
    // structure was still undamaged when the hit landed.
    return currentHp == maxHp ? currentHp : GetHpThreshold(currentHp, maxHp);
}

// ---- Damage and heals ----

bool WarfareRules::ApplyDamage(std::int32_t damage,
                               const std::function<std::int32_t(std::int32_t)>& doDamage,
                               const std::function<void(std::int32_t, std::int32_t)>& onDamage,
                               const std::function<void(std::int32_t)>& onKill) {
    // doDamage must return the counter after the subtraction and may not stop it at 0, since the
    // lines below rebuild the earlier hit points from how far it went under.
    const std::int32_t hp = doDamage(damage);
    LogHitValue2("ApplyDamage", "targetHP/damage", hp, damage);
    if (hp >= 1) {
        onDamage(damage, hp);
        return true;
    }
    // This is what the target had left before the hit, so overkill isn't reported: 30 hit points
    // hit for 50 leave -20, and 50 - 20 gives 30 dealt. A target already at -20 hit for 50 goes to
    // -70, gives -20, and is left alone without a callback, so nobody is eliminated twice.
    const std::int32_t dealt = damage + hp;
    if (dealt < 1)
        return false;
    onKill(dealt);
    // True also for the hit that brings the target down; false means that it was down before.
    // ApplyHitValues reads the structure's state from this.
    return true;
}

// The health before the change isn't read separately but derived as hp - healthDelta, so one
// counter operation is enough to tell apart a target that was down, one that is killed, a plain
// heal and a heal over the cap.
void WarfareRules::ApplyChangeTargetHealth(
    std::int32_t healthDelta, std::int32_t healthCap,
    const std::function<std::int32_t(std::int32_t)>& addHealth,
    const std::function<void(std::int32_t)>& setHealth,
    const std::function<void(std::int32_t)>& onHeal,
    const std::function<void(std::int32_t)>& onKill) {
    LogHitValue2("ApplyChangeTargetHealth", "healthDelta/healthCap", healthDelta, healthCap);
    // The branches below depend on this being the counter's new value, not yet limited by
    // healthCap.
    const std::int32_t hp = addHealth(healthDelta);
    LogHitValue("ApplyChangeTargetHealth", "targetHP", hp);
    if (hp <= healthDelta) {
        // The target had no hit points before: a heal never revives.
        if (hp >= 1)
            setHealth(0);
    } else if (hp <= 0) {
        // Only a negative healthDelta gets here. The argument is the health the target had before:
        // 20 changed by -50 gives -30, and -30 + 50 is 20.
        onKill(hp - healthDelta);
    } else if (hp <= healthCap) {
        onHeal(healthDelta);
    } else {
        // Only the part up to the cap counts as healed: with a cap of 100, 90 + 30 gives 120, the
        // counter is set back to 100 and onHeal gets 100 + 30 - 120 = 10. A target that already
        // stood above the cap is lowered to it without an onHeal call.
        setHealth(healthCap);
        if (healthCap + healthDelta >= hp)
            onHeal(healthCap + healthDelta - hp);
    }
}

// ---- Alerts and war points ----

void WarfareRules::SetPlayerAlerted(const ferrox::StringRef& attackerId,
                                    PlayRulesT* attackerRules) {
    // Without the own side on the store neither the counter nor the flag changes, so the two stay
    // in step.
    if (!OwnOnStore() || !attackerRules)
        return;
    // The flag limits the alert to the first attack. GetWarReward later asks for the same flag, so
    // a member who never sets it gets no reward.
    if (!attackerRules->GetAlerted()) {
        OwnDynamics().AddSetAlert(true, attackerId);
        attackerRules->SetAlerted(true);
    }
}

void WarfareRules::AddWarPoints(std::int32_t warPoints) {
    if (warPoints == 0)
        return;
    // The member's own points are booked even when the bastion isn't on the store; only the class
    // funds below need it.
    Requester().AddWarPoints(warPoints);
    if (!OwnOnStore())
        return;
    // Rounded for each hit on its own, so small hits can add nothing: at a rate of 0.1, 4 points
    // give 0.4, which becomes 0.
    const std::int32_t funds =
        Math::RoundToInt(Cfg().aw_ally_CF_per_war_point * static_cast<float>(warPoints));
    OwnDynamics().IncreaseClassCF(funds);
    Log("[WarfareRules] AddWarPoints(): warPoints:%d", warPoints);
    Log("[WarfareRules] AddWarPoints(): AF:%d , ", funds);
}

// ---- One hit ----

ferrox::Ref<HitSoldierResult> WarfareRules::ApplyHitValues(const HitValues& hit) {
    static constexpr const char* kFn = "ApplyHitValues";
    AllianceRulesT& sourceSide = Own();
    BastionDynamics& sourceDynamics = OwnDynamics();
    AllianceRulesT* targetSide = Side(hit.isOpponent);
    BastionDynamics* targetDynamics = Dynamics(hit.isOpponent);
    // Stops the hit before any counter, energy or point changes.
    if (!targetSide || !targetDynamics)
        ferrox::Throw<System::NullReferenceException>("WarfareRules: no target side");
    SoldierState* source = hit.sourceSoldier.Get();
    SoldierState* target = hit.targetSoldier.Get();
    StructureState* structure = hit.targetStructure.Get();
    auto& cfg = Cfg();
    PlayRulesT& requester = Requester();

    ferrox::Ref<HitSoldierResult> resultRef =
        HitSoldierResult::New(hit.isOpponent, source->playerId, target->playerId);
    HitSoldierResult& result = *resultRef;
    result.attackerWin = hit.attackerWin;
    // Energy to take from the requester: positive is a cost, negative a refund. The steps below
    // add to it and it is settled once at the end.
    std::int32_t energy = 0;

    if (hit.classPower) {
        energy = -sourceSide.GetEffectiveSoldierEAWRestoreOnClassAttack(source);
        LogHitValue(kFn, "energyConsumed(ca)", energy);
    }

    // Eliminating a soldier of the opponent's bastion earns the own bastion points; eliminating
    // the attacker earns the opponent's bastion the same.
    const auto eliminationPoints = [&](SoldierState* victim, BastionDynamics& victimDynamics,
                                       bool victimOnOpponentSide) {
        // The keycard value replaces the plain elimination value instead of adding to it. Only the
        // keycard that brings the count to 0 exposes the headquarters and earns the extra points.
        std::int32_t pts = cfg.aw_points_elimination;
        if (victim->hasKeycard) {
            pts = cfg.aw_points_elimination_keycard;
            if (victimDynamics.DecreaseKeycardCount(1) == 0) {
                ExposeHQ(victimOnOpponentSide);
                pts += cfg.aw_points_exposing_HQ;
            }
        }
        return pts;
    };
    const auto defenderEliminated = [&](SoldierState* victim, std::int32_t dealt, bool splashed) {
        // Soldiers in the headquarters aren't part of the live count, so they are skipped here.
        // The && matters: the counter is lowered only when the structure isn't the headquarters.
        if (!IsHQStructure(structure) && targetDynamics->DecreasePlayersLive(1) == 0)
            AddInfo(result,
                    hit.isOpponent ? Info::AllOpponentSoldiersKilled : Info::AllAllySoldiersKilled);
        if (hit.isOpponent) {
            if (victim->hasKeycard)
                AddInfo(result, Info::KeycardFound);
            sourceDynamics.IncreaseAWPoints(eliminationPoints(victim, *targetDynamics, true));
        }
        // Splash eliminations go to a separate total, so the result can tell damage to the chosen
        // target from damage to its neighbours.
        if (splashed)
            result.aoeDamageDealt += dealt;
        else
            result.damageDealt += dealt;
        AddInfo(result, Info::DefenderIsEliminated);
        result.opponentThresholdReached = true;
    };

    if (hit.heal != 0) {
        LogHitValue(kFn, "energyConsumed(heal)",
                    energy - sourceSide.GetEffectiveSoldierEAWRestoreOnHeal(source));
        // The counter is changed by key and corrected by SetSoldierHP when it passes the cap. The
        // kill callback is empty, since a heal isn't meant to eliminate anyone.
        ApplyChangeTargetHealth(
            hit.heal, targetSide->GetEffectiveSoldierHPCap(target),
            [&](std::int32_t delta) {
                return targetDynamics->IncreaseValue(
                    BastionDynamics::GetSoldierHPKey(target->playerId), delta);
            },
            [&](std::int32_t hp) { targetDynamics->SetSoldierHP(target->playerId, hp); },
            [&](std::int32_t amount) {
                // The amount may be 0 when the target was already at its cap; HealPerformed is
                // reported all the same.
                result.healthReceived = amount;
                AddInfo(result, Info::HealPerformed);
            },
            [](std::int32_t) {});
        result.attackerWin = true;
        result.damageDealt = 0;
        result.damageReceived = 0;
        LogHitValue(kFn, "healthReceived", result.healthReceived);
        // A heal costs 1, less what the healer restores: with a restore of 3 the sum is 1 - 3 =
        // -2, so the requester gains 2.
        energy += 1 - sourceSide.GetEffectiveSoldierEAWRestoreOnHeal(source);
    } else if (hit.isOpponent) {
        // 1. The attack alerts the attacker.
        SetPlayerAlerted(source->playerId, &requester);
        LogHitValue(kFn, "takeDamage", hit.takeDamage);
        // 2. The counter damage.
        ApplyDamage(
            hit.takeDamage,
            [&](std::int32_t d) { return sourceDynamics.DecreaseSoldierHP(source->playerId, d); },
            [&](std::int32_t d, std::int32_t hp) {
                result.damageReceived = d;
                // hp + d is the health before the damage. Its band gives the mark that the
                // remaining health is compared with.
                result.attackerThresholdReached =
                    static_cast<float>(hp) <=
                    GetHpThreshold(static_cast<float>(hp + d), false, source);
            },
            [&](std::int32_t dealt) {
                // The hit carries only the target's structure, so the attacker's own is looked up
                // to find out whether it is the headquarters.
                ferrox::Ref<StructureState> own =
                    sourceSide.GetStructureWithSoldier(source->playerId);
                if (!IsHQStructure(own.Get()) && sourceDynamics.DecreasePlayersLive(1) == 0)
                    AddInfo(result, Info::AllAllySoldiersKilled);
                targetDynamics->IncreaseAWPoints(eliminationPoints(source, sourceDynamics, false));
                AddInfo(result, Info::AttackerIsEliminated);
                result.damageReceived = dealt;
                result.attackerThresholdReached = true;
            });
        // 3. The structure's share.
        LogHitValue(kFn, "structureDamage", hit.structureDamage);
        // Also tells whether the structure stood when the hit began. That works with a
        // structureDamage of 0 too: a standing structure keeps at least 1 hit point and gives
        // true, a fallen one gives false without a callback.
        const bool standing = ApplyDamage(
            hit.structureDamage,
            [&](std::int32_t d) {
                return targetDynamics->DecreaseStructureHP(structure->structureId, d);
            },
            [&](std::int32_t d, std::int32_t hp) {
                result.structureDamageDealt = d;
                result.structureThresholdReached =
                    static_cast<float>(hp) <
                    GetHpThreshold(static_cast<float>(hp + d), true, structure);
            },
            [&](std::int32_t dealt) {
                AddInfo(result, Info::StructureIsDown);
                result.structureDamageDealt = dealt;
                result.structureThresholdReached = true;
            });
        // 4. The target.
        const std::int32_t h = standing ? hit.targetDamage : hit.targetDamageSD;
        LogHitValue2(kFn, "targetDamage/sd", h, standing ? 0 : 1);
        ApplyDamage(
            h,
            [&](std::int32_t d) { return targetDynamics->DecreaseSoldierHP(target->playerId, d); },
            [&](std::int32_t d, std::int32_t hp) {
                result.damageDealt += d;
                result.opponentThresholdReached =
                    static_cast<float>(hp) <
                    GetHpThreshold(static_cast<float>(hp + d), true, target);
            },
            [&](std::int32_t dealt) { defenderEliminated(target, dealt, false); });
        // 5. Splash on the structure's other soldiers.
        if (hit.attackerWin) {
            const std::int32_t s = standing ? hit.splashDamage : hit.splashDamageSD;
            if (s != 0) {
                LogHitValue(kFn, "splashDamage/sd", s);
                // Restored once for the hit, however many soldiers the splash reaches.
                energy -= sourceSide.GetEffectiveSoldierEAWRestoreOnAOEAttack(source);
                LogHitValue(kFn, "energyConsumed(aoe)", energy);
                std::vector<ferrox::Ref<SoldierState>> others;
                // Gathers the soldiers posted with the target, leaving out the target itself,
                // which took its damage in step 4.
                if (structure->soldiers)
                    for (const auto& soldier : *structure->soldiers)
                        if (!(soldier->playerId && target->playerId &&
                              soldier->playerId->Equals(target->playerId.Get())))
                            others.push_back(soldier);
                for (const auto& other : others) {
                    // s is the common base; each soldier's own effects turn it into a personal
                    // amount, so neighbours can lose different numbers of hit points.
                    const std::int32_t d = targetSide->GetEffectiveSoldierSplashDamageTaken(
                        other.Get(), static_cast<float>(s), true);
                    LogHitValue(kFn, ("aoe/" + other->playerId->ToUtf8()).c_str(), d);
                    // Soldiers already down get no callback from ApplyDamage, so they add neither
                    // splash damage nor elimination points.
                    ApplyDamage(
                        d,
                        [&](std::int32_t amount) {
                            return targetDynamics->DecreaseSoldierHP(other->playerId, amount);
                        },
                        [&](std::int32_t amount, std::int32_t hp) {
                            result.aoeDamageDealt += amount;
                            result.opponentThresholdReached =
                                static_cast<float>(hp) <
                                GetHpThreshold(static_cast<float>(hp + amount), true, other.Get());
                        },
                        [&](std::int32_t dealt) { defenderEliminated(other.Get(), dealt, true); });
                }
            }
        }
        // 6. Critical hits.
        result.criticalHitDamage = 0;
        // A critical hit counts only when the attack is won; a lost one gives no energy back and
        // leaves the class power counter alone.
        if (hit.criticalHit && hit.attackerWin) {
            result.criticalHitDamage = h;
            energy -= sourceSide.GetEffectiveSoldierEAWRestoreOnCritical(source);
            LogHitValue(kFn, "energyConsumed(crit)", energy);
            requester.UpdateClassPowerCounter(nullptr);
        }
        // 7-9. Totals, points and energy.
        result.damageDealt = h;
        result.healthReceived = 0;
        result.pointsReceived +=
            hit.attackerWin ? cfg.aw_win_attack_points : cfg.aw_loss_attack_points;
        // Based on the full h sent to the target's counter, overkill included, and rounded down:
        // at 0.01 points per damage, 250 gives 2.5 and so 2 points.
        result.pointsReceived += Math::FloorToInt(static_cast<float>(h) * cfg.aw_points_per_damage);
        result.numAttackerWins = hit.attackerWin ? 1 : 0;
        // The base cost of an attack, set against the restores above: a critical hit restoring 3
        // leaves 1 - 3 = -2.
        energy += 1;
    }

    LogHitValue(kFn, "energyConsumed(fin)", energy);
    // A sum of exactly 0 touches nothing. A negative sum is negated, so GrantStat gets a positive
    // amount.
    if (energy > 0)
        requester.ConsumeStat(CoreStat::EAW, energy);
    else if (energy < 0)
        requester.GrantStat(CoreStat::EAW, -energy);
    AddWarPoints(result.pointsReceived);
    // Comes last because AddWarPoints may still raise the class funds counter. It runs for every
    // hit, so a packet of three hits sends three times.
    SendWriteBatch();
    return resultRef;
}

// ---- Taps and packets ----

ferrox::Ref<HitSoldierResult>
WarfareRules::PacketHitSoldier(bool isOpponent, const ferrox::Ref<SoldierState>& attackerSoldier,
                               const ferrox::Ref<SoldierState>& targetSoldier,
                               const ferrox::Ref<StructureState>& targetStructure,
                               const ClassPowerRef& classPower) {
    // Setup and target effects run before GetHitValues, and the amounts are complete before
    // ApplyHitValues changes the first counter.
    SetupAttack(attackerSoldier.Get(), classPower);
    TargetEffects(isOpponent, targetSoldier.Get());
    return ApplyHitValues(
        GetHitValues(isOpponent, attackerSoldier, targetSoldier, targetStructure, classPower));
}

namespace {
// Once FindPosted returns, all three references are set, so the hit code uses them without further
// checks.
struct PostedPair {
    ferrox::Ref<SoldierState> source;
    ferrox::Ref<SoldierState> target;
    ferrox::Ref<StructureState> structure;
};

// Resolves both player ids to soldiers on their posts, or throws. For a heal the target side is
// the own side, so both are then searched in the same alliance.
PostedPair FindPosted(AllianceRulesT* own, AllianceRulesT* targetSide,
                      const ferrox::StringRef& attackerId,
                      const ferrox::StringRef& targetPlayerId) {
    PostedPair pair;
    if (!own || !targetSide)
        Plexa::Exceptions::ThrowRuntime("WarfareRules: the side of the hit is not set");
    // The target's structure must be found first, because GetSoldier needs its id. The attacker
    // needs a post as well, but only its existence is checked.
    pair.structure = targetSide->GetStructureWithSoldier(targetPlayerId);
    if (pair.structure)
        pair.target = targetSide->GetSoldier(pair.structure->structureId, targetPlayerId);
    pair.source = own->GetSoldier(attackerId);
    if (!pair.source || !own->GetStructureWithSoldier(attackerId))
        Plexa::Exceptions::ThrowRuntime("WarfareRules: the attacker is not posted in a structure");
    if (!pair.structure || !pair.target)
        Plexa::Exceptions::ThrowRuntime("WarfareRules: the target is not posted in a structure");
    return pair;
}
} // namespace

// Applies a single hit at once, with no fetch and no check of energy or health, unlike
// HitSoldierServer.
ferrox::Ref<HitSoldierResult> WarfareRules::HitSoldierClient(bool isOpponent,
                                                             ferrox::StringRef attackerId,
                                                             ferrox::StringRef targetPlayerId,
                                                             const ClassPowerRef& classPower) {
    PostedPair pair =
        FindPosted(_allianceRules.Get(), Side(isOpponent), attackerId, targetPlayerId);
    return PacketHitSoldier(isOpponent, pair.source, pair.target, pair.structure, classPower);
}

// Replays up to hitCount hits one after another on fetched counters. It stops early when energy
// runs out or a hit reports something new, so numAttacks can be lower than hitCount and tells how
// many were really applied.
ferrox::Ref<PacketHitSoldierResult>
WarfareRules::HitSoldierServer(bool isOpponent, ferrox::StringRef attackerId,
                               ferrox::StringRef targetPlayerId, std::int32_t hitCount,
                               const ClassPowerRef& classPower) {
    ferrox::Ref<PacketHitSoldierResult> result =
        PacketHitSoldierResult::New(isOpponent, attackerId, targetPlayerId);
    // Runs before the hit count is looked at, so even an empty packet throws if one of the two
    // isn't posted.
    PostedPair pair =
        FindPosted(_allianceRules.Get(), Side(isOpponent), attackerId, targetPlayerId);
    HitSoldierResult& total = *result->hitSoldierResult;
    PlayRulesT& requester = Requester();
    BastionDynamics* targetDynamics = Dynamics(isOpponent);
    // A packet without hits changes nothing: no counter is read or written.
    if (hitCount < 1) {
        total.numAttacks = 0;
        FillPacketState(total, requester, OwnDynamics(), targetDynamics);
        return result;
    }
    // Queues the counters the replay starts from, so that one FetchBatch brings them together. The
    // health check below must stay after the fetch.
    OwnDynamics().AddRequestSoldierHP(attackerId);
    targetDynamics->AddRequestSoldierHP(targetPlayerId);
    targetDynamics->AddRequestAlert(targetPlayerId);
    targetDynamics->AddRequestStructureHP(pair.structure->structureId);
    FetchBatch();
    // An eliminated soldier neither hits nor is hit (nor healed): replaying the packet would
    // still book the attack points of each hit. Nothing is written, numAttacks stays 0.
    if (OwnDynamics().GetSoldierHP(attackerId) <= 0 ||
        targetDynamics->GetSoldierHP(targetPlayerId) <= 0) {
        total.numAttacks = 0;
        FillPacketState(total, requester, OwnDynamics(), targetDynamics);
        return result;
    }

    // Taken before the loop, because the first attack may set the flag; the comparison after the
    // loop shows whether this packet did it.
    const bool alertedBefore = requester.GetAlerted();
    total.numAttacks = 0;
    ferrox::Ref<HitSoldierResult> hitResult;
    for (std::int32_t i = 0; i < hitCount; ++i) {
        // Each tap costs war energy, and the client makes none below 1: the packet ends there
        // (the energy clamps at 0, so the hits would go on for nothing).
        if (requester.GetEffectiveCoreCurStat(CoreStat::EAW) < 1)
            break;
        hitResult =
            PacketHitSoldier(isOpponent, pair.source, pair.target, pair.structure, classPower);
        // Points, wins and attacks are summed and the threshold flags only ever switch on, so a
        // crossing in an early hit isn't lost when later hits cross nothing.
        result->warPointsEarned += hitResult->pointsReceived;
        total.numAttackerWins += hitResult->numAttackerWins;
        total.numAttacks += 1;
        total.structureThresholdReached |= hitResult->structureThresholdReached;
        total.opponentThresholdReached |= hitResult->opponentThresholdReached;
        total.attackerThresholdReached |= hitResult->attackerThresholdReached;
        // All new infos of the hit are taken over before the loop ends. If the third of five hits
        // eliminates the defender, numAttacks is 3 and the other two aren't replayed. A reported
        // heal ends the packet in the same way.
        bool added = false;
        for (const Info info : *hitResult->additionalInfo)
            if (!HoldsInfo(total, info)) {
                AddInfo(total, info);
                added = true;
            }
        if (added)
            break;
    }
    if (!hitResult) { // no energy for a first hit: nothing was replayed or written
        FillPacketState(total, requester, OwnDynamics(), targetDynamics);
        return result;
    }
    // These describe the last hit alone, in contrast to the sums above: hits earning 20, 20 and 15
    // points leave pointsReceived at 15, while warPointsEarned has grown by 55.
    total.criticalHitDamage = hitResult->criticalHitDamage;
    total.healthReceived = hitResult->healthReceived;
    total.damageDealt = hitResult->damageDealt;
    total.damageReceived = hitResult->damageReceived;
    total.pointsReceived = hitResult->pointsReceived;
    total.structureDamageDealt = hitResult->structureDamageDealt;
    total.attackerWin = hitResult->attackerWin;

    // Must follow the loop, so that energy and counters show the state after the last hit.
    FillPacketState(total, requester, OwnDynamics(), targetDynamics);
    total.alertedStatusChanged = requester.GetAlerted() != alertedBefore;
    if (hitResult->dbgValues)
        for (auto pair : *hitResult->dbgValues)
            total.dbgValues->set_Item(pair.Key, pair.Value);

    // Carries a side's counters only when something notable changed there; otherwise that part is
    // left unset. The returns above leave before this point and attach no push.
    auto push = Alliances::Pushes::AllianceBastionDynamicsPush::New(attackerId);
    push->allianceId = Own().GetName();
    if (total.attackerThresholdReached || total.alertedStatusChanged)
        push->values = OwnDynamics().GetValues();
    if ((total.opponentThresholdReached || total.structureThresholdReached) &&
        _bastionDynamicsOpponent)
        push->valuesOpponent = _bastionDynamicsOpponent->GetValues();
    result->dynamicsPush = push;
    return result;
}

} // namespace Vorn::Tarnwick::Game::Model::Warfare::Rules
