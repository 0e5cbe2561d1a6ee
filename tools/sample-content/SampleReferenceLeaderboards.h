#pragma once
// The catalogue's alliance-war leagues and its seasons, a calendar month each over the years a
// run is made in ("season_2027_01" runs through January 2027): an alliance founded today starts
// the season running now in the lowest league, so its leaderboard (the league's board and the
// villains' board of the season) has a name the backend ranks alliances on.

#include <string>

namespace sample_content {

// The leagues' ids, lowest first (the backend names its boards by them and the season's).
inline constexpr const char* kLeagueIds[] = {"league_bronze", "league_silver"};

// Inserts the leagues and the season before the document's end tag; throws std::runtime_error
// when the document has no end.
void AddLeaderboardSeason(std::string& xml);

} // namespace sample_content
