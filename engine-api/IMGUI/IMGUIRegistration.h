// Registration of the script-side immediate-mode GUI classes and their internal-call bodies.
#pragma once

namespace ferrox {
class Image;
}

namespace OndraEngine {
void RegisterIMGUIClasses(ferrox::Image& image);
} // namespace OndraEngine
