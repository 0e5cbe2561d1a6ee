// Vorn.Tarnwick.Services.AdColonyService: video ads and rewarded videos through the video-ads
// plug-in. Switched on, it configures the plug-in with the application's version, its id and two
// zones (its own, then the one the MoPub section names) and raises the plug-in's four callbacks
// as its own events; switched off, queries answer false and commands do nothing.
#pragma once

#include "Services/Configuration/ClientCfg.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
// A declaration is enough here, since the header only passes the image by reference.
class Image;
}

namespace Vorn::Tarnwick::Services {

using VideoStartedHandler = System::Action<>;
using VideoFinishedHandler = System::Action<bool>;
using V4VCResultHandler = System::Action<bool, ferrox::StringRef, std::int32_t>;
using AdAvailabilityHandler = System::Action<bool, ferrox::StringRef>;

// The contract callers program against: four events, each as an add and remove pair, and queries
// and commands that come with or without a zone id. Without a zone the call goes to the kit's own
// overload that takes none, so the choice of zone is left to the kit.
class IAdColonyService {
    FERROX_INTERFACE(IAdColonyService)
public:
    virtual ~IAdColonyService() = default;
    // The add_ and remove_ names are spelled out because a script event is a pair of such
    // accessors. To unsubscribe, pass a delegate equal to the one added.
    virtual void add_onVideoStarted(ferrox::Ref<VideoStartedHandler> value) = 0;
    virtual void remove_onVideoStarted(ferrox::Ref<VideoStartedHandler> value) = 0;
    virtual void add_onVideoFinished(ferrox::Ref<VideoFinishedHandler> value) = 0;
    virtual void remove_onVideoFinished(ferrox::Ref<VideoFinishedHandler> value) = 0;
    virtual void add_onV4VCResult(ferrox::Ref<V4VCResultHandler> value) = 0;
    virtual void remove_onV4VCResult(ferrox::Ref<V4VCResultHandler> value) = 0;
    virtual void add_onAdAvailabilityChange(ferrox::Ref<AdAvailabilityHandler> value) = 0;
    virtual void remove_onAdAvailabilityChange(ferrox::Ref<AdAvailabilityHandler> value) = 0;
    virtual bool IsVideoAvailable() = 0;
    virtual bool IsVideoAvailable(ferrox::StringRef zoneId) = 0;
    virtual bool IsV4VCAvailable() = 0;
    virtual bool IsV4VCAvailable(ferrox::StringRef zoneId) = 0;
    // The show calls return the kit's answer. False also comes back when the service is switched
    // off, so a caller can't tell the two cases apart from the result alone.
    virtual bool ShowVideoAd() = 0;
    virtual bool ShowVideoAd(ferrox::StringRef zoneId) = 0;
    virtual bool ShowV4VC(bool popupResult) = 0;
    virtual bool ShowV4VC(bool popupResult, ferrox::StringRef zoneId) = 0;
    // Unlike the show calls, an offer returns nothing, so a caller gets no sign that a disabled
    // service ignored it.
    virtual void OfferV4VC(bool popupResult) = 0;
    virtual void OfferV4VC(bool popupResult, ferrox::StringRef zoneId) = 0;
    virtual void SetCustomId(ferrox::StringRef customId) = 0;
};

// One list of fields, expanded twice: in the class to declare them and in the class description to
// record them for the runtime. A field added here therefore reaches both. The handler aliases
// matter: written out, an Action with several type arguments has commas that the preprocessor
// would take as separators between macro arguments. The names are qualified from the global
// namespace, so they resolve the same wherever the list is expanded.
#define VORN_ADCOLONYSERVICE_FIELDS(F)                                                             \
    F(bool, _enabled, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::VideoStartedHandler>, onVideoStarted,                \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::VideoFinishedHandler>, onVideoFinished,              \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::V4VCResultHandler>, onV4VCResult,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::AdAvailabilityHandler>, onAdAvailabilityChange,      \
      ferrox::kFieldPrivate)

// Create it through New, not by construction alone: New sets the switch, fills the event fields
// with default handlers and connects the kit. The object holds only the switch and the four
// delegates; zones and ids are handed to the kit and not kept here.
class AdColonyService final : public System::Object, public IAdColonyService {
    FERROX_CLASS(AdColonyService, System::Object)
public:
    VORN_ADCOLONYSERVICE_FIELDS(FERROX_DECLARE_FIELD)
    AdColonyService() = default;
    // A missing AdColony section switches the service off; a missing MoPub section leaves the
    // second zone empty. bundleVersion: the build's bundle version.
    static ferrox::Ref<AdColonyService> New(const Configuration::AdColonyCfg* cfg,
                                            const Configuration::MoPubCfg* moPubCfg,
                                            ferrox::StringRef bundleVersion);

    // Each pair changes only this object's delegate chain. The kit's callbacks are set once in New
    // and read the chain when they fire, so handlers may be added after the kit was configured.
    void add_onVideoStarted(ferrox::Ref<VideoStartedHandler> value) override;
    void remove_onVideoStarted(ferrox::Ref<VideoStartedHandler> value) override;
    void add_onVideoFinished(ferrox::Ref<VideoFinishedHandler> value) override;
    void remove_onVideoFinished(ferrox::Ref<VideoFinishedHandler> value) override;
    void add_onV4VCResult(ferrox::Ref<V4VCResultHandler> value) override;
    void remove_onV4VCResult(ferrox::Ref<V4VCResultHandler> value) override;
    void add_onAdAvailabilityChange(ferrox::Ref<AdAvailabilityHandler> value) override;
    void remove_onAdAvailabilityChange(ferrox::Ref<AdAvailabilityHandler> value) override;
    bool IsVideoAvailable() override;
    bool IsVideoAvailable(ferrox::StringRef zoneId) override;
    bool IsV4VCAvailable() override;
    bool IsV4VCAvailable(ferrox::StringRef zoneId) override;
    bool ShowVideoAd() override;
    bool ShowVideoAd(ferrox::StringRef zoneId) override;
    bool ShowV4VC(bool popupResult) override;
    bool ShowV4VC(bool popupResult, ferrox::StringRef zoneId) override;
    void OfferV4VC(bool popupResult) override;
    void OfferV4VC(bool popupResult, ferrox::StringRef zoneId) override;
    void SetCustomId(ferrox::StringRef customId) override;

    // Reports the switch as New set it from the configuration, not whether the kit has an ad
    // ready.
    bool Enabled() const { return _enabled; }
};

// Adds the interface and the class to the image; RegisterAdsClasses calls it along with the other
// ad services.
void RegisterAdColonyServiceClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
