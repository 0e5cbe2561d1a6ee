// The loopback backend's general room over the real client: the chat service asks the game
// server for the general room's name, joins it through the real peer, and the greeting the
// backend pushes after the join's answer lands in the room as another player's message, its
// sender the one the backend reported.
#include "GameWorld.h"
#include "LoopbackChat.h"

#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Operators/Chat/VornOnChatRoomRequests.h"
#include "Game/Operators/Chat/testing/StandInChatRoomHistory.h"
#include "Game/Operators/Mail/FactoryMailCommands.h"
#include "Game/Operators/Mail/Mailbox.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Play/PlayOrdersChatOrders.h"
#include "Services/Profanity/ProfanityFilter.h"

#include <bson/bson.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Vorn::Tarnwick::Game::Play::Tests {
namespace {

namespace LB = ::Tarnwick::LoopbackBackend;

struct Heard {
    ferrox::Ref<Operators::BaseChatRoom> room;
    int failed = 0;
};
Heard g_Heard;

class LoopbackChat : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        g_Heard = {};
    }
    void TearDown() override {
        g_Heard = {};
        if (!folder.empty())
            std::filesystem::remove_all(folder);
        GameWorld::TearDown();
    }
    std::string folder;
};

// "sender:text;" of the room's players' messages, in order.
std::string Texts(Operators::BaseChatRoom& room) {
    std::string texts;
    const auto messages = room.GetMessages(); // kept for the loop: the call makes a copy
    for (const auto& m : *messages)
        if (auto* text = dynamic_cast<Model::Chat::TextMessage*>(m.Get()))
            texts += U(text->senderId) + ":" + U(text->GetText()) +
                     (text->IsSenderConfirmed() ? "" : " (unconfirmed)") + ";";
    return texts;
}

TEST_F(LoopbackChat, TheGeneralRoomsGreetingArrivesAfterTheJoin) {
    Online();
    LB::InstallChatRoomNames(*host, peer.get(), clientSerializer);
    char folderTemplate[] = "/tmp/tarnwick-loopback-chat-XXXXXX";
    ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
    folder = folderTemplate;

    // The chat service over the real room requests (backend commands to the peer) and the chat
    // orders of the facade (orders run by the game server).
    const ferrox::ObjectRef factories =
        ferrox::ObjectRef(ClientKit::Common::FactoryFactory::New(container).Get());
    auto requests = Operators::VornOnRequests::New(
        Obj(queue.Get()), factories, {}, clientSerializer,
        Services::AllianceDigestFactory::Static(
            [](ferrox::StringRef) { return ferrox::Ref<System::Object>(); }),
        false);
    auto services = ferrox::New<Operators::ChatRoomServices>();
    services->playRules = client->rules;
    services->playOrders = Obj(PlayOrdersChatOrders::New(Obj(orders.Get())).Get());
    services->vornOnRequests =
        Obj(Operators::VornOnChatRoomRequests::New(Obj(requests.Get())).Get());
    services->enableScreen = Operators::EnableScreenCommand::Static([](bool) {});
    services->timer = TimerObject();
    services->vornOnPort = portObject;
    services->timeProvider = Obj(client->clock.Get());
    services->serializer = clientSerializer;
    services->profanityFilter = Obj(
        Services::ProfanityFilter::New(Services::ProfanityTextSource::Static([](ferrox::StringRef) {
            return S("");
        })).Get());
    services->historyFactory =
        Operators::StandInHistoryFactory(folder, clientSerializer, services->timer);
    auto mailbox = Operators::Mailbox::New(
        20, Obj(queue.Get()), Obj(Operators::FactoryMailCommands::New(factories).Get()), nullptr,
        nullptr, clientSerializer, portObject, false);
    auto service = Operators::ChatService::New(
        client->rules, services->playOrders, Obj(mailbox.Get()), clientSerializer, portObject,
        Obj(client->clock.Get()), services->RoomFactory(), services->HistoryFactory(), false);
    services->chatService = ferrox::WeakRef<System::Object>(Obj(service.Get()));

    service->JoinGeneralRoom(
        Operators::RoomCallback::Static(
            [](ferrox::Ref<Operators::BaseChatRoom> room) { g_Heard.room = std::move(room); }),
        Operators::ChatFailed::Static([] { ++g_Heard.failed; }));
    ASSERT_TRUE(Pump([] { return g_Heard.room || g_Heard.failed > 0; }));
    ASSERT_TRUE(g_Heard.room) << "the general room was not joined";
    std::string joined;
    for (const auto& m : peer->Received())
        if (m.code == "jrm")
            joined = m.strings.at("roomName");
    EXPECT_EQ(joined, U(g_Heard.room->GetRoomName()));
    EXPECT_EQ(joined.substr(joined.size() - 2), "-1");

    const LB::RoomLine greeting = LB::GeneralRoomGreeting();
    const std::string expected = greeting.senderId + ":" + greeting.text + ";";
    Pump([&] { return Texts(*g_Heard.room) == expected; });
    EXPECT_EQ(Texts(*g_Heard.room), expected) << "dropped " << service->DroppedMessageCount();
    EXPECT_EQ(service->DroppedMessageCount(), 0);

    // A message the player says there is answered as sent (the client's queue waits for that
    // answer before its next request); the journey of taps-online.sh shows the row drawn.
    LB::AnswerRoomJoins(*peer);
    static bool s_Sent = false;
    s_Sent = false;
    g_Heard.room->SendMessage(ferrox::NewString("Meet me at the harbour"),
                              Operators::ChatDone::Static([] { s_Sent = true; }),
                              Operators::ChatFailed::Static([] { ++g_Heard.failed; }));
    ASSERT_TRUE(Pump([] { return s_Sent || g_Heard.failed > 0; }));
    EXPECT_TRUE(s_Sent) << "the message was not answered as sent";
    bool asked = false;
    for (const auto& m : peer->Received())
        asked = asked || m.code == "srmg";
    EXPECT_TRUE(asked) << "no room message reached the backend";
    mailbox->Dispose();
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Play::Tests
