/*
 * Gives the digest test doubles their runtime descriptions, builds the callbacks that write into a
 * test's log, and registers the classes a digest test uses with an image. A double that stands in
 * for an interface names it in its describe block, and the registration function enters interfaces
 * and real game classes alongside the doubles. The recorders and the screen command append to the
 * one OrderLog held by DigestWorld, so digest events and screen switches land in a single list in
 * the order they happened.
 */
#include "AllianceDigestTestSupport.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Vornon/Facade/VornonImpl.h"

namespace Vorn::Tarnwick::Services::Tests {

FERROX_DESCRIBE(Op) {
    builder.AddInterface(ferrox::ClassOf<Ops::IOperation>());
}
FERROX_DESCRIBE(Requests) {
    builder.AddInterface(ferrox::ClassOf<Q::IVornOnRequests>());
}
FERROX_DESCRIBE(RecordingQueue) {
    builder.AddInterface(ferrox::ClassOf<Ops::IOperationsQueue>());
}
// No interface is added: the log is reached by its concrete type, as the bound receiver or capture
// of the callbacks.
FERROX_DESCRIBE(OrderLog) {}
FERROX_DESCRIBE(ContainerFactories) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::IFactoryFactory>());
}

FERROX_DESCRIBE(Channels) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Pushes::IBroadcastsListener>());
}
FERROX_DESCRIBE(FacadePort) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::VornOn::IVornOnPort>());
}
// Hands out the process-wide instance, so ports made by separate tests in one process share its
// state. The caller gets a plain pointer and does not own it.
Vornon::Vornon* FacadePort::VornOn() {
    return Vornon::Vornon::Instance();
}
FERROX_DESCRIBE(Transmitter) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Pushes::IClientPushTransmitter>());
}

// The closure keeps its captures by position: the log is slot 0 and the name slot 1, and the Get
// calls in the lambda must use the same positions and types. Recorder("roster") gives an action
// that appends "roster" each time it is invoked.
ferrox::Ref<System::Action<>> DigestWorld::Recorder(const char* name) {
    return System::Action<>::Bind(System::Runtime::CompilerServices::Capture(orders, S(name)),
                                  [](System::Runtime::CompilerServices::Closure* call) {
                                      call->Get<OrderLog>(0)->events.push_back(
                                          U(ferrox::StringRef(call->Get<System::String>(1))));
                                  });
}

// The log is the bound receiver and arrives as the lambda's first argument, so whoever invokes the
// command passes just the flag.
ferrox::Ref<DigestScreenCommand> DigestWorld::Screen() {
    return DigestScreenCommand::Bind(orders, [](OrderLog* log, bool enable) {
        log->events.push_back(enable ? "screen:on" : "screen:off");
    });
}

void DigestWorld::AnswerAllyState(std::size_t index, AS::AllyState* ally) {
    // On a bad index ASSERT_LT leaves this helper only; the calling test runs on with the failure
    // recorded.
    ASSERT_LT(index, requests->allyStates.size());
    // The operation ends before the answer is delivered, so code run by the callback already sees
    // a finished request.
    requests->allyStateOps[index]->status = OperationStatus::Finalized;
    requests->allyStates[index]->Invoke(ferrox::Ref<AS::AllyState>(ally));
}

} // namespace Vorn::Tarnwick::Services::Tests

// Must stay at global scope: declared inside Vorn::Tarnwick it would name a different function,
// and the call below would not link.
void RegisterOrdersTestClasses(ferrox::Image& image);

namespace Vorn::Tarnwick::Services::Tests {
void RegisterAllianceOrdersTestDoubles(ferrox::Image& image);
} // namespace Vorn::Tarnwick::Services::Tests

void RegisterAllianceDigestTestClasses(ferrox::Image& image) {
    using namespace Vorn::Tarnwick;
    RegisterOrdersTestClasses(image);
    ferrox::RegisterInterface<Services::IAllianceDigest>(image, "Vorn.Tarnwick.Services",
                                                         "IAllianceDigest");
    ferrox::RegisterInterface<Services::IWarAllianceDigest>(image, "Vorn.Tarnwick.Services");
    ferrox::RegisterInterface<Game::Operators::IVornOnRequests>(image,
                                                                "Vorn.Tarnwick.Game.Operators");
    ferrox::RegisterInterface<Vorn::ClientKit::Operations::IOperationsQueue>(
        image, "Vorn.ClientKit.Operations");
    ferrox::RegisterInterface<Vorn::ClientKit::Common::IFactoryFactory>(image,
                                                                        "Vorn.ClientKit.Common");
    Game::Model::Chat::RegisterChatClasses(image);
    Game::Model::Orders::Alliances::RegisterAllianceOrderClasses(image);
    Game::Model::Orders::Warfare::RegisterWarfareOrderClasses(image);
    ferrox::RegisterInterface<Services::IPlayerAllianceDigest>(image, "Vorn.Tarnwick.Services",
                                                               "IPlayerAllianceDigest");
    ferrox::RegisterInterface<Services::IWarPlayerAllianceDigest>(image, "Vorn.Tarnwick.Services");
    Game::Play::RegisterAllianceDigestReplyClasses(image);
    ferrox::RegisterInterface<Vorn::ClientKit::Pushes::IClientPushTransmitter>(
        image, "Vorn.ClientKit.Pushes");
    Services::Analytics::RegisterGameEventsClasses(image);
    Services::RegisterAllianceDigestClasses(image);
    Services::RegisterPlayerAllianceDigestClasses(image);
    // Its interface is entered ahead of it, as is the listener interface ahead of Channels; keep
    // that order when adding a double.
    ferrox::RegisterClass<Services::Tests::Transmitter>(image, "Vorn.Tarnwick.Services.Tests");
    ferrox::RegisterInterface<Vorn::ClientKit::Pushes::IBroadcastsListener>(
        image, "Vorn.ClientKit.Pushes");
    ferrox::RegisterClass<Services::Tests::Channels>(image, "Vorn.Tarnwick.Services.Tests");
    Services::Tests::RegisterAllianceOrdersTestDoubles(image);
    ferrox::RegisterClass<Services::Tests::FacadePort>(image, "Vorn.Tarnwick.Services.Tests");
    ferrox::RegisterClass<Services::Tests::ContainerFactories>(image,
                                                               "Vorn.Tarnwick.Services.Tests");
    ferrox::RegisterClass<Services::Tests::Op>(image, "Vorn.Tarnwick.Services.Tests");
    ferrox::RegisterClass<Services::Tests::Requests>(image, "Vorn.Tarnwick.Services.Tests");
    ferrox::RegisterClass<Services::Tests::RecordingQueue>(image, "Vorn.Tarnwick.Services.Tests");
    ferrox::RegisterClass<Services::Tests::OrderLog>(image, "Vorn.Tarnwick.Services.Tests");
}
