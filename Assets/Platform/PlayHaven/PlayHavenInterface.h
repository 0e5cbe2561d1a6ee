// Vorn.PlayHavenInterface: the static facade over the offers and cross-promotion SDK's manager.
// Content requests go through a queue with at most one request in flight; the manager's events
// come out as the facade's events in the game's terms.
#pragma once

#include "Platform/PlayHaven/PlayHavenManager.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ferrox {
class Image;
}

namespace Vorn {

using DismissHandler = System::Action<ferrox::StringRef>;
using ErrorHandler = System::Action<ferrox::StringRef, ferrox::StringRef>;
using RewardGivenHandler = System::Action<ferrox::StringRef, std::int32_t>;
using PurchaseInitiatedHandler = System::Action<ferrox::StringRef>;
using NotificationHandler = System::Action<ferrox::Ref<OndraEngine::RemoteNotification>>;
using PushUrlHandler = System::Func<bool, ferrox::StringRef>;
using PushContentHandler = System::Func<bool, ferrox::StringRef>;

// All state and methods used by the game are static, so there is one queue and one set of handlers
// per process and no instance is needed. The state is public because the event handlers in the
// source file read and change it directly.
class PlayHavenInterface final : public System::Object {
    FERROX_CLASS(PlayHavenInterface, System::Object)
public:
    // The numbers are cast and handed to the SDK as they are, so they must not be renumbered:
    // AndroidOwned goes out as 4.
    enum class PurchaseResult : std::int32_t {
        Buy = 0,
        Cancel = 1,
        Error = 2,
        AndroidInvalid = 3,
        AndroidOwned = 4,
        AndroidUnset = 5
    };

    // Placement of the request sent last. The manager's events carry only a request identifier, so
    // errors and dismissals are reported with this text.
    static inline std::string _activePlacement;
    // Identifier of the request in flight, 0 when there is none. While it is non-zero
    // PerformRequests sends nothing.
    static inline std::int32_t _lastContentRequestHash = 0;
    // Whether a failure of the active request also shows an alert. Queued requests set it to
    // false; a blocking request sets it from its argument.
    static inline bool _showAlert = false;
    static inline std::set<std::string> _badgePlacements;
    // Waiting requests, sent from the front. Duplicates are kept: asking for "a" twice queues it
    // twice.
    static inline std::vector<std::string> _requestQueue;

    // These references are null while nobody listens, so each is tested before it is invoked.
    static inline ferrox::Ref<DismissHandler> OnDismiss;
    static inline ferrox::Ref<ErrorHandler> OnError;
    static inline ferrox::Ref<RewardGivenHandler> OnRewarded;
    static inline ferrox::Ref<PurchaseInitiatedHandler> OnPurchaseInitiated;
    static inline ferrox::Ref<NotificationHandler> OnReceivedNotification;
    static inline ferrox::Ref<PushUrlHandler> OnShouldOpenUrlNotification;
    static inline ferrox::Ref<PushContentHandler> OnShouldOpenContentNotification;

    // Shows a native alert (title, message, button labels). The native-alerts bridge is bound
    // here by the application; unbound, the alert is written to the log.
    static inline std::function<void(const std::string&, const std::string&,
                                     const std::vector<std::string>&)>
        alertPresenter;

    PlayHavenInterface() = default;

// The single list of events, expanded for the declarations below and for the definitions and field
// records in the source file. An entry's name must match a static field above, since the
// expansions use it as the field itself. A new event therefore needs a field and an entry.
#define VORN_PLAYHAVEN_EVENTS(E)                                                                   \
    E(OnDismiss, DismissHandler)                                                                   \
    E(OnError, ErrorHandler)                                                                       \
    E(OnRewarded, RewardGivenHandler)                                                              \
    E(OnPurchaseInitiated, PurchaseInitiatedHandler)                                               \
    E(OnReceivedNotification, NotificationHandler)                                                 \
    E(OnShouldOpenUrlNotification, PushUrlHandler)                                                 \
    E(OnShouldOpenContentNotification, PushContentHandler)
#define VORN_PLAYHAVEN_DECLARE_EVENT(Name, Handler)                                                \
    static void add_##Name(Handler* handler);                                                      \
    static void remove_##Name(Handler* handler);
    VORN_PLAYHAVEN_EVENTS(VORN_PLAYHAVEN_DECLARE_EVENT)
#undef VORN_PLAYHAVEN_DECLARE_EVENT

    static void Init(const std::string& token, const std::string& secret);
    // Does nothing if there is no manager.
    static void Destroy();
    static void ContentRequest(const std::string& placement);
    static void BlockingContentRequest(const std::string& placement, bool showAlert);
    static void CancelCurrentContentRequest();
    // Drops only what is waiting. The request in flight goes on and its events still arrive;
    // CancelCurrentContentRequest stops that one too.
    static void ResetRequestsQueue() {
        _requestQueue.clear();
    }
    static void PerformRequests();
    // These four need the manager: without it they raise a missing-object error.
    static void SendIapTrackingRequest(const std::string& productId, PurchaseResult result);
    static void SendVgpResolutionRequest(PurchaseResult result);
    static void RegisterForPushNotifications();
    static void UnregisterForPushNotifications();
    static std::string GetBadgeNumber(const std::string& placement);
    static std::string GetBadgeNumber() {
        return GetBadgeNumber("more_games");
    }
    static void OpenURLFromNotification(const std::string& url);
    // Returns the manager's request identifier, or 0 without a manager. It is not stored as the
    // request in flight, so it does not hold up the queue.
    static std::int32_t OpenContentFromNotification(const std::string& contentId);
    static void DisplayAlert(const std::string& title, const std::string& message);
    static void PlayHavenNSLog(const std::string& message);

    // Back to the state before the first Init (test set-up).
    static void ResetForTests();
};

void RegisterPlayHavenClasses(ferrox::Image& image);

} // namespace Vorn
