// Every class of the mission screen's library, for the game's image.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve {
// The step cards, the requirement rows, the narrative agent, the mission view model and the
// heal-leader and loyalty-gained dialogs' view models.
void RegisterPveClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
