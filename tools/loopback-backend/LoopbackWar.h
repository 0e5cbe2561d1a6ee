// The loopback backend's alliance war: an alliance of the host's world set on the short debug
// grid of war slots (a war runs in every other two-minute slot), so that a member's war-state
// sync in a running slot launches a war, and the opponent it meets: an alliance of the backend's
// own whose bastion holds its soldiers (players of its own, each with a keycard), which the
// host's opponent search answers for the alliance. The war's orders (the sync, the packets of
// hits, the bastion's slots) run on the host like any other, which checks each of them. Lives on
// the main thread with the host.
#pragma once

#include "OrderHost.h"

#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"

#include <functional>
#include <string>
#include <vector>

namespace Tarnwick::LoopbackBackend {

class LoopbackWar {
public:
    struct Soldier {
        std::string playerId, nickname;
    };
    // Places the opponent alliance (made, its soldiers posted) in the backend's world under its
    // leader's nickname; false with the reason. By default it is only scripted on the host.
    using Placement = std::function<bool(
        ferrox::Ref<Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules> opponent,
        const std::string& ownerNickname, std::string& error)>;

    // Sets the war slots of `allianceId` (an alliance on the host) to the debug grid and scripts
    // the opponent `opponentId` with the soldiers, each posted in a free place of its bastion.
    // False with the reason (an alliance not on the host, an opponent id that is empty or taken,
    // no soldiers, a soldier id or nickname that is empty or taken, a catalogue without the game
    // record "default" or without a bastion, a placement refused); then nothing is changed.
    bool Open(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host,
              Vorn::ClientKit::Reference::Reference& reference, const std::string& allianceId,
              const std::string& opponentId, const std::vector<Soldier>& soldiers,
              std::string& error, const Placement& place = {});

    // What a run the host passed did to a war: "launched against OPPONENT" for a war-state sync
    // that started a war, "rewarded for the war against OPPONENT" for one whose answer carries
    // the requester's reward (a member who hit, after the war's end), both joined by " and "
    // for a sync that does both; "" for anything else.
    static std::string Outcome(const Vorn::Tarnwick::Game::Orders::Host::HostRun& run);

    // The alliances whose war is opened, in order.
    const std::vector<std::string>& Alliances() const { return m_Alliances; }

    // The clock (an ITimeProvider) that the opponents and soldiers Open makes from now on read;
    // none, or an object that is no clock: the machine's.
    void UseClock(ferrox::ObjectRef clock) { m_Clock = std::move(clock); }

private:
    std::vector<std::string> m_Alliances;
    ferrox::ObjectRef m_Clock;
    std::vector<ferrox::ObjectRef> m_Clocks;
};

} // namespace Tarnwick::LoopbackBackend
