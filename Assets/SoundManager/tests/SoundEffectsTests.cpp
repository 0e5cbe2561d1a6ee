// Definitions, effects, instances and the manager over the recording engine and a stepped clock.
#include "SoundManager/SoundFilters.h"
#include "SoundManager/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <typeinfo>

namespace TARNWICK_TEST_UNIT {

using namespace Vorn::SoundManager;

// Filter double that turns each setter call into a line of text in a log owned by the Source that
// made it. The log is held by reference, so that Source has to outlive the filter.
struct Filter final : EngineAudioFilter {
    Filter(std::vector<std::string>& log, AudioFilterKind kind) : log(log), kind(kind) {}
    bool Exists() const override { return exists; }
    void set_cutoffFrequency(float hz) override {
        // The cutoff is cut to a whole number, so 1500.0 from a low-pass filter is logged as "low
        // 1500".
        log.push_back((kind == AudioFilterKind::LowPass ? "low " : "high ") +
                      std::to_string(int(hz)));
    }
    // Resonance is logged in tenths: a Q of 1 gives "q 10" and 2 gives "q 20".
    void set_resonanceQ(float q) override { log.push_back("q " + std::to_string(int(q * 10))); }
    // Destroying marks the component as gone but frees nothing, so a test can still read the
    // object and its log line afterwards.
    void Destroy() override {
        log.push_back("destroyed");
        exists = false;
    }
    std::vector<std::string>& log;
    AudioFilterKind kind;
    bool exists = true;
};

// Source double without sound or time of its own. Nothing here ends a clip: a test sets playing to
// false to act out the end, and the code under test notices that through isPlaying.
struct Source final : EngineAudioSource {
    // The caller gets ownership and the source keeps a raw pointer for the tests. An entry in
    // filters is therefore valid only while the caller still holds the filter. Entries stay in the
    // order of creation, so filters[0] is the first one added.
    std::unique_ptr<EngineAudioFilter> AddFilter(AudioFilterKind kind) override {
        auto filter = std::make_unique<Filter>(filterLog, kind);
        filters.push_back(filter.get());
        return filter;
    }
    std::vector<std::string> filterLog;
    std::vector<Filter*> filters;
    bool Exists() const override { return exists; }
    float volume() const override { return vol; }
    // Volume is held within 0 to 1 here, while pitch is stored as given.
    void set_volume(float value) override { vol = std::clamp(value, 0.0f, 1.0f); }
    float pitch() const override { return pit; }
    void set_pitch(float value) override { pit = value; }
    AudioClipRef clip() const override { return clp; }
    void set_clip(AudioClipRef clip) override { clp = std::move(clip); }
    bool loop() const override { return lp; }
    void set_loop(bool value) override { lp = value; }
    bool bypassEffects() const override { return bypass; }
    void set_bypassEffects(bool value) override { bypass = value; }
    // The 3D settings in the order they arrive, values in hundredths.
    void set_dopplerLevel(float v) override { Setting("doppler", v); }
    void set_rolloffMode(int v) override { Setting("rolloff", float(v)); }
    void set_minDistance(float v) override { Setting("min", v); }
    void set_panLevel(float v) override { Setting("pan", v); }
    void set_spread(float v) override { Setting("spread", v); }
    void set_maxDistance(float v) override { Setting("max", v); }
    void Setting(const char* name, float v) {
        settings.push_back(std::string(name) + " " + std::to_string(int(v * 100)));
    }
    std::vector<std::string> settings;
    bool bypass = false;
    bool isPlaying() const override { return playing; }
    Vector3 position() const override { return pos; }
    void set_position(Vector3 value) override { pos = value; }
    // Counts starts as well as setting the flag, so a test can tell a play that was refused from
    // one that began and has since ended.
    void Play() override { playing = true, ++plays; }
    void Pause() override { playing = false; }
    void Stop() override { playing = false; }
    void Destroy() override { exists = false; }
    bool exists = true, playing = false, lp = false;
    int plays = 0;
    float vol = 1, pit = 1;
    AudioClipRef clp;
    Vector3 pos;
};

struct Scene final : SceneObject {
    bool Exists() const override { return alive; }
    bool alive = true;
};

// Engine double that hands out Source objects and remembers them by pool, so that tests can reach
// the sources the manager made. It keeps raw pointers, and ownership goes to the caller.
struct Engine final : AudioEngine {
    std::unique_ptr<EngineAudioSource> CreateSource(const std::string&,
                                                    const std::string& parent) override {
        auto source = std::make_unique<Source>();
        // The pool key is the last part of the parent path: "x/_ui" is filed under "_ui". With no
        // slash, rfind returns npos, adding 1 wraps it to 0, and the whole string becomes the key.
        byPool[parent.substr(parent.rfind('/') + 1)].push_back(source.get());
        return source;
    }
    // Only the latest scene object and its callback are kept; a second call replaces the pair that
    // UnloadScene acts on.
    std::shared_ptr<SceneObject> CreateSceneObject(const std::string&,
                                                   std::function<void()> onDestroy) override {
        scene = std::make_shared<Scene>();
        unload = std::move(onDestroy);
        return scene;
    }
    // The object is marked dead before the callback runs, so code that asks Exists from inside the
    // callback already sees false. CreateSceneObject must have been called first, or scene is
    // null.
    void UnloadScene() {
        scene->alive = false;
        unload();
    }
    std::optional<Vector3> ListenerPosition() override { return listener; }
    // Left empty, it stands for a scene without a listener.
    std::optional<Vector3> listener;
    std::map<std::string, std::vector<Source*>> byPool;
    std::shared_ptr<Scene> scene;
    std::function<void()> unload;
};

// Resource loader over a map. An unknown path gives an empty std::any rather than an exception,
// which is how the tests act out a missing asset.
struct Loader final : IResourceLoader {
    std::any Load(const std::string& path) override {
        // Counted before the lookup, so failed loads count too.
        ++loads[path];
        auto it = objects.find(path);
        return it == objects.end() ? std::any() : it->second;
    }
    std::map<std::string, std::any> objects;
    std::map<std::string, int> loads;
};

// Fixture with the time, the random draw, the engine and the loader all under the test's control.
// A test defines its effects, calls Start, then moves time on with Frame.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pump and the random source read now and draw through this at each call, so assigning
        // to those fields takes effect at once, without installing anything again.
        UpdatePump::SetInstance(std::make_unique<UpdatePump>([this] { return now; }));
        SoundRandom::Set([this] { return draw; });
        loader = std::make_shared<Loader>();
        config = std::make_shared<SoundManagerConfigurationData>();
        config->SharedPoolSettings = {{"ui", 2}};
        // The loader and the fixture share one configuration object, so an effect defined after
        // Start can still be found by the manager.
        loader->objects[SoundManagerConfiguration::DATA_ASSET_PATH] = config;
        loader->objects["a.wav"] = std::make_shared<const AudioClip>(AudioClip{"a", nullptr});
        loader->objects["c.wav"] = std::make_shared<const AudioClip>(AudioClip{"c", nullptr});
    }
    void TearDown() override {
        // The manager goes down first, while the pump and the random source are still installed.
        // The other two hold lambdas that capture this fixture and are dropped before it is
        // destroyed.
        SoundManager::Shutdown();
        SoundRandom::Set(nullptr);
        UpdatePump::SetInstance(nullptr);
    }
    // Registers an effect under its id and returns the very object the loader will hand out. Later
    // edits therefore reach the live definition: some settings are read at each play, others only
    // when the effect's pool is made.
    std::shared_ptr<SampleEffectConfiguration> Define(const std::string& id) {
        auto definition = std::make_shared<SampleEffectConfiguration>();
        definition->name = id;
        definition->clip.clips = {"a.wav"};
        config->Map.push_back({id, id + ".asset"});
        loader->objects[id + ".asset"] = definition;
        return definition;
    }
    // The returned pointer shares ownership of the manager. A test that wants the manager gone
    // within its body has to reset this handle as well as call Shutdown.
    std::shared_ptr<SoundManagerImplementation> Start() {
        SoundManager::Init(loader);
        return SoundManager::Instance();
    }
    // Time moves first and then one update runs, so a step of any length is a single frame that
    // sees the new time.
    void Frame(float seconds) {
        now += seconds;
        UpdatePump::Instance().Update();
    }
    float now = 100, draw = 0.5f;
    Engine engine;
    // Declared after engine because members are destroyed in reverse order: the slot is released
    // before the engine it refers to.
    ScopedServiceInstall<AudioEngine> installed{AudioEngineSlot(), engine};
    std::shared_ptr<Loader> loader;
    std::shared_ptr<SoundManagerConfigurationData> config;
};

TEST_F(EffectsTest, DefinitionsLoadOnceAndClipsSkipFailures) {
    auto click = Define("click");
    // The loader has no object for the middle path, so two of the three clips load and the random
    // choice is made among those two.
    click->clip.clips = {"a.wav", "missing.wav", "c.wav"};
    click->clip.isRandom = true;
    auto manager = Start();
    EXPECT_EQ(manager->GetEffect("nothing"), nullptr);
    auto first = manager->GetEffect("click");
    auto second = manager->GetEffect("click");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(loader->loads["click.asset"], 1);
    EXPECT_EQ(click->clip.LoadedCount(), 2);
    // The definition names every authored clip, the one that failed to load included.
    EXPECT_EQ(click->GetUsedClipWrappers(),
              (std::vector<std::string>{"a.wav", "missing.wav", "c.wav"}));
    // A draw close to 1 picks the last loaded clip, "c"; the failed entry takes up no place in the
    // choice.
    draw = 0.99f;
    EXPECT_EQ(click->TheClip()->name, "c");
    click->clip.isRandom = false;
    EXPECT_EQ(click->TheClip()->name, "a");
    EXPECT_EQ(click->EffectReferences(), 2);
    first->Dispose();
    // Disposing twice gives back one reference: the count goes from 2 to 1 and not to 0, which
    // would let the definition be released while second still uses it.
    first->Dispose();
    EXPECT_EQ(click->EffectReferences(), 1);
}

TEST_F(EffectsTest, ChanceAndInterval) {
    auto click = Define("click");
    click->playProbability = 0.5f;
    click->timingSettings.minInterval = 1.0f;
    click->concurrencySettings.uniquePoolSize = 3;
    auto manager = Start();
    auto effect = manager->GetEffect("click");
    // References to std::map values stay valid when other pools are added, so this one can be kept
    // for the whole test.
    std::vector<Source*>& sources = engine.byPool["click"];
    ASSERT_EQ(sources.size(), 3u);
    draw = 0.51f; // above the chance
    effect->Play();
    EXPECT_EQ(sources[0]->plays, 0);
    draw = 0.5f;
    // The play refused by chance just before did not count as a play: it took no source and did
    // not start the interval.
    effect->Play(); // the first play is never refused by the interval
    EXPECT_EQ(sources[0]->plays, 1);
    Frame(0.5f);
    effect->Play();
    EXPECT_EQ(sources[1]->plays, 0); // within the interval
    // The last accepted play was at 100 and the time is now 101, exactly the interval of 1, which
    // is enough. The refused play at 100.5 neither restarted the wait nor used up sources[1].
    Frame(0.5f);
    effect->Play();
    EXPECT_EQ(sources[1]->plays, 1);
}

TEST_F(EffectsTest, InstanceCallbacks) {
    auto click = Define("click");
    click->timingSettings.fadeOutTime = 1.0f;
    auto manager = Start();
    auto instance = manager->GetEffectInstance("click");
    std::vector<std::string> heard;
    auto record = [&heard](const char* who) {
        // Each entry is the callback's label and the number of the reason: 0 is StopCalled, 1
        // ClipEnded, 2 Interrupted and 3 AlreadyPlaying.
        return [&heard, who](StopReason r) { heard.push_back(who + std::to_string(int(r))); };
    };
    instance->Play(record("cb1:"));
    // The refusal goes to the callback of the second call; the first stays registered and hears
    // later how its own play ended.
    instance->Play(record("cb2:"));
    EXPECT_EQ(heard, std::vector<std::string>{"cb2:3"}); // AlreadyPlaying
    Source* source = engine.byPool["click"][0];
    source->playing = false; // the clip ends
    // The end of a clip is found by polling in the pump's update, so the report needs a frame.
    Frame(0.1f);
    EXPECT_EQ(heard.back(), "cb1:1");
    instance->Play(record("cb3:"));
    instance->Stop();
    EXPECT_EQ(heard.back(), "cb3:0"); // StopCalled at once, while fading out
    EXPECT_TRUE(source->playing);
    // While it fades out, the instance still counts as playing, although its stop has already been
    // reported.
    instance->Play(record("cb4:"));
    EXPECT_EQ(heard.back(), "cb4:3");
    Frame(1.0f);
    EXPECT_FALSE(source->playing);

    // Taken away by a later play on the full pool: Interrupted, once.
    auto other = manager->GetEffectInstance("click");
    instance->Play(record("cb5:"));
    other->Play(record("other:"));
    EXPECT_EQ(heard.back(), "cb5:2");
    // The update that follows must not find the lost source again and report a second time.
    Frame(0.1f);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "cb5:2"), 1);

    // A refused play reports Interrupted at once.
    click->timingSettings.minInterval = 10;
    // The limit is read from the definition at play time, so the change just made applies to an
    // existing instance. The last accepted play, by other, was 0.1 seconds ago, well within 10.
    instance->Play(record("cb6:"));
    EXPECT_EQ(heard.back(), "cb6:2");

    // The manager goes first: the playing instance hears Interrupted while `heard` still lives.
    manager.reset();
    SoundManager::Shutdown();
    EXPECT_EQ(heard.back(), "other:2");
}

TEST_F(EffectsTest, FireAndForgetWithCallbackOutlivesItsInstance) {
    auto click = Define("click");
    auto manager = Start();
    std::vector<StopReason> heard;
    // The effect returned by GetEffect is a temporary that is released at the end of this
    // statement, so the play and its callback have to be kept alive elsewhere until the clip ends.
    manager->GetEffect("click")->Play({1, 2, 3}, [&heard](StopReason r) { heard.push_back(r); });
    Source* source = engine.byPool["click"][0];
    EXPECT_EQ(source->pos, (Vector3{1, 2, 3}));
    Frame(0.1f);
    EXPECT_TRUE(heard.empty());
    source->playing = false;
    Frame(0.1f);
    EXPECT_EQ(heard, std::vector<StopReason>{StopReason::ClipEnded});

    // With only a callback the effect plays at the zero vector; a play refused by the minimum
    // interval reports Interrupted at once.
    click->timingSettings.minInterval = 100;
    heard.clear();
    // A position that is neither zero nor the earlier one, so the later check shows that the play
    // really writes the zero vector.
    source->pos = Vector3{7, 7, 7};
    manager->GetEffect("click")->Play([&heard](StopReason r) { heard.push_back(r); });
    EXPECT_EQ(heard, std::vector<StopReason>{StopReason::Interrupted});
    click->timingSettings.minInterval = 0;
    heard.clear();
    manager->GetEffect("click")->Play([&heard](StopReason r) { heard.push_back(r); });
    EXPECT_EQ(source->pos, (Vector3{0, 0, 0}));
    EXPECT_TRUE(heard.empty());
    source->playing = false;
    Frame(0.1f);
    EXPECT_EQ(heard, std::vector<StopReason>{StopReason::ClipEnded});
}

TEST_F(EffectsTest, TimedInstances) {
    auto later = Define("later");
    later->timingSettings.delayBeforePlay = 0.5f;
    auto manager = Start();
    std::vector<StopReason> heard;
    auto record = [&heard](StopReason r) { heard.push_back(r); };
    Source* source = nullptr;
    {
        auto instance = manager->GetEffectInstance("later");
        source = engine.byPool["later"][0];
        instance->Play(record);
        Frame(0.2f);
        instance->Stop();
        EXPECT_EQ(heard, std::vector<StopReason>{StopReason::StopCalled});
        // Time is now 0.7 seconds after the play, past the delay of 0.5, so a start that had not
        // been cancelled would show in plays.
        Frame(0.5f);
        EXPECT_EQ(source->plays, 0);

        instance->Play(record);
        instance->Dispose(); // during the delay
        EXPECT_EQ(heard.back(), StopReason::Interrupted);
        Frame(1);
        EXPECT_EQ(source->plays, 0);
    }
    // The fire-and-forget timed play starts after the delay, on real game time.
    manager->GetEffect("later")->Play();
    // Stops just short of the 0.5 second delay; the next frame of 0.1 reaches it.
    Frame(0.4f);
    EXPECT_EQ(source->plays, 0);
    Frame(0.1f);
    EXPECT_EQ(source->plays, 1);

    // A delayed play that finds no source reports Interrupted once.
    later->timingSettings.minInterval = 100;
    heard.clear();
    auto refused = manager->GetEffectInstance("later");
    refused->Play(record);
    // The play is accepted for waiting and refused only when the delay runs out: the last real
    // play was 0.6 seconds ago and the interval is 100.
    Frame(0.6f);
    // The play has already been reported as over, so stopping it must not add a StopCalled.
    refused->Stop();
    EXPECT_EQ(heard, std::vector<StopReason>{StopReason::Interrupted});
    manager.reset();
    SoundManager::Shutdown(); // while the callbacks' log still lives
}

TEST_F(EffectsTest, VolumesNextFrameAndPauseByType) {
    auto music = Define("music");
    music->type = AudioType::Music;
    music->concurrencySettings.useUniquePool = false;
    music->concurrencySettings.sharedPoolID = "ui";
    auto click = Define("click");
    auto manager = Start();
    manager->GetEffect("music")->Play();
    manager->GetEffect("click")->Play();
    // Sources of the shared pool "ui" are filed under "_ui", while an effect's own pool carries
    // the plain effect name.
    Source* musicSource = engine.byPool["_ui"][0];
    Source* clickSource = engine.byPool["click"][0];
    manager->SetVolumeMusic(0.25f);
    EXPECT_EQ(musicSource->vol, 1.0f); // not at once
    Frame(0.1f);
    EXPECT_EQ(musicSource->vol, 0.25f);
    EXPECT_EQ(clickSource->vol, 1.0f);

    manager->PauseSoundSystem(0, AudioType::Music);
    EXPECT_FALSE(musicSource->playing);
    EXPECT_TRUE(clickSource->playing);
    clickSource->playing = false; // its clip ended: the sweep drops it
    manager->PauseSoundSystem(0);
    // Music was paused twice, once by type and once with everything, and a single resume brings it
    // back. The click had ended before the second pause, so it must not be started by the resume.
    manager->ResumeSoundSystem(0);
    EXPECT_TRUE(musicSource->playing);
    EXPECT_FALSE(clickSource->playing);

    // An unknown shared pool fails the effect's making with the manager's error.
    auto broken = Define("broken");
    broken->concurrencySettings.useUniquePool = false;
    broken->concurrencySettings.sharedPoolID = "nope";
    try {
        manager->GetEffect("broken");
        // Reached only if no exception came; without it the test would pass silently.
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Shared Pool nope does not exist");
    }
}

TEST_F(EffectsTest, UnusedPoolsAndClipsGoAtTheSceneChange) {
    auto click = Define("click");
    auto manager = Start();
    auto effect = manager->GetEffect("click");
    EXPECT_EQ(manager->UniquePoolCount(), 1u);
    effect->Dispose();
    EXPECT_EQ(manager->UniquePoolCount(), 1u); // not in the middle of a scene
    // Disposing the effect dropped the last reference, but the pool and its clips are released by
    // the scene's unload callback.
    engine.UnloadScene();
    EXPECT_EQ(manager->UniquePoolCount(), 0u);
    EXPECT_EQ(click->clip.LoadedCount(), 0);
    UpdatePump::Instance().OnLevelWasLoaded(1);
    auto again = manager->GetEffect("click"); // loads again, new pool
    EXPECT_EQ(manager->UniquePoolCount(), 1u);
    EXPECT_EQ(click->clip.LoadedCount(), 1);
    // This time again still holds the effect, so the same callback has to leave the pool in place.
    engine.UnloadScene();
    EXPECT_EQ(manager->UniquePoolCount(), 1u); // still referenced
}

// Owner that counts how often a source is taken from it.
struct ListOwner final : IAudioSourceOwner {
    void OnAudioSourceRevoked() override { ++revoked; }
    AudioType type() const override { return AudioType::Music; }
    int revoked = 0;
};

TEST_F(EffectsTest, SourceListsBelongToTheirOwnerFromTheStart) {
    auto manager = Start();
    // Compared with a count taken beforehand, so the check does not depend on how many pools the
    // manager starts with.
    const size_t before = manager->UniquePoolCount();
    auto owner = std::make_shared<ListOwner>();
    AudioSourcePool& list = manager->GetAudioSourceList(3, owner, "voices");
    EXPECT_EQ(manager->UniquePoolCount(), before + 1);
    EXPECT_EQ(list.name(), "voices");
    ASSERT_EQ(list.size(), 3);
    for (int i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].owner(), owner) << i;
    EXPECT_EQ(owner->revoked, 0);
    // Revoking is allowed: another owner takes a source away from the first.
    auto other = std::make_shared<ListOwner>();
    // All three sources already belong to owner, so the pool can serve other only by taking one
    // away, and owner is told exactly once.
    EXPECT_NE(list.GetNextAudioSource(other), nullptr);
    EXPECT_EQ(owner->revoked, 1);
    EXPECT_FALSE(manager->isSuspended);
}

// Linear between keys and flat beyond them: a curve whose values the test can work out.
class KeyedCurve final : public FloatCurve {
public:
    // Needs at least one key, in order of rising time; Evaluate reads the first and last without
    // checking.
    explicit KeyedCurve(std::vector<std::pair<float, float>> keys) : m_Keys(std::move(keys)) {}
    float Evaluate(float time) override {
        if (time <= m_Keys.front().first)
            return m_Keys.front().second;
        for (std::size_t i = 1; i < m_Keys.size(); ++i)
            if (time <= m_Keys[i].first) {
                const auto [t0, v0] = m_Keys[i - 1];
                const auto [t1, v1] = m_Keys[i];
                // With keys (0, 1000) and (10, 2000), time 5 gives 1000 + 1000 * 5 / 10 = 1500.
                // The divisor cannot be zero: a time at or before t0 has already returned, so t1
                // is greater than t0 here.
                return v0 + (v1 - v0) * (time - t0) / (t1 - t0);
            }
        return m_Keys.back().second;
    }

private:
    std::vector<std::pair<float, float>> m_Keys;
};

TEST_F(EffectsTest, Filters) {
    auto click = Define("click");
    auto lowConstant = std::make_shared<LowPassFilterConfiguration>();
    auto high = std::make_shared<HighPassFilterConfiguration>();
    auto dynamic = std::make_shared<LowPassFilterConfiguration>();
    dynamic->freq.isConstant = false;
    dynamic->freq.valueCurve = std::make_shared<KeyedCurve>(
        std::vector<std::pair<float, float>>{{0.0f, 1000.0f}, {10.0f, 2000.0f}});
    dynamic->lowpassResonaceQ = 2.0f;
    // The null entry is skipped, so three filters are made and they keep the order of the list.
    click->filters = {lowConstant, nullptr, high, dynamic};
    engine.listener = Vector3{0, 0, 0};
    auto manager = Start();
    auto instance = manager->GetEffectInstance("click");
    Source* source = engine.byPool["click"][0];
    // Filters are set up when the pool is made, before any play. The dynamic one starts from its
    // curve's value at distance 0, which is 1000.
    EXPECT_EQ(source->filterLog, (std::vector<std::string>{"low 5000", "q 10", "high 5000", "q 10",
                                                           "low 1000", "q 20"}));
    source->filterLog.clear();
    instance->set_position({3, 4, 0}); // distance 5
    instance->Play();
    // Distance 5 lies halfway between the keys and gives 1500. Only the dynamic cutoff is written
    // again; the constant filters and the resonance are left as they were.
    EXPECT_EQ(source->filterLog, std::vector<std::string>{"low 1500"});
    instance->set_position({6, 8, 0});
    Frame(0.1f);
    EXPECT_EQ(source->filterLog.back(), "low 2000"); // held beyond the last key
    engine.listener.reset();
    Frame(0.1f);
    EXPECT_EQ(source->filterLog.back(), "low 1000"); // no listener: distance 0
    instance->Stop();
    source->filterLog.clear();
    Frame(0.1f);
    EXPECT_TRUE(source->filterLog.empty()); // stopped: no more updates

    // Disposing: components that still exist are destroyed, a destroyed one is left alone.
    source->filters[0]->exists = false;
    manager.reset();
    SoundManager::Shutdown();
    EXPECT_EQ(std::count(source->filterLog.begin(), source->filterLog.end(), "destroyed"), 2);
    Frame(0.1f);
    EXPECT_EQ(std::count(source->filterLog.begin(), source->filterLog.end(), "destroyed"), 2);
}

TEST_F(EffectsTest, SetupListenerKeepsAndEnablesTheListener) {
    struct Listener final : EngineAudioListener {
        std::vector<bool> calls;
        void set_enabled(bool value) override { calls.push_back(value); }
    };
    auto manager = Start();
    auto listener = std::make_shared<Listener>();
    manager->SetupListener("unused", listener);
    // Comparing the whole list checks that the listener was enabled exactly once and not switched
    // off in between.
    EXPECT_EQ(listener->calls, std::vector<bool>{true});
    EXPECT_EQ(manager->Listener(), listener);
    manager->SetupListener("", nullptr);
    EXPECT_EQ(manager->Listener(), nullptr);
}

TEST_F(EffectsTest, NoConfigurationRunsWithTheDefaultPool) {
    // The loader now returns an empty value for the configuration. The manager still starts, with
    // one source in a default pool, and an unknown effect gives null instead of an error.
    loader->objects.erase(SoundManagerConfiguration::DATA_ASSET_PATH);
    auto manager = Start();
    EXPECT_EQ(engine.byPool["_Default"].size(), 1u);
    EXPECT_EQ(manager->GetEffect("click"), nullptr);
}

TEST_F(EffectsTest, PlayPermissionDrawsOnlyBelowCertaintyAndAfterTheInterval) {
    struct Case {
        float probability, draw, minInterval, sinceLastPlay;
        bool allowed;
        int draws;
    };
    // Each row gives the chance, the draw, the interval, the time since the last play, the
    // expected answer and the expected number of draws. The draw count pins down the order of the
    // checks: a chance of 0.5 with a draw of 0.1 would pass, but after 0.5 of 1 second it is
    // refused with no draw made.
    const Case cases[] = {
        {1.0f, 0.9f, 0, 0, true, 0}, // certain: no draw
        {1.5f, 1.0f, 0, 0, true, 0}, // above certainty: no draw
        {0.0f, 0.0f, 0, 0, true, 1}, // never, unless the draw is exactly 0
        {0.0f, 0.01f, 0, 0, false, 1},
        {0.5f, 0.5f, 0, 0, true, 1}, // a draw equal to the chance passes
        {0.5f, 0.51f, 0, 0, false, 1},
        {1.0f, 0.5f, 1, 0.5f, false, 0}, // within the interval: refused before any draw
        {0.5f, 0.1f, 1, 0.5f, false, 0},
        {1.0f, 0.5f, 1, 1.0f, true, 0}, // the interval itself has passed
    };
    for (const Case& c : cases) {
        SampleEffectConfiguration definition;
        definition.playProbability = c.probability;
        definition.timingSettings.minInterval = c.minInterval;
        int draws = 0;
        SoundRandom::Set([&] {
            ++draws;
            return c.draw;
        });
        definition.OnPlay();
        // The clock is moved without an update, because the interval is checked against the
        // current time when permission is asked.
        now += c.sinceLastPlay;
        EXPECT_EQ(definition.IsPlayAllowed(), c.allowed)
            << c.probability << " " << c.draw << " " << c.sinceLastPlay;
        EXPECT_EQ(draws, c.draws) << c.probability << " " << c.draw << " " << c.sinceLastPlay;
    }
    // The last lambda from the loop refers to loop variables that no longer exist, so the
    // fixture's own draw has to be put back before anything asks for a random number.
    SoundRandom::Set([this] { return draw; });
    // Enabling (loading) the definition forgets its last play: the interval never refuses.
    SampleEffectConfiguration definition;
    definition.timingSettings.minInterval = 1000;
    definition.OnPlay();
    EXPECT_FALSE(definition.TimePassed());
    definition.OnEnable();
    EXPECT_TRUE(definition.TimePassed());
    EXPECT_THROW(definition.GetAudioSourceProvider(), std::logic_error);
}

TEST_F(EffectsTest, SourcesAreConfiguredInOrderWhenTheirOwnPoolIsMade) {
    auto click = Define("click");
    click->loop = true;
    click->volume = 0.5f;
    click->ignoreFilters = true;
    // The values are in the order of the settings log below: 2.0 becomes "doppler 200", 0.25
    // becomes "spread 25" and 40 becomes "max 4000".
    click->sound3DSettings = {2.0f, 0, 3.0f, 0.5f, 0.25f, 40.0f};
    click->concurrencySettings.uniquePoolSize = 2;
    auto manager = Start();
    auto effect = manager->GetEffect("click");
    ASSERT_EQ(engine.byPool["click"].size(), 2u);
    // Both sources are checked before the first play, so the settings must come from making the
    // pool. Comparing the full log also shows that each setting was written once.
    for (Source* source : engine.byPool["click"]) {
        EXPECT_EQ(source->clp->name, "a");
        EXPECT_TRUE(source->lp);
        EXPECT_TRUE(source->bypass);
        EXPECT_EQ(source->settings, (std::vector<std::string>{"doppler 200", "rolloff 0", "min 300",
                                                              "pan 50", "spread 25", "max 4000"}));
    }
    effect->Play();
    EXPECT_EQ(engine.byPool["click"][0]->vol, 0.5f); // the effect's own volume, full fade
}

TEST_F(EffectsTest, PitchAndClipAreFixedOnAnOwnPoolUnlessRandomAndFreshOnASharedOne) {
    // An own pool with a fixed pitch and clip: set once, when the pool is made.
    auto fixed = Define("fixed");
    // An own pool with a random pitch but a fixed clip: a fresh pitch every play, same clip.
    auto pitched = Define("pitched");
    pitched->pitch.isRandom = true;
    pitched->pitch.minValue = 0.5f;
    pitched->pitch.maxValue = 1.5f;
    // A shared pool: everything afresh every play, filters included.
    auto shared = Define("shared");
    shared->concurrencySettings.useUniquePool = false;
    shared->concurrencySettings.sharedPoolID = "ui";
    shared->filters = {std::make_shared<HighPassFilterConfiguration>()};
    auto manager = Start();
    // Has to be set before the effects are made, since the random pitch is drawn along with the
    // pool: a draw of 0 gives the minimum, 0.5, and the later draw of 1 gives the maximum, 1.5.
    draw = 0;
    auto fixedEffect = manager->GetEffect("fixed");
    auto pitchedEffect = manager->GetEffect("pitched");
    auto sharedEffect = manager->GetEffect("shared");
    Source* fixedSource = engine.byPool["fixed"][0];
    Source* pitchedSource = engine.byPool["pitched"][0];
    EXPECT_EQ(pitchedSource->pit, 0.5f); // drawn when the pool was made

    // Changed after the pool was made, so the play must keep the pitch of 1.0 already on the
    // source.
    fixed->pitch.maxValue = 2.0f;
    fixedEffect->Play();
    EXPECT_EQ(fixedSource->pit, 1.0f);
    draw = 1;
    pitchedEffect->Play();
    EXPECT_EQ(pitchedSource->pit, 1.5f);
    EXPECT_EQ(pitchedSource->clp->name, "a");

    Source* first = engine.byPool["_ui"][0];
    EXPECT_TRUE(first->filterLog.empty()); // nothing until a play takes the source
    sharedEffect->Play();
    EXPECT_EQ(first->filterLog, (std::vector<std::string>{"high 5000", "q 10"}));
    first->playing = false;
    // A pitch that is not random takes its value from maxValue. On the shared pool it is read at
    // every play, so the first source ends up with 1.25.
    shared->pitch.maxValue = 1.25f;
    sharedEffect->Play(); // the rotation's second source
    first->playing = false;
    engine.byPool["_ui"][1]->playing = false;
    sharedEffect->Play(); // the first again: its old filter goes, a new one comes
    EXPECT_EQ(first->filterLog,
              (std::vector<std::string>{"high 5000", "q 10", "destroyed", "high 5000", "q 10"}));
    EXPECT_EQ(first->pit, 1.25f);
}

TEST_F(EffectsTest, AnyNonZeroDelayMakesTheTimedKind) {
    // A positive delay waits on the pump; a negative one has nothing to wait for, yet its
    // effect is still of the timed kind.
    const float delays[] = {0.0f, 0.5f, -1.0f, 1e-6f};
    for (int i = 0; i < 4; ++i)
        Define("d" + std::to_string(i))->timingSettings.delayBeforePlay = delays[i];
    auto manager = Start();
    std::vector<std::shared_ptr<ISoundEffect>> effects;
    for (int i = 0; i < 4; ++i)
        effects.push_back(manager->GetEffect("d" + std::to_string(i)));
    std::vector<const std::type_info*> kinds;
    for (const auto& effect : effects) {
        const ISoundEffect& made = *effect;
        // typeid on a reference to a polymorphic type gives the class of the actual object. The
        // pointers are stored because type_info cannot be copied, and they are dereferenced below
        // to compare types rather than addresses.
        kinds.push_back(&typeid(made));
    }
    EXPECT_NE(*kinds[0], *kinds[1]);
    EXPECT_EQ(*kinds[2], *kinds[1]);
    EXPECT_EQ(*kinds[3], *kinds[1]);
    effects[1]->Play();
    Source* later = engine.byPool["d1"][0];
    EXPECT_EQ(later->plays, 0);
    Frame(0.5f);
    EXPECT_EQ(later->plays, 1);
}

} // namespace TARNWICK_TEST_UNIT
