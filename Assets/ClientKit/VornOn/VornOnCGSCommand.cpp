/*
 * Sends a text payload to a custom game server as a queued command and hands the answer back as
 * text. Init wraps the caller's handlers and a message factory into the forms the base command
 * takes, so sending itself is left to the base. Error answers pass through HandleVornOnError,
 * which deals with resynchronisation and version errors here and leaves the rest to the base. For
 * emulation the class makes up a successful answer from a serialized default response.
 */
#include "ClientKit/VornOn/VornOnCGSCommand.h"

#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "ClientKit/VornOn/VornOnSupport.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <string>

namespace Vorn::ClientKit::VornOn {

using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;

namespace {

// The payload of a custom-game-server answer as text (none when it carries no text).
ferrox::StringRef PayloadText(System::Object* response) {
    // The static_cast does not check the type, so a response that is not null must be a
    // CustomGameServerMessageResponse, as the one built by EmulateMessageResponse is.
    auto* answer = static_cast<Vornon::CustomGameServerMessageResponse*>(response);
    if (!answer || !answer->payload)
        return {};
    if (auto* text = dynamic_cast<System::String*>(answer->payload.Get()))
        return ferrox::StringRef(text);
    return {};
}

} // namespace

FERROX_DESCRIBE(ClientVersion){VORN_CLIENTVERSION_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(VornOnCGSRequest) {
    VORN_VORNONCGSREQUEST_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}

// The first argument is ignored. With a null version only the command is set and the three version
// fields keep the values they had.
void VornOnCGSRequest::Ctor(ferrox::Ref<System::Object>, ferrox::StringRef commandName,
                            const ClientVersion* version) {
    command = std::move(commandName);
    if (version) {
        referenceVersion = version->referenceVersion;
        clientDlcVersion = version->clientDlcVersion;
        contentDlcVersion = version->contentDlcVersion;
    }
}

FERROX_DESCRIBE(VornOnCGSResponse) {
    VORN_VORNONCGSRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
    builder.Constructor<&VornOnCGSResponse::Ctor>();
}

void VornOnCGSResponse::Ctor() {
    result = ferrox::NewString("OK");
}

ferrox::Ref<VornOnCGSResponse> VornOnCGSResponse::New() {
    ferrox::Ref<VornOnCGSResponse> response = ferrox::New<VornOnCGSResponse>();
    // Sets the "OK" result that an emulated answer carries once it is serialized.
    response->Ctor();
    return response;
}

FERROX_DESCRIBE(VornOnCGSCommand){VORN_VORNONCGSCOMMAND_FIELDS(FERROX_RECORD_FIELD)}

// The payload travels as a plain object reference, which is why PayloadText and
// EmulateMessageResponse have to cast it back to a string.
ferrox::Ref<Vornon::VornonMessage> VornOnCGSCommand::MakeMessage(ferrox::StringRef payload,
                                                                 ferrox::StringRef cgsId) {
    return Vornon::CustomGameServerMessageMessage::New(ferrox::ObjectRef(payload.Get()),
                                                       std::move(cgsId));
}

ferrox::Ref<VornOnCGSCommand>
VornOnCGSCommand::New(ferrox::StringRef cgsId, ferrox::Ref<System::Object> vornonPort,
                      ferrox::Ref<System::Object> serializer, ferrox::Ref<System::Object> timer,
                      ferrox::Ref<System::Object> issueDispatcher,
                      ferrox::Ref<Issues::IssueFactory> issueFactory,
                      ferrox::Ref<ResyncFactory> resyncFactory, ferrox::StringRef requestPayload,
                      VornOnCommandFlow flow, ferrox::Ref<CGSResponseHandler> onResponse,
                      ferrox::Ref<CommandFailHandler> onFail, ferrox::Ref<ResyncHandler> onResync,
                      ferrox::Ref<InvalidVersionHandler> onInvalidVersion) {
    ferrox::Ref<VornOnCGSCommand> command = ferrox::New<VornOnCGSCommand>();
    command->Init(std::move(cgsId), std::move(vornonPort), std::move(serializer), std::move(timer),
                  std::move(issueDispatcher), std::move(issueFactory), std::move(resyncFactory),
                  std::move(requestPayload), flow, std::move(onResponse), std::move(onFail),
                  std::move(onResync), std::move(onInvalidVersion));
    return command;
}

void VornOnCGSCommand::Init(
    ferrox::StringRef cgsId, ferrox::Ref<System::Object> vornonPort,
    ferrox::Ref<System::Object> serializer, ferrox::Ref<System::Object> timer,
    ferrox::Ref<System::Object> issueDispatcher, ferrox::Ref<Issues::IssueFactory> issueFactory,
    ferrox::Ref<ResyncFactory> resyncFactory, ferrox::StringRef requestPayload,
    VornOnCommandFlow flow, ferrox::Ref<CGSResponseHandler> onResponse,
    ferrox::Ref<CommandFailHandler> onFail, ferrox::Ref<ResyncHandler> onResync,
    ferrox::Ref<InvalidVersionHandler> onInvalidVersion) {
    // Every send and resend makes a fresh request operation with the same payload and server.
    ferrox::Ref<VornonMessageFactory> factory =
        VornonMessageFactory::Bind(Capture(requestPayload, cgsId), [](Closure* c) {
            // The indexes follow the order given to Capture: 0 is the payload, 1 the server id.
            // Both are strings, so a swap would compile and send each in the other's place.
            return MakeMessage(ferrox::StringRef(c->Get<System::String>(0)),
                               ferrox::StringRef(c->Get<System::String>(1)));
        });
    // Stays null when the caller wants no response. Otherwise the bound handler gets only the
    // text, which is empty when the answer holds no payload or one that is not a string.
    ferrox::Ref<CommandResponseHandler> success;
    if (onResponse) {
        success = CommandResponseHandler::Bind(
            onResponse, [](CGSResponseHandler* handler, ferrox::Ref<VornonResponse> response) {
                handler->Invoke(PayloadText(response.Get()));
            });
    }
    ferrox::Ref<CommandFailHandler> fail;
    if (onFail)
        fail = CommandFailHandler::Bind(onFail, [](CommandFailHandler* f) { f->Invoke(); });
    VornOnCommand::Init(std::move(vornonPort), std::move(timer), std::move(issueDispatcher),
                        std::move(issueFactory), flow, std::move(factory), std::move(success),
                        std::move(fail));
    _serializer = std::move(serializer);
    // The resync handler is the one callback that is required; onResponse, onFail and
    // onInvalidVersion may be null. The exception leaves New before it returns, so the caller gets
    // no command without this handler.
    if (!onResync)
        ferrox::Throw<System::ArgumentException>(
            "Valid 'onHandleResync' handler should be passed to VornOnCGSCOmmand operation");
    _onResync = std::move(onResync);
    _resyncFactory = std::move(resyncFactory);
    _onInvalidVersion = std::move(onInvalidVersion);
}

// The type is tested at each use and not in Init, so a command with a missing or unsuitable
// serializer can be built and throws only when something is serialized, as in EmulateCGSAnswer.
Common::ISerializer& VornOnCGSCommand::Serializer() {
    auto* serializer = dynamic_cast<Common::ISerializer*>(_serializer.Get());
    if (!serializer)
        ferrox::Throw<System::NullReferenceException>("The command has no serializer");
    return *serializer;
}

// Returns true when the error has been dealt with here. The resync text is tested first, so a
// description holding both texts leads to a resync and the version handler is not called. A null
// response gives a null description.
bool VornOnCGSCommand::HandleVornOnError(ferrox::Ref<VornonResponse> response) {
    const ferrox::Ref<System::String> description = response ? response->description : nullptr;
    if (Support::Holds(description, "CLIENT_RESYNC_REQUIRED")) {
        // Checked before the factory is invoked, so no resync operation is made when there is no
        // queue to take it.
        ferrox::Ref<System::Object> queue = Queue();
        if (!queue)
            ferrox::corlib::ThrowInvalidOperation(
                "A command that is asked to resynchronise must sit in a queue");
        ferrox::Ref<System::Object> resync = _resyncFactory->Invoke();
        // Insert puts the resync at the head, where Enqueue would leave it behind everything
        // listed. A queue of this command and B becomes resync, this command, B, and since only
        // the head is started, the others wait for the resync to finish.
        Operations::AsQueue(queue.Get()).Insert(std::move(resync));
        return true;
    }
    if (Support::Holds(description, "INVALID_VERSION")) {
        if (ferrox::Ref<InvalidVersionHandler> handler = _onInvalidVersion)
            handler->Invoke();
        // Also true without a handler: the version error then ends here and the base does not see
        // it.
        return true;
    }
    return VornOnCommand::HandleVornOnError(std::move(response));
}

// A request of another type, or one whose payload is not a string, is treated as having an empty
// payload. The status is SUCCESS in every case, so an emulated command does not reach the error
// texts above by this path.
ferrox::Ref<VornonResponse>
VornOnCGSCommand::EmulateMessageResponse(ferrox::Ref<Vornon::AbstractVornonMessage> request) {
    ferrox::StringRef payload;
    if (auto* cgs = dynamic_cast<Vornon::CustomGameServerMessageRequest*>(request.Get()))
        if (auto* text = dynamic_cast<System::String*>(cgs->payload.Get()))
            payload = ferrox::StringRef(text);
    auto response = ferrox::New<Vornon::CustomGameServerMessageResponse>();
    response->status = Vornon::VornonResponseStatus::SUCCESS;
    response->payload = ferrox::ObjectRef(EmulateCGSAnswer(payload).Get());
    return ferrox::Ref<VornonResponse>(response.Get());
}

// Ignores the request text, so each request gets the same default response. It needs a valid
// serializer, otherwise Serializer throws.
ferrox::StringRef VornOnCGSCommand::EmulateCGSAnswer(ferrox::StringRef) {
    return Serializer().Serialize(VornOnCGSResponse::New());
}

} // namespace Vorn::ClientKit::VornOn
