/*
 * Passes each call to the kit now in the slot and remembers which kit last finished its
 * initialisation.
 */
#include "Platform/Facebook/FB.h"

#include <algorithm>

namespace Vorn::Social {

ONDRA_DEFINE_SERVICE_SLOT(FacebookKitSlot, FacebookKit, NullFacebookKit)

namespace {
// The kit whose initialisation completed: a kit installed later starts uninitialised.
FacebookKit* g_initializedKit = nullptr;
} // namespace

void FB::Init(std::function<void()> onInitComplete) {
    FacebookKit* kit = &FacebookKitSlot().Get();
    // The kit is captured, so a late completion marks the kit that was started, not one installed
    // since. The mark comes before the callback, which can then already see get_IsInitialized
    // answer true.
    kit->Init([kit, done = std::move(onInitComplete)] {
        g_initializedKit = kit;
        if (done)
            done();
    });
}

bool FB::get_IsInitialized() {
    return g_initializedKit != nullptr && g_initializedKit == &FacebookKitSlot().Get();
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
