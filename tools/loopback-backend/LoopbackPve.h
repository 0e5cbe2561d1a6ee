// What a settled player of the PvE screens' runs starts with besides: a wounded team leader, so
// that a mission's action opens the heal-leader dialog from the first login.
#pragma once

#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Tarnwick::LoopbackBackend {

// Wounds the player's active team leader for seven minutes from now; false with the reason
// when his active team has no leader.
bool WoundTeamLeader(Vorn::Tarnwick::Game::Model::Rules::PlayRules& player, std::string& error);

} // namespace Tarnwick::LoopbackBackend
