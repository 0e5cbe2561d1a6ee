// Vorn.Tarnwick.Game.Model.Reference.Agents: agents, their rarity bands, the experience table,
// agent upsell offers and the training pick.
#pragma once

#include "Game/Model/Reference/Agents/AgentTalentRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Agents {

using ::Vorn::ClientKit::Reference::EntityIntMap;
using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::EnumIntMap;
using ::Vorn::ClientKit::Reference::IntIntMap;
using ::Vorn::ClientKit::Reference::IReference;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::RList;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringEntityMap;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;
using ::Vorn::Tarnwick::Game::Model::Enums::AgentSex;
using ::Vorn::Tarnwick::Game::Model::Enums::AgentUnlockRequirement;
using ::Vorn::Tarnwick::Game::Model::Enums::Rarity;
using ::Vorn::Tarnwick::Game::Model::Enums::Resource;

using Items::ItemRef;

// Each F entry gives a field's type, name and starting value. Many fields come in pairs, a raw
// column and the form AgentRef::Link derives from it: talentIds and talents, tDelta_O and
// trainingDeltas_O, gearEffects and gearEffectsRef. The derived half is not usable before Link has
// run. It is also a snapshot: changing cost_HC afterwards does not change the cost map. Since
// rarity starts at Common, an agent whose rarity is never set is linked to the Common band.
#define VORN_AGENTREF_FIELDS(F)                                                                    \
    F(RString, nickNameId, kAbsent)                                                                \
    F(RString, firstNameId, kAbsent)                                                               \
    F(RString, lastNameId, kAbsent)                                                                \
    F(AgentSex, sex, AgentSex::Male)                                                               \
    F(RString, backgroundImage, kAbsent)                                                           \
    F(RString, factionId, kAbsent)                                                                 \
    F(ferrox::Ref<Factions::FactionRef>, factionRef, kAbsent)                                      \
    F(Rarity, rarity, Rarity::Common)                                                              \
    F(ferrox::Ref<AgentRarityRef>, rarityRef, kAbsent)                                             \
    F(std::int32_t, cost_HC, 0)                                                                    \
    F(std::int32_t, cost_MON, 0)                                                                   \
    F(EnumIntMap<Resource>, cost, kAbsent)                                                         \
    F(StringList, talentIds, kEmpty)                                                               \
    F(EntityList<AgentTalentRef>, talents, kAbsent)                                                \
    F(std::int32_t, rate_DEF, 0)                                                                   \
    F(std::int32_t, rate_OFF, 0)                                                                   \
    F(StringMap, tDelta_O, kAbsent)                                                                \
    F(IntIntMap, trainingDeltas_O, kAbsent)                                                        \
    F(StringMap, tDelta_D, kAbsent)                                                                \
    F(IntIntMap, trainingDeltas_D, kAbsent)                                                        \
    F(StringMap, gearEffects, kAbsent)                                                             \
    F(StringEntityMap<AgentGearBonusRef>, gearEffectsRef, kAbsent)                                 \
    F(AgentUnlockRequirement, unlockType, AgentUnlockRequirement::Undefined)                       \
    F(RString, unlockValue, kAbsent)                                                               \
    F(RString, unlockDescription, kAbsent)

// Link replaces the derived fields of an agent with new maps and lookups, so code that kept the
// old cost or gearEffectsRef map does not see the result of a later link.
class AgentRef : public ItemRef {
    // This macro also has to supply the declaration of Link, which the class body does not show
    // but AgentLinks.cpp defines.
    VORN_ENTITY_BODY(AgentRef, ItemRef, VORN_AGENTREF_FIELDS)
    RString get_nickName() { return ResolveString(nickNameId); }
    // The name is looked up from its id at each call and not stored in the agent, so there is no
    // cached text here to refresh.
    RString get_firstName() { return ResolveString(firstNameId); }
    RString get_lastName() { return ResolveString(lastNameId); }
};

// The rarity value is the key AgentRef::Link searches by, so a band left without one cannot be
// relied on to match an agent. The nine cap columns are copied into trainingLevelsCaps by Link. A
// tenth tier would need a column here and an entry at the end of the list built there, or it would
// be missing from trainingLevelsCaps.
#define VORN_AGENTRARITYREF_FIELDS(F)                                                              \
    F(Rarity, rarity, kAbsent)                                                                     \
    F(std::int32_t, t1_cap, 0)                                                                     \
    F(std::int32_t, t2_cap, 0)                                                                     \
    F(std::int32_t, t3_cap, 0)                                                                     \
    F(std::int32_t, t4_cap, 0)                                                                     \
    F(std::int32_t, t5_cap, 0)                                                                     \
    F(std::int32_t, t6_cap, 0)                                                                     \
    F(std::int32_t, t7_cap, 0)                                                                     \
    F(std::int32_t, t8_cap, 0)                                                                     \
    F(std::int32_t, t9_cap, 0)                                                                     \
    F(RList<std::int32_t>, trainingLevelsCaps, kAbsent)                                            \
    F(RString, recombinatorId, kAbsent)

// Agents hold no id of their band, only a rarity. Every rarity in use by an agent therefore needs
// a band, otherwise linking that agent throws.
class AgentRarityRef : public EntityRef {
    VORN_ENTITY_BODY(AgentRarityRef, EntityRef, VORN_AGENTRARITYREF_FIELDS)
};

// Both columns are plain numbers with nothing to resolve, which is why there is no derived field
// beside them.
#define VORN_AGENTLEVELREF_FIELDS(F)                                                               \
    F(std::int32_t, xpLevel, 0)                                                                    \
    F(std::int32_t, xp, 0)

// Spelled out by hand because the class has no Link of its own. VORN_ENTITY_BODY would bring in a
// declaration of Link for which AgentLinks.cpp has no definition.
class AgentLevelRef : public EntityRef {
    FERROX_CLASS(AgentLevelRef, EntityRef)
public:
    VORN_AGENTLEVELREF_FIELDS(VORN_ENTITY_DECLARE)
    AgentLevelRef() = default;
    void Ctor();
};

// Only agentRef is derived, from agentId. The level bounds and maxCount are taken as loaded: Link
// neither compares minLevel with maxLevel nor gives 0 a special meaning, so that is left to the
// code that reads them.
#define VORN_AGENTUPSELLREF_FIELDS(F)                                                              \
    F(RString, agentId, kAbsent)                                                                   \
    F(ferrox::Ref<AgentRef>, agentRef, kAbsent)                                                    \
    F(std::int32_t, minLevel, 0)                                                                   \
    F(std::int32_t, maxLevel, 0)                                                                   \
    F(std::int32_t, maxCount, 0)

// An item in its own right that points at the agent on offer. Its Link does not add the "Agents"
// tag that AgentRef::Link adds, so the offer does not pick up that tag from there.
class AgentUpsellRef : public ItemRef {
    VORN_ENTITY_BODY(AgentUpsellRef, ItemRef, VORN_AGENTUPSELLREF_FIELDS)
};

// The training pick the agent-training screens pass around: a value, copied, not shared.
struct AgentToTrain {
    // Copies of a pick refer to the same agent, while each has its own trainingLevel. Raising a
    // copy from 3 to 4 leaves the first pick at 3.
    ferrox::Ref<AgentRef> agentRef;
    std::int32_t trainingLevel = 0;
    // Gives a pick with no agent and level 0, so check agentRef before using a pick that may be a
    // default one.
    AgentToTrain() = default;
    // The level is stored as given. The caps sit in the agent's rarityRef and are not consulted
    // here, so a caller that needs the limit has to apply it.
    AgentToTrain(ferrox::Ref<AgentRef> agent, std::int32_t level)
        : agentRef(std::move(agent)), trainingLevel(level) {}
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Agents
