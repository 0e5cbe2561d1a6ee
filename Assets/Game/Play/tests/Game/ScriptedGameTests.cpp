// The scripted game through the order facade and the system operations, online over the
// loopback peer (whose game server runs the orders on the order host) and offline: log in, load
// the state, train an agent (the local prediction equals the server's state after the reply),
// join an alliance, chat, mail, and a war packet on the server's bastion counters.

// The warfare orders' header names the alliance rules as "Alliances::Rules", which the alliance
// orders' namespace would shadow: it comes first.
#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"
#include "WarfareTestSupport.h"

#include "GameWorld.h"
#include "WarScene.h"

#include "AllianceTestSupport.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/Orders/Directive/AgencyOrders.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Game/Model/Orders/Social/SocialOrders.h"

#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Operators/Chat/VornOnChatRoomRequests.h"
#include "Game/Operators/Chat/testing/StandInChatRoomHistory.h"
#include "Game/Operators/Mail/FactoryMailCommands.h"
#include "Game/Operators/Mail/Mailbox.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Play/PlayOrdersChatOrders.h"
#include "Game/Rules/State/PlayState.h"
#include "Manifests/Manifests.h"
#include "Services/Profanity/ProfanityFilter.h"

#include <bson/bson.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Vorn::Tarnwick::Game::Play::Tests {
namespace {

using Model::Enums::Resource;
using namespace Model::Orders;

// What the system operations' callbacks delivered.
struct Delivered {
    int authenticated = 0;
    int done = 0, failed = 0, mailFetched = 0;
    std::string roomName;
    std::vector<std::string> blocked;
    ferrox::Ref<Operators::BaseChatRoom> room;
    std::vector<ferrox::Ref<LoadStateOrderResponse>> states;
    std::vector<ferrox::ExceptionRef> refused;
};
Delivered g_Delivered;

ferrox::Ref<AuthenticatedHandler> OnAuthenticated() {
    return AuthenticatedHandler::Static([] { ++g_Delivered.authenticated; });
}
ferrox::Ref<LoadStateHandler> OnLoaded() {
    return LoadStateHandler::Static(
        [](ferrox::Ref<LoadStateOrderResponse> r) { g_Delivered.states.push_back(std::move(r)); });
}
ferrox::Ref<ReplyFailHandler> OnRefused() {
    return ReplyFailHandler::Static(
        [](ferrox::ExceptionRef e) { g_Delivered.refused.push_back(std::move(e)); });
}

ferrox::Ref<ChatRoomNameReceived> OnRoomName() {
    return ChatRoomNameReceived::Static(
        [](ferrox::StringRef name) { g_Delivered.roomName = U(name); });
}
ferrox::Ref<PlayOrderDone> OnDone() {
    return PlayOrderDone::Static([] { ++g_Delivered.done; });
}
ferrox::Ref<PlayOrderFailed> OnFailed() {
    return PlayOrderFailed::Static([] { ++g_Delivered.failed; });
}
ferrox::Ref<ChatUserBlocked> OnBlocked() {
    return ChatUserBlocked::Static([](ferrox::Ref<Model::Chat::PlayerShortcut> shortcut) {
        g_Delivered.blocked.push_back(shortcut ? U(shortcut->nickname) : "<none>");
    });
}

ferrox::Ref<TrainAgentOrder> Train(std::int32_t passport) {
    auto order = TrainAgentOrder::New();
    order->args->agentId = passport;
    order->args->initialTrainingLevel = 1;
    return order;
}

bool Has(const std::vector<Orders::Host::RecordedTarget>& targets, const char* manifest) {
    return std::any_of(targets.begin(), targets.end(),
                       [&](const auto& t) { return t.manifest == manifest; });
}

std::string ValidationOf(const ferrox::Ref<ClientKit::Orders::OrderResponse>& response) {
    auto* validated = dynamic_cast<ValidatedResponse*>(response.Get());
    return validated ? Model::Alliances::Tests::Name(validated->validationResult) : "<none>";
}

std::int32_t TrainingCopies(World& side) {
    return side.state->agents->get_Item(0)->trainingLevels->Count();
}

class ScriptedGame : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        g_Delivered = {};
    }
    void TearDown() override {
        g_Delivered = {};
        GameWorld::TearDown();
    }
};

TEST_F(ScriptedGame, AnOnlineGameLogsInLoadsTrainsAndJoinsAnAlliance) {
    // The server's copy of the player differs from what the client starts with.
    server->state->resources->set_Item(Resource::Money, 480);
    server->state->nickname = S("Agent Seven");
    server->state->battleRank = 1; // what the alliance asks of a new member
    OpenAlliance();

    // Log in: the port authenticates against the peer; the login wait answers at once.
    Online();
    EXPECT_EQ(peer->LoggedInPlayer(), kPlayer);
    system->VornOnAuthenticate(OnAuthenticated());
    ASSERT_TRUE(Pump([] { return g_Delivered.authenticated == 1; }));

    // Load the state: the server's state replaces the client's.
    ASSERT_NE(ClientState(), ServerState());
    system->LoadPlayState(OnLoaded(), OnRefused());
    ASSERT_TRUE(Pump([] { return !g_Delivered.states.empty(); }));
    ASSERT_TRUE(g_Delivered.states[0]->playState);
    LoadIntoClient(g_Delivered.states[0]->playState);
    EXPECT_EQ(client->Res(Resource::Money), 480);
    EXPECT_EQ(ClientState(), ServerState());

    // Train an agent through the facade: predicted locally at once, confirmed by the server,
    // whose reply re-synchronises the resources.
    orders->TrainAgent(1, 1);
    EXPECT_EQ(TrainingCopies(*client), 1);
    EXPECT_EQ(TrainingCopies(*server), 2);
    ASSERT_TRUE(AwaitQueue());
    ASSERT_EQ(gameServer->Runs().size(), 2u);
    EXPECT_EQ(gameServer->Runs()[1].command, "TrainAgentOrder");
    EXPECT_EQ(gameServer->Runs()[1].playerId, kPlayer);
    EXPECT_TRUE(gameServer->Runs()[1].run.validated);
    EXPECT_EQ(TrainingCopies(*server), 1);
    EXPECT_EQ(ClientState(), ServerState());

    // Join the alliance (the facade has no join action: the order command the alliance screens
    // send): the server validates it and registers the membership.
    auto join = Alliances::AllianceJoinOrder::New();
    join->args->allianceId = S("abc");
    Play(join, false);
    ASSERT_TRUE(AwaitResponses(1));
    EXPECT_TRUE(responses[0]->validationPassed) << ValidationOf(responses[0]);
    ASSERT_EQ(gameServer->Runs().size(), 3u);
    const auto& run = gameServer->Runs()[2].run;
    EXPECT_EQ(gameServer->Runs()[2].command, "AllianceJoinOrder");
    EXPECT_TRUE(run.validated);
    EXPECT_TRUE(Has(run.targets, "JoinGroupTargetManifest"));
    EXPECT_TRUE(Has(run.targets, "WriteAllyStateManifest"));
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(g_Delivered.refused.empty());
}

TEST_F(ScriptedGame, TheServerRefusesWhatItsCopyOfThePlayerCannotDo) {
    // The client believes it can train "cheap"; the server's copy holds one copy only.
    server->state->agents->get_Item(0)->trainingLevels->RemoveAt(1);
    OpenAlliance(); // asks battle rank 0: the client's state is ranked 0, so this passes...
    alliance->GetState()->playerBattleRankRequired = 3; // ...until the alliance raises it
    Online();
    orders->TrainAgent(1, 1);
    EXPECT_EQ(TrainingCopies(*client), 1); // predicted
    ASSERT_TRUE(AwaitQueue());
    EXPECT_EQ(TrainingCopies(*server), 1); // nothing to train with on the server
    EXPECT_NE(ClientState(), ServerState());

    auto join = Alliances::AllianceJoinOrder::New();
    join->args->allianceId = S("abc");
    Play(join, false);
    ASSERT_TRUE(AwaitResponses(1));
    EXPECT_FALSE(responses[0]->validationPassed);
    EXPECT_EQ(ValidationOf(responses[0]), "PlayersBattleRankIsBelowRequired");
    EXPECT_FALSE(Has(gameServer->Runs().back().run.targets, "JoinGroupTargetManifest"));
}

TEST_F(ScriptedGame, TextsWithBracesAndQuotesReachTheServerWhole) {
    Online();
    const char* motto = R"(Trust {no one} "ever" \ twice)";
    orders->ChangeMotto(S(motto));
    ASSERT_TRUE(AwaitQueue());
    ASSERT_EQ(gameServer->Runs().size(), 1u);
    EXPECT_TRUE(gameServer->Runs()[0].run.validated);
    EXPECT_EQ(U(server->state->motto), motto);
    EXPECT_EQ(ClientState(), ServerState());
}

TEST_F(ScriptedGame, AnOrderOfAPlayerTheServerDoesNotKnowIsRefused) {
    gameServer->RemovePlayer(kPlayer);
    Online();
    Play(Train(1), false);
    ASSERT_TRUE(AwaitResponses(1));
    EXPECT_FALSE(responses[0]->validationPassed);
    EXPECT_EQ(gameServer->Runs().size(), 1u);
    EXPECT_EQ(TrainingCopies(*server), 2);
}

TEST_F(ScriptedGame, OfflineTheFacadePlaysLocallyAndNothingReachesThePeer) {
    Offline();
    const std::string before = ClientState();
    system->VornOnAuthenticate(OnAuthenticated());
    ASSERT_TRUE(AwaitQueue());
    EXPECT_EQ(g_Delivered.authenticated, 1);

    // The emulated answer of the state request carries no state: the caller hears of it.
    system->LoadPlayState(OnLoaded(), OnRefused());
    ASSERT_TRUE(AwaitQueue());
    EXPECT_TRUE(g_Delivered.states.empty());
    EXPECT_EQ(g_Delivered.refused.size(), 1u);

    // Directive actions run locally only.
    orders->TrainAgent(1, 1);
    EXPECT_EQ(TrainingCopies(*client), 1);
    EXPECT_EQ(queue->Entries()->Count(), 0);
    EXPECT_NE(ClientState(), before);

    // An order command sent offline gets the emulated answer after its delay.
    Play(Train(2), false);
    ASSERT_TRUE(AwaitResponses(1));
    EXPECT_TRUE(responses[0]->validationPassed);
    EXPECT_TRUE(gameServer->Runs().empty());
    EXPECT_TRUE(peer->Received().empty());
    EXPECT_EQ(TrainingCopies(*server), 2); // only the client played
}

// The general room names of the server: the prefix and "_7".
void NameRooms(Orders::Host::OrderHost& host) {
    host.SetProcessor(ferrox::ClassOf<::ChatRoomNameGeneratorManifest>(),
                      [](Orders::Host::OrderHost&, ClientKit::Orders::Parameters& p,
                         ClientKit::Orders::DynamicProcessorContext& c) {
                          const std::string prefix = U(p.getAs<ferrox::StringRef>(S("prefix")));
                          c.set(S("name"), ferrox::ObjectRef(S((prefix + "_7").c_str()).Get()));
                      });
}

TEST_F(ScriptedGame, OnlineChatNamesJoinsBlocksAndUnblocksOnTheServer) {
    NameRooms(*host);
    World other(GameRecords(), kAllianceSettings);
    other.state->nickname = S("Kestrel");
    host->AddPlayer("p-2", other.rules);
    Online();

    orders->GetGeneralChatRoomName(S("general"), OnRoomName(), OnFailed());
    ASSERT_TRUE(Pump([] { return !g_Delivered.roomName.empty(); }));
    EXPECT_EQ(g_Delivered.roomName, "general_7");

    orders->JoinChatRoom(S(g_Delivered.roomName.c_str()), OnDone(), OnFailed());
    ASSERT_TRUE(Pump([] { return g_Delivered.done == 1; }));
    const auto& join = gameServer->Runs().back();
    EXPECT_EQ(join.command, "JoinChatRoomOrder");
    ASSERT_TRUE(Has(join.run.targets, "JoinChatManifest"));
    EXPECT_EQ(U(join.run.targets[0].parameters->getAs<ferrox::StringRef>(S("chatRoom"))),
              "general_7");
    EXPECT_EQ(U(join.run.targets[0].parameters->getAs<ferrox::StringRef>(S("playerId"))), kPlayer);

    // Blocking: the server's copy and, from its reply, the client's blocked list.
    orders->BlockChatUser(S("p-2"), OnBlocked(), OnFailed());
    ASSERT_TRUE(Pump([] { return g_Delivered.blocked.size() == 1; }));
    EXPECT_EQ(g_Delivered.blocked[0], "Kestrel");
    EXPECT_TRUE(server->rules->IsUserInBlockedList(S("p-2")));
    EXPECT_TRUE(client->rules->IsUserInBlockedList(S("p-2")));
    // A player the server does not know is refused: nothing enters the client's list.
    orders->BlockChatUser(S("p-404"), OnBlocked(), OnFailed());
    ASSERT_TRUE(Pump([] { return g_Delivered.blocked.size() == 2; }));
    EXPECT_EQ(g_Delivered.blocked[1], "<none>");
    EXPECT_FALSE(client->rules->IsUserInBlockedList(S("p-404")));

    orders->UnblockChatUser(S("p-2"), OnDone(), OnFailed());
    ASSERT_TRUE(Pump([] { return g_Delivered.done == 2; }));
    EXPECT_FALSE(server->rules->IsUserInBlockedList(S("p-2")));
    EXPECT_FALSE(client->rules->IsUserInBlockedList(S("p-2")));
    EXPECT_EQ(g_Delivered.failed, 0);
}

TEST_F(ScriptedGame, OfflineChatActionsDoNothing) {
    Offline();
    orders->GetGeneralChatRoomName(S("general"), OnRoomName(), OnFailed());
    orders->JoinChatRoom(S("general_7"), OnDone(), OnFailed());
    orders->BlockChatUser(S("p-2"), OnBlocked(), OnFailed());
    EXPECT_EQ(queue->Entries()->Count(), 0);
    Frame(2.0f);
    EXPECT_TRUE(g_Delivered.roomName.empty());
    EXPECT_EQ(g_Delivered.done + g_Delivered.failed, 0);
    EXPECT_TRUE(g_Delivered.blocked.empty());
    EXPECT_FALSE(client->rules->IsUserInBlockedList(S("p-2")));
}

// The backend's page of mail: one message with `body` from the player to himself.
VornonTests::Bytes MailPage(const std::string& body) {
    bson_t* doc = bson_new();
    BSON_APPEND_INT32(doc, "page", 0);
    BSON_APPEND_INT32(doc, "size", 20);
    BSON_APPEND_INT64(doc, "totalSize", 1);
    BSON_APPEND_INT32(doc, "totalPages", 1);
    bson_t messages, message, from, to, tags;
    BSON_APPEND_ARRAY_BEGIN(doc, "messages", &messages);
    BSON_APPEND_DOCUMENT_BEGIN(&messages, "0", &message);
    BSON_APPEND_UTF8(&message, "id", "mail-1");
    BSON_APPEND_DOCUMENT_BEGIN(&message, "fromPlayerInfo", &from);
    BSON_APPEND_UTF8(&from, "playerId", kPlayer);
    BSON_APPEND_UTF8(&from, "nickName", "Agent Seven");
    bson_append_document_end(&message, &from);
    BSON_APPEND_DOCUMENT_BEGIN(&message, "toPlayerInfo", &to);
    BSON_APPEND_UTF8(&to, "playerId", kPlayer);
    BSON_APPEND_UTF8(&to, "nickName", "Agent Seven");
    bson_append_document_end(&message, &to);
    BSON_APPEND_UTF8(&message, "subject", "welcome");
    BSON_APPEND_UTF8(&message, "body", body.c_str());
    BSON_APPEND_BOOL(&message, "isRead", false);
    BSON_APPEND_DATE_TIME(&message, "createDate", 1772366400000); // 2026-03-01 12:00
    BSON_APPEND_ARRAY_BEGIN(&message, "tags", &tags);
    BSON_APPEND_UTF8(&tags, "0", "General");
    bson_append_array_end(&message, &tags);
    bson_append_document_end(&messages, &message);
    bson_append_array_end(doc, &messages);
    VornonTests::Bytes out(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return out;
}

TEST_F(ScriptedGame, OnlineMailIsSentToTheBackendAndFetchedIntoTheMailbox) {
    peer->SetAnswer("smmg", {"ms", {}, {}});
    Online();

    // The facade sends a game mail to the player himself.
    auto welcome = Model::Mailing::NotificationMail::New(S("Welcome, agent"), client->clock->now);
    welcome->titleId = S("welcome");
    orders->SendSelfMail(welcome);
    ASSERT_TRUE(AwaitQueue());
    std::string body;
    for (const auto& m : peer->Received())
        if (m.code == "smmg") {
            EXPECT_EQ(m.strings.at("fromPlayerId"), kPlayer);
            EXPECT_EQ(m.strings.at("toPlayerId"), kPlayer);
            body = m.strings.at("body");
        }
    ASSERT_NE(body.find(R"("@type":"NotificationMail")"), std::string::npos) << body;

    // The mailbox fetches the first page of notifications: the backend hands the mail back.
    peer->SetAnswer("gmmg", {"mmpg", MailPage(body), {}});
    auto mailbox = Operators::Mailbox::New(
        20, Obj(queue.Get()),
        Obj(Operators::FactoryMailCommands::New(
                ferrox::ObjectRef(ClientKit::Common::FactoryFactory::New(container).Get()))
                .Get()),
        nullptr, nullptr, clientSerializer, portObject, false);
    queue->Enqueue(
        mailbox->FetchHead(Model::Mailing::MailCategory::Notifications,
                           Operators::MailFinished::Static([] { ++g_Delivered.mailFetched; }),
                           Operators::MailFailed::Static(
                               [](ferrox::Ref<System::Exception>) { ++g_Delivered.failed; })));
    ASSERT_TRUE(Pump([] { return g_Delivered.mailFetched + g_Delivered.failed > 0; }));
    ASSERT_EQ(g_Delivered.failed, 0);
    auto inbox = mailbox->GetInboxByCategory(Model::Mailing::MailCategory::Notifications);
    ASSERT_EQ(inbox->Count(), 1);
    auto* mail = dynamic_cast<Model::Mailing::NotificationMail*>(inbox->get_Item(0).Get());
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(U(mail->GetSummary()), "Welcome, agent");
    EXPECT_EQ(mailbox->GetInboxFetched(), 1);
    EXPECT_EQ(mailbox->RejectedMailCount(), 0);
    mailbox->Dispose();
}

// A room message another player's client wrote, as the backend pushes it ("rrmg").
VornonTests::Bytes RoomPush(const std::string& room, const std::string& from,
                            const std::string& body) {
    bson_t* doc = bson_new();
    bson_t sender;
    BSON_APPEND_DOCUMENT_BEGIN(doc, "fromPlayerInfo", &sender);
    BSON_APPEND_UTF8(&sender, "playerId", from.c_str());
    BSON_APPEND_UTF8(&sender, "nickName", "Kestrel");
    bson_append_document_end(doc, &sender);
    BSON_APPEND_UTF8(doc, "room", room.c_str());
    BSON_APPEND_UTF8(doc, "message", body.c_str());
    BSON_APPEND_DATE_TIME(doc, "timestamp", 1772366400000);
    VornonTests::Bytes out(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return out;
}

TEST_F(ScriptedGame, OnlineTheAllianceRoomSendsReceivesAndDropsABlockedSender) {
    World other(GameRecords(), kAllianceSettings);
    other.state->nickname = S("Kestrel");
    host->AddPlayer("p-2", other.rules);
    Online();
    peer->SetAnswer("jrm", {"jrmx", {}, {}});
    char folderTemplate[] = "/tmp/tarnwick-game-chat-XXXXXX";
    ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;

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
    services->profanityFilter =
        Obj(Services::ProfanityFilter::New(
                Services::ProfanityTextSource::Static([](ferrox::StringRef name) {
                    return S(name->View() == u"profanity.en" ? "darn;" : "");
                }))
                .Get());
    services->historyFactory =
        Operators::StandInHistoryFactory(folder, clientSerializer, services->timer);
    auto mailbox = Operators::Mailbox::New(
        20, Obj(queue.Get()), Obj(Operators::FactoryMailCommands::New(factories).Get()), nullptr,
        nullptr, clientSerializer, portObject, false);
    auto service = Operators::ChatService::New(
        client->rules, services->playOrders, Obj(mailbox.Get()), clientSerializer, portObject,
        Obj(client->clock.Get()), services->RoomFactory(), services->HistoryFactory(), false);
    services->chatService = ferrox::WeakRef<System::Object>(Obj(service.Get()));

    service->JoinAllianceRoom(
        S("abc"), Operators::RoomCallback::Static([](ferrox::Ref<Operators::BaseChatRoom> room) {
            g_Delivered.room = std::move(room);
        }),
        OnFailed());
    ASSERT_TRUE(Pump([] { return g_Delivered.room || g_Delivered.failed > 0; }));
    ASSERT_TRUE(g_Delivered.room);
    std::string roomName;
    for (const auto& m : peer->Received())
        if (m.code == "jrm")
            roomName = m.strings.at("roomName");
    ASSERT_FALSE(roomName.empty());

    // Kestrel's client writes a message; the backend pushes it after answering ours.
    auto theirs = Model::Chat::TextMessage::New(S("darn, agents"), S("cheap"), 1, nullptr,
                                                client->clock->now);
    theirs->senderId = S("p-2");
    theirs->senderNickname = S("Kestrel");
    const std::string theirBody =
        U(dynamic_cast<ClientKit::Common::ISerializer*>(clientSerializer.Get())->Serialize(theirs));
    peer->SetAnswer("srmg", {"srmq", {}, {{"rrmg", RoomPush(roomName, "p-2", theirBody)}}});
    auto mine =
        Model::Chat::TextMessage::New(S("Hello, team"), S("cheap"), 1, nullptr, client->clock->now);
    g_Delivered.room->SendTextMessage(mine, OnDone(), OnFailed());
    ASSERT_TRUE(Pump(
        [] { return g_Delivered.room->unreadMessagesCount() >= 1 || g_Delivered.failed > 0; }));
    std::string sent;
    for (const auto& m : peer->Received())
        if (m.code == "srmg")
            sent = m.strings.at("message");
    EXPECT_NE(sent.find(R"("textBase64":"SGVsbG8sIHRlYW0=")"), std::string::npos) << sent;
    auto heard = [] {
        std::string texts;
        for (const auto& m : *g_Delivered.room->GetMessages())
            if (auto* text = dynamic_cast<Model::Chat::TextMessage*>(m.Get()))
                texts += U(text->senderId) + ":" + U(text->GetText()) + ";";
        return texts;
    };
    // The pushed message, censored, from the backend's sender.
    Pump([&] { return heard().find("p-2:") != std::string::npos; });
    EXPECT_NE(heard().find("p-2:****, agents;"), std::string::npos)
        << heard() << " dropped " << service->DroppedMessageCount();

    // Blocked through the game server: Kestrel's next message is dropped.
    service->BlockPlayer(
        S("p-2"), Operators::PlayerBlocked::Static([](ferrox::Ref<Model::Chat::PlayerShortcut> s) {
            g_Delivered.blocked.push_back(s ? U(s->nickname) : "<none>");
        }),
        OnFailed());
    ASSERT_TRUE(Pump([] { return !g_Delivered.blocked.empty(); }));
    EXPECT_TRUE(server->rules->IsUserInBlockedList(S("p-2")));
    EXPECT_TRUE(client->rules->IsUserInBlockedList(S("p-2")));
    const std::int32_t dropped = service->DroppedMessageCount();
    theirs->timeData += 10'000'000; // one second later
    const std::string later =
        U(dynamic_cast<ClientKit::Common::ISerializer*>(clientSerializer.Get())->Serialize(theirs));
    peer->SetAnswer("srmg", {"srmq", {}, {{"rrmg", RoomPush(roomName, "p-2", later)}}});
    client->clock->AddSeconds(1);
    g_Delivered.room->SendTextMessage(
        Model::Chat::TextMessage::New(S("Anyone?"), S("cheap"), 1, nullptr, client->clock->now),
        OnDone(), OnFailed());
    ASSERT_TRUE(Pump([&] { return service->DroppedMessageCount() > dropped; }));
    EXPECT_EQ(heard(), "<null>:Hello, team;p-2:****, agents;<null>:Anyone?;");
    EXPECT_EQ(g_Delivered.failed, 0);

    service->Dispose();
    mailbox->Dispose();
    std::filesystem::remove_all(folder);
}

TEST_F(ScriptedGame, OfflineMailIsAnsweredWithoutTheBackend) {
    Offline();
    auto welcome = Model::Mailing::NotificationMail::New(S("Welcome, agent"), client->clock->now);
    welcome->titleId = S("welcome");
    orders->SendSelfMail(welcome);
    EXPECT_EQ(queue->Entries()->Count(), 1);
    ASSERT_TRUE(AwaitQueue());
    auto mailbox = Operators::Mailbox::New(
        20, Obj(queue.Get()),
        Obj(Operators::FactoryMailCommands::New(
                ferrox::ObjectRef(ClientKit::Common::FactoryFactory::New(container).Get()))
                .Get()),
        nullptr, nullptr, clientSerializer, portObject, true);
    // Offline the mailbox has no pages to fetch.
    EXPECT_FALSE(
        mailbox->FetchHead(Model::Mailing::MailCategory::Notifications,
                           Operators::MailFinished::Static([] { ++g_Delivered.mailFetched; }),
                           Operators::MailFailed::Static(
                               [](ferrox::Ref<System::Exception>) { ++g_Delivered.failed; })));
    EXPECT_EQ(mailbox->GetInboxFetched(), 0);
    EXPECT_TRUE(peer->Received().empty());
    mailbox->Dispose();
}

TEST_F(ScriptedGame, OnlineAWarPacketIsReplayedOnTheServersBastionCounters) {
    // The server's war: the player holds the seat "p1" of alliance "abc" against "xyz".
    using Model::Warfare::Tests::WarWorld;
    Model::State::Testing::MemoryDynamicsStore warStore;
    WarWorld war("", "", Model::Warfare::Tests::StoreProvider(warStore));
    Orders::Host::OrderHost warHost(&warStore);
    warHost.SetReference(war.world.player.reference.Get());
    warHost.SetRequester("p1", war.world.player.rules);
    warHost.AddAlliance("abc", war.world.alliance).groupSize = 3;
    warHost.AddAlliance("xyz", war.opponent).groupSize = 3;
    war.Post(false, "p1", "str_1", true);
    war.Post(true, "e1", "str_4", true);
    war.Post(true, "e2", "str_4");
    war.Launch();
    war.Start();
    gameServer->AddPlayer(kPlayer, &warHost);
    const int before = std::stoi(*warStore.Get("xyz_e1_hp"));
    Online();

    // A packet of three taps on soldier e1, as the war digest sends it after its batching.
    auto packet = Warfare::PacketHitSoldierOrder::New(true, S("abc"), S("e1"), 3);
    Play(packet, false);
    ASSERT_TRUE(AwaitResponses(1));
    ASSERT_EQ(failures, 0);
    auto* reply = dynamic_cast<Warfare::PacketHitSoldierOrderResponse*>(responses[0].Get());
    ASSERT_NE(reply, nullptr);
    EXPECT_TRUE(reply->validationPassed);
    ASSERT_TRUE(reply->hitSoldierResult);
    EXPECT_EQ(reply->hitSoldierResult->numAttacks, 3);
    EXPECT_LT(std::stoi(*warStore.Get("xyz_e1_hp")), before);
    const auto& run = gameServer->Runs().back();
    EXPECT_EQ(run.command, "PacketHitSoldierOrder");
    EXPECT_TRUE(Has(run.run.targets, "BroadcastNotificationManifest"));

    // A packet without taps is refused by the server and changes no counter.
    const std::string hp = *warStore.Get("xyz_e1_hp");
    Play(Warfare::PacketHitSoldierOrder::New(true, S("abc"), S("e1"), 0), false);
    ASSERT_TRUE(AwaitResponses(2));
    EXPECT_FALSE(responses[1]->validationPassed);
    EXPECT_EQ(*warStore.Get("xyz_e1_hp"), hp);
}

// Game settings under which every hit deals `deal` and every counter-attack 1, without chance.
std::string Fixed(int deal) {
    const std::string d = std::to_string(deal);
    return R"(aw_stat_random_roll="1" aw_damage_min=")" + d + R"(" aw_damage_max=")" + d +
           R"(" aw_damage_coeff="0" aw_counter_min="1" aw_counter_max="1" aw_counter_coeff="0")"
           R"( aw_crit_chance="0" aw_unalerted_player_damage_coef="1")"
           R"( aw_unalerted_player_counter_coef="1")";
}

TEST_F(ScriptedGame, OnlineTheWarDigestBatchesHitsIntoAPacketTheServerReplays) {
    // The server's war, the player in the seat "p1" of "abc" against "xyz".
    Model::State::Testing::MemoryDynamicsStore warStore;
    Model::Warfare::Tests::WarWorld war(Fixed(5), "",
                                        Model::Warfare::Tests::StoreProvider(warStore));
    Orders::Host::OrderHost warHost(&warStore);
    warHost.SetReference(war.world.player.reference.Get());
    warHost.SetRequester("p1", war.world.player.rules);
    warHost.AddAlliance("abc", war.world.alliance).groupSize = 3;
    warHost.AddAlliance("xyz", war.opponent).groupSize = 3;
    war.Post(false, "p1", "str_1");
    war.Post(true, "e1", "str_4");
    war.Post(true, "e2", "str_5");
    war.Launch();
    war.Start();
    gameServer->AddPlayer(kPlayer, &warHost);
    Online();

    // The client: the war digest over its own copy of the same war, hits predicted at once and
    // batched for half a second.
    ClientWarScene client(Fixed(5));
    for (float t : {100.0f, 100.2f, 100.4f})
        ASSERT_TRUE(client.Hit(t, "e1"));
    const std::int32_t predicted = client.OpponentHp("e1");
    EXPECT_LT(predicted, 100);
    EXPECT_TRUE(client.Step(100.85f).empty());
    auto sent = client.Step(100.9f);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(dynamic_cast<Warfare::PacketHitSoldierOrder&>(*sent[0]).args->hitCount, 3);
    EXPECT_EQ(U(dynamic_cast<Warfare::PacketHitSoldierOrder&>(*sent[0]).args->targetPlayerId),
              "e1");

    // What the alliance orders do with the digest's packet: they name the player's alliance and
    // send its order command to the game server, whose reply goes back to the digest.
    auto& packet = dynamic_cast<Warfare::PacketHitSoldierOrder&>(*sent[0]);
    EXPECT_FALSE(packet.args->allianceId);
    packet.SetMyAllianceId(S("abc"));
    Play(sent[0], false);
    ASSERT_TRUE(AwaitResponses(1));
    ASSERT_EQ(failures, 0);
    EXPECT_TRUE(responses[0]->validationPassed) << ValidationOf(responses[0]);
    client.Answer(0, responses[0]);
    EXPECT_EQ(client.AnsweredAttacks(), std::vector<std::int32_t>{3});
    // The server replayed the same three hits: its counter equals the client's prediction.
    EXPECT_EQ(std::stoi(*warStore.Get("xyz_e1_hp")), predicted);
    EXPECT_EQ(gameServer->Runs().back().command, "PacketHitSoldierOrder");
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Play::Tests
