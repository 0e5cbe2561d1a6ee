#pragma once
// Registers the shader and material classes of the "OndraEngine" image (after the objects).

namespace ferrox {
class Image;
}

namespace OndraEngine {
void RegisterShaderClasses(ferrox::Image& image);
}
