// Vorn.Tarnwick.Services.FlurryAdsService: rewarded ads through the FlurryAds bridge. Switched
// off (or without its section) it never initialises the bridge: no ad is available, the reward
// is 0 and showing does nothing.
#pragma once

#include "Services/Configuration/ClientCfg.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

class IFlurryAdsService {
    FERROX_INTERFACE(IFlurryAdsService)
public:
    virtual ~IFlurryAdsService() = default;
    virtual bool IsAvailable() = 0;
    virtual std::uint32_t GetExpectedReward() = 0;
    virtual void Show() = 0;
    virtual void SetUserID(ferrox::StringRef userId) = 0;
};

#define VORN_FLURRYADSSERVICE_FIELDS(F) F(bool, _enabled, ferrox::kFieldPrivate)

class FlurryAdsService final : public System::Object, public IFlurryAdsService {
    FERROX_CLASS(FlurryAdsService, System::Object)
public:
    VORN_FLURRYADSSERVICE_FIELDS(FERROX_DECLARE_FIELD)
    FlurryAdsService() = default;
    static ferrox::Ref<FlurryAdsService> New(const Configuration::FlurryAdsCfg* cfg);

    bool IsAvailable() override;
    std::uint32_t GetExpectedReward() override;
    void Show() override;
    void SetUserID(ferrox::StringRef userId) override;
};

void RegisterFlurryAdsServiceClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
