// What the game-server commands' sources share (private to this library): the request
// envelope, the codec and reply-text helpers, the services a command resolves from the
// container, and the two macros that define a command on the custom-game-server command base
// and its registration.
#pragma once

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Foundation/DI/Container.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::Game::Play::Commands {

// Turns a command's arguments into an initialised game-server command and its reply text into a
// typed response. A registered factory gathers the services with ContextFrom and the resync
// callback with ResyncFrom, then calls the command's New. New wraps the arguments with
// MakeRequest, serialises the envelope through CodecOf and passes the text to Init together with
// the callbacks. The reply comes back through HandleReply, which decodes it and invokes the
// caller's handler. The services travel in a GameServerContext filled anew for each command, so
// commands share no state through these helpers.
inline ClientKit::Common::ISerializer& CodecOf(System::Object* serializer) {
    auto* codec = dynamic_cast<ClientKit::Common::ISerializer*>(serializer);
    // The cast gives null both for a null pointer and for an object that doesn't implement
    // ISerializer, so the two cases end in the same exception.
    if (!codec)
        ferrox::Throw<System::ArgumentNullException>("serializer");
    return *codec;
}

// The request envelope of a command: its name, the client's versions (copied now) and the
// parameters.
template <class Request, class Parameters>
ferrox::Ref<Request> MakeRequest(const char* commandName, ferrox::Ref<System::Object> vornon,
                                 const ClientKit::VornOn::ClientVersion* version,
                                 ferrox::Ref<Parameters> parameters) {
    ferrox::Ref<Request> request = ferrox::New<Request>();
    // The version comes as a raw pointer, so the caller must keep its owner alive during this
    // call; New does so through its context.
    request->Ctor(std::move(vornon), ferrox::NewString(commandName), version);
    // Moves the reference and does not clone the object: the serializer later reads the very
    // parameters the caller passed in.
    request->parameters = std::move(parameters);
    return request;
}

// Gives null, without throwing, for a missing reply, an empty payload field and a payload that is
// not a string. A caller therefore can't tell these apart, and has to check before using the text.
inline ferrox::StringRef PayloadText(const Vornon::CustomGameServerMessageResponse* reply) {
    if (!reply)
        return nullptr;
    return ferrox::StringRef(dynamic_cast<System::String*>(reply->payload.Get()));
}

// Runs once per factory call, not at registration, so each command gets what the container
// resolves at that moment.
inline GameServerContext ContextFrom(DI::Container* from, const char* serverName) {
    GameServerContext context;
    // The server name is a lookup key, not the id itself: for "mainCgsId" the container returns
    // the string registered under that name. Strings need such a key because the type alone says
    // nothing about which one is wanted.
    context.cgsId = from->Resolve<System::String>(ferrox::NewString(serverName));
    context.vornon = from->Resolve<ClientKit::VornOn::IVornOnPort>();
    context.version = from->Resolve<ClientKit::VornOn::ClientVersion>();
    context.timer = from->Resolve<ClientKit::Common::ITimer>();
    context.serializer = from->Resolve<ClientKit::Common::ISerializer>();
    context.issueDispatcher = from->Resolve<ClientKit::Issues::IIssueDispatcher>();
    context.issueFactory = from->Resolve<ClientKit::Issues::IssueFactory>();
    // Looked up by name as well as type, so the registration has to use exactly the key "resync".
    context.resyncFactory =
        from->Resolve<ClientKit::VornOn::ResyncFactory>(ferrox::NewString("resync"));
    return context;
}

// The resynchronisation callback: resolves the ResyncClient when called and calls it.
inline ferrox::Ref<ClientKit::VornOn::ResyncHandler> ResyncFrom(DI::Container* from) {
    // The container is bound by reference and the client is looked up inside the lambda, so making
    // a command resolves no ResyncClient; that happens only if a resync is asked for.
    return ClientKit::VornOn::ResyncHandler::Bind(
        ferrox::Ref<DI::Container>(from),
        [](DI::Container* at) { at->Resolve<ClientKit::Issues::ResyncClient>()->Invoke(); });
}

// Expects Name_Request to exist and leaves EmulateCGSAnswer to the command's own source. For
// CheatRequest, New puts "cheat" in the envelope and serialises it at once, so later changes to
// the arguments don't reach the payload. The response handler is stored before Init receives the
// HandleReply delegate. A null onFail leaves the fail callback null instead of binding a lambda
// that would call through it. HandleReply holds a reference to the command while it runs, throws
// on null text or a null decoded response, and skips a null handler.
#define VORN_GAME_SERVER_COMMAND_DEFINE(Name_, NameText_, CodeText_)                               \
    const char* const Name_::commandName = NameText_;                                              \
    const char* const Name_::commandCode = CodeText_;                                              \
    FERROX_DESCRIBE(Name_) {                                                                       \
        FERROX_METHOD(builder, HandleReply);                                                       \
    }                                                                                              \
    ferrox::Ref<Name_> Name_::New(                                                                 \
        const GameServerContext& context, ferrox::Ref<Parameters> args,                            \
        ferrox::Ref<ResponseHandler> onResponse, ferrox::Ref<GameServerFail> onFail,               \
        ferrox::Ref<ClientKit::VornOn::ResyncHandler> onResync,                                    \
        ferrox::Ref<ClientKit::VornOn::InvalidVersionHandler> onInvalidVersion) {                  \
        auto request = MakeRequest<Name_##Request>(commandName, context.vornon,                    \
                                                   context.version.Get(), std::move(args));        \
        ferrox::StringRef payload = CodecOf(context.serializer.Get()).Serialize(request);          \
        ferrox::Ref<Name_> command = ferrox::New<Name_>();                                         \
        command->_onResponse = std::move(onResponse);                                              \
        ferrox::Ref<ClientKit::VornOn::CommandFailHandler> fail;                                   \
        if (onFail)                                                                                \
            fail = ClientKit::VornOn::CommandFailHandler::Bind(                                    \
                onFail, [](GameServerFail* f) { f->Invoke(); });                                   \
        command->Init(context.cgsId, context.vornon, context.serializer, context.timer,            \
                      context.issueDispatcher, context.issueFactory, context.resyncFactory,        \
                      std::move(payload), kFlow,                                                   \
                      ClientKit::VornOn::CGSResponseHandler::Create<&Name_::HandleReply>(command), \
                      std::move(fail), std::move(onResync), std::move(onInvalidVersion));          \
        return command;                                                                            \
    }                                                                                              \
    void Name_::HandleReply(ferrox::StringRef payload) {                                           \
        ferrox::Ref<Name_> keep(this);                                                             \
        if (!payload)                                                                              \
            ferrox::Throw<System::ArgumentNullException>("The reply carries no text");             \
        ferrox::Ref<Response> response =                                                           \
            Serializer().Deserialize<ferrox::Ref<Response>>(payload.Get());                        \
        if (!response)                                                                             \
            ferrox::corlib::ThrowInvalidOperation("The reply is no " #Name_ " response");          \
        if (ferrox::Ref<ResponseHandler> handler = _onResponse)                                    \
            handler->Invoke(response);                                                             \
    }

// Two lambdas are nested here. The outer one runs when the container makes the Factory and binds
// it to that container; the inner one runs at every call of the Factory and resolves the services
// afresh. With CheatRequest and "mainCgsId", a caller passes only arguments, onResponse and
// onFail, while the server id, the resync callback and the handler registered as "resyncVersion"
// come from the container. Resolving services in the outer lambda would freeze them for as long as
// the Factory is kept.
#define VORN_GAME_SERVER_REGISTER(Name_, Registration_, Server_)                                   \
    FERROX_DESCRIBE(Registration_) {                                                               \
        builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());                                 \
        builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());                  \
    }                                                                                              \
    void Registration_::Register(DI::Container* container) {                                       \
        container                                                                                  \
            ->Register<Name_::Factory>([](ferrox::Ref<DI::Container> c) {                          \
                return Name_::Factory::Bind(c, [](DI::Container* from,                             \
                                                  ferrox::Ref<Name_::Parameters> args,             \
                                                  ferrox::Ref<Name_::ResponseHandler> onResponse,  \
                                                  ferrox::Ref<GameServerFail> onFail) {            \
                    GameServerContext context = ContextFrom(from, Server_);                        \
                    ferrox::Ref<ClientKit::VornOn::ResyncHandler> onResync = ResyncFrom(from);     \
                    auto onInvalidVersion =                                                        \
                        from->Resolve<ClientKit::VornOn::InvalidVersionHandler>(                   \
                            ferrox::NewString("resyncVersion"));                                   \
                    return Name_::New(context, std::move(args), std::move(onResponse),             \
                                      std::move(onFail), std::move(onResync),                      \
                                      std::move(onInvalidVersion));                                \
                });                                                                                \
            })                                                                                     \
            ->Scoped(DI::Scope::Hierarchy);                                                        \
    }

} // namespace Vorn::Tarnwick::Game::Play::Commands
