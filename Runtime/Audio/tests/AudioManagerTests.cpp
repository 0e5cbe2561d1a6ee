// The audio manager over the audio kit on its pulled output: start-up, the channel groups,
// roll-off, scheduled starts found as the first non-zero sample, the global pause, the
// registries' update order and the serialized settings.
#include "Audio/AudioManager.h"
#include "Audio/AudioModule.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/CommandLine.h"
#include "Core/Memory/MemoryLabels.h"
#include "Player/PlayerSeams.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace audiokit;

// Counted by exact match, so the wording, spacing and final full stop must equal the logged
// message.
const char* const kSpeakerMessage = "FMOD could not set speaker mode to the one specified in the "
                                    "project settings. Falling back to stereo.";

// Shared by the fake sources, listeners and zones below, so that one list shows the order of calls
// across all of them. SetUp empties it for each test, and a test with several phases clears it in
// between.
std::vector<std::string> g_Trace;

// A source over a real kit channel playing a constant.
class TestSource final : public AudioManagedSource {
public:
    TestSource(std::string name, AudioManager& manager) : m_Name(std::move(name)), m(manager) {}
    void Play(Sound* sound, bool paused) {
        // The channel starts paused so that the source is attached before any sound is mixed. User
        // data loses its type, so it is stored as the base pointer the manager's side reads back,
        // not as a TestSource pointer.
        channel = m.PlayFMODSound(sound, true);
        channel.SetUserData(static_cast<AudioManagedSource*>(this));
        channel.SetPaused(paused);
    }
    bool IsPlaying() const override {
        // Both flags start false, so a source that was never played counts as not playing and a
        // global pause passes it by.
        bool playing = false, paused = false;
        channel.IsPlaying(&playing);
        channel.GetPaused(&paused);
        return playing && !paused;
    }
    void PauseForGlobalPause() override {
        ownPaused = true;
        channel.SetPaused(true);
        g_Trace.push_back(m_Name + " paused");
    }
    void PlayUndelayed() override {
        ownPaused = false;
        channel.SetPaused(false);
        // Registering again as not paused moves the source from the manager's paused list to the
        // end of its active one. The order of calls after a global pause depends on this.
        m.AddAudioSource(*this, false);
        g_Trace.push_back(m_Name + " resumed");
    }
    void SetOneShotsPaused(bool paused) override {
        g_Trace.push_back(m_Name + (paused ? " one-shots paused" : " one-shots playing"));
    }
    // The manager sets this flag when it takes up a scheduled start, and at the end of a pause it
    // says whether that start has to be moved.
    bool HasScheduledStart() const override { return scheduled; }
    void SetHasScheduledStart(bool value) override { scheduled = value; }
    // Adds the pause's length to the start the channel already has and keeps the amount, so a test
    // can check both the value and the number of calls.
    void OffsetScheduledStart(std::uint64_t ticks) override {
        offsets.push_back(ticks);
        std::uint64_t start = 0;
        channel.GetDelay(&start);
        channel.SetDelay(start + ticks);
    }
    Channel GetChannel() const override { return channel; }
    void ForgetChannel() override { channel = Channel(); }
    bool IsOwnPaused() const override { return ownPaused; }
    bool IgnoresListenerPause() const override { return ignoresPause; }
    void Update() override { g_Trace.push_back(m_Name + " update"); }
    void FixedUpdate() override { g_Trace.push_back(m_Name + " fixed"); }
    int GetRolloffMode() const override { return rolloffMode; }
    // With the linear mode these limits give (11 - 6) / 10 = 0.5 at distance 6. The custom curve
    // falls straight from 1 to 0 instead, so the two modes can be told apart at the same distance.
    float GetMinDistance() const override { return 1.0f; }
    float GetMaxDistance() const override { return 11.0f; }
    float EvaluateCustomRolloff(float t) const override { return 1.0f - t; }

    Channel channel;
    bool ownPaused = false;
    bool ignoresPause = false;
    bool scheduled = false;
    int rolloffMode = kRolloffLinear;
    std::vector<std::uint64_t> offsets;

private:
    std::string m_Name;
    AudioManager& m;
};

// Only records its calls; it hands no position to the kit.
class TestListener final : public AudioManagedListener {
public:
    explicit TestListener(std::string name) : m_Name(std::move(name)) {}
    void Update() override { g_Trace.push_back(m_Name + " update"); }
    void FixedUpdate() override { g_Trace.push_back(m_Name + " fixed"); }

private:
    std::string m_Name;
};

// Overrides the frame update alone, so a zone leaves no entry for a fixed step.
class TestZone final : public AudioManagedReverbZone {
public:
    void Update() override { g_Trace.push_back("zone update"); }
};

// The parser gets a program name first, as in a real argument list. Calling this with an empty
// list drops the options of an earlier call.
void SetCommandLine(std::vector<const char*> args) {
    args.insert(args.begin(), "player");
    ParseCommandLine(static_cast<int>(args.size()), args.data());
}

// SetUp boots only the world. Each test makes its manager through MakeManager, because drivers,
// command line and settings must be in place before the kit starts.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Trace.clear();
        SetVirtualDrivers({});
        SetCommandLine({});
        EngineWorldOptions options;
        options.modules = {&AudioModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
    }
    // The manager goes before the world it was made in. Drivers and command line are global to the
    // process, so both are put back for the next test.
    void TearDown() override {
        DestroyManager();
        m_World.reset();
        ClearVirtualDrivers();
        SetCommandLine({});
    }
    // Ends the previous manager first, so a reference from an earlier call is dead afterwards. The
    // configure step sits after Reset, which would overwrite its settings, and before
    // AwakeFromLoad, which starts the kit with them.
    AudioManager& MakeManager(const std::function<void(AudioManager&)>& configure = {}) {
        DestroyManager();
        m_Manager = static_cast<AudioManager*>(CreateObjectFromClassID(
            AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        EXPECT_NE(m_Manager, nullptr);
        m_Manager->Reset();
        if (configure)
            configure(*m_Manager);
        SetManagerInContext(kAudioManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *m_Manager;
    }
    // Can be called again without effect, which lets a test end the manager itself before TearDown
    // does. The context is cleared first, so nothing can look up a manager that is being
    // destroyed.
    void DestroyManager() {
        if (m_Manager != nullptr) {
            SetManagerInContext(kAudioManager, nullptr);
            DestroySingleObject(m_Manager);
            m_Manager = nullptr;
        }
    }
    Sound* Constant(AudioManager& m, float value, int frames = 200000) {
        // The samples are kept until the fixture ends, after the manager is gone. When the outer
        // list grows, the inner vectors are moved and their data stays where it is, so pointers
        // given to the kit earlier remain valid.
        m_Samples.emplace_back(std::size_t(frames), value);
        CreateSoundExInfo info;
        // The length is in bytes, not frames: 200000 frames are 800000 bytes.
        info.length = static_cast<unsigned>(frames * sizeof(float));
        info.numChannels = 1;
        // Playing at the output's own rate means one sample for each output frame, so a start can
        // be found to the exact frame.
        info.defaultFrequency = m.GetOutputSampleRate();
        info.format = kFormatPCMFloat;
        return m.CreateFMODSound(m_Samples.back().data(), info,
                                 kOpenMemory | kOpenRaw | kMode2D | kCustomRolloff3D, false);
    }
    // Pulling is also what moves the kit's clock on, by one tick for each frame.
    std::vector<float> Pull(AudioManager& m, unsigned frames) {
        std::vector<float> out(std::size_t(frames) * 2);
        EXPECT_EQ(m.GetFMODSystem()->PullOutput(out.data(), frames), kOK);
        return out;
    }
    // Looks at the left channel and returns a frame index. Silent output gives the number of
    // frames, which is how a test recognises that nothing played.
    static std::size_t FirstNonZero(const std::vector<float>& out) {
        std::size_t i = 0;
        while (i < out.size() / 2 && out[2 * i] == 0.0f)
            ++i;
        return i;
    }

    std::unique_ptr<EngineWorld> m_World;
    AudioManager* m_Manager = nullptr;
    std::vector<std::vector<float>> m_Samples;
};

TEST_F(AudioManagerTest, StartUpPicksOutputAndSpeakerMode) {
    struct Case {
        const char* name;
        std::vector<VirtualDriver> drivers;
        bool disable;
        int projectMode;
        int expectedKitMode;
        int expectedOutput;
        int messages;
    };
    VirtualDriver mono;
    mono.caps.speakerMode = 1;
    VirtualDriver surround;
    surround.caps.speakerMode = 5;
    VirtualDriver stereoOnly = surround;
    // The mask has one bit for each speaker mode. Only bit 2 is set, so the device reports mode 5
    // but accepts stereo alone.
    stereoOnly.acceptedSpeakerModes = 1u << 2;
    // A device below the project's mode wins: project 5 on a device of 1 gives 1, without a
    // message. Mode 7 is passed on even to that device. The message comes only when the kit
    // refuses the mode asked for.
    const Case cases[] = {
        {"no driver", {}, false, 2, 2, kOutputNoSound, 0},
        {"device mode below the project's", {mono}, false, 5, 1, kOutputAutoDetect, 0},
        {"mode 7 is always asked for", {mono}, false, 7, 7, kOutputAutoDetect, 0},
        {"device takes the project's", {surround}, false, 5, 5, kOutputAutoDetect, 0},
        {"refused mode falls back to stereo", {stereoOnly}, false, 5, 2, kOutputAutoDetect, 1},
        {"audio disabled", {surround}, true, 2, 2, kOutputNoSound, 0},
    };
    for (const Case& c : cases) {
        // Drivers are set before the manager is made, since its start-up chooses among them. The
        // log capture is new for each case, so the message count starts at zero.
        SetVirtualDrivers(c.drivers);
        EngineLogCapture log;
        AudioManager& m = MakeManager([&](AudioManager& a) {
            a.SetDefaultSpeakerMode(c.projectMode);
            a.SetDisableAudio(c.disable);
        });
        ASSERT_NE(m.GetFMODSystem(), nullptr) << c.name;
        EXPECT_TRUE(m.GetFMODSystem()->IsInitialised()) << c.name;
        int kitMode = 0, output = -1;
        m.GetFMODSystem()->GetSpeakerMode(&kitMode);
        m.GetFMODSystem()->GetOutput(&output);
        EXPECT_EQ(kitMode, c.expectedKitMode) << c.name;
        EXPECT_EQ(output, c.expectedOutput) << c.name;
        // The manager goes on reporting the project's setting even when the kit runs in another
        // mode.
        EXPECT_EQ(m.GetSpeakerMode(), c.projectMode) << c.name;
        EXPECT_EQ(log.CountExact(kSpeakerMessage), c.messages) << c.name;
        EXPECT_EQ(m.GetFMODSystem()->GetInitFlags(), 0) << c.name;
        unsigned length = 0;
        m.GetFMODSystem()->GetDSPBufferSize(&length, nullptr);
        EXPECT_EQ(length, 1024u) << "0 leaves the kit's size";
    }
}

TEST_F(AudioManagerTest, ProfilerOptionAndBufferSizeReachTheKit) {
    SetCommandLine({"-fmodprofiler", "-fmoddebuglevel", "3"});
    AudioManager& m = MakeManager([](AudioManager& a) { a.SetDSPBufferSize(512); });
    // The flags equal the profiler's alone, so the debug level option adds nothing to them.
    EXPECT_EQ(m.GetFMODSystem()->GetInitFlags(), kInitProfile);
    unsigned length = 0;
    int buffers = 0;
    m.GetFMODSystem()->GetDSPBufferSize(&length, &buffers);
    EXPECT_EQ(length, 512u);
    EXPECT_EQ(buffers, 4);
    // The script buffer pool is made with the kit (its sizes: the script filter tests).
    EXPECT_NE(m.GetScriptBufferManagerIfExists(), nullptr);
}

TEST_F(AudioManagerTest, ChannelGroupTreeAndVolumes) {
    AudioManager& m = MakeManager([](AudioManager& a) { a.SetVolume(0.5f); });
    ChannelGroup* master = m.GetMasterGroup();
    ASSERT_NE(master, nullptr);
    int count = 0;
    master->GetNumGroups(&count);
    // The effects group comes first and the one without effects second; each has a child whose
    // volume follows the manager.
    ASSERT_EQ(count, 2);
    ChannelGroup* first = nullptr;
    ChannelGroup* second = nullptr;
    master->GetGroup(0, &first);
    master->GetGroup(1, &second);
    EXPECT_EQ(first, m.GetChannelGroup_FX_IgnoreVolume());
    EXPECT_EQ(second, m.GetChannelGroup_NoFX_IgnoreVolume());
    ChannelGroup* child = nullptr;
    first->GetGroup(0, &child);
    EXPECT_EQ(child, m.GetChannelGroup_FX_UseVolume());
    second->GetGroup(0, &child);
    EXPECT_EQ(child, m.GetChannelGroup_NoFX_UseVolume());
    std::string name;
    child->GetName(&name);
    EXPECT_EQ(name, "NoFX_UseVol");
    // The UseVol groups follow the volume, the IgnoreVol groups stay at 1.
    float volume = 0;
    m.GetChannelGroup_FX_UseVolume()->GetVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.5f);
    m.GetChannelGroup_FX_IgnoreVolume()->GetVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 1.0f);
    Sound* sound = Constant(m, 0.8f);
    Channel a = m.PlayFMODSound(sound, false);
    a.SetChannelGroup(m.GetChannelGroup_NoFX_UseVolume());
    Channel b = m.PlayFMODSound(sound, false);
    b.SetChannelGroup(m.GetChannelGroup_FX_IgnoreVolume());
    std::vector<float> out = Pull(m, 4);
    // The channel under the volume gives 0.8 * 0.5 = 0.4 and the one that ignores it 0.8. The sum
    // 1.2 shows that the pulled output is not cut off at 1.
    EXPECT_FLOAT_EQ(out[0], 0.8f * 0.5f + 0.8f);
}

// The logarithmic rows follow 1 / (1 + scale * (4 - 1)) at distance 4: 1/4 for scale 1 and 1/7 for
// scale 2, held at 1 when nearer than the minimum. Equal linear limits and a custom maximum of 0
// give 1 instead of dividing by zero, as does an unknown mode.
TEST(AudioRolloff, ModesGiveTheirGainsClamped) {
    struct Case {
        int mode;
        float mn, mx, d, scale, expected;
    } cases[] = {
        {kRolloffLogarithmic, 1, 500, 4, 1, 0.25f},
        {kRolloffLogarithmic, 1, 500, 4, 2, 1.0f / 7.0f},
        {kRolloffLogarithmic, 1, 500, 0.5f, 2, 1.0f},
        {kRolloffLogarithmic, 0, 500, 0, 1, 0.0f},
        {kRolloffLinear, 1, 11, 6, 1, 0.5f},
        {kRolloffLinear, 3, 3, 100, 1, 1.0f},
        {kRolloffLinear, 1, 11, 20, 1, 0.0f},
        {kRolloffLinear, 1, 11, 0, 1, 1.0f},
        {kRolloffCustom, 1, 10, 5, 1, 0.25f},
        {kRolloffCustom, 1, 0, 5, 1, 1.0f},
        {9, 1, 10, 5, 1, 1.0f},
    };
    // A square rather than a straight line, so the result shows that the curve was asked: 5 of 10
    // gives 0.5 squared, 0.25.
    auto curve = [](float t) { return t * t; };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(AudioManager::ComputeRolloff(c.mode, c.mn, c.mx, c.d, c.scale, curve),
                        c.expected)
            << c.mode << " " << c.d << " " << c.scale;
}

TEST(AudioScheduling, StartTicksFromTimesAndDelays) {
    constexpr std::uint64_t kLatest = std::numeric_limits<std::uint64_t>::max();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // 2^64 - 4096: the largest double below 2^64, so exact in both types.
    constexpr double kTopTicks = 18446744073709547520.0;
    // What the script's Play(ulong delay) hands over for the largest delay in samples.
    const double largestScriptDelay = -(double(kLatest) * (1.0 / 44100.0));
    // A negative time is a delay from the current clock: 0.5 s at 44100 Hz is 22050 ticks after
    // 1000, and the pause is ignored. A positive time is a place on the clock itself, moved by the
    // ticks spent paused: 88200 + 777. Negative zero starts now.
    const struct {
        double time;
        int rate;
        std::uint64_t pause, clock, expected;
    } cases[] = {
        {-0.5, 44100, 777, 1000, 1000u + 22050u},
        {2.0, 44100, 777, 1000, 88200u + 777u},
        {-0.0, 44100, 777, 1000, 1000u},
        // Not a time: start now.
        {kNaN, 44100, 777, 1000, 1000u},
        {-kNaN, 44100, 777, 1000, 1000u},
        {kInf, 44100, 777, 1000, 1000u},
        {-kInf, 44100, 777, 1000, 1000u},
        // Past the clock's range: its last tick, never a wrapped (early) one.
        {1e30, 44100, 777, 1000, kLatest},
        {-1e30, 44100, 777, 1000, kLatest},
        {largestScriptDelay, 44100, 777, 1000, kLatest},
        {-kTopTicks, 1, 777, 4000, kLatest - 95u},
        {-kTopTicks, 1, 777, 4095, kLatest},
        {-kTopTicks, 1, 777, 4096, kLatest},
        {kTopTicks, 1, 5000, 0, kLatest},
        {-1.0, 44100, 0, kLatest - 10, kLatest},
    };
    // The rows at 1 Hz test the edge. 2^64 - 4096 plus 4000 still fits, 95 below the last tick;
    // plus 4095 is the last tick itself; plus 4096 would wrap to 0 and is held at the last tick.
    for (const auto& c : cases)
        EXPECT_EQ(AudioManager::ScheduledStartTick(c.time, c.rate, c.pause, c.clock), c.expected)
            << c.time << " at " << c.rate << " Hz, clock " << c.clock;
}

TEST(AudioMemory, KitMemoryTypesMapToAudioLabels) {
    EXPECT_EQ(AudioMemoryLabelForKitType(1).identifier, kMemFMODSample);
    EXPECT_EQ(AudioMemoryLabelForKitType(2).identifier, kMemFMODSample);
    EXPECT_EQ(AudioMemoryLabelForKitType(4).identifier, kMemFMODStream);
    EXPECT_EQ(AudioMemoryLabelForKitType(8).identifier, kMemFMODExtraDSP);
    // Types are compared as whole values, not bit by bit: 3 combines the two sample types and
    // still gets the general label.
    for (unsigned type : {0u, 3u, 5u, 6u, 7u, 9u, 0x10000u})
        EXPECT_EQ(AudioMemoryLabelForKitType(type).identifier, kMemFMOD) << type;
    // The upper bits are dropped before the lookup, so 0x30004 is treated as 4.
    EXPECT_EQ(AudioMemoryLabelForKitType(0x30004).identifier, kMemFMODStream);
}

TEST_F(AudioManagerTest, TheKitsRolloffCallbackReachesTheSource) {
    AudioManager& m = MakeManager();
    TestSource source("s", m);
    source.Play(Constant(m, 1.0f), false);
    // The sound was made 2D, and the roll-off applies only once the channel is switched to 3D.
    source.channel.SetMode(kMode3D);
    m.SetListenerAttributes({0, 0, 0}, {}, {0, 0, 1}, {0, 1, 0});
    source.channel.Set3DAttributes({0, 0, 6}, {});
    m.Update();
    float gain = 0;
    source.channel.GetAudibility3D(&gain);
    EXPECT_FLOAT_EQ(gain, 0.5f); // linear 1..11 at 6
    source.rolloffMode = kRolloffCustom;
    // The mode is asked for again in each update, so the change needs no new play.
    m.Update();
    source.channel.GetAudibility3D(&gain);
    // The custom curve gets distance over maximum, 6 / 11, counted from zero and not from the
    // minimum distance.
    EXPECT_FLOAT_EQ(gain, 1.0f - 6.0f / 11.0f);
    // A channel without a source is silent.
    source.channel.SetUserData(nullptr);
    m.Update();
    source.channel.GetAudibility3D(&gain);
    EXPECT_FLOAT_EQ(gain, 0.0f);
}

TEST_F(AudioManagerTest, ADeviceListChangeSelectsTheFirstDriverAgain) {
    VirtualDriver first, second;
    second.name = "second";
    SetVirtualDrivers({first, second});
    AudioManager& m = MakeManager();
    audiokit::System* kit = m.GetFMODSystem();
    // Moves away from driver 0 first; otherwise selecting the first driver again could not be
    // seen.
    ASSERT_EQ(kit->SetDriver(1), kOK);
    int driver = -1;
    // Other callback types leave the driver alone.
    EXPECT_EQ(m.SystemCallback(kit, 3), kOK);
    kit->GetDriver(&driver);
    EXPECT_EQ(driver, 1);
    EXPECT_EQ(m.SystemCallback(kit, 0), kOK);
    kit->GetDriver(&driver);
    EXPECT_EQ(driver, 0);
}

TEST_F(AudioManagerTest, ScheduledStartsBeginOnTheirSample) {
    for (double time : {-0.01, 0.05}) {
        // The positive time is a place on the kit's clock, so the second pass must not inherit the
        // ticks of the first.
        AudioManager& m = MakeManager(); // a fresh clock
        const int rate = m.GetOutputSampleRate();
        // After 1000 frames the two kinds of time differ. At 48 kHz, -0.01 starts 480 frames from
        // now, while 0.05 means tick 2400 and so 1400 frames from now.
        Pull(m, 1000);
        std::size_t expected = time < 0 ? std::size_t(std::floor(-time * rate))
                                        : std::size_t(std::floor(time * rate)) - 1000;
        TestSource source("s", m);
        // Started paused, so nothing is heard before the schedule is set; the update lifts the
        // pause and leaves the start to the channel's delay.
        source.Play(Constant(m, 0.5f), true);
        m.ScheduleSource(source, time);
        EXPECT_EQ(m.ScheduledSourceCount(), 1);
        m.Update();
        EXPECT_EQ(m.ScheduledSourceCount(), 0);
        EXPECT_TRUE(source.scheduled);
        EXPECT_EQ(m.ActiveSourceCount(), 1);
        std::vector<float> out = Pull(m, 4000);
        EXPECT_EQ(FirstNonZero(out), expected) << time;
        // The source is a local that dies with this pass, while the manager lives until the next
        // one replaces it.
        m.RemoveAudioSource(source);
    }
}

TEST_F(AudioManagerTest, GlobalPauseHoldsSourcesAndMovesTheirScheduledStarts) {
    AudioManager& m = MakeManager();
    Sound* sound = Constant(m, 0.5f);
    TestSource playing("a", m);
    TestSource idle("b", m);
    playing.Play(sound, false);
    // Marks the source as having a scheduled start, so that the end of the pause has something to
    // move.
    playing.scheduled = true;
    m.AddAudioSource(playing, false);
    m.AddAudioSource(idle, false);
    m.SetPause(true);
    EXPECT_TRUE(m.GetPause());
    // Only the source that plays is paused itself, but the one-shots of both are held. The idle
    // source therefore stays in the active list.
    EXPECT_EQ(g_Trace,
              (std::vector<std::string>{"a paused", "a one-shots paused", "b one-shots paused"}));
    EXPECT_EQ(m.PausedSourceCount(), 1);
    EXPECT_EQ(m.ActiveSourceCount(), 1);
    g_Trace.clear();
    m.SetPause(true); // no change
    EXPECT_TRUE(g_Trace.empty());
    // The clock goes on during the pause, so these 700 frames are the length by which scheduled
    // starts must move.
    std::vector<float> out = Pull(m, 700);
    EXPECT_EQ(FirstNonZero(out), 700u) << "nothing plays while paused";
    // A one-shot started during the pause starts paused.
    Channel oneShot = m.PlayFMODSound(sound, false);
    bool paused = false;
    oneShot.GetPaused(&paused);
    EXPECT_TRUE(paused);
    oneShot.Stop();
    m.SetPause(false);
    EXPECT_EQ(m.GetAccumulatedPauseTicks(), 700u);
    EXPECT_EQ(playing.offsets, (std::vector<std::uint64_t>{700}));
    // The first source resumes and rejoins the active list at its end, behind the idle one, so the
    // idle one's one-shots come first.
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"a resumed", "b one-shots playing",
                                                 "a one-shots playing"}));
    EXPECT_EQ(m.PausedSourceCount(), 0);
    EXPECT_EQ(m.ActiveSourceCount(), 2);
}

TEST_F(AudioManagerTest, ScheduledStartsDuringAPauseFollowTheSourcesPauseSettings) {
    AudioManager& m = MakeManager();
    Sound* sound = Constant(m, 0.5f);
    m.SetPause(true);
    TestSource follows("f", m);
    TestSource ignores("i", m);
    ignores.ignoresPause = true;
    for (TestSource* s : {&follows, &ignores}) {
        s->Play(sound, true);
        // A delay of one millisecond from now. Both sources leave the schedule in the next update,
        // although the manager is paused.
        m.ScheduleSource(*s, -0.001);
    }
    m.Update();
    bool paused = false;
    follows.channel.GetPaused(&paused);
    EXPECT_TRUE(paused);
    ignores.channel.GetPaused(&paused);
    EXPECT_FALSE(paused);
    // The source that follows the pause waits in the paused list with its channel held; the other
    // goes straight to the active list.
    EXPECT_EQ(m.PausedSourceCount(), 1);
    EXPECT_EQ(m.ActiveSourceCount(), 1);
}

TEST_F(AudioManagerTest, UpdatesRunListenersSourcesThenZones) {
    AudioManager& m = MakeManager();
    TestListener first("listener 1"), second("listener 2");
    TestSource source("source", m);
    TestZone zone;
    m.AddAudioListener(first);
    m.AddAudioListener(second);
    m.AddAudioSource(source, false);
    m.AddAudioReverbZone(zone);
    EXPECT_EQ(m.GetAudioListener(), &first);
    m.Update();
    m.FixedUpdate();
    // Within a kind the order is that of registration. Listeners come before sources, and zones
    // take no part in the fixed step.
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"listener 1 update", "listener 2 update",
                                                 "source update", "zone update", "listener 1 fixed",
                                                 "listener 2 fixed", "source fixed"}));
    m.RemoveAudioListener(first);
    EXPECT_EQ(m.GetAudioListener(), &second);
    // A paused source is registered but not updated.
    g_Trace.clear();
    // Adding a registered source again with the other flag moves it between the lists instead of
    // entering it twice.
    m.AddAudioSource(source, true);
    m.RemoveAudioReverbZone(zone);
    m.Update();
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"listener 2 update"}));
}

TEST_F(AudioManagerTest, FailedCallsRecordTheKitTextAndSetUpStepsLogIt) {
    AudioManager& m = MakeManager();
    // Captured only after the manager has started, so lines from start-up are not counted.
    EngineLogCapture log;
    CreateSoundExInfo info;
    EXPECT_EQ(m.CreateFMODSound("/nonexistent/sound.wav", info, 0, false), nullptr);
    EXPECT_EQ(m.GetLastErrorCode(), kErrFileNotFound);
    EXPECT_EQ(m.GetLastError(), ErrorString(kErrFileNotFound));
    EXPECT_TRUE(log.Logs().empty()) << "services record without logging";
    EXPECT_FALSE(m.CheckFMODResult(kErrFormat, "FMOD failed to initialize ... "));
    EXPECT_EQ(log.CountExact("FMOD failed to initialize ... Unsupported file or audio format."), 1);
    EXPECT_TRUE(m.CheckFMODResult(kOK, "unused"));
    // A success does not clear the stored error: the code is still that of the last failure.
    EXPECT_EQ(m.GetLastErrorCode(), kErrFormat);
}

TEST_F(AudioManagerTest, ChangingTheSpeakerModeRestartsTheKitAndRestoresResources) {
    std::vector<std::string> steps;
    // The hooks keep a reference to the local list of steps, so they must be cleared before this
    // test returns.
    RegisterAudioKitResourceHooks("clips", {[&] { steps.push_back("release clips"); },
                                            [&] { steps.push_back("restore clips"); }});
    AudioManager& m = MakeManager();
    m.SetDefaultSpeakerMode(5);
    m.AwakeFromLoad(kDefaultAwakeFromLoad);
    // One pair of entries for two calls of AwakeFromLoad: the first start has nothing to release
    // or restore, and only the changed mode restarts the kit.
    EXPECT_EQ(steps, (std::vector<std::string>{"release clips", "restore clips"}));
    EXPECT_EQ(m.GetSpeakerMode(), 5);
    EXPECT_TRUE(m.GetFMODSystem()->IsInitialised());
    ASSERT_NE(m.GetChannelGroup_NoFX_UseVolume(), nullptr);
    // Unchanged settings apply again without a restart.
    m.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(steps.size(), 2u);
    // Ended here and not left to TearDown, where the release hook would write to a list that no
    // longer exists.
    DestroyManager();
    EXPECT_EQ(steps.size(), 3u) << "the manager's end releases the kit's resources";
    ClearAudioKitResourceHooks();
}

std::vector<std::uint8_t> Write(AudioManager& m, std::uint32_t flags) {
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(flags);
    write.GetCachedWriter().InitWrite(sink);
    m.TransferWrite(write);
    // The writer is cached, so the bytes are complete only after this call.
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

TEST_F(AudioManagerTest, SettingsSerializeByteExactAndTheReleaseWriterOmitsFour) {
    AudioManager& m = MakeManager([](AudioManager& a) {
        a.SetRolloffScale(2.0f);
        a.SetDopplerFactor(0.5f);
        a.SetDSPBufferSize(512);
    });
    std::vector<std::uint8_t> bytes = Write(m, 0);
    // Four floats, two 32-bit integers and one byte for the disable flag: 16 + 8 + 1.
    ASSERT_EQ(bytes.size(), 25u);
    float f[4];
    std::int32_t i[2];
    std::memcpy(f, bytes.data(), 16);
    std::memcpy(i, bytes.data() + 16, 8);
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_EQ(f[1], 2.0f);
    EXPECT_EQ(f[2], 347.0f);
    EXPECT_EQ(f[3], 0.5f);
    EXPECT_EQ(i[0], 2);
    EXPECT_EQ(i[1], 512);
    EXPECT_EQ(bytes[24], 0);
    for (std::uint32_t flags : {18u, 20u}) {
        std::vector<std::uint8_t> release = Write(m, flags);
        // Four fields of 4 bytes are left out, 25 - 16 = 9. Volume and roll-off scale stay in
        // front, followed by a single byte.
        ASSERT_EQ(release.size(), 9u) << flags;
        EXPECT_EQ(std::memcmp(release.data(), bytes.data(), 8), 0);
    }
    // The reader reads all seven.
    bytes[24] = 1;
    // The volume and the flag are changed in the bytes, so values that merely match the defaults
    // cannot pass for a successful read.
    float volume = 0.25f;
    std::memcpy(bytes.data(), &volume, 4);
    // This second manager is never put in the context or awakened, so it starts no kit. The
    // fixture does not know it, and the test destroys it itself.
    AudioManager* other = static_cast<AudioManager*>(
        CreateObjectFromClassID(AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    other->TransferRead(read);
    read.GetCachedReader().End();
    EXPECT_EQ(other->GetVolume(), 0.25f);
    EXPECT_EQ(other->GetRolloffScale(), 2.0f);
    EXPECT_EQ(other->GetDSPBufferSize(), 512);
    EXPECT_TRUE(other->IsAudioDisabled());
    DestroySingleObject(other);
}

TEST_F(AudioManagerTest, ThePlayersAudioInterfaceDrivesTheManager) {
    // Booting the world with the audio module fills the slot, before any manager exists.
    EXPECT_TRUE(PlayerAudioModuleSlot().IsInstalled());
    AudioManager& m = MakeManager();
    TestListener listener("listener");
    m.AddAudioListener(listener);
    PlayerAudioModule& audio = PlayerAudioModuleSlot().Get();
    audio.FixedUpdate();
    audio.Update();
    audio.SetPaused(true);
    EXPECT_TRUE(m.GetPause());
    audio.SetPaused(false);
    EXPECT_FALSE(m.GetPause());
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"listener fixed", "listener update"}));
    // The interface stays installed without a manager, so a frame update must find none and
    // return. After the world is reset the reference taken above must not be used.
    DestroyManager();
    audio.Update(); // no manager: nothing
    m_World.reset();
    EXPECT_FALSE(PlayerAudioModuleSlot().IsInstalled());
}

} // namespace
