/*
 * Forwards the script-facing audio source to the engine through internal calls bound by signature
 * text. No setting is cached here, so a getter reports what the engine holds, which may differ
 * from the value last passed to the setter. Booleans and enumerations become 32-bit integers on
 * the way in, and object results are cast back to their script type on the way out. The short
 * overloads written inline in the class end in these forwarders too, and the description at the
 * end lists both kinds for the runtime.
 */
#include "engine-api/Audio/AudioSource.h"

#include "engine-api/Audio/AudioClip.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace AudioSourceCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using std::int32_t;

// The compiler cannot compare the signature text with the template arguments, so a change to one
// needs the matching change to the other. Using constinit rules out start-up code for these
// objects: they are initialised before any dynamic initialiser could call through them.
constinit InternalCall<float(Self)> s_GetVolume{"OndraEngine.AudioSource::get_volume()"};
constinit InternalCall<void(Self, float)> s_SetVolume{
    "OndraEngine.AudioSource::set_volume(System.Single)"};
constinit InternalCall<float(Self)> s_GetPitch{"OndraEngine.AudioSource::get_pitch()"};
constinit InternalCall<void(Self, float)> s_SetPitch{
    "OndraEngine.AudioSource::set_pitch(System.Single)"};
constinit InternalCall<float(Self)> s_GetTime{"OndraEngine.AudioSource::get_time()"};
constinit InternalCall<int32_t(Self)> s_GetTimeSamples{
    "OndraEngine.AudioSource::get_timeSamples()"};
// The clip crosses as a plain object pointer; only the signature text and the cast in get_clip
// name its real type.
constinit InternalCall<Self(Self)> s_GetClip{"OndraEngine.AudioSource::get_clip()"};
constinit InternalCall<void(Self, Self)> s_SetClip{
    "OndraEngine.AudioSource::set_clip(OndraEngine.AudioClip)"};
constinit InternalCall<bool(Self)> s_GetIsPlaying{"OndraEngine.AudioSource::get_isPlaying()"};
constinit InternalCall<bool(Self)> s_GetLoop{"OndraEngine.AudioSource::get_loop()"};
// Boolean arguments travel as a 32-bit integer while boolean results come back as bool, so the
// getter and setter templates differ on purpose.
constinit InternalCall<void(Self, int32_t)> s_SetLoop{
    "OndraEngine.AudioSource::set_loop(System.Boolean)"};
constinit InternalCall<bool(Self)> s_GetIgnoreVolume{
    "OndraEngine.AudioSource::get_ignoreListenerVolume()"};
constinit InternalCall<void(Self, int32_t)> s_SetIgnoreVolume{
    "OndraEngine.AudioSource::set_ignoreListenerVolume(System.Boolean)"};
constinit InternalCall<bool(Self)> s_GetPlayOnAwake{"OndraEngine.AudioSource::get_playOnAwake()"};
constinit InternalCall<void(Self, int32_t)> s_SetPlayOnAwake{
    "OndraEngine.AudioSource::set_playOnAwake(System.Boolean)"};
constinit InternalCall<bool(Self)> s_GetIgnorePause{
    "OndraEngine.AudioSource::get_ignoreListenerPause()"};
constinit InternalCall<void(Self, int32_t)> s_SetIgnorePause{
    "OndraEngine.AudioSource::set_ignoreListenerPause(System.Boolean)"};
// Enumerations cross as their underlying 32-bit integer, yet the setter's signature text still has
// to carry the enumeration's full name.
constinit InternalCall<int32_t(Self)> s_GetVelocityMode{
    "OndraEngine.AudioSource::get_velocityUpdateMode()"};
constinit InternalCall<void(Self, int32_t)> s_SetVelocityMode{
    "OndraEngine.AudioSource::set_velocityUpdateMode(OndraEngine.AudioVelocityUpdateMode)"};
constinit InternalCall<float(Self)> s_GetPanLevel{"OndraEngine.AudioSource::get_panLevel()"};
constinit InternalCall<void(Self, float)> s_SetPanLevel{
    "OndraEngine.AudioSource::set_panLevel(System.Single)"};
constinit InternalCall<bool(Self)> s_GetBypass{"OndraEngine.AudioSource::get_bypassEffects()"};
constinit InternalCall<void(Self, int32_t)> s_SetBypass{
    "OndraEngine.AudioSource::set_bypassEffects(System.Boolean)"};
constinit InternalCall<float(Self)> s_GetDoppler{"OndraEngine.AudioSource::get_dopplerLevel()"};
constinit InternalCall<void(Self, float)> s_SetDoppler{
    "OndraEngine.AudioSource::set_dopplerLevel(System.Single)"};
constinit InternalCall<float(Self)> s_GetSpread{"OndraEngine.AudioSource::get_spread()"};
constinit InternalCall<void(Self, float)> s_SetSpread{
    "OndraEngine.AudioSource::set_spread(System.Single)"};
constinit InternalCall<int32_t(Self)> s_GetPriority{"OndraEngine.AudioSource::get_priority()"};
constinit InternalCall<void(Self, int32_t)> s_SetPriority{
    "OndraEngine.AudioSource::set_priority(System.Int32)"};
constinit InternalCall<bool(Self)> s_GetMute{"OndraEngine.AudioSource::get_mute()"};
constinit InternalCall<void(Self, int32_t)> s_SetMute{
    "OndraEngine.AudioSource::set_mute(System.Boolean)"};
constinit InternalCall<float(Self)> s_GetMinDistance{"OndraEngine.AudioSource::get_minDistance()"};
constinit InternalCall<void(Self, float)> s_SetMinDistance{
    "OndraEngine.AudioSource::set_minDistance(System.Single)"};
constinit InternalCall<float(Self)> s_GetMaxDistance{"OndraEngine.AudioSource::get_maxDistance()"};
constinit InternalCall<void(Self, float)> s_SetMaxDistance{
    "OndraEngine.AudioSource::set_maxDistance(System.Single)"};
constinit InternalCall<float(Self)> s_GetPan{"OndraEngine.AudioSource::get_pan()"};
constinit InternalCall<void(Self, float)> s_SetPan{
    "OndraEngine.AudioSource::set_pan(System.Single)"};
constinit InternalCall<int32_t(Self)> s_GetRolloff{"OndraEngine.AudioSource::get_rolloffMode()"};
constinit InternalCall<void(Self, int32_t)> s_SetRolloff{
    "OndraEngine.AudioSource::set_rolloffMode(OndraEngine.AudioRolloffMode)"};
// Play has a single binding, the one with a delay; the overload without an argument reaches it
// with 0.
constinit InternalCall<void(Self, std::uint64_t)> s_Play{
    "OndraEngine.AudioSource::Play(System.UInt64)"};
constinit InternalCall<void(Self)> s_Stop{"OndraEngine.AudioSource::Stop()"};
// The managed method is static and takes the source as its declared parameter, which is why the
// text lists a type that the other signatures leave implicit. The native shape is the same, one
// object pointer.
constinit InternalCall<void(Self)> s_Pause{
    "OndraEngine.AudioSource::INTERNAL_CALL_Pause(OndraEngine.AudioSource)"};
constinit InternalCall<void(Self, Self, float)> s_PlayOneShot{
    "OndraEngine.AudioSource::PlayOneShot(OndraEngine.AudioClip,System.Single)"};
// The array object itself is passed rather than a pointer to its floats, so no separate length
// argument is needed.
constinit InternalCall<void(Self, System::Array*, int32_t)> s_GetOutputData{
    "OndraEngine.AudioSource::GetOutputDataHelper(System.Single[],System.Int32)"};
// The adjacent literals join into one signature, so the split inside the enumeration's name must
// not gain a space.
constinit InternalCall<void(Self, System::Array*, int32_t, int32_t)> s_GetSpectrumData{
    "OndraEngine.AudioSource::GetSpectrumDataHelper(System.Single[],System.Int32,OndraEngine."
    "FFTWindow)"};
} // namespace AudioSourceCalls
} // namespace

using namespace AudioSourceCalls;

float AudioSource::get_volume() {
    return s_GetVolume(this);
}
// Out-of-range values are not refused here: after 1.5 get_volume gives 1.0, and after -0.2 it
// gives 0.0.
void AudioSource::set_volume(float value) {
    s_SetVolume(this, value);
}
float AudioSource::get_pitch() {
    return s_GetPitch(this);
}
// An infinite or NaN pitch is dropped by the engine with a log message instead of an exception,
// and the earlier pitch stays in force.
void AudioSource::set_pitch(float value) {
    s_SetPitch(this, value);
}
float AudioSource::get_time() {
    return s_GetTime(this);
}
std::int32_t AudioSource::get_timeSamples() {
    return s_GetTimeSamples(this);
}
// The result is a null reference when the source has no clip, for instance after
// set_clip(nullptr).
ferrox::Ref<AudioClip> AudioSource::get_clip() {
    return As<AudioClip>(s_GetClip(this));
}
// Null is a valid argument: it clears the clip and also stops a source that is playing.
void AudioSource::set_clip(AudioClip* value) {
    s_SetClip(this, value);
}
bool AudioSource::get_isPlaying() {
    return s_GetIsPlaying(this);
}
bool AudioSource::get_loop() {
    return s_GetLoop(this);
}
void AudioSource::set_loop(bool value) {
    s_SetLoop(this, value ? 1 : 0);
}
bool AudioSource::get_ignoreListenerVolume() {
    return s_GetIgnoreVolume(this);
}
void AudioSource::set_ignoreListenerVolume(bool value) {
    s_SetIgnoreVolume(this, value ? 1 : 0);
}
bool AudioSource::get_playOnAwake() {
    return s_GetPlayOnAwake(this);
}
void AudioSource::set_playOnAwake(bool value) {
    s_SetPlayOnAwake(this, value ? 1 : 0);
}
bool AudioSource::get_ignoreListenerPause() {
    return s_GetIgnorePause(this);
}
void AudioSource::set_ignoreListenerPause(bool value) {
    s_SetIgnorePause(this, value ? 1 : 0);
}
// The cast does not check that the number names an enumerator.
AudioVelocityUpdateMode AudioSource::get_velocityUpdateMode() {
    return AudioVelocityUpdateMode(s_GetVelocityMode(this));
}
void AudioSource::set_velocityUpdateMode(AudioVelocityUpdateMode value) {
    s_SetVelocityMode(this, std::int32_t(value));
}
float AudioSource::get_panLevel() {
    return s_GetPanLevel(this);
}
void AudioSource::set_panLevel(float value) {
    s_SetPanLevel(this, value);
}
bool AudioSource::get_bypassEffects() {
    return s_GetBypass(this);
}
void AudioSource::set_bypassEffects(bool value) {
    s_SetBypass(this, value ? 1 : 0);
}
float AudioSource::get_dopplerLevel() {
    return s_GetDoppler(this);
}
// The engine caps the level, so 9 reads back as 5.
void AudioSource::set_dopplerLevel(float value) {
    s_SetDoppler(this, value);
}
float AudioSource::get_spread() {
    return s_GetSpread(this);
}
// Spread is held to at most 360: 400 reads back as 360, while 90 is kept.
void AudioSource::set_spread(float value) {
    s_SetSpread(this, value);
}
std::int32_t AudioSource::get_priority() {
    return s_GetPriority(this);
}
// Large priorities are cut to 255, so 300 reads back as 255.
void AudioSource::set_priority(std::int32_t value) {
    s_SetPriority(this, value);
}
bool AudioSource::get_mute() {
    return s_GetMute(this);
}
void AudioSource::set_mute(bool value) {
    s_SetMute(this, value ? 1 : 0);
}
float AudioSource::get_minDistance() {
    return s_GetMinDistance(this);
}
void AudioSource::set_minDistance(float value) {
    s_SetMinDistance(this, value);
}
float AudioSource::get_maxDistance() {
    return s_GetMaxDistance(this);
}
// The result depends on the minimum already set: with a minimum of 20, passing 5 leaves the
// maximum at 20. Set the minimum first when changing both.
void AudioSource::set_maxDistance(float value) {
    s_SetMaxDistance(this, value);
}
float AudioSource::get_pan() {
    return s_GetPan(this);
}
void AudioSource::set_pan(float value) {
    s_SetPan(this, value);
}
AudioRolloffMode AudioSource::get_rolloffMode() {
    return AudioRolloffMode(s_GetRolloff(this));
}
// The mode passes through without a check, so even a number with no enumerator, such as 7, reads
// back as 7.
void AudioSource::set_rolloffMode(AudioRolloffMode value) {
    s_SetRolloff(this, std::int32_t(value));
}

// Any non-zero delay also makes the engine log its deprecation warning; 44100 holds the start back
// by one second, whatever rate the mixer runs at.
void AudioSource::Play(std::uint64_t delay) {
    s_Play(this, delay);
}
void AudioSource::Stop() {
    s_Stop(this);
}
// Being static, it takes the source as an argument that may be null; the call then raises
// System.NullReferenceException, as it does for a destroyed source.
void AudioSource::INTERNAL_CALL_Pause(AudioSource* self) {
    s_Pause(self);
}
// The engine looks at the clip before the source, so a null clip does nothing even when the source
// has been destroyed.
void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    s_PlayOneShot(this, clip, volumeScale);
}
// Get() unwraps the reference to the raw array pointer without a check; a null array raises
// System.NullReferenceException from the engine side.
void AudioSource::GetOutputDataHelper(ferrox::ArrayRef<float> samples, std::int32_t channel) {
    s_GetOutputData(this, samples.Get(), channel);
}
void AudioSource::GetSpectrumDataHelper(ferrox::ArrayRef<float> samples, std::int32_t channel,
                                        FFTWindow window) {
    s_GetSpectrumData(this, samples.Get(), channel, std::int32_t(window));
}

// A method added to the class needs an entry here as well, including those defined inline in the
// header.
FERROX_DESCRIBE(AudioSource) {
    using ferrox::kMethodStatic;
// Expands to one getter and one setter entry, so it fits only properties that have both; the macro
// is undefined again after its last use.
#define ONDRA_PROPERTY(name)                                                                       \
    FERROX_METHOD(builder, get_##name);                                                            \
    FERROX_METHOD(builder, set_##name);
    ONDRA_PROPERTY(volume)
    ONDRA_PROPERTY(pitch)
    FERROX_METHOD(builder, get_time);
    // The play position and get_isPlaying have no setter, so they are listed one by one instead of
    // through the macro.
    FERROX_METHOD(builder, get_timeSamples);
    ONDRA_PROPERTY(clip)
    FERROX_METHOD(builder, get_isPlaying);
    ONDRA_PROPERTY(loop)
    ONDRA_PROPERTY(ignoreListenerVolume)
    ONDRA_PROPERTY(playOnAwake)
    ONDRA_PROPERTY(ignoreListenerPause)
    ONDRA_PROPERTY(velocityUpdateMode)
    ONDRA_PROPERTY(panLevel)
    ONDRA_PROPERTY(bypassEffects)
    ONDRA_PROPERTY(dopplerLevel)
    ONDRA_PROPERTY(spread)
    ONDRA_PROPERTY(priority)
    ONDRA_PROPERTY(mute)
    ONDRA_PROPERTY(minDistance)
    ONDRA_PROPERTY(maxDistance)
    ONDRA_PROPERTY(pan)
    ONDRA_PROPERTY(rolloffMode)
#undef ONDRA_PROPERTY
    builder.Def<static_cast<void (AudioSource::*)(std::uint64_t)>(&AudioSource::Play)>("Play");
    // Play and PlayOneShot are overloaded, so a plain member address would be ambiguous; each cast
    // picks one overload, and both go under the same script name.
    builder.Def<static_cast<void (AudioSource::*)()>(&AudioSource::Play)>("Play");
    FERROX_METHOD(builder, Stop);
    FERROX_METHOD(builder, Pause);
    builder.Def<static_cast<void (AudioSource::*)(AudioClip*, float)>(&AudioSource::PlayOneShot)>(
        "PlayOneShot");
    builder.Def<static_cast<void (AudioSource::*)(AudioClip*)>(&AudioSource::PlayOneShot)>(
        "PlayOneShot");
    FERROX_METHOD(builder, GetOutputData);
    FERROX_METHOD(builder, GetSpectrumData);
    // The flag marks the one method here that has no `this`, unlike Pause above, which calls it.
    FERROX_METHOD(builder, INTERNAL_CALL_Pause, kMethodStatic);
    // The helpers are listed next to the public methods that wrap them, since their names are part
    // of the script class too.
    FERROX_METHOD(builder, GetOutputDataHelper);
    FERROX_METHOD(builder, GetSpectrumDataHelper);
}

} // namespace OndraEngine
