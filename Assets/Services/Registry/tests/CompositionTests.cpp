// The game's container built as the player builds it: the process-wide container over the
// game image's classes, with every registration class run. Offline emulation by default and
// online by the setting, the start-up's settings and state holders, the digests' identities,
// the backend environment before the configuration, the restart's order of steps and the
// time-stamp texts.
#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Issues/Issue.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/DelegateOperation.h"
#include "ClientKit/Operations/OperationSet.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "ClientKit/VornOn/VornOnCGSCommand.h"
#include "ClientKit/VornOn/VornOnPort.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/Object.h"
#include "DLC/AssetsDownloader.h"
#include "DLC/Downloading.h"
#include "DLC/Providers/AssetsProviders.h"
#include "DLC/Registration/NativeServices.h"
#include "EngineApiTest.h"
#include "Ferrox/TextAsset.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Operators/Mail/Mailbox.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Platform/BuildInfo/BuildInfo.h"
#include "Player/ResourceManager.h"
#include "Services/Ads/AdColonyService.h"
#include "Services/Ads/FlurryAdsService.h"
#include "Services/Ads/MoPubService.h"
#include "Services/Ads/PlayHavenService.h"
#include "Services/Analytics/IAnalyticsTracker.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "Services/PlayTime/PlayTime.h"
#include "Services/Purchases/IAPService.h"
#include "Services/Registry/FeatureRegistrations.h"
#include "Services/Registry/GameClasses.h"
#include "Services/Registry/MainRegistration.h"
#include "Services/Registry/OfflineEmulation.h"
#include "Services/Registry/ServiceRegistrations.h"
#include "Services/Social/AttributionServices.h"
#include "Services/Social/HelpShiftService.h"
#include "Services/Startup/IStartupService.h"
#include "Services/Startup/StartupNames.h"
#include "Services/Startup/StartupService.h"
#include "Services/Startup/StartupServiceOffline.h"
#include "Services/Startup/StartupStatus.h"
#include "Services/Status/StatusTracker.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/Blockers.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "engine-api/Input/Input.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <set>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Registry::Doubles {

// What the restart did, in order.
inline std::vector<std::string>& Steps() {
    // One list for the whole process, shared by all doubles. The fixture does not clear it, so a
    // test that reads it has to clear it first.
    static std::vector<std::string> steps;
    return steps;
}

// Double for the navigation state. Entering it is the one thing a restart does to it that the test
// records.
class RecordingState final : public System::Object, public UIIoC::Common::Fsm::IState {
    FERROX_CLASS(RecordingState, System::Object)
public:
    RecordingState() = default;
    void Enter() override { Steps().push_back("enter UINavigation"); }
    void Exit() override {}
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind, const ferrox::Ref<System::Object>&) override {
        return false;
    }
};

// The field list is kept in a macro because it is expanded twice: once to declare the field in the
// class and once to record it in the class description. A field added here reaches both.
#define VORN_RECORDINGBLOCKER_FIELDS(F) F(ferrox::StringRef, name, ferrox::kFieldPublic)
// One class serves both blockers, and the name tells their entries apart in the list of steps.
class RecordingBlocker final : public System::Object, public UIIoC::Game::Common::IResourceBlocker {
    FERROX_CLASS(RecordingBlocker, System::Object)
public:
    VORN_RECORDINGBLOCKER_FIELDS(FERROX_DECLARE_FIELD)
    RecordingBlocker() = default;
    void add_OnBlockChanged(ferrox::Ref<UIIoC::Game::Common::BlockerAction>) override {}
    void remove_OnBlockChanged(ferrox::Ref<UIIoC::Game::Common::BlockerAction>) override {}
    void Block() override {}
    void Release() override {}
    void Reset() override { Steps().push_back("reset " + ferrox::ToUtf8(name.Get())); }
    bool get_IsBlocked() override { return false; }
};

// Double that reports a good status and records Disable, the call by which a restart stops the
// tracker.
class RecordingTracker final : public System::Object, public Services::IStatusTracker {
    FERROX_CLASS(RecordingTracker, System::Object)
public:
    RecordingTracker() = default;
    bool CheckStatus() override { return true; }
    void CheckConfigurationAndStatus() override {}
    void Enable() override {}
    void Disable() override { Steps().push_back("disable status tracker"); }
};

// Has no behaviour of its own. The factory that makes it records the step, because the test is
// about when a start-up service is created.
class RecordingStartup final : public System::Object, public Services::IStartupService {
    FERROX_CLASS(RecordingStartup, System::Object)
public:
    RecordingStartup() = default;
    void StartupGame() override {}
    void RestartGame() override {}
};

// The interface has to be recorded in the runtime's class data as well as in the C++ base list.
FERROX_DESCRIBE(RecordingState) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}
FERROX_DESCRIBE(RecordingBlocker) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Game::Common::IResourceBlocker>());
    VORN_RECORDINGBLOCKER_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(RecordingTracker) {
    builder.AddInterface(ferrox::ClassOf<Services::IStatusTracker>());
}
FERROX_DESCRIBE(RecordingStartup) {
    builder.AddInterface(ferrox::ClassOf<Services::IStartupService>());
}

// Registers the script-object doubles in a namespace of their own, so their names stay apart from
// the game's classes. A new script double needs a line here.
inline void RegisterDoubleClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Registry.Doubles";
    ferrox::RegisterClass<RecordingState>(image, ns);
    ferrox::RegisterClass<RecordingBlocker>(image, ns);
    ferrox::RegisterClass<RecordingTracker>(image, ns);
    ferrox::RegisterClass<RecordingStartup>(image, ns);
}

// Implements the native interface, so it is an ordinary C++ object without a runtime class. The
// test wraps it in the script-side IAssetsDownloader before giving it to the container.
class RecordingDownloader final : public ClientKit::DLC::IAssetsDownloader {
public:
    bool IsAssetDownloaded(ClientKit::DLC::AssetType, const std::string&,
                           const ClientKit::DLC::OptionalString&) override {
        return true;
    }
    std::int64_t EstimateSizeToDownloadContent(ClientKit::DLC::AssetType, const std::string&,
                                               const ClientKit::DLC::OptionalString&) override {
        return 0;
    }
    std::shared_ptr<ClientKit::DLC::IAssetsDownloading>
    RequestDownloading(ClientKit::DLC::AssetType, const std::string&,
                       const ClientKit::DLC::OptionalString&, ClientKit::DLC::QueuePriority,
                       ClientKit::DLC::QueuePosition) override {
        return nullptr;
    }
    // The interface returns references, so the empty collections are members and live as long as
    // the double.
    const ClientKit::DLC::DownloadingQueues& GetDonwloadingStatus() override { return queues; }
    const ClientKit::DLC::PackNames& GetDownloadedPacks() override { return packs; }
    void Reset() override { Steps().push_back("reset downloader"); }
    ClientKit::DLC::DownloadingQueues queues;
    ClientKit::DLC::PackNames packs;
};

// Native like the downloader double. It claims that nothing is cached and records Reset.
class RecordingPacksCache final : public ClientKit::DLC::IPacksCache {
public:
    int add_onChanged(ChangedHandler) override { return 0; }
    void remove_onChanged(int) override {}
    void Add(const std::string&) override {}
    bool IsCached(const std::string&) override { return false; }
    const ClientKit::DLC::PackNames& AllCached() override { return packs; }
    void Reset() override { Steps().push_back("reset packs cache"); }
    ClientKit::DLC::PackNames packs;
};

} // namespace Vorn::Tarnwick::Registry::Doubles

// Describes the class image these tests run over; the static keeps one description for the
// process.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "RegistryTests",
        [](ferrox::Image& image) {
            // The full set of game classes goes in first, because registration classes are found
            // in this image and the container is composed from them. The doubles follow.
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::Registry::Doubles::RegisterDoubleClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::Registry {
namespace {

using ObjectRef = ferrox::Ref<System::Object>;
namespace CK = ClientKit;

// The container, the offline setting and the build tag are all process-wide, so the fixture puts
// them back before and after each test. A test may then register over anything in the container
// without affecting the next one.
class CompositionTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        DI::Injector::ResetForTests();
        // Offline is the starting point of each test. One that wants the online services turns it
        // off before its first call of Game.
        SetUseOfflineEmulation(true);
    }
    void TearDown() override {
        // The container exists only if the test asked for it. It is disposed before the injector
        // lets go of it, so the services it built are released while it can still be reached.
        if (DI::Injector::_container)
            DI::Injector::_container->Dispose();
        DI::Injector::ResetForTests();
        SetUseOfflineEmulation(true);
        // The tag may have come from a test's own resource, and the next test has to start
        // untagged again.
        OndraBuildSystem::BuildInfo::ResetBuildTag();
        // Set only by AddLocalBuildTag. The manager is taken out of the engine context before it
        // is destroyed, so the context does not keep a pointer to a deleted object.
        if (resources) {
            SetManagerInContext(kResourceManager, nullptr);
            DestroySingleObject(resources);
            DestroySingleObject(tagAsset);
        }
        EngineApiTest::TearDown();
    }
    // The first call in a test builds the container and runs the registration classes; later calls
    // return the same one.
    static ferrox::Ref<DI::Container> Game() { return DI::Injector::GetContainerInstance(); }
    // A resource manager holding only the text resource "local_build_tag" (the fixture has
    // none); undone in TearDown.
    void AddLocalBuildTag(const char* text) {
        resources = CreateGameManagerFromCode(ResourceManager::kClassID);
        // The manager must be installed before GetResourceManager is used below, since that reads
        // it from the context.
        SetManagerInContext(kResourceManager, resources);
        tagAsset = CreateObjectOfClass<::TextAsset>(::TextAsset::kClassID);
        tagAsset->SetScriptDirect(text);
        // The manager finds the text by this name and refers to it by instance id, so the asset
        // has to stay alive until TearDown.
        GetResourceManager().m_Container.emplace("local_build_tag",
                                                 ObjectReference{tagAsset->GetInstanceID()});
    }
    Object* resources = nullptr;
    ::TextAsset* tagAsset = nullptr;
    // The game record the play rules read once the start-up has loaded the reference.
    static void LoadGame(DI::Container* c) {
        // The smallest reference the tests need: one GameRef with nickname lengths from 3 to 8.
        // Its id has to match the one looked up at the end of this function.
        const std::string xml =
            R"(<reference><t><records>)"
            R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" )"
            R"(maxNicknameLength="8"/>)"
            R"(</records></t></reference>)";
        auto reference = c->Resolve<CK::Reference::IReference>();
        // Parsing is reached through the concrete store, so the interface object is cast to it.
        auto* store = dynamic_cast<CK::Reference::Reference*>(reference.Get());
        store->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto rules = c->Resolve<Game::Model::Rules::PlayRules>();
        // The rules do not pick the record up by themselves; the loaded record is assigned to them
        // here, as the start-up would do.
        rules->AssignGame(store->Get<Game::Model::Reference::Game::GameRef>(S("default")), {});
    }
    // A null value gives false too, so a service that was not made fails the check and does not
    // crash it.
    template <class T> static bool Is(const ObjectRef& value) {
        return dynamic_cast<T*>(value.Get()) != nullptr;
    }
};

// Checks the setting itself and then three services whose type depends on it: the port, the time
// and the push transmitter.
TEST_F(CompositionTest, RunsOfflineByDefault) {
    auto c = Game();
    EXPECT_TRUE(c->Resolve<bool>(S(kUseOfflineEmulation)));
    EXPECT_TRUE(Is<CK::VornOn::VornOnPortOffline>(c->Resolve<CK::VornOn::IVornOnPort>()));
    EXPECT_TRUE(Is<CK::Common::PlayTimeOffline>(c->Resolve<CK::Common::ITimeProvider>()));
    EXPECT_TRUE(Is<CK::Pushes::ClientPushTransmitterOffline>(
        c->Resolve<CK::Pushes::IClientPushTransmitter>()));
}

TEST_F(CompositionTest, RunsOnlineWhenTheSettingIsOff) {
    // Has to come before Game, so that the container is composed and used with the setting already
    // off.
    SetUseOfflineEmulation(false);
    auto c = Game();
    EXPECT_FALSE(c->Resolve<bool>(S(kUseOfflineEmulation)));
    ObjectRef port, time, pushes;
    // Raised returns the exception's type and message as text, or an empty text when nothing was
    // raised. Resolving inside it turns an exception into a readable failure.
    EXPECT_EQ(Raised([&] {
                  port = c->Resolve<CK::VornOn::IVornOnPort>();
                  time = c->Resolve<CK::Common::ITimeProvider>();
                  pushes = c->Resolve<CK::Pushes::IClientPushTransmitter>();
              }),
              "");
    EXPECT_TRUE(Is<CK::VornOn::VornOnPort>(port));
    EXPECT_TRUE(Is<Services::PlayTime>(time));
    EXPECT_TRUE(Is<CK::Pushes::ClientPushTransmitter>(pushes));
    // Both named variants stay reachable whatever the setting.
    EXPECT_TRUE(
        Is<CK::VornOn::VornOnPortOffline>(c->Resolve<CK::VornOn::IVornOnPort>(S("offline"))));
}

TEST_F(CompositionTest, StartupStateHoldersAreSingleAndTheVersionIsNot) {
    auto c = Game();
    // Equality of references means the same object, so each pair shows that two resolves share one
    // instance.
    EXPECT_EQ(c->Resolve<Services::Startup::Status>(), c->Resolve<Services::Startup::Status>());
    EXPECT_EQ(c->Resolve<CK::Operations::OperationSet>(S(Junk::kStartupOperation)),
              c->Resolve<CK::Operations::OperationSet>(S(Junk::kStartupOperation)));
    EXPECT_EQ(c->Resolve<Services::ClientConfiguration>(),
              c->Resolve<Services::ClientConfiguration>());
    // The version object is shared as well; the values made anew at each resolve are the two
    // strings mentioned further down.
    EXPECT_EQ(c->Resolve<CK::VornOn::ClientVersion>(), c->Resolve<CK::VornOn::ClientVersion>());
    using StringMap =
        System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::StringRef>;
    EXPECT_EQ(c->Resolve<StringMap>(S(Junk::kABTestingResolution)),
              c->Resolve<StringMap>(S(Junk::kABTestingResolution)));
    auto status = c->Resolve<Services::Startup::Status>();
    // In a fresh container no stage of the start-up has been marked as done.
    EXPECT_FALSE(status->inited_pt1 || status->initComplete || status->introShown);
    // "rootUrl" and "gameVersion" are computed at each resolve.
    EXPECT_NE(c->Resolve<System::String>(S(Junk::kRootUrl)).Get(),
              c->Resolve<System::String>(S(Junk::kRootUrl)).Get());
}

// An untagged build takes its tag from the text resource "local_build_tag", trimmed; the
// configuration address is the content address, the version, "/Clients/" and the tag.
TEST_F(CompositionTest, UntaggedBuildTakesTheLocalBuildTag) {
    // The resource is consulted only for an untagged build, so with a real tag the rest of the
    // test would prove nothing.
    ASSERT_EQ(OndraBuildSystem::BuildInfo::buildTag(), "NOT_TAGGED");
    // The surrounding blanks and the line break are there on purpose: the tag has to arrive
    // without them.
    AddLocalBuildTag("  sample-local-7\n");
    auto c = Game();
    EXPECT_EQ(Text(c->Resolve<System::String>(S(Junk::kBuildTag))), "sample-local-7");
    const std::string version = OndraBuildSystem::BuildInfo::bundleShortVersionString();
    // The root address ends with the version. The configuration address is the same text with
    // \"/Clients/\" and the tag added, so the two expectations differ just in that tail.
    EXPECT_EQ(Text(c->Resolve<System::String>(S(Junk::kRootUrl))),
              Junk::ContentServer() + "/marl-live/tarnwick/ios/" + version);
    EXPECT_EQ(Text(c->Resolve<System::String>(S(Junk::kClientConfigUrl))),
              Junk::ContentServer() + "/marl-live/tarnwick/ios/" + version +
                  "/Clients/sample-local-7");
}

// The configuration address contains the tag, so it fails together with it and no address with an
// empty end is produced. The test requires that something is raised but does not fix the message.
TEST_F(CompositionTest, UntaggedBuildWithoutTheResourceHasNoTag) {
    auto c = Game();
    EXPECT_NE(Raised([&] { c->Resolve<System::String>(S(Junk::kBuildTag)); }), "");
    EXPECT_NE(Raised([&] { c->Resolve<System::String>(S(Junk::kClientConfigUrl)); }), "");
}

TEST_F(CompositionTest, BackendEnvironmentBeforeTheConfigurationIsTheDefault) {
    auto c = Game();
    // No document has been applied in this test, so these are the values used until the content
    // server's document arrives.
    auto environment = c->Resolve<CK::VornOn::VornOnEnvironment>();
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(Text(environment->GameId), "none");
    EXPECT_EQ(Text(environment->MainCgsId), "none");
    EXPECT_EQ(Text(environment->EdgeUri), "none");
    EXPECT_EQ(Text(environment->StoreId), "APP_STORE");
    // The game server's id is also registered as a string under its own name, and it has to agree
    // with the environment object.
    EXPECT_EQ(Text(c->Resolve<System::String>(S(kMainCgsId))), "none");
}

TEST_F(CompositionTest, AnIssueIsMadeWhateverTheDocumentsBackendEnvironmentLacks) {
    // The document comes from the content server: an environment left out, or one without its
    // game server, must not stop every error dialog from being built.
    struct Case {
        const char* network;
        const char* edge;
        const char* mainCgs;
        const char* game;
    };
    // The rows go from no environment to a complete one. A field left out and a field set to null
    // differ: without MainCgsId the issue shows the default \"none\", while an explicit null reads
    // back as \"null\".
    const Case cases[] = {
        {R"({})", "none", "none", "none"},
        {R"({"VornOnEnvironment": null})", "none", "none", "none"},
        {R"({"VornOnEnvironment": {"GameId": "g1", "MainCgsId": null, "EdgeUri": null}})", "null",
         "null", "g1"},
        {R"({"VornOnEnvironment": {"GameId": "g1", "EdgeUri": "https://edge.example"}})",
         "https://edge.example", "none", "g1"},
        {R"({"VornOnEnvironment": {"GameId": "g1", "MainCgsId": "cgs",
                                   "EdgeUri": "https://edge.example"}})",
         "https://edge.example", "cgs", "g1"},
    };
    for (const Case& row : cases) {
        // The container shares its configuration between resolves, so each row starts with a new
        // container. Otherwise it would see what the previous row applied.
        if (DI::Injector::_container)
            DI::Injector::_container->Dispose();
        DI::Injector::ResetForTests();
        auto c = Game();
        // Puts the row's fragment into a document with the maintenance status off. The first row
        // becomes {\"Status\": {\"Maintenance\": \"OFF\"}, \"Network\": {}}.
        const std::string document =
            std::string(R"({"Status": {"Maintenance": "OFF"}, "Network": )") + row.network + "}";
        auto serializer = c->Resolve<CK::Common::ISerializer>();
        // ApplyText answers with an error text, empty on success. The check stops the test if the
        // document was refused, since the issue would then show the defaults for a different
        // reason.
        ASSERT_EQ(c->Resolve<Services::ClientConfiguration>()->ApplyText(
                      S(document.c_str()).Get(),
                      *dynamic_cast<CK::Common::ISerializer*>(serializer.Get())),
                  "")
            << row.network;
        ferrox::Ref<CK::Issues::Issue> issue;
        EXPECT_EQ(
            Raised([&] { issue = c->Resolve<CK::Issues::IssueFactory>()->Invoke(S("FileError")); }),
            "")
            << row.network;
        // Stops before the entries are read, because get_Item below goes through this pointer.
        ASSERT_TRUE(issue && issue->Environment) << row.network;
        auto& env = *issue->Environment;
        EXPECT_EQ(Text(env.get_Item(S("VornOn Edge URI"))), row.edge) << row.network;
        EXPECT_EQ(Text(env.get_Item(S("VornOn Main CGS Id"))), row.mainCgs) << row.network;
        EXPECT_EQ(Text(env.get_Item(S("VornOn Game Id"))), row.game) << row.network;
    }
}

TEST_F(CompositionTest, TheChatServiceKnowsTheGameServersIdentity) {
    // Alliance pushes in the notification room count only from the game server's identity.
    auto c = Game();
    LoadGame(c.Get());
    auto chat = c->Resolve<Game::Operators::IChatService>();
    auto* service = dynamic_cast<Game::Operators::ChatService*>(chat.Get());
    ASSERT_NE(service, nullptr);
    // The first check ties the service to the registered id and the second pins its value.
    // Together they rule out both being empty; \"none\" is the default, as no document has been
    // applied.
    EXPECT_EQ(Text(service->GetGameServerId()), Text(c->Resolve<System::String>(S(kMainCgsId))));
    EXPECT_EQ(Text(service->GetGameServerId()), "none");
}

TEST_F(CompositionTest, ThePlayersDigestIsAlsoItsOrderFacades) {
    auto c = Game();
    LoadGame(c.Get());
    ObjectRef digest = c->Resolve<Services::IPlayerAllianceDigest>();
    ASSERT_NE(digest, nullptr);
    EXPECT_EQ(digest, c->Resolve<Services::IPlayerAllianceDigest>());
    // The order interfaces must lead to the very object that holds the digest. With separate
    // objects, orders would act on a different state from the one the screens read.
    EXPECT_EQ(c->Resolve<Game::Operators::IAllianceOrders>(), digest);
    EXPECT_EQ(c->Resolve<Game::Operators::IBastionOrders>(), digest);
    // The factory is shared, but what it makes is not: each call gives a new digest, and neither
    // of them is the player's own.
    auto factory = c->Resolve<PlayerAllianceDigestFactory>();
    EXPECT_EQ(factory, c->Resolve<PlayerAllianceDigestFactory>());
    // Without an alliance: offline, a named alliance's digest would open its backend rooms.
    ObjectRef first = factory->Invoke(ferrox::StringRef());
    EXPECT_NE(first, factory->Invoke(ferrox::StringRef()));
    EXPECT_NE(first, digest);
    ObjectRef war = c->Resolve<Game::Operators::IWarfareDigest>();
    ASSERT_NE(war, nullptr);
    using Getter = System::Func<ObjectRef>;
    // The named getters return the container's own objects, unlike the factory above. The start-up
    // service receives these getters in place of the digests.
    EXPECT_EQ(c->Resolve<Getter>(S(kWarfareDigestGetter))->Invoke(), war);
    EXPECT_EQ(c->Resolve<Getter>(S(kPlayerAllianceDigestGetter))->Invoke(), digest);
}

TEST_F(CompositionTest, OnePurchaseServiceForTheProcess) {
    auto c = Game();
    auto service = c->Resolve<Services::IAPService>();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service, c->Resolve<Services::IAPService>());
    // A child container gives the same service as its parent, so the registration covers the whole
    // hierarchy.
    EXPECT_EQ(service, c->Child()->Resolve<Services::IAPService>());
}

// The tracker is made once and is what the event catalogue's queries read.
TEST_F(CompositionTest, OneAnalyticsTracker) {
    auto c = Game();
    // It reads the client configuration: not before the start-up has applied one.
    EXPECT_EQ(Raised([&] { c->Resolve<Services::Analytics::IAnalyticsTracker>(); }),
              "System.Exception: Client configuration is not yet loaed");
    // A document without the analytics sections: both senders stay off.
    c->Resolve<Services::ClientConfiguration>()->Apply(ferrox::New<Configuration::ClientCfg>());
    ObjectRef tracker;
    // The resolve that raised above has left nothing behind: once a configuration is applied, the
    // same request succeeds.
    EXPECT_EQ(Raised([&] { tracker = c->Resolve<Services::Analytics::IAnalyticsTracker>(); }), "");
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker, c->Resolve<Services::Analytics::IAnalyticsTracker>());
}

// A mail other than an alliance invitation is left alone: nothing is resolved for it.
TEST_F(CompositionTest, MailSetUpLeavesOtherMailsAlone) {
    auto c = Game();
    // The factory lambda is passed without captures, so the counter has to be static. It is then
    // set to zero explicitly because it outlives a single run of the test.
    static int resolved = 0;
    resolved = 0;
    // Replaces the digest's registration with one that counts. It has to be in place before the
    // set-up function runs, or a lookup would go unnoticed.
    c->Register<Services::IPlayerAllianceDigest>([](ferrox::Ref<DI::Container>) {
        ++resolved;
        return ObjectRef();
    });
    auto setup = c->Resolve<Game::Operators::GameMailSetupDelegate>();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup, c->Resolve<Game::Operators::GameMailSetupDelegate>());
    // Two other kinds of mail both get the answer false, and the count that follows shows that the
    // digest was not looked up for either.
    EXPECT_FALSE(setup->Invoke(
        Game::Model::Mailing::NotificationMail::New(S("hello"), System::DateTime::UtcNow())));
    EXPECT_FALSE(
        setup->Invoke(Game::Model::Mailing::LeaderboardMail::New(System::DateTime::UtcNow())));
    // Zero also shows that obtaining the set-up function itself does not build the digest.
    EXPECT_EQ(resolved, 0);
}

// With the sections missing from the document every wrapper is made, switched off.
TEST_F(CompositionTest, WrappersWithoutTheirSectionsAreOff) {
    auto c = Game();
    // An empty document still counts as applied. The sections are then missing, which is a
    // different case from having no configuration at all, where reading it raises.
    c->Resolve<Services::ClientConfiguration>()->Apply(ferrox::New<Configuration::ClientCfg>());
    EXPECT_EQ(Raised([&] {
                  c->Resolve<Services::HelpShiftService>();
                  c->Resolve<Services::AdXService>();
                  c->Resolve<Services::VornAdjustService>();
                  c->Resolve<Services::IAdColonyService>();
                  // The one wrapper here with a separate Init, so that call too has to get by
                  // without its section.
                  c->Resolve<Services::NanigansService>()->Init();
                  c->Resolve<Services::IPlayHavenService>();
              }),
              "");
    // Held as an object, because the service is registered under its interface.
    ObjectRef flurry = c->Resolve<Services::IFlurryAdsService>();
    EXPECT_FALSE(dynamic_cast<Services::IFlurryAdsService*>(flurry.Get())->IsAvailable());
    // This switch is a registered value and not part of the document, so the empty document leaves
    // it on.
    EXPECT_TRUE(c->Resolve<bool>(S(kFacebookEnabled)));
}

// Offline, an ad request is reported to the hub and answered false without asking the ads.
TEST_F(CompositionTest, AdRequestOfflineIsReportedAndRefused) {
    auto c = Game();
    // Static because the handler below has no captures, and cleared because it outlives the test.
    static std::vector<std::string> placements;
    placements.clear();
    auto events = c->Resolve<Services::Analytics::GameEvents>();
    // Combine adds the handler to whatever already listens, so the game's own listeners stay
    // attached.
    events->OnADTypeChanged = ferrox::corlib::Combine(
        events->OnADTypeChanged,
        Services::Analytics::GameEventTypes::OnText::Static(
            [](ferrox::StringRef text) { placements.push_back(Text(text)); }));
    auto request = c->Resolve<System::Func<bool, ferrox::StringRef>>(S(kMoPubRequest));
    EXPECT_FALSE(request->Invoke(S("store")));
    // Comparing the whole list shows that the placement was reported exactly once.
    EXPECT_EQ(placements, std::vector<std::string>{"store"});
}

// A coroutine host that only counts what it was given.
class CountingStarter final : public AsyncOperations::Coroutines::ICoroutineStarter {
public:
    // Returns the routine as its own handle and does not advance it, so the ad service's coroutine
    // bodies do not run in the test.
    ferrox::Ref<System::Object> StartCoroutine(const ferrox::Ref<System::Object>& e) override {
        ++started;
        return e;
    }
    void StopCoroutine(const ferrox::Ref<System::Object>&) override {}
    int started = 0;
};

// One coroutine host for the hierarchy; the ad service starts its two coroutines on the one the
// container holds, not on a host of its own.
TEST_F(CompositionTest, AdCoroutinesStartOnTheRegisteredStarter) {
    auto c = Game();
    ferrox::Ref<ICoroutineStarter> first = c->Resolve<ICoroutineStarter>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, c->Resolve<ICoroutineStarter>());
    // The wrapper registered by default carries the engine's real starter; the test replaces it
    // next.
    EXPECT_NE(dynamic_cast<AsyncOperations::Coroutines::CoroutineStarter*>(first->value.get()),
              nullptr);

    // Static so that the captureless factory can reach it, and filled anew on each run.
    static std::shared_ptr<CountingStarter> counting;
    counting = std::make_shared<CountingStarter>();
    // The host was already resolved above, so this registration has to win over the shared object
    // made before. If it did not, the count at the end would stay at zero.
    c->Register<ICoroutineStarter>([](ferrox::Ref<DI::Container>) {
         return ICoroutineStarter::New(counting);
     })->Scoped(DI::Scope::Hierarchy);
    // No audio manager (it would build the UI's scene layout).
    c->Register<UIIoC::Game::Audio::IAudioManager>(
        [](ferrox::Ref<DI::Container>) { return ObjectRef(); });
    auto cfg = ferrox::New<Configuration::ClientCfg>();
    // The section must be present and switched on, because a service that is switched off would
    // have no reason to start its coroutines.
    cfg->MoPub = ferrox::New<Configuration::MoPubCfg>();
    cfg->MoPub->Switch = Configuration::Switch::ON;
    c->Resolve<Services::ClientConfiguration>()->Apply(cfg);
    ObjectRef mopub;
    EXPECT_EQ(Raised([&] { mopub = c->Resolve<Services::IMoPubService>(); }), "");
    EXPECT_NE(dynamic_cast<Services::IMoPubService*>(mopub.Get()), nullptr);
    // Two starts, both on the registered host. A service with a host of its own would leave this
    // at zero.
    EXPECT_EQ(counting->started, 2);
    // Gives up the static's share, so the host does not outlive the container that still holds it.
    counting.reset();
}

TEST_F(CompositionTest, OfferTutorialEndsAfterTheFinalDialog) {
    EXPECT_FALSE(TutorialComplete(0));
    // 18 is the boundary: the final dialog itself still belongs to the tutorial, and 19 is the
    // first step past it.
    EXPECT_FALSE(TutorialComplete(18));
    EXPECT_TRUE(TutorialComplete(19));
}

// Each resolve builds a new start-up service over the same single state (the online one waits
// for the intro before it does anything).
TEST_F(CompositionTest, EachResolveBuildsAStartupServiceOverSingleState) {
    SetUseOfflineEmulation(false);
    // The online service needs the configuration address, and that address needs a build tag.
    // Without this resource both resolves would raise.
    AddLocalBuildTag("local");
    auto c = Game();
    ObjectRef first, second;
    EXPECT_EQ(Raised([&] {
                  first = c->Resolve<Services::IStartupService>();
                  second = c->Resolve<Services::IStartupService>();
              }),
              "");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A new service each time, yet the status and the operation set checked below remain the same
    // objects. A restart relies on this pairing.
    EXPECT_NE(first, second);
    EXPECT_TRUE(Is<Services::StartupService>(first));
    EXPECT_TRUE(Is<Services::StartupService>(second));
    EXPECT_EQ(c->Resolve<Services::Startup::Status>(), c->Resolve<Services::Startup::Status>());
    EXPECT_EQ(c->Resolve<CK::Operations::OperationSet>(S(Junk::kStartupOperation)),
              c->Resolve<CK::Operations::OperationSet>(S(Junk::kStartupOperation)));
}

// Offline, the offline start-up is built: it loads at once, from the built-in texts (here
// none, so it stops at the first it needs).
TEST_F(CompositionTest, OfflineBuildsTheOfflineStartup) {
    auto c = Game();
    // The message comes from the offline service's own loading, so reaching it also shows that the
    // collaborators it is given could be resolved.
    EXPECT_EQ(Raised([&] { c->Resolve<Services::IStartupService>(); }),
              "System.InvalidOperationException: Offline start-up: the text resource "
              "\"reference\" is missing");
}

TEST_F(CompositionTest, FactoryFunctionsAreSharedAndEachCallMakesAnObject) {
    auto c = Game();
    LoadGame(c.Get());
    using Getter = System::Func<ObjectRef>;
    // Both functions have the same delegate type and are told apart by name alone, so they go
    // through the same checks.
    for (const char* name : {kGameTimerFactory, kClientPushHandlerFactory}) {
        SCOPED_TRACE(name);
        auto made = c->Resolve<Getter>(S(name));
        // The function is a single shared object, while each call of it makes a new one. That is
        // why the start-up passes functions where it needs an object of its own.
        EXPECT_EQ(made, c->Resolve<Getter>(S(name)));
        ObjectRef one = made->Invoke();
        ASSERT_NE(one, nullptr);
        EXPECT_NE(one, made->Invoke());
    }
}

TEST_F(CompositionTest, TimeStampTextsByAge) {
    // A fixed moment in UTC, so the ages do not depend on the clock.
    const System::DateTime now =
        System::DateTime::Create(2026, 3, 14, 12, 0, 0, 0, System::DateTimeKind::Utc);
    struct Case {
        std::int64_t minutesAgo;
        const char* text;
    };
    // The hour form begins above an hour, not at it: 60 minutes stay \"60m ago\" and 61 become
    // \"1h 1m ago\". The last row is 23 * 60 + 59 = 1439 minutes, one short of the day at which
    // the text turns into a date.
    const Case cases[] = {
        {0, "0m ago"},
        {59, "59m ago"},
        {60, "60m ago"},
        {61, "1h 1m ago"},
        {23 * 60 + 59, "23h 59m ago"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.minutesAgo);
        const System::DateTime stamp = now - System::TimeSpan::FromMinutes(k.minutesAgo);
        EXPECT_EQ(Text(TimeStampText(now, stamp)), k.text);
    }
    // A day or more: the stamp's short date.
    const System::DateTime dayAgo = now - System::TimeSpan::FromMinutes(24 * 60);
    // The expected date is formatted here in the same way, so the check does not depend on the
    // machine's time zone or date format.
    EXPECT_EQ(Text(TimeStampText(now, dayAgo)), Text(dayAgo.ToLocalTime().ToString("d")));
}

TEST_F(CompositionTest, TimeStampFunctionIsOnePerContainer) {
    auto c = Game();
    auto child = c->Child();
    auto mine = c->Resolve<TimeStampToLocalizedString>();
    EXPECT_EQ(mine, c->Resolve<TimeStampToLocalizedString>());
    // Parent and child each get their own function, unlike the services that are shared by the
    // whole hierarchy.
    EXPECT_NE(mine, child->Resolve<TimeStampToLocalizedString>());
}

// "restartClient" in its order: multi-touch off, downloader, main bar, navigation, the two
// blockers, the packs' cache and provider, the start-up set, the main queue, the status
// tracker, then a new start-up service; each target resolved when the step runs.
TEST_F(CompositionTest, RestartRunsItsStepsInOrder) {
    namespace D = Doubles;
    namespace DLCS = CK::DLC::Services;
    auto c = Game();
    // The list is shared by the process, so entries left by an earlier run are removed first.
    D::Steps().clear();
    // This and the following registrations replace the game's own. They must be in place before
    // the restart runs, because it looks its targets up step by step.
    c->Register<DLCS::IAssetsDownloader>([](ferrox::Ref<DI::Container>) {
        return DLCS::IAssetsDownloader::New(std::make_shared<D::RecordingDownloader>());
    });
    // The main bar is reached through a delegate, so the delegate itself records the step.
    c->Register<Junk::ForgetMainBarDelegate>([](ferrox::Ref<DI::Container>) {
        return Junk::ForgetMainBarDelegate::Static([] { D::Steps().push_back("forget main bar"); });
    });
    c->Register<UIIoC::Common::Fsm::IState>(S("UINavigation"), [](ferrox::Ref<DI::Container>) {
        return ObjectRef(ferrox::New<D::RecordingState>().Get());
    });
    for (const char* name : {"screenBlocker", "inputBlocker"}) {
        // The name is bound to the factory as its target. One captureless lambda can then serve
        // both blockers and still give each its own name.
        c->Register<UIIoC::Game::Common::IResourceBlocker>(
            S(name), DI::Factory<UIIoC::Game::Common::IResourceBlocker>::Bind(
                         S(name), [](System::String* held, ferrox::Ref<DI::Container>) {
                             auto blocker = ferrox::New<D::RecordingBlocker>();
                             blocker->name = ferrox::StringRef(held);
                             return ObjectRef(blocker.Get());
                         }));
    }
    c->Register<DLCS::IPacksCache>([](ferrox::Ref<DI::Container>) {
        return DLCS::IPacksCache::New(std::make_shared<D::RecordingPacksCache>());
    });
    auto packs = std::make_shared<CK::DLC::PackAssetsProvider>(nullptr);
    // The step is recorded when the provider is resolved, not when a method of it is called. Its
    // place in the list therefore shows that the restart looks it up at that point and not in
    // advance.
    c->Register<DLCS::PackAssetsProvider>(DI::Factory<DLCS::PackAssetsProvider>::Bind(
        DLCS::PackAssetsProvider::New(packs),
        [](DLCS::PackAssetsProvider* held, ferrox::Ref<DI::Container>) {
            D::Steps().push_back("pack provider");
            return ferrox::Ref<DLCS::PackAssetsProvider>(held);
        }));
    c->Register<Services::IStatusTracker>([](ferrox::Ref<DI::Container>) {
        return ObjectRef(ferrox::New<D::RecordingTracker>().Get());
    });
    // Registered without a scope, so a second restart makes, and records, another service.
    c->Register<Services::IStartupService>([](ferrox::Ref<DI::Container>) {
        D::Steps().push_back("new start-up service");
        return ObjectRef(ferrox::New<D::RecordingStartup>().Get());
    });
    auto chain = c->Resolve<CK::Operations::OperationSet>(S(Junk::kStartupOperation));
    chain->Add(
        ObjectRef(CK::Operations::DelegateOperation::New(System::Action<>::Static([] {})).Get()));
    auto queue = c->Resolve<CK::Operations::IOperationsQueue>();
    auto* main = dynamic_cast<CK::Operations::IOperationsQueue*>(queue.Get());
    // Gives the main queue something to lose. The check below makes sure that the operation is
    // still waiting, so that a count of zero after the restart means it was cleared.
    main->Enqueue(
        ObjectRef(CK::Operations::DelegateOperation::New(System::Action<>::Static([] {})).Get()));
    ASSERT_EQ(main->Entries()->Count(), 1);
    // Turned on first, so that finding it off afterwards is the restart's doing.
    OndraEngine::Input::set_multiTouchEnabled(true);

    c->Resolve<System::Action<>>(S(Services::Startup::kRestartClient))->Invoke();

    EXPECT_FALSE(OndraEngine::Input::get_multiTouchEnabled());
    // Nine entries from the doubles. Multi-touch, the start-up set and the main queue are real
    // objects that write nothing here; multi-touch and the queue are checked by their state.
    const std::vector<std::string> expected = {
        "reset downloader",    "forget main bar",        "enter UINavigation",
        "reset screenBlocker", "reset inputBlocker",     "reset packs cache",
        "pack provider",       "disable status tracker", "new start-up service"};
    // Comparing whole lists catches a step that is missing, repeated or out of order.
    EXPECT_EQ(D::Steps(), expected);
    EXPECT_EQ(main->Entries()->Count(), 0);
    // A second restart builds one more start-up service and repeats every step.
    D::Steps().clear();
    c->Resolve<System::Action<>>(S(Services::Startup::kRestartClient))->Invoke();
    // The same list once more shows that the restart keeps nothing from its first run.
    EXPECT_EQ(D::Steps(), expected);
}

// Every screen state and state factory the navigation names is in the game: a built screen's
// own, an empty state only for the screens the shell still lists as not built.
TEST_F(CompositionTest, EveryScreenTheNavigationNamesIsInTheGame) {
    auto c = Game();
    std::set<std::string> stoodIn;
// The macro lists come from the shell and the navigation, so a screen added there is checked here
// without a change to this test.
#define VORN_NOTE_STOOD_IN(Name_) stoodIn.insert(Name_);
    VORN_STOOD_IN_SCREEN_STATES(VORN_NOTE_STOOD_IN)
#undef VORN_NOTE_STOOD_IN
    std::size_t named = 0;
    // Resolves one named state, counts it and compares its kind with the shell's list.
    auto check = [&](const char* name) {
        ++named;
        ObjectRef state;
        EXPECT_EQ(Raised([&] { state = c->Resolve<UIIoC::Common::Fsm::IState>(S(name)); }), "")
            << name;
        // An empty screen is a DelegateState; the cast gives null for a built one.
        const bool empty = dynamic_cast<UIIoC::Common::Fsm::DelegateState*>(state.Get());
        // Works in both directions: it fails for an empty screen that is not listed, and also for
        // a listed screen that has since been built. A newly built screen therefore has to leave
        // the list.
        EXPECT_EQ(empty, stoodIn.count(name) == 1) << name;
    };
#define VORN_CHECK_STATE(Name_) check(Name_);
    VORN_NAMED_SCREEN_STATES(VORN_CHECK_STATE)
#undef VORN_CHECK_STATE
    EXPECT_LT(stoodIn.size(), named);
    namespace Nav = UIIoC::Game::Common;
// The factories are resolved but not called, so this shows that they are registered without
// building their screens.
#define VORN_CHECK_FACTORY(Name_, ...)                                                             \
    EXPECT_EQ(Raised([&] { EXPECT_TRUE(c->Resolve<Nav::Name_>()); }), "") << #Name_;
    VORN_STATE_FACTORIES(VORN_CHECK_FACTORY)
#undef VORN_CHECK_FACTORY
}

// Over the game's own image the manifest lists all thirteen model classes in order, the game
// records among them, and the registered serializer marks a game record's derived class.
TEST_F(CompositionTest, TheManifestListsItsThirteenModelClassesOverTheGame) {
    // Taken from the manifest as type objects; the loop turns them into class names so that a
    // failure can be read. The order is compared too.
    auto classes = ::Assets::Scripts::Model::GameManifest::polymorphicClasses();
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < classes.Length(); ++i)
        names.push_back(ferrox::ClassFromTypeObject(classes[i].Get())->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Durable", "StatePatch", "Order", "OrderResponse",
                                               "Mail", "MailAttachment", "AllianceOperationEntry",
                                               "ClientPush", "ChatMessage", "Notification",
                                               "IObjective", "ObjectiveState", "PendingPush"}));
    // The serializer comes from the composed container, so the check covers the registered set-up
    // and not one built by the test.
    auto held = Game()->Resolve<CK::Common::ISerializer>();
    auto* serializer = dynamic_cast<CK::Common::ISerializer*>(held.Get());
    ASSERT_NE(serializer, nullptr);
    namespace Notifications = Game::Model::State::Notifications;
    auto levelUp = ferrox::New<Notifications::LevelUpNotification>();
    // Passed through a reference to the base class on purpose. The marker is needed when the
    // declared type is not the object's real one, and it must name the derived class.
    const std::string text = ferrox::ToUtf8(
        serializer->Serialize(ferrox::Ref<Notifications::Notification>(levelUp)).Get());
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // It fixes the marker as the first member and leaves the remaining fields open.
    EXPECT_EQ(text.rfind(R"({"@type":"LevelUpNotification")", 0), 0u) << text;
}

} // namespace
} // namespace Vorn::Tarnwick::Registry
