// Vorn.Tarnwick.Game.Model.State.Infusions: the boss-event records of the player state and of
// order results: a boss event's identity and scope, the player's active and local states of it,
// the parts of a full boss id, list entries, damage-leaderboard lines and fight-log items.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "ferrox/runtime/Declare.h"

namespace ferrox {
// A forward declaration is enough, since the image is only passed by reference below.
class Image;
}

namespace Vorn::Tarnwick::Game::Model::State::Infusions {

// RegisterInfusionClasses lists the same names and values for the runtime; keep the two in step.
enum class InfusionScope : std::int32_t { Personal = 0, Alliance = 1, Public = 2 };

// Each F(type, name, visibility) entry is expanded twice: by FERROX_DECLARE_FIELD in the class
// body and by FERROX_RECORD_FIELD in the .cpp. Adding or removing a field here therefore changes
// the C++ member and its runtime description together. The other lists below work the same way.
#define VORN_INFUSIONSTATE_FIELDS(F)                                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Infusions::InfusionRef>, eventRef,     \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionScope, scope, ferrox::kFieldPublic) \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(std::int64_t, shareTime, ferrox::kFieldPublic)

// A boss event's identity.
class InfusionState : public System::Object {
    FERROX_CLASS(InfusionState, System::Object)
public:
    VORN_INFUSIONSTATE_FIELDS(FERROX_DECLARE_FIELD)
    InfusionState() = default;
};

#define VORN_INFUSIONACTIVESTATE_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionState>, state,          \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, causedDamagePoints, ferrox::kFieldPublic)                                      \
    F(bool, wasRewardCollected, ferrox::kFieldPublic)

// The player's own share in a boss event: the damage dealt and whether the reward was taken. The
// event itself is held as a reference to its InfusionState, so its ids are not repeated here.
class InfusionActiveState : public System::Object {
    FERROX_CLASS(InfusionActiveState, System::Object)
public:
    VORN_INFUSIONACTIVESTATE_FIELDS(FERROX_DECLARE_FIELD)
    InfusionActiveState() = default;
};

// InfusionDynamics::New passes the dynamics map to SetupValues, so its keys must be short ones
// such as "currentStage" or "targetPoints_0", without the full boss id in front. Numbers are kept
// as text, for example "0".
#define VORN_INFUSIONLOCALSTATE_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Infusions::InfusionRef>, infusionRef,  \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::ClientKit::Reference::StringMap, dynamics, ferrox::kFieldPublic)                     \
    F(::Vorn::ClientKit::Reference::StringList, log, ferrox::kFieldPublic)

// A boss event kept on the player's side: its saved counter values by short key and its log.
class InfusionLocalState : public System::Object {
    FERROX_CLASS(InfusionLocalState, System::Object)
public:
    VORN_INFUSIONLOCALSTATE_FIELDS(FERROX_DECLARE_FIELD)
    InfusionLocalState() = default;
};

#define VORN_INFUSIONIDENTIFIER_FIELDS(F)                                                          \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, allianceId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, infRefId, ferrox::kFieldPublic)                                           \
    F(std::int64_t, shareTime, ferrox::kFieldPublic)

// Names a boss event by plain ids. Where InfusionState holds the InfusionRef object, this holds
// only that reference's id as text, so it can be filled without looking the reference up. It has
// no scope field.
class InfusionIdentifier : public System::Object {
    FERROX_CLASS(InfusionIdentifier, System::Object)
public:
    VORN_INFUSIONIDENTIFIER_FIELDS(FERROX_DECLARE_FIELD)
    InfusionIdentifier() = default;
};

// InfusionInfo::Equals looks only at state and isProto. The times, progress, participants and
// isCreatedByMe can change while the entry still counts as the same boss event.
#define VORN_INFUSIONINFO_FIELDS(F)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionState>, state,          \
      ferrox::kFieldPublic)                                                                        \
    F(std::int64_t, timeStartedMS, ferrox::kFieldPublic)                                           \
    F(std::int64_t, timeBeatenMS, ferrox::kFieldPublic)                                            \
    F(float, progress, ferrox::kFieldPublic)                                                       \
    F(std::int32_t, participants, ferrox::kFieldPublic)                                            \
    F(bool, isProto, ferrox::kFieldPublic)                                                         \
    F(bool, isCreatedByMe, ferrox::kFieldPublic)

// One boss event in a list of active (or, isProto, creatable) boss events.
class InfusionInfo : public System::Object {
    FERROX_CLASS(InfusionInfo, System::Object)
public:
    VORN_INFUSIONINFO_FIELDS(FERROX_DECLARE_FIELD)
    InfusionInfo() = default;
    // Same reference id, alliance id, player id and isProto flag. A null entry, state or
    // reference is a usage error (argument error).
    static bool Equals(InfusionInfo* lhs, InfusionInfo* rhs);
};

// The score is 64 bits wide, while causedDamagePoints and the damage fields of a log item are 32;
// copying a score into one of those can lose its high bits.
#define VORN_INFUSIONLEADERBOARDITEM_FIELDS(F)                                                     \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, playerNickname, ferrox::kFieldPublic)                                     \
    F(ferrox::StringRef, agentIcon, ferrox::kFieldPublic)                                          \
    F(std::int32_t, agentLevel, ferrox::kFieldPublic)                                              \
    F(std::int32_t, playerLevel, ferrox::kFieldPublic)                                             \
    F(std::int32_t, playerRank, ferrox::kFieldPublic)                                              \
    F(std::int32_t, position, ferrox::kFieldPublic)                                                \
    F(std::int64_t, score, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassRef>,        \
      playerClassRef, ferrox::kFieldPublic)

// One player's line in the damage leaderboard. It names no boss event, so whoever holds the list
// must know which event it belongs to.
class InfusionLeaderboardItem : public System::Object {
    FERROX_CLASS(InfusionLeaderboardItem, System::Object)
public:
    VORN_INFUSIONLEADERBOARDITEM_FIELDS(FERROX_DECLARE_FIELD)
    InfusionLeaderboardItem() = default;
};

// At 32 bits, timeMS can hold a span of up to about 24.8 days, but not milliseconds since 1970,
// which are far above 2^31; the 64-bit times of InfusionInfo must not be copied into it.
#define VORN_INFUSIONLOGITEM_FIELDS(F)                                                             \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, playerNickname, ferrox::kFieldPublic)                                     \
    F(std::int32_t, stageId, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, targetId, ferrox::kFieldPublic)                                                \
    F(std::int32_t, bossDamage, ferrox::kFieldPublic)                                              \
    F(std::int32_t, playerDamage, ferrox::kFieldPublic)                                            \
    F(std::int32_t, timeMS, ferrox::kFieldPublic)

// One entry of the fight log: who acted, at which stage and target, and the damage on the boss's
// and the player's side. Like a leaderboard line, it does not say which boss event it comes from.
class InfusionLogItem : public System::Object {
    FERROX_CLASS(InfusionLogItem, System::Object)
public:
    VORN_INFUSIONLOGITEM_FIELDS(FERROX_DECLARE_FIELD)
    InfusionLogItem() = default;
};

// Also registers InfusionDynamics, which has its own header. A new record class needs a
// FERROX_DESCRIBE and a RegisterClass line in the .cpp besides its declaration here.
void RegisterInfusionClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::State::Infusions
