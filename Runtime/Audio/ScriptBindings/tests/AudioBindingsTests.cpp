// The audio internal calls, reached through the registered table by name, on a script run time
// whose engine image has the audio classes: the pitch and delay warnings that come before the
// source is required, the one-shot without a clip, the stored flags and modes, the clip
// round trip, and the null receiver.
#include "Audio/AudioClip.h"
#include "Audio/AudioManager.h"
#include "Audio/AudioModule.h"
#include "Audio/AudioSource.h"
#include "Audio/ScriptBindings/AudioBindings.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingManager.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Layout.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace audiobindingtest {

// One field list expanded twice, once to declare the member and once to record it in the class
// description, so the two cannot disagree. A field added here reaches both places.
#define ABT_OBJECT_FIELDS(F)                                                                       \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)

// Root of a small script-side class tree used in place of a real engine image. It holds the one
// field of the tree, the reference data, which the other classes inherit.
class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
    ABT_OBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
class Component : public EngineObject {
    FERROX_CLASS(Component, EngineObject)
public:
    Component() = default;
};
class Behaviour : public Component {
    FERROX_CLASS(Behaviour, Component)
public:
    Behaviour() = default;
};
class AudioBehaviour : public Behaviour {
    FERROX_CLASS(AudioBehaviour, Behaviour)
public:
    AudioBehaviour() = default;
};
// Shares its short name with the native AudioSource. The namespace keeps the two apart, and the
// tests write ::AudioSource when they mean the native one.
class AudioSource : public AudioBehaviour {
    FERROX_CLASS(AudioSource, AudioBehaviour)
public:
    AudioSource() = default;
};
class AudioClip : public EngineObject {
    FERROX_CLASS(AudioClip, EngineObject)
public:
    AudioClip() = default;
};

// Only the root has a field to record. The other descriptions are empty and cast the builder to
// void to avoid an unused-parameter warning.
FERROX_DESCRIBE(EngineObject){ABT_OBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Component) {
    (void)builder;
}
FERROX_DESCRIBE(Behaviour) {
    (void)builder;
}
FERROX_DESCRIBE(AudioBehaviour) {
    (void)builder;
}
FERROX_DESCRIBE(AudioSource) {
    (void)builder;
}
FERROX_DESCRIBE(AudioClip) {
    (void)builder;
}

// Fills the test image with the classes above, each base before the classes derived from it.
// EngineObject is the only one given an explicit script name, "Object", since its C++ name differs
// from the name it is registered under.
void RegisterEngineImage(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    OndraEngine::RegisterEngineValueTypes(image);
    ferrox::RegisterClass<EngineObject>(image, ns, "Object");
    ferrox::RegisterClass<Component>(image, ns);
    ferrox::RegisterClass<Behaviour>(image, ns);
    ferrox::RegisterClass<AudioBehaviour>(image, ns);
    ferrox::RegisterClass<AudioSource>(image, ns);
    ferrox::RegisterClass<AudioClip>(image, ns);
}

} // namespace audiobindingtest

namespace TARNWICK_TEST_UNIT {

// Looks a call up in the run time's table as a script would and casts it to the given function
// type. The cast is unchecked, so Fn must repeat the binding's exact signature: flags are passed
// as std::int32_t, and Play's delay as std::uint64_t.
template <class Fn> Fn Call(const char* name) {
    auto fn = reinterpret_cast<Fn>(ferrox::ResolveInternalCall(name));
    EXPECT_NE(fn, nullptr) << name;
    return fn;
}

// "" when the call returns, else "<exception class full name>: <message>".
std::string Raised(const std::function<void()>& call) {
    // Only script exceptions are turned into text. Any other C++ exception passes through and
    // fails the test.
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

using Self = ScriptingObjectPtr;
// Follows the format Raised builds, a full class name, a colon and a space, so that results can be
// compared with one equality check.
const char kNullReference[] = "System.NullReferenceException: ";

// Starts a fresh engine world for each test, with an audio manager, a script manager and log
// capture. Tests make their sources through MakeSource, and a test that needs a clip stores it in
// the fixture so that TearDown destroys it.
class AudioBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static storage keeps the image list alive from one test to the next.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &audiobindingtest::RegisterEngineImage}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        // The virtual drivers are put in place before the world boots, so that the audio module
        // does not depend on the machine's sound hardware.
        audiokit::SetVirtualDrivers({});
        EngineWorldOptions options;
        options.modules = {&AudioModule(), &FerroxModule(), &AudioBindingsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        // Runs the queued registrations. Before this step the module has only added its function
        // to the list, and looking a binding up by name would find nothing.
        RegisterInternalCallsAndModules();
        startLog = std::make_unique<EngineLogCapture>();
        audio = static_cast<AudioManager*>(CreateObjectFromClassID(
            AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        audio->Reset();
        // The manager goes into its context slot before it is awakened, so code that runs during
        // AwakeFromLoad can already find it there.
        SetManagerInContext(kAudioManager, audio);
        audio->AwakeFromLoad(kDefaultAwakeFromLoad);
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        // Installed last, so a test counts the messages of its own calls and not those logged
        // during start-up.
        log = std::make_unique<EngineLogCapture>();
    }
    // Undoes SetUp from the last step to the first. The null checks matter because a failed ASSERT
    // in SetUp returns early and GoogleTest still runs TearDown, with some members never set.
    void TearDown() override {
        log.reset();
        if (clip != nullptr)
            DestroySingleObject(clip);
        if (manager != nullptr)
            DestroySingleObject(manager);
        // The slot is emptied before the manager is destroyed, so the context never points at a
        // dead object.
        SetManagerInContext(kAudioManager, nullptr);
        if (audio != nullptr)
            DestroySingleObject(audio);
        startLog.reset();
        world.reset();
        audiokit::ClearVirtualDrivers();
    }
    ::AudioSource* MakeSource(ferrox::ObjectRef& wrapper) {
        // Builds a game object with a real source and hands back both sides: the native pointer
        // for checking state, and the script wrapper, held by the caller's ObjectRef, for making
        // calls.
        GameObject* go = CreateGameObject("Speaker", "Transform", "AudioSource", nullptr);
        auto* source =
            static_cast<::AudioSource*>(go->QueryComponentOfClass(::AudioSource::kClassID));
        wrapper = ferrox::ObjectRef(GetScriptingWrapperForObject(source));
        return source;
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> startLog;
    std::unique_ptr<EngineLogCapture> log;
    AudioManager* audio = nullptr;
    FerroxManager* manager = nullptr;
    ::AudioClip* clip = nullptr;
};

TEST_F(AudioBindingsTest, EveryCallIsRegisteredByName) {
    for (const InternalCallEntry& entry : AudioInternalCalls()) {
        EXPECT_TRUE(IsInternalCallName(entry.name)) << entry.name;
        // Finding the name is not enough: the pointer must be the one in the table, which would
        // expose two entries sharing a name.
        EXPECT_EQ(ferrox::ResolveInternalCall(entry.name), entry.function) << entry.name;
    }
    // The count is 18 get/set pairs, 9 single source entries and 4 filter setters: 36 + 9 + 4 =
    // 49. Adding or removing a binding means changing this number.
    EXPECT_EQ(AudioInternalCalls().size(), 49u);
}

// Infinite and NaN pitches are refused with a warning before the source is required: a
// destroyed source warns with instance ID 0 and raises nothing.
TEST_F(AudioBindingsTest, PitchesThatAreNotFiniteWarnAndChangeNothing) {
    ferrox::ObjectRef wrapper;
    ::AudioSource* source = MakeSource(wrapper);
    ASSERT_NE(wrapper, nullptr);
    const int id = source->GetInstanceID();
    auto setPitch = Call<void (*)(Self, float)>("OndraEngine.AudioSource::set_pitch");
    struct Case {
        float value;
        const char* warning;
    };
    // Both signs of infinity are listed because they share one warning, while NaN has its own.
    const Case cases[] = {
        {std::numeric_limits<float>::infinity(),
         "Attempt to set pitch to infinite value from script ignored!"},
        {-std::numeric_limits<float>::infinity(),
         "Attempt to set pitch to infinite value from script ignored!"},
        {std::nanf(""), "Attempt to set pitch to NaN value from script ignored!"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the expected count at one, although two of the cases
        // log the same text.
        log = std::make_unique<EngineLogCapture>();
        EXPECT_EQ(Raised([&] { setPitch(wrapper.Get(), c.value); }), "");
        ASSERT_EQ(log->CountExact(c.warning), 1) << c.warning;
        EXPECT_EQ(log->Logs().back().mode, kLogModeWarning);
        EXPECT_EQ(log->Logs().back().instanceID, id);
        // 1.0 is the pitch the source starts with, so an unchanged value shows that the refused
        // call never reached it.
        EXPECT_EQ(source->GetPitch(), 1.0f);
    }
    // A finite pitch is stored as given.
    setPitch(wrapper.Get(), 2.5f);
    EXPECT_EQ(source->GetPitch(), 2.5f);

    // Destroys the native source while the wrapper stays alive in its ObjectRef, which is the
    // state of a script that holds on to a destroyed component.
    DestroyObjectHighLevel(source->GetGameObjectPtr());
    log = std::make_unique<EngineLogCapture>();
    EXPECT_EQ(Raised([&] { setPitch(wrapper.Get(), std::numeric_limits<float>::infinity()); }), "");
    ASSERT_EQ(log->Logs().size(), 1u);
    EXPECT_EQ(log->Logs().back().instanceID, 0);
    // The same dead wrapper with a finite pitch passes both checks, reaches the source lookup and
    // raises.
    EXPECT_EQ(Raised([&] { setPitch(wrapper.Get(), 1.0f); }), kNullReference);
}

TEST_F(AudioBindingsTest, ADelayedPlayWarnsBeforeTheSourceIsRequired) {
    auto play = Call<void (*)(Self, std::uint64_t)>("OndraEngine.AudioSource::Play");
    // A null receiver with a non-zero delay shows the order: the exception is raised, yet the
    // warning has already been logged, with instance ID 0.
    EXPECT_EQ(Raised([&] { play(nullptr, 44100); }), kNullReference);
    ASSERT_EQ(log->CountExact("Delayed playback via the optional argument of Play is deprecated. "
                              "Use PlayDelayed instead!"),
              1);
    EXPECT_EQ(log->Logs().back().instanceID, 0);
    ferrox::ObjectRef wrapper;
    MakeSource(wrapper);
    log = std::make_unique<EngineLogCapture>();
    // A zero delay on a live source must not log the deprecation warning.
    play(wrapper.Get(), 0);
    EXPECT_EQ(log->Count("Delayed playback"), 0);
}

// Without a clip a one-shot does nothing, not even raise for a missing source.
TEST_F(AudioBindingsTest, AOneShotWithoutAClipDoesNothing) {
    auto oneShot = Call<void (*)(Self, Self, float)>("OndraEngine.AudioSource::PlayOneShot");
    EXPECT_EQ(Raised([&] { oneShot(nullptr, nullptr, 1.0f); }), "");
    ferrox::ObjectRef wrapper;
    ::AudioSource* source = MakeSource(wrapper);
    // With a live source the outcome is the same, and the source must not have started playing.
    EXPECT_EQ(Raised([&] { oneShot(wrapper.Get(), nullptr, 1.0f); }), "");
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioBindingsTest, FlagsAndModesAreStoredAsGiven) {
    ferrox::ObjectRef wrapper;
    ::AudioSource* source = MakeSource(wrapper);
    using SetInt = void (*)(Self, std::int32_t);
    using GetInt = std::int32_t (*)(Self);
    using GetBool = bool (*)(Self);
    // Any non-zero value is true.
    Call<SetInt>("OndraEngine.AudioSource::set_bypassEffects")(wrapper.Get(), 5);
    EXPECT_TRUE(source->GetBypassEffects());
    EXPECT_TRUE(Call<GetBool>("OndraEngine.AudioSource::get_bypassEffects")(wrapper.Get()));
    Call<SetInt>("OndraEngine.AudioSource::set_bypassEffects")(wrapper.Get(), 0);
    EXPECT_FALSE(source->GetBypassEffects());
    // Modes are not checked.
    Call<SetInt>("OndraEngine.AudioSource::set_rolloffMode")(wrapper.Get(), 7);
    // 7 comes back through the getter unchanged, so neither the binding nor the source limits the
    // mode.
    EXPECT_EQ(Call<GetInt>("OndraEngine.AudioSource::get_rolloffMode")(wrapper.Get()), 7);
    Call<SetInt>("OndraEngine.AudioSource::set_velocityUpdateMode")(wrapper.Get(), 9);
    EXPECT_EQ(Call<GetInt>("OndraEngine.AudioSource::get_velocityUpdateMode")(wrapper.Get()), 9);
    Call<SetInt>("OndraEngine.AudioSource::set_playOnAwake")(wrapper.Get(), 0);
    EXPECT_FALSE(source->GetPlayOnAwake());
    // The volume keeps the source's limits.
    Call<void (*)(Self, float)>("OndraEngine.AudioSource::set_volume")(wrapper.Get(), 3.0f);
    // In contrast to the modes, 3.0 is cut to 1.0 by the source.
    EXPECT_EQ(Call<float (*)(Self)>("OndraEngine.AudioSource::get_volume")(wrapper.Get()), 1.0f);
}

TEST_F(AudioBindingsTest, TheClipRoundTripsAndNullClearsIt) {
    ferrox::ObjectRef wrapper;
    ::AudioSource* source = MakeSource(wrapper);
    // Kept in the fixture's member rather than a local, so TearDown destroys the clip even when an
    // ASSERT ends the test early.
    clip = static_cast<::AudioClip*>(
        CreateObjectFromClassID(::AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->Reset();
    ferrox::ObjectRef clipWrapper(GetScriptingWrapperForObject(clip));
    ASSERT_NE(clipWrapper, nullptr);
    auto setClip = Call<void (*)(Self, Self)>("OndraEngine.AudioSource::set_clip");
    auto getClip = Call<Self (*)(Self)>("OndraEngine.AudioSource::get_clip");
    setClip(wrapper.Get(), clipWrapper.Get());
    EXPECT_EQ(source->GetAudioClip(), clip);
    // Compares object identity: the getter must return the wrapper the script already holds, not a
    // second one for the same clip.
    EXPECT_EQ(getClip(wrapper.Get()), clipWrapper.Get());
    setClip(wrapper.Get(), nullptr);
    EXPECT_EQ(source->GetAudioClip(), nullptr);
    EXPECT_EQ(getClip(wrapper.Get()), nullptr);
    // The source is required; the clip is not.
    EXPECT_EQ(Raised([&] { setClip(nullptr, clipWrapper.Get()); }), kNullReference);
}

TEST_F(AudioBindingsTest, CallsOnANullSourceRaiseNullReference) {
    EXPECT_EQ(
        Raised([&] { Call<float (*)(Self)>("OndraEngine.AudioSource::get_volume")(nullptr); }),
        kNullReference);
    EXPECT_EQ(Raised([&] { Call<void (*)(Self)>("OndraEngine.AudioSource::Stop")(nullptr); }),
              kNullReference);
    // Checks a filter as well, because filters resolve their receiver on their own and not through
    // the helper the source calls share.
    EXPECT_EQ(Raised([&] {
                  Call<void (*)(Self, float)>(
                      "OndraEngine.AudioLowPassFilter::set_cutoffFrequency")(nullptr, 500.0f);
              }),
              kNullReference);
}

} // namespace TARNWICK_TEST_UNIT
