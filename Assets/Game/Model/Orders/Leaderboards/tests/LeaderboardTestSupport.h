// What the leaderboard order tests share: the run time with the directive and leaderboard
// orders, the reference records of two leaderboards and their prizes, and a host over the
// requester "p-1" with the scripted leaderboard world installed.
#pragma once

#include "DirectiveTestSupport.h"
#include "LeaderboardHost.h"
#include "MemoryDynamicsStore.h"
#include "OrderHost.h"

#include <string>

namespace Vorn::Tarnwick::Game::Orders::Tests {

// Prizes "gold" (5 HC), "silver" (40 money), "bronze" (10 money); leaderboard "pvp" (60-minute
// periods; bands 1-1 gold, 2-5 silver, 5-10 bronze: rank 5 lies in two bands) and "zz_weekly"
// (a week; the first leaderboard by id is "pvp").
std::string LeaderboardRecords();

// A host whose requester "p-1" plays on `requester`, with the leaderboard world installed.
struct LeaderboardHost {
    World requester;
    Model::State::Testing::MemoryDynamicsStore store;
    Host::OrderHost host{&store};
    Host::LeaderboardHostWorld board;
    explicit LeaderboardHost(const std::string& records = LeaderboardRecords());
};

// The ids of the player's unclaimed leaderboard prizes, joined with ",".
std::string Unclaimed(World& world);

// Whole seconds from the epoch (2014-09-21 00:00:00 UTC) to the moment.
std::int64_t SecondsFromEpoch(System::DateTime moment);

} // namespace Vorn::Tarnwick::Game::Orders::Tests
