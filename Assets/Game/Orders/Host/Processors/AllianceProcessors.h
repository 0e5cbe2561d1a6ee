// The order host's processors for the alliance orders (test support): the own alliance found by
// membership (with its soft lock), alliances by id with paged history, the alliance-name check,
// join requests (applications), the member list and the application and invite lists. They
// answer from the host's scripted alliances and from the data below.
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

    // Scripts the alliance on the host and remembers its id.
    ScriptedAlliance& AddAlliance(OrderHost& host, const std::string& groupId,
                                  ferrox::Ref<AllianceRules> rules);
    // The alliance whose roster holds the player ("" when none).
    std::string AllianceOf(OrderHost& host, const std::string& playerId) const;
};

// Installs the processors on the host; `data` must outlive it.
void InstallAllianceProcessors(OrderHost& host, AllianceHostData& data);

} // namespace Vorn::Tarnwick::Game::Orders::Host
