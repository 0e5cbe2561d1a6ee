// The script-side audio classes end to end: the real "OndraEngine" image over the registered
// audio bodies, with sources on game objects playing into the audio kit's pulled output.
#include "Audio/AudioClip.h"
#include "Audio/AudioFilters.h"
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
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Audio/AudioClip.h"
#include "engine-api/Audio/AudioFilters.h"
#include "engine-api/Audio/AudioSource.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Script filters of this program's own image: one that halves every sample and one that
// scribbles over its array and then throws.
namespace audiotest {

class Halver : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(Halver, OndraEngine::FerroxBehaviour)
public:
    Halver() = default;
    // The array is both input and output: the scaled samples are left in place for the engine to
    // pick up. The second argument is not needed, because each sample is treated alike whatever
    // its channel.
    void OnAudioFilterRead(ferrox::ArrayRef<float> data, std::int32_t) {
        for (float& sample : data)
            sample *= 0.5f;
    }
};

class ThrowingFilter : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(ThrowingFilter, OndraEngine::FerroxBehaviour)
public:
    ThrowingFilter() = default;
    // The array is spoiled before the exception is raised, so a test can tell a discarded array
    // from one that was never touched. The value 9.0 lies far from the 0.5 signal used with it and
    // would show up at once in the output.
    void OnAudioFilterRead(ferrox::ArrayRef<float> data, std::int32_t) {
        for (float& sample : data)
            sample = 9.0f;
        ferrox::RaiseArgument("the filter failed");
    }
};

// No test calls OnAudioFilterRead directly; the description is what exposes it to the engine side.
FERROX_DESCRIBE(Halver) {
    FERROX_METHOD(builder, OnAudioFilterRead);
}
FERROX_DESCRIBE(ThrowingFilter) {
    FERROX_METHOD(builder, OnAudioFilterRead);
}

// Runs as the registration function of the AudioGame image, which SetUp also names in the
// manager's assembly list. The script namespace, AudioTest, is separate from the image name.
void RegisterAudioTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Halver>(image, "AudioTest");
    ferrox::RegisterClass<ThrowingFilter>(image, "AudioTest");
}

} // namespace audiotest

namespace {

namespace S = OndraEngine;

// Returns the full class name of the script exception the call raised, or an empty string if it
// returned normally. Only ScriptException is caught, so any other C++ exception still fails the
// test.
std::string Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName();
    }
    return "";
}

// Fetches the script wrapper of an engine object and casts it down without a type check, so the
// caller must name the script class that matches the native one.
template <class Script, class Native> ferrox::Ref<Script> Wrap(Native* native) {
    return ferrox::Ref<Script>(
        static_cast<Script*>(static_cast<System::Object*>(GetScriptingWrapperForObject(native))));
}

// Each test gets a freshly booted engine world with its own audio and script managers, while the
// script runtime is started once for the whole suite. Output is produced only when a test pulls
// it, which makes sample positions exact and repeatable. Objects and clips made through the
// helpers are recorded and destroyed in TearDown.
class AudioClassTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        // The real script classes and this program's own filters go into separate images, as an
        // engine assembly and a game assembly would.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
            {"AudioGame", &audiotest::RegisterAudioTestClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    // Builds the world from the bottom up: audio drivers, engine modules, the audio manager and
    // then the script manager. The log capture comes last, so messages from start-up are not
    // counted by the tests.
    void SetUp() override {
        audiokit::SetVirtualDrivers({});
        EngineWorldOptions options;
        options.modules = {&FerroxModule(), &ScriptBindingsModule(), &AudioModule(),
                           &AudioBindingsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        RegisterInternalCallsAndModules();
        audio = static_cast<AudioManager*>(CreateObjectFromClassID(
            AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        audio->Reset();
        // The manager is placed in the context before it is woken and before any source is
        // created.
        SetManagerInContext(kAudioManager, audio);
        audio->AwakeFromLoad(kDefaultAwakeFromLoad);
        // The rate is read only after the manager has woken. The tests size their clips by it, so
        // one clip frame matches one output frame without resampling.
        rate = audio->GetOutputSampleRate();
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll", "AudioGame.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        log = std::make_unique<EngineLogCapture>();
    }
    // Goes in the reverse direction of SetUp. Game objects go before the clips their sources may
    // still be playing, and both go before the managers and the world.
    void TearDown() override {
        log.reset();
        for (GameObject* go : objects)
            DestroyObjectHighLevel(go);
        for (::AudioClip* clip : clips)
            DestroySingleObject(clip);
        DestroySingleObject(manager);
        // The context entry is cleared first so that it never points at a destroyed manager.
        SetManagerInContext(kAudioManager, nullptr);
        DestroySingleObject(audio);
        world.reset();
        audiokit::ClearVirtualDrivers();
    }
    // Creates a game object with an enabled source and, if `extra` is given, one more component.
    // The object is recorded for TearDown, so a test that destroys it early must also clear
    // `objects` or it would be destroyed twice.
    GameObject* Make(const char* name, const char* extra = nullptr) {
        GameObject* go = CreateGameObject(name, "Transform", "AudioSource", extra, nullptr);
        objects.push_back(go);
        Native(go)->SetEnabled(true);
        return go;
    }
    static ::AudioSource* Native(GameObject* go) {
        return static_cast<::AudioSource*>(go->QueryComponentOfClass(::AudioSource::kClassID));
    }
    static ferrox::Ref<S::AudioSource> Script(GameObject* go) {
        return Wrap<S::AudioSource>(Native(go));
    }
    // A mono 2D clip of `frames` frames at the mixer's rate holding `value`.
    ::AudioClip& Constant(float value, int frames) {
        // The clip is built as a complete WAV file in memory, so it takes the engine's ordinary
        // loading path. With 16 frames the data chunk holds 64 bytes and the RIFF size field reads
        // 100.
        std::vector<std::uint8_t> wav;
        // WAV fields are little-endian; the lowest byte is written first, whatever the host's byte
        // order.
        auto put32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                wav.push_back(std::uint8_t(v >> (8 * i)));
        };
        auto put16 = [&](unsigned v) {
            wav.push_back(std::uint8_t(v));
            wav.push_back(std::uint8_t(v >> 8));
        };
        wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
        // The size counts what follows this field: 36 bytes of remaining headers plus 4 bytes for
        // each mono float frame.
        put32(36 + std::uint32_t(frames) * 4);
        wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        put32(16);
        // Format tag 3 means IEEE float samples; the next field is the channel count, 1.
        put16(3);
        put16(1);
        put32(std::uint32_t(rate));
        // Bytes per second, then bytes per frame and bits per sample: one channel of 4 bytes gives
        // rate * 4, 4 and 32.
        put32(std::uint32_t(rate) * 4);
        put16(4);
        put16(32);
        wav.insert(wav.end(), {'d', 'a', 't', 'a'});
        put32(std::uint32_t(frames) * 4);
        std::uint32_t bits;
        // Copies the bit pattern of the float so that put32 can write it; 0.5 is 0x3F000000 and
        // ends up as the bytes 00 00 00 3F.
        std::memcpy(&bits, &value, 4);
        for (int i = 0; i < frames; ++i)
            put32(bits);
        auto* clip = static_cast<::AudioClip*>(CreateObjectFromClassID(
            ::AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->Reset();
        EXPECT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), false, false, 0, false, 0, 0));
        clips.push_back(clip);
        return *clip;
    }
    // Pulls the given number of stereo frames from the mixer. Samples are interleaved, so frame i
    // has its left sample at 2 * i and its right one at 2 * i + 1.
    std::vector<float> Pull(unsigned frames) {
        std::vector<float> out(std::size_t(frames) * 2);
        EXPECT_EQ(audio->GetFMODSystem()->PullOutput(out.data(), frames), audiokit::kOK);
        return out;
    }
    // Gives the instance ID of the first log entry with exactly this text. The result -1 means no
    // such entry, which differs from 0, the ID logged when the source no longer exists.
    int InstanceIDOf(const std::string& text) const {
        for (const CapturedLog& entry : log->Logs())
            if (entry.message == text)
                return entry.instanceID;
        return -1;
    }
    // A mono 2D script-created stream of `frames` frames; its script side exists before the
    // kit's first read.
    ::AudioClip& ScriptClip(ferrox::Ref<S::AudioClip>& script, int frames,
                            ferrox::Ref<S::AudioClip::PCMReaderCallback> reader,
                            ferrox::Ref<S::AudioClip::PCMSetPositionCallback> setPosition) {
        auto* clip = static_cast<::AudioClip*>(CreateObjectFromClassID(
            ::AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->Reset();
        clips.push_back(clip);
        // The wrapper and its callbacks are set before InitScriptCreated, because the kit may ask
        // for samples as soon as the stream is created.
        script = Wrap<S::AudioClip>(clip);
        script->m_PCMReaderCallback = reader;
        script->m_PCMSetPositionCallback = setPosition;
        EXPECT_TRUE(clip->InitScriptCreated(frames, 1, rate, false, true));
        return *clip;
    }
    // Index of the first frame whose left sample is not zero. For a silent buffer it returns the
    // number of frames, so 64 silent frames give 64.
    static std::size_t FirstNonZero(const std::vector<float>& out) {
        std::size_t first = 0;
        while (2 * first < out.size() && out[2 * first] == 0.0f)
            ++first;
        return first;
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> log;
    AudioManager* audio = nullptr;
    FerroxManager* manager = nullptr;
    std::vector<GameObject*> objects;
    std::vector<::AudioClip*> clips;
    int rate = 0;
};

// Sets a value through the script class and reads it back, so both the engine's limits and the
// pairing of each getter with its setter are covered.
TEST_F(AudioClassTest, SettingsAreClampedByTheEngineAndReadBack) {
    auto s = Script(Make("source"));
    ASSERT_NE(s.Get(), nullptr);
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<float()> get;
        float expected;
    };
    // All cases share one source and run in order, so settings carry over from one to the next.
    // Getters are converted to float to let integers and enumerations fit the same table.
    const Case cases[] = {
        {"volume 1.5", [&] { s->set_volume(1.5f); }, [&] { return s->get_volume(); }, 1.0f},
        {"volume -0.2", [&] { s->set_volume(-0.2f); }, [&] { return s->get_volume(); }, 0.0f},
        {"spread 400", [&] { s->set_spread(400); }, [&] { return s->get_spread(); }, 360.0f},
        {"spread 90", [&] { s->set_spread(90); }, [&] { return s->get_spread(); }, 90.0f},
        {"priority 300", [&] { s->set_priority(300); }, [&] { return float(s->get_priority()); },
         255.0f},
        {"pan -3", [&] { s->set_pan(-3); }, [&] { return s->get_pan(); }, -1.0f},
        {"panLevel 2", [&] { s->set_panLevel(2); }, [&] { return s->get_panLevel(); }, 1.0f},
        {"dopplerLevel 9", [&] { s->set_dopplerLevel(9); }, [&] { return s->get_dopplerLevel(); },
         5.0f},
        {"minDistance -4", [&] { s->set_minDistance(-4); }, [&] { return s->get_minDistance(); },
         0.0f},
        {"maxDistance below min",
         [&] {
             // The minimum is raised first: the maximum of 5 then falls below it and is lifted to
             // 20.
             s->set_minDistance(20);
             s->set_maxDistance(5);
         },
         [&] { return s->get_maxDistance(); }, 20.0f},
        {"pitch 2.5", [&] { s->set_pitch(2.5f); }, [&] { return s->get_pitch(); }, 2.5f},
        {"rolloffMode 7 (unchecked)", [&] { s->set_rolloffMode(S::AudioRolloffMode(7)); },
         [&] { return float(s->get_rolloffMode()); }, 7.0f},
        {"velocityUpdateMode Dynamic",
         [&] { s->set_velocityUpdateMode(S::AudioVelocityUpdateMode::Dynamic); },
         [&] { return float(s->get_velocityUpdateMode()); }, 2.0f},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_FLOAT_EQ(c.get(), c.expected) << c.what;
    }
    // Each flag is switched on and then off, so a setter that does nothing fails one of the two
    // checks whatever the default is.
    for (auto [set, get] :
         std::vector<std::pair<void (S::AudioSource::*)(bool), bool (S::AudioSource::*)()>>{
             {&S::AudioSource::set_loop, &S::AudioSource::get_loop},
             {&S::AudioSource::set_mute, &S::AudioSource::get_mute},
             {&S::AudioSource::set_bypassEffects, &S::AudioSource::get_bypassEffects},
             {&S::AudioSource::set_playOnAwake, &S::AudioSource::get_playOnAwake},
             {&S::AudioSource::set_ignoreListenerPause, &S::AudioSource::get_ignoreListenerPause},
             {&S::AudioSource::set_ignoreListenerVolume,
              &S::AudioSource::get_ignoreListenerVolume}}) {
        (s.Get()->*set)(true);
        EXPECT_TRUE((s.Get()->*get)());
        (s.Get()->*set)(false);
        EXPECT_FALSE((s.Get()->*get)());
    }
    // None of the finite values above may trigger the warning kept for infinite and NaN pitches.
    EXPECT_EQ(log->Count("ignored"), 0);
}

TEST_F(AudioClassTest, InfiniteAndNaNPitchesWarnWithoutRaisingEvenOnADestroyedSource) {
    GameObject* go = Make("source");
    auto s = Script(go);
    s->set_pitch(1.5f);
    s->set_pitch(std::numeric_limits<float>::infinity());
    s->set_pitch(std::numeric_limits<float>::quiet_NaN());
    // Both bad values left the earlier pitch in place.
    EXPECT_EQ(s->get_pitch(), 1.5f);
    EXPECT_EQ(log->CountExact("Attempt to set pitch to infinite value from script ignored!"), 1);
    EXPECT_EQ(log->CountExact("Attempt to set pitch to NaN value from script ignored!"), 1);
    const int id = Native(go)->GetInstanceID();
    EXPECT_EQ(InstanceIDOf("Attempt to set pitch to infinite value from script ignored!"), id);

    DestroyObjectHighLevel(go);
    // The object is already destroyed, so TearDown must not see it again.
    objects.clear();
    log->Clear();
    // The value is tested before the source is resolved: an infinite pitch only warns, with
    // instance ID 0, while the finite pitch below reaches the missing source and raises.
    EXPECT_EQ(Raised([&] { s->set_pitch(std::numeric_limits<float>::infinity()); }), "");
    EXPECT_EQ(InstanceIDOf("Attempt to set pitch to infinite value from script ignored!"), 0);
    EXPECT_EQ(Raised([&] { s->set_pitch(2.0f); }), "System.NullReferenceException");
}

// The script object outlives its engine object here; every call in the table must notice that and
// raise rather than return a default value.
TEST_F(AudioClassTest, NullAndDestroyedSourcesRaiseTheNullReference) {
    GameObject* go = Make("source");
    auto s = Script(go);
    DestroyObjectHighLevel(go);
    objects.clear();
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"get_volume", [&] { s->get_volume(); }},
        {"set_volume", [&] { s->set_volume(0.5f); }},
        {"Play", [&] { s->Play(); }},
        {"Stop", [&] { s->Stop(); }},
        {"Pause", [&] { s->Pause(); }},
        {"get_isPlaying", [&] { s->get_isPlaying(); }},
        {"get_clip", [&] { s->get_clip(); }},
        {"static Pause of null", [&] { S::AudioSource::INTERNAL_CALL_Pause(nullptr); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(Raised(call), "System.NullReferenceException") << name;
    // A one-shot without a clip does nothing at all, not even on a destroyed source.
    log->Clear();
    EXPECT_EQ(Raised([&] { s->PlayOneShot(nullptr, 1.0f); }), "");
    EXPECT_TRUE(log->Logs().empty());
}

TEST_F(AudioClassTest, DelayedPlayWarnsAndStartsOneSecondLater) {
    auto s = Script(Make("source"));
    // Three seconds of sound leave plenty of signal after the one-second delay.
    auto clip = Wrap<S::AudioClip>(&Constant(0.5f, 3 * rate));
    s->set_clip(clip.Get());
    // The getter must return the very same script object, not a second wrapper of the same clip.
    EXPECT_EQ(s->get_clip().Get(), clip.Get());
    s->Play(44100);
    EXPECT_EQ(log->CountExact("Delayed playback via the optional argument of Play is deprecated. "
                              "Use PlayDelayed instead!"),
              1);
    EXPECT_TRUE(s->get_isPlaying());
    audio->Update();
    // One second of frames plus 2048 more, so the start lies inside the buffer. The first audible
    // frame must then have index `rate`, for example 48000 at a rate of 48000.
    std::vector<float> out = Pull(unsigned(rate) + 2048);
    EXPECT_EQ(FirstNonZero(out), std::size_t(rate));

    auto t = Script(Make("immediate"));
    t->set_clip(clip.Get());
    // The earlier warning has to go before the count below, which expects none from the call
    // without a delay.
    log->Clear();
    t->Play();
    EXPECT_EQ(log->Count("deprecated"), 0);
    audio->Update();
    out = Pull(64);
    EXPECT_NE(out[0], 0.0f);
}

TEST_F(AudioClassTest, PauseStopOneShotsAndClearingTheClip) {
    auto s = Script(Make("source"));
    auto clip = Wrap<S::AudioClip>(&Constant(0.25f, rate));
    s->set_clip(clip.Get());
    s->Play();
    audio->Update();
    EXPECT_GT(Pull(256)[0], 0.0f);
    s->Pause();
    // A paused source reports that it is not playing, although it keeps its position.
    EXPECT_FALSE(s->get_isPlaying());
    EXPECT_EQ(Pull(256)[0], 0.0f);
    s->Play();
    EXPECT_TRUE(s->get_isPlaying());
    // The 256 frames pulled before the pause put the position above zero. A Play that started over
    // instead of resuming would report 0.
    EXPECT_GT(s->get_timeSamples(), 0);
    EXPECT_GT(s->get_time(), 0.0f);

    // Clearing the clip stops the source.
    s->set_clip(nullptr);
    EXPECT_FALSE(s->get_isPlaying());
    EXPECT_EQ(s->get_clip().Get(), nullptr);

    // A one-shot adds a channel, and Stop ends it too.
    s->PlayOneShot(clip.Get(), 0.5f);
    // The source has no clip at this point, so the sound pulled next can come only from the
    // one-shot.
    EXPECT_EQ(Native(objects[0])->GetOneShotCount(), 1u);
    const float shot = Pull(256)[0];
    EXPECT_GT(shot, 0.0f);
    s->Stop();
    EXPECT_EQ(Pull(256)[0], 0.0f);
}

TEST_F(AudioClassTest, OutputAndSpectrumReadBack) {
    auto s = Script(Make("source"));
    // Filling the array with 7 first lets the test tell an untouched array from one overwritten
    // with zeros.
    auto untouched = ferrox::ArrayRef<float>::New(8);
    for (std::int32_t i = 0; i < 8; ++i)
        untouched[i] = 7.0f;
    s->GetOutputData(untouched, 0);
    s->GetSpectrumData(untouched, 0, S::FFTWindow::Hanning);
    for (std::int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(untouched[i], 7.0f) << "nothing plays";

    s->set_clip(Wrap<S::AudioClip>(&Constant(0.5f, 4 * rate)).Get());
    s->Play();
    audio->Update();
    auto samples = ferrox::ArrayRef<float>::New(256);
    s->GetOutputData(samples, 0); // the tap starts listening here
    // Pulls four times as many frames as the array holds, so the read-back has to pick the newest
    // 256 of them.
    std::vector<float> out = Pull(1024);
    s->GetOutputData(samples, 0);
    // The samples are the last 256 left values in time order: index 0 matches out[1536], frame
    // 768, and index 255 matches out[2046], frame 1023.
    for (std::int32_t i = 0; i < 256; ++i)
        ASSERT_FLOAT_EQ(samples[i], out[2 * (1024 - 256 + std::size_t(i))]) << i;
    // Channel 1 reads the right side, whose newest sample is the last float of the buffer,
    // out[2047].
    s->GetOutputData(samples, 1);
    EXPECT_FLOAT_EQ(samples[255], out[2 * 1023 + 1]);

    // A constant signal: everything in the first band.
    auto spectrum = ferrox::ArrayRef<float>::New(64);
    s->GetSpectrumData(spectrum, 0, S::FFTWindow::Rectangular);
    // With a rectangular window a constant signal shows its own level in band 0 and nothing
    // elsewhere, so the expected value is simply the last left sample.
    EXPECT_NEAR(spectrum[0], out[2 * 1023], 1e-4f);
    for (std::int32_t k = 1; k < 64; ++k)
        EXPECT_NEAR(spectrum[k], 0.0f, 1e-4f) << k;
    // A default-made reference holds no array, which differs from an array of length zero.
    EXPECT_EQ(Raised([&] { s->GetOutputData(ferrox::ArrayRef<float>(), 0); }),
              "System.NullReferenceException");
}

// Follows each setting from the script setter to the native component, then checks one parameter
// per filter in the running DSP.
TEST_F(AudioClassTest, PassFiltersStoreAndApplyTheirSettings) {
    GameObject* go = Make("filtered", "AudioLowPassFilter");
    ASSERT_NE(AddComponentByName(*go, "AudioHighPassFilter", nullptr), nullptr);
    auto* low = static_cast<::AudioLowPassFilter*>(
        go->QueryComponentExactClass(::AudioLowPassFilter::kClassID));
    auto* high = static_cast<::AudioHighPassFilter*>(
        go->QueryComponentExactClass(::AudioHighPassFilter::kClassID));
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    auto lowScript = Wrap<S::AudioLowPassFilter>(low);
    auto highScript = Wrap<S::AudioHighPassFilter>(high);
    // The four values all differ, so a setter wired to the wrong filter or the wrong field would
    // be noticed.
    lowScript->set_cutoffFrequency(1200);
    lowScript->set_lowpassResonaceQ(2);
    highScript->set_cutoffFrequency(300);
    highScript->set_highpassResonaceQ(3);
    EXPECT_EQ(low->GetCutoffFrequency(), 1200.0f);
    EXPECT_EQ(low->GetLowpassResonanceQ(), 2.0f);
    EXPECT_EQ(high->GetCutoffFrequency(), 300.0f);
    EXPECT_EQ(high->GetHighpassResonanceQ(), 3.0f);
    float value = 0;
    // The component getters alone would pass even if a value never reached the mixer; the DSP
    // parameters show that it was applied.
    ASSERT_NE(low->GetDSP(), nullptr);
    low->GetDSP()->GetParameter(audiokit::kPassCutoff, &value);
    EXPECT_EQ(value, 1200.0f);
    high->GetDSP()->GetParameter(audiokit::kPassResonance, &value);
    EXPECT_EQ(value, 3.0f);

    // The component's `audio` shortcut finds the source.
    EXPECT_EQ(lowScript->get_audio().Get(), static_cast<System::Object*>(Script(go).Get()));
    // A script object made directly in C++ has no engine component behind it, so the setter must
    // raise.
    EXPECT_EQ(Raised([] { S::AudioLowPassFilter().set_cutoffFrequency(1); }),
              "System.NullReferenceException");
}

TEST_F(AudioClassTest, ClipCallbacksRunOnlyWhenSet) {
    auto clip = Wrap<S::AudioClip>(&Constant(0.1f, 16));
    auto data = ferrox::ArrayRef<float>::New(4);
    // With neither callback set, both invocations must simply return.
    clip->InvokePCMReaderCallback_Internal(data);
    clip->InvokePCMSetPositionCallback_Internal(5);
    // Static storage lets the lambda below use the variable without a capture.
    static std::int32_t s_Position = -1;
    clip->m_PCMReaderCallback =
        S::AudioClip::PCMReaderCallback::Static([](ferrox::ArrayRef<float> d) { d[0] = 3.0f; });
    clip->m_PCMSetPositionCallback =
        S::AudioClip::PCMSetPositionCallback::Static([](std::int32_t p) { s_Position = p; });
    clip->InvokePCMReaderCallback_Internal(data);
    clip->InvokePCMSetPositionCallback_Internal(5);
    EXPECT_EQ(data[0], 3.0f);
    EXPECT_EQ(s_Position, 5);
}

// The clip's reader fills every sample with 0.5 and counts the floats asked for; the set-position
// callback records where reading goes on from.
std::atomic<int> s_ReaderFloats{0};
// The counters are atomic because the reader may run on the mixer thread while the test owns the
// main one.
std::atomic<int> s_ReaderCalls{0};
std::atomic<int> s_ReaderThreadCalls{0};
// Starts at -1 so that a reported rewind to 0 can be told from no call at all.
std::atomic<std::int32_t> s_SetPosition{-1};
// Not atomic: it is written before the mixer thread starts, and starting a thread makes earlier
// writes visible to it.
std::thread::id s_MainThread;

// Adds the array length to the running total; the clip is mono, so that total is also the number
// of frames delivered.
void FillHalf(ferrox::ArrayRef<float> data) {
    for (std::int32_t i = 0; i < data.Length(); ++i)
        data[i] = 0.5f;
    s_ReaderFloats += data.Length();
    ++s_ReaderCalls;
    if (std::this_thread::get_id() != s_MainThread)
        ++s_ReaderThreadCalls;
}

TEST_F(AudioClassTest, ScriptClipStreamsThroughItsScriptCallbacks) {
    // These are globals, so they are reset here rather than relying on their initial values.
    s_ReaderFloats = 0;
    s_ReaderCalls = 0;
    s_ReaderThreadCalls = 0;
    s_SetPosition = -1;
    s_MainThread = std::this_thread::get_id();
    ferrox::Ref<S::AudioClip> clip;
    ::AudioClip& native = ScriptClip(
        clip, 4 * rate, S::AudioClip::PCMReaderCallback::Static(&FillHalf),
        S::AudioClip::PCMSetPositionCallback::Static([](std::int32_t p) { s_SetPosition = p; }));
    EXPECT_TRUE(native.IsScriptCreated());
    // Open user, streamed, float samples.
    EXPECT_EQ(native.GetMode() & 0x480u, 0x480u);
    EXPECT_EQ(native.GetFormat(), int(audiokit::kFormatPCMFloat));
    EXPECT_EQ(native.GetChannelCount(), 1);
    EXPECT_EQ(native.GetFrequency(), rate);
    EXPECT_EQ(native.GetLengthSamples(), std::uint64_t(4 * rate));

    auto s = Script(Make("source"));
    s->set_clip(clip.Get());
    s->Play();
    audio->Update();
    // The kit's reader runs on a thread of its own, attached to the script run time for the call.
    std::vector<float> out;
    // Pulling from a second thread makes the reader run off the main thread. The join comes before
    // anything is checked, so `out` is never read while it is being filled.
    std::thread mixer([&] { out = Pull(1024); });
    mixer.join();
    EXPECT_GT(s_ReaderCalls.load(), 0);
    EXPECT_GT(s_ReaderThreadCalls.load(), 0);
    // The clip runs at the output rate, so 1024 output frames need at least 1024 mono samples; the
    // kit may read further ahead.
    EXPECT_GE(s_ReaderFloats.load(), 1024);
    ASSERT_EQ(out.size(), 2048u);
    const float first = out[0];
    EXPECT_GT(first, 0.0f);
    // Both channels of each frame must match the first sample, so a gap or an unfilled block
    // between two reader calls would be found.
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], first) << i;

    // Starting the stream rewinds it; moving the play position tells the script where
    // reading goes on from.
    EXPECT_EQ(s_SetPosition.load(), 0);
    // The position is moved on the native channel, behind the script class's back, and the
    // callback still has to receive the same frame number, 1000.
    ASSERT_EQ(Native(objects[0])->GetChannel().SetPosition(1000), audiokit::kOK);
    EXPECT_EQ(s_SetPosition.load(), 1000);
    EXPECT_EQ(log->Count("Exception"), 0);
}

TEST_F(AudioClassTest, ThrowingScriptClipReaderIsLoggedForTheClipAndPlaysSilence) {
    ferrox::Ref<S::AudioClip> clip;
    ::AudioClip& native = ScriptClip(
        clip, 4 * rate, S::AudioClip::PCMReaderCallback::Static([](ferrox::ArrayRef<float> data) {
            // The whole array is filled before the exception, so any of it reaching the output
            // would be heard as a non-zero sample.
            for (std::int32_t i = 0; i < data.Length(); ++i)
                data[i] = 0.75f;
            ferrox::RaiseArgument("pcm reader failed");
        }),
        S::AudioClip::PCMSetPositionCallback::Static(
            [](std::int32_t) { ferrox::RaiseArgument("pcm position failed"); }));
    auto s = Script(Make("source"));
    s->set_clip(clip.Get());
    s->Play();
    audio->Update();
    // The half-written array of a throwing reader is not played, and playing goes on.
    std::vector<float> out = Pull(512);
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    // A failing reader must not end playback; the source goes on with silence.
    EXPECT_TRUE(s->get_isPlaying());
    int logged = 0;
    for (const CapturedLog& entry : log->Logs())
        if (entry.message.find("pcm reader failed") != std::string::npos) {
            ++logged;
            // The error is reported against the clip that owns the callback, not against the
            // source that plays it.
            EXPECT_EQ(entry.instanceID, native.GetInstanceID());
        }
    // How often the kit calls the reader for 512 frames is not fixed, so at least one report is
    // enough.
    EXPECT_GT(logged, 0);
    // The rewind at the start already ran the throwing set-position callback.
    EXPECT_GT(log->Count("pcm position failed"), 0);
}

TEST_F(AudioClassTest, ScriptClipWithoutCallbacksPlaysSilenceAndBadShapesAreRefused) {
    ferrox::Ref<S::AudioClip> clip;
    // Null callbacks are allowed: the stream is still created and plays, but delivers only zeros.
    ScriptClip(clip, rate, nullptr, nullptr);
    auto s = Script(Make("source"));
    s->set_clip(clip.Get());
    s->Play();
    audio->Update();
    for (float v : Pull(256))
        ASSERT_EQ(v, 0.0f);

    struct Case {
        int length, channels, frequency;
    };
    // Each entry breaks one rule: zero or negative length, no channels, no frequency. In the last
    // one the length times 2 channels is 0x80000000, one more than a signed 32-bit integer can
    // hold.
    const Case refused[] = {
        {0, 1, 44100}, {-5, 1, 44100}, {100, 0, 44100}, {100, 1, 0}, {0x40000000, 2, 44100}};
    for (const Case& c : refused) {
        auto* other = static_cast<::AudioClip*>(CreateObjectFromClassID(
            ::AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        other->Reset();
        // Recorded before the check, so TearDown destroys the clip even though its creation was
        // refused.
        clips.push_back(other);
        EXPECT_FALSE(other->InitScriptCreated(c.length, c.channels, c.frequency, false, true))
            << c.length << " " << c.channels << " " << c.frequency;
        // A refused clip must be left without a sound rather than with a half-made one.
        EXPECT_EQ(other->GetSound(), nullptr);
    }
}

// Script filters on a playing source: a script's result reaches the output; one that throws is
// logged for its behaviour every block and the sound passes as the kit gave it.
TEST_F(AudioClassTest, ScriptFiltersProcessTheSourceAndAThrowingOnePassesItsInput) {
    GameObject* go = Make("filtered");
    ::AudioSource* source = Native(go);
    source->SetAudioClip(&Constant(0.5f, rate));
    // Looping keeps the one-second clip from running out between the pulls.
    source->SetLoop(true);
    auto scriptObject = Wrap<S::GameObject>(go);
    ferrox::Ref<audiotest::Halver> halver = scriptObject->AddComponent<audiotest::Halver>();
    ASSERT_TRUE(halver);
    source->Play();
    // The constant 0.5 halved by the script gives 0.25, which proves that the changed array is
    // what the mixer goes on with.
    EXPECT_FLOAT_EQ(Pull(64)[0], 0.25f);

    // The first filter is switched off, not removed; if it still ran, the checks below would see
    // 0.25 instead of 0.5.
    halver->set_enabled(false);
    ferrox::Ref<audiotest::ThrowingFilter> thrower =
        scriptObject->AddComponent<audiotest::ThrowingFilter>();
    ASSERT_TRUE(thrower);
    // Playback is restarted so that the new filter takes part from the first block.
    source->Stop(true);
    source->Play();
    log->Clear();
    std::vector<float> out = Pull(64);
    EXPECT_FLOAT_EQ(out[0], 0.5f) << "the thrower's array never reaches the output";
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    // The number of blocks behind one pull is not fixed, so the test asks for at least one report
    // and not for an exact count.
    int reports = 0;
    for (const CapturedLog& entry : log->Logs())
        if (entry.message.find("the filter failed") != std::string::npos) {
            ++reports;
            // Errors in a filter are logged for the script component itself, so the message leads
            // to the behaviour that failed.
            EXPECT_EQ(entry.instanceID, thrower->GetInstanceID());
        }
    EXPECT_GE(reports, 1);
    const int first = reports;
    Pull(64);
    // The log was not cleared in between, so this recount includes the earlier reports and must
    // come out higher than `first`.
    reports = 0;
    for (const CapturedLog& entry : log->Logs())
        if (entry.message.find("the filter failed") != std::string::npos)
            ++reports;
    EXPECT_GT(reports, first) << "logged again for the next block";
}

} // namespace
