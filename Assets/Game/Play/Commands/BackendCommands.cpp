/*
 * Generates the creation, container registration and class descriptions of the backend commands
 * from one list macro. A caller resolves a command's factory from the container and invokes it
 * with a request and handlers; the factory resolves the port, timer and issue services and calls
 * New, which wraps the handlers and passes everything to Init. The templates hold what depends on
 * a command's types, and the macros hold what needs its name. Commands come in two shapes, with
 * and without an error handler, and the list macro takes one macro for each.
 */
#include "Game/Play/Commands/BackendCommands.h"

#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Foundation/DI/Container.h"
#include "Vornon/Api/VornonRequests.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Play::Commands {

using ClientKit::VornOn::CommandErrorHandler;
using ClientKit::VornOn::CommandFailHandler;
using ClientKit::VornOn::CommandResponseHandler;
using ClientKit::VornOn::VornonMessageFactory;
using ClientKit::VornOn::VornonResponse;

namespace {

// The pieces a command hands to its base: the request operation's factory (a new, unsent
// operation of the kept request at every call), the success handler (the caller's handler with
// the reply as the command's response class, or nothing) and the fail handler.
template <class Command> struct CommandParts {
    ferrox::Ref<VornonMessageFactory> messages;
    // Null when the caller gave no response handler; the same holds for the fail handler below.
    ferrox::Ref<CommandResponseHandler> success;
    ferrox::Ref<CommandFailHandler> fail;
};

// Bridges two type levels: the command's base knows only the general response and handler types,
// while callers use those of the one command. Each Bind keeps the caller's object as its target,
// so the wrappers need no captures and the request and handlers live as long as the parts that use
// them.
template <class Command>
CommandParts<Command> MakeParts(ferrox::Ref<typename Command::Request> request,
                                ferrox::Ref<typename Command::ResponseHandler> onResponse,
                                ferrox::Ref<CommandFail> onFail) {
    using Request = typename Command::Request;
    using Response = typename Command::Response;
    using Handler = typename Command::ResponseHandler;
    CommandParts<Command> parts;
    // Every call makes a new operation around the same request object, so the command can send
    // again without the caller. The request is not copied here, so a change to it shows in
    // operations made later.
    parts.messages = VornonMessageFactory::Bind(request, [](Request* kept) {
        return Vornon::MakeRequestOperation(ferrox::Ref<Vornon::AbstractVornonMessage>(kept));
    });
    // The wrapper calls its target without a test, so it is made only for a real handler. Without
    // one the part stays null, and the base can tell that nobody is listening.
    if (onResponse)
        parts.success =
            CommandResponseHandler::Bind(onResponse, [](Handler* h, ferrox::Ref<VornonResponse> r) {
                // A reply of another class, or none, becomes null through the cast, and the
                // handler is still invoked; handlers must therefore expect a null response.
                h->Invoke(ferrox::Ref<Response>(dynamic_cast<Response*>(r.Get())));
            });
    if (onFail)
        parts.fail = CommandFailHandler::Bind(onFail, [](CommandFail* f) { f->Invoke(); });
    return parts;
}

// Kept apart from MakeParts because only some commands have an ErrorHandler type; naming it there
// would stop the others from compiling.
template <class Command>
ferrox::Ref<CommandErrorHandler>
MakeErrorHandler(ferrox::Ref<typename Command::ErrorHandler> errorHandler) {
    using Response = typename Command::Response;
    using Handler = typename Command::ErrorHandler;
    // No handler in, no handler out, as with the other two parts.
    if (!errorHandler)
        return {};
    // Casts the reply as the success wrapper does, with null for a foreign class, and hands the
    // caller's bool back to the base unchanged.
    return CommandErrorHandler::Bind(
        errorHandler, [](Handler* h, ferrox::Ref<VornonResponse> r) -> bool {
            return h->Invoke(ferrox::Ref<Response>(dynamic_cast<Response*>(r.Get())));
        });
}

} // namespace

// Defines New and the registration for commands without an error handler; for a command called Foo
// it also fills in FooRegistration::Register. New makes an empty command, and Init gives it all it
// works with, so a command must not be used before Init has run. The factory is bound to the
// container that resolved it and looks up its services at each call, not at registration, so those
// services may be registered later. The lambda's parameters must stay in the order of the
// command's Factory type.
#define VORN_PLAY_COMMAND_DEFINE_NEW(Name_)                                                        \
    ferrox::Ref<Name_> Name_::New(                                                                 \
        ferrox::Ref<System::Object> vornon, ferrox::Ref<System::Object> timer,                     \
        ferrox::Ref<System::Object> issueDispatcher,                                               \
        ferrox::Ref<ClientKit::Issues::IssueFactory> issueFactory, ferrox::Ref<Request> request,   \
        ferrox::Ref<ResponseHandler> onResponse, ferrox::Ref<CommandFail> onFail) {                \
        CommandParts<Name_> parts =                                                                \
            MakeParts<Name_>(std::move(request), std::move(onResponse), std::move(onFail));        \
        ferrox::Ref<Name_> command = ferrox::New<Name_>();                                         \
        command->Init(std::move(vornon), std::move(timer), std::move(issueDispatcher),             \
                      std::move(issueFactory), ClientKit::VornOn::VornOnCommandFlow::Question,     \
                      std::move(parts.messages), std::move(parts.success), std::move(parts.fail)); \
        return command;                                                                            \
    }                                                                                              \
    void Name_##Registration::Register(DI::Container* container) {                                 \
        container                                                                                  \
            ->Register<Name_::Factory>([](ferrox::Ref<DI::Container> c) {                          \
                return Name_::Factory::Bind(c, [](DI::Container* from,                             \
                                                  ferrox::Ref<Name_::Request> args,                \
                                                  ferrox::Ref<Name_::ResponseHandler> onResponse,  \
                                                  ferrox::Ref<CommandFail> onFail) {               \
                    ferrox::Ref<System::Object> port =                                             \
                        from->Resolve<ClientKit::VornOn::IVornOnPort>();                           \
                    ferrox::Ref<System::Object> timer =                                            \
                        from->Resolve<ClientKit::Common::ITimer>();                                \
                    ferrox::Ref<System::Object> issues =                                           \
                        from->Resolve<ClientKit::Issues::IIssueDispatcher>();                      \
                    return Name_::New(std::move(port), std::move(timer), std::move(issues),        \
                                      from->Resolve<ClientKit::Issues::IssueFactory>(),            \
                                      std::move(args), std::move(onResponse), std::move(onFail));  \
                });                                                                                \
            })                                                                                     \
            ->Scoped(DI::Scope::Hierarchy);                                                        \
    }

// The same for commands with an error handler, which comes last in New, in the factory and in
// Init. The rest repeats the macro above, so a change to the shared part, such as the flow or a
// resolved service, has to be made in both.
#define VORN_PLAY_COMMAND_DEFINE_NEW_E(Name_)                                                      \
    ferrox::Ref<Name_> Name_::New(                                                                 \
        ferrox::Ref<System::Object> vornon, ferrox::Ref<System::Object> timer,                     \
        ferrox::Ref<System::Object> issueDispatcher,                                               \
        ferrox::Ref<ClientKit::Issues::IssueFactory> issueFactory, ferrox::Ref<Request> request,   \
        ferrox::Ref<ResponseHandler> onResponse, ferrox::Ref<CommandFail> onFail,                  \
        ferrox::Ref<ErrorHandler> errorHandler) {                                                  \
        CommandParts<Name_> parts =                                                                \
            MakeParts<Name_>(std::move(request), std::move(onResponse), std::move(onFail));        \
        ferrox::Ref<Name_> command = ferrox::New<Name_>();                                         \
        command->Init(std::move(vornon), std::move(timer), std::move(issueDispatcher),             \
                      std::move(issueFactory), ClientKit::VornOn::VornOnCommandFlow::Question,     \
                      std::move(parts.messages), std::move(parts.success), std::move(parts.fail),  \
                      MakeErrorHandler<Name_>(std::move(errorHandler)));                           \
        return command;                                                                            \
    }                                                                                              \
    void Name_##Registration::Register(DI::Container* container) {                                 \
        container                                                                                  \
            ->Register<Name_::Factory>([](ferrox::Ref<DI::Container> c) {                          \
                return Name_::Factory::Bind(c, [](DI::Container* from,                             \
                                                  ferrox::Ref<Name_::Request> args,                \
                                                  ferrox::Ref<Name_::ResponseHandler> onResponse,  \
                                                  ferrox::Ref<CommandFail> onFail,                 \
                                                  ferrox::Ref<Name_::ErrorHandler> errorHandler) { \
                    ferrox::Ref<System::Object> port =                                             \
                        from->Resolve<ClientKit::VornOn::IVornOnPort>();                           \
                    ferrox::Ref<System::Object> timer =                                            \
                        from->Resolve<ClientKit::Common::ITimer>();                                \
                    ferrox::Ref<System::Object> issues =                                           \
                        from->Resolve<ClientKit::Issues::IIssueDispatcher>();                      \
                    return Name_::New(std::move(port), std::move(timer), std::move(issues),        \
                                      from->Resolve<ClientKit::Issues::IssueFactory>(),            \
                                      std::move(args), std::move(onResponse), std::move(onFail),   \
                                      std::move(errorHandler));                                    \
                });                                                                                \
            })                                                                                     \
            ->Scoped(DI::Scope::Hierarchy);                                                        \
    }

// The first macro is applied to the commands without an error handler and the second to those with
// one. Further down the same macro is passed twice, because descriptions and registrations do not
// differ between the two shapes. A command added to the list gets all of these steps at once.
VORN_PLAY_BACKEND_COMMANDS(VORN_PLAY_COMMAND_DEFINE_NEW, VORN_PLAY_COMMAND_DEFINE_NEW_E)

#define VORN_PLAY_COMMAND_DESCRIBE(Name_)                                                          \
    FERROX_DESCRIBE(Name_) {}                                                                      \
    FERROX_DESCRIBE(Name_##Registration) {                                                         \
        builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());                                 \
        builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());                  \
    }
VORN_PLAY_BACKEND_COMMANDS(VORN_PLAY_COMMAND_DESCRIBE, VORN_PLAY_COMMAND_DESCRIBE)

void RegisterBackendCommandClasses(ferrox::Image& image) {
    // The macro below reads this name and the image parameter from the function around it, so both
    // must keep their names.
    constexpr const char* ns = "Vorn.Tarnwick.Game.Play.Commands";
// Registers two classes per command: the command and its registrator. The macro is needed only in
// this function and is undefined right after use.
#define VORN_PLAY_COMMAND_REGISTER_CLASS(Name_)                                                    \
    ferrox::RegisterClass<Name_>(image, ns);                                                       \
    ferrox::RegisterClass<Name_##Registration>(image, ns);
    VORN_PLAY_BACKEND_COMMANDS(VORN_PLAY_COMMAND_REGISTER_CLASS, VORN_PLAY_COMMAND_REGISTER_CLASS)
#undef VORN_PLAY_COMMAND_REGISTER_CLASS
}

// Runs each command's registrator directly, so the container gets the factories without a search
// for the registrator attribute. The registrator objects are temporary; the callbacks they leave
// in the container capture nothing and do not refer back to them.
void RegisterBackendCommandServices(DI::Container* container) {
#define VORN_PLAY_COMMAND_RUN_REGISTRATION(Name_)                                                  \
    ferrox::New<Name_##Registration>()->Register(container);
    // Only the factories are registered here. The port, timer and issue services must be in the
    // container by the time a factory is invoked.
    VORN_PLAY_BACKEND_COMMANDS(VORN_PLAY_COMMAND_RUN_REGISTRATION,
                               VORN_PLAY_COMMAND_RUN_REGISTRATION)
#undef VORN_PLAY_COMMAND_RUN_REGISTRATION
}

} // namespace Vorn::Tarnwick::Game::Play::Commands
