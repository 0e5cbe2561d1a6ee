// Every class of the globe screen, for the game's image.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

void RegisterGlobeClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe
