// Registers the resource, bundle, caching and text-asset classes into the engine's script image.
#pragma once

namespace ferrox {
class Image;
}

namespace OndraEngine {

void RegisterResourceClasses(ferrox::Image& image);

} // namespace OndraEngine
