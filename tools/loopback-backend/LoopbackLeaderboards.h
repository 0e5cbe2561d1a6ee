// The loopback game server's alliance leaderboards: group boards by name, each row an alliance
// and its score, which the group leaderboard steps answer (a rank range, or a page of a score
// range as the alliance leaderboard screen asks for it) and which passed runs' group entry
// targets change. The backend ranks its own alliances on their season's boards at the start.
// Lives on the main thread with the host.
#pragma once

#include "OrderHost.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tarnwick::LoopbackBackend {

class LoopbackLeaderboards {
public:
    // The most rows one page may ask for; a larger page is refused (no rows delivered).
    static constexpr std::int32_t kMaxPageSize = 100;

    struct Row {
        std::string groupId;
        std::int64_t score = 0;
        std::int32_t rank = 0; // from 1, by falling score (ties by id) over the whole board
    };

    // The group leaderboard steps on the host (`this` must outlive it): called after the
    // alliance steps, whose group boards this backend never fills.
    void Install(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host);
    // Writes (or replaces) an alliance's score on a board.
    void SetScore(const std::string& board, const std::string& groupId, std::int64_t score);
    // Ranks the host's alliance on its season's boards: `warScore` on the alliance-war board of
    // its own league (or of the league `leagueId` names), `villainsScore` on the season's
    // villains board; false with the reason when the host has no such alliance, the alliance has
    // no season or the catalogue no such league.
    bool RankAlliance(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host,
                      const std::string& allianceId, std::int64_t warScore,
                      std::int64_t villainsScore, std::string& error,
                      const std::string& leagueId = {});
    // Carries out the group entry targets (set, delta, removal; those naming a group) of a run
    // the host passed; a refused run changes nothing.
    void Apply(const Vorn::Tarnwick::Game::Orders::Host::HostRun& run);

    // The pages answered since the last call, in order, each "BOARD page P rows N" (a request
    // the board could not answer is none).
    std::vector<std::string> TakeServedPages();

    // The board's rows ranked (empty for a board nobody scored on).
    std::vector<Row> Ranked(const std::string& board) const;
    // The rows scoring from minScore to maxScore (both inclusive), by falling score (rising when
    // `ascending`), the page'th run of pageSize of them (pages from 0).
    std::vector<Row> Page(const std::string& board, std::int64_t minScore, std::int64_t maxScore,
                          std::int32_t page, std::int32_t pageSize, bool ascending) const;

private:
    // board -> group id -> score.
    std::map<std::string, std::map<std::string, std::int64_t>> m_Boards;
    std::vector<std::string> m_Served;
};

} // namespace Tarnwick::LoopbackBackend
