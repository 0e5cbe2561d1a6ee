// The faction choice wired to its view model over the real play rules, for its picture.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection {
class FactionSelectionView;
}

namespace Screenshots {

// The faction choice of a new player on the sample catalogue: a card per faction of the player's
// state, made from the sample prefab by `spawn`, with English names (the faction pictures come
// with content delivery and are not drawn). Returns what unbinds the view.
std::function<void()> ShowSampleFactionSelection(
    Vorn::Tarnwick::UIIoC::Game::FactionSelection::FactionSelectionView& view, SpawnView spawn);

} // namespace Screenshots
