// Every class of the alliance war screens, for the game's image.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

void RegisterAllianceBastionClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
