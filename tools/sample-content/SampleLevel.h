#pragma once
// Level 0's start object: the game object "LevelStart" carrying the UI shell's LevelStart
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

// Path IDs in the main data file (level 0), after the sample scene's objects: the script asset
// first (a behaviour's script loads before the behaviour that names it), then the game object,
// its transform and the behaviour.
inline constexpr int32_t kLevelStartScriptPathID = 2000000;
inline constexpr int32_t kLevelStartPathID = kLevelStartScriptPathID + 1;
inline constexpr int32_t kLevelStartTransformPathID = kLevelStartPathID + 1;
inline constexpr int32_t kLevelStartBehaviourPathID = kLevelStartPathID + 2;

inline constexpr const char* kLevelStartName = "LevelStart";
inline constexpr const char* kLevelStartAwakeInjection = "main.Awake";
inline constexpr const char* kLevelStartStartInjection = "env.Start";

// The behaviour's script fields (name, text) in the class's field order.
std::vector<std::pair<std::string, std::string>> LevelStartFields();

// The script fields as the engine's script-field reader takes them. False with an error when
// the declaration does not name exactly the class's fields, in its order.
bool LevelStartFieldBytes(const std::vector<std::pair<std::string, std::string>>& fields,
                          std::vector<uint8_t>& bytes, std::string& error);

// Adds the start object to level 0 of the spec (after what its level-zero scene makes). Needs
// the spec's script assemblies (the script asset names the game's).
bool AddLevelStart(data_folder_writer::DataFolderSpec& spec, std::string& error);

} // namespace sample_content
