// OndraEngine.AudioSource: the component that plays a clip, its settings (the engine clamps
// them), playback, one-shots and the read-back of its current output and spectrum; the
// enumerations its members pass.
#pragma once

#include "engine-api/Objects/Behaviour.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace OndraEngine {

class AudioClip;

enum class AudioRolloffMode : std::int32_t { Logarithmic = 0, Linear = 1, Custom = 2 };
FERROX_ENUM(AudioRolloffMode);
enum class AudioVelocityUpdateMode : std::int32_t { Auto = 0, Fixed = 1, Dynamic = 2 };
FERROX_ENUM(AudioVelocityUpdateMode);
enum class FFTWindow : std::int32_t {
    Rectangular = 0,
    Triangle = 1,
    Hamming = 2,
    Hanning = 3,
    Blackman = 4,
    BlackmanHarris = 5
};
FERROX_ENUM(FFTWindow);

class AudioSource : public Behaviour {
    FERROX_CLASS(AudioSource, Behaviour)
public:
    AudioSource() = default;

    float get_volume();
    void set_volume(float value);
    float get_pitch();
    void set_pitch(float value);
    float get_time();
    std::int32_t get_timeSamples();
    ferrox::Ref<AudioClip> get_clip();
    void set_clip(AudioClip* value);
    bool get_isPlaying();
    bool get_loop();
    void set_loop(bool value);
    bool get_ignoreListenerVolume();
    void set_ignoreListenerVolume(bool value);
    bool get_playOnAwake();
    void set_playOnAwake(bool value);
    bool get_ignoreListenerPause();
    void set_ignoreListenerPause(bool value);
    AudioVelocityUpdateMode get_velocityUpdateMode();
    void set_velocityUpdateMode(AudioVelocityUpdateMode value);
    float get_panLevel();
    void set_panLevel(float value);
    bool get_bypassEffects();
    void set_bypassEffects(bool value);
    float get_dopplerLevel();
    void set_dopplerLevel(float value);
    float get_spread();
    void set_spread(float value);
    std::int32_t get_priority();
    void set_priority(std::int32_t value);
    bool get_mute();
    void set_mute(bool value);
    float get_minDistance();
    void set_minDistance(float value);
    float get_maxDistance();
    void set_maxDistance(float value);
    float get_pan();
    void set_pan(float value);
    AudioRolloffMode get_rolloffMode();
    void set_rolloffMode(AudioRolloffMode value);

    // A non-zero delay counts samples at 44100 a second (deprecated: the engine warns).
    void Play(std::uint64_t delay);
    void Play() { Play(0); }
    void Stop();
    void Pause() { INTERNAL_CALL_Pause(this); }
    // Nothing for a null clip.
    void PlayOneShot(AudioClip* clip, float volumeScale);
    void PlayOneShot(AudioClip* clip) { PlayOneShot(clip, 1.0f); }
    // Fill the array (as many samples as it holds); untouched while nothing plays.
    void GetOutputData(ferrox::ArrayRef<float> samples, std::int32_t channel) {
        GetOutputDataHelper(samples, channel);
    }
    void GetSpectrumData(ferrox::ArrayRef<float> samples, std::int32_t channel, FFTWindow window) {
        GetSpectrumDataHelper(samples, channel, window);
    }

    static void INTERNAL_CALL_Pause(AudioSource* self);
    void GetOutputDataHelper(ferrox::ArrayRef<float> samples, std::int32_t channel);
    void GetSpectrumDataHelper(ferrox::ArrayRef<float> samples, std::int32_t channel,
                               FFTWindow window);
};

} // namespace OndraEngine
