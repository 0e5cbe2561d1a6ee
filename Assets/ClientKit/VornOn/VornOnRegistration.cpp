/*
 * Tells the script run time about the backend port, authentication, queue and command classes, and
 * tells a DI container how to build the operations queues. Class registration comes first, since
 * the container's factories create instances of the registered classes. The factories run when a
 * service is resolved, so the timer, the port and the emulation flag are looked up at that moment.
 * The main queue and every queue made through the factory take these three from the container and
 * are linked when the new queue is enqueued into the main one.
 */
#include "ClientKit/VornOn/VornOnRegistration.h"

#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "ClientKit/VornOn/VornOnAuthentication.h"
#include "ClientKit/VornOn/VornOnCGSCommand.h"
#include "ClientKit/VornOn/VornOnPort.h"
#include "Foundation/DI/Container.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::ClientKit::VornOn {

// An empty description: the interface is known to the run time by its type, with no members
// described.
FERROX_DESCRIBE(IOperationEmulation) {}

void RegisterVornOnClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.ClientKit.VornOn";
    ferrox::RegisterInterface<IVornOnPort>(image, ns);
    ferrox::RegisterClass<VornOnPlayerInfo>(image, ns);
    ferrox::RegisterClass<VornOnEnvironment>(image, ns);
    ferrox::Class& state = ferrox::RegisterEnum<VornOnPortState>(image, ns);
    // The names and numbers given to SetEnumConstants are written by hand, so a changed enumerator
    // in C++ needs the same change here.
    ferrox::corlib::SetEnumConstants(&state, {{"AUTHENTICATED", 1}});
    ferrox::RegisterClass<VornOnPort>(image, ns);
    ferrox::RegisterClass<VornOnPortOffline>(image, ns);
    ferrox::RegisterClass<VornOnAuthenticationAttempt>(image, ns);
    ferrox::RegisterClass<VornOnAuthenticationFlow>(image, ns);
    ferrox::RegisterInterface<IOperationEmulation>(image, ns);
    constexpr const char* operations = "Vorn.ClientKit.Operations";
    ferrox::RegisterInterface<Operations::IOperationsQueue>(image, operations);
    ferrox::RegisterClass<Operations::OperationsQueue>(image, operations);
    ferrox::RegisterClass<Operations::MainQueue>(image, operations);
    ferrox::Class& flow = ferrox::RegisterEnum<VornOnCommandFlow>(image, ns);
    ferrox::corlib::SetEnumConstants(&flow, {{"Directive", 0}, {"Question", 1}, {"Exchange", 2}});
    ferrox::Class& commandState = ferrox::RegisterEnum<VornOnCommandState>(image, ns);
    ferrox::corlib::SetEnumConstants(&commandState, {{"PendingForSend", 0},
                                                     {"SentAndWaitingForResponse", 1},
                                                     {"IssuedAndWaitingForDispatch", 2},
                                                     {"CompletedWithSuccess", 3},
                                                     {"CompletedWithIssue", 4}});
    ferrox::RegisterClass<VornOnCommand>(image, ns);
    ferrox::RegisterClass<ClientVersion>(image, ns);
    ferrox::RegisterClass<VornOnCGSRequest>(image, ns);
    ferrox::RegisterClass<VornOnCGSResponse>(image, ns);
    ferrox::RegisterClass<VornOnCGSCommand>(image, ns);
}

void RegisterQueueServices(DI::Container* container) {
    container
        ->Register<Operations::IOperationsQueue>([](ferrox::Ref<DI::Container> c) {
            ferrox::Ref<Operations::MainQueue> queue = Operations::MainQueue::New(
                c->Resolve<Common::ITimer>(), c->Resolve<IVornOnPort>(),
                c->Resolve<bool>(ferrox::NewString("useOfflineEmulation")));
            queue->set_id(ferrox::NewString("Main"));
            // The queue is returned as a plain System::Object, so the id has to be set while the
            // MainQueue type is still at hand.
            return ferrox::Ref<System::Object>(queue.Get());
        })
        ->Scoped(DI::Scope::Hierarchy);
    container->Register<Operations::IOperationsQueueFactory>([](ferrox::Ref<DI::Container> c) {
        // Bind stores the resolving container with the callback and passes it back as `from`, so
        // later calls resolve from the same container.
        return Operations::IOperationsQueueFactory::Bind(
            c, [](DI::Container* from, ferrox::StringRef name) {
                ferrox::Ref<Operations::OperationsQueue> queue = Operations::OperationsQueue::New(
                    from->Resolve<Common::ITimer>(), from->Resolve<IVornOnPort>(),
                    from->Resolve<bool>(ferrox::NewString("useOfflineEmulation")));
                // The name is moved into the queue and must not be read after this line.
                queue->set_id(std::move(name));
                // The new queue is in the main queue before the caller gets it. Names are not
                // compared, so two calls with one name give two queues.
                Operations::AsQueue(from->Resolve<Operations::IOperationsQueue>().Get())
                    .Enqueue(ferrox::Ref<System::Object>(queue.Get()));
                return queue;
            });
    });
}

} // namespace Vorn::ClientKit::VornOn
