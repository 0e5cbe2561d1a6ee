/*
 * Gates a static ad kit behind one switch read from the configuration. New decides the switch
 * once, configures the kit and hooks the kit's static callbacks to the new service's event fields;
 * the queries and commands then test the switch before they reach the kit. Events travel the other
 * way, from kit callback through a weak reference to the delegates that callers added. The
 * callbacks belong to the kit and not to a service, so the last enabled service created receives
 * them.
 */
#include "Services/Ads/AdColonyService.h"

#include "Platform/AdColony/AdColony.h"
#include "Services/Ads/SectionText.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services {

namespace {

using Kit = AdColonyPlugin::AdColony;

} // namespace

FERROX_DESCRIBE(IAdColonyService) {}

// SetCustomId is the one command listed by name; the availability, show and offer calls each come
// in two overloads.
FERROX_DESCRIBE(AdColonyService) {
    builder.AddInterface(ferrox::ClassOf<IAdColonyService>());
    VORN_ADCOLONYSERVICE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SetCustomId);
}

ferrox::Ref<AdColonyService> AdColonyService::New(const Configuration::AdColonyCfg* cfg,
                                                  const Configuration::MoPubCfg* moPubCfg,
                                                  ferrox::StringRef bundleVersion) {
    auto self = ferrox::New<AdColonyService>();
    // Each event starts with a handler that does nothing.
    self->onVideoStarted = VideoStartedHandler::Static([] {});
    // These defaults stay at the head of each delegate chain, so handlers added later are combined
    // with a delegate instead of null.
    self->onVideoFinished = VideoFinishedHandler::Static([](bool) {});
    self->onV4VCResult = V4VCResultHandler::Static([](bool, ferrox::StringRef, std::int32_t) {});
    self->onAdAvailabilityChange = AdAvailabilityHandler::Static([](bool, ferrox::StringRef) {});
    // The null test must come first: without a section there is no Switch to read, and the service
    // stays off.
    self->_enabled = cfg && cfg->Switch == Configuration::Switch::ON;
    if (!self->_enabled)
        return self;
    // The zone list has two entries either way, in a fixed order: the section's own zone, then the
    // MoPub one.
    Kit::Configure(SectionText(bundleVersion), SectionText(cfg->AdColonyAppId),
                   {SectionText(cfg->AdColonyZoneId),
                    moPubCfg ? SectionText(moPubCfg->AdColonyMoPubZoneId) : ""});
    // The kit's callbacks can outlive the service. A strong reference in them would keep it alive
    // for as long as they stay set; with a weak one, Lock fails once the service is gone and the
    // callback does nothing.
    ferrox::WeakRef<AdColonyService> weak(self);
    Kit::OnVideoStarted = [weak] {
        // Lock yields a strong reference that holds the service until the handlers return; the
        // second test covers an event field that is null.
        if (auto service = weak.Lock(); service && service->onVideoStarted)
            service->onVideoStarted->Invoke();
    };
    Kit::OnVideoFinished = [weak](bool shown) {
        if (auto service = weak.Lock(); service && service->onVideoFinished)
            service->onVideoFinished->Invoke(shown);
    };
    Kit::OnV4VCResult = [weak](bool success, const std::string& currency, std::int32_t amount) {
        // The kit hands over a std::string, while handlers take a script string, so a new one is
        // made for each call.
        if (auto service = weak.Lock(); service && service->onV4VCResult)
            service->onV4VCResult->Invoke(success, ferrox::NewString(currency), amount);
    };
    Kit::OnAdAvailabilityChange = [weak](bool available, const std::string& zoneId) {
        if (auto service = weak.Lock(); service && service->onAdAvailabilityChange)
            service->onAdAvailabilityChange->Invoke(available, ferrox::NewString(zoneId));
    };
    return self;
}

// Combine and Remove return the resulting chain, so it must be assigned back to the field. Adding
// A to a fresh service's event gives the default handler followed by A; removing A leaves the
// default.
#define VORN_ADCOLONY_EVENT(Name, Handler)                                                         \
    void AdColonyService::add_##Name(ferrox::Ref<Handler> value) {                                 \
        Name = ferrox::corlib::Combine(Name, value);                                               \
    }                                                                                              \
    void AdColonyService::remove_##Name(ferrox::Ref<Handler> value) {                              \
        Name = ferrox::corlib::Remove(Name, value);                                                \
    }
VORN_ADCOLONY_EVENT(onVideoStarted, VideoStartedHandler)
VORN_ADCOLONY_EVENT(onVideoFinished, VideoFinishedHandler)
VORN_ADCOLONY_EVENT(onV4VCResult, V4VCResultHandler)
VORN_ADCOLONY_EVENT(onAdAvailabilityChange, AdAvailabilityHandler)
#undef VORN_ADCOLONY_EVENT

bool AdColonyService::IsVideoAvailable() {
    // The switch is tested first, so a disabled service never calls a kit that it did not
    // configure.
    return _enabled && Kit::IsVideoAvailable();
}
bool AdColonyService::IsVideoAvailable(ferrox::StringRef zoneId) {
    return _enabled && Kit::IsVideoAvailable(SectionText(zoneId));
}
bool AdColonyService::IsV4VCAvailable() {
    return _enabled && Kit::IsV4VCAvailable();
}
bool AdColonyService::IsV4VCAvailable(ferrox::StringRef zoneId) {
    return _enabled && Kit::IsV4VCAvailable(SectionText(zoneId));
}
bool AdColonyService::ShowVideoAd() {
    return _enabled && Kit::ShowVideoAd();
}
bool AdColonyService::ShowVideoAd(ferrox::StringRef zoneId) {
    return _enabled && Kit::ShowVideoAd(SectionText(zoneId));
}
bool AdColonyService::ShowV4VC(bool popupResult) {
    return _enabled && Kit::ShowV4VC(popupResult);
}
bool AdColonyService::ShowV4VC(bool popupResult, ferrox::StringRef zoneId) {
    return _enabled && Kit::ShowV4VC(popupResult, SectionText(zoneId));
}
void AdColonyService::OfferV4VC(bool popupResult) {
    if (_enabled)
        Kit::OfferV4VC(popupResult);
}
void AdColonyService::OfferV4VC(bool popupResult, ferrox::StringRef zoneId) {
    if (_enabled)
        Kit::OfferV4VC(popupResult, SectionText(zoneId));
}
void AdColonyService::SetCustomId(ferrox::StringRef customId) {
    // An id given while the service is off is dropped, not kept for later.
    if (_enabled)
        Kit::SetCustomID(SectionText(customId));
}

void RegisterAdColonyServiceClasses(ferrox::Image& image) {
    // The interface is registered ahead of the class whose description names it.
    ferrox::RegisterInterface<IAdColonyService>(image, "Vorn.Tarnwick.Services");
    ferrox::RegisterClass<AdColonyService>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
