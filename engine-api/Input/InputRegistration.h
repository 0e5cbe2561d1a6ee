// Registers the input, on-screen keyboard, full-screen movie and device classes into the
// engine's script image.
#pragma once

namespace ferrox {
class Image;
}

namespace OndraEngine {

void RegisterInputClasses(ferrox::Image& image);

} // namespace OndraEngine
