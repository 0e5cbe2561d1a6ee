// Helpers for an order's pipeline steps and targets: one step or target of a manifest, with
// parameter and context actions that receive the order (functions or lambdas without
// captures), and the response target that most orders register.
#pragma once

#include "ClientKit/Orders/Pipeline.h"
#include "Manifests/Manifests.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <type_traits>

namespace Vorn::Tarnwick::Game::Model::Orders::Parts {

using ClientKit::Orders::AbstractPipelineStepsFactory;
using ClientKit::Orders::AbstractTargetsFactory;
using ClientKit::Orders::ContextCallback;
using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::Parameters;
using ClientKit::Orders::ParametersCallback;

template <class O> using ParamsFn = void (*)(O*, ferrox::Ref<Parameters>);
template <class O> using ContextFn = void (*)(O*, ferrox::Ref<DynamicProcessorContext>);

inline ClientKit::Orders::PipelineBuilder& AsPipeline(const ferrox::Ref<System::Object>& builder) {
    auto* pipeline = dynamic_cast<ClientKit::Orders::PipelineBuilder*>(builder.Get());
    if (!pipeline)
        ferrox::corlib::ThrowInvalidOperation("The pipeline builder is not a PipelineBuilder");
    return *pipeline;
}

inline ClientKit::Orders::TargetsRegister& AsTargets(const ferrox::Ref<System::Object>& targets) {
    auto* registry = dynamic_cast<ClientKit::Orders::TargetsRegister*>(targets.Get());
    if (!registry)
        ferrox::corlib::ThrowInvalidOperation("The targets register is not a TargetsRegister");
    return *registry;
}

// Registers one step of the manifest; a null parameter action puts nothing.
template <class Manifest, class O>
void AddStep(const ferrox::Ref<System::Object>& builder,
             const ferrox::Ref<AbstractPipelineStepsFactory>& factory, O* order,
             std::type_identity_t<ParamsFn<O>> params, std::type_identity_t<ContextFn<O>> context) {
    ferrox::Ref<O> self(order);
    ferrox::Ref<ParametersCallback> args =
        params ? ParametersCallback::Bind(self, params)
               : ParametersCallback::Static([](ferrox::Ref<Parameters>) {});
    AsPipeline(builder).register_(factory->template construct<Manifest>(
        std::move(args), ContextCallback::Bind(self, context)));
}

// Registers one target of the manifest.
template <class Manifest, class O>
void AddTarget(const ferrox::Ref<System::Object>& targets,
               const ferrox::Ref<AbstractTargetsFactory>& factory, O* order,
               std::type_identity_t<ParamsFn<O>> params) {
    ferrox::Ref<O> self(order);
    AsTargets(targets).register_(
        factory->template construct<Manifest>(ParametersCallback::Bind(self, params)));
}

// The response target: "payload" = the order's response when the target is built.
template <class O>
void AddResponseTarget(const ferrox::Ref<System::Object>& targets,
                       const ferrox::Ref<AbstractTargetsFactory>& factory, O* order) {
    AddTarget<::ResponseManifest>(targets, factory, order, [](O* o, ferrox::Ref<Parameters> p) {
        p->put(ferrox::NewString(::ResponseManifest::Parameters::Payload),
               ferrox::Ref<System::Object>(o->response.Get()));
    });
}

inline void Put(const ferrox::Ref<Parameters>& p, const char* key, ferrox::ObjectRef value) {
    p->put(ferrox::NewString(key), std::move(value));
}
inline void Put(const ferrox::Ref<Parameters>& p, const char* key, const ferrox::StringRef& text) {
    p->put(ferrox::NewString(key), ferrox::ObjectRef(text.Get()));
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Parts
