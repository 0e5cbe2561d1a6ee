// The sample's sound data read back on the booted engine with the sound manager's classes: the
// resource manager names the configuration, the player's file loads it as a scripted data object
// of the configuration class, and the manager's own reader finds the declared effect map and
// shared pools; the sound manager itself loads every mapped effect definition with its clips
// and plays them on its pools. A declaration whose field names differ from the class's fails
// the writing.
#include "SampleAudioClips.h"
#include "SampleContent.h"
#include "SampleSound.h"
#include "SampleSoundEffects.h"
#include "SharedSample.h"

#include "Audio/AudioClip.h"
#include "Audio/AudioManager.h"
#include "Audio/AudioModule.h"
#include "Audio/AudioSource.h"
#include "Audio/ScriptBindings/AudioBindings.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "SoundManager/SoundManager.h"
#include "SoundManager/UpdatePump.h"
#include "audio/AudioKit.h"
#include "engine-api/Audio/AudioClip.h"
#include "engine-api/Objects/GameObject.h"

#include "Core/Files/FileUtilities.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Persistence/PersistentManager.h"
#include "Player/ResourceManager.h"
#include "SoundManager/ConfigurationAsset.h"
#include "SoundManager/ScriptAudioEngine.h"
#include "SoundManager/SoundManagerConfiguration.h"

#include <filesystem>
#include <unistd.h>

// Opens a written sample folder on a booted engine and compares what loads and plays with the
// declarations it was made from. EngineApiTestGameImage supplies the classes and modules of the
// boot; the SampleSoundTest fixture opens the folder once for its suite, and each of its tests
// first checks that this succeeded. Two scope objects, SampleResources and SampleAudio, put
// managers in the engine's context and take them out again, so a test creates the resources first
// and the audio second, then loads or plays. The plain TEST cases at the end need no folder: they
// call the byte writers directly, check the WAV layout, and feed in altered field names that must
// be refused.
const EngineApiTestImage& EngineApiTestGameImage() {
    // A function-local static, so the image is built on the first call and every later call
    // returns the same object.
    static const EngineApiTestImage image{
        "SampleSoundTests",
        [](ferrox::Image& image) { Vorn::SoundManager::RegisterSoundManagerClasses(image); },
        nullptr,
        // The engine's reader of script fields, as the player has it, and the audio classes.
        {&ScriptFieldsModule(), &AudioModule(), &AudioBindingsModule()}};
    return image;
}

namespace {

namespace fs = std::filesystem;
namespace sound = Vorn::SoundManager::Internals;

class SampleSoundTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        // The folder is written before the base class's suite setup runs. The result is kept
        // rather than asserted here, so each test can stop with s_Error as its message.
        s_Written = sample_content::tests::OpenSample("sample-sound", s_Root, s_Error);
        EngineApiTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        // Reverse of the setup: the base suite goes down first, and only then is the folder
        // closed.
        EngineApiTest::TearDownTestSuite();
        sample_content::tests::CloseSample(s_Root);
    }
    // Static because the suite hooks are static and the tests share one written folder; inline
    // lets the definitions stand inside the class.
    static inline fs::path s_Root;
    static inline bool s_Written = false;
    static inline std::string s_Error;
};

TEST_F(SampleSoundTest, TheConfigurationLoadsWithItsMapAndPools) {
    ASSERT_TRUE(s_Written) << s_Error;
    const std::string data = (s_Root / "Data").string();
    // The file is named below as plain "mainData", with no folder, so the data folder is made
    // current before it is read.
    SetCurrentDirectory(data);
    PersistentManager& persistent = *GetPersistentManager();
    persistent.AddAllowedRoot(data);
    // The dynamic_cast turns an object of another class at this id into null, which the next
    // assertion reports.
    auto* resources = dynamic_cast<ResourceManager*>(
        persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID("mainData", 7)));
    ASSERT_NE(resources, nullptr);
    // The resource manager keys its paths in lower case.
    const ResourceManager::Range range = resources->GetPathRange("conf/soundmanager/config");
    // An empty range has equal ends. Without this stop, the next statement would dereference the
    // end iterator.
    ASSERT_NE(range.first, range.second);
    auto* behaviour =
        dynamic_cast<FerroxBehaviour*>(persistent.ReadObject(range.first->second.instanceID));
    ASSERT_NE(behaviour, nullptr);
    // The instance is viewed as a plain System::Object first and then cast dynamically, so a
    // script object of any other class gives null here instead of being read as a configuration.
    auto* asset = dynamic_cast<sound::SoundManagerConfigurationData*>(
        static_cast<System::Object*>(behaviour->GetInstance()));
    ASSERT_NE(asset, nullptr);

    const auto read = sound::ReadConfiguration(*asset);
    const sample_content::SoundConfigurationDeclaration declared =
        sample_content::SampleSoundConfiguration();
    // Fatal on a mismatch, because the loop indexes both lists by the declared count. Entries are
    // compared by position, so a reordered map fails as well.
    ASSERT_EQ(read->Map.size(), declared.map.size());
    for (size_t i = 0; i < declared.map.size(); ++i) {
        EXPECT_EQ(read->Map[i].ID, declared.map[i].first);
        EXPECT_EQ(read->Map[i].AssetPath, declared.map[i].second);
    }
    EXPECT_EQ(read->LastSoundEffectConfigurationCreatedInFolder, declared.lastFolder);
    // The same guard as for the map: sizes first, then id and size of each pool in declared order.
    ASSERT_EQ(read->SharedPoolSettings.size(), declared.sharedPools.size());
    for (size_t i = 0; i < declared.sharedPools.size(); ++i) {
        EXPECT_EQ(read->SharedPoolSettings[i].ID, declared.sharedPools[i].first);
        EXPECT_EQ(read->SharedPoolSettings[i].Size, declared.sharedPools[i].second);
    }
    SetCurrentDirectory(std::string());
}

// The player's resource manager of the written folder, in the context while a test runs.
class SampleResources {
public:
    // Does the lookup of the first test and then puts the manager in the context. A failed lookup
    // does not throw: it leaves manager null and the context as it was, and the tests assert on
    // manager.
    explicit SampleResources(const fs::path& root) : m_Data((root / "Data").string()) {
        SetCurrentDirectory(m_Data);
        PersistentManager& persistent = *GetPersistentManager();
        persistent.AddAllowedRoot(m_Data);
        manager = dynamic_cast<ResourceManager*>(
            persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID("mainData", 7)));
        // Saved whether or not the lookup worked, so the destructor can put it back without a
        // condition.
        m_Previous = GetManagerFromContext(kResourceManager);
        if (manager != nullptr)
            SetManagerInContext(kResourceManager, manager);
    }
    // Runs after SampleAudio's destructor in the tests, since locals are destroyed in reverse
    // order; the resource manager is therefore still in the context while the audio side is taken
    // down.
    ~SampleResources() {
        SetManagerInContext(kResourceManager, m_Previous);
        SetCurrentDirectory(std::string());
    }
    // Not owned: the persistent manager read it, and the destructor only takes it out of the
    // context.
    ResourceManager* manager = nullptr;

private:
    std::string m_Data;
    Object* m_Previous = nullptr;
};

// An audio manager over the kit's silent drivers and the sound manager's engine audio, as the
// game starts them.
class SampleAudio {
public:
    // The steps build on each other: silent drivers before the manager is created, the manager in
    // the context before it awakes, and the script audio engine last but for the pump. The
    // destructor undoes them in the opposite order.
    SampleAudio() {
        audiokit::SetVirtualDrivers({});
        audio = static_cast<AudioManager*>(CreateObjectFromClassID(
            AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        audio->Reset();
        m_PreviousManager = GetManagerFromContext(kAudioManager);
        SetManagerInContext(kAudioManager, audio);
        audio->AwakeFromLoad(kDefaultAwakeFromLoad);
        // Installing null hands back the engine that was in the slot, which is kept for the
        // destructor; the next call then fills the slot with the script audio engine.
        m_PreviousEngine = Vorn::SoundManager::AudioEngineSlot().Install(nullptr);
        Vorn::SoundManager::InstallScriptAudioEngine();
        // The pump's function returns 0 on each call, so the value it gets does not vary with the
        // real time a test takes.
        Vorn::SoundManager::UpdatePump::SetInstance(
            std::make_unique<Vorn::SoundManager::UpdatePump>([] { return 0.0f; }));
    }
    ~SampleAudio() {
        // The manager's scene objects go with it.
        for (const char* name : {"ZOV_SoundManagerPools", "ZOV_AudioPoolDisposer"}) {
            // Looked up by name, as a test may not have created them. The conversion operator is
            // false for a missing object, which is then skipped.
            auto found = OndraEngine::GameObject::Find(ferrox::NewString(name).Get());
            if (OndraEngine::Object::op_Implicit(found.Get()))
                DestroyObjectHighLevel(
                    static_cast<GameObject*>(ScriptingObjectToObject(found.Get(), 0)));
        }
        // From here the constructor's steps are undone backwards: pump, engine slot, context,
        // manager, drivers. The manager leaves the context before it is destroyed, so the context
        // never points at a dead object.
        Vorn::SoundManager::UpdatePump::SetInstance(nullptr);
        Vorn::SoundManager::AudioEngineSlot().Install(m_PreviousEngine);
        SetManagerInContext(kAudioManager, m_PreviousManager);
        DestroySingleObject(audio);
        audiokit::ClearVirtualDrivers();
    }
    // Owned: created in the constructor and destroyed in the destructor.
    AudioManager* audio = nullptr;

private:
    Object* m_PreviousManager = nullptr;
    Vorn::SoundManager::AudioEngine* m_PreviousEngine = nullptr;
};

// The file an object was loaded from.
std::string FileOf(int32_t instanceID) {
    PersistentManager& persistent = *GetPersistentManager();
    ObjectIdentifier identifier;
    // The identifier is looked at only when the remapper has filled it in. An object with no
    // mapping, or with file index -1, gives an empty name, which fails a comparison with a real
    // file name.
    if (!persistent.GetRemapper().InstanceIDToIdentifier(instanceID, identifier) ||
        identifier.serializedFileIndex == -1)
        return std::string();
    return persistent.PathIndexToPathName(identifier.serializedFileIndex);
}

// The engine clip the sound manager holds.
::AudioClip* NativeClip(const Vorn::SoundManager::AudioClipRef& clip) {
    // Both an absent clip and one without an engine object give null, so callers need just one
    // check.
    if (clip == nullptr || clip->engine == nullptr)
        return nullptr;
    // The pointer carries no type of its own and this cast is unchecked. It holds only for clips
    // made by the script audio engine that SampleAudio installs, so that object must exist before
    // a clip is loaded.
    const auto* held = static_cast<const ferrox::Ref<OndraEngine::AudioClip>*>(clip->engine.get());
    return static_cast<::AudioClip*>(ScriptingObjectToObject(held->Get(), 0));
}

// The engine sources under a pool's object, in order.
std::vector<::AudioSource*> PoolSources(const std::string& pool) {
    std::vector<::AudioSource*> sources;
    // The slash makes this a path lookup: the pool is sought under the pools' root object. A pool
    // that is not there gives an empty list, which the caller's size check reports.
    auto found = OndraEngine::GameObject::Find(
        ferrox::NewString(("ZOV_SoundManagerPools/" + pool).c_str()).Get());
    if (!OndraEngine::Object::op_Implicit(found.Get()))
        return sources;
    auto* object = static_cast<GameObject*>(ScriptingObjectToObject(found.Get(), 0));
    auto* transform = static_cast<Transform*>(object->GetTransformComponent());
    // Each direct child adds one entry, even when it has no source, so the size of the list is the
    // number of children and callers must check entries for null.
    for (int i = 0; i < transform->GetChildCount(); ++i)
        sources.push_back(static_cast<::AudioSource*>(
            transform->GetChild(i)->GetGameObjectPtr()->QueryComponentOfClass(
                ::AudioSource::kClassID)));
    return sources;
}

TEST_F(SampleSoundTest, EveryClipLoadsAsTheDeclaredTone) {
    ASSERT_TRUE(s_Written) << s_Error;
    SampleResources resources(s_Root);
    ASSERT_NE(resources.manager, nullptr);
    SampleAudio audio;
    // Load returns a std::any. The by-value any_cast in the loop throws if the path gave something
    // other than a clip reference, and that fails the test.
    Vorn::SoundManager::ResourceLoader loader;
    for (const sample_content::SampleClipDeclaration& declared :
         sample_content::SampleAudioClips()) {
        SCOPED_TRACE(declared.assetPath);
        ::AudioClip* clip = NativeClip(
            std::any_cast<Vorn::SoundManager::AudioClipRef>(loader.Load(declared.assetPath)));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(std::string(clip->GetName()), declared.name);
        EXPECT_EQ(FileOf(clip->GetInstanceID()), "sharedassets0.assets");
        // An earlier test's audio manager took the kit sound with it: read the clip again.
        if (clip->GetSound() == nullptr)
            ASSERT_TRUE(GetPersistentManager()->ReloadFromDisk(*clip));
        // The kit decoded the stored WAV file: its rate, one channel, every sample.
        ASSERT_NE(clip->GetSound(), nullptr);
        EXPECT_EQ(clip->GetFrequency(), sample_content::kSampleClipRate);
        EXPECT_EQ(clip->GetChannelCount(), 1);
        EXPECT_EQ(clip->GetBitsPerSample(), 16);
        EXPECT_FALSE(clip->GetThreeD());
        // The expected samples are computed again from the declaration, not read from the written
        // file.
        const std::vector<int16_t> samples = sample_content::ClipSamplesOf(declared);
        // Both counts must match before the loop, which reads the decoded buffer up to
        // samples.size().
        ASSERT_EQ(clip->GetLengthSamples(), samples.size());
        ASSERT_EQ(clip->GetSound()->SampleCount(), samples.size());
        const float* decoded = clip->GetSound()->SampleData();
        size_t differing = 0;
        // A 16-bit sample maps to a float by division by 32768: 16384 becomes 0.5 and -32768
        // becomes -1. One step is about 0.00003, far above the tolerance of 0.000001, so a sample
        // off by one is counted. Counting gives one failure per clip instead of one per sample.
        for (size_t i = 0; i < samples.size(); ++i)
            if (std::abs(decoded[i] - samples[i] / 32768.0f) > 1e-6f)
                ++differing;
        EXPECT_EQ(differing, 0u);
    }
    EXPECT_EQ(Logged().find("corrupted"), std::string::npos) << Logged();
}

TEST_F(SampleSoundTest, EveryMappedDefinitionReadsAsDeclared) {
    ASSERT_TRUE(s_Written) << s_Error;
    SampleResources resources(s_Root);
    ASSERT_NE(resources.manager, nullptr);
    SampleAudio audio;
    Vorn::SoundManager::ResourceLoader loader;
    const auto effects = sample_content::SampleSoundEffects();
    // Compares counts only: there must be as many definitions as map entries. The paths loaded
    // below come from the definitions, not from the map.
    ASSERT_EQ(effects.size(), sample_content::SampleSoundConfiguration().map.size());
    for (const sample_content::SoundEffectDeclaration& e : effects) {
        SCOPED_TRACE(e.id);
        // Kept in a named variable because the pointer form of any_cast used next points into it.
        std::any loaded = loader.Load(e.assetPath);
        const auto* read =
            std::any_cast<std::shared_ptr<Vorn::SoundManager::SampleEffectConfiguration>>(&loaded);
        // Two different failures: a null read means the loader returned another type, a null *read
        // means an empty shared pointer of the right type.
        ASSERT_TRUE(read != nullptr && *read != nullptr);
        const Vorn::SoundManager::SampleEffectConfiguration& d = **read;
        EXPECT_EQ(d.name, e.name);
        EXPECT_EQ(d.clip.clips, e.clips);
        EXPECT_EQ(d.clip.isRandom, e.randomClip);
        // The declaration holds the type as a number, so the enum is compared by value.
        EXPECT_EQ(static_cast<int>(d.type), e.type);
        EXPECT_EQ(d.concurrencySettings.useUniquePool, e.useUniquePool);
        EXPECT_EQ(d.concurrencySettings.sharedPoolID, e.sharedPoolID);
        EXPECT_EQ(d.concurrencySettings.uniquePoolSize, e.uniquePoolSize);
        EXPECT_EQ(d.concurrencySettings.isInterruptable, e.isInterruptable);
        // Exact equality on purpose, here and for the fields below: the values are stored and read
        // back without arithmetic, so no tolerance is called for.
        EXPECT_EQ(d.volume, e.volume);
        EXPECT_EQ(d.pitch.isRandom, e.randomPitch);
        EXPECT_EQ(d.pitch.maxValue, e.pitchMax);
        EXPECT_EQ(d.pitch.minValue, e.pitchMin);
        EXPECT_EQ(d.sound3DSettings.dopplerLevel, e.dopplerLevel);
        EXPECT_EQ(d.sound3DSettings.volumeRolloff, e.volumeRolloff);
        EXPECT_EQ(d.sound3DSettings.minDistance, e.minDistance);
        EXPECT_EQ(d.sound3DSettings.panLevel, e.panLevel);
        EXPECT_EQ(d.sound3DSettings.spread, e.spread);
        EXPECT_EQ(d.sound3DSettings.maxDistance, e.maxDistance);
        EXPECT_EQ(d.ignoreFilters, e.ignoreFilters);
        EXPECT_EQ(d.loop, e.loop);
        EXPECT_EQ(d.priority, e.priority);
        EXPECT_EQ(d.playProbability, e.playProbability);
        EXPECT_EQ(d.timingSettings.delayBeforePlay, e.delayBeforePlay);
        EXPECT_EQ(d.timingSettings.minInterval, e.minInterval);
        EXPECT_EQ(d.timingSettings.fadeInTime, e.fadeInTime);
        EXPECT_EQ(d.timingSettings.fadeOutTime, e.fadeOutTime);
        // Not compared with a declared value: every sample effect must load with no filters.
        EXPECT_TRUE(d.filters.empty());
    }
    EXPECT_EQ(Logged().find("corrupted"), std::string::npos) << Logged();
}

TEST_F(SampleSoundTest, TheSoundManagerPlaysEveryMappedEffectWithItsClip) {
    ASSERT_TRUE(s_Written) << s_Error;
    SampleResources resources(s_Root);
    ASSERT_NE(resources.manager, nullptr);
    SampleAudio audio;
    namespace sm = Vorn::SoundManager;
    // The first of the loaded clips, and the lowest pitch, for every random draw.
    sm::SoundRandom::Set([] { return 0.0f; });
    // Comes after both scope objects, since loading needs the resource manager in the context and
    // the installed audio engine.
    sm::SoundManager::Init(); // the default configuration path, through the built-in resources
    std::shared_ptr<sm::SoundManagerImplementation> sounds = sm::SoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    for (const sample_content::SoundEffectDeclaration& e : sample_content::SampleSoundEffects()) {
        SCOPED_TRACE(e.id);
        std::shared_ptr<sm::ISoundEffect> effect = sounds->GetEffect(e.id);
        ASSERT_NE(effect, nullptr);
        effect->Play();
        // Its own pool is named after the definition; a shared pool after its id.
        const std::vector<::AudioSource*> sources =
            PoolSources(e.useUniquePool ? e.name : "_" + e.sharedPoolID);
        // The 4 is a literal, not taken from the declared shared pools, so changing a shared
        // pool's size in the declaration means changing it here too.
        ASSERT_EQ(sources.size(), static_cast<size_t>(e.useUniquePool ? e.uniquePoolSize : 4));
        // Finds the playing source by its clip: the first one that has any. Null entries from
        // PoolSources are passed over.
        const auto played = std::find_if(sources.begin(), sources.end(), [](::AudioSource* s) {
            return s != nullptr && s->GetAudioClip() != nullptr;
        });
        ASSERT_NE(played, sources.end());
        ::AudioClip* clip = (*played)->GetAudioClip();
        // Keeps what follows the last slash: "a/b/tone.wav" gives "tone.wav". With no slash, rfind
        // returns npos, adding 1 wraps to 0, and the whole string stays.
        const std::string firstClip = e.clips.front().substr(e.clips.front().rfind('/') + 1);
        // The clip's object name has no extension, so it is added before the comparison with the
        // file name.
        EXPECT_EQ(std::string(clip->GetName()) + ".wav", firstClip);
        EXPECT_EQ(FileOf(clip->GetInstanceID()), "sharedassets0.assets");
        // Expected for every effect, including those without random pitch: they too must play at
        // their declared minimum.
        EXPECT_FLOAT_EQ((*played)->GetPitch(), e.pitchMin);
        // A fade-in starts from silence.
        EXPECT_FLOAT_EQ((*played)->GetVolume(), e.fadeInTime > 0.0f ? 0.0f : e.volume);
        // Done before the next effect plays. Effects can share a pool, and a clip left on a source
        // would be found by the next search in place of the right one.
        effect->Dispose();
    }
    // The random source is set through a static call and would outlast this test, so it is cleared
    // here.
    sm::SoundRandom::Set(nullptr);
    // The local pointer keeps the implementation alive through Shutdown. It is dropped right
    // after, before SampleAudio's destructor removes the audio manager and the engine beneath it.
    sm::SoundManager::Shutdown();
    sounds.reset();
    EXPECT_EQ(Logged().find("does not exist"), std::string::npos) << Logged();
}

TEST(SampleSoundFields, AnEffectUnlikeItsClassesFailsTheWriting) {
    struct Case {
        // A plain function pointer is enough, as the lambdas capture nothing. Each edits the copy
        // of the field lists it is handed.
        void (*change)(sample_content::SoundEffectClassFields&);
        const char* named; // in the error; empty: written
    };
    // The first case changes nothing and must be written; it shows that the others fail because of
    // their change. Those cover a renamed field, a dropped last field, a replaced list and a class
    // missing altogether.
    const Case cases[] = {
        {[](sample_content::SoundEffectClassFields&) {}, ""},
        {[](sample_content::SoundEffectClassFields& c) {
             c["SampleEffectConfiguration"][7] = "looping";
         },
         "looping"},
        {[](sample_content::SoundEffectClassFields& c) { c["Sound3DSettings"].pop_back(); },
         "Sound3DSettings"},
        {[](sample_content::SoundEffectClassFields& c) { c["AudioClipWrapper"] = {"path"}; },
         "AudioClipWrapper"},
        {[](sample_content::SoundEffectClassFields& c) {
             c["SoundFilterConfigurationContainer"] = {"_configurationList"};
         },
         "_configurationList"},
        {[](sample_content::SoundEffectClassFields& c) { c.erase("TimingSettings"); },
         "TimingSettings"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one change does not carry over into the next.
        sample_content::SoundEffectClassFields classes = sample_content::SampleEffectClassFields();
        c.change(classes);
        // A changed class must stop every declared effect, not just one that happens to use the
        // field.
        for (const sample_content::SoundEffectDeclaration& e :
             sample_content::SampleSoundEffects()) {
            std::vector<uint8_t> bytes;
            std::string error;
            const bool written = sample_content::SoundEffectBytes(e, classes, bytes, error);
            // An empty name means the write should succeed. For "looping" the right side is false,
            // so a successful write fails the check.
            EXPECT_EQ(written, std::string(c.named).empty()) << c.named << ": " << error;
            if (!written) {
                EXPECT_NE(error.find(c.named), std::string::npos) << error;
                // A refused write must leave no partial output behind.
                EXPECT_TRUE(bytes.empty());
            }
        }
    }
}

TEST(SampleSoundClips, TheClipFileIsAMonoSixteenBitWav) {
    // Zero, one step to either side of it, and both ends of the 16-bit range, so sign and byte
    // order show in the stored bytes.
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768};
    const std::vector<uint8_t> wav = sample_content::WavFileBytes(samples, 22050);
    // A 44-byte header and two bytes per sample: five samples give 54 bytes.
    ASSERT_EQ(wav.size(), 44u + samples.size() * 2);
    // Reads four bytes, lowest first, as WAV stores them. Each byte is widened to unsigned before
    // the shift, so a high top byte does not shift into the sign bit of an int.
    auto at32 = [&](size_t i) {
        return uint32_t(wav[i]) | uint32_t(wav[i + 1]) << 8 | uint32_t(wav[i + 2]) << 16 |
               uint32_t(wav[i + 3]) << 24;
    };
    auto at16 = [&](size_t i) { return uint16_t(wav[i] | wav[i + 1] << 8); };
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out the tag and the size field themselves: 54 - 8 = 46.
    EXPECT_EQ(at32(4), wav.size() - 8);
    // Two adjacent tags checked at once; the space at the end belongs to "fmt ".
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(at32(16), 16u);
    EXPECT_EQ(at16(20), 1u); // PCM
    EXPECT_EQ(at16(22), 1u); // mono
    EXPECT_EQ(at32(24), 22050u);
    // Bytes per second: 22050 samples of one channel at 2 bytes each.
    EXPECT_EQ(at32(28), 44100u);
    // Bytes per frame: one channel of 16 bits is 2.
    EXPECT_EQ(at16(32), 2u);
    EXPECT_EQ(at16(34), 16u);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(at32(40), samples.size() * 2);
    // Sample i lies at 44 + 2 * i, so 46 holds the second one, 1. Next come -1 as 0xFFFF, 32767 as
    // 0x7FFF and -32768 as 0x8000, in two's complement.
    EXPECT_EQ(at16(46), 1u);
    EXPECT_EQ(at16(48), 0xFFFFu);
    EXPECT_EQ(at16(50), 0x7FFFu);
    EXPECT_EQ(at16(52), 0x8000u);
    // The tones stay within a quarter of full scale and start and end silent.
    for (const sample_content::SampleClipDeclaration& clip : sample_content::SampleAudioClips()) {
        const std::vector<int16_t> tone = sample_content::ClipSamplesOf(clip);
        ASSERT_EQ(tone.size(), static_cast<size_t>(sample_content::ClipSamples(clip)));
        EXPECT_EQ(tone.front(), 0);
        EXPECT_EQ(tone.back(), 0);
        int16_t peak = 0;
        for (const int16_t s : tone)
            peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
        // Integer division gives the limits 4095 and 8191, so a peak from 4096 to 8191 passes. The
        // lower limit catches a tone that is silent or nearly so.
        EXPECT_GT(peak, 32767 / 8);
        EXPECT_LE(peak, 32767 / 4);
    }
}

TEST(SampleSoundFields, ADeclarationNamingOtherFieldsFailsTheWriting) {
    struct Case {
        void (*change)(sample_content::SoundFieldNames&);
        const char* named; // in the error; empty: written
    };
    // Again an unchanged case first. The swapped map entry uses two real field names in another
    // order and must still be refused, so order counts as well as spelling. A missing field is
    // reported as "(none)", an added one by its own name.
    const Case cases[] = {
        {[](sample_content::SoundFieldNames&) {}, ""},
        {[](sample_content::SoundFieldNames& n) { n.configuration[0] = "Maps"; }, "Maps"},
        {[](sample_content::SoundFieldNames& n) { n.configuration.pop_back(); }, "(none)"},
        {[](sample_content::SoundFieldNames& n) {
             n.mapEntry = {"AssetPath", "ID"};
         },
         "IDtoAssetPath"},
        {[](sample_content::SoundFieldNames& n) { n.pool.push_back("Extra"); }, "Extra"},
    };
    for (const Case& c : cases) {
        sample_content::SoundFieldNames names = sample_content::SampleSoundFieldNames();
        c.change(names);
        std::vector<uint8_t> bytes;
        std::string error;
        // The configuration stays as declared throughout; only the names differ, so a refusal can
        // come only from them.
        const bool written = sample_content::SoundConfigurationBytes(
            sample_content::SampleSoundConfiguration(), names, bytes, error);
        EXPECT_EQ(written, std::string(c.named).empty()) << c.named;
        if (!written) {
            EXPECT_NE(error.find(c.named), std::string::npos) << error;
            EXPECT_TRUE(bytes.empty());
        }
    }
}

} // namespace
