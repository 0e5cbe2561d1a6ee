#pragma once
// Registers the texture classes of the "OndraEngine" image (after the objects and displays).

namespace ferrox {
class Image;
}

namespace OndraEngine {
void RegisterTextureClasses(ferrox::Image& image);
}
