#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::UIAnimation {

// Registers IOverridableMaterial, the overridable widgets and the components that install
// override materials in the game image.
void RegisterOverridableMaterialClasses(ferrox::Image& image);

} // namespace Vorn::UIAnimation
