/*
 * Turns live effect states into a packed form and back, and copies or joins stacks of them. A live
 * state points at its definition through eff, while a packed one carries only the definition's id
 * in nid, with rank and ratio. The stack methods walk their list in order and hand each state to
 * the matching state method, so order survives every conversion. UnPack needs a registry to turn
 * ids back into definitions.
 */
#include "Game/Model/Effects/EffectsStack.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Effects {

namespace {
using StateListType = Plexa::Collections::Generic::LinqList<ferrox::Ref<EffectState>>;
} // namespace

FERROX_DESCRIBE(EffectState) {
    VORN_EFFECTSTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&EffectState::Ctor>();
}

void EffectState::Ctor() {
    // A fresh state starts at a neutral multiplier, and packed and unpacked states get it too
    // until their own ratio is copied over it.
    ratio = 1.0f;
}

ferrox::Ref<EffectState> EffectState::New() {
    ferrox::Ref<EffectState> state = ferrox::New<EffectState>();
    state->Ctor();
    return state;
}

ferrox::Ref<EffectState> EffectState::Clone() {
    ferrox::Ref<EffectState> copy = New();
    copy->nid = nid;
    copy->eff = eff;
    copy->contributorRef = contributorRef;
    copy->description = description;
    copy->rank = rank;
    copy->ratio = ratio;
    return copy;
}

ferrox::Ref<EffectState> EffectState::Pack() {
    ferrox::Ref<EffectState> packed = New();
    // The id comes from the definition, not from this state's nid, which UnPack leaves empty. So
    // eff must be set here, and a state that is already packed cannot be packed again.
    packed->nid = eff->id;
    packed->rank = rank;
    packed->ratio = ratio;
    return packed;
}

ferrox::Ref<EffectState> EffectState::UnPack(const ferrox::Ref<EffectState>& source,
                                             IReference* reference) {
    if (!reference)
        ferrox::corlib::ThrowArgumentNull("reference");
    ferrox::Ref<EffectRef> effect = reference->Get<EffectRef>(source->nid);
    if (!effect) {
        // A null id is turned into empty text first, so the message then ends in ''.
        const std::string id = source->nid ? ferrox::ToUtf8(source->nid.Get()) : std::string();
        Plexa::Exceptions::ThrowRuntime("Packed effect state names no effect: '" + id + "'");
    }
    ferrox::Ref<EffectState> state = New();
    state->eff = std::move(effect);
    state->rank = source->rank;
    state->ratio = source->ratio;
    return state;
}

FERROX_DESCRIBE(EffectsStack) {
    VORN_EFFECTSSTACK_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&EffectsStack::Ctor>();
}

void EffectsStack::Ctor() {
    effects = StateListType::New();
}

ferrox::Ref<EffectsStack> EffectsStack::New() {
    ferrox::Ref<EffectsStack> stack = ferrox::New<EffectsStack>();
    stack->Ctor();
    return stack;
}

// The count is read before the first Add. With source and target the same list of 2, i runs over 0
// and 1 while the list grows to 4, whereas a count read on each turn would never be reached.
void EffectsStack::Append(const ferrox::Ref<EffectsStack>& source) {
    // Copied first, so that appending a stack to itself doubles it once.
    const std::int32_t count = source->effects->Count();
    for (std::int32_t i = 0; i < count; ++i)
        effects->Add(source->effects->get_Item(i));
}

ferrox::Ref<EffectsStack> EffectsStack::Clone() {
    ferrox::Ref<EffectsStack> copy = New();
    for (const ferrox::Ref<EffectState>& state : *effects)
        copy->effects->Add(state->Clone());
    return copy;
}

ferrox::Ref<EffectsStack> EffectsStack::Pack() {
    ferrox::Ref<EffectsStack> packed = New();
    for (const ferrox::Ref<EffectState>& state : *effects)
        packed->effects->Add(state->Pack());
    return packed;
}

ferrox::Ref<EffectsStack> EffectsStack::UnPack(const ferrox::Ref<EffectsStack>& source,
                                               IReference* reference) {
    ferrox::Ref<EffectsStack> live = New();
    // One unknown id raises out of the loop, so no partly filled stack is returned. With an empty
    // source the registry is not consulted at all.
    for (const ferrox::Ref<EffectState>& state : *source->effects)
        live->effects->Add(EffectState::UnPack(state, reference));
    return live;
}

FERROX_DESCRIBE(EffectContributor) {
    VORN_EFFECTCONTRIBUTOR_FIELDS(FERROX_RECORD_FIELD)
}

} // namespace Vorn::Tarnwick::Game::Model::Effects
