#pragma once
// Registers the font, text-generation and GUI-layer classes of the "OndraEngine" image (after
// the immediate-mode GUI, whose TextAnchor they share, and the shaders).

namespace ferrox {
class Image;
}

namespace OndraEngine {
void RegisterTextClasses(ferrox::Image& image);
}
