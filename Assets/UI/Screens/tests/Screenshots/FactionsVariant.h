// The factions screen wired to its view model over the real play rules, for its picture.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Factions {
class FactionsView;
}

namespace Screenshots {

// A new player's factions on the sample catalogue: the carousel's items made from the sample
// prefab by `spawn`, the displayed faction's loyalty, bonus and assistance, English names (the
// faction pictures come with content delivery and are not drawn). Returns what unbinds the view.
std::function<void()> ShowSampleFactions(Vorn::Tarnwick::UIIoC::Game::Factions::FactionsView& view,
                                         SpawnView spawn);

} // namespace Screenshots
