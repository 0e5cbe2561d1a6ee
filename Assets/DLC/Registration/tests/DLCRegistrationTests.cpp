// The content layer's wiring in the container: what each key resolves to, which resolutions
// share one object, the pack-handler map, the downloading dialog's operations and the measured
// downloader. The measured downloader and its request events are the analytics services': the
// event registration stands in the container over a hub that records what it raises.
#include "AssetBundlePacks/PackHandler.h"
#include "ClientKit/Operations/EmptyOperation.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "DLC/PackListLoader.h"
#include "DLC/Registration/DLCEventsRegistration.h"
#include "DLC/Registration/DLCRegistration.h"
#include "DLC/Registration/DownloadingOperation.h"
#include "DLC/Registration/NativeServices.h"
#include "DLC/Registration/SoundAssetsProvider.h"
#include "EngineApiTest.h"
#include "FakeEngine.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/TextAsset.h"
#include "Foundation/Async/AOps/Operation.h"
#include "Foundation/Async/AOps/Operations.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/DIRegistration.h"
#include "Localization/LocalizationConfig.h"
#include "Services/Analytics/DLC/ContentDeliveryEvents.h"
#include "Services/Analytics/DLC/TrackingAssetDownloader.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "SoundManager/ScriptAudioEngine.h"
#include "Storage/StorageManager.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "engine-api/Resources/TextAsset.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The image description is a function-local static: it is built on the first call and the same
// reference is returned afterwards. The callback registers the script classes the tests below
// create or resolve. A new test that needs another family of script classes has to add its
// registration here.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "DlcRegistrationTests",
        [](ferrox::Image& image) {
            Vorn::DI::RegisterDIClasses(image);
            Vorn::AOps::RegisterAOpsClasses(image);
            Vorn::ClientKit::Common::RegisterTimerClasses(image);
            Vorn::ClientKit::Operations::RegisterOperationsClasses(image);
            Vorn::Tarnwick::Services::RegisterClientConfigurationClasses(image);
            Vorn::Tarnwick::Services::Analytics::RegisterGameEventsClasses(image);
            Vorn::Tarnwick::Services::RegisterConfigEventClasses(image);
            ferrox::RegisterInterface<Vorn::Tarnwick::Services::IABTestingEvent>(
                image, "Vorn.Tarnwick.Services.Analytics.DLC");
            Vorn::Tarnwick::Services::Analytics::DLC::RegisterContentDeliveryEventClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::PrefabFactory::RegisterPrefabFactoryClasses(
                image);
            Vorn::ClientKit::DLC::RegisterAssetsProvidersClasses(image);
            Vorn::ClientKit::DLC::RegisterDLCRegistrationClasses(image);
            Vorn::Tarnwick::Registry::RegisterDLCEventsRegistrationClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::ClientKit::DLC::Tests {
namespace {

namespace K = Services;
using ContainerRef = ferrox::Ref<DI::Container>;
using StringMap = System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::StringRef>;
using Operations::OperationStatus;

// Resolves the holder and returns a copy of its native value, so a shared pointer obtained here
// keeps its object alive without the holder. Without a name a null string is passed, which asks
// for the unnamed registration. Inside the template K is the key class and hides the namespace
// alias K used by the tests.
template <class K> typename K::Value Get(DI::Container* c, const char* name = nullptr) {
    return c->Resolve<K>(name ? S(name) : ferrox::StringRef())->value;
}
template <class K, class F> void Put(DI::Container* c, F make) {
    c->Register<K>(DI::Factory<K>::Static(make));
}

namespace Analytics = Tarnwick::Services::Analytics;
using Analytics::DLC::TrackingAssetDownloader;

// Records every request event the hub raises and how it ended, by content id.
struct EventLog {
    // Lines in the order the hub raised them, such as "started ui:Pack" followed by "success
    // ui:Pack".
    std::vector<std::string> lines;
};
// The hub's handlers are built from captureless lambdas and cannot carry a log of their own, so
// they reach it through this global. While it is null, events are dropped.
std::shared_ptr<EventLog> g_Events;

// Does nothing without a log, which lets a test that does not care about events run with the same
// hub.
void Record(std::string line) {
    if (g_Events)
        g_Events->lines.push_back(std::move(line));
}
// A null string becomes visible text, so a missing id shows up in the comparison of lines and not
// as a crash.
std::string Utf8(const ferrox::StringRef& s) {
    return s ? ferrox::ToUtf8(s.Get()) : std::string("<null>");
}

// Builds a hub whose handlers turn events into text lines. The first text argument and the
// integers are ignored, so the expected lines depend on the content id and outcome alone. Handlers
// not set here stay as New left them.
ferrox::Ref<Analytics::GameEvents> RecordingHub() {
    using namespace Analytics::GameEventTypes;
    auto hub = Analytics::GameEvents::New();
    hub->OnRequestStarted =
        OnTwoTexts::Static([](Text, Text id) { Record("started " + Utf8(id)); });
    hub->OnRequestFinished =
        OnTwoTextsInt::Static([](Text, Text id, std::int32_t) { Record("success " + Utf8(id)); });
    hub->OnRequestFinishedWithError =
        OnTwoTextsErrorInt::Static([](Text, Text id, Error error, std::int32_t) {
            // The class name of the exception is appended, so a test can tell which error ended
            // the request without depending on its message.
            Record("failure " + Utf8(id) + " " + std::string(error->GetClass()->name));
        });
    hub->OnConfigLoadStarted =
        OnTwoTexts::Static([](Text, Text url) { Record("config " + Utf8(url)); });
    hub->OnABTestingResolutionStarted = OnText::Static([](Text) { Record("ab-test"); });
    return hub;
}

// A downloading whose progress is decided by the test. Nothing runs in the background: the status
// moves when StartDownloading, Terminate or Set is called, and handlers run inside that call, so
// expectations can be checked on the next line.
class ScriptedDownloading final : public IAssetsDownloading {
public:
    OperationStatus status = OperationStatus::Pending;
    std::vector<std::pair<int, StatusHandler>> handlers;
    std::vector<ErrorHandler> errors;
    // Counts calls of StartDownloading, which shows whether a repeated Execute starts the work
    // twice.
    int starts = 0;
    OperationStatus Status() override { return status; }
    int add_OnStatusChanged(StatusHandler handler) override {
        // The stored handle is the size before insertion plus one, and the returned one is the
        // size after it. With an empty list both are 1, so remove_OnStatusChanged finds the
        // handler by the number its caller was given.
        handlers.emplace_back(static_cast<int>(handlers.size()) + 1, std::move(handler));
        return static_cast<int>(handlers.size());
    }
    void remove_OnStatusChanged(int handle) override {
        std::erase_if(handlers, [handle](const auto& e) { return e.first == handle; });
    }
    void Terminate() override { Set(OperationStatus::Finalized); }
    float Progress() override { return 0.25f; }
    std::int64_t TotalSize() override { return 42; }
    int add_onError(ErrorHandler handler) override {
        // Error handlers are stored but not called by this class; a test that wants a failure
        // would have to call the entries of errors itself.
        errors.push_back(std::move(handler));
        return static_cast<int>(errors.size());
    }
    void remove_onError(int) override {}
    void StartDownloading() override {
        // Counted before the status changes, so a handler reacting to Executing already sees the
        // new count.
        ++starts;
        Set(OperationStatus::Executing);
    }
    void StopDownloading() override {}
    void InvalidateDownloading() override {}
    PackNames GetLoadedPacks() override { return {}; }
    PackNames GetRemainingPacks() override { return {}; }
    void Set(OperationStatus next) {
        // The status is stored before the handlers run, so one that asks Status() gets the new
        // value.
        status = next;
        // The loop walks a copy of the list. A handler may then add or remove handlers without
        // invalidating the iteration; such a change takes effect at the next Set.
        for (const auto& [handle, handler] : std::vector(handlers))
            handler(next);
    }
};

// Stands for the real downloader beneath the tracking wrapper. It hands out the one operation the
// test planted and writes down what it was asked for.
class ScriptedDownloader final : public IAssetsDownloader {
public:
    // Read at the time of each request, so a test can switch from "nothing to do" to a real
    // operation on the same downloader.
    std::shared_ptr<ScriptedDownloading> operation; // null: everything is loaded
    std::vector<std::string> asked;
    bool IsAssetDownloaded(AssetType, const std::string&, const OptionalString&) override {
        return !operation;
    }
    std::int64_t EstimateSizeToDownloadContent(AssetType, const std::string&,
                                               const OptionalString&) override {
        return 7;
    }
    std::shared_ptr<IAssetsDownloading> RequestDownloading(AssetType type, const std::string& name,
                                                           const OptionalString&,
                                                           QueuePriority priority,
                                                           QueuePosition position) override {
        // The line is type name, asset name, priority and position, the last two as numbers: "Set
        // dlc_gate_fue 1 0" has priority value 1 and position value 0. The pack context is left
        // out.
        asked.push_back(std::string(AssetTypeName(type)) + " " + name + " " +
                        std::to_string(static_cast<int>(priority)) + " " +
                        std::to_string(static_cast<int>(position)));
        return operation;
    }
    const DownloadingQueues& GetDonwloadingStatus() override { return queues; }
    const PackNames& GetDownloadedPacks() override { return packs; }
    void Reset() override { asked.push_back("reset"); }
    DownloadingQueues queues;
    PackNames packs;
};

// Gives each test a container with the system services, the content layer's registration, the
// analytics event registration and a recording hub. Tests then replace single services by
// registering the same key again before they resolve what depends on it.
class RegistrationTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        // Anything left by an earlier process with that id is removed first.
        folder = std::filesystem::temp_directory_path() /
                 ("dlc-registration-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Set before anything is resolved, because the local repository takes its folder from the
        // temporary cache path: it ends up at "AssetBundles" below this one.
        StorageManager::SetTemporaryCachePath(folder.string());
        container = DI::Container::New();
        Common::RegisterSystemServices(container.Get());
        ferrox::New<DLCRegistration>()->Register(container.Get());
        // The log is created here but not connected. A test starts recording by assigning it to
        // g_Events, so events raised during the set-up do not appear in its lines.
        events = std::make_shared<EventLog>();
        hub = RecordingHub();
        RegisterHub(hub);
        ferrox::Ref<Tarnwick::Registry::DLCEventsRegistration> registration =
            ferrox::New<Tarnwick::Registry::DLCEventsRegistration>();
        static_cast<DI::IRegistrator*>(registration.Get())->Register(container.Get());
    }
    // Bind keeps the hub as the factory's bound object and passes it in as held, so the lambda
    // needs no capture and resolutions give this same hub. Calling this again with another hub
    // makes later resolutions use that one.
    void RegisterHub(const ferrox::Ref<Analytics::GameEvents>& events) {
        container->Register<Analytics::GameEvents>(DI::Factory<Analytics::GameEvents>::Bind(
            events, [](Analytics::GameEvents* held, ContainerRef) {
                return ferrox::Ref<Analytics::GameEvents>(held);
            }));
    }
    void TearDown() override {
        // Resolving the assets provider installs it in this process-wide facade. It is cleared so
        // that the next test does not load through a provider from a container already disposed.
        AssetBundlesFacade::set_provider(nullptr);
        Localization::StreamGetters::AssetBundlesStreamGetter::SetFacade(nullptr);
        // The handler map outlives containers: leave it empty for the next test.
        ferrox::New<DLCRegistration>()->Register(DI::Container::New().Get());
        // Disposed before the folder is deleted, so the container's services go before the files
        // they work on.
        container->Dispose();
        container = nullptr;
        std::filesystem::remove_all(folder);
        EngineApiTest::TearDown();
    }
    void ServeBundlesFrom(const char* folderUrl) {
        auto map = StringMap::New();
        map->Add(S("bundlesPath"), S(folderUrl));
        container->Register<StringMap>(
            S(kABTestingResolution),
            DI::Factory<StringMap>::Bind(
                map, [](StringMap* held, ContainerRef) { return ferrox::Ref<StringMap>(held); }));
    }
    // Replaces the container's downloader with the analytics tracking wrapper over a scripted one.
    // The caller must keep the returned pointer: the factory sees it through a weak pointer, and
    // once it is gone the wrapper would be built around null.
    std::shared_ptr<ScriptedDownloader> UseScriptedDownloader() {
        auto downloader = std::make_shared<ScriptedDownloader>();
        scripted = downloader;
        container
            ->Register<K::IAssetsDownloader>([](ContainerRef from) {
                // The TrackingAssetDownloader named here is the one of the analytics services,
                // brought in by the using-declaration above. Its event factory is resolved when
                // the downloader is made, so the hub must be registered by then.
                return K::IAssetsDownloader::New(TrackingAssetDownloader::Create(
                    scripted.lock(), from->Resolve<Analytics::DLC::RequestEventFactory>()));
            })
            ->Scoped(DI::Scope::Hierarchy);
        return downloader;
    }
    // Applies a configuration in which nothing but the background download switch is filled in.
    // RegisterConfiguration has to come first, because it creates the object that Apply is called
    // on.
    void LoadConfiguration(Tarnwick::Configuration::Switch background) {
        auto cfg = ferrox::New<Tarnwick::Configuration::ClientCfg>();
        cfg->Network = ferrox::New<Tarnwick::Configuration::NetworkCfg>();
        cfg->Network->BackgroundDLC = background;
        configuration->Apply(cfg);
    }
    // Registers a configuration that has not been loaded yet. The container hands out this very
    // object, so a later LoadConfiguration is seen by code that resolves it without registering
    // anew.
    void RegisterConfiguration() {
        configuration = Tarnwick::Services::ClientConfiguration::New();
        container->Register<Tarnwick::Services::ClientConfiguration>(
            DI::Factory<Tarnwick::Services::ClientConfiguration>::Bind(
                configuration, [](Tarnwick::Services::ClientConfiguration* held, ContainerRef) {
                    return ferrox::Ref<Tarnwick::Services::ClientConfiguration>(held);
                }));
    }

    Testing::FakeEngine engine;
    std::filesystem::path folder;
    ContainerRef container;
    std::shared_ptr<EventLog> events;
    ferrox::Ref<Analytics::GameEvents> hub;
    ferrox::Ref<Tarnwick::Services::ClientConfiguration> configuration;
    // Static because the captureless factory in UseScriptedDownloader has no access to the
    // fixture. Weak, so it does not carry a downloader over into the next test.
    static inline std::weak_ptr<ScriptedDownloader> scripted;

public:
    // The test framework makes a new fixture for each test, so recording is off again before SetUp
    // runs, whatever the previous test left in the global.
    RegistrationTest() { g_Events = nullptr; }
};

TEST_F(RegistrationTest, PackLoadersRealByDefaultAndTheListForAnyOtherCount) {
    g_Events = events;
    ServeBundlesFrom("https://cdn.example/bundles");
    auto map = Get<K::IAssetsMap>(container.Get());
    // The pack's full name joins name and hash: "ui" with hash 1 is "ui_1", the name used with the
    // loaders below. The map is parsed first because the size of 10 expected from the loader is
    // the one given here.
    map->ParseMap(R"(<AssetsMap><Pack name="ui" hash="1" size="10" /></AssetsMap>)");

    auto plain = Get<K::PackLoaderFactory>(container.Get())("ui_1");
    EXPECT_NE(std::dynamic_pointer_cast<PackLoader>(plain), nullptr);
    EXPECT_EQ(plain->TotalSize(), 10);
    // The same key class under another name gives the simulated loader, so the real and simulated
    // factories live side by side in one container.
    auto simulated = Get<K::PackLoaderFactory>(container.Get(), kSimulationPackLoader)("ui_1");
    EXPECT_NE(std::dynamic_pointer_cast<PackLoaderSim>(simulated), nullptr);

    auto downloadings = Get<K::AssetsDownloadingFactory>(container.Get());
    struct Case {
        PackNames names;
        bool single;
    };
    // The choice goes by the number of names alone. One name gives a plain pack loader, none gives
    // a list, and the same name twice is still two names and gives a list.
    const Case cases[] = {{{}, false}, {{"ui_1"}, true}, {{"ui_1", "ui_1"}, false}};
    for (const Case& c : cases) {
        auto made = downloadings(c.names);
        // Both casts are checked for each case, so a result that is neither kind fails as well.
        // The number of names is printed to show which case it was.
        EXPECT_EQ(std::dynamic_pointer_cast<PackLoader>(made) != nullptr, c.single)
            << c.names.size();
        EXPECT_EQ(std::dynamic_pointer_cast<PackListLoader>(made) != nullptr, !c.single)
            << c.names.size();
    }
}

TEST_F(RegistrationTest, OneLocalRepositoryAndOneRepositoryPerContainer) {
    auto local = Get<K::LocalRepository>(container.Get());
    // The interface pointers are compared with the repository cast to that interface. A base class
    // may sit at a different address inside the object, so comparing raw addresses without the
    // cast could fail for one and the same object.
    EXPECT_EQ(Get<K::IFileCache>(container.Get()).get(),
              static_cast<AssetBundles::IFileCache*>(local.get()));
    EXPECT_EQ(Get<K::ILocalRepository>(container.Get()).get(),
              static_cast<AssetBundles::ILocalRepository*>(local.get()));
    EXPECT_EQ(local->path(), folder.string() + "/AssetBundles");
    // Nothing in the test creates this directory, so it shows that resolving the repository makes
    // it.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "AssetBundles"));
    EXPECT_EQ(Get<K::IBundleRepository>(container.Get()),
              Get<K::IBundleRepository>(container.Get()));
    EXPECT_EQ(Get<K::IPackAssetsProvider>(container.Get()).get(),
              static_cast<IPackAssetsProvider*>(Get<K::PackAssetsProvider>(container.Get()).get()));
    EXPECT_EQ(
        Get<K::IResourcesProvider>(container.Get()).get(),
        static_cast<IResourcesProvider*>(Get<K::ResourcesAssetsProvider>(container.Get()).get()));
    EXPECT_EQ(
        ferrox::ToUtf8(container->Resolve<System::String>(S(kBundlesPathInStreamingAssets)).Get()),
        "AssetBundles");
    // A child container has its own repository and shares the hierarchy's map.
    ContainerRef child = container->Child();
    EXPECT_NE(Get<K::IBundleRepository>(child.Get()), Get<K::IBundleRepository>(container.Get()));
    EXPECT_EQ(Get<K::IAssetsMap>(child.Get()), Get<K::IAssetsMap>(container.Get()));
}

// Covers the map of handlers shared by the registration: when an existing handler is returned,
// when a new one is made, and when the map is emptied.
TEST_F(RegistrationTest, PackHandlersByFileNameAndFolder) {
    auto handlers = Get<K::PackHandlerFactory>(container.Get());
    auto first = handlers("ui_1.ondra3d", "https://cdn/a");
    EXPECT_EQ(handlers("ui_1.ondra3d", "https://cdn/a"), first);
    EXPECT_NE(handlers("ui_1.ondra3d", "https://cdn/b"), first);
    EXPECT_NE(handlers("ui_2.ondra3d", "https://cdn/a"), first);
    // Four requests gave three handlers: ui_1 in folder a, ui_1 in folder b and ui_2 in folder a.
    // The count is static, so the figure holds because each TearDown leaves the map empty.
    EXPECT_EQ(DLCRegistration::PackHandlerCount(), 3u);
    // The key is the two texts joined: the same join from other parts is the same handler.
    EXPECT_EQ(handlers("ui_1.ondra3dhttps://cdn/", "a"), first);
    // Registering again empties the map. Handlers already handed out live on through their own
    // shared pointers.
    ferrox::New<DLCRegistration>()->Register(container.Get());
    EXPECT_EQ(DLCRegistration::PackHandlerCount(), 0u);
}

TEST_F(RegistrationTest, TheOnlineFolderComesFromTheTestResolution) {
    // Searching backwards from position 0 can match just at the start, so a result of 0 means the
    // text begins with the exception's name. At this point no test resolution is registered at
    // all.
    EXPECT_EQ(Raised([&] {
                  container->Resolve<System::String>(S(kBundlesOnlineDir));
              }).rfind("Vorn.DI.ResolutionException", 0),
              0u);
    // A resolution that exists but lacks the entry is a different case from a missing
    // registration, and it raises a different exception.
    auto empty = StringMap::New();
    container->Register<StringMap>(
        S(kABTestingResolution),
        DI::Factory<StringMap>::Bind(
            empty, [](StringMap* held, ContainerRef) { return ferrox::Ref<StringMap>(held); }));
    // The error names the missing entry (offline there is no answer to carry it).
    const std::string missing =
        Raised([&] { container->Resolve<System::String>(S(kBundlesOnlineDir)); });
    EXPECT_EQ(missing.rfind("System.Collections.Generic.KeyNotFoundException", 0), 0u);
    EXPECT_NE(missing.find("'bundlesPath'"), std::string::npos) << missing;
    // Registered over the empty map under the same name. The folder is looked up again at this
    // resolution, so the earlier failures leave no trace.
    ServeBundlesFrom("https://cdn.example/v2");
    EXPECT_EQ(ferrox::ToUtf8(container->Resolve<System::String>(S(kBundlesOnlineDir)).Get()),
              "https://cdn.example/v2");
}

// Each factory is made anew at every resolution over the hub the container holds then, and each
// makes its own record: the three are keyed apart although two have the same shape.
TEST_F(RegistrationTest, TheEventFactoriesMakeTheirRecordsOverTheRegisteredHub) {
    g_Events = events;
    namespace DLCEvents = Analytics::DLC;
    auto requests = container->Resolve<DLCEvents::RequestEventFactory>();
    auto configs = container->Resolve<DLCEvents::ConfigEventFactory>();
    auto abTests = container->Resolve<DLCEvents::ABTestingEventFactory>();
    // Two resolutions give two factory objects, which is what allows a later hub to be picked up.
    EXPECT_NE(container->Resolve<DLCEvents::RequestEventFactory>(), requests);
    // The cast checks the concrete record type. Invoking the factory also starts the event, so
    // each of these three checks adds the line expected below.
    EXPECT_NE(dynamic_cast<DLCEvents::RequestEvent*>(requests->Invoke(S("ui:Pack")).Get()),
              nullptr);
    EXPECT_NE(dynamic_cast<DLCEvents::ConfigEvent*>(configs->Invoke(S("http://c/a.conf")).Get()),
              nullptr);
    EXPECT_NE(dynamic_cast<DLCEvents::AbTestingEvent*>(abTests->Invoke().Get()), nullptr);
    EXPECT_EQ(events->lines,
              (std::vector<std::string>{"started ui:Pack", "config http://c/a.conf", "ab-test"}));

    // A hub registered later is the one the next resolution uses; a factory already made keeps
    // its own.
    auto later = Analytics::GameEvents::New();
    // This hub has no recording handlers, so an event raised on it leaves the log unchanged.
    RegisterHub(later);
    container->Resolve<DLCEvents::RequestEventFactory>()->Invoke(S("quiet:Pack"));
    requests->Invoke(S("heard:Pack"));
    EXPECT_EQ(events->lines.back(), "started heard:Pack");
    // Three lines from above plus "started heard:Pack" make 4. A line for "quiet:Pack" would make
    // it 5, so the count proves that the new factory used the silent hub.
    EXPECT_EQ(events->lines.size(), 4u);

    // Without a hub the factories cannot be made.
    ContainerRef bare = DI::Container::New();
    ferrox::New<Tarnwick::Registry::DLCEventsRegistration>()->Register(bare.Get());
    EXPECT_EQ(Raised([&] { bare->Resolve<DLCEvents::RequestEventFactory>(); }).rfind("Vorn.DI.", 0),
              0u);
}

TEST_F(RegistrationTest, TheGateDownloadIsAnOperationOrAlreadyFinished) {
    g_Events = events;
    auto downloader = UseScriptedDownloader();
    // The scripted downloader has no operation yet, which means there is nothing to download. The
    // key still resolves to an operation, so a caller can treat both cases alike.
    auto none = container->Resolve<Operations::IOperation>(S(kInitialDownloading));
    EXPECT_NE(dynamic_cast<Operations::EmptyOperation*>(none.Get()), nullptr);
    EXPECT_EQ(Operations::AsOperation(none.Get()).Status(), OperationStatus::Finalized);
    EXPECT_EQ(downloader->asked.back(), "Set dlc_gate_fue 1 0");
    // With nothing to wait for, the event is started and succeeds during the resolution itself.
    EXPECT_EQ(events->lines,
              (std::vector<std::string>{"started dlc_gate_fue:Set", "success dlc_gate_fue:Set"}));

    downloader->operation = std::make_shared<ScriptedDownloading>();
    // The same name resolved again asks the downloader again and now gives a real operation, so
    // the empty one from before was not kept.
    auto made = container->Resolve<Operations::IOperation>(S(kInitialDownloading));
    auto* operation = dynamic_cast<DownloadingOperation*>(made.Get());
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(operation->downloading(), downloader->operation);
    std::vector<OperationStatus> seen;
    // The static handler cannot capture the local vector, so it writes through this pointer. It is
    // set back to null at the end, because the vector dies with the test.
    static std::vector<OperationStatus>* sink = nullptr;
    sink = &seen;
    operation->add_OnStatusChanged(Operations::StatusChangedHandler::Static(
        [](OperationStatus status) { sink->push_back(status); }));
    operation->Execute();
    // The scripted status is already Executing after the first call. The second must not reach
    // StartDownloading, as the count of 1 below shows.
    operation->Execute(); // running already
    EXPECT_EQ(downloader->operation->starts, 1);
    EXPECT_FLOAT_EQ(operation->Progress(), 0.25f);
    EXPECT_EQ(operation->TotalSize(), 42);
    // The end is set on the inner downloading and has to travel outward twice: to the handler on
    // the wrapping operation, and to the tracking wrapper, which reports success to the hub.
    downloader->operation->Set(OperationStatus::Finalized);
    EXPECT_EQ(seen, (std::vector<OperationStatus>{OperationStatus::Executing,
                                                  OperationStatus::Finalized}));
    EXPECT_EQ(events->lines.back(), "success dlc_gate_fue:Set");
    sink = nullptr;
}

TEST_F(RegistrationTest, TheBackgroundDownloadFollowsTheConfigurationSwitch) {
    g_Events = events;
    auto downloader = UseScriptedDownloader();
    downloader->operation = std::make_shared<ScriptedDownloading>();
    RegisterConfiguration();
    // The message is compared whole, so the expected text must match the raised one letter for
    // letter.
    EXPECT_EQ(Raised([&] {
                  container->Resolve<Operations::IOperation>(S(kInitialBackgroundDownloading));
              }),
              "System.Exception: Client configuration is not yet loaed");

    // The same container is used after the failed resolution, which shows that the failure is not
    // remembered.
    LoadConfiguration(Tarnwick::Configuration::Switch::OFF);
    auto off = container->Resolve<Operations::IOperation>(S(kInitialBackgroundDownloading));
    EXPECT_EQ(Operations::AsOperation(off.Get()).Status(), OperationStatus::Finalized);
    // The switch is consulted before the downloader: when it is off, not even a request is made,
    // although an operation is planted and ready.
    EXPECT_TRUE(downloader->asked.empty()); // nothing downloaded

    // The operation is kept for the hierarchy: a fresh container asks again.
    ferrox::New<DLCRegistration>()->Register(container.Get());
    // Assigning the new downloader releases the first one, and the fixture's weak pointer now
    // refers to the new one. The configuration is replaced too, so the ON case starts from a fresh
    // object.
    downloader = UseScriptedDownloader();
    downloader->operation = std::make_shared<ScriptedDownloading>();
    RegisterConfiguration();
    LoadConfiguration(Tarnwick::Configuration::Switch::ON);
    auto on = container->Resolve<Operations::IOperation>(S(kInitialBackgroundDownloading));
    ASSERT_NE(dynamic_cast<DownloadingOperation*>(on.Get()), nullptr);
    // The background set is asked for with priority value 0, where the gate set above used 1.
    EXPECT_EQ(downloader->asked.back(), "Set dlc_background_fue 0 0");
    // Unlike the gate download, a second resolution returns the same operation.
    EXPECT_EQ(container->Resolve<Operations::IOperation>(S(kInitialBackgroundDownloading)), on);
}

TEST_F(RegistrationTest, TheProviderIsInstalledAndSoundsComeFromResourcesOnly) {
    // Emptied first, so the provider found in the facade further down can only have come from the
    // resolution.
    AssetBundlesFacade::set_provider(nullptr);
    auto provider = container->Resolve<IAssetsProvider>();
    // The interface and the concrete class are two keys for one provider object.
    EXPECT_EQ(provider.Get(), container->Resolve<RuntimeAssetsProvider>().Get());
    EXPECT_EQ(AssetBundlesFacade::provider().Get(), provider.Get());

    auto loader = Get<K::IResourceLoader>(container.Get());
    ASSERT_NE(dynamic_cast<SoundAssetsProvider*>(loader.get()), nullptr);
    // A path that finds nothing gives an empty any and no exception, so callers test has_value
    // before they cast.
    EXPECT_FALSE(loader->Load("Assets/Resources/Sounds/missing.wav").has_value());
    // Checks that the named action resolves to something; it is not invoked.
    EXPECT_TRUE(container->Resolve<System::Action<>>(S(kTestAM)));
}

// A bundle that hands out one text asset for any name.
class TextBundle final : public AssetBundles::IBundle {
public:
    // Creates a native text asset, fills in its text and keeps the script wrapper, since that
    // wrapper is what Load returns. The engine must be running, which the fixture takes care of.
    explicit TextBundle(std::string text) {
        auto* native = CreateObjectOfClass<::TextAsset>(::TextAsset::kClassID);
        native->SetScriptDirect(text);
        _asset = OndraEngine::As<OndraEngine::Object>(GetScriptingWrapperForObject(native));
    }
    bool Contains(const std::string&) override { return true; }
    // Name and type are ignored, so a test has to put the right text into the right bundle; this
    // class will not notice a wrong request.
    ferrox::ObjectRef Load(const std::string&, const ferrox::Class*) override {
        return ferrox::ObjectRef(_asset.Get());
    }
    std::vector<ferrox::ObjectRef> LoadAll(const ferrox::Class*) override { return {}; }
    AssetBundles::Ptr<AssetBundles::AssetLoad> LoadAsync(const std::string& name,
                                                         const ferrox::Class* type) override {
        // The operation is finished from the start, with progress 1.0 and the asset as its result,
        // so no frame or pump is needed to complete it.
        return AOps::Operation::ConstantFunc<AssetBundles::Ptr<AssetBundles::IProgress>,
                                             ferrox::ObjectRef>(
            std::make_shared<AssetBundles::PresetProgress>(1.0f), Load(name, type), {});
    }
    void Unload() override {}

private:
    EngineObject _asset;
};

// Every bundle on the server; records the requests.
class ServedRepository final : public AssetBundles::IBundleRepository {
public:
    using Check = AssetBundles::Ptr<AssetBundles::IBundleCheckResult>;
    // Keyed by file name without a folder. Loading a name that is not in the map throws from at(),
    // so an unexpected request does not go unnoticed.
    std::map<std::string, std::shared_ptr<TextBundle>> bundles;
    // File names passed to Download. This set alone decides whether a bundle counts as Ready or as
    // AvailableOnline.
    std::set<std::string> downloaded;
    // Online checks and downloads are logged with their full address, loads with the bare name.
    // The local checks leave no line.
    std::vector<std::string> log;
    bool isBusy() override { return false; }
    Check CheckReady(const std::string& name) override { return State(name); }
    AssetBundles::Ptr<AssetBundles::CheckOperation> CheckCompressed(const std::string& n) override {
        return AOps::Operation::ConstantFunc<Check>(State(n), {});
    }
    AssetBundles::Ptr<AssetBundles::CheckOperation> CheckOnline(const std::string& url) override {
        log.push_back("check " + url);
        return AOps::Operation::ConstantFunc<Check>(State(Name(url)), {});
    }
    AssetBundles::Ptr<AssetBundles::DownloadOperation> Download(const std::string& url) override {
        log.push_back("download " + url);
        // Inserted before the result is built, so the State call below already answers Ready.
        downloaded.insert(Name(url));
        return AOps::Operation::ConstantFunc<
            AssetBundles::Ptr<DownloadableFiles::IDownloadProgress>, Check>(
            std::make_shared<AssetBundles::PresetDownloadProgress>(10, 10), State(Name(url)), {});
    }
    AssetBundles::Ptr<AssetBundles::DecompressOperation> Decompress(const std::string&) override {
        return AOps::Operation::ConstantAction<AssetBundles::Ptr<AssetBundles::IProgress>>(
            std::make_shared<AssetBundles::PresetProgress>(1.0f), {});
    }
    AssetBundles::Ptr<AssetBundles::LoadOperation> Load(const std::string& name) override {
        log.push_back("load " + name);
        return AOps::Operation::ConstantFunc<AssetBundles::Ptr<AssetBundles::IProgress>,
                                             AssetBundles::Ptr<AssetBundles::IBundle>>(
            std::make_shared<AssetBundles::PresetProgress>(1.0f), bundles.at(name), {});
    }
    void ClearCache(const AssetBundles::KeptNames&) override {}

private:
    static std::string Name(const std::string& url) { return url.substr(url.rfind('/') + 1); }
    // A name that was not downloaded is reported as available online, even one absent from
    // bundles; a wrong name therefore shows up when it is loaded.
    Check State(const std::string& name) {
        return std::make_shared<AssetBundles::BundleCheckResult>(
            downloaded.count(name) ? AssetBundles::BundleState::Ready
                                   : AssetBundles::BundleState::AvailableOnline,
            10);
    }
};

// Through the container alone: the maps parsed client first, the localization pack asked for at
// the highest priority by its set, downloaded and loaded through the registered pack loader and
// handler; the registered provider then answers for its text. Asking again downloads nothing.
TEST_F(RegistrationTest, AnAssetAskedThroughTheContainerComesFromItsPack) {
    g_Events = events;
    ServeBundlesFrom("https://cdn.example/bundles");
    auto repository = std::make_shared<ServedRepository>();
    // The factory lambda captures nothing and reaches the repository through this static. It is
    // weak, so the test's own pointer stays the owner and nothing outlives the test.
    static std::weak_ptr<ServedRepository> served;
    served = repository;
    container->Register<K::IBundleRepository>(
        [](ContainerRef) { return K::IBundleRepository::New(served.lock()); });
    // One frame's delay, finished at once (the test has no frames).
    container->Register<K::DelayOperationFactory>([](ContainerRef) {
        return K::DelayOperationFactory::New([]() -> std::shared_ptr<AOps::IOperation> {
            return AOps::Operation::ConstantAction<AOps::None>({}, {});
        });
    });
    // The index says what the pack contains: one bundle, texts.bundle, holding the asset
    // Localization/en.txt. The loader learns from it which further file to fetch.
    auto index = AssetBundlePacks::Index::CreateInstance();
    auto bundle = std::make_shared<AssetBundlePacks::Index::AssetBundle>();
    bundle->m_urls = std::vector<AssetBundlePacks::OptionalString>{std::string("texts.bundle")};
    bundle->m_assets->push_back({std::string("Localization/en.txt"), std::nullopt, std::nullopt});
    index->m_assetBundles->push_back(bundle);
    // The pack's own file carries the saved index as its text. Its name is built from the map's
    // entry: "localization_pack", hash 7 and the extension give "localization_pack_7.ondra3d".
    repository->bundles["localization_pack_7.ondra3d"] =
        std::make_shared<TextBundle>(AssetBundlePacks::Index::SaveInstance(*index));
    repository->bundles["texts.bundle"] = std::make_shared<TextBundle>("msgid \"hello\"");

    // The first map brings the set and the names of its packs, the second the hash, the size and
    // the files. The pack's file name cannot be formed without the hash from the second.
    auto map = Get<K::IAssetsMap>(container.Get());
    map->ParseMap(R"(<AssetsMap><Set name="localization"><Pack name="localization_pack" /></Set>
                     </AssetsMap>)");
    map->ParseMap(R"(<AssetsMap><Pack name="localization_pack" hash="7" size="10">
                       <Folder name="Localization"><Text name="en" ext=".txt" /></Folder>
                     </Pack></AssetsMap>)");
    auto downloader = Get<K::IAssetsDownloader>(container.Get());
    EXPECT_NE(std::dynamic_pointer_cast<TrackingAssetDownloader>(downloader), nullptr);
    auto operation =
        downloader->RequestDownloading(AssetType::Pack, "localization_pack", std::nullopt,
                                       QueuePriority::Immidiate, QueuePosition::Head);
    ASSERT_NE(operation, nullptr);
    // The repository's operations and the delay are all finished when made, so the whole chain of
    // check, download and load runs inside the request.
    EXPECT_EQ(operation->Status(), OperationStatus::Finalized);
    // The address is the folder from the test resolution, a slash and the pack's file name. Being
    // the first line of the log, it shows that the pack is checked online before anything is
    // fetched.
    EXPECT_EQ(repository->log.front(),
              "check https://cdn.example/bundles/localization_pack_7.ondra3d");
    // Nothing in the test names this file to the downloader, so it can only have been found by
    // reading the index.
    EXPECT_TRUE(repository->downloaded.count("texts.bundle"));
    EXPECT_TRUE(Get<K::IPacksCache>(container.Get())->IsCached("localization_pack_7"));
    EXPECT_EQ(events->lines, (std::vector<std::string>{"started localization_pack:Pack",
                                                       "success localization_pack:Pack"}));

    // Resolved for its side effect: it installs the provider in the facade that the next statement
    // loads through.
    auto provider = container->Resolve<IAssetsProvider>();
    auto text = OndraEngine::As<OndraEngine::TextAsset>(
        AssetBundlesFacade::Load("Localization/en.txt").Get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ferrox::ToUtf8(text->get_text().Get()), "msgid \"hello\"");
    // The localization's content-pack source reads the same text.
    Localization::StreamGetters::AssetBundlesStreamGetter packs;
    // The base folder and the name passed to GetStream together form the path
    // "Localization/en.txt" known from the index.
    packs.BaseDir = "Localization";
    EXPECT_EQ(packs.GetStream("en.txt"), std::optional<std::string>("msgid \"hello\""));

    // The number of requests so far. It must be unchanged after the set is asked for again, which
    // proves that the answer came from what was already loaded.
    const std::size_t requests = repository->log.size();
    EXPECT_TRUE(downloader->IsAssetDownloaded(AssetType::Set, "localization", std::nullopt));
    // A set whose packs are all present gives a null operation, so callers must check the pointer
    // before using it.
    EXPECT_EQ(downloader->RequestDownloading(AssetType::Set, "localization", std::nullopt,
                                             QueuePriority::Immidiate, QueuePosition::Head),
              nullptr);
    EXPECT_EQ(repository->log.size(), requests);
}

// The main thread takes the transport workers' answers from here.
class QueuePump final : public DownloadableFiles::Pump {
public:
    // Called from worker threads, hence the lock. The callback is merely queued here and runs
    // later on the thread inside RunUntil.
    void CallOnMainThread(std::function<void()> callback) override {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Queue.push_back(std::move(callback));
        m_Wake.notify_all();
    }
    // False when nothing arrives for 30 seconds.
    bool RunUntil(const std::function<bool()>& done) {
        // The condition is tested before the first wait, so work already finished returns true at
        // once, and again after each batch, not after each callback.
        while (!done()) {
            std::vector<std::function<void()>> batch;
            {
                std::unique_lock<std::mutex> lock(m_Lock);
                // The predicate is checked before sleeping, so a callback queued earlier is not
                // missed, and spurious wake-ups are ignored. The 30 seconds start anew with each
                // wait; they limit the silence between batches, not the total time.
                if (!m_Wake.wait_for(lock, std::chrono::seconds(30),
                                     [this] { return !m_Queue.empty(); }))
                    return false;
                // The queue is taken over under the lock and run after it is released. A callback
                // that queues another one would otherwise lock the same mutex twice and hang; as
                // it is, the new one goes into the next batch.
                batch.swap(m_Queue);
            }
            for (auto& callback : batch)
                callback();
        }
        return true;
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::vector<std::function<void()>> m_Queue;
};

// python3's file server on the loopback, serving one folder.
class FileServer {
public:
    explicit FileServer(const std::filesystem::path& folder) {
        // This socket serves just to find a free port. The address has port 0, so the system picks
        // one at bind, getsockname reads it back, and the socket is closed so that the server can
        // take the port over.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(s);
        // The port comes back in network byte order and is turned round for use in text and
        // addresses.
        port = ntohs(address.sin_port);
        pid = ::fork();
        // The child becomes the file server. If python3 cannot be started, execlp returns and the
        // child leaves through _exit, so it neither runs on into the tests nor performs the
        // parent's exit handlers.
        if (pid == 0) {
            const std::string portText = std::to_string(port), root = folder.string();
            ::execlp("python3", "python3", "-m", "http.server", "--bind", "127.0.0.1",
                     "--directory", root.c_str(), portText.c_str(), nullptr);
            ::_exit(127);
        }
        // The server needs a moment before it listens. Up to 400 tries with pauses of 25 ms give
        // it about 10 seconds; after that the constructor returns anyway, so the test checks
        // Open() itself.
        for (int i = 0; i < 400 && !Open(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ~FileServer() {
        // The guard matters: with the initial -1, or after a failed fork, kill would signal every
        // process it may reach and not one server.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            // Waiting collects the ended child, so no zombie process remains and the server is
            // gone before its folder is deleted.
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }
    // Tries a plain connection and closes it again. True means that something accepts connections
    // on the port; no request is sent.
    bool Open() const {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool open = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(s);
        return open;
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + "/" + path;
    }
    int port = 0;
    pid_t pid = -1;
};

// The registered transport over a real server: the check and the download to a file resolve
// their workers and pump from the container; a failed download keeps the good copy.
TEST_F(RegistrationTest, TheRegisteredTransportChecksAndDownloadsFiles) {
    std::filesystem::create_directories(folder / "served");
    // The file is 8 bytes of "OndraRaw" and 5000 of filler, the 5008 bytes expected below. The
    // stream is a temporary, so the file is written and closed when the statement ends, before the
    // server starts.
    std::ofstream(folder / "served" / "a.ondra3d", std::ios::binary)
        << "OndraRaw" << std::string(5000, 'z');
    FileServer server(folder / "served");
    ASSERT_TRUE(server.Open());
    // The transport settings are shared by the whole process. The old ones are kept here and put
    // back in the last line of the test.
    const DownloadableFiles::TransportSettings before = DownloadableFiles::GetTransportSettings();
    DownloadableFiles::TransportSettings settings = before;
    settings.allowPlainHttp = true; // the loopback server speaks plain http
    DownloadableFiles::SetTransportSettings(settings);
    auto pump = std::make_shared<QueuePump>();
    static std::weak_ptr<QueuePump> current_pump;
    current_pump = pump;
    // Registered before the transport factories are resolved, so that the workers' answers arrive
    // in this pump, which the test runs by hand.
    container->Register<K::IMainThreadCallbackPump>(
        [](ContainerRef) { return K::IMainThreadCallbackPump::New(current_pump.lock()); });

    auto checks = Get<K::FileCheckFactory>(container.Get());
    struct Case {
        const char* path;
        DownloadableFiles::FileStatus status;
    };
    // A missing file is an ordinary answer for a check: it ends without an exception and says
    // NotAvailable. A download of the same file, further down, ends with an exception.
    const Case cases[] = {{"a.ondra3d", DownloadableFiles::FileStatus::Available},
                          {"missing.ondra3d", DownloadableFiles::FileStatus::NotAvailable}};
    for (const Case& c : cases) {
        auto check = checks(server.Url(c.path));
        // The check finishes through a callback that has to run on this thread; merely waiting
        // without the pump would not bring it to an end.
        ASSERT_TRUE(pump->RunUntil([&] { return check->isFinished(); })) << c.path;
        ASSERT_FALSE(check->exception()) << c.path;
        EXPECT_EQ(check->result()->onlineStatus(), c.status) << c.path;
    }

    // The folder is the one the local repository uses, so the download goes where bundles would be
    // stored.
    const std::filesystem::path target = folder / "AssetBundles" / "a.ondra3d";
    std::filesystem::create_directories(target.parent_path());
    auto download =
        Get<K::DownloadToFileFactory>(container.Get())(server.Url("a.ondra3d"), target.string());
    ASSERT_TRUE(pump->RunUntil([&] { return download->isFinished(); }));
    EXPECT_FALSE(download->exception());
    EXPECT_EQ(std::filesystem::file_size(target), 5008u);
    // Aimed at the file just downloaded, so that a failure which truncated or deleted its target
    // would show in the size check.
    auto failed = Get<K::DownloadToFileFactory>(container.Get())(server.Url("missing.ondra3d"),
                                                                 target.string());
    ASSERT_TRUE(pump->RunUntil([&] { return failed->isFinished(); }));
    EXPECT_TRUE(failed->exception());
    EXPECT_EQ(std::filesystem::file_size(target), 5008u); // the good copy stays
    std::size_t leftovers = 0;
    // Counts entries other than the target. The comparison gives 0 or 1, so the sum is the number
    // of stray files in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path()))
        leftovers += entry.path() != target;
    EXPECT_EQ(leftovers, 0u); // no temporary file is left behind
    DownloadableFiles::SetTransportSettings(before);
}

} // namespace
} // namespace Vorn::ClientKit::DLC::Tests
