/*
 * Turns a short list of tone declarations into audio clip objects for the data folder's resources.
 * For each declaration a faded triangle wave is computed as 16-bit mono samples, wrapped in a WAV
 * header and handed to a callback that fills the clip once its object is created. One rate
 * constant sets the sample count, the pitch and the header's rate, so these must change together.
 */
#include "SampleAudioClips.h"

#include "Audio/AudioClip.h"
#include "ScriptFieldBytes.h"
#include "SoundManager/SoundManagerConfiguration.h"
#include "audio/AudioKit.h"

namespace sample_content {
namespace {

constexpr int kWavTypeCode = 20; // the kit's sound type of a ".wav" file

// The array type accepts only four-character literals; their terminating zero is not written.
void AppendTag(std::vector<uint8_t>& bytes, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(tag[i]));
}

// Low byte first on any host, as WAV requires: 0x1234 becomes 34 12.
void AppendInt16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

} // namespace

std::vector<SampleClipDeclaration> SampleAudioClips() {
    return {{kSampleClickClipPath, "click", 1000, 60}, {kSampleOpenClipPath, "open", 660, 150}};
}

// Multiplies before dividing, so a clip under a second doesn't round to zero; a partial sample is
// dropped.
int ClipSamples(const SampleClipDeclaration& clip) {
    return kSampleClipRate * clip.milliseconds / 1000;
}

std::vector<uint8_t> WavFileBytes(const std::vector<int16_t>& samples, int rate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    AppendTag(bytes, "RIFF");
    // The RIFF size leaves out its own tag and size field, so it is 8 less than the whole file: 36
    // plus the data.
    AppendInt32(bytes, 4 + 8 + 16 + 8 + dataBytes);
    AppendTag(bytes, "WAVE");
    AppendTag(bytes, "fmt ");
    AppendInt32(bytes, 16);
    AppendInt16(bytes, 1); // PCM
    AppendInt16(bytes, 1); // one channel
    AppendInt32(bytes, static_cast<uint32_t>(rate));
    AppendInt32(bytes, static_cast<uint32_t>(rate) * 2); // bytes a second
    AppendInt16(bytes, 2);                               // bytes a frame
    AppendInt16(bytes, 16);                              // bits a sample
    AppendTag(bytes, "data");
    AppendInt32(bytes, dataBytes);
    for (const int16_t sample : samples)
        AppendInt16(bytes, static_cast<uint16_t>(sample));
    return bytes;
}

std::vector<int16_t> ClipSamplesOf(const SampleClipDeclaration& clip) {
    // Integer arithmetic only, so every host writes the same bytes.
    const int count = ClipSamples(clip);
    // Two milliseconds of samples at each end.
    const int fade = kSampleClipRate * 2 / 1000;
    const int64_t peak = 32767 / 4;
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The phase in 1/rate turns: a triangle from -peak to peak and back once a period.
        const int64_t phase = (static_cast<int64_t>(i) * clip.toneHz) % kSampleClipRate;
        const int64_t half = kSampleClipRate / 2;
        // Folds the phase so it climbs to half the rate and falls back; the next line maps 0 to
        // -8191 and the half to 8191.
        const int64_t rise = phase < half ? phase : kSampleClipRate - phase;
        int64_t value = (rise * 4 * peak) / kSampleClipRate - peak;
        // Distance to the nearer end: the first and last samples become 0, so the sound doesn't
        // start or stop with a jump.
        const int64_t edge = std::min(i, count - 1 - i);
        if (edge < fade)
            value = value * edge / fade;
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(value);
    }
    return samples;
}

bool AudioClipResources(std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
                        std::string& error) {
    for (const SampleClipDeclaration& clip : SampleAudioClips()) {
        const auto path = Vorn::SoundManager::GetResourcePathFromAssetPath(clip.assetPath);
        // A clip without a resource path stops the loop; entries added for earlier clips stay in
        // the list.
        if (!path) {
            error = clip.assetPath + " lies in no resources folder";
            return false;
        }
        std::vector<uint8_t> wav = WavFileBytes(ClipSamplesOf(clip), kSampleClipRate);
        // The callback owns its name and bytes, since it can run after this loop's locals are
        // gone.
        resources.push_back(
            {*path,
             [name = clip.name, wav = std::move(wav)](
                 const data_folder_writer::DataFolderSpec::CreateObject& create, int32_t first) {
                 auto* made = static_cast<AudioClip*>(create(first, AudioClip::kClassID));
                 if (made == nullptr)
                     return;
                 made->Reset();
                 made->SetName(name.c_str());
                 // A flat sound, decoded into a sample when it loads.
                 made->SetType(kWavTypeCode);
                 made->SetFormat(audiokit::kFormatPCM16);
                 made->Set3DFlag(false);
                 made->SetUseHardware(false);
                 made->SetStreamMode(0);
                 made->SetAudioData(wav);
             }});
    }
    return true;
}

} // namespace sample_content
