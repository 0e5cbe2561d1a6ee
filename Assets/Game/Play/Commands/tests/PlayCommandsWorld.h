// The world of the play commands' tests: the client kit's backend world (the real backend
// client against the loopback peer on 127.0.0.1, the stepped timer, the main queue) with a
// container holding the services the commands' factories resolve.
#pragma once

#include "BackendWorld.h"

#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/VornOn/VornOnCGSCommand.h"
#include "Foundation/DI/Container.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <bson/bson.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Play::Commands::Tests {

using StringList = System::Collections::Generic::List<ferrox::StringRef>;

ferrox::StringRef Str(const char* text);
ferrox::Ref<StringList> Strs(std::vector<const char*> texts);

// A BSON document built by a filler (the extra keys of a canned answer).
VornonTests::Bytes Bson(void (*fill)(bson_t*));

class PlayCommandsWorld : public ClientKit::Testing::BackendWorld {
protected:
    void SetUp() override;
    void TearDown() override;
    // Authenticated against the peer, with an online main queue.
    void Online();
    // An offline port and an offline main queue.
    void Offline();
    // Pumps frames until the peer has received `count` messages of `code`.
    bool PeerGot(const std::string& code, std::size_t count = 1);
    // Registers what the game-server commands resolve besides their own services: "mainCgsId"
    // ("cgs-main"), "worldCgsId" ("cgs-world"), the client version (`version`: "ref-3",
    // "client-4", "content-5"), the serializer (`serializer`), a "resync" factory whose operation
    // records "resync ran" and a "resyncVersion" handler recording "outdated client" in `seen`.
    void RegisterGameServerDependencies(std::vector<std::string>* seen);
    // The payload text of a game-server command's current request.
    static std::string PayloadOf(ClientKit::VornOn::VornOnCommand& command);

    ferrox::Ref<DI::Container> container;
    ferrox::Ref<System::Object> portObject;
    ferrox::Ref<ClientKit::Serialization::MarlJSONSerializer> serializer;
    ferrox::Ref<ClientKit::VornOn::ClientVersion> version;
};

// The test program's classes: the commands, the alliance history and terms.
void RegisterPlayCommandTestClasses(ferrox::Image& image);
// The doubles of the game-server commands' tests.
void RegisterGameServerTestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Play::Commands::Tests
