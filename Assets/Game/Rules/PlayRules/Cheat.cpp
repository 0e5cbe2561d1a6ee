// The debug cheat record and its part records as script classes. Built only with the
// TARNWICK_CHEATS option.
#ifdef TARNWICK_CHEATS

#include "Game/Rules/PlayRules/Cheat.h"

#include "ClientKit/Notifications/Records.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Rules {

// Describes the cheat records to the script runtime and registers them in an image. The field
// lists are the header's own macros, expanded here with FERROX_RECORD_FIELD, so declaration and
// description share one source.
FERROX_DESCRIBE(AgentSpeedup){VORN_AGENTSPEEDUP_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(LoyaltyMod){VORN_LOYALTYMOD_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(ByRarity){VORN_BYRARITY_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(Cheat) {
    VORN_CHEAT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Cheat::Ctor>();
}

// Runs for script-side construction and from New alike. It fills only the three reference fields
// that start out non-null; the others keep their defaults.
void Cheat::Ctor() {
    speedUpAgentTimer = AgentSpeedupList::Element::New();
    addLoyalty = ferrox::New<LoyaltyMod>();
    randomAgent = ferrox::New<ByRarity>();
}

ferrox::Ref<Cheat> Cheat::New() {
    ferrox::Ref<Cheat> made = ferrox::New<Cheat>();
    // The C++ default constructor does not create the parts, so without this call the list and
    // both records would stay unset.
    made->Ctor();
    return made;
}

void RegisterCheatClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Rules";
    ferrox::RegisterClass<AgentSpeedup>(image, ns);
    ferrox::RegisterClass<LoyaltyMod>(image, ns);
    ferrox::RegisterClass<ByRarity>(image, ns);
    ferrox::RegisterClass<Cheat>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Rules

#endif // TARNWICK_CHEATS
