// A boss order's own processing run on the player's own state, for the offline game, where the
// order command is only acknowledged: the order's pipeline over the client's steps (the local
// rules and the signed-in player), then its execution against a shared store that holds nothing
// (offline no game server shares a boss, so every read finds no value and a write goes nowhere).
#pragma once

#include "ClientKit/Orders/Order.h"
#include "ClientKit/Orders/Pipeline.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

#define VORN_EMPTYSTOREOPERATION_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::ContextCallback>, callback, ferrox::kFieldPublic)

class EmptyStoreOperation final : public ClientKit::Orders::InstantOperation {
    FERROX_CLASS(EmptyStoreOperation, ClientKit::Orders::InstantOperation)
public:
    VORN_EMPTYSTOREOPERATION_FIELDS(FERROX_DECLARE_FIELD)
    EmptyStoreOperation() = default;
};

class EmptyStoreOperations final : public ClientKit::Orders::AbstractOperationsFactory {
    FERROX_CLASS(EmptyStoreOperations, ClientKit::Orders::AbstractOperationsFactory)
public:
    EmptyStoreOperations() = default;
    ferrox::Ref<ClientKit::Orders::InstantOperation>
    construct(const ferrox::Class* manifest, ferrox::StringRef id,
              ferrox::Ref<ClientKit::Orders::ParametersCallback> args,
              ferrox::Ref<ClientKit::Orders::ContextCallback> callback) override;
};

#define VORN_EMPTYSTORE_FIELDS(F)                                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::EmptyStoreOperations>, _factory,            \
      ferrox::kFieldPrivate)

// Answers every operation with an empty context.
class EmptyStore final : public ClientKit::Orders::InstantOperationExecutor {
    FERROX_CLASS(EmptyStore, ClientKit::Orders::InstantOperationExecutor)
public:
    VORN_EMPTYSTORE_FIELDS(FERROX_DECLARE_FIELD)
    EmptyStore() = default;
    static ferrox::Ref<EmptyStore> New();
    void execute(ferrox::Ref<ClientKit::Orders::InstantOperation> operation) override;
    ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> factory() override;
};

// The order's response once its steps, its validation and, when it validates, its execution have
// run; the order's steps must be ones `steps` builds. An error of a step or of the execution
// reaches the caller.
ferrox::Ref<ClientKit::Orders::OrderResponse>
RunBossOrderLocally(ClientKit::Orders::Order& order,
                    const ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory>& steps);

void RegisterBossLocalOrderClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
