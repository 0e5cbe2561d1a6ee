// Registers the time, random, device-fact and utility classes into the engine's script image.
#pragma once

namespace ferrox {
class Image;
}

namespace OndraEngine {

void RegisterUtilityClasses(ferrox::Image& image);

} // namespace OndraEngine
