// Vorn.Tarnwick.Services.Analytics: the analytics tracker's memory. Plain records with public
// fields that carry state from one game event to the next (the mission in progress and its
// counters, the last boss fight, the running war, the purchase attempt, the last advertisement,
// feature and game time). Records are shared by reference: the core and the context hold the
// same mission and statistics objects. Only the core is stored (as JSON, by the serializer);
// what AnalyticsContext adds lives for one run.
#pragma once

#include "Services/Events/GameEvents.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <optional>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class IPlayInfo;
}
namespace Vorn::Tarnwick::Game::Model::State::Pvp {
class PvpMissionState;
class PvpOpponent;
enum class PvpType : std::int32_t;
} // namespace Vorn::Tarnwick::Game::Model::State::Pvp

namespace Vorn::Tarnwick::Services::Analytics {

using PvpType = ::Vorn::Tarnwick::Game::Model::State::Pvp::PvpType;

enum class MissionType : std::int32_t {
    field = 0,
    secret = 1,
    specops = 2,
    pvp = 3,
    attack = 4,
    heal = 5,
    boss = 6
};
FERROX_ENUM(MissionType);

enum class MissionResult : std::int32_t {
    Forfeit = 0,
    ChangeOpp = 1,
    FinishFailed = 2,
    NoPower = 3,
    NoEnergy = 4,
    NoStamina = 5,
    Timer = 6,
    HP = 7,
    Completed = 8
};
FERROX_ENUM(MissionResult);

enum class IAPType : std::int32_t { ITEM = 0, HC = 1, OTHER = 2 };
FERROX_ENUM(IAPType);

// The member names the parameter sets report (the empty text for a value out of range).
ferrox::StringRef NameOf(MissionType value);
ferrox::StringRef NameOf(MissionResult value);
ferrox::StringRef NameOf(IAPType value);
ferrox::StringRef NameOf(GameFeature value);
ferrox::StringRef NameOf(IAPOrigin value);

// The eight counters of one mission, in the order they are reported.
#define VORN_MISSIONSTATS_FIELDS(F)                                                                \
    F(std::int32_t, numStarts, ferrox::kFieldPublic)                                               \
    F(std::int32_t, numCompletions, ferrox::kFieldPublic)                                          \
    F(std::int32_t, numActions, ferrox::kFieldPublic)                                              \
    F(std::int32_t, numFailedActions, ferrox::kFieldPublic)                                        \
    F(std::int32_t, numActionsAfterAllIntel, ferrox::kFieldPublic)                                 \
    F(std::int32_t, numFailedActionsAfterAllIntel, ferrox::kFieldPublic)                           \
    F(std::int32_t, numFinishingMoves, ferrox::kFieldPublic)                                       \
    F(std::int32_t, numFailedFinishingMoves, ferrox::kFieldPublic)

class MissionStats final : public System::Object {
    FERROX_CLASS(MissionStats, System::Object)
public:
    VORN_MISSIONSTATS_FIELDS(FERROX_DECLARE_FIELD)
    MissionStats() = default;
    static ferrox::Ref<MissionStats> New();
};

using IntList = System::Collections::Generic::List<std::int32_t>;
using TextList = System::Collections::Generic::List<ferrox::StringRef>;

// Base of every mission record; the stored core keeps its subclass.
#define VORN_MISSIONCONTEXT_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::MissionStats>, missionStats,              \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::StringRef, missionId, ferrox::kFieldPublic)                                          \
    F(::Vorn::Tarnwick::Services::Analytics::MissionType, missionType, ferrox::kFieldPublic)       \
    F(ferrox::StringRef, missionTier, ferrox::kFieldPublic)                                        \
    F(::Vorn::Tarnwick::Services::Analytics::MissionResult, result, ferrox::kFieldPublic)          \
    F(std::int32_t, scSum, ferrox::kFieldPublic)

class MissionContext : public System::Object {
    FERROX_CLASS(MissionContext, System::Object)
public:
    VORN_MISSIONCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    MissionContext() = default;
    void Ctor();
    void Ctor(MissionType type, ferrox::StringRef id, ferrox::StringRef tier);
    static ferrox::Ref<MissionContext> New();
    static ferrox::Ref<MissionContext> New(MissionType type, ferrox::StringRef id,
                                           ferrox::StringRef tier);
};

#define VORN_PVEMISSIONCONTEXT_FIELDS(F)                                                           \
    F(std::int32_t, specialRewardChance, ferrox::kFieldPublic)                                     \
    F(std::int32_t, tierNumber, ferrox::kFieldPublic)                                              \
    F(std::int32_t, missionNumber, ferrox::kFieldPublic)

class PvEMissionContext final : public MissionContext {
    FERROX_CLASS(PvEMissionContext, MissionContext)
public:
    VORN_PVEMISSIONCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    PvEMissionContext() = default;
    // missionTier is the tier number with at least two digits (3 gives "03").
    void Ctor(MissionType type, ferrox::StringRef id, std::int32_t tier, std::int32_t number);
    static ferrox::Ref<PvEMissionContext> New(MissionType type, ferrox::StringRef id,
                                              std::int32_t tier, std::int32_t number);
    // Tier, number and type as reported: tier 3, mission 12, field give "03_0012_field".
    ferrox::StringRef get_mid() const;
};

#define VORN_PVPMISSIONCONTEXT_FIELDS(F)                                                           \
    F(std::int32_t, opponentRating, ferrox::kFieldPublic)                                          \
    F(ferrox::StringRef, opponentId, ferrox::kFieldPublic)                                         \
    F(std::int32_t, opponentLevel, ferrox::kFieldPublic)                                           \
    F(std::int32_t, opponentRank, ferrox::kFieldPublic)                                            \
    F(std::int32_t, opponentAgentTrainigLevel, ferrox::kFieldPublic)                               \
    F(std::int32_t, opponentHealthPC, ferrox::kFieldPublic)                                        \
    F(std::int32_t, opponentAlliesCount, ferrox::kFieldPublic)                                     \
    F(::Vorn::Tarnwick::Services::Analytics::PvpType, pvpType, ferrox::kFieldPublic)

class PvPMissionContext final : public MissionContext {
    FERROX_CLASS(PvPMissionContext, MissionContext)
public:
    VORN_PVPMISSIONCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    PvPMissionContext() = default;
    // The opponent as the mission starts. The rating must fit 32 bits (an overflow error
    // otherwise); a missing opponent state or defender team leaves those fields 0.
    void Ctor(Game::Model::State::Pvp::PvpMissionState* state,
              Game::Model::State::Pvp::PvpOpponent* opponent, Game::Model::Rules::IPlayInfo* rules);
    static ferrox::Ref<PvPMissionContext> New(Game::Model::State::Pvp::PvpMissionState* state,
                                              Game::Model::State::Pvp::PvpOpponent* opponent,
                                              Game::Model::Rules::IPlayInfo* rules);
};

// One structure of the player's alliance bastion.
#define VORN_AWSTRUCTURECONTEXT_FIELDS(F)                                                          \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)                                        \
    F(ferrox::StringRef, structureType, ferrox::kFieldPublic)                                      \
    F(std::int32_t, structureNum, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::IntList>, structureLevels,                \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, structureHealthCap, ferrox::kFieldPublic)                                      \
    F(std::int32_t, structureHealth, ferrox::kFieldPublic)                                         \
    F(std::int32_t, structureCapacityCap, ferrox::kFieldPublic)                                    \
    F(std::int32_t, structureSoldiersCount, ferrox::kFieldPublic)

class AWStructureContext final : public System::Object {
    FERROX_CLASS(AWStructureContext, System::Object)
public:
    VORN_AWSTRUCTURECONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    AWStructureContext() = default;
    static ferrox::Ref<AWStructureContext> New();
};

// One attack (isOpponent) or heal in the alliance war.
#define VORN_AWMISSIONCONTEXT_FIELDS(F)                                                            \
    F(bool, isOpponent, ferrox::kFieldPublic)                                                      \
    F(ferrox::StringRef, targetId, ferrox::kFieldPublic)                                           \
    F(std::int32_t, playerHP, ferrox::kFieldPublic)                                                \
    F(std::int32_t, targetHP, ferrox::kFieldPublic)                                                \
    F(bool, playerAlertFlag, ferrox::kFieldPublic)                                                 \
    F(bool, targetAlertFlag, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::AWStructureContext>, awStructureContext,  \
      ferrox::kFieldPublic)

class AWMissionContext final : public MissionContext {
    FERROX_CLASS(AWMissionContext, MissionContext)
public:
    VORN_AWMISSIONCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    AWMissionContext() = default;
    void Ctor(bool opponent, ferrox::StringRef target);
    static ferrox::Ref<AWMissionContext> New(bool opponent, ferrox::StringRef target);
};

#define VORN_BOSSMISSIONCONTEXT_FIELDS(F)                                                          \
    F(ferrox::StringRef, uniqueBossId, ferrox::kFieldPublic)                                       \
    F(bool, isAllianceBoss, ferrox::kFieldPublic)                                                  \
    F(bool, isPublic, ferrox::kFieldPublic)                                                        \
    F(bool, isCreatedByPlayer, ferrox::kFieldPublic)                                               \
    F(std::int32_t, damageInflicted, ferrox::kFieldPublic)

class BossMissionContext final : public MissionContext {
    FERROX_CLASS(BossMissionContext, MissionContext)
public:
    VORN_BOSSMISSIONCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    BossMissionContext() = default;
    // uniqueBossId is the owner's player id, "+" and the share time; id the boss event's.
    void Ctor(ferrox::StringRef uniqueId, ferrox::StringRef id);
    static ferrox::Ref<BossMissionContext> New(ferrox::StringRef uniqueId, ferrox::StringRef id);
};

// The running alliance war.
#define VORN_AWCONTEXT_FIELDS(F)                                                                   \
    F(ferrox::StringRef, warId, ferrox::kFieldPublic)                                              \
    F(ferrox::StringRef, opAllianceId, ferrox::kFieldPublic)                                       \
    F(ferrox::StringRef, opDisplayName, ferrox::kFieldPublic)                                      \
    F(std::int32_t, opAllianceXP, ferrox::kFieldPublic)                                            \
    F(std::int32_t, opAllianceLevel, ferrox::kFieldPublic)                                         \
    F(std::int32_t, opAllianceBattlePoints, ferrox::kFieldPublic)                                  \
    F(std::int32_t, opWarsWon, ferrox::kFieldPublic)                                               \
    F(std::int32_t, opWarsFailed, ferrox::kFieldPublic)                                            \
    F(System::DateTime, warStart, ferrox::kFieldPublic)                                            \
    F(System::DateTime, warFinish, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, winnerId, ferrox::kFieldPublic)

class AWContext final : public System::Object {
    FERROX_CLASS(AWContext, System::Object)
public:
    VORN_AWCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    // Empty while the war runs; whether it ended in a draw. (The run time has no nullable value
    // class, so this member is native only; the record is never stored.)
    std::optional<bool> drawFlag;
    AWContext() = default;
    static ferrox::Ref<AWContext> New();
};

// One purchase attempt.
#define VORN_IAPCONTEXT_FIELDS(F)                                                                  \
    F(ferrox::StringRef, transactionId, ferrox::kFieldPublic)                                      \
    F(ferrox::StringRef, failCode, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, iapPack, ferrox::kFieldPublic)                                            \
    F(std::int32_t, priceCents, ferrox::kFieldPublic)

class IAPContext final : public System::Object {
    FERROX_CLASS(IAPContext, System::Object)
public:
    VORN_IAPCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    // HC when a purchase click opened the record, empty when only the attempt's end made it
    // (native only, as AWContext::drawFlag).
    std::optional<IAPType> iapType;
    IAPContext() = default;
    static ferrox::Ref<IAPContext> New();
};

#define VORN_ADCONTEXT_FIELDS(F)                                                                   \
    F(ferrox::StringRef, adType, ferrox::kFieldPublic)                                             \
    F(ferrox::StringRef, campaignId, ferrox::kFieldPublic)

class ADContext final : public System::Object {
    FERROX_CLASS(ADContext, System::Object)
public:
    VORN_ADCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    ADContext() = default;
    static ferrox::Ref<ADContext> New();
};

using MissionStatsMap =
    System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::Ref<MissionStats>>;
using FeatureTimeMap = System::Collections::Generic::Dictionary<GameFeature, float>;

// The stored part.
#define VORN_ANALYTICSCONTEXTCORE_FIELDS(F)                                                        \
    F(float, timeInGame, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::MissionContext>, lastStartedMission,      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::BossMissionContext>, lastBossMission,     \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::MissionStatsMap>,                         \
      previousPVEMissionsStats, ferrox::kFieldPublic)                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::MissionStatsMap>,                         \
      previousBossMissionsStats, ferrox::kFieldPublic)                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::FeatureTimeMap>, featureTimes,            \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::StringRef, lastUnlockedPveMission, ferrox::kFieldPublic)

class AnalyticsContextCore : public System::Object {
    FERROX_CLASS(AnalyticsContextCore, System::Object)
public:
    VORN_ANALYTICSCONTEXTCORE_FIELDS(FERROX_DECLARE_FIELD)
    AnalyticsContextCore() = default;
    // The three dictionaries empty, the rest null or 0.
    void Ctor();
    static ferrox::Ref<AnalyticsContextCore> New();
};

// The part kept while the game runs, after the core's fields.
#define VORN_ANALYTICSCONTEXT_FIELDS(F)                                                            \
    F(bool, saveTimeInGame, ferrox::kFieldPublic)                                                  \
    F(float, timeInGameInSave, ferrox::kFieldPublic)                                               \
    F(float, loadingTime, ferrox::kFieldPublic)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::MissionContext>, currentMission,          \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Services::Analytics::GameFeature, currentFeature, ferrox::kFieldPublic)    \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::AWContext>, awContext,                    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::AWStructureContext>, awStructureContext,  \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Services::Analytics::IAPOrigin, iapOrigin, ferrox::kFieldPublic)           \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::IAPContext>, iapContext,                  \
      ferrox::kFieldPublic)                                                                        \
    F(bool, firstScreenReached, ferrox::kFieldPublic)                                              \
    F(bool, resetUser, ferrox::kFieldPublic)                                                       \
    F(std::int32_t, awTotalCount, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::ADContext>, adContext,                    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::StringRef, variantId, ferrox::kFieldPublic)

class AnalyticsContext final : public AnalyticsContextCore {
    FERROX_CLASS(AnalyticsContext, AnalyticsContextCore)
public:
    VORN_ANALYTICSCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    AnalyticsContext() = default;
    // A fresh context: empty core, iapOrigin STORE, an empty advertising record, feature Other.
    void Ctor();
    // The same over a loaded core, whose seven fields are shared, not copied. A null core gives
    // a fresh context.
    void Ctor(AnalyticsContextCore* core);
    static ferrox::Ref<AnalyticsContext> New();
    static ferrox::Ref<AnalyticsContext> New(AnalyticsContextCore* core);
    // A new core whose seven fields refer to this context's own (what the tracker stores).
    ferrox::Ref<AnalyticsContextCore> GetCore() const;
};

// The enumerations (with their member names) and the records.
void RegisterAnalyticsContextClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services::Analytics
