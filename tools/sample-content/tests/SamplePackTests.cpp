// The sample's localization pack read by the content layer's own readers on the booted engine:
// the pack handler finds it ready on the device, reads its index from the index bundle, checks
// each bundle file against the index's size and hash, and loads a pack that answers for both
// catalogues; the damaged index bundles are refused with an error.
#include "ReadText.h"
#include "SampleContent.h"
#include "SamplePack.h"

#include "AssetBundlePacks/PackHandler.h"
#include "AssetBundles/BundleHandler.h"
#include "AssetBundles/BundleOperationsFactory.h"
#include "AssetBundles/BundleRepository.h"
#include "AssetBundles/LocalRepository.h"
#include "AssetBundles/RealBundle.h"
#include "Core/BaseObject/GameObject.h"
#include "DLC/AssetsMap.h"
#include "EngineApiTest.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Foundation/Async/AOps/Operation.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Sprites/SpriteRendererModule.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"
#include "engine-api/Drawing/Sprites.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Resources/TextAsset.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/corlib/System/Collections/Iterator.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <unistd.h>

// Runs the pack handler against sample content that is written once per suite to a temporary
// folder. Install copies an index bundle and its content bundles into the current test's device
// folder, then builds the local repository, the bundle repository and the handler over them.
// CheckReady and Load hand back operations that advance only while Finish steps the coroutine
// starter and the engine's frames, so a result is read after Finish. The facts object is shared by
// the handler and the local repository's lookups, which is how the index's sizes and hashes reach
// the device side.
const EngineApiTestImage& EngineApiTestGameImage() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const EngineApiTestImage image{
        "SamplePackTests",
        [](ferrox::Image& image) {
            Vorn::AOps::RegisterAOpsClasses(image);
            Vorn::AssetBundles::RegisterAssetBundlesClasses(image);
        },
        nullptr,
        {&TexturesModule(), &TextureBindingsModule(), &SpriteRendererModule()}};
    return image;
}

namespace {

namespace fs = std::filesystem;
namespace AB = Vorn::AssetBundles;
namespace ABP = Vorn::AssetBundlePacks;
namespace AOps = Vorn::AOps;
template <class T> using Ptr = std::shared_ptr<T>;

using sample_content::tests::ReadText;

// The engine object behind a loaded script object.
Object* NativeOf(System::Object* loaded) {
    // Null in gives null out, so a failed load ends in the caller's null assertion after its
    // dynamic_cast instead of a crash here.
    return loaded != nullptr ? ScriptingObjectToObject(loaded, 0) : nullptr;
}

// Accepts the null error of an operation that did not fail, so it can be called without checking
// first.
std::string Message(const AOps::Error& error) {
    return error == nullptr ? std::string("<none>") : ferrox::ExceptionMessage(error.Get());
}

// Steps the started routines once a frame, as the engine's scheduler does.
class SteppedStarter final : public AOps::Coroutines::ICoroutineStarter {
public:
    // The enumerator must be an Iterator, since the cast below is unchecked. The same enumerator
    // is handed back as the routine's handle.
    ferrox::Ref<System::Object>
    StartCoroutine(const ferrox::Ref<System::Object>& enumerator) override {
        auto* iterator = static_cast<System::Collections::Iterator*>(enumerator.Get());
        _routines.emplace_back(iterator);
        // The first step runs at once, up to the first yield; a routine with nothing to wait for
        // can finish before any frame passes.
        iterator->MoveNext();
        return enumerator;
    }
    // Stopping is ignored: a routine started here is stepped until it finishes by itself.
    void StopCoroutine(const ferrox::Ref<System::Object>&) override {}
    void Step() {
        for (auto& routine : _routines)
            if (!routine->IsFinished())
                routine->MoveNext();
    }

private:
    // Holds a reference to each started routine in start order. Finished ones stay in the list and
    // are skipped.
    std::vector<ferrox::Ref<System::Collections::Iterator>> _routines;
};

// The written content is shared by the suite and only copied from. GoogleTest makes a new fixture
// object for each test, so the starter and the facts begin empty every time.
class SamplePackTest : public EngineApiTest {
protected:
    // The content is written before the fixture boots its engine: the writers boot their own.
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        s_Root = fs::temp_directory_path() / ("sample-pack-" + std::to_string(getpid()));
        // An earlier process with the same id may have left its folder behind.
        fs::remove_all(s_Root);
        sample_content::SampleContentOptions options;
        // Adds the damaged index bundles that the refusal test reads from the damaged folder.
        options.damagedCopies = true;
        // The outcome is kept instead of asserted here, so that SetUp can fail each test with the
        // writer's own message.
        s_Written = sample_content::WriteSampleContent(s_Root.string(), s_Error, options);
        // The textures' internal calls, registered with the fixture's.
        AddInternalCallRegistration(&RegisterTextureBindings);
        EngineApiTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        EngineApiTest::TearDownTestSuite();
        // Removed only after the engine is down, so that no file goes while the engine may still
        // have it open.
        fs::remove_all(s_Root);
    }
    void SetUp() override {
        EngineApiTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test's body.
        ASSERT_TRUE(s_Written) << s_Error;
        _device =
            s_Root / ("device-" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override {
        // The handler and the repository are released while the engine still runs and before their
        // files are deleted.
        _handler.reset();
        _repository.reset();
        fs::remove_all(_device);
        EngineApiTest::TearDown();
    }

    // The device folder holding the pack's served files (the index bundle under the pack's
    // name), and the pack's handler over the real bundle repository.
    void Install(const std::string& packName, const fs::path& indexBundle,
                 const std::vector<std::string>& bundles) {
        const std::string map = ReadText(s_Root / "served" / "contentAssetsMap.xml");
        // A pack the map does not list gives an empty hash here, not an exception.
        _hash = Vorn::ClientKit::DLC::AssetsMap(map).ResolvePackHash(packName).value_or("");
        _packFile = sample_content::PackFileName(packName, _hash);
        // The lookups are bound to the facts before the index has been read. They can answer for a
        // bundle once the readiness check has filled the facts in.
        _local = std::make_shared<AB::LocalRepository>(
            (_device / "AssetBundles").string(), nullptr, AB::MakeRealBundleFactory(_starter),
            ABP::BundleFacts::ExpectedLookup(_facts), ABP::BundleFacts::VersionLookup(_facts));
        // Neither this fixture nor copy_file creates the folder, so the local repository must be
        // built before the copies.
        const fs::path folder = _local->path();
        // The copy takes the name the handler asks for, whatever the source is called; a damaged
        // index thus stands exactly where the intact one would.
        fs::copy_file(indexBundle, folder / _packFile);
        for (const std::string& bundle : bundles)
            fs::copy_file(s_Root / "served" / bundle, folder / bundle);
        auto operations =
            std::make_shared<AB::BundleOperationsFactory>(nullptr, _local, nullptr, nullptr);
        // The lambda holds the operations factory by value, which keeps it alive as long as the
        // repository keeps the lambda.
        _repository = std::make_shared<AB::BundleRepository>(
            [operations](const std::string& name) -> Ptr<AB::IBundleHandler> {
                return AB::BundleHandler::Create(name, operations);
            },
            _local);
        // The URL's top-level domain is reserved and never resolves, so the pack can become ready
        // only from the files copied above.
        _handler = std::make_shared<ABP::PackHandler>(
            _packFile, "https://cdn.invalid/bundles", _repository, ABP::DefaultPackFactory(),
            ABP::PackHandler::LinearAggregateDownloadProgress, _facts);
    }
    // The texts bundle is the served, intact one, so only the index varies between callers.
    void Install(const fs::path& indexBundle) {
        Install(sample_content::kLocalizationPackName, indexBundle,
                {sample_content::kLocalizationTextsBundle});
    }
    // Works out the name as Install does but touches no member, so it can supply Install's own
    // argument.
    std::string ServedPackFile(const std::string& packName) {
        const std::string map = ReadText(s_Root / "served" / "contentAssetsMap.xml");
        return sample_content::PackFileName(
            packName, Vorn::ClientKit::DLC::AssetsMap(map).ResolvePackHash(packName).value_or(""));
    }
    // The pack, checked ready and loaded; null on a failure (reported).
    Ptr<ABP::IPack> CheckAndLoad() {
        auto check = _handler->CheckReady();
        Finish(check);
        // EXPECT with an explicit return, because GoogleTest's ASSERT macros work only in
        // functions returning void.
        EXPECT_FALSE(check->exception()) << Message(check->exception());
        if (check->exception())
            return nullptr;
        EXPECT_EQ(check->result()->packState(), ABP::PackState::Ready);
        auto load = _handler->Load();
        Finish(load);
        EXPECT_FALSE(load->exception()) << Message(load->exception());
        return load->exception() ? nullptr : load->result();
    }
    // An operation waiting on the engine's bundle loads may need more than a hundred frames on
    // a busy machine: after those, the frames go on a millisecond apart for up to 30 seconds.
    template <class Operation> void Finish(const Operation& operation) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Frames 0 to 99 run without a pause. From frame 100 on, each first checks the deadline
        // and sleeps a millisecond; the 30 seconds count from the start of the call.
        for (int frame = 0; !operation->isFinished(); ++frame) {
            if (frame >= 100) {
                if (std::chrono::steady_clock::now() > deadline)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // Both calls are needed: Step advances the routines, Frame the engine whose bundle
            // loads they may be waiting on.
            _starter->Step();
            Frame();
        }
        ASSERT_TRUE(operation->isFinished());
    }

    // Static, because SetUpTestSuite runs before any fixture object exists.
    static inline fs::path s_Root;
    static inline bool s_Written = false;
    static inline std::string s_Error;
    fs::path _device;
    std::string _hash;
    std::string _packFile;
    std::shared_ptr<SteppedStarter> _starter = std::make_shared<SteppedStarter>();
    // One object for the handler and the lookups; separate ones would leave the repository without
    // the index's values.
    std::shared_ptr<ABP::BundleFacts> _facts = std::make_shared<ABP::BundleFacts>();
    std::shared_ptr<AB::LocalRepository> _local;
    std::shared_ptr<AB::IBundleRepository> _repository;
    std::shared_ptr<ABP::PackHandler> _handler;
};

TEST_F(SamplePackTest, TheHandlerLoadsThePackAndItAnswersForBothCatalogues) {
    Install(s_Root / "served" / ServedPackFile(sample_content::kLocalizationPackName));
    // Check and load are run separately here, as the facts are compared with the copied file in
    // between.
    auto check = _handler->CheckReady();
    Finish(check);
    ASSERT_FALSE(check->exception()) << Message(check->exception());
    EXPECT_EQ(check->result()->packState(), ABP::PackState::Ready);
    // The index told the device folder the bundle's size and hash, and they are the file's.
    const auto expected = _facts->Expected(sample_content::kLocalizationTextsBundle);
    ASSERT_TRUE(expected.has_value());
    const fs::path bundleFile = fs::path(_local->path()) / sample_content::kLocalizationTextsBundle;
    EXPECT_EQ(expected->size, static_cast<std::int64_t>(fs::file_size(bundleFile)));
    // The hash is computed afresh from the device copy, so it is independent of what the index
    // claims.
    EXPECT_EQ(expected->sha256, AB::Sha256OfFile(bundleFile.string()));
    EXPECT_NE(_facts->Version(sample_content::kLocalizationTextsBundle), 0);

    auto load = _handler->Load();
    Finish(load);
    ASSERT_FALSE(load->exception()) << Message(load->exception());
    Ptr<ABP::IPack> pack = load->result();
    ASSERT_NE(pack, nullptr);
    for (const std::string locale : {"en", sample_content::kPseudoLocale}) {
        SCOPED_TRACE(locale);
        const std::string path =
            std::string(sample_content::kLocalizationFolder) + "/" + locale + ".txt";
        EXPECT_TRUE(pack->Contains(path));
        auto text = OndraEngine::As<OndraEngine::TextAsset>(
            pack->Load(path, ferrox::ClassOf<OndraEngine::TextAsset>()).Get());
        ASSERT_NE(text, nullptr);
        // The expected text comes from the sample library itself, so an edit to a catalogue needs
        // no change here.
        EXPECT_EQ(Text(text->get_text()), sample_content::CatalogueText(locale));
    }
    // Without this, a pack that claimed to contain every path would still pass the Contains check
    // above.
    EXPECT_FALSE(pack->Contains("Localization/xx.txt"));
    pack->Unload();
}

// The sample pack: its two bundles are checked against the index, and the loaded pack answers
// the generated dot textures (size and colours as declared) and the text.
TEST_F(SamplePackTest, TheSamplePackAnswersItsTexturesAndItsText) {
    Install(sample_content::kSamplePackName,
            s_Root / "served" / ServedPackFile(sample_content::kSamplePackName),
            {sample_content::kSampleTexturesBundle, sample_content::kSampleTextsBundle});
    Ptr<ABP::IPack> pack = CheckAndLoad();
    ASSERT_NE(pack, nullptr);
    for (const char* bundle :
         {sample_content::kSampleTexturesBundle, sample_content::kSampleTextsBundle}) {
        const auto expected = _facts->Expected(bundle);
        ASSERT_TRUE(expected.has_value()) << bundle;
        EXPECT_EQ(expected->sha256, AB::Sha256OfFile((fs::path(_local->path()) / bundle).string()))
            << bundle;
    }
    const std::string folder = sample_content::kSampleFolder;
    for (const auto& [name, colour] :
         {std::pair<const char*, uint32_t>{"dot_on", 0xF2C230FFu}, {"dot_off", 0x5A6070FFu}}) {
        SCOPED_TRACE(name);
        // Declared outside the lambda, so the reference outlives the call that fills it.
        ferrox::ObjectRef loaded;
        const std::string path = folder + "/" + name + ".png";
        // Raised gives the text of a script exception, and an empty one when the load raised
        // nothing.
        ASSERT_EQ(
            Raised([&] { loaded = pack->Load(path, ferrox::ClassOf<OndraEngine::Texture2D>()); }),
            "");
        auto texture = OndraEngine::As<OndraEngine::Texture2D>(loaded.Get());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->get_width(), sample_content::kSampleDotSize);
        EXPECT_EQ(texture->get_height(), sample_content::kSampleDotSize);
        const int middle = sample_content::kSampleDotSize / 2;
        OndraEngine::Color centre{};
        ASSERT_EQ(Raised([&] { centre = texture->GetPixel(middle, middle); }), "");
        // The colour is packed as red, green, blue, alpha from the top byte down. For dot_on the
        // shift by 24 leaves 0xF2, so red is 242 / 255, about 0.949. The tolerance of 0.01 is
        // about two and a half steps of an 8-bit channel.
        EXPECT_NEAR(centre.r, float((colour >> 24) & 0xFF) / 255.0f, 0.01f);
        EXPECT_NEAR(centre.g, float((colour >> 16) & 0xFF) / 255.0f, 0.01f);
        EXPECT_NEAR(centre.b, float((colour >> 8) & 0xFF) / 255.0f, 0.01f);
        EXPECT_NEAR(texture->GetPixel(0, 0).a, 0.0f, 0.01f); // the clear corner
    }
    auto text = OndraEngine::As<OndraEngine::TextAsset>(
        pack->Load(folder + "/sample.txt", ferrox::ClassOf<OndraEngine::TextAsset>()).Get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Text(text->get_text()), "The sample pack's text.\n");

    // The dot sprites show the whole of their textures; the prefab shows the lit dot.
    std::map<std::string, ::Sprite*> loadedSprites;
    for (const char* name : {"dot_on", "dot_off"}) {
        SCOPED_TRACE(name);
        ferrox::ObjectRef loaded;
        ASSERT_EQ(Raised([&] {
                      loaded = pack->Load(folder + "/" + name +
                                              sample_content::kSampleSpriteSuffix + ".png",
                                          ferrox::ClassOf<OndraEngine::Sprite>());
                  }),
                  "");
        // The leading :: picks the engine's own Sprite, not the script class of the same name that
        // was asked for in Load.
        auto* sprite = dynamic_cast<::Sprite*>(NativeOf(loaded.Get()));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(std::string(sprite->GetName()),
                  name + std::string(sample_content::kSampleSpriteSuffix));
        const float size = float(sample_content::kSampleDotSize);
        const Rectf& rect = sprite->GetRect();
        EXPECT_EQ((std::vector<float>{rect.x, rect.y, rect.width, rect.height}),
                  (std::vector<float>{0, 0, size, size}));
        // As many pixels to the unit as the texture is wide, so a dot is exactly one unit across.
        EXPECT_EQ(sprite->GetPixelsToUnits(), size);
        // The sprite's render data refers to its texture by instance id, which has to be resolved
        // to an object before its name can be compared.
        auto* texture = dynamic_cast<::Texture2D*>(
            FindObjectByInstanceIDLocked(sprite->GetRenderData().texture.GetInstanceID()));
        ASSERT_NE(texture, nullptr);
        EXPECT_STREQ(texture->GetName(), name);
        // Kept for the prefab check below; the raw pointer is used only before the pack is
        // unloaded.
        loadedSprites[name] = sprite;
    }
    ferrox::ObjectRef prefab;
    ASSERT_EQ(Raised([&] {
                  prefab = pack->Load(folder + "/" + sample_content::kSamplePrefabName + ".prefab",
                                      ferrox::ClassOf<OndraEngine::GameObject>());
              }),
              "");
    auto* go = dynamic_cast<::GameObject*>(NativeOf(prefab.Get()));
    ASSERT_NE(go, nullptr);
    EXPECT_STREQ(go->GetName(), sample_content::kSamplePrefabName);
    auto* renderer =
        dynamic_cast<::SpriteRenderer*>(go->QueryComponentOfClass(::SpriteRenderer::kClassID));
    ASSERT_NE(renderer, nullptr);
    // Equal instance ids mean the prefab refers to the very sprite loaded above, not to a second
    // copy of it. The entry exists, since a failed assertion in the loop would have ended the
    // test.
    EXPECT_EQ(renderer->GetSprite().GetInstanceID(), loadedSprites["dot_on"]->GetInstanceID());
    pack->Unload();
}

// Damaged index bundles fail the readiness check with an error; nothing is loaded.
TEST_F(SamplePackTest, DamagedIndexBundlesAreRefused) {
    struct Case {
        const char* file;
        const char* expected; // part of the readiness check's error
    };
    // The cases fail at different stages: the first over a file name the index gives, the second
    // when the index bundle itself is loaded.
    const Case cases[] = {
        {"localization_pack-dotdot-url.ondra3d", "must name a file below the pack's folder"},
        {"localization_pack-truncated", "Couldn't load uncompressed bundle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path damaged = s_Root / sample_content::kDamagedFolder / c.file;
        ASSERT_TRUE(fs::is_regular_file(damaged));
        // Both cases install under the same file names, and copy_file throws when its target
        // exists, so the previous case's folder has to go first.
        fs::remove_all(_device);
        Install(damaged);
        auto check = _handler->CheckReady();
        Finish(check);
        // Fatal, so that the message below is taken from a real error.
        ASSERT_TRUE(check->exception()) << "a damaged index bundle passed";
        EXPECT_NE(Message(check->exception()).find(c.expected), std::string::npos)
            << Message(check->exception());
        // Loading through the same handler after the failed check must fail too, so a caller that
        // ignores the check still gets no pack.
        auto load = _handler->Load();
        Finish(load);
        EXPECT_TRUE(load->exception()) << "loaded a damaged pack";
    }
}

} // namespace
