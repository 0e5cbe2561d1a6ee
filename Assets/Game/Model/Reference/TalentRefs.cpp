/*
 * Turns the id lists of reference entities into direct links to other entities. Each Link override
 * runs EntityRef::Link first and then fills its own resolved field from ids, through the
 * IReference passed in. Effects come from a single id list, while a talent set joins two parallel
 * lists into a dictionary.
 */
#include "ClientKit/Reference/EntityLinks.h"
#include "Game/Model/Reference/Agents/AgentTalentRefs.h"
#include "Game/Model/Reference/Gear/TeamSlotRef.h"
#include "Game/Model/Reference/Talents/TalentRef.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

// The link helpers and field types of the reference tables.
using namespace ::Vorn::ClientKit::Reference;

namespace Vorn::Tarnwick::Game::Model::Reference {

namespace Talents {
VORN_DESCRIBE_ENTITY(TalentRef, VORN_TALENTREF_FIELDS, )
void TalentRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    effects = ResolveList<EffectRef>(reference, effectIds, "effectIds");
}
} // namespace Talents

namespace Agents {
VORN_DESCRIBE_ENTITY(AgentTalentRef, VORN_AGENTTALENTREF_FIELDS, )
void AgentTalentRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    effects = ResolveList<EffectRef>(reference, effectIds, "effectIds");
}

VORN_DESCRIBE_ENTITY(AgentTalentSetRef, VORN_AGENTTALENTSETREF_FIELDS, )
void AgentTalentSetRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    // Checked first because the loop bound below comes from talentIds.
    if (!talentIds)
        ThrowMissingField("talentIds");
    talents = Plexa::Collections::Generic::LinqDictionary<ferrox::Ref<AgentTalentRef>,
                                                          std::int32_t>::New();
    const std::int32_t count = talentIds->Count();
    // The lists pair up by index, so each id needs a level value. Extra values are tolerated: with
    // 3 ids and 4 values, the fourth is never read.
    if (!levelValues || levelValues->Count() < count)
        ThrowLinkError("levelValues has fewer items than talentIds (" + std::to_string(count) +
                       ").");
    for (std::int32_t i = 0; i < count; ++i) {
        RString talentId = talentIds->get_Item(i);
        ferrox::Ref<AgentTalentRef> talentRef = reference->Get<AgentTalentRef>(talentId);
        // An unresolved id stops the link here, so no null key enters talents.
        if (!talentRef)
            ThrowUnknownKey(ferrox::ClassOf<AgentTalentRef>(), talentId.Get(), "talentIds");
        talents->Add(talentRef, ParseCount(levelValues->get_Item(i).Get(), "levelValues"));
    }
}

VORN_DESCRIBE_ENTITY(AgentGearBonusRef, VORN_AGENTGEARBONUSREF_FIELDS, )
void AgentGearBonusRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    effects = ResolveList<EffectRef>(reference, efectsIds, "efectsIds");
}
} // namespace Agents

namespace Gear {
// The third macro argument adds a method to the class description; the other entities here leave
// it empty.
VORN_DESCRIBE_ENTITY(TeamSlotRef, VORN_TEAMSLOTREF_FIELDS,
                     FERROX_METHOD(builder, get_unlockDescription);)
void TeamSlotRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    effects = ResolveList<EffectRef>(reference, effectIds, "effectIds");
}
} // namespace Gear

} // namespace Vorn::Tarnwick::Game::Model::Reference
