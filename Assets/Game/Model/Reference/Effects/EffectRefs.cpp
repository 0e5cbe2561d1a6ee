/*
 * Turns the text fields of effects and effect targets into enums and integer maps once the
 * entities are linked. Each Link runs the base link first, then parses its own raw fields into
 * their typed twins. The registry is passed only to the base, since nothing here refers to another
 * entity.
 */
#include "Game/Model/Reference/Effects/EffectRefs.h"

#include "ClientKit/Reference/EntityLinks.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

// The link helpers and field types of the reference tables.
using namespace ::Vorn::ClientKit::Reference;

namespace Vorn::Tarnwick::Game::Model::Reference::Effects {

VORN_DESCRIBE_ENTITY(EffectRef, VORN_EFFECTREF_FIELDS, )
VORN_DESCRIBE_ENTITY(EffectTargetRef, VORN_EFFECTTARGETREF_FIELDS, )

void EffectRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    domains = ParseEnumList<EffectDomain>(domainsIds, "domainsIds");
    // An empty id means a default, not an error: None for the parameter and Pass for the test.
    conditionParam = IsNullOrEmpty(conditionParamId)
                         ? EffectConditionParam::None
                         : ParseEnum<EffectConditionParam>(conditionParamId, "conditionParamId");
    conditionTest = IsNullOrEmpty(conditionTestId)
                        ? EffectConditionTest::Pass
                        : ParseEnum<EffectConditionTest>(conditionTestId, "conditionTestId");
    rankedValues = ParseIntIntMap(values, "values");
    rankedChances = ParseIntIntMap(chance, "chance");
}

void EffectTargetRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    supportedDomains = ParseEnumList<EffectDomain>(supportedDomainsIds, "supportedDomainsIds");
}

} // namespace Vorn::Tarnwick::Game::Model::Reference::Effects
