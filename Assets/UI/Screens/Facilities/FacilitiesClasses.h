// Every class of the facilities screen, for the game's image.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Facilities {

void RegisterFacilitiesClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities
