// Registers the game model's classes (enumerations, then reference entities family by family)
// into the game's script image, in declaration order.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model {
void RegisterModelClasses(ferrox::Image& image);
}
