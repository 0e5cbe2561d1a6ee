// The sound manager's audio engine over the engine's script audio classes, end to end: the
// real "OndraEngine" image over the audio bodies, sources on game objects playing into the
// audio kit's pulled output.
#include "Audio/AudioClip.h"
#include "Audio/AudioFilters.h"
#include "Audio/AudioListener.h"
#include "Audio/AudioManager.h"
#include "Audio/AudioModule.h"
#include "Audio/AudioSource.h"
#include "Audio/ScriptBindings/AudioBindings.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Player/ResourceManager.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "SoundManager/ConfigurationAsset.h"
#include "SoundManager/EffectAssets.h"
#include "SoundManager/ScriptAudioEngine.h"
#include "SoundManager/SoundManager.h"
#include "SoundManager/UpdatePump.h"
#include "Testing/EngineWorld.h"
#include "Time/TimeManager.h"
#include "Time/TimeModule.h"
#include "Time/TimeSource.h"
#include "engine-api/Audio/AudioClip.h"
#include "engine-api/Audio/AudioFilters.h"
#include "engine-api/Audio/AudioSource.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <any>
#include <cstring>
#include <memory>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using namespace Vorn::SoundManager;

// Gives each test a booted engine world with virtual audio drivers, a time manager, an audio
// manager and a script manager, and puts the script audio engine in the slot. The script runtime
// is started once for the suite; the world and the managers are rebuilt for each test. Tests add
// the game objects they leave behind to `objects`, and Clip() records its clips, so that TearDown
// can destroy both while the managers still exist.
class ScriptAudioEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        // Static storage keeps the table valid after this function returns. The second image
        // carries the sound manager's own script classes, such as the components and assets that
        // the tests look up.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
            {"SoundManagerTests", &RegisterSoundManagerClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    void SetUp() override {
        // Virtual drivers are set before the world boots and the audio manager awakes, and are
        // cleared at the very end of TearDown.
        audiokit::SetVirtualDrivers({});
        EngineWorldOptions options;
        options.modules = {&FerroxModule(), &ScriptBindingsModule(), &AudioModule(),
                           &AudioBindingsModule(), &TimeModule()};
        // The engine's clock, which the sound manager's pump reads.
        options.init = [] {
            SetManagerInContext(kTimeManager,
                                CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject,
                                                        kCreateObjectDefault));
        };
        // Mirrors init. The context slot is emptied before the object is destroyed, so the slot
        // does not point at a dead time manager.
        options.shutdown = [] {
            Object* time = GetManagerFromContext(kTimeManager);
            SetManagerInContext(kTimeManager, nullptr);
            DestroySingleObject(time);
        };
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        RegisterInternalCallsAndModules();
        audio = static_cast<AudioManager*>(CreateObjectFromClassID(
            AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        audio->Reset();
        // The audio manager is in the context before AwakeFromLoad runs, so code reached from
        // there can already find it.
        SetManagerInContext(kAudioManager, audio);
        audio->AwakeFromLoad(kDefaultAwakeFromLoad);
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll", "", "SoundManagerTests.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        // Installing null hands back the engine that was in the slot. TearDown installs it again,
        // so the slot is left as it was found.
        previous = AudioEngineSlot().Install(nullptr);
        InstallScriptAudioEngine();
    }
    void TearDown() override {
        // Teardown runs against the order of SetUp: the slot first, then objects, clips, the
        // script manager, the audio manager and the world. Sources on the objects refer to clips,
        // so the objects go before the clips do.
        AudioEngineSlot().Install(previous);
        for (GameObject* go : objects)
            if (go != nullptr)
                DestroyObjectHighLevel(go);
        for (::AudioClip* clip : clips)
            DestroySingleObject(clip);
        DestroySingleObject(manager);
        SetManagerInContext(kAudioManager, nullptr);
        DestroySingleObject(audio);
        world.reset();
        audiokit::ClearVirtualDrivers();
    }
    // A mono clip at the mixer's rate holding 0.5.
    ::AudioClip& Clip() {
        // As many frames as the rate has samples per second, so the clip lasts one second.
        const int rate = audio->GetOutputSampleRate(), frames = rate;
        // The header of a WAV file with format tag 3, which is IEEE float, and one channel. The
        // RIFF size in bytes 4 to 7 stays 0, so the clip's loader has to accept a file that does
        // not state its length there.
        std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0,  0, 0, 0, 'W', 'A', 'V', 'E',
                                         'f', 'm', 't', ' ', 16, 0, 0, 0, 3,   0,   1,   0};
        // WAV numbers are little-endian. A rate of 48000, which is 0xBB80, is written as the bytes
        // 80 BB 00 00.
        auto put32 = [&](std::uint32_t v) {
            for (int k = 0; k < 4; ++k)
                wav.push_back(std::uint8_t(v >> (8 * k)));
        };
        put32(std::uint32_t(rate));
        // Bytes per second: one channel of 4-byte samples.
        put32(std::uint32_t(rate) * 4);
        // Completes the format chunk with a block size of 4 bytes and 32 bits per sample, then
        // opens the data chunk, whose size in bytes comes next.
        wav.insert(wav.end(), {4, 0, 32, 0, 'd', 'a', 't', 'a'});
        put32(std::uint32_t(frames) * 4);
        const float value = 0.5f;
        // The float is copied bit by bit so that put32 can write it: 0.5f is 0x3F000000, stored as
        // 00 00 00 3F.
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        for (int i = 0; i < frames; ++i)
            put32(bits);
        auto* clip = static_cast<::AudioClip*>(CreateObjectFromClassID(
            ::AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->Reset();
        clip->SetName("tone");
        EXPECT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), false, false, 0, false, 0, 0));
        // TearDown destroys what is listed here. A test that destroys a clip itself has to take it
        // off the list first.
        clips.push_back(clip);
        return *clip;
    }
    // Returns the script object that stands for a native one. The casts are unchecked, so Script
    // has to be the script class that matches Native.
    template <class Script, class Native> static ferrox::Ref<Script> Wrap(Native* native) {
        return ferrox::Ref<Script>(static_cast<Script*>(
            static_cast<System::Object*>(GetScriptingWrapperForObject(native))));
    }

    std::unique_ptr<EngineWorld> world;
    AudioManager* audio = nullptr;
    FerroxManager* manager = nullptr;
    // The engine found in the slot by SetUp, kept so that TearDown can put it back.
    AudioEngine* previous = nullptr;
    // Left-over objects for TearDown, which skips null entries. An object destroyed by the test
    // itself must not be listed here.
    std::vector<GameObject*> objects;
    std::vector<::AudioClip*> clips;
};

// Drives a source through the EngineAudioSource interface and checks the result on the native
// component behind it, so a setter that changed just its own copy would fail.
TEST_F(ScriptAudioEngineTest, SourcesAreGameObjectsUnderTheirParentAndPlayTheirClips) {
    std::unique_ptr<EngineAudioSource> source =
        AudioEngineSlot().Get().CreateSource("fx", "Sounds");
    ASSERT_TRUE(source->Exists());
    // The parent is found by name on the script side and then turned into its native object, whose
    // transform gives the child count.
    GameObject* parent = static_cast<GameObject*>(ScriptingObjectToObject(
        OndraEngine::GameObject::Find(ferrox::NewString("Sounds").Get()).Get(), 0));
    ASSERT_NE(parent, nullptr);
    auto* parentTransform = static_cast<Transform*>(parent->GetTransformComponent());
    ASSERT_EQ(parentTransform->GetChildCount(), 1);
    GameObject* object = parentTransform->GetChild(0)->GetGameObjectPtr();
    EXPECT_STREQ(object->GetName(), "fx");
    auto* native =
        static_cast<::AudioSource*>(object->QueryComponentOfClass(::AudioSource::kClassID));
    ASSERT_NE(native, nullptr);
    native->SetEnabled(true);

    // A second source reuses the parent.
    std::unique_ptr<EngineAudioSource> second =
        AudioEngineSlot().Get().CreateSource("fx2", "Sounds");
    EXPECT_EQ(parentTransform->GetChildCount(), 2);

    source->set_volume(1.5f);
    EXPECT_EQ(source->volume(), 1.0f) << "the engine clamps";
    source->set_pitch(1.25f);
    EXPECT_EQ(native->GetPitch(), 1.25f);
    // 400 degrees is more than a full circle and is cut to 360.
    source->set_spread(400);
    EXPECT_EQ(native->GetSpread(), 360.0f);
    source->set_position({1, 2, 3});
    EXPECT_EQ(source->position(), (Vector3{1, 2, 3}));

    ::AudioClip& clip = Clip();
    // Native clip, script wrapper, then the sound manager's own reference: the source takes the
    // last of these, and the checks below follow it back to the first.
    AudioClipRef wrapped = ScriptAudioEngine::WrapClip(Wrap<OndraEngine::AudioClip>(&clip).Get());
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->name, "tone");
    source->set_clip(wrapped);
    EXPECT_EQ(native->GetAudioClip(), &clip);
    // The getter must give back a reference equal to the one that was set, while the line before
    // checks that the native source plays the clip itself.
    EXPECT_EQ(source->clip(), wrapped);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Room for 64 frames of two channels. The test pulls the output itself, so the mixing it
    // checks happens in this call and needs no waiting.
    std::vector<float> out(2 * 64);
    audio->GetFMODSystem()->PullOutput(out.data(), 64);
    // The clip holds 0.5 throughout, so the first value is above zero once the source reaches the
    // output. The exact level depends on the mix and is left open.
    EXPECT_GT(out[0], 0.0f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->Stop();

    // Filters are components on the source's object.
    std::unique_ptr<EngineAudioFilter> low = source->AddFilter(AudioFilterKind::LowPass);
    ASSERT_NE(low, nullptr);
    low->set_cutoffFrequency(800);
    low->set_resonanceQ(2);
    // Looked up on the same game object that carries the source, which shows that the filter was
    // not given an object of its own.
    auto* lowNative = static_cast<::AudioLowPassFilter*>(
        object->QueryComponentExactClass(::AudioLowPassFilter::kClassID));
    ASSERT_NE(lowNative, nullptr);
    EXPECT_EQ(lowNative->GetCutoffFrequency(), 800.0f);
    EXPECT_EQ(lowNative->GetLowpassResonanceQ(), 2.0f);
    // Destroying the filter must leave the source usable, since the source is destroyed separately
    // below.
    low->Destroy();
    EXPECT_FALSE(low->Exists());

    source->Destroy();
    EXPECT_FALSE(source->Exists());
    second->Destroy();
    // The parent is not removed with its two sources, so it is handed to TearDown.
    objects.push_back(parent);
}

TEST_F(ScriptAudioEngineTest, TheListenerIsFoundAndEnabled) {
    // With no listener in the world the position is an empty optional rather than the origin, so
    // callers can tell the two cases apart.
    EXPECT_FALSE(AudioEngineSlot().Get().ListenerPosition().has_value());
    GameObject* go = CreateGameObject("ears", "Transform", "AudioListener", nullptr);
    // Listed before the first ASSERT, so TearDown destroys the object even when the test stops
    // early.
    objects.push_back(go);
    static_cast<Transform*>(go->GetTransformComponent())->SetPosition(Vector3f(4, 5, 6));
    auto position = AudioEngineSlot().Get().ListenerPosition();
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(*position, (Vector3{4, 5, 6}));

    auto* native =
        static_cast<::AudioListener*>(go->QueryComponentOfClass(::AudioListener::kClassID));
    // Disabled on the native side and enabled through the wrapper, so the last check passes just
    // when the wrapper writes to this very component.
    native->SetEnabled(false);
    auto listener = ScriptAudioEngine::WrapListener(Wrap<OndraEngine::AudioListener>(native).Get());
    listener->set_enabled(true);
    EXPECT_TRUE(native->GetEnabled());
}

// Fills the resource manager by hand and loads through ResourceLoader, covering the conversion of
// the path, the lookup and the wrapping of what is found. It then uses the loader for a clip list
// and once with no engine installed.
TEST_F(ScriptAudioEngineTest, TheDefaultLoaderReadsClipsFromTheBuiltInResources) {
    auto* resources =
        static_cast<ResourceManager*>(CreateGameManagerFromCode(ResourceManager::kClassID));
    // The resource manager must be in the context before the first load, as the entries below are
    // reached through it.
    SetManagerInContext(kResourceManager, resources);
    ::AudioClip& clip = Clip();
    ::AudioClip& gone = Clip();
    GameObject* holder = CreateGameObject("holder", "Transform", nullptr);
    objects.push_back(holder);
    // The keys have the form that GetResourcePathFromAssetPath yields, in lower case: no folders
    // up to "Resources" and no extension.
    resources->m_Container.emplace("sfx/ui/tone", ObjectReference{clip.GetInstanceID()});
    resources->m_Container.emplace("sfx/gone", ObjectReference{gone.GetInstanceID()});
    resources->m_Container.emplace("sfx/holder", ObjectReference{holder->GetInstanceID()});
    // `gone` was made last, so pop_back removes its entry and not that of `clip`. Without this
    // TearDown would destroy it a second time.
    clips.pop_back();
    // The container entry stays, but its instance id now belongs to no living object.
    DestroySingleObject(&gone);

    ResourceLoader loader;
    // Gives null both for an empty any and for one that holds something other than a clip
    // reference, so a row of the table needs just a yes or no.
    auto engineClipOf = [](const std::any& loaded) -> OndraEngine::AudioClip* {
        const auto* wrapped = std::any_cast<AudioClipRef>(&loaded);
        if (wrapped == nullptr || *wrapped == nullptr)
            return nullptr;
        // The `engine` member is untyped and is read here as a pointer to a Ref of the script
        // clip. The cast is unchecked and relies on WrapClip's kind of reference.
        return static_cast<const ferrox::Ref<OndraEngine::AudioClip>*>((*wrapped)->engine.get())
            ->Get();
    };
    // Results are compared by address, so a load has to end at the same script wrapper that this
    // lookup gives for the native clip.
    OndraEngine::AudioClip* expected = Wrap<OndraEngine::AudioClip>(&clip).Get();
    struct Case {
        const char* assetPath;
        bool findsTheClip;
    };
    // The first row becomes "sfx/ui/tone", which is in the container. The third has no "Resources"
    // folder, so GetResourcePathFromAssetPath returns nothing and the engine is not asked at all.
    const Case cases[] = {
        {"Assets/Audio/Resources/sfx/ui/tone.wav", true},
        {"Assets/Resources/SFX/UI/Tone.ogg", true}, // resource paths ignore ASCII case
        {"Assets/Audio/sfx/ui/tone.wav", false},    // no resources folder
        {"Assets/Resources/sfx/missing.wav", false},
        {"Assets/Resources/sfx/gone.wav", false}, // destroyed
        {"Assets/Resources/sfx/holder.prefab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assetPath);
        std::any loaded = loader.Load(c.assetPath);
        EXPECT_EQ(engineClipOf(loaded), c.findsTheClip ? expected : nullptr);
        if (c.findsTheClip) {
            // This form of any_cast throws on a wrong type, so it is used just for the rows where
            // a clip was found.
            EXPECT_EQ(std::any_cast<AudioClipRef>(loaded)->name, "tone");
        }
    }
    // The table gives null for both the holder and the destroyed clip, but for different reasons:
    // the holder loads as an object that is no clip, while the destroyed clip loads as nothing.
    EXPECT_TRUE(loader.Load("Assets/Resources/sfx/holder.prefab").has_value())
        << "other objects come back as the engine holds them";
    EXPECT_FALSE(loader.Load("Assets/Resources/sfx/gone.wav").has_value());

    // An effect's clip list keeps the clips that load, in order.
    AudioClipProvider provider;
    // The first path has no "Resources" folder and cannot load, so one of the two clips remains
    // and GetClip() has to return the tone.
    provider.clips = {"Assets/Audio/none.wav", "Assets/Resources/sfx/ui/tone.wav"};
    provider.LoadClips(loader);
    ASSERT_EQ(provider.LoadedCount(), 1);
    std::unique_ptr<EngineAudioSource> source = AudioEngineSlot().Get().CreateSource("fx", "");
    source->set_clip(provider.GetClip());
    // Finds the source's object by name and goes from its script component to the native one, so
    // the clip is checked where it would be played.
    auto* native = static_cast<::AudioSource*>(
        ScriptingObjectToObject(OndraEngine::GameObject::Find(ferrox::NewString("fx").Get())
                                    ->GetComponent<OndraEngine::AudioSource>()
                                    .Get(),
                                0));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetAudioClip(), &clip);
    source->Destroy();

    // Without the engine nothing is found.
    AudioEngineSlot().Install(nullptr);
    // The same path loaded above. With null installed, the slot's Get() must still answer, here
    // with an empty result instead of a crash.
    EXPECT_FALSE(loader.Load("Assets/Resources/sfx/ui/tone.wav").has_value());
    InstallScriptAudioEngine();

    // The slot is cleared before the manager is destroyed, as in the fixture, and before the world
    // shuts down.
    SetManagerInContext(kResourceManager, nullptr);
    DestroySingleObject(resources);
}

// Checks both ways in which the trigger and its maker can part: the engine destroys the object
// first, or the maker lets go of it first.
TEST_F(ScriptAudioEngineTest, TheCleanUpObjectTellsTheManagerWhenItIsDestroyed) {
    int destroyed = 0;
    // The callback counts instead of setting a flag, so a second call for the same object would
    // show.
    std::shared_ptr<SceneObject> trigger =
        AudioEngineSlot().Get().CreateSceneObject("ZOV_AudioPoolDisposer", [&] { ++destroyed; });
    ASSERT_TRUE(trigger->Exists());
    ferrox::Ref<OndraEngine::GameObject> object =
        OndraEngine::GameObject::Find(ferrox::NewString("ZOV_AudioPoolDisposer").Get());
    ASSERT_TRUE(OndraEngine::Object::op_Implicit(object.Get()));
    // The callback depends on this component, which is what notices the destruction of the object.
    EXPECT_TRUE(OndraEngine::Object::op_Implicit(object->GetComponent<AudioPoolDisposer>().Get()));
    // DestroyImmediate destroys the object during the call, so the count can be checked on the
    // next line without running a frame.
    OndraEngine::Object::DestroyImmediate(object.Get());
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(trigger->Exists());

    // A trigger whose maker went first calls nobody.
    bool called = false;
    // Assigning the new trigger releases the first one, whose engine object is already gone.
    trigger = AudioEngineSlot().Get().CreateSceneObject("late", [&] { called = true; });
    object = OndraEngine::GameObject::Find(ferrox::NewString("late").Get());
    // The maker's handle goes while the engine object lives on, held here by `object`. Destroying
    // that object afterwards must not run the callback.
    trigger.reset();
    OndraEngine::Object::DestroyImmediate(object.Get());
    EXPECT_FALSE(called);
}

// The engine's real-time clock, stepped by hand.
double& EngineSeconds() {
    // Kept outside the test, so the captureless lambda given as the time source reads the value
    // that the test steps.
    static double seconds = 0;
    return seconds;
}

// The pump made on first use lives on an engine object of its own, kept across scene loads,
// whose frame and scene-loaded messages drive it; a pump that is gone is reached no more.
TEST_F(ScriptAudioEngineTest, ThePumpIsDrivenByTheMessagesOfItsEngineObject) {
    // Stands in for two subscribers. Its methods take and return nothing, as Handler::Of requires.
    struct Counter {
        void Tick() { ++ticks; }
        void Loaded() { ++loaded; }
        int ticks = 0, loaded = 0;
    } counter;
    // Counts the objects by component type and name, since a lookup by name would find one but not
    // show a duplicate.
    auto pumpObjects = [] {
        int count = 0;
        auto all = OndraEngine::Object::FindObjectsOfType<UpdatePumpBehaviour>();
        for (int i = 0; i < all.Length(); ++i)
            count +=
                ferrox::ToUtf8(all[i]->get_gameObject()->get_name().Get()) == "ZOV_MessagePump";
        return count;
    };
    // Taken before the pump is made, so the check below measures the increase and holds even if
    // such an object already exists.
    const int before = pumpObjects();
    EngineSeconds() = 100;
    // Set before the pump is made: MakeDefault asks the engine for its time once to decide whether
    // to use the engine's clock or the process's own.
    SetTimeSinceStartupSource([] { return EngineSeconds(); });
    UpdatePump::SetInstance(nullptr); // the next use makes the default pump
    UpdatePump& pump = UpdatePump::Instance();
    EXPECT_EQ(&UpdatePump::Instance(), &pump);
    ASSERT_EQ(pumpObjects(), before + 1); // one object, made once
    ferrox::Ref<OndraEngine::GameObject> object =
        OndraEngine::GameObject::Find(ferrox::NewString("ZOV_MessagePump").Get());
    ASSERT_TRUE(OndraEngine::Object::op_Implicit(object.Get()));
    objects.push_back(static_cast<GameObject*>(ScriptingObjectToObject(object.Get(), 0)));

    // The pump keeps a raw pointer to `counter`, so the handlers have to be removed before this
    // local goes out of scope.
    pump.updateEvent().AddHandler(Handler::Of<Counter, &Counter::Tick>(&counter));
    pump.levelLoadedEvent().AddHandler(Handler::Of<Counter, &Counter::Loaded>(&counter));
    // Messages are sent by hand, so exactly two update passes run and the tick count is known.
    object->SendMessage(ferrox::NewString("Update").Get());
    object->SendMessage(ferrox::NewString("Update").Get());
    // The boxed level number goes along with the message but does not reach the handlers, which
    // take no argument.
    object->SendMessage(ferrox::NewString("OnLevelWasLoaded").Get(), ferrox::Box(3).Get());
    EXPECT_EQ(counter.ticks, 2);
    EXPECT_EQ(counter.loaded, 1);

    // Its clock is the engine's real time; the seconds between a pause and the resume after it
    // do not count.
    const float start = pump.realGameTime();
    // No update pass is running here, so realGameTime() reads the clock directly and sees the step
    // at once.
    EngineSeconds() += 2;
    EXPECT_FLOAT_EQ(pump.realGameTime() - start, 2.0f);
    object->SendMessage(ferrox::NewString("OnApplicationPause").Get(), ferrox::Box(true).Get());
    EngineSeconds() += 30;
    object->SendMessage(ferrox::NewString("OnApplicationPause").Get(), ferrox::Box(false).Get());
    EngineSeconds() += 1;
    // The clock went from 100 to 133, and the 30 seconds between the two pause messages are taken
    // off: 103 less the start of 100 leaves 3.
    EXPECT_FLOAT_EQ(pump.realGameTime() - start, 3.0f);
    // The handler is built afresh and still removes the one added before, because target and call
    // both match.
    pump.updateEvent().RemoveHandler(Handler::Of<Counter, &Counter::Tick>(&counter));
    pump.levelLoadedEvent().RemoveHandler(Handler::Of<Counter, &Counter::Loaded>(&counter));

    // Replaced (the old pump destroyed): its object's messages reach nobody.
    UpdatePump::SetInstance(std::make_unique<UpdatePump>([] { return 0.0f; }));
    // Subscribed to the new pump as well, so the check covers two errors: the old object's message
    // reaching the destroyed pump, or being passed on to its replacement.
    UpdatePump::Instance().updateEvent().AddHandler(Handler::Of<Counter, &Counter::Tick>(&counter));
    object->SendMessage(ferrox::NewString("Update").Get());
    EXPECT_EQ(counter.ticks, 2);
    UpdatePump::Instance().updateEvent().RemoveHandler(
        Handler::Of<Counter, &Counter::Tick>(&counter));
    // The stepped pump goes first and the engine's own time source is restored after it, so later
    // tests start with neither.
    UpdatePump::SetInstance(nullptr);
    SetTimeSinceStartupSource(nullptr);
}

// Runs the whole manager over the engine and follows its pools as game objects, from start-up
// through the destruction of a scene to the next one.
TEST_F(ScriptAudioEngineTest, TheManagerStartsOverTheEngineAndCleansUpWithTheScene) {
    // Installed before Init so that the manager's first use of the pump does not make the default
    // one with its engine object. The clock stands still, so nothing here depends on time.
    UpdatePump::SetInstance(std::make_unique<UpdatePump>([] { return 0.0f; }));
    SoundManager::Init(); // no configuration resource: the "Default" pool, no effects
    std::shared_ptr<SoundManagerImplementation> sounds = SoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    // These two checks follow from the fallback in SoundManagerConfiguration: one setting named
    // "Default" with size 1, and an empty effect map.
    EXPECT_EQ(sounds->GetSharedAudioSourcePool("Default").size(), 1);
    EXPECT_EQ(sounds->GetEffect("click"), nullptr);

    // Pools are objects under one top-level object, their sources under them.
    AudioSourcePool& own = sounds->GetUniqueAudioSourcePool(2, true, "own");
    // Gives -1 when the object does not exist, which keeps "gone" apart from "there, but without
    // children".
    auto childCount = [](const char* path) {
        ferrox::Ref<OndraEngine::GameObject> found =
            OndraEngine::GameObject::Find(ferrox::NewString(path).Get());
        if (!OndraEngine::Object::op_Implicit(found.Get()))
            return -1;
        auto* native = static_cast<GameObject*>(ScriptingObjectToObject(found.Get(), 0));
        return static_cast<Transform*>(native->GetTransformComponent())->GetChildCount();
    };
    // "_Default" and "own". The shared pool's object carries an underscore that its id does not
    // have, while the unique pool's object has the plain name.
    EXPECT_EQ(childCount("ZOV_SoundManagerPools"), 2);
    EXPECT_EQ(childCount("ZOV_SoundManagerPools/_Default"), 1);
    EXPECT_EQ(childCount("ZOV_SoundManagerPools/own"), 2);

    // Two pools of one name share its object: the one left keeps it.
    AudioSourcePool& twinGoing = sounds->GetUniqueAudioSourcePool(1, true, "twin");
    sounds->GetUniqueAudioSourcePool(1, true, "twin");
    // One source from each of the two pools, both under the same object.
    EXPECT_EQ(childCount("ZOV_SoundManagerPools/twin"), 2);
    twinGoing.Dispose();

    // The scene going destroys the trigger: pools marked for disposal go with it.
    own.Dispose();
    ferrox::Ref<OndraEngine::GameObject> trigger =
        OndraEngine::GameObject::Find(ferrox::NewString("ZOV_AudioPoolDisposer").Get());
    ASSERT_TRUE(OndraEngine::Object::op_Implicit(trigger.Get()));
    OndraEngine::Object::DestroyImmediate(trigger.Get());
    // Three unique pools were made and two of them disposed of, so the second "twin" is left.
    EXPECT_EQ(sounds->UniquePoolCount(), 1u);
    EXPECT_EQ(childCount("ZOV_SoundManagerPools/own"), -1); // the pool's object went with it
    // The shared object stays because the remaining pool still has its one source there; removing
    // it with the first pool would have taken that source too.
    EXPECT_EQ(childCount("ZOV_SoundManagerPools/twin"), 1);
    EXPECT_EQ(childCount("ZOV_SoundManagerPools/_Default"), 1);
    sounds->LevelLoaded();
    // Zero children is enough here, since a missing object would give -1.
    EXPECT_GE(childCount("ZOV_AudioPoolDisposer"), 0) << "the next scene has its own trigger";

    // The manager is shut down and the last reference dropped before the pump is taken away in the
    // final line.
    SoundManager::Shutdown();
    sounds.reset();
    // The top-level object is still there after the shutdown, so it is passed to TearDown.
    objects.push_back(static_cast<GameObject*>(ScriptingObjectToObject(
        OndraEngine::GameObject::Find(ferrox::NewString("ZOV_SoundManagerPools").Get()).Get(), 0)));
    UpdatePump::SetInstance(nullptr);
}

// Builds a configuration asset from script objects, reads it through the default loader, and then
// starts the manager on the same asset.
TEST_F(ScriptAudioEngineTest, TheConfigurationIsReadFromTheBuiltInResources) {
    namespace In = Internals;
    using ferrox::NewString;
    using System::Collections::Generic::List;
    auto* resources =
        static_cast<ResourceManager*>(CreateGameManagerFromCode(ResourceManager::kClassID));
    SetManagerInContext(kResourceManager, resources);
    ferrox::Ref<In::SoundManagerConfigurationData> asset =
        OndraEngine::ScriptableObject::CreateInstance<In::SoundManagerConfigurationData>();
    ASSERT_NE(asset, nullptr);
    // The checks on fresh objects, here and for the pool settings below, compare the script
    // classes with the defaults of the plain structs: "Assets", "Default" and 1.
    EXPECT_EQ(ferrox::ToUtf8(asset->LastSoundEffectConfigurationCreatedInFolder.Get()), "Assets");
    asset->Map = ferrox::New<List<ferrox::Ref<In::IDtoAssetPath>>>();
    auto entry = [](const char* id, const char* path) {
        return ferrox::New<In::IDtoAssetPath>(NewString(id), NewString(path));
    };
    // The map has a null entry between two entries of one id. Reading it must get past the null,
    // and the lookup must return the first "click", not the second.
    asset->Map->Add(entry("click", "Assets/Resources/sfx/click.asset"));
    asset->Map->Add(nullptr);
    asset->Map->Add(entry("click", "Assets/Resources/sfx/second.asset"));
    asset->SharedPoolSettings = ferrox::New<List<ferrox::Ref<In::PoolSettings>>>();
    ferrox::Ref<In::PoolSettings> ui = ferrox::New<In::PoolSettings>();
    EXPECT_EQ(ferrox::ToUtf8(ui->ID.Get()), "Default");
    EXPECT_EQ(ui->Size, 1);
    ui->ID = NewString("ui");
    ui->Size = 3;
    asset->SharedPoolSettings->Add(ui);
    // DATA_ASSET_PATH becomes "Conf/SoundManager/Config", which matches this lower-case key
    // because resource paths ignore ASCII case.
    resources->m_Container.emplace(
        "conf/soundmanager/config",
        ObjectReference{ScriptingObjectToObject(asset.Get(), 0)->GetInstanceID()});

    ResourceLoader loader;
    SoundManagerConfiguration configuration(SoundManagerConfiguration::DATA_ASSET_PATH, loader);
    ASSERT_TRUE(configuration.Loaded());
    EXPECT_EQ(configuration.GetConfigurationAssetPath("click"), "Assets/Resources/sfx/click.asset");
    // Effect ids are compared exactly, unlike resource paths, so "Click" is a different id.
    EXPECT_FALSE(configuration.GetConfigurationAssetPath("Click").has_value());
    // The list is not empty, so no "Default" setting is added to it.
    EXPECT_EQ(configuration.GetSharedPoolsList(), std::vector<std::string>{"ui"});
    EXPECT_EQ(configuration.GetSharedPoolSize("ui"), 3);

    UpdatePump::SetInstance(std::make_unique<UpdatePump>([] { return 0.0f; }));
    SoundManager::Init();
    std::shared_ptr<SoundManagerImplementation> sounds = SoundManager::Instance();
    EXPECT_EQ(sounds->GetSharedAudioSourcePool("ui").size(), 3);
    // Follows from the list above: asking the manager for a shared pool that the configuration
    // does not name throws instead of making one.
    EXPECT_THROW(sounds->GetSharedAudioSourcePool("Default"), std::runtime_error);
    SoundManager::Shutdown();
    sounds.reset();
    // Both objects are still there after the shutdown and are passed to TearDown.
    for (const char* name : {"ZOV_SoundManagerPools", "ZOV_AudioPoolDisposer"})
        objects.push_back(static_cast<GameObject*>(ScriptingObjectToObject(
            OndraEngine::GameObject::Find(NewString(name).Get()).Get(), 0)));
    UpdatePump::SetInstance(nullptr);
    SetManagerInContext(kResourceManager, nullptr);
    DestroySingleObject(resources);
    // Destroyed last, after the resource manager whose container refers to it.
    OndraEngine::Object::DestroyImmediate(asset.Get());
}

// Checks the defaults of new effect assets, reads a filled-in definition through the loader, and
// finally lets the manager play from it, down to the native source and its filters.
TEST_F(ScriptAudioEngineTest, EffectDefinitionsAreReadFromTheBuiltInResources) {
    namespace In = Internals;
    using ferrox::NewString;
    using System::Collections::Generic::List;
    auto* resources =
        static_cast<ResourceManager*>(CreateGameManagerFromCode(ResourceManager::kClassID));
    SetManagerInContext(kResourceManager, resources);
    ::AudioClip& tone = Clip();
    resources->m_Container.emplace("sfx/tone", ObjectReference{tone.GetInstanceID()});
    // Registers an asset under a resource key by the instance id of its native object. The caller
    // gives the key in lower case and without an extension.
    auto put = [&](const char* path, System::Object* asset) {
        resources->m_Container.emplace(
            path, ObjectReference{ScriptingObjectToObject(asset, 0)->GetInstanceID()});
    };

    // A new definition and its records start at their defaults.
    ferrox::Ref<In::SampleEffectConfiguration> effect =
        OndraEngine::ScriptableObject::CreateInstance<In::SampleEffectConfiguration>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->volume, 1.0f);
    EXPECT_EQ(effect->pitch->minValue, 1.0f);
    EXPECT_EQ(effect->pitch->maxValue, 1.0f);
    EXPECT_EQ(effect->priority, 128);
    EXPECT_EQ(effect->playProbability, 1.0f);
    EXPECT_TRUE(effect->concurrencySettings->useUniquePool);
    EXPECT_EQ(ferrox::ToUtf8(effect->concurrencySettings->sharedPoolID.Get()), "Default");
    EXPECT_EQ(effect->concurrencySettings->uniquePoolSize, 1);
    EXPECT_EQ(effect->sound3DSettings->volumeRolloff, 1);
    EXPECT_EQ(effect->sound3DSettings->maxDistance, 500.0f);
    ferrox::Ref<In::LowPassFilterConfiguration> low =
        OndraEngine::ScriptableObject::CreateInstance<In::LowPassFilterConfiguration>();
    ferrox::Ref<In::HighPassFilterConfiguration> high =
        OndraEngine::ScriptableObject::CreateInstance<In::HighPassFilterConfiguration>();
    EXPECT_TRUE(low->freq->isConstant);
    // While isConstant is set the distance does not matter: 7 gives 5000, although the default
    // curve checked next is 0 at 50.
    EXPECT_EQ(low->freq->GetValue(7.0f), 5000.0f);
    EXPECT_EQ(low->freq->valueCurve->Evaluate(50.0f), 0.0f);
    EXPECT_EQ(high->cutoffFrequency, 5000.0f);
    EXPECT_EQ(high->highpassResonanceQ, 1.0f);

    // Clips: a wrapper without a path and a null wrapper are left out; a path that does not
    // load is skipped when the clips load.
    effect->set_name(NewString("click").Get());
    effect->loop = true;
    // A null path leaves assetPath at its default, which makes the wrapper without a path.
    auto wrapper = [](const char* path) {
        ferrox::Ref<In::AudioClipWrapper> made = ferrox::New<In::AudioClipWrapper>();
        if (path)
            made->assetPath = NewString(path);
        return made;
    };
    // Four slots, of which index 2 is left null. Of the other three, index 1 has no path, so two
    // paths remain after reading, in their order.
    effect->clip->clips = ferrox::ArrayRef<ferrox::Ref<In::AudioClipWrapper>>::New(4);
    effect->clip->clips[0] = wrapper("Assets/Resources/sfx/missing.wav");
    effect->clip->clips[1] = wrapper(nullptr);
    effect->clip->clips[3] = wrapper("Assets/Resources/sfx/tone.wav");
    // Filters: the dynamic low-pass over the engine's curve; a null entry and an object that
    // is no filter definition make no filter.
    low->freq->isConstant = false;
    // Both tangents are 0 at both keys, so the curve eases in and out between 1000 and 2000 and
    // differs visibly from a straight line.
    low->freq->valueCurve =
        OndraEngine::AnimationCurve::New({OndraEngine::Keyframe(0.0f, 1000.0f, 0.0f, 0.0f),
                                          OndraEngine::Keyframe(10.0f, 2000.0f, 0.0f, 0.0f)});
    low->lowpassResonaceQ = 2.0f;
    // A configuration asset can be put in the list because it is a ScriptableObject, but it
    // defines no filter.
    ferrox::Ref<In::SoundManagerConfigurationData> stranger =
        OndraEngine::ScriptableObject::CreateInstance<In::SoundManagerConfigurationData>();
    auto list = ferrox::New<List<ferrox::Ref<OndraEngine::ScriptableObject>>>();
    list->Add(low);
    list->Add(nullptr);
    list->Add(stranger);
    list->Add(high);
    // Four entries with two usable ones: the low-pass at the front and the high-pass at the end,
    // which become filters 0 and 1.
    effect->filters->_configurationList = list;
    put("sfx/click", effect.Get());

    ResourceLoader loader;
    std::any loaded = loader.Load("Assets/Resources/sfx/click.asset");
    const auto* read = std::any_cast<std::shared_ptr<SampleEffectConfiguration>>(&loaded);
    ASSERT_TRUE(read != nullptr && *read != nullptr);
    const SampleEffectConfiguration& definition = **read;
    EXPECT_EQ(definition.name, "click");
    // The missing file is still listed, because reading the definition keeps paths and does not
    // load the clips.
    EXPECT_EQ(definition.clip.clips, (std::vector<std::string>{"Assets/Resources/sfx/missing.wav",
                                                               "Assets/Resources/sfx/tone.wav"}));
    EXPECT_TRUE(definition.loop);
    ASSERT_EQ(definition.filters.size(), 2u);
    // The distance curve is the asset's own: its smooth segment, not a straight line.
    auto* lowRead = dynamic_cast<LowPassFilterConfiguration*>(definition.filters[0].get());
    ASSERT_NE(lowRead, nullptr);
    EXPECT_FALSE(lowRead->freq.isConstant);
    // At 2.5 a quarter of the segment is covered. With flat tangents the share is 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625, so the value is 1156.25, where a straight line would give 1250.
    const float expected = low->freq->valueCurve->Evaluate(2.5f);
    EXPECT_NEAR(expected, 1156.25f, 0.01f);
    EXPECT_FLOAT_EQ(lowRead->freq.valueCurve->Evaluate(2.5f), expected);
    // Replaces the asset's curve by a flat 3000. The definition read before keeps the old curve,
    // while the manager, which reads the asset again below, gets the new one.
    low->freq->valueCurve = OndraEngine::AnimationCurve::Linear(0.0f, 3000.0f, 10.0f, 3000.0f);
    EXPECT_FLOAT_EQ(lowRead->freq.valueCurve->Evaluate(2.5f), expected)
        << "the curve object read stays the one the definition held";
    EXPECT_NE(dynamic_cast<HighPassFilterConfiguration*>(definition.filters[1].get()), nullptr);

    // Through the manager: the effect's own pool source gets the loaded clip and both filters.
    ferrox::Ref<In::SoundManagerConfigurationData> config =
        OndraEngine::ScriptableObject::CreateInstance<In::SoundManagerConfigurationData>();
    config->Map = ferrox::New<List<ferrox::Ref<In::IDtoAssetPath>>>();
    ferrox::Ref<In::IDtoAssetPath> entry = ferrox::New<In::IDtoAssetPath>();
    entry->ID = NewString("click");
    entry->AssetPath = NewString("Assets/Resources/sfx/click.asset");
    config->Map->Add(entry);
    // Registered before Init, which is when the manager reads its configuration.
    put("conf/soundmanager/config", config.Get());
    UpdatePump::SetInstance(std::make_unique<UpdatePump>([] { return 0.0f; }));
    SoundManager::Init();
    std::shared_ptr<SoundManagerImplementation> sounds = SoundManager::Instance();
    // The instance is held through the checks below, so the source it uses keeps its clip and
    // filters while they are read.
    std::shared_ptr<ISoundEffectInstance> instance = sounds->GetEffectInstance("click");
    ASSERT_NE(instance, nullptr);
    // The effect uses its own pool by default, and the pool's object carries the effect's id as
    // its name.
    ferrox::Ref<OndraEngine::GameObject> pool =
        OndraEngine::GameObject::Find(NewString("ZOV_SoundManagerPools/click").Get());
    ASSERT_TRUE(OndraEngine::Object::op_Implicit(pool.Get()));
    auto* poolObject = static_cast<GameObject*>(ScriptingObjectToObject(pool.Get(), 0));
    auto* poolTransform = static_cast<Transform*>(poolObject->GetTransformComponent());
    // One source, following the default uniquePoolSize of 1.
    ASSERT_EQ(poolTransform->GetChildCount(), 1);
    GameObject& sourceObject = *poolTransform->GetChild(0)->GetGameObjectPtr();
    auto* native =
        static_cast<::AudioSource*>(sourceObject.QueryComponentOfClass(::AudioSource::kClassID));
    ASSERT_NE(native, nullptr);
    // The missing file was skipped when the clips loaded, so the tone is the one clip the effect
    // can pick.
    EXPECT_EQ(native->GetAudioClip(), &tone);
    auto* lowPass = static_cast<::AudioLowPassFilter*>(
        sourceObject.QueryComponentOfClass(::AudioLowPassFilter::kClassID));
    auto* highPass = static_cast<::AudioHighPassFilter*>(
        sourceObject.QueryComponentOfClass(::AudioHighPassFilter::kClassID));
    ASSERT_NE(lowPass, nullptr);
    ASSERT_NE(highPass, nullptr);
    // The manager read the definition afresh, with the curve it holds now, at distance 0 (no
    // listener).
    EXPECT_FLOAT_EQ(lowPass->GetCutoffFrequency(), 3000.0f);
    // The resonance set on the asset arrives unchanged, and the high-pass below has its default
    // cutoff, as neither depends on the distance.
    EXPECT_FLOAT_EQ(lowPass->GetLowpassResonanceQ(), 2.0f);
    EXPECT_FLOAT_EQ(highPass->GetCutoffFrequency(), 5000.0f);

    // The instance is released before the shutdown, and the manager reference after it, so nothing
    // holds on to sources when the pools' objects are destroyed.
    instance.reset();
    SoundManager::Shutdown();
    sounds.reset();
    for (const char* name : {"ZOV_SoundManagerPools", "ZOV_AudioPoolDisposer"})
        objects.push_back(static_cast<GameObject*>(ScriptingObjectToObject(
            OndraEngine::GameObject::Find(NewString(name).Get()).Get(), 0)));
    UpdatePump::SetInstance(nullptr);
    SetManagerInContext(kResourceManager, nullptr);
    DestroySingleObject(resources);
    // Script assets are no game objects and do not go with `objects`, so they are destroyed here,
    // after the manager and the container that referred to them.
    for (System::Object* asset : std::initializer_list<System::Object*>{
             effect.Get(), low.Get(), high.Get(), stranger.Get(), config.Get()})
        OndraEngine::Object::DestroyImmediate(static_cast<OndraEngine::Object*>(asset));
}

} // namespace TARNWICK_TEST_UNIT
