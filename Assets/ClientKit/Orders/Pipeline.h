// The order pipeline: before an order validates and executes, the executor builds its pipeline
// (the order registers the steps it needs), runs the steps, and each step hands what it gathered
// to the order through an execution context. Also the delivery targets, the arguments that steps
// and targets are built with, and the immediate-operation types the client declares but never
// builds.
//
// The factories are generic over a manifest type naming the step or target to build; here the
// manifest is passed as its class record, with typed wrappers.
#pragma once

#include "ClientKit/Orders/ClientPush.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Flags.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/ObjectOps.h"

namespace Vorn::ClientKit::Orders {

enum class AccessMode : std::int32_t { Read = 0, Write = 1, Lock = 2 };
FERROX_ENUM(AccessMode);

using ObjectMap =
    System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::Ref<System::Object>>;

// A value read from a context as T. For a plain value type the stored value must be exactly a T
// (anything else is an invalid cast; a stored none a null reference); for an object type it
// must be a T or none (else an invalid cast).
template <class T> T ContextValueAs(System::Object* value) {
    return ferrox::corlib::FromObject<T>(value);
}

// The arguments a step or target is built with.
class Parameters : public System::Object {
    FERROX_CLASS(Parameters, System::Object)
public:
    Parameters() = default;
    virtual ferrox::Ref<Parameters> put(ferrox::StringRef key,
                                        ferrox::Ref<System::Object> value) = 0;
    virtual ferrox::Ref<System::Object> get(ferrox::StringRef key) = 0;
    virtual ferrox::Ref<System::Object> getOrDefault(ferrox::StringRef key,
                                                     ferrox::Ref<System::Object> value) = 0;
    virtual bool contains(ferrox::StringRef key) = 0;
    template <class T> T getAs(ferrox::StringRef key) { return ContextValueAs<T>(get(key).Get()); }
    template <class T> T getAsOrDefault(ferrox::StringRef key, const T& value) {
        return contains(key) ? getAs<T>(key) : value;
    }
};

// The empty base of the contexts that steps hand to orders.
class ExecutionContext : public System::Object {
    FERROX_CLASS(ExecutionContext, System::Object)
public:
    ExecutionContext() = default;
};

#define VORN_DYNAMICPROCESSORCONTEXT_FIELDS(F)                                                     \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::ObjectMap>, _map, ferrox::kFieldPrivate)

class DynamicProcessorContext final : public ExecutionContext {
    FERROX_CLASS(DynamicProcessorContext, ExecutionContext)
public:
    VORN_DYNAMICPROCESSORCONTEXT_FIELDS(FERROX_DECLARE_FIELD)
    DynamicProcessorContext() = default;
    void Ctor();
    static ferrox::Ref<DynamicProcessorContext> New();

    // Stores or replaces.
    void set(ferrox::StringRef key, ferrox::Ref<System::Object> value);
    template <class T> void set(const char* key, const T& value) {
        set(ferrox::NewString(key), ferrox::corlib::ToObject(value));
    }
    // None when absent.
    ferrox::Ref<System::Object> get(ferrox::StringRef key);
    ferrox::Ref<System::Object> getOrDefault(ferrox::StringRef key,
                                             ferrox::Ref<System::Object> defaultValue);
    bool contains(ferrox::StringRef key);
    // The default of T when absent, else the value converted by ContextValueAs.
    template <class T> T As(ferrox::StringRef key) {
        return contains(key) ? ContextValueAs<T>(get(key).Get()) : T{};
    }
    template <class T> T AsOrDefault(ferrox::StringRef key, const T& defaultValue) {
        return contains(key) ? ContextValueAs<T>(get(key).Get()) : defaultValue;
    }
};

using ParametersCallback = System::Action<ferrox::Ref<Parameters>>;
using ContextCallback = System::Action<ferrox::Ref<DynamicProcessorContext>>;

// A step of an order's pipeline: gathers its data into a new context and calls its callback.
class Step : public System::Object {
    FERROX_CLASS(Step, System::Object)
public:
    Step() = default;
    virtual void Execute() = 0;
};

using StepList = Plexa::Collections::Generic::LinqList<ferrox::Ref<Step>>;

// The types under which the builders hand out their factories (no operations).
class PipelineStepsFactory {
    FERROX_INTERFACE(PipelineStepsFactory)
public:
    virtual ~PipelineStepsFactory() = default;
};
class TargetsFactory {
    FERROX_INTERFACE(TargetsFactory)
public:
    virtual ~TargetsFactory() = default;
};

class AbstractPipelineStepsFactory : public System::Object, public PipelineStepsFactory {
    FERROX_CLASS(AbstractPipelineStepsFactory, System::Object)
public:
    AbstractPipelineStepsFactory() = default;
    virtual ferrox::Ref<Step> construct(const ferrox::Class* manifest,
                                        ferrox::Ref<ParametersCallback> args,
                                        ferrox::Ref<ContextCallback> callback) = 0;
    virtual ferrox::Ref<Step> construct(const ferrox::Class* manifest,
                                        ferrox::Ref<ParametersCallback> args,
                                        ferrox::Ref<ContextCallback> callback,
                                        const Plexa::Flags<AccessMode>& flags) = 0;
    template <class T>
    ferrox::Ref<Step> construct(ferrox::Ref<ParametersCallback> args,
                                ferrox::Ref<ContextCallback> callback) {
        return construct(ferrox::ClassOf<T>(), std::move(args), std::move(callback));
    }
    template <class T>
    ferrox::Ref<Step> construct(ferrox::Ref<ParametersCallback> args,
                                ferrox::Ref<ContextCallback> callback,
                                const Plexa::Flags<AccessMode>& flags) {
        return construct(ferrox::ClassOf<T>(), std::move(args), std::move(callback), flags);
    }
};

class PipelineBuilder {
    FERROX_INTERFACE(PipelineBuilder)
public:
    virtual ~PipelineBuilder() = default;
    virtual ferrox::Ref<AbstractPipelineStepsFactory> factory() = 0;
    virtual void register_(ferrox::Ref<Step> step) = 0;
    virtual ferrox::Ref<StepList> steps() = 0;
};

#define VORN_PIPELINEBUILDERIMPL_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::StepList>, _steps, ferrox::kFieldPrivate)             \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::AbstractPipelineStepsFactory>, _stepsFactory,         \
      ferrox::kFieldPrivate)

class PipelineBuilderImpl final : public System::Object, public PipelineBuilder {
    FERROX_CLASS(PipelineBuilderImpl, System::Object)
public:
    VORN_PIPELINEBUILDERIMPL_FIELDS(FERROX_DECLARE_FIELD)
    PipelineBuilderImpl() = default;
    static ferrox::Ref<PipelineBuilderImpl>
    New(ferrox::Ref<AbstractPipelineStepsFactory> stepsFactory);
    ferrox::Ref<AbstractPipelineStepsFactory> factory() override { return _stepsFactory; }
    // Appends ("register" in the order framework).
    void register_(ferrox::Ref<Step> step) override { _steps->Add(std::move(step)); }
    ferrox::Ref<StepList> steps() override { return _steps; }
};

// Delivery targets of an order's results.
#define VORN_TARGET_FIELDS(F) F(ferrox::StringRef, name, ferrox::kFieldPrivate)

class Target : public System::Object {
    FERROX_CLASS(Target, System::Object)
public:
    VORN_TARGET_FIELDS(FERROX_DECLARE_FIELD)
    Target() = default;
    ferrox::StringRef getName() const { return name; }
};

class OrderTarget final : public Target {
    FERROX_CLASS(OrderTarget, Target)
public:
    OrderTarget() = default;
    static ferrox::Ref<OrderTarget> New(ferrox::StringRef name);
};

using StringList = Plexa::Collections::Generic::LinqList<ferrox::StringRef>;

class MailTarget final : public Target {
    FERROX_CLASS(MailTarget, Target)
public:
    MailTarget() = default;
    // Keeps the name only.
    static ferrox::Ref<MailTarget> New(ferrox::StringRef name, ferrox::Ref<StringList> recipients,
                                       ferrox::StringRef subject, ferrox::StringRef body);
};

class NotificationTarget final : public Target {
    FERROX_CLASS(NotificationTarget, Target)
public:
    NotificationTarget() = default;
    // Keeps the name only.
    static ferrox::Ref<NotificationTarget> New(ferrox::StringRef name,
                                               ferrox::Ref<Pushes::ClientPush> notification);
};

#define VORN_RESPONSETARGET_FIELDS(F)                                                              \
    F(ferrox::Ref<System::Object>, _payload, ferrox::kFieldPrivate)

class ResponseTarget final : public Target {
    FERROX_CLASS(ResponseTarget, Target)
public:
    VORN_RESPONSETARGET_FIELDS(FERROX_DECLARE_FIELD)
    ResponseTarget() = default;
    static ferrox::Ref<ResponseTarget> New(ferrox::StringRef name,
                                           ferrox::Ref<System::Object> payload);
    ferrox::Ref<System::Object> Response() const { return _payload; }
};

using TargetList = Plexa::Collections::Generic::LinqList<ferrox::Ref<Target>>;

class AbstractTargetsFactory : public System::Object, public TargetsFactory {
    FERROX_CLASS(AbstractTargetsFactory, System::Object)
public:
    AbstractTargetsFactory() = default;
    virtual ferrox::Ref<Target> construct(const ferrox::Class* manifest,
                                          ferrox::Ref<ParametersCallback> args) = 0;
    template <class T> ferrox::Ref<Target> construct(ferrox::Ref<ParametersCallback> args) {
        return construct(ferrox::ClassOf<T>(), std::move(args));
    }
};

class TargetsRegister {
    FERROX_INTERFACE(TargetsRegister)
public:
    virtual ~TargetsRegister() = default;
    virtual void register_(ferrox::Ref<Target> target) = 0;
    virtual ferrox::Ref<AbstractTargetsFactory> factory() = 0;
    virtual ferrox::Ref<TargetList> targets() = 0;
};

#define VORN_TARGETSREGISTERIMPL_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::TargetList>, _targets, ferrox::kFieldPrivate)         \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::AbstractTargetsFactory>, _targetsFactory,             \
      ferrox::kFieldPrivate)

class TargetsRegisterImpl final : public System::Object, public TargetsRegister {
    FERROX_CLASS(TargetsRegisterImpl, System::Object)
public:
    VORN_TARGETSREGISTERIMPL_FIELDS(FERROX_DECLARE_FIELD)
    TargetsRegisterImpl() = default;
    static ferrox::Ref<TargetsRegisterImpl> New(ferrox::Ref<AbstractTargetsFactory> targetsFactory);
    void register_(ferrox::Ref<Target> target) override { _targets->Add(std::move(target)); }
    ferrox::Ref<AbstractTargetsFactory> factory() override { return _targetsFactory; }
    ferrox::Ref<TargetList> targets() override { return _targets; }
};

// Immediate operations: declared by the client kit, never built by the client.
class InstantOperation : public System::Object {
    FERROX_CLASS(InstantOperation, System::Object)
public:
    InstantOperation() = default;
};

class AbstractOperationsFactory : public System::Object {
    FERROX_CLASS(AbstractOperationsFactory, System::Object)
public:
    AbstractOperationsFactory() = default;
    virtual ferrox::Ref<InstantOperation> construct(const ferrox::Class* manifest,
                                                    ferrox::StringRef id,
                                                    ferrox::Ref<ParametersCallback> args,
                                                    ferrox::Ref<ContextCallback> callback) = 0;
};

class InstantOperationExecutor : public System::Object {
    FERROX_CLASS(InstantOperationExecutor, System::Object)
public:
    InstantOperationExecutor() = default;
    virtual void execute(ferrox::Ref<InstantOperation> operation) = 0;
    virtual ferrox::Ref<AbstractOperationsFactory> factory() = 0;
};

} // namespace Vorn::ClientKit::Orders
