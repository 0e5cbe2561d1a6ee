#pragma once
// Level 0's start objects. The game object "LevelStart" carries the UI shell's LevelStart
// behaviour, which hands itself to the container's injections "main.Awake" (in Awake) and
// "env.Start" (in Start), with the script asset it is bound to. The behaviour's script fields
// are written from a declaration checked against the class's own field list, so a field
// renamed in the class fails the writing, not the game.

#include "DataFolderWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sample_content {

// Path IDs in the main data file (level 0): the script asset first, then the game object, its
// transform and the behaviour.
inline constexpr int32_t kLevelStartScriptPathID = 2000000;
inline constexpr int32_t kLevelStartPathID = kLevelStartScriptPathID + 1;
inline constexpr int32_t kLevelStartTransformPathID = kLevelStartPathID + 1;
inline constexpr int32_t kLevelStartBehaviourPathID = kLevelStartPathID + 2;

inline constexpr const char* kLevelStartName = "LevelStart";
inline constexpr const char* kLevelStartAwakeInjection = "main.Awake";
inline constexpr const char* kLevelStartStartInjection = "env.Start";

// A game object with its transform and behaviours, each bound to a script asset of the same file
// (class of the game's assembly). Script fields, if any, are the spec's to append.
struct ScriptedObject {
    int32_t gameObject;
    int32_t transform;
    const char* name;
    struct Behaviour {
        int32_t script; // the script asset's path ID
        int32_t behaviour;
        const char* className;
        const char* nameSpace;
    };
    std::vector<Behaviour> behaviours;
};

// Creates the declared object: the script assets, then the game object (active), its transform
// and its enabled behaviours.
void AddScriptedObject(const data_folder_writer::DataFolderSpec::CreateObject& create,
                       const ScriptedObject& declared, const std::string& assembly);

// The behaviour's script fields (name, text) in the class's field order.
std::vector<std::pair<std::string, std::string>> LevelStartFields();

// The script fields as the engine's script-field reader takes them. False with an error when
// the declaration does not name exactly the class's fields, in its order.
bool LevelStartFieldBytes(const std::vector<std::pair<std::string, std::string>>& fields,
                          std::vector<uint8_t>& bytes, std::string& error);

// The environment's launcher: the game object "EnvLauncher" carrying the game's QualityManager
// (the device's quality class, picked when it wakes) and the build tag. Neither behaviour has a
// stored field. Path IDs after the start object's: the two script assets, then the game object,
// its transform and the two behaviours.
inline constexpr int32_t kEnvLauncherQualityScriptPathID = kLevelStartScriptPathID + 10;
inline constexpr int32_t kEnvLauncherBuildTagScriptPathID = kEnvLauncherQualityScriptPathID + 1;
inline constexpr int32_t kEnvLauncherPathID = kEnvLauncherQualityScriptPathID + 2;
inline constexpr int32_t kEnvLauncherTransformPathID = kEnvLauncherPathID + 1;
inline constexpr int32_t kEnvLauncherQualityPathID = kEnvLauncherPathID + 2;
inline constexpr int32_t kEnvLauncherBuildTagPathID = kEnvLauncherPathID + 3;

inline constexpr const char* kEnvLauncherName = "EnvLauncher";
inline constexpr const char* kQualityManagerClass = "QualityManager";
inline constexpr const char* kQualityManagerNamespace = "Vorn.Tarnwick.Game.Play";
inline constexpr const char* kBuildTagClass = "BuildTag";
inline constexpr const char* kBuildTagNamespace = "Vorn.ClientKit.Common";

// Adds the start object and the environment's launcher to level 0 of the spec (after what its
// level-zero scene makes); the build tag moves from a game object of its own onto the launcher.
// Needs the spec's script assemblies (the script assets name the game's).
bool AddLevelStart(data_folder_writer::DataFolderSpec& spec, std::string& error);

} // namespace sample_content
