// The PvP battle screen wired to its view model over the real play and PvP rules of the sample
// catalogue, for its picture.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {
class PvpBattleView;
}

namespace Screenshots {

// A new player's duel against another new player ("Kestrel") after the mission start's first
// attack, whose step card has been seen: both panels, and the squad table with the agents'
// and the gear's groups, their groups and items made from the sample prefabs by `spawn`.
// Returns what unbinds the view and ends the fight.
std::function<void()> ShowSampleBattle(Vorn::Tarnwick::UIIoC::Game::Pvp::PvpBattleView& view,
                                       SpawnView spawn);

void RegisterPvpBattleVariantClasses(ferrox::Image& image);

} // namespace Screenshots
