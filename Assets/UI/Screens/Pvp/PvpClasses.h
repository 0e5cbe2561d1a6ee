// Every class of the PvP screens, for the game's image.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

// Put after the shell's registration classes, so that the screens' state factories replace the
// shell's empty ones.
void RegisterPvpClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
