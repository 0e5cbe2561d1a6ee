// The audio kit on its pulled output: sample buffers compared against what the channels,
// groups, delays and DSPs must make of them.
#include "audio/AudioKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace audiokit;

// Mixer rate for the whole suite and the default rate of the sounds it makes. A sound at this rate
// advances one source frame per output frame, so frame numbers in the expectations can be read
// straight off the sample arrays; 10 ms is 441 frames.
constexpr int kRate = 44100;

// Gives each test its own initialised system with no device behind it. Nothing is mixed until a
// test calls Pull, so the DSP clock moves by exactly the number of frames asked for and results
// don't depend on timing.
struct KitFixture : ::testing::Test {
    void SetUp() override {
        // The driver list is set through a free function, not through a system, so it outlives any
        // one System. Emptying it here keeps a list left by another test from deciding which
        // output this system gets.
        SetVirtualDrivers({}); // no device: the no-sound output, pulled by the test
        ASSERT_EQ(System::Create(&system), kOK);
        // Rate and block size are set before Init. The 256-frame block matters to the tests below:
        // delays of 768 and 1000 frames and pulls of 1000 are chosen to land on and between block
        // edges.
        ASSERT_EQ(system->SetSoftwareFormat(kRate), kOK);
        ASSERT_EQ(system->SetDSPBufferSize(256, 4), kOK);
        // Room for 32 channels; the channel-stealing test fills exactly this many before it plays
        // one more.
        ASSERT_EQ(system->Init(32, 0, nullptr), kOK);
    }
    void TearDown() override {
        // The system goes first, while the driver list it was created under is still in place; the
        // list is cleared after that.
        system.reset();
        ClearVirtualDrivers();
    }

    // A float sample sound from `frames` interleaved frames.
    Sound* MakeSound(const std::vector<float>& samples, int channels = 1, int rate = kRate,
                     std::uint32_t extra = 0) {
        // Raw samples carry no header, so length, channel count, rate and format all have to come
        // from this struct. Several callers pass a temporary vector that dies when the call
        // returns, so these tests rely on the kit having taken the samples in by the end of
        // CreateSound.
        CreateSoundExInfo info;
        // Length is in bytes, not frames: 300 mono floats give 1200.
        info.length = static_cast<unsigned>(samples.size() * sizeof(float));
        info.numChannels = channels;
        info.defaultFrequency = rate;
        info.format = kFormatPCMFloat;
        Sound* sound = nullptr;
        // EXPECT rather than ASSERT because gtest's fatal assertions need a function returning
        // void. After a failure the test goes on with whatever pointer CreateSound left behind.
        EXPECT_EQ(system->CreateSound(samples.data(), kOpenMemory | kOpenRaw | kMode2D | extra,
                                      &info, &sound),
                  kOK);
        return sound;
    }

    // Mixes the next frames and returns them interleaved, left at 2*i and right at 2*i+1. Each
    // call carries on where the last one stopped, so consecutive pulls form one continuous signal.
    std::vector<float> Pull(unsigned frames) {
        // Prefilled with a value no test expects, so a frame the mixer fails to write shows up as
        // -99 and can't pass for silence.
        std::vector<float> out(std::size_t(frames) * 2, -99.0f);
        EXPECT_EQ(system->PullOutput(out.data(), frames), kOK);
        return out;
    }

    std::unique_ptr<System> system;
};

// Strictly rising samples between 0 and 1, both ends excluded: 300 frames run from 1/301 to
// 300/301. No two frames are equal and none is silent, so a signal that is shifted, repeated or
// cut short can't match.
std::vector<float> Ramp(int frames) {
    std::vector<float> v(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        v[std::size_t(i)] = float(i + 1) / float(frames + 1);
    return v;
}

TEST(AudioKitErrors, TextsCoverTheTableAndAnswerUnknownOutsideIt) {
    EXPECT_STREQ(ErrorString(kOK), "No errors.");
    EXPECT_STREQ(ErrorString(kErrFormat), "Unsupported file or audio format.");
    // Every code below kResultCount must have its own text, so adding a result without a table
    // entry fails here and prints the code. Since 96 must answer the fallback text, the count
    // can't grow past 96 without a change to this test.
    for (int code = 0; code < kResultCount; ++code)
        EXPECT_STRNE(ErrorString(code), "Unknown error.") << code;
    EXPECT_STREQ(ErrorString(96), "Unknown error.");
    EXPECT_STREQ(ErrorString(-1), "Unknown error.");
}

TEST(AudioKitDrivers, VirtualDriversListCapsAndRefuseSpeakerModes) {
    VirtualDriver driver;
    // The mode a driver reports and the modes it accepts are separate: this one reports 5 but its
    // mask has only bits 1 and 2.
    driver.caps.speakerMode = 5;
    driver.caps.caps = 3;
    // One bit per speaker mode: mode 2 tests 1 << 2 = 4, which is set in the mask 6, while mode 5
    // tests 32, which is not.
    driver.acceptedSpeakerModes = (1u << 1) | (1u << 2);
    SetVirtualDrivers({driver});
    std::unique_ptr<System> system;
    ASSERT_EQ(System::Create(&system), kOK);
    int count = 0, caps = 0, mode = 0;
    ASSERT_EQ(system->GetNumDrivers(&count), kOK);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(system->GetDriverCaps(0, &caps, nullptr, &mode), kOK);
    EXPECT_EQ(caps, 3);
    EXPECT_EQ(mode, 5);
    // Driver indices start at zero, so with one driver index 1 is already out of range.
    EXPECT_EQ(system->GetDriverCaps(1, &caps, nullptr, &mode), kErrInvalidParam);
    EXPECT_EQ(system->SetSpeakerMode(5), kErrOutputFormat);
    // Also shows that the refused call just before did not block a later valid one.
    EXPECT_EQ(system->SetSpeakerMode(2), kOK);
    // The no-sound output takes any mode.
    ASSERT_EQ(system->SetOutput(kOutputNoSound), kOK);
    EXPECT_EQ(system->SetSpeakerMode(5), kOK);
    EXPECT_EQ(system->Init(8, 32, nullptr), kOK);
    EXPECT_EQ(system->GetInitFlags(), 32);
    // A second Init is refused, and from here on the speaker mode is fixed too: mode 2, accepted a
    // moment ago, now answers kErrInitialized.
    EXPECT_EQ(system->Init(8, 0, nullptr), kErrInitialized);
    EXPECT_EQ(system->SetSpeakerMode(2), kErrInitialized);
    ClearVirtualDrivers();
}

TEST(AudioKitDrivers, CallsBeforeInitAnswerUninitialised) {
    std::unique_ptr<System> system;
    ASSERT_EQ(System::Create(&system), kOK);
    ChannelGroup* group = nullptr;
    // Two stereo frames, matching the frame count passed to PullOutput.
    float out[4];
    EXPECT_EQ(system->GetMasterChannelGroup(&group), kErrUninitialized);
    EXPECT_EQ(system->PullOutput(out, 2), kErrUninitialized);
    Sound* sound = nullptr;
    EXPECT_EQ(system->CreateSound("x.wav", 0, nullptr, &sound), kErrUninitialized);
    // SetDebugLevel belongs to no system, so this answer has nothing to do with the missing Init.
    EXPECT_EQ(SetDebugLevel(3), kErrUnsupported);
}

TEST_F(KitFixture, ASampleSoundPlaysItsSamplesOnBothSidesAndTheClockAdvances) {
    std::vector<float> ramp = Ramp(300);
    Sound* sound = MakeSound(ramp);
    ASSERT_NE(sound, nullptr);
    std::uint64_t length = 0;
    sound->GetLength(&length);
    EXPECT_EQ(length, 300u);
    Channel channel;
    ASSERT_EQ(system->PlaySound(-1, sound, false, &channel), kOK);
    // Pulls 100 frames more than the sound has, so one buffer shows the signal, its end and the
    // silence after it.
    std::vector<float> out = Pull(400);
    for (int i = 0; i < 300; ++i) {
        // A mono sample reaches both sides at full level; the default centre pan takes nothing
        // off.
        ASSERT_FLOAT_EQ(out[2 * std::size_t(i)], ramp[std::size_t(i)]) << i;
        ASSERT_FLOAT_EQ(out[2 * std::size_t(i) + 1], ramp[std::size_t(i)]) << i;
    }
    for (int i = 300; i < 400; ++i)
        ASSERT_EQ(out[2 * std::size_t(i)], 0.0f) << i;
    std::uint64_t clock = 0;
    system->GetDSPClock(&clock);
    // The clock counts every frame pulled, including the 100 after the sound ended.
    EXPECT_EQ(clock, 400u);
    // The sound ended: the kit freed the channel and the handle is stale.
    bool playing = true;
    // On a stale handle the call still writes its result: playing starts out true and must come
    // back false along with the error.
    EXPECT_EQ(channel.IsPlaying(&playing), kErrInvalidHandle);
    EXPECT_FALSE(playing);
    EXPECT_EQ(channel.SetVolume(0.5f), kErrInvalidHandle);
}

TEST_F(KitFixture, ADelayedStartBeginsOnItsDSPClockTick) {
    Sound* sound = MakeSound(std::vector<float>(2000, 0.5f));
    // Moves the clock off zero, so a delay taken as relative to the start of the pull, and not as
    // an absolute clock value, would miss its tick.
    Pull(100); // clock 100
    // Three distances: 1000 falls inside a block, 768 is exactly three blocks, and 1 is the very
    // next tick. An implementation that starts only at block edges would pass the second and fail
    // the others.
    for (std::uint64_t start : {std::uint64_t(1000), std::uint64_t(256 * 3), std::uint64_t(1)}) {
        std::uint64_t clock = 0;
        system->GetDSPClock(&clock);
        Channel channel;
        // Started paused so the delay is in place before the channel can be mixed; unpausing comes
        // last.
        ASSERT_EQ(system->PlaySound(-1, sound, true, &channel), kOK);
        // SetDelay takes an absolute clock value. In the first round the clock is 100, so the
        // sound is due at 1100, which is frame 1000 of the next pull.
        ASSERT_EQ(channel.SetDelay(clock + start), kOK);
        ASSERT_EQ(channel.SetPaused(false), kOK);
        std::vector<float> out = Pull(static_cast<unsigned>(start) + 10);
        // The sound is a constant 0.5, so the first frame that isn't zero is the start itself. If
        // none is found the loop stops at the buffer's end and the comparison fails.
        std::size_t first = 0;
        while (first < out.size() / 2 && out[2 * first] == 0.0f)
            ++first;
        EXPECT_EQ(first, start);
        // Without this the 2000-frame sound would still be playing in the next round and hide its
        // silent lead-in.
        channel.Stop();
    }
}

TEST_F(KitFixture, PitchFrequencyVolumePanAndPauseShapeTheSignal) {
    std::vector<float> ramp = Ramp(200);
    Sound* sound = MakeSound(ramp);
    Channel channel;
    ASSERT_EQ(system->PlaySound(-1, sound, false, &channel), kOK);
    ASSERT_EQ(channel.SetPitch(2.0f), kOK);
    ASSERT_EQ(channel.SetVolume(0.5f), kOK);
    ASSERT_EQ(channel.SetPan(1.0f), kOK); // right only
    std::vector<float> out = Pull(100);
    // At pitch 2 output frame i reads source frame 2*i, so 100 output frames use up all 200. Frame
    // 98, for example, must be half of ramp[196], or 0.5 * 197/201. Full right pan silences the
    // left without boosting the right.
    for (int i = 0; i < 99; ++i) {
        EXPECT_FLOAT_EQ(out[2 * std::size_t(i)], 0.0f);
        EXPECT_FLOAT_EQ(out[2 * std::size_t(i) + 1], 0.5f * ramp[2 * std::size_t(i)]) << i;
    }
    std::vector<float> after = Pull(10);
    bool playing = true;
    EXPECT_EQ(channel.IsPlaying(&playing), kErrInvalidHandle) << "200 frames at pitch 2 end";

    // A paused channel does not move on.
    ASSERT_EQ(system->PlaySound(-1, sound, true, &channel), kOK);
    // Longer than the whole 200-frame sound, so a channel that moved while paused would have ended
    // and lost its handle.
    Pull(500);
    // Starts at 7 so that the expected 0 has to be written by GetPosition.
    std::uint64_t position = 7;
    ASSERT_EQ(channel.GetPosition(&position), kOK);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(channel.SetPitch(NAN), kErrInvalidParam);
    EXPECT_EQ(channel.SetVolume(INFINITY), kErrInvalidParam);
}

TEST_F(KitFixture, LoopingSoundsWrapAndStopAfterTheirLoopCount) {
    Sound* sound = MakeSound({0.25f, 0.5f, 0.75f}, 1, kRate, kLoopNormal);
    Channel channel;
    ASSERT_EQ(system->PlaySound(-1, sound, false, &channel), kOK);
    // Three full passes over three frames, ending exactly on a loop edge. Each frame i must be
    // 0.25, 0.5 or 0.75 according to i % 3.
    std::vector<float> out = Pull(9);
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(out[2 * std::size_t(i)], 0.25f * float(i % 3 + 1)) << i;
    // Changing the count on a playing channel takes effect from there. The 12 frames that follow
    // would be four more passes, more than a count of one leaves, so the channel must end and its
    // handle go stale.
    ASSERT_EQ(channel.SetLoopCount(1), kOK);
    Pull(12);
    bool playing = false;
    EXPECT_EQ(channel.IsPlaying(&playing), kErrInvalidHandle);
}

TEST_F(KitFixture, GroupTreeVolumesMultiplyAndPausedGroupsHoldTheirChannels) {
    ChannelGroup* master = nullptr;
    ChannelGroup* outer = nullptr;
    ChannelGroup* inner = nullptr;
    ASSERT_EQ(system->GetMasterChannelGroup(&master), kOK);
    ASSERT_EQ(system->CreateChannelGroup("outer", &outer), kOK);
    ASSERT_EQ(system->CreateChannelGroup("inner", &inner), kOK);
    ASSERT_EQ(master->AddGroup(outer), kOK);
    ASSERT_EQ(outer->AddGroup(inner), kOK);
    // Outer already holds inner; accepting this would make each the parent of the other, and a
    // walk up or down the tree would never finish.
    EXPECT_EQ(inner->AddGroup(outer), kErrInvalidParam) << "no loops";
    int groups = 0;
    master->GetNumGroups(&groups);
    // Counts direct children only: inner sits below outer, so master still has one.
    EXPECT_EQ(groups, 1);
    ASSERT_EQ(outer->SetVolume(0.5f), kOK);
    ASSERT_EQ(inner->SetVolume(0.5f), kOK);
    Sound* sound = MakeSound(std::vector<float>(1000, 0.8f));
    Channel channel;
    ASSERT_EQ(system->PlaySound(-1, sound, false, &channel), kOK);
    ASSERT_EQ(channel.SetChannelGroup(inner), kOK);
    std::vector<float> out = Pull(10);
    // The channel's 0.8 passes through both groups: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    // Pausing outer must reach the channel two levels down, through inner, which isn't paused
    // itself.
    ASSERT_EQ(outer->SetPaused(true), kOK);
    out = Pull(10);
    EXPECT_EQ(out[0], 0.0f);
    std::uint64_t position = 0;
    channel.GetPosition(&position);
    // Still 10, the frames heard before the pause. The second pull moved the DSP clock but not the
    // channel.
    EXPECT_EQ(position, 10u);
    ASSERT_EQ(outer->SetPaused(false), kOK);
    // Releasing a group doesn't stop its channels. This one goes to master and not to outer, so
    // outer's 0.5 no longer applies either and the full 0.8 comes back.
    ASSERT_EQ(inner->Release(), kOK);
    out = Pull(1);
    EXPECT_FLOAT_EQ(out[0], 0.8f) << "the channel moved to the master group";
}

TEST_F(KitFixture, StereoSoundsKeepTheirSidesAndResampleLinearly) {
    // Rate half the mixer's: every frame is heard twice with a midpoint between.
    Sound* sound = MakeSound({0.0f, 1.0f, 1.0f, 0.0f, 0.5f, 0.5f}, 2, kRate / 2);
    Channel channel;
    ASSERT_EQ(system->PlaySound(-1, sound, false, &channel), kOK);
    std::vector<float> out = Pull(4);
    // The step is half a source frame, so output frames sit at positions 0, 0.5, 1 and 1.5. The
    // source frames are (0,1), (1,0) and (0.5,0.5); position 1.5 gives (0.75, 0.25). Mixing up the
    // sides would swap the values within a pair.
    const float expected[8] = {0.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.0f, 0.75f, 0.25f};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(out[std::size_t(i)], expected[i]) << i;
}

// Linear interpolation frame by frame, as the mixer must give it across block edges, loop
// ends and the sound's last frame, for one- and two-channel sounds at rates off the mixer's.
TEST_F(KitFixture, ResampledSoundsMatchFrameByFrameInterpolationAcrossBlocksAndLoops) {
    struct Case {
        int channels;
        int rate;
        bool loop;
    };
    // Steps of 0.75, 1.5, 1 and 1/3 source frames per output frame. The cases without a loop all
    // end inside the pull, after 402, 201 and 903 output frames, so the silence behind the end is
    // compared as well.
    const Case cases[] = {{1, kRate * 3 / 4, false}, {1, kRate * 3 / 4, true},
                          {2, kRate * 3 / 2, false}, {2, kRate * 3 / 2, true},
                          {1, kRate, true},          {2, kRate / 3, false}};
    // An odd length makes the wrap land between frames: at step 1.5 the position after 201 output
    // frames is 301.5, which must continue at 0.5 and not at 0.
    constexpr int kFrames = 301;
    constexpr unsigned kPulled = 1000; // four mixer blocks of 256, the last one short
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.channels << " channels at " << c.rate << (c.loop ? ", looping" : ""));
        std::vector<float> samples(std::size_t(kFrames) * unsigned(c.channels));
        for (std::size_t k = 0; k < samples.size(); ++k)
            samples[k] = std::sin(float(k) * 0.37f) * 0.5f;
        Sound* sound =
            MakeSound(samples, c.channels, c.rate, c.loop ? std::uint32_t(kLoopNormal) : 0u);
        Channel channel;
        ASSERT_EQ(system->PlaySound(-1, sound, false, &channel), kOK);
        const std::vector<float> out = Pull(kPulled);
        const double step = double(c.rate) / double(kRate);
        // Kept in double and advanced step by step; the fraction is narrowed to float only for the
        // blend, which keeps the reference within the 1e-6 tolerance over 1000 frames.
        double position = 0;
        bool ended = false;
        for (unsigned f = 0; f < kPulled; ++f) {
            float left = 0, right = 0;
            // The wrap or end is decided before the frame is read, so position is always below
            // kFrames when it serves as an index. The fmod keeps the fraction, and the first frame
            // after a wrap is interpolated too.
            if (!ended && position >= kFrames) {
                if (c.loop)
                    position = std::fmod(position, double(kFrames));
                else
                    ended = true;
            }
            if (!ended) {
                const auto i = std::size_t(position);
                const float frac = float(position - double(i));
                // The neighbour of the last frame depends on the loop: looping blends frame 300
                // towards frame 0, otherwise it blends with itself and so holds its value until
                // the end.
                const std::size_t j = i + 1 < kFrames ? i + 1 : (c.loop ? 0 : i);
                const float* a = &samples[i * unsigned(c.channels)];
                const float* b = &samples[j * unsigned(c.channels)];
                left = a[0] + (b[0] - a[0]) * frac;
                // A mono sound feeds the same value to both sides.
                right = c.channels > 1 ? a[1] + (b[1] - a[1]) * frac : left;
                position += step;
            }
            ASSERT_NEAR(out[2 * f], left, 1e-6f) << "frame " << f;
            ASSERT_NEAR(out[2 * f + 1], right, 1e-6f) << "frame " << f;
        }
        // Looping cases never end by themselves, so the channel is stopped here or it would be
        // heard in the next case. The sound is released only after its channel is done.
        channel.Stop();
        sound->Release();
    }
}

TEST_F(KitFixture, CustomDSPsProcessAfterACopyOfTheirInput) {
    // 600 frames are enough for all three cases, because each starts a fresh channel at frame 0
    // and pulls only 12.
    Sound* sound = MakeSound(std::vector<float>(600, 0.25f));
    struct Case {
        const char* name;
        DSPReadCallback callback;
        float expected;
    } cases[] = {
        {"doubles",
         [](const float* in, float* out, unsigned frames, int channels, void*) {
             // The callback gets interleaved samples, so the count to process is frames times
             // channels.
             for (unsigned i = 0; i < frames * unsigned(channels); ++i)
                 out[i] = in[i] * 2.0f;
             return kOK;
         },
         0.5f},
        {"writes nothing", [](const float*, float*, unsigned, int, void*) { return kOK; }, 0.25f},
        {"throws",
         [](const float*, float* out, unsigned, int, void*) -> Result {
             // Writes one sample before throwing. Since all 16 output samples must still be 0.25,
             // a callback that throws has to have its partial output replaced by the input, and
             // the exception must not leave PullOutput.
             out[0] = 9.0f;
             throw std::runtime_error("script failed");
         },
         0.25f},
    };
    for (const Case& c : cases) {
        DSP* dsp = nullptr;
        ASSERT_EQ(system->CreateCustomDSP(c.name, c.callback, nullptr, &dsp), kOK);
        Channel channel;
        ASSERT_EQ(system->PlaySound(-1, sound, false, &channel), kOK);
        ASSERT_EQ(channel.AddDSP(dsp), kOK);
        std::vector<float> out = Pull(8);
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(out[std::size_t(i)], c.expected) << c.name << " " << i;
        // Bypass takes effect on the channel already playing, and the input passes through
        // unchanged. Only the doubling case really tells the two states apart.
        ASSERT_EQ(dsp->SetBypass(true), kOK);
        out = Pull(4);
        EXPECT_FLOAT_EQ(out[0], 0.25f) << c.name << " bypassed";
        channel.Stop();
        ASSERT_EQ(dsp->Release(), kOK);
    }
}

TEST_F(KitFixture, ADSPPlaysOnAChannelOfItsOwnFromSilence) {
    DSP* maker = nullptr;
    ASSERT_EQ(system->CreateCustomDSP(
                  "maker",
                  [](const float* in, float* out, unsigned frames, int channels, void*) {
                      // Adds to the input and doesn't overwrite it, so anything other than silence
                      // coming in would show in the result.
                      for (unsigned i = 0; i < frames * unsigned(channels); ++i)
                          out[i] = in[i] + 0.25f; // the input is silence
                      return kOK;
                  },
                  nullptr, &maker),
              kOK);
    ChannelGroup* master = nullptr;
    system->GetMasterChannelGroup(&master);
    // Put on the master chain first on purpose: if PlayDSP left it there, the paused pull below
    // would give 0.25 and not 0.
    ASSERT_EQ(master->AddDSP(maker), kOK);
    Channel channel;
    ASSERT_EQ(system->PlayDSP(-1, maker, true, &channel), kOK);
    EXPECT_EQ(Pull(4)[0], 0.0f) << "paused; and no longer on the master group's chain";
    ASSERT_EQ(channel.SetVolume(0.5f), kOK);
    ASSERT_EQ(channel.SetPaused(false), kOK);
    std::vector<float> out = Pull(600);
    // 0.25 from the DSP times the channel volume 0.5, on both sides and across more than two mixer
    // blocks.
    for (float v : out)
        ASSERT_FLOAT_EQ(v, 0.125f);
    bool playing = false;
    EXPECT_EQ(channel.IsPlaying(&playing), kOK);
    EXPECT_TRUE(playing) << "it plays until stopped";
    // A non-null marker that is never dereferenced; it proves GetCurrentSound writes null for a
    // channel that plays a DSP.
    Sound* sound = reinterpret_cast<Sound*>(1);
    EXPECT_EQ(channel.GetCurrentSound(&sound), kOK);
    EXPECT_EQ(sound, nullptr);
    float hz = 0;
    EXPECT_EQ(channel.GetFrequency(&hz), kOK);
    // With no sound to take a rate from, the channel reports the mixer's own. It has no position
    // to seek in either, so SetPosition is refused.
    EXPECT_EQ(hz, float(kRate));
    EXPECT_EQ(channel.SetPosition(10), kErrInvalidParam);

    // A delayed start begins on its tick.
    channel.Stop();
    std::uint64_t clock = 0;
    system->GetDSPClock(&clock);
    ASSERT_EQ(system->PlayDSP(-1, maker, false, &channel), kOK);
    // The channel starts unpaused here, but nothing is pulled between PlayDSP and SetDelay, so no
    // frame can slip out early.
    ASSERT_EQ(channel.SetDelay(clock + 100), kOK);
    out = Pull(300);
    // Frame 99 is the last silent one and frame 100 the first heard. The level is 0.25 again
    // because the new channel doesn't inherit the old one's volume.
    EXPECT_EQ(out[2 * 99], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.25f);
    EXPECT_EQ(system->PlayDSP(-1, nullptr, false, &channel), kErrInvalidParam);
    // The failed call must also empty the handle passed in, which until now pointed at the channel
    // playing the DSP.
    EXPECT_FALSE(bool(channel));
    maker->Release();
}

TEST_F(KitFixture, GroupDSPChainsRunInOrder) {
    ChannelGroup* master = nullptr;
    system->GetMasterChannelGroup(&master);
    DSP* add = nullptr;
    DSP* twice = nullptr;
    system->CreateCustomDSP(
        "add",
        [](const float* in, float* out, unsigned frames, int ch, void*) {
            for (unsigned i = 0; i < frames * unsigned(ch); ++i)
                out[i] = in[i] + 0.1f;
            return kOK;
        },
        nullptr, &add);
    system->CreateCustomDSP(
        "twice",
        [](const float* in, float* out, unsigned frames, int ch, void*) {
            for (unsigned i = 0; i < frames * unsigned(ch); ++i)
                out[i] = in[i] * 2.0f;
            return kOK;
        },
        nullptr, &twice);
    master->AddDSP(add);
    master->AddDSP(twice);
    // No sound plays, so the chain works on silence and the result shows the order: (0 + 0.1) * 2
    // = 0.2, while the reverse would give 0.1.
    std::vector<float> out = Pull(3);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    // Releasing a DSP that is still attached takes it out of the chain, and the rest keeps
    // running: 0 + 0.1 = 0.1.
    twice->Release();
    out = Pull(3);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
}

// Steady-state gain of a sine through a DSP.
float SineGain(System& system, DSP* dsp, float hz) {
    std::vector<float> in(4096 * 2), out(4096 * 2);
    float peak = 0.0f;
    for (int block = 0; block < 12; ++block) {
        for (int i = 0; i < 4096; ++i) {
            // The phase runs on from block to block through block * 4096 + i. Restarting it each
            // time would put a jump into the signal and excite the filter again.
            float v =
                std::sin(2.0f * std::numbers::pi_v<float> * hz * float(block * 4096 + i) / kRate);
            in[2 * std::size_t(i)] = in[2 * std::size_t(i) + 1] = v;
        }
        dsp->ProcessBlock(in.data(), out.data(), 4096, 2);
        // The first eight blocks, 32768 frames, only let the filter settle, which also clears what
        // an earlier call left in the same DSP. The peak comes from the last four blocks, about 37
        // periods at 100 Hz.
        if (block >= 8)
            for (float v : out)
                peak = std::max(peak, std::abs(v));
    }
    (void)system;
    return peak;
}

TEST_F(KitFixture, BiquadsFollowTheirResponseAtTheCutoffAndFarFromIt) {
    DSP* low = nullptr;
    DSP* high = nullptr;
    ASSERT_EQ(system->CreateDSPByType(kDSPLowPass, &low), kOK);
    ASSERT_EQ(system->CreateDSPByType(kDSPHighPass, &high), kOK);
    ASSERT_EQ(low->SetParameter(kPassCutoff, 1000.0f), kOK);
    ASSERT_EQ(high->SetParameter(kPassCutoff, 1000.0f), kOK);
    // At the cutoff a biquad of this kind has gain Q (here 1).
    EXPECT_NEAR(SineGain(*system, low, 1000.0f), 1.0f, 0.02f);
    EXPECT_NEAR(SineGain(*system, high, 1000.0f), 1.0f, 0.02f);
    // A tenth of the cutoff passes the low-pass untouched. The same distance on the blocked side,
    // 10000 Hz for the low-pass and 100 Hz for the high-pass, must leave less than 2 percent.
    EXPECT_NEAR(SineGain(*system, low, 100.0f), 1.0f, 0.02f);
    EXPECT_LT(SineGain(*system, low, 10000.0f), 0.02f);
    EXPECT_LT(SineGain(*system, high, 100.0f), 0.02f);
    // An index outside the type's parameters is an error, but a finite value outside the range, as
    // below, is clamped: 1e9 reads back as 22000.
    EXPECT_EQ(low->SetParameter(7, 1.0f), kErrInvalidParam);
    float value = 0;
    low->SetParameter(kPassCutoff, 1e9f);
    low->GetParameter(kPassCutoff, &value);
    EXPECT_EQ(value, 22000.0f);
}

TEST_F(KitFixture, EchoRepeatsAnImpulseAfterItsDelayWithItsDecay) {
    DSP* echo = nullptr;
    ASSERT_EQ(system->CreateDSPByType(kDSPEcho, &echo), kOK);
    echo->SetParameter(kEchoDelayMs, 10.0f); // 441 frames
    echo->SetParameter(kEchoDecay, 0.5f);
    echo->SetParameter(kEchoDryMix, 1.0f);
    echo->SetParameter(kEchoWetMix, 1.0f);
    std::vector<float> in(2000 * 2, 0.0f), out(2000 * 2);
    // A single impulse on both sides in frame 0; any later sample that isn't zero must come from
    // the delay line.
    in[0] = in[1] = 1.0f;
    echo->ProcessBlock(in.data(), out.data(), 2000, 2);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    // The first repeat is undamped, and decay applies from the second on: 1, 0.5, 0.25 at
    // multiples of 441 frames. Frame 100 lies between repeats and must be silent.
    EXPECT_NEAR(out[2 * 441], 1.0f, 1e-6f);
    EXPECT_NEAR(out[2 * 882], 0.5f, 1e-6f);
    EXPECT_NEAR(out[2 * 1323], 0.25f, 1e-6f);
    EXPECT_NEAR(out[2 * 100], 0.0f, 1e-6f);
}

TEST_F(KitFixture, DistortionChorusAndReverbStayBoundedAndChangeTheSignal) {
    for (DSPType type : {kDSPDistortion, kDSPChorus, kDSPReverb}) {
        DSP* dsp = nullptr;
        ASSERT_EQ(system->CreateDSPByType(type, &dsp), kOK);
        // Only the reverb gets settings of its own; distortion and chorus run on their defaults.
        if (type == kDSPReverb) {
            dsp->SetParameter(kReverbRoom, 0.0f);
            dsp->SetParameter(kReverbLevel, 0.0f);
            dsp->SetParameter(kReverbDecayTime, 2.0f);
        }
        std::vector<float> in(8192 * 2), out(8192 * 2);
        for (std::size_t i = 0; i < in.size(); ++i)
            in[i] = std::sin(float(i) * 0.01f) * 0.8f;
        dsp->ProcessBlock(in.data(), out.data(), 8192, 2);
        double difference = 0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out[i]));
            // The bound is generous, five times the input's 0.8 peak: it is there to catch
            // feedback that runs away, not to check a level.
            ASSERT_LT(std::abs(out[i]), 4.0f);
            // Summed over all 16384 samples, so a DSP that merely copies its input stays at zero
            // and fails the threshold of 1.
            difference += std::abs(out[i] - in[i]);
        }
        EXPECT_GT(difference, 1.0) << type;
    }
    DSP* shaper = nullptr;
    system->CreateDSPByType(kDSPDistortion, &shaper);
    // At level 0 the distortion must be the identity, for positive and negative samples alike.
    shaper->SetParameter(kDistortionLevel, 0.0f);
    float in[2] = {0.3f, -0.6f}, out[2];
    shaper->ProcessBlock(in, out, 1, 2);
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    EXPECT_FLOAT_EQ(out[1], -0.6f);
}

TEST_F(KitFixture, UpdateAttenuatesAndPans3DChannelsThroughTheRolloffCallback) {
    std::vector<float> distances;
    // The callback captures distances by reference. It is replaced by an empty one before the test
    // ends, so the system, which lives until TearDown, doesn't keep a reference to a dead vector.
    ASSERT_EQ(system->Set3DRolloffCallback([&](Channel, float distance) {
        distances.push_back(distance);
        return 1.0f / distance;
    }),
              kOK);
    Sound* sound =
        MakeSound(std::vector<float>(1000, 0.5f), 1, kRate, kLoopNormal | kCustomRolloff3D);
    Channel channel;
    ASSERT_EQ(system->PlaySound(-1, sound, false, &channel), kOK);
    // MakeSound opens everything as 2D, so the channel has to be switched to 3D before position
    // and roll-off count.
    ASSERT_EQ(channel.SetMode(kMode3D), kOK);
    // Looking along +z with +y up puts +x on the listener's right.
    Vector forward{0, 0, 1}, up{0, 1, 0}, origin{};
    ASSERT_EQ(system->Set3DListenerAttributes(0, &origin, &origin, &forward, &up), kOK);
    ASSERT_EQ(channel.Set3DAttributes({4, 0, 0}, {}), kOK); // 4 m to the right
    // Distance and gain are worked out in Update, not in the setters. One 3D channel means exactly
    // one call of the callback.
    ASSERT_EQ(system->Update(), kOK);
    ASSERT_EQ(distances.size(), 1u);
    EXPECT_FLOAT_EQ(distances[0], 4.0f);
    float gain = 0;
    channel.GetAudibility3D(&gain);
    EXPECT_FLOAT_EQ(gain, 0.25f);
    std::vector<float> out = Pull(4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    // 0.5 from the sound times the gain of 1/4 gives 0.125, all of it on the right.
    EXPECT_FLOAT_EQ(out[1], 0.125f);
    // Half 3D: the pan moves halfway to the centre.
    channel.Set3DPanLevel(0.5f);
    out = Pull(4);
    // The right side stays at full level and the left rises to half of it: 0.125 * 0.5 = 0.0625.
    // No Update is needed in between, and the distance gain is unchanged.
    EXPECT_FLOAT_EQ(out[0], 0.0625f);
    EXPECT_FLOAT_EQ(out[1], 0.125f);
    // Without a callback the kit's own inverse roll-off applies; out of range the gain is 0..1.
    system->Set3DRolloffCallback({});
    channel.Set3DMinMaxDistance(2.0f, 100.0f);
    system->Update();
    channel.GetAudibility3D(&gain);
    // Inverse roll-off is minimum distance over distance: 2 / 4 = 0.5.
    EXPECT_FLOAT_EQ(gain, 0.5f);
}

// Every setter refuses values that are not finite and keeps its setting: a 3D channel through
// a reverb still mixes finite samples of the same size.
TEST_F(KitFixture, SettersRefuseValuesThatAreNotFiniteAndTheMixStaysFinite) {
    Sound* sound = MakeSound(std::vector<float>(4000, 0.5f), 1, kRate, kLoopNormal);
    Channel channel;
    ASSERT_EQ(system->PlaySound(-1, sound, false, &channel), kOK);
    ASSERT_EQ(channel.SetMode(kMode3D), kOK);
    Vector forward{0, 0, 1}, up{0, 1, 0}, origin{};
    ASSERT_EQ(system->Set3DListenerAttributes(0, &origin, &origin, &forward, &up), kOK);
    ASSERT_EQ(channel.Set3DAttributes({2, 0, 0}, {}), kOK);
    Reverb3D* reverb = nullptr;
    ASSERT_EQ(system->CreateReverb(&reverb), kOK);
    // The channel, two units from the centre, is well inside the reverb's outer distance of 10, so
    // the pulls below mix through it.
    ASSERT_EQ(reverb->Set3DAttributes(origin, 1.0f, 10.0f), kOK);
    ReverbProperties audible;
    audible.room = 0;
    ASSERT_EQ(reverb->SetProperties(audible), kOK);
    ASSERT_EQ(system->Update(), kOK);
    // The loop runs on one channel and one reverb throughout, so a bad value that got stored would
    // also spoil the later rounds.
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        const Vector badVector{bad, 0, bad};
        EXPECT_EQ(channel.SetVolume(bad), kErrInvalidParam) << bad;
        EXPECT_EQ(channel.SetPan(bad), kErrInvalidParam) << bad;
        EXPECT_EQ(channel.SetPitch(bad), kErrInvalidParam) << bad;
        EXPECT_EQ(channel.SetFrequency(bad), kErrInvalidParam) << bad;
        // Position and velocity are each tested with the other one valid, so neither check can
        // hide behind the other. The pairs below for distances, cone and listener follow the same
        // pattern.
        EXPECT_EQ(channel.Set3DAttributes(badVector, {}), kErrInvalidParam) << bad;
        EXPECT_EQ(channel.Set3DAttributes({2, 0, 0}, badVector), kErrInvalidParam) << bad;
        EXPECT_EQ(channel.Set3DMinMaxDistance(bad, 10.0f), kErrInvalidParam) << bad;
        EXPECT_EQ(channel.Set3DMinMaxDistance(1.0f, bad), kErrInvalidParam) << bad;
        EXPECT_EQ(channel.Set3DPanLevel(bad), kErrInvalidParam) << bad;
        EXPECT_EQ(channel.Set3DSpread(bad), kErrInvalidParam) << bad;
        EXPECT_EQ(channel.Set3DDopplerLevel(bad), kErrInvalidParam) << bad;
        EXPECT_EQ(channel.SetReverbWet(bad), kErrInvalidParam) << bad;
        EXPECT_EQ(channel.Set3DConeSettings(bad, 360.0f, 1.0f), kErrInvalidParam) << bad;
        EXPECT_EQ(channel.Set3DConeSettings(360.0f, 360.0f, bad), kErrInvalidParam) << bad;
        EXPECT_EQ(channel.Set3DConeOrientation(badVector), kErrInvalidParam) << bad;
        EXPECT_EQ(system->Set3DListenerAttributes(0, &badVector, nullptr, nullptr, nullptr),
                  kErrInvalidParam)
            << bad;
        EXPECT_EQ(system->Set3DListenerAttributes(0, nullptr, nullptr, &badVector, nullptr),
                  kErrInvalidParam)
            << bad;
        EXPECT_EQ(system->Set3DSettings(bad, 1.0f, 1.0f), kErrInvalidParam) << bad;
        EXPECT_EQ(system->Set3DSettings(1.0f, bad, 1.0f), kErrInvalidParam) << bad;
        EXPECT_EQ(system->Set3DSettings(1.0f, 1.0f, bad), kErrInvalidParam) << bad;
        EXPECT_EQ(reverb->Set3DAttributes(badVector, 1.0f, 10.0f), kErrInvalidParam) << bad;
        EXPECT_EQ(reverb->Set3DAttributes(origin, 1.0f, bad), kErrInvalidParam) << bad;
        // Unlike the setters above, SetProperties accepts the struct as a whole and skips just the
        // fields that aren't finite, hence kOK. Starting from a copy of audible keeps all the
        // other fields at valid values.
        ReverbProperties properties = audible;
        properties.decayTime = bad;
        properties.diffusion = bad;
        EXPECT_EQ(reverb->SetProperties(properties), kOK) << bad; // those two stay
        // Update recomputes the 3D gains from the stored settings, so a value that slipped past a
        // setter would reach the samples pulled next.
        ASSERT_EQ(system->Update(), kOK);
        const std::vector<float> out = Pull(64);
        float loudest = 0.0f;
        for (float v : out) {
            ASSERT_TRUE(std::isfinite(v)) << bad;
            loudest = std::max(loudest, std::fabs(v));
        }
        // Finite alone isn't enough: silence would pass that check, so the sound must still be
        // heard.
        EXPECT_GT(loudest, 0.0f) << bad;
    }
    reverb->Release();
}

TEST_F(KitFixture, AllChannelsBusyStealsTheQuietestAndStaleHandlesAnswerInvalid) {
    Sound* sound = MakeSound(std::vector<float>(100000, 0.1f));
    std::vector<Channel> channels;
    // Takes every channel the fixture's Init allowed. Nothing is pulled in this test, so none can
    // end by itself and free a place.
    for (int i = 0; i < 32; ++i) {
        Channel c;
        ASSERT_EQ(system->PlaySound(-1, sound, false, &c), kOK);
        // Channel 7 is the only quiet one, which makes the choice of victim unambiguous.
        c.SetVolume(i == 7 ? 0.01f : 1.0f);
        channels.push_back(c);
    }
    Channel extra;
    ASSERT_EQ(system->PlaySound(-1, sound, false, &extra), kOK);
    float volume = 0;
    // The stolen channel now plays the extra sound, but the old handle must not reach it; its
    // neighbour 8 is untouched.
    EXPECT_EQ(channels[7].GetVolume(&volume), kErrInvalidHandle);
    EXPECT_EQ(channels[8].GetVolume(&volume), kOK);
    int playing = 0;
    system->GetChannelsPlaying(&playing);
    // Still 32: one was replaced, none was added.
    EXPECT_EQ(playing, 32);
    // Releasing a sound stops every channel playing it, and their handles go stale, including the
    // newest one.
    ASSERT_EQ(sound->Release(), kOK);
    system->GetChannelsPlaying(&playing);
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(extra.Stop(), kErrInvalidHandle);
}

// A little WAV file in memory: 16-bit mono.
std::vector<std::uint8_t> WavBytes(const std::vector<std::int16_t>& samples, int rate) {
    std::vector<std::uint8_t> b;
    // Both helpers write the low byte first, as RIFF requires, whatever the host's byte order:
    // 22050 (0x5622) becomes 22 56 00 00.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](unsigned v) {
        b.push_back(std::uint8_t(v));
        b.push_back(std::uint8_t(v >> 8));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36, plus two bytes per sample. 100 samples give 236.
    put32(36 + std::uint32_t(samples.size() * 2));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    // Format fields in their fixed order: PCM, one channel, sample rate, bytes per second, bytes
    // per frame, bits per sample. For 16-bit mono a frame is 2 bytes, hence rate * 2.
    put16(1);
    put16(1);
    put32(std::uint32_t(rate));
    put32(std::uint32_t(rate * 2));
    put16(2);
    put16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(std::uint32_t(samples.size() * 2));
    for (std::int16_t v : samples)
        put16(std::uint16_t(v));
    return b;
}

TEST_F(KitFixture, AStreamPlaysTheSameSamplesAsASampleSound) {
    std::vector<std::int16_t> pcm(10000);
    // A sawtooth from -10000 up to 9999. The subtraction runs in unsigned arithmetic and may wrap,
    // but narrowing to 16 bits gives the intended negative number: i = 5 yields 185 - 10000 =
    // -9815.
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = std::int16_t((i * 37) % 20000 - 10000);
    std::vector<std::uint8_t> file = WavBytes(pcm, kRate);
    CreateSoundExInfo info;
    // For a file in memory, length is the size of the whole file, header included; the audio
    // format is read from the header.
    info.length = static_cast<unsigned>(file.size());
    Sound* sample = nullptr;
    Sound* stream = nullptr;
    ASSERT_EQ(system->CreateSound(file.data(), kOpenMemory, &info, &sample), kOK);
    ASSERT_EQ(system->CreateStream(file.data(), kOpenMemory, &info, &stream), kOK);
    int type = 0, channels = 0, bits = 0;
    sample->GetFormat(&type, nullptr, &channels, &bits);
    EXPECT_EQ(type, kTypeWAV);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(bits, 16);
    EXPECT_FALSE(sample->IsStream());
    EXPECT_TRUE(stream->IsStream());
    std::vector<std::vector<float>> outs;
    for (Sound* sound : {sample, stream}) {
        Channel channel;
        ASSERT_EQ(system->PlaySound(-1, sound, false, &channel), kOK);
        // 12000 frames outlast the 10000-frame sound, so the first channel has ended before the
        // second starts and the two never mix.
        outs.push_back(Pull(12000));
    }
    for (std::size_t i = 0; i < outs[0].size(); ++i)
        ASSERT_EQ(outs[0][i], outs[1][i]) << i;
    // Ties the result to the source data, since two equally wrong outputs would also match each
    // other. 16-bit samples are scaled by 1/32768, so -9815 becomes about -0.2995.
    EXPECT_FLOAT_EQ(outs[0][2 * 5], float(pcm[5]) / 32768.0f);
    EXPECT_EQ(outs[1][2 * 11000], 0.0f) << "the stream ended";
}

TEST_F(KitFixture, AUserStreamWaitsWhileItsDataIsNotReady) {
    int ready = 0; // frames the producer may hand out
    int served = 0;
    CreateSoundExInfo info;
    info.numChannels = 1;
    info.defaultFrequency = kRate;
    info.format = kFormatPCM16;
    info.pcmReadCallback = [&](Sound*, void* data, unsigned bytes) {
        unsigned frames = bytes / 2;
        // All or nothing: a request is refused whole if it would pass the limit, and served stays
        // as it was, so the same frames can be asked for again.
        if (served + int(frames) > ready)
            return kErrNotReady;
        auto* out = static_cast<std::int16_t*>(data);
        for (unsigned i = 0; i < frames; ++i)
            out[i] = 16384;
        served += int(frames);
        return kOK;
    };
    Sound* sound = nullptr;
    ASSERT_EQ(system->CreateSound(nullptr, kOpenUser | kCreateStream | kLoopNormal, &info, &sound),
              kOK);
    Channel channel;
    ASSERT_EQ(system->PlaySound(-1, sound, false, &channel), kOK);
    std::vector<float> out = Pull(256);
    // With ready at 0 the callback can't deliver a frame, and the gap must come out as silence,
    // not as an error from PullOutput.
    EXPECT_EQ(out[0], 0.0f);
    bool playing = false;
    EXPECT_EQ(channel.IsPlaying(&playing), kOK);
    EXPECT_TRUE(playing) << "a starving stream keeps its channel";
    // Far more than the test can use, so the producer never runs dry again.
    ready = 1 << 20;
    out = Pull(256);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    // The last sample of the pull: once data is there, the whole block must be filled.
    EXPECT_FLOAT_EQ(out[511], 0.5f);
}

TEST_F(KitFixture, SoundsFromFilesAndUnicodeNamesAndMissingFiles) {
    std::vector<std::int16_t> pcm(100, 8192);
    std::vector<std::uint8_t> file = WavBytes(pcm, 22050);
    // The name holds two accented letters as UTF-8 bytes C3 A9, so opening the file shows that
    // narrow names are taken as UTF-8.
    std::string path = ::testing::TempDir() + "audiokit-\xC3\xA9t\xC3\xA9.wav";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    Sound* sound = nullptr;
    ASSERT_EQ(system->CreateSound(path.c_str(), 0, nullptr, &sound), kOK);
    std::uint64_t length = 0;
    sound->GetLength(&length);
    // Length counts the sound's own frames: 100 at 22050 Hz, not the 200 the mixer would make of
    // them.
    EXPECT_EQ(length, 100u);
    // The same name as UTF-16 with the Unicode bit.
    std::u16string wide;
    for (std::size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (c == 0xC3) {
            // Joins the two-byte sequence into one UTF-16 unit: A9 & 3F is 29, and C0 | 29 gives
            // E9. The ++i skips the second byte, which would otherwise be added as a character of
            // its own.
            wide += char16_t(0xC0 | (static_cast<unsigned char>(path[++i]) & 0x3F));
        } else {
            wide += char16_t(c);
        }
    }
    Sound* again = nullptr;
    ASSERT_EQ(system->CreateSound(wide.c_str(), kUnicode, nullptr, &again), kOK);
    std::remove(path.c_str());
    EXPECT_EQ(system->CreateSound(path.c_str(), 0, nullptr, &sound), kErrFileNotFound);
    // A failed call must clear the output pointer; it still held the sound from the first load.
    EXPECT_EQ(sound, nullptr);
}

// The ALSA output is not here; a mixer thread pulling stands in for it while the main thread
// releases a custom DSP whose callback is running.
TEST_F(KitFixture, ReleasingACustomDSPWaitsForItsRunningCallback) {
    Sound* sound = MakeSound(std::vector<float>(1000, 0.5f), 1, kRate, kLoopNormal);
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    // Stands for an object the callback uses but the DSP knows nothing about. The kit can't keep
    // it alive, so its owner depends on Release to know when it may be destroyed.
    struct Guarded {
        std::atomic<bool> alive{true};
    };
    for (int round = 0; round < 20; ++round) {
        auto target = std::make_unique<Guarded>();
        Guarded* raw = target.get();
        DSP* dsp = nullptr;
        ASSERT_EQ(system->CreateCustomDSP(
                      "script",
                      [raw, &calls](const float*, float* out, unsigned, int, void*) {
                          // Touches the object the main thread destroys.
                          out[0] = raw->alive ? 1.0f : -1.0f;
                          ++calls;
                          return kOK;
                      },
                      nullptr, &dsp),
                  kOK);
        Channel channel;
        ASSERT_EQ(system->PlaySound(-1, sound, false, &channel), kOK);
        ASSERT_EQ(channel.AddDSP(dsp), kOK);
        std::thread mixer([&] {
            // 256 stereo frames, one mixer block per pull.
            std::vector<float> out(512);
            while (!stop)
                system->PullOutput(out.data(), 256);
        });
        while (calls.load() < round + 1)
            std::this_thread::yield();
        // Release is called while the other thread keeps pulling. When it returns, no callback of
        // this DSP may be running or start later; the channel itself plays on without it.
        ASSERT_EQ(dsp->Release(), kOK);
        target.reset(); // no callback may run on it any more
        stop = true;
        // The join must come before stop is set back to false, or the mixer could miss the signal
        // and loop forever. The channel is stopped after it, so the next round begins with no
        // sound playing.
        mixer.join();
        stop = false;
        channel.Stop();
    }
}

} // namespace
