// The order host's processors for the alliance orders (test support): the own alliance found by
// membership (with its soft lock), alliances by id with paged history, the alliance-name check,
// join requests (applications), the member list, the application and invite lists and the
// leaderboards. They answer from the host's scripted alliances and from the data below; the
// leaderboard targets of a run can be carried out on that data.
#pragma once

#include "OrderHost.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Orders::Host {

struct AllianceHostData {
    // The alliances the processors know, in the order they were added.
    std::vector<std::string> allianceIds;
    // Names the name check reports as taken besides the alliances' ids and display names.
    std::set<std::string> takenNames;
    // Applications (join requests) by alliance: the applicant's ids, in the order sent.
    std::map<std::string, std::vector<std::string>> joinRequests;

    // Leaderboards by name: each row a player's or a group's id and its score.
    struct LeaderboardRow {
        std::string id;
        std::int64_t score = 0;
    };
    std::map<std::string, std::vector<LeaderboardRow>> leaderboards;

    // Carries out the run's SetLeaderboardEntry, RemoveLeaderboardEntry and
    // ApplyDeltaToLeaderboardEntry targets (a group's entry when the target names a group).
    void ApplyLeaderboardTargets(const std::vector<RecordedTarget>& targets);
    // The rows by falling score (ties by id); rank = position + 1.
    std::vector<LeaderboardRow> Ranked(const std::string& leaderboard) const;

    // Scripts the alliance on the host and remembers its id.
    ScriptedAlliance& AddAlliance(OrderHost& host, const std::string& groupId,
                                  ferrox::Ref<AllianceRules> rules);
    // The alliance whose roster holds the player ("" when none).
    std::string AllianceOf(OrderHost& host, const std::string& playerId) const;
};

// Installs the processors on the host; `data` must outlive it.
void InstallAllianceProcessors(OrderHost& host, AllianceHostData& data);

} // namespace Vorn::Tarnwick::Game::Orders::Host
