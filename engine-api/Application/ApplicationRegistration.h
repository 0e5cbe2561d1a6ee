// Registers the application, log and stack-trace classes into the engine's script image.
#pragma once

namespace ferrox {
class Image;
}

namespace OndraEngine {

void RegisterApplicationClasses(ferrox::Image& image);

} // namespace OndraEngine
