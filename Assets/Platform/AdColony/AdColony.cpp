/*
 * Passes ad requests to whichever kit is held in a service slot and passes ad events back to the
 * game through optional handlers. Requests return the kit's answer unchanged, with no checks or
 * state of their own. Events take the opposite path: a notification method calls its handler if
 * one is set, and otherwise the event is dropped, so handlers must be assigned before the events
 * they need.
 */
#include "Platform/AdColony/AdColony.h"

namespace Vorn::AdColonyPlugin {

ONDRA_DEFINE_SERVICE_SLOT(AdColonyKitSlot, AdColonyKit, NullAdColonyKit)

void AdColony::Configure(const std::string& appVersion, const std::string& appId,
                         const std::vector<std::string>& zoneIds) {
    AdColonyKitSlot().Get().Configure(appVersion, appId, zoneIds);
}

bool AdColony::IsVideoAvailable(const std::string& zoneId) {
    return AdColonyKitSlot().Get().IsVideoAvailable(zoneId);
}

bool AdColony::IsV4VCAvailable(const std::string& zoneId) {
    return AdColonyKitSlot().Get().IsV4VCAvailable(zoneId);
}

bool AdColony::ShowVideoAd(const std::string& zoneId) {
    return AdColonyKitSlot().Get().ShowVideoAd(zoneId);
}

bool AdColony::ShowV4VC(bool popupResult, const std::string& zoneId) {
    return AdColonyKitSlot().Get().ShowV4VC(popupResult, zoneId);
}

void AdColony::OfferV4VC(bool popupResult, const std::string& zoneId) {
    AdColonyKitSlot().Get().OfferV4VC(popupResult, zoneId);
}

void AdColony::SetCustomID(const std::string& customId) {
    AdColonyKitSlot().Get().SetCustomID(customId);
}

void AdColony::VideoStarted() {
    // Nothing is stored for later: a handler assigned after this call does not learn of the
    // earlier start.
    if (OnVideoStarted)
        OnVideoStarted();
}

void AdColony::VideoFinished(bool shown) {
    if (OnVideoFinished)
        OnVideoFinished(shown);
}

void AdColony::V4VCResult(bool success, const std::string& currency, std::int32_t amount) {
    if (OnV4VCResult)
        OnV4VCResult(success, currency, amount);
}

void AdColony::AdAvailabilityChange(bool available, const std::string& zoneId) {
    if (OnAdAvailabilityChange)
        OnAdAvailabilityChange(available, zoneId);
}

// Clears the four handlers but leaves the kit in its slot, so a test that installs its own kit
// must restore it separately. A new handler needs a line here too, or it would carry over into the
// next test.
void AdColony::ResetForTests() {
    OnVideoStarted = nullptr;
    OnVideoFinished = nullptr;
    OnV4VCResult = nullptr;
    OnAdAvailabilityChange = nullptr;
}

} // namespace Vorn::AdColonyPlugin
