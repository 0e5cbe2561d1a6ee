// The loopback game server's chat rooms: the general room's name, and the line another player
// says there. A client asks for the name of the general room of its prefix (a language's rooms,
// say); the backend's world holds one room of each prefix, so every player of a prefix meets the
// others in it. A player's first join of the room is answered with the room's scripted greeting
// pushed after the answer, as the backend pushes what other players write.
#pragma once

#include "EdgePeer.h"
#include "OrderHost.h"

#include "ferrox/runtime/Object.h"

#include <string>

namespace Tarnwick::LoopbackBackend {

// The one general room of `prefix`: the prefix and "-1" ("general-1" for an empty prefix).
std::string GeneralRoomName(const std::string& prefix);

// A line a player of the backend's own says in a room.
struct RoomLine {
    std::string senderId, nickname, text;
};
// The player of the backend's own who greets each general room, and the greeting.
RoomLine GeneralRoomGreeting();

// The room message notification ("rrmg") of `line` in `room`: the sender as the backend reports
// it, and the body a client writes (the game's text message, serialized by `serializer`, an
// ISerializer).
Vorn::VornonTests::Bytes RoomMessagePush(const std::string& room, const RoomLine& line,
                                         const ferrox::ObjectRef& serializer);

// From now on the host's room-name generator (the step of the general room's order) names the
// room of the order's prefix; the order itself has checked the prefix. With a peer, the first
// time a player's room is named the peer's answer to the next join carries the room's greeting
// (`serializer`, an ISerializer, writes its body); later sessions hear no second greeting.
void InstallChatRoomNames(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host,
                          Vorn::VornonTests::EdgePeer* peer = nullptr,
                          ferrox::ObjectRef serializer = nullptr);

// From now on the peer answers a client's join of a room as joined (the client's queue waits for
// that answer before its next request), and a message it says in a room as sent (the room shows
// its own message from its copy).
void AnswerRoomJoins(Vorn::VornonTests::EdgePeer& peer);

} // namespace Tarnwick::LoopbackBackend
