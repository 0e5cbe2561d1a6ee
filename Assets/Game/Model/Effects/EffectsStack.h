// Vorn.Tarnwick.Game.Model.Effects: the effects in force for one thing (an agent, a team slot, a
// structure, a soldier) and their packed form, which holds only ids, ranks and ratios so that it
// can live in shared state and travel through the serializer.
#pragma once

#include "ClientKit/Reference/EntityRef.h"
#include "ClientKit/Reference/EntityTypes.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Reference::Effects {
class EffectRef;
}

namespace Vorn::Tarnwick::Game::Model::Effects {

using ClientKit::Reference::EntityRef;
using ClientKit::Reference::IReference;
using ClientKit::Reference::RString;
using Reference::Effects::EffectRef;

// One effect in force: the definition (or, packed, its id), where it comes from, its rank and
// the multiplier of its ranked value.
#define VORN_EFFECTSTATE_FIELDS(F)                                                                 \
    F(RString, nid, ::ferrox::kFieldPublic)                                                        \
    F(ferrox::Ref<EffectRef>, eff, ::ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<EntityRef>, contributorRef, ::ferrox::kFieldPublic)                              \
    F(RString, description, ::ferrox::kFieldPublic)                                                \
    F(std::int32_t, rank, ::ferrox::kFieldPublic)                                                  \
    F(float, ratio, ::ferrox::kFieldPublic)

class EffectState final : public System::Object {
    FERROX_CLASS(EffectState, System::Object)
public:
    VORN_EFFECTSTATE_FIELDS(FERROX_DECLARE_FIELD)

    EffectState() = default;
    // The script constructor: everything empty or zero, ratio 1.
    void Ctor();
    static ferrox::Ref<EffectState> New();

    // A new state with all six fields copied.
    ferrox::Ref<EffectState> Clone();
    // A new state holding the effect's id in nid, the rank and the ratio; nothing else.
    ferrox::Ref<EffectState> Pack();
    // A new live state: eff is the effect that the registry holds under the source's nid, rank
    // and ratio copied. An id that names no effect raises RuntimeException naming the id (a
    // packed stack comes from shared state that other players' orders wrote).
    static ferrox::Ref<EffectState> UnPack(const ferrox::Ref<EffectState>& source,
                                           IReference* reference);
};

using EffectStateList = ClientKit::Reference::RList<ferrox::Ref<EffectState>>;

#define VORN_EFFECTSSTACK_FIELDS(F) F(EffectStateList, effects, ::ferrox::kFieldPublic)

// The effects to apply, in order: stacked effects chain in list order.
class EffectsStack final : public System::Object {
    FERROX_CLASS(EffectsStack, System::Object)
public:
    VORN_EFFECTSSTACK_FIELDS(FERROX_DECLARE_FIELD)

    EffectsStack() = default;
    // The script constructor: an empty list.
    void Ctor();
    static ferrox::Ref<EffectsStack> New();

    // Adds the source's states, in order (the same objects, shared with the source).
    void Append(const ferrox::Ref<EffectsStack>& source);
    // A new stack of clones of the states, in order.
    ferrox::Ref<EffectsStack> Clone();
    // A new stack of the packed states, in order.
    ferrox::Ref<EffectsStack> Pack();
    // A new stack of the unpacked states of the source, in order.
    static ferrox::Ref<EffectsStack> UnPack(const ferrox::Ref<EffectsStack>& source,
                                            IReference* reference);
};

// Which entity contributes to a stat, with a text for display.
#define VORN_EFFECTCONTRIBUTOR_FIELDS(F)                                                           \
    F(ferrox::Ref<EntityRef>, entityRef, ::ferrox::kFieldPublic)                                   \
    F(RString, description, ::ferrox::kFieldPublic)

class EffectContributor final : public System::Object {
    FERROX_CLASS(EffectContributor, System::Object)
public:
    VORN_EFFECTCONTRIBUTOR_FIELDS(FERROX_DECLARE_FIELD)
    EffectContributor() = default;
};

} // namespace Vorn::Tarnwick::Game::Model::Effects
