// Registers the attribute classes and the attribute helper into the engine's script image.
#pragma once

namespace ferrox {
class Image;
}

namespace OndraEngine {

void RegisterAttributeClasses(ferrox::Image& image);

} // namespace OndraEngine
