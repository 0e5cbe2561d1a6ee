/*
 * Keeps two process-wide registrations, the play rules' notification handler and the logger's
 * exceptions filter, and takes the old one off before adding the next, so repeated starts do not
 * stack them. Both records are reached through static pointers and stay allocated for good.
 * Opening the store keeps no state: it calls the purchase service directly or by script method
 * name.
 */
#include "Services/Startup/StartupSubscriptions.h"

#include "ClientKit/Issues/ExceptionsFilter.h"
#include "Foundation/Logging/Logging.h"
#include "Services/Purchases/IAPService.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"

#include <memory>

namespace Vorn::Tarnwick::Services::Startup {

namespace {

// The rules are kept with the handler because it must be removed from the rules it was added to,
// even when the next start brings others.
struct Subscription {
    ferrox::Ref<Game::Model::Rules::PlayRules> rules;
    ferrox::Ref<RulesNotificationHandler> handler;
};

// Never destroyed: the references must not be released after the run time has gone.
Subscription& Current() {
    static Subscription* current = new Subscription();
    return *current;
}

} // namespace

void ReplaceRulesNotificationHandler(const ferrox::Ref<Game::Model::Rules::PlayRules>& rules,
                                     ferrox::Ref<RulesNotificationHandler> handler) {
    // Dropped before the null test, so null rules or a null handler just unsubscribe.
    DropRulesNotificationHandler();
    if (!rules || !handler)
        return;
    rules->add_OnNotificationCreated(handler);
    Current() = {rules, std::move(handler)};
}

void DropRulesNotificationHandler() {
    Subscription& current = Current();
    if (current.rules && current.handler)
        current.rules->remove_OnNotificationCreated(current.handler);
    current = {};
}

void InstallExceptionsFilter(
    ferrox::Ref<System::Func<ferrox::Ref<ClientKit::Issues::Issue>, ferrox::StringRef>>
        issueFactory,
    ferrox::Ref<System::Object> issueDispatcher, ferrox::Ref<System::Object> timer) {
    Diagnostics::Logger* log = Diagnostics::Logging::GetLogger("OndraLog");
    if (!log)
        return;
    // Never destroyed, as the subscription above.
    static auto* installed = new std::shared_ptr<ClientKit::Issues::ExceptionsFilter>();
    if (*installed)
        log->RemoveFilter(*installed);
    *installed = std::make_shared<ClientKit::Issues::ExceptionsFilter>(
        std::move(issueFactory), std::move(issueDispatcher), std::move(timer));
    log->AddFilter(*installed);
}

void OpenStore(const ferrox::Ref<System::Object>& iapService) {
    if (!iapService)
        return;
    if (auto* store = dynamic_cast<IAPService*>(iapService.Get())) {
        store->StartProcessing();
        return;
    }
    const ferrox::Method* method = ferrox::FindMethod(iapService->GetClass(), "StartProcessing", 0);
    if (!method)
        return;
    // Invoke hands a script exception back instead of throwing it; raising it here lets the caller
    // see it.
    ferrox::ExceptionRef exception;
    ferrox::Invoke(method, iapService.Get(), nullptr, &exception);
    if (exception)
        ferrox::Raise(std::move(exception));
}

} // namespace Vorn::Tarnwick::Services::Startup
