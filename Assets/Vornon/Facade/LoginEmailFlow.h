// The e-mail account flow: logs in with an e-mail address and password, registers an e-mail
// account for the current player, or associates one with an additional player, on an open
// connection. On success it records the identity in the facade and the preferences; the stored
// credential goes to the keychain (never to the preferences).
#pragma once

#include "Vornon/Api/VornonMessage.h"
#include "ferrox/runtime/Declare.h"

#include <functional>
#include <string>

namespace Vorn::Vornon {

class LoginEmailFlow final : public System::Object {
    FERROX_CLASS(LoginEmailFlow, System::Object)
public:
    using OnEmailLoginCompleteDelegate = std::function<void(bool)>;
    LoginEmailFlow() = default;

    void LoginEmailPlayer(const std::string& email, const std::string& password,
                          OnEmailLoginCompleteDelegate oEA);
    void RegisterEmailPlayer(const std::string& email, const std::string& password,
                             OnEmailLoginCompleteDelegate oEA);
    void AssociateEmailToAdditionalPlayer(const std::string& email, const std::string& password,
                                          OnEmailLoginCompleteDelegate oEA);

    // The Base64 AES text of "<address>:<password>" (ASCII, '?' for other characters) under
    // the stored-credential key; empty when encryption fails.
    static std::string StoredCredential(const std::string& email, const std::string& password);

    OnEmailLoginCompleteDelegate onEmailLoginComplete;

private:
    struct Handler {
        const char* called;
        const char* failed;
        const char* success;
        const char* prefix;
    };
    // `password` is the one the caller gave: the request holds only its hash, and the stored
    // credential must let a later start log in again with the password itself.
    void Complete(const Handler& handler, VornonMessage& operation, const std::string& email,
                  const std::string& password);
    void TriggerCallersLoginDelegate(bool success);
};

} // namespace Vorn::Vornon
