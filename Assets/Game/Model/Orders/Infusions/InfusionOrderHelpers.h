// What the boss-event order files share (private to the library): texts, now in milliseconds,
// the pipeline and targets registers, parameter puts and the boss's shared counters.
#pragma once

#include "ClientKit/Orders/Pipeline.h"
#include "Game/Model/State/Dynamics/StateDynamics.h"
#include "Game/Model/State/Infusions/InfusionDynamics.h"
#include "Game/Rules/Infusions/InfusionRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "InfusionOrders.h"
#include "Manifests/Manifests.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/ObjectOps.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Detail {

using ClientKit::Orders::ContextCallback;
using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::Parameters;
using ClientKit::Orders::ParametersCallback;
using Model::Infusions::InfusionRules;
using Model::Infusions::InfusionStatus;
using SI::InfusionDynamics;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;

inline ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}
inline ferrox::StringRef S(const std::string& text) {
    return ferrox::NewString(text.c_str());
}
std::int64_t NowMS(Rules::PlayRules& rules);
ClientKit::Orders::PipelineBuilder& AsPipeline(const ferrox::Ref<System::Object>& builder);
ClientKit::Orders::TargetsRegister& AsTargets(const ferrox::Ref<System::Object>& targetsRegister);

inline void Put(Parameters& p, const char* key, System::Object* value) {
    p.put(S(key), ferrox::ObjectRef(value));
}
template <class T> void PutValue(Parameters& p, const char* key, const T& value) {
    p.put(S(key), ferrox::corlib::ToObject(value));
}

// A boss event's identity the rules can read: an event of the reference data and a scope the
// terms define (the full boss id of any other fails).
inline bool HasIdentity(const SI::InfusionState* state) {
    return state && state->eventRef &&
           (state->scope == SI::InfusionScope::Personal ||
            state->scope == SI::InfusionScope::Alliance ||
            state->scope == SI::InfusionScope::Public);
}

// Registers the read-only own-alliance step that finds the requester's alliance by his
// membership and stores its id (none when he is in no alliance) in `*slot`, whatever the order's
// text carried there.
template <class O>
void RegisterRequesterAlliance(O* order, const ferrox::Ref<System::Object>& builder,
                               const ferrox::Ref<AbstractPipelineStepsFactory>& factory) {
    ferrox::Ref<O> self(order);
    AsPipeline(builder).register_(factory->template construct<::MyAllianceStateManifest>(
        ParametersCallback::Bind(self,
                                 [](O* o, ferrox::Ref<Parameters> p) {
                                     using P = ::MyAllianceStateManifest::Parameters;
                                     Put(*p, P::PlayerId, o->GetStates().playerId.Get());
                                     PutValue(*p, P::ReadOnly, true);
                                 }),
        ContextCallback::Bind(self, [](O* o, ferrox::Ref<DynamicProcessorContext> context) {
            o->RequesterAllianceId() = ::MyAllianceStateManifest::Context::GetGroupName(context);
        })));
}

// Whether the requester may see a boss event's shared data: one he takes part in, a public one,
// his own personal one, or one shared in his alliance.
bool MaySeeBoss(Rules::PlayRules& player, const ferrox::StringRef& playerId,
                const ferrox::StringRef& allianceId, SI::InfusionState* state);

// The full boss id of a state.
inline ferrox::StringRef FullBossId(SI::InfusionState* state) {
    return InfusionRules::GetFullBossId(state);
}
// The boss's shared counters under its full boss id, every value loaded from the store.
ferrox::Ref<InfusionDynamics> LoadSharedDynamics(
    const ferrox::StringRef& fullBossId, const ferrox::Ref<Reference::Infusions::InfusionRef>& ref,
    ferrox::Ref<InstantOperationExecutor> executor, ferrox::Ref<AbstractOperationsFactory> factory);
// A copy of a list (walks that remove entries go over a copy).
template <class T>
std::vector<ferrox::Ref<T>>
Snapshot(const ferrox::Ref<Plexa::Collections::Generic::LinqList<ferrox::Ref<T>>>& list) {
    std::vector<ferrox::Ref<T>> items;
    if (list)
        for (const auto& item : *list)
            items.push_back(item);
    return items;
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Detail
