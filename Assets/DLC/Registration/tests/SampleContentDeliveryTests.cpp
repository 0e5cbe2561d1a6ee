// The content layer as the game starts it, over the project's sample content: nginx on the
// loopback serves the sample tool's served folder; the container holds the content registration
// and the analytics events' registration, nothing replaced. The start-up's part is played by
// the test: the two asset maps come as e-tagged files and are parsed client first, the
// localization pack is asked for at the highest priority and downloaded into the device's cache
// folder, read through its index bundle by the engine's own bundles, and the localization
// reloads its texts from it. A second start over the same device folder downloads nothing.
#include "AssetBundles/Bundles.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Timer/EngineScriptApi.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "DLC/Registration/DLCEventsRegistration.h"
#include "DLC/Registration/DLCRegistration.h"
#include "DLC/Registration/NativeServices.h"
#include "EngineApiTest.h"
#include "Foundation/Async/AOps/Operations.h"
#include "Foundation/Async/Engine/CoroutineHosts.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/DI/Injector.h"
#include "Localization/LocalizationConfig.h"
#include "Localization/LocalizationManager.h"
#include "Localization/Strings.h"
#include "SampleContent.h"
#include "SamplePack.h"
#include "Services/Analytics/DLC/ContentDeliveryEvents.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "Storage/StorageManager.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "DlcSampleContentTests",
        [](ferrox::Image& image) {
            Vorn::DI::RegisterDIClasses(image);
            Vorn::AOps::RegisterAOpsClasses(image);
            // The engine runs the coroutines and the timer's updates on behaviours of these.
            Vorn::Engine::RegisterCoroutineHostClasses(image);
            Vorn::ClientKit::Common::RegisterEngineBehaviourHost(image);
            Vorn::AssetBundles::RegisterAssetBundlesClasses(image);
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

namespace fs = std::filesystem;
namespace K = Services;
namespace Analytics = Tarnwick::Services::Analytics;
using ContainerRef = ferrox::Ref<DI::Container>;
using StringMap = System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::StringRef>;
using Operations::OperationStatus;

template <class K> typename K::Value Get(DI::Container* c) {
    return c->Resolve<K>()->value;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

bool PortOpen(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool open = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return open;
}

// nginx serving one folder, logging "<method> <path> <status>" per request.
class Nginx {
public:
    Nginx(const fs::path& served, const fs::path& root) : m_Log(root / "access.log") {
        fs::create_directories(root / "tmp");
        port = FreePort();
        const std::string r = root.string();
        std::ofstream(root / "nginx.conf")
            << "worker_processes 1;\nerror_log " << r << "/error.log;\npid " << r
            << "/nginx.pid;\nevents { worker_connections 64; }\nhttp {\n"
            << "  log_format requests '$request_method $uri $status';\n"
            << "  access_log " << m_Log.string() << " requests;\n"
            << "  client_body_temp_path " << r << "/tmp;\n  proxy_temp_path " << r << "/tmp;\n"
            << "  fastcgi_temp_path " << r << "/tmp;\n  uwsgi_temp_path " << r << "/tmp;\n"
            << "  scgi_temp_path " << r << "/tmp;\n"
            << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << served.string()
            << ";\n  }\n}\n";
        pid = ::fork();
        if (pid == 0) {
            ::execl("/usr/sbin/nginx", "nginx", "-p", r.c_str(), "-c", (r + "/nginx.conf").c_str(),
                    "-g", "daemon off;", nullptr);
            ::_exit(127);
        }
        for (int i = 0; i < 400 && !PortOpen(port); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ~Nginx() {
        if (pid > 0) {
            ::kill(pid, SIGQUIT);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }
    std::string Url(const std::string& path = std::string()) const {
        return "http://127.0.0.1:" + std::to_string(port) + (path.empty() ? "" : "/" + path);
    }
    // The requests logged so far; waits until the log has been still for a moment (nginx writes
    // a line after the answer has gone out).
    std::vector<std::string> Requests() const {
        std::string last = ReadText(m_Log);
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::string now = ReadText(m_Log);
            if (now == last && i >= 2)
                break;
            last = std::move(now);
        }
        std::vector<std::string> lines;
        std::istringstream in(last);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    int port = 0;
    pid_t pid = -1;

private:
    fs::path m_Log;
};

std::vector<std::string> Gets(const std::vector<std::string>& requests) {
    std::vector<std::string> gets;
    for (const std::string& line : requests)
        if (line.rfind("GET ", 0) == 0)
            gets.push_back(line);
    return gets;
}

// Every content request the hub raises and how it ended.
std::vector<std::string>* g_Events = nullptr;
std::string Utf8(const ferrox::StringRef& s) {
    return s ? ferrox::ToUtf8(s.Get()) : std::string("<null>");
}
ferrox::Ref<Analytics::GameEvents> RecordingHub() {
    using namespace Analytics::GameEventTypes;
    auto hub = Analytics::GameEvents::New();
    hub->OnRequestStarted = OnTwoTexts::Static([](Text, Text id) {
        if (g_Events)
            g_Events->push_back("started " + Utf8(id));
    });
    hub->OnRequestFinished = OnTwoTextsInt::Static([](Text, Text id, std::int32_t) {
        if (g_Events)
            g_Events->push_back("success " + Utf8(id));
    });
    hub->OnRequestFinishedWithError =
        OnTwoTextsErrorInt::Static([](Text, Text id, Error error, std::int32_t) {
            if (g_Events)
                g_Events->push_back("failure " + Utf8(id) + ": " +
                                    ferrox::ExceptionMessage(error.Get()));
        });
    return hub;
}

class SampleContentDeliveryTest : public EngineApiTest {
protected:
    // The sample is written before the fixture boots its engine: the tool boots its own.
    static void SetUpTestSuite() {
        s_Root = fs::temp_directory_path() / ("dlc-sample-content-" + std::to_string(::getpid()));
        fs::remove_all(s_Root);
        s_Written = sample_content::WriteSampleContent((s_Root / "sample").string(), s_Error);
        EngineApiTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        EngineApiTest::TearDownTestSuite();
        fs::remove_all(s_Root);
    }
    void SetUp() override {
        EngineApiTest::SetUp();
        ASSERT_TRUE(s_Written) << s_Error;
        device = s_Root / "device";
        fs::remove_all(device);
        fs::create_directories(device);
        StorageManager::SetTemporaryCachePath(device.string());
        before = DownloadableFiles::GetTransportSettings();
        DownloadableFiles::TransportSettings settings = before;
        settings.allowPlainHttp = true; // the loopback server speaks plain http
        DownloadableFiles::SetTransportSettings(settings);
        g_Events = &events;
    }
    void TearDown() override {
        Stop();
        g_Events = nullptr;
        DownloadableFiles::SetTransportSettings(before);
        fs::remove_all(device);
        EngineApiTest::TearDown();
    }

    // One start of the game's content layer: a fresh container filled as the composition root
    // fills it, by every registration class the images declare, then what the start-up's other
    // parts register: the client kit's services, the analytics hub, and the A/B-test answer
    // naming the served folder.
    void Start(const Nginx& server) {
        container = DI::Container::New();
        std::set<std::string> found;
        for (const ferrox::Ref<System::Object>& registrator :
             DI::Injector::FindDefaultRegistrators()) {
            found.insert(registrator->GetClass()->name);
            dynamic_cast<DI::IRegistrator*>(registrator.Get())->Register(container.Get());
        }
        EXPECT_TRUE(found.count("DLCRegistration"));
        EXPECT_TRUE(found.count("DLCEventsRegistration"));
        Common::RegisterSystemServices(container.Get());
        container->Register<Analytics::GameEvents>(DI::Factory<Analytics::GameEvents>::Bind(
            RecordingHub(), [](Analytics::GameEvents* held, ContainerRef) {
                return ferrox::Ref<Analytics::GameEvents>(held);
            }));
        auto answer = StringMap::New();
        answer->Add(S("bundlesPath"), ferrox::NewString(server.Url()));
        container->Register<StringMap>(
            S(kABTestingResolution),
            DI::Factory<StringMap>::Bind(answer, [](StringMap* held, ContainerRef) {
                return ferrox::Ref<StringMap>(held);
            }));
    }
    // The end of a run: the loaded packs let go, the provider uninstalled, the container gone.
    void Stop() {
        if (!container)
            return;
        Get<K::PackAssetsProvider>(container.Get())->Reset();
        AssetBundlesFacade::set_provider(nullptr);
        Localization::StreamGetters::AssetBundlesStreamGetter::SetFacade(nullptr);
        ferrox::New<DLCRegistration>()->Register(
            DI::Container::New().Get()); // the handler map emptied
        container->Dispose();
        container = nullptr;
    }
    // Frames until the condition holds; false after 30 seconds.
    static bool RunFramesUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The start-up's part: each map as an e-tagged file (downloaded only when its tag changed),
    // then the map emptied and both parsed, client first.
    void LoadMaps(const Nginx& server) {
        std::vector<std::string> documents;
        for (const char* name : {"clientAssetsMap.xml", "contentAssetsMap.xml"}) {
            SCOPED_TRACE(name);
            auto file = Get<K::IETaggedFileFactory>(container.Get())(server.Url(name),
                                                                     (device / name).string());
            auto check = file->Check();
            ASSERT_TRUE(RunFramesUntil([&] { return check->isFinished(); }));
            ASSERT_FALSE(check->exception()) << ferrox::ExceptionMessage(check->exception().Get());
            if (!check->result()->isUpToDateLocally()) {
                auto download = file->Download();
                ASSERT_TRUE(RunFramesUntil([&] { return download->isFinished(); }));
                ASSERT_FALSE(download->exception())
                    << ferrox::ExceptionMessage(download->exception().Get());
            }
            const std::vector<std::uint8_t> bytes = file->ReadLocal();
            documents.emplace_back(bytes.begin(), bytes.end());
        }
        auto map = Get<K::IAssetsMap>(container.Get());
        map->Reset();
        map->ParseMap(documents[0]);
        map->ParseMap(documents[1]);
    }
    // The start-up's request of the localization pack, run to its end.
    void FetchLocalizationPack() {
        auto downloader = Get<K::IAssetsDownloader>(container.Get());
        auto operation = downloader->RequestDownloading(
            AssetType::Pack, sample_content::kLocalizationPackName, std::nullopt,
            QueuePriority::Immidiate, QueuePosition::Head);
        if (!operation)
            return; // everything is in place already
        std::string error;
        operation->add_onError([&error](const ferrox::ExceptionRef& e) {
            error = e ? ferrox::ExceptionMessage(e.Get()) : "<none>";
        });
        ASSERT_TRUE(RunFramesUntil([&] {
            return operation->Status() == OperationStatus::Finalized;
        })) << "progress "
            << operation->Progress() << ", error " << error;
        EXPECT_EQ(error, "");
    }
    std::string PackFile() const {
        const std::string map = ReadText(s_Root / "sample" / "served" / "contentAssetsMap.xml");
        return sample_content::PackFileName(
            sample_content::kLocalizationPackName,
            AssetsMap(map).ResolvePackHash(sample_content::kLocalizationPackName).value_or(""));
    }
    Nginx Serve(const fs::path& served = fs::path()) const {
        return Nginx(served.empty() ? s_Root / "sample" / "served" : served,
                     s_Root / ("nginx-" + std::to_string(++s_Runs)));
    }

    static inline fs::path s_Root;
    static inline bool s_Written = false;
    static inline std::string s_Error;
    static inline int s_Runs = 0;
    fs::path device;
    DownloadableFiles::TransportSettings before;
    ContainerRef container;
    std::vector<std::string> events;
};

// A key of the catalogues without a context, and its English text.
const sample_content::CatalogueKey& PlainKey() {
    for (const sample_content::CatalogueKey& key : sample_content::SampleCatalogueKeys())
        if (key.context.empty() && key.id != key.english)
            return key;
    return sample_content::SampleCatalogueKeys().front();
}

TEST_F(SampleContentDeliveryTest, TheLocalizationPackArrivesOnceAndItsTextsReload) {
    Nginx server = Serve();
    ASSERT_TRUE(PortOpen(server.port));
    const std::string packFile = PackFile();
    const std::string packName = packFile.substr(0, packFile.rfind('.'));

    // The localization as its configuration has it: the content packs first, then the built-in
    // resources (which this engine does not hold).
    Localization::Config::RuntimeConfig config;
    config.Load(ReadText(s_Root / "sample" / "resources" / "Conf" / "localization.xml"));
    auto texts = std::make_shared<Localization::LocalizationManager>();
    texts->StreamGetter = Localization::Strings::CreateGroupStreamGetter(config.Locations);
    const sample_content::CatalogueKey& key = PlainKey();

    Start(server);
    container->Resolve<IAssetsProvider>(); // installs the provider the localization reads
    // Nothing loaded yet: a key shows as itself. (The texts are not asked for before the pack:
    // the pack provider remembers a miss until it is reset.)
    EXPECT_EQ(texts->GetString(key.id), Localization::Text(key.id));

    LoadMaps(server);
    auto map = Get<K::IAssetsMap>(container.Get());
    EXPECT_EQ(map->ResolvePacksWithHashedName(AssetType::Set, sample_content::kLocalizationSet,
                                              std::nullopt),
              (Strings{packName}));
    FetchLocalizationPack();
    EXPECT_TRUE(Get<K::IPacksCache>(container.Get())->IsCached(packName));
    EXPECT_EQ(events, (std::vector<std::string>{"started localization_pack:Pack",
                                                "success localization_pack:Pack"}));
    // The pack's files in the device's cache folder, as served.
    const fs::path cache = device / "AssetBundles";
    for (const std::string& file :
         {packFile, std::string(sample_content::kLocalizationTextsBundle)})
        EXPECT_EQ(ReadText(cache / file), ReadText(s_Root / "sample" / "served" / file)) << file;
    const std::vector<std::string> firstGets = Gets(server.Requests());
    EXPECT_EQ(firstGets,
              (std::vector<std::string>{
                  "GET /clientAssetsMap.xml 200", "GET /contentAssetsMap.xml 200",
                  "GET /" + packFile + " 200",
                  std::string("GET /") + sample_content::kLocalizationTextsBundle + " 200"}));

    // A change of locale reloads the texts, now from the pack.
    texts->HandleLocaleChanged("en");
    EXPECT_EQ(texts->Locale(), "en");
    EXPECT_EQ(texts->GetString(key.id), Localization::Text(key.english));
    texts->HandleLocaleChanged(sample_content::kPseudoLocale);
    EXPECT_EQ(texts->GetString(key.id),
              Localization::Text(sample_content::PseudoText(key.english)));
    Stop();

    // The second start over the same device folder: the maps' tags and the pack's files are
    // current, so only checks go out and nothing is downloaded again.
    events.clear();
    const std::size_t firstRequests = server.Requests().size();
    Start(server);
    container->Resolve<IAssetsProvider>();
    LoadMaps(server);
    FetchLocalizationPack();
    EXPECT_TRUE(Get<K::IPacksCache>(container.Get())->IsCached(packName));
    const std::vector<std::string> all = server.Requests();
    EXPECT_GT(all.size(), firstRequests) << "the second start checks online";
    EXPECT_EQ(Gets(all), firstGets) << "nothing is downloaded again";
    for (std::size_t i = firstRequests; i < all.size(); ++i)
        EXPECT_EQ(all[i].rfind("HEAD ", 0), 0u) << all[i];
    EXPECT_EQ(events, (std::vector<std::string>{"started localization_pack:Pack",
                                                "success localization_pack:Pack"}));
    texts->HandleLocaleChanged("en");
    EXPECT_EQ(texts->GetString(key.id), Localization::Text(key.english));
}

// A served bundle that differs from what its index says (one byte changed, same size) is
// refused after its download: the pack is not loaded, and the loader tries again after its
// pause. Once the server holds the right file, the next attempt brings the pack.
TEST_F(SampleContentDeliveryTest, ADamagedServedBundleIsRefusedUntilTheServerHasTheRightOne) {
    const fs::path served = s_Root / "served-damaged";
    fs::remove_all(served);
    fs::copy(s_Root / "sample" / "served", served);
    const fs::path bundle = served / sample_content::kLocalizationTextsBundle;
    const std::string good = ReadText(bundle);
    std::string bad = good;
    bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0x5A);
    std::ofstream(bundle, std::ios::binary | std::ios::trunc) << bad;
    Nginx server = Serve(served);
    ASSERT_TRUE(PortOpen(server.port));
    const std::string packFile = PackFile();
    const std::string packName = packFile.substr(0, packFile.rfind('.'));
    const std::string bundleGet =
        std::string("GET /") + sample_content::kLocalizationTextsBundle + " 200";

    Start(server);
    container->Resolve<IAssetsProvider>();
    LoadMaps(server);
    auto operation =
        Get<K::IAssetsDownloader>(container.Get())
            ->RequestDownloading(AssetType::Pack, sample_content::kLocalizationPackName,
                                 std::nullopt, QueuePriority::Immidiate, QueuePosition::Head);
    ASSERT_NE(operation, nullptr);
    // Two attempts: the first, and the one after the first pause (1 s of game time).
    auto attempts = [&] {
        const std::vector<std::string> gets = Gets(server.Requests());
        return std::count(gets.begin(), gets.end(), bundleGet);
    };
    for (int frame = 0; frame < 100; ++frame) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(attempts(), 2);
    EXPECT_NE(operation->Status(), OperationStatus::Finalized);
    EXPECT_FALSE(Get<K::IPacksCache>(container.Get())->IsCached(packName));
    EXPECT_TRUE(Get<K::PackAssetsProvider>(container.Get())->loadedPacks().empty());
    // Each refused attempt is reported on the request's record; the request goes on.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front(), "started localization_pack:Pack");
    for (std::size_t i = 1; i < events.size(); ++i)
        EXPECT_NE(events[i].find("does not match its SHA-256"), std::string::npos) << events[i];

    std::ofstream(bundle, std::ios::binary | std::ios::trunc) << good;
    ASSERT_TRUE(RunFramesUntil([&] { return operation->Status() == OperationStatus::Finalized; }));
    EXPECT_TRUE(Get<K::IPacksCache>(container.Get())->IsCached(packName));
    EXPECT_EQ(ReadText(device / "AssetBundles" / sample_content::kLocalizationTextsBundle), good);
    EXPECT_EQ(events.back(), "success localization_pack:Pack");
    EXPECT_EQ(Get<K::PackAssetsProvider>(container.Get())->loadedPacks().size(), 1u);
    EXPECT_NE(AssetBundlesFacade::Load("Localization/en.txt"), nullptr);
}

} // namespace
} // namespace Vorn::ClientKit::DLC::Tests
