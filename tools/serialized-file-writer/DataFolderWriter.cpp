/*
 * Boots the engine, fills one file builder per output file with real engine objects, writes each
 * file and shuts the engine down again. WriteDataFolder checks the limits and wraps the boot
 * around WriteAll, which walks the levels and hands each builder to the Add functions. Objects in
 * different files refer to each other by instance IDs derived from a file name and a path ID, so
 * the fixed path ID ranges are a contract between these functions. That lets the resource manager
 * in the main data file name objects that are made only later, in the first shared assets file.
 */
#include "DataFolderWriter.h"

#include "BuiltinShaderTexts.h"
#include "DataFolderFileBuilder.h"
#include "SerializedFileWriter.h"

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Files/PathNames.h"
#include "Core/Log/ConsoleCallbackAccess.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/TextAsset.h"
#include "Input/InputManager.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializeUtility.h"
#include "Player/BuildSettings.h"
#include "Player/GraphicsSettingsStandIn.h"
#include "Player/PlayerModule.h"
#include "Player/PlayerSettings.h"
#include "Player/PreloadData.h"
#include "Player/QualitySettings.h"
#include "Player/ResourceManager.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/TransferFlags.h"
#include "Time/TimeManager.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <sys/stat.h>

namespace data_folder_writer {
namespace {

using detail::FileBuilder;

// Game objects and transforms take path IDs in pairs from here: object 3 sits at 106 and its
// transform at 107. The IDs below 100 are left to the managers and the build tag's script.
constexpr int32_t kFirstGameObjectPathID = 100;
constexpr int kChildrenPerRoot = 4;
constexpr int32_t kShaderClassID = 48;
// These follow the path IDs 1 to 7 that AddManagers gives out as plain numbers; a new fixed object
// needs an ID that none of them uses.
constexpr int32_t kFerroxManagerPathID = 8;
constexpr int32_t kBuildTagScriptPathID = 9;
constexpr int32_t kNavMeshLayersPathID = 10;
// Further global managers at this path ID plus their context slot.
constexpr int32_t kFirstOtherManagerPathID = 20;

// count game objects with transforms; every fifth is a root, the next four its children.
void AddGameObjects(FileBuilder& file, int count, int level) {
    // Carries the latest root from one pass to the next. Index 0 is a root, so a child has a
    // parent to join; with a count of 7, object 5 is the second root and object 6 its only child.
    Transform* root = nullptr;
    for (int i = 0; i < count; ++i) {
        const int32_t pathID = kFirstGameObjectPathID + 2 * i;
        auto* go = static_cast<GameObject*>(file.Create(pathID, ClassID_GameObject));
        auto* transform = static_cast<Transform*>(file.Create(pathID + 1, Transform::kClassID));
        if (go == nullptr || transform == nullptr)
            return;
        go->SetName(FormatString("Level%dObject%d", level, i).c_str());
        go->SetSelfActiveInternal(true);
        go->AddComponentInternal(transform);
        if (i % (kChildrenPerRoot + 1) == 0) {
            root = transform;
        } else if (root != nullptr) {
            // The link is recorded on both ends, the child's father and the father's child list,
            // so the two calls belong together.
            transform->SetFatherInternal(root);
            root->AppendChildInternal(transform);
        }
    }
}

// The script manager with its assemblies and, for the build tag, the BuildTag script asset. The
// manager sits in its context slot while the file is built, so the script joins its set.
void AddScriptManager(FileBuilder& file, const DataFolderSpec& spec) {
    // Without assemblies there is no script asset either, which is why WriteAll checks the same
    // condition before it adds the build tag.
    if (spec.scriptAssemblies.empty())
        return;
    auto* manager =
        static_cast<FerroxManager*>(file.Create(kFerroxManagerPathID, FerroxManager::kClassID));
    if (manager == nullptr)
        return;
    manager->m_AssemblyNames = spec.scriptAssemblies;
    SetManagerInContext(kFerroxManager, manager);
    if (spec.levelZeroBuildTag)
        if (auto* script = static_cast<FerroxScript*>(
                file.Create(kBuildTagScriptPathID, FerroxScript::kClassID))) {
            script->SetName("BuildTag");
            script->Init(std::string(), "BuildTag", "Vorn.ClientKit.Common", spec.buildTagAssembly,
                         false);
        }
}

// The game object "BuildTag" (transform and BuildTag behaviour), a root after the others.
void AddBuildTag(FileBuilder& file, int gameObjectCount) {
    // Continues the numbering of AddGameObjects, so the count must be the one passed there: after
    // 300 objects the tag takes 700, its transform 701 and its behaviour 702.
    const int32_t pathID = kFirstGameObjectPathID + 2 * gameObjectCount;
    auto* go = static_cast<GameObject*>(file.Create(pathID, ClassID_GameObject));
    auto* transform = static_cast<Transform*>(file.Create(pathID + 1, Transform::kClassID));
    auto* tag = static_cast<FerroxBehaviour*>(file.Create(pathID + 2, FerroxBehaviour::kClassID));
    // Finds the script by file name and path ID instead of by pointer. The name has to equal the
    // one WriteAll gives level 0's builder, and AddScriptManager must have made the asset before.
    const int32_t scriptID =
        GetPersistentManager()->InstanceIDFromPathAndLocalID("mainData", kBuildTagScriptPathID);
    if (go == nullptr || transform == nullptr || tag == nullptr)
        return;
    go->SetName("BuildTag");
    go->SetSelfActiveInternal(true);
    go->AddComponentInternal(transform);
    go->AddComponentInternal(tag);
    tag->SetEnabledFlagInternal(true);
    // The writer has no script image of the game: binding the script reports it missing, which
    // says nothing about the file written (the player binds it from the game's image).
    const ConsoleCallback previous = GetConsoleCallback();
    // Messages are swallowed for the SetScript call alone; the previous callback goes back right
    // after it, so later messages are reported as before.
    SetConsoleCallback([](int, const char*, va_list) { return 0; });
    tag->SetScript(scriptID);
    SetConsoleCallback(previous);
}

// Has to match the name WriteAll formats for level 0's shared assets file, because the resource
// manager's references are derived from it before that file is built.
constexpr const char* kLevelZeroSharedAssets = "sharedassets0.assets";

// A text resource named after the last part of its path; its instance ID (0: not made).
int32_t AddTextResource(FileBuilder& file, int32_t pathID, const std::string& path,
                        const std::string& text) {
    auto* asset = static_cast<TextAsset*>(file.Create(pathID, TextAsset::kClassID));
    if (asset == nullptr)
        return 0;
    const size_t slash = path.rfind('/');
    // "Conf/localization" gives the name "localization"; a path without a slash is used whole.
    asset->SetName((slash == std::string::npos ? path : path.substr(slash + 1)).c_str());
    asset->SetScriptDirect(text);
    return asset->GetInstanceID();
}

std::string Lowered(std::string text) {
    // Only the ASCII letters A to Z change, whatever the locale, so the bytes of UTF-8 characters
    // pass through untouched.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

// Runs one resource's maker inside its own block of path IDs, then appends the script fields. The
// fields come second because they belong after the data of behaviours the maker has created.
void MakeResourceObject(FileBuilder& file, const DataFolderSpec::ResourceObject& resource,
                        int32_t first) {
    if (resource.make)
        resource.make(
            [&file, first](int32_t pathID, int32_t classID) -> Object* {
                // Keeps a maker inside its block: with first at 910000 the IDs 910000 to 910999
                // are accepted, while 911000, the start of the next resource, yields null.
                if (pathID < first || pathID >= first + kResourceObjectPathIDs)
                    return nullptr;
                return file.Create(pathID, classID);
            },
            first);
    // Offsets count from the start of the block, so offset 2 in the block at 911000 means path ID
    // 911002. Entries outside the block are ignored.
    for (const auto& [offset, bytes] : resource.scriptFields)
        if (offset >= 0 && offset < kResourceObjectPathIDs)
            file.AppendBytes(first + offset, bytes);
}

// Makes the global managers of the main data file. The seven basic ones come first at fixed IDs,
// then the edit hook sees them, and the optional remaining managers follow, so the hook is not
// called for those.
void AddManagers(FileBuilder& file, const DataFolderSpec& spec) {
    if (auto* settings = static_cast<PlayerSettings*>(file.Create(1, PlayerSettings::kClassID))) {
        settings->enableHWStatistics = spec.enableHWStatistics;
        settings->defaultScreenOrientation = spec.defaultScreenOrientation;
    }
    file.Create(2, InputManager::kClassID);
    if (auto* build = static_cast<BuildSettings*>(file.Create(3, BuildSettings::kClassID))) {
        build->levels = spec.levels;
        build->m_Version = spec.buildVersion;
        build->usesOnMouseEvents = spec.usesOnMouseEvents;
    }
    file.Create(4, GraphicsSettingsStandIn::kClassID);
    if (Object* quality = file.Create(5, QualitySettings::kClassID))
        quality->Reset();
    file.Create(6, TimeManager::kClassID);
    if (auto* resources =
            static_cast<ResourceManager*>(file.Create(7, ResourceManager::kClassID))) {
        // Texts are numbered in list order, one ID per entry in either branch below.
        // AddSharedAssets walks the same list from the same start, so the second text is 900001 in
        // both places; a change to one loop must be made in the other.
        int32_t pathID = kFirstResourcePathID;
        for (const auto& [path, text] : spec.resourceTexts) {
            std::string key = Lowered(path);
            // In the shared assets file the asset is made with that file; here only its ID.
            const int32_t id = spec.resourcesInSharedAssets
                                   ? GetPersistentManager()->InstanceIDFromPathAndLocalID(
                                         kLevelZeroSharedAssets, pathID++)
                                   : AddTextResource(file, pathID++, path, text);
            if (id != 0)
                resources->m_Container.emplace(std::move(key), ObjectReference{id});
        }
        int32_t first = kFirstResourceObjectPathID;
        for (const DataFolderSpec::ResourceObject& resource : spec.resourceObjects) {
            if (!spec.resourcesInSharedAssets)
                MakeResourceObject(file, resource, first);
            // The maker returns nothing, so the reference is worked out from the file name and the
            // first ID of the block. Each maker therefore has to create its main object exactly at
            // that ID.
            const int32_t id = GetPersistentManager()->InstanceIDFromPathAndLocalID(
                spec.resourcesInSharedAssets ? kLevelZeroSharedAssets : "mainData", first);
            resources->m_Container.emplace(Lowered(resource.path), ObjectReference{id});
            first += kResourceObjectPathIDs;
        }
    }
    // The navigation layers, in their defaults, when the spec boots the navigation classes.
    const int layers = ClassNameToID(GetManagerSlotClassName(kNavMeshLayers));
    // The lookup gives -1 when no booted module registers the class, and the object is then left
    // out.
    if (layers != -1)
        file.Create(kNavMeshLayersPathID, layers);
    // Looks the managers up again by instance ID, which skips any that could not be made. The
    // range has to follow the fixed IDs used above.
    if (spec.editGlobalManagers)
        for (int32_t pathID = 1; pathID <= 7; ++pathID)
            if (Object* manager = FindObjectByInstanceIDNoLock(file.InstanceID(pathID)))
                spec.editGlobalManagers(*manager);
    if (!spec.writeEveryGlobalManager)
        return;
    // The slots written above (the script manager goes with the scripts) are left alone.
    constexpr int kWrittenSlots[] = {kPlayerSettings,   kInputManager,    kBuildSettings,
                                     kGraphicsSettings, kQualitySettings, kTimeManager,
                                     kResourceManager,  kFerroxManager,   kNavMeshLayers};
    for (int slot = 0; slot < kGlobalManagerCount; ++slot) {
        if (std::find(std::begin(kWrittenSlots), std::end(kWrittenSlots), slot) !=
            std::end(kWrittenSlots))
            continue;
        // A manager's path ID is 20 plus its slot, so slot 12 would land at 32. Slots have to stay
        // below 80, or the IDs would run into the game objects at 100.
        const int classID = ClassNameToID(GetManagerSlotClassName(slot));
        if (classID == -1)
            continue;
        // As the player makes a missing one: its defaults.
        if (Object* manager = file.Create(kFirstOtherManagerPathID + slot, classID))
            manager->Reset();
    }
}

// Fills one level's shared assets file and collects a reference to what it adds, for the preload
// list. Resources go in for level 0 only, and only when the spec moves them out of the main data
// file.
void AddSharedAssets(FileBuilder& file, const DataFolderSpec& spec, int level) {
    std::vector<ObjectReference> assets;
    if (level == 0 && spec.resourcesInSharedAssets) {
        int32_t pathID = kFirstResourcePathID;
        for (const auto& [path, text] : spec.resourceTexts)
            if (const int32_t id = AddTextResource(file, pathID++, path, text); id != 0)
                assets.push_back(ObjectReference{id});
        // Blocks advance exactly as in AddManagers, so the references already written in the main
        // data file meet these objects.
        int32_t first = kFirstResourceObjectPathID;
        for (const DataFolderSpec::ResourceObject& resource : spec.resourceObjects) {
            MakeResourceObject(file, resource, first);
            assets.push_back(ObjectReference{file.InstanceID(first)});
            first += kResourceObjectPathIDs;
        }
    }
    // Path ID 1 is kept for the preload object, so 8 assets take 2 to 9.
    for (int i = 0; i < spec.assetsPerLevel; ++i) {
        auto* asset = static_cast<PreloadData*>(file.Create(2 + i, PreloadData::kClassID));
        if (asset == nullptr)
            continue;
        asset->SetName(FormatString("Level%dAsset%d", level, i).c_str());
        assets.push_back(ObjectReference{asset->GetInstanceID()});
    }
    // Made last although it has the lowest path ID, because its list is copied from the references
    // gathered above.
    if (spec.writePreloadData)
        if (auto* preload = static_cast<PreloadData*>(file.Create(1, PreloadData::kClassID)))
            preload->m_Assets = assets;
}

// Lowest byte first: 0x0102 becomes 02 01 00 00.
void AppendInt32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Pads by the length of the whole buffer, so the buffer must start where the object's stream
// starts.
void AlignTo4(std::vector<uint8_t>& bytes) {
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

// A string field: length (int32), characters, padding to 4.
void AppendString(std::vector<uint8_t>& bytes, const std::string& text) {
    AppendInt32(bytes, static_cast<uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    // "Internal-ErrorShader.shader" has 27 characters; with the length that makes 31 bytes, and
    // one zero brings it to 32.
    AlignTo4(bytes);
}

// A named asset's stream form: "m_Name".
std::vector<uint8_t> NamedAssetBytes(const std::string& name) {
    std::vector<uint8_t> bytes;
    AppendString(bytes, name);
    return bytes;
}

// A shader asset's stream form: "m_Name", the text ("m_Script"), "m_PathName" (empty), no
// dependencies, "m_ShaderIsBaked" true, padding to 4.

std::vector<uint8_t> BuiltinObjectBytes(const BuiltinObject& object) {
    // Shaders take this path even when makeBytes is set, since WriteAll tests the class first.
    if (object.classID == kShaderClassID)
        return ShaderAssetBytes(object.name, object.script);
    return NamedAssetBytes(object.name);
}

// Writes the levels in order, then the app-info file and the built-in resources. The first failure
// ends the run with its error text, and files written before it stay on disk.
bool WriteAll(const std::string& applicationFolder, const DataFolderSpec& spec,
              std::string& error) {
    const std::string dataFolder = AppendPathName(applicationFolder, "Data");
    // The results of both calls are ignored because an existing folder also makes mkdir fail; the
    // directory check below decides. Only these two levels are created, so the parent of the
    // application folder must exist.
    mkdir(applicationFolder.c_str(), 0755);
    mkdir(dataFolder.c_str(), 0755);
    if (!IsDirectory(dataFolder)) {
        error = "cannot create " + dataFolder;
        return false;
    }
    // An empty level list still gives one pass, since the managers are written with level 0.
    const size_t levelCount = spec.levels.empty() ? 1 : spec.levels.size();
    for (size_t level = 0; level < levelCount; ++level) {
        const int objects =
            level < spec.gameObjectsPerLevel.size() ? spec.gameObjectsPerLevel[level] : 0;
        // Level files are numbered one behind the level while shared files are not: level 1 is
        // written as "level0" and "sharedassets1.assets".
        const std::string levelFile =
            level == 0 ? "mainData" : FormatString("level%d", static_cast<int>(level - 1));
        FileBuilder file(levelFile);
        if (level == 0) {
            // The managers and the script asset come before the game objects, because the build
            // tag's behaviour refers to the script.
            AddManagers(file, spec);
            AddScriptManager(file, spec);
        }
        AddGameObjects(file, objects, static_cast<int>(level));
        if (level == 0 && spec.levelZeroBuildTag && !spec.scriptAssemblies.empty())
            AddBuildTag(file, objects);
        if (level == 0 && spec.levelZeroScene)
            spec.levelZeroScene(
                [&file](int32_t pathID, int32_t classID) { return file.Create(pathID, classID); });
        // Comes after the scene callback, whose behaviours these bytes extend.
        if (level == 0)
            for (const auto& [pathID, bytes] : spec.levelZeroScriptFields)
                file.AppendBytes(pathID, bytes);
        if (level > 0 && level <= spec.furtherLevelScenes.size() &&
            spec.furtherLevelScenes[level - 1])
            spec.furtherLevelScenes[level - 1](
                [&file](int32_t pathID, int32_t classID) { return file.Create(pathID, classID); });
        const bool written = file.Write(AppendPathName(dataFolder, levelFile), error);
        // Empties the slot AddScriptManager filled. This happens before the result is checked, so
        // a failed write does not leave the manager in the context either.
        SetManagerInContext(kFerroxManager, nullptr);
        if (!written)
            return false;
        const std::string sharedFile =
            FormatString("sharedassets%d.assets", static_cast<int>(level));
        FileBuilder shared(sharedFile);
        AddSharedAssets(shared, spec, static_cast<int>(level));
        if (!shared.Write(AppendPathName(dataFolder, sharedFile), error))
            return false;
    }
    if (!WriteAppInfo(applicationFolder, spec, error))
        return false;
    if (!spec.builtinObjects.empty() || !spec.builtinScenes.empty()) {
        FileBuilder builtin(kBuiltinResourceFileName);
        for (const BuiltinObject& object : spec.builtinObjects) {
            // AddMade receives the function itself and AddRaw finished bytes, so made objects can
            // be produced while the file is being written.
            if (object.classID != kShaderClassID && object.makeBytes)
                builtin.AddMade(object.localIdentifier, object.classID, object.makeBytes);
            else
                builtin.AddRaw(object.localIdentifier, object.classID, BuiltinObjectBytes(object));
        }
        for (const auto& scene : spec.builtinScenes)
            scene([&builtin](int32_t pathID, int32_t classID) {
                return builtin.Create(pathID, classID);
            });
        // The name on disk differs from the name given to the builder, which is the one the
        // objects' instance IDs map to.
        if (!builtin.Write(AppendPathName(dataFolder, "ondra default resources"), error))
            return false;
    }
    return true;
}

} // namespace

// The fields must be appended in this order. After the padded text come 12 bytes: an empty string
// as a zero length, a zero dependency count, and the baked flag 1 with three zeros of padding.
std::vector<uint8_t> ShaderAssetBytes(const std::string& name, const std::string& text) {
    std::vector<uint8_t> bytes = NamedAssetBytes(name);
    AppendString(bytes, text);
    AppendString(bytes, std::string());
    AppendInt32(bytes, 0);
    bytes.push_back(1);
    AlignTo4(bytes);
    return bytes;
}

bool WriteDataFolder(const std::string& applicationFolder, const DataFolderSpec& spec,
                     std::string& error) {
    error.clear();
    // Keeps the path ID ranges apart. 10000 texts end at 909999, and the 1089 object blocks
    // allowed end at 1998999, below the scene range at 2000000.
    if (spec.resourceTexts.size() > kMaxResourceTexts ||
        spec.resourceObjects.size() > kMaxResourceObjects) {
        error = "too many resources";
        return false;
    }
    // Refused before anything is booted, so an engine that is already running is left as it was.
    if (IsEngineBooted()) {
        error = "the data folder writer boots its own engine; shut the running one down first";
        return false;
    }
    std::vector<const EngineModule*> modules = {&PlayerModule(), &FerroxModule()};
    modules.insert(modules.end(), spec.extraModules.begin(), spec.extraModules.end());
    if (!BootEngine(std::span<const EngineModule* const>(modules))) {
        error = "the engine did not start";
        return false;
    }
    // The result is held back so that the engine is shut down after a failed write as well.
    const bool written = WriteAll(applicationFolder, spec, error);
    ShutdownEngine();
    return written;
}

DataFolderSpec SampleDataFolderSpec() {
    DataFolderSpec spec;
    spec.levels = {"Assets/Scenes/Main.scene", "Assets/Scenes/Battle.scene"};
    // 300 objects make 60 roots with four children each, and 400 make 80.
    spec.gameObjectsPerLevel = {300, 400};
    spec.assetsPerLevel = 8;
    spec.scriptAssemblies = {"OndraEngine.dll", "Tarnwick.dll"};
    spec.levelZeroBuildTag = true;
    // Only what the writer makes for real: a built-in resource left out makes the engine take
    // its fallback, where a name-only object would be read past its end.
    for (BuiltinObject& shader : BuiltinShaderObjects())
        spec.builtinObjects.push_back(std::move(shader));
    return spec;
}

std::vector<BuiltinObject> BuiltinShaderObjects() {
    return {{17, kShaderClassID, "Internal-ErrorShader.shader", BuiltinErrorShaderText()},
            {68, kShaderClassID, "Internal-Clear.shader", BuiltinClearShaderText()}};
}

} // namespace data_folder_writer
