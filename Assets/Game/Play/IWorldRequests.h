// Vorn.Tarnwick.Game.Play.IWorldRequests: the requests to the world's game server.
#pragma once

#include "Game/Play/Commands/GameServerCommands.h"

namespace Vorn::Tarnwick::Game::Play {

class IWorldRequests {
    FERROX_INTERFACE(IWorldRequests)
public:
    virtual ~IWorldRequests() = default;
    // Queues a GetMap command for the location; the reply's data map goes to onResponse.
    virtual void GetMap(ferrox::StringRef locationId,
                        ferrox::Ref<Commands::TextMapHandler> onResponse) = 0;
};

} // namespace Vorn::Tarnwick::Game::Play
