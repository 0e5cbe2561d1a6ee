// The sample's localization pack read by the content layer's own readers on the booted engine:
// the pack handler finds it ready on the device, reads its index from the index bundle, checks
// each bundle file against the index's size and hash, and loads a pack that answers for both
// catalogues; the damaged index bundles are refused with an error.
#include "SampleContent.h"
#include "SamplePack.h"

#include "AssetBundlePacks/PackHandler.h"
#include "AssetBundles/BundleHandler.h"
#include "AssetBundles/BundleOperationsFactory.h"
#include "AssetBundles/BundleRepository.h"
#include "AssetBundles/LocalRepository.h"
#include "AssetBundles/RealBundle.h"
#include "DLC/AssetsMap.h"
#include "EngineApiTest.h"
#include "Foundation/Async/AOps/Operation.h"
#include "engine-api/Resources/TextAsset.h"
#include "ferrox/corlib/System/Collections/Iterator.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"SamplePackTests",
                                          [](ferrox::Image& image) {
                                              Vorn::AOps::RegisterAOpsClasses(image);
                                              Vorn::AssetBundles::RegisterAssetBundlesClasses(
                                                  image);
                                          },
                                          nullptr};
    return image;
}

namespace {

namespace fs = std::filesystem;
namespace AB = Vorn::AssetBundles;
namespace ABP = Vorn::AssetBundlePacks;
namespace AOps = Vorn::AOps;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Message(const AOps::Error& error) {
    return error == nullptr ? std::string("<none>") : ferrox::ExceptionMessage(error.Get());
}

// Steps the started routines once a frame, as the engine's scheduler does.
class SteppedStarter final : public AOps::Coroutines::ICoroutineStarter {
public:
    ferrox::Ref<System::Object>
    StartCoroutine(const ferrox::Ref<System::Object>& enumerator) override {
        auto* iterator = static_cast<System::Collections::Iterator*>(enumerator.Get());
        _routines.emplace_back(iterator);
        iterator->MoveNext();
        return enumerator;
    }
    void StopCoroutine(const ferrox::Ref<System::Object>&) override {}
    void Step() {
        for (auto& routine : _routines)
            if (!routine->IsFinished())
                routine->MoveNext();
    }

private:
    std::vector<ferrox::Ref<System::Collections::Iterator>> _routines;
};

class SamplePackTest : public EngineApiTest {
protected:
    // The content is written before the fixture boots its engine: the writers boot their own.
    static void SetUpTestSuite() {
        s_Root = fs::temp_directory_path() / ("sample-pack-" + std::to_string(getpid()));
        fs::remove_all(s_Root);
        sample_content::SampleContentOptions options;
        options.damagedCopies = true;
        s_Written = sample_content::WriteSampleContent(s_Root.string(), s_Error, options);
        EngineApiTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        EngineApiTest::TearDownTestSuite();
        fs::remove_all(s_Root);
    }
    void SetUp() override {
        EngineApiTest::SetUp();
        ASSERT_TRUE(s_Written) << s_Error;
        _device =
            s_Root / ("device-" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        const std::string map = ReadText(s_Root / "served" / "contentAssetsMap.xml");
        Vorn::ClientKit::DLC::AssetsMap assets(map);
        _hash = assets.ResolvePackHash(sample_content::kLocalizationPackName).value_or("");
        _packFile = sample_content::PackFileName(sample_content::kLocalizationPackName, _hash);
    }
    void TearDown() override {
        _handler.reset();
        _repository.reset();
        fs::remove_all(_device);
        EngineApiTest::TearDown();
    }

    // The device folder holding the given served files (index bundle under the pack's name).
    void Install(const fs::path& indexBundle) {
        _local = std::make_shared<AB::LocalRepository>(
            (_device / "AssetBundles").string(), nullptr, AB::MakeRealBundleFactory(_starter),
            ABP::BundleFacts::ExpectedLookup(_facts), ABP::BundleFacts::VersionLookup(_facts));
        const fs::path folder = _local->path();
        fs::copy_file(indexBundle, folder / _packFile);
        fs::copy_file(s_Root / "served" / sample_content::kLocalizationTextsBundle,
                      folder / sample_content::kLocalizationTextsBundle);
        auto operations =
            std::make_shared<AB::BundleOperationsFactory>(nullptr, _local, nullptr, nullptr);
        _repository = std::make_shared<AB::BundleRepository>(
            [operations](const std::string& name) -> Ptr<AB::IBundleHandler> {
                return AB::BundleHandler::Create(name, operations);
            },
            _local);
        _handler = std::make_shared<ABP::PackHandler>(
            _packFile, "https://cdn.invalid/bundles", _repository, ABP::DefaultPackFactory(),
            ABP::PackHandler::LinearAggregateDownloadProgress, _facts);
    }
    template <class Operation> void Finish(const Operation& operation) {
        for (int frame = 0; frame < 100 && !operation->isFinished(); ++frame) {
            _starter->Step();
            Frame();
        }
        ASSERT_TRUE(operation->isFinished());
    }

    template <class T> using Ptr = std::shared_ptr<T>;
    static inline fs::path s_Root;
    static inline bool s_Written = false;
    static inline std::string s_Error;
    fs::path _device;
    std::string _hash;
    std::string _packFile;
    std::shared_ptr<SteppedStarter> _starter = std::make_shared<SteppedStarter>();
    std::shared_ptr<ABP::BundleFacts> _facts = std::make_shared<ABP::BundleFacts>();
    std::shared_ptr<AB::LocalRepository> _local;
    std::shared_ptr<AB::IBundleRepository> _repository;
    std::shared_ptr<ABP::PackHandler> _handler;
};

TEST_F(SamplePackTest, TheHandlerLoadsThePackAndItAnswersForBothCatalogues) {
    Install(s_Root / "served" / _packFile);
    auto check = _handler->CheckReady();
    Finish(check);
    ASSERT_FALSE(check->exception()) << Message(check->exception());
    EXPECT_EQ(check->result()->packState(), ABP::PackState::Ready);
    // The index told the device folder the bundle's size and hash, and they are the file's.
    const auto expected = _facts->Expected(sample_content::kLocalizationTextsBundle);
    ASSERT_TRUE(expected.has_value());
    const fs::path bundleFile = fs::path(_local->path()) / sample_content::kLocalizationTextsBundle;
    EXPECT_EQ(expected->size, static_cast<std::int64_t>(fs::file_size(bundleFile)));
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
        EXPECT_EQ(Text(text->get_text()), sample_content::CatalogueText(locale));
    }
    EXPECT_FALSE(pack->Contains("Localization/xx.txt"));
    pack->Unload();
}

// Damaged index bundles fail the readiness check with an error; nothing is loaded.
TEST_F(SamplePackTest, DamagedIndexBundlesAreRefused) {
    struct Case {
        const char* file;
        const char* expected; // part of the readiness check's error
    };
    const Case cases[] = {
        {"localization_pack-dotdot-url.ondra3d", "must name a file below the pack's folder"},
        {"localization_pack-truncated", "Couldn't load uncompressed bundle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path damaged = s_Root / sample_content::kDamagedFolder / c.file;
        ASSERT_TRUE(fs::is_regular_file(damaged));
        fs::remove_all(_device);
        Install(damaged);
        auto check = _handler->CheckReady();
        Finish(check);
        ASSERT_TRUE(check->exception()) << "a damaged index bundle passed";
        EXPECT_NE(Message(check->exception()).find(c.expected), std::string::npos)
            << Message(check->exception());
        auto load = _handler->Load();
        Finish(load);
        EXPECT_TRUE(load->exception()) << "loaded a damaged pack";
    }
}

} // namespace
