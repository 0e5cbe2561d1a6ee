#include "SampleReferenceLeaderboards.h"

#include <stdexcept>

namespace sample_content {

namespace {

// Two leagues (a new alliance's, at no battle points, and one above it) and a season long
// enough to hold any day a run is made on, with its rewards: the first league's top three
// alliances and every alliance of each league.
constexpr const char* kLeagues =
    "<leaderboardSeasons><records>\n"
    "<r refClass=\"AWLeagueRef\" id=\"league_bronze\" nameId=\"Bronze\" leagueIndex=\"1\" "
    "icon=\"league_bronze\" B_factor=\"10\" K_factor=\"32\" BP_required=\"0\" BP_win=\"10\" "
    "BP_loss=\"-3\"/>\n"
    "<r refClass=\"AWLeagueRef\" id=\"league_silver\" nameId=\"Silver\" leagueIndex=\"2\" "
    "icon=\"league_silver\" B_factor=\"20\" K_factor=\"24\" BP_required=\"100\" BP_win=\"12\" "
    "BP_loss=\"-5\"/>\n"
    "<r refClass=\"RewardRef\" id=\"season_top_members\" rewardHC=\"50\" "
    "rewardGearIds=\"gear_gadget\"/>\n"
    "<r refClass=\"RewardRef\" id=\"season_league_members\" rewardMON=\"500\"/>\n"
    "<r refClass=\"AllianceRewardRef\" id=\"season_top_alliance\" allianceFunds=\"1000\" "
    "allianceXP=\"200\" membersRewardId=\"season_top_members\"/>\n"
    "<r refClass=\"AllianceRewardRef\" id=\"season_league_alliance\" allianceFunds=\"100\" "
    "membersRewardId=\"season_league_members\"/>\n"
    "<r refClass=\"SeasonRewardRef\" id=\"season_bronze_top\" leagueId=\"league_bronze\" "
    "leaderboardPositionHighest=\"1\" leaderboardPositionLowest=\"3\" "
    "allianceRewardId=\"season_top_alliance\"/>\n"
    "<r refClass=\"SeasonRef\" id=\"season_running\" startDate=\"2024-01-01 00:00:00\" "
    "endDate=\"2040-01-01 00:00:00\" seasonRewardIds=\"season_bronze_top\" "
    "leagueAllianceRewardIds=\"league_bronze:season_league_alliance,"
    "league_silver:season_league_alliance\"/>\n"
    "</records></leaderboardSeasons>\n";
constexpr const char* kLeaderboardsDocumentEnd = "</reference>";

} // namespace

void AddLeaderboardSeason(std::string& xml) {
    const std::size_t end = xml.rfind(kLeaderboardsDocumentEnd);
    if (end == std::string::npos)
        throw std::runtime_error("sample reference: the document has no end");
    xml.insert(end, kLeagues);
}

} // namespace sample_content
