// The advertising services' script classes, for the game's image.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

// MoPub (with its parameters and prefetch action), AdColony, FlurryAds and PlayHaven services.
void RegisterAdsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
