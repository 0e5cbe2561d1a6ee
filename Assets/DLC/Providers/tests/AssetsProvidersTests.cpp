// The asset providers and the asset operation on the booted engine: pack objects are engine
// text assets, the built-in resources the engine's own lookup.
#include "Core/BaseObject/Object.h"
#include "DLC/PackListLoader.h"
#include "DLC/Providers/AssetsProviders.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/TextAsset.h"
#include "Foundation/Async/AOps/Operation.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Resources/TextAsset.h"

// The image is a function-local static, built on the first call and returned by the same reference
// afterwards. Its callback registers the class sets of the async operations, the prefab factory
// and the asset providers, the last being the classes these tests exercise.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "DlcProvidersTests",
        [](ferrox::Image& image) {
            Vorn::AOps::RegisterAOpsClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::PrefabFactory::RegisterPrefabFactoryClasses(
                image);
            Vorn::ClientKit::DLC::RegisterAssetsProvidersClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::ClientKit::DLC::Tests {
namespace {

// Makes the engine's native text asset first, fills in its text, then returns the scripting
// wrapper for it. The tests therefore compare real engine objects, and a text such as "first"
// tells which pack an asset came from.
EngineObject NewTextAsset(const std::string& text) {
    auto* native = CreateObjectOfClass<::TextAsset>(::TextAsset::kClassID);
    native->SetScriptDirect(text);
    return OndraEngine::As<OndraEngine::Object>(GetScriptingWrapperForObject(native));
}
std::string TextOf(const EngineObject& object) {
    auto text = OndraEngine::As<OndraEngine::TextAsset>(object.Get());
    return text == nullptr ? std::string("<none>") : Text(text->get_text());
}

// A pack holding text assets by path.
class TextPack final : public IPack {
public:
    // Keys are full asset paths such as "Assets/Texts/Hello.txt", not the short names the tests
    // ask for; the provider has to translate the name through the map before it asks a pack.
    std::map<std::string, EngineObject> assets;
    int unloads = 0;
    bool Contains(const std::string& path) override { return assets.count(path) != 0; }
    ferrox::ObjectRef Load(const std::string& path, const ferrox::Class*) override {
        // The requested class is ignored, so the type check seen in the tests has to happen
        // outside the pack. A path that Contains refuses makes at() throw std::out_of_range.
        return ferrox::ObjectRef(assets.at(path).Get());
    }
    std::vector<ferrox::ObjectRef> LoadAll(const ferrox::Class*) override { return {}; }
    AssetBundles::Ptr<AssetBundles::AssetLoad> LoadAsync(const std::string&,
                                                         const ferrox::Class*) override {
        return {};
    }
    // Counts the calls and leaves the assets in place, which lets a test add the same pack again
    // after it was unloaded.
    void Unload() override { ++unloads; }
};

class ProvidersTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // Folder, name and extension together give the asset path: "Assets/Texts", "Hello" and
        // ".txt" make "Assets/Texts/Hello.txt". Name and hash of the pack give "ui_1", which the
        // download test relies on for its bundle file name.
        map->ParseMap(R"(<AssetsMap>
          <Pack name="ui" hash="1" size="10">
            <Folder name="Assets/Texts">
              <Text name="Hello" ext=".txt" />
              <Text name="Late" ext=".txt" />
            </Folder>
          </Pack>
        </AssetsMap>)");
    }
    // GoogleTest builds a new fixture object for each test, so each test parses into a map of its
    // own.
    std::shared_ptr<AssetsMap> map = std::make_shared<AssetsMap>();
};

TEST_F(ProvidersTest, PacksAnswerInTheOrderAddedAndRememberUntilReset) {
    PackAssetsProvider packs(map);
    auto first = std::make_shared<TextPack>();
    auto second = std::make_shared<TextPack>();
    first->assets["Assets/Texts/Hello.txt"] = NewTextAsset("first");
    // Both packs hold Hello, so the text that comes back shows which pack was asked first; Late is
    // in the second pack only.
    second->assets["Assets/Texts/Hello.txt"] = NewTextAsset("second");
    second->assets["Assets/Texts/Late.txt"] = NewTextAsset("late");
    auto type = TypeOf<OndraEngine::TextAsset>();
    EXPECT_EQ(packs.LoadObject("Late", type.Get()), nullptr); // asked before its pack came
    packs.AddPack(first);
    packs.AddPack(second);
    // Adding a pack that is already there changes nothing: three calls leave two packs, and first
    // keeps its place ahead of second.
    packs.AddPack(first);
    EXPECT_EQ(packs.loadedPacks().size(), 2u);
    EXPECT_EQ(TextOf(packs.LoadObject("Hello", type.Get())), "first");
    EXPECT_EQ(TextOf(packs.Load<OndraEngine::TextAsset>("Hello")), "first");
    EXPECT_EQ(packs.LoadObject("Late", type.Get()), nullptr); // the miss is remembered
    // The map has no entry by this name, and the answer is null rather than an exception.
    EXPECT_EQ(packs.LoadObject("Undeclared", type.Get()), nullptr);
    // Asking for a remembered text asset as a GameObject raises instead of giving null. The rfind
    // with position 0 is a prefix test, so only the exception's type name is compared and its
    // message may change.
    EXPECT_EQ(Raised([&] {
                  packs.LoadObject("Hello", TypeOf<OndraEngine::GameObject>().Get());
              }).rfind("System.InvalidCastException", 0),
              0u);
    packs.RemovePack(first);
    EXPECT_EQ(TextOf(packs.LoadObject("Hello", type.Get())), "first"); // still remembered
    // Reset unloads the packs still in the list and forgets the remembered answers, hits and
    // misses alike. That is why Late, null twice before, is found once second is added again.
    packs.Reset();
    EXPECT_EQ(first->unloads, 0); // removed before
    EXPECT_EQ(second->unloads, 1);
    packs.AddPack(second);
    EXPECT_EQ(TextOf(packs.LoadObject("Late", type.Get())), "late");
}

TEST_F(ProvidersTest, ResourcePathsAndTheRunTimeOrder) {
    struct Case {
        const char* path;
        std::optional<std::string> resource;
    };
    // The resource path starts after the first "Resources/" folder and loses the last extension:
    // the second case keeps its inner "Resources" and turns "a.b.png" into "a.b". There is no
    // result without such a folder, nor when the only dot belongs to a folder name, as in
    // "v1.2/icon".
    const Case cases[] = {
        {"Assets/Art/Resources/ui/icon.png", "ui/icon"},
        {"Assets/Resources/ui/Resources/a.b.png", "ui/Resources/a.b"},
        {"Assets/Art/ui/icon.png", std::nullopt},
        {"Resources/icon.png", "icon"},
        {"Assets/Resources/v1.2/icon", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResourcesAssetsProvider::GetResourcePathFromAssetPath(c.path), c.resource)
            << c.path;

    auto packs = std::make_shared<PackAssetsProvider>(map);
    auto pack = std::make_shared<TextPack>();
    pack->assets["Assets/Texts/Hello.txt"] = NewTextAsset("from pack");
    packs->AddPack(pack);
    auto resources = std::make_shared<ResourcesAssetsProvider>();
    // A resources miss is a plain null, with or without a requested type. The run-time provider
    // depends on this to go on to the packs.
    EXPECT_EQ(resources->LoadObject("Art/NoSuchThing.png", nullptr), nullptr);
    EXPECT_EQ(resources->Load<OndraEngine::TextAsset>("Assets/Resources/NoSuchText.txt"), nullptr);
    // Hello is in the pack and not among the resources, so the answer "from pack" shows that a
    // resources miss does not end the search. Only when both sources miss does the provider raise,
    // with the asked name in the message.
    auto runtime = RuntimeAssetsProvider::New(resources, packs);
    IAssetsProvider& provider = *runtime;
    EXPECT_EQ(TextOf(provider.Load<OndraEngine::TextAsset>(S("Hello").Get())), "from pack");
    EXPECT_EQ(Raised([&] { provider.LoadObject(S("Nowhere").Get(), nullptr); }),
              "System.Exception: Cannot load asset in run-time: Nowhere");
    // The edit-time provider searches the database, the resources and the packs, and reports a
    // total miss with a text of its own that quotes the name.
    auto editor =
        EditorAssetsProvider::New(std::make_shared<DatabaseAssetsProvider>(map), resources, packs);
    EXPECT_EQ(Raised([&] { editor->LoadObject(S("Nowhere").Get(), nullptr); }),
              "System.Exception: Unresolved load asset in edit-time: 'Nowhere'");

    // The facade never raises.
    AssetBundlesFacade::set_provider(nullptr);
    EXPECT_EQ(AssetBundlesFacade::Load("Hello"), nullptr);
    AssetBundlesFacade::set_provider(runtime);
    EXPECT_EQ(TextOf(AssetBundlesFacade::Load("Hello")), "from pack");
    EXPECT_EQ(AssetBundlesFacade::Load("Nowhere"), nullptr);
    // The typed forms: the type argument is not passed on; a typed load of another type is null.
    const auto gameObjectType = ferrox::TypeObjectOf(ferrox::ClassOf<OndraEngine::GameObject>());
    EXPECT_EQ(TextOf(AssetBundlesFacade::Load("Hello", gameObjectType.Get())), "from pack");
    EXPECT_EQ(AssetBundlesFacade::Load("Nowhere", gameObjectType.Get()), nullptr);
    EXPECT_EQ(Text(AssetBundlesFacade::Load<OndraEngine::TextAsset>("Hello")->get_text()),
              "from pack");
    // The same name loads as a TextAsset just above; here the type does not match and the facade
    // gives null, where the pack provider's own LoadObject raises a cast exception.
    EXPECT_EQ(AssetBundlesFacade::Load<OndraEngine::GameObject>("Hello"), nullptr);
    EXPECT_EQ(AssetBundlesFacade::Load<OndraEngine::TextAsset>("Nowhere"), nullptr);
    AssetBundlesFacade::set_provider(nullptr);
}

// A download that moves only when the test calls Set. Asset sees it through Status, Progress and
// the status handlers; the remaining methods answer with empty values.
class ScriptedDownloading final : public IAssetsDownloading {
public:
    OperationStatus status = OperationStatus::Executing;
    std::vector<std::pair<int, StatusHandler>> handlers;
    float progress = 0.4f;
    int stops = 0;
    OperationStatus Status() override { return status; }
    int add_OnStatusChanged(StatusHandler handler) override {
        // The handle is worked out before the element is added: with an empty list it is 0 + 1 =
        // 1, and the size returned afterwards is 1 as well, so the caller gets the number stored
        // with its handler.
        handlers.emplace_back(static_cast<int>(handlers.size()) + 1, std::move(handler));
        return static_cast<int>(handlers.size());
    }
    void remove_OnStatusChanged(int handle) override {
        std::erase_if(handlers, [handle](const auto& e) { return e.first == handle; });
    }
    void Terminate() override {}
    float Progress() override { return progress; }
    std::int64_t TotalSize() override { return 0; }
    int add_onError(ErrorHandler) override { return 0; }
    void remove_onError(int) override {}
    void StartDownloading() override {}
    void StopDownloading() override { ++stops; }
    void InvalidateDownloading() override {}
    PackNames GetLoadedPacks() override { return {}; }
    PackNames GetRemainingPacks() override { return {}; }
    void Set(OperationStatus next) {
        // The status is stored before the handlers run, so a handler that calls Status() sees the
        // new value.
        status = next;
        // Handlers may unsubscribe while they are being called. Looping over a copy keeps the
        // iteration valid when remove_OnStatusChanged erases from the real list.
        const auto copy = handlers;
        for (const auto& [handle, handler] : copy)
            handler(next);
    }
};

// Answers both questions an Asset asks, whether it is downloaded and who downloads it, from fields
// the test sets beforehand. Replacing operation between assets gives the next asset a download of
// its own.
class ScriptedDownloader final : public IAssetsDownloader {
public:
    bool downloaded = false;
    std::shared_ptr<ScriptedDownloading> operation = std::make_shared<ScriptedDownloading>();
    std::vector<std::string> asked;
    bool IsAssetDownloaded(AssetType, const std::string& name, const OptionalString&) override {
        asked.push_back("downloaded? " + name);
        return downloaded;
    }
    std::int64_t EstimateSizeToDownloadContent(AssetType, const std::string&,
                                               const OptionalString&) override {
        return 0;
    }
    std::shared_ptr<IAssetsDownloading> RequestDownloading(AssetType, const std::string& name,
                                                           const OptionalString&,
                                                           QueuePriority priority,
                                                           QueuePosition) override {
        // The priority is logged as its number, which is how the test can check that Immidiate,
        // whose value is 2, was passed through: "request Hello 2".
        asked.push_back("request " + name + " " + std::to_string(static_cast<int>(priority)));
        return operation;
    }
    const DownloadingQueues& GetDonwloadingStatus() override { return queues; }
    const PackNames& GetDownloadedPacks() override { return packs; }
    void Reset() override {}
    // Kept as members because the two getters above return references, which must stay valid after
    // the call.
    DownloadingQueues queues;
    PackNames packs;
};

TEST_F(ProvidersTest, AnAssetFinishesWhenItsPacksAreIn) {
    auto loader = std::make_shared<ScriptedDownloader>();
    // With the content already in, Create returns a finished asset: a handler added later is
    // called at once, the progress reads 1, and Cancel leaves no exception behind.
    loader->downloaded = true;
    auto ready = Asset::Create(AssetType::Text, "Hello", std::nullopt, loader,
                               QueuePriority::Immidiate, QueuePosition::Head);
    EXPECT_TRUE(ready->isFinished());
    int calls = 0;
    ready->add_finished([&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ready->progress()->fraction(), 1.0f);
    ready->Cancel(); // nothing to cancel
    EXPECT_FALSE(ready->exception());

    loader->downloaded = false;
    auto waiting = Asset::Create(AssetType::Text, "Hello", std::nullopt, loader,
                                 QueuePriority::Immidiate, QueuePosition::Head);
    EXPECT_EQ(loader->asked.back(), "request Hello 2");
    EXPECT_FALSE(waiting->isFinished());
    // Taken before the download ends and kept, to check below that the asset updates this one
    // object and does not replace it.
    auto progress = waiting->progress();
    EXPECT_FLOAT_EQ(progress->fraction(), 0.4f);
    int finished = 0;
    waiting->add_finished([&finished] { ++finished; });
    // A status change alone does not finish the asset; repeating Executing leaves the count at 0,
    // and only Finalized raises it to 1.
    loader->operation->Set(OperationStatus::Executing);
    EXPECT_EQ(finished, 0);
    loader->operation->Set(OperationStatus::Finalized);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(waiting->progress(), progress); // the same object
    // The scripted operation still reports 0.4 here, so the 1.0 comes from the asset being
    // finished and not from the download's own figure.
    EXPECT_EQ(progress->fraction(), 1.0f);

    // The previous operation is already Finalized, so the cancel case needs a new one that is
    // still executing.
    loader->operation = std::make_shared<ScriptedDownloading>();
    auto cancelled = Asset::Create(AssetType::Text, "Hello", std::nullopt, loader,
                                   QueuePriority::Normal, QueuePosition::Tail);
    cancelled->Cancel();
    // The second Cancel must do nothing: StopDownloading is counted once. The first also stored
    // the exception and removed the asset's status handler, so the Finalized below reaches nobody.
    cancelled->Cancel();
    EXPECT_EQ(loader->operation->stops, 1);
    EXPECT_EQ(std::string(cancelled->exception()->GetClass()->name), "OperationCanceledException");
    EXPECT_TRUE(loader->operation->handlers.empty());
    loader->operation->Set(OperationStatus::Finalized); // no second finish
}

} // namespace
} // namespace Vorn::ClientKit::DLC::Tests

namespace Vorn::ClientKit::DLC::Tests {
namespace {

using AssetBundles::BundleCheckResult;
using AssetBundles::BundleState;
using AssetBundles::IBundle;
using AssetBundles::IBundleCheckResult;
using AssetBundles::PresetProgress;
namespace Op = AOps::Operation;

// A bundle that hands out one text asset for any name.
class TextBundle final : public IBundle {
public:
    explicit TextBundle(EngineObject asset) : _asset(std::move(asset)) {}
    bool Contains(const std::string&) override { return true; }
    ferrox::ObjectRef Load(const std::string&, const ferrox::Class*) override {
        return ferrox::ObjectRef(_asset.Get());
    }
    std::vector<ferrox::ObjectRef> LoadAll(const ferrox::Class*) override { return {}; }
    AssetBundles::Ptr<AssetBundles::AssetLoad> LoadAsync(const std::string& name,
                                                         const ferrox::Class* type) override {
        // The operation is built with its result and a progress of 1.0 already in place, so a
        // caller has nothing to wait for. The test further down expects the asset to be finished
        // as soon as Create returns, which needs every step to answer this way.
        return Op::ConstantFunc<AssetBundles::Ptr<AssetBundles::IProgress>, ferrox::ObjectRef>(
            std::make_shared<PresetProgress>(1.0f), Load(name, type), {});
    }
    void Unload() override { ++unloads; }
    int unloads = 0;

private:
    EngineObject _asset;
};

// Every bundle on the server and ready once loaded; records the requests.
class ServedRepository final : public AssetBundles::IBundleRepository {
public:
    std::map<std::string, std::shared_ptr<TextBundle>> bundles;
    std::vector<std::string> log;
    // CheckReady and CheckCompressed leave no trace in the log; only online checks, downloads and
    // loads do, so the log's size counts just those three.
    bool isBusy() override { return false; }
    AssetBundles::Ptr<IBundleCheckResult> CheckReady(const std::string& name) override {
        return Ready(name);
    }
    AssetBundles::Ptr<AssetBundles::CheckOperation> CheckCompressed(const std::string& n) override {
        return Op::ConstantFunc<AssetBundles::Ptr<IBundleCheckResult>>(Ready(n), {});
    }
    AssetBundles::Ptr<AssetBundles::CheckOperation> CheckOnline(const std::string& url) override {
        log.push_back("checkOnline " + url);
        return Op::ConstantFunc<AssetBundles::Ptr<IBundleCheckResult>>(Ready(url), {});
    }
    AssetBundles::Ptr<AssetBundles::DownloadOperation> Download(const std::string& url) override {
        log.push_back("download " + url);
        return Op::ConstantFunc<AssetBundles::Ptr<DownloadableFiles::IDownloadProgress>,
                                AssetBundles::Ptr<IBundleCheckResult>>(
            std::make_shared<AssetBundles::PresetDownloadProgress>(10, 10), Ready(url), {});
    }
    AssetBundles::Ptr<AssetBundles::DecompressOperation> Decompress(const std::string&) override {
        return Op::ConstantAction<AssetBundles::Ptr<AssetBundles::IProgress>>(
            std::make_shared<PresetProgress>(1.0f), {});
    }
    AssetBundles::Ptr<AssetBundles::LoadOperation> Load(const std::string& name) override {
        log.push_back("load " + name);
        // Loading a name the test did not put in the map throws std::out_of_range from at(), so an
        // unexpected bundle name does not pass unnoticed.
        return Op::ConstantFunc<AssetBundles::Ptr<AssetBundles::IProgress>,
                                AssetBundles::Ptr<IBundle>>(std::make_shared<PresetProgress>(1.0f),
                                                            bundles.at(name), {});
    }
    void ClearCache(const AssetBundles::KeptNames&) override {}

private:
    static AssetBundles::Ptr<IBundleCheckResult> Ready(const std::string&) {
        // Each name gets the same answer, ready with size 10, which agrees with the 10 of 10
        // reported by Download.
        return std::make_shared<BundleCheckResult>(BundleState::Ready, 10);
    }
};

// Asking for an asset by name downloads its pack through the pack loader and handler; the run-time
// provider then finds the text in the loaded pack. A second ask downloads nothing.
TEST_F(ProvidersTest, AnAssetAskedByNameComesFromItsDownloadedPack) {
    auto repository = std::make_shared<ServedRepository>();
    // The pack's index says which bundle holds which asset: "texts.bundle" holds
    // Assets/Texts/Hello.txt. It is itself delivered as a text asset, saved to a string and placed
    // in the bundle named after the pack, "ui_1" plus ".ondra3d".
    auto index = AssetBundlePacks::Index::CreateInstance();
    auto bundle = std::make_shared<AssetBundlePacks::Index::AssetBundle>();
    bundle->m_urls = std::vector<AssetBundlePacks::OptionalString>{std::string("texts.bundle")};
    bundle->m_assets->push_back(
        {std::string("Assets/Texts/Hello.txt"), std::nullopt, std::nullopt});
    index->m_assetBundles->push_back(bundle);
    repository->bundles["ui_1.ondra3d"] =
        std::make_shared<TextBundle>(NewTextAsset(AssetBundlePacks::Index::SaveInstance(*index)));
    repository->bundles["texts.bundle"] = std::make_shared<TextBundle>(NewTextAsset("hello"));

    // The loader and the downloader share this cache. The loader records the finished pack under
    // its hashed name, and the downloader looks there before it requests anything.
    auto cache = std::make_shared<PacksCache>();
    auto packs = std::make_shared<PackAssetsProvider>(map);
    auto handlers =
        [repository](const std::string& file,
                     const std::string& dir) -> std::shared_ptr<AssetBundlePacks::IPackHandler> {
        return std::make_shared<AssetBundlePacks::PackHandler>(file, dir, repository);
    };
    PackLoaderFactory packLoaderFactory = [&](const std::string& name) {
        // The delay operation is complete from the start and the retry scheduler fails the test,
        // so the whole load runs through on its first attempt without a timer.
        return PackLoader::Create(
            name, "https://cdn/packs", map->GetPackSize(name), handlers, packs, cache,
            [] { return Op::ConstantAction<AOps::None>({}, {}); },
            [](float, std::function<void()>) { FAIL() << "no retry expected"; });
    };
    auto downloader = AssetsDownloader::Create(
        map,
        [&](const PackNames& names) -> std::shared_ptr<IAssetsDownloading> {
            // A single pack gets its loader directly; several are wrapped in a list loader that
            // uses the same factory for its members. Hello lives in one pack, so this test takes
            // the first branch.
            if (names.size() == 1)
                return packLoaderFactory(names[0]);
            return PackListLoader::Create(names, packLoaderFactory);
        },
        cache);

    auto asset = Asset::Create(AssetType::Text, "Hello", std::nullopt, downloader,
                               QueuePriority::Immidiate, QueuePosition::Head);
    // An ASSERT, because the checks after it make no sense if the load has not completed inside
    // Create.
    ASSERT_TRUE(asset->isFinished());
    EXPECT_FALSE(asset->exception());
    EXPECT_TRUE(cache->IsCached("ui_1"));
    // The first request is the online check of the index bundle: the online folder, a slash, the
    // hashed pack name and its extension. The content bundle can follow only after that index has
    // been read.
    EXPECT_EQ(repository->log.front(), "checkOnline https://cdn/packs/ui_1.ondra3d");
    EXPECT_NE(std::find(repository->log.begin(), repository->log.end(),
                        "download https://cdn/packs/texts.bundle"),
              repository->log.end());
    EXPECT_EQ(repository->bundles["ui_1.ondra3d"]->unloads, 1); // the index bundle goes

    auto runtime = RuntimeAssetsProvider::New(std::make_shared<ResourcesAssetsProvider>(), packs);
    EXPECT_EQ(TextOf(runtime->Load<OndraEngine::TextAsset>(S("Hello").Get())), "hello");

    // The count is taken before the second ask; an equal count afterwards means no further online
    // check, download or bundle load took place.
    const std::size_t requests = repository->log.size();
    auto again = Asset::Create(AssetType::Text, "Hello", std::nullopt, downloader,
                               QueuePriority::Immidiate, QueuePosition::Head);
    EXPECT_TRUE(again->isFinished());
    EXPECT_EQ(repository->log.size(), requests);
}

} // namespace
} // namespace Vorn::ClientKit::DLC::Tests
