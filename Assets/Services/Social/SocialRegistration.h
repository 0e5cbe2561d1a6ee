// The attribution, social and support services' script classes, for the game's image.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

// AdX, VornAdjust, Nanigans, Facebook (a behaviour: the engine's classes come first) and
// HelpShift services.
void RegisterSocialClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
