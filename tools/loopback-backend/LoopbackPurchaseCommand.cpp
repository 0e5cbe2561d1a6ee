// The validation command read off the wire, for LoopbackPurchases (the backend program's part:
// the rules of a grant are tested without the game's serializer and the peer).
#include "LoopbackPurchases.h"

#include "ClientKit/Common/ISerializer.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "ferrox/runtime/Exception.h"

namespace Tarnwick::LoopbackBackend {

namespace {

std::string CommandUtf8(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

} // namespace

// A plain text search for the quoted name, with no parsing: a payload is recognised here even if
// Validate then fails to read it.
bool LoopbackPurchases::IsValidation(const std::string& payload) {
    return payload.find("\"IAPValidate\"") != std::string::npos;
}

std::optional<std::string>
LoopbackPurchases::Validate(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host,
                            Vorn::VornonTests::EdgePeer& peer, System::Object* serializer,
                            const std::string& playerId, const std::string& payload,
                            Validation& validation) {
    using Vorn::Tarnwick::Game::Play::Commands::IAPValidateRequest;
    // Clears what an earlier call left in the caller's object, since an empty reason is tested
    // below.
    validation = {};
    ferrox::Ref<IAPValidateRequest> request;
    auto* codec = dynamic_cast<Vorn::ClientKit::Common::ISerializer*>(serializer);
    try {
        // A missing codec, a null result or an object of another type all leave request null and
        // end in the refusal for missing parameters.
        if (codec)
            request = ferrox::Ref<IAPValidateRequest>(dynamic_cast<IAPValidateRequest*>(
                codec
                    ->DeserializeObject(ferrox::NewString(payload).Get(),
                                        ferrox::ClassOf<IAPValidateRequest>())
                    .Get()));
    } catch (const ferrox::ScriptException& e) {
        // Kept as the final reason: the branch below fills one in only when it is still empty.
        validation.reason = "an unreadable validation: " + ferrox::ExceptionMessage(e.Get());
    }
    // Grant's result replaces the whole validation, so its reason is the one sent to the client.
    if (request && request->parameters)
        validation = Grant(host, playerId,
                           {CommandUtf8(request->parameters->productId),
                            CommandUtf8(request->parameters->transactionId),
                            CommandUtf8(request->parameters->ticket)});
    else if (validation.reason.empty())
        validation.reason = "a validation without its parameters";
    if (validation.accepted)
        return std::string(R"({"result":"OK"})");
    // The failure has to be queued before the empty return, because that return tells the caller
    // there is no reply text of its own to send.
    peer.PushFailureOnce("cgsq", "cgsp", "NOT_VALID", validation.reason);
    return std::nullopt;
}

} // namespace Tarnwick::LoopbackBackend
