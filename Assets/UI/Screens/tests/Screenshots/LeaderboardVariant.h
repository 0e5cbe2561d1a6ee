// The alliance leaderboard wired to its view model over the real alliance rules, for its picture.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards {
class LeaderboardView;
}

namespace Screenshots {

// The first page of the gold league (the player's alliance's, in a season ending on 10 March
// 2026) answered with ten alliances, one with a typed colour in its name, over the chat's test
// world's play rules and clock, with English texts: its rows made from the sample row prefab by
// `spawn`. Returns what unbinds the view and drops the world.
std::function<void()>
ShowSampleLeaderboard(Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::LeaderboardView& view,
                      SpawnView spawn);

} // namespace Screenshots
