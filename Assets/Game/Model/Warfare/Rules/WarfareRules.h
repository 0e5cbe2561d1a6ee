// Vorn.Tarnwick.Game.Model.Warfare.Rules.WarfareRules: the rules engine of the alliance war over
// two sides, each an alliance's rules with its bastion's shared counters: the own side (the
// requester's alliance) and the opponent side (absent until set). Client and server run the same
// object: the server binds the counters to the shared store, the client keeps local tables and
// predicts each hit. Families: construction and wiring, the schedule and war lifecycle and the
// starting counters (Core), bastion queries (Bastion), hit values (HitValues), applying hits and
// packets (Hits), rewards (Rewards).
#pragma once

#include "ClientKit/Orders/OrderLoggers.h"
#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Effects/EffectRules.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "Game/Model/Warfare/Rules/BastionDynamics.h"
#include "Game/Model/Warfare/Rules/PacketHitSoldierResult.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"

#include <functional>
#include <map>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Reference::Game {
// The forward declaration is enough because this header names GameRef only in a reference and a
// Ref; a source file that reads its members needs the full definition.
class GameRef;
}

namespace Vorn::Tarnwick::Game::Model::Warfare::Rules {

using AllianceRulesRef =
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules>;
using AllianceRulesT = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
using PlayRulesT = ::Vorn::Tarnwick::Game::Model::Rules::PlayRules;
using ClassPowerRef = ferrox::Ref<
    ::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassAbilityUpgradeRef>;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;

// The answers to effect conditions during one hit: the health percentages of the two soldiers,
// seen from the source (HealthPercent = own, OpponentHealthPercent = the other's).
#define VORN_HITCONDITIONCONTEXT_FIELDS(F)                                                         \
    F(std::int32_t, healthPercent, ferrox::kFieldPublic)                                           \
    F(std::int32_t, opponentHealthPercent, ferrox::kFieldPublic)

// Carries two percentages from which Answer picks by param. They describe one soldier's view, so
// order matters: with the source at 80 and the other at 30, Make(80, 30) is the source's view.
// Both arguments have the same type, so a swap compiles without complaint.
class HitConditionContext final : public System::Object {
    FERROX_CLASS(HitConditionContext, System::Object)
public:
    VORN_HITCONDITIONCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    HitConditionContext() = default;
    std::int32_t Answer(Effects::EffectConditionParam param);
    static Effects::ConditionContextRef Make(std::int32_t healthPercent,
                                             std::int32_t opponentHealthPercent);
};

// Holds the two sides as parallel pairs of fields, rules and counters, and most calls take
// isOpponent to choose between them: false is the own side, true the opponent. Rules and counters
// of a side can be absent independently, so code that uses both has to check both, as ExposeHQ
// does.
class WarfareRules final : public System::Object, public IWarfareInfo {
    FERROX_CLASS(WarfareRules, System::Object)
public:
    // Minutes of the debug time grid, and the number of hit-point bands.
    static constexpr std::int32_t INTERVAL = 2;
    static constexpr std::int32_t VALUES_THRESHOLD_COUNT = 5;

    // ---- Hit value records ----
    struct HitValues {
        // The fields have defaults, so a fresh record means no damage, no heal, no win and no
        // critical hit, with empty Refs. The record holds the soldiers and the structure by Ref,
        // which keeps them alive while the hit is passed on.
        bool isOpponent = false;
        ferrox::Ref<SoldierState> sourceSoldier;
        ferrox::Ref<SoldierState> targetSoldier;
        ferrox::Ref<StructureState> targetStructure;
        ClassPowerRef classPower;
        std::int32_t heal = 0;
        bool attackerWin = false;
        bool criticalHit = false;
        std::int32_t takeDamage = 0;
        std::int32_t structureDamage = 0;
        // These four damage fields carry the same names as those of HitValuesTargetSplash, the
        // partial record for the split between target and splash.
        std::int32_t targetDamage = 0;
        std::int32_t splashDamage = 0;
        std::int32_t targetDamageSD = 0;
        std::int32_t splashDamageSD = 0;
        // An ordered map, so the entries are walked in the order of their names whatever the order
        // of insertion. It is copied along with the record, which matters if HitValues is passed
        // by value.
        std::map<std::string, std::int32_t> dbgValues;
    };
    struct HitValuesHeal {
        std::int32_t heal = 0;
    };
    struct HitValuesPoints {
        std::int32_t sourcePoints = 0;
        std::int32_t targetPoints = 0;
    };
    struct HitValuesCore {
        bool attackerWin = false;
        // Base amounts, kept under other names than the takeDamage and dealDamage of
        // HitValuesPlusCrit so that a number from before the critical step is not taken for one
        // from after it.
        std::int32_t takeDamageBase = 0;
        std::int32_t dealDamageBase = 0;
    };
    struct HitValuesPlusCrit {
        bool criticalHit = false;
        std::int32_t takeDamage = 0;
        std::int32_t dealDamage = 0;
    };
    struct HitValuesSoldierStructure {
        std::int32_t structureDamage = 0;
        std::int32_t soldierDamage = 0;
        std::int32_t soldierDamageSD = 0;
    };
    struct HitValuesTargetSplash {
        std::int32_t targetDamage = 0;
        std::int32_t splashDamage = 0;
        std::int32_t targetDamageSD = 0;
        std::int32_t splashDamageSD = 0;
    };
    struct EffectsContext {
        // One context for each soldier of the hit, since "own health" and "opponent health" mean
        // different soldiers depending on whose effects are being evaluated.
        Effects::ConditionContextRef sourceEffectsCondContext;
        Effects::ConditionContextRef targetEffectsCondContext;
    };

    // Leaves both sides, the requester, the reference and the logger empty. The private accessors
    // that return references have nothing to refer to in that state, so an object for real use
    // comes from New.
    WarfareRules() = default;

    // ---- Construction and wiring (Core) ----
    static ferrox::Ref<WarfareRules> New(AllianceRulesRef allianceRules,
                                         ferrox::Ref<BastionDynamics> playerBastionDynamics,
                                         ferrox::Ref<PlayRulesT> requesterRules,
                                         ClientKit::Orders::IOrderLogger* logger,
                                         ClientKit::Reference::IReference* reference);
    // Takes the rules and the counters of a side in one call, so that the two describe the same
    // alliance. Pairing one alliance's rules with another's counters would mix caps from one
    // bastion with current values from the other.
    void SetAlliance(bool isOpponent, AllianceRulesRef allianceRules,
                     ferrox::Ref<BastionDynamics> bastionDynamics);
    void ClearBastionDynamics();
    void SetBastionDynamicsValues(bool isOpponent, const StringMap& values);
    void ApplyBastionState(bool isOpponent);
    // Returns a shared handle on the live counters, not a snapshot: a change made through it is
    // seen by the point, keycard and hit-point queries of this object.
    ferrox::Ref<BastionDynamics> GetBastionDynamics(bool isOpponent);
    // May be empty; CreateSoldierInfo tests for that before it takes the local player's team
    // leader from here.
    ferrox::Ref<PlayRulesT> GetRequesterRules() const { return _requesterRules; }

    // ---- Schedule and lifecycle (Core) ----
    ferrox::Ref<TimeSlotState> GetScheduledTimeSlot();
    ferrox::Ref<TimeSlotState> GetNextScheduledTimeSlot();
    // The next slot's start; without a chosen slot, DateTime's minimum value.
    System::DateTime GetNextWarTime();
    static bool CompareWarSlots(TimeSlotState* first, TimeSlotState* second);
    bool ShouldStartNewWar(TimeSlotState* ongoingWar);
    bool TrySetPreviousWarResult();
    bool FinishPreviousWar();
    ferrox::Ref<PreviousWarResult> GetPreviousWarResult();

    // ---- IWarfareInfo ----
    ferrox::Ref<WarState> GetWarState() override;
    bool InWar() override;
    ferrox::StringRef GetOpponentId() override;
    AllianceRulesRef GetAllianceInfo() override { return _allianceRules; }
    // Empty until an opponent is set, so test the result before use. The queries below treat that
    // state as an absent side.
    AllianceRulesRef GetOpponentAllianceInfo() override { return _allianceRulesOpponent; }
    // Null means the side is absent; an empty list means the side is there but has no bastion or
    // no structure to show. Callers must handle both.
    StringList GetStructureIds(bool isOpponent, bool includeHQ) override;
    ferrox::Ref<StructureInfo> GetStructureInfo(bool isOpponent,
                                                ferrox::StringRef structureId) override;
    StringList GetSoldierIds(bool isOpponent, ferrox::StringRef structureId) override;
    // Use this overload when the structure is known. The one without a structure id first searches
    // for the structure that holds the soldier and then calls this one.
    ferrox::Ref<SoldierInfo> GetSoldier(bool isOpponent, ferrox::StringRef structureId,
                                        ferrox::StringRef playerId) override;
    ferrox::Ref<SoldierInfo> GetSoldier(bool isOpponent, ferrox::StringRef playerId) override;
    // Returns 0 both for a side without counters and for a counter that has no value yet, so 0
    // alone does not prove that a side has scored nothing. GetKeycardsLeft follows the same rule.
    std::int32_t GetAWPoints(bool isOpponent) override;
    std::int32_t GetKeycardsLeft(bool isOpponent) override;
    std::pair<PlayerClassRefHandle, bool>
    GetTargetSoldierVisiblePlayerClass(SoldierInfo* nullableSourceSoldier,
                                       SoldierInfo* targetSoldier) override;
    PlayerClassRefHandle GetOurSoldierPlayerClass(ferrox::StringRef playerId) override;

    // ---- Bastion (Bastion) ----
    ferrox::Ref<StructureInfo> CreateStructureInfo(StructureState* structure, bool isOpponent);
    // Like CreateStructureInfo, needs the side's rules to be present and the state pointer to be
    // non-null. The public queries check both before they call; a new caller must do the same.
    ferrox::Ref<SoldierInfo> CreateSoldierInfo(const ferrox::StringRef& structureId,
                                               SoldierState* soldier, bool isOpponent);
    // Only queues writes and does not test the keycard count, so the caller decides when it
    // applies and sees that the packet is sent.
    void ExposeHQ(bool isOpponent);

    // ---- Hit values (HitValues) ----
    void SetupAttack(SoldierState* ourSoldier, const ClassPowerRef& classPower);
    void TargetEffects(bool isOpponent, SoldierState* targetSoldier);
    // Returns the numbers of a hit as a record, which ApplyHitValues then takes as const. Keeping
    // the two calls apart lets the outcome be looked at before it is applied.
    HitValues GetHitValues(bool isOpponent, const ferrox::Ref<SoldierState>& sourceSoldier,
                           const ferrox::Ref<SoldierState>& targetSoldier,
                           const ferrox::Ref<StructureState>& targetStructure,
                           const ClassPowerRef& classPower);
    std::int32_t GetEffectiveOurHealValue(SoldierState* soldier);
    std::int32_t GetEffectiveOurSoldierGuaranteedWinChance(SoldierState* soldier);
    // The base is a float but the answer is a whole number, so feeding a result back in as the
    // next base carries the lost fraction along.
    std::int32_t GetEffectiveOurSoldierDamageDealt(SoldierState* soldier, float baseDamage,
                                                   bool canProc,
                                                   const Effects::ConditionContextRef& condContext);
    std::int32_t GetEffectiveOurSoldierDamageTaken(SoldierState* soldier, float baseDamage,
                                                   bool canProc);
    std::int32_t GetEffectiveOurSoldierCritSequencePercent(SoldierState* soldier);
    std::int32_t GetEffectiveOurSplashDamagePercent(SoldierState* soldier);
    std::int32_t GetEffectiveOurExplosionDamagePercent(SoldierState* soldier);
    std::int32_t GetEffectiveOurStructureDamage(SoldierState* soldier, std::int32_t baseDamage);
    // Static, so the health numbers reach it only through the four callbacks. They share one type
    // and must come in this order: source health, source cap, target health, target cap. A swapped
    // pair still compiles and gives wrong percentages.
    static EffectsContext InitEffectsContext(const std::function<std::int32_t()>& getSourceHP,
                                             const std::function<std::int32_t()>& getSourceHPCap,
                                             const std::function<std::int32_t()>& getTargetHP,
                                             const std::function<std::int32_t()>& getTargetHPCap);
    // R(min, max): one seed from the requester, one Randomizer, one draw.
    std::int32_t GetRandomInt(std::int32_t minValue, std::int32_t maxValue);

    // ---- Applying hits (Hits) ----
    ferrox::Ref<HitSoldierResult> HitSoldierClient(bool isOpponent, ferrox::StringRef attackerId,
                                                   ferrox::StringRef targetPlayerId,
                                                   const ClassPowerRef& classPower);
    // Takes states that are already looked up, unlike HitSoldierClient and HitSoldierServer, which
    // take ids. The lookup can therefore be done once for a packet of several hits.
    ferrox::Ref<HitSoldierResult>
    PacketHitSoldier(bool isOpponent, const ferrox::Ref<SoldierState>& attackerSoldier,
                     const ferrox::Ref<SoldierState>& targetSoldier,
                     const ferrox::Ref<StructureState>& targetStructure,
                     const ClassPowerRef& classPower);
    // The only hit call with a hitCount: one call stands for a whole packet, and the answer is one
    // combined result instead of one per hit.
    ferrox::Ref<PacketHitSoldierResult> HitSoldierServer(bool isOpponent,
                                                         ferrox::StringRef attackerId,
                                                         ferrox::StringRef targetPlayerId,
                                                         std::int32_t hitCount,
                                                         const ClassPowerRef& classPower);
    ferrox::Ref<HitSoldierResult> ApplyHitValues(const HitValues& hit);
    // Knows nothing of what is being hit: doDamage takes an amount and returns a number, which
    // fits DecreaseSoldierHP and DecreaseStructureHP once their id is bound. Pass a real function
    // for each callback, since calling an empty std::function throws.
    bool ApplyDamage(std::int32_t damage, const std::function<std::int32_t(std::int32_t)>& doDamage,
                     const std::function<void(std::int32_t, std::int32_t)>& onDamage,
                     const std::function<void(std::int32_t)>& onKill);
    // Takes both an add and a set callback, because a change by healthDelta alone cannot put a
    // counter on an exact value such as healthCap.
    void ApplyChangeTargetHealth(std::int32_t healthDelta, std::int32_t healthCap,
                                 const std::function<std::int32_t(std::int32_t)>& addHealth,
                                 const std::function<void(std::int32_t)>& setHealth,
                                 const std::function<void(std::int32_t)>& onHeal,
                                 const std::function<void(std::int32_t)>& onKill);
    static float GetHpThreshold(float currentHp, float maxHp);
    // Overloads for a soldier and for a structure, next to the static one that takes the maximum
    // directly. A bare nullptr as the last argument fits both pointer types and does not compile.
    float GetHpThreshold(float currentHp, bool isOpponent, SoldierState* soldier);
    float GetHpThreshold(float currentHp, bool isOpponent, StructureState* structure);
    // Takes the attacker's rules as a raw pointer, so the caller keeps them alive for the length
    // of the call.
    void SetPlayerAlerted(const ferrox::StringRef& attackerId, PlayRulesT* attackerRules);
    void AddWarPoints(std::int32_t warPoints);
    void LogHitValue0(const char* func, const char* name);
    void LogHitValue(const char* func, const char* name, std::int32_t value);
    void LogHitValue2(const char* func, const char* name, std::int32_t value1, std::int32_t value2);

    // ---- Rewards (Rewards) ----
    ferrox::Ref<AllianceWarReward> TryGetReward();
    ferrox::Ref<AllianceWarReward> GetWarReward(TimeSlotState* timeSlot);
    // Points and outcome are arguments, so an amount can be worked out for a war other than the
    // current one.
    std::int32_t CalcRewardCF(std::int32_t warPoints, bool win);

private:
    // Null when the side is absent. The pointer is borrowed and does not keep the rules alive, so
    // use it within the call and do not store it.
    AllianceRulesT* Side(bool isOpponent) const;
    // Can be null even when Side is not. The views then fall back to full health, and points and
    // keycards to 0.
    BastionDynamics* Dynamics(bool isOpponent) const;
    // Returns a reference, so it has no way to report a missing side: call it only where the own
    // rules are known to be set. The same holds for OwnDynamics with the counters.
    AllianceRulesT& Own() const;
    BastionDynamics& OwnDynamics() const;
    // Cannot express "no requester"; where that is possible, test _requesterRules first, as
    // CreateSoldierInfo does.
    PlayRulesT& Requester() const;
    Reference::Game::GameRef& Cfg() const;
    System::DateTime Now() const;
    // Sends the read batch of the own counters' provider, and of the opponent's when that is
    // another provider.
    void FetchBatch();
    void SendWriteBatch();
    bool OwnOnStore() const;
    ferrox::Ref<Effects::EffectsStack> GetOurSoldierHitEffects(SoldierState* soldier);
    // An omitted condContext is a default-built one, which carries no health percentages. Effects
    // that depend on health need the context passed in.
    std::int32_t OurEffect(SoldierState* soldier, Effects::EffectTarget target, float base,
                           bool canProc, const Effects::ConditionContextRef& condContext = {});
    // Overload for a pattern without values; a call with a pattern alone prefers it to the
    // template.
    void Log(const char* pattern) const;
    // Does nothing without a logger, but the arguments are still evaluated by the caller, so an
    // expensive value costs its time even when nothing is logged.
    template <class... A> void Log(const char* pattern, const A&... values) const {
        if (_logger)
            _logger->Log(pattern, values...);
    }

    // The own side is tested for null in several queries, so its presence is not an invariant of
    // the class.
    AllianceRulesRef _allianceRules;
    AllianceRulesRef _allianceRulesOpponent;
    ferrox::Ref<BastionDynamics> _bastionDynamics;
    ferrox::Ref<BastionDynamics> _bastionDynamicsOpponent;
    // Belongs with _reference: the raw interface pointer owns nothing, while this handle can keep
    // the object behind it alive. Set or clear the two together, or _reference may outlive its
    // object.
    ferrox::ObjectRef _referenceObject;
    ClientKit::Reference::IReference* _reference = nullptr;
    ferrox::Ref<PlayRulesT> _requesterRules;
    ferrox::Ref<Reference::Game::GameRef> _gameRef;
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRulesSeedProvider> _seed;
    ferrox::Ref<Effects::EffectRules> _effectRules;
    // This and _ourSoldierEffects belong to the object, not to a single call, so one WarfareRules
    // holds one of each at a time and work on two attackers must not be interleaved.
    ClassPowerRef _classPower;
    ferrox::Ref<Effects::EffectsStack> _ourSoldierEffects;
    // The owning partner of _logger, in the same way as _referenceObject is for _reference. A null
    // _logger is allowed and turns logging off.
    ferrox::ObjectRef _loggerObject;
    ClientKit::Orders::IOrderLogger* _logger = nullptr;
};

// Also registers IWarfareInfo, BastionDynamics and PacketHitSoldierResult, which live in the
// enclosing namespace.
void RegisterWarfareRulesClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Warfare::Rules
