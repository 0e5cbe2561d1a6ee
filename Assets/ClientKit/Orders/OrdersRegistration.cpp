/*
 * Adds the order and hook classes to an image of the script runtime and gives a container the
 * functions that build the order executor and the loggers. The class step only describes types;
 * the service steps store functions that create the objects later, when they are resolved. The
 * executor's function looks up the two named delegates registered just before it, so those names
 * tie the three registrations together. The logger functions ignore the container they are handed
 * and depend on no other service.
 */
#include "ClientKit/Orders/OrdersRegistration.h"

#include "ClientKit/Orders/Hooks.h"
#include "ClientKit/Orders/OrderExecutor.h"
#include "Foundation/DI/Container.h"
#include "Foundation/Logging/EngineLog.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::ClientKit::Orders {

// Interfaces and base classes come ahead of the types built on them, for example Target before
// OrderTarget and PipelineBuilder before PipelineBuilderImpl. A new type fits in after its own
// base.
void RegisterOrdersClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.ClientKit.Orders";
    ferrox::RegisterInterface<IOrderLogger>(image, ns);
    ferrox::RegisterClass<ClientOrderLogger>(image, ns);
    ferrox::RegisterClass<ServerOrderLogger>(image, ns);
    ferrox::RegisterInterface<IFileOrderReponseLogger>(image, ns);
    ferrox::RegisterClass<FileOrderReponseLogger>(image, ns);
    ferrox::RegisterClass<StatePatch>(image, ns);
    ferrox::RegisterClass<Pushes::ClientPush>(image, "Vorn.ClientKit.Pushes");
    ferrox::RegisterClass<OrderResponse>(image, ns);
    ferrox::RegisterClass<OrderAffilates>(image, ns);
    ferrox::RegisterClass<Order>(image, ns);
    ferrox::Class& access = ferrox::RegisterEnum<AccessMode>(image, ns);
    // The names and numbers repeat the AccessMode enum by hand, so a constant added or renumbered
    // there has to be changed here as well to keep the two in step.
    ferrox::corlib::SetEnumConstants(&access, {{"Read", 0}, {"Write", 1}, {"Lock", 2}});
    ferrox::RegisterClass<Parameters>(image, ns);
    ferrox::RegisterClass<ExecutionContext>(image, ns);
    ferrox::RegisterClass<DynamicProcessorContext>(image, ns);
    ferrox::RegisterClass<Step>(image, ns);
    ferrox::RegisterInterface<PipelineStepsFactory>(image, ns);
    ferrox::RegisterInterface<TargetsFactory>(image, ns);
    ferrox::RegisterClass<AbstractPipelineStepsFactory>(image, ns);
    ferrox::RegisterInterface<PipelineBuilder>(image, ns);
    ferrox::RegisterClass<PipelineBuilderImpl>(image, ns);
    ferrox::RegisterClass<Target>(image, ns);
    ferrox::RegisterClass<OrderTarget>(image, ns);
    ferrox::RegisterClass<MailTarget>(image, ns);
    ferrox::RegisterClass<NotificationTarget>(image, ns);
    ferrox::RegisterClass<ResponseTarget>(image, ns);
    ferrox::RegisterClass<AbstractTargetsFactory>(image, ns);
    ferrox::RegisterInterface<TargetsRegister>(image, ns);
    ferrox::RegisterClass<TargetsRegisterImpl>(image, ns);
    ferrox::RegisterClass<InstantOperation>(image, ns);
    ferrox::RegisterClass<AbstractOperationsFactory>(image, ns);
    ferrox::RegisterClass<InstantOperationExecutor>(image, ns);
    ferrox::RegisterInterface<OrderExecutor>(image, ns);
    ferrox::RegisterClass<OrderExecutorImpl>(image, ns);
    constexpr const char* hooks = "Vorn.ClientKit.Hooks";
    ferrox::RegisterInterface<Hooks::HookingContext>(image, hooks);
    ferrox::RegisterClass<Hooks::DynamicHookingContext>(image, hooks);
    ferrox::RegisterInterface<Hooks::Interceptor>(image, hooks);
    ferrox::RegisterClass<Hooks::Interceptors>(image, hooks);
}

// One of each per container hierarchy; the two functions resolve their steps and targets
// factories at each call.
void RegisterOrderExecutorServices(DI::Container* container) {
    container
        ->Register<PipelineFactory>(
            ferrox::NewString(kPipelineFactoryName),
            [](ferrox::Ref<DI::Container> c) {
                // What the hierarchy shares is the delegate, not a builder. Each Invoke makes a
                // new PipelineBuilderImpl with an empty step list, so steps registered for one
                // order do not show up in the next.
                return PipelineFactory::Bind(c, [](DI::Container* from) {
                    return ferrox::Ref<System::Object>(
                        PipelineBuilderImpl::New(from->Resolve<AbstractPipelineStepsFactory>())
                            .Get());
                });
            })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<TargetsRegisterFactory>(
            ferrox::NewString(kTargetsRegisterFactoryName),
            [](ferrox::Ref<DI::Container> c) {
                // Works the same way for targets: each call gives a new register with an empty
                // target list.
                return TargetsRegisterFactory::Bind(c, [](DI::Container* from) {
                    return ferrox::Ref<System::Object>(
                        TargetsRegisterImpl::New(from->Resolve<AbstractTargetsFactory>()).Get());
                });
            })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<OrderExecutor>([](ferrox::Ref<DI::Container> c) {
            // Both delegates are found by name and need the same constants as the registrations
            // above. The executor receives its steps factory once, when it is made, while the
            // pipeline delegate resolves one again at each call. This function registers neither
            // abstract factory, so the container must get both from another registration.
            return ferrox::Ref<System::Object>(
                OrderExecutorImpl::New(
                    c->Resolve<PipelineFactory>(ferrox::NewString(kPipelineFactoryName)),
                    c->Resolve<TargetsRegisterFactory>(
                        ferrox::NewString(kTargetsRegisterFactoryName)),
                    c->Resolve<AbstractPipelineStepsFactory>(),
                    c->Resolve<AbstractTargetsFactory>())
                    .Get());
        })
        ->Scoped(DI::Scope::Hierarchy);
}

void RegisterOrderLoggerServices(DI::Container* container) {
    container
        ->Register<IFileOrderReponseLogger>(
            ferrox::NewString("gameLogger"),
            [](ferrox::Ref<DI::Container>) {
                // The path is read when the logger is built, not when it is registered, so the
                // engine log hooks have to be set before the first resolve. Passing true keeps the
                // text of earlier runs.
                const std::string folder = Diagnostics::GetEngineLog().temporaryCachePath();
                return ferrox::Ref<System::Object>(
                    FileOrderReponseLogger::New(folder + "/gameLog.csv", true).Get());
            })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<IFileOrderReponseLogger>([](ferrox::Ref<DI::Container>) {
            // This logger has no name, which is what tells it apart from the game logger under the
            // same interface. Passing false makes the file start empty in a new run.
            const std::string folder = Diagnostics::GetEngineLog().temporaryCachePath();
            return ferrox::Ref<System::Object>(
                FileOrderReponseLogger::New(folder + "/serverResponseLog.txt", false).Get());
        })
        ->Scoped(DI::Scope::Hierarchy);
    container->Register<IOrderLogger>([](ferrox::Ref<DI::Container>) {
        return ferrox::Ref<System::Object>(ferrox::New<ClientOrderLogger>().Get());
    });
}

} // namespace Vorn::ClientKit::Orders
