/*
 * Gives scripts their native entry points for audio sources and the two pass filters. A binding
 * takes the script object as its first argument, resolves it to the native component and forwards
 * the call to it. Source calls go through SourceOrRaise, which raises into the script when no
 * source stands behind the wrapper; set_pitch, Play and PlayOneShot do some work before that step,
 * so they can warn or return even for a source that is gone. The functions are collected by script
 * name in kAudioCalls, and the module's hook queues RegisterAudioBindings, which hands that table
 * to the script run time.
 */
#include "Audio/ScriptBindings/AudioBindings.h"

#include "Audio/AudioClip.h"
#include "Audio/AudioFilters.h"
#include "Audio/AudioModule.h"
#include "Audio/AudioSource.h"
#include "Core/Log/LogMessage.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"

#include <cmath>
#include <cstdint>

namespace {

// Resolves the receiver of the source calls. A null wrapper, or one whose source has been
// destroyed, leaves through a script exception here, so callers can use the reference without a
// null check of their own.
AudioSource& SourceOrRaise(ScriptingObjectPtr self) {
    return *ScriptingObjectToOrRaise<AudioSource>(self);
}

// The instance ID a warning names: 0 when `self` does not resolve to a source.
int SourceInstanceID(ScriptingObjectPtr self) {
    // This lookup does not raise: a warning may concern a source that is already gone, and raising
    // here would put an exception in the place of the warning.
    AudioSource* source = ScriptingObjectTo<AudioSource>(self);
    return source != nullptr ? source->GetInstanceID() : 0;
}

// Ties a warning to its source through the instance ID. It never requires the source, which is
// what lets callers use it ahead of SourceOrRaise.
void Warn(const char* message, ScriptingObjectPtr self) {
    LogMessage(message, 0, "", 0, kLogModeWarning, SourceInstanceID(self));
}

// Settings.

float AudioSource_get_volume(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetVolume();
}
// The limits are kept by the source, not here: a script that sets 3.0 reads back 1.0.
void AudioSource_set_volume(ScriptingObjectPtr self, float value) {
    SourceOrRaise(self).SetVolume(value);
}
float AudioSource_get_pitch(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetPitch();
}
void AudioSource_set_pitch(ScriptingObjectPtr self, float value) {
    // Refused before the source is resolved: a destroyed source warns and raises nothing.
    if (std::isinf(value)) {
        Warn("Attempt to set pitch to infinite value from script ignored!", self);
        return;
    }
    // Tested apart from infinity because isinf is false for NaN, and each case has a warning text
    // of its own.
    if (std::isnan(value)) {
        Warn("Attempt to set pitch to NaN value from script ignored!", self);
        return;
    }
    // Only a finite value gets this far, and only now does a missing source raise.
    SourceOrRaise(self).SetPitch(value);
}
float AudioSource_get_time(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetTime();
}
std::int32_t AudioSource_get_timeSamples(ScriptingObjectPtr self) {
    // The script side expects a signed 32-bit count, so the source's own value is converted
    // explicitly.
    return std::int32_t(SourceOrRaise(self).GetTimeSamples());
}
ScriptingObjectPtr AudioSource_get_clip(ScriptingObjectPtr self) {
    // A source with no clip gives the script null rather than an exception.
    return GetScriptingWrapperForObject(SourceOrRaise(self).GetAudioClip());
}
void AudioSource_set_clip(ScriptingObjectPtr self, ScriptingObjectPtr clip) {
    // The two lookups follow different rules: the source must exist, while a clip that is null or
    // does not resolve becomes a null pointer, which clears the source's clip.
    SourceOrRaise(self).SetAudioClip(ScriptingObjectTo<AudioClip>(clip));
}
bool AudioSource_get_isPlaying(ScriptingObjectPtr self) {
    return SourceOrRaise(self).IsPlaying();
}
bool AudioSource_get_loop(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetLoop();
}
void AudioSource_set_loop(ScriptingObjectPtr self, std::int32_t value) {
    // Flags arrive from the script as 32-bit integers, not as a C++ bool, and any non-zero value
    // counts as true: 5 sets the flag and 0 clears it. The other flag setters take the same route,
    // while the flag getters return a plain bool.
    SourceOrRaise(self).SetLoop(ScriptingBoolArgument(value));
}
bool AudioSource_get_ignoreListenerVolume(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetIgnoreListenerVolume();
}
void AudioSource_set_ignoreListenerVolume(ScriptingObjectPtr self, std::int32_t value) {
    SourceOrRaise(self).SetIgnoreListenerVolume(ScriptingBoolArgument(value));
}
bool AudioSource_get_playOnAwake(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetPlayOnAwake();
}
void AudioSource_set_playOnAwake(ScriptingObjectPtr self, std::int32_t value) {
    SourceOrRaise(self).SetPlayOnAwake(ScriptingBoolArgument(value));
}
bool AudioSource_get_ignoreListenerPause(ScriptingObjectPtr self) {
    return SourceOrRaise(self).IgnoresListenerPause();
}
void AudioSource_set_ignoreListenerPause(ScriptingObjectPtr self, std::int32_t value) {
    SourceOrRaise(self).SetIgnoreListenerPause(ScriptingBoolArgument(value));
}
std::int32_t AudioSource_get_velocityUpdateMode(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetVelocityUpdateMode();
}
void AudioSource_set_velocityUpdateMode(ScriptingObjectPtr self, std::int32_t mode) {
    // The mode is forwarded as a bare integer with no range check, so a value such as 9 is stored
    // and read back as 9. The rolloff mode behaves the same way.
    SourceOrRaise(self).SetVelocityUpdateMode(mode);
}
float AudioSource_get_panLevel(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetPanLevel();
}
void AudioSource_set_panLevel(ScriptingObjectPtr self, float value) {
    SourceOrRaise(self).SetPanLevel(value);
}
bool AudioSource_get_bypassEffects(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetBypassEffects();
}
void AudioSource_set_bypassEffects(ScriptingObjectPtr self, std::int32_t value) {
    SourceOrRaise(self).SetBypassEffects(ScriptingBoolArgument(value));
}
float AudioSource_get_dopplerLevel(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetDopplerLevel();
}
void AudioSource_set_dopplerLevel(ScriptingObjectPtr self, float value) {
    SourceOrRaise(self).SetDopplerLevel(value);
}
float AudioSource_get_spread(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetSpread();
}
void AudioSource_set_spread(ScriptingObjectPtr self, float value) {
    SourceOrRaise(self).SetSpread(value);
}
std::int32_t AudioSource_get_priority(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetPriority();
}
void AudioSource_set_priority(ScriptingObjectPtr self, std::int32_t value) {
    SourceOrRaise(self).SetPriority(value);
}
bool AudioSource_get_mute(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetMute();
}
void AudioSource_set_mute(ScriptingObjectPtr self, std::int32_t value) {
    SourceOrRaise(self).SetMute(ScriptingBoolArgument(value));
}
float AudioSource_get_minDistance(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetMinDistance();
}
void AudioSource_set_minDistance(ScriptingObjectPtr self, float value) {
    SourceOrRaise(self).SetMinDistance(value);
}
float AudioSource_get_maxDistance(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetMaxDistance();
}
void AudioSource_set_maxDistance(ScriptingObjectPtr self, float value) {
    SourceOrRaise(self).SetMaxDistance(value);
}
float AudioSource_get_pan(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetPan();
}
void AudioSource_set_pan(ScriptingObjectPtr self, float value) {
    SourceOrRaise(self).SetPan(value);
}
std::int32_t AudioSource_get_rolloffMode(ScriptingObjectPtr self) {
    return SourceOrRaise(self).GetRolloffMode();
}
void AudioSource_set_rolloffMode(ScriptingObjectPtr self, std::int32_t mode) {
    SourceOrRaise(self).SetRolloffMode(mode);
}

// Playback.

void AudioSource_Play(ScriptingObjectPtr self, std::uint64_t delay) {
    // The warning comes before the source is required, so a delayed Play on a null source logs
    // first and raises afterwards. A delay of 44100 becomes a start time of -1.0, one second from
    // now; a delay of 0 gives a start time equal to zero and no warning.
    if (delay != 0)
        Warn("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed "
             "instead!",
             self);
    // A negative start time is a delay from now: `delay` samples at 44100 a second.
    SourceOrRaise(self).Play(-(double(delay) * (1.0 / 44100.0)));
}
void AudioSource_Stop(ScriptingObjectPtr self) {
    SourceOrRaise(self).Stop(true);
}
void AudioSource_INTERNAL_CALL_Pause(ScriptingObjectPtr self) {
    SourceOrRaise(self).Pause();
}
void AudioSource_PlayOneShot(ScriptingObjectPtr self, ScriptingObjectPtr clipObject,
                             float volumeScale) {
    // No clip: nothing at all, not even for a destroyed source.
    AudioClip* clip = ScriptingObjectTo<AudioClip>(clipObject);
    if (clip == nullptr)
        return;
    // The native call takes the clip by reference, which is why the null test has to come first.
    // With a clip in hand the source is required as usual, and volumeScale is passed on unchanged.
    SourceOrRaise(self).PlayOneShot(*clip, volumeScale);
}

// The array's samples; null arrays raise the null reference.
float* SamplesOf(ScriptingArrayPtr samples, std::int32_t* length) {
    // The length is written only after this check. A null array leaves by exception, so the
    // callers below go on only with a real array.
    if (samples == nullptr)
        RaiseNullReferenceException();
    *length = GetScriptingArrayLength(samples);
    // Points at element 0 of the script array itself, with a stride of one float. The source
    // therefore fills the script's own array in place and nothing is copied back afterwards; the
    // script declaration has to pass an array of floats.
    return static_cast<float*>(GetScriptingArrayElementPtr(samples, 0, sizeof(float)));
}
void AudioSource_GetOutputDataHelper(ScriptingObjectPtr self, ScriptingArrayPtr samples,
                                     std::int32_t channel) {
    // The source is resolved before the array, so a missing source raises before the array is
    // looked at.
    AudioSource& source = SourceOrRaise(self);
    std::int32_t length = 0;
    float* data = SamplesOf(samples, &length);
    source.GetOutputData(data, length, channel);
}
void AudioSource_GetSpectrumDataHelper(ScriptingObjectPtr self, ScriptingArrayPtr samples,
                                       std::int32_t channel, std::int32_t window) {
    AudioSource& source = SourceOrRaise(self);
    std::int32_t length = 0;
    float* data = SamplesOf(samples, &length);
    // The length is the script's array length, so the caller chooses how many values it gets.
    // Channel and window are passed through without a check here.
    source.GetSpectrumData(data, length, channel, window);
}

// The pass filters: store, then apply to the filter's DSP.

void AudioLowPassFilter_set_cutoffFrequency(ScriptingObjectPtr self, float value) {
    // Filters do not go through SourceOrRaise, but the rule is the same: a receiver that does not
    // resolve raises before anything is stored.
    auto& filter = *ScriptingObjectToOrRaise<AudioLowPassFilter>(self);
    filter.SetCutoffFrequency(value);
    // The setter alone only stores the value. Without this call the DSP would not be given the new
    // setting, so each filter setter ends with it.
    filter.Apply();
}
void AudioLowPassFilter_set_lowpassResonaceQ(ScriptingObjectPtr self, float value) {
    auto& filter = *ScriptingObjectToOrRaise<AudioLowPassFilter>(self);
    filter.SetLowpassResonanceQ(value);
    filter.Apply();
}
void AudioHighPassFilter_set_cutoffFrequency(ScriptingObjectPtr self, float value) {
    auto& filter = *ScriptingObjectToOrRaise<AudioHighPassFilter>(self);
    filter.SetCutoffFrequency(value);
    filter.Apply();
}
void AudioHighPassFilter_set_highpassResonaceQ(ScriptingObjectPtr self, float value) {
    auto& filter = *ScriptingObjectToOrRaise<AudioHighPassFilter>(self);
    filter.SetHighpassResonanceQ(value);
    filter.Apply();
}

// Builds a table entry from one token, so the script name and the C++ function cannot drift apart:
// get_time becomes "OndraEngine.AudioSource::get_time" paired with &AudioSource_get_time. A
// function that breaks the naming pattern fails to compile.
#define ONDRA_SOURCE_ENTRY(name)                                                                   \
    InternalCallEntry("OndraEngine.AudioSource::" #name, &AudioSource_##name)
// Expands to two entries, so volume yields get_volume and set_volume. A property without a setter,
// such as time, has to use the single-entry macro.
#define ONDRA_SOURCE_PROPERTY(name) ONDRA_SOURCE_ENTRY(get_##name), ONDRA_SOURCE_ENTRY(set_##name)

// The names are the keys by which scripts find these functions, so they must match the script
// declarations letter for letter. The signatures must match as well, since a caller casts the
// function pointer it gets back. A new binding needs an entry here, and the test that checks the
// table's size must be updated with it.
const InternalCallEntry kAudioCalls[] = {
    ONDRA_SOURCE_PROPERTY(volume),
    ONDRA_SOURCE_PROPERTY(pitch),
    ONDRA_SOURCE_ENTRY(get_time),
    ONDRA_SOURCE_ENTRY(get_timeSamples),
    ONDRA_SOURCE_PROPERTY(clip),
    ONDRA_SOURCE_ENTRY(Play),
    ONDRA_SOURCE_ENTRY(Stop),
    ONDRA_SOURCE_ENTRY(INTERNAL_CALL_Pause),
    ONDRA_SOURCE_ENTRY(get_isPlaying),
    ONDRA_SOURCE_ENTRY(PlayOneShot),
    ONDRA_SOURCE_PROPERTY(loop),
    ONDRA_SOURCE_PROPERTY(ignoreListenerVolume),
    ONDRA_SOURCE_PROPERTY(playOnAwake),
    ONDRA_SOURCE_PROPERTY(ignoreListenerPause),
    ONDRA_SOURCE_PROPERTY(velocityUpdateMode),
    ONDRA_SOURCE_PROPERTY(panLevel),
    ONDRA_SOURCE_PROPERTY(bypassEffects),
    ONDRA_SOURCE_PROPERTY(dopplerLevel),
    ONDRA_SOURCE_PROPERTY(spread),
    ONDRA_SOURCE_PROPERTY(priority),
    ONDRA_SOURCE_PROPERTY(mute),
    ONDRA_SOURCE_PROPERTY(minDistance),
    ONDRA_SOURCE_PROPERTY(maxDistance),
    ONDRA_SOURCE_PROPERTY(pan),
    ONDRA_SOURCE_PROPERTY(rolloffMode),
    ONDRA_SOURCE_ENTRY(GetOutputDataHelper),
    ONDRA_SOURCE_ENTRY(GetSpectrumDataHelper),
    InternalCallEntry("OndraEngine.AudioLowPassFilter::set_cutoffFrequency",
                      &AudioLowPassFilter_set_cutoffFrequency),
    InternalCallEntry("OndraEngine.AudioLowPassFilter::set_lowpassResonaceQ",
                      &AudioLowPassFilter_set_lowpassResonaceQ),
    InternalCallEntry("OndraEngine.AudioHighPassFilter::set_cutoffFrequency",
                      &AudioHighPassFilter_set_cutoffFrequency),
    InternalCallEntry("OndraEngine.AudioHighPassFilter::set_highpassResonaceQ",
                      &AudioHighPassFilter_set_highpassResonaceQ),
};

#undef ONDRA_SOURCE_PROPERTY
#undef ONDRA_SOURCE_ENTRY

void AddAudioBindings() {
    // Queues the function instead of calling it, so the table is registered when the registration
    // list is run, not while the module's classes are being registered.
    AddInternalCallRegistration(&RegisterAudioBindings);
}

} // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and
// callers own nothing.
std::span<const InternalCallEntry> AudioInternalCalls() {
    return kAudioCalls;
}

void RegisterAudioBindings() {
    RegisterInternalCalls(kAudioCalls);
}

const EngineModule& AudioBindingsModule() {
    // Names the modules this one depends on: the audio classes the bindings resolve to and the
    // script run time they register with. Accessor functions are listed rather than module
    // objects, so no static of another file is touched while this array is initialised.
    static const EngineModuleAccessor needs[] = {&AudioModule, &FerroxModule};
    // Built once, on the first call, and shared by later callers. The array above is static too,
    // because the module refers to it after this function returns.
    static const EngineModule module{
        .name = "audio-bindings", .needs = needs, .registerClasses = &AddAudioBindings};
    return module;
}
