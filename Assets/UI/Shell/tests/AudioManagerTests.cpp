// The UI audio manager on a real sound library over a recording audio engine: the switches'
// saved volumes, the looping tracks, one-shot sounds and unknown ids.
#include "EngineApiTest.h"
#include "SoundManager/SoundManager.h"
#include "SoundManager/UpdatePump.h"
#include "Testing/LogCapture.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Dialogs/StackedSlot.h"
#include "engine-api/Objects/GameObject.h"
#include "seams/ServiceSlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Audio {
namespace TARNWICK_TEST_UNIT {

namespace S = Vorn::SoundManager;

// An audio source that makes no sound and only records what was asked of it. Its clip never ends
// by itself: playing stays true until Pause, Stop or the fixture's EndClips clears it.
struct Source final : S::EngineAudioSource {
    bool Exists() const override { return exists; }
    float volume() const override { return vol; }
    void set_volume(float value) override { vol = std::clamp(value, 0.0f, 1.0f); }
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
    // The count goes up with each start and is never reset, so the tests compare running totals.
    void Play() override { playing = true, ++plays; }
    void Pause() override { playing = false; }
    void Stop() override { playing = false; }
    // Only marks the source as gone. The memory belongs to whoever holds the unique_ptr from
    // CreateSource.
    void Destroy() override { exists = false; }
    bool exists = true, playing = false;
    int plays = 0;
    float vol = 1;
    S::AudioClipRef clp;
};

// Serves the configuration, the effect definitions and one clip as built-in resources.
struct Engine final : S::AudioEngine {
    std::unique_ptr<S::EngineAudioSource> CreateSource(const std::string&,
                                                       const std::string& parent) override {
        auto source = std::make_unique<Source>();
        // Files the source under the last part of its parent path, so a parent ending in "/Theme"
        // gives the pool "Theme". Without a slash, rfind returns npos, adding 1 wraps to 0 and the
        // whole name is used. The stored pointer does not own the source and is valid only while
        // the library keeps it.
        byPool[parent.substr(parent.rfind('/') + 1)].push_back(source.get());
        return source;
    }
    std::any LoadResource(const std::string& path) override {
        auto it = resources.find(path);
        // An unknown path gives an empty value rather than an error.
        return it == resources.end() ? std::any() : it->second;
    }
    int Plays(const std::string& pool) {
        int n = 0;
        // Indexing the map creates an empty entry for a pool that has no sources yet, so the total
        // is then 0. It also means that asking makes byPool non-empty.
        for (Source* s : byPool[pool])
            n += s->plays;
        return n;
    }
    bool Playing(const std::string& pool) {
        for (Source* s : byPool[pool])
            if (s->playing)
                return true;
        return false;
    }
    std::map<std::string, std::vector<Source*>> byPool;
    std::map<std::string, std::any> resources;
};

class AudioManagerTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The pump takes its time from the fixture's own clock, so library time moves only when a
        // test changes now.
        S::UpdatePump::SetInstance(std::make_unique<S::UpdatePump>([this] { return now; }));
        auto config = std::make_shared<S::SoundManagerConfigurationData>();
        config->SharedPoolSettings = {{"Default", 1}};
        for (const char* id : {"Theme", "Battle", "Rain", "LevelUp", "PopUpWindow"}) {
            auto definition = std::make_shared<S::SampleEffectConfiguration>();
            definition->name = id;
            // The asset path is given in full, but the resource is served below as "Clips/tone",
            // without the "Assets/Resources/" prefix and the extension. The effect definitions
            // follow the same pattern.
            definition->clip.clips = {"Assets/Resources/Clips/tone.wav"};
            // Theme and Battle count as music. The rest, Rain among them, are sounds, although the
            // ambient test loops Rain like a track.
            definition->type = std::string(id) == "Theme" || std::string(id) == "Battle"
                                   ? S::AudioType::Music
                                   : S::AudioType::Sound;
            config->Map.push_back({id, std::string("Assets/Resources/Sfx/") + id + ".asset"});
            engine.resources[std::string("Sfx/") + id] = definition;
        }
        engine.resources["Conf/SoundManager/Config"] = config;
        engine.resources["Clips/tone"] =
            std::make_shared<const S::AudioClip>(S::AudioClip{"tone", nullptr});
        go = OndraEngine::GameObject::New(ferrox::NewString("AudioManager").Get());
        manager = go->AddComponent<AudioManager>();
        // Called last, because it starts the library, which needs the engine, the pump and the
        // resources to be in place.
        manager->Awake();
    }
    void TearDown() override {
        // The last test empties this reference. In other tests OnDestroy may already have run
        // once, so it has to bear a second call.
        if (manager)
            manager->OnDestroy();
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        manager = nullptr;
        S::SoundManager::Shutdown();
        // The pump's clock captures this fixture, so the pump is removed before the fixture goes
        // away, and after the library has been shut down.
        S::UpdatePump::SetInstance(nullptr);
        EngineApiTest::TearDown();
    }
    // The playing clips of the pool end by themselves; the pump reports it.
    void EndClips(const std::string& pool) {
        // Clears the flag directly instead of calling Stop, as when a clip runs out. Moving the
        // clock from 10 to 10.1 and updating once lets the library notice the silent source and
        // report the end.
        for (Source* s : engine.byPool[pool])
            s->playing = false;
        now += 0.1f;
        S::UpdatePump::Instance().Update();
    }
    float now = 10;
    Engine engine;
    // Declared after engine, so it is destroyed first and the slot never refers to an engine that
    // is already gone.
    ScopedServiceInstall<S::AudioEngine> installed{S::AudioEngineSlot(), engine};
    ferrox::Ref<OndraEngine::GameObject> go;
    ferrox::Ref<AudioManager> manager;
};

TEST_F(AudioManagerTest, TheFirstAwakeStartsTheLibraryAndOnDestroyEndsIt) {
    EXPECT_EQ(AudioManager::get_instance().Get(), manager.Get());
    auto library = S::SoundManager::Instance();
    auto second = OndraEngine::GameObject::New(ferrox::NewString("Second").Get())
                      ->AddComponent<AudioManager>();
    // The second manager finds the library running and leaves both it and the live instance as
    // they are.
    second->Awake();
    EXPECT_EQ(S::SoundManager::Instance(), library) << "a second manager restarted the library";
    EXPECT_EQ(AudioManager::get_instance().Get(), manager.Get());
    // Gives up the test's own reference, so that it cannot keep the library alive through the
    // OnDestroy below.
    library.reset();
    second->OnDestroy(); // any manager ends the library while it is attached
    EXPECT_EQ(S::SoundManager::Instance(), nullptr);
    EXPECT_EQ(AudioManager::get_instance().Get(), nullptr);
    // With no library there is no volume to read, and the switch reports off.
    EXPECT_FALSE(manager->get_isSoundEnabled());
    manager->set_isSoundEnabled(true); // ignored without the library
    manager->PlayMusic(ferrox::NewString("Theme"));
    manager->PlaySound(ferrox::NewString("LevelUp"));
    EXPECT_EQ(engine.Plays("Theme") + engine.Plays("LevelUp"), 0);
    // TearDown destroys only the fixture's own object, so this one is removed here.
    OndraEngine::Object::DestroyImmediate(second->get_gameObject().Get());
}

TEST_F(AudioManagerTest, TheSwitchesRestoreTheSavedVolume) {
    auto library = S::SoundManager::Instance();
    // Runs the same steps for sounds and then for music. The lambdas choose the matching volume
    // and switch, so a difference between the two would show in the trace.
    for (bool music : {false, true}) {
        SCOPED_TRACE(music ? "music" : "sound");
        auto volume = [&] { return music ? library->VolumeMusic() : library->VolumeSounds(); };
        auto setVolume = [&](float v) {
            music ? library->SetVolumeMusic(v) : library->SetVolumeSounds(v);
        };
        auto enabled = [&] {
            return music ? manager->get_isMusicEnabled() : manager->get_isSoundEnabled();
        };
        auto enable = [&](bool on) {
            music ? manager->set_isMusicEnabled(on) : manager->set_isSoundEnabled(on);
        };
        EXPECT_TRUE(enabled());
        setVolume(0.6f);
        enable(false);
        EXPECT_EQ(volume(), 0.0f);
        EXPECT_FALSE(enabled());
        enable(false); // already silent: the saved 0.6 stays
        enable(true);
        EXPECT_FLOAT_EQ(volume(), 0.6f);
        EXPECT_TRUE(enabled());
        setVolume(0.0005f); // at or below the threshold: off, and nothing worth saving
        EXPECT_FALSE(enabled());
        // Switching off at 0.0005 must not save that value. If it did, switching on again would
        // bring back 0.0005, which still reads as off, instead of 0.6.
        enable(false);
        enable(true);
        EXPECT_FLOAT_EQ(volume(), 0.6f);
    }
    // A saved volume of zero comes back as full volume.
    library->SetVolumeSounds(0.6f);
    manager->_savedSoundsVolume = 0;
    // The sounds are already on at 0.6 here, yet the volume becomes 1.0: switching on applies the
    // saved volume without first asking whether the switch was off.
    manager->set_isSoundEnabled(true);
    EXPECT_FLOAT_EQ(library->VolumeSounds(), 1.0f);
}

TEST_F(AudioManagerTest, MusicLoopsUntilStoppedAndTheSameTrackStartsOnce) {
    manager->PlayMusic(ferrox::NewString("Theme"));
    // The id is already the current one, so the call is ignored and the count stays at 1.
    manager->PlayMusic(ferrox::NewString("Theme"));
    EXPECT_EQ(engine.Plays("Theme"), 1);
    EndClips("Theme"); // ClipEnded: the track starts again
    EXPECT_EQ(engine.Plays("Theme"), 2);
    EXPECT_TRUE(engine.Playing("Theme"));
    manager->StopMusic();
    EXPECT_FALSE(engine.Playing("Theme"));
    // Runs the pump once more after the stop, to give an end handler that was left attached the
    // chance to start the track again.
    EndClips("Theme");
    EXPECT_EQ(engine.Plays("Theme"), 2) << "a stopped track came back";
    manager->PlayMusic(ferrox::NewString("Theme")); // after a stop the same id plays again
    EXPECT_EQ(engine.Plays("Theme"), 3);
    manager->PlayMusic(ferrox::NewString("Battle")); // another track replaces it
    EXPECT_FALSE(engine.Playing("Theme"));
    EXPECT_TRUE(engine.Playing("Battle"));
    // Starts the current track anew although its id is unchanged, which PlayMusic would not do.
    // Battle goes from one start to two.
    manager->RestartCurrentMusic();
    EXPECT_EQ(engine.Plays("Battle"), 2);
}

TEST_F(AudioManagerTest, TheAmbientTrackLoopsBesideTheMusic) {
    manager->PlayMusic(ferrox::NewString("Theme"));
    manager->PlayAmbientSound(ferrox::NewString("Rain"));
    manager->PlayAmbientSound(ferrox::NewString("Rain"));
    EXPECT_EQ(engine.Plays("Rain"), 1);
    // Ends only Rain's clips. Theme keeps playing, so the restart that follows comes from the
    // ambient track's own end handler.
    EndClips("Rain");
    EXPECT_EQ(engine.Plays("Rain"), 2);
    EXPECT_TRUE(engine.Playing("Theme"));
    manager->StopAmbientSound();
    EndClips("Rain");
    EXPECT_EQ(engine.Plays("Rain"), 2);
    EXPECT_TRUE(engine.Playing("Theme"));
    manager->StopAmbientSound();           // twice: nothing more
    manager->RestartCurrentAmbientSound(); // no id remembered: nothing
    EXPECT_EQ(engine.Plays("Rain"), 2);
}

TEST_F(AudioManagerTest, AnUnknownTrackIsReportedAndKeepsWhatPlays) {
    manager->PlayMusic(ferrox::NewString("Theme"));
    // Opened after Theme has started, so the counts below cover only the requests for the unknown
    // id.
    EngineLogCapture log;
    EXPECT_NO_THROW(manager->PlayMusic(ferrox::NewString("Nope")));
    EXPECT_EQ(log.Count("no track \"Nope\""), 1);
    EXPECT_TRUE(engine.Playing("Theme"));
    manager->PlayMusic(ferrox::NewString("Theme")); // still the current id: no restart
    EXPECT_EQ(engine.Plays("Theme"), 1);
    // The failed request must also leave Theme's end handler attached, or the track would fall
    // silent here instead of starting a second time.
    EndClips("Theme");
    EXPECT_EQ(engine.Plays("Theme"), 2);
    EXPECT_NO_THROW(manager->PlayAmbientSound(ferrox::NewString("Nope")));
    // The capture is still the same one, so 2 is the music report plus the ambient one.
    EXPECT_EQ(log.Count("no track \"Nope\""), 2);
}

// An unknown one-shot sound is reported and plays nothing, and its caller goes on.
TEST_F(AudioManagerTest, OneShotSoundsPlayOnceAndUnknownOnesAreReportedNotRaised) {
    manager->PlaySound(ferrox::NewString("LevelUp"));
    // One-shot sounds are not held back by id as tracks are: a repeated call plays again.
    manager->PlaySound(ferrox::NewString("LevelUp"));
    EXPECT_EQ(engine.Plays("LevelUp"), 2);
    EngineLogCapture log;
    EXPECT_NO_THROW(manager->PlaySound(ferrox::NewString("Nope")));
    // A null id must not raise either, and it does not add to the report that names "Nope".
    EXPECT_NO_THROW(manager->PlaySound(nullptr));
    EXPECT_EQ(log.Count("no sound effect \"Nope\""), 1);
    manager->PlaySound(ferrox::NewString("LevelUp"));
    EXPECT_EQ(engine.Plays("LevelUp"), 3);
}

TEST_F(AudioManagerTest, TheDialogStackPlaysItsSmallDialogSoundThroughTheLiveManager) {
    // The slot is given no manager and finds the live one by itself.
    Common::StackedSlot::PlaySmallShownSound();
    EXPECT_EQ(engine.Plays("PopUpWindow"), 1);
    manager->OnDestroy();
    // The pointers in byPool would now refer to freed sources. Emptying it also makes any source
    // created by the next call visible.
    engine.byPool.clear();                      // the library's sources went with it
    Common::StackedSlot::PlaySmallShownSound(); // no live manager: nothing, no error
    EXPECT_TRUE(engine.byPool.empty());
}

TEST_F(AudioManagerTest, ATrackOutlivingItsManagerRestartsNothing) {
    manager->PlayMusic(ferrox::NewString("Theme"));
    OndraEngine::Object::DestroyImmediate(go.Get());
    // The engine has already run OnDestroy on the component while destroying its object, so this
    // is a second call and has to do nothing.
    manager->OnDestroy();
    // Keeps TearDown from calling OnDestroy on it yet again.
    manager = nullptr;
    EXPECT_EQ(S::SoundManager::Instance(), nullptr);
    EXPECT_EQ(AudioManager::get_instance().Get(), nullptr);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::Audio
