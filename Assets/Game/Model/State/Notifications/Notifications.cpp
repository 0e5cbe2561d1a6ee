/*
 * Builds the id text of each notification kind, folds agent level-ups together and registers the
 * classes with the runtime. An id is put together from the object's fields at the moment GetId
 * forwards to GetSpecificId, so the identifying fields must be filled in before the id is asked
 * for. Invalidate changes the newer notification in place and leaves the older one untouched.
 */
#include "Game/Model/State/Notifications/Notifications.h"

#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/State/Seasons/SeasonRewards.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::State::Notifications {

namespace {
ferrox::StringRef Text(const std::string& text) {
    return ferrox::NewString(text.c_str());
}
// A moment in the default text form; stable within one running client.
std::string TimeText(System::DateTime time) {
    // A null string becomes an empty one, so the id then reads "time[]", which differs from the
    // "time[-]" used for a missing reference.
    ferrox::StringRef text = time.ToString();
    return text ? text->ToUtf8() : std::string();
}
std::string TimeId(const std::string& inner) {
    return "time[" + inner + "]";
}
} // namespace

FERROX_DESCRIBE(Notification) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Notifications::INotification>());
    builder.AddInterface(ferrox::ClassOf<ClientKit::Notifications::IInvalidatingNotification>());
}

// The field list expands inside the describe body, whose closing brace sits on the next line just
// before GetSpecificId begins.
FERROX_DESCRIBE(LevelUpNotification){VORN_LEVELUPNOTIFICATION_FIELDS(
    FERROX_RECORD_FIELD)} ferrox::StringRef LevelUpNotification::GetSpecificId() {
    return Text("levelUp+" + std::to_string(newPlayerLevel));
}

FERROX_DESCRIBE(LoyaltyUpNotification){VORN_LOYALTYUPNOTIFICATION_FIELDS(
    FERROX_RECORD_FIELD)} ferrox::StringRef LoyaltyUpNotification::GetSpecificId() {
    return Text("loyaltyUp+" + std::to_string(newLoyaltyLevel));
}

FERROX_DESCRIBE(AgentLevelUpNotification){VORN_AGENTLEVELUPNOTIFICATION_FIELDS(
    FERROX_RECORD_FIELD)} ferrox::StringRef AgentLevelUpNotification::GetSpecificId() {
    // Agent 7 reaching level 12 gives "agent[7] levelUp+12"; level 13 gives another id, so joining
    // the two is left to Invalidate.
    return Text("agent[" + std::to_string(agentId) + "] levelUp+" + std::to_string(newAgentLevel));
}
bool AgentLevelUpNotification::Invalidate(ferrox::Ref<System::Object> oldNotification) {
    // The cast gives null for a null object as well as for another kind of notification.
    auto* older = dynamic_cast<AgentLevelUpNotification*>(oldNotification.Get());
    // An equal level is refused too, so a repeated level-up never has its deltas counted twice.
    if (!older || older->agentId != agentId || older->newAgentLevel >= newAgentLevel)
        return true;
    // With an older defenseOld 100 and delta 10, and a newer 110 and 5, the result is 100 and 15:
    // the sum stays 115.
    defenseDelta += older->defenseDelta;
    offenseDelta += older->offenseDelta;
    defenseOld = older->defenseOld;
    offenseOld = older->offenseOld;
    return false;
}

FERROX_DESCRIBE(AllianceWarDidNotStartNotification){VORN_ALLIANCEWARDIDNOTSTARTNOTIFICATION_FIELDS(
    FERROX_RECORD_FIELD)} ferrox::StringRef AllianceWarDidNotStartNotification::GetSpecificId() {
    return Text(TimeId(timeSlot ? TimeText(timeSlot->starting) : "-"));
}

FERROX_DESCRIBE(AllianceWarRewardNotification){VORN_ALLIANCEWARREWARDNOTIFICATION_FIELDS(
    FERROX_RECORD_FIELD)} ferrox::StringRef AllianceWarRewardNotification::GetSpecificId() {
    return Text(TimeId(reward ? TimeText(reward->warStartDateTime) : "-"));
}

FERROX_DESCRIBE(AllianceWarSeasonEndedNotification){VORN_ALLIANCEWARSEASONENDEDNOTIFICATION_FIELDS(
    FERROX_RECORD_FIELD)} ferrox::StringRef AllianceWarSeasonEndedNotification::GetSpecificId() {
    // The rewards play no part in the id; the season's start alone decides it.
    return Text(TimeId(season ? TimeText(season->startDate) : "-"));
}

void RegisterNotificationClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.State.Notifications";
    ferrox::RegisterClass<Notification>(image, ns);
    ferrox::RegisterClass<LevelUpNotification>(image, ns);
    ferrox::RegisterClass<LoyaltyUpNotification>(image, ns);
    ferrox::RegisterClass<AgentLevelUpNotification>(image, ns);
    ferrox::RegisterClass<AllianceWarDidNotStartNotification>(image, ns);
    ferrox::RegisterClass<AllianceWarRewardNotification>(image, ns);
    ferrox::RegisterClass<AllianceWarSeasonEndedNotification>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::State::Notifications
