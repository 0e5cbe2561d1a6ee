/*
 * Gathers the four ad services' registrations into one call, so the code that fills an image needs
 * to know only this entry point.
 */
#include "Services/Ads/AdsRegistration.h"

#include "Services/Ads/AdColonyService.h"
#include "Services/Ads/FlurryAdsService.h"
#include "Services/Ads/MoPubService.h"
#include "Services/Ads/PlayHavenService.h"

namespace Vorn::Tarnwick::Services {

void RegisterAdsClasses(ferrox::Image& image) {
    RegisterMoPubServiceClasses(image);
    RegisterAdColonyServiceClasses(image);
    RegisterFlurryAdsServiceClasses(image);
    RegisterPlayHavenServiceClasses(image);
}

} // namespace Vorn::Tarnwick::Services
