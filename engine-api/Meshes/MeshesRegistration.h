#pragma once
// Registers the mesh, mesh filter and renderer classes of the "OndraEngine" image (after the
// objects, shaders and materials).

namespace ferrox {
class Image;
}

namespace OndraEngine {
void RegisterMeshClasses(ferrox::Image& image);
}
