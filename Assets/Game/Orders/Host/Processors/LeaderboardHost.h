// The player-leaderboard side of the in-process order host (test support): the scores the
// backend keeps per board and player, the steps that read them ("PlayerLeaderboardManifest" by
// rank range, "GetPlayerLeaderboardScoreManifest" for one player's row, the requester's own when
// the step names no player) and Apply, which carries out the leaderboard-entry and mail targets a
// run registered. Ranks count from 1 by descending score, ties by player id; rank ranges are
// inclusive at both ends.
//
// The finish mail: when a row is read and the requester's active event's leaderboard has a prize
// band holding the row's rank (first band in list order, both ends inclusive), the score step
// also hands a LeaderboardMail (board name, rank, score, prize) under "mail", so the order that
// closes a board registers the mail target. `mailOnFinish` = false hands none.
#pragma once

#include "OrderHost.h"

#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Orders::Host {

class LeaderboardHostWorld {
public:
    LeaderboardHostWorld() = default;
    LeaderboardHostWorld(const LeaderboardHostWorld&) = delete;
    LeaderboardHostWorld& operator=(const LeaderboardHostWorld&) = delete;

    // Installs the steps on a host; several hosts (one per player) may share one world. The world
    // must outlive the hosts' runs.
    void Install(OrderHost& host);
    // Writes (or replaces) a player's score on a board.
    void SetScore(const std::string& board, const std::string& playerId, std::int64_t score,
                  const std::string& nickname = "");
    // The board's rows, ranked (from 1, by descending score, ties by player id).
    std::vector<ferrox::Ref<ClientKit::Leaderboards::PlayerLeaderboardEntry>>
    Ranked(const std::string& board) const;
    // Carries out the recorded targets of a run, in order: "SetLeaderboardEntryManifest" and
    // "RemoveLeaderboardEntryManifest" on player boards (no group id), "MailManifest" into
    // `mails`.
    void Apply(const HostRun& run);
    HostRun RunAndApply(OrderHost& host, const ferrox::Ref<ClientKit::Orders::Order>& order);

    struct Row {
        std::int64_t score = 0;
        std::string nickname;
    };
    struct SentMail {
        std::string sender;
        std::vector<std::string> recipients;
        std::string subject;
        ferrox::ObjectRef body;
        std::vector<std::string> tags;
        System::DateTime expireDate;
    };
    // board -> player id -> row.
    std::map<std::string, std::map<std::string, Row>> boards;
    std::vector<SentMail> mails;
    bool mailOnFinish = true;
};

} // namespace Vorn::Tarnwick::Game::Orders::Host
