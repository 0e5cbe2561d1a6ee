// The host's implementations of the order machinery's factories, steps, targets and operations
// (private to the host library). Each holds the host it belongs to.
#pragma once

#include "OrderHost.h"

namespace Vorn::Tarnwick::Game::Orders::Host {

using ClientKit::Orders::AccessMode;
using ClientKit::Orders::ContextCallback;
using ClientKit::Orders::ParametersCallback;

// The list is expanded twice, by the class to declare the fields and by FERROX_DESCRIBE in
// OrderHost.cpp to record them, which keeps the two in agreement. The same holds for the other
// field lists here.
#define VORN_HOSTSTEP_FIELDS(F)                                                                    \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::ParametersCallback>, args, ferrox::kFieldPublic)      \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::ContextCallback>, callback, ferrox::kFieldPublic)

// The step does nothing until it is executed. It carries the manifest that selects the processor
// and the two callbacks that link it to the order.
class HostStep final : public ClientKit::Orders::Step {
    FERROX_CLASS(HostStep, ClientKit::Orders::Step)
public:
    VORN_HOSTSTEP_FIELDS(FERROX_DECLARE_FIELD)
    HostStep() = default;
    // The parameters are asked for now and not at construction, so they can use what the callbacks
    // of earlier steps have stored.
    void Execute() override { host->RunStep(manifest, args, callback); }
    // Not owned. The factory fills it in after creation, so a step made in another way has none
    // and cannot run.
    OrderHost* host = nullptr;
    const ferrox::Class* manifest = nullptr;
};

class HostStepsFactory final : public ClientKit::Orders::AbstractPipelineStepsFactory {
    FERROX_CLASS(HostStepsFactory, ClientKit::Orders::AbstractPipelineStepsFactory)
public:
    HostStepsFactory() = default;
    // A manifest without a processor fails here, so the order does not run.
    ferrox::Ref<ClientKit::Orders::Step> construct(const ferrox::Class* manifest,
                                                   ferrox::Ref<ParametersCallback> args,
                                                   ferrox::Ref<ContextCallback> callback) override;
    // The access mode has no effect here: both overloads build the same step.
    ferrox::Ref<ClientKit::Orders::Step> construct(const ferrox::Class* manifest,
                                                   ferrox::Ref<ParametersCallback> args,
                                                   ferrox::Ref<ContextCallback> callback,
                                                   const Plexa::Flags<AccessMode>&) override {
        return construct(manifest, std::move(args), std::move(callback));
    }
    using AbstractPipelineStepsFactory::construct;
    // Set by the host's constructor and cleared by its destructor, because the factory can live
    // longer than the host.
    OrderHost* host = nullptr;
};

#define VORN_HOSTTARGET_FIELDS(F)                                                                  \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::ParametersCallback>, args, ferrox::kFieldPublic)

// Purely a record. OrderHost::Run reads the manifest and invokes the stored callback to learn the
// target's parameters.
class HostTarget final : public ClientKit::Orders::Target {
    FERROX_CLASS(HostTarget, ClientKit::Orders::Target)
public:
    VORN_HOSTTARGET_FIELDS(FERROX_DECLARE_FIELD)
    HostTarget() = default;
    const ferrox::Class* manifest = nullptr;
};

// Needs no pointer to the host, since making a target looks nothing up.
class HostTargetsFactory final : public ClientKit::Orders::AbstractTargetsFactory {
    FERROX_CLASS(HostTargetsFactory, ClientKit::Orders::AbstractTargetsFactory)
public:
    HostTargetsFactory() = default;
    ferrox::Ref<ClientKit::Orders::Target> construct(const ferrox::Class* manifest,
                                                     ferrox::Ref<ParametersCallback> args) override;
    using AbstractTargetsFactory::construct;
};

#define VORN_HOSTOPERATION_FIELDS(F)                                                               \
    F(ferrox::StringRef, id, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::ParametersCallback>, args, ferrox::kFieldPublic)      \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::ContextCallback>, callback, ferrox::kFieldPublic)

// Holds the id and callbacks until HostOperationExecutor passes them to the host. Unlike a step,
// it is chosen by its id and keeps no manifest.
class HostOperation final : public ClientKit::Orders::InstantOperation {
    FERROX_CLASS(HostOperation, ClientKit::Orders::InstantOperation)
public:
    VORN_HOSTOPERATION_FIELDS(FERROX_DECLARE_FIELD)
    HostOperation() = default;
};

class HostOperationsFactory final : public ClientKit::Orders::AbstractOperationsFactory {
    FERROX_CLASS(HostOperationsFactory, ClientKit::Orders::AbstractOperationsFactory)
public:
    HostOperationsFactory() = default;
    ferrox::Ref<ClientKit::Orders::InstantOperation>
    construct(const ferrox::Class* manifest, ferrox::StringRef id,
              ferrox::Ref<ParametersCallback> args, ferrox::Ref<ContextCallback> callback) override;
};

class HostOperationExecutor final : public ClientKit::Orders::InstantOperationExecutor {
    FERROX_CLASS(HostOperationExecutor, ClientKit::Orders::InstantOperationExecutor)
public:
    HostOperationExecutor() = default;
    // Accepts just the HostOperation objects that factory() builds and throws for others, as it
    // has to read their id and callbacks.
    void execute(ferrox::Ref<ClientKit::Orders::InstantOperation> operation) override;
    ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> factory() override;
    OrderHost* host = nullptr;
};

} // namespace Vorn::Tarnwick::Game::Orders::Host
