// The loopback game server's chat rooms: the general room's name. A client asks for the name of
// the general room of its prefix (a language's rooms, say); the backend's world holds one room
// of each prefix, so every player of a prefix meets the others in it.
#pragma once

#include "EdgePeer.h"
#include "OrderHost.h"

#include <string>

namespace Tarnwick::LoopbackBackend {

// The one general room of `prefix`: the prefix and "-1" ("general-1" for an empty prefix).
std::string GeneralRoomName(const std::string& prefix);

// From now on the host's room-name generator (the step of the general room's order) names the
// room of the order's prefix; the order itself has checked the prefix.
void InstallChatRoomNames(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host);

// From now on the peer answers a client's join of a room as joined (the client's queue waits for
// that answer before its next request).
void AnswerRoomJoins(Vorn::VornonTests::EdgePeer& peer);

} // namespace Tarnwick::LoopbackBackend
