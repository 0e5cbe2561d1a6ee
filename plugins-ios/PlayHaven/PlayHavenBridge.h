// Native half of the offers bridge: the SDK's manager over the offers service stand-in
// (platform/OffersKit). The manager exists from CreateManager to DestroyManager; the service's
// events reach the facade's handlers through it, and its will-display and dismissal messages
// also the manager's content events, with the placement the request was made for.
#pragma once

#include "Platform/PlayHaven/PlayHavenManager.h"

#include "OffersKit/OffersKit.h"

#include <map>
#include <memory>
#include <string>

namespace Tarnwick::Plugins {

// One object with two faces: the facade calls it as PlayHavenManager, the kit as OffersListener.
// Mind names that differ only in case: OpenURL sends an address out to the kit, while OpenUrl is
// the kit asking whether one may be opened.
class PlayHavenManagerObject final : public Vorn::PlayHaven::PlayHavenManager,
                                     public Platform::Offers::OffersListener {
public:
    PlayHavenManagerObject(Platform::Offers::OffersKit& kit, std::string objectName);
    ~PlayHavenManagerObject() override;

    void SetKeys(const std::string& token, const std::string& secret) override;
    // Recorded for active() to report; it holds back no request or event in this class.
    void SetActive(bool active) override { m_Active = active; }
    void DontDestroyOnLoad() override { m_Persistent = true; }
    // Borrowed, not owned: the sink must live as long as it is set here. Null detaches it.
    void SetEvents(Vorn::PlayHaven::ManagerEvents* events) override { m_Events = events; }
    std::int32_t ContentRequest(const std::string& placement,
                                bool showsOverlayImmediately) override;
    void CancelRequest(std::int32_t requestId) override { m_Kit.CancelRequest(requestId); }
    void ProductPurchaseTrackingRequest(const Vorn::PlayHaven::PurchaseRecord& purchase,
                                        std::int32_t result) override;
    std::string Badge() override { return m_Kit.Badge(); }
    void OpenURL(const std::string& url) override { m_Kit.OpenURL(url); }
    // No placement is stored for the id returned here, unlike ContentRequest.
    std::int32_t RegisterContentRequest(const std::string& contentId) override {
        return m_Kit.RegisterContent(contentId);
    }
    void RegisterForPushNotifications() override { m_Kit.SetPushRegistration(true); }
    void DeregisterFromPushNofications() override { m_Kit.SetPushRegistration(false); }

    void RequestFailed(std::int32_t id, std::int32_t code, const std::string& text) override;
    void Dismissed(std::int32_t id) override;
    void WillDisplay(std::int32_t id) override;
    void CancelAnswered(std::int32_t id, bool succeeded) override;
    void Purchase(std::int32_t id, const std::string& productId) override;
    void Reward(std::int32_t id, const std::string& name, std::int32_t quantity) override;
    bool OpenUrl(const std::string& url) override;
    bool OpenContent(const std::string& contentId) override;

    const std::string& objectName() const { return m_Name; }
    bool active() const { return m_Active; }
    bool persistent() const { return m_Persistent; }

private:
    // Must outlive the manager, whose destructor still calls it.
    Platform::Offers::OffersKit& m_Kit;
    std::string m_Name;
    bool m_Active = true;
    bool m_Persistent = false;
    Vorn::PlayHaven::ManagerEvents* m_Events = nullptr;
    // The placement of each request sent, until it is dismissed or fails.
    std::map<std::int32_t, std::string> m_Placements;
};

// Owns at most one manager at a time; the pointers it hands out are borrowed.
class PlayHavenBridge final : public Vorn::PlayHaven::PlayHavenSdk {
public:
    explicit PlayHavenBridge(Platform::Offers::OffersKit& kit) : m_Kit(kit) {}

    Vorn::PlayHaven::PlayHavenManager* CreateManager(const std::string& objectName) override;
    // Null while no manager exists, so callers have to check. A pointer kept from here dangles
    // after DestroyManager.
    Vorn::PlayHaven::PlayHavenManager* Instance() override { return m_Manager.get(); }
    // Runs the manager's destructor, which also detaches it from the kit. Harmless when there is
    // no manager.
    void DestroyManager() override { m_Manager.reset(); }
    // Goes straight to the kit without looking at the manager; the facade is what insists on
    // having one.
    void ProductPurchaseResolutionRequest(std::int32_t result) override {
        m_Kit.ResolvePurchase(result);
    }
    void DeviceLog(const char* message) override;

    // The concrete type, for accessors such as persistent() that the SDK interface lacks.
    PlayHavenManagerObject* manager() const { return m_Manager.get(); }
    int managersMade() const { return m_Made; }

private:
    Platform::Offers::OffersKit& m_Kit;
    std::unique_ptr<PlayHavenManagerObject> m_Manager;
    // Not lowered by DestroyManager: making, destroying and making again gives 2, which is how
    // tests tell a new manager from a reused one.
    int m_Made = 0;
};

} // namespace Tarnwick::Plugins
