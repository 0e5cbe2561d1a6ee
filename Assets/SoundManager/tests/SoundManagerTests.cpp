/*
 * Drives the update pump, handler set, scheduled actions, configuration, source pools and volume
 * fades with a hand-moved clock and fakes in place of the audio engine. The fixture gives each of
 * its tests a fresh pump that reads `now`, and `Frame` moves that clock before it runs one update,
 * so delays and fades pass without real waiting. A pool built in a test creates its sources
 * through the installed engine, which keeps raw pointers to them. A test can therefore act through
 * a wrapper and then check, or change, the engine source underneath.
 */
#include "SoundManager/AudioSourcePool.h"
#include "SoundManager/SoundManagerConfiguration.h"
#include "SoundManager/UpdatePump.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <set>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using namespace Vorn::SoundManager;

// Engine sources that record their calls; a test ends a clip with `finished`.
struct RecordingSource final : EngineAudioSource {
    // The log is held by reference and shared by all sources of one engine, so the entries keep
    // the order of calls across sources. The log must outlive the source.
    explicit RecordingSource(std::vector<std::string>& log, std::string name)
        : log(log), name(std::move(name)) {}
    bool Exists() const override { return exists; }
    float volume() const override { return m_Volume; }
    // Clamps to 0..1, so a test that reads the engine volume can't see a value outside that range.
    void set_volume(float value) override { m_Volume = std::clamp(value, 0.0f, 1.0f); }
    float pitch() const override { return 1; }
    void set_pitch(float) override {}
    AudioClipRef clip() const override { return nullptr; }
    void set_clip(AudioClipRef) override {}
    bool loop() const override { return false; }
    void set_loop(bool) override {}
    bool bypassEffects() const override { return false; }
    void set_bypassEffects(bool) override {}
    // Follows Play, Pause and Stop. A test can also clear `playing` directly to act out a clip
    // that ran to its end, which adds nothing to the log.
    bool isPlaying() const override { return playing; }
    Vector3 position() const override { return {}; }
    void set_position(Vector3) override {}
    void Play() override {
        log.push_back(name + " play");
        playing = true;
    }
    void Pause() override {
        log.push_back(name + " pause");
        playing = false;
    }
    void Stop() override {
        log.push_back(name + " stop");
        playing = false;
    }
    // Drops the flag but frees nothing, so the object can still be read afterwards.
    void Destroy() override { exists = false; }
    std::vector<std::string>& log;
    std::string name;
    bool exists = true, playing = false;
    float m_Volume = 1;
};

struct RecordingEngine final : AudioEngine {
    std::unique_ptr<EngineAudioSource> CreateSource(const std::string& name,
                                                    const std::string& parent) override {
        // The log name is the last part of the parent path plus the number of sources made so far:
        // the first source under "ZOV_SoundManagerPools/_Default" is "_Default#0". The number
        // counts across pools, not per pool. A parent without a slash is used whole, because npos
        // + 1 wraps to 0.
        auto source = std::make_unique<RecordingSource>(
            log, parent.substr(parent.rfind('/') + 1) + "#" + std::to_string(sources.size()));
        // Ownership goes to the caller with the return, so this pointer is good only as long as
        // the caller keeps the source.
        sources.push_back(source.get());
        parents.push_back(parent + "/" + name);
        return source;
    }
    std::vector<std::string> log;
    std::vector<RecordingSource*> sources;
    std::vector<std::string> parents;
};

// Bookkeeping that records which wrappers are active or paused, keyed by address. A paused source
// stays in `active` as well; playing it again takes it out of `paused`, and a stop takes it out of
// both.
struct Manager final : SourceBookkeeping {
    void OnPlay(AudioSourceWrapper& s) override { active.insert(&s), paused.erase(&s); }
    void OnPause(AudioSourceWrapper& s) override { paused.insert(&s); }
    void OnStop(AudioSourceWrapper& s) override { active.erase(&s), paused.erase(&s); }
    // The enum value is the index into `volumes`, so the array needs one entry per audio type. The
    // fade test sets entry 1 to change the music volume.
    float GetGlobalVolume(AudioType type) const override { return volumes[static_cast<int>(type)]; }
    std::set<AudioSourceWrapper*> active, paused;
    float volumes[2] = {1, 1};
};

// Counts its revocations in an int that belongs to the test, so the count can be read without
// asking the owner. That int must outlive the owner.
struct Owner final : IAudioSourceOwner {
    explicit Owner(int& revoked, AudioType kind = AudioType::Sound)
        : revoked(revoked), kind(kind) {}
    void OnAudioSourceRevoked() override { ++revoked; }
    AudioType type() const override { return kind; }
    int& revoked;
    AudioType kind;
};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock lambda captures the fixture and reads `now` at each call, so a change to `now`
        // is seen at once. TearDown removes the pump while the fixture still exists, so the lambda
        // is not left with a dangling pointer.
        UpdatePump::SetInstance(std::make_unique<UpdatePump>([this] { return now; }));
    }
    void TearDown() override { UpdatePump::SetInstance(nullptr); }
    // Moves the clock and runs one frame.
    void Frame(float seconds) {
        // The clock moves first, so handlers called by this update see the new time.
        now += seconds;
        UpdatePump::Instance().Update();
    }
    float now = 0;
    RecordingEngine engine;
    // Declared after `engine`, so it is set up once the engine exists and is destroyed before it.
    ScopedServiceInstall<AudioEngine> installed{AudioEngineSlot(), engine};
};

struct Calls {
    std::vector<std::string> log;
    void A() { log.push_back("A"); }
    void B() { log.push_back("B"); }
    void C() { log.push_back("C"); }
    // Removes the handler that is being called. The handler built here is a new object; it matches
    // the stored one because it names the same target and method.
    void RemovesItself() {
        log.push_back("self");
        UpdatePump::Instance().updateEvent().RemoveHandler(
            Handler::Of<Calls, &Calls::RemovesItself>(this));
    }
    void RemovesA() {
        log.push_back("removesA");
        UpdatePump::Instance().updateEvent().RemoveHandler(Handler::Of<Calls, &Calls::A>(this));
    }
};

// The second add of A changes nothing, neither the count nor the order. In the second pass
// RemovesA runs first as the newest, and A, which was still to come in that pass, is no longer
// called.
TEST_F(SoundTest, PumpCallsNewestFirstAndSurvivesRemovals) {
    Calls calls;
    IEvent& update = UpdatePump::Instance().updateEvent();
    update.AddHandler(Handler::Of<Calls, &Calls::A>(&calls));
    update.AddHandler(Handler::Of<Calls, &Calls::B>(&calls));
    update.AddHandler(Handler::Of<Calls, &Calls::A>(&calls)); // once only
    update.AddHandler(Handler::Of<Calls, &Calls::RemovesItself>(&calls));
    Frame(0);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"self", "B", "A"}));
    calls.log.clear();
    update.AddHandler(Handler::Of<Calls, &Calls::RemovesA>(&calls));
    Frame(0);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"removesA", "B"}));
    calls.log.clear();
    update.RemoveHandler(Handler::Of<Calls, &Calls::B>(&calls));
    update.RemoveHandler(Handler::Of<Calls, &Calls::RemovesA>(&calls));
    Frame(0);
    EXPECT_TRUE(calls.log.empty());
}

// The pause from 10 to 25 leaves out 15 seconds: at 25 the game time is 25 - 15 = 10, and at 26 it
// is 11.
TEST_F(SoundTest, RealGameTimeLeavesPausesOut) {
    UpdatePump& pump = UpdatePump::Instance();
    now = 10;
    EXPECT_EQ(pump.realGameTime(), 10);
    pump.OnApplicationPause(true);
    now = 25;
    pump.OnApplicationPause(false);
    EXPECT_EQ(pump.realGameTime(), 10);
    now = 26;
    EXPECT_EQ(pump.realGameTime(), 11);
}

TEST_F(SoundTest, TheSetKeepsOneEntryPerHandlerNewestFirst) {
    Calls calls;
    HandlerSet set;
    EXPECT_EQ(set.GetFirst(), nullptr);
    EXPECT_TRUE(set.Add(Handler::Of<Calls, &Calls::A>(&calls)));
    EXPECT_TRUE(set.Add(Handler::Of<Calls, &Calls::B>(&calls)));
    Calls other;
    EXPECT_TRUE(set.Add(Handler::Of<Calls, &Calls::A>(&other)));  // same operation, other object
    // The refused add does not move B to the front either: the walk below still finds it in the
    // middle.
    EXPECT_FALSE(set.Add(Handler::Of<Calls, &Calls::B>(&calls))); // a fresh handler, same call
    std::vector<Handler> walked;
    for (const HandlerSet::SetItem* item = set.GetFirst(); item; item = item->next())
        walked.push_back(item->current());
    EXPECT_EQ(walked, (std::vector<Handler>{Handler::Of<Calls, &Calls::A>(&other),
                                            Handler::Of<Calls, &Calls::B>(&calls),
                                            Handler::Of<Calls, &Calls::A>(&calls)}));
    // Takes out the middle entry, so the walk must still reach the older one behind it. Each
    // remaining A then runs once, on its own object.
    set.Remove(Handler::Of<Calls, &Calls::B>(&calls));
    EXPECT_FALSE(set.Contains(Handler::Of<Calls, &Calls::B>(&calls)));
    EXPECT_TRUE(set.Contains(Handler::Of<Calls, &Calls::A>(&calls)));
    set.CallHandlers();
    EXPECT_EQ(calls.log, std::vector<std::string>{"A"});
    EXPECT_EQ(other.log, std::vector<std::string>{"A"});
}

TEST_F(SoundTest, PausedTimeIsLeftOutOfRealGameTime) {
    struct Message {
        float at;
        bool isPaused;
    };
    struct Case {
        const char* label;
        std::vector<Message> messages;
        float readAt;
        float expected;
    };
    // Time is left out at the resume, not during the pause, so a pause still open at 30 reads 30.
    // Several pauses add up: 2 to 4 and 6 to 9 leave out 5 seconds, so 10 reads as 5.
    const Case cases[] = {
        {"no pause", {}, 12, 12},
        {"one pause", {{10, true}, {25, false}}, 26, 11},
        {"still paused", {{10, true}}, 30, 30},
        {"two pauses", {{2, true}, {4, false}, {6, true}, {9, false}}, 10, 5},
        // The pause start is still 0: the whole time up to the resume is left out.
        {"a resume without a pause", {{7, false}}, 9, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        now = 0;
        // A new pump per case, with the clock back at 0, keeps the time left out in one case from
        // carrying over into the next.
        UpdatePump::SetInstance(std::make_unique<UpdatePump>([this] { return now; }));
        UpdatePump& pump = UpdatePump::Instance();
        for (const Message& message : c.messages) {
            now = message.at;
            pump.OnApplicationPause(message.isPaused);
        }
        now = c.readAt;
        EXPECT_FLOAT_EQ(pump.realGameTime(), c.expected);
    }
}

struct ClockReader {
    void Read() { seen.push_back(UpdatePump::Instance().realGameTime()); }
    std::vector<float> seen;
};

// The clock starts at 5 and steps on each read, so an extra read shows up as a different number.
// The first pass reads 6 and hands it to both handlers, the direct call after it reads 7, and the
// second pass reads 8.
TEST_F(SoundTest, AnUpdatePassReadsTheClockOnce) {
    int reads = 0;
    float clock = 5;
    UpdatePump::SetInstance(std::make_unique<UpdatePump>([&reads, &clock] {
        ++reads;
        return clock += 1; // a clock that moves on every read
    }));
    ClockReader a, b;
    UpdatePump::Instance().updateEvent().AddHandler(
        Handler::Of<ClockReader, &ClockReader::Read>(&a));
    UpdatePump::Instance().updateEvent().AddHandler(
        Handler::Of<ClockReader, &ClockReader::Read>(&b));
    UpdatePump::Instance().Update();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(a.seen, b.seen); // the time the pass began
    EXPECT_EQ(a.seen, std::vector<float>{6});
    EXPECT_EQ(UpdatePump::Instance().realGameTime(), 7); // outside a pass: the clock itself
    UpdatePump::Instance().Update();
    EXPECT_EQ(b.seen, (std::vector<float>{6, 8}));
}

TEST_F(SoundTest, ScheduledActions) {
    std::vector<std::string> log;
    ScheduledAction action;
    // With a delay of 0 the callback runs inside Schedule, before any frame.
    action.Schedule(
        0, [&log](StopCallback) { log.push_back("now"); }, nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"now"});
    // The third argument is what the callback receives as `cb`: calling it with ClipEnded, whose
    // value is 1, logs "reason 1".
    action.Schedule(
        0.5f, [&log](StopCallback cb) { log.push_back("late"), cb(StopReason::ClipEnded); },
        [&log](StopReason r) { log.push_back("reason " + std::to_string(int(r))); });
    EXPECT_TRUE(action.isSheduled());
    Frame(0.25f);
    EXPECT_EQ(log.size(), 1u);
    UpdatePump::Instance().OnApplicationPause(true);
    now += 100; // paused time does not count
    UpdatePump::Instance().OnApplicationPause(false);
    // Game time is now 0.45: 0.25 before the pause and 0.2 after it. The wait of 0.5 is not over
    // yet.
    Frame(0.2f);
    EXPECT_EQ(log.size(), 1u);
    Frame(0.05f); // the first frame at the target
    EXPECT_EQ(log, (std::vector<std::string>{"now", "late", "reason 1"}));
    EXPECT_FALSE(action.isSheduled());
    // Cancel: nothing is called.
    action.Schedule(
        1, [&log](StopCallback) { log.push_back("never"); }, nullptr);
    // A null callback with no delay drops the pending action, so the frame past its target leaves
    // the log at three entries.
    action.Schedule(0, nullptr, nullptr);
    Frame(2);
    EXPECT_EQ(log.size(), 3u);
}

// The second schedule is made at 0.5 and is due at 1.5, so the frame that reaches 1.0 must stay
// silent. The long frame after the call shows that an action runs once and does not repeat.
TEST_F(SoundTest, SchedulingWhilePendingReplacesAndRestartsTheWait) {
    std::vector<std::string> log;
    ScheduledAction action;
    action.Schedule(
        1, [&log](StopCallback) { log.push_back("first"); }, nullptr);
    Frame(0.5f);
    action.Schedule(
        1, [&log](StopCallback) { log.push_back("second"); }, nullptr);
    Frame(0.5f); // the first one's time: nothing, it was replaced
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(action.isSheduled());
    Frame(0.25f);
    EXPECT_TRUE(log.empty());
    Frame(0.25f); // one second after the second schedule
    EXPECT_EQ(log, std::vector<std::string>{"second"});
    Frame(5);
    EXPECT_EQ(log, std::vector<std::string>{"second"});
    // A schedule of no time replacing a pending one calls the new callback at once.
    action.Schedule(
        1, [&log](StopCallback) { log.push_back("never"); }, nullptr);
    // A negative delay acts like 0.
    action.Schedule(
        -1, [&log](StopCallback) { log.push_back("now"); }, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "now"}));
    Frame(2);
    EXPECT_EQ(log.size(), 2u);
}

TEST(SoundManagerConfiguration, PathsPoolsAndIds) {
    // The result starts after the first "Resources/" folder, so a second one stays in the path,
    // and just the last extension is cut: "a.b.wav" gives "a.b". A path with no such folder, or
    // with nothing after it, gives no value.
    const std::pair<std::string, std::optional<std::string>> paths[] = {
        {"Assets/Resources/Conf/SoundManager/Config.asset", "Conf/SoundManager/Config"},
        {"Assets/Audio/Resources/UI/Resources/click.wav", "UI/Resources/click"},
        {"Assets/Audio/click.wav", std::nullopt},
        {"Assets/Resources/a.b.wav", "a.b"},
        {"Assets/Resources", std::nullopt},
        {"Resources/noext", "noext"}};
    for (const auto& [path, expected] : paths)
        EXPECT_EQ(GetResourcePathFromAssetPath(path), expected) << path;

    auto data = std::make_shared<SoundManagerConfigurationData>();
    // With duplicate keys the first entry wins, here and for the pool sizes below. Names are
    // case-sensitive, so "Click" finds nothing.
    data->Map = {{"click", "a.asset"}, {"click", "b.asset"}};
    SoundManagerConfiguration config(data);
    EXPECT_EQ(config.GetConfigurationAssetPath("click"), std::optional<std::string>("a.asset"));
    EXPECT_EQ(config.GetConfigurationAssetPath("Click"), std::nullopt);
    EXPECT_EQ(config.GetSharedPoolsList(), std::vector<std::string>{"Default"});
    // Asked twice on purpose: the default must not pile up in the list.
    EXPECT_EQ(config.GetSharedPoolsList(), std::vector<std::string>{"Default"});
    EXPECT_EQ(config.GetSharedPoolSize("Default"), 1);
    EXPECT_EQ(config.GetSharedPoolSize("Other"), 0);
    // The configuration shares this data and reads it at each call, so settings added later
    // replace the default list. Duplicate names stay in the list, while the size comes from the
    // first, 4.
    data->SharedPoolSettings = {{"ui", 4}, {"ui", 9}};
    EXPECT_EQ(config.GetSharedPoolsList(), (std::vector<std::string>{"ui", "ui"}));
    EXPECT_EQ(config.GetSharedPoolSize("ui"), 4);

    // Without a configuration the manager still starts: the default pool, no effects.
    struct Nothing final : IResourceLoader {
        // An empty `any` stands for an asset that was not found.
        std::any Load(const std::string&) override { return {}; }
    } nothing;
    SoundManagerConfiguration missing(SoundManagerConfiguration::DATA_ASSET_PATH, nothing);
    EXPECT_FALSE(missing.Loaded());
    EXPECT_EQ(missing.GetSharedPoolsList(), std::vector<std::string>{"Default"});
    EXPECT_EQ(missing.GetConfigurationAssetPath("click"), std::nullopt);
}

TEST_F(SoundTest, RevokingPoolRotates) {
    Manager manager;
    AudioSourcePool pool(3, "_Default", manager);
    EXPECT_EQ(engine.parents[0], "ZOV_SoundManagerPools/_Default/AudioSource");
    int revoked[4] = {};
    std::vector<std::shared_ptr<Owner>> owners;
    for (int& r : revoked)
        owners.push_back(std::make_shared<Owner>(r));
    std::vector<AudioSourceWrapper*> given;
    for (int i = 0; i < 4; ++i) {
        std::shared_ptr<AudioSourceWrapper> source = pool.GetNextAudioSource(owners[i]);
        ASSERT_NE(source, nullptr);
        // Each source is played, so all three are busy when the fourth request comes. The search
        // wraps round to source 0 and takes it from its owner, who is told once.
        source->Play();
        given.push_back(source.get());
    }
    EXPECT_EQ(given, (std::vector<AudioSourceWrapper*>{&pool[0], &pool[1], &pool[2], &pool[0]}));
    EXPECT_EQ(revoked[0], 1); // the first owner lost source 0
    EXPECT_EQ(given[3]->owner(), owners[3]);
    EXPECT_THROW(pool[3], std::out_of_range);

    // A paused source counts as used.
    pool[1].Pause();
    EXPECT_TRUE(pool[1].isUsed());
    EXPECT_FALSE(pool[1].isPlaying());
}

TEST_F(SoundTest, PoolWithoutRevokingOrSourcesGivesNone) {
    Manager manager;
    int revoked = 0;
    auto owner = std::make_shared<Owner>(revoked);
    // The last argument turns revoking off: with both sources playing, a request gives null and
    // takes nothing from an owner.
    AudioSourcePool pool(2, "own", manager, false);
    pool.GetNextAudioSource(owner)->Play();
    pool.GetNextAudioSource(owner)->Play();
    EXPECT_EQ(pool.GetNextAudioSource(owner), nullptr);
    engine.sources[1]->playing = false; // its clip ended
    EXPECT_EQ(pool.GetNextAudioSource(owner).get(), &pool[1]);
    // A pool of size 0 gives null even with revoking left at its default.
    AudioSourcePool empty(0, "empty", manager);
    EXPECT_EQ(empty.GetNextAudioSource(owner), nullptr);
    EXPECT_FALSE(pool.toDispose);
    // Dispose sets the mark even while source 0 is still playing, and a later request on the same
    // pool clears it.
    pool.Dispose();
    EXPECT_TRUE(pool.toDispose);
    engine.sources[0]->playing = false;
    pool.GetNextAudioSource(owner);
    EXPECT_FALSE(pool.toDispose); // used again
}

TEST_F(SoundTest, APlainSearchGoesOnJustAfterWhereTheLastOneBegan) {
    Manager manager;
    int revoked = 0;
    auto owner = std::make_shared<Owner>(revoked);
    AudioSourcePool pool(3, "own", manager, false);
    for (int i = 0; i < 3; ++i)
        pool.GetNextAudioSource(owner)->Play();
    EXPECT_EQ(pool.GetNextAudioSource(owner), nullptr); // began at source 0, came back to it
    engine.sources[0]->playing = false;
    engine.sources[2]->playing = false;
    // The walk goes on from source 1: source 2 is the first free one it meets.
    EXPECT_EQ(pool.GetNextAudioSource(owner).get(), &pool[2]);
    // Source 2 was handed out but not played, yet the rotation moves on to source 0 rather than
    // giving 2 again.
    EXPECT_EQ(pool.GetNextAudioSource(owner).get(), &pool[0]);
    EXPECT_EQ(revoked, 0);
}

TEST_F(SoundTest, VolumesAndFades) {
    Manager manager;
    int revoked = 0;
    auto music = std::make_shared<Owner>(revoked, AudioType::Music);
    AudioSourcePool pool(1, "p", manager);
    // The pool keeps the wrapper alive, so the reference stays good after the returned pointer is
    // gone.
    AudioSourceWrapper& source = *pool.GetNextAudioSource(music);
    source.set_volume(1.5f);
    EXPECT_EQ(source.volume(), 1.0f);
    source.set_volume(-1);
    EXPECT_EQ(source.volume(), 0.0f);
    source.set_volume(0.8f);
    manager.volumes[1] = 0.5f;
    // The engine volume is the fade level times the source's own volume times the global volume of
    // the owner's type. It starts at 0, is 0.5 * 0.8 * 0.5 = 0.2 halfway through the fade, and
    // ends at 0.8 * 0.5 = 0.4.
    source.Play(1.0f);
    EXPECT_TRUE(manager.active.count(&source));
    EXPECT_FLOAT_EQ(engine.sources[0]->volume(), 0.0f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(engine.sources[0]->volume(), 0.5f * 0.8f * 0.5f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(engine.sources[0]->volume(), 0.4f);

    // Pause(0.5), then Play(0.5) after 0.25 s: no restart, the level rises from 0.5.
    engine.log.clear();
    source.Pause(0.5f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(source.fade(), 0.5f);
    // The new fade spreads the remaining rise over its whole length: from 0.5 to 1 in 0.5 s, so
    // 0.75 after 0.25 s. The pending pause is dropped, so no pause reaches the engine.
    source.Play(0.5f);
    EXPECT_TRUE(engine.log.empty()); // neither paused nor restarted
    Frame(0.25f);
    EXPECT_FLOAT_EQ(source.fade(), 0.75f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(source.fade(), 1.0f);
    EXPECT_TRUE(engine.log.empty());

    // A stop on a paused source is immediate.
    source.Pause(0);
    EXPECT_EQ(engine.log, std::vector<std::string>{"p#0 pause"});
    // The one-second fade is skipped: the stop is logged and the wrapper leaves `active` before
    // any frame runs.
    source.Stop(1);
    EXPECT_EQ(engine.log.back(), "p#0 stop");
    EXPECT_FALSE(manager.active.count(&source));

    // Without an owner the engine volume never changes.
    AudioSourcePool other(1, "q", manager);
    other[0].set_volume(0.3f);
    // Index 1, because the engine numbers sources across pools and the first pool took 0. The
    // wrapper was set to 0.3, but the engine source keeps its initial 1.
    EXPECT_EQ(engine.sources[1]->volume(), 1.0f);
}

} // namespace TARNWICK_TEST_UNIT
