// The sample content read back: two runs agree byte for byte, the manifest matches the files,
// the catalogues pass the landed reader and msgfmt, the XML documents pass xmllint and the
// landed readers, and the content map's pack is the served file with its size and hash.
#include "DataFolderBundles.h"
#include "ReadText.h"
#include "SampleAgentsPrefabs.h"
#include "SampleAlliancePrefabs.h"
#include "SampleArt.h"
#include "SampleAudioClips.h"
#include "SampleBastionPrefabs.h"
#include "SampleBossPrefabs.h"
#include "SampleChatPrefabs.h"
#include "SampleCommonDialogPrefabs.h"
#include "SampleCommonScreensPrefabs.h"
#include "SampleContent.h"
#include "SampleCraftPrefabs.h"
#include "SampleFacilitiesPrefabs.h"
#include "SampleFactionSelectionPrefabs.h"
#include "SampleFactionsPrefabs.h"
#include "SampleGearPrefabs.h"
#include "SampleGlobePrefabs.h"
#include "SampleHomePrefabs.h"
#include "SampleLevel.h"
#include "SamplePack.h"
#include "SamplePrefabs.h"
#include "SamplePvePrefabs.h"
#include "SamplePvpPrefabs.h"
#include "SampleReference.h"
#include "SampleShellPrefabs.h"
#include "SampleSoundEffects.h"
#include "SampleStorePrefabs.h"

#include "Camera/CameraModule.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Modules/EngineModule.h"
#include "DLC/AssetsMap.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/TextAsset.h"
#include "Foundation/Logging/RuntimeConfig.h"
#include "Lights/LightsModule.h"
#include "Localization/LocalizationConfig.h"
#include "Localization/PortableObject.h"
#include "Meshes/MeshesModule.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializedFile.h"
#include "Player/BuildSettings.h"
#include "Player/PlayerModule.h"
#include "Player/PlayerSettings.h"
#include "Player/ResourceManager.h"
#include "Scene/Transform.h"
#include "Shaders/ShadersModule.h"
#include "Sprites/SpriteRendererModule.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"
#include "WebStreams/WebStreamHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using sample_content::tests::ReadText;

// The name of the file an object's instance ID maps to ("" when none).
std::string FileOf(int32_t instanceID) {
    PersistentManager& persistent = *GetPersistentManager();
    ObjectIdentifier identifier;
    if (!persistent.GetRemapper().InstanceIDToIdentifier(instanceID, identifier) ||
        identifier.serializedFileIndex == -1)
        return std::string();
    return persistent.PathIndexToPathName(identifier.serializedFileIndex);
}

std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

class SampleContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Root = fs::temp_directory_path() / ("sample-content-" + std::to_string(getpid()));
        fs::remove_all(s_Root);
        std::string error;
        s_FirstWritten = sample_content::WriteSampleContent((s_Root / "a").string(), error);
        s_FirstError = error;
        s_SecondWritten = sample_content::WriteSampleContent((s_Root / "b").string(), error);
    }
    static void TearDownTestSuite() { fs::remove_all(s_Root); }

    void SetUp() override { ASSERT_TRUE(s_FirstWritten) << s_FirstError; }

    static fs::path Out() { return s_Root / "a"; }

    static inline fs::path s_Root;
    static inline bool s_FirstWritten = false;
    static inline bool s_SecondWritten = false;
    static inline std::string s_FirstError;
};

TEST_F(SampleContentTest, TwoRunsGiveTheSameManifest) {
    ASSERT_TRUE(s_SecondWritten);
    const std::string first = ReadText(Out() / "manifest.txt");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, ReadText(s_Root / "b" / "manifest.txt"));
}

TEST_F(SampleContentTest, ManifestListsEveryFileWithItsSizeAndHash) {
    std::istringstream lines(ReadText(Out() / "manifest.txt"));
    std::set<std::string> listed;
    std::string line;
    while (std::getline(lines, line)) {
        const size_t first = line.find('\t'), second = line.rfind('\t');
        ASSERT_NE(first, second) << line;
        const std::string path = line.substr(0, first);
        const uintmax_t size = std::stoull(line.substr(first + 1, second - first - 1));
        const std::string hash = line.substr(second + 1);
        listed.insert(path);
        const fs::path file = Out() / path;
        ASSERT_TRUE(fs::is_regular_file(file)) << path;
        EXPECT_EQ(fs::file_size(file), size) << path;
        const std::string text = ReadText(file);
        EXPECT_EQ(sample_content::Sha256Hex(std::vector<uint8_t>(text.begin(), text.end())), hash)
            << path;
    }
    for (const char* expected :
         {"Data/mainData", "Data/level0", "Data/sharedassets0.assets", "Data/sharedassets1.assets",
          "Data/ondra default resources", "resources/Conf/localization.xml",
          "resources/Conf/logging.xml", "resources/Localization/en.txt",
          "resources/Localization/qps.txt", "served/contentAssetsMap.xml",
          "served/clientAssetsMap.xml", "served/dlc/client/sample-1/assetsMap.xml",
          "served/dlc/content/sample-1/assetsMap.xml", "served/client.conf",
          "Data/Assets/Configs/Resources/client.conf"})
        EXPECT_TRUE(listed.count(expected)) << expected;
    EXPECT_FALSE(listed.count("manifest.txt"));
}

// The player finds every global manager in the main data file instead of making one from code
// (and logging it): the settings, input, build, graphics, quality, time, resources, script and
// navigation managers, and the tag, audio, script mapper, delayed-call, physics and 2D physics
// managers.
TEST_F(SampleContentTest, MainDataHoldsEveryGlobalManager) {
    SerializedFile file;
    ASSERT_TRUE(file.OpenFromPath((Out() / "Data" / "mainData").string(), ResourceImageGroup(),
                                  7168, 2, 0, 0));
    std::set<int> classes;
    for (const ObjectEntry& entry : file.GetObjects())
        classes.insert(entry.classID);
    for (const int classID : {11, 19, 55, 78, 94, 98})
        EXPECT_TRUE(classes.count(classID)) << "class " << classID;
}

// The text resources load the way scripts ask for them: the resource manager of the main data
// file finds each lower-case path, and the text asset holds the file's text.
// They live in level 0's shared assets file, which the main data file names among its
// externals (read as the player reads them: relative to the data folder).
TEST_F(SampleContentTest, TextResourcesResolveThroughTheResourceManager) {
    const std::string data = (Out() / "Data").string();
    const std::string mainData = "mainData";
    ASSERT_TRUE(BootEngine({&PlayerModule(), &FerroxModule()}));
    SetCurrentDirectory(data);
    GetPersistentManager()->AddAllowedRoot(data);
    const std::string map = ReadText(Out() / "served" / "contentAssetsMap.xml");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"contentAssetsMap", sample_content::OfflineContentAssetsMap(map)},
        {"reference", sample_content::ReferenceXmlText()},
        {"local_build_tag", std::string(sample_content::kLocalBuildTag) + "\n"},
        {"profanity.en", sample_content::ProfanityWordsText()},
        {"profanityRules.en", sample_content::ProfanityRulesText()},
        {"Credits", sample_content::kCreditsText},
        {sample_content::kCharacterRegistry, sample_content::CharacterRegistryText()},
        {sample_content::kBackgroundRegistry, sample_content::BackgroundRegistryText()},
        {sample_content::kFactionRegistry, sample_content::FactionRegistryText()},
        {sample_content::kMissionRegistry, sample_content::MissionRegistryText()},
        {"Conf/localization", ReadText(Out() / "resources" / "Conf" / "localization.xml")},
        {"Conf/logging", ReadText(Out() / "resources" / "Conf" / "logging.xml")},
        {"Localization/en", sample_content::CatalogueText("en")},
        {"Localization/qps", sample_content::CatalogueText(sample_content::kPseudoLocale)}};
    auto* resources = dynamic_cast<ResourceManager*>(GetPersistentManager()->ReadObject(
        GetPersistentManager()->InstanceIDFromPathAndLocalID(mainData, 7)));
    ASSERT_NE(resources, nullptr);
    std::vector<sample_content::HomePrefab> screens;
    std::string screensError;
    ASSERT_TRUE(sample_content::SampleHomePrefabs(screens, screensError)) << screensError;
    std::vector<sample_content::ShellPrefab> shellPrefabs;
    std::string shellError;
    ASSERT_TRUE(sample_content::SampleShellPrefabs(shellPrefabs, shellError)) << shellError;
    std::vector<sample_content::FactionSelectionPrefab> factionPrefabs;
    std::string factionError;
    ASSERT_TRUE(sample_content::SampleFactionSelectionPrefabs(factionPrefabs, factionError))
        << factionError;
    std::vector<sample_content::CommonDialogPrefab> dialogPrefabs;
    std::string dialogError;
    ASSERT_TRUE(sample_content::SampleCommonDialogPrefabs(dialogPrefabs, dialogError))
        << dialogError;
    std::vector<sample_content::FactionsPrefab> factionDialogs;
    ASSERT_TRUE(sample_content::SampleFactionsPrefabs(factionDialogs, factionError))
        << factionError;
    std::vector<sample_content::ViewPrefab> globePrefabs;
    ASSERT_TRUE(sample_content::SampleGlobePrefabs(globePrefabs, factionError)) << factionError;
    EXPECT_EQ(resources->m_Container.size(),
              expected.size() + sample_content::SamplePrefabs().size() + 2 + screens.size() +
                  sample_content::SampleSoundEffects().size() +
                  sample_content::SampleAudioClips().size() + shellPrefabs.size() +
                  factionPrefabs.size() + dialogPrefabs.size() + factionDialogs.size() +
                  sample_content::SampleGearPrefabDeclarations().size() +
                  sample_content::SampleFacilitiesPrefabDeclarations().size() +
                  sample_content::SampleCraftPrefabDeclarations().size() +
                  sample_content::SamplePvpPrefabDeclarations().size() +
                  sample_content::SampleStorePrefabDeclarations().size() +
                  sample_content::SampleAgentsPrefabDeclarations().size() +
                  sample_content::SampleCommonScreensPrefabDeclarations().size() +
                  sample_content::SampleChatPrefabDeclarations().size() +
                  sample_content::SampleBossResourcePrefabCount() +
                  sample_content::SampleAlliancePrefabDeclarations().size() +
                  sample_content::SamplePvePrefabDeclarations().size() +
                  sample_content::SampleBastionPrefabDeclarations().size() + globePrefabs.size() +
                  1 + // the shell's confirmation dialog
                  sample_content::SampleArtPictures().size() +
                  1); // + the layout, the sound data, the placeholder
    for (const auto& entry : expected) {
        const ResourceManager::Range range = resources->GetPathRange(entry.first);
        ASSERT_NE(range.first, range.second) << entry.first;
        auto* asset = dynamic_cast<TextAsset*>(
            GetPersistentManager()->ReadObject(range.first->second.instanceID));
        ASSERT_NE(asset, nullptr) << entry.first;
        EXPECT_EQ(asset->GetScript(), entry.second) << entry.first;
        const size_t slash = entry.first.rfind('/');
        EXPECT_EQ(std::string(asset->GetName()),
                  slash == std::string::npos ? entry.first : entry.first.substr(slash + 1));
        EXPECT_EQ(FileOf(asset->GetInstanceID()), "sharedassets0.assets") << entry.first;
    }
    ShutdownEngine();
    SetCurrentDirectory(std::string());
}

// Each prefab loads by its resource path: the root game object, named after the path, with its
// transform and the view behaviour bound to the view's script asset, all in the shared assets
// file.
TEST_F(SampleContentTest, PrefabsResolveThroughTheResourceManager) {
    const std::string data = (Out() / "Data").string();
    ASSERT_TRUE(BootEngine({&PlayerModule(), &FerroxModule()}));
    SetCurrentDirectory(data);
    PersistentManager& persistent = *GetPersistentManager();
    persistent.AddAllowedRoot(data);
    auto* resources = dynamic_cast<ResourceManager*>(
        persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID("mainData", 7)));
    ASSERT_NE(resources, nullptr);
    ASSERT_FALSE(sample_content::SamplePrefabs().empty());
    for (const sample_content::SamplePrefab& prefab : sample_content::SamplePrefabs()) {
        SCOPED_TRACE(prefab.path);
        std::string key = prefab.path;
        std::transform(key.begin(), key.end(), key.begin(), ::tolower);
        const ResourceManager::Range range = resources->GetPathRange(key);
        ASSERT_NE(range.first, range.second);
        auto* go = dynamic_cast<GameObject*>(persistent.ReadObject(range.first->second.instanceID));
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(FileOf(go->GetInstanceID()), "sharedassets0.assets");
        const std::string path = prefab.path;
        EXPECT_EQ(std::string(go->GetName()), path.substr(path.rfind('/') + 1));
        ASSERT_EQ(go->GetComponentCount(), 2);
        EXPECT_EQ(go->GetComponentClassIDAtIndex(0), Transform::kClassID);
        auto* behaviour = dynamic_cast<FerroxBehaviour*>(go->GetComponentAtIndex(1));
        ASSERT_NE(behaviour, nullptr);
        FerroxScript* script = behaviour->GetScript();
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script->GetScriptClassName(), prefab.className);
        EXPECT_EQ(script->GetNamespace(), prefab.nameSpace);
        EXPECT_EQ(script->GetAssemblyName(), "Tarnwick.dll");
    }
    ShutdownEngine();
    SetCurrentDirectory(std::string());
}

// Each generated picture is a texture resource under its asset name, of its size.
TEST_F(SampleContentTest, GeneratedPicturesResolveThroughTheResourceManager) {
    const std::string data = (Out() / "Data").string();
    ASSERT_TRUE(BootEngine({&PlayerModule(), &FerroxModule(), &TexturesModule()}));
    SetCurrentDirectory(data);
    PersistentManager& persistent = *GetPersistentManager();
    persistent.AddAllowedRoot(data);
    auto* resources = dynamic_cast<ResourceManager*>(
        persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID("mainData", 7)));
    ASSERT_NE(resources, nullptr);
    for (const sample_content::ArtPicture& picture : sample_content::SampleArtPictures()) {
        SCOPED_TRACE(picture.name);
        std::string key = picture.name;
        std::transform(key.begin(), key.end(), key.begin(), ::tolower);
        const ResourceManager::Range range = resources->GetPathRange(key);
        ASSERT_NE(range.first, range.second);
        auto* texture =
            dynamic_cast<Texture2D*>(persistent.ReadObject(range.first->second.instanceID));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetDataWidth(), picture.width);
        EXPECT_EQ(texture->GetDataHeight(), picture.height);
    }
    ShutdownEngine();
    SetCurrentDirectory(std::string());
}

// The build settings list the three levels; levels 1 and 2 (files "level0" and "level1") load
// with their objects: the lit scene with the sample's plain game objects, then the level of
// plain game objects.
TEST_F(SampleContentTest, LevelsOneAndTwoAreTheLitSceneAndThePlainLevel) {
    const std::string data = (Out() / "Data").string();
    ASSERT_TRUE(
        BootEngine({&PlayerModule(), &FerroxModule(), &ShadersModule(), &MeshesModule(),
                    &CameraModule(), &LightsModule(), &TexturesModule(), &SpriteRendererModule()}));
    SetCurrentDirectory(data);
    PersistentManager& persistent = *GetPersistentManager();
    persistent.AddAllowedRoot(data);
    auto* build = dynamic_cast<BuildSettings*>(
        persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID("mainData", 3)));
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->levels, std::vector<std::string>(std::begin(sample_content::kSampleLevels),
                                                      std::end(sample_content::kSampleLevels)));
    struct Level {
        int index;
        size_t plainObjects;
        std::set<std::string> named;
    };
    const Level levels[] = {
        {1, 300, {"Main Camera", "Sun", "Ground", "Cube", "Sphere", "SampleSign", "SampleOverlay"}},
        {2, 400, {}},
    };
    for (const Level& level : levels) {
        SCOPED_TRACE(level.index);
        const std::string path = build->GetLevelPath(level.index);
        EXPECT_EQ(path, "level" + std::to_string(level.index - 1));
        std::thread loader([&] {
            persistent.LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, false, nullptr);
        });
        loader.join();
        persistent.IntegrateAllThreadedObjects();
        std::vector<Object*> objects;
        FindObjectsOfClass(ClassID_GameObject, &objects, false);
        const std::string plain = "Level" + std::to_string(level.index) + "Object";
        size_t plainCount = 0;
        std::set<std::string> named;
        for (Object* object : objects) {
            if (FileOf(object->GetInstanceID()) != path)
                continue;
            const std::string name = static_cast<GameObject*>(object)->GetName();
            if (name.rfind(plain, 0) == 0)
                ++plainCount;
            else
                named.insert(name);
        }
        EXPECT_EQ(plainCount, level.plainObjects);
        EXPECT_EQ(named, level.named);
    }
    ShutdownEngine();
    SetCurrentDirectory(std::string());
}

// The written player settings keep the hardware report off.
TEST_F(SampleContentTest, PlayerSettingsSendNoHardwareReport) {
    const std::string data = (Out() / "Data").string();
    const std::string mainData = (Out() / "Data" / "mainData").string();
    ASSERT_TRUE(BootEngine({&PlayerModule(), &FerroxModule()}));
    GetPersistentManager()->AddAllowedRoot(data);
    auto* settings = dynamic_cast<PlayerSettings*>(GetPersistentManager()->ReadObject(
        GetPersistentManager()->InstanceIDFromPathAndLocalID(mainData, 1)));
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->enableHWStatistics);
    ShutdownEngine();
}

// Level 0 carries the start object: the game object "LevelStart" with its transform and the
// behaviour bound to the shell's LevelStart script of the game's assembly, whose script fields
// are the two injections, in the class's field order.
TEST_F(SampleContentTest, LevelZeroCarriesTheLevelStartObject) {
    const std::string data = (Out() / "Data").string();
    const std::string mainData = (Out() / "Data" / "mainData").string();
    {
        SerializedFile file;
        ASSERT_TRUE(file.OpenFromPath(mainData, ResourceImageGroup(), 7168, 2, 0, 0));
        const auto& objects = file.GetObjects();
        const auto behaviour =
            std::find_if(objects.begin(), objects.end(), [](const ObjectEntry& entry) {
                return entry.pathID == sample_content::kLevelStartBehaviourPathID;
            });
        ASSERT_NE(behaviour, objects.end());
        EXPECT_EQ(behaviour->classID, FerroxBehaviour::kClassID);
        const std::string bytes = ReadText(mainData).substr(
            behaviour->byteStart, static_cast<size_t>(behaviour->byteSize));
        // "main.Awake" (10 bytes, two of padding), then "env.Start" (9, three of padding).
        const std::string fields = std::string("\x0a\0\0\0main.Awake\0\0", 16) +
                                   std::string("\x09\0\0\0env.Start\0\0\0", 16);
        ASSERT_GT(bytes.size(), fields.size());
        EXPECT_EQ(bytes.substr(bytes.size() - fields.size()), fields);
    }
    ASSERT_TRUE(BootEngine({&PlayerModule(), &FerroxModule()}));
    GetPersistentManager()->AddAllowedRoot(data);
    auto read = [&mainData](int32_t pathID) {
        return GetPersistentManager()->ReadObject(
            GetPersistentManager()->InstanceIDFromPathAndLocalID(mainData, pathID));
    };
    // Each start object: its game object, then per behaviour the script class and namespace.
    struct Start {
        int32_t gameObject;
        const char* name;
        std::vector<std::pair<const char*, const char*>> scripts;
    };
    const Start starts[] = {
        {sample_content::kLevelStartPathID,
         "LevelStart",
         {{"LevelStart", "Vorn.Tarnwick.UIIoC.Game.Common"}}},
        {sample_content::kEnvLauncherPathID,
         "EnvLauncher",
         {{"QualityManager", "Vorn.Tarnwick.Game.Play"}, {"BuildTag", "Vorn.ClientKit.Common"}}},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        auto* go = dynamic_cast<GameObject*>(read(start.gameObject));
        ASSERT_NE(go, nullptr);
        EXPECT_STREQ(go->GetName(), start.name);
        EXPECT_TRUE(go->IsSelfActive());
        ASSERT_EQ(go->GetComponentCount(), static_cast<int>(start.scripts.size()) + 1);
        EXPECT_EQ(go->GetComponentClassIDAtIndex(0), Transform::kClassID);
        for (size_t i = 0; i < start.scripts.size(); ++i) {
            auto* behaviour =
                dynamic_cast<FerroxBehaviour*>(go->GetComponentAtIndex(static_cast<int>(i) + 1));
            ASSERT_NE(behaviour, nullptr);
            EXPECT_TRUE(behaviour->GetEnabled());
            FerroxScript* script = behaviour->GetScript();
            ASSERT_NE(script, nullptr);
            EXPECT_EQ(script->GetScriptClassName(), start.scripts[i].first);
            EXPECT_EQ(script->GetNamespace(), start.scripts[i].second);
            EXPECT_EQ(script->GetAssemblyName(), "Tarnwick.dll");
        }
    }
    ShutdownEngine();
}

// The declaration must name exactly the class's fields in its order: a field renamed in the
// class (or the sample) fails the writing with the field named.
TEST(SampleLevelStart, FieldsUnlikeTheClassFailTheWriting) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    const std::pair<Fields, const char*> cases[] = {
        {{{"awakeInjection", "a"}, {"startInjection", "b"}}, ""},
        {{{"awakeInjection", "a"}, {"startInjections", "b"}}, "startInjections"},
        {{{"startInjection", "b"}, {"awakeInjection", "a"}}, "awakeInjection"},
        {{{"awakeInjection", "a"}}, "(none)"},
        {{{"awakeInjection", "a"}, {"startInjection", "b"}, {"extra", "c"}}, "extra"},
    };
    for (const auto& [fields, named] : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        const bool written = sample_content::LevelStartFieldBytes(fields, bytes, error);
        EXPECT_EQ(written, *named == 0) << error;
        if (*named != 0) {
            EXPECT_NE(error.find(named), std::string::npos) << error;
            EXPECT_TRUE(bytes.empty());
        } else {
            EXPECT_EQ(bytes.size(), 16u); // two one-character strings, each padded to 8 bytes
        }
    }
}

TEST(SampleContentNames, OnlyPlainRelativeNamesAreWritten) {
    const std::pair<const char*, bool> cases[] = {
        {"served/client.conf", true},
        {"Data/ondra default resources", true},
        {"a", true},
        {"", false},
        {"/etc/passwd", false},
        {"served/", false},
        {"../served", false},
        {"served/../../x", false},
        {"served/./x", false},
        {"served//x", false},
        {"served\\..\\x", false},
        {"served/x\n", false},
        {"..", false},
    };
    for (const auto& [name, plain] : cases)
        EXPECT_EQ(sample_content::IsPlainRelativeName(name), plain) << name;
}

// The served container and the resource hold the same catalogue (read back by the model in
// tarnwick_sample_reference_tests).
TEST_F(SampleContentTest, ReferenceIsServedAsItsContainer) {
    const std::string xml = ReadText(Out() / "resources" / "reference.xml");
    EXPECT_EQ(xml, sample_content::ReferenceXmlText());
    const std::vector<uint8_t> container = sample_content::ReferenceContainer(xml);
    EXPECT_EQ(ReadText(Out() / "served" / "reference.lzh"),
              std::string(container.begin(), container.end()));
    EXPECT_LT(container.size(), xml.size());
}

// Every line of the profanity resources has the two fields the filter reads, and each rule's
// expression and each word with its suffix are valid regular expressions.
TEST_F(SampleContentTest, ProfanityResourcesHaveTwoFieldsPerLine) {
    for (const std::string& text :
         {sample_content::ProfanityWordsText(), sample_content::ProfanityRulesText()}) {
        std::istringstream lines(text);
        std::string line;
        int count = 0;
        while (std::getline(lines, line)) {
            const size_t semicolon = line.find(';');
            ASSERT_NE(semicolon, std::string::npos) << line;
            EXPECT_FALSE(line.substr(0, semicolon).empty()) << line;
            EXPECT_NO_THROW(std::regex(line.substr(0, semicolon))) << line;
            ++count;
        }
        EXPECT_GT(count, 0);
    }
}

TEST_F(SampleContentTest, Sha256MatchesKnownDigests) {
    EXPECT_EQ(sample_content::Sha256Hex({}),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sample_content::Sha256Hex({'a', 'b', 'c'}),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(SampleContentTest, CataloguesHoldEveryKeyInBothLocalesWithTheirPlaceholders) {
    const std::regex placeholder(R"(\{[0-9]+\})");
    std::map<std::string, std::map<std::string, std::string>> byLocale;
    for (const std::string& locale :
         {std::string("en"), std::string(sample_content::kPseudoLocale)}) {
        const fs::path file = Out() / "resources" / "Localization" / (locale + ".txt");
        EXPECT_EQ(ReadText(file), sample_content::CatalogueText(locale));
        for (const Vorn::Localization::Entry& entry :
             Vorn::Localization::Parser::Parse(ReadText(file))) {
            ASSERT_TRUE(entry.Id && entry.String);
            EXPECT_FALSE(entry.String->empty()) << *entry.Id;
            byLocale[locale][entry.Context.value_or("") + "\x04" + *entry.Id] = *entry.String;
        }
        // msgfmt's notes on header fields the catalogue writer leaves out are shown on failure.
        const fs::path notes = s_Root / (locale + ".msgfmt.txt");
        const std::string check =
            "msgfmt --check -o /dev/null " + Quote(file) + " 2>" + Quote(notes);
        EXPECT_EQ(std::system(check.c_str()), 0) << check << "\n" << ReadText(notes);
    }
    const auto& english = byLocale["en"];
    const auto& pseudo = byLocale[sample_content::kPseudoLocale];
    ASSERT_EQ(english.size(), sample_content::SampleCatalogueKeys().size());
    for (const sample_content::CatalogueKey& key : sample_content::SampleCatalogueKeys()) {
        const std::string full = key.context + "\x04" + key.id;
        ASSERT_TRUE(english.count(full) && pseudo.count(full)) << key.id;
        EXPECT_EQ(english.at(full), key.english);
        const std::string& text = pseudo.at(full);
        EXPECT_EQ(text.front(), '[') << key.id;
        EXPECT_EQ(text.back(), ']') << key.id;
        auto placeholders = [&placeholder](const std::string& s) {
            std::multiset<std::string> found;
            for (std::sregex_iterator it(s.begin(), s.end(), placeholder), end; it != end; ++it)
                found.insert(it->str());
            return found;
        };
        EXPECT_EQ(placeholders(text), placeholders(key.english)) << key.id;
    }
}

TEST_F(SampleContentTest, XmlDocumentsPassXmllint) {
    for (const fs::path& file : {Out() / "served" / "contentAssetsMap.xml",
                                 Out() / "resources" / "Conf" / "localization.xml",
                                 Out() / "resources" / "Conf" / "logging.xml"}) {
        const std::string check = "xmllint --noout " + Quote(file);
        EXPECT_EQ(std::system(check.c_str()), 0) << check;
    }
}

// The other XML the tool writes: the client map and the maps where the online start fetches
// them, the entity catalogue's document, the built-in content map, and each pack's index
// document as its index bundle carries it.
TEST_F(SampleContentTest, TheOtherXmlDocumentsPassXmllint) {
    std::vector<fs::path> files = {
        Out() / "served" / "clientAssetsMap.xml", Out() / "resources" / "reference.xml",
        Out() / "served" / sample_content::kClientDlcPath / sample_content::kDlcAssetsMapName,
        Out() / "served" / sample_content::kContentDlcPath / sample_content::kDlcAssetsMapName};
    const std::string content = ReadText(Out() / "served" / "contentAssetsMap.xml");
    files.push_back(s_Root / "builtin-contentAssetsMap.xml");
    std::ofstream(files.back()) << sample_content::OfflineContentAssetsMap(content);
    Vorn::ClientKit::DLC::AssetsMap map(content);
    for (const char* pack :
         {sample_content::kLocalizationPackName, sample_content::kSamplePackName}) {
        const std::string bundle =
            ReadText(Out() / "served" /
                     sample_content::PackFileName(pack, map.ResolvePackHash(pack).value_or("")));
        const size_t document = bundle.find("<Index ");
        const size_t end = bundle.find("</Index>", document);
        ASSERT_NE(end, std::string::npos) << pack;
        files.push_back(s_Root / (std::string(pack) + "-index.xml"));
        std::ofstream(files.back()) << bundle.substr(document, end + 8 - document);
    }
    for (const fs::path& file : files) {
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        const std::string check = "xmllint --noout " + Quote(file);
        EXPECT_EQ(std::system(check.c_str()), 0) << check;
    }
}

// Every text key the entity catalogue names is a catalogue key in context "Reference".
TEST_F(SampleContentTest, EntityTextKeysAreInTheCataloguesInTheirContext) {
    const std::string xml = ReadText(Out() / "resources" / "reference.xml");
    const std::regex key("IDS_[A-Z0-9_]+");
    int keys = 0;
    for (std::sregex_iterator it(xml.begin(), xml.end(), key), end; it != end; ++it, ++keys)
        EXPECT_TRUE(std::any_of(sample_content::SampleCatalogueKeys().begin(),
                                sample_content::SampleCatalogueKeys().end(),
                                [&it](const sample_content::CatalogueKey& declared) {
                                    return declared.id == it->str() &&
                                           declared.context == sample_content::kReferenceContext;
                                }))
            << it->str();
    EXPECT_GT(keys, 0);
    const std::string english = ReadText(Out() / "resources" / "Localization" / "en.txt");
    EXPECT_NE(english.find("msgctxt \"Reference\"\nmsgid \"IDS_EFFECT_0\"\nmsgstr \"Focus\""),
              std::string::npos);
    EXPECT_NE(
        english.find("msgctxt \"Reference\"\nmsgid \"IDS_INFILTRATOR_1\"\nmsgstr \"Infiltrator\""),
        std::string::npos);
    // Every record's key has a name of its own: no entry is marked as its key's words.
    EXPECT_EQ(english.find(std::string("#. ") + sample_content::kKeyWordsComment),
              std::string::npos);
    EXPECT_TRUE(
        sample_content::IsKeyWordsText({sample_content::kReferenceContext,
                                        "IDS_NOT_NAMED_BY_THE_SAMPLE", "Not named by the sample"}));
    EXPECT_FALSE(sample_content::IsKeyWordsText({"", "IDS_NOT_NAMED_BY_THE_SAMPLE", "x"}));
}

// The factions screen names the shown faction, and the handler's line the handler's faction;
// a boss's rewards, a box's items and the shop name their gear; home's duels tile and the duels
// screens name the player's influence rank: every faction, gear and influence rank record names
// itself by a key of its own whose English text is a name (not empty, not its key's words), the
// generated ones' among them.
TEST_F(SampleContentTest, EveryFactionGearAndInfluenceRankHasANameOfItsOwn) {
    const std::string xml = ReadText(Out() / "resources" / "reference.xml");
    const std::string english = ReadText(Out() / "resources" / "Localization" / "en.txt");
    const std::regex nameKey(" nameId=\"(IDS_[A-Z0-9_]+)\"");
    const struct {
        const char* refClass;
        std::vector<std::pair<const char*, const char*>> named;
        size_t records; // at least, the generated ones among them
    } cases[] = {
        {"FactionRef",
         {{"IDS_FACTION_LOVE", "Love"},
          {"IDS_FACTION_RAVEN", "Raven"},
          {"IDS_FACTION_MERIDIAN", "Meridian"}},
         5},
        {"GearRef",
         {{"IDS_GEAR_SCOPE", "Night scope"},
          {"IDS_GEAR_NAME_LOCK_PICK", "Lock pick"},
          {"IDS_GEAR_NAME_SIGNAL_JAMMER", "Signal jammer"}},
         5},
        {"InfluenceRankRef",
         {{"IDS_INFLUENCE_RANK_1", "Informant"},
          {"IDS_INFLUENCE_RANK_2", "Operative"},
          {"IDS_INFLUENCE_RANK_3", "Spymaster"}},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refClass);
        const std::regex record(std::string("refClass=\"") + c.refClass + "\"[^>]*?/>");
        std::set<std::string> keys, names;
        for (std::sregex_iterator it(xml.begin(), xml.end(), record), end; it != end; ++it) {
            const std::string text = it->str();
            SCOPED_TRACE(text.substr(0, 60));
            std::smatch named;
            ASSERT_TRUE(std::regex_search(text, named, nameKey));
            EXPECT_TRUE(keys.insert(named[1]).second) << "named twice: " << named[1];
            const std::string entry =
                "msgctxt \"Reference\"\nmsgid \"" + named[1].str() + "\"\nmsgstr \"";
            const size_t at = english.find(entry);
            ASSERT_NE(at, std::string::npos) << named[1];
            const size_t from = at + entry.size();
            const std::string name = english.substr(from, english.find('"', from) - from);
            EXPECT_FALSE(name.empty()) << named[1];
            EXPECT_TRUE(names.insert(name).second) << "a name twice: " << name;
        }
        EXPECT_GE(keys.size(), c.records) << "the generated records among them";
        for (const auto& [key, name] : c.named)
            EXPECT_NE(english.find(std::string("msgid \"") + key + "\"\nmsgstr \"" + name + "\""),
                      std::string::npos)
                << key;
    }
}

// The dossier, the cards and the choices list show an agent by the entity's own name: every agent
// record names itself by a key of its own whose English text is a name (not empty, not its key's
// words), the new player's first agent ("newgame_AGNT" starts with it) among them. The agents
// list orders agents alike by name: the names sort as the ids do, so the first agent stays first.
TEST_F(SampleContentTest, EveryAgentHasANameOfItsOwn) {
    const std::string xml = ReadText(Out() / "resources" / "reference.xml");
    const std::string english = ReadText(Out() / "resources" / "Localization" / "en.txt");
    const std::regex agent("refClass=\"AgentRef\" id=\"([a-z0-9_]+)\"[^>]*?/>");
    const std::regex nameKey(" nameId=\"(IDS_[A-Z0-9_]+)\"");
    std::map<std::string, std::string> nameOf;
    std::set<std::string> keys;
    for (std::sregex_iterator it(xml.begin(), xml.end(), agent), end; it != end; ++it) {
        const std::string record = it->str();
        SCOPED_TRACE(record.substr(0, 60));
        std::smatch named;
        ASSERT_TRUE(std::regex_search(record, named, nameKey));
        EXPECT_TRUE(keys.insert(named[1]).second) << "named twice: " << named[1];
        const std::string entry =
            "msgctxt \"Reference\"\nmsgid \"" + named[1].str() + "\"\nmsgstr \"";
        const size_t at = english.find(entry);
        ASSERT_NE(at, std::string::npos) << named[1];
        const size_t from = at + entry.size();
        const std::string text = english.substr(from, english.find('"', from) - from);
        EXPECT_FALSE(text.empty()) << named[1];
        EXPECT_FALSE(sample_content::IsKeyWordsText(
            {sample_content::kReferenceContext, named[1].str(), text}))
            << named[1] << ": " << text;
        nameOf[(*it)[1]] = text;
    }
    std::set<std::string> names;
    for (const auto& [id, name] : nameOf)
        EXPECT_TRUE(names.insert(name).second) << "a name twice: " << name;
    std::smatch start;
    ASSERT_TRUE(std::regex_search(xml, start, std::regex(R"re(newgame_AGNT="([a-z0-9_]+))re")));
    const struct {
        const char* id;
        const char* name;
    } expected[] = {{"agent_0", "Ghost"}, {"agent_1", "Lynx"}, {"agent_2", "Viper"}};
    EXPECT_EQ(start[1].str(), expected[0].id);
    for (const auto& e : expected)
        EXPECT_EQ(nameOf[e.id], e.name) << e.id;
    // By id order (the map's), each name after the last.
    std::string last;
    for (const auto& [id, name] : nameOf) {
        EXPECT_LT(last, name) << id;
        last = name;
    }
}

// Python's json reads the document; every section is there in class order, every switch is
// written (a missing one would count as ON) and only placeholder hosts appear.
TEST_F(SampleContentTest, ClientConfHasEverySectionAndSwitch) {
    const fs::path offline = Out() / "Data" / "Assets" / "Configs" / "Resources" / "client.conf";
    EXPECT_EQ(ReadText(offline), ReadText(Out() / "served" / "client.conf"));
    const fs::path script = s_Root / "check_client_conf.py";
    std::ofstream(script) << R"(import json, re, sys
doc = json.load(open(sys.argv[1]), object_pairs_hook=lambda pairs: dict(pairs))
sections = ["Status", "Network", "Analytics", "Kontagent", "Playhaven", "Nanigans", "Helpshift",
            "FlurryAds", "AdColony", "MoPub", "Adx", "VornAdjust"]
assert list(doc) == sections, list(doc)
assert doc["Status"]["Maintenance"] == "OFF"
assert doc["Network"]["BackgroundDLC"] == "OFF"
for name in sections[2:]:
    assert doc[name]["Switch"] == "OFF", name
assert doc["MoPub"]["MoPubAvailableForNonSpendersOnly"] == "OFF"
assert doc["VornAdjust"]["VornAdjustIsSandboxSwitch"] == "ON"
assert len([k for k in doc["MoPub"] if k.startswith("MoPubTest")]) == 12
text = open(sys.argv[1]).read()
for host in re.findall(r'https?://([^/:"]+)', text):
    assert host == "127.0.0.1" or host.endswith(".invalid"), host
)";
    // Every key the document names is in the catalogues.
    const std::string text = ReadText(offline);
    const std::regex key("IDS_[A-Z0-9_]+");
    int keys = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it, ++keys)
        EXPECT_TRUE(std::any_of(sample_content::SampleCatalogueKeys().begin(),
                                sample_content::SampleCatalogueKeys().end(),
                                [&it](const sample_content::CatalogueKey& declared) {
                                    return declared.id == it->str();
                                }))
            << it->str();
    EXPECT_GT(keys, 0);
    const std::string check = "python3 " + Quote(script) + " " + Quote(offline);
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

// No file the tool writes, text or binary, names a real host: every address in any of them is
// on 127.0.0.1 or under ".invalid". Two kinds of text look like addresses and are none: an XML
// namespace name (xmlns="http://www.w3.org/..."), and the built-in resource file's font, whose
// name table gives its makers' site (the file carries the system's font as the package ships
// it; nothing reads the text as an address).
TEST_F(SampleContentTest, NoWrittenFileNamesARealHost) {
    const auto hostCharacter = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    };
    const auto attributeCharacter = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '_' || c == '-';
    };
    // Whether the address starting at `scheme` is the value of an xmlns attribute.
    const auto namespaceName = [&attributeCharacter](const std::string& bytes, size_t scheme) {
        if (scheme < 2 || bytes[scheme - 1] != '"' || bytes[scheme - 2] != '=')
            return false;
        size_t name = scheme - 2;
        while (name > 0 && attributeCharacter(bytes[name - 1]))
            --name;
        const std::string attribute = bytes.substr(name, scheme - 2 - name);
        return attribute == "xmlns" || attribute.rfind("xmlns:", 0) == 0;
    };
    const std::string suffix = ".invalid";
    int addresses = 0, namespaces = 0;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(Out())) {
        const std::string name = fs::relative(file.path(), Out()).generic_string();
        if (!file.is_regular_file() || name == "Data/ondra default resources")
            continue;
        const std::string bytes = ReadText(file.path());
        for (size_t at = bytes.find("://"); at != std::string::npos;
             at = bytes.find("://", at + 3)) {
            size_t scheme = std::string::npos;
            if (at >= 5 && bytes.compare(at - 5, 5, "https") == 0)
                scheme = at - 5;
            else if (at >= 4 && bytes.compare(at - 4, 4, "http") == 0)
                scheme = at - 4;
            if (scheme == std::string::npos)
                continue;
            if (namespaceName(bytes, scheme)) {
                ++namespaces;
                continue;
            }
            size_t end = at + 3;
            while (end < bytes.size() && hostCharacter(bytes[end]))
                ++end;
            const std::string host = bytes.substr(at + 3, end - at - 3);
            ++addresses;
            EXPECT_TRUE(host == "127.0.0.1" ||
                        (host.size() > suffix.size() &&
                         host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0))
                << name << ": " << host;
        }
    }
    // client.conf's addresses, in both copies, and at least one namespace name.
    EXPECT_GE(addresses, 6);
    EXPECT_GT(namespaces, 0);
}

TEST_F(SampleContentTest, LoggingConfigReadsBackAsDeclared) {
    Vorn::Diagnostics::RuntimeConfig config;
    config.SetDebugLogHandlerEnabled(false);
    config.SetFileHandlerEnabled(true);
    config.SetCaptureOndraLog(true);
    config.Load(ReadText(Out() / "resources" / "Conf" / "logging.xml"));
    EXPECT_TRUE(config.GetDebugLogHandlerEnabled());
    EXPECT_FALSE(config.GetFileHandlerEnabled());
    EXPECT_FALSE(config.GetCaptureOndraLog());
    EXPECT_EQ(config.GetDisabled(), 0);
    EXPECT_EQ(config.LoggerCount(), 0);
}

TEST_F(SampleContentTest, LocalizationConfigReadsPackThenBuiltIn) {
    using Vorn::Localization::Config::PoLocation;
    using Vorn::Localization::Config::ResourceSource;
    Vorn::Localization::Config::RuntimeConfig config;
    config.Load(ReadText(Out() / "resources" / "Conf" / "localization.xml"));
    const std::vector<PoLocation> expected = {
        PoLocation{ResourceSource::AssetBundles, sample_content::kLocalizationFolder},
        PoLocation{ResourceSource::Resources, sample_content::kLocalizationFolder}};
    EXPECT_EQ(config.Locations, expected);
}

// Offline, the start-up's download sets resolve to no pack (nothing to download), and the
// content map's own declarations still resolve as online.
TEST_F(SampleContentTest, TheBuiltInContentMapDeclaresTheStartupSetsEmpty) {
    using Vorn::ClientKit::DLC::AssetType;
    const std::string content = ReadText(Out() / "served" / "contentAssetsMap.xml");
    Vorn::ClientKit::DLC::AssetsMap offline(sample_content::OfflineContentAssetsMap(content));
    for (const char* set : {sample_content::kGateSet, sample_content::kBackgroundSet})
        EXPECT_TRUE(offline.ResolvePacks(AssetType::Set, set, std::nullopt).empty()) << set;
    EXPECT_EQ(offline.ResolvePacks(AssetType::Text, "en", std::nullopt),
              (std::vector<std::string>{sample_content::kLocalizationPackName}));
}

// The pictures the records name (the factions' big icons, the bank offers', the duels'
// executions', the alliances' banners', the status updates' step cards and the bastion's
// structures' icons with their map frames),
// the gear screens' "Gear/" of a gear without an icon, the war plate's, the missions' location, the
// step cards' choice and the default alliance banner are declared offline and online out of any
// pack (nothing to download), and each is a generated picture.
TEST_F(SampleContentTest, EveryPictureTheRecordsNameIsDeclaredAndAResource) {
    using Vorn::ClientKit::DLC::AssetType;
    std::vector<std::string> named = {"Gear/",         "ui_LP_aw_no_war", "ui_LP_aw_war",
                                      "opulent_hotel", "su_choice",       "ui_alliance_logo_0001"};
    const std::string records = sample_content::ReferenceXmlText();
    const std::regex pictures(
        R"re((bigIcon|refClass="(IAPRef|PvpExecutionRef|StructureRef|AllianceBannerRef|StatusUpdateRef)"[^>]* icon)="([^"]+)")re");
    for (auto it = std::sregex_iterator(records.begin(), records.end(), pictures);
         it != std::sregex_iterator(); ++it) {
        named.push_back((*it)[3]);
        if ((*it)[2] == "StructureRef")
            named.push_back((*it)[3].str() + "_frame");
        // The alliance screens look for a banner in the banners' folder.
        if ((*it)[2] == "AllianceBannerRef")
            named.push_back("Banners/" + (*it)[3].str());
    }
    ASSERT_GE(named.size(), 21u);
    // The founding screen pages through the banners (each of its own picture), the default
    // banner among them.
    std::set<std::string> banners;
    const std::regex banner(R"re(refClass="AllianceBannerRef"[^>]* icon="([^"]+)")re");
    for (auto it = std::sregex_iterator(records.begin(), records.end(), banner);
         it != std::sregex_iterator(); ++it)
        banners.insert((*it)[1]);
    EXPECT_GE(banners.size(), 4u);
    EXPECT_EQ(banners.count("ui_alliance_logo_0001"), 1u);
    // Each banner is a picture of its own, the same under its icon and in the folder.
    std::set<std::vector<uint8_t>> looks;
    for (const std::string& icon : banners) {
        const auto& all = sample_content::SampleArtPictures();
        const auto find = [&](const std::string& name) {
            return std::find_if(all.begin(), all.end(),
                                [&](const auto& p) { return p.name == name; });
        };
        ASSERT_NE(find(icon), all.end()) << icon;
        ASSERT_NE(find("Banners/" + icon), all.end()) << icon;
        EXPECT_EQ(find(icon)->pixels, find("Banners/" + icon)->pixels) << icon;
        looks.insert(find(icon)->pixels);
    }
    EXPECT_EQ(looks.size(), banners.size());
    const std::string content = ReadText(Out() / "served" / "contentAssetsMap.xml");
    Vorn::ClientKit::DLC::AssetsMap online(content);
    Vorn::ClientKit::DLC::AssetsMap offline(sample_content::OfflineContentAssetsMap(content));
    for (const std::string& name : named) {
        for (auto* map : {&online, &offline}) {
            // An undeclared name raises; a declared one out of any pack needs no pack.
            std::vector<std::string> packs = {"unresolved"};
            EXPECT_NO_THROW(packs = map->ResolvePacks(AssetType::Texture, name, std::nullopt))
                << name;
            EXPECT_TRUE(packs.empty()) << name;
        }
        const auto& all = sample_content::SampleArtPictures();
        const auto picture =
            std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.name == name; });
        ASSERT_NE(picture, all.end()) << name;
        EXPECT_EQ(picture->pixels.size(), size_t(picture->width) * size_t(picture->height) * 4);
    }
}

// Every agent record names a portrait the characters' registry lists in the crops the screens
// ask for (the main bar's "head", the rows' "list_item", the whole "full"), a generated picture
// declared offline by the icon's name (a picker's row shows it as a plain texture); the registry
// itself is declared offline out of any pack.
TEST_F(SampleContentTest, EveryAgentIconIsInTheCharacterRegistryAndItsPictureIsGenerated) {
    using Vorn::ClientKit::DLC::AssetType;
    Vorn::ClientKit::DLC::AssetsMap offline(sample_content::OfflineContentAssetsMap(
        ReadText(Out() / "served" / "contentAssetsMap.xml")));
    const std::string records = sample_content::ReferenceXmlText();
    const std::string registry = sample_content::CharacterRegistryText();
    const std::regex agents(R"re(refClass="AgentRef"[^>]* icon="([^"]+)")re");
    const auto& all = sample_content::SampleArtPictures();
    int count = 0;
    for (auto it = std::sregex_iterator(records.begin(), records.end(), agents);
         it != std::sregex_iterator(); ++it, ++count) {
        const std::string icon = (*it)[1];
        const std::string& picture = icon;
        for (const char* type : {"head", "list_item", "full"})
            EXPECT_NE(registry.find("{\"id\":\"" + icon + "\",\"type\":\"" + type +
                                    "\",\"filename\":\"" + picture + "\""),
                      std::string::npos)
                << icon << " " << type;
        EXPECT_NE(
            std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.name == picture; }),
            all.end())
            << picture;
        EXPECT_NO_THROW(offline.ResolvePacks(AssetType::Texture, picture, std::nullopt)) << icon;
    }
    EXPECT_EQ(count, 3);
    EXPECT_NO_THROW(
        offline.ResolvePacks(AssetType::Text, sample_content::kCharacterRegistry, std::nullopt));
}

// Every item record with an icon (the bundle's field radio, the laboratory's assemblies) names a
// picture the characters'
// registry lists whole, at the picture's own proportions (5 to 4 across, the item tiles' picture
// spot), in the crop the item tiles ask for ("list_item"): a generated picture declared offline
// by its name.
TEST_F(SampleContentTest, EveryItemIconIsInTheCharacterRegistryWholeAndItsPictureIsGenerated) {
    using Vorn::ClientKit::DLC::AssetType;
    Vorn::ClientKit::DLC::AssetsMap offline(sample_content::OfflineContentAssetsMap(
        ReadText(Out() / "served" / "contentAssetsMap.xml")));
    const std::string records = sample_content::ReferenceXmlText();
    const std::string registry = sample_content::CharacterRegistryText();
    const std::regex items(R"re(refClass="ItemRef"[^>]* icon="([^"]+)")re");
    const auto& all = sample_content::SampleArtPictures();
    std::set<std::string> icons;
    for (auto it = std::sregex_iterator(records.begin(), records.end(), items);
         it != std::sregex_iterator(); ++it) {
        const std::string icon = (*it)[1];
        icons.insert(icon);
        EXPECT_NE(registry.find("{\"id\":\"" + icon + "\",\"type\":\"list_item\",\"filename\":\"" +
                                icon +
                                "\",\"left\":0,\"top\":0,\"width\":100,\"height\":100,"
                                "\"uncroppedAspect\":1.25}"),
                  std::string::npos)
            << icon;
        const auto picture =
            std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.name == icon; });
        ASSERT_NE(picture, all.end()) << icon;
        EXPECT_EQ(picture->width * 4, picture->height * 5) << icon;
        EXPECT_NO_THROW(offline.ResolvePacks(AssetType::Texture, icon, std::nullopt)) << icon;
    }
    EXPECT_EQ(icons, std::set<std::string>(std::begin(sample_content::kItemIcons),
                                           std::end(sample_content::kItemIcons)));
}

// The laboratory lists every assembly by its result's name and picture: every craftable record
// names itself by a key of its own whose English text is a name, and its icon is a generated
// picture of its own.
TEST_F(SampleContentTest, EveryLaboratoryAssemblyHasANameAndAPictureOfItsOwn) {
    const std::string xml = ReadText(Out() / "resources" / "reference.xml");
    const std::string english = ReadText(Out() / "resources" / "Localization" / "en.txt");
    const std::regex craftable(R"re(<r refClass="[A-Za-z]+Ref"[^>]* isCraftable="true"[^>]*/>)re");
    const std::regex nameKey(" nameId=\"(IDS_[A-Z0-9_]+)\"");
    const std::regex iconName(" icon=\"([^\"]+)\"");
    const auto& pictures = sample_content::SampleArtPictures();
    std::set<std::string> names, icons;
    size_t assemblies = 0;
    for (std::sregex_iterator it(xml.begin(), xml.end(), craftable), end; it != end; ++it) {
        const std::string record = it->str();
        SCOPED_TRACE(record.substr(0, 60));
        ++assemblies;
        std::smatch named, icon;
        ASSERT_TRUE(std::regex_search(record, named, nameKey));
        const std::string entry =
            "msgctxt \"Reference\"\nmsgid \"" + named[1].str() + "\"\nmsgstr \"";
        const size_t at = english.find(entry);
        ASSERT_NE(at, std::string::npos) << named[1];
        const size_t from = at + entry.size();
        const std::string text = english.substr(from, english.find('"', from) - from);
        EXPECT_FALSE(sample_content::IsKeyWordsText(
            {sample_content::kReferenceContext, named[1].str(), text}))
            << named[1] << ": " << text;
        EXPECT_TRUE(names.insert(text).second) << "a name twice: " << text;
        ASSERT_TRUE(std::regex_search(record, icon, iconName));
        EXPECT_TRUE(icons.insert(icon[1]).second) << "a picture twice: " << icon[1];
        EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(), [&](const auto& p) {
            return p.name == icon[1].str();
        })) << icon[1];
    }
    // The generated items and the night scope.
    EXPECT_GE(assemblies, 4u);
    EXPECT_TRUE(names.count("Invisible ink") && names.count("Dead-drop spike"));
}

TEST_F(SampleContentTest, ContentMapDeclaresTheServedPackWithItsSizeAndHash) {
    using Vorn::ClientKit::DLC::AssetType;
    Vorn::ClientKit::DLC::AssetsMap map(ReadText(Out() / "served" / "contentAssetsMap.xml"));
    const std::string pack = sample_content::kLocalizationPackName;
    const std::optional<std::string> hash = map.ResolvePackHash(pack);
    ASSERT_TRUE(hash.has_value());
    const fs::path served = Out() / "served" / sample_content::PackFileName(pack, *hash);
    ASSERT_TRUE(fs::is_regular_file(served));
    const std::string bytes = ReadText(served);
    const std::string bundle =
        ReadText(Out() / "served" / sample_content::kLocalizationTextsBundle);
    ASSERT_FALSE(bundle.empty());
    // The size is the pack's files together: the index bundle and the catalogues' bundle.
    EXPECT_EQ(map.GetPackSize(pack + "_" + *hash),
              static_cast<int64_t>(bytes.size() + bundle.size()));
    // The hash is the index document's, which carries the bundle's hash and size.
    const std::string bundleHash =
        sample_content::Sha256Hex(std::vector<uint8_t>(bundle.begin(), bundle.end()));
    const size_t document = bytes.find("<Index ");
    ASSERT_NE(document, std::string::npos);
    const size_t end = bytes.find("</Index>", document);
    ASSERT_NE(end, std::string::npos);
    const std::string index = bytes.substr(document, end + 8 - document);
    EXPECT_EQ(*hash, sample_content::Sha256Hex(std::vector<uint8_t>(index.begin(), index.end())));
    EXPECT_NE(index.find("ContentHash=\"" + bundleHash + "\""), std::string::npos) << index;
    EXPECT_NE(index.find("Size=\"" + std::to_string(bundle.size()) + "\""), std::string::npos)
        << index;
    for (const std::string& locale :
         {std::string("en"), std::string(sample_content::kPseudoLocale)}) {
        EXPECT_EQ(map.ResolvePacks(AssetType::Text, locale, std::nullopt),
                  std::vector<std::string>{pack})
            << locale;
        EXPECT_EQ(map.ResolveAssetPath(locale),
                  std::optional<std::string>(std::string(sample_content::kLocalizationFolder) +
                                             "/" + locale + ".txt"))
            << locale;
    }
    // Both are whole stored streams; the catalogues' bundle holds both catalogues.
    for (const std::string* file : {&bytes, &bundle}) {
        WebStreamHeader header;
        const auto* begin = reinterpret_cast<const uint8_t*>(file->data());
        ASSERT_EQ(ParseWebStreamHeader(header, begin, begin + file->size()),
                  kWebStreamHeaderComplete);
        EXPECT_FALSE(header.compressed);
        EXPECT_EQ(header.completeFileSize, file->size());
    }
    for (const std::string& locale :
         {std::string("en"), std::string(sample_content::kPseudoLocale)})
        EXPECT_NE(bundle.find(sample_content::CatalogueText(locale)), std::string::npos) << locale;
}

// For each pack the content map declares: its size is the bytes of its served files, its hash
// the SHA-256 of its index document, and the index gives each bundle the served file's
// SHA-256, size and a plain URL.
TEST_F(SampleContentTest, EveryPacksSizeAndHashAreItsServedFiles) {
    Vorn::ClientKit::DLC::AssetsMap map(ReadText(Out() / "served" / "contentAssetsMap.xml"));
    struct Case {
        const char* pack;
        std::vector<std::string> bundles;
    };
    const Case cases[] = {
        {sample_content::kLocalizationPackName, {sample_content::kLocalizationTextsBundle}},
        {sample_content::kSamplePackName,
         {sample_content::kSampleTexturesBundle, sample_content::kSampleTextsBundle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        const std::optional<std::string> hash = map.ResolvePackHash(c.pack);
        ASSERT_TRUE(hash.has_value());
        const std::string index =
            ReadText(Out() / "served" / sample_content::PackFileName(c.pack, *hash));
        ASSERT_FALSE(index.empty());
        int64_t size = static_cast<int64_t>(index.size());
        const size_t document = index.find("<Index ");
        const size_t end = index.find("</Index>", document);
        ASSERT_NE(end, std::string::npos);
        const std::string text = index.substr(document, end + 8 - document);
        EXPECT_EQ(*hash, sample_content::Sha256Hex(std::vector<uint8_t>(text.begin(), text.end())));
        for (const std::string& bundle : c.bundles) {
            SCOPED_TRACE(bundle);
            ASSERT_TRUE(sample_content::IsPlainRelativeName(bundle));
            const std::string bytes = ReadText(Out() / "served" / bundle);
            ASSERT_FALSE(bytes.empty());
            size += static_cast<int64_t>(bytes.size());
            const std::string digest =
                sample_content::Sha256Hex(std::vector<uint8_t>(bytes.begin(), bytes.end()));
            EXPECT_NE(text.find("ContentHash=\"" + digest + "\""), std::string::npos) << text;
            EXPECT_NE(text.find("Size=\"" + std::to_string(bytes.size()) + "\""), std::string::npos)
                << text;
            EXPECT_NE(text.find("<URL>" + bundle + "</URL>"), std::string::npos) << text;
        }
        EXPECT_EQ(map.GetPackSize(std::string(c.pack) + "_" + *hash), size);
        // Every URL and asset name the index holds is a plain relative name.
        const std::regex named("<URL>([^<]*)</URL>|<Asset Filename=\"([^\"]*)\"");
        int names = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), named), stop; it != stop;
             ++it, ++names) {
            const std::string name = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            EXPECT_TRUE(sample_content::IsPlainRelativeName(name)) << name;
        }
        EXPECT_GT(names, static_cast<int>(c.bundles.size()));
    }
}

// Every asset the map gives the sample pack resolves to that pack and a path, and the pack's
// index lists that path (so the pack's bundles hold it).
TEST_F(SampleContentTest, SamplePackAssetsInTheMapAreInThePacksIndex) {
    using Vorn::ClientKit::DLC::AssetType;
    Vorn::ClientKit::DLC::AssetsMap map(ReadText(Out() / "served" / "contentAssetsMap.xml"));
    const std::string pack = sample_content::kSamplePackName;
    const std::optional<std::string> hash = map.ResolvePackHash(pack);
    ASSERT_TRUE(hash.has_value());
    const std::string index =
        ReadText(Out() / "served" / sample_content::PackFileName(pack, *hash));
    const std::string folder = std::string(sample_content::kSampleFolder) + "/";
    const std::string sprite = sample_content::kSampleSpriteSuffix;
    const std::tuple<AssetType, std::string, std::string> assets[] = {
        {AssetType::Texture, "dot_on", folder + "dot_on.png"},
        {AssetType::Texture, "dot_off", folder + "dot_off.png"},
        {AssetType::Sprite, "dot_on" + sprite, folder + "dot_on" + sprite + ".png"},
        {AssetType::Sprite, "dot_off" + sprite, folder + "dot_off" + sprite + ".png"},
        {AssetType::Prefab, "Dot", folder + "Dot.prefab"},
        {AssetType::Text, "sample", folder + "sample.txt"},
    };
    for (const auto& [type, name, path] : assets) {
        SCOPED_TRACE(name);
        EXPECT_EQ(map.ResolvePacks(type, name, std::nullopt), std::vector<std::string>{pack});
        EXPECT_EQ(map.ResolveAssetPath(name), std::optional<std::string>(path));
        EXPECT_NE(index.find("\"" + path + "\""), std::string::npos);
    }
}

// A sprite must show a texture of its bundle and a prefab a sprite of it: otherwise the writing
// fails with the asset named and writes nothing.
TEST(SampleBundles, SpritesAndPrefabsNamingNothingInTheirBundleFailTheWriting) {
    using namespace data_folder_writer;
    const BundleTexture texture{"Sample/t.png", 2, 2, std::vector<uint8_t>(16, 255)};
    struct Case {
        std::vector<BundleSprite> sprites;
        std::vector<BundlePrefab> prefabs;
        const char* error; // empty: written
    };
    const Case cases[] = {
        {{{"Sample/s.png", "Sample/t.png"}}, {{"Sample/p.prefab", "P", "Sample/s.png"}}, ""},
        {{{"Sample/s.png", "Sample/none.png"}}, {}, "Sample/s.png names no texture"},
        {{{"Sample/s.png", "Sample/t.png"}},
         {{"Sample/p.prefab", "P", "Sample/t.png"}},
         "Sample/p.prefab names no sprite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<std::vector<uint8_t>> out;
        std::string error;
        const bool written = WriteTextBundles(
            {TextBundleSpec{"b", {}, {texture}, c.sprites, c.prefabs}}, out, error);
        EXPECT_EQ(written, *c.error == 0) << error;
        if (*c.error != 0) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_TRUE(out.empty());
        } else {
            ASSERT_EQ(out.size(), 1u);
            EXPECT_FALSE(out[0].empty());
        }
    }
}

// Fetched where the online start fetches them (each DLC folder's "assetsMap.xml", the same
// bytes as the cached copies) and parsed as it does (client map, then content map), each of
// the client map's sets resolves to the pack the content map declares, under the served
// file's hashed name.
TEST_F(SampleContentTest, ClientMapSetResolvesToTheContentMapsPack) {
    using Vorn::ClientKit::DLC::AssetType;
    const fs::path served = Out() / "served";
    const std::string client =
        ReadText(served / sample_content::kClientDlcPath / sample_content::kDlcAssetsMapName);
    const std::string content =
        ReadText(served / sample_content::kContentDlcPath / sample_content::kDlcAssetsMapName);
    EXPECT_EQ(client, sample_content::ClientAssetsMapText());
    EXPECT_EQ(client, ReadText(served / "clientAssetsMap.xml"));
    EXPECT_EQ(content, ReadText(served / "contentAssetsMap.xml"));
    Vorn::ClientKit::DLC::AssetsMap map;
    map.ParseMaps({client, content});
    struct Case {
        const char* set;
        const char* pack;
    };
    const Case cases[] = {
        {sample_content::kLocalizationSet, sample_content::kLocalizationPackName},
        {sample_content::kGateSet, sample_content::kSamplePackName},
        {sample_content::kBackgroundSet, sample_content::kLocalizationPackName},
    };
    std::vector<std::string> hashed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(map.ResolvePacks(AssetType::Set, c.set, std::nullopt),
                  std::vector<std::string>{c.pack});
        hashed = map.ResolvePacksWithHashedName(AssetType::Set, c.set, std::nullopt);
        ASSERT_EQ(hashed.size(), 1u);
        EXPECT_EQ(hashed[0].rfind(std::string(c.pack) + "_", 0), 0u) << hashed[0];
        // The pack loader asks for the index bundle "<hashed name>.ondra3d".
        EXPECT_TRUE(fs::is_regular_file(served / (hashed[0] + ".ondra3d"))) << hashed[0];
    }
    hashed = map.ResolvePacksWithHashedName(AssetType::Set, sample_content::kLocalizationSet,
                                            std::nullopt);
    ASSERT_EQ(hashed.size(), 1u);
    // Every declared pack is served: the localization pack and the sample pack.
    const std::vector<std::string> all = map.AllPacksWithHashedName();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], hashed[0]);
    EXPECT_EQ(all[1].rfind(std::string(sample_content::kSamplePackName) + "_", 0), 0u) << all[1];
    for (const std::string& pack : all)
        EXPECT_TRUE(fs::is_regular_file(Out() / "served" / (pack + ".ondra3d"))) << pack;
}

// Each damaged copy is damaged as "damage.txt" declares, and only that way.
TEST_F(SampleContentTest, DamagedCopiesAreDamagedAsDeclared) {
    using Vorn::ClientKit::DLC::AssetType;
    const std::string map = ReadText(Out() / "served" / "contentAssetsMap.xml");
    const std::string pack = sample_content::kLocalizationPackName;
    const std::string hash =
        Vorn::ClientKit::DLC::AssetsMap(map).ResolvePackHash(pack).value_or("");
    const std::string packBytes =
        ReadText(Out() / "served" / sample_content::PackFileName(pack, hash));
    const int64_t packSize = Vorn::ClientKit::DLC::AssetsMap(map).GetPackSize(pack + "_" + hash);
    const std::string clientConf = ReadText(Out() / "served" / "client.conf");
    const std::vector<sample_content::DamagedCopy> copies =
        sample_content::DamagedCopies(packBytes, hash, packSize, clientConf);
    std::map<std::string, std::string> byName;
    for (const sample_content::DamagedCopy& copy : copies)
        byName[copy.name] = copy.bytes;
    ASSERT_EQ(byName.size(), 8u);
    EXPECT_EQ(byName["reference-truncated.lzh"].size(),
              sample_content::ReferenceContainer(sample_content::ReferenceXmlText()).size() / 2);

    // Truncated pack: the header is whole and promises the full size.
    const std::string& truncated = byName["localization_pack-truncated"];
    WebStreamHeader header;
    const auto* begin = reinterpret_cast<const uint8_t*>(truncated.data());
    ASSERT_EQ(ParseWebStreamHeader(header, begin, begin + truncated.size()),
              kWebStreamHeaderComplete);
    EXPECT_EQ(header.completeFileSize, packBytes.size());
    EXPECT_LT(truncated.size(), packBytes.size());

    // Wrong hash: same size, a hash that is not the pack's.
    Vorn::ClientKit::DLC::AssetsMap wrong(byName["contentAssetsMap-wrong-hash.xml"]);
    const std::string wrongHash = wrong.ResolvePackHash(pack).value_or("");
    EXPECT_EQ(wrongHash.size(), hash.size());
    EXPECT_NE(wrongHash, hash);
    EXPECT_EQ(wrong.GetPackSize(pack + "_" + wrongHash), packSize);

    // "../" folder: the path the map gives climbs out.
    Vorn::ClientKit::DLC::AssetsMap climbing(byName["contentAssetsMap-dotdot.xml"]);
    const std::string path = climbing.ResolveAssetPath("en").value_or("");
    EXPECT_NE(path.find("../"), std::string::npos) << path;
    EXPECT_FALSE(sample_content::IsPlainRelativeName(path));

    // client.conf without Status, every other section kept.
    const std::string& noStatus = byName["client-no-status.conf"];
    EXPECT_EQ(noStatus.find("\"Status\""), std::string::npos);
    EXPECT_EQ(noStatus.find("Maintenance"), std::string::npos);
    EXPECT_NE(noStatus.find("\"Network\""), std::string::npos);
    const fs::path noStatusFile = s_Root / "client-no-status.conf";
    std::ofstream(noStatusFile) << noStatus;
    const std::string json = "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
                             "assert \"Status\" not in d and len(d) == 11' " +
                             Quote(noStatusFile);
    EXPECT_EQ(std::system(json.c_str()), 0) << json;

    // Unfitting placeholders: every key with format placeholders ("{0}") has other ones than
    // English; an effect description's own placeholders ("{e1value}", which the rules fill) are
    // not the format's.
    const auto hasFormatPlaceholder = [](const std::string& text) {
        for (size_t open = text.find('{'); open != std::string::npos;
             open = text.find('{', open + 1))
            if (open + 2 < text.size() && text[open + 1] >= '0' && text[open + 1] <= '9' &&
                text[open + 2] == '}')
                return true;
        return false;
    };
    int unfitting = 0;
    for (const Vorn::Localization::Entry& entry : Vorn::Localization::Parser::Parse(
             byName[std::string(sample_content::kPseudoLocale) + "-unfitting-placeholders.txt"])) {
        const auto key = std::find_if(
            sample_content::SampleCatalogueKeys().begin(),
            sample_content::SampleCatalogueKeys().end(),
            [&entry](const sample_content::CatalogueKey& k) { return k.id == *entry.Id; });
        ASSERT_NE(key, sample_content::SampleCatalogueKeys().end());
        if (!hasFormatPlaceholder(key->english)) {
            EXPECT_EQ(*entry.String, sample_content::PseudoText(key->english));
            continue;
        }
        EXPECT_NE(*entry.String, sample_content::PseudoText(key->english)) << *entry.Id;
        ++unfitting;
    }
    EXPECT_GT(unfitting, 0);

    // The index names every copy.
    for (const sample_content::DamagedCopy& copy : copies) {
        if (copy.name != "damage.txt") {
            EXPECT_NE(byName["damage.txt"].find(copy.name + "\t"), std::string::npos) << copy.name;
        }
    }
    EXPECT_TRUE(sample_content::DamagedCopies(packBytes, "", packSize, clientConf).empty());
    EXPECT_TRUE(sample_content::DamagedCopies(packBytes, hash, packSize, "{}").empty());
}

// The alliance war screens' prefabs carry their nested views: the base screen both sub-views,
// each with the map in its view, the map a row of places a side under its ground, which the
// markers go under; the deployment screens their tab lists; the attack screen its sidebar's
// line template, stored hidden.
const sample_content::LayoutNode* NodeAt(const sample_content::LayoutNode& root,
                                         const std::string& path) {
    const sample_content::LayoutNode* at = &root;
    size_t begin = 0;
    while (at != nullptr && begin < path.size()) {
        const size_t end = std::min(path.find('/', begin), path.size());
        const std::string name = path.substr(begin, end - begin);
        const sample_content::LayoutNode* found = nullptr;
        for (const sample_content::LayoutNode& child : at->children)
            if (child.name == name && found == nullptr)
                found = &child;
        at = found;
        begin = end + 1;
    }
    return at;
}

std::string ViewClassAt(const sample_content::LayoutNode& root, const std::string& path) {
    const sample_content::LayoutNode* node = NodeAt(root, path);
    return node == nullptr || node->components.empty() ? "(none)"
                                                       : node->components.front().className;
}

TEST(SampleBastionPrefabs, TheWarScreensCarryTheirNestedViews) {
    std::vector<sample_content::ViewPrefab> prefabs;
    std::string error;
    ASSERT_TRUE(sample_content::SampleBastionPrefabs(prefabs, error)) << error;
    std::map<std::string, const sample_content::LayoutNode*> byPath;
    for (const sample_content::ViewPrefab& prefab : prefabs)
        byPath[prefab.path] = &prefab.root;
    struct Case {
        const char* prefab;
        const char* path;
        const char* viewClass;
    };
    const Case cases[] = {
        {"AllianceBastionScreenView", "bastionPreparationView", "BastionPreparationView"},
        {"AllianceBastionScreenView", "bastionWarView", "BastionWarView"},
        {"AllianceBastionScreenView", "bastionPreparationView/bastionView", "BastionMapView"},
        {"AllianceBastionScreenView", "bastionWarView/bastionView", "BastionMapView"},
        {"StructureDeploymentView", "structureSlotsListView", "StructureSlotsListView"},
        {"StructureDeploymentView", "structureUpgradesListView", "StructureUpgradesListView"},
        {"HQDeploymentView", "structureUpgradesListView", "StructureUpgradesListView"},
        {"StructureAttackView", "sidebarItemPrefab", "AttackResultSidebarView"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(byPath.count(c.prefab), 1u) << c.prefab;
        EXPECT_EQ(ViewClassAt(*byPath[c.prefab], c.path), c.viewClass) << c.prefab << " " << c.path;
    }
    // Each sub-view's map clips to its view: a panel of its own on the map's object.
    for (const char* path : {"bastionPreparationView/bastionView", "bastionWarView/bastionView"}) {
        const sample_content::LayoutNode* node = NodeAt(*byPath["AllianceBastionScreenView"], path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_EQ(std::count_if(node->components.begin(), node->components.end(),
                                [](const sample_content::LayoutComponent& c) {
                                    return std::string(c.className) == "UIPanel";
                                }),
                  1)
            << path;
    }
    // Ten places a side (the sample bastion's headquarters and nine warehouses), under the
    // map's ground (they move and scale with it), farther apart than a marker's name strip.
    const sample_content::LayoutNode& map = *byPath["BastionMapView"];
    for (const char* side :
         {"rootWidget/ourStructureTransforms", "rootWidget/opponentStructureTransforms"}) {
        const sample_content::LayoutNode* places = NodeAt(map, side);
        ASSERT_NE(places, nullptr) << side;
        ASSERT_EQ(places->children.size(), 10u) << side;
        EXPECT_GT(places->children[1].position.x - places->children[0].position.x, 140.0f);
    }
    EXPECT_EQ(NodeAt(map, "ourStructureTransforms"), nullptr);
    // The list's grid scrolls in its scroll view; the template line is hidden.
    EXPECT_NE(
        NodeAt(*byPath["StructureDeploymentView"], "structureSlotsListView/itemsScroll/itemsRoot"),
        nullptr);
    const sample_content::LayoutNode* line =
        NodeAt(*byPath["StructureAttackView"], "sidebarItemPrefab");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->active);
    // What a switch shows is stored hidden: the war sub-view, the upgrades tab.
    EXPECT_TRUE(NodeAt(*byPath["AllianceBastionScreenView"], "bastionPreparationView")->active);
    EXPECT_FALSE(NodeAt(*byPath["AllianceBastionScreenView"], "bastionWarView")->active);
    EXPECT_TRUE(NodeAt(*byPath["StructureDeploymentView"], "structureSlotsListView")->active);
    EXPECT_FALSE(NodeAt(*byPath["StructureDeploymentView"], "structureUpgradesListView")->active);
    // The map zooms up to twice its size: its stored maximum is not the kit's zero.
    const auto& fields = map.components.front().fields;
    float maxScale = 0.0f;
    ASSERT_GE(fields.size(), sizeof maxScale);
    std::memcpy(&maxScale, fields.data(), sizeof maxScale);
    EXPECT_EQ(maxScale, 2.0f);
}

// The mission screen copies its step card from the object its card field names: an active
// frame holding the shaded card, under the field's own object, which is stored hidden. The
// card's position and flip curves and its spawn root stand in the frame beside the card (the
// show replaces the card while it still plays them); the follow-up cards are prefabs of their
// own.
TEST(SamplePvePrefabs, TheMissionScreenCopiesItsShadedStepCardFromAHiddenTemplate) {
    std::vector<sample_content::ViewPrefab> prefabs;
    std::string error;
    ASSERT_TRUE(sample_content::SamplePvePrefabs(prefabs, error)) << error;
    const auto dialog = std::find_if(prefabs.begin(), prefabs.end(),
                                     [](const auto& p) { return p.path == "PveDialog"; });
    ASSERT_NE(dialog, prefabs.end());
    const sample_content::LayoutNode& root = dialog->root;
    ASSERT_FALSE(root.components.empty());
    std::vector<std::string> named;
    for (const sample_content::LayoutReference& reference : root.components.front().references)
        if (reference.node.rfind("CardPrefabStep", 0) == 0)
            named.push_back(reference.node);
    EXPECT_EQ(named, std::vector<std::string>{"CardPrefabStep/StepCardFrame"});
    const sample_content::LayoutNode* holder = NodeAt(root, "CardPrefabStep");
    const sample_content::LayoutNode* frame = NodeAt(root, "CardPrefabStep/StepCardFrame");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(holder->active);
    EXPECT_TRUE(frame->active);
    // The frame's own panel draws the cards over the mission screen's widgets.
    EXPECT_TRUE(std::any_of(frame->components.begin(), frame->components.end(),
                            [](const sample_content::LayoutComponent& c) {
                                return std::string(c.className) == "UIPanel";
                            }));
    const std::string card = "CardPrefabStep/StepCardFrame/PveStepCard";
    EXPECT_EQ(ViewClassAt(root, card), "StepCardView");
    // The card keeps its shade material, which its view names on the card's own object.
    const sample_content::LayoutNode* cardNode = NodeAt(root, card);
    ASSERT_NE(cardNode, nullptr);
    ASSERT_EQ(cardNode->materials.size(), 1u);
    EXPECT_EQ(cardNode->materials.front().name, "PveCardShade");
    const std::string framePart = "CardPrefabStep/StepCardFrame/";
    const std::vector<std::string> inTheFrame = {"CurvesPositionIn",    "CurvesRotate0",
                                                 "CurvesFlipPosition0", "CurvesRotate1",
                                                 "CurvesFlipPosition1", "SpawnOtherRoot"};
    for (const std::string& part : inTheFrame)
        EXPECT_NE(NodeAt(root, framePart + part), nullptr) << part;
    bool namesItsMaterial = false;
    for (const sample_content::LayoutReference& reference :
         cardNode->components.front().references) {
        const bool inFrame =
            std::find(inTheFrame.begin(), inTheFrame.end(),
                      reference.node.substr(std::min(reference.node.size(), framePart.size()))) !=
            inTheFrame.end();
        EXPECT_TRUE(reference.node.rfind(card, 0) == 0 ||
                    (reference.node.rfind(framePart, 0) == 0 && inFrame))
            << reference.node;
        namesItsMaterial = namesItsMaterial || (reference.material && reference.node == card);
    }
    EXPECT_TRUE(namesItsMaterial);
    // The other cards' fields name those cards' own prefabs (read back on the engine by
    // tarnwick_sample_pve_prefabs_tests): the screen holds no object and no reference for them.
    struct FollowUp {
        const char* field;
        const char* card;
        const char* view;
    };
    for (const FollowUp& followUp :
         {FollowUp{"MissionCompleteCardViewPrefab", "PveMissionCompleteCard",
                   "MissionCompleteCardView"},
          FollowUp{"ChoiceCardViewPrefab", "PveChoiceCard", "ChoiceCardView"},
          FollowUp{"AgentWoundedCardViewPrefab", "PveAgentWoundedCard", "AgentWoundedCardView"},
          FollowUp{"MissionUnlockedCardViewPrefab", "PveMissionUnlockedCard",
                   "MissionUnlockedCardView"},
          FollowUp{"RegionUnlockedCardViewPrefab", "PveRegionUnlockedCard",
                   "RegionUnlockedCardView"},
          FollowUp{"AgentLevelUpCardViewPrefab", "PveAgentLevelUpCard", "AgentLevelUpCardView"},
          FollowUp{"AgentUnlockedCardViewPrefab", "PveAgentUnlockedCard", "AgentUnlockedCardView"},
          FollowUp{"AgentGainedCardViewPrefab", "PveAgentGainedCard", "AgentGainedCardView"},
          FollowUp{"ItemGainedCardViewPrefab", "PveItemGainedCard", "ItemGainedCardView"}}) {
        SCOPED_TRACE(followUp.field);
        EXPECT_EQ(NodeAt(root, followUp.field), nullptr);
        EXPECT_EQ(std::find_if(root.components.front().references.begin(),
                               root.components.front().references.end(),
                               [&](const auto& reference) {
                                   return reference.node.rfind(followUp.field, 0) == 0;
                               }),
                  root.components.front().references.end());
        const auto card = std::find_if(prefabs.begin(), prefabs.end(),
                                       [&](const auto& p) { return p.path == followUp.card; });
        ASSERT_NE(card, prefabs.end());
        ASSERT_FALSE(card->root.components.empty());
        EXPECT_STREQ(card->root.components.front().className, followUp.view);
    }
}

TEST_F(SampleContentTest, UnwritableOutputFailsWithAnError) {
    const fs::path blocker = s_Root / "blocker";
    std::ofstream(blocker) << "x";
    std::string error;
    EXPECT_FALSE(sample_content::WriteSampleContent((blocker / "out").string(), error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

} // namespace
