// What the warfare orders' sources share (private to the library): putting parameters, and the
// common pair of steps that load the requester's alliance and his ally record, and the opponent
// alliance's step.
#pragma once

#include "Game/Model/Orders/Warfare/WarfareOrder.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Manifests/Manifests.h"
#include "ferrox/corlib/System/ObjectOps.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {
using AllianceRules = Alliances::Rules::AllianceRules;
using PlayRules = Rules::PlayRules;
} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Detail {

using ClientKit::Orders::ContextCallback;
using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::Parameters;
using ClientKit::Orders::ParametersCallback;
using ContextRef = ferrox::Ref<DynamicProcessorContext>;
using ParametersRef = ferrox::Ref<Parameters>;

// The requester step's parameter action, which puts nothing: made once and shared by every
// warfare order.
inline ferrox::Ref<ParametersCallback> NoParameters() {
    static const ferrox::Ref<ParametersCallback> none =
        ParametersCallback::Static([](ParametersRef) {});
    return none;
}
inline ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}
inline void Put(const ParametersRef& p, const char* key, const ferrox::StringRef& value) {
    p->put(S(key), ferrox::ObjectRef(value.Get()));
}
inline void PutObject(const ParametersRef& p, const char* key, ferrox::ObjectRef value) {
    p->put(S(key), std::move(value));
}
template <class T> void PutValue(const ParametersRef& p, const char* key, const T& value) {
    p->put(S(key), ferrox::corlib::ToObject(value));
}
inline bool IsNullOrEmpty(const ferrox::StringRef& text) {
    return !text || text->GetLength() == 0;
}
// Ordinal comparison of two texts (both absent counts as equal).
inline bool SameText(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    if (!a || !b)
        return !a && !b;
    return a->Equals(b.Get());
}
// Whether the alliance an order names is not the one its alliance step loaded: a step that finds
// the requester's alliance by his membership loads his own whatever the order names, and the
// order would act on it (and name the other in its targets). Refused as the alliance orders
// refuse it (RequesterIsNotInAlliance).
inline bool NamesAnotherAlliance(const ferrox::StringRef& named, const ferrox::StringRef& loaded) {
    return !named || !loaded || !named->Equals(loaded.Get());
}
inline ferrox::StringRef TextOrNull(const ferrox::StringRef& text) {
    return text ? text : S("null");
}

// The common pair of steps of most warfare orders: the requester's alliance
// (PlayerId = requester, GroupId = Args.allianceId; context: rules, group name) and his ally
// record (PlayerId = requester, GroupId = States.allianceId, or only GroupId = null when
// `nullGroupWithoutAlliance` and no alliance was loaded). The order's states need
// requesterPlayerId, allianceId, allianceRules and requesterAllyState.
template <class O>
void RegisterAlliancePair(O* order, PipelineBuilder& pipeline,
                          AbstractPipelineStepsFactory& factory, bool nullGroupWithoutAlliance) {
    ferrox::Ref<O> self(order);
    pipeline.register_(factory.construct<::MyAllianceStateManifest>(
        ParametersCallback::Bind(self,
                                 [](O* o, ParametersRef p) {
                                     using P = ::MyAllianceStateManifest::Parameters;
                                     Put(p, P::PlayerId, o->states.requesterPlayerId);
                                     Put(p, P::GroupId, o->args->allianceId);
                                 }),
        ContextCallback::Bind(self, [](O* o, ContextRef c) {
            o->states.allianceRules = ::MyAllianceStateManifest::Context::GetRules(c);
            o->states.allianceId = ::MyAllianceStateManifest::Context::GetGroupName(c);
        })));
    auto args = nullGroupWithoutAlliance
                    ? ParametersCallback::Bind(self,
                                               [](O* o, ParametersRef p) {
                                                   using P = ::AllyStateManifest::Parameters;
                                                   if (!o->states.allianceRules) {
                                                       Put(p, P::GroupId, {});
                                                       return;
                                                   }
                                                   Put(p, P::PlayerId, o->states.requesterPlayerId);
                                                   Put(p, P::GroupId, o->states.allianceId);
                                               })
                    : ParametersCallback::Bind(self, [](O* o, ParametersRef p) {
                          using P = ::AllyStateManifest::Parameters;
                          Put(p, P::PlayerId, o->states.requesterPlayerId);
                          Put(p, P::GroupId, o->states.allianceId);
                      });
    pipeline.register_(factory.construct<::AllyStateManifest>(
        std::move(args), ContextCallback::Bind(self, [](O* o, ContextRef c) {
            o->states.requesterAllyState = ::AllyStateManifest::Context::GetState(c);
        })));
}

// The read-only step of the opponent alliance, for orders that read both sides of a war: the
// alliance the own side (`OwnRules`, loaded by an earlier step) is at war with, or only
// GroupId = null when there is none. `PlayerId`, `OwnRules` and `OpponentRules` are members of
// the order's States.
template <auto PlayerId, auto OwnRules, auto OpponentRules, class O>
void RegisterOpponentAllianceStep(O* order, PipelineBuilder& pipeline,
                                  AbstractPipelineStepsFactory& factory) {
    ferrox::Ref<O> self(order);
    pipeline.register_(factory.construct<::AllianceStateManifest>(
        ParametersCallback::Bind(
            self,
            [](O* o, ParametersRef p) {
                using P = ::AllianceStateManifest::Parameters;
                Put(p, P::PlayerId, o->states.*PlayerId);
                ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::WarState> war;
                if (o->states.*OwnRules)
                    war = (o->states.*OwnRules)->GetWarState();
                if (war && !IsNullOrEmpty(war->opponentId)) {
                    Put(p, P::GroupId, war->opponentId);
                    PutValue(p, P::ReadOnly, true);
                } else {
                    Put(p, P::GroupId, {});
                }
            }),
        ContextCallback::Bind(self, [](O* o, ContextRef c) {
            o->states.*OpponentRules = ::AllianceStateManifest::Context::GetRules(c);
        })));
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare::Detail
