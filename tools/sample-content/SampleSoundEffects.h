#pragma once
// The sample's sound effect definitions: scripted data objects of class
// SampleEffectConfiguration, one per effect id of the sound configuration's map, stored as
// resources at the resource paths their asset paths give. Their stored fields (the clip list,
// the pool choice, volume, pitch, 3D settings, timing...) are written from declarations whose
// field names are checked against the classes' own field lists.
#include "DataFolderWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sample_content {

inline constexpr const char* kSoundEffectClass = "SampleEffectConfiguration";
inline constexpr const char* kSoundEffectNamespace = "Vorn.SoundManager.Internals";

struct SoundEffectDeclaration {
    std::string id;        // the effect id callers play
    std::string assetPath; // the definition's asset path, as the configuration's map names it
    std::string name;      // the definition object's name (its own pool's name)
    std::vector<std::string> clips; // clip asset paths
    bool randomClip = false;
    int32_t type = 0; // Sound 0, Music 1
    bool useUniquePool = true;
    std::string sharedPoolID = "Default";
    int32_t uniquePoolSize = 1;
    bool isInterruptable = true;
    float volume = 1.0f;
    bool randomPitch = false;
    float pitchMax = 1.0f;
    float pitchMin = 1.0f;
    float dopplerLevel = 1.0f;
    int32_t volumeRolloff = 1;
    float minDistance = 1.0f;
    float panLevel = 1.0f;
    float spread = 0.0f;
    float maxDistance = 500.0f;
    bool ignoreFilters = false;
    bool loop = false;
    int32_t priority = 128;
    float playProbability = 1.0f;
    float delayBeforePlay = 0.0f;
    float minInterval = 0.0f;
    float fadeInTime = 0.0f;
    float fadeOutTime = 0.0f;
};

// In map order.
std::vector<SoundEffectDeclaration> SampleSoundEffects();

// Each stored class's field names, in order, keyed by class name: by default the classes' own.
using SoundEffectClassFields = std::map<std::string, std::vector<std::string>>;
SoundEffectClassFields SampleEffectClassFields();

// The definition's stored fields. False with an error naming the class and the first field
// where the sample's record and the class differ.
bool SoundEffectBytes(const SoundEffectDeclaration& declared,
                      const SoundEffectClassFields& classFields, std::vector<uint8_t>& bytes,
                      std::string& error);

// Every definition as a resource object; `assembly` is the game's. False with an error when a
// definition does not fit its class or its asset path lies in no resources folder.
bool SoundEffectResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
