/*
 * Converts sound effect definitions stored by the engine into the sound manager's own effect
 * configuration, and describes and registers the stored classes. The constructors give a new
 * definition its defaults; ReadEffect then copies an asset field by field, filling a missing part
 * with a default one through OrNew, and hands each listed filter to ReadFilter. The result is a
 * copy except for a low-pass filter's curve, which goes on using the asset's own curve object
 * through EngineCurve.
 */
#include "SoundManager/EffectAssets.h"

#include "engine-api/Values/Keyframe.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::SoundManager::Internals {

namespace {

std::string EffectText(const ferrox::Ref<System::String>& text) {
    return text == nullptr ? std::string() : ferrox::ToUtf8(text.Get());
}

// The filter definition's own curve object, evaluated by the engine.
class EngineCurve final : public FloatCurve {
public:
    explicit EngineCurve(ferrox::Ref<OndraEngine::AnimationCurve> curve)
        : m_Curve(std::move(curve)) {}
    // A definition without a curve evaluates to 0 at every time.
    float Evaluate(float time) override { return m_Curve ? m_Curve->Evaluate(time) : 0.0f; }

private:
    ferrox::Ref<OndraEngine::AnimationCurve> m_Curve;
};

// Stands in for a part the asset lacks with a newly made one, so that the reader can copy its
// fields without null checks and gets the constructor's defaults.
template <class T> ferrox::Ref<T> OrNew(const ferrox::Ref<T>& held) {
    return held ? held : ferrox::New<T>();
}

} // namespace

PoolTypePicker::PoolTypePicker()
    : useUniquePool(true), sharedPoolID(ferrox::NewString("Default")), uniquePoolSize(1),
      isInterruptable(true) {}

// Both ends of the range get the same value, so New(1) can only yield 1 whether or not a value is
// picked at random between them.
ferrox::Ref<RandomFloatValue> RandomFloatValue::New(float value) {
    ferrox::Ref<RandomFloatValue> made = ferrox::New<RandomFloatValue>();
    made->maxValue = value;
    made->minValue = value;
    return made;
}

Sound3DSettings::Sound3DSettings()
    : dopplerLevel(1.0f), volumeRolloff(1), minDistance(1.0f), panLevel(1.0f), spread(0.0f),
      maxDistance(500.0f) {}

// Starts as the constant 0. The curve is flat at 0 from position 0 to 100 and matters only once
// isConstant is turned off.
AnimatedFloat::AnimatedFloat()
    : min(0.0f), max(100.0f),
      valueCurve(OndraEngine::AnimationCurve::New(
          {OndraEngine::Keyframe(0.0f, 0.0f), OndraEngine::Keyframe(100.0f, 0.0f)})),
      valueConstant(0.0f), isConstant(true) {}

ferrox::Ref<AnimatedFloat> AnimatedFloat::New(float value) {
    ferrox::Ref<AnimatedFloat> made = ferrox::New<AnimatedFloat>();
    made->valueConstant = value;
    return made;
}

// The position goes to the curve as it is; min and max are not applied here.
float AnimatedFloat::GetValue(float position) {
    if (isConstant)
        return valueConstant;
    return valueCurve ? valueCurve->Evaluate(position) : 0.0f;
}

// The cutoff is an AnimatedFloat here, constant at 5000 by default, while the high-pass filter
// below has a plain number.
LowPassFilterConfiguration::LowPassFilterConfiguration()
    : freq(AnimatedFloat::New(5000.0f)), lowpassResonaceQ(1.0f) {}

HighPassFilterConfiguration::HighPassFilterConfiguration()
    : cutoffFrequency(5000.0f), highpassResonanceQ(1.0f) {}

// The nested parts are created along with the definition. They can still be null in an asset that
// is read, which is why ReadEffect checks them again.
SampleEffectConfiguration::SampleEffectConfiguration()
    : clip(ferrox::New<AudioClipProvider>()), type(0),
      concurrencySettings(ferrox::New<PoolTypePicker>()), volume(1.0f),
      pitch(RandomFloatValue::New(1.0f)), sound3DSettings(ferrox::New<Sound3DSettings>()),
      ignoreFilters(false), loop(false), priority(128), playProbability(1.0f),
      timingSettings(ferrox::New<TimingSettings>()),
      filters(ferrox::New<SoundFilterConfigurationContainer>()) {}

// Picks the filter by the definition's actual class. A null or a definition of another class
// matches neither cast and gives null, which ReadEffect leaves out.
std::shared_ptr<ISoundFilterConfiguration> ReadFilter(OndraEngine::ScriptableObject* definition) {
    if (auto* low = dynamic_cast<LowPassFilterConfiguration*>(definition)) {
        auto filter = std::make_shared<Vorn::SoundManager::LowPassFilterConfiguration>();
        const ferrox::Ref<AnimatedFloat> freq = OrNew(low->freq);
        filter->freq.min = freq->min;
        filter->freq.max = freq->max;
        filter->freq.valueConstant = freq->valueConstant;
        filter->freq.isConstant = freq->isConstant;
        // The wrapper is made even for a constant value or a missing curve, so valueCurve is
        // always set in the result.
        filter->freq.valueCurve = std::make_shared<EngineCurve>(freq->valueCurve);
        filter->lowpassResonaceQ = low->lowpassResonaceQ;
        return filter;
    }
    if (auto* high = dynamic_cast<HighPassFilterConfiguration*>(definition)) {
        auto filter = std::make_shared<Vorn::SoundManager::HighPassFilterConfiguration>();
        filter->cutoffFrequency = high->cutoffFrequency;
        filter->highpassResonanceQ = high->highpassResonanceQ;
        return filter;
    }
    return nullptr;
}

std::shared_ptr<Vorn::SoundManager::SampleEffectConfiguration>
ReadEffect(SampleEffectConfiguration& asset) {
    auto effect = std::make_shared<Vorn::SoundManager::SampleEffectConfiguration>();
    // Has to stay ahead of the copying, so that the values assigned below replace anything it sets
    // in the same fields.
    effect->OnEnable(); // the engine enables a scripted data object as it loads
    effect->name = EffectText(asset.get_name());
    const ferrox::Ref<AudioClipProvider> clip = OrNew(asset.clip);
    // Wrappers that are null or have no path are dropped and the rest move up: A, null, B becomes
    // A, B. An empty path is kept.
    if (clip->clips)
        for (const ferrox::Ref<AudioClipWrapper>& wrapper : clip->clips)
            if (wrapper && wrapper->assetPath)
                effect->clip.clips.push_back(EffectText(wrapper->assetPath));
    effect->clip.isRandom = clip->isRandom;
    // Only 1 means music; any other stored number, such as 0 or 7, is read as a sound.
    effect->type = asset.type == 1 ? AudioType::Music : AudioType::Sound;
    const ferrox::Ref<PoolTypePicker> pool = OrNew(asset.concurrencySettings);
    effect->concurrencySettings.useUniquePool = pool->useUniquePool;
    // A null id inside an existing picker becomes an empty text; "Default" comes only from the
    // constructor, when the whole picker is missing.
    effect->concurrencySettings.sharedPoolID = EffectText(pool->sharedPoolID);
    effect->concurrencySettings.uniquePoolSize = pool->uniquePoolSize;
    effect->concurrencySettings.isInterruptable = pool->isInterruptable;
    effect->volume = asset.volume;
    // Does not go through OrNew, because a missing pitch has to become 1, the same default the
    // constructor gives.
    const ferrox::Ref<RandomFloatValue> pitch =
        asset.pitch ? asset.pitch : RandomFloatValue::New(1);
    effect->pitch.isRandom = pitch->isRandom;
    effect->pitch.maxValue = pitch->maxValue;
    effect->pitch.minValue = pitch->minValue;
    const ferrox::Ref<Sound3DSettings> spatial = OrNew(asset.sound3DSettings);
    effect->sound3DSettings.dopplerLevel = spatial->dopplerLevel;
    effect->sound3DSettings.volumeRolloff = spatial->volumeRolloff;
    effect->sound3DSettings.minDistance = spatial->minDistance;
    effect->sound3DSettings.panLevel = spatial->panLevel;
    effect->sound3DSettings.spread = spatial->spread;
    effect->sound3DSettings.maxDistance = spatial->maxDistance;
    effect->ignoreFilters = asset.ignoreFilters;
    effect->loop = asset.loop;
    effect->priority = asset.priority;
    effect->playProbability = asset.playProbability;
    const ferrox::Ref<TimingSettings> timing = OrNew(asset.timingSettings);
    // The values are matched by position, so this order must follow the order of the target's
    // members; swapping two would still compile and mix up the times.
    effect->timingSettings = {timing->delayBeforePlay, timing->minInterval, timing->fadeInTime,
                              timing->fadeOutTime};
    // Filters keep their order in the list. A missing container or list leaves the effect with no
    // filters.
    if (asset.filters && asset.filters->_configurationList) {
        const auto& list = asset.filters->_configurationList;
        for (std::int32_t i = 0; i < list->get_Count(); ++i)
            if (auto filter = ReadFilter(list->get_Item(i).Get()))
                effect->filters.push_back(std::move(filter));
    }
    return effect;
}

// The value records are stored inside the definitions that hold them.
FERROX_DESCRIBE(AudioClipWrapper) {
    VORN_AUDIOCLIPWRAPPER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(AudioClipProvider) {
    VORN_AUDIOCLIPPROVIDER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(PoolTypePicker) {
    VORN_POOLTYPEPICKER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(RandomFloatValue) {
    VORN_RANDOMFLOATVALUE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(Sound3DSettings) {
    VORN_SOUND3DSETTINGS_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(TimingSettings) {
    VORN_TIMINGSETTINGS_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(AnimatedFloat) {
    // GetValue is recorded along with the fields, which makes it known to the runtime as a method
    // of the class.
    VORN_ANIMATEDFLOAT_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, GetValue);
    builder.AddFlags(ferrox::kClassSerializable);
}
// The two filter definitions carry no kClassSerializable flag, unlike the container after them;
// ReadFilter receives them as scripted data objects of their own.
FERROX_DESCRIBE(LowPassFilterConfiguration){VORN_LOWPASSFILTERCONFIGURATION_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(HighPassFilterConfiguration){
    VORN_HIGHPASSFILTERCONFIGURATION_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(SoundFilterConfigurationContainer) {
    VORN_SOUNDFILTERCONFIGURATIONCONTAINER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(SampleEffectConfiguration) {
    VORN_SAMPLEEFFECTCONFIGURATION_FIELDS(FERROX_RECORD_FIELD)
}

// Each class described above has its line here; a new one needs both a description and a
// registration.
void RegisterEffectClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.SoundManager.Internals";
    ferrox::RegisterClass<AudioClipWrapper>(image, ns);
    ferrox::RegisterClass<AudioClipProvider>(image, ns);
    ferrox::RegisterClass<PoolTypePicker>(image, ns);
    ferrox::RegisterClass<RandomFloatValue>(image, ns);
    ferrox::RegisterClass<Sound3DSettings>(image, ns);
    ferrox::RegisterClass<TimingSettings>(image, ns);
    ferrox::RegisterClass<AnimatedFloat>(image, ns);
    ferrox::RegisterClass<LowPassFilterConfiguration>(image, ns);
    ferrox::RegisterClass<HighPassFilterConfiguration>(image, ns);
    ferrox::RegisterClass<SoundFilterConfigurationContainer>(image, ns);
    ferrox::RegisterClass<SampleEffectConfiguration>(image, ns);
}

} // namespace Vorn::SoundManager::Internals
