// The online start-up of the game as the player composes it (the process-wide container over the
// game image, every registration, offline emulation off), against real peers on 127.0.0.1: the
// loopback edge peer for the backend, whose game server answers the A/B-test command and hands
// order commands to the in-process order host (a player's state is made over the served
// catalogue when the player first asks), and nginx over the sample tool's served folder (its
// client configuration adjusted for the online start). Time moves by the test's engine frames;
// only the transfers need real time.
#include "BackendWorld.h"
#include "EdgePeer.h"
#include "GameServerBridge.h"
#include "OrderHost.h"
#include "ServedFolder.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/IOperation.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Reference/ReferenceConverter.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "ClientKit/VornOn/VornOnCGSCommand.h"
#include "Content/LoadETaggedFile.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/Object.h"
#include "DLC/AssetsMap.h"
#include "DLC/Registration/DLCRegistration.h"
#include "DLC/Registration/NativeServices.h"
#include "DownloadableFiles/DownloadableFiles.h"
#include "EngineApiTest.h"
#include "Ferrox/TextAsset.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "Game/Play/SystemOperationsSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Platform/BuildInfo/BuildInfo.h"
#include "Player/ResourceManager.h"
#include "Services/Analytics/AnalyticsContext.h"
#include "Services/Events/GameEvents.h"
#include "Services/Profanity/ProfanityFilter.h"
#include "Services/Registry/GameClasses.h"
#include "Services/Registry/MainRegistration.h"
#include "Services/Registry/OfflineEmulation.h"
#include "Services/Registry/ServiceRegistrations.h"
#include "Services/Startup/IStartupService.h"
#include "Services/Startup/StartupSteps.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "Vornon/Client/VornonClient.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Protocol/VornonSettings.h"

#include <bson/bson.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "OnlineStartupTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::Game::Orders::Host::RegisterOrderHostClasses(image);
            // The order host's store parameters cross the run time.
            Vorn::Tarnwick::Game::Model::State::Testing::RegisterDynamicsStoreClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Audio::Testing::RegisterRecordingAudioManager(image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::Registry::OnlineTests {
namespace {

namespace fs = std::filesystem;
namespace CK = ClientKit;
using ObjectRef = ferrox::Ref<System::Object>;
using Strings = std::vector<std::string>;
using Game::Model::Reference::Game::GameRef;
using Game::Model::Rules::PlayRules;
// The scene's audio as the services see it (the test has no scene layout to take it from).
using UIIoC::Game::Audio::Testing::RecordingAudioManager;

// The version folder of the A/B-test answer's paths (their last part is the version).
constexpr const char* kVersion = "sample-1";
constexpr const char* kNewPlayerNickname = "Rookie";
// The sample folder's "local_build_tag": the client configuration's folder on the server.
constexpr const char* kBuildTag = "sample-local";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

// The sample tool's folder and nginx over its served/ part, once for the program: the client
// configuration under the address the build tag gives, the catalogue under a versioned
// reference folder, the maps and packs where the sample tool put them.
class ServedSample : public ::testing::Environment {
public:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("tarnwick-online-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        const std::string command =
            std::string(TARNWICK_SAMPLE_CONTENT_TOOL) + " " + folder.string() + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            error = "the sample tool failed";
            return;
        }
        // The sample's configuration is written for the offline start: online, the backend
        // facade wants a game identifier of three parts, and the peer is reached directly (no
        // load balancer).
        const fs::path conf = folder / "served" / "client.conf";
        std::string text = ReadFile(conf);
        if (!Replace(text, "\"GameId\": \"sample\"", "\"GameId\": \"com.maker.spyagency.ios\"") ||
            !Replace(text, "\"EdgeUri\": \"http://127.0.0.1:8080\"", "\"EdgeUri\": \"\"")) {
            error = "the sample's client.conf has no backend environment to adjust";
            return;
        }
        std::ofstream(conf, std::ios::binary | std::ios::trunc) << text;
        const std::string version = OndraBuildSystem::BuildInfo::bundleShortVersionString();
        // The server sees the path with repeated slashes merged (an empty version leaves two).
        std::string clients =
            std::string(Junk::kContentPath) + version + "/Clients/" + kBuildTag + "/";
        for (std::size_t at; (at = clients.find("//")) != std::string::npos;)
            clients.erase(at, 1);
        const std::vector<std::string> aliases = {clients, std::string("/refs/") + kVersion + "/"};
        if (!server.Start(folder / "served", aliases))
            error = "nginx did not start";
    }
    void TearDown() override {
        server.Stop();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
    ServedFolder server;
    std::string error;
};

ServedSample* g_Sample = nullptr;
const bool kSampleEnvironment = [] {
    g_Sample = new ServedSample;
    ::testing::AddGlobalTestEnvironment(g_Sample);
    return true;
}();

// What the start-up reported, in order.
Strings g_Steps;
int g_ClientLoaded = 0;
int g_PeerPort = 0;
Strings g_Issues;

template <class Fill> VornonTests::Bytes Bson(Fill fill) {
    bson_t* doc = bson_new();
    fill(doc);
    VornonTests::Bytes out(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return out;
}

class OnlineStartupTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        ASSERT_TRUE(g_Sample->error.empty()) << g_Sample->error;
        DI::Injector::ResetForTests();
        SetUseOfflineEmulation(false);
        AddLocalBuildTag();
        g_Steps.clear();
        g_Issues.clear();
        g_ClientLoaded = 0;
        Services::Startup::SetStepSink([](std::string_view step) {
            g_Steps.emplace_back(step);
            // The port has just set the backend client up: point it at the peer, as a device
            // would be sent to its edge server.
            if (step == "authentication")
                Vornon::VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", g_PeerPort);
        });
        // A device that has never run the game: a new player on the backend.
        installPrefs = std::make_unique<ScopedServiceInstall<Vornon::PlayerPreferences>>(
            Vornon::PlayerPreferencesSlot(), prefs);
        installKeychain = std::make_unique<ScopedServiceInstall<Vornon::CredentialStore>>(
            Vornon::CredentialStoreSlot(), keychain);
        ASSERT_EQ(Raised(&ResetBackend), "");
        Vornon::Settings().operatingSystem = "iPhone OS 10.3";
        Vornon::Settings().identifierForVendor = "vendor-1";
        Vornon::Settings().deviceUniqueIdentifier = "unique-1";
        peer = std::make_unique<VornonTests::EdgePeer>();
        // The player belongs to no alliance.
        peer->SetAnswer("gmgq", {"gmgp",
                                 Bson([](bson_t* d) {
                                     bson_t list;
                                     BSON_APPEND_ARRAY_BEGIN(d, "groups", &list);
                                     bson_append_array_end(d, &list);
                                 }),
                                 {}});
        // Nor has it been invited to one.
        peer->SetAnswer("griq", {"grip",
                                 Bson([](bson_t* d) {
                                     bson_t list;
                                     BSON_APPEND_ARRAY_BEGIN(d, "receivedGroupInvites", &list);
                                     bson_append_array_end(d, &list);
                                 }),
                                 {}});
        g_PeerPort = peer->Port();
        ASSERT_EQ(Raised([this] { MakeGameServer(); }), "");
        Junk::SetContentServer(g_Sample->server.Origin());
        // The loopback server speaks plain http (the game's transfers are https only).
        DownloadableFiles::TransportSettings transport;
        transport.allowPlainHttp = true;
        DownloadableFiles::SetTransportSettings(transport);
        // Inside the program's folder: a transfer still finishing after the test cannot leave
        // anything behind the program.
        cache = g_Sample->folder / "caches" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(cache);
        fs::create_directories(cache / "files");
        fs::create_directories(cache / "bundles");
    }

    void TearDown() override {
        Services::Startup::SetStepSink({});
        // The backend closed while this test's world still runs: what it had asked fails here,
        // in its own test, not in the next one.
        ResetBackend();
        for (int i = 0; i < 10; ++i)
            Raised([] { Frame(); });
        bridge.reset();
        gameServer.reset();
        host.reset();
        startup = nullptr;
        if (DI::Injector::_container) {
            // The main queue stays on the process's timer: stopped, nothing of this test's
            // start-up moves in the next test.
            ferrox::Ref<DI::Container> c = DI::Injector::_container;
            EXPECT_EQ(Raised([&] {
                          CK::Operations::AsQueue(
                              c->Resolve<CK::Operations::IOperationsQueue>().Get())
                              .StopTimer();
                      }),
                      "");
            c->Dispose();
        }
        DI::Injector::ResetForTests();
        ResetBackend();
        peer.reset();
        serverRules = {};
        serverSerializer = {};
        serverReference = {};
        installKeychain.reset();
        installPrefs.reset();
        Junk::SetContentServer("https://content.tarnwick.example");
        DownloadableFiles::SetTransportSettings({});
        SetUseOfflineEmulation(true);
        OndraBuildSystem::BuildInfo::ResetBuildTag();
        if (resources) {
            SetManagerInContext(kResourceManager, nullptr);
            DestroySingleObject(resources);
            DestroySingleObject(tagAsset);
        }
        std::error_code ignored;
        fs::remove_all(cache, ignored);
        EngineApiTest::TearDown();
    }

    // The backend client and facade back to a fresh state (they are process singletons).
    static void ResetBackend() {
        ferrox::Ref<Vornon::VornonClient> client = Vornon::VornonClient::Instance();
        if (client->connection())
            client->connection()->Close();
        client->Disconnect();
        client->Think();
        client->SetEdgeAddress("", -1);
        client->SetRedBlackLoginComplete(false);
        client->loadBalancerUrl.clear();
        client->allowEncryption = client->allowCompression = true;
        client->facts = Vornon::SessionFacts{};
        Vornon::VornonImpl* facade = Vornon::VornonImpl::Instance();
        facade->loginType = Vornon::LoginType::NONE;
        facade->loginId.clear();
        facade->session.clear();
        facade->deviceId.clear();
        facade->lastLoginType.clear();
        facade->playerInfo = ferrox::New<Vornon::PlayerInfo>();
        facade->onDisconnectedToClient = nullptr;
    }

    // The untagged build's tag, as the sample folder's text resource holds it.
    void AddLocalBuildTag() {
        resources = CreateGameManagerFromCode(ResourceManager::kClassID);
        SetManagerInContext(kResourceManager, resources);
        tagAsset = CreateObjectOfClass<::TextAsset>(::TextAsset::kClassID);
        tagAsset->SetScriptDirect(std::string(kBuildTag) + "\n");
        GetResourceManager().m_Container.emplace(Junk::kLocalBuildTag,
                                                 ObjectReference{tagAsset->GetInstanceID()});
    }

    // The game server behind the peer: its own catalogue (the sample's document), its own
    // serializer over it, and an order host whose players are made on their first order.
    void MakeGameServer() {
        serverReference = ferrox::New<CK::Reference::Reference>();
        const std::string xml = ReadFile(g_Sample->folder / "resources" / "reference.xml");
        serverReference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        serverSerializer = MakeServerSerializer();
        host = std::make_unique<Game::Orders::Host::OrderHost>(&store);
        host->SetReference(serverReference.Get());
        gameServer = std::make_unique<Game::Play::Tests::OrderGameServer>(serverSerializer);
        bridge = std::make_unique<Game::Play::Tests::GameServerBridge>(
            *peer, [this](const std::string& player, const std::string& payload) {
                return Answer(player, payload);
            });
    }

    ObjectRef MakeServerSerializer() {
        ferrox::Ref<DI::Container> container = DI::Container::New();
        ObjectRef held(serverReference.Get());
        container->Register<CK::Reference::IReference>(DI::Factory<CK::Reference::IReference>::Bind(
            held, [](System::Object* reference, ferrox::Ref<DI::Container>) {
                return ObjectRef(reference);
            }));
        CK::Common::SerializerSetup setup;
        setup.module = ferrox::ClassOf<SerializersRegistration>()->image;
        setup.polymorphicBases = ::Assets::Scripts::Model::GameManifest::PolymorphicBaseClasses();
        setup.polymorphicBases.push_back(ferrox::ClassOf<Services::Analytics::MissionContext>());
        setup.referenceConverter = [](System::Object* reference) {
            return ferrox::Ref<JSON::JSONConverter>(
                CK::Reference::ReferenceConverter::New(
                    dynamic_cast<CK::Reference::IReference*>(reference))
                    .Get());
        };
        CK::Common::RegisterSerializers(container.Get(), setup);
        return container->Resolve<CK::Common::ISerializer>(S("JSON_1_0_0"));
    }

    CK::Common::ISerializer& ServerCodec() {
        return *dynamic_cast<CK::Common::ISerializer*>(serverSerializer.Get());
    }

    // A player the server has not seen gets the game's new-player state.
    void AddServerPlayer(const std::string& playerId) {
        serverTime = ferrox::New<CK::Common::PlayTimeOffline>();
        serverRules = PlayRules::New({}, serverReference.Get(), serverTime.Get(),
                                     System::Action<>::Static([] {}));
        serverRules->AssignGame(serverReference->Get<GameRef>(S("default")), {});
        serverRules->AssignDefaultPlayState()->nickname = S(kNewPlayerNickname);
        host->SetRequester(playerId, serverRules);
        gameServer->AddPlayer(playerId, host.get());
    }

    // The A/B-test answer names the served folders; orders run on the host.
    std::optional<std::string> Answer(const std::string& player, const std::string& payload) {
        if (payload.find("\"ABTestingResolve\"") != std::string::npos) {
            ++abTests;
            const std::string origin = g_Sample->server.Origin();
            auto answer = ferrox::New<Game::Play::Commands::TextMap>();
            answer->set_Item(S("VariantId"), S("sample"));
            answer->set_Item(S("referencePath"), ferrox::NewString(origin + "/refs/" + kVersion));
            answer->set_Item(S("clientDlcPath"),
                             ferrox::NewString(origin + "/dlc/client/" + kVersion));
            answer->set_Item(S("contentDlcPath"),
                             ferrox::NewString(origin + "/dlc/content/" + kVersion));
            answer->set_Item(S(ClientKit::DLC::kBundlesPathEntry), ferrox::NewString(origin));
            return ferrox::ToUtf8(ServerCodec().Serialize(answer).Get());
        }
        if (!host->Player(player))
            AddServerPlayer(player);
        return gameServer->Answer(player, payload);
    }

    // The game's container with the start-up's folders of this test.
    ferrox::Ref<DI::Container> Game() {
        ferrox::Ref<DI::Container> c = DI::Injector::GetContainerInstance();
        const std::string files = (cache / "files").string();
        const std::string bundles = (cache / "bundles").string();
        c->Register<System::String>(
            S(Content::kCacheFolderName),
            DI::Factory<System::String>::Bind(ferrox::NewString(files),
                                              [](System::String* held, ferrox::Ref<DI::Container>) {
                                                  return ferrox::Ref<System::String>(held);
                                              }));
        c->Register<System::String>(
            S(ClientKit::DLC::kLocalRepositoryPath),
            DI::Factory<System::String>::Bind(ferrox::NewString(bundles),
                                              [](System::String* held, ferrox::Ref<DI::Container>) {
                                                  return ferrox::Ref<System::String>(held);
                                              }));
        // The UI is not part of these tests: the scene's audio is a stand-in.
        audio = ferrox::New<RecordingAudioManager>();
        c->Register<UIIoC::Game::Audio::IAudioManager>(
            DI::Factory<UIIoC::Game::Audio::IAudioManager>::Bind(
                ObjectRef(audio.Get()),
                [](System::Object* held, ferrox::Ref<DI::Container>) { return ObjectRef(held); }));
        // Nor are the game's text resources: the chat's word filter gets empty word lists.
        c->Register<Game::Operators::IProfanityFilter>([](ferrox::Ref<DI::Container>) {
            ferrox::Ref<Services::ProfanityFilter> filter =
                Services::ProfanityFilter::New(Services::ProfanityTextSource::Static(
                    [](ferrox::StringRef) { return ferrox::NewString(""); }));
            filter->Init();
            return ObjectRef(filter.Get());
        });
        ObjectRef dispatcher;
        EXPECT_EQ(Raised([&] { dispatcher = c->Resolve<CK::Issues::IIssueDispatcher>(); }), "");
        auto events = c->Resolve<Services::Analytics::GameEvents>();
        events->OnClientLoaded = ferrox::corlib::Combine(
            events->OnClientLoaded,
            Services::Analytics::GameEventTypes::None::Static([] { ++g_ClientLoaded; }));
        dynamic_cast<CK::Issues::IIssueDispatcher&>(*dispatcher.Get())
            .add_OnIssueDispatching(
                CK::Issues::IssueHandler::Static([](ferrox::Ref<CK::Issues::Issue> issue) {
                    g_Issues.push_back(Text(issue->IssueName));
                }));
        return c;
    }

    // What the start-up screen does once the intro has played: a new start-up service, then the
    // intro's event.
    void StartOnline(const ferrox::Ref<DI::Container>& c) {
        ASSERT_EQ(Raised([&] { startup = c->Resolve<Services::IStartupService>(); }), "");
        ASSERT_EQ(Raised([&] {
                      Services::Analytics::Raise(
                          c->Resolve<Services::Analytics::GameEvents>()->OnIntroShown);
                  }),
                  "");
    }

    // The main queue's entries and their states, for a failure's message.
    static std::string QueueText(const ferrox::Ref<DI::Container>& c) {
        ObjectRef queue = c->Resolve<CK::Operations::IOperationsQueue>();
        std::string text = "main queue:";
        auto entries = CK::Operations::AsQueue(queue.Get()).Entries();
        for (std::int32_t i = 0; i < entries->Count(); ++i) {
            auto& operation = CK::Operations::AsOperation((*entries)[i].Get());
            text += " " + (*entries)[i]->GetClass()->FullName() + "(" +
                    std::to_string(static_cast<int>(operation.Status())) + ")";
            if (auto* load = dynamic_cast<Content::LoadETaggedFile*>((*entries)[i].Get()))
                text += " " + Text(load->_url) + " at " + std::to_string(load->Progress());
        }
        return text;
    }

    // Engine frames (answering the game server between them) until `done` holds or the budget
    // of frames or of real time is spent.
    bool RunFrames(const std::function<bool()>& done, int budget) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; i < budget && std::chrono::steady_clock::now() < deadline; ++i) {
            if (done())
                return true;
            std::string raised = Raised([this] {
                bridge->Serve();
                Frame();
            });
            EXPECT_EQ(raised, "") << "in frame " << i;
            if (!raised.empty())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    Object* resources = nullptr;
    ::TextAsset* tagAsset = nullptr;
    ClientKit::Testing::MemoryPreferences prefs;
    ClientKit::Testing::MemoryCredentials keychain;
    std::unique_ptr<ScopedServiceInstall<Vornon::PlayerPreferences>> installPrefs;
    std::unique_ptr<ScopedServiceInstall<Vornon::CredentialStore>> installKeychain;
    std::unique_ptr<VornonTests::EdgePeer> peer;
    Game::Model::State::Testing::MemoryDynamicsStore store;
    ferrox::Ref<CK::Reference::Reference> serverReference;
    ObjectRef serverSerializer;
    ferrox::Ref<CK::Common::PlayTimeOffline> serverTime;
    ferrox::Ref<PlayRules> serverRules;
    std::unique_ptr<Game::Orders::Host::OrderHost> host;
    std::unique_ptr<Game::Play::Tests::OrderGameServer> gameServer;
    std::unique_ptr<Game::Play::Tests::GameServerBridge> bridge;
    ObjectRef startup;
    ferrox::Ref<RecordingAudioManager> audio;
    fs::path cache;
    int abTests = 0;
};

// The whole chain up to the player's state: the configuration from the content server, the
// login on the peer, the A/B-test answer from its game server, the catalogue and both asset maps
// from the folders that answer names, and the state request as an order command on the order
// host for the player the peer logged in.
TEST_F(OnlineStartupTest, ReachesThePlayerStateRequestOnTheLoopbackPeers) {
    ferrox::Ref<DI::Container> c;
    ASSERT_EQ(Raised([&] { c = Game(); }), "");
    ASSERT_EQ(Raised([&] { StartOnline(c); }), "");
    auto asked = [this] {
        for (const auto& run : gameServer->Runs())
            if (run.command == "LoadStateOrder")
                return true;
        return false;
    };
    ASSERT_TRUE(RunFrames(asked, 4000))
        << "steps so far: " << ::testing::PrintToString(g_Steps) << "\nlog:\n"
        << Logged() << QueueText(c);

    const Strings expected = {"intro shown",        "device check",       "client configuration",
                              "status check",       "backend port",       "authentication",
                              "ab tests",           "game configuration", "client assets map",
                              "content assets map", "pack caching",       "player state",
                              "localization pack"};
    // The chain may already have gone on past the request (its answer can arrive in the same
    // frames): the steps up to it, in order.
    ASSERT_GE(g_Steps.size(), expected.size()) << ::testing::PrintToString(g_Steps);
    EXPECT_EQ(Strings(g_Steps.begin(), g_Steps.begin() + std::ptrdiff_t(expected.size())),
              expected);
    EXPECT_EQ(g_Issues, Strings{});
    EXPECT_EQ(abTests, 1);

    // The player the peer logged in (remembered for the next start) is the one asked about.
    const std::string player = peer->LoggedInPlayer();
    EXPECT_FALSE(player.empty());
    EXPECT_EQ(prefs.values["PlayerId"], player);
    for (const auto& run : gameServer->Runs())
        EXPECT_EQ(run.playerId, player) << run.command;

    // The catalogue parsed from the served container, the versions from the answer's paths.
    auto reference = c->Resolve<CK::Reference::IReference>();
    auto* store = dynamic_cast<CK::Reference::IReference*>(reference.Get());
    ASSERT_NE(store, nullptr);
    ferrox::Ref<GameRef> game = store->Get<GameRef>(S("default"));
    ASSERT_NE(game, nullptr);
    EXPECT_FLOAT_EQ(game->xpCoef, 6.5f); // the sample's, not the record's default
    auto version = c->Resolve<CK::VornOn::ClientVersion>();
    EXPECT_EQ(Text(version->referenceVersion), kVersion);
    EXPECT_EQ(Text(version->clientDlcVersion), kVersion);
    EXPECT_EQ(Text(version->contentDlcVersion), kVersion);

    // Both served maps: the client map's sets over the content map's packs.
    const auto& map = c->Resolve<ClientKit::DLC::Services::IAssetsMap>()->value;
    EXPECT_EQ(map->ResolvePacks(CK::DLC::AssetType::Set, "localization", std::nullopt),
              CK::DLC::Strings{"localization_pack"});
    EXPECT_EQ(map->ResolvePacks(CK::DLC::AssetType::Set, "dlc_gate_fue", std::nullopt),
              CK::DLC::Strings{"sample_pack"});
    const CK::DLC::Strings hashed = map->AllPacksWithHashedName();
    ASSERT_FALSE(hashed.empty());
    EXPECT_GT(map->GetPackSize(hashed.front()), 0);
}

// The whole chain to the player's state bound in the rules and the client loaded: the state
// the order host made for the player the peer logged in arrives as the server wrote it.
TEST_F(OnlineStartupTest, ReachesThePlayerStateOnTheLoopbackPeers) {
    ferrox::Ref<DI::Container> c;
    ASSERT_EQ(Raised([&] { c = Game(); }), "");
    ASSERT_EQ(Raised([&] { StartOnline(c); }), "");
    ASSERT_TRUE(RunFrames([] { return g_ClientLoaded > 0; }, 4000))
        << "steps so far: " << ::testing::PrintToString(g_Steps)
        << "\nissues: " << ::testing::PrintToString(g_Issues) << "\nlog:\n"
        << Logged() << QueueText(c);

    const Strings expected = {"intro shown",
                              "device check",
                              "client configuration",
                              "status check",
                              "backend port",
                              "authentication",
                              "ab tests",
                              "game configuration",
                              "client assets map",
                              "content assets map",
                              "pack caching",
                              "player state",
                              "localization pack",
                              "player state loaded",
                              "post start-up",
                              "started",
                              "client loaded"};
    EXPECT_EQ(g_Steps, expected);
    EXPECT_EQ(g_ClientLoaded, 1);
    EXPECT_EQ(g_Issues, Strings{});

    // The state the server made for the player the peer logged in, bound in the play rules:
    // a copy read off the wire, equal to the server's when written again.
    const std::string player = peer->LoggedInPlayer();
    EXPECT_FALSE(player.empty());
    EXPECT_EQ(prefs.values["PlayerId"], player);
    ASSERT_NE(host->Player(player), nullptr);
    ASSERT_NE(serverRules, nullptr);
    auto rules = c->Resolve<PlayRules>();
    ferrox::Ref<Game::Model::State::PlayState> state = rules->GetPlayState();
    ASSERT_NE(state, nullptr);
    EXPECT_NE(state, serverRules->GetPlayState());
    EXPECT_EQ(Text(state->nickname), kNewPlayerNickname);
    // The client's copy moves on once loaded (its tutorial begins, its miners follow the
    // clock), so what the server wrote once is compared: the player's identity and its seeds.
    auto& clientCodec =
        dynamic_cast<CK::Common::ISerializer&>(*c->Resolve<CK::Common::ISerializer>().Get());
    const auto field = [](const std::string& text, const std::string& key) {
        const std::size_t at = text.find("\"" + key + "\":");
        if (at == std::string::npos)
            return std::string("(no " + key + ")");
        const std::size_t from = at + key.size() + 3;
        return text.substr(from, text.find_first_of(",}", from) - from);
    };
    const std::string client = Text(clientCodec.Serialize(state));
    const std::string server = Text(ServerCodec().Serialize(serverRules->GetPlayState()));
    for (const char* key : {"nickname", "firstLaunchDateTime", "seed", "seedServerOnly",
                            "lastPassportIndex", "playerLevel", "registered"})
        EXPECT_EQ(field(client, key), field(server, key)) << key;
    EXPECT_EQ(field(server, "nickname"), std::string("\"") + kNewPlayerNickname + "\"");
    EXPECT_EQ(Text(Vornon::VornonImpl::Instance()->playerInfo->nickName), kNewPlayerNickname);
    // The rules play the served catalogue's game.
    auto reference = c->Resolve<CK::Reference::IReference>();
    EXPECT_EQ(rules->GetReference(), dynamic_cast<CK::Reference::IReference*>(reference.Get()));
}

// The configuration loads' analytics factory and an alliance's digest function have one
// shape; the loads get the analytics one (the digest would need a loaded game to be made).
TEST_F(OnlineStartupTest, ConfigurationLoadsGetTheAnalyticsFactory) {
    auto c = Game();
    auto factory = c->Resolve<Services::ConfigEventFactory>();
    ASSERT_NE(factory, nullptr);
    ObjectRef event;
    EXPECT_EQ(Raised([&] { event = factory->Invoke(S("http://127.0.0.1/client.conf")); }), "");
    EXPECT_NE(dynamic_cast<Services::IConfigEvent*>(event.Get()), nullptr);
}

// The content server is down: the client configuration cannot be loaded, the failure is put
// to the player, and nothing after it runs (no backend contact, no player state).
TEST_F(OnlineStartupTest, ConfigurationServerDownStopsTheChainWithTheFailureReported) {
    Junk::SetContentServer("http://127.0.0.1:" + std::to_string(UnusedPort()));
    ferrox::Ref<DI::Container> c;
    ASSERT_EQ(Raised([&] { c = Game(); }), "");
    ASSERT_EQ(Raised([&] { StartOnline(c); }), "");
    ASSERT_TRUE(RunFrames([] { return !g_Issues.empty(); }, 4000))
        << "steps so far: " << ::testing::PrintToString(g_Steps) << "\nlog:\n"
        << Logged() << QueueText(c);
    RunFrames([] { return false; }, 100);
    EXPECT_EQ(g_Issues, Strings{Content::kDownloadingFailedIssue});
    // The steps reached, then the issue that stopped the chain, with the address that failed.
    ASSERT_EQ(g_Steps.size(), 4u) << ::testing::PrintToString(g_Steps);
    EXPECT_EQ(Strings(g_Steps.begin(), g_Steps.begin() + 3),
              (Strings{"intro shown", "device check", "client configuration"}));
    EXPECT_EQ(g_Steps[3].rfind("issue DownloadingFailed: ", 0), 0u) << g_Steps[3];
    EXPECT_NE(g_Steps[3].find("/client.conf"), std::string::npos) << g_Steps[3];
    EXPECT_EQ(g_ClientLoaded, 0);
    EXPECT_EQ(c->Resolve<PlayRules>()->GetPlayState(), nullptr);
    EXPECT_EQ(peer->Connections(), 0);
    EXPECT_EQ(abTests, 0);
}

} // namespace
} // namespace Vorn::Tarnwick::Registry::OnlineTests
