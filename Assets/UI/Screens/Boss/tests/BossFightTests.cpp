// The boss fight's view model over the real play rules with a scripted digest (which counts the
// hits and flushes it is asked for), a stepped timer and a stepped real-time clock; and its
// leaderboard and log entries.
#include "BossTestSupport.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/GameActions/EngineTime.h"
#include "UI/Screens/Boss/BossFightItems.h"
#include "UI/Screens/Boss/BossFightViewModel.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "seams/ServiceSlot.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {

// A digest whose answers the test sets; FakeInfuse takes `hitDamage` from the HP and adds
// `hitPoints` to the points.
class ScriptedDigest final : public System::Object, public Services::IBossDigest {
    FERROX_CLASS(ScriptedDigest, System::Object)
public:
    ScriptedDigest() = default;
    // These count calls and nothing else; a flush is counted even when no hit is waiting, so the
    // numbers show exactly when the view model asked.
    int fakeInfuses = 0, flushes = 0, refreshes = 0;
    // With these defaults one tap takes the HP from 100 to 90 and the points from 0 to 3. The HP
    // starts equal to get_maxHP.
    std::int32_t hp = 100, points = 0, hitDamage = 10, hitPoints = 3, power = 1;
    Services::BossTypes::InfusionStatus status = Services::BossTypes::InfusionStatus::Active;
    ferrox::Ref<Services::BossTypes::MemberList> members = Services::BossTypes::MemberList::New();
    ferrox::Ref<Services::BossTypes::LogList> log = Services::BossTypes::LogList::New();
    // Holds every subscriber as one combined action and is null when there are none, which is how
    // the teardown test sees that the view model has let go.
    ferrox::Ref<System::Action<>> changed;
    // Raises the digest's change event by hand. A test sets the fields first and then calls this,
    // since writing a field notifies nobody.
    void Changed() {
        if (changed)
            changed->Invoke();
    }

    void add_onSomeStateChanged(ferrox::Ref<System::Action<>> h) override {
        // Combine returns the joined action instead of altering the old one, so the result has to
        // be stored back.
        changed = ferrox::corlib::Combine(changed, h);
    }
    void remove_onSomeStateChanged(ferrox::Ref<System::Action<>> h) override {
        changed = ferrox::corlib::Remove(changed, h);
    }
    ferrox::StringRef get_name() override { return S("boss"); }
    ferrox::StringRef get_stageName() override { return S("stage"); }
    ferrox::StringRef get_targetName() override { return S("grunt"); }
    ferrox::StringRef get_targetIcon() override { return S("gi"); }
    ferrox::StringRef get_targetClassIcon() override { return S("ci"); }
    ferrox::StringRef get_icon() override { return S("bi"); }
    ferrox::StringRef get_back() override { return S("bg"); }
    std::int32_t get_timeLeft() override { return 100; }
    std::int32_t get_maxParticipate() override { return 3; }
    std::int32_t get_curParticipate() override { return 1; }
    float get_progress() override { return 0.5f; }
    std::int32_t get_maxHP() override { return 100; }
    std::int32_t get_curHP() override { return hp; }
    std::int32_t get_points() override { return points; }
    std::int32_t get_powerCount() override { return power; }
    ferrox::StringRef get_allianceId() override { return nullptr; }
    ferrox::StringRef get_playerId() override { return S("me"); }
    Services::BossTypes::InfusionScope get_scope() override {
        return Services::BossTypes::InfusionScope::Personal;
    }
    Services::BossTypes::InfusionStatus get_status() override { return status; }
    ferrox::Ref<Services::BossTypes::InfusionRef> get_infRef() override { return nullptr; }
    ferrox::Ref<SI::InfusionActiveState> get_activeState() override { return nullptr; }
    ferrox::Ref<Services::BossTypes::RewardRef> get_lastClickReward() override { return nullptr; }
    ferrox::Ref<Services::BossTypes::MemberList> get_members() override { return members; }
    ferrox::Ref<Services::BossTypes::LogList> get_log() override { return log; }
    bool get_isLastTarget() override { return true; }
    void NextTarget() override {}
    void PrevTarget() override {}
    // Applies the hit at once and without raising the change event. Nothing is clamped: a negative
    // hitDamage raises the HP, and ten default hits bring it to exactly 0.
    void FakeInfuse() override {
        ++fakeInfuses;
        hp -= hitDamage;
        points += hitPoints;
    }
    void KillTarget() override {}
    // Reports success every time and leaves HP and points alone, so flushing has no effect on the
    // figures a test reads.
    bool FlushInfuse() override {
        ++flushes;
        return true;
    }
    void ChooseAction() override {}
    void Share(Services::BossTypes::InfusionScope) override {}
    void Join(ferrox::Ref<System::Action<>>, ferrox::Ref<System::Action<>>) override {}
    void Refresh() override { ++refreshes; }
    void Reward() override {}
    void SetPowerCount(std::int32_t value) override { power = value; }
    void
    ApplyLeaderboardAndLogChanges(ferrox::Ref<Services::BossTypes::BossProgressPush>) override {}
    void OnDestroyed() override {}
};

// The openers the fight calls, by name.
class Openers final : public System::Object {
    FERROX_CLASS(Openers, System::Object)
public:
    Openers() = default;
    // Names in the order they were opened, so a test can check the sequence as well as the fact.
    std::vector<std::string> opened;
    // The action handed to the choose opener, kept so that a test can invoke it later as if the
    // player had chosen.
    ferrox::Ref<System::Action<>> attack;
    // The callback handed to the message dialog; invoking it stands for the player dismissing the
    // message.
    ferrox::Ref<System::Action<>> dialogClosed;
};

FERROX_DESCRIBE(ScriptedDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IBossDigest>());
}
FERROX_DESCRIBE(SteppedTimer) {}
FERROX_DESCRIBE(Openers) {}

// Registers the four classes that FightScene creates with ferrox::New. It sits outside the unnamed
// namespace below, so another source file can call it.
void RegisterBossFightTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ScriptedDigest>(image, "BossTests");
    ferrox::RegisterClass<SteppedTimer>(image, "BossTests");
    Audio::Testing::RegisterRecordingAudioManager(image);
    ferrox::RegisterClass<Openers>(image, "BossTests");
}

namespace {

using Tarnwick::Game::Model::Enums::CoreStat;
using Tarnwick::Game::Model::Rules::Tests::EnsureRuntime;
using Status = Services::BossTypes::InfusionStatus;

// Time that moves only when a test changes now. Both clocks return the same value, so these tests
// cannot tell which of the two the view model reads.
class SteppedClock final : public UI::GameActions::EngineTime {
public:
    float now = 100.0f;
    float Time() override { return now; }
    float RealtimeSinceStartup() override { return now; }
    std::int32_t FrameCount() override { return 0; }
};

// Makes an action that appends name to the opened list each time it is invoked, so a plain list of
// strings can stand in for the real screens.
ferrox::Ref<System::Action<>> Opener(const ferrox::Ref<Openers>& openers, const char* name) {
    // The name travels as the closure's second object.
    return System::Action<>::Bind(
        System::Runtime::CompilerServices::Capture(openers,
                                                   ferrox::Ref<System::Object>(S(name).Get())),
        [](System::Runtime::CompilerServices::Closure* c) {
            // The indices follow the order of the Capture arguments: 0 is the Openers object, 1 is
            // the name. Changing one order means changing the other.
            c->Get<Openers>(0)->opened.push_back(U(ferrox::StringRef(c->Get<System::String>(1))));
        });
}

// A complete fight with every collaborator replaced by a fake. Members are initialised in the
// order they are declared, so the fakes exist before the constructor body passes them to the view
// model, and they are torn down in reverse, vm first.
struct FightScene {
    BossScene scene;
    SteppedClock clock;
    // Must stay below clock, which it refers to: the clock is then built before it is installed
    // and outlives the installation.
    ScopedServiceInstall<UI::GameActions::EngineTime> install{UI::GameActions::EngineTimeSlot(),
                                                              clock};
    ferrox::Ref<ScriptedDigest> digest = ferrox::New<ScriptedDigest>();
    ferrox::Ref<SteppedTimer> timer = ferrox::New<SteppedTimer>();
    ferrox::Ref<Audio::Testing::RecordingAudioManager> audio =
        ferrox::New<Audio::Testing::RecordingAudioManager>();
    ferrox::Ref<Openers> openers = ferrox::New<Openers>();
    ferrox::Ref<BossFightViewModel> vm;

    FightScene() {
        // The rules are bound to the factory and come back as the lambda's first argument, a raw
        // pointer that is wrapped in a Ref again for the entry's constructor.
        auto members = BossFightMemberItemViewModelFactory::Bind(
            scene.world.rules,
            [](Tarnwick::Game::Model::Rules::PlayRules* rules, ferrox::Ref<System::Object> boss,
               ferrox::Ref<SI::InfusionLeaderboardItem> item) {
                return ferrox::Ref<IBossFightMemberItemViewModel>(
                    BossFightMemberItemViewModel::New(
                        ferrox::Ref<Tarnwick::Game::Model::Rules::PlayRules>(rules), boss, item)
                        .Get());
            });
        // Log lines need no rules, so this factory has no bound object and gets by with the entry
        // and its boss reference.
        auto lines = BossFightLogItemViewModelFactory::Static(
            [](ferrox::Ref<Services::BossTypes::InfusionRef> proto,
               ferrox::Ref<SI::InfusionLogItem> item) {
                return ferrox::Ref<IBossFightLogItemViewModel>(
                    BossFightLogItemViewModel::New(proto, item).Get());
            });
        // Only records the action and does not run it, so opening the chooser alone never attacks.
        auto choose = ShowBossChooseAction::Bind(
            openers, [](Openers* o, ferrox::Ref<System::Object>, ferrox::Ref<System::Action<>> a) {
                o->opened.push_back("choose");
                o->attack = a;
            });
        // Shows nothing; it logs title and text as one string and keeps the close callback. The
        // null it returns means the view model gets no callback back from this dialog.
        auto message = Common::MessageDialogCommand::Bind(
            openers,
            [](Openers* o, ferrox::StringRef title, ferrox::StringRef text,
               Common::DialogCallback closed) -> Common::DialogCallback {
                o->opened.push_back("message " + U(title) + " " + U(text));
                o->dialogClosed = closed;
                return nullptr;
            });
        // The plain openers all share one type, so two swapped arguments would still compile; the
        // mistake would show only as a wrong name in the opened list.
        vm = BossFightViewModel::New(scene.world.rules, audio, digest, timer, members, lines,
                                     Opener(openers, "settings"), Opener(openers, "rewards"),
                                     Opener(openers, "collect"), choose, Opener(openers, "stamina"),
                                     Opener(openers, "hp"), Opener(openers, "close"),
                                     Opener(openers, "help"), message, scene.events);
    }
    // `seconds` of real time pass, with a timer update at the end.
    void Wait(float seconds) {
        // The clock moves before the timer steps, so the update already sees the new time. However
        // long the wait, there is a single update: Wait(10) is one step, not ten.
        clock.now += seconds;
        timer->Step();
    }
};

class BossFightTest : public ::testing::Test {
protected:
    // Runs before each test body, and so before any FightScene creates its objects.
    void SetUp() override { EnsureRuntime(); }
};

TEST_F(BossFightTest, ABurstOfTapsIsFlushedOnceFiveSecondsAfterItsLastTap) {
    FightScene f;
    // Creating the view model has already asked the digest for one refresh.
    EXPECT_EQ(f.digest->refreshes, 1);
    // Taps fall at 100, 101 and so on up to 109, and the clock ends at 110. No flush has happened
    // although the first tap is by then ten seconds old, so each tap restarts the five seconds.
    for (int i = 0; i < 10; ++i) {
        f.vm->Attack();
        f.Wait(1.0f);
    }
    EXPECT_EQ(f.digest->fakeInfuses, 10);
    EXPECT_EQ(f.digest->flushes, 0);
    f.Wait(3.9f); // 4.9 s after the tenth tap
    EXPECT_EQ(f.digest->flushes, 0);
    // The clock goes from 113.9 to 114.1, which is 5.1 s after the last tap. Staying 0.1 s to
    // either side of the limit keeps float rounding from deciding the result.
    f.Wait(0.2f);
    EXPECT_EQ(f.digest->flushes, 1);
    f.Wait(10.0f);
    EXPECT_EQ(f.digest->flushes, 1) << "nothing pending any more";
    // A tap 4.9 s after the previous one postpones the flush.
    f.vm->Attack();
    // Two waits of 4.9 s with a tap between them add up to 9.8 s since the first tap without a
    // flush; the extra 0.2 s then puts the second tap 5.1 s back.
    f.Wait(4.9f);
    f.vm->Attack();
    f.Wait(4.9f);
    EXPECT_EQ(f.digest->flushes, 1);
    f.Wait(0.2f);
    EXPECT_EQ(f.digest->flushes, 2);
}

TEST_F(BossFightTest, LeavingOrOpeningTheSettingsFlushesAtOnceAndTheEndFlushesAgain) {
    FightScene f;
    f.vm->Attack();
    f.Wait(2.0f);
    f.vm->Settings();
    EXPECT_EQ(f.digest->flushes, 1);
    // Six seconds is past the five-second delay, so a tap still marked as pending would raise the
    // count to 2 here.
    f.Wait(6.0f);
    EXPECT_EQ(f.digest->flushes, 1) << "nothing is pending after the settings' flush";
    f.vm->Attack();
    f.Wait(1.0f);
    f.vm->Close();
    EXPECT_EQ(f.digest->flushes, 2);
    f.Wait(6.0f);
    EXPECT_EQ(f.digest->flushes, 2) << "nothing is pending after the close's flush";
    EXPECT_EQ(f.openers->opened, (std::vector<std::string>{"settings", "close"}));
    auto left = ferrox::New<ScreenCounter>();
    // Set only now, after the close, so the count of 1 below belongs to Destroy.
    f.scene.events->OnBossScreenLeft =
        System::Action<>::Bind(left, [](ScreenCounter* c) { ++c->taken; });
    f.vm->Destroy();
    // Destroy flushes even though the close has left nothing pending.
    EXPECT_EQ(f.digest->flushes, 3);
    EXPECT_EQ(left->taken, 1);
    EXPECT_EQ(f.audio->calls, (std::vector<std::string>{"music GameplayBoss", "music MenuTheme"}));
    EXPECT_FALSE(f.digest->changed) << "unsubscribed from the digest";
    EXPECT_TRUE(f.timer->updates.empty()) << "unsubscribed from the timer";
}

TEST_F(BossFightTest, StaminaAndHitPointsDecideWhetherATapHits) {
    FightScene f;
    auto& rules = *f.scene.world.rules;
    // The cost is taken from the rules instead of being written as a number, so the two energy
    // checks stay exactly on the limit if the balance changes.
    const std::int32_t cost = rules.GetEffectivePvEEnergyCost(1, true);
    f.scene.world.state->curStats->set_Item(CoreStat::EPvP, cost);
    f.vm->Attack();
    EXPECT_EQ(f.digest->fakeInfuses, 1) << "energy equal to the cost attacks";
    // One below the cost: the tap must not reach the digest and opens the stamina screen instead.
    // The stat is set anew before each tap, so nothing depends on what the previous one spent.
    f.scene.world.state->curStats->set_Item(CoreStat::EPvP, cost - 1);
    f.vm->Attack();
    EXPECT_EQ(f.digest->fakeInfuses, 1);
    f.scene.world.state->curStats->set_Item(CoreStat::EPvP, 20);
    // Energy is back at 20, so this refusal comes from the hit points, as the second name in the
    // opened list confirms.
    f.scene.world.state->curStats->set_Item(CoreStat::HP, 1);
    f.vm->Attack();
    EXPECT_EQ(f.digest->fakeInfuses, 1);
    EXPECT_EQ(f.openers->opened, (std::vector<std::string>{"stamina", "hp"}));
}

TEST_F(BossFightTest, HitGainsComeFromTheLastHitAndAreNeverNegative) {
    FightScene f;
    // Both properties are fetched once and read again after every tap, so the view model has to
    // update these same objects and not replace them.
    auto gain = f.vm->hitPointsGain();
    auto damage = f.vm->hitDamageDealt();
    auto hits = ferrox::New<ScreenCounter>();
    f.vm->add_OnHit(System::Action<>::Bind(hits, [](ScreenCounter* c) { ++c->taken; }));
    f.vm->Attack();
    EXPECT_EQ(gain->get_value(), 3);
    EXPECT_EQ(damage->get_value(), 10);
    EXPECT_EQ(hits->taken, 1);
    // The HP goes from 90 to 94, a drop of -4, which is shown as 0. The points stay at 3, so the
    // gain falls from 3 to 0: it is the last hit's share, not a running total.
    f.digest->hitDamage = -4; // the HP rose (a counter update)
    f.digest->hitPoints = 0;
    f.vm->Attack();
    EXPECT_EQ(gain->get_value(), 0);
    EXPECT_EQ(damage->get_value(), 0);
}

TEST_F(BossFightTest, TheVictorySoundPlaysOnceAndTheChosenActionAttacks) {
    FightScene f;
    f.digest->status = Status::Beaten;
    // Three changes all report the beaten status, yet the music stops once and the victory sound
    // plays once.
    for (int i = 0; i < 3; ++i)
        f.digest->Changed();
    EXPECT_EQ(f.audio->calls,
              (std::vector<std::string>{"music GameplayBoss", "stop music", "sound BossVictory"}));
    f.vm->ChooseAction();
    // ASSERT ends the test here if no action was handed over, since the next line would invoke a
    // null reference.
    ASSERT_TRUE(f.openers->attack);
    f.openers->attack->Invoke();
    // The chosen action leads to the same digest hit as a tap.
    EXPECT_EQ(f.digest->fakeInfuses, 1);
}

TEST_F(BossFightTest, AFailedFightShowsItsMessageAndClosesWhenItIsDismissed) {
    FightScene f;
    f.vm->Fail();
    // Only the message is open at this point; the screen must not close before the player
    // dismisses it.
    ASSERT_EQ(f.openers->opened.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // wording of title and text free.
    EXPECT_EQ(f.openers->opened[0].rfind("message ", 0), 0u);
    ASSERT_TRUE(f.openers->dialogClosed);
    f.openers->dialogClosed->Invoke();
    EXPECT_EQ(f.openers->opened.back(), "close");
    // One flush over the whole path from failure to close, although no tap was ever made.
    EXPECT_EQ(f.digest->flushes, 1);
}

TEST_F(BossFightTest, TheFolderSwitchesTheListBetweenFightersAndLogLines) {
    FightScene f;
    // The entries are added after the view model was created and without raising the change event,
    // yet items must list them.
    for (const char* id : {"a", "b"}) {
        auto member = ferrox::New<SI::InfusionLeaderboardItem>();
        member->playerId = S(id);
        f.digest->members->Add(member);
    }
    // Two lines share the time 2000, and all three must still appear: equal times do not merge
    // lines in the list.
    for (std::int32_t t : {3000, 2000, 2000}) {
        auto line = ferrox::New<SI::InfusionLogItem>();
        line->timeMS = t;
        f.digest->log->Add(line);
    }
    auto items = f.vm->items();
    ASSERT_EQ(items->get_Count(), 2);
    // Holding a reference keeps this entry alive, so a rebuilt one cannot land at the same address
    // and make the comparison below meaningless.
    auto first = items->get_Item(0);
    EXPECT_TRUE(dynamic_cast<IBossFightMemberItemViewModel*>(first.Get()));
    // The same items object changes its content with the folder; it is not fetched again.
    f.vm->folder()->set_value(BossFightFolder::BattleLog);
    ASSERT_EQ(items->get_Count(), 3);
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(dynamic_cast<IBossFightLogItemViewModel*>(items->get_Item(i).Get()));
    f.vm->folder()->set_value(BossFightFolder::LeaderBoeard);
    ASSERT_EQ(items->get_Count(), 2);
    EXPECT_NE(items->get_Item(0).Get(), first.Get()) << "rebuilt";

    // Two separate objects with equal time and otherwise default fields count as the same entry,
    // so identity does not matter.
    auto sameTime = ferrox::New<SI::InfusionLogItem>();
    sameTime->timeMS = 2000;
    EXPECT_TRUE(BossFightViewModel::SameEntry(f.digest->log->get_Item(1), sameTime));
    auto moved = ferrox::New<SI::InfusionLeaderboardItem>();
    moved->playerId = S("a");
    // The player is still "a", but the position differs from the default, and that is enough to
    // make it another entry.
    moved->position = 4;
    EXPECT_FALSE(BossFightViewModel::SameEntry(f.digest->members->get_Item(0), moved));
    // A fighter and a log line never match, and comparing them must give false instead of failing.
    EXPECT_FALSE(BossFightViewModel::SameEntry(f.digest->members->get_Item(0), sameTime));
}

TEST_F(BossFightTest, EntriesShowFightersAndLogLinesAsTheyAre) {
    BossScene scene;
    auto member = ferrox::New<SI::InfusionLeaderboardItem>();
    member->playerNickname = S("[ff0000]Evil[-]");
    member->playerRank = 99; // a rank the rules do not know
    // 2 to the power of 40 does not fit in 32 bits; a narrowing anywhere on the way to points
    // would turn it into 0.
    member->score = (std::int64_t{1} << 40);
    auto vm = BossFightMemberItemViewModel::New(scene.world.rules, nullptr, member);
    EXPECT_EQ(U(vm->nickname()->get_value()), "[ff0000]Evil[-]") << "the view escapes it";
    EXPECT_EQ(U(vm->rankIcon()->get_value()), "");
    EXPECT_EQ(U(vm->agentClassIcon()->get_value()), "");
    EXPECT_EQ(U(vm->alliance()->get_value()), "");
    EXPECT_EQ(vm->points()->get_value(), std::int64_t{1} << 40);

    BossScene named(R"(maxPoints="1000" nameId="IDS_GRUNT")");
    // Each case pairs a stage and target with the expected name and whole seconds. 1999 ms gives
    // 1, so the division cuts off and does not round; stage 2, target 2 of stage 0 and stage -1
    // find no target and must give a null name.
    struct Case {
        std::int32_t stage, target, timeMS;
        const char* name; // null: left unset
        std::int32_t seconds;
    } cases[] = {{0, 1, 1999, "IDS_GRUNT", 1},
                 {2, 0, 5000, nullptr, 5},
                 {0, 2, 0, nullptr, 0},
                 {-1, 0, 0, nullptr, 0}};
    for (const Case& c : cases) {
        auto line = ferrox::New<SI::InfusionLogItem>();
        line->stageId = c.stage;
        line->targetId = c.target;
        line->timeMS = c.timeMS;
        auto item = BossFightLogItemViewModel::New(named.world.Boss(), line);
        auto name = item->targetName()->get_value();
        // A missing name is printed as a marker, so a failure reads clearly and a null never
        // reaches U.
        if (c.name)
            EXPECT_EQ(name ? U(name) : "<none>", c.name) << c.stage << "/" << c.target;
        else
            EXPECT_FALSE(name) << c.stage << "/" << c.target;
        EXPECT_EQ(item->time()->get_value(), c.seconds);
    }
    // No boss reference: no name.
    EXPECT_FALSE(BossFightLogItemViewModel::New(nullptr, ferrox::New<SI::InfusionLogItem>())
                     ->targetName()
                     ->get_value());
    // No entry: a blank line that names no target, though stage 0 has a target 0.
    ASSERT_TRUE(
        BossFightLogItemViewModel::New(named.world.Boss(), ferrox::New<SI::InfusionLogItem>())
            ->targetName()
            ->get_value());
    // The assertion before this shows that an entry with default ids does get a name, so the null
    // name here comes from the missing entry, not from ids of 0.
    auto blank = BossFightLogItemViewModel::New(named.world.Boss(), nullptr);
    EXPECT_FALSE(blank->targetName()->get_value());
    EXPECT_EQ(blank->time()->get_value(), 0);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests
