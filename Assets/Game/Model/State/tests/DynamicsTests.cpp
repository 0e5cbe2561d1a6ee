// Counter sets in local mode and, over the store double, in provider mode: keys, value texts,
// single, batched and atomic operations, and the boss event's counter set.
#include "StateTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/State/Dynamics/StateDynamics.h"
#include "Game/Model/State/Infusions/InfusionDynamics.h"
#include "MemoryDynamicsStore.h"

#include <thread>

namespace Vorn::Tarnwick::Game::Model::State::Tests {
namespace {

using Dynamics::RedisDynamicsProvider;
using Dynamics::RequestDynamics;
using Dynamics::StateDynamics;
using Infusions::InfusionDynamics;
using Testing::MemoryDynamicsStore;
using Testing::StoreOperationExecutor;
using StringDictionary =
    Plexa::Collections::Generic::LinqDictionary<ferrox::StringRef, ferrox::StringRef>;

// A plain counter set (the base class has no constructor of its own).
ferrox::Ref<StateDynamics> Counters(const char* baseKey,
                                    ferrox::Ref<RedisDynamicsProvider> provider = {}) {
    // The base key and the provider are set by calling Ctor through the base class reference. A
    // null baseKey becomes an empty reference, so keys get no prefix. An empty provider, the
    // default, gives local mode.
    ferrox::Ref<StateDynamics> dynamics = ferrox::New<RequestDynamics>();
    dynamics->Ctor(baseKey ? S(baseKey) : ferrox::StringRef(), std::move(provider));
    return dynamics;
}

// The executor holds a plain pointer to the store. The store is declared first, so it is destroyed
// after the executor and provider that reach it.
class DynamicsTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        // The provider is built from the executor and its factory, so the executor has to exist
        // first. Both are new for each test, and so is the store with its operation counts.
        executor = StoreOperationExecutor::New(&store);
        provider = RedisDynamicsProvider::New(executor, executor->factory());
    }
    // A missing key reads as "<absent>", so a test can tell it from a stored empty text.
    std::string Stored(const char* key) { return store.Get(key).value_or("<absent>"); }
    MemoryDynamicsStore store;
    ferrox::Ref<StoreOperationExecutor> executor;
    ferrox::Ref<RedisDynamicsProvider> provider;
};

TEST_F(DynamicsTest, LocalModeReadsWritesAndCounts) {
    auto set = Counters("b1");
    // A full key is the base key, an underscore and the short key. Without a base key the short
    // key is used unchanged.
    EXPECT_EQ(U(set->GetFullKey(S("currentStage"))), "b1_currentStage");
    EXPECT_EQ(U(Counters(nullptr)->GetFullKey(S("x"))), "x");
    // A missing key reads as 0 through the numeric getters, while AsString throws for the same
    // key.
    EXPECT_EQ(set->AsInt(S("missing")), 0);
    EXPECT_EQ(set->AsFloat(S("missing")), 0.0f);
    EXPECT_FALSE(set->HasValue(S("missing")));
    EXPECT_THROW(set->AsString(S("missing")), ferrox::ScriptException);
    EXPECT_EQ(set->IncreaseValue(S("n"), 5), 5);  // a missing key starts from 0
    EXPECT_EQ(set->DecreaseValue(S("n"), 8), -3); // nothing clamps below 0
    EXPECT_EQ(U(set->AsString(S("n"))), "-3");
    set->SetupValue(S("big"), S("2147483647"));
    // 2147483647 + 1 wraps to -2147483648. The expected value is written as a subtraction because
    // the literal 2147483648 does not fit an int.
    EXPECT_EQ(set->IncreaseValue(S("big"), 1), -2147483647 - 1); // 32-bit wrap
    // 0.25 has an exact binary form, so both the text and the float can be compared without a
    // tolerance.
    set->SetFloatValue(S("f"), 0.25f);
    EXPECT_EQ(U(set->AsString(S("f"))), "0.25");
    EXPECT_EQ(set->AsFloat(S("f")), 0.25f);
    // A value that is only partly a number is refused as a whole: "12x" throws and is not read as
    // 12.
    set->SetupValue(S("bad"), S("12x"));
    EXPECT_THROW(set->AsInt(S("bad")), ferrox::ScriptException);
    // A null value counts as no value: HasValue is false and AsInt gives 0, just as for a missing
    // key.
    set->SetupValue(S("null"), {});
    EXPECT_FALSE(set->HasValue(S("null")));
    EXPECT_EQ(set->AsInt(S("null")), 0);
    set->DeleteKey(S("n"));
    EXPECT_FALSE(set->HasValue(S("n")));
    set->AddPacketSetEntry(S("p"), 7); // local: stored, nothing sent
    EXPECT_EQ(set->AsInt(S("p")), 7);
    // Without a provider the two packet calls do nothing, while the two whole-table calls that
    // follow throw.
    set->PacketSetValues();
    set->PacketRequestValues();
    EXPECT_THROW(set->CommitToReddis(), ferrox::ScriptException);
    EXPECT_THROW(set->RequestAllValues(true), ferrox::ScriptException);
    EXPECT_TRUE(store.Operations().empty());
}

TEST_F(DynamicsTest, ShortKeysDropOnlyTheLeadingBaseKey) {
    struct Case {
        const char* base;
        const char* full;
        const char* expected;
    };
    // The prefix is removed once and only at the start: "b1_b1_x" loses its first "b1_" and keeps
    // the second, and "x_b1_y" is left alone. With a null base key nothing is removed.
    const Case cases[] = {{"b1", "b1_currentStage", "currentStage"},
                          {"b1", "b1_b1_x", "b1_x"},
                          {"b1", "x_b1_y", "x_b1_y"},
                          {nullptr, "b1_currentStage", "b1_currentStage"}};
    for (const Case& c : cases)
        EXPECT_EQ(U(Counters(c.base)->GetShortKey(S(c.full))), c.expected) << c.full;
}

TEST_F(DynamicsTest, ProviderSingleOperationsUseFullKeys) {
    auto set = Counters("b1", provider);
    set->SetIntValue(S("currentStage"), 2);
    EXPECT_EQ(Stored("b1_currentStage"), "2");
    // The store is changed behind the set's back. RequestIntValue fetches the 4 and also keeps it
    // locally, so the AsInt after it needs no second get.
    store.Set("b1_currentStage", "4");
    EXPECT_EQ(set->RequestIntValue(S("currentStage")), 4);
    EXPECT_EQ(set->AsInt(S("currentStage")), 4);
    EXPECT_EQ(set->IncreaseValue(S("hp"), 10), 10);
    // 10 - 25 gives -15. Going below zero is allowed here as in local mode, and the result is kept
    // both in the store and in the set.
    EXPECT_EQ(set->DecreaseValue(S("hp"), 25), -15);
    EXPECT_EQ(Stored("b1_hp"), "-15");
    EXPECT_EQ(U(set->AsString(S("hp"))), "-15");
    // The store keeps 64 bits; the counter set keeps the low 32.
    store.Set("b1_wide", "4294967295");
    // 4294967295 + 2 is 4294967297, which is 2^32 + 1, so the low 32 bits are 1.
    EXPECT_EQ(set->IncreaseValue(S("wide"), 2), 1);
    set->DeleteKey(S("hp")); // provider mode: nothing changes, here or there
    EXPECT_EQ(set->AsInt(S("hp")), -15);
    EXPECT_EQ(Stored("b1_hp"), "-15");
    // Direct store.Set calls are not counted. The one set is SetIntValue, the one get is
    // RequestIntValue, and the two increments are for hp and wide. The AsInt and AsString reads
    // and DeleteKey add nothing to these counts.
    EXPECT_EQ(store.Count("dynamicSet"), 1);
    EXPECT_EQ(store.Count("dynamicGet"), 1);
    EXPECT_EQ(store.Count("dynamicIncrement"), 2);
    EXPECT_EQ(store.Count("dynamicDecrement"), 1);
}

TEST_F(DynamicsTest, BatchesMakeOneExchangeEach) {
    // The sets share one provider, and the provider holds the pending batch. Entries added through
    // any of them therefore travel together.
    auto a = Counters("b1", provider);
    auto b = Counters("b2", provider);
    auto plain = RequestDynamics::New(provider);
    store.Set("b1_currentStage", "3");
    store.Set("b2_currentStage", "5");
    store.Set("raw_key", "9");
    a->AddPacketGetEntry(S("currentStage"));
    b->AddPacketGetEntry(S("currentStage"));
    plain->AddPacketGetEntry(S("raw_key"));
    a->AddPacketGetEntry(S("currentStage")); // asked twice: no error, asked once
    // A second set over the same object asks for the same full key: both get the answer.
    auto twin = Counters("b1", provider);
    twin->AddPacketGetEntry(S("currentStage"));
    provider->PacketRequestValues();
    // Five entries were added for three different full keys: b1_currentStage three times,
    // b2_currentStage and raw_key. All are answered by a single get.
    EXPECT_EQ(store.Count("dynamicGet"), 1);
    EXPECT_EQ(a->AsInt(S("currentStage")), 3);
    EXPECT_EQ(twin->AsInt(S("currentStage")), 3);
    EXPECT_EQ(b->AsInt(S("currentStage")), 5);
    EXPECT_EQ(plain->GetValueInt(S("raw_key")), 9); // stored under exactly the key asked for
    // The batch was emptied once sent: a second send with nothing new makes no exchange.
    provider->PacketRequestValues();
    EXPECT_EQ(store.Count("dynamicGet"), 1);

    a->AddPacketSetEntry(S("x"), 1);
    // The value is given as text here and as a number on the line above; both overloads feed the
    // same batch.
    b->AddPacketSetEntry(S("x"), S("2"));
    a->AddPacketSetEntry(S("x"), 3); // pending twice: the later value wins
    // A single write meanwhile leaves the batch pending.
    a->SetIntValue(S("single"), 8);
    EXPECT_EQ(Stored("b1_single"), "8");
    EXPECT_EQ(Stored("b1_x"), "<absent>");
    // Sending through a also sends what b added, because the batch belongs to the shared provider.
    a->PacketSetValues();
    // One exchange was the single write above and the other the whole batch, although the batch
    // held two keys.
    EXPECT_EQ(store.Count("dynamicSet"), 2);
    EXPECT_EQ(Stored("b1_x"), "3");
    EXPECT_EQ(Stored("b2_x"), "2");
    a->PacketSetValues(); // empty batch: no exchange
    EXPECT_EQ(store.Count("dynamicSet"), 2);
}

TEST_F(DynamicsTest, CommitAndRequestAllMoveTheWholeTable) {
    auto set = Counters("boss", provider);
    // SetupValue writes only to the set's own table. Nothing reaches the store until the commit,
    // which sends both values in one exchange.
    set->SetupValue(S("a"), S("1"));
    set->SetupValue(S("b"), S("2"));
    set->CommitToReddis();
    EXPECT_EQ(store.Count("dynamicSet"), 1);
    EXPECT_EQ(Stored("boss_a"), "1");
    EXPECT_EQ(Stored("boss_b"), "2");
    store.Set("boss_a", "10");
    store.Set("boss_b", "20");
    // The set already holds a and b, and both are refreshed by one get that overwrites the local 1
    // and 2.
    set->RequestAllValues(true);
    EXPECT_EQ(store.Count("dynamicGet"), 1);
    EXPECT_EQ(set->AsInt(S("a")), 10);
    EXPECT_EQ(set->AsInt(S("b")), 20);
}

// This exercises the store double's own Add, which the increment tests rest on: 4 threads times
// 2500 additions must give exactly 10000, and a lost update would leave less.
TEST_F(DynamicsTest, StoreIncrementsFromFourThreadsLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this] {
            for (int i = 0; i < 2500; ++i)
                store.Add("shared", 1);
        });
    // All threads are joined before the value is read, so every addition is done by then and no
    // thread outlives the store it uses.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(Stored("shared"), "10000");
}

// A boss with two stages: s0 has one target of 100 points, s1 has two of 50 and 70. The differing
// number of targets is what the padding check needs.
ferrox::Ref<Reference::Infusions::InfusionRef> Boss() {
    auto reference = LoadRecords(R"(<r refClass="PlayerClassRef" id="pc"/>
        <r refClass="InfusionTargetRef" id="t1" maxPoints="100"/>
        <r refClass="InfusionTargetRef" id="t2" maxPoints="50"/>
        <r refClass="InfusionTargetRef" id="t3" maxPoints="70"/>
        <r refClass="InfusionStageRef" id="s0" targetIds="t1"/>
        <r refClass="InfusionStageRef" id="s1" targetIds="t2,t3"/>
        <r refClass="InfusionRef" id="boss" stageIds="s0,s1"/>)");
    return reference->Get<Reference::Infusions::InfusionRef>(S("boss"));
}

TEST_F(DynamicsTest, BossCounterSetStartsStagesAndTimes) {
    ferrox::Ref<Reference::Infusions::InfusionRef> boss;
    // A load failure is turned into a test failure that shows both the exception's message and the
    // one of its inner exception.
    try {
        boss = Boss();
    } catch (const ferrox::ScriptException& e) {
        FAIL() << ferrox::ExceptionMessage(e.Get()) << " | "
               << ferrox::ExceptionMessage(e.Get()->m_innerException.Get());
    }
    // With neither local state nor provider the set runs in local mode and fills in its own
    // starting values.
    auto set = InfusionDynamics::New(S("p1_boss"), boss);
    EXPECT_EQ(U(set->AsString(S("state"))), "emptyStateYet");
    EXPECT_EQ(set->GetCurrentStage(), 0);
    EXPECT_EQ(set->GetTargetPoints(0), 100);
    // Stage 0 has one target but stage 1 has two, so targetPoints_1 exists with 0 points and
    // targetPoints_2 does not exist.
    EXPECT_EQ(set->GetTargetPoints(1), 0); // padded to the largest stage
    EXPECT_FALSE(set->HasValue(S("targetPoints_2")));
    // -1 means that the time has not been recorded; the state text is still "emptyStateYet".
    EXPECT_EQ(set->GetTimeStartedMS(), -1);
    EXPECT_EQ(set->GetTimeBeatenMS(), -1);
    EXPECT_EQ(set->IncreaseParticipantsCount(), 1);

    set->Damage(0, 30);
    EXPECT_EQ(set->GetTargetPoints(0), 70);
    set->AdjustCurrentStage(0); // at or below: nothing
    EXPECT_EQ(set->GetCurrentStage(), 0);
    set->GoToNextStage();
    EXPECT_EQ(set->GetCurrentStage(), 1);
    // Moving on replaces the 70 points left on target 0 with the 50 of the new stage's first
    // target, and target 1 goes from 0 to 70.
    EXPECT_EQ(set->GetTargetPoints(0), 50);
    EXPECT_EQ(set->GetTargetPoints(1), 70);
    set->AdjustTargetHP(0, 0, 1); // an older stage: nothing
    EXPECT_EQ(set->GetTargetPoints(0), 50);
    set->AdjustTargetHP(1, 5, 1); // beyond the stage's targets: the stage only
    EXPECT_EQ(set->GetCurrentStage(), 1);
    // The arguments are stage, target and points. The stage is the current one and target 1
    // exists, so its points are set to 12, not reduced by 12.
    set->AdjustTargetHP(1, 1, 12);
    EXPECT_EQ(set->GetTargetPoints(1), 12);

    // One second and 234 milliseconds after the Unix epoch, which is 1234 in milliseconds.
    const auto start =
        System::DateTime::Create(1970, 1, 1, 0, 0, 1, 234, System::DateTimeKind::Utc);
    set->RegisterTimeStarted(start);
    EXPECT_EQ(U(set->AsString(S("state"))), "timeStarted1234");
    EXPECT_EQ(set->GetTimeStartedMS(), 1234);
    EXPECT_EQ(set->GetTimeBeatenMS(), -1);
    const auto end = System::DateTime::Create(1970, 1, 1, 0, 0, 3, 0, System::DateTimeKind::Utc);
    // The result is the time between start and end, 3000 - 1234 = 1766 ms. The start has to be
    // registered first, since it is read from the state text.
    EXPECT_EQ(set->RegisterTimeBeaten(end), 1766);
    // The state value holds one mark at a time: recording the end replaces the start, which then
    // reads as -1.
    EXPECT_EQ(set->GetTimeStartedMS(), -1);
    EXPECT_EQ(set->GetTimeBeatenMS(), 3000);
    // A null state text also gives -1 and does not throw.
    EXPECT_EQ(InfusionDynamics::GetTimeFromStateStringMS("timeStarted", {}), -1);
    EXPECT_EQ(U(InfusionDynamics::GetStateKey(S("p1_boss"))), "p1_boss_state");
    EXPECT_EQ(U(InfusionDynamics::GetTargetKey(3)), "targetPoints_3");
}

TEST_F(DynamicsTest, BossCounterSetOverTheStore) {
    auto boss = Boss();
    auto local = ferrox::New<Infusions::InfusionLocalState>();
    local->dynamics = StringDictionary::New();
    // The given local state seeds the set's own table, and AsInt reads it there without asking the
    // store.
    local->dynamics->set_Item(S("currentStage"), S("0"));
    auto set = InfusionDynamics::New(S("p1_boss"), boss, local, provider);
    EXPECT_EQ(set->AsInt(S("currentStage")), 0);
    store.Set("p1_boss_currentStage", "1");
    store.Set("p1_boss_targetPoints_0", "40");
    // GetCurrentStage returns the store's 1 although the local table began with 0.
    EXPECT_EQ(set->GetCurrentStage(), 1);
    set->Damage(0, 15);
    // 40 - 15 = 25, written under the full key with the boss prefix.
    EXPECT_EQ(Stored("p1_boss_targetPoints_0"), "25");
    set->GoToNextStage(); // provider mode: targets are not deleted
    EXPECT_EQ(Stored("p1_boss_currentStage"), "2");
    EXPECT_EQ(Stored("p1_boss_targetPoints_0"), "25");
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::State::Tests
