/*
 * Describes the smaller player records to the runtime and registers them in an image under their
 * namespaces. Each description expands the field list that belongs to the record, so a field added
 * there needs no edit here. A new class needs both steps: its own description and a line in the
 * registration function.
 */
#include "Game/Rules/State/PlayerRecords.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Chat {
FERROX_DESCRIBE(PlayerShortcut) {
    VORN_PLAYERSHORTCUT_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Vorn::Tarnwick::Game::Model::Chat

namespace Vorn::Tarnwick::Game::Model::State::Agents {
FERROX_DESCRIBE(AgentState){
    // The brace after this list closes AgentState, and DeploymentCost's description opens on the
    // same line. Keep the two lists in their own blocks, or one class would record the other's
    // fields.
    VORN_AGENTSTATE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(DeploymentCost) {
    VORN_DEPLOYMENTCOST_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Vorn::Tarnwick::Game::Model::State::Agents

namespace Vorn::Tarnwick::Game::Model::State::Teams {
FERROX_DESCRIBE(TeamPreset) {
    VORN_TEAMPRESET_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Vorn::Tarnwick::Game::Model::State::Teams

namespace Vorn::Tarnwick::Game::Model::State::Store {
FERROX_DESCRIBE(StoreOfferRecord) {
    VORN_STOREOFFERRECORD_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Vorn::Tarnwick::Game::Model::State::Store

namespace Vorn::Tarnwick::Game::Model::Alliances::State {
FERROX_DESCRIBE(SeasonSyncInfo) {
    VORN_SEASONSYNCINFO_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Vorn::Tarnwick::Game::Model::Alliances::State

namespace Vorn::Tarnwick::Game::Model::State {

FERROX_DESCRIBE(FacilityState) {
    VORN_FACILITYSTATE_FIELDS(FERROX_RECORD_FIELD)
}

// RegisterPlayStateClasses runs this first.
void RegisterPlayerRecordClasses(ferrox::Image& image) {
    // Namespaces are passed as dotted text that mirrors the C++ nesting. The compiler does not
    // compare the two, so moving a class to another namespace means changing its string by hand.
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.State";
    ferrox::RegisterClass<Miner>(image, ns);
    ferrox::RegisterClass<FacilityState>(image, ns);
    ferrox::RegisterClass<Chat::PlayerShortcut>(image, "Vorn.Tarnwick.Game.Model.Chat");
    ferrox::RegisterClass<Agents::AgentState>(image, "Vorn.Tarnwick.Game.Model.State.Agents");
    ferrox::RegisterClass<Agents::DeploymentCost>(image, "Vorn.Tarnwick.Game.Model.State.Agents");
    ferrox::RegisterClass<Teams::TeamPreset>(image, "Vorn.Tarnwick.Game.Model.State.Teams");
    ferrox::RegisterClass<Store::StoreOfferRecord>(image, "Vorn.Tarnwick.Game.Model.State.Store");
    ferrox::RegisterClass<Alliances::State::SeasonSyncInfo>(
        image, "Vorn.Tarnwick.Game.Model.Alliances.State");
}

} // namespace Vorn::Tarnwick::Game::Model::State
