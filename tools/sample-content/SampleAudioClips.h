#pragma once
// The sample's audio clips: short generated tones (no outside recording) as WAV files of 16-bit
// mono PCM, stored in audio clip objects (class 83) of the resources, where the sound manager's
// loader finds the clip asset paths the effect definitions name.
#include "DataFolderWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sample_content {

inline constexpr const char* kSampleClickClipPath = "Assets/Resources/Audio/UI/click.wav";
inline constexpr const char* kSampleOpenClipPath = "Assets/Resources/Audio/UI/open.wav";
inline constexpr int kSampleClipRate = 22050;

struct SampleClipDeclaration {
    std::string assetPath;
    std::string name; // the clip object's name: the file name without its extension
    int toneHz;       // a triangle wave of this pitch
    int milliseconds;
};

std::vector<SampleClipDeclaration> SampleAudioClips();

// The clip's length in samples.
int ClipSamples(const SampleClipDeclaration& clip);

// A RIFF "WAVE" file: a "fmt " chunk (PCM, one channel, the rate, 16 bits) and a "data" chunk.
std::vector<uint8_t> WavFileBytes(const std::vector<int16_t>& samples, int rate);

// The clip's samples: the tone at a quarter of full scale, faded in and out over 2 ms.
std::vector<int16_t> ClipSamplesOf(const SampleClipDeclaration& clip);

// Every clip as a resource object (an audio clip keeping its WAV bytes, decoded on load). False
// with an error when a clip's asset path lies in no resources folder.
bool AudioClipResources(std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
                        std::string& error);

} // namespace sample_content
