// What the alliance order sources share: the describe functions of an order and its Args, its
// constructors, and short names for the manifests and the rules' types.
#pragma once

#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Manifests/Manifests.h"
#include "ferrox/runtime/ClassBuilder.h"

// The describe functions of the order and its Args, Ctor (the base constructor with the
// order's result factory, empty Args, empty States) and New.
#define VORN_ALLIANCE_ORDER_DESCRIBE(Name_, ArgsFields_, BaseCtorArgs_, ...)                       \
    FERROX_DESCRIBE(Name_::Args){ArgsFields_(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Name_) {        \
        FERROX_RECORD_FIELD(ferrox::Ref<Name_::Args>, args, ferrox::kFieldPublic)                  \
        builder.Constructor<static_cast<void (Name_::*)()>(&Name_::Ctor)>();                       \
        __VA_ARGS__                                                                                \
    }                                                                                              \
    void Name_::Ctor() {                                                                           \
        AllianceOrder::Ctor(BaseCtorArgs_);                                                        \
        args = ferrox::New<Args>();                                                                \
        states = States{};                                                                         \
    }                                                                                              \
    ferrox::Ref<Name_> Name_::New() {                                                              \
        ferrox::Ref<Name_> made = ferrox::New<Name_>();                                            \
        made->Ctor();                                                                              \
        return made;                                                                               \
    }

// The describe-function line of an order that implements IMyAllianceOrder.
#define VORN_MY_ALLIANCE_INTERFACE                                                                 \
    builder.AddInterface(                                                                          \
        ferrox::ClassOf<::Vorn::Tarnwick::Game::Model::Orders::IMyAllianceOrder>());

// A result factory made once and shared by the order's instances.
#define VORN_RESPONSE_FACTORY(Response_)                                                           \
    [] {                                                                                           \
        static const ferrox::Ref<ClientKit::Orders::ResponseFactory> factory =                     \
            ClientKit::Orders::ResponseFactory::Static([] {                                        \
                ferrox::Ref<Response_> made = ferrox::New<Response_>();                            \
                made->Ctor();                                                                      \
                return ferrox::Ref<ClientKit::Orders::OrderResponse>(made);                        \
            });                                                                                    \
        return factory;                                                                            \
    }()

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances {

namespace Pushes = ::Vorn::Tarnwick::Game::Model::Alliances::Pushes;
namespace HistoryOps = ::Vorn::Tarnwick::Game::Model::Alliances::State;
using ClientKit::Orders::PipelineBuilder;
using ClientKit::Orders::TargetsRegister;

// Context readers, spelled once.
template <class M> ferrox::Ref<AllianceRules> RulesOf(const ContextRef& context) {
    return M::Context::GetRules(context);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances
