#pragma once
// Writes a player data folder with the engine's own write transfer: "mainData" (the global
// managers and level 0), one "level%d" file per further level, "sharedassets%d.assets" per
// level (a PreloadData at path ID 1 listing the level's assets), and the built-in resource
// file "Data/ondra default resources" of the application folder. For tests, benchmarks and
// the sample folder scripts/run uses.
//
// Boots the engine for the player's classes, writes, and shuts it down again: call it while
// no engine is running.

#include "plugins-ios/BuildInfo/BundleInfo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct EngineModule;
class Object;

namespace data_folder_writer {

struct BuiltinObject {
    BuiltinObject() = default;
    BuiltinObject(int32_t local, int32_t objectClassID, std::string objectName,
                  std::string shaderText = std::string())
        : localIdentifier(local), classID(objectClassID), name(std::move(objectName)),
          script(std::move(shaderText)) {}

    int32_t localIdentifier = 0;
    int32_t classID = 0;
    std::string name; // written as a named asset ("m_Name")
    // Shaders (class 48) only: the shader text. A shader is written in the shader asset's
    // stream form (the text, no dependencies, marked baked).
    std::string script;
    // Other classes: when set, the object's stream bytes, made while the file is written (with
    // the spec's extra modules booted, references to the file's objects written as (0, path
    // ID)); empty bytes leave the object out. Else a plain named asset.
    std::function<std::vector<uint8_t>()> makeBytes;
};

struct DataFolderSpec {
    // Level names as the build settings list them ("Assets/Scenes/Menu.scene"); at least one.
    std::vector<std::string> levels = {"Assets/Scenes/Main.scene"};
    // Game objects (each with a transform) per level; every fifth is a root, the next four
    // its children.
    std::vector<int> gameObjectsPerLevel = {10};
    // Named assets in each level's shared-assets file, all listed by its PreloadData.
    int assetsPerLevel = 2;
    std::string buildVersion = "4.6.6p1";
    bool usesOnMouseEvents = false;
    // The player settings' "enableHWStatistics": whether the player may send its hardware
    // report (still only to a configured host). Shipped sample content turns it off.
    bool enableHWStatistics = true;
    // The player settings' "defaultScreenOrientation": 0 portrait, 1 upside down, 2 landscape
    // right, 3 landscape left, 4 autorotation (the settings' default).
    int defaultScreenOrientation = 4;
    bool writePreloadData = true;
    // Built-in resource file content (written when not empty).
    std::vector<BuiltinObject> builtinObjects;
    // Adds engine objects to the built-in resource file after builtinObjects: `create` makes an
    // object of a class at a local identifier of that file (objects there refer to each other
    // as in any file). Null: none.
    using CreateObject = std::function<Object*(int32_t pathID, int32_t classID)>;
    std::vector<std::function<void(const CreateObject& create)>> builtinScenes;
    // Text resources (path as scripts load it, e.g. "Conf/localization"; text): written as text
    // assets into the main data file (see resourcesInSharedAssets) and listed by the resource
    // manager under their lower-case paths. At most kMaxResourceTexts.
    std::vector<std::pair<std::string, std::string>> resourceTexts;
    // Other resources (prefabs...): each maker creates its objects with `create` at path IDs
    // from `first` to first + kResourceObjectPathIDs - 1 of the resources' file (the main data
    // file, or "sharedassets0.assets" with resourcesInSharedAssets); the object at `first` is
    // the one the path names. Listed by the resource manager like the text resources.
    struct ResourceObject {
        std::string path;
        std::function<void(const CreateObject& create, int32_t first)> make;
        // Script fields of behaviours `make` made, as (path ID less `first`, bytes), written
        // after the behaviour's own fields as levelZeroScriptFields are.
        std::vector<std::pair<int32_t, std::vector<uint8_t>>> scriptFields = {};
    };
    std::vector<ResourceObject> resourceObjects;
    // Modules the writer boots beside the player and the scripting bridge (the classes that
    // `BuiltinObject::makeBytes` needs).
    std::vector<const EngineModule*> extraModules;
    // Changes each manager of the main data file's first seven (player, input, build, graphics,
    // quality and time settings, resources) after it is made and before it is written: stored
    // values a test wants to read back. Null: none.
    std::function<void(Object& manager)> editGlobalManagers;
    // Writes every other global manager whose class the booted modules register (tags, audio,
    // script mapper, delayed calls, physics, 2D physics...), reset to its defaults, so the
    // player loads each instead of making it from code.
    bool writeEveryGlobalManager = false;
    // The script manager's assemblies ("m_AssemblyNames"); when empty no script manager is
    // written (the player makes one with no assemblies).
    std::vector<std::string> scriptAssemblies;
    // Level 0 gets a game object "BuildTag" carrying the game's BuildTag behaviour, whose script
    // asset (class "Vorn.ClientKit.Common.BuildTag" of assembly buildTagAssembly) the main data
    // file holds beside the script manager. Needs scriptAssemblies.
    bool levelZeroBuildTag = false;
    std::string buildTagAssembly = "Tarnwick.dll";
    // Adds level 0's scene objects after its game objects: `create` makes an object of a class
    // at a path ID of the level file (path IDs from kSceneFirstPathID up are free). Null: none.
    std::function<void(const CreateObject& create)> levelZeroScene;
    // Script fields of level-zero behaviours that levelZeroScene made, as (path ID, bytes):
    // written after the behaviour's own fields, in the form the engine's script-field reader
    // takes (the writer has no script image to serialise them from).
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> levelZeroScriptFields;
    // Scenes of the further levels: element i is added to level i + 1 after its game objects,
    // as levelZeroScene is to level 0 (null: none). Objects there may refer to objects of the
    // main data file (an instance ID of "mainData" and a path ID): the level file names it
    // among its externals.
    std::vector<std::function<void(const CreateObject& create)>> furtherLevelScenes;
    // The text resources go into level 0's shared assets file "sharedassets0.assets" (listed by
    // its PreloadData, which the player loads with level 0) instead of the main data file; the
    // resource manager refers to them there.
    bool resourcesInSharedAssets = false;
    // The app-info file beside "Data" (bundle identifier and versions).
    Tarnwick::Plugins::AppInfo appInfo;
};

// The built-in resource file's path while it is written (its objects' instance IDs map to it).
inline constexpr const char* kBuiltinResourceFileName = "library/ondra default resources";

// The text resources' path IDs in their file: kFirstResourcePathID onwards.
inline constexpr int32_t kFirstResourcePathID = 900000;
inline constexpr size_t kMaxResourceTexts = 10000;
// The other resources' path IDs: a block of kResourceObjectPathIDs each, from
// kFirstResourceObjectPathID (after the text resources' range).
inline constexpr int32_t kFirstResourceObjectPathID = kFirstResourcePathID + 10000;
inline constexpr int32_t kResourceObjectPathIDs = 1000;
// The first path ID a level-zero scene may use.
inline constexpr int32_t kSceneFirstPathID = 2000000;
// As many blocks as fit below kSceneFirstPathID (one kept spare), so no resource object shares a
// path ID with a level-zero scene's objects.
inline constexpr size_t kMaxResourceObjects =
    (kSceneFirstPathID - kFirstResourceObjectPathID) / kResourceObjectPathIDs - 1;

// folder/Data receives the data files, folder receives the application-folder files
// ("Data/ondra default resources" lands beside them). False with an error text on failure.
bool WriteDataFolder(const std::string& applicationFolder, const DataFolderSpec& spec,
                     std::string& error);

// Writes the app-info file of the spec into the application folder (DataFolderAppInfo.cpp).
bool WriteAppInfo(const std::string& applicationFolder, const DataFolderSpec& spec,
                  std::string& error);

// The sample folder: levels 0 and 1 with a few hundred game objects each, the build tag in
// level 0 (assemblies "OndraEngine.dll" and "Tarnwick.dll"), and the built-in resource file with
// the built-in shaders.
DataFolderSpec SampleDataFolderSpec();

// A shader asset's stream form: the name, the text, no dependencies, marked baked (the player
// parses the text when it loads the shader).
std::vector<uint8_t> ShaderAssetBytes(const std::string& name, const std::string& text);

// The built-in shaders at their resource file identifiers: "Internal-ErrorShader.shader" (17)
// and "Internal-Clear.shader" (68), with the texts of Runtime/Shaders/BuiltinShaders.
std::vector<BuiltinObject> BuiltinShaderObjects();

} // namespace data_folder_writer
