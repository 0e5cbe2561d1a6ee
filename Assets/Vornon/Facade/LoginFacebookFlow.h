// The social-network account flow: signs the player in through the host's FacebookWrapper when
// needed, records the social identity, connects through the facade, and sends the login,
// registration or association request with the social credentials. The game initialises the
// facade without a wrapper; the flow then reports failure.
#pragma once

#include "Vornon/Api/VornonMessage.h"
#include "Vornon/Facade/Vornon.h"
#include "ferrox/runtime/Declare.h"

#include <functional>
#include <string>

namespace Vorn::Vornon {

class LoginFacebookFlow final : public System::Object {
    FERROX_CLASS(LoginFacebookFlow, System::Object)
public:
    using OnFacebookLoginCompleteDelegate = std::function<void(bool)>;
    LoginFacebookFlow() = default;
    static ferrox::Ref<LoginFacebookFlow> New(FacebookWrapper* wrapper);

    void LoginFacebookPlayer(OnFacebookLoginCompleteDelegate oFA);
    void RegisterFacebookPlayer(OnFacebookLoginCompleteDelegate oFA);
    void AssociateFacebookToAdditionalPlayer(OnFacebookLoginCompleteDelegate oFA);
    std::string GetFacebookName();
    bool FacebookLogout();
    void OnFacebookLoggedIn(bool success);

    OnFacebookLoginCompleteDelegate onFacebookLoginComplete;
    bool registering = false;
    bool associating = false;
    FacebookWrapper* facebook = nullptr;

private:
    enum class Request { Authenticate, Register, Associate };
    void Start(Request request, OnFacebookLoginCompleteDelegate oFA);
    void IdentityStep(const std::string& opening);
    void ConnectFor(Request request);
    void OnConnected(Request request, bool success);
    void Complete(Request request, VornonMessage& operation);
    void TriggerCallersFBLoginDelegate(bool success);
};

} // namespace Vorn::Vornon
