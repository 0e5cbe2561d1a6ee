/*
 * Makes the mail commands through registered factories, so that the mailbox needs no knowledge of
 * the concrete command classes. The interface methods differ just in the command type they name:
 * each passes the checked factory source, the request and both handlers to Make, which resolves
 * the factory, invokes it and returns the command as a plain object. The factory source is the
 * single piece of state. It is checked once when the object is made and again on each call.
 */
#include "Game/Operators/Mail/FactoryMailCommands.h"

#include "Game/Play/Commands/BackendCommands.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Game::Operators {

namespace Commands = ::Vorn::Tarnwick::Game::Play::Commands;

namespace {

// The command of type C made by its registered factory.
template <class C, class Request, class Reply>
ferrox::Ref<System::Object> Make(::Vorn::ClientKit::Common::IFactoryFactory& factories,
                                 ferrox::Ref<Request> args, ferrox::Ref<Reply> onResponse,
                                 ferrox::Ref<CommandFailed> onFail) {
    // Ties the reply alias in MailCommands.h to the command's own handler type. If the two drift
    // apart, the build stops here.
    static_assert(std::is_same_v<Reply, typename C::ResponseHandler>);
    auto factory = factories.Create<typename C::Factory>();
    // A missing registration throws here, so the caller does not get a null command that it would
    // go on to enqueue.
    if (!factory)
        ferrox::corlib::ThrowInvalidOperation("No factory is registered for a mail command.");
    // The references are moved into the factory call, so args and both handlers must not be used
    // after this line.
    ferrox::Ref<C> command =
        factory->Invoke(std::move(args), std::move(onResponse), std::move(onFail));
    // Drops the concrete type, because the interface returns System::Object for all commands.
    return ferrox::Ref<System::Object>(command.Get());
}

} // namespace

// The field list comes from the same macro that declares the field in the class, so the
// description and the class stay in step.
FERROX_DESCRIBE(FactoryMailCommands) {
    builder.AddInterface(ferrox::ClassOf<IMailCommands>());
    VORN_FACTORYMAILCOMMANDS_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<FactoryMailCommands> FactoryMailCommands::New(ferrox::Ref<System::Object> factories) {
    // Made empty first and filled in afterwards, since the class has just a default constructor.
    auto commands = ferrox::New<FactoryMailCommands>();
    commands->_factories = std::move(factories);
    // Called for its check alone, with the result dropped: a null or unsuitable object throws
    // while the commands are being set up and not at the first mail request.
    commands->Factories();
    return commands;
}

::Vorn::ClientKit::Common::IFactoryFactory& FactoryMailCommands::Factories() {
    // The cast gives null both for a null field and for an object of another type, so one test
    // covers both cases.
    auto* factories = dynamic_cast<::Vorn::ClientKit::Common::IFactoryFactory*>(_factories.Get());
    if (!factories)
        ferrox::Throw<System::InvalidCastException>("The mail commands have no factory factory.");
    return *factories;
}

ferrox::Ref<System::Object>
FactoryMailCommands::GetMail(ferrox::Ref<::Vorn::Vornon::GetMailRequest> args,
                             ferrox::Ref<GetMailReply> onResponse,
                             ferrox::Ref<CommandFailed> onFail) {
    // Only the command type is spelled out. Make deduces the request and reply types from the
    // arguments, and its static_assert compares that reply type with the command's.
    return Make<Commands::GetMail>(Factories(), std::move(args), std::move(onResponse),
                                   std::move(onFail));
}
ferrox::Ref<System::Object>
FactoryMailCommands::GetInboxStatus(ferrox::Ref<::Vorn::Vornon::GetInboxStatusRequest> args,
                                    ferrox::Ref<InboxStatusReply> onResponse,
                                    ferrox::Ref<CommandFailed> onFail) {
    return Make<Commands::GetInboxStatus>(Factories(), std::move(args), std::move(onResponse),
                                          std::move(onFail));
}
ferrox::Ref<System::Object>
FactoryMailCommands::MarkMailAsRead(ferrox::Ref<::Vorn::Vornon::MarkMailAsReadRequest> args,
                                    ferrox::Ref<MarkMailAsReadReply> onResponse,
                                    ferrox::Ref<CommandFailed> onFail) {
    return Make<Commands::MarkMailAsRead>(Factories(), std::move(args), std::move(onResponse),
                                          std::move(onFail));
}
ferrox::Ref<System::Object> FactoryMailCommands::MarkMailMessagesAsRead(
    ferrox::Ref<::Vorn::Vornon::MarkMailMessagesAsReadRequest> args,
    ferrox::Ref<MarkMailMessagesAsReadReply> onResponse, ferrox::Ref<CommandFailed> onFail) {
    return Make<Commands::MarkMailMessagesAsRead>(Factories(), std::move(args),
                                                  std::move(onResponse), std::move(onFail));
}
ferrox::Ref<System::Object>
FactoryMailCommands::DeleteMail(ferrox::Ref<::Vorn::Vornon::DeleteMailRequest> args,
                                ferrox::Ref<DeleteMailReply> onResponse,
                                ferrox::Ref<CommandFailed> onFail) {
    return Make<Commands::DeleteMail>(Factories(), std::move(args), std::move(onResponse),
                                      std::move(onFail));
}
ferrox::Ref<System::Object> FactoryMailCommands::DeleteReadMailMessages(
    ferrox::Ref<::Vorn::Vornon::DeleteReadMailMessagesRequest> args,
    ferrox::Ref<DeleteReadMailMessagesReply> onResponse, ferrox::Ref<CommandFailed> onFail) {
    return Make<Commands::DeleteReadMailMessages>(Factories(), std::move(args),
                                                  std::move(onResponse), std::move(onFail));
}

// Registers just the implementing class. The IMailCommands interface is registered by
// RegisterMailboxClasses in Mailbox.cpp.
void RegisterFactoryMailCommandsClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FactoryMailCommands>(image, "Vorn.Tarnwick.Game.Operators");
}

} // namespace Vorn::Tarnwick::Game::Operators
