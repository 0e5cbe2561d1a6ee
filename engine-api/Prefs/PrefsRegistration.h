// Registers the player-preference classes into the engine's script image.
#pragma once

namespace ferrox {
class Image;
}

namespace OndraEngine {

void RegisterPreferenceClasses(ferrox::Image& image);

} // namespace OndraEngine
