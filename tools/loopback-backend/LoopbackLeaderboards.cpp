/*
 * Keeps alliance scores in memory by board name and answers the host's two group leaderboard steps
 * from them. Scores enter through RankAlliance, which takes the board names from the alliance's
 * season, and through Apply, which replays the group entry targets of a passed run. Nothing ranked
 * is stored: Ranked sorts the board anew for each request, and Page cuts its slice from that
 * result, so an answer reflects the scores held at that moment. The processors read the request's
 * parameters through the small helpers and put the rows into the context as manifest entries.
 */
#include "LoopbackLeaderboards.h"

#include "ClientKit/Notifications/Records.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Manifests/Manifests.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace Tarnwick::LoopbackBackend {

namespace Host = Vorn::Tarnwick::Game::Orders::Host;
namespace RA = Vorn::Tarnwick::Game::Model::Reference::Alliances;
using Vorn::ClientKit::Leaderboards::GroupLeaderboardEntry;
using Vorn::ClientKit::Orders::DynamicProcessorContext;
using Vorn::ClientKit::Orders::Parameters;

namespace {

ferrox::StringRef BoardString(const std::string& text) {
    return ferrox::NewString(text);
}
// A key that is present but holds null counts as absent, so the readers below fall back instead of
// working on a null value.
bool HasBoardParameter(Parameters& parameters, const char* key) {
    return parameters.contains(BoardString(key)) && parameters.get(BoardString(key));
}
std::string BoardText(Parameters& parameters, const char* key) {
    if (!HasBoardParameter(parameters, key))
        return {};
    // A value that is not a string gives empty text, just as a missing one does; callers treat an
    // empty board or group name as nothing to work on.
    auto* text = dynamic_cast<System::String*>(parameters.get(BoardString(key)).Get());
    return text ? text->ToUtf8() : std::string();
}
// A number as the orders put it: 64 or 32 bits (anything else raises).
std::int64_t BoardNumber(Parameters& parameters, const char* key, std::int64_t fallback) {
    if (!HasBoardParameter(parameters, key))
        return fallback;
    try {
        return parameters.getAs<std::int64_t>(BoardString(key));
    } catch (const ferrox::ScriptException&) {
        // This second read is not guarded, so a value of neither width raises out of the helper to
        // its caller.
        return parameters.getAs<std::int32_t>(BoardString(key));
    }
}
bool Flag(Parameters& parameters, const char* key) {
    return HasBoardParameter(parameters, key) && parameters.getAs<bool>(BoardString(key));
}

// Keeps the order of the rows and the ranks they already carry. Without rows the result is an
// empty list, not null.
ferrox::Ref<::ManifestTypes::GroupLeaderboardEntryList>
Entries(const std::string& board, const std::vector<LoopbackLeaderboards::Row>& rows) {
    auto entries = ::ManifestTypes::GroupLeaderboardEntryList::New();
    for (const LoopbackLeaderboards::Row& row : rows) {
        auto entry = ferrox::New<GroupLeaderboardEntry>();
        entry->groupName = BoardString(row.groupId);
        entry->score = row.score;
        entry->rank = row.rank;
        entry->leaderboard = BoardString(board);
        entries->Add(entry);
    }
    return entries;
}

} // namespace

void LoopbackLeaderboards::Install(Host::OrderHost& host) {
    // A rank range (ranks from 1, both ends inclusive). No board name or an empty range: no rows.
    host.SetProcessor(
        ferrox::ClassOf<::GroupLeaderboardManifest>(),
        [this](Host::OrderHost&, Parameters& parameters, DynamicProcessorContext& context) {
            using P = ::GroupLeaderboardManifest::Parameters;
            const std::string board = BoardText(parameters, P::Leaderboard);
            const std::int64_t minRank = BoardNumber(parameters, P::MinRank, 1);
            const std::int64_t maxRank = BoardNumber(parameters, P::MaxRank, INT64_MAX);
            // Returning here leaves "entries" unset, whereas a valid range that matches no rank
            // still sets an empty list. A minimum of 0 is let through and selects the same rows as
            // 1.
            if (board.empty() || minRank < 0 || maxRank < minRank)
                return;
            std::vector<Row> rows = Ranked(board);
            std::erase_if(rows,
                          [&](const Row& row) { return row.rank < minRank || row.rank > maxRank; });
            context.set(BoardString("entries"), ferrox::ObjectRef(Entries(board, rows).Get()));
        });
    // A page of a score range. A request the board cannot answer (no name, a page below 0, a
    // page size outside 1 to kMaxPageSize, a range whose end is below its start) gets no rows.
    host.SetProcessor(
        ferrox::ClassOf<::GroupLeaderboardByScoreRangeManifest>(),
        [this](Host::OrderHost&, Parameters& parameters, DynamicProcessorContext& context) {
            using P = ::GroupLeaderboardByScoreRangeManifest::Parameters;
            const std::string board = BoardText(parameters, P::Leaderboard);
            const std::int64_t minScore = BoardNumber(parameters, P::MinScore, INT64_MIN);
            const std::int64_t maxScore = BoardNumber(parameters, P::MaxScore, INT64_MAX);
            const std::int64_t page = BoardNumber(parameters, P::Page, 0);
            const std::int64_t pageSize = BoardNumber(parameters, P::PageSize, 0);
            // These bounds must come before the casts below: they ensure that page and pageSize
            // fit 32 bits, and that the totalPages division never has a zero divisor.
            if (board.empty() || page < 0 || page > INT32_MAX || pageSize < 1 ||
                pageSize > kMaxPageSize || maxScore < minScore)
                return;
            const std::vector<Row> rows =
                Page(board, minScore, maxScore, static_cast<std::int32_t>(page),
                     static_cast<std::int32_t>(pageSize), Flag(parameters, P::Ascending));
            // Page returns only its own slice, so the total is counted over the whole board with
            // the same inclusive score limits.
            std::int64_t inRange = 0;
            for (const Row& row : Ranked(board))
                inRange += row.score >= minScore && row.score <= maxScore;
            context.set(BoardString("entries"), ferrox::ObjectRef(Entries(board, rows).Get()));
            // Recorded only for answered requests, including a page past the end, which reads
            // "rows 0".
            m_Served.push_back(board + " page " + std::to_string(page) + " rows " +
                               std::to_string(rows.size()));
            context.set("page", static_cast<std::int32_t>(page));
            context.set("pageSize", static_cast<std::int32_t>(pageSize));
            // Rounds up: 45 rows in range at a page size of 20 give (45 + 19) / 20 = 3 pages, and
            // no rows give 0.
            context.set("totalPages",
                        static_cast<std::int32_t>((inRange + pageSize - 1) / pageSize));
        });
}

void LoopbackLeaderboards::SetScore(const std::string& board, const std::string& groupId,
                                    std::int64_t score) {
    m_Boards[board][groupId] = score;
}

bool LoopbackLeaderboards::RankAlliance(Host::OrderHost& host, const std::string& allianceId,
                                        std::int64_t warScore, std::int64_t villainsScore,
                                        std::string& error, const std::string& leagueId) {
    Host::ScriptedAlliance* alliance = host.Alliance(allianceId);
    if (!alliance || !alliance->rules) {
        error = "no alliance " + allianceId + " to rank";
        return false;
    }
    // The board of the alliance's own league is the default; a given leagueId replaces it below.
    ferrox::StringRef war = alliance->rules->GetLastActiveSeasonLeaderboardNameAW();
    if (!leagueId.empty()) {
        ferrox::Ref<RA::AWLeagueRef> league;
        for (const ferrox::Ref<RA::AWLeagueRef>& each : alliance->rules->GetAllLeagues())
            if (each && each->id && each->id->ToUtf8() == leagueId)
                league = each;
        if (!league) {
            error = "no league " + leagueId + " to rank " + allianceId + " in";
            return false;
        }
        // Without a season the name stays null, and the check after the villains board reports it.
        const ferrox::Ref<RA::SeasonRef> season = alliance->rules->GetLastActiveSeason();
        war = season ? Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules::
                           GetSeasonLeaderboardNameAW(season.Get(), league.Get())
                     : nullptr;
    }
    const ferrox::StringRef villains =
        alliance->rules->GetLastActiveSeasonLeaderboardNameVillains();
    // Both names are checked before either score is written, so a failure leaves the boards
    // unchanged.
    if (!war || !villains) {
        error = "the alliance " + allianceId + " has no season to be ranked in";
        return false;
    }
    SetScore(war->ToUtf8(), allianceId, warScore);
    SetScore(villains->ToUtf8(), allianceId, villainsScore);
    return true;
}

void LoopbackLeaderboards::Apply(const Host::HostRun& run) {
    if (!run.response || !run.response->validationPassed)
        return;
    // Targets take effect in their recorded order: a set to 10 followed by a delta of 5 leaves 15,
    // the reverse order leaves 10.
    for (const Host::RecordedTarget& target : run.targets) {
        const bool set = target.manifest == "SetLeaderboardEntryManifest";
        const bool delta = target.manifest == "ApplyDeltaToLeaderboardEntryManifest";
        const bool remove = target.manifest == "RemoveLeaderboardEntryManifest";
        if ((!set && !delta && !remove) || !target.parameters)
            continue;
        Parameters& parameters = *target.parameters;
        const std::string group = BoardText(parameters, "groupId");
        const std::string board = BoardText(parameters, "leaderboard");
        if (group.empty() || board.empty())
            continue; // a player's entry: the player boards are the boss world's
        // Removing an absent group does nothing to the rows. A delta for a group without a row
        // starts from 0, so it creates the row, even when the delta is missing and counts as 0.
        if (remove)
            m_Boards[board].erase(group);
        else if (set)
            m_Boards[board][group] = BoardNumber(parameters, "score", 0);
        else
            m_Boards[board][group] += BoardNumber(parameters, "delta", 0);
    }
}

std::vector<std::string> LoopbackLeaderboards::TakeServedPages() {
    return std::exchange(m_Served, {});
}

std::vector<LoopbackLeaderboards::Row>
LoopbackLeaderboards::Ranked(const std::string& board) const {
    std::vector<Row> rows;
    // Looked up with find, as operator[] would add an empty board for each unknown name and cannot
    // be used in a const method.
    if (auto found = m_Boards.find(board); found != m_Boards.end())
        for (const auto& [group, score] : found->second) // by id
            rows.push_back({group, score, 0});
    // The sort must be stable: the map yields groups by id, and that order decides ties. Equal
    // scores still get different ranks, so A and B both at 50 become 1 and 2.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.score > b.score; });
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].rank = static_cast<std::int32_t>(i + 1);
    return rows;
}

std::vector<LoopbackLeaderboards::Row>
LoopbackLeaderboards::Page(const std::string& board, std::int64_t minScore, std::int64_t maxScore,
                           std::int32_t page, std::int32_t pageSize, bool ascending) const {
    std::vector<Row> rows = Ranked(board);
    // Filtering follows ranking, so rows keep their whole-board rank: of scores 50, 40 and 30, the
    // range 30 to 40 returns ranks 2 and 3.
    std::erase_if(rows,
                  [&](const Row& row) { return row.score < minScore || row.score > maxScore; });
    // Only the order is turned round, ties included; the rank numbers stay as they were.
    if (ascending)
        std::reverse(rows.begin(), rows.end());
    // Multiplied in 64 bits, since a large page number times the page size can exceed 32.
    const std::int64_t first = static_cast<std::int64_t>(page) * pageSize;
    if (pageSize < 1 || page < 0 || first >= static_cast<std::int64_t>(rows.size()))
        return {};
    // The last page may be short: with 45 rows, page 2 of size 20 starts at 40 and ends at 45,
    // giving 5 rows.
    const std::int64_t last = std::min<std::int64_t>(first + pageSize, rows.size());
    return {rows.begin() + first, rows.begin() + last};
}

} // namespace Tarnwick::LoopbackBackend
