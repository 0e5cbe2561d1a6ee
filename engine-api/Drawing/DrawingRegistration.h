#pragma once
// Registers the immediate drawing, frustum-plane and sprite classes of the "OndraEngine" image
// (after the meshes and cameras).

namespace ferrox {
class Image;
}

namespace OndraEngine {
void RegisterDrawingClasses(ferrox::Image& image);
}
