/*
 * Runs a client and a game server in one process and lets a test compare their states. SetUp
 * builds two Worlds from the same records; Online or Offline then chooses the port and queue, and
 * MakeFacade wires the order facade over them. Online, an order is predicted on the client's
 * World, while its command travels through the queue and port to the peer, where the bridge hands
 * it to the game server and its order host. Replies come only while the test pumps frames. The
 * container's factories read file-level references that MakeFacade sets and TearDown clears, so
 * one world runs at a time.
 */
#include "GameWorld.h"

#include "AllianceTestSupport.h"
#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/OrderCommand/OrderCommandRegistration.h"
#include "ClientKit/Orders/OrderLoggers.h"
#include "ClientKit/Reference/IReference.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/VornOnRegistration.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Play/Tutorial.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Game/Play/Commands/BackendCommands.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Manifests/Manifests.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "Vornon/Client/VornonClient.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/runtime/Runtime.h"

#include <cstdio>
#include <unistd.h>

namespace Vorn::Tarnwick::Game::Play::Tests {

using ClientKit::Orders::Order;
using ClientKit::Orders::OrderCGSCommand;
using ClientKit::Orders::OrderResponse;

namespace {
// What the container's factories resolve (the world of the running test).
ferrox::ObjectRef s_Port, s_Timer, s_Dispatcher, s_Serializer, s_Logger, s_Version;
} // namespace

// Static because the handlers that Command passes capture nothing and so have no fixture to reach.
// SetUp empties the list and zeroes the counter, which keeps one test's replies out of the next
// test's counts.
std::vector<ferrox::Ref<OrderResponse>> GameWorld::responses;
int GameWorld::failures = 0;

void GameWorld::SetUp() {
    Model::Rules::Tests::EnsureRuntime();
    BackendWorld::SetUp();
    Vornon::RegisterVornonMessageCodes();
    Vornon::RegisterServiceMessageCodes();
    responses.clear();
    failures = 0;
    // The two Worlds load equal text but hold separate objects, so a record or agent taken from
    // one must not be passed to the other; look it up by id on each side.
    client = std::make_unique<World>(GameRecords() + ExtraRecords(), kAllianceSettings);
    server = std::make_unique<World>(GameRecords() + ExtraRecords(), kAllianceSettings);
    for (World* side : {client.get(), server.get()}) {
        // Two copies of "cheap" at training level 1: enough to train it to level 2.
        side->AddAgent("cheap")->trainingLevels->Add(1);
        side->AddAgent("gold");
    }
    // Each side resolves ids in its own reference, so a record named in an order's text becomes
    // the server's copy when the server reads it.
    clientSerializer = MakeSerializer(client->reference.Get());
    serverSerializer = MakeSerializer(server->reference.Get());

    // Only the client gets an executor here; the server's copy is changed by the order host when a
    // command arrives.
    executor = MakeExecutor(*client);
    version = ferrox::New<ClientKit::VornOn::ClientVersion>();
    version->referenceVersion = S("ref-1");

    host = std::make_unique<Orders::Host::OrderHost>(&store);
    host->SetReference(server->reference.Get());
    host->SetRequester(kPlayer, server->rules);
    gameServer = std::make_unique<OrderGameServer>(serverSerializer);
    gameServer->AddPlayer(kPlayer, host.get());
    World* serverWorld = server.get();
    // The clock is read on each call, so a test that moves the server's time later is followed.
    // The lambda holds a bare pointer, which is why the game server must go before the server's
    // World.
    gameServer->SetClock([serverWorld] { return serverWorld->clock->now; });
    OrderGameServer* answer = gameServer.get();
    bridge = std::make_unique<GameServerBridge>(
        *peer, [answer](const std::string& player, const std::string& payload) {
            return answer->Answer(player, payload);
        });
}

// Takes things down from the users to the used: the facade and container, then the bridge, the
// game server and the host, then the Worlds. The bridge and the game server hold bare pointers
// into what follows them, so this order matters. The base world goes last because the bridge was
// built on its peer.
void GameWorld::TearDown() {
    if (queue)
        queue->StopTimer();
    orders = {};
    system = {};
    container = {};
    // These outlive the fixture, so without this they would keep the finished test's port, timer
    // and serializer alive. Dropping the logger here also comes before its file is removed.
    s_Port = s_Timer = s_Dispatcher = s_Serializer = s_Logger = s_Version = {};
    // The path is empty if MakeFacade never ran, and then there is no file to remove.
    if (!loggerPath.empty())
        std::remove(loggerPath.c_str());
    bridge.reset();
    gameServer.reset();
    host.reset();
    responses.clear();
    executor = {};
    portObject = {};
    clientSerializer = serverSerializer = {};
    alliance = {};
    client.reset();
    server.reset();
    owner.reset();
    BackendWorld::TearDown();
}

// A failed login returns from this function alone, before the queue and the facade are made; the
// calling test carries on.
void GameWorld::Online() {
    offline = false;
    ASSERT_TRUE(Authenticate());
    portObject = Obj(port.Get());
    queue = ClientKit::Operations::MainQueue::New(TimerObject(), portObject, false);
    MakeFacade();
}

void GameWorld::Offline() {
    offline = true;
    auto offlinePort = ClientKit::VornOn::VornOnPortOffline::New(TimerObject());
    portObject = Obj(offlinePort.Get());
    queue = ClientKit::Operations::MainQueue::New(TimerObject(), portObject, true);
    MakeFacade();
}

// Needs portObject, queue and offline to be set already, as Online and Offline do. The command
// services are registered in the same container as the things they are built from, and the facade
// and the system operations share one factory source over it.
void GameWorld::MakeFacade() {
    s_Port = portObject;
    s_Timer = TimerObject();
    s_Dispatcher = Obj(dispatcher.Get());
    s_Serializer = clientSerializer;
    s_Version = Obj(version.Get());
    // The process id keeps test programs running side by side from writing to the same file.
    loggerPath = "/tmp/tarnwick-game-orders-" + std::to_string(::getpid()) + ".txt";
    s_Logger = Obj(ClientKit::Orders::FileOrderReponseLogger::New(loggerPath, false).Get());
    container = DI::Container::New();
    container->Register<System::String>(S("mainCgsId"), [](ferrox::Ref<DI::Container>) {
        return ferrox::Ref<System::String>(S("cgs-main"));
    });
    container->Register<ClientKit::VornOn::IVornOnPort>(
        [](ferrox::Ref<DI::Container>) { return s_Port; });
    container->Register<ClientKit::Common::ITimer>(
        [](ferrox::Ref<DI::Container>) { return s_Timer; });
    container->Register<ClientKit::Issues::IIssueDispatcher>(
        [](ferrox::Ref<DI::Container>) { return s_Dispatcher; });
    container->Register<ClientKit::Common::ISerializer>(
        [](ferrox::Ref<DI::Container>) { return s_Serializer; });
    container->Register<ClientKit::Orders::IFileOrderReponseLogger>(
        [](ferrox::Ref<DI::Container>) { return s_Logger; });
    container->Register<ClientKit::VornOn::ClientVersion>([](ferrox::Ref<DI::Container>) {
        return ferrox::Ref<ClientKit::VornOn::ClientVersion>(
            static_cast<ClientKit::VornOn::ClientVersion*>(s_Version.Get()));
    });
    container->Register<ClientKit::Issues::IssueFactory>(
        [](ferrox::Ref<DI::Container>) { return ClientKit::Testing::TestIssueFactory(); });
    // Resolves to a factory that yields null, so no resync command is ever built in these tests.
    container->Register<ClientKit::VornOn::ResyncFactory>(
        S("resync"), [](ferrox::Ref<DI::Container>) {
            return ClientKit::VornOn::ResyncFactory::Static(
                [] { return ferrox::Ref<System::Object>(); });
        });
    container->Register<ClientKit::Issues::ResyncClient>(
        [](ferrox::Ref<DI::Container>) { return ClientKit::Issues::ResyncClient::Static([] {}); });
    ClientKit::Orders::RegisterOrderCommandServices(container.Get());
    Commands::RegisterBackendCommandServices(container.Get());
    Commands::RegisterGameServerCommandServices(container.Get());
    const ferrox::ObjectRef factories =
        Obj(ClientKit::Common::FactoryFactory::New(container).Get());
    orders = PlayOrders::New(Obj(queue.Get()), factories, Obj(executor.Get()), {}, client->rules,
                             clientSerializer, TimerObject(), offline,
                             Services::Analytics::GameEvents::New(), {});
    system = SystemOperations::New(portObject, Obj(queue.Get()), factories, Obj(executor.Get()),
                                   clientSerializer, TimerObject(), offline, {});
}

// The bridge is served before the condition is checked, so a reply sent in one round can satisfy
// the test in that round or a later one. Waiting without this would leave the server's requests
// unanswered.
bool GameWorld::Pump(const std::function<bool()>& done, float step) {
    return PumpUntil(
        [&] {
            bridge->Serve();
            return done();
        },
        step);
}

// Builds the command directly, without the container or the facade, over the current port. Call
// Online or Offline first, or the port is still empty.
ferrox::Ref<OrderCGSCommand> GameWorld::Command(ferrox::Ref<Order> order) {
    return OrderCGSCommand::New(
        S("cgs-main"), portObject, version, TimerObject(), clientSerializer, Obj(dispatcher.Get()),
        ClientKit::Testing::TestIssueFactory(),
        ClientKit::VornOn::ResyncFactory::Static([] { return ferrox::Ref<System::Object>(); }), {},
        std::move(order),
        ClientKit::Orders::OrderResponseHandler::Static(
            [](ferrox::Ref<OrderResponse> r) { responses.push_back(std::move(r)); }),
        ClientKit::Orders::OrderFailHandler::Static([] { ++failures; }),
        ClientKit::VornOn::ResyncHandler::Static([] {}), {});
}

ferrox::Ref<OrderCGSCommand> GameWorld::Play(ferrox::Ref<Order> order, bool executeLocally) {
    // The command takes the order's text now, so the local execution after it changes nothing
    // of what the server receives.
    ferrox::Ref<OrderCGSCommand> command = Command(order);
    // With executeLocally false only the server's copy can change, which leaves the client's state
    // as it was before the order.
    queue->Enqueue(Obj(command.Get()));
    if (executeLocally)
        executor->Execute(order);
    return command;
}

// Needs SetUp's host and server. The leader "p1" gets a World of its own, built without the
// fixture's extra records, and the host keeps using its rules, so TearDown drops the host first.
// The alliance runs on the server's clock, the one the game server reads too.
void GameWorld::OpenAlliance() {
    owner = std::make_unique<World>(GameRecords(), kAllianceSettings);
    owner->state->nickname = S("Ann");
    alliance = Model::Alliances::Rules::AllianceRules::New(nullptr, server->reference.Get());
    alliance->SetTimeProvider(server->clock.Get());
    alliance->CreateAllianceState(S("abc"), S("banner1"),
                                  Model::Alliances::Terms::RecruitmentStatus::Open,
                                  Model::Alliances::Terms::RecruitmentPolicy::Applications, S("d"),
                                  S("p1"), owner->rules.Get());
    host->AddPlayer("p1", owner->rules);
    auto& scripted = host->AddAlliance("abc", alliance);
    scripted.groupSize = 1;
    scripted.ownerNickname = S("Ann");
}

// The rules object stays the same and only its game changes, so the executor and facade built over
// it need no rebuilding. The state is moved last, since the rules must receive it first, and
// client->state must follow or ClientState would print the old one.
void GameWorld::LoadIntoClient(ferrox::Ref<Model::State::PlayState> state) {
    auto cfg = client->reference->Get<Model::Reference::Game::GameRef>(S("default"));
    client->rules->AssignGame(cfg, state);
    client->state = std::move(state);
}

bool GameWorld::AwaitQueue() {
    // Offline answers come after a delay on the stepped timer, so frames must advance time; online
    // ones depend on the peer, and steps of zero will do.
    return Pump([&] { return queue->Entries()->Count() == 0; }, offline ? 0.25f : 0.0f);
}

// The count runs from SetUp, not from this call, and failures count too: one response and one
// failure satisfy a count of 2. Check failures separately to learn how the commands ended.
bool GameWorld::AwaitResponses(std::size_t count) {
    return Pump([&] { return responses.size() + failures >= count; }, offline ? 0.25f : 0.0f);
}

// The two sides hold different objects, so tests compare them as text, each written by its own
// side's serializer.
std::string GameWorld::ClientState() {
    auto* codec = dynamic_cast<ClientKit::Common::ISerializer*>(clientSerializer.Get());
    return U(codec->Serialize(client->state));
}

std::string GameWorld::ServerState() {
    auto* codec = dynamic_cast<ClientKit::Common::ISerializer*>(serverSerializer.Get());
    return U(codec->Serialize(server->state));
}

} // namespace Vorn::Tarnwick::Game::Play::Tests
