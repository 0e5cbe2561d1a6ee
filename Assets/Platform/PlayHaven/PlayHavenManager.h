// What the offers facade uses of the offers SDK: its script-side manager (one per process, on a
// persistent scene object) with its requests, fields and events. A kit with a null twin in a slot
// (docs/SEAMS.md) makes and finds the manager; without an installed kit there is never a manager,
// so every facade call that needs one does nothing.
#pragma once

#include "seams/ServiceSlot.h"

#include <cstdint>
#include <string>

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
