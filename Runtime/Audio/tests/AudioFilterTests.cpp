// Built-in filter components on sources and on the listener, over the kit's pulled output:
// the low- and high-pass gains against the response scipy.signal gives for the same biquad,
// clamps and defaults, bypass, and the low-pass distance curve.
#include "Audio/AudioClip.h"
#include "Audio/AudioFilters.h"
#include "Audio/AudioListener.h"
#include "Audio/AudioManager.h"
#include "Audio/AudioModule.h"
#include "Audio/AudioReverbZone.h"
#include "Audio/AudioSource.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using namespace audiokit;

// Every test gets its own world and manager. With an empty driver list the kit has no device to
// play on, so its output moves only when a test pulls frames, and each measurement is counted in
// frames rather than in real time.
class AudioFilterTest : public ::testing::Test {
protected:
    // The driver list is set first because the manager picks its output in AwakeFromLoad. Reset
    // gives the new manager its default settings before that call, and the rate is read after it,
    // once the kit runs.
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
    // Objects go first, since their sources refer to the clips, then the clips, then the manager
    // whose kit played them, and the world last. Objects are destroyed in creation order, which
    // works because no test here parents one object to another.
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
    // The names form a list ended by null, so a null second name ends it early and a third name
    // counts only together with a second one.
    GameObject& NewObject(const char* first, const char* second = nullptr,
                          const char* third = nullptr) {
        GameObject* go = CreateGameObject("object", "Transform", first, second, third, nullptr);
        m_Objects.push_back(go);
        // Components that are not behaviours fail the cast and are skipped; the rest are enabled
        // here, so a test that needs one disabled does that itself afterwards.
        for (int i = 0; i < go->GetComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<Behaviour*>(go->GetComponentAtIndex(i)))
                behaviour->SetEnabled(true);
        return *go;
    }
    // The result is dereferenced unchecked, so the class asked for must be among the names given
    // to NewObject.
    template <class T> T& Get(GameObject& go) {
        return *static_cast<T*>(go.QueryComponentOfClass(T::kClassID));
    }
    // A 2D clip of a sine at `hz`, 2 s long at the mixer's rate.
    AudioClip& Sine(float hz) {
        // At 48 kHz this is 96000 frames. A default Gain call uses 16384 of them, so even four
        // calls on one playing source (65536 frames) stay inside the clip.
        int frames = m_Rate * 2;
        std::vector<float> samples(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i)
            samples[std::size_t(i)] =
                0.5f * std::sin(2.0f * std::numbers::pi_v<float> * hz * float(i) / float(m_Rate));
        std::vector<std::uint8_t> wav;
        // Both helpers write the low byte first, as the WAV format wants: 16 becomes 10 00 00 00
        // in hexadecimal.
        auto put32 = [&](std::uint32_t v) {
            for (int k = 0; k < 4; ++k)
                wav.push_back(std::uint8_t(v >> (8 * k)));
        };
        auto put16 = [&](unsigned v) {
            wav.push_back(std::uint8_t(v));
            wav.push_back(std::uint8_t(v >> 8));
        };
        wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
        // The RIFF size counts everything after itself: 4 bytes of WAVE, 24 for the format chunk
        // with its header, 8 for the data header and 4 for each frame. 96000 frames give 384036.
        put32(36 + std::uint32_t(frames) * 4);
        wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        put32(16);
        // Format tag 3 is IEEE float. The fields after it have to agree with it: one channel of 32
        // bits makes 4 bytes a frame, and so rate * 4 bytes a second.
        put16(3);
        put16(1);
        put32(std::uint32_t(m_Rate));
        put32(std::uint32_t(m_Rate) * 4);
        put16(4);
        put16(32);
        wav.insert(wav.end(), {'d', 'a', 't', 'a'});
        put32(std::uint32_t(frames) * 4);
        for (float v : samples) {
            // The bits are copied into an integer so that put32 can write them byte by byte,
            // whatever the host's byte order.
            std::uint32_t bits;
            std::memcpy(&bits, &v, 4);
            put32(bits);
        }
        auto* clip = static_cast<AudioClip*>(
            CreateObjectFromClassID(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->Reset();
        EXPECT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), false, false, 0, false, 0, 0));
        // The clip is recorded even when the load check above has failed, since EXPECT does not
        // return, so TearDown still destroys it.
        m_Clips.push_back(clip);
        return *clip;
    }
    // Steady-state peak of the left channel, relative to the sine's 0.5.
    float Gain(unsigned settle = 8192, unsigned measure = 8192) {
        // The first pull is thrown away: it holds the start of the sound and the filter's
        // transient after a change of settings. Frames are stereo pairs, hence two floats each.
        std::vector<float> out(std::size_t(settle) * 2);
        m_Manager->GetFMODSystem()->PullOutput(out.data(), settle);
        // Refilling with zeros keeps settling samples out of the peak. The 8192 frames measured
        // span about 17 periods of a 100 Hz sine at 48 kHz.
        out.assign(std::size_t(measure) * 2, 0.0f);
        m_Manager->GetFMODSystem()->PullOutput(out.data(), measure);
        float peak = 0;
        for (unsigned i = 0; i < measure; ++i)
            peak = std::max(peak, std::abs(out[2 * std::size_t(i)]));
        // A result of 1 means the sine came through unchanged. The peak is taken from the samples
        // themselves, with no interpolation between them.
        return peak / 0.5f;
    }

    std::unique_ptr<EngineWorld> m_World;
    AudioManager* m_Manager = nullptr;
    // Raw pointers to what NewObject and Sine made; TearDown destroys both lists, so a test must
    // not destroy an entry itself.
    std::vector<GameObject*> m_Objects;
    std::vector<AudioClip*> m_Clips;
    int m_Rate = 0;
};

TEST_F(AudioFilterTest, PassFilterGainsFollowTheBiquadResponse) {
    // A biquad's response depends on the ratio of cutoff to sample rate, so at another rate the
    // gains below would not apply.
    ASSERT_EQ(m_Rate, 48000) << "the reference table is for 48 kHz";
    // |H(f)| of the same biquads from scipy.signal.freqz at 48 kHz.
    struct Case {
        bool low;
        // Far from the cutoff a gain goes roughly with the square of the frequency ratio: the
        // high-pass at 1000 Hz gives about (100 / 1000)^2 = 0.01 at 100 Hz. Close to it a higher q
        // lifts the gain above 1, as in the 1.41454 row.
        float cutoff, q, hz, gain;
    } cases[] = {
        {true, 1000, 1, 100, 1.00497f},  {true, 1000, 1, 500, 1.10922f},
        {true, 1000, 1, 2000, 0.27479f}, {true, 1000, 1, 8000, 0.01297f},
        {true, 5000, 3, 2000, 1.16365f}, {true, 5000, 3, 8000, 0.50611f},
        {false, 1000, 1, 100, 0.01002f}, {false, 1000, 1, 500, 0.27671f},
        {false, 300, 2, 500, 1.41454f},  {false, 300, 2, 2000, 1.01979f},
    };
    for (const Case& c : cases) {
        GameObject& go =
            NewObject("AudioSource", c.low ? "AudioLowPassFilter" : "AudioHighPassFilter");
        if (c.low) {
            auto& f = Get<AudioLowPassFilter>(go);
            f.SetCutoffFrequency(c.cutoff);
            f.SetLowpassResonanceQ(c.q);
            f.Apply();
        } else {
            auto& f = Get<AudioHighPassFilter>(go);
            f.SetCutoffFrequency(c.cutoff);
            f.SetHighpassResonanceQ(c.q);
            f.Apply();
        }
        auto& source = Get<AudioSource>(go);
        source.SetAudioClip(&Sine(c.hz));
        source.Play();
        // The tolerance has a fixed and a relative part. For 0.01297 it is about 0.0101, nearly
        // all of it fixed, and for 1.41454 about 0.0241.
        EXPECT_NEAR(Gain(), c.gain, 0.01f + 0.01f * c.gain)
            << (c.low ? "low " : "high ") << c.cutoff << " q " << c.q << " at " << c.hz;
        // All cases mix into the same manager's output, and their objects live until TearDown. A
        // source left playing would add its sine to the next case's peak.
        source.Stop(true);
    }
}

TEST_F(AudioFilterTest, DisabledFiltersAndBypassedEffectsPassTheSound) {
    GameObject& go = NewObject("AudioSource", "AudioLowPassFilter");
    auto& filter = Get<AudioLowPassFilter>(go);
    filter.SetCutoffFrequency(500);
    filter.Apply();
    auto& source = Get<AudioSource>(go);
    source.SetAudioClip(&Sine(6000)); // 8 samples a period: the peak is sampled
    source.Play();
    // The tone lies twelve times above the cutoff, so roughly (500 / 6000)^2 = 0.007 of it is
    // left, well under the limit.
    EXPECT_LT(Gain(), 0.05f);
    // The source keeps playing through all four measurements, so each change has to reach a
    // channel that already sounds.
    filter.SetEnabled(false);
    EXPECT_NEAR(Gain(), 1.0f, 0.01f);
    filter.SetEnabled(true);
    EXPECT_LT(Gain(), 0.05f);
    // The filter is still enabled here, so a gain of 1 can come only from the source's own bypass.
    source.SetBypassEffects(true);
    EXPECT_NEAR(Gain(), 1.0f, 0.01f);
}

TEST_F(AudioFilterTest, AListenersFiltersProcessEverySourceBelowTheEffectsGroup) {
    GameObject& ear = NewObject("AudioListener", "AudioHighPassFilter");
    auto& filter = Get<AudioHighPassFilter>(ear);
    // The 200 Hz tone is twenty times below this cutoff, which leaves about (200 / 4000)^2 =
    // 0.0025 of it. The source has no filter of its own, so the loss comes from the listener's.
    filter.SetCutoffFrequency(4000);
    filter.Apply();
    GameObject& go = NewObject("AudioSource");
    auto& source = Get<AudioSource>(go);
    source.SetAudioClip(&Sine(200));
    source.Play();
    EXPECT_LT(Gain(), 0.05f);
    source.SetBypassListenerEffects(true);
    // The channel is already playing, so it is sorted into its groups again after the flag has
    // changed and before the next pull.
    source.SetupGroups();
    EXPECT_NEAR(Gain(), 1.0f, 0.01f);
}

TEST_F(AudioFilterTest, DefaultsAndClampsOfEachFilter) {
    GameObject& go = NewObject("AudioSource", "AudioEchoFilter", "AudioChorusFilter");
    GameObject& other = NewObject("AudioSource", "AudioLowPassFilter");
    auto& echo = Get<AudioEchoFilter>(go);
    // The delay is unsigned and held between 10 and 5000. The largest unsigned value ends at 10
    // and not at 5000, because it counts as -1, below the range, rather than as a huge delay.
    for (auto [set, expected] : {std::pair{3u, 10u}, {9000u, 5000u}, {0xFFFFFFFFu, 10u}}) {
        echo.m_Delay = set;
        echo.CheckConsistency();
        EXPECT_EQ(echo.m_Delay, expected) << set;
    }
    auto& chorus = Get<AudioChorusFilter>(go);
    // One value below its range, one above and one negative: each moves to the nearest bound, 0.1,
    // 20 and 0.
    chorus.m_Delay = 0.05f;
    chorus.m_Rate = 25;
    chorus.m_WetMix2 = -1;
    chorus.CheckConsistency();
    EXPECT_EQ(chorus.m_Delay, 0.1f);
    EXPECT_EQ(chorus.m_Rate, 20.0f);
    EXPECT_EQ(chorus.m_WetMix2, 0.0f);
    auto& lowpass = Get<AudioLowPassFilter>(other);
    lowpass.Reset();
    // A single key makes the level the same at every distance. Levels run against frequency, a
    // higher one meaning a lower cutoff, so the default is 1 - 5000 / 22000, about 0.773.
    ASSERT_EQ(lowpass.GetCustomLowpassLevelCurve().GetKeyCount(), 1);
    EXPECT_FLOAT_EQ(lowpass.GetCustomLowpassLevelCurve().GetKey(0).value,
                    1.0f - 5000.0f / 22000.0f);
    // The parameters reach the kit's DSP.
    ASSERT_NE(echo.GetDSPIfExists(), nullptr);
    echo.m_Delay = 250;
    echo.Apply();
    float value = 0;
    echo.GetDSPIfExists()->GetParameter(kEchoDelayMs, &value);
    EXPECT_EQ(value, 250.0f);
    // The flag starts as the opposite of what is expected, so a call that failed to write it could
    // not pass the check.
    bool bypass = true;
    echo.GetDSPIfExists()->GetBypass(&bypass);
    EXPECT_FALSE(bypass);
    echo.SetEnabled(false);
    echo.GetDSPIfExists()->GetBypass(&bypass);
    EXPECT_TRUE(bypass);
}

TEST_F(AudioFilterTest, TheLowPassDistanceCurveDrivesTheCutoff) {
    // The listener stays at the origin, so the source's x below is its distance.
    GameObject& ear = NewObject("AudioListener");
    (void)ear;
    GameObject& go = NewObject("AudioSource", "AudioLowPassFilter");
    auto& filter = Get<AudioLowPassFilter>(go);
    // The curve's time is distance over the maximum distance, and its value maps to 22000 - 21990
    // * level: level 0 is 22000 Hz and level 1 is 10 Hz.
    Keyframe keys[2] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)};
    filter.GetCustomLowpassLevelCurve().Assign(keys, keys + 2);
    auto& source = Get<AudioSource>(go);
    source.SetMaxDistance(10.0f);
    source.SetAudioClip(&Sine(100));
    source.Play();
    auto* transform = static_cast<Transform*>(go.GetTransformComponent());
    // At 5 of 10 the level is 0.5 and the cutoff 11005. At 20 the curve holds its last key, so the
    // cutoff stays at 10. The case at 5 comes last, so the cutoff also has to rise again.
    struct {
        float x, cutoff;
    } cases[] = {{0, 22000}, {10, 10}, {20, 10}, {5, 22000 - 21990 * 0.5f}};
    for (auto c : cases) {
        transform->SetPosition(Vector3f(c.x, 0, 0));
        // The cutoff is worked out from the new position in the manager's frame update; no output
        // needs to be pulled for it.
        m_Manager->Update();
        EXPECT_NEAR(filter.GetCutoffFrequency(), c.cutoff, 1.0f) << c.x;
    }
}

} // namespace

namespace {

// The preset rows as sent to the DSP: room, room HF, decay time, decay HF ratio,
// reflections, reverb, reverb delay, diffusion, density (parameters 1 to 5 and 7 to 10).
struct PresetRow {
    float room, roomHF, decay, decayHF, reflections, reverb, reverbDelay, diffusion, density;
};
// The row index is the preset number, so rows must not be reordered or removed.
const PresetRow kRows[27] = {
    {-10000, -10000, 1, 1, -2602, 200, 0.011f, 0, 0},
    {-1000, -100, 1.49f, 0.83f, -2602, 200, 0.011f, 100, 100},
    {-1000, -6000, 0.17f, 0.1f, -1204, 207, 0.002f, 100, 100},
    {-1000, -454, 0.4f, 0.83f, -1646, 53, 0.003f, 100, 100},
    {-1000, -1200, 1.49f, 0.54f, -370, 1030, 0.011f, 100, 60},
    {-1000, -6000, 0.5f, 0.1f, -1376, -1104, 0.004f, 100, 100},
    {-1000, -300, 2.31f, 0.64f, -711, 83, 0.017f, 100, 100},
    {-1000, -476, 4.32f, 0.59f, -789, -289, 0.03f, 100, 100},
    {-1000, -500, 3.92f, 0.7f, -1230, -2, 0.029f, 100, 100},
    {-1000, 0, 2.91f, 1.3f, -602, -302, 0.022f, 100, 100},
    {-1000, -698, 7.24f, 0.33f, -1166, 16, 0.03f, 100, 100},
    {-1000, -1000, 10.05f, 0.23f, -602, 198, 0.03f, 100, 100},
    {-1000, -4000, 0.3f, 0.1f, -1831, -1630, 0.03f, 100, 100},
    {-1000, -300, 1.49f, 0.59f, -1219, 441, 0.011f, 100, 100},
    {-1000, -237, 2.7f, 0.79f, -1214, 395, 0.02f, 100, 100},
    {-1000, -270, 1.49f, 0.86f, -1204, -4, 0.011f, 100, 100},
    {-1000, -3300, 1.49f, 0.54f, -2560, -229, 0.088f, 79, 100},
    {-1000, -800, 1.49f, 0.67f, -2273, -1691, 0.011f, 50, 100},
    {-1000, -2500, 1.49f, 0.21f, -2780, -1434, 0.1f, 27, 100},
    {-1000, -1000, 1.49f, 0.83f, -10000, 500, 0.025f, 100, 100},
    {-1000, -2000, 1.49f, 0.5f, -2466, -1926, 0.1f, 21, 100},
    {-1000, 0, 1.65f, 1.5f, -1363, -1153, 0.012f, 100, 100},
    {-1000, -1000, 2.81f, 0.14f, 429, 1023, 0.021f, 80, 60},
    {-1000, -4000, 1.49f, 0.1f, -449, 1700, 0.011f, 100, 100},
    {-1000, 0, 8.39f, 1.39f, -115, 985, 0.03f, 100, 100},
    {-1000, -400, 17.23f, 0.56f, -1713, -613, 0.03f, 100, 100},
    {-1000, -151, 7.56f, 0.91f, -626, 774, 0.03f, 100, 100},
};

TEST_F(AudioFilterTest, ReverbPresetsSendTheirRowsAndKeepTheFiltersOwnDryLevel) {
    GameObject& go = NewObject("AudioSource", "AudioReverbFilter");
    auto& reverb = Get<AudioReverbFilter>(go);
    ASSERT_NE(reverb.GetDSPIfExists(), nullptr);
    // No preset row has a dry level, so this value has to survive all 27 presets unchanged.
    reverb.m_DryLevel = -300;
    for (int preset = 0; preset < 27; ++preset) {
        reverb.m_ReverbPreset = preset;
        reverb.Apply();
        const PresetRow& row = kRows[preset];
        // The index is the DSP's parameter number. Number 6 is read back from the filter after
        // Apply because the table has no column for it, and the last three are the same for every
        // preset.
        const float expected[14] = {-300,
                                    row.room,
                                    row.roomHF,
                                    row.decay,
                                    row.decayHF,
                                    row.reflections,
                                    reverb.m_ReflectionsDelay,
                                    row.reverb,
                                    row.reverbDelay,
                                    row.diffusion,
                                    row.density,
                                    5000,
                                    0,
                                    250};
        for (int p = 0; p < 14; ++p) {
            float value = 0;
            reverb.GetDSPIfExists()->GetParameter(p, &value);
            EXPECT_FLOAT_EQ(value, expected[p]) << "preset " << preset << " parameter " << p;
        }
    }
    // 27 sends the copied values as they are until they are edited.
    reverb.m_ReverbPreset = 27;
    // Apply copied row 26 into the fields in the loop's last pass, so only the room differs now
    // and the decay is still that row's 7.56.
    reverb.m_Room = -123;
    reverb.Apply();
    float room = 0, decay = 0;
    reverb.GetDSPIfExists()->GetParameter(1, &room);
    reverb.GetDSPIfExists()->GetParameter(3, &decay);
    EXPECT_EQ(room, -123.0f);
    EXPECT_FLOAT_EQ(decay, kRows[26].decay);
    // A fresh filter's room roll-off lies outside its range until the first check.
    reverb.Reset();
    EXPECT_EQ(reverb.m_RoomRolloff, 10.0f);
    reverb.CheckConsistency();
    EXPECT_EQ(reverb.m_RoomRolloff, 0.0f);
}

} // namespace

namespace {

TEST_F(AudioFilterTest, ReverbZonesClampTheirFieldsAndThePresetWins) {
    GameObject& go = NewObject("AudioReverbZone");
    auto& zone = Get<AudioReverbZone>(go);
    EXPECT_EQ(zone.m_ReverbPreset, 1);
    EXPECT_EQ(zone.m_Room, -1000);
    // With the minimum above the maximum, the maximum is raised to the minimum: 8 and 5 become 8
    // and 8.
    zone.m_MinDistance = 8;
    zone.m_MaxDistance = 5;
    zone.m_Reflections = 1500;
    zone.m_ReflectionsDelay = 0.5f;
    zone.m_HFReference = 500;
    zone.CheckConsistency();
    EXPECT_EQ(zone.m_MaxDistance, 8.0f);
    EXPECT_EQ(zone.m_Reflections, 1000);
    EXPECT_EQ(zone.m_ReflectionsDelay, 0.3f);
    EXPECT_EQ(zone.m_HFReference, 1000.0f);
    zone.m_MinDistance = -3;
    zone.CheckConsistency();
    EXPECT_EQ(zone.m_MinDistance, 0.0f);
    // A loaded preset 12 wins over a serialized room.
    zone.m_ReverbPreset = 12;
    zone.m_Room = -500;
    zone.m_RoomRolloffFactor = 5;
    zone.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(zone.m_Room, -1000);
    EXPECT_EQ(zone.m_RoomRolloffFactor, 0.0f);
    // Preset 27 keeps edited values and sends them with the fixed words.
    zone.m_ReverbPreset = 27;
    zone.m_Room = -700;
    // The edited room comes back as it is, while the environment, modulation time and flags are
    // not taken from anything set here.
    audiokit::ReverbProperties p = zone.GetReverbProperties(27);
    EXPECT_EQ(p.room, -700);
    EXPECT_EQ(p.environment, -1);
    EXPECT_EQ(p.modulationTime, 0.25f);
    EXPECT_EQ(p.flags, 831);
}

TEST_F(AudioFilterTest, AZoneAroundTheListenerAddsATailThatBypassedSourcesDoNotGet) {
    GameObject& ear = NewObject("AudioListener");
    (void)ear;
    // Hands the kit the listener's place before the zone exists, so that the listener is inside
    // the zone from the start.
    m_Manager->Update(); // the listener at the origin
    GameObject& zoneObject = NewObject("AudioReverbZone");
    auto& zone = Get<AudioReverbZone>(zoneObject);
    zone.m_ReverbPreset = 26; // a long decay
    zone.AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(zone.GetKitReverb(), nullptr);
    // Energy after a short burst has ended.
    auto tail = [&](bool bypassZones) {
        GameObject& go = NewObject("AudioSource");
        auto& source = Get<AudioSource>(go);
        source.SetBypassReverbZones(bypassZones);
        source.SetAudioClip(&Sine(1000));
        source.Play();
        // The burst lasts 2048 frames and is stopped; its output is then overwritten. The 4096
        // frames pulled next hold no direct sound, so any energy in them is reverb.
        std::vector<float> out(2 * 2048);
        m_Manager->GetFMODSystem()->PullOutput(out.data(), 2048);
        source.Stop(true);
        out.assign(2 * 4096, 0.0f);
        m_Manager->GetFMODSystem()->PullOutput(out.data(), 4096);
        double energy = 0;
        for (float v : out)
            energy += double(v) * v;
        return energy;
    };
    EXPECT_GT(tail(false), 1e-3);
    // Let the tail die out before the next case.
    std::vector<float> quiet(2 * 48000 * 2);
    // Ten pulls of 96000 frames are 20 seconds at 48 kHz. Without them the first case's tail would
    // be counted as the bypassed source's.
    for (int i = 0; i < 10; ++i)
        m_Manager->GetFMODSystem()->PullOutput(quiet.data(), 48000 * 2);
    EXPECT_LT(tail(true), 1e-9);
    // No draining is needed before the next tail, as the bypassed source has just been shown to
    // leave the output silent.
    zone.SetEnabled(false);
    bool active = true;
    zone.GetKitReverb()->GetActive(&active);
    EXPECT_FALSE(active) << "disabled: kept but inactive";
    EXPECT_LT(tail(false), 1e-9);
    zone.SetEnabled(true);
    zone.GetKitReverb()->GetActive(&active);
    EXPECT_TRUE(active);
}

} // namespace
