// The sample's sound configuration read back on the booted engine with the sound manager's
// classes: the resource manager names it, the player's file loads it as a scripted data object
// of the configuration class, and the manager's own reader finds the declared effect map and
// shared pools. A declaration whose field names differ from the class's fails the writing.
#include "SampleContent.h"
#include "SampleSound.h"

#include "Core/Files/FileUtilities.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Persistence/PersistentManager.h"
#include "Player/ResourceManager.h"
#include "SoundManager/ConfigurationAsset.h"
#include "SoundManager/ScriptAudioEngine.h"
#include "SoundManager/SoundManagerConfiguration.h"

#include <filesystem>
#include <unistd.h>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SampleSoundTests",
        [](ferrox::Image& image) { Vorn::SoundManager::RegisterSoundManagerClasses(image); },
        nullptr,
        // The engine's reader of script fields, as the player has it.
        {&ScriptFieldsModule()}};
    return image;
}

namespace {

namespace fs = std::filesystem;
namespace sound = Vorn::SoundManager::Internals;

class SampleSoundTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        s_Root = fs::temp_directory_path() / ("sample-sound-" + std::to_string(getpid()));
        fs::remove_all(s_Root);
        s_Written = sample_content::WriteSampleContent(s_Root.string(), s_Error, {});
        EngineApiTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        EngineApiTest::TearDownTestSuite();
        fs::remove_all(s_Root);
    }
    static inline fs::path s_Root;
    static inline bool s_Written = false;
    static inline std::string s_Error;
};

TEST_F(SampleSoundTest, TheConfigurationLoadsWithItsMapAndPools) {
    ASSERT_TRUE(s_Written) << s_Error;
    const std::string data = (s_Root / "Data").string();
    SetCurrentDirectory(data);
    PersistentManager& persistent = *GetPersistentManager();
    persistent.AddAllowedRoot(data);
    auto* resources = dynamic_cast<ResourceManager*>(
        persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID("mainData", 7)));
    ASSERT_NE(resources, nullptr);
    // The resource manager keys its paths in lower case.
    const ResourceManager::Range range = resources->GetPathRange("conf/soundmanager/config");
    ASSERT_NE(range.first, range.second);
    auto* behaviour =
        dynamic_cast<FerroxBehaviour*>(persistent.ReadObject(range.first->second.instanceID));
    ASSERT_NE(behaviour, nullptr);
    auto* asset = dynamic_cast<sound::SoundManagerConfigurationData*>(
        static_cast<System::Object*>(behaviour->GetInstance()));
    ASSERT_NE(asset, nullptr);

    const auto read = sound::ReadConfiguration(*asset);
    const sample_content::SoundConfigurationDeclaration declared =
        sample_content::SampleSoundConfiguration();
    ASSERT_EQ(read->Map.size(), declared.map.size());
    for (size_t i = 0; i < declared.map.size(); ++i) {
        EXPECT_EQ(read->Map[i].ID, declared.map[i].first);
        EXPECT_EQ(read->Map[i].AssetPath, declared.map[i].second);
    }
    EXPECT_EQ(read->LastSoundEffectConfigurationCreatedInFolder, declared.lastFolder);
    ASSERT_EQ(read->SharedPoolSettings.size(), declared.sharedPools.size());
    for (size_t i = 0; i < declared.sharedPools.size(); ++i) {
        EXPECT_EQ(read->SharedPoolSettings[i].ID, declared.sharedPools[i].first);
        EXPECT_EQ(read->SharedPoolSettings[i].Size, declared.sharedPools[i].second);
    }
    SetCurrentDirectory(std::string());
}

TEST(SampleSoundFields, ADeclarationNamingOtherFieldsFailsTheWriting) {
    struct Case {
        void (*change)(sample_content::SoundFieldNames&);
        const char* named; // in the error; empty: written
    };
    const Case cases[] = {
        {[](sample_content::SoundFieldNames&) {}, ""},
        {[](sample_content::SoundFieldNames& n) { n.configuration[0] = "Maps"; }, "Maps"},
        {[](sample_content::SoundFieldNames& n) { n.configuration.pop_back(); }, "(none)"},
        {[](sample_content::SoundFieldNames& n) {
             n.mapEntry = {"AssetPath", "ID"};
         },
         "IDtoAssetPath"},
        {[](sample_content::SoundFieldNames& n) { n.pool.push_back("Extra"); }, "Extra"},
    };
    for (const Case& c : cases) {
        sample_content::SoundFieldNames names = sample_content::SampleSoundFieldNames();
        c.change(names);
        std::vector<uint8_t> bytes;
        std::string error;
        const bool written = sample_content::SoundConfigurationBytes(
            sample_content::SampleSoundConfiguration(), names, bytes, error);
        EXPECT_EQ(written, std::string(c.named).empty()) << c.named;
        if (!written) {
            EXPECT_NE(error.find(c.named), std::string::npos) << error;
            EXPECT_TRUE(bytes.empty());
        }
    }
}

} // namespace
