#include "SampleReferenceLeaderboards.h"

#include <stdexcept>
#include <string>

namespace sample_content {

namespace {

// Two leagues (a new alliance's, at no battle points, and one above it) with the seasons' rewards:
// the first league's top three alliances and every alliance of each league.
constexpr const char* kLeagues =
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
    "allianceRewardId=\"season_top_alliance\"/>\n";
constexpr const char* kSeasonRewards =
    "seasonRewardIds=\"season_bronze_top\" "
    "leagueAllianceRewardIds=\"league_bronze:season_league_alliance,"
    "league_silver:season_league_alliance\"";

// The seasons run a calendar month each over the years a run is made in, so that the season
// running now ends within a few weeks (its rewards dialog and the board read a date soon to
// come); one long season before them and one after hold any other day up to 2040.
constexpr int kFirstMonthlyYear = 2026;
constexpr int kLastMonthlyYear = 2030;
constexpr int kOpeningYear = 2024;
constexpr int kClosingYear = 2040;

std::string Month(int year, int month) {
    std::string out = std::to_string(year) + "-";
    return out + (month < 10 ? "0" : "") + std::to_string(month);
}

std::string SeasonRecord(const std::string& first, const std::string& end) {
    std::string id = "season_" + first;
    id[id.find('-')] = '_';
    return "<r refClass=\"SeasonRef\" id=\"" + id + "\" startDate=\"" + first +
           "-01 00:00:00\" endDate=\"" + end + "-01 00:00:00\" " + kSeasonRewards + "/>\n";
}

std::string SeasonRecords() {
    std::string out = SeasonRecord(Month(kOpeningYear, 1), Month(kFirstMonthlyYear, 1));
    for (int year = kFirstMonthlyYear; year <= kLastMonthlyYear; ++year)
        for (int month = 1; month <= 12; ++month)
            out += SeasonRecord(Month(year, month),
                                month == 12 ? Month(year + 1, 1) : Month(year, month + 1));
    return out + SeasonRecord(Month(kLastMonthlyYear + 1, 1), Month(kClosingYear, 1));
}

constexpr const char* kLeaderboardsDocumentEnd = "</reference>";

} // namespace

void AddLeaderboardSeason(std::string& xml) {
    const std::size_t end = xml.rfind(kLeaderboardsDocumentEnd);
    if (end == std::string::npos)
        throw std::runtime_error("sample reference: the document has no end");
    xml.insert(end, std::string("<leaderboardSeasons><records>\n") + kLeagues + SeasonRecords() +
                        "</records></leaderboardSeasons>\n");
}

} // namespace sample_content
