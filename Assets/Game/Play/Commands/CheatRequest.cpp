// The cheat command to the main game server (builds with TARNWICK_CHEATS only).
#ifdef TARNWICK_CHEATS

#include "Game/Play/Commands/CheatRequest.h"

#include "Game/Play/Commands/GameServerCommandParts.h"

namespace Vorn::Tarnwick::Game::Play::Commands {

// Instantiates the cheat command from the two shared macros: one builds, serialises and
// initialises it and hands its decoded reply on, the other puts its factory in the container. What
// remains here is the offline answer and the class descriptions.
VORN_GAME_SERVER_COMMAND_DEFINE(CheatRequest, "cheat", "cht")

// Result "OK" and nothing else.
ferrox::StringRef CheatRequest::EmulateCGSAnswer(ferrox::StringRef) {
    ferrox::Ref<CheatRequestResponse> answer = ferrox::New<CheatRequestResponse>();
    answer->Ctor();
    // Text is returned, not the object, because HandleReply takes reply text and deserialises it
    // into a CheatRequestResponse itself.
    return Serializer().Serialize(answer);
}

VORN_GAME_SERVER_REGISTER(CheatRequest, CheatRegistration, "mainCgsId")

FERROX_DESCRIBE(CheatRequestRequestParameters) {
    VORN_PLAY_CHEATREQUESTREQUESTPARAMETERS_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(CheatRequestRequest) {
    VORN_PLAY_CHEATREQUESTREQUEST_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(CheatRequestResponse) {
    builder.AddFlags(ferrox::kClassSerializable);
}

void RegisterCheatRequestClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Play.Commands";
    ferrox::RegisterClass<CheatRequestRequestParameters>(image, ns);
    ferrox::RegisterClass<CheatRequestRequest>(image, ns);
    ferrox::RegisterClass<CheatRequestResponse>(image, ns);
    ferrox::RegisterClass<CheatRequest>(image, ns);
    ferrox::RegisterClass<CheatRegistration>(image, ns);
}

// Resolves no service yet: Register only stores the factory lambda, and the lookups run when a
// cheat command is made.
void RegisterCheatRequestServices(DI::Container* container) {
    ferrox::New<CheatRegistration>()->Register(container);
}

} // namespace Vorn::Tarnwick::Game::Play::Commands

#endif // TARNWICK_CHEATS
