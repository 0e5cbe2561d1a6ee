// Effect and filter definitions as the engine stores them: scripted data objects (and the plain
// records inside them) in the built-in resources, read into the manager's own form when a
// loader finds one. A filter definition's distance curve stays the engine's animation curve:
// the dynamic filter evaluates that very object.
#pragma once

#include "SoundManager/SoundFilters.h"
#include "SoundManager/SoundManager.h"
#include "engine-api/Math/AnimationCurve.h"
#include "engine-api/Objects/ScriptableObject.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <memory>

namespace ferrox {
// Only a reference to Image appears below, in RegisterEffectClasses, so this declaration is
// enough; code that uses the image's members needs its full definition.
class Image;
}

namespace Vorn::SoundManager::Internals {

// A row gives F a type, a member name and a visibility. The class below passes
// FERROX_DECLARE_FIELD as F, so a member is added, removed or renamed here, not in the class body.
// Angle brackets do not shield commas from the preprocessor: a type such as a two-argument
// template would be split into extra macro arguments.
#define VORN_AUDIOCLIPWRAPPER_FIELDS(F)                                                            \
    F(ferrox::Ref<System::String>, assetPath, ferrox::kFieldPublic)

// Names its clip by a path string and holds no reference to the clip itself, so having the record
// in memory does not mean the clip is loaded.
class AudioClipWrapper final : public System::Object {
    FERROX_CLASS(AudioClipWrapper, System::Object)
public:
    VORN_AUDIOCLIPWRAPPER_FIELDS(FERROX_DECLARE_FIELD)
    AudioClipWrapper() = default;
};

// The element type is spelled from the global namespace, so the row means the same wherever the
// list is expanded.
#define VORN_AUDIOCLIPPROVIDER_FIELDS(F)                                                           \
    F(ferrox::ArrayRef<ferrox::Ref<::Vorn::SoundManager::Internals::AudioClipWrapper>>, clips,     \
      ferrox::kFieldPublic)                                                                        \
    F(bool, isRandom, ferrox::kFieldPublic)

// The array holds references to wrappers, so a clip can be missing in two ways: a null entry, or
// an entry whose path is not set.
class AudioClipProvider final : public System::Object {
    FERROX_CLASS(AudioClipProvider, System::Object)
public:
    VORN_AUDIOCLIPPROVIDER_FIELDS(FERROX_DECLARE_FIELD)
    AudioClipProvider() = default;
};

#define VORN_POOLTYPEPICKER_FIELDS(F)                                                              \
    F(bool, useUniquePool, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<System::String>, sharedPoolID, ferrox::kFieldPublic)                             \
    F(std::int32_t, uniquePoolSize, ferrox::kFieldPublic)                                          \
    F(bool, isInterruptable, ferrox::kFieldPublic)

// The mode is stored in useUniquePool itself: a filled sharedPoolID or a nonzero uniquePoolSize
// does not tell which kind of pool is meant.
class PoolTypePicker final : public System::Object {
    FERROX_CLASS(PoolTypePicker, System::Object)
public:
    VORN_POOLTYPEPICKER_FIELDS(FERROX_DECLARE_FIELD)
    PoolTypePicker();
};

// maxValue is listed ahead of minValue, so code that goes through the rows in order meets the
// upper bound first.
#define VORN_RANDOMFLOATVALUE_FIELDS(F)                                                            \
    F(bool, isRandom, ferrox::kFieldPublic)                                                        \
    F(float, maxValue, ferrox::kFieldPublic)                                                       \
    F(float, minValue, ferrox::kFieldPublic)

// New(0.8f) gives minValue 0.8 and maxValue 0.8, so a pick between the bounds can only yield 0.8,
// whatever isRandom says.
class RandomFloatValue final : public System::Object {
    FERROX_CLASS(RandomFloatValue, System::Object)
public:
    VORN_RANDOMFLOATVALUE_FIELDS(FERROX_DECLARE_FIELD)
    RandomFloatValue() = default;
    // Both bounds at the value.
    static ferrox::Ref<RandomFloatValue> New(float value);
};

// volumeRolloff has to be a valid mode number, because ScriptAudioSource::set_rolloffMode casts
// the int it gets straight to the engine's enum: 1 arrives as Linear, with no mapping or limiting
// on the way.
#define VORN_SOUND3DSETTINGS_FIELDS(F)                                                             \
    F(float, dopplerLevel, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, volumeRolloff, ferrox::kFieldPublic)                                           \
    F(float, minDistance, ferrox::kFieldPublic)                                                    \
    F(float, panLevel, ferrox::kFieldPublic)                                                       \
    F(float, spread, ferrox::kFieldPublic)                                                         \
    F(float, maxDistance, ferrox::kFieldPublic)

// The rolloff is the engine's mode number (Logarithmic 0, Linear 1, Custom 2).
class Sound3DSettings final : public System::Object {
    FERROX_CLASS(Sound3DSettings, System::Object)
public:
    VORN_SOUND3DSETTINGS_FIELDS(FERROX_DECLARE_FIELD)
    Sound3DSettings();
};

#define VORN_TIMINGSETTINGS_FIELDS(F)                                                              \
    F(float, delayBeforePlay, ferrox::kFieldPublic)                                                \
    F(float, minInterval, ferrox::kFieldPublic)                                                    \
    F(float, fadeInTime, ferrox::kFieldPublic)                                                     \
    F(float, fadeOutTime, ferrox::kFieldPublic)

class TimingSettings final : public System::Object {
    FERROX_CLASS(TimingSettings, System::Object)
public:
    VORN_TIMINGSETTINGS_FIELDS(FERROX_DECLARE_FIELD)
    TimingSettings() = default;
};

// The curve and the constant are both stored whatever isConstant says, so switching the flag loses
// neither. For a low-pass cutoff the flag picks between them: with isConstant true and
// valueConstant 5000 the filter stays at 5000 Hz, otherwise the curve is read at the distance to
// the listener.
#define VORN_ANIMATEDFLOAT_FIELDS(F)                                                               \
    F(float, min, ferrox::kFieldPublic)                                                            \
    F(float, max, ferrox::kFieldPublic)                                                            \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, valueCurve, ferrox::kFieldPublic)                  \
    F(float, valueConstant, ferrox::kFieldPublic)                                                  \
    F(bool, isConstant, ferrox::kFieldPublic)

// Because a dynamic filter evaluates this same curve object, a change to its keys shows in a
// playing filter at the next cutoff update.
class AnimatedFloat final : public System::Object {
    FERROX_CLASS(AnimatedFloat, System::Object)
public:
    VORN_ANIMATEDFLOAT_FIELDS(FERROX_DECLARE_FIELD)
    // Constant; the curve holds 0 at 0 and 0 at 100.
    AnimatedFloat();
    static ferrox::Ref<AnimatedFloat> New(float valueConstant);
    // DynamicLowPassFilter does not come through here: it calls Evaluate on the curve with the
    // distance, so a change to this method leaves its cutoff as it was.
    float GetValue(float position);
};

// freq is a reference here, while the manager's LowPassFilterConfiguration::GetFilter reads freq
// as a plain value. A null freq therefore has to be settled while the asset is being read.
#define VORN_LOWPASSFILTERCONFIGURATION_FIELDS(F)                                                  \
    F(ferrox::Ref<::Vorn::SoundManager::Internals::AnimatedFloat>, freq, ferrox::kFieldPublic)     \
    F(float, lowpassResonaceQ, ferrox::kFieldPublic)

// Shares its name with a class in Vorn::SoundManager. Inside Internals the bare name means this
// stored form; the manager's one, which has GetFilter, must be written with its namespace, as the
// return type of ReadEffect is for the effect.
class LowPassFilterConfiguration final : public OndraEngine::ScriptableObject {
    FERROX_CLASS(LowPassFilterConfiguration, OndraEngine::ScriptableObject)
public:
    VORN_LOWPASSFILTERCONFIGURATION_FIELDS(FERROX_DECLARE_FIELD)
    LowPassFilterConfiguration(); // 5000 Hz constant, Q 1
};

#define VORN_HIGHPASSFILTERCONFIGURATION_FIELDS(F)                                                 \
    F(float, cutoffFrequency, ferrox::kFieldPublic)                                                \
    F(float, highpassResonanceQ, ferrox::kFieldPublic)

// The cutoff is a plain float and not an AnimatedFloat, so it cannot follow distance: the
// manager's form makes a StaticPassFilter, which sets its values once in Attach.
class HighPassFilterConfiguration final : public OndraEngine::ScriptableObject {
    FERROX_CLASS(HighPassFilterConfiguration, OndraEngine::ScriptableObject)
public:
    VORN_HIGHPASSFILTERCONFIGURATION_FIELDS(FERROX_DECLARE_FIELD)
    HighPassFilterConfiguration(); // 5000 Hz, Q 1
};

// The one row in this header marked kFieldPrivate; the leading underscore is part of the member's
// name.
#define VORN_SOUNDFILTERCONFIGURATIONCONTAINER_FIELDS(F)                                           \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<OndraEngine::ScriptableObject>>>, \
      _configurationList, ferrox::kFieldPrivate)

// The low-pass and high-pass definitions share no filter base class, only ScriptableObject, so the
// list is typed on that. An entry's kind is known only after a type test, which is the job of
// ReadFilter.
class SoundFilterConfigurationContainer final : public System::Object {
    FERROX_CLASS(SoundFilterConfigurationContainer, System::Object)
public:
    VORN_SOUNDFILTERCONFIGURATIONCONTAINER_FIELDS(FERROX_DECLARE_FIELD)
    SoundFilterConfigurationContainer() = default;
};

// clip, concurrencySettings, pitch, sound3DSettings, timingSettings and filters are references and
// may be null; the other rows are plain values. Having no filters can thus mean a null container,
// a null list inside it or an empty list.
#define VORN_SAMPLEEFFECTCONFIGURATION_FIELDS(F)                                                   \
    F(ferrox::Ref<::Vorn::SoundManager::Internals::AudioClipProvider>, clip, ferrox::kFieldPublic) \
    F(std::int32_t, type, ferrox::kFieldPublic)                                                    \
    F(ferrox::Ref<::Vorn::SoundManager::Internals::PoolTypePicker>, concurrencySettings,           \
      ferrox::kFieldPublic)                                                                        \
    F(float, volume, ferrox::kFieldPublic)                                                         \
    F(ferrox::Ref<::Vorn::SoundManager::Internals::RandomFloatValue>, pitch, ferrox::kFieldPublic) \
    F(ferrox::Ref<::Vorn::SoundManager::Internals::Sound3DSettings>, sound3DSettings,              \
      ferrox::kFieldPublic)                                                                        \
    F(bool, ignoreFilters, ferrox::kFieldPublic)                                                   \
    F(bool, loop, ferrox::kFieldPublic)                                                            \
    F(std::int32_t, priority, ferrox::kFieldPublic)                                                \
    F(float, playProbability, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<::Vorn::SoundManager::Internals::TimingSettings>, timingSettings,                \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::SoundManager::Internals::SoundFilterConfigurationContainer>, filters,    \
      ferrox::kFieldPublic)

// The type is the sound manager's audio type number (Sound 0, Music 1).
class SampleEffectConfiguration final : public OndraEngine::ScriptableObject {
    // As a ScriptableObject it can be loaded as an asset of its own. FromEngineObject recognises
    // it with E::As and passes it to ReadEffect by reference, after the null test.
    FERROX_CLASS(SampleEffectConfiguration, OndraEngine::ScriptableObject)
public:
    VORN_SAMPLEEFFECTCONFIGURATION_FIELDS(FERROX_DECLARE_FIELD)
    SampleEffectConfiguration();
};

// The manager's form of an effect definition, named after the asset. Null records read as
// their defaults; wrappers without a path and list entries that are no filter definition are
// left out (no filter is made from them).
std::shared_ptr<Vorn::SoundManager::SampleEffectConfiguration>
ReadEffect(SampleEffectConfiguration& asset);
// The manager's form of one filter definition; null for an object that is none.
std::shared_ptr<ISoundFilterConfiguration> ReadFilter(OndraEngine::ScriptableObject* definition);

// RegisterSoundManagerClasses calls this with the same image that receives the manager's
// behaviours and configuration classes.
void RegisterEffectClasses(ferrox::Image& image);

} // namespace Vorn::SoundManager::Internals
