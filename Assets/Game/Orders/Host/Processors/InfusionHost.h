// The boss-event side of the in-process order host (test support): the server resources that
// the boss orders name (matchmaking tables, player leaderboards, boss operation logs, broadcast
// groups and the pushes sent to them, group leaderboards), the pipeline steps that read them
// ("FindBossesManifest", "PlayerLeaderboardManifest", "BossOperationLogManifest", and the own
// alliance step found by membership when the order names only the player), and Apply, which
// carries out the targets a run registered on them. The shared counters stay on the host's
// store (provider mode).
#pragma once

#include "OrderHost.h"

#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Orders::Host {

class InfusionHostWorld {
public:
    InfusionHostWorld() = default;
    InfusionHostWorld(const InfusionHostWorld&) = delete;
    InfusionHostWorld& operator=(const InfusionHostWorld&) = delete;
    // Installs the steps on a host; several hosts (one per player) may share one world. The
    // world must outlive the hosts' runs.
    void Install(OrderHost& host);

    // The player belongs to the alliance (the own-alliance step finds it without a group id).
    void AddMember(const std::string& playerId, const std::string& groupId);
    // Carries out the recorded targets of a run on the resources below, in order.
    void Apply(const HostRun& run);
    // Runs the order and applies its targets.
    HostRun RunAndApply(OrderHost& host, const ferrox::Ref<ClientKit::Orders::Order>& order);

    struct TableEntry {
        std::string participator;
        std::int32_t score = 0;
    };
    struct Push {
        std::string groupId;
        ferrox::ObjectRef notification;
    };
    // table id -> entries in the order they entered.
    std::map<std::string, std::vector<TableEntry>> tables;
    // leaderboard -> player id -> score.
    std::map<std::string, std::map<std::string, std::int64_t>> leaderboards;
    // (leaderboard, group) -> score.
    std::map<std::pair<std::string, std::string>, std::int64_t> groupLeaderboards;
    std::map<std::string, std::vector<std::string>> operationLogs;
    std::map<std::string, std::int64_t> logExpirations;
    std::map<std::string, std::vector<std::string>> broadcastGroups;
    std::vector<Push> pushes;
    // Mails sent to alliances: (group, subject).
    std::vector<std::pair<std::string, std::string>> allianceMails;
    // The same mails as the backend delivers them: to each member of the group at the time, from
    // the target's player ("" when it names none), with the body.
    struct DeliveredMail {
        std::string recipient;
        std::string sender;
        std::string subject;
        ferrox::ObjectRef body;
    };
    std::vector<DeliveredMail> deliveredMails;

private:
    std::map<std::string, std::string> _members;
};

} // namespace Vorn::Tarnwick::Game::Orders::Host
