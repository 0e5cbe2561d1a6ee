// The analytics game's world: the scripted game's sides rebuilt over records with a mission and
// a product, the game server also answering purchase validations, and the game's services over
// one event hub.

// The warfare orders' header names the alliance rules as "Alliances::Rules", which the alliance
// orders' namespace would shadow: it comes first.
#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"
#include "WarfareTestSupport.h"

#include "AnalyticsGameWorld.h"

#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/DelegateOperation.h"
#include "ClientKit/Reference/IReference.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Play/PlayOrders.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayState.h"
#include "Platform/Kontagent/Kontagent.h"
#include "Platform/Purchases/IAP.h"
#include "Services/Analytics/AnalyticsContext.h"
#include "Services/Analytics/AnalyticsData.h"
#include "Services/Analytics/AnalyticsSender.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Storage/StorageManager.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Runtime.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Vorn::Tarnwick::Services::Analytics::GameTests {

namespace {

namespace M = Game::Model;
using Game::Play::Tests::kAllianceSettings;
using Game::Play::Tests::kPlayer;
using Game::Play::Tests::S;
using Game::Play::Tests::U;
using Game::Play::Tests::World;

// Real time since start-up as the tracker reads it: moved only by the script.
float g_Realtime = 0.0f;
float Realtime() {
    return g_Realtime;
}

// The mission "m1" (two taps in Paris, tier 1) and the product "gold" (10 HC for 4.99).
const char* const kGameRecords = R"(
    <r refClass="RewardRef" id="stepR" rewardMON="3"/>
    <r refClass="PveMissionRef" id="m1" missionNum="5" actionsNum="2" actionCostNrj="1" actionRewardId="stepR" maxIntelCount="1"/>
    <r refClass="LocationRef" id="paris" tierNum="1" pveMissionAreaIds="a:m1"/>
    <r refClass="IAPRef" id="gold" productId="com.vorn.tarnwick.gold_pack" gainHC="10" defaultPrice="4.99" isVisible="true"/>
)";

// Game settings of both sides: no wounds in missions; war hits deal 5, counters 1, no chance.
std::string GameAttributes() {
    return std::string(kAllianceSettings) + R"(chanceToWoundAgent="0" )";
}
std::string WarAttributes() {
    return R"(aw_stat_random_roll="1" aw_damage_min="5" aw_damage_max="5" aw_damage_coeff="0")"
           R"( aw_counter_min="1" aw_counter_max="1" aw_counter_coeff="0" aw_crit_chance="0")"
           R"( aw_unalerted_player_damage_coef="1" aw_unalerted_player_counter_coef="1")";
}

// The JSON serializer with the mission records stored polymorphically, as the service
// registrations set it up for the tracker.
ferrox::ObjectRef s_TrackerReference;
ferrox::ObjectRef TrackerSerializer(System::Object* reference) {
    s_TrackerReference = ferrox::ObjectRef(reference);
    auto container = DI::Container::New();
    container->Register<ClientKit::Reference::IReference>(
        [](ferrox::Ref<DI::Container>) { return s_TrackerReference; });
    ClientKit::Common::SerializerSetup setup;
    setup.module = ferrox::OpenAssembly("Vorn.Game");
    setup.polymorphicBases = Assets::Scripts::Model::GameManifest::PolymorphicBaseClasses();
    setup.polymorphicBases.push_back(ferrox::ClassOf<MissionContext>());
    ClientKit::Common::RegisterSerializers(container.Get(), setup);
    return container->Resolve<ClientKit::Common::ISerializer>(S("JSON_1_0_0"));
}

// The deployment settings of the two services, as the configuration document gives them.
ferrox::Ref<ClientConfiguration> Configuration() {
    auto cfg = ferrox::New<Configuration::ClientCfg>();
    cfg->Analytics = ferrox::New<Configuration::AnalyticsCfg>();
    cfg->Analytics->Switch = Configuration::Switch::ON;
    cfg->Analytics->region = Configuration::AWSRegion::EUWest1;
    cfg->Analytics->AccountId = S("account-1");
    cfg->Analytics->IdentityPoolId = S("pool-1");
    cfg->Analytics->UnauthRoleArn = S("unauth-1");
    cfg->Analytics->AuthRoleArn = S("auth-1");
    cfg->Analytics->StreamName = S("stream-1");
    cfg->Analytics->AppName = S("tarnwick");
    cfg->Analytics->EnvName = S("test");
    cfg->Kontagent = ferrox::New<Configuration::KontagentCfg>();
    cfg->Kontagent->Switch = Configuration::Switch::ON;
    cfg->Kontagent->KontagentId = S("kontagent-key-1");
    auto configuration = ClientConfiguration::New();
    configuration->Apply(cfg);
    return configuration;
}

std::vector<std::string>* s_PurchaseLog = nullptr;

} // namespace

FERROX_DESCRIBE(PlayerDigest) {
    builder.AddInterface(ferrox::ClassOf<IAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<IWarAllianceDigest>());
}

void StoreKit::IAPValidateProducts(const char** ids, std::int32_t count) {
    std::string line = "validate";
    for (std::int32_t i = 0; i < count && ids[i]; ++i)
        line += std::string(" ") + ids[i];
    calls.push_back(line);
}

void StoreKit::IAPBuyWithProductID(const char* productId, std::int32_t quantity) {
    calls.push_back("buy " + std::string(productId) + " " + std::to_string(quantity));
}

void StoreKit::IAPFinalizeTransaction(const char* transactionId) {
    calls.push_back("finish " + std::string(transactionId));
}

std::string MemoryKeychain::GetSafeDataForKey(const std::string& key) {
    auto it = records.find(key);
    return it == records.end() ? std::string() : it->second;
}

bool MemoryKeychain::SetSafeDataForKey(const std::string& key, const std::string& text) {
    records[key] = text;
    return true;
}

int MemoryKeychain::WriteDataToFile(const std::string& path, const void* data, int size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), size);
    return out ? size : -1;
}

void AnalyticsGameWorld::SetUp() {
    GameWorld::SetUp();
    ferrox::AddInternalCall("OndraEngine.Time::get_realtimeSinceStartup()", &Realtime);
    g_Realtime = 0.0f;
    purchaseLog.clear();
    s_PurchaseLog = &purchaseLog;
    char pattern[] = "/tmp/analytics-game-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    storageRoot = pattern;
    m_InstallKeychain =
        std::make_unique<ScopedServiceInstall<StorageManagerInternals::StorageNative>>(
            StorageManagerInternals::StorageNativeSlot(), keychainStore);
    StorageManager::SetPersistentDataPath(storageRoot);
    m_InstallKontagent = std::make_unique<ScopedServiceInstall<Vorn::Kontagent::KontagentNative>>(
        Vorn::Kontagent::KontagentNativeSlot(), kontagent);
    m_InstallRecords =
        std::make_unique<ScopedServiceInstall<Vorn::VornAnalytic::VornAnalyticNative>>(
            Vorn::VornAnalytic::VornAnalyticNativeSlot(), records);
    Vorn::Kontagent::Kontagent::ResetForTests();
    m_InstallStore =
        std::make_unique<ScopedServiceInstall<IAP::PurchaseKit>>(IAP::PurchaseKitSlot(), store);
    IAP::IAPBase::ResetState();
    MakeSides();
}

void AnalyticsGameWorld::MakeSides() {
    // Both sides over the records with the mission and the product; the agent "cheap" leads.
    for (std::unique_ptr<World>* side : {&client, &server}) {
        *side = std::make_unique<World>(Game::Play::Tests::GameRecords() + kGameRecords,
                                        GameAttributes());
        auto leader = (*side)->AddAgent("cheap");
        (*side)->Seat(0, leader->passport);
    }
    clientSerializer = Game::Play::Tests::MakeSerializer(client->reference.Get());
    serverSerializer = Game::Play::Tests::MakeSerializer(server->reference.Get());
    executor = Game::Play::Tests::MakeExecutor(*client);
    bridge.reset();
    host->SetReference(server->reference.Get());
    host->SetRequester(kPlayer, server->rules);
    gameServer = std::make_unique<Game::Play::Tests::OrderGameServer>(serverSerializer);
    gameServer->AddPlayer(kPlayer, host.get());
    World* serverWorld = server.get();
    gameServer->SetClock([serverWorld] { return serverWorld->clock->now; });
    // Orders run on the order host; a purchase validation (its payload carries the store's
    // ticket) is accepted.
    Game::Play::Tests::OrderGameServer* orderServer = gameServer.get();
    bridge = std::make_unique<Game::Play::Tests::GameServerBridge>(
        *peer,
        [orderServer](const std::string& player,
                      const std::string& payload) -> std::optional<std::string> {
            if (auto answer = orderServer->Answer(player, payload))
                return answer;
            if (payload.find(R"("ticket":)") != std::string::npos) {
                if (s_PurchaseLog)
                    s_PurchaseLog->push_back("validated");
                return std::string(R"({"result":"OK"})");
            }
            return std::nullopt;
        });
}

void AnalyticsGameWorld::TearDown() {
    purchases = {};
    tracker = {};
    hub = {};
    war.reset();
    s_TrackerReference = {};
    s_PurchaseLog = nullptr;
    IAP::IAPBase::ResetState();
    Vorn::Kontagent::Kontagent::ResetForTests();
    GameWorld::TearDown();
    StorageManager::ResetForTests();
    m_InstallStore.reset();
    m_InstallRecords.reset();
    m_InstallKontagent.reset();
    m_InstallKeychain.reset();
    if (!storageRoot.empty())
        std::filesystem::remove_all(storageRoot);
}

void AnalyticsGameWorld::GoOnline() {
    Online();
    // The client's war digest (made after the login: it installs its own engine clock); its hub
    // is the game's one hub.
    war = std::make_unique<Game::Operators::Tests::DigestWorld>(false, WarAttributes());
    hub = war->gameEvents;
    war->war.Post(false, "p1", "str_1");
    war->war.Post(true, "e1", "str_4");
    war->war.Post(true, "e2", "str_5");
    war->digest->StartWarfareWatch();
    // The facade as the container makes it: over the game's hub.
    orders = Game::Play::PlayOrders::New(
        Obj(queue.Get()), Obj(ClientKit::Common::FactoryFactory::New(container).Get()),
        Obj(executor.Get()), {}, client->rules, clientSerializer, TimerObject(), false, hub, {});
}

void AnalyticsGameWorld::StartTracker() {
    // The composition's binding: the parameter-set builder over the tracker, handed to the
    // catalogue's factory over the client configuration.
    auto senders = MakeAnalyticsSenderFactory(Configuration(), clientSerializer);
    auto factory = TrackerSenderFactory::Bind(
        senders, [](AnalyticsSenderFactory* made, ferrox::ObjectRef trackerObject) {
            return made->Invoke(AnalyticsData::New(trackerObject.Get()));
        });
    tracker =
        AnalyticsTracker::New(factory, hub, ferrox::ObjectRef(client->reference.Get()), portObject,
                              TimerObject(), TrackerSerializer(client->reference.Get()), nullptr);
}

void AnalyticsGameWorld::LoadComplete() {
    client->rules->EnableAnalytics(true);
    Raise(hub->OnLoadComplete, client->rules);
    playerDigest = ferrox::New<PlayerDigest>();
    playerDigest->alliance = war->war.world.alliance;
    Raise(hub->OnAllianceInfoRecieved, ferrox::ObjectRef(playerDigest.Get()),
          ferrox::ObjectRef(war->digest.Get()));
}

void AnalyticsGameWorld::StartWar() {
    const std::size_t before =
        Game::Operators::Tests::QueuedOperations(war->dispatcher.Get()).size();
    war->StartWar();
    // The main queue runs what the digest enqueued: the delegate operations (the requests of
    // the summary and bastion are the scene's own and stay unanswered).
    auto queued = Game::Operators::Tests::QueuedOperations(war->dispatcher.Get());
    for (std::size_t i = before; i < queued.size(); ++i)
        if (auto* run = dynamic_cast<ClientKit::Operations::DelegateOperation*>(queued[i].Get()))
            run->Execute();
}

void AnalyticsGameWorld::EndWar() {
    war->war.A().GetState()->currentWar = nullptr;
    auto answer = Game::Operators::Tests::PassedSync();
    auto result = ferrox::New<Game::Model::Warfare::PreviousWarResult>();
    result->opponentId = S("xyz");
    result->opponentDisplayName = S("xyz");
    result->victory = true;
    result->rewardAFunds = 40;
    answer->warResult = result;
    answer->numAwWars = 1;
    war->AnswerWarState(answer);
}

void AnalyticsGameWorld::At(float seconds) {
    g_Realtime = seconds;
    Frame();
}

void AnalyticsGameWorld::PlayMission() {
    using M::Reference::Pve::PveMissionRef;
    auto mission = client->Get<PveMissionRef>("m1");
    auto leader = client->state->agents->get_Item(0);
    // The mission map opens (a screen of the single-player feature), then the mission screen:
    // the mission starts, the screen tells the hub.
    Raise(hub->OnFeatureStarted, GameFeature::SinglePVE);
    orders->StartPveMission(mission, leader);
    Raise(hub->OnPvEMissionEnter, mission->id);
    // Each press of the action button: a tap, then the state after it.
    for (int tap = 0; tap < mission->actionsNum; ++tap) {
        orders->PerformPveTap(client->rules->GetPveMissionState(mission.Get()));
        Raise(hub->OnPvEMissionAction, mission->id,
              client->rules->GetPveMissionState(mission.Get()));
    }
    // The finished mission is resumed and reported complete.
    orders->ResumePveMission(client->rules->GetPveMissionState(mission.Get()));
    Raise(hub->OnPvEMissionComplete, mission->id);
    ASSERT_TRUE(AwaitQueue());
    Raise(hub->OnCurrentFeatureEnded);
}

void AnalyticsGameWorld::BuyGold() {
    auto ended = IAPTransactionHandler::Static([](ferrox::Ref<IAPTransaction>) {
        if (s_PurchaseLog)
            s_PurchaseLog->push_back("ended");
    });
    auto resync = ClientKit::Issues::ResyncClient::Static([] {
        if (s_PurchaseLog)
            s_PurchaseLog->push_back("resync");
    });
    purchases = IAPService::New(client->rules, Obj(queue.Get()),
                                Obj(ClientKit::Common::FactoryFactory::New(container).Get()),
                                Obj(client->reference.Get()), ended, hub, resync);
    // The bank opens: it tells the hub, and the store validates the product.
    Raise(hub->OnAddCurrencyButtonClicked, IAPOrigin::STORE);
    Raise(hub->OnFeatureStarted, GameFeature::IAP_Shop);
    purchases->StartProcessing();
    IAP::IAPCocoa::CreateProduct("Gold", "A pack of gold", "com.vorn.tarnwick.gold_pack", 4.99f,
                                 "$4.99", "$", "USD", "en_US", "US");
    IAP::IAPCocoa::CreateProduct(nullptr, nullptr, nullptr, 0.0f, nullptr, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_EQ(purchases->GetState(), IAPService::State::OPENED);
    // A tap on the pack: the purchase starts, the bank tells the hub.
    auto gold = client->Get<M::Reference::Items::IAPRef>("gold");
    purchases->BuyIAP(gold, System::Action<>::Static([] {}), System::Action<>::Static([] {}),
                      IAPFailedHandler::Static([](std::int32_t, ferrox::StringRef) {}));
    Raise(hub->OnIAPPurchaseClicked, gold);
    // The store charges; the backend validates; the service grants.
    IAP::IAPCocoa::TransactionUpdated("com.vorn.tarnwick.gold_pack", 1, "txn-1", "receipt-1", 1, 0,
                                      nullptr);
    ASSERT_TRUE(Pump([&] {
        return std::find(purchaseLog.begin(), purchaseLog.end(), "ended") != purchaseLog.end();
    }));
    ASSERT_TRUE(AwaitQueue());
    Raise(hub->OnCurrentFeatureEnded); // the bank closes
}

void AnalyticsGameWorld::HitInTheWar() {
    // The server's copy of the war, the player in the seat "p1" of "abc" against "xyz".
    Game::Model::State::Testing::MemoryDynamicsStore warStore;
    Game::Model::Warfare::Tests::WarWorld serverWar(
        WarAttributes(), "", Game::Model::Warfare::Tests::StoreProvider(warStore));
    Game::Orders::Host::OrderHost warHost(&warStore);
    warHost.SetReference(serverWar.world.player.reference.Get());
    warHost.SetRequester("p1", serverWar.world.player.rules);
    warHost.AddAlliance("abc", serverWar.world.alliance).groupSize = 3;
    warHost.AddAlliance("xyz", serverWar.opponent).groupSize = 3;
    serverWar.Post(false, "p1", "str_1");
    serverWar.Post(true, "e1", "str_4");
    serverWar.Post(true, "e2", "str_5");
    serverWar.Launch();
    serverWar.Start();
    gameServer->AddPlayer(kPlayer, &warHost);

    // The war screen opens; three taps on e1, batched by the digest for half a second into one
    // packet.
    Raise(hub->OnFeatureStarted, GameFeature::AW);
    for (float t : {100.0f, 100.2f, 100.4f}) {
        war->clock.now = t;
        ASSERT_TRUE(war->digest->HitSoldier(true, S("e1"), nullptr));
    }
    war->clock.now = 100.9f;
    war->timer->Frame();
    ASSERT_EQ(war->orders->packets.size(), 1u);
    auto& sent = war->orders->packets[0];
    sent.order->SetMyAllianceId(S("abc"));
    const std::size_t before = responses.size();
    Play(ferrox::Ref<ClientKit::Orders::Order>(sent.order.Get()), false);
    ASSERT_TRUE(AwaitResponses(before + 1));
    ASSERT_EQ(failures, 0);
    ferrox::Ref<Game::Model::Orders::Warfare::WarfareOrderResponse> answer(
        dynamic_cast<Game::Model::Orders::Warfare::WarfareOrderResponse*>(responses.back().Get()));
    ASSERT_TRUE(answer);
    sent.onResponse->Invoke(answer);
    gameServer->AddPlayer(kPlayer, host.get());
}

} // namespace Vorn::Tarnwick::Services::Analytics::GameTests
