// Registers the display, screen, resolution and quality-setting classes into the engine's
// script image.
#pragma once

namespace ferrox {
class Image;
}

namespace OndraEngine {

void RegisterDisplayClasses(ferrox::Image& image);

} // namespace OndraEngine
