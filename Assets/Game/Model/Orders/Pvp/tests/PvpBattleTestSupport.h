// What the PvP battle order tests share: fighters (worlds with a seated team leader, past the
// tutorial or not), a battle on the order host with its PvP processors (attacker "me", defender
// "rival" known to the matchmaker), the orders with their arguments, and reading recorded runs.
#pragma once

#include "DirectiveTestSupport.h"
#include "Game/Model/Orders/Pvp/PvpBattleOrders.h"
#include "Game/Model/Orders/Pvp/PvpOrders.h"
#include "MemoryDynamicsStore.h"
#include "OrderHost.h"
#include "PvpHost.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Orders::Tests {

using Model::State::Pvp::PvpMissionState;
using Model::State::Pvp::WardogRole;

// Agents "spy" and "ace", class "cls", location "loc", bots b0..b2, reward "loot", executions
// "sure" (100 %) and "never" (0 %).
extern const char* const kPvpRecords;
// PvP rating spread 150, one team preset.
extern const char* const kPvpGame;

// A player: resources and stats of the rules fixture, nickname, team leader "spy" seated;
// past the tutorial (resources can be stolen) unless said otherwise. Its event log counts
// "finished" and "cancelled" missions.
struct Fighter : World {
    explicit Fighter(const char* nickname, bool pastTutorial = true);
};

// The attacker "me" sends orders through a host with the PvP processors; "rival" (the defender,
// matchmaking score 0) is loadable. Targets of each run are carried out on `pvp`.
struct Battle {
    Fighter attacker{"Marten"};
    Fighter defender;
    Model::State::Testing::MemoryDynamicsStore store;
    Host::OrderHost host{&store};
    Host::PvpHostWorld pvp;
    explicit Battle(bool defenderPastTutorial = true);
    Host::HostRun Run(const ferrox::Ref<ClientKit::Orders::Order>& order) {
        return pvp.RunAndApply(host, order);
    }
    // A solo mission against the player, opened by StartPvpMissionOrder on the host.
    ferrox::Ref<PvpMissionState> Start(const std::string& defenderId = "rival");
    // The running mission's defender brought down to the attacker's execution threshold, as
    // attacks do: an execution is offered from there.
    void DownToThreshold();
    // Searches three opponents (the rival and bots) and answers the first bot's id.
    std::string FindBot();
};

ferrox::Ref<Model::Orders::PerformPvpAttackOrder> Attack(const std::string& defenderId);
ferrox::Ref<Model::Orders::PerformPvpExecutionOrder> Execution(const std::string& defenderId,
                                                               const char* executionId);
ferrox::Ref<Model::Orders::FinishPvpMissionOrder> Finish(const std::string& defenderId);
ferrox::Ref<Model::Orders::CancelPvpMissionOrder> Cancel(const std::string& defenderId);

// The manifests of a run's steps, or of its targets, joined with ",".
std::string StepList(const Host::HostRun& run);
std::string TargetList(const Host::HostRun& run);
// The patches' classes joined with ",".
std::string PatchClasses(const Model::Orders::OrderKindTypes::StatePatchList& patches);
// A parameter of a recorded target.
std::string TextOf(const Host::RecordedTarget& target, const char* key);
std::int64_t LongOf(const Host::RecordedTarget& target, const char* key);

} // namespace Vorn::Tarnwick::Game::Orders::Tests
