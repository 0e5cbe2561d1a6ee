#pragma once
// The sound manager's configuration resource ("Conf/SoundManager/Config", the path the manager
// loads by default): a scripted data object of class SoundManagerConfigurationData whose stored
// fields (the effect map, the authoring folder, the shared pools) are written from a declaration
// checked against the class's own field lists, so a renamed field fails the writing.
#include "DataFolderWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sample_content {

inline constexpr const char* kSoundConfigurationPath = "Conf/SoundManager/Config";
inline constexpr const char* kSoundConfigurationClass = "SoundManagerConfigurationData";
inline constexpr const char* kSoundConfigurationNamespace = "Vorn.SoundManager.Internals";
// Within a scripted data object's block: the object (the resource), then its script asset.
inline constexpr int32_t kScriptedDataScriptOffset = 1;

struct SoundConfigurationDeclaration {
    std::vector<std::pair<std::string, std::string>> map; // effect id, definition asset path
    std::string lastFolder;
    std::vector<std::pair<std::string, int32_t>> sharedPools; // id, size
};

// The sample's configuration.
SoundConfigurationDeclaration SampleSoundConfiguration();

// A record's declared field names, in order: each list must be exactly the class's.
struct SoundFieldNames {
    std::vector<std::string> configuration;
    std::vector<std::string> mapEntry;
    std::vector<std::string> pool;
};
SoundFieldNames SampleSoundFieldNames();

// The stored fields as the engine's script-field reader takes them. False with an error naming
// the first field where the declared names and the class's differ.
bool SoundConfigurationBytes(const SoundConfigurationDeclaration& declared,
                             const SoundFieldNames& names, std::vector<uint8_t>& bytes,
                             std::string& error);

// A scripted data object named `name` of the class, bound to its script asset in the same
// block, with its stored fields; `assembly` is the game's.
data_folder_writer::DataFolderSpec::ResourceObject
ScriptedDataResource(const std::string& resourcePath, const std::string& name,
                     const char* className, const char* nameSpace, const std::string& assembly,
                     std::vector<uint8_t> fields);

// The configuration as a resource object of the data folder; `assembly` is the game's.
bool SoundConfigurationResource(const std::string& assembly,
                                data_folder_writer::DataFolderSpec::ResourceObject& resource,
                                std::string& error);

} // namespace sample_content
