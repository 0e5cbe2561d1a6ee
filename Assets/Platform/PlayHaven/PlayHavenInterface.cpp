/*
 * Sends content requests to the SDK's manager one at a time and turns the manager's events into
 * the facade's own. ContentRequest appends to a queue, and PerformRequests sends the front entry
 * only while no request identifier is held. A dismissal or an error clears that identifier, tells
 * the game and calls PerformRequests again, which keeps the queue moving. Init must have made a
 * manager first: without one, most calls do nothing, while purchase reports and push registration
 * throw. All state is static and has no locking.
 */
#include "Platform/PlayHaven/PlayHavenInterface.h"

#include "Foundation/Logging/LoggerSingleton.h"
#include "engine-api/Notifications/Notifications.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>

namespace Vorn {
using namespace PlayHaven;
namespace {

// Gives VORN_LOG_WARN in DisplayAlert a logger with its own name.
class Logger : public Diagnostics::LoggerSingleton<Logger> {
public:
    static constexpr std::string_view kClassName = "Logger";
    Logger() { SetLoggerName("Package.PlayHaven"); }
};

constexpr const char* kNoNetwork = "No network connection";

// Asked of the kit on each call and not cached, so no pointer is held here that could outlive the
// manager.
PlayHavenManager* Manager() {
    return PlayHavenSdkSlot().Get().Instance();
}

// For calls that must not fail silently; the others test Manager() themselves and return.
PlayHavenManager& RequireManager() {
    PlayHavenManager* manager = Manager();
    if (!manager)
        ferrox::Throw<System::NullReferenceException>("PlayHavenManager does not exist");
    return *manager;
}

ferrox::StringRef S(const std::string& text) {
    return ferrox::NewString(text);
}

void RaiseError(const std::string& placement, const std::string& message) {
    // The local reference keeps the delegate being invoked, even if a handler changes OnError
    // meanwhile. The same pattern is used for the other events.
    if (ferrox::Ref<ErrorHandler> handlers = PlayHavenInterface::OnError)
        handlers->Invoke(S(placement), S(message));
}

void ShowNetworkAlert() {
    PlayHavenInterface::DisplayAlert("PlayHaven error",
                                     "Network connection is required to use this feature");
}

// The handlers the facade attaches to the manager.
class FacadeHandlers final : public ManagerEvents {
public:
    // The event names no placement, so the active one is reported. Without a manager the event is
    // dropped.
    void ContentRequestError(std::int32_t, const ContentError& error) override {
        if (!Manager())
            return;
        // Cleared before the handlers run, so a handler that calls ContentRequest can have its
        // request sent at once. The PerformRequests at the end then finds an identifier held and
        // returns.
        PlayHavenInterface::_lastContentRequestHash = 0;
        RaiseError(PlayHavenInterface::_activePlacement, error.description);
        if (PlayHavenInterface::_showAlert)
            ShowNetworkAlert();
        // Last, so the game hears of this failure before the next queued request goes out.
        PlayHavenInterface::PerformRequests();
    }
    void ContentDismissed(std::int32_t, std::int32_t) override {
        if (!Manager())
            return;
        // Freed ahead of the handlers for the same reason as in ContentRequestError.
        PlayHavenInterface::_lastContentRequestHash = 0;
        if (ferrox::Ref<DismissHandler> handlers = PlayHavenInterface::OnDismiss)
            handlers->Invoke(S(PlayHavenInterface::_activePlacement));
        PlayHavenInterface::PerformRequests();
    }
    // Both outcomes of a cancellation only empty the queue. The request identifier is left alone,
    // because the methods that cancel have already cleared or replaced it, or do so right after
    // the call.
    void CancelRequestSucceeded(std::int32_t) override {
        PlayHavenInterface::_requestQueue.clear();
    }
    void CancelRequestFailed(std::int32_t) override { PlayHavenInterface::_requestQueue.clear(); }
    void PurchasePresented(std::int32_t, const PurchaseRecord& purchase) override {
        if (ferrox::Ref<PurchaseInitiatedHandler> handlers =
                PlayHavenInterface::OnPurchaseInitiated)
            handlers->Invoke(S(purchase.productIdentifier));
    }
    void RewardGiven(std::int32_t, const RewardRecord& reward) override {
        if (ferrox::Ref<RewardGivenHandler> handlers = PlayHavenInterface::OnRewarded)
            handlers->Invoke(S(reward.name), reward.quantity);
    }
    void RemotePushReceived(OndraEngine::RemoteNotification* notification) override {
        if (ferrox::Ref<NotificationHandler> handlers = PlayHavenInterface::OnReceivedNotification)
            handlers->Invoke(ferrox::Ref<OndraEngine::RemoteNotification>(notification));
    }
    // With no handler attached the answer is false, so the link is not approved by default.
    bool ShouldOpenUrlFromPush(const std::string& url) override {
        ferrox::Ref<PushUrlHandler> handlers = PlayHavenInterface::OnShouldOpenUrlNotification;
        return handlers && handlers->Invoke(S(url));
    }
    bool ShouldOpenContentFromPush(const std::string& contentId) override {
        ferrox::Ref<PushContentHandler> handlers =
            PlayHavenInterface::OnShouldOpenContentNotification;
        return handlers && handlers->Invoke(S(contentId));
    }
};

// Has no state of its own. The manager is given its bare address, so it has static lifetime and is
// detached in Destroy.
FacadeHandlers g_Handlers;

} // namespace

namespace PlayHaven {
ONDRA_DEFINE_SERVICE_SLOT(PlayHavenSdkSlot, PlayHavenSdk, NullPlayHavenSdk)
}

FERROX_DESCRIBE(PlayHavenInterface) {
// Records each event's static field under its own name, driven by the list in the header, so an
// event added there is recorded without a change here.
#define VORN_PLAYHAVEN_RECORD_EVENT(Name, Handler)                                                 \
    builder.AddStaticField(#Name, &Name, ferrox::kFieldPrivate | ferrox::kFieldStatic);
    VORN_PLAYHAVEN_EVENTS(VORN_PLAYHAVEN_RECORD_EVENT)
#undef VORN_PLAYHAVEN_RECORD_EVENT
}

// Generates the add and remove pair for each listed event. Both assign a new combined delegate to
// the field instead of changing the old one in place.
#define VORN_PLAYHAVEN_DEFINE_EVENT(Name, Handler)                                                 \
    void PlayHavenInterface::add_##Name(Handler* handler) {                                        \
        Name = ferrox::corlib::Combine(Name, ferrox::Ref<Handler>(handler));                       \
    }                                                                                              \
    void PlayHavenInterface::remove_##Name(Handler* handler) {                                     \
        Name = ferrox::corlib::Remove(Name, ferrox::Ref<Handler>(handler));                        \
    }
VORN_PLAYHAVEN_EVENTS(VORN_PLAYHAVEN_DEFINE_EVENT)
#undef VORN_PLAYHAVEN_DEFINE_EVENT

// The token and the secret go to the manager only: never kept or logged here.
void PlayHavenInterface::Init(const std::string& token, const std::string& secret) {
    PlayHavenSdk& sdk = PlayHavenSdkSlot().Get();
    // A second Init changes nothing: the first manager and its keys stay in use.
    if (sdk.Instance())
        return;
    PlayHavenManager* manager = sdk.CreateManager("PlayHavenManager");
    if (!manager)
        return;
    // Keys and options are set while the object is inactive, so they are in place when it is
    // activated below. Activating earlier would start the manager with its default options and no
    // keys.
    manager->SetActive(false);
    manager->SetKeys(token, secret);
    manager->cancelAllOnLevelLoad = true;
    manager->whenToSendOpen = WhenToSendOpen::Start;
    manager->SetActive(true);
    manager->DontDestroyOnLoad();
    manager->SetEvents(&g_Handlers);
    PlayHavenNSLog("PlayHaven has been initialized");
}

void PlayHavenInterface::Destroy() {
    PlayHavenManager* manager = Manager();
    if (!manager)
        return;
    // Detached first, so that nothing raised during the destruction reaches the facade's handlers.
    manager->SetEvents(nullptr);
    PlayHavenSdkSlot().Get().DestroyManager();
}

void PlayHavenInterface::ContentRequest(const std::string& placement) {
    PlayHavenNSLog("Adding request to the queue with placement: " + placement);
    // Queued even when no manager exists; the entry then waits for a later PerformRequests that
    // finds one.
    _requestQueue.push_back(placement);
    PerformRequests();
}

void PlayHavenInterface::PerformRequests() {
    PlayHavenManager* manager = Manager();
    // A held identifier means a request is in flight. With "a" in flight and "b", "c" queued, this
    // returns; once "a" is dismissed, "b" is sent and "c" waits.
    if (_requestQueue.empty() || !manager || _lastContentRequestHash != 0)
        return;
    // Taken off the queue before sending, so a request that fails is not repeated. The placement
    // is stored first because later events are reported with it.
    _activePlacement = _requestQueue.front();
    _requestQueue.erase(_requestQueue.begin());
    _showAlert = false;
    _lastContentRequestHash = manager->ContentRequest(_activePlacement, false);
    // Zero means nothing was sent, so no event will follow and the error is raised here. Entries
    // still queued wait for the next call of this method.
    if (_lastContentRequestHash == 0)
        RaiseError(_activePlacement, kNoNetwork);
}

// Jumps the queue: cancels the request in flight, drops those waiting and sends this one with the
// overlay shown at once. Without a manager nothing changes, not even the queue.
void PlayHavenInterface::BlockingContentRequest(const std::string& placement, bool showAlert) {
    PlayHavenManager* manager = Manager();
    if (!manager)
        return;
    if (_lastContentRequestHash != 0)
        manager->CancelRequest(_lastContentRequestHash);
    _requestQueue.clear();
    _activePlacement = placement;
    // Stored as well as used below, because a failure may arrive later through
    // ContentRequestError, which reads it there.
    _showAlert = showAlert;
    _lastContentRequestHash = manager->ContentRequest(placement, true);
    if (_lastContentRequestHash == 0) {
        RaiseError(placement, kNoNetwork);
        if (_showAlert)
            ShowNetworkAlert();
    }
}

void PlayHavenInterface::CancelCurrentContentRequest() {
    PlayHavenManager* manager = Manager();
    if (!manager)
        return;
    // The identifier is cleared without waiting for the manager's answer, so a ContentRequest made
    // right afterwards can be sent.
    if (_lastContentRequestHash != 0) {
        manager->CancelRequest(_lastContentRequestHash);
        _lastContentRequestHash = 0;
    }
    _requestQueue.clear();
}

void PlayHavenInterface::SendIapTrackingRequest(const std::string& productId,
                                                PurchaseResult result) {
    PurchaseRecord purchase;
    purchase.productIdentifier = productId;
    purchase.quantity = 1;
    RequireManager().ProductPurchaseTrackingRequest(purchase, static_cast<std::int32_t>(result));
}

void PlayHavenInterface::SendVgpResolutionRequest(PurchaseResult result) {
    // Called only for its check: the SDK call below works without an instance and would not report
    // a missing manager.
    RequireManager();
    PlayHavenSdkSlot().Get().ProductPurchaseResolutionRequest(static_cast<std::int32_t>(result));
}

void PlayHavenInterface::RegisterForPushNotifications() {
    PlayHavenManager& manager = RequireManager();
    // The flag is set before the registration call, so the manager already sees push as enabled
    // while it registers; unregistering mirrors this.
    manager.enableApplePushNotifications = true;
    manager.RegisterForPushNotifications();
}

void PlayHavenInterface::UnregisterForPushNotifications() {
    PlayHavenManager& manager = RequireManager();
    manager.enableApplePushNotifications = false;
    manager.DeregisterFromPushNofications();
}

std::string PlayHavenInterface::GetBadgeNumber(const std::string& placement) {
    PlayHavenManager* manager = Manager();
    // Without a manager the result is an empty string and the placement is not remembered.
    if (!manager)
        return std::string();
    _badgePlacements.insert(placement);
    return manager->Badge();
}

void PlayHavenInterface::OpenURLFromNotification(const std::string& url) {
    if (PlayHavenManager* manager = Manager())
        manager->OpenURL(url);
}

std::int32_t PlayHavenInterface::OpenContentFromNotification(const std::string& contentId) {
    PlayHavenManager* manager = Manager();
    return manager ? manager->RegisterContentRequest(contentId) : 0;
}

void PlayHavenInterface::DisplayAlert(const std::string& title, const std::string& message) {
    // The log fallback keeps the alert's text visible when the application has bound no presenter.
    if (alertPresenter) {
        alertPresenter(title, message, {"OK"});
        return;
    }
    VORN_LOG_WARN(Logger, "Alert \"{0}\": {1}", title, message);
}

void PlayHavenInterface::PlayHavenNSLog(const std::string& message) {
    PlayHavenSdkSlot().Get().DeviceLog(message.c_str());
}

// Resets only the facade's own statics. The kit and any manager it holds stay, so Init still
// returns early if a manager exists.
void PlayHavenInterface::ResetForTests() {
    _activePlacement.clear();
    _lastContentRequestHash = 0;
    _showAlert = false;
    _badgePlacements.clear();
    _requestQueue.clear();
    OnDismiss = nullptr;
    OnError = nullptr;
    OnRewarded = nullptr;
    OnPurchaseInitiated = nullptr;
    OnReceivedNotification = nullptr;
    OnShouldOpenUrlNotification = nullptr;
    OnShouldOpenContentNotification = nullptr;
    alertPresenter = nullptr;
}

void RegisterPlayHavenClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PlayHavenInterface>(image, "Vorn");
}

} // namespace Vorn
