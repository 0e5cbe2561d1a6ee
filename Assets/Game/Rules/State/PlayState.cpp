/*
 * Describes PlayState's fields to the runtime, builds a fresh state and registers the state's
 * classes. The field list from the header drives the description, while Ctor picks by hand which
 * of those fields start with an object. A field added to the list is therefore described at once
 * but stays unset in a new state until Ctor creates it.
 */
#include "Game/Rules/State/PlayState.h"

#include "Game/Rules/State/Exclusions.h"

#include "ClientKit/Orders/StatePatch.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "Game/Model/State/Seasons/SeasonRewards.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Game/Rules/State/TutorialState.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "Json/Support/FieldFlags.h"

namespace Vorn::Tarnwick::Game::Model::State {

FERROX_DESCRIBE(PlayState) {
    // Must come before the loop below, which searches the fields recorded here. The loop matches
    // by name, so renaming finishedLeaderboards in the list alone would silently drop its flag.
    VORN_PLAYSTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&PlayState::Ctor>();
    // Later than the stored states: left out while null, so a state stored before it reads and
    // writes back unchanged.
    for (ferrox::Field& field : builder.GetClass().fields)
        if (field.name == "finishedLeaderboards")
            field.flags |= JsonSupport::kFieldOmittedWhenNull;
}

namespace {
// Makes a new empty collection of the field's type.
template <class C> void Fresh(ferrox::Ref<C>& field) {
    // C is deduced from the field, so a changed collection type needs no edit here. Any earlier
    // collection is replaced, not cleared.
    field = C::New();
}
} // namespace

// finishedLeaderboards is deliberately absent: an empty list is not null and would be written out.
void PlayState::Ctor() {
    Fresh(conversions);
    Fresh(abTestingResolution);
    Fresh(blockedUsers);
    Fresh(durables);
    Fresh(pendingNotifications);
    lastPassportIndex = 1;
    Fresh(maxStats);
    Fresh(curStats);
    Fresh(loyalties);
    Fresh(dailyLoyalties);
    Fresh(resources);
    Fresh(agents);
    Fresh(facilities);
    Fresh(inventory);
    Fresh(playerClasses);
    Fresh(playerClassAbilities);
    Fresh(activeInfusions);
    Fresh(personalInfusions);
    Fresh(unlockedLocations);
    Fresh(pveMissions);
    Fresh(intel);
    Fresh(pvpOpponents);
    Fresh(leaderboardRewards);
    Fresh(executionChanceBonus);
    Fresh(completedObjectives);
    Fresh(currentObjectives);
    Fresh(teamPresets);
    Fresh(teamSlotLockStates);
    Fresh(buyingCount);
    Fresh(buyingTimeStart);
    // Plain allocation, with no Ctor call as for the tutorial state below.
    seasonSyncInfo = ferrox::New<Alliances::State::SeasonSyncInfo>();
    Fresh(seasonsRewards);
    tutorialState = Tutorial::State::TutorialState::New();
    Fresh(pendingPushes);
}

// Allocation does not run Ctor, so a PlayState made with ferrox::New alone has null collections.
ferrox::Ref<PlayState> PlayState::New() {
    ferrox::Ref<PlayState> state = ferrox::New<PlayState>();
    state->Ctor();
    return state;
}

void RegisterPlayStateClasses(ferrox::Image& image) {
    RegisterPlayerRecordClasses(image);
    Pvp::RegisterMissionRecordClasses(image);
    Tutorial::State::RegisterTutorialStateClasses(image);
    Tutorial::Exclusions::RegisterExclusionClasses(image);
    // Comes last, after the records that its fields refer to.
    ferrox::RegisterClass<PlayState>(image, "Vorn.Tarnwick.Game.Model.State");
}

} // namespace Vorn::Tarnwick::Game::Model::State
