// The loopback backend's PvP side: the players of its own that its world holds as opponents,
// the matchmaker step that offers them, and what passed PvP orders send out (matchmaking
// scores, leaderboards, report mails, pushes). The client's opponent request runs as an order
// on the host, so the server checks it and tops the list up with the catalogue's bots; a fight
// against one of these players loads the player's state on the host. Lives on the main thread
// with the host.
#pragma once

#include "OrderHost.h"
#include "PvpHost.h"

#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tarnwick::LoopbackBackend {

class LoopbackPvp {
public:
    // The matchmaker step on the host (`this` must outlive it).
    void Install(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host);

    // An opponent of the backend's own: a player with the game's new-player state under the
    // nickname, of the catalogue's first player class and faction (whose agent leads its team),
    // loadable on the host but never its requester, whom the matchmaker offers at the score.
    // False with the reason (an id or nickname that is empty or taken, a catalogue without the
    // game, a player class or a faction).
    bool AddOpponent(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host,
                     Vorn::ClientKit::Reference::Reference& reference, const std::string& playerId,
                     const std::string& nickname, std::int64_t score, std::string& error);

    // Carries out the targets of a run the host passed; a refused run changes nothing.
    void Apply(const Vorn::Tarnwick::Game::Orders::Host::HostRun& run);

    const Vorn::Tarnwick::Game::Orders::Host::PvpHostWorld& World() const { return m_World; }
    // The opponents added, in order.
    const std::vector<std::string>& Opponents() const { return m_Opponents; }

    // The clock (an ITimeProvider) that the opponents added from now on read; none, or an
    // object that is no clock: the machine's.
    void UseClock(ferrox::ObjectRef clock) { m_Clock = std::move(clock); }

private:
    Vorn::Tarnwick::Game::Orders::Host::PvpHostWorld m_World;
    std::vector<std::string> m_Opponents, m_Nicknames;
    ferrox::ObjectRef m_Clock;
    std::vector<ferrox::ObjectRef> m_Clocks;
};

} // namespace Tarnwick::LoopbackBackend
