// Vorn.ClientKit.VornOn.VornOnCGSCommand: the backend command that carries one custom-game-
// server exchange (a text payload addressed to a game-server identifier, answered with a text
// payload), with the request and response envelopes and the client version record that every
// request carries. On "CLIENT_RESYNC_REQUIRED" it puts a resynchronisation operation at the head
// of its queue (and is sent again after it); on "INVALID_VERSION" it calls the outdated-client
// callback and dies, so its queue stops.
#pragma once

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/VornOn/VornOnCommand.h"

namespace Vorn::ClientKit::VornOn {

#define VORN_CLIENTVERSION_FIELDS(F)                                                               \
    F(ferrox::StringRef, referenceVersion, ferrox::kFieldPublic)                                   \
    F(ferrox::StringRef, clientDlcVersion, ferrox::kFieldPublic)                                   \
    F(ferrox::StringRef, contentDlcVersion, ferrox::kFieldPublic)

// The versions of the game configuration and of the two content folders the client runs with;
// one shared instance, filled by the start-up service; empty until then.
class ClientVersion final : public System::Object {
    FERROX_CLASS(ClientVersion, System::Object)
public:
    VORN_CLIENTVERSION_FIELDS(FERROX_DECLARE_FIELD)
    ClientVersion() = default;
};

#define VORN_VORNONCGSREQUEST_FIELDS(F)                                                            \
    F(ferrox::StringRef, command, ferrox::kFieldPublic)                                            \
    F(ferrox::StringRef, referenceVersion, ferrox::kFieldPublic)                                   \
    F(ferrox::StringRef, clientDlcVersion, ferrox::kFieldPublic)                                   \
    F(ferrox::StringRef, contentDlcVersion, ferrox::kFieldPublic)

// The envelope every custom-game-server request derives from.
class VornOnCGSRequest : public System::Object {
    FERROX_CLASS(VornOnCGSRequest, System::Object)
public:
    VORN_VORNONCGSREQUEST_FIELDS(FERROX_DECLARE_FIELD)
    VornOnCGSRequest() = default;
    // The port is accepted and not kept; the versions are copied now, so a later change of the
    // record does not alter this request.
    void Ctor(ferrox::Ref<System::Object> vornon, ferrox::StringRef commandName,
              const ClientVersion* version);
};

#define VORN_VORNONCGSRESPONSE_FIELDS(F) F(ferrox::StringRef, result, ferrox::kFieldPublic)

// The plain answer: result "OK".
class VornOnCGSResponse : public System::Object {
    FERROX_CLASS(VornOnCGSResponse, System::Object)
public:
    VORN_VORNONCGSRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    VornOnCGSResponse() = default;
    void Ctor();
    static ferrox::Ref<VornOnCGSResponse> New();
};

// (response payload text).
using CGSResponseHandler = System::Action<ferrox::StringRef>;
// → the resynchronisation operation (an IOperation object).
using ResyncFactory = System::Func<ferrox::Ref<System::Object>>;
using ResyncHandler = System::Action<>;
using InvalidVersionHandler = System::Action<>;

#define VORN_VORNONCGSCOMMAND_FIELDS(F)                                                            \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::ResyncHandler>, _onResync, ferrox::kFieldPrivate)     \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::ResyncFactory>, _resyncFactory,                       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::InvalidVersionHandler>, _onInvalidVersion,            \
      ferrox::kFieldPrivate)

class VornOnCGSCommand : public VornOnCommand {
    FERROX_CLASS(VornOnCGSCommand, VornOnCommand)
public:
    VORN_VORNONCGSCOMMAND_FIELDS(FERROX_DECLARE_FIELD)
    VornOnCGSCommand() = default;

    // A plain command (the custom-game-server command is otherwise abstract in use).
    static ferrox::Ref<VornOnCGSCommand>
    New(ferrox::StringRef cgsId, ferrox::Ref<System::Object> vornonPort,
        ferrox::Ref<System::Object> serializer, ferrox::Ref<System::Object> timer,
        ferrox::Ref<System::Object> issueDispatcher, ferrox::Ref<Issues::IssueFactory> issueFactory,
        ferrox::Ref<ResyncFactory> resyncFactory, ferrox::StringRef requestPayload,
        VornOnCommandFlow flow, ferrox::Ref<CGSResponseHandler> onResponse,
        ferrox::Ref<CommandFailHandler> onFail, ferrox::Ref<ResyncHandler> onResync,
        ferrox::Ref<InvalidVersionHandler> onInvalidVersion);

    bool HandleVornOnError(ferrox::Ref<VornonResponse> response) override;
    ferrox::Ref<VornonResponse>
    EmulateMessageResponse(ferrox::Ref<Vornon::AbstractVornonMessage> request) override;
    // The serializer's text of a new VornOnCGSResponse; the request is not read.
    virtual ferrox::StringRef EmulateCGSAnswer(ferrox::StringRef request);

    // The request operation of one custom-game-server message, not yet sent.
    static ferrox::Ref<Vornon::VornonMessage> MakeMessage(ferrox::StringRef payload,
                                                          ferrox::StringRef cgsId);

protected:
    // ArgumentException "Valid 'onHandleResync' handler should be passed to VornOnCGSCOmmand
    // operation" when onResync is none.
    void Init(ferrox::StringRef cgsId, ferrox::Ref<System::Object> vornonPort,
              ferrox::Ref<System::Object> serializer, ferrox::Ref<System::Object> timer,
              ferrox::Ref<System::Object> issueDispatcher,
              ferrox::Ref<Issues::IssueFactory> issueFactory,
              ferrox::Ref<ResyncFactory> resyncFactory, ferrox::StringRef requestPayload,
              VornOnCommandFlow flow, ferrox::Ref<CGSResponseHandler> onResponse,
              ferrox::Ref<CommandFailHandler> onFail, ferrox::Ref<ResyncHandler> onResync,
              ferrox::Ref<InvalidVersionHandler> onInvalidVersion);
    Common::ISerializer& Serializer();
};

} // namespace Vorn::ClientKit::VornOn
