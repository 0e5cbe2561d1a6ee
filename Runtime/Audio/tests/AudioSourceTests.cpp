// Audio sources on game objects over the audio kit's pulled output: settings and their
// limits, routing into the manager's groups, play, pause, stop, one-shots, scheduled starts,
// the end of a sound and the serialized form.
#include "Audio/AudioClip.h"
#include "Audio/AudioFilters.h"
#include "Audio/AudioListener.h"
#include "Audio/AudioManager.h"
#include "Audio/AudioModule.h"
#include "Audio/AudioSource.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Math/Quaternion.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace audiokit;

// Each test gets its own engine world and audio manager, and sound time moves on only as the test
// pulls frames from the mixer. Settings are therefore checked twice over: through the getters, and
// in the samples that come out. Most tests go the same way: make a source, give it a constant
// clip, play, update the manager where needed, then pull.
class AudioSourceTest : public ::testing::Test {
protected:
    // The virtual drivers are set before the world boots with the audio module. The manager is
    // registered in the context before it awakes, and the output rate is read last, once the
    // manager is up.
    void SetUp() override {
        SetVirtualDrivers({});
        EngineWorldOptions options;
        options.modules = {&AudioModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        m_Manager = static_cast<AudioManager*>(CreateObjectFromClassID(
            AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Manager->Reset();
        SetManagerInContext(kAudioManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_Rate = m_Manager->GetOutputSampleRate();
    }
    // The order matters: objects go before the clips their sources may be playing, and the manager
    // outlives both. Its context slot is emptied before it is destroyed, so a lookup cannot find a
    // dead manager, and the world that holds the modules goes last.
    void TearDown() override {
        for (GameObject* go : m_Objects)
            DestroyObjectHighLevel(go);
        for (AudioClip* clip : m_Clips)
            DestroySingleObject(clip);
        SetManagerInContext(kAudioManager, nullptr);
        DestroySingleObject(m_Manager);
        m_World.reset();
        ClearVirtualDrivers();
    }
    // The object joins m_Objects, so TearDown destroys it and the returned reference holds until
    // then. Play on awake is on by default, which is why the source is enabled here, while it has
    // no clip.
    AudioSource& NewSource(const char* name = "source") {
        GameObject* go = CreateGameObject(name, "Transform", "AudioSource", nullptr);
        m_Objects.push_back(go);
        auto* source = static_cast<AudioSource*>(go->QueryComponentOfClass(AudioSource::kClassID));
        source->SetEnabled(true); // nothing to play on awake yet
        return *source;
    }
    // A 2D clip of `frames` frames at the mixer's rate holding `value`.
    AudioClip& Constant(float value, int frames) {
        // The clip is built as a complete WAV file in memory: RIFF header, a format block for mono
        // 32-bit float, then the samples.
        std::vector<std::uint8_t> wav;
        // WAV numbers are stored low byte first: 236 becomes the bytes 236, 0, 0, 0.
        auto put32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                wav.push_back(std::uint8_t(v >> (8 * i)));
        };
        auto put16 = [&](unsigned v) {
            wav.push_back(std::uint8_t(v));
            wav.push_back(std::uint8_t(v >> 8));
        };
        wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
        // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of format block, 8 of data
        // header, then the samples. 50 frames give 36 + 200 = 236.
        put32(36 + std::uint32_t(frames) * 4);
        wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        put32(16);
        // Format tag 3 is IEEE float, and the 1 after it is the channel count.
        put16(3);
        put16(1);
        put32(std::uint32_t(m_Rate));
        // Bytes per second: one channel of 4-byte samples makes a frame of 4 bytes, the block size
        // written next.
        put32(std::uint32_t(m_Rate) * 4);
        put16(4);
        put16(32);
        wav.insert(wav.end(), {'d', 'a', 't', 'a'});
        put32(std::uint32_t(frames) * 4);
        // The float's bits are copied out so that put32 can write them low byte first whatever the
        // host's order. 0.5 is 0x3F000000 and goes out as 0, 0, 0, 0x3F.
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        for (int i = 0; i < frames; ++i)
            put32(bits);
        auto* clip = static_cast<AudioClip*>(
            CreateObjectFromClassID(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->Reset();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), false, false, 0, false, 0, 0));
        m_Clips.push_back(clip);
        return *clip;
    }
    // The output is interleaved stereo: frame i has its left sample at 2 * i and its right one at
    // 2 * i + 1. Each call moves the mixer on by `frames`.
    std::vector<float> Pull(unsigned frames) {
        std::vector<float> out(std::size_t(frames) * 2);
        EXPECT_EQ(m_Manager->GetFMODSystem()->PullOutput(out.data(), frames), kOK);
        return out;
    }

    // Held by pointer so that TearDown can end the world at its chosen point, after the manager
    // and before the drivers are cleared.
    std::unique_ptr<EngineWorld> m_World;
    AudioManager* m_Manager = nullptr;
    std::vector<GameObject*> m_Objects;
    std::vector<AudioClip*> m_Clips;
    // Clips are made at the mixer's own rate, so at pitch 1 one clip frame is one output frame and
    // the tests can count positions exactly.
    int m_Rate = 0;
};

// Covers two stages of limiting: most setters clamp at once, while pitch is stored as given and
// brought into range only by the consistency check that loading runs.
TEST_F(AudioSourceTest, AFreshSourceHasItsDefaultsAndClampsItsSettings) {
    AudioSource& s = NewSource();
    EXPECT_EQ(s.GetVolume(), 1.0f);
    EXPECT_EQ(s.GetPitch(), 1.0f);
    EXPECT_EQ(s.GetPriority(), 128);
    EXPECT_EQ(s.GetMinDistance(), 1.0f);
    EXPECT_EQ(s.GetMaxDistance(), 500.0f);
    EXPECT_EQ(s.GetPanLevel(), 1.0f);
    EXPECT_EQ(s.GetSpread(), 0.0f);
    EXPECT_EQ(s.GetRolloffMode(), 0);
    EXPECT_TRUE(s.GetPlayOnAwake());
    s.SetVolume(1.5f);
    EXPECT_EQ(s.GetVolume(), 1.0f);
    // 0.5 lies below the minimum distance of 1, so the setter stores 1.
    s.SetMaxDistance(0.5f);
    EXPECT_EQ(s.GetMaxDistance(), 1.0f);
    s.SetPriority(300);
    EXPECT_EQ(s.GetPriority(), 255);
    s.SetDopplerLevel(-2);
    EXPECT_EQ(s.GetDopplerLevel(), 0.0f);
    s.SetPan(-4);
    EXPECT_EQ(s.GetPan(), -1.0f);
    // One spread above the range, one below it and one inside, which must come back unchanged.
    struct {
        float set, reported;
    } spreads[] = {{400, 360}, {-10, 0}, {90, 90}};
    for (auto c : spreads) {
        s.SetSpread(c.set);
        EXPECT_FLOAT_EQ(s.GetSpread(), c.reported) << c.set;
    }
    s.SetPanLevel(2);
    EXPECT_EQ(s.GetPanLevel(), 1.0f);
    // The pan level is kept as a curve, and setting a plain number leaves that curve with a single
    // key.
    EXPECT_EQ(s.GetPanLevelCurve().GetKeyCount(), 1);
    s.SetPitch(5);
    EXPECT_EQ(s.GetPitch(), 5.0f) << "the setter does not clamp";
    // Loading clamps.
    s.SetMaxDistance(1.0f);
    // The pitch of 5 comes down to 3. The maximum distance equals the minimum of 1 here, so it is
    // nudged just above it, and the roll-off curve ends with two keys.
    s.CheckConsistency();
    EXPECT_EQ(s.GetPitch(), 3.0f);
    EXPECT_FLOAT_EQ(s.GetMaxDistance(), 1.000001f);
    EXPECT_EQ(s.GetRolloffCurve().GetKeyCount(), 2);
}

// Both infinities share one message, hence two of it, while NaN has its own. The pitch set
// beforehand must survive all three attempts.
TEST_F(AudioSourceTest, InfiniteAndNaNPitchesAreRefusedWithTheirMessages) {
    AudioSource& s = NewSource();
    s.SetPitch(2.0f);
    EngineLogCapture log;
    s.SetPitch(INFINITY);
    s.SetPitch(-INFINITY);
    s.SetPitch(NAN);
    EXPECT_EQ(s.GetPitch(), 2.0f);
    EXPECT_EQ(
        log.CountExact("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"),
        2);
    EXPECT_EQ(log.CountExact("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"),
              1);
}

// Setters and getters are held as member pointers, so one loop runs the same check on every
// setting in the table.
TEST_F(AudioSourceTest, NonFiniteSettingsKeepTheStoredValue) {
    AudioSource& s = NewSource();
    struct Case {
        const char* label;
        void (AudioSource::*set)(float);
        float (AudioSource::*get)() const;
        float kept;
    };
    // Each kept value is inside its range and differs from the setting's default, so a setter that
    // fell back to the default on bad input would fail here too.
    const Case cases[] = {
        {"volume", &AudioSource::SetVolume, &AudioSource::GetVolume, 0.25f},
        {"pan", &AudioSource::SetPan, &AudioSource::GetPan, 0.5f},
        {"doppler level", &AudioSource::SetDopplerLevel, &AudioSource::GetDopplerLevel, 2.0f},
        {"min distance", &AudioSource::SetMinDistance, &AudioSource::GetMinDistance, 3.0f},
        {"max distance", &AudioSource::SetMaxDistance, &AudioSource::GetMaxDistance, 40.0f},
        {"pan level", &AudioSource::SetPanLevel, &AudioSource::GetPanLevel, 0.75f},
        {"spread", &AudioSource::SetSpread, &AudioSource::GetSpread, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        (s.*c.set)(c.kept);
        for (float bad : {NAN, INFINITY, -INFINITY}) {
            (s.*c.set)(bad);
            EXPECT_FLOAT_EQ((s.*c.get)(), c.kept) << bad;
        }
    }
}

// The listener bypass chooses between the manager's FX and NoFX groups, and the ignore-volume flag
// between the variants that use or ignore the volume.
TEST_F(AudioSourceTest, RoutingFollowsTheBypassAndIgnoreVolumeFlags) {
    struct Case {
        bool bypassListener, ignoreVolume, bypassEffects;
        ChannelGroup* (AudioManager::*target)() const;
    } cases[] = {
        {false, false, false, &AudioManager::GetChannelGroup_FX_UseVolume},
        {false, true, false, &AudioManager::GetChannelGroup_FX_IgnoreVolume},
        {true, false, true, &AudioManager::GetChannelGroup_NoFX_UseVolume},
        {true, true, true, &AudioManager::GetChannelGroup_NoFX_IgnoreVolume},
    };
    for (const Case& c : cases) {
        AudioSource& s = NewSource();
        s.SetBypassListenerEffects(c.bypassListener);
        s.SetIgnoreListenerVolume(c.ignoreVolume);
        s.SetBypassEffects(c.bypassEffects);
        ChannelGroup* target = (m_Manager->*c.target)();
        // With effects bypassed, the dry group hangs directly under the manager's group. Otherwise
        // it sits under the source's own wet group, so that is where the search looks.
        ChannelGroup* parentOfDry = c.bypassEffects ? target : s.GetWetGroup();
        int count = 0;
        parentOfDry->GetNumGroups(&count);
        bool found = false;
        // The group is looked for among all children, since its place in the list does not matter.
        for (int i = 0; i < count; ++i) {
            ChannelGroup* child = nullptr;
            parentOfDry->GetGroup(i, &child);
            found = found || child == s.GetDryGroup();
        }
        EXPECT_TRUE(found) << c.bypassListener << c.ignoreVolume << c.bypassEffects;
        std::string name;
        s.GetDryGroup()->GetName(&name);
        EXPECT_EQ(name, "Dry Group");
    }
}

TEST_F(AudioSourceTest, PlayPauseResumeAndStop) {
    AudioSource& s = NewSource();
    // 100000 frames outlast every pull below, so the sound cannot end by itself during the test.
    AudioClip& clip = Constant(0.5f, 100000);
    s.SetAudioClip(&clip);
    s.Play();
    ASSERT_TRUE(bool(s.GetChannel()));
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(m_Manager->ActiveSourceCount(), 1);
    m_Manager->Update();
    std::vector<float> out = Pull(100);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    // At pitch 1 the position equals the frames pulled. The pull made during the pause must not
    // add to it, which is why 100 is expected again after resuming.
    EXPECT_EQ(s.GetTimeSamples(), 100u);
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    out = Pull(100);
    EXPECT_EQ(out[0], 0.0f);
    // The handle is kept to tell a resume, which goes on with the same channel, from a restart,
    // which takes a new one.
    Channel before = s.GetChannel();
    s.Play(); // resumes the same channel at its position
    EXPECT_EQ(s.GetChannel(), before);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.GetTimeSamples(), 100u);
    s.Play(); // a playing source restarts on a new channel from the start sample
    EXPECT_FALSE(s.GetChannel() == before);
    EXPECT_EQ(s.GetTimeSamples(), 0u);
    // Stopping also takes the source off the manager's active list and puts its time back to zero.
    s.Stop(true);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(m_Manager->ActiveSourceCount(), 0);
    EXPECT_EQ(s.GetTime(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsMixWithTheirScaleAndOutliveAStopWithoutThem) {
    AudioSource& s = NewSource();
    AudioClip& clip = Constant(0.5f, 100000);
    s.SetAudioClip(&clip);
    s.SetVolume(0.8f);
    s.PlayOneShot(clip, 0.5f);
    ASSERT_EQ(s.GetOneShotCount(), 1u);
    std::vector<float> out = Pull(4);
    // Clip 0.5 times source volume 0.8 times one-shot scale 0.5 gives 0.2.
    EXPECT_FLOAT_EQ(out[0], 0.5f * 0.8f * 0.5f);
    EXPECT_EQ(GetAudioSourceFromChannel(s.GetOneShots()[0]->channel), &s);
    s.Play();
    EXPECT_EQ(GetAudioSourceFromChannel(s.GetChannel()), &s);
    out = Pull(4);
    // The main channel adds 0.5 * 0.8 = 0.4 to the one-shot's 0.2, so 0.6 comes out: the one-shot
    // scale does not touch the main sound.
    EXPECT_FLOAT_EQ(out[0], 0.5f * 0.8f * 0.5f + 0.5f * 0.8f);
    // Looping is switched on while the one-shot is already playing, and its channel must still
    // have looping off.
    s.SetLoop(true);
    std::uint32_t mode = 0;
    s.GetOneShots()[0]->channel.GetMode(&mode);
    EXPECT_TRUE(mode & kLoopOff) << "one-shots never loop";
    // Without the flag only the main channel ends. The source has to stay on the active list for
    // as long as its one-shot sounds.
    s.Stop(false);
    EXPECT_EQ(s.GetOneShotCount(), 1u);
    EXPECT_EQ(m_Manager->ActiveSourceCount(), 1) << "listed while a one-shot plays";
    s.Stop(true);
    EXPECT_EQ(s.GetOneShotCount(), 0u);
    EXPECT_EQ(m_Manager->ActiveSourceCount(), 0);
}

TEST_F(AudioSourceTest, AnEndedSoundIsDroppedAtTheNextUpdate) {
    AudioSource& s = NewSource();
    AudioClip& clip = Constant(0.5f, 50);
    s.SetAudioClip(&clip);
    s.Play();
    s.PlayOneShot(clip, 1.0f);
    // 200 frames run well past the 50-frame clip, so both the main sound and the one-shot have
    // ended. The update that follows is what drops their channels.
    Pull(200);
    m_Manager->Update();
    EXPECT_FALSE(bool(s.GetChannel()));
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.GetOneShotCount(), 0u);
    EXPECT_EQ(s.GetVelocityUpdateMode(), AudioSource::kVelocityDynamic) << "Auto resolved";
}

TEST_F(AudioSourceTest, ScheduledPlayStartsOnItsSampleAndPausedSourcesRespectTheGlobalPause) {
    AudioSource& s = NewSource();
    AudioClip& clip = Constant(0.5f, 100000);
    s.SetAudioClip(&clip);
    // A negative delay is a scheduled start, counted in seconds from now: -0.01 starts 0.01 s
    // ahead.
    s.Play(-0.01);
    m_Manager->Update();
    EXPECT_TRUE(s.HasScheduledStart());
    std::vector<float> out = Pull(2000);
    // Counts silent frames on the left channel. If the sound never started, the count would stop
    // at 2000 and the check below would fail.
    std::size_t first = 0;
    while (first < 2000 && out[2 * first] == 0.0f)
        ++first;
    // The start falls on a whole sample: at a rate of 48000 that is frame 480.
    EXPECT_EQ(first, std::size_t(std::floor(0.01 * m_Rate)));

    EXPECT_EQ(m_Manager->ActiveSourceCount(), 1);
    m_Manager->SetPause(true);
    EXPECT_EQ(m_Manager->PausedSourceCount(), 1) << "the playing source";
    // A source made during the global pause does not count as paused until it is played.
    AudioSource& follows = NewSource("follows");
    EXPECT_EQ(m_Manager->PausedSourceCount(), 1) << "after new";
    AudioSource& ignores = NewSource("ignores");
    // This flag exempts the source from the global pause, so it plays at once, while the other
    // gets a channel that starts out paused.
    ignores.SetIgnoreListenerPause(true);
    for (AudioSource* source : {&follows, &ignores}) {
        source->SetAudioClip(&clip);
        source->Play();
    }
    bool paused = false;
    EXPECT_EQ(follows.GetChannel().GetPaused(&paused), kOK);
    EXPECT_TRUE(paused);
    EXPECT_EQ(m_Manager->PausedSourceCount(), 2) << "the first source and this one";
    ignores.GetChannel().GetPaused(&paused);
    EXPECT_FALSE(paused);
    // Lifting the global pause also resumes the source that was first played during it.
    m_Manager->SetPause(false);
    follows.GetChannel().GetPaused(&paused);
    EXPECT_FALSE(paused);
}

// A start beyond the DSP clock waits at its last tick, and a global pause cannot move it past
// that tick round to a start in the past.
TEST_F(AudioSourceTest, AStartAtTheClocksLastTickStaysThereThroughAPause) {
    constexpr std::uint64_t kLatest = std::numeric_limits<std::uint64_t>::max();
    AudioSource& s = NewSource();
    s.SetAudioClip(&Constant(0.5f, 100000));
    // 1e30 seconds is far more ticks than 64 bits hold (about 1.8e19), so the start must stop at
    // the largest value and not wrap.
    s.Play(-1e30);
    m_Manager->Update();
    ASSERT_TRUE(s.HasScheduledStart());
    std::uint64_t start = 0;
    ASSERT_EQ(s.GetChannel().GetDelay(&start), kOK);
    EXPECT_EQ(start, kLatest);
    m_Manager->SetPause(true);
    const std::uint64_t pausedAt = m_Manager->GetDSPClock();
    // Ticks must pass during the pause for the test to mean anything. Adding 512 of them to the
    // last tick would wrap to 511, and the sound would start almost at once.
    Pull(512);
    ASSERT_GT(m_Manager->GetDSPClock(), pausedAt) << "the pause lasts some ticks";
    m_Manager->SetPause(false);
    ASSERT_EQ(s.GetChannel().GetDelay(&start), kOK);
    EXPECT_EQ(start, kLatest);
    const std::vector<float> out = Pull(2000);
    // Complete silence shows that the mixer, too, still sees the start as lying in the future.
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
}

// A source added to an object (as the sound manager's pool adds them) is enabled and plays at
// once, without a warning.
TEST_F(AudioSourceTest, AnAddedSourceIsEnabledAndPlays) {
    // Built by hand and not through NewSource, because that helper enables the source and would
    // hide what is checked here.
    GameObject* go = CreateGameObject("added", "Transform", "AudioSource", nullptr);
    m_Objects.push_back(go);
    auto* source = static_cast<AudioSource*>(go->QueryComponentOfClass(AudioSource::kClassID));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->GetEnabled());
    AudioClip& clip = Constant(0.5f, 1000);
    source->SetAudioClip(&clip);
    EngineLogCapture log;
    source->Play();
    EXPECT_EQ(log.CountExact("Can not play a disabled audio source"), 0);
    EXPECT_TRUE(bool(source->GetChannel()));
}

TEST_F(AudioSourceTest, DisabledSourcesWarnAndDisabledAudioIsSilent) {
    AudioSource& s = NewSource();
    AudioClip& clip = Constant(0.5f, 1000);
    s.SetAudioClip(&clip);
    // With play on awake off, enabling the source again further down does not start it.
    s.SetPlayOnAwake(false);
    s.SetEnabled(false);
    EngineLogCapture log;
    s.Play();
    s.PlayOneShot(clip, 1.0f);
    // One warning from each of the two calls.
    EXPECT_EQ(log.CountExact("Can not play a disabled audio source"), 2);
    EXPECT_FALSE(bool(s.GetChannel()));
    s.SetEnabled(true);
    m_Manager->SetDisableAudio(true);
    // The two earlier warnings are cleared so that an empty log proves silence: with audio
    // disabled, Play makes no channel and says nothing.
    log.Clear();
    s.Play();
    EXPECT_FALSE(bool(s.GetChannel()));
    EXPECT_TRUE(log.Logs().empty());
}

TEST_F(AudioSourceTest, WithoutAClipABuiltInFilterFirstWarnsAndNoFilterIsSilent) {
    AudioSource& bare = NewSource("bare");
    EngineLogCapture log;
    bare.Play();
    EXPECT_TRUE(log.Logs().empty());
    AudioSource& filtered = NewSource("filtered");
    // A built-in filter cannot make sound without a clip, and the warning names the object, so the
    // expected text ends with this source's name.
    ASSERT_NE(AddComponentByName(*filtered.GetGameObjectPtr(), "AudioLowPassFilter", nullptr),
              nullptr);
    filtered.Play();
    EXPECT_EQ(log.CountExact("Only custom filters can be played. Please add a custom filter or an "
                             "audioclip to the audiosource (filtered)."),
              1);
    EXPECT_FALSE(bool(filtered.GetChannel()));
}

TEST_F(AudioSourceTest, ChangingTheClipStopsEverything) {
    AudioSource& s = NewSource();
    AudioClip& a = Constant(0.5f, 100000);
    AudioClip& b = Constant(0.25f, 100000);
    s.SetAudioClip(&a);
    s.Play();
    s.PlayOneShot(a, 1.0f);
    // Giving the source a different clip ends the main channel and the one-shot alike, and nothing
    // starts on the new clip by itself.
    s.SetAudioClip(&b);
    EXPECT_FALSE(bool(s.GetChannel()));
    EXPECT_EQ(s.GetOneShotCount(), 0u);
    EXPECT_EQ(s.GetAudioClip(), &b);
}

TEST_F(AudioSourceTest, TheListenersPlaceAndTurnPanA3DSource) {
    GameObject* ear = CreateGameObject("ear", "Transform", "AudioListener", nullptr);
    m_Objects.push_back(ear);
    auto* listener =
        static_cast<AudioListener*>(ear->QueryComponentOfClass(AudioListener::kClassID));
    listener->SetEnabled(true);
    EXPECT_EQ(m_Manager->GetAudioListener(), listener);
    AudioSource& s = NewSource();
    // The source sits 4 units along +x, to the right of a listener at the origin with no rotation.
    static_cast<Transform*>(s.GetGameObjectPtr()->GetTransformComponent())
        ->SetPosition(Vector3f(4, 0, 0));
    AudioClip& clip = Constant(0.5f, 200000);
    clip.SetThreeD(true);
    s.SetAudioClip(&clip);
    s.SetRolloffMode(kRolloffLinear);
    s.SetMaxDistance(8.0f);
    s.Play();
    struct Case {
        // The second rotation is half a turn about the y axis, which puts the same source on the
        // listener's left.
        Quaternionf rotation;
        bool right;
    } cases[] = {{Quaternionf(0, 0, 0, 1), true}, {Quaternionf(0, 1, 0, 0), false}};
    for (const Case& c : cases) {
        static_cast<Transform*>(ear->GetTransformComponent())->SetRotation(c.rotation);
        // The update comes after each turn and before the pull, so the pulled block is mixed with
        // the new rotation.
        m_Manager->Update();
        EXPECT_EQ(listener->GetVelocityUpdateMode(), 2) << "Auto resolved to dynamic";
        std::vector<float> out = Pull(8);
        // Linear roll-off 1..8 at 4 m: 4/7 of 0.5, all on one side.
        float gain = 0.5f * 4.0f / 7.0f;
        EXPECT_NEAR(out[c.right ? 1 : 0], gain, 1e-5f);
        EXPECT_NEAR(out[c.right ? 0 : 1], 0.0f, 1e-5f);
    }
    listener->SetEnabled(false);
    EXPECT_EQ(m_Manager->GetAudioListener(), nullptr);
}

TEST_F(AudioSourceTest, SerializedFormReadsBackAndClampsOnLoad) {
    // Loose sources: no game object to refer to.
    auto* written = static_cast<AudioSource*>(
        CreateObjectFromClassID(AudioSource::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    AudioSource& s = *written;
    s.SetVolume(0.5f);
    s.SetPitch(2.0f);
    s.SetLoop(true);
    s.SetMinDistance(3.0f);
    // Equal distances are written on purpose: the consistency check after reading must push the
    // maximum just above 3.
    s.SetMaxDistance(3.0f);
    s.SetBypassReverbZones(true);
    std::vector<std::uint8_t> bytes;
    {
        // The writer is set up on the sink before the transfer and completed after it. The block
        // ends the writer before the bytes are read back.
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        s.TransferWrite(write);
        write.GetCachedWriter().CompleteWriting();
    }
    auto* loose = static_cast<AudioSource*>(
        CreateObjectFromClassID(AudioSource::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    AudioSource& other = *loose;
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    other.TransferRead(read);
    read.GetCachedReader().End();
    // The read alone does not stand for a whole load. This step is called by hand to apply the
    // limits.
    other.CheckConsistency();
    EXPECT_EQ(other.GetVolume(), 0.5f);
    EXPECT_EQ(other.GetPitch(), 2.0f);
    EXPECT_TRUE(other.GetLoop());
    EXPECT_TRUE(other.GetBypassReverbZones());
    EXPECT_FLOAT_EQ(other.GetMaxDistance(), 3.000001f);
    EXPECT_EQ(other.GetRolloffCurve().GetKeyCount(), 2);
    EXPECT_EQ(other.GetPanLevelCurve().GetKeyCount(), 1);
    DestroySingleObject(loose);
    DestroySingleObject(written);
}

// Where the two floats `a`, `b` sit next to each other in `bytes`.
std::size_t FindPair(const std::vector<std::uint8_t>& bytes, float a, float b) {
    std::uint8_t pattern[8];
    std::memcpy(pattern, &a, 4);
    std::memcpy(pattern + 4, &b, 4);
    auto at = std::search(bytes.begin(), bytes.end(), pattern, pattern + 8);
    return at == bytes.end() ? std::string::npos : std::size_t(at - bytes.begin());
}

// Values from script that are not finite are refused (each setter keeps its setting); stored
// ones become the defaults. A 3D source through its filters, heard by a listener, still mixes
// finite samples.
TEST_F(AudioSourceTest, ValuesThatAreNotFiniteNeverReachTheMix) {
    GameObject* ear = CreateGameObject("ear", "Transform", "AudioListener", nullptr);
    m_Objects.push_back(ear);
    static_cast<AudioListener*>(ear->QueryComponentOfClass(AudioListener::kClassID))
        ->SetEnabled(true);
    GameObject* go = CreateGameObject("source", "Transform", "AudioSource", "AudioLowPassFilter",
                                      "AudioEchoFilter", nullptr);
    m_Objects.push_back(go);
    static_cast<Transform*>(go->GetTransformComponent())->SetPosition(Vector3f(3, 0, 0));
    auto& s = *static_cast<AudioSource*>(go->QueryComponentOfClass(AudioSource::kClassID));
    auto& lowPass =
        *static_cast<AudioLowPassFilter*>(go->QueryComponentOfClass(AudioLowPassFilter::kClassID));
    auto& echo =
        *static_cast<AudioEchoFilter*>(go->QueryComponentOfClass(AudioEchoFilter::kClassID));
    s.SetEnabled(true);
    AudioClip& clip = Constant(0.5f, 400000);
    clip.SetThreeD(true);
    s.SetAudioClip(&clip);
    s.SetLoop(true);
    // Not the default of 1, so a refused volume can be told from one that was reset.
    s.SetVolume(0.8f);
    s.Play();
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        s.SetVolume(bad);
        s.SetPitch(bad);
        s.SetPan(bad);
        s.SetDopplerLevel(bad);
        s.SetMinDistance(bad);
        s.SetMaxDistance(bad);
        s.SetSpread(bad);
        s.SetPanLevel(bad);
        // The cone values have no getter check below. They are covered by the test that the mix
        // stays finite.
        s.SetConeInsideAngle(bad);
        s.SetConeOutsideAngle(bad);
        s.SetConeOutsideVolume(bad);
        m_Manager->SetVolume(bad);
        m_Manager->SetRolloffScale(bad);
        m_Manager->SetDopplerFactor(bad);
        lowPass.SetCutoffFrequency(bad);
        lowPass.SetLowpassResonanceQ(bad);
        lowPass.Apply();
        // Written straight to the fields, past any setter, so it is the consistency check that has
        // to replace them, with 0.5 and 1.
        echo.m_DecayRatio = echo.m_WetMix = bad; // as read from data
        echo.CheckConsistency();
        echo.Apply();
        EXPECT_EQ(s.GetVolume(), 0.8f) << bad;
        EXPECT_EQ(s.GetPitch(), 1.0f) << bad;
        EXPECT_EQ(s.GetPan(), 0.0f) << bad;
        EXPECT_EQ(s.GetDopplerLevel(), 1.0f) << bad;
        EXPECT_EQ(s.GetMinDistance(), 1.0f) << bad;
        EXPECT_EQ(s.GetMaxDistance(), 500.0f) << bad;
        EXPECT_EQ(s.GetSpread(), 0.0f) << bad;
        EXPECT_EQ(s.GetPanLevel(), 1.0f) << bad;
        EXPECT_EQ(m_Manager->GetVolume(), 1.0f) << bad;
        EXPECT_EQ(m_Manager->GetRolloffScale(), 1.0f) << bad;
        EXPECT_EQ(m_Manager->GetDopplerFactor(), 1.0f) << bad;
        EXPECT_EQ(lowPass.GetCutoffFrequency(), 5000.0f) << bad;
        EXPECT_EQ(lowPass.GetLowpassResonanceQ(), 1.0f) << bad;
        EXPECT_EQ(echo.m_DecayRatio, 0.5f) << bad;
        EXPECT_EQ(echo.m_WetMix, 1.0f) << bad;
        m_Manager->Update();
        const std::vector<float> out = Pull(512);
        // Silence is finite too. The loudest sample must be above zero, or a bad value that muted
        // the source would pass unnoticed.
        float loudest = 0.0f;
        for (float v : out) {
            ASSERT_TRUE(std::isfinite(v)) << bad;
            loudest = std::max(loudest, std::fabs(v));
        }
        EXPECT_GT(loudest, 0.0f) << bad;
    }

    // Read from data: volume and pitch, the two distances (loose sources: no game object to
    // refer to).
    auto* stored = static_cast<AudioSource*>(
        CreateObjectFromClassID(AudioSource::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Each pair of values is chosen to be easy to find in the written bytes: 0.5 beside 2 for
    // volume and pitch, 3 beside 7 for the distances.
    stored->SetVolume(0.5f);
    stored->SetPitch(2.0f);
    stored->SetMinDistance(3.0f);
    stored->SetMaxDistance(7.0f);
    std::vector<std::uint8_t> written;
    {
        MemoryCacheWriter sink(written);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        stored->TransferWrite(write);
        write.GetCachedWriter().CompleteWriting();
    }
    DestroySingleObject(stored);
    const std::size_t volumeAt = FindPair(written, 0.5f, 2.0f);
    const std::size_t distanceAt = FindPair(written, 3.0f, 7.0f);
    ASSERT_NE(volumeAt, std::string::npos);
    ASSERT_NE(distanceAt, std::string::npos);
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        // Each round patches a fresh copy, so one bad value leaves nothing behind for the next.
        std::vector<std::uint8_t> bytes = written;
        const float both[2] = {bad, bad};
        // 8 bytes overwrite both neighbouring floats at once.
        std::memcpy(bytes.data() + volumeAt, both, 8);
        std::memcpy(bytes.data() + distanceAt, both, 8);
        auto* loose = static_cast<AudioSource*>(CreateObjectFromClassID(
            AudioSource::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        loose->TransferRead(read);
        read.GetCachedReader().End();
        // A stored value has no earlier setting to fall back on, so here the defaults 1, 1, 1 and
        // 500 are expected, unlike with the setters above.
        loose->CheckConsistency();
        EXPECT_EQ(loose->GetVolume(), 1.0f) << bad;
        EXPECT_EQ(loose->GetPitch(), 1.0f) << bad;
        EXPECT_EQ(loose->GetMinDistance(), 1.0f) << bad;
        EXPECT_EQ(loose->GetMaxDistance(), 500.0f) << bad;
        DestroySingleObject(loose);
    }
}

} // namespace
