// What the offers facade uses of the offers SDK: its script-side manager (one per process, on a
// persistent scene object) with its requests, fields and events. A kit with a null twin in a slot
// (docs/SEAMS.md) makes and finds the manager; without an installed kit there is never a manager,
// so every facade call that needs one does nothing.
#pragma once

#include "seams/ServiceSlot.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace OndraEngine {
class RemoteNotification;
}

namespace Vorn::PlayHaven {

enum class WhenToSendOpen : std::int32_t { Awake = 0, Start = 1, Manual = 2 };

struct ContentError {
    std::int32_t code = 0;
    std::string description;
};

struct PurchaseRecord {
    std::string productIdentifier;
    std::int32_t quantity = 0;
    std::string receipt;
    std::string orderId;
    double price = 0;
    std::string store;
};

struct RewardRecord {
    std::string receipt;
    std::string name;
    std::int32_t quantity = 0;
};

// The manager's events; called on the main thread.
class ManagerEvents {
public:
    virtual ~ManagerEvents() = default;
    virtual void ContentRequestError(std::int32_t requestId, const ContentError& error) = 0;
    virtual void ContentDismissed(std::int32_t requestId, std::int32_t dismissKind) = 0;
    virtual void CancelRequestSucceeded(std::int32_t requestId) = 0;
    virtual void CancelRequestFailed(std::int32_t requestId) = 0;
    virtual void PurchasePresented(std::int32_t requestId, const PurchaseRecord& purchase) = 0;
    virtual void RewardGiven(std::int32_t requestId, const RewardRecord& reward) = 0;
    virtual void RemotePushReceived(OndraEngine::RemoteNotification* notification) = 0;
    virtual bool ShouldOpenUrlFromPush(const std::string& url) = 0;
    virtual bool ShouldOpenContentFromPush(const std::string& contentId) = 0;
};

// A content event of the manager with the placement of its request, for listeners besides the
// facade; handlers run in the order added, each once per raise, and a handler removed during a
// raise is not called afterwards. Main thread.
class ContentEvent {
public:
    using Handler = std::function<void(const std::string& placement)>;
    std::uint64_t Add(Handler handler) {
        m_Handlers.emplace_back(m_Next, std::move(handler));
        return m_Next++;
    }
    void Remove(std::uint64_t id) {
        std::erase_if(m_Handlers, [id](const auto& entry) { return entry.first == id; });
    }
    void Raise(const std::string& placement) {
        const auto handlers = m_Handlers;
        for (const auto& entry : handlers)
            if (std::any_of(m_Handlers.begin(), m_Handlers.end(),
                            [&entry](const auto& other) { return other.first == entry.first; }))
                entry.second(placement);
    }
    std::size_t Count() const { return m_Handlers.size(); }

private:
    std::uint64_t m_Next = 1;
    std::vector<std::pair<std::uint64_t, Handler>> m_Handlers;
};

class PlayHavenManager {
public:
    virtual ~PlayHavenManager() = default;
    virtual void SetKeys(const std::string& token, const std::string& secret) = 0;
    virtual void SetActive(bool active) = 0;
    virtual void DontDestroyOnLoad() = 0;
    bool cancelAllOnLevelLoad = false;
    WhenToSendOpen whenToSendOpen = WhenToSendOpen::Awake;
    bool enableApplePushNotifications = false;
    // The one listener of the events (null: nobody listens).
    virtual void SetEvents(ManagerEvents* events) = 0;
    // A content unit is about to display; a content unit was dismissed (after the listener
    // above heard of it).
    ContentEvent willDisplayContent;
    ContentEvent dismissContent;
    // The request's identifier; 0 when no request was sent.
    virtual std::int32_t ContentRequest(const std::string& placement,
                                        bool showsOverlayImmediately) = 0;
    virtual void CancelRequest(std::int32_t requestId) = 0;
    virtual void ProductPurchaseTrackingRequest(const PurchaseRecord& purchase,
                                                std::int32_t result) = 0;
    virtual std::string Badge() = 0;
    virtual void OpenURL(const std::string& url) = 0;
    virtual std::int32_t RegisterContentRequest(const std::string& contentId) = 0;
    virtual void RegisterForPushNotifications() = 0;
    virtual void DeregisterFromPushNofications() = 0;
};

class PlayHavenSdk {
public:
    virtual ~PlayHavenSdk() = default;
    // The manager component on a new object named as given (inactive until SetActive); null
    // when the SDK cannot make one.
    virtual PlayHavenManager* CreateManager(const std::string& objectName) = 0;
    // The manager's static Instance: null until one exists.
    virtual PlayHavenManager* Instance() = 0;
    // Destroys the manager's game object.
    virtual void DestroyManager() = 0;
    // Callable without an instance.
    virtual void ProductPurchaseResolutionRequest(std::int32_t result) = 0;
    // Writes a line to the device log as plain text.
    virtual void DeviceLog(const char* message) = 0;
};

class NullPlayHavenSdk final : public PlayHavenSdk {
public:
    PlayHavenManager* CreateManager(const std::string&) override { return nullptr; }
    PlayHavenManager* Instance() override { return nullptr; }
    void DestroyManager() override {}
    void ProductPurchaseResolutionRequest(std::int32_t) override {}
    void DeviceLog(const char*) override {}
};

ServiceSlot<PlayHavenSdk>& PlayHavenSdkSlot();

} // namespace Vorn::PlayHaven
