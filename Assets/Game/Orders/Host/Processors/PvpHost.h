// The PvP side of the in-process order host (test support): the backend resources the PvP
// orders name and a matchmaker over them.
//
//   - players with their matchmaking scores; the matchmaker step ("MatchmakerManifest") answers
//     each search attempt with the players (never the requester) whose score lies in the
//     attempt's range, by falling score, at most the attempt's count, as opponent states made
//     from their rules;
//   - Apply carries out a run's targets: matchmaking scores ("UpdateMatchmakingScoreManifest"),
//     player leaderboards ("SetLeaderboardEntryManifest" sets, "ApplyDeltaToLeaderboardEntry-
//     Manifest" adds), mails ("MailManifest") and pushes to one player ("NotificationManifest").
//
// The defender's state is loaded by the host's built-in player step (OrderHost::AddPlayer).
// Several hosts (one per requesting player) may share one world.
#pragma once

#include "OrderHost.h"

#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Orders::Host {

class PvpHostWorld {
public:
    PvpHostWorld() = default;
    PvpHostWorld(const PvpHostWorld&) = delete;
    PvpHostWorld& operator=(const PvpHostWorld&) = delete;

    // Installs the matchmaker step on the host; the world must outlive the host's runs.
    void Install(OrderHost& host);
    // A player the matchmaker knows, loadable on the host, with its matchmaking score.
    void AddPlayer(OrderHost& host, const std::string& playerId, ferrox::Ref<PlayRules> rules,
                   std::int64_t score);
    // Carries out the run's targets, in order.
    void Apply(const HostRun& run);
    // Runs the order and applies its targets.
    HostRun RunAndApply(OrderHost& host, const ferrox::Ref<ClientKit::Orders::Order>& order);

    struct Mail {
        std::string sender;
        std::vector<std::string> recipients;
        std::string subject;
        ferrox::ObjectRef body;
        ferrox::ObjectRef tags;
        System::DateTime expires;
    };
    struct Push {
        std::string playerId;
        ferrox::ObjectRef notification;
    };
    // The mails whose recipients include the player, in the order sent.
    std::vector<Mail> MailsTo(const std::string& playerId) const;
    // The pushes sent to the player, in the order sent.
    std::vector<Push> PushesTo(const std::string& playerId) const;

    std::map<std::string, std::int64_t> matchmakingScores;
    // leaderboard -> player id -> score.
    std::map<std::string, std::map<std::string, std::int64_t>> leaderboards;
    std::vector<Mail> mails;
    std::vector<Push> pushes;

private:
    std::map<std::string, ferrox::Ref<PlayRules>> _players;
};

} // namespace Vorn::Tarnwick::Game::Orders::Host
