// Script filters: a script behaviour's OnAudioFilterRead processing a source's sound on the
// kit's mixer, bypassed while the behaviour is disabled, and released while a mixer thread
// runs. The script is the bridge test image's Painter, which multiplies every sample by the
// channel count (2: it doubles the stereo output).
#include "Audio/AudioClip.h"
#include "Audio/AudioCustomFilter.h"
#include "Audio/AudioManager.h"
#include "Audio/AudioModule.h"
#include "Audio/AudioScriptBuffers.h"
#include "Audio/AudioSource.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/ScriptBehaviourModules.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Ferrox/tests/BridgeTestImage.h"
#include "Ferrox/tests/BridgeTestSupport.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"

#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

class AudioScriptFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        audiokit::SetVirtualDrivers({});
        bridge.extraModules = {&AudioModule()};
        bridge.Start();
        m_Manager = static_cast<AudioManager*>(CreateObjectFromClassID(
            AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Manager->Reset();
        SetManagerInContext(kAudioManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    void TearDown() override {
        bridgetest::Painter::s_AudioThrows = false;
        if (m_Object != nullptr)
            DestroyObjectHighLevel(m_Object);
        if (m_Clip != nullptr)
            DestroySingleObject(m_Clip);
        SetManagerInContext(kAudioManager, nullptr);
        DestroySingleObject(m_Manager);
        bridge.Stop();
        audiokit::ClearVirtualDrivers();
    }
    // A source playing a constant 0.25 with a Painter behaviour after it.
    void Build() {
        int rate = m_Manager->GetOutputSampleRate();
        int frames = rate;
        std::vector<std::uint8_t> raw(std::size_t(frames) * 4);
        float value = 0.25f;
        for (int i = 0; i < frames; ++i)
            std::memcpy(raw.data() + 4 * i, &value, 4);
        m_Clip = static_cast<AudioClip*>(
            CreateObjectFromClassID(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Clip->Reset();
        std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0,  0, 0, 0, 'W', 'A', 'V', 'E',
                                         'f', 'm', 't', ' ', 16, 0, 0, 0, 3,   0,   1,   0};
        auto put32 = [&](std::uint32_t v) {
            for (int k = 0; k < 4; ++k)
                wav.push_back(std::uint8_t(v >> (8 * k)));
        };
        put32(std::uint32_t(rate));
        put32(std::uint32_t(rate) * 4);
        wav.insert(wav.end(), {4, 0, 32, 0, 'd', 'a', 't', 'a'});
        put32(std::uint32_t(raw.size()));
        wav.insert(wav.end(), raw.begin(), raw.end());
        ASSERT_TRUE(m_Clip->InitFromMemory(wav.data(), wav.size(), false, false, 0, false, 0, 0));
        m_Object = CreateGameObject("voice", "Transform", "AudioSource", nullptr);
        m_Source =
            static_cast<AudioSource*>(m_Object->QueryComponentOfClass(AudioSource::kClassID));
        m_Source->SetEnabled(true);
        m_Painter = AsFerroxBehaviour(AddComponent(*m_Object, ClassID_FerroxBehaviour,
                                                   bridge.manager->FindClass("", "Game", "Painter"),
                                                   nullptr));
        ASSERT_NE(m_Painter, nullptr);
        m_Painter->SetEnabled(true);
        m_Source->SetAudioClip(m_Clip);
        m_Source->SetLoop(true);
        m_Source->Play();
    }
    float PullFirst() {
        std::vector<float> out(2 * 64);
        m_Manager->GetFMODSystem()->PullOutput(out.data(), 64);
        return out[0];
    }

    BridgeWorld bridge;
    AudioManager* m_Manager = nullptr;
    AudioClip* m_Clip = nullptr;
    GameObject* m_Object = nullptr;
    AudioSource* m_Source = nullptr;
    FerroxBehaviour* m_Painter = nullptr;
};

TEST_F(AudioScriptFilterTest, AScriptThatDoublesEverySampleDoublesTheOutput) {
    Build();
    ASSERT_NE(m_Painter->GetAudioCustomFilterDSP(), nullptr);
    bool first = false;
    static_cast<audiokit::DSP*>(m_Painter->GetAudioCustomFilterDSP())->GetBypass(&first);
    EXPECT_FALSE(first);
    EXPECT_FLOAT_EQ(PullFirst(), 0.5f);
    // Disabled, the behaviour's filter is bypassed and the sound passes as it was.
    m_Painter->SetEnabled(false);
    EXPECT_FLOAT_EQ(PullFirst(), 0.25f);
    m_Painter->SetEnabled(true);
    bool bypass = true;
    static_cast<audiokit::DSP*>(m_Painter->GetAudioCustomFilterDSP())->GetBypass(&bypass);
    EXPECT_FALSE(bypass);
    EXPECT_TRUE(m_Painter->GetEnabled());
    EXPECT_FLOAT_EQ(PullFirst(), 0.5f);
}

// A script that raises has its exception logged every block, and the block keeps the sound the
// kit gave it (not the samples the script changed before raising); the filter goes on running.
TEST_F(AudioScriptFilterTest, AThrowingScriptIsLoggedEveryBlockAndPassesTheSound) {
    Build();
    ASSERT_NE(m_Painter->GetAudioCustomFilterDSP(), nullptr);
    EngineLogCapture log;
    bridgetest::Painter::s_AudioThrows = true;
    EXPECT_FLOAT_EQ(PullFirst(), 0.25f);
    const int once = log.Count("filter failed");
    EXPECT_GE(once, 1);
    EXPECT_FLOAT_EQ(PullFirst(), 0.25f);
    EXPECT_GT(log.Count("filter failed"), once);
    bridgetest::Painter::s_AudioThrows = false;
    EXPECT_FLOAT_EQ(PullFirst(), 0.5f);
}

TEST_F(AudioScriptFilterTest, WithoutAClipTheScriptFilterPlaysAsA3DChannelUntilItGoes) {
    Build();
    m_Source->Stop(true);
    m_Source->SetAudioClip(nullptr);
    EngineLogCapture log;
    m_Source->Play();
    EXPECT_TRUE(log.Logs().empty());
    ASSERT_TRUE(bool(m_Source->GetChannel()));
    EXPECT_TRUE(m_Source->IsPlaying());
    std::uint32_t mode = 0;
    m_Source->GetChannel().GetMode(&mode);
    EXPECT_NE(mode & audiokit::kMode3D, 0u);
    EXPECT_EQ(PullFirst(), 0.0f) << "the script doubles silence";
    // The behaviour going away stops the source playing it alone.
    DestroyObjectHighLevel(m_Painter);
    m_Painter = nullptr;
    EXPECT_FALSE(m_Source->IsPlaying());
    EXPECT_FALSE(bool(m_Source->GetChannel()));
}

// The filter a source plays alone, as the script filter of its DSP records it.
AudioCustomFilter* FilterOf(FerroxBehaviour& behaviour) {
    auto* dsp = static_cast<audiokit::DSP*>(behaviour.GetAudioCustomFilterDSP());
    void* user = nullptr;
    if (dsp == nullptr || dsp->GetUserData(&user) != audiokit::kOK)
        return nullptr;
    return static_cast<AudioCustomFilter*>(user);
}

// Every way the main channel of a filter-only source goes lets go of the filter, so the
// filter never names a source that no longer plays it.
TEST_F(AudioScriptFilterTest, EndingAFilterOnlyChannelLetsGoOfTheFilter) {
    struct Case {
        const char* how;
        void (*end)(AudioSource&);
    };
    const Case cases[] = {
        {"stop", [](AudioSource& s) { s.Stop(false); }},
        {"stop with one-shots", [](AudioSource& s) { s.Stop(true); }},
        {"channel taken back", [](AudioSource& s) { s.StopChannel(s.GetChannel()); }},
    };
    Build();
    m_Source->Stop(true);
    m_Source->SetAudioClip(nullptr);
    for (const Case& c : cases) {
        m_Source->Play();
        ASSERT_TRUE(bool(m_Source->GetChannel())) << c.how;
        AudioCustomFilter* filter = FilterOf(*m_Painter);
        ASSERT_NE(filter, nullptr) << c.how;
        EXPECT_EQ(filter->playingSource, m_Source) << c.how;
        c.end(*m_Source);
        EXPECT_FALSE(bool(m_Source->GetChannel())) << c.how;
        EXPECT_EQ(filter->playingSource, nullptr) << c.how;
        EXPECT_FALSE(m_Source->IsPlaying()) << c.how;
    }
    // Played once more, the filter plays again from the source.
    m_Source->Play();
    EXPECT_TRUE(m_Source->IsPlaying());
    EXPECT_EQ(FilterOf(*m_Painter)->playingSource, m_Source);
}

// The kit's shutdown cleans up the script filters of a source's object with the built-in ones:
// no filter DSP is left to outlive the kit, and the next play makes the filter again.
TEST_F(AudioScriptFilterTest, CleanupReleasesTheScriptFilterAndAPlayMakesItAgain) {
    Build();
    ASSERT_NE(m_Painter->GetAudioCustomFilterDSP(), nullptr);
    m_Source->Cleanup();
    EXPECT_FALSE(m_Source->IsPlaying());
    EXPECT_EQ(m_Painter->GetAudioCustomFilterDSP(), nullptr);
    EXPECT_EQ(PullFirst(), 0.0f) << "nothing plays";
    m_Source->AwakeFromLoad(kDefaultAwakeFromLoad);
    m_Source->Play();
    EXPECT_NE(m_Painter->GetAudioCustomFilterDSP(), nullptr);
    EXPECT_FLOAT_EQ(PullFirst(), 0.5f) << "the script doubles the clip again";
}

TEST_F(AudioScriptFilterTest, DestroyingTheBehaviourWhileTheMixerRunsWaitsForItsCallback) {
    Build();
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread mixer([&] {
        std::vector<float> out(2 * 256);
        while (!stop) {
            m_Manager->GetFMODSystem()->PullOutput(out.data(), 256);
            ++blocks;
        }
    });
    while (blocks < 20)
        std::this_thread::yield();
    DestroyObjectHighLevel(m_Painter);
    m_Painter = nullptr;
    int after = blocks;
    while (blocks < after + 20)
        std::this_thread::yield();
    stop = true;
    mixer.join();
    EXPECT_FLOAT_EQ(PullFirst(), 0.25f) << "the filter went with its behaviour";
}

} // namespace

// The script components' two ways to a filter's DSP: the collecting one never makes a DSP (a
// filter made while the kit was away has none), the other makes it; then both give that one.
TEST_F(AudioScriptFilterTest, OnlyTheCreatingWayMakesAFilterDSP) {
    Build();
    ScriptBehaviourModules& modules = ScriptBehaviourModulesSlot().Get();
    ASSERT_TRUE(modules.HasAudio());
    SetManagerInContext(kAudioManager, nullptr);
    void* filter = modules.CreateAudioCustomFilter(*m_Painter);
    SetManagerInContext(kAudioManager, m_Manager);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(modules.GetCustomFilterDSP(filter), nullptr);
    EXPECT_EQ(modules.GetCustomFilterDSP(filter), nullptr) << "asking again makes none either";
    void* made = modules.GetOrCreateCustomFilterDSP(filter);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(modules.GetCustomFilterDSP(filter), made);
    EXPECT_EQ(modules.GetOrCreateCustomFilterDSP(filter), made);
    modules.DestroyAudioCustomFilter(filter);
    // The behaviour's own filter: its DSP through either way is the same one.
    ASSERT_NE(m_Painter->GetAudioCustomFilterDSP(), nullptr);
    EXPECT_EQ(m_Painter->GetOrCreateAudioCustomFilter(), m_Painter->GetAudioCustomFilterDSP());
}

// The script buffer pool: its kept arrays come back for calls of their length (a stereo block
// of 1024 frames with a filter length of 2048 reuses the one array); other lengths get a new
// array each call.
TEST_F(AudioScriptFilterTest, TheScriptBufferPoolKeepsOneArrayOfEachLength) {
    auto length = [](const ferrox::ObjectRef& array) {
        return GetScriptingArrayLength(reinterpret_cast<ScriptingArrayPtr>(array.Get()));
    };
    AudioScriptBufferPool pool(2048);
    ferrox::ObjectRef block = pool.GetFilterArray(1024 * 2);
    ASSERT_TRUE(block);
    EXPECT_EQ(length(block), 2048);
    EXPECT_EQ(pool.GetFilterArray(2048).Get(), block.Get());
    ferrox::ObjectRef other = pool.GetFilterArray(512);
    ASSERT_TRUE(other);
    EXPECT_EQ(length(other), 512);
    EXPECT_NE(other.Get(), block.Get());
    EXPECT_NE(pool.GetFilterArray(512).Get(), other.Get());

    ferrox::ObjectRef pcm = pool.GetPCMArray(4096);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(length(pcm), 4096);
    EXPECT_EQ(pool.GetPCMArray(4096).Get(), pcm.Get());
    EXPECT_NE(pool.GetPCMArray(100).Get(), pcm.Get());
    EXPECT_NE(pool.GetPCMArray(4096).Get(), block.Get());

    // The manager's pool is sized from the kit: its block length times six input channels.
    unsigned kitBlock = 0;
    m_Manager->GetFMODSystem()->GetDSPBufferSize(&kitBlock, nullptr);
    ASSERT_NE(m_Manager->GetScriptBufferManagerIfExists(), nullptr);
    EXPECT_EQ(m_Manager->GetScriptBufferManager().FilterLength(), std::size_t(kitBlock) * 6u);
}
