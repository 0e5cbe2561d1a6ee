#include "Platform/Facebook/FB.h"

namespace Vorn::Social {

ONDRA_DEFINE_SERVICE_SLOT(FacebookKitSlot, FacebookKit, NullFacebookKit)

void FB::Init(std::function<void()> onInitComplete) {
    FacebookKitSlot().Get().Init(std::move(onInitComplete));
}

std::string FB::get_AppId() {
    return FacebookKitSlot().Get().AppId();
}

bool FB::get_IsLoggedIn() {
    return FacebookKitSlot().Get().IsLoggedIn();
}

void FB::Login(const std::string& scope) {
    FacebookKitSlot().Get().Login(scope);
}

void FB::Logout() {
    FacebookKitSlot().Get().Logout();
}

void FB::ActivateApp() {
    FacebookKitSlot().Get().ActivateApp();
}

} // namespace Vorn::Social
