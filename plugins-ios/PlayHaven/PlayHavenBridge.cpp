/*
 * Carries the facade's calls to the offers kit and the kit's answers back to the facade's event
 * sink. A request goes out through ContentRequest, which files its placement under the id the kit
 * returns; later answers name just that id, so will-display and dismissal look the placement up
 * again. The manager is the kit's listener from its constructor to its destructor, and the bridge
 * object owns the manager. Without an event sink, the forwards to it are skipped and the kit's
 * questions are answered with false.
 */
#include "PlayHaven/PlayHavenBridge.h"

#include <cstdio>

namespace Tarnwick::Plugins {

PlayHavenManagerObject::PlayHavenManagerObject(Platform::Offers::OffersKit& kit,
                                               std::string objectName)
    : m_Kit(kit), m_Name(std::move(objectName)) {
    m_Kit.SetListener(this);
}

PlayHavenManagerObject::~PlayHavenManagerObject() {
    // The kit holds a plain pointer to this object, so it must be cleared before the object goes.
    m_Kit.SetListener(nullptr);
}

void PlayHavenManagerObject::SetKeys(const std::string& token, const std::string& secret) {
    m_Kit.Open(token, secret);
}

std::int32_t PlayHavenManagerObject::ContentRequest(const std::string& placement,
                                                    bool showsOverlayImmediately) {
    const std::int32_t id = m_Kit.SendContentRequest(placement, showsOverlayImmediately);
    // Id 0 means the request was not sent; no answer will name it, so nothing is stored.
    if (id != 0)
        m_Placements[id] = placement;
    return id;
}

void PlayHavenManagerObject::ProductPurchaseTrackingRequest(
    const Vorn::PlayHaven::PurchaseRecord& purchase, std::int32_t result) {
    m_Kit.TrackPurchase(purchase.productIdentifier, purchase.quantity, result);
}

void PlayHavenManagerObject::RequestFailed(std::int32_t id, std::int32_t code,
                                           const std::string& text) {
    // Erasing an unknown id does nothing. The error event carries the id, not the placement.
    m_Placements.erase(id);
    if (m_Events)
        m_Events->ContentRequestError(id, {code, text});
}

void PlayHavenManagerObject::Dismissed(std::int32_t id) {
    const auto found = m_Placements.find(id);
    // Copied and erased before the handlers run: a handler may send the next request, which
    // changes the map. An unknown id gives an empty placement.
    const std::string placement = found != m_Placements.end() ? found->second : std::string();
    if (found != m_Placements.end())
        m_Placements.erase(found);
    if (m_Events)
        m_Events->ContentDismissed(id, 0);
    dismissContent.Raise(placement);
}

void PlayHavenManagerObject::WillDisplay(std::int32_t id) {
    const auto found = m_Placements.find(id);
    // The entry stays, because the dismissal still needs it.
    willDisplayContent.Raise(found != m_Placements.end() ? found->second : std::string());
}

void PlayHavenManagerObject::CancelAnswered(std::int32_t id, bool succeeded) {
    if (!m_Events)
        return;
    if (succeeded)
        m_Events->CancelRequestSucceeded(id);
    else
        m_Events->CancelRequestFailed(id);
}

void PlayHavenManagerObject::Purchase(std::int32_t id, const std::string& productId) {
    if (m_Events) {
        Vorn::PlayHaven::PurchaseRecord purchase;
        purchase.productIdentifier = productId;
        // The kit's callback names a product but no quantity, so one is reported.
        purchase.quantity = 1;
        m_Events->PurchasePresented(id, purchase);
    }
}

void PlayHavenManagerObject::Reward(std::int32_t id, const std::string& name,
                                    std::int32_t quantity) {
    if (m_Events)
        m_Events->RewardGiven(id, {std::string(), name, quantity});
}

bool PlayHavenManagerObject::OpenUrl(const std::string& url) {
    return m_Events && m_Events->ShouldOpenUrlFromPush(url);
}

bool PlayHavenManagerObject::OpenContent(const std::string& contentId) {
    return m_Events && m_Events->ShouldOpenContentFromPush(contentId);
}

Vorn::PlayHaven::PlayHavenManager* PlayHavenBridge::CreateManager(const std::string& objectName) {
    m_Manager = std::make_unique<PlayHavenManagerObject>(m_Kit, objectName);
    ++m_Made;
    return m_Manager.get();
}

// Plain text: the message is never a format.
void PlayHavenBridge::DeviceLog(const char* message) {
    // Building a std::string from null is undefined, so null is logged as an empty line.
    const std::string line = message ? message : "";
    m_Kit.Log(line);
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
}

} // namespace Tarnwick::Plugins
