/*
 * Names the general chat room of a prefix and lets a player's first join of it bring a greeting.
 * The host's naming step works out the room, puts its name into the order's context and, the first
 * time for that player and room, queues a one-time join answer on the peer with the greeting as a
 * push behind it. The push is a BSON document around a message body that the game's serializer
 * writes. Standing answers on the peer cover plain joins and sent messages.
 */
#include "LoopbackChat.h"

#include "ClientKit/Common/ISerializer.h"
#include "Game/Model/Chat/ChatMessages.h"
#include "Manifests/Manifests.h"

#include <bson/bson.h>

#include <chrono>
#include <memory>
#include <set>
#include <utility>

namespace Tarnwick::LoopbackBackend {

namespace {

using Vorn::ClientKit::Orders::Parameters;
namespace Host = Vorn::Tarnwick::Game::Orders::Host;

// The sender's leader agent as a row's portrait shows it (the catalogue's first agent).
constexpr const char* kGreeterLeader = "agent_0";

// A missing, null or empty prefix gives "", which GeneralRoomName turns into "general-1".
std::string PrefixOf(Parameters& parameters) {
    const ferrox::StringRef key =
        ferrox::NewString(::ChatRoomNameGeneratorManifest::Parameters::Prefix);
    if (!parameters.contains(key) || !parameters.get(key))
        return {};
    const ferrox::StringRef prefix = parameters.getAs<ferrox::StringRef>(key);
    return prefix ? prefix->ToUtf8() : std::string();
}

// Counted from the Unix epoch, which is the unit a BSON date holds.
std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::string GeneralRoomName(const std::string& prefix) {
    return (prefix.empty() ? std::string("general") : prefix) + "-1";
}

RoomLine GeneralRoomGreeting() {
    return {"loopback-greeter", "Linnet", "Welcome, agents. Anyone up for a boss tonight?"};
}

Vorn::VornonTests::Bytes RoomMessagePush(const std::string& room, const RoomLine& line,
                                         const ferrox::ObjectRef& serializer) {
    // Without an ISerializer no body can be written; the empty result tells the caller to send no
    // push.
    auto* codec = dynamic_cast<Vorn::ClientKit::Common::ISerializer*>(serializer.Get());
    if (!codec)
        return {};
    const std::int64_t now = NowMilliseconds();
    auto message = Vorn::Tarnwick::Game::Model::Chat::TextMessage::New(
        ferrox::NewString(line.text), ferrox::NewString(kGreeterLeader), 1, nullptr,
        System::DateTime::UtcNow());
    message->senderId = ferrox::NewString(line.senderId);
    message->senderNickname = ferrox::NewString(line.nickname);
    // The whole message travels as text inside the BSON document, so the sender's id and nickname
    // have to be set before this line or the body would lack them.
    const std::string body = ferrox::ToUtf8(codec->Serialize(message).Get());
    bson_t* doc = bson_new();
    bson_t sender;
    // The nested document is written through its own bson_t; `doc` may take no other field until
    // bson_append_document_end closes it.
    BSON_APPEND_DOCUMENT_BEGIN(doc, "fromPlayerInfo", &sender);
    BSON_APPEND_UTF8(&sender, "playerId", line.senderId.c_str());
    BSON_APPEND_UTF8(&sender, "nickName", line.nickname.c_str());
    bson_append_document_end(doc, &sender);
    BSON_APPEND_UTF8(doc, "room", room.c_str());
    BSON_APPEND_UTF8(doc, "message", body.c_str());
    BSON_APPEND_DATE_TIME(doc, "timestamp", now);
    // Copied out first, since bson_destroy frees the buffer that bson_get_data points into.
    Vorn::VornonTests::Bytes out(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return out;
}

void InstallChatRoomNames(Host::OrderHost& host, Vorn::VornonTests::EdgePeer* peer,
                          ferrox::ObjectRef serializer) {
    // The players greeted so far, with their rooms: a player's later sessions find the greeting
    // in the room's history already.
    auto greeted = std::make_shared<std::set<std::pair<std::string, std::string>>>();
    // The lambda holds the shared set, so it lives as long as the step does; installing again
    // starts with nobody greeted.
    host.SetProcessor(ferrox::ClassOf<::ChatRoomNameGeneratorManifest>(),
                      [peer, serializer, greeted](Host::OrderHost& h, Parameters& parameters,
                                                  Host::DynamicProcessorContext& context) {
                          const std::string room = GeneralRoomName(PrefixOf(parameters));
                          // Set before the early returns below, so the order gets its room name
                          // whether or not a greeting follows.
                          context.set(ferrox::NewString("name"),
                                      ferrox::ObjectRef(ferrox::NewString(room).Get()));
                          // One call both tests and marks the pair: emplace reports false for a
                          // pair already there. Without a peer the test stops earlier and nothing
                          // is marked.
                          if (!peer || !greeted->emplace(h.RequesterId(), room).second)
                              return;
                          Vorn::VornonTests::Bytes push =
                              RoomMessagePush(room, GeneralRoomGreeting(), serializer);
                          if (push.empty())
                              return;
                          // The join this answer leads to hears the greeting; later joins get the
                          // plain answer.
                          peer->PushAnswerOnce("jrm", {"jrmx", {}, {{"rrmg", std::move(push)}}});
                      });
}

void AnswerRoomJoins(Vorn::VornonTests::EdgePeer& peer) {
    peer.SetAnswer("jrm", {"jrmx", {}, {}});
    peer.SetAnswer("srmg", {"srmq", {}, {}});
}

} // namespace Tarnwick::LoopbackBackend
