/*
 * Declares the sample's sound effects and turns each into a stored object. SampleSoundEffects is
 * the one source of ids and asset paths: the definitions are written from it and the
 * configuration's map is filled from it, so the two agree. For each effect, WriteEffect appends
 * the values to one byte vector while FieldRecords collect the field names, and Check compares
 * those names with the class table. The bytes then go to ScriptedDataResource, and the first
 * effect that fails stops the run.
 */
#include "SampleSoundEffects.h"

#include "SampleAudioClips.h"
#include "SampleSound.h"
#include "ScriptFieldBytes.h"
#include "SoundManager/EffectAssets.h"
#include "SoundManager/SoundManagerConfiguration.h"

namespace sample_content {
namespace {

// flags_ is dropped, so a field in one of these lists counts as stored whatever its flags say. A
// class with unstored fields needs its list given by hand, as the filter container's is.
#define SAMPLE_EFFECT_FIELD_NAME(type_, name_, flags_) #name_,
// The iterators point to const char* and do not convert to std::string, so the braces pick the
// vector's range constructor and not a list of two strings.
std::vector<std::string> Names(std::initializer_list<const char*> names) {
    return {names.begin(), names.end()};
}
#define SAMPLE_EFFECT_FIELDS(list_) Names({list_(SAMPLE_EFFECT_FIELD_NAME)})

// The filter list is the container's private field, which the engine does not store, so the
// container takes no bytes: the sample's effects carry no filters.
std::vector<std::string> StoredFilterContainerFields() {
    return {};
}

bool Check(const char* record, const FieldRecord& written, const SoundEffectClassFields& classes,
           std::string& error) {
    // A class without an entry is an error of its own, so a misspelt key cannot pass for a class
    // without fields.
    const auto found = classes.find(record);
    if (found == classes.end()) {
        error = std::string("no field list for ") + record;
        return false;
    }
    return SameFields(record, written.Names(), found->second, error);
}

} // namespace

std::vector<SoundEffectDeclaration> SampleSoundEffects() {
    SoundEffectDeclaration click;
    click.id = "ui_click";
    click.assetPath = "Assets/Resources/Conf/SoundManager/Effects/UIClick.asset";
    click.name = "UIClick";
    click.clips = {kSampleClickClipPath};
    // Its own pool of two, flat (a UI sound has no place), not filtered, at most 20 a second.
    click.uniquePoolSize = 2;
    click.volume = 0.8f;
    click.dopplerLevel = 0.0f;
    click.panLevel = 0.0f;
    click.ignoreFilters = true;
    click.minInterval = 0.05f;

    SoundEffectDeclaration open;
    open.id = "ui_open";
    open.assetPath = "Assets/Resources/Conf/SoundManager/Effects/UIOpen.asset";
    open.name = "UIOpen";
    open.clips = {kSampleOpenClipPath, kSampleClickClipPath};
    // On the shared "UI" pool: a clip and a slight pitch drawn for every play, a short fade-in.
    open.randomClip = true;
    open.useUniquePool = false;
    // Must match a pool id in SampleSoundConfiguration, where "UI" has size 4; nothing here checks
    // it.
    open.sharedPoolID = "UI";
    open.randomPitch = true;
    open.pitchMax = 1.05f;
    open.pitchMin = 0.95f;
    open.panLevel = 0.0f;
    open.fadeInTime = 0.02f;

    std::vector<SoundEffectDeclaration> effects = {click, open};
    // The sounds the shell's dialogs and its audio event listener play, by the ids they play
    // them under: flat UI sounds, each on a pool of its own, pop-ups over the opening clip, the
    // rest over the click.
    const std::pair<const char*, const char*> played[] = {
        {"PopUpSlide", kSampleOpenClipPath},    {"PopUpWindow", kSampleOpenClipPath},
        {"MystBoxNormal", kSampleOpenClipPath}, {"MystBoxEpic", kSampleOpenClipPath},
        {"LevelUp", kSampleOpenClipPath},       {"PVPWin", kSampleOpenClipPath},
        {"PVPDefeat", kSampleClickClipPath},    {"ChatMessage", kSampleClickClipPath},
        {"IncapAgent", kSampleClickClipPath},   {"PvpEnergyRefill", kSampleClickClipPath}};
    for (const auto& [id, clip] : played) {
        // Fields not set here keep the declaration's defaults, such as a pool of its own of size 1
        // and volume 1.
        SoundEffectDeclaration effect;
        effect.id = id;
        effect.assetPath =
            std::string("Assets/Resources/Conf/SoundManager/Effects/") + id + ".asset";
        effect.name = id;
        effect.clips = {clip};
        effect.panLevel = 0.0f;
        effects.push_back(std::move(effect));
    }
    // The music the home and faction screens play: looping tracks over the opening clip.
    for (const char* id : {"MenuTheme", "Gameplay_PVE"}) {
        SoundEffectDeclaration track;
        track.id = id;
        track.assetPath =
            std::string("Assets/Resources/Conf/SoundManager/Effects/") + id + ".asset";
        track.name = id;
        track.clips = {kSampleOpenClipPath};
        track.type = 1;
        track.loop = true;
        track.volume = 0.5f;
        track.panLevel = 0.0f;
        effects.push_back(std::move(track));
    }
    // 14 effects in all: the two written out first, ten played sounds and two tracks. The
    // configuration's map gets its entries in this same order.
    return effects;
}

// The keys must equal the class names WriteEffect passes to Check; a key that is absent makes the
// writing fail.
SoundEffectClassFields SampleEffectClassFields() {
    return {
        {"SampleEffectConfiguration", SAMPLE_EFFECT_FIELDS(VORN_SAMPLEEFFECTCONFIGURATION_FIELDS)},
        {"AudioClipProvider", SAMPLE_EFFECT_FIELDS(VORN_AUDIOCLIPPROVIDER_FIELDS)},
        {"AudioClipWrapper", SAMPLE_EFFECT_FIELDS(VORN_AUDIOCLIPWRAPPER_FIELDS)},
        {"PoolTypePicker", SAMPLE_EFFECT_FIELDS(VORN_POOLTYPEPICKER_FIELDS)},
        {"RandomFloatValue", SAMPLE_EFFECT_FIELDS(VORN_RANDOMFLOATVALUE_FIELDS)},
        {"Sound3DSettings", SAMPLE_EFFECT_FIELDS(VORN_SOUND3DSETTINGS_FIELDS)},
        {"TimingSettings", SAMPLE_EFFECT_FIELDS(VORN_TIMINGSETTINGS_FIELDS)},
        {"SoundFilterConfigurationContainer", StoredFilterContainerFields()},
    };
}

namespace {

// The order of the calls is both the stored order and the order Check compares, so a field added
// or moved in a class must be added or moved here as well. Only names are compared: an Int written
// where the class holds a float would pass Check and store the wrong bits.
bool WriteEffect(const SoundEffectDeclaration& e, const SoundEffectClassFields& classes,
                 std::vector<uint8_t>& bytes, std::string& error) {
    FieldRecord effect(bytes);
    {
        // Named enters the field in the outer record, and the nested record that follows supplies
        // its bytes in the same vector.
        effect.Named("clip");
        FieldRecord provider(bytes);
        provider.Named("clips");
        // For ui_open this is 2, followed by two asset paths and then isRandom as true. With no
        // clips the count 0 stands alone and AudioClipWrapper is not checked.
        AppendInt32(bytes, static_cast<uint32_t>(e.clips.size()));
        for (const std::string& path : e.clips) {
            FieldRecord wrapper(bytes);
            wrapper.String("assetPath", path);
            if (!Check("AudioClipWrapper", wrapper, classes, error))
                return false;
        }
        provider.Bool("isRandom", e.randomClip);
        if (!Check("AudioClipProvider", provider, classes, error))
            return false;
    }
    effect.Int("type", e.type);
    {
        effect.Named("concurrencySettings");
        FieldRecord pool(bytes);
        pool.Bool("useUniquePool", e.useUniquePool);
        pool.String("sharedPoolID", e.sharedPoolID);
        pool.Int("uniquePoolSize", e.uniquePoolSize);
        pool.Bool("isInterruptable", e.isInterruptable);
        if (!Check("PoolTypePicker", pool, classes, error))
            return false;
    }
    effect.Float("volume", e.volume);
    {
        effect.Named("pitch");
        FieldRecord pitch(bytes);
        pitch.Bool("isRandom", e.randomPitch);
        // The maximum comes before the minimum: ui_open stores true, 1.05, 0.95.
        pitch.Float("maxValue", e.pitchMax);
        pitch.Float("minValue", e.pitchMin);
        if (!Check("RandomFloatValue", pitch, classes, error))
            return false;
    }
    {
        effect.Named("sound3DSettings");
        FieldRecord spatial(bytes);
        spatial.Float("dopplerLevel", e.dopplerLevel);
        spatial.Int("volumeRolloff", e.volumeRolloff);
        spatial.Float("minDistance", e.minDistance);
        spatial.Float("panLevel", e.panLevel);
        spatial.Float("spread", e.spread);
        spatial.Float("maxDistance", e.maxDistance);
        if (!Check("Sound3DSettings", spatial, classes, error))
            return false;
    }
    effect.Bool("ignoreFilters", e.ignoreFilters);
    effect.Bool("loop", e.loop);
    effect.Int("priority", e.priority);
    effect.Float("playProbability", e.playProbability);
    {
        effect.Named("timingSettings");
        FieldRecord timing(bytes);
        timing.Float("delayBeforePlay", e.delayBeforePlay);
        timing.Float("minInterval", e.minInterval);
        timing.Float("fadeInTime", e.fadeInTime);
        timing.Float("fadeOutTime", e.fadeOutTime);
        if (!Check("TimingSettings", timing, classes, error))
            return false;
    }
    {
        effect.Named("filters");
        // Stays without fields, so Check compares two empty lists, yet the effect still counts
        // "filters" among its own names.
        FieldRecord filters(bytes);
        if (!Check("SoundFilterConfigurationContainer", filters, classes, error))
            return false;
    }
    // The outer record can be checked only now, with all twelve names entered. Nested records were
    // checked before it, so an error names the inner class that differs.
    return Check("SampleEffectConfiguration", effect, classes, error);
}

} // namespace

bool SoundEffectBytes(const SoundEffectDeclaration& declared,
                      const SoundEffectClassFields& classFields, std::vector<uint8_t>& bytes,
                      std::string& error) {
    bytes.clear();
    if (WriteEffect(declared, classFields, bytes, error))
        return true;
    // Check runs after the values are appended, so a failure leaves a half-written record, dropped
    // here.
    bytes.clear();
    return false;
}

bool SoundEffectResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    const SoundEffectClassFields classes = SampleEffectClassFields();
    for (const SoundEffectDeclaration& effect : SampleSoundEffects()) {
        std::vector<uint8_t> bytes;
        if (!SoundEffectBytes(effect, classes, bytes, error)) {
            // If the table lacked AudioClipWrapper, the message would read "ui_click: no field
            // list for AudioClipWrapper".
            error = effect.id + ": " + error;
            return false;
        }
        // Stored where the manager's loader looks for the map's asset path.
        const auto path = Vorn::SoundManager::GetResourcePathFromAssetPath(effect.assetPath);
        if (!path) {
            error = effect.id + ": " + effect.assetPath + " lies in no resources folder";
            return false;
        }
        // Entries pushed before a later effect fails stay in resources, so a caller that gets
        // false must not take the list as complete.
        resources.push_back(ScriptedDataResource(*path, effect.name, kSoundEffectClass,
                                                 kSoundEffectNamespace, assembly,
                                                 std::move(bytes)));
    }
    return true;
}

} // namespace sample_content
