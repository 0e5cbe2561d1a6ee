// The engine core: binding, the state-changed raise and its deferral, the list raise, nickname
// validation, the seed provider and misuse before binding.
#include "Game/Model/Effects/EffectRules.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

// Checks the behaviour the rest of the play rules lean on: when events are raised, when the cached
// player effects are dropped, and what is refused or raised on bad input. The tests use a World
// with a subscribed event log, except the one for misuse, which builds a PlayRules that was never
// bound to a state. The cache is observed through object identity: the same pointer from
// GetPlayerEffectsAll means it was kept, a different one that it was rebuilt.
class RulesCoreTest : public RulesTest {};

TEST_F(RulesCoreTest, DeferralRaisesOnceAndClearsTheCacheOnce) {
    // Slot 2 adds +5 HP while someone sits in it.
    World w(R"(<r refClass="AgentRarityRef" id="common" rarity="Common"/>
        <r refClass="AgentRef" id="a2" tDelta_O="1:3" tDelta_D="1:3"/>
        <r refClass="EffectRef" id="slotHp" target="HP" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:5"/>)",
            "", "", R"(effectIds="slotHp" descriptionId="Slot {e1value}")");
    auto agent = w.AddAgent("a2");
    // AddAgent calls into the rules while the log is already subscribed, so anything logged by the
    // setup is dropped before counting starts.
    w.log->calls.clear();
    // Fetched before the agent is seated, so the cached result holds no effect. It serves as the
    // baseline for the identity checks below.
    auto before = w.rules->GetPlayerEffectsAll();
    ASSERT_EQ(before->effects->Count(), 0);
    w.rules->EnableDefferentEventRaising();
    // Seat writes the passport straight into the preset, so the rules learn of the change through
    // ThrowEvent. Index 1 is the second slot, the one given the effect.
    w.Seat(1, agent->passport);
    for (int i = 0; i < 3; ++i)
        w.rules->ThrowEvent();
    EXPECT_EQ(w.log->Count("state"), 0);
    // Still cached while deferred.
    EXPECT_EQ(w.rules->GetPlayerEffectsAll().Get(), before.Get());
    // Still 100 although the agent is seated, because the value comes from the stale cache. After
    // the deferral ends it becomes 100 + 5.
    EXPECT_EQ(w.rules->GetEffectiveHP(), 100);
    w.rules->RaiseDefferedEvents();
    EXPECT_EQ(w.log->Count("state"), 1);
    EXPECT_NE(w.rules->GetPlayerEffectsAll().Get(), before.Get());
    EXPECT_EQ(w.rules->GetPlayerEffectsAll()->effects->Count(), 1);
    EXPECT_EQ(w.rules->GetEffectiveHP(), 105);
    // Nothing deferred: ending the deferral raises nothing.
    w.rules->EnableDefferentEventRaising();
    w.rules->RaiseDefferedEvents();
    EXPECT_EQ(w.log->Count("state"), 1);
}

// Deferral holds back the plain ThrowEvent but not the overload that takes a list type. That one
// reaches subscribers at once, as state, list and inventory in this order, and keeps the cached
// effects, so it cannot stand in for a plain raise when effects have changed.
TEST_F(RulesCoreTest, ListRaiseReachesSubscribersWhileDeferredWithoutClearingTheCache) {
    World w;
    auto before = w.rules->GetPlayerEffectsAll();
    w.rules->EnableDefferentEventRaising();
    w.rules->ThrowEvent(EventListType::Inventory);
    EXPECT_EQ(w.log->calls, (std::vector<std::string>{"state", "list", "inventory"}));
    EXPECT_EQ(w.rules->GetPlayerEffectsAll().Get(), before.Get());
    // A list type with no event of its own still raises the general list event, and no specific
    // one.
    w.rules->ThrowEvent(static_cast<EventListType>(42));
    EXPECT_EQ(w.log->Count("list"), 2);
    EXPECT_EQ(w.log->Count("inventory"), 1);
    w.rules->RaiseDefferedEvents();
}

TEST_F(RulesCoreTest, SubscriberRemovedDuringTheRaiseIsSkipped) {
    World w;
    auto second = ferrox::New<EventLog>();
    auto secondHandler = System::Action<>::Create<&EventLog::StateChanged>(second);
    w.rules->add_OnSomeStateChanged(secondHandler);
    // Adding the same handler again has no effect, so the single removal below is enough to
    // silence it.
    w.rules->add_OnSomeStateChanged(secondHandler); // held once
    auto rules = w.rules;
    // The World's own log subscribed first and so runs first. Its callback removes the second
    // handler in the middle of the raise, and that handler must then not be called.
    w.log->onState = [rules, secondHandler]() { rules->remove_OnSomeStateChanged(secondHandler); };
    w.rules->ThrowEvent();
    EXPECT_EQ(w.log->Count("state"), 1);
    EXPECT_EQ(second->Count("state"), 0);
}

// A new PlayState has no Influence entries, so binding adds 0 as the current value and the largest
// int as the maximum. Binding again keeps the 7 and 9 set in between, so saved progress is not
// overwritten. Each binding raises the state event once.
TEST_F(RulesCoreTest, AssignPlayStateAddsInfluenceOnlyWhenMissing) {
    World w;
    auto fresh = PlayState::New();
    w.rules->AssignPlayState(fresh);
    EXPECT_EQ(fresh->curStats->get_Item(CoreStat::Influence), 0);
    EXPECT_EQ(fresh->maxStats->get_Item(CoreStat::Influence), 2147483647);
    EXPECT_EQ(w.log->Count("state"), 1);
    fresh->curStats->set_Item(CoreStat::Influence, 7);
    fresh->maxStats->set_Item(CoreStat::Influence, 9);
    w.rules->AssignPlayState(fresh);
    EXPECT_EQ(fresh->curStats->get_Item(CoreStat::Influence), 7);
    EXPECT_EQ(fresh->maxStats->get_Item(CoreStat::Influence), 9);
    EXPECT_EQ(w.log->Count("state"), 2);
}

TEST_F(RulesCoreTest, NicknameRules) {
    World w; // minimum 3, maximum 8 characters
    // A name starts with an ASCII letter and goes on with ASCII letters, digits or underscores.
    // The last case is four characters, so its length is fine and the accented letter is what
    // fails. Its literal is split because a, b and c are hex digits and would otherwise be read as
    // part of the escape.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"a_1", true},
        {"Abcdefgh", true},
        {"Abcdefghi", false},
        {"1abc", false},
        {"_abc", false},
        {"ab-c", false},
        {"", false},
        {"ab", false},
        {"zZ9_", true},
        {"ab c", false},
        {"\xC3\xA9"
         "abc",
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(w.rules->ValidateNickname(S(c.name)), c.valid) << c.name;
    EXPECT_FALSE(w.rules->ValidateNickname(nullptr));
    EXPECT_EQ(w.rules->GetMaxNicknameLength(), 8);
}

TEST_F(RulesCoreTest, NameChangesRaiseTheStateEvent) {
    World w;
    w.rules->ChangeNickname(S("Nick"));
    // Unlike a nickname, the motto takes quotes, backslashes and spaces and is stored unchanged.
    w.rules->ChangeMotto(S("\"quoted\" \\ @motto"));
    EXPECT_EQ(U(w.state->nickname), "Nick");
    EXPECT_EQ(U(w.state->motto), "\"quoted\" \\ @motto");
    EXPECT_EQ(w.log->Count("state"), 2);
}

// NextSeed returns the stored seed and then advances it in the state, so 41 and 42 are handed out
// and 43 remains. The flag selects which of the two seeds is used, and they advance independently.
TEST_F(RulesCoreTest, SeedProviderTakesAndAdvancesTheStateSeeds) {
    World w;
    w.state->seed = 41;
    w.state->seedServerOnly = 2147483647;
    auto shared = PlayRulesSeedProvider::New(w.rules.Get(), false);
    auto server = PlayRulesSeedProvider::New(w.rules.Get(), true);
    EXPECT_EQ(shared->NextSeed(), 41);
    EXPECT_EQ(shared->NextSeed(), 42);
    EXPECT_EQ(w.state->seed, 43);
    // Wraps at the end of the integer range without overflowing.
    EXPECT_EQ(server->NextSeed(), 2147483647);
    EXPECT_EQ(w.state->seedServerOnly, -2147483647 - 1);
}

TEST_F(RulesCoreTest, MisuseBeforeBindingRaisesInsteadOfCrashing) {
    EnsureRuntime();
    auto reference = LoadRecords(BaseRecords());
    auto clock = ferrox::New<TestClock>();
    auto rules = PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
    // rfind with position 0 matches only at the start of the text, so this checks the exception
    // class and ignores its message.
    EXPECT_EQ(MessageOf([&] { rules->GetPlayerLevel(); }).rfind("NullReferenceException", 0), 0u);
    EXPECT_EQ(MessageOf([&] { rules->CheckDurables(); }).rfind("NullReferenceException", 0), 0u);
    EXPECT_EQ(
        MessageOf([&] { rules->ValidateNickname(S("abc")); }).rfind("NullReferenceException", 0),
        0u);
    // Patches without a bound state do nothing.
    rules->ApplyPatch(nullptr);
    EXPECT_EQ(MessageOf([&] { rules->ApplyPatches(nullptr); }), "");
    auto noClock = PlayRules::New(nullptr, reference.Get(), nullptr, nullptr);
    EXPECT_EQ(MessageOf([&] { noClock->DateTimeUtcNow(); }).rfind("NullReferenceException", 0), 0u);
}

TEST_F(RulesCoreTest, MissingKeysAndIndexesRaise) {
    World w;
    // Removing the key shows that a gain needs an existing entry: it raises instead of creating
    // one.
    w.state->resources->Remove(Resource::CF);
    EXPECT_NE(MessageOf([&] { w.rules->GainResource(Resource::CF, 1, nullptr); }), "");
    EXPECT_NE(MessageOf([&] { w.rules->GetTeamPreset(3); }), "");
    EXPECT_NE(MessageOf([&] { w.rules->IsTeamSlotLocked(Enums::TeamSlot::Undefined); }), "");
    // World fills no Mobility entry, and this lookup reports that with a message of its own, so
    // the whole text is compared.
    EXPECT_EQ(MessageOf([&] { w.rules->GetEffectiveCoreMaxStat(CoreStat::Mobility); }),
              "RuntimeException: Invalid state");
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
