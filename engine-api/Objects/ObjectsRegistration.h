// Registers the object handle classes (namespace "OndraEngine") into the engine's script image.
#pragma once

namespace ferrox {
class Image;
}

namespace OndraEngine {

void RegisterObjectClasses(ferrox::Image& image);

} // namespace OndraEngine
