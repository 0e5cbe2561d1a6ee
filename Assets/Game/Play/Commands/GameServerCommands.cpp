/*
 * Builds the game's custom-game-server commands, gives them their offline answers and puts their
 * factories into the container. ABTestingResolve and IAPValidate each go the same way: the
 * container's factory resolves the services, New serializes the request and binds one message to
 * it, and Init ties OnReply and OnError to the outcome. ChangeNickname, ServerUtcTime and GetMap
 * get most of their code from macros and add only their emulated answer here. VornOnAuthenticate
 * sends nothing: it waits on the port's login state through an action sequence and then calls
 * back. The last two functions register the runtime classes in an image and the factories in a
 * container.
 */
#include "Game/Play/Commands/GameServerCommands.h"
#include "Game/Play/Commands/CheatRequest.h"
#include "Game/Play/Commands/GameServerCommandParts.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Foundation/DI/Container.h"
#include "Game/Play/Commands/GameServerSeams.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>

namespace Vorn::Tarnwick::Services {
// Both interfaces have empty descriptions: no field or method is recorded for them. The commands
// hold them as System::Object and reach them with dynamic_cast.
FERROX_DESCRIBE(IABTestingEvent) {}
FERROX_DESCRIBE(ISettings) {}
} // namespace Vorn::Tarnwick::Services

namespace Vorn::Tarnwick::Game::Play::Commands {

using ClientKit::Operations::OperationStatus;
using ClientKit::VornOn::CommandErrorHandler;
using ClientKit::VornOn::CommandFailHandler;
using ClientKit::VornOn::CommandResponseHandler;
using ClientKit::VornOn::VornOnCommandFlow;
using ClientKit::VornOn::VornonMessageFactory;
using ClientKit::VornOn::VornonResponse;

// ---- the four commands on the custom-game-server command base ----

VORN_GAME_SERVER_COMMAND_DEFINE(ChangeNickname, "changeNickname", "chgnn")
VORN_GAME_SERVER_COMMAND_DEFINE(ServerUtcTime, "serverUtcTime", "stime")
VORN_GAME_SERVER_COMMAND_DEFINE(GetMap, "getMap", "gtmp")

// Result OK, no suggested names.
ferrox::StringRef ChangeNickname::EmulateCGSAnswer(ferrox::StringRef) {
    // The request text is ignored, so offline each nickname is accepted, including one a server
    // would answer with PLAYER_ALREADY_EXISTS. suggestedNames is left unset.
    ferrox::Ref<ChangeNicknameResponse> answer = ferrox::New<ChangeNicknameResponse>();
    answer->result = ChangeNicknameResponseCode::OK;
    return Serializer().Serialize(answer);
}

// The device's current UTC time.
ferrox::StringRef ServerUtcTime::EmulateCGSAnswer(ferrox::StringRef) {
    ferrox::Ref<ServerUtcTimeResponse> answer = ferrox::New<ServerUtcTimeResponse>();
    // Ctor() runs before the field is set, as in GetMap; both responses derive from
    // VornOnCGSResponse, while ChangeNicknameResponse above sits directly on System::Object.
    answer->Ctor();
    answer->serverTime = System::DateTime::UtcNow();
    return Serializer().Serialize(answer);
}

// An empty map.
ferrox::StringRef GetMap::EmulateCGSAnswer(ferrox::StringRef) {
    ferrox::Ref<GetMapResponse> answer = ferrox::New<GetMapResponse>();
    answer->Ctor();
    // The map is created empty instead of being left null, so a handler can look into data without
    // a null check for the offline case.
    answer->data = TextMap::New();
    return Serializer().Serialize(answer);
}

// ---- ABTestingResolve ----

const char* const ABTestingResolve::commandName = "ABTestingResolve";
const char* const ABTestingResolve::commandCode = "abt";

// The field list is the one the class body expands, so a field added to it is declared and
// recorded from a single entry. OnReply and OnError are named by hand and need an edit here when
// renamed.
FERROX_DESCRIBE(ABTestingResolve) {
    VORN_PLAY_ABTESTINGRESOLVE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnReply);
    FERROX_METHOD(builder, OnError);
}

// Serializes the request at once and binds the finished text to the message factory, so later
// changes to the services or the version don't reach the message. Handlers, event and settings are
// stored for OnReply and OnError, which run when the outcome is known.
ferrox::Ref<ABTestingResolve> ABTestingResolve::New(
    ferrox::StringRef cgsId, ferrox::Ref<System::Object> vornon,
    ferrox::Ref<ClientKit::VornOn::ClientVersion> version, ferrox::Ref<System::Object> timer,
    ferrox::Ref<System::Object> serializer, ferrox::Ref<System::Object> issueDispatcher,
    ferrox::Ref<ClientKit::Issues::IssueFactory> issueFactory,
    ferrox::Ref<TextMapHandler> onResponse, ferrox::Ref<CGSReplyHandler> onError,
    ferrox::Ref<System::Object> abTestingEvent, ferrox::Ref<System::Object> settings) {
    auto parameters = ferrox::New<ABTestingResolveRequestParameters>();
    // The command has no arguments of its own, but the list is still created, so the request
    // carries an empty list and not a null one.
    parameters->parameters = TextList::New();
    auto request =
        MakeRequest<ABTestingResolveRequest>(commandName, vornon, version.Get(), parameters);
    // Has to come before Init below, which moves vornon away; MakeRequest still needs it here.
    ferrox::StringRef payload = CodecOf(serializer.Get()).Serialize(request);
    ferrox::Ref<ABTestingResolve> command = ferrox::New<ABTestingResolve>();
    // Kept because the reply is read with the same serializer that wrote the request.
    command->_serializer = serializer;
    command->_onResponse = std::move(onResponse);
    command->_onError = std::move(onError);
    command->_abTestingEvent = std::move(abTestingEvent);
    command->_settings = std::move(settings);
    // The request operation is made once, from the payload fixed here.
    auto messages = VornonMessageFactory::Bind(
        ferrox::Ref<System::Object>(
            ferrox::NewString(ferrox::ToUtf8(cgsId.Get()) + "\n" + ferrox::ToUtf8(payload.Get()))
                .Get()),
        [](System::Object* packed) {
            // The lambda captures nothing and gets a single object, so server id and payload
            // travel as one string joined by a newline. With id "main" and payload "{}" the text
            // is "main\n{}": cut is 4, substr(5) gives "{}" and substr(0, 4) gives "main". The
            // first newline is the separator, so the payload may contain newlines but the id must
            // not.
            const std::string text = static_cast<System::String*>(packed)->ToUtf8();
            const std::size_t cut = text.find('\n');
            // MakeMessage takes the payload first and the server id second, the reverse of their
            // order in the packed text. Both are strings, so a swap would still compile.
            return ClientKit::VornOn::VornOnCGSCommand::MakeMessage(
                ferrox::NewString(text.substr(cut + 1)), ferrox::NewString(text.substr(0, cut)));
        });
    // One empty handler, made on the first call and shared by all later commands of this class. It
    // holds no state, so sharing is harmless; failures are dealt with in OnError.
    static ferrox::Ref<CommandFailHandler> s_NoFail = CommandFailHandler::Static([] {});
    // The remaining arguments are moved from here on, so New must not touch vornon, timer,
    // issueDispatcher, issueFactory or messages after this call.
    command->Init(std::move(vornon), std::move(timer), std::move(issueDispatcher),
                  std::move(issueFactory), VornOnCommandFlow::Directive, std::move(messages),
                  CommandResponseHandler::Create<&ABTestingResolve::OnReply>(command), s_NoFail,
                  CommandErrorHandler::Create<&ABTestingResolve::OnError>(command));
    return command;
}

// Answers with a plain base response and sets no "VariantId" on it. The request text plays no
// part.
ferrox::StringRef ABTestingResolve::EmulateCGSAnswer(ferrox::StringRef) {
    return CodecOf(_serializer.Get()).Serialize(ClientKit::VornOn::VornOnCGSResponse::New());
}

// Wraps the text of EmulateCGSAnswer in a server reply with status SUCCESS, the form in which
// OnReply expects it.
ferrox::Ref<VornonResponse>
ABTestingResolve::EmulateMessageResponse(ferrox::Ref<Vornon::AbstractVornonMessage> request) {
    auto* cgs = dynamic_cast<Vornon::CustomGameServerMessageRequest*>(request.Get());
    // Null when the message is of another type or its payload isn't a string. EmulateCGSAnswer
    // ignores the value, so either case gives the same answer.
    ferrox::StringRef sent(cgs ? dynamic_cast<System::String*>(cgs->payload.Get()) : nullptr);
    auto response = ferrox::New<Vornon::CustomGameServerMessageResponse>();
    response->status = Vornon::VornonResponseStatus::SUCCESS;
    response->payload = ferrox::ObjectRef(EmulateCGSAnswer(sent).Get());
    return ferrox::Ref<VornonResponse>(response.Get());
}

// Reads the reply as a text map, reports the variant to the event and the settings, and then calls
// onResponse. A failure while reading the variant becomes event->Failure and doesn't stop
// onResponse from being called.
void ABTestingResolve::OnReply(ferrox::Ref<VornonResponse> reply) {
    // Holds a reference for the whole call: a handler may drop the last outside reference to the
    // command, and members are still read after the first callback.
    ferrox::Ref<ABTestingResolve> keep(this);
    auto* cgs = dynamic_cast<Vornon::CustomGameServerMessageResponse*>(reply.Get());
    ferrox::StringRef text = PayloadText(cgs);
    ferrox::Ref<TextMap> map =
        CodecOf(_serializer.Get()).Deserialize<ferrox::Ref<TextMap>>(text.Get());
    // Null when no event was given or the object isn't an IABTestingEvent; both uses below test
    // for that.
    auto* event = dynamic_cast<Services::IABTestingEvent*>(_abTestingEvent.Get());
    try {
        // Thrown inside the try, so an answer without a map is reported through Failure like an
        // exception from the lookup.
        if (!map)
            ferrox::corlib::ThrowInvalidOperation("The A/B-test answer carries no map");
        ferrox::StringRef variant = (*map)[ferrox::NewString("VariantId")];
        if (event)
            event->Success(variant);
        // Settings are optional. Without them the variant still reaches the event.
        if (auto* settings = dynamic_cast<Services::ISettings*>(_settings.Get()))
            settings->set_abTesting((*map)[ferrox::NewString("VariantId")]);
    } catch (const ferrox::ScriptException& failure) {
        // Only ScriptException is caught; a C++ exception of another type leaves OnReply before
        // onResponse is called.
        if (event)
            event->Failure(failure.GetRef());
    }
    // Outside the try on purpose of control flow: an exception from the handler isn't reported as
    // an A/B-test failure. The map is null here when the answer carried none.
    if (ferrox::Ref<TextMapHandler> handler = _onResponse)
        handler->Invoke(map);
}

// Tells the event about the failure first and the caller's onError second; onResponse is not
// called on this path.
bool ABTestingResolve::OnError(ferrox::Ref<VornonResponse> reply) {
    ferrox::Ref<ABTestingResolve> keep(this);
    // A null reply gives an empty text, so the message below then consists of its fixed part
    // alone.
    const std::string text = reply ? ferrox::ToUtf8(reply->ToString().Get()) : std::string();
    if (auto* event = dynamic_cast<Services::IABTestingEvent*>(_abTestingEvent.Get()))
        event->Failure(
            ferrox::CreateException(ferrox::ClassOf<System::Exception>(),
                                    "Error while trying to resolve ABTesting\n " + text));
    // The handler gets null when the reply is missing or isn't a custom-game-server reply, so it
    // has to check its argument.
    if (ferrox::Ref<CGSReplyHandler> handler = _onError)
        handler->Invoke(ferrox::Ref<Vornon::CustomGameServerMessageResponse>(
            dynamic_cast<Vornon::CustomGameServerMessageResponse*>(reply.Get())));
    // IAPValidate::OnError returns true at this point, and its failures end without an issue. The
    // two results differ by command and aren't interchangeable.
    return false;
}

// ---- IAPValidate ----

const char* const IAPValidate::commandName = "IAPValidate";
const char* const IAPValidate::commandCode = "iapv";

// Recorded from the same list the class declares its fields with; the two reply methods are added
// by hand.
FERROX_DESCRIBE(IAPValidate) {
    VORN_PLAY_IAPVALIDATE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnReply);
    FERROX_METHOD(builder, OnError);
}

// Follows the steps of ABTestingResolve::New, with the caller's args as the request's parameters
// and no event or settings.
ferrox::Ref<IAPValidate>
IAPValidate::New(ferrox::StringRef cgsId, ferrox::Ref<System::Object> vornon,
                 ferrox::Ref<ClientKit::VornOn::ClientVersion> version,
                 ferrox::Ref<System::Object> timer, ferrox::Ref<System::Object> serializer,
                 ferrox::Ref<System::Object> issueDispatcher,
                 ferrox::Ref<ClientKit::Issues::IssueFactory> issueFactory,
                 ferrox::Ref<IAPValidateRequestParameters> args,
                 ferrox::Ref<CGSReplyHandler> onResponse, ferrox::Ref<CGSReplyHandler> onError) {
    // args is serialized right after this and not kept in a field, so the purchase data is fixed
    // at this moment; changing args after New has no effect on the message.
    auto request = MakeRequest<IAPValidateRequest>(commandName, vornon, version.Get(), args);
    ferrox::StringRef payload = CodecOf(serializer.Get()).Serialize(request);
    ferrox::Ref<IAPValidate> command = ferrox::New<IAPValidate>();
    command->_serializer = serializer;
    command->_onResponse = std::move(onResponse);
    command->_onError = std::move(onError);
    auto messages = VornonMessageFactory::Bind(
        ferrox::Ref<System::Object>(
            ferrox::NewString(ferrox::ToUtf8(cgsId.Get()) + "\n" + ferrox::ToUtf8(payload.Get()))
                .Get()),
        [](System::Object* packed) {
            // Same packing as in ABTestingResolve::New: server id, newline, payload. Cutting at
            // the first newline keeps a payload with line breaks whole.
            const std::string text = static_cast<System::String*>(packed)->ToUtf8();
            const std::size_t cut = text.find('\n');
            return ClientKit::VornOn::VornOnCGSCommand::MakeMessage(
                ferrox::NewString(text.substr(cut + 1)), ferrox::NewString(text.substr(0, cut)));
        });
    // Separate from the static of the same name in ABTestingResolve::New: each function has its
    // own.
    static ferrox::Ref<CommandFailHandler> s_NoFail = CommandFailHandler::Static([] {});
    command->Init(std::move(vornon), std::move(timer), std::move(issueDispatcher),
                  std::move(issueFactory), VornOnCommandFlow::Directive, std::move(messages),
                  CommandResponseHandler::Create<&IAPValidate::OnReply>(command), s_NoFail,
                  CommandErrorHandler::Create<&IAPValidate::OnError>(command));
    return command;
}

// Offline there is no server to ask: the purchase is accepted locally (an empty success reply,
// whose content no caller reads), so the purchase service grants it through the local rules and
// finishes the store's transaction, as it does after the server's acceptance.
ferrox::Ref<VornonResponse>
IAPValidate::EmulateMessageResponse(ferrox::Ref<Vornon::AbstractVornonMessage>) {
    auto response = ferrox::New<Vornon::CustomGameServerMessageResponse>();
    // OnReply compares exactly this status, so it is what sends the offline reply to onResponse
    // and not to onError.
    response->status = Vornon::VornonResponseStatus::SUCCESS;
    response->payload = ferrox::ObjectRef(ferrox::NewString("").Get());
    return ferrox::Ref<VornonResponse>(response.Get());
}

// Chooses one of the two handlers by the reply's type and status. A reply can arrive here and
// still count as failed, so onResponse stands for a confirmed SUCCESS.
void IAPValidate::OnReply(ferrox::Ref<VornonResponse> reply) {
    // Keeps the command alive while a handler runs, even if the handler releases it.
    ferrox::Ref<IAPValidate> keep(this);
    ferrox::Ref<Vornon::CustomGameServerMessageResponse> cgs(
        dynamic_cast<Vornon::CustomGameServerMessageResponse*>(reply.Get()));
    // The cast is tested first, so the status of a reply of another type is never read. In that
    // case onError is called with null.
    if (!cgs || cgs->status != Vornon::VornonResponseStatus::SUCCESS) {
        if (ferrox::Ref<CGSReplyHandler> handler = _onError)
            handler->Invoke(cgs);
        // Without this return a failed validation would go on to onResponse and look accepted.
        return;
    }
    if (ferrox::Ref<CGSReplyHandler> handler = _onResponse)
        handler->Invoke(cgs);
}

// Ends in the same onError as a failed reply in OnReply, so callers have one place for both kinds
// of failure. The argument may be null.
bool IAPValidate::OnError(ferrox::Ref<VornonResponse> reply) {
    ferrox::Ref<IAPValidate> keep(this);
    if (ferrox::Ref<CGSReplyHandler> handler = _onError)
        handler->Invoke(ferrox::Ref<Vornon::CustomGameServerMessageResponse>(
            dynamic_cast<Vornon::CustomGameServerMessageResponse*>(reply.Get())));
    return true;
}

// ---- VornOnAuthenticate ----

FERROX_DESCRIBE(VornOnAuthenticate) {
    // FERROX_CLASS in the header names just System::Object as base, so the IOperation interface
    // has to be recorded separately.
    builder.AddInterface(ferrox::ClassOf<ClientKit::Operations::IOperation>());
    VORN_VORNONAUTHENTICATE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, PortAuthenticated);
    FERROX_METHOD(builder, Finish);
}

// Stores its arguments and starts nothing; the wait begins with Execute. The callback may be null.
ferrox::Ref<VornOnAuthenticate>
VornOnAuthenticate::New(ferrox::Ref<System::Object> timer, ferrox::Ref<System::Object> vornOnPort,
                        ferrox::Ref<AuthenticatedCallback> onAuthenticated) {
    ferrox::Ref<VornOnAuthenticate> operation = ferrox::New<VornOnAuthenticate>();
    operation->_timer = std::move(timer);
    operation->_vornOnPort = std::move(vornOnPort);
    operation->_onAuthenticated = std::move(onAuthenticated);
    operation->_status = OperationStatus::Pending;
    return operation;
}

void VornOnAuthenticate::add_OnStatusChanged(
    ferrox::Ref<ClientKit::Operations::StatusChangedHandler> value) {
    // Combine returns the joined handler, so the result has to be stored back; the same goes for
    // Remove below.
    OnStatusChanged = ferrox::corlib::Combine(OnStatusChanged, value);
}
void VornOnAuthenticate::remove_OnStatusChanged(
    ferrox::Ref<ClientKit::Operations::StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Remove(OnStatusChanged, value);
}

// The condition the sequence waits for. A missing port, or an object that isn't an IVornOnPort,
// counts as not authenticated, so the wait then goes on until Terminate.
bool VornOnAuthenticate::PortAuthenticated() {
    auto* port = dynamic_cast<ClientKit::VornOn::IVornOnPort*>(_vornOnPort.Get());
    return port && port->Authenticated();
}

void VornOnAuthenticate::Finish() {
    ferrox::Ref<VornOnAuthenticate> keep(this);
    // Set before the callback, so code that asks for Status() or Progress() from inside it already
    // sees Finalized and 1.
    _status = OperationStatus::Finalized;
    if (ferrox::Ref<AuthenticatedCallback> callback = _onAuthenticated)
        callback->Invoke();
}

// Starts a sequence of two actions: a trigger that waits for PortAuthenticated and a call to
// Finish. Their order matters, since Finish would otherwise report a login that hasn't happened.
void VornOnAuthenticate::Execute() {
    using namespace UI::GameActions;
    // Written before the status changes to Executing, because Progress reads _started in that
    // state.
    _started = System::DateTime::UtcNow();
    _status = OperationStatus::Executing;
    ferrox::Ref<VornOnAuthenticate> self(this);
    ferrox::Ref<ActionSequence> sequence = ActionSequence::New(
        {ActionTrigger::New(_timer,
                            ActionPredicate::Create<&VornOnAuthenticate::PortAuthenticated>(self)),
         ActionCall::New(ActionCallback::Create<&VornOnAuthenticate::Finish>(self))});
    // Stored before Start, so that a Terminate called while the sequence starts already finds it.
    _operation = sequence;
    sequence->Start();
}

// Can be called before Execute, during the wait or after Finish: with no sequence it just
// finalizes and reports. It doesn't call _onAuthenticated itself.
void VornOnAuthenticate::Terminate(
    ferrox::Ref<ClientKit::Operations::TerminatedHandler> onTerminated) {
    ferrox::Ref<VornOnAuthenticate> keep(this);
    // exchange empties _operation before the sequence is told to stop, so a nested or repeated
    // Terminate can't stop the same sequence twice.
    if (ferrox::Ref<UI::GameActions::GameAction> operation = std::exchange(_operation, {}))
        operation->Terminate();
    _status = OperationStatus::Finalized;
    if (onTerminated)
        onTerminated->Invoke(ferrox::Ref<System::Object>(this));
}

// Estimates by the clock, as a login gives no measurable steps. It is 0 before the start and 1
// once finalized; in between it is the elapsed share of AVERAGE_TIME_SEC.
float VornOnAuthenticate::Progress() {
    switch (_status) {
    case OperationStatus::Pending:
        return 0.0f;
    case OperationStatus::Finalized:
        return 1.0f;
    default:
        break;
    }
    // seconds is a double, so the division keeps its fraction: 2 s of 5 give 0.4.
    const double seconds = (System::DateTime::UtcNow() - _started).TotalSeconds();
    // After 7 s the quotient 1.4 is cut to 1, and a clock set back during the wait gives 0 and not
    // a negative value. A result of 1 therefore doesn't prove that the login is done; Status()
    // does.
    return std::clamp(static_cast<float>(seconds / AVERAGE_TIME_SEC), 0.0f, 1.0f);
}

// ---- registrations ----

VORN_GAME_SERVER_REGISTER(ChangeNickname, ChangeNicknameRegistration, "mainCgsId")
VORN_GAME_SERVER_REGISTER(ServerUtcTime, ServerUtcTimeRegistratino, "mainCgsId")
VORN_GAME_SERVER_REGISTER(GetMap, GetMapRegistration, "worldCgsId")

#define VORN_PLAIN_REGISTRATION_DESCRIBE(Registration_)                                            \
    FERROX_DESCRIBE(Registration_) {                                                               \
        builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());                                 \
        builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());                  \
    }
VORN_PLAIN_REGISTRATION_DESCRIBE(ABTestingResolveRegistration)
VORN_PLAIN_REGISTRATION_DESCRIBE(IAPValidateRegistration)
VORN_PLAIN_REGISTRATION_DESCRIBE(VornOnAuthenticateRegistration)

void ABTestingResolveRegistration::Register(DI::Container* container) {
    // Registers a factory, not a command. The inner lambda runs on each Invoke and resolves its
    // services from the container at that time, so nothing has to be resolvable yet when Register
    // runs, apart from what the container itself needs.
    container
        ->Register<ABTestingResolve::Factory>([](ferrox::Ref<DI::Container> c) {
            return ABTestingResolve::Factory::Bind(c, [](DI::Container* from,
                                                         ferrox::Ref<TextMapHandler> onResponse,
                                                         ferrox::Ref<CGSReplyHandler> onError) {
                // The event comes from a factory of its own, invoked once for each command made.
                ferrox::Ref<System::Object> event =
                    from->Resolve<Services::ABTestingEventFactory>()->Invoke();
                // A string is registered under a name here, since the type alone wouldn't tell the
                // main server's id from another string.
                ferrox::StringRef cgsId =
                    from->Resolve<System::String>(ferrox::NewString("mainCgsId"));
                ferrox::Ref<System::Object> port = from->Resolve<ClientKit::VornOn::IVornOnPort>();
                auto version = from->Resolve<ClientKit::VornOn::ClientVersion>();
                ferrox::Ref<System::Object> timer = from->Resolve<ClientKit::Common::ITimer>();
                ferrox::Ref<System::Object> serializer =
                    from->Resolve<ClientKit::Common::ISerializer>();
                ferrox::Ref<System::Object> issues =
                    from->Resolve<ClientKit::Issues::IIssueDispatcher>();
                auto issueFactory = from->Resolve<ClientKit::Issues::IssueFactory>();
                // The settings go through TryResolve, unlike the other services, and OnReply skips
                // them when they are null.
                return ABTestingResolve::New(
                    std::move(cgsId), std::move(port), std::move(version), std::move(timer),
                    std::move(serializer), std::move(issues), std::move(issueFactory),
                    std::move(onResponse), std::move(onError), std::move(event),
                    from->TryResolve<Services::ISettings>());
            });
        })
        ->Scoped(DI::Scope::Hierarchy);
}

void IAPValidateRegistration::Register(DI::Container* container) {
    container
        ->Register<IAPValidate::Factory>([](ferrox::Ref<DI::Container> c) {
            // The factory's parameters after the container are the caller's: the purchase data,
            // then the handler for acceptance, then the one for failure. New takes them in the
            // same order.
            return IAPValidate::Factory::Bind(c, [](DI::Container* from,
                                                    ferrox::Ref<IAPValidateRequestParameters> args,
                                                    ferrox::Ref<CGSReplyHandler> onResponse,
                                                    ferrox::Ref<CGSReplyHandler> onError) {
                ferrox::StringRef cgsId =
                    from->Resolve<System::String>(ferrox::NewString("mainCgsId"));
                ferrox::Ref<System::Object> port = from->Resolve<ClientKit::VornOn::IVornOnPort>();
                auto version = from->Resolve<ClientKit::VornOn::ClientVersion>();
                ferrox::Ref<System::Object> timer = from->Resolve<ClientKit::Common::ITimer>();
                ferrox::Ref<System::Object> serializer =
                    from->Resolve<ClientKit::Common::ISerializer>();
                ferrox::Ref<System::Object> issues =
                    from->Resolve<ClientKit::Issues::IIssueDispatcher>();
                return IAPValidate::New(std::move(cgsId), std::move(port), std::move(version),
                                        std::move(timer), std::move(serializer), std::move(issues),
                                        from->Resolve<ClientKit::Issues::IssueFactory>(),
                                        std::move(args), std::move(onResponse), std::move(onError));
            });
        })
        ->Scoped(DI::Scope::Hierarchy);
}

void VornOnAuthenticateRegistration::Register(DI::Container* container) {
    container
        ->Register<VornOnAuthenticate::Factory>([](ferrox::Ref<DI::Container> c) {
            // Bound to the container like the command factories, but it needs just the timer and
            // the port: the operation builds no request, so no server id, version or serializer is
            // resolved.
            return VornOnAuthenticate::Factory::Bind(
                c, [](DI::Container* from, ferrox::Ref<AuthenticatedCallback> onAuthenticated) {
                    ferrox::Ref<System::Object> timer = from->Resolve<ClientKit::Common::ITimer>();
                    ferrox::Ref<System::Object> port =
                        from->Resolve<ClientKit::VornOn::IVornOnPort>();
                    return VornOnAuthenticate::New(std::move(timer), std::move(port),
                                                   std::move(onAuthenticated));
                });
        })
        ->Scoped(DI::Scope::Hierarchy);
}

// This and the request and response descriptions below share one pattern: the fields come from the
// header's list, and the class is flagged serializable. A new payload class needs both, plus its
// line in RegisterGameServerCommandClasses.
FERROX_DESCRIBE(ChangeNicknameRequestParameters) {
    VORN_PLAY_CHANGENICKNAMEREQUESTPARAMETERS_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(ChangeNicknameRequest) {
    VORN_PLAY_CHANGENICKNAMEREQUEST_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(ChangeNicknameResponse) {
    VORN_PLAY_CHANGENICKNAMERESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
// No field list, because the class has no fields; the flag is still set as for the other payload
// classes.
FERROX_DESCRIBE(ServerUtcTimeRequestParameters) {
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(ServerUtcTimeRequest) {
    VORN_PLAY_SERVERUTCTIMEREQUEST_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(ServerUtcTimeResponse) {
    VORN_PLAY_SERVERUTCTIMERESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(GetMapRequestParameters) {
    VORN_PLAY_GETMAPREQUESTPARAMETERS_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(GetMapRequest) {
    VORN_PLAY_GETMAPREQUEST_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(GetMapResponse) {
    VORN_PLAY_GETMAPRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(ABTestingResolveRequestParameters) {
    VORN_PLAY_ABTESTINGRESOLVEREQUESTPARAMETERS_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(ABTestingResolveRequest) {
    VORN_PLAY_ABTESTINGRESOLVEREQUEST_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(IAPValidateRequestParameters) {
    VORN_PLAY_IAPVALIDATEREQUESTPARAMETERS_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(IAPValidateRequest) {
    VORN_PLAY_IAPVALIDATEREQUEST_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}

// Registers the types group by group, with a command's parameters and request ahead of the command
// that uses them. A new class has to be added by hand.
void RegisterGameServerCommandClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Play.Commands";
    const ferrox::Class& code = ferrox::RegisterEnum<ChangeNicknameResponseCode>(image, ns);
    // Names and numbers repeat the C++ enum and must be kept equal to it; the compiler doesn't
    // compare them.
    ferrox::corlib::SetEnumConstants(
        &code, {{"OK", 0}, {"PLAYER_ALREADY_EXISTS", 1}, {"INVALID_NICKNAME", 2}});
    // The runtime namespace here is longer than the C++ namespace Services in which the interface
    // is declared, and it differs from that of ISettings.
    ferrox::RegisterInterface<Services::IABTestingEvent>(image,
                                                         "Vorn.Tarnwick.Services.Analytics.DLC");
    ferrox::RegisterInterface<Services::ISettings>(image, "Vorn.Tarnwick.Services");
    ferrox::RegisterClass<ChangeNicknameRequestParameters>(image, ns);
    ferrox::RegisterClass<ChangeNicknameRequest>(image, ns);
    ferrox::RegisterClass<ChangeNicknameResponse>(image, ns);
    ferrox::RegisterClass<ChangeNickname>(image, ns);
    ferrox::RegisterClass<ServerUtcTimeRequestParameters>(image, ns);
    ferrox::RegisterClass<ServerUtcTimeRequest>(image, ns);
    ferrox::RegisterClass<ServerUtcTimeResponse>(image, ns);
    ferrox::RegisterClass<ServerUtcTime>(image, ns);
    ferrox::RegisterClass<GetMapRequestParameters>(image, ns);
    ferrox::RegisterClass<GetMapRequest>(image, ns);
    ferrox::RegisterClass<GetMapResponse>(image, ns);
    ferrox::RegisterClass<GetMap>(image, ns);
    ferrox::RegisterClass<ABTestingResolveRequestParameters>(image, ns);
    ferrox::RegisterClass<ABTestingResolveRequest>(image, ns);
    ferrox::RegisterClass<ABTestingResolve>(image, ns);
    ferrox::RegisterClass<IAPValidateRequestParameters>(image, ns);
    ferrox::RegisterClass<IAPValidateRequest>(image, ns);
    ferrox::RegisterClass<IAPValidate>(image, ns);
    ferrox::RegisterClass<VornOnAuthenticate>(image, ns);
    ferrox::RegisterClass<ChangeNicknameRegistration>(image, ns);
    ferrox::RegisterClass<ServerUtcTimeRegistratino>(image, ns);
    ferrox::RegisterClass<GetMapRegistration>(image, ns);
    ferrox::RegisterClass<ABTestingResolveRegistration>(image, ns);
    ferrox::RegisterClass<IAPValidateRegistration>(image, ns);
    ferrox::RegisterClass<VornOnAuthenticateRegistration>(image, ns);
#ifdef TARNWICK_CHEATS
    // Under the same switch as the cheat services below, so classes and registrations come and go
    // together.
    RegisterCheatRequestClasses(image);
#endif
}

// Fills the container by calling each registration directly. A registration class added to the
// header also needs its line here.
void RegisterGameServerCommandServices(DI::Container* container) {
    ferrox::New<ChangeNicknameRegistration>()->Register(container);
    ferrox::New<ServerUtcTimeRegistratino>()->Register(container);
    ferrox::New<GetMapRegistration>()->Register(container);
    // The registration object is dropped after this statement. That works because Register hands
    // over lambdas without captures, so no factory refers back to it.
    ferrox::New<ABTestingResolveRegistration>()->Register(container);
    ferrox::New<IAPValidateRegistration>()->Register(container);
    ferrox::New<VornOnAuthenticateRegistration>()->Register(container);
#ifdef TARNWICK_CHEATS
    RegisterCheatRequestServices(container);
#endif
}

} // namespace Vorn::Tarnwick::Game::Play::Commands
