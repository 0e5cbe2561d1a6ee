// The loopback backend's shared bosses: one boss world on the order host (the boss tables, the
// boss leaderboards and fight logs, the broadcast groups and what was pushed to them), which
// every passed run is carried out on, so that the online boss screen's fetch, creation, sharing
// and hits run on the server and are answered from what earlier orders left there. The own
// alliance of a boss order is the alliance steps' (found by the roster); the world is told each
// requester's alliance for the mail a boss order sends to it. Lives on the main thread with the
// host.
#pragma once

#include "InfusionHost.h"
#include "OrderHost.h"

#include <string>

namespace Tarnwick::LoopbackBackend {

class LoopbackBosses {
public:
    // The boss world's steps on the host (`this` must outlive it). Called before the alliance
    // steps are installed, which take over the own-alliance step.
    void Install(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host);
    // The player-leaderboard step over the boards passed runs wrote (the bosses' among them):
    // called after the alliance steps, whose player boards this backend never writes.
    void InstallLeaderboards(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host);

    // Carries out the targets of a run the host passed for `playerId`, who is now in the
    // alliance `allianceId` ("" for none); a refused run changes nothing.
    void Apply(const Vorn::Tarnwick::Game::Orders::Host::HostRun& run, const std::string& playerId,
               const std::string& allianceId);

    const Vorn::Tarnwick::Game::Orders::Host::InfusionHostWorld& World() const { return m_World; }

private:
    Vorn::Tarnwick::Game::Orders::Host::InfusionHostWorld m_World;
};

} // namespace Tarnwick::LoopbackBackend
