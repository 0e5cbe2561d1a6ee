#pragma once
// The catalogue's alliance-war leagues and the season running now: an alliance founded today
// starts that season in the lowest league, so its leaderboard (the league's board and the
// villains' board of the season) has a name the backend ranks alliances on.

#include <string>

namespace sample_content {

// The season's id and its leagues' ids, lowest first (the backend names its boards by them).
inline constexpr const char* kRunningSeasonId = "season_running";
inline constexpr const char* kLeagueIds[] = {"league_bronze", "league_silver"};

// Inserts the leagues and the season before the document's end tag; throws std::runtime_error
// when the document has no end.
void AddLeaderboardSeason(std::string& xml);

} // namespace sample_content
