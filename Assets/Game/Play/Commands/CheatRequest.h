// Vorn.Tarnwick.Game.Play.Commands.CheatRequest ("cheat", "cht"): sends the developers' cheat
// record unchanged, as its parameter `cheat`, to the main game server, which applies it to the
// player's state there. Directive flow: the reply carries only its result, and offline the
// command answers "OK". Built only with the TARNWICK_CHEATS option, like the record.
#pragma once

#ifdef TARNWICK_CHEATS

#include "Game/Play/Commands/GameServerCommands.h"
#include "Game/Rules/PlayRules/Cheat.h"

namespace Vorn::Tarnwick::Game::Play::Commands {

#define VORN_PLAY_CHEATREQUESTREQUESTPARAMETERS_FIELDS(F)                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::Cheat>, cheat, ferrox::kFieldPublic)
class CheatRequestRequestParameters final : public System::Object {
    FERROX_CLASS(CheatRequestRequestParameters, System::Object)
public:
    VORN_PLAY_CHEATREQUESTREQUESTPARAMETERS_FIELDS(FERROX_DECLARE_FIELD)
    CheatRequestRequestParameters() = default;
};

#define VORN_PLAY_CHEATREQUESTREQUEST_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::Commands::CheatRequestRequestParameters>,          \
      parameters, ferrox::kFieldPublic)
class CheatRequestRequest final : public ClientKit::VornOn::VornOnCGSRequest {
    FERROX_CLASS(CheatRequestRequest, ClientKit::VornOn::VornOnCGSRequest)
public:
    VORN_PLAY_CHEATREQUESTREQUEST_FIELDS(FERROX_DECLARE_FIELD)
    CheatRequestRequest() = default;
};

// No members beyond the inherited result.
class CheatRequestResponse final : public ClientKit::VornOn::VornOnCGSResponse {
    FERROX_CLASS(CheatRequestResponse, ClientKit::VornOn::VornOnCGSResponse)
public:
    CheatRequestResponse() = default;
};

VORN_GAME_SERVER_COMMAND(CheatRequest, Directive)
VORN_GAME_SERVER_REGISTRATION(CheatRegistration)

void RegisterCheatRequestClasses(ferrox::Image& image);
// Runs CheatRegistration on the container.
void RegisterCheatRequestServices(DI::Container* container);

} // namespace Vorn::Tarnwick::Game::Play::Commands

#endif // TARNWICK_CHEATS
