#pragma once
// Registers the camera class of the "OndraEngine" image (after the displays, textures and
// shaders).

namespace ferrox {
class Image;
}

namespace OndraEngine {
void RegisterCameraClasses(ferrox::Image& image);
}
