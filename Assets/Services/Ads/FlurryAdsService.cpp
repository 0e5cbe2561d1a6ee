/*
 * Puts a configuration switch in front of a static ad bridge. New initialises the bridge only when
 * the switch is on, and each later call tests the same flag before it touches the bridge, so the
 * bridge is not used before Init.
 */
#include "Services/Ads/FlurryAdsService.h"

#include "Platform/FlurryAds/FlurryAds.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::Services {

using Bridge = ::Vorn::FlurryAds::FlurryAds;

FERROX_DESCRIBE(IFlurryAdsService) {}

FERROX_DESCRIBE(FlurryAdsService) {
    builder.AddInterface(ferrox::ClassOf<IFlurryAdsService>());
    VORN_FLURRYADSSERVICE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, IsAvailable);
    FERROX_METHOD(builder, GetExpectedReward);
    FERROX_METHOD(builder, Show);
    FERROX_METHOD(builder, SetUserID);
}

ferrox::Ref<FlurryAdsService> FlurryAdsService::New(const Configuration::FlurryAdsCfg* cfg) {
    auto self = ferrox::New<FlurryAdsService>();
    // A null section short-circuits to off before Switch is read.
    self->_enabled = cfg && cfg->Switch == Configuration::Switch::ON;
    if (self->_enabled) {
        // A negative amount in the document rewards nothing rather than wrapping round.
        const auto reward = static_cast<std::uint32_t>(std::max(0, cfg->FlurryAdsRewardAmount));
        // An amount of 250 arrives as 250 and -5 as 0; the cast alone would turn -5 into
        // 4294967291.
        Bridge::Init(cfg->FlurryAdsApiKey.Get(), cfg->FlurryAdsAdSpaceName.Get(), reward);
    }
    return self;
}

bool FlurryAdsService::IsAvailable() {
    return _enabled && Bridge::IsAvailable();
}

std::uint32_t FlurryAdsService::GetExpectedReward() {
    return _enabled ? Bridge::GetExpectedReward() : 0;
}

void FlurryAdsService::Show() {
    if (_enabled)
        Bridge::Show();
}

void FlurryAdsService::SetUserID(ferrox::StringRef userId) {
    // While the service is off, the id is dropped and not remembered.
    if (_enabled)
        Bridge::SetUserID(userId.Get());
}

void RegisterFlurryAdsServiceClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IFlurryAdsService>(image, "Vorn.Tarnwick.Services");
    ferrox::RegisterClass<FlurryAdsService>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
