// Registers the model's enumerations (with their constant names) into the game's image.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model {
void RegisterModelEnums(ferrox::Image& image);
}
