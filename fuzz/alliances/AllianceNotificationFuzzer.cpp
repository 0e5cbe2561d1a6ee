// Feeds arbitrary text, read by the game's "JSON_1_0_0" serializer as a chat message, to the
// player's alliance digest (in alliance "abc") as the alliance notifications room would deliver
// it. A message the serializer refuses is an
// answer; whatever push the message wraps, handling it must not throw, crash, leak or trip a
// sanitizer, and the same message delivered again must change nothing (applied once).
#include "AllianceDigestTestSupport.h"
#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Rules/AllianceRules/AlliancePushes.h"
#include "Services/Notifications/InGameNotifications.h"
#include "ferrox/runtime/Exception.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace Vorn::Tarnwick::Services::Tests {

// The orders tests' notification doubles are not part of this target.
void RegisterAllianceOrdersTestDoubles(ferrox::Image& image) {
    Notifications::RegisterInGameNotificationClasses(image);
}

} // namespace Vorn::Tarnwick::Services::Tests

namespace {

using namespace Vorn::Tarnwick;
using Services::Tests::DigestWorld;
namespace P = Game::Model::Alliances::Pushes;

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "alliance notification fuzzer: %s\n", what);
        std::abort();
    }
}

// A few sound messages, written with the game's serializer.
void WriteSeeds(const std::string& directory) {
    DigestWorld w("abc", false, DigestWorld::Player);
    auto* json = Game::Model::Rules::Tests::Json(w.world.player.reference.Get());
    auto write = [&](const char* name, const ferrox::Ref<P::AlliancePush>& push) {
        push->timestamp = w.world.player.clock->now;
        auto message = Game::Model::Chat::AllianceNotificationMessage::New(push->timestamp);
        message->clientPush = push;
        std::ofstream(directory + "/" + name) << json->Serialize(message)->ToUtf8();
    };
    auto join = P::AllianceJoinPush::New(ferrox::NewString("p2"));
    join->allianceId = ferrox::NewString("abc");
    join->revision = 1;
    write("join.json", join);
    auto kick = P::AllianceKickPush::New(ferrox::NewString("p1"));
    kick->allianceId = ferrox::NewString("abc");
    kick->revision = 2;
    write("kick.json", kick);
    auto rank = P::AllianceRankChangedPush::New(ferrox::NewString("p1"));
    rank->newRank = Game::Model::Alliances::Terms::AllyRank::Leader;
    rank->revision = 3;
    write("rank.json", rank);
    auto summary = P::AllianceSummaryChangedPush::New(ferrox::NewString("p2"));
    summary->newDisplayName = ferrox::NewString("New");
    summary->revision = 4;
    write("summary.json", summary);
    auto upgrade = P::AllianceBastionStructureUpgradeStartPush::New(ferrox::NewString("p2"));
    upgrade->structureId = ferrox::NewString("hq");
    upgrade->currentFunds = 10;
    upgrade->revision = 5;
    write("upgrade.json", upgrade);
}

} // namespace

// With TARNWICK_FUZZ_WRITE_SEEDS=<directory> the target writes its seed corpus there and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Game::Model::Rules::Tests::EnsureRuntime();
    Game::Model::Rules::Tests::ReuseLoadedRecords(true);
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(directory);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DigestWorld w("abc", false, DigestWorld::Player);
    auto* json = Game::Model::Rules::Tests::Json(w.world.player.reference.Get());
    ferrox::Ref<Vorn::ClientKit::Chat::ChatMessage> message;
    try {
        message = json->Deserialize<ferrox::Ref<Vorn::ClientKit::Chat::ChatMessage>>(
            ferrox::NewString(std::string(reinterpret_cast<const char*>(data), size).c_str())
                .Get());
    } catch (const ferrox::ScriptException&) {
        return 0; // refused by the serializer: an answer
    }
    if (!message)
        return 0;
    // Fresh pushes (the room's age limit would drop most) of whatever kind the text names.
    if (auto* notification =
            dynamic_cast<Game::Model::Chat::AllianceNotificationMessage*>(message.Get()))
        if (notification->clientPush)
            notification->clientPush->timestamp = w.world.player.clock->now;
    try {
        w.player->HandleOnAllianceNotificationRecieved(message);
    } catch (const ferrox::ScriptException&) {
        Require(false, "a notification made the digest throw");
    }
    const std::size_t orders = w.orders->sent.size();
    const std::size_t rosters = w.requests->rosters.size();
    const std::size_t summaries = w.requests->attributes.size();
    w.player->HandleOnAllianceNotificationRecieved(message);
    Require(w.orders->sent.size() == orders && w.requests->rosters.size() == rosters &&
                w.requests->attributes.size() == summaries,
            "a repeated notification was applied again");
    return 0;
}
