// Sending a service request: the operation that carries it (its response class and its check
// of required fields come from the message schema) and the facade's sending rules. The typed
// request methods, one per request, are generated into Generated/VornonApi.h.
#pragma once

#include "Vornon/Api/VornonMessage.h"

#include <optional>

namespace Vorn::Vornon {

// The response class that answers a service request class; null for other classes.
const ferrox::Class* ResponseClassOf(const ferrox::Class* requestClass);
// An operation for the request: it is answered by ResponseClassOf and refuses to send (with
// INVALID_PARAMETERS) while a required field is unset (a document read or write sent with a
// callback alone waits DEFAULT_DOCUMENT_TIMEOUT); the logins, the current time, the public key, a
// new session, the nickname change and the custom game server get MakeSessionRequestOperation's.
// System.ArgumentException when the request is null or of none of these.
ferrox::Ref<VornonMessage> MakeRequestOperation(ferrox::Ref<AbstractVornonMessage> request);
// Makes the operation and sends it by the four rules (callback and time-out, time-out only,
// callback only, neither). An error is reported through the client's exception log and
// gives null.
ferrox::Ref<VornonMessage> SendRequest(ferrox::Ref<AbstractVornonMessage> request,
                                       VornonMessage::OnResponse deleg,
                                       std::optional<float> timeoutInSeconds);
// As SendRequest, but an error reaches the caller (the facade's shorter overloads).
ferrox::Ref<VornonMessage> SendRequestUnreported(ferrox::Ref<AbstractVornonMessage> request,
                                                 VornonMessage::OnResponse deleg,
                                                 std::optional<float> timeoutInSeconds);

} // namespace Vorn::Vornon
