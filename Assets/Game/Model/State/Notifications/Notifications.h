// Vorn.Tarnwick.Game.Model.State.Notifications: messages the play rules raise for the player.
// The notification digest recognises one by its id and lets a newer one absorb older ones
// (Invalidate false = the older one is retired); only an agent's level-up absorbs anything:
// the older level-ups of the same agent to a lower level.
#pragma once

#include "ClientKit/Notifications/NotificationDigest.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::Tarnwick::Game::Model::Warfare {
// Forward declarations are enough here because the fields hold these types through Ref; code that
// reads their members needs the full definitions.
class TimeSlotState;
class AllianceWarReward;
} // namespace Vorn::Tarnwick::Game::Model::Warfare
namespace Vorn::Tarnwick::Game::Model::Alliances::State {
class SeasonRewards;
}

namespace Vorn::Tarnwick::Game::Model::State::Notifications {

// Abstract base that joins the two digest interfaces. A kind has to supply GetSpecificId, and
// overrides Invalidate only if it can absorb older notifications.
class Notification : public System::Object,
                     public ClientKit::Notifications::INotification,
                     public ClientKit::Notifications::IInvalidatingNotification {
    FERROX_CLASS(Notification, System::Object)
public:
    Notification() = default;
    // Two notifications of one kind with equal identifying fields yield equal text, which is how a
    // repeat can be recognised.
    virtual ferrox::StringRef GetSpecificId() = 0;
    // True: the older notification stays pending unchanged.
    bool Invalidate(ferrox::Ref<System::Object> oldNotification) override { return true; }
    // Computed afresh on each call, so changing an identifying field later also changes the id.
    ferrox::StringRef GetId() override { return GetSpecificId(); }
};

// The list is expanded twice, once to declare the members in the class and once to record them in
// its description, so a field added here reaches both.
#define VORN_LEVELUPNOTIFICATION_FIELDS(F) F(std::int32_t, newPlayerLevel, ferrox::kFieldPublic)
// Keeps the inherited Invalidate, so reaching level 5 and then 6 leaves two entries, "levelUp+5"
// and "levelUp+6".
class LevelUpNotification final : public Notification {
    FERROX_CLASS(LevelUpNotification, Notification)
public:
    VORN_LEVELUPNOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    LevelUpNotification() = default;
    ferrox::StringRef GetSpecificId() override;
};

#define VORN_LOYALTYUPNOTIFICATION_FIELDS(F) F(std::int32_t, newLoyaltyLevel, ferrox::kFieldPublic)
// Level-ups here are not merged either, and the id carries nothing but the new level.
class LoyaltyUpNotification final : public Notification {
    FERROX_CLASS(LoyaltyUpNotification, Notification)
public:
    VORN_LOYALTYUPNOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    LoyaltyUpNotification() = default;
    ferrox::StringRef GetSpecificId() override;
};

// Each delta is the gain counted from the matching old value. Merging moves the old value back and
// enlarges the delta, so the two must be changed together.
#define VORN_AGENTLEVELUPNOTIFICATION_FIELDS(F)                                                    \
    F(std::int32_t, newAgentLevel, ferrox::kFieldPublic)                                           \
    F(std::int32_t, defenseDelta, ferrox::kFieldPublic)                                            \
    F(std::int32_t, offenseDelta, ferrox::kFieldPublic)                                            \
    F(std::int32_t, defenseOld, ferrox::kFieldPublic)                                              \
    F(std::int32_t, offenseOld, ferrox::kFieldPublic)                                              \
    F(std::int32_t, agentId, ferrox::kFieldPublic)
// The id uses only agentId and newAgentLevel, neither of which merging alters, so a notification
// keeps its id after absorbing others.
class AgentLevelUpNotification final : public Notification {
    FERROX_CLASS(AgentLevelUpNotification, Notification)
public:
    VORN_AGENTLEVELUPNOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    AgentLevelUpNotification() = default;
    ferrox::StringRef GetSpecificId() override;
    // Absorbs an older level-up of the same agent to a lower level: adds its deltas, takes its
    // old values, and answers false.
    bool Invalidate(ferrox::Ref<System::Object> oldNotification) override;
};

// The leading :: makes the type name resolve from the global scope, wherever the list is expanded.
#define VORN_ALLIANCEWARDIDNOTSTARTNOTIFICATION_FIELDS(F)                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::TimeSlotState>, timeSlot,                \
      ferrox::kFieldPublic)
// Identified by the starting time of its slot; without a slot the id falls back to "time[-]".
class AllianceWarDidNotStartNotification final : public Notification {
    FERROX_CLASS(AllianceWarDidNotStartNotification, Notification)
public:
    VORN_ALLIANCEWARDIDNOTSTARTNOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    AllianceWarDidNotStartNotification() = default;
    ferrox::StringRef GetSpecificId() override;
};

#define VORN_ALLIANCEWARREWARDNOTIFICATION_FIELDS(F)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::AllianceWarReward>, reward,              \
      ferrox::kFieldPublic)
// Identified by the war's start time taken from the reward, so two rewards for wars starting at
// the same moment share an id.
class AllianceWarRewardNotification final : public Notification {
    FERROX_CLASS(AllianceWarRewardNotification, Notification)
public:
    VORN_ALLIANCEWARREWARDNOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    AllianceWarRewardNotification() = default;
    ferrox::StringRef GetSpecificId() override;
};

// Either reference may be read separately: the id needs the season only, and a null season is
// tolerated there.
#define VORN_ALLIANCEWARSEASONENDEDNOTIFICATION_FIELDS(F)                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Alliances::SeasonRef>, season,         \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::SeasonRewards>, reward,         \
      ferrox::kFieldPublic)
class AllianceWarSeasonEndedNotification final : public Notification {
    FERROX_CLASS(AllianceWarSeasonEndedNotification, Notification)
public:
    VORN_ALLIANCEWARSEASONENDEDNOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    AllianceWarSeasonEndedNotification() = default;
    ferrox::StringRef GetSpecificId() override;
};

// Adds the abstract base first and then the six concrete kinds to the given image. A new kind
// needs its own entry in the definition.
void RegisterNotificationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::State::Notifications
