// Vorn.Tarnwick.Game.Model.Reference.Agents: agent talents, talent sets and gear bonuses.
#pragma once

#include "Game/Model/Reference/Effects/EffectRefs.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Agents {

using ::Vorn::ClientKit::Reference::EntityIntMap;
using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::IReference;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;

using Effects::EffectRef;

// effectIds starts as kEmpty, whereas efectsIds of the gear bonus below starts as kAbsent. Code
// that handles both should not assume the same starting state.
#define VORN_AGENTTALENTREF_FIELDS(F)                                                              \
    F(StringList, effectIds, kEmpty)                                                               \
    F(EntityList<EffectRef>, effects, kAbsent)

// The middle step from an agent to its effects. AgentRef::Link turns talentIds into references to
// these entities but does not touch their effects lists.
class AgentTalentRef : public EntityRef {
    FERROX_CLASS(AgentTalentRef, EntityRef)
public:
    VORN_AGENTTALENTREF_FIELDS(VORN_ENTITY_DECLARE)
    AgentTalentRef() = default;
    void Ctor();
    void Link(IReference* reference) override;
};

// The talents map is keyed by the talent entity itself, with an integer as the value, so finding
// an entry takes the linked talent and not its id text.
#define VORN_AGENTTALENTSETREF_FIELDS(F)                                                           \
    F(StringMap, talent, kAbsent)                                                                  \
    F(StringList, talentIds, kAbsent)                                                              \
    F(StringList, levelValues, kAbsent)                                                            \
    F(EntityIntMap<AgentTalentRef>, talents, kAbsent)

// Agents do not refer to sets: AgentRef holds its talents directly through talentIds.
class AgentTalentSetRef : public EntityRef {
    FERROX_CLASS(AgentTalentSetRef, EntityRef)
public:
    VORN_AGENTTALENTSETREF_FIELDS(VORN_ENTITY_DECLARE)
    AgentTalentSetRef() = default;
    void Ctor();
    void Link(IReference* reference) override;
};

// `efectsIds` is spelled so in the tables.
#define VORN_AGENTGEARBONUSREF_FIELDS(F)                                                           \
    F(StringList, efectsIds, kAbsent)                                                              \
    F(EntityList<EffectRef>, effects, kAbsent)

// Agents reach a bonus through gearEffectsRef, under the same string key that gearEffects uses for
// the bonus id. One bonus can therefore be named by several agents or keys.
class AgentGearBonusRef : public EntityRef {
    FERROX_CLASS(AgentGearBonusRef, EntityRef)
public:
    VORN_AGENTGEARBONUSREF_FIELDS(VORN_ENTITY_DECLARE)
    AgentGearBonusRef() = default;
    void Ctor();
    void Link(IReference* reference) override;
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Agents
