// The click sound through the real UI audio manager and sound library over a recording audio
// engine: a set id plays once per click (also when the click comes as the UI kit's message), no
// id or no live manager plays nothing, an empty id reaches the manager.
#include "Services/UISound/UIElementSound.h"

#include "EngineApiTest.h"
#include "SoundManager/SoundManager.h"
#include "SoundManager/UpdatePump.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "engine-api/Objects/GameObject.h"
#include "seams/ServiceSlot.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Vorn::Tarnwick::Services {
namespace {

namespace S = Vorn::SoundManager;
using UIIoC::Game::Audio::AudioManager;

// An audio source without a device: it only remembers what it was told. Playback never ends by
// itself, so isPlaying stays true until Pause or Stop.
struct Source final : S::EngineAudioSource {
    explicit Source(int& plays) : plays(plays) {}
    bool Exists() const override { return exists; }
    float volume() const override { return vol; }
    void set_volume(float value) override { vol = value; }
    float pitch() const override { return 1; }
    void set_pitch(float) override {}
    S::AudioClipRef clip() const override { return clp; }
    void set_clip(S::AudioClipRef clip) override { clp = std::move(clip); }
    bool loop() const override { return false; }
    void set_loop(bool) override {}
    bool bypassEffects() const override { return false; }
    void set_bypassEffects(bool) override {}
    bool isPlaying() const override { return playing; }
    S::Vector3 position() const override { return {}; }
    void set_position(S::Vector3) override {}
    // Counts calls, not finished sounds, so playing again on a source that is still playing counts
    // too.
    void Play() override { playing = true, ++plays; }
    void Pause() override { playing = false; }
    void Stop() override { playing = false; }
    void Destroy() override { exists = false; }
    // Refers to a counter inside Engine::plays. Map entries do not move when others are added, so
    // the reference holds for as long as the engine lives.
    int& plays;
    bool exists = true, playing = false;
    float vol = 1;
    S::AudioClipRef clp;
};

// Serves the configuration, one sound effect ("Click") and its clip; counts plays per pool.
struct Engine final : S::AudioEngine {
    std::unique_ptr<S::EngineAudioSource> CreateSource(const std::string&,
                                                       const std::string& parent) override {
        // The counter is named by the last part of the parent path: "A/B/Click" gives "Click".
        // Without a slash, rfind returns npos, adding 1 wraps to 0 and the whole text is used.
        return std::make_unique<Source>(plays[parent.substr(parent.rfind('/') + 1)]);
    }
    std::any LoadResource(const std::string& path) override {
        // An unknown path gives an empty std::any instead of an error.
        auto it = resources.find(path);
        return it == resources.end() ? std::any() : it->second;
    }
    std::map<std::string, int> plays;
    std::map<std::string, std::any> resources;
};

class UIElementSoundTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The pump's function returns the same 10.0 on each call, so the test does not depend on
        // real time.
        S::UpdatePump::SetInstance(std::make_unique<S::UpdatePump>([] { return 10.0f; }));
        auto config = std::make_shared<S::SoundManagerConfigurationData>();
        config->SharedPoolSettings = {{"Default", 1}};
        auto definition = std::make_shared<S::SampleEffectConfiguration>();
        definition->name = "Click";
        definition->clip.clips = {"Assets/Resources/Clips/tone.wav"};
        definition->type = S::AudioType::Sound;
        // The configuration names assets by their full path, while the engine is asked for them
        // without "Assets/Resources/" and the extension: "Assets/Resources/Sfx/Click.asset" is
        // served as "Sfx/Click", and the clip's "tone.wav" as "Clips/tone".
        config->Map.push_back({"Click", "Assets/Resources/Sfx/Click.asset"});
        engine.resources["Sfx/Click"] = definition;
        engine.resources["Conf/SoundManager/Config"] = config;
        engine.resources["Clips/tone"] =
            std::make_shared<const S::AudioClip>(S::AudioClip{"tone", nullptr});
        button = OndraEngine::GameObject::New(ferrox::NewString("Button").Get());
        sound = button->AddComponent<UIElementSound>();
    }
    // Goes from the users to what they use: the manager first, then the scene objects, the sound
    // library, its pump and at last the base fixture.
    void TearDown() override {
        if (manager)
            manager->OnDestroy();
        manager = nullptr;
        sound = nullptr;
        // A test may never have started the audio, so a reference can be empty, and an object may
        // already be gone; both are skipped.
        for (auto* go : {&audio, &button})
            if (*go && OndraEngine::IsAlive(*go))
                OndraEngine::Object::DestroyImmediate(go->Get());
        S::SoundManager::Shutdown();
        S::UpdatePump::SetInstance(nullptr);
        EngineApiTest::TearDown();
    }
    // Not part of SetUp, so that a test can click with no manager present. Awake is called by hand
    // here.
    void StartAudio() {
        audio = OndraEngine::GameObject::New(ferrox::NewString("AudioManager").Get());
        manager = audio->AddComponent<AudioManager>();
        manager->Awake();
    }
    Engine engine;
    // Declared after engine, so it is destroyed before it and the slot is not left pointing at a
    // dead engine.
    ScopedServiceInstall<S::AudioEngine> installed{S::AudioEngineSlot(), engine};
    ferrox::Ref<OndraEngine::GameObject> audio, button;
    ferrox::Ref<AudioManager> manager;
    ferrox::Ref<UIElementSound> sound;
};

TEST_F(UIElementSoundTest, EachClickPlaysTheElementsSoundOnce) {
    StartAudio();
    sound->clickID = ferrox::NewString("Click");
    sound->OnClick();
    button->SendMessage(ferrox::NewString("OnClick").Get()); // as the UI kit delivers it
    // Two clicks, one called directly and one sent as a message, and so two plays.
    EXPECT_EQ(engine.plays["Click"], 2);
}

TEST_F(UIElementSoundTest, NothingPlaysWithoutAnIdOrWithoutALiveManager) {
    struct Case {
        const char* name;
        bool audio;
        bool id;
    };
    // The order matters: the first row starts the manager and the second takes it away again. The
    // second row sets a valid id, so only the absence of the manager can explain the silence.
    for (const Case& c : {Case{"no id", true, false}, Case{"no manager", false, true}}) {
        SCOPED_TRACE(c.name);
        if (c.audio && !manager)
            StartAudio();
        if (!c.audio && manager) {
            manager->OnDestroy(); // the manager is gone from the scene
            manager = nullptr;
        }
        // No id is a null reference, which OnClick stops at; an empty string is not null and gets
        // through, as the next test shows.
        sound->clickID = c.id ? ferrox::NewString("Click") : nullptr;
        EXPECT_NO_THROW(sound->OnClick());
        EXPECT_EQ(engine.plays["Click"], 0);
    }
}

// The manager reports an id without an effect and plays nothing; the click goes on.
TEST_F(UIElementSoundTest, AnEmptyIdIsPassedOnAndTheManagerRefusesIt) {
    StartAudio();
    sound->clickID = ferrox::NewString("");
    EXPECT_NO_THROW(sound->OnClick());
    EXPECT_EQ(engine.plays["Click"], 0);
}

} // namespace
} // namespace Vorn::Tarnwick::Services

// Supplies the classes this test program needs. The audio classes are registered too, because
// StartAudio adds a real AudioManager component. The static is built on the first call and shared
// by later ones.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UIElementSoundTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::UIIoC::Game::Audio::RegisterAudioClasses(image);
            Vorn::Tarnwick::Services::RegisterUIElementSoundClasses(image);
        },
        nullptr};
    return image;
}
