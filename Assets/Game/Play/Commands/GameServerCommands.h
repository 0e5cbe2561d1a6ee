// Vorn.Tarnwick.Game.Play.Commands: the commands to the game's custom game server. Each sends its
// request (the command name, the client's three versions and the command's parameters),
// serialized by the container's ISerializer, as the payload of one custom-game-server message,
// and reads the server's text reply back into its response class. Offline they answer with a
// fixed local reply one second after the queue starts them. Also the start-up operation that
// waits for the backend login.
//
// The nested types of a command X (X.Request, X.Request.Parameters, X.Response, X.Factory) are
// written here as XRequest, XRequestParameters, XResponse and X::Factory.
#pragma once

#include "ClientKit/Operations/IOperation.h"
#include "ClientKit/VornOn/VornOnCGSCommand.h"
#include "Foundation/DI/Interfaces.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

namespace ferrox {
// A forward declaration is enough, because the header uses Image just as a reference parameter.
class Image;
}

namespace Vorn::Tarnwick::Game::Play::Commands {

using TextMap = System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::StringRef>;
using TextList = System::Collections::Generic::List<ferrox::StringRef>;
using GameServerFail = System::Action<>;

// The arguments every command on the custom-game-server command base takes before its own.
struct GameServerContext {
    // Selects the server that receives the message. The .cpp names "mainCgsId" for ChangeNickname
    // and ServerUtcTime and "worldCgsId" for GetMap.
    ferrox::StringRef cgsId;
    // Typed as System::Object, like timer, serializer and issueDispatcher, so the compiler won't
    // notice if two of these are swapped. For ABTestingResolve and IAPValidate the argument of
    // this name is the container's IVornOnPort.
    ferrox::Ref<System::Object> vornon;
    ferrox::Ref<ClientKit::VornOn::ClientVersion> version;
    ferrox::Ref<System::Object> timer;
    ferrox::Ref<System::Object> serializer;
    ferrox::Ref<System::Object> issueDispatcher;
    ferrox::Ref<ClientKit::Issues::IssueFactory> issueFactory;
    // Particular to this command base: ABTestingResolve and IAPValidate sit directly on
    // VornOnCommand, and their New takes neither a resync factory nor an onResync handler.
    ferrox::Ref<ClientKit::VornOn::ResyncFactory> resyncFactory;
};

// ---- ChangeNickname ("changeNickname", "chgnn") ----

#define VORN_PLAY_CHANGENICKNAMEREQUESTPARAMETERS_FIELDS(F)                                        \
    F(ferrox::StringRef, nickname, ferrox::kFieldPublic)
// Holds the command's own arguments, apart from the data common to all requests. A further
// argument is added to the field list above and needs no change in the class body.
class ChangeNicknameRequestParameters final : public System::Object {
    FERROX_CLASS(ChangeNicknameRequestParameters, System::Object)
public:
    // Expands the list into members. The .cpp expands the same list with FERROX_RECORD_FIELD,
    // which keeps declaration and runtime description in step; a member written here by hand would
    // be missing from the description.
    VORN_PLAY_CHANGENICKNAMEREQUESTPARAMETERS_FIELDS(FERROX_DECLARE_FIELD)
    ChangeNicknameRequestParameters() = default;
};

// An entry is type, name and flag, in that order. The types are spelled from the global namespace,
// so they mean the same wherever the list is expanded.
#define VORN_PLAY_CHANGENICKNAMEREQUEST_FIELDS(F)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::Commands::ChangeNicknameRequestParameters>,        \
      parameters, ferrox::kFieldPublic)
// Adds parameters to what the common request base holds. The command macro finds this class by
// pasting Request onto the command's name, so renaming it breaks the macro's aliases.
class ChangeNicknameRequest final : public ClientKit::VornOn::VornOnCGSRequest {
    FERROX_CLASS(ChangeNicknameRequest, ClientKit::VornOn::VornOnCGSRequest)
public:
    VORN_PLAY_CHANGENICKNAMEREQUEST_FIELDS(FERROX_DECLARE_FIELD)
    ChangeNicknameRequest() = default;
};

// The values are listed a second time in RegisterGameServerCommandClasses; a code added or
// renumbered here has to be changed there as well.
enum class ChangeNicknameResponseCode : std::int32_t {
    OK = 0,
    PLAYER_ALREADY_EXISTS = 1,
    INVALID_NICKNAME = 2
};
FERROX_ENUM(ChangeNicknameResponseCode);

// The server's answer: its own coded result (the one "result" member of the reply) and the
// names it suggests instead.
#define VORN_PLAY_CHANGENICKNAMERESPONSE_FIELDS(F)                                                 \
    F(::Vorn::Tarnwick::Game::Play::Commands::ChangeNicknameResponseCode, result,                  \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::Commands::TextList>, suggestedNames,               \
      ferrox::kFieldPublic)
// Not derived from VornOnCGSResponse, unlike the other two response classes: result is declared
// here with this command's own enum type. Offline suggestedNames is never filled, so readers must
// allow for a null list.
class ChangeNicknameResponse final : public System::Object {
    FERROX_CLASS(ChangeNicknameResponse, System::Object)
public:
    using Code = ChangeNicknameResponseCode;
    VORN_PLAY_CHANGENICKNAMERESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    ChangeNicknameResponse() = default;
};

// ---- ServerUtcTime ("serverUtcTime", "stime") ----

class ServerUtcTimeRequestParameters final : public System::Object {
    // The command takes no arguments, but the class is still needed: the command macro pastes its
    // name together, and ServerUtcTimeRequest has a member of this type.
    FERROX_CLASS(ServerUtcTimeRequestParameters, System::Object)
public:
    ServerUtcTimeRequestParameters() = default;
};
#define VORN_PLAY_SERVERUTCTIMEREQUEST_FIELDS(F)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::Commands::ServerUtcTimeRequestParameters>,         \
      parameters, ferrox::kFieldPublic)
class ServerUtcTimeRequest final : public ClientKit::VornOn::VornOnCGSRequest {
    FERROX_CLASS(ServerUtcTimeRequest, ClientKit::VornOn::VornOnCGSRequest)
public:
    VORN_PLAY_SERVERUTCTIMEREQUEST_FIELDS(FERROX_DECLARE_FIELD)
    ServerUtcTimeRequest() = default;
};
// A value and not a reference, so a handler can read it without a null check.
#define VORN_PLAY_SERVERUTCTIMERESPONSE_FIELDS(F)                                                  \
    F(System::DateTime, serverTime, ferrox::kFieldPublic)
// Carries the base response's members besides serverTime; the emulated answer calls Ctor() before
// it sets the time.
class ServerUtcTimeResponse final : public ClientKit::VornOn::VornOnCGSResponse {
    FERROX_CLASS(ServerUtcTimeResponse, ClientKit::VornOn::VornOnCGSResponse)
public:
    VORN_PLAY_SERVERUTCTIMERESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    ServerUtcTimeResponse() = default;
};

// ---- GetMap ("getMap", "gtmp", to the world server) ----

#define VORN_PLAY_GETMAPREQUESTPARAMETERS_FIELDS(F)                                                \
    F(ferrox::StringRef, mapID, ferrox::kFieldPublic)
// The id is text. Offline it has no influence: the emulated answer is the same empty map for each
// mapID.
class GetMapRequestParameters final : public System::Object {
    FERROX_CLASS(GetMapRequestParameters, System::Object)
public:
    VORN_PLAY_GETMAPREQUESTPARAMETERS_FIELDS(FERROX_DECLARE_FIELD)
    GetMapRequestParameters() = default;
};
#define VORN_PLAY_GETMAPREQUEST_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::Commands::GetMapRequestParameters>, parameters,    \
      ferrox::kFieldPublic)
class GetMapRequest final : public ClientKit::VornOn::VornOnCGSRequest {
    FERROX_CLASS(GetMapRequest, ClientKit::VornOn::VornOnCGSRequest)
public:
    VORN_PLAY_GETMAPREQUEST_FIELDS(FERROX_DECLARE_FIELD)
    GetMapRequest() = default;
};
// The alias TextMap matters here: a Dictionary written out with its two type arguments contains a
// comma, which the preprocessor would take as the start of another macro argument.
#define VORN_PLAY_GETMAPRESPONSE_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::Commands::TextMap>, data, ferrox::kFieldPublic)
// The map is one member of a response object. ABTestingResolve differs: it reads its whole reply
// as a TextMap, without a class around it.
class GetMapResponse final : public ClientKit::VornOn::VornOnCGSResponse {
    FERROX_CLASS(GetMapResponse, ClientKit::VornOn::VornOnCGSResponse)
public:
    VORN_PLAY_GETMAPRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    GetMapResponse() = default;
};

// The four commands on the custom-game-server command base. Each has commandName and
// commandCode (its Name and Code), its Factory (args, onResponse, onFail) and a registration.
#define VORN_GAME_SERVER_COMMAND(Name_, Flow_)                                                     \
    class Name_ final : public ClientKit::VornOn::VornOnCGSCommand {                               \
        FERROX_CLASS(Name_, ClientKit::VornOn::VornOnCGSCommand)                                   \
    public:                                                                                        \
        using Request = Name_##Request;                                                            \
        using Parameters = Name_##RequestParameters;                                               \
        using Response = Name_##Response;                                                          \
        using ResponseHandler = System::Action<ferrox::Ref<Response>>;                             \
        using Factory = System::Func<ferrox::Ref<Name_>, ferrox::Ref<Parameters>,                  \
                                     ferrox::Ref<ResponseHandler>, ferrox::Ref<GameServerFail>>;   \
        static const char* const commandName;                                                      \
        static const char* const commandCode;                                                      \
        static constexpr ClientKit::VornOn::VornOnCommandFlow kFlow =                              \
            ClientKit::VornOn::VornOnCommandFlow::Flow_;                                           \
        Name_() = default;                                                                         \
        static ferrox::Ref<Name_>                                                                  \
        New(const GameServerContext& context, ferrox::Ref<Parameters> args,                        \
            ferrox::Ref<ResponseHandler> onResponse, ferrox::Ref<GameServerFail> onFail,           \
            ferrox::Ref<ClientKit::VornOn::ResyncHandler> onResync,                                \
            ferrox::Ref<ClientKit::VornOn::InvalidVersionHandler> onInvalidVersion);               \
        ferrox::StringRef CommandName() override { return ferrox::NewString(commandName); }        \
        ferrox::StringRef CommandCode() override { return ferrox::NewString(commandCode); }        \
        ferrox::StringRef EmulateCGSAnswer(ferrox::StringRef request) override;                    \
        /* The reply's payload text read as the response, handed to onResponse. */                 \
        void HandleReply(ferrox::StringRef payload);                                               \
        ferrox::Ref<ResponseHandler> _onResponse;                                                  \
    };

// The macro pastes names, so ChangeNickname needs ChangeNicknameRequest,
// ChangeNicknameRequestParameters and ChangeNicknameResponse declared above this line. It declares
// the class; the name and code are defined in the .cpp, and EmulateCGSAnswer is written there by
// hand for each command. These three use the flow Question, while ABTestingResolve and IAPValidate
// pass Directive to Init.
VORN_GAME_SERVER_COMMAND(ChangeNickname, Question)
VORN_GAME_SERVER_COMMAND(ServerUtcTime, Question)
VORN_GAME_SERVER_COMMAND(GetMap, Question)

// ---- ABTestingResolve ("ABTestingResolve", "abt") ----

#define VORN_PLAY_ABTESTINGRESOLVEREQUESTPARAMETERS_FIELDS(F)                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::Commands::TextList>, parameters,                   \
      ferrox::kFieldPublic)
class ABTestingResolveRequestParameters final : public System::Object {
    FERROX_CLASS(ABTestingResolveRequestParameters, System::Object)
public:
    // The name occurs on two levels: the request's parameters object holds a list that is also
    // called parameters. ABTestingResolve::New fills neither with values but creates both, so
    // nothing on the way to the list is null.
    VORN_PLAY_ABTESTINGRESOLVEREQUESTPARAMETERS_FIELDS(FERROX_DECLARE_FIELD)
    ABTestingResolveRequestParameters() = default;
};
#define VORN_PLAY_ABTESTINGRESOLVEREQUEST_FIELDS(F)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::Commands::ABTestingResolveRequestParameters>,      \
      parameters, ferrox::kFieldPublic)
// Has no response class as a partner, because the reply is read directly as a TextMap; the command
// therefore has aliases for Request and Parameters but none for Response.
class ABTestingResolveRequest final : public ClientKit::VornOn::VornOnCGSRequest {
    FERROX_CLASS(ABTestingResolveRequest, ClientKit::VornOn::VornOnCGSRequest)
public:
    VORN_PLAY_ABTESTINGRESOLVEREQUEST_FIELDS(FERROX_DECLARE_FIELD)
    ABTestingResolveRequest() = default;
};

using CGSReplyHandler = System::Action<ferrox::Ref<Vornon::CustomGameServerMessageResponse>>;
using TextMapHandler = System::Action<ferrox::Ref<TextMap>>;

// The handlers, the event and the settings may be null, and OnReply and OnError test each before
// use. _serializer is used without a test, so New must be given one.
#define VORN_PLAY_ABTESTINGRESOLVE_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::Commands::TextMapHandler>, _onResponse,            \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::Commands::CGSReplyHandler>, _onError,              \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _abTestingEvent, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Object>, _settings, ferrox::kFieldPrivate)

// Asks the main server for the player's A/B-test variant: the reply is a map from text to text
// whose "VariantId" goes to the analytics event and the settings' abTesting value.
class ABTestingResolve final : public ClientKit::VornOn::VornOnCommand {
    FERROX_CLASS(ABTestingResolve, ClientKit::VornOn::VornOnCommand)
public:
    VORN_PLAY_ABTESTINGRESOLVE_FIELDS(FERROX_DECLARE_FIELD)
    using Request = ABTestingResolveRequest;
    using Parameters = ABTestingResolveRequestParameters;
    // Goes into the request as the first argument of MakeRequest, so changing it changes the text
    // that is sent.
    static const char* const commandName;
    // Not part of the request that New builds; it is handed out through CommandCode().
    static const char* const commandCode;
    using Factory = System::Func<ferrox::Ref<ABTestingResolve>, ferrox::Ref<TextMapHandler>,
                                 ferrox::Ref<CGSReplyHandler>>;
    // Leaves the fields empty and doesn't call Init. Commands are made with New, which does both.
    ABTestingResolve() = default;
    // abTestingEvent: an IABTestingEvent; settings: an ISettings.
    static ferrox::Ref<ABTestingResolve>
    New(ferrox::StringRef cgsId, ferrox::Ref<System::Object> vornon,
        ferrox::Ref<ClientKit::VornOn::ClientVersion> version, ferrox::Ref<System::Object> timer,
        ferrox::Ref<System::Object> serializer, ferrox::Ref<System::Object> issueDispatcher,
        ferrox::Ref<ClientKit::Issues::IssueFactory> issueFactory,
        ferrox::Ref<TextMapHandler> onResponse, ferrox::Ref<CGSReplyHandler> onError,
        ferrox::Ref<System::Object> abTestingEvent, ferrox::Ref<System::Object> settings);
    // Makes a new runtime string on each call, so results have to be compared by content and not
    // by reference.
    ferrox::StringRef CommandName() override { return ferrox::NewString(commandName); }
    ferrox::StringRef CommandCode() override { return ferrox::NewString(commandCode); }
    // Overrides the step that makes the complete reply object. Commands from
    // VORN_GAME_SERVER_COMMAND override EmulateCGSAnswer instead and supply the text alone.
    ferrox::Ref<ClientKit::VornOn::VornonResponse>
    EmulateMessageResponse(ferrox::Ref<Vornon::AbstractVornonMessage> request) override;
    // An ordinary method here and not an override as in the macro's commands;
    // EmulateMessageResponse calls it to get the payload text.
    ferrox::StringRef EmulateCGSAnswer(ferrox::StringRef request);
    // The response handler given to Init. onResponse is called even if the variant couldn't be
    // read, with a null map if the reply held none, so its being called doesn't mean that a
    // variant was found.
    void OnReply(ferrox::Ref<ClientKit::VornOn::VornonResponse> reply);
    // The error handler given to Init. It reports to the event and to onError and leaves
    // onResponse alone.
    bool OnError(ferrox::Ref<ClientKit::VornOn::VornonResponse> reply);
};

// ---- IAPValidate ("IAPValidate", "iapv") ----

#define VORN_PLAY_IAPVALIDATEREQUESTPARAMETERS_FIELDS(F)                                           \
    F(ferrox::StringRef, ticket, ferrox::kFieldPublic)                                             \
    F(ferrox::StringRef, transactionId, ferrox::kFieldPublic)                                      \
    F(ferrox::StringRef, productId, ferrox::kFieldPublic)                                          \
    F(std::int32_t, quantity, ferrox::kFieldPublic)
// Filled by the caller before the factory is invoked: New serializes the object immediately, so
// values set later aren't sent.
class IAPValidateRequestParameters final : public System::Object {
    FERROX_CLASS(IAPValidateRequestParameters, System::Object)
public:
    VORN_PLAY_IAPVALIDATEREQUESTPARAMETERS_FIELDS(FERROX_DECLARE_FIELD)
    IAPValidateRequestParameters() = default;
};
#define VORN_PLAY_IAPVALIDATEREQUEST_FIELDS(F)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::Commands::IAPValidateRequestParameters>,           \
      parameters, ferrox::kFieldPublic)
// There is no response class for this command. The handlers receive the raw server reply, and
// whatever its payload says is left for them to read.
class IAPValidateRequest final : public ClientKit::VornOn::VornOnCGSRequest {
    FERROX_CLASS(IAPValidateRequest, ClientKit::VornOn::VornOnCGSRequest)
public:
    VORN_PLAY_IAPVALIDATEREQUEST_FIELDS(FERROX_DECLARE_FIELD)
    IAPValidateRequest() = default;
};

// Both handlers have the same type and may be null; a missing one is skipped. Which of the two is
// called carries the verdict.
#define VORN_PLAY_IAPVALIDATE_FIELDS(F)                                                            \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::Commands::CGSReplyHandler>, _onResponse,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::Commands::CGSReplyHandler>, _onError,              \
      ferrox::kFieldPrivate)

// Has the main server validate a store purchase's receipt. A failed reply goes to onError and
// ends the command without an issue. Offline emulation accepts the purchase: the command answers
// with an empty success reply that reaches onResponse.
class IAPValidate final : public ClientKit::VornOn::VornOnCommand {
    FERROX_CLASS(IAPValidate, ClientKit::VornOn::VornOnCommand)
public:
    VORN_PLAY_IAPVALIDATE_FIELDS(FERROX_DECLARE_FIELD)
    using Request = IAPValidateRequest;
    using Parameters = IAPValidateRequestParameters;
    // Passed to MakeRequest in New, whereas commandCode below is just returned by CommandCode().
    static const char* const commandName;
    static const char* const commandCode;
    using Factory =
        System::Func<ferrox::Ref<IAPValidate>, ferrox::Ref<IAPValidateRequestParameters>,
                     ferrox::Ref<CGSReplyHandler>, ferrox::Ref<CGSReplyHandler>>;
    IAPValidate() = default;
    // onResponse comes before onError. As their types are equal, swapping them compiles and would
    // make a rejected purchase look accepted. args is read during the call and not stored.
    static ferrox::Ref<IAPValidate>
    New(ferrox::StringRef cgsId, ferrox::Ref<System::Object> vornon,
        ferrox::Ref<ClientKit::VornOn::ClientVersion> version, ferrox::Ref<System::Object> timer,
        ferrox::Ref<System::Object> serializer, ferrox::Ref<System::Object> issueDispatcher,
        ferrox::Ref<ClientKit::Issues::IssueFactory> issueFactory,
        ferrox::Ref<IAPValidateRequestParameters> args, ferrox::Ref<CGSReplyHandler> onResponse,
        ferrox::Ref<CGSReplyHandler> onError);
    ferrox::StringRef CommandName() override { return ferrox::NewString(commandName); }
    ferrox::StringRef CommandCode() override { return ferrox::NewString(commandCode); }
    // Always gives the same kind of success reply; the request isn't looked at, so product and
    // quantity make no difference offline.
    ferrox::Ref<ClientKit::VornOn::VornonResponse>
    EmulateMessageResponse(ferrox::Ref<Vornon::AbstractVornonMessage> request) override;
    // Calls at most one handler per reply: onResponse for a custom-game-server reply with status
    // SUCCESS, onError for the rest. onError gets null if the reply is of another type.
    void OnReply(ferrox::Ref<ClientKit::VornOn::VornonResponse> reply);
    // Takes the same onError as a failed status in OnReply and returns true, where
    // ABTestingResolve returns false.
    bool OnError(ferrox::Ref<ClientKit::VornOn::VornonResponse> reply);
};

// ---- VornOnAuthenticate: waits for the backend login ----

using AuthenticatedCallback = System::Action<>;

// _operation is the running wait and is empty before Execute and after Terminate. _started has a
// meaning once Execute has run. _queue is a weak reference, so the operation doesn't keep its
// queue alive.
#define VORN_VORNONAUTHENTICATE_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<System::Object>, _vornOnPort, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::Commands::AuthenticatedCallback>,                  \
      _onAuthenticated, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, _operation, ferrox::kFieldPrivate)         \
    F(::Vorn::ClientKit::Operations::OperationStatus, _status, ferrox::kFieldPrivate)              \
    F(System::DateTime, _started, ferrox::kFieldPrivate)                                           \
    F(ferrox::WeakRef<System::Object>, _queue, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::StatusChangedHandler>, OnStatusChanged,           \
      ferrox::kFieldPublic)

// An operation in its own right and not a command: it builds no message and has no offline answer.
// New leaves it Pending, Execute makes it Executing, and either Finish or Terminate makes it
// Finalized. Of these two, Finish alone calls the callback, so the callback means that the port
// reported a login.
class VornOnAuthenticate final : public System::Object, public ClientKit::Operations::IOperation {
    FERROX_CLASS(VornOnAuthenticate, System::Object)
public:
    VORN_VORNONAUTHENTICATE_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr std::int32_t AVERAGE_TIME_SEC = 5;
    using Factory =
        System::Func<ferrox::Ref<VornOnAuthenticate>, ferrox::Ref<AuthenticatedCallback>>;
    VornOnAuthenticate() = default;
    // timer: the ITimer; vornOnPort: the IVornOnPort.
    static ferrox::Ref<VornOnAuthenticate> New(ferrox::Ref<System::Object> timer,
                                               ferrox::Ref<System::Object> vornOnPort,
                                               ferrox::Ref<AuthenticatedCallback> onAuthenticated);

    // All handlers share the one OnStatusChanged field, into which each new one is combined.
    void
    add_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler> value) override;
    void
    remove_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler> value) override;
    // Restarts the time that Progress measures and builds a new sequence on each call, so it is
    // meant to run once per operation.
    void Execute() override;
    // Stops the wait, finalizes and calls onTerminated (when given) with the operation.
    void Terminate(ferrox::Ref<ClientKit::Operations::TerminatedHandler> onTerminated) override;
    // Stores the queue weakly: if the queue holds its operations, a strong reference back would
    // keep both alive.
    void Assign(ferrox::Ref<System::Object> queue) override { _queue = queue; }
    // The state to rely on for the end of the wait, since Progress is an estimate that can reach 1
    // earlier.
    ClientKit::Operations::OperationStatus Status() override { return _status; }
    ferrox::StringRef Name() override { return ferrox::NewString("VornOnAuthenticate"); }
    ferrox::StringRef Code() override { return ferrox::NewString("AUTH"); }
    // Locks the weak reference for the caller. The result is null if no queue was assigned or if
    // it is already gone, so it has to be checked.
    ferrox::Ref<System::Object> Queue() override { return _queue.Lock(); }
    // There is no amount of data to report; Progress goes by time and doesn't use this value.
    std::int64_t TotalSize() override { return 0; }
    // Between start and end this is elapsed seconds divided by AVERAGE_TIME_SEC: 1 s after Execute
    // gives 0.2, and from 5 s on it stays at 1 while the wait may still continue.
    float Progress() override;
    ferrox::StringRef ProgressLabelLocalized() override {
        return ferrox::NewString("Authenticating");
    }

    // Asked by the trigger as its condition. It changes nothing, so it can be called as often as
    // needed.
    bool PortAuthenticated();
    // The second action of the sequence, run after the trigger has let it through. It takes no
    // part in Terminate, which finalizes the operation by itself.
    void Finish();
};

// The registration classes (default registrators; each registers its command's Factory,
// scope Hierarchy).
#define VORN_GAME_SERVER_REGISTRATION(Name_)                                                       \
    class Name_ final : public System::Object, public ::Vorn::DI::IRegistrator {                   \
        FERROX_CLASS(Name_, System::Object)                                                        \
    public:                                                                                        \
        Name_() = default;                                                                         \
        void Register(::Vorn::DI::Container* container) override;                                  \
    };
// The macro declares the class and its Register. The bodies are in the .cpp: the first three come
// from VORN_GAME_SERVER_REGISTER, which is also given the server id's name, and the last three are
// written out. Declaring a registration here doesn't run it; it also needs its lines in the two
// functions below.
VORN_GAME_SERVER_REGISTRATION(ChangeNicknameRegistration)
VORN_GAME_SERVER_REGISTRATION(ServerUtcTimeRegistratino)
VORN_GAME_SERVER_REGISTRATION(GetMapRegistration)
VORN_GAME_SERVER_REGISTRATION(ABTestingResolveRegistration)
VORN_GAME_SERVER_REGISTRATION(IAPValidateRegistration)
VORN_GAME_SERVER_REGISTRATION(VornOnAuthenticateRegistration)

// Both also take in the cheat command (CheatRequest.h) in builds with TARNWICK_CHEATS.
void RegisterGameServerCommandClasses(ferrox::Image& image);
// Runs every registration of this file on the container.
void RegisterGameServerCommandServices(DI::Container* container);

} // namespace Vorn::Tarnwick::Game::Play::Commands
