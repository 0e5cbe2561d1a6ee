// The UI animation library's script classes.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::UIAnimation {

// Easing, the players and their helpers, the composer, the presets, the curve animations and
// the game actions over them.
void RegisterUIAnimationClasses(ferrox::Image& image);

} // namespace Vorn::UIAnimation
