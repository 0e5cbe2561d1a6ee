// Order commands as the game server receives them: the command's name is the order class's
// simple name and its parameters are the order's JSON form ("@type" first). The host reads the
// order through the game's JSON codec and runs it; an order class the host was not built with
// (the cheat order without TARNWICK_CHEATS) is refused with the codec's "not registered" error, and
// a text whose order is not the named command, or no order at all, is refused before anything
// runs.
#pragma once

#include "OrderHost.h"

#include <string>

namespace Vorn::ClientKit::Common {
class ISerializer;
}

namespace Vorn::Tarnwick::Game::Orders::Host {

// The order the command carries. Raises RuntimeException "The order host refuses the command
// <command>: <why>", where why is the codec's own error (with the codec's exception inside) for
// text it cannot read, an unknown order class among them. The order's response, the pushes it
// makes for others and its log are the server's: what the text carries of them is dropped.
ferrox::Ref<ClientKit::Orders::Order> ReadOrderCommand(ClientKit::Common::ISerializer& serializer,
                                                       const std::string& command,
                                                       const std::string& parameters);

// ReadOrderCommand, then OrderHost::Run.
HostRun RunOrderCommand(OrderHost& host, ClientKit::Common::ISerializer& serializer,
                        const std::string& command, const std::string& parameters);

} // namespace Vorn::Tarnwick::Game::Orders::Host
