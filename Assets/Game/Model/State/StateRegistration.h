// Registers the shared game records (validation codes, warfare records, counter sets and the
// player-state records) into the game's script image, parents before children.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::State {
void RegisterStateClasses(ferrox::Image& image);
}
