// State patches and pending pushes on the wire, the class and leaderboard records, the generic
// rule operations over objectives, durables and exclusions, and CustomEvent.
#include "StateTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Leaderboards/LeaderboardRef.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/Events/CustomEvent.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "Game/Model/State/Rules/GenericOperations.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Invoke.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::State::Tests {
namespace {

using Plexa::Collections::Generic::LinqDictionary;
using Plexa::Collections::Generic::LinqList;

// The base's SetUp starts the run time before each test, and this fixture adds no state of its
// own, so every test builds its objects from scratch.
class RuleOperationTest : public StateTest {};

TEST_F(RuleOperationTest, PatchesAndPendingPushesTravelWithTheirType) {
    auto patch = ResourcePatch::New(S("PVP"), S("GAME"));
    patch->resources->set_Item(Enums::Resource::Money, 25);
    auto push = ferrox::New<Pushes::AddMoneyPush>();
    push->amount = 40;
    auto pending = ferrox::New<PendingPushPatch>();
    pending->pushes = LinqList<ferrox::Ref<Pushes::Abstracts::PendingPush>>::New();
    // The list holds handles to the base PendingPush, so the AddMoneyPush is wrapped again from
    // its bare pointer. Only the "@type" tag in the JSON then tells which kind of push it is.
    pending->pushes->Add(ferrox::Ref<Pushes::Abstracts::PendingPush>(push.Get()));
    // scGained and xpGained are left alone here. The expected text still carries both as 0, so
    // number fields at their default are written, not dropped.
    auto info = ferrox::New<PvpInfoPatch>();
    info->type = PvpInfoPatchType::PvpAttackPerformed;
    info->playerRole = WardogRole::Defender;
    info->winner = WardogRole::Defender;

    // The patch is held as the base StatePatch, so the serializer is handed the base type for each
    // row and has to find the real class from the object itself.
    struct Case {
        ferrox::Ref<ClientKit::Orders::StatePatch> patch;
        const char* json;
    };
    auto rating = ferrox::New<MMRPatch>();
    rating->matchmakingRating = 1500;
    auto xp = PlayerXpPatch::New(S("PVP"), S("GAME"));
    xp->xp = 40;
    // List and map fields travel as JSON arrays and objects (CollectionFieldJsonTests covers
    // them in depth).
    const Case cases[] = {
        {ferrox::Ref<ClientKit::Orders::StatePatch>(patch.Get()),
         "{\"@type\":\"ResourcePatch\",\"resources\":{\"Money\":25},\"source\":\"PVP\","
         "\"sourceType\":\"GAME\"}"},
        {ferrox::Ref<ClientKit::Orders::StatePatch>(pending.Get()),
         "{\"@type\":\"PendingPushPatch\",\"pushes\":[{\"@type\":\"AddMoneyPush\","
         "\"amount\":40}]}"},
        {ferrox::Ref<ClientKit::Orders::StatePatch>(rating.Get()),
         "{\"@type\":\"MMRPatch\",\"matchmakingRating\":1500}"},
        {ferrox::Ref<ClientKit::Orders::StatePatch>(xp.Get()),
         "{\"@type\":\"PlayerXpPatch\",\"xp\":40,\"source\":\"PVP\",\"sourceType\":\"GAME\"}"},
        {ferrox::Ref<ClientKit::Orders::StatePatch>(info.Get()),
         "{\"@type\":\"PvpInfoPatch\",\"type\":\"PvpAttackPerformed\",\"playerRole\":\"Defender\","
         "\"winner\":\"Defender\",\"scGained\":0,\"xpGained\":0}"},
    };
    // The same push is now written alone, outside its patch. The text must equal the element
    // inside the "pushes" array above: the type tag depends on the polymorphic base, not on where
    // the object sits.
    const std::string pushText =
        ToJson(ferrox::Ref<Pushes::Abstracts::PendingPush>(pending->pushes->get_Item(0).Get()));
    EXPECT_EQ(pushText, "{\"@type\":\"AddMoneyPush\",\"amount\":40}");
    auto pushBack = FromJson<Pushes::Abstracts::PendingPush>(pushText);
    // This has to be an ASSERT, because the static_cast on the next line is only valid once the
    // object is known to be an AddMoneyPush.
    ASSERT_TRUE(dynamic_cast<Pushes::AddMoneyPush*>(pushBack.Get()));
    EXPECT_EQ(static_cast<Pushes::AddMoneyPush*>(pushBack.Get())->amount, 40);
    // Each row goes from object to text to object to text. Equal classes and equal second text
    // stand in for comparing the fields one by one, so a field lost while reading shows up as a
    // difference in the last check.
    for (const Case& c : cases) {
        const std::string text = ToJson(c.patch);
        EXPECT_EQ(text, c.json);
        EXPECT_TRUE(PythonAcceptsJson(text));
        auto back = FromJson<ClientKit::Orders::StatePatch>(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetClass(), c.patch->GetClass());
        EXPECT_EQ(ToJson(back), text);
    }
    // The constructor with source and source type takes no amount, so xp starts at 0. The next two
    // lines contrast a map that the constructor creates empty with a stats field that stays null
    // until someone assigns it.
    EXPECT_EQ(PlayerXpPatch::New(S("a"), S("b"))->xp, 0);
    EXPECT_EQ(ResourcePatch::New()->resources->Count(), 0);
    EXPECT_FALSE(ferrox::New<CoreStatPatch>()->stats);
}

// Builds a patch the way a script does: a new object and the constructor taking the source and
// source type.
template <class Patch> ferrox::Ref<Patch> ConstructWithSource(const char* from, const char* type) {
    // The constructor is looked up in the run time's own class record, not called from C++, so a
    // constructor that is missing from that record is noticed here.
    const ferrox::Class* cls = ferrox::ClassOf<Patch>();
    const ferrox::Method* ctor = nullptr;
    // The match is by name and parameter count only, and the loop runs to the end, so the last
    // match wins. A patch type used here should have a single two-parameter constructor for the
    // choice to be clear.
    for (const ferrox::Method& m : cls->methods)
        if (m.name == ".ctor" && m.ParamCount() == 2)
            ctor = &m;
    // Failure is reported as an empty handle. Callers must test the result with ASSERT_TRUE before
    // they read a field.
    if (!ctor)
        return {};
    ferrox::ObjectRef obj = ferrox::NewObject(cls);
    // args below holds bare pointers, so both strings are kept in named handles that live until
    // the call has returned.
    ferrox::StringRef source = S(from);
    ferrox::StringRef sourceType = S(type);
    System::Object* args[] = {source.Get(), sourceType.Get()};
    // An exception from the constructor arrives in this handle, and the function turns it into the
    // same empty result as a missing constructor.
    ferrox::ExceptionRef error;
    ferrox::InvokeConverted(ctor, obj.Get(), args, &error);
    if (error)
        return {};
    // The downcast holds because the object was created from the class record of Patch itself.
    return ferrox::Ref<Patch>(static_cast<Patch*>(obj.Get()));
}

TEST_F(RuleOperationTest, ScriptsReachThePatchConstructorsWithSource) {
    auto resources = ConstructWithSource<ResourcePatch>("PVP", "GAME");
    ASSERT_TRUE(resources);
    // The map must exist already, which shows that the constructor body ran on the new object and
    // did more than store the two strings.
    ASSERT_TRUE(resources->resources);
    EXPECT_EQ(resources->resources->Count(), 0);
    EXPECT_EQ(U(resources->source), "PVP");
    EXPECT_EQ(U(resources->sourceType), "GAME");
    auto xp = ConstructWithSource<PlayerXpPatch>("BOSS", "GAME");
    ASSERT_TRUE(xp);
    EXPECT_EQ(xp->xp, 0);
    EXPECT_EQ(U(xp->source), "BOSS");
    EXPECT_EQ(U(xp->sourceType), "GAME");
}

TEST_F(RuleOperationTest, LeaderboardBandsAndClassRecords) {
    // Each numbered group of attributes becomes one reward, in order: t1 covers rank 1, t2 ranks 2
    // to 10 and t3 ranks 11 to 50. Index 1 of the list is therefore the t2 group, with "silver" as
    // its prize.
    auto reference = LoadRecords(R"(<r refClass="RewardRef" id="gold"/>
        <r refClass="RewardRef" id="silver"/>
        <r refClass="RewardRef" id="bronze"/>
        <r refClass="LeaderboardRef" id="lb" t1_start="1" t1_end="1" t1_prizeId="gold"
           t2_start="2" t2_end="10" t2_prizeId="silver" t3_start="11" t3_end="50"
           t3_prizeId="bronze"/>
        <r refClass="PlayerClassRef" id="pc"/>)");
    auto board = reference->Get<Reference::Leaderboards::LeaderboardRef>(S("lb"));
    ASSERT_EQ(board->rewards->Count(), 3);
    auto band = board->rewards->get_Item(1);
    EXPECT_EQ(band->GetClass()->FullName(),
              "Vorn.Tarnwick.Game.Model.State.Leaderboards.LeaderboardReward");
    EXPECT_EQ(band->startRank, 2);
    EXPECT_EQ(band->endRank, 10);
    EXPECT_EQ(U(band->rewardRef->id), "silver");
    // A reference record is written as "@" and its id, not as a nested object, so state JSON stays
    // small and needs the loaded configuration to be read back.
    EXPECT_EQ(ToJson(band), "{\"startRank\":2,\"endRank\":10,\"rewardRef\":\"@silver\"}");

    auto owned = ferrox::New<PlayerClasses::PlayerClassState>();
    owned->playerClassRef = reference->Get<Reference::PlayerClasses::PlayerClassRef>(S("pc"));
    owned->grantedXP = 120;
    EXPECT_EQ(ToJson(owned), "{\"playerClassRef\":\"@pc\",\"grantedXP\":120}");
    // The constructors with a reference set it and leave the rest at their defaults.
    auto made = PlayerClasses::PlayerClassState::New(owned->playerClassRef);
    EXPECT_EQ(ToJson(made), "{\"playerClassRef\":\"@pc\",\"grantedXP\":0}");
    // This reference is made by hand instead of being loaded. The id is all that the wire form
    // below takes from it.
    auto abilityRef = ferrox::New<Reference::PlayerClasses::PlayerClassAbilityRef>();
    abilityRef->id = S("ab");
    auto ability = PlayerClasses::PlayerClassAbilityState::New(abilityRef);
    EXPECT_EQ(ToJson(ability), "{\"abilityRef\":\"@ab\",\"upgrade\":null}");
}

// Sets the flag on the object it is given and hands the same object back, so that a list can be
// filled in one expression. With false the objective stays open, despite the function's name.
ferrox::Ref<Objectives::ObjectiveState> Finished(ferrox::Ref<Objectives::ObjectiveState> state,
                                                 bool complete) {
    state->complete = complete;
    return state;
}

TEST_F(RuleOperationTest, CurrentObjectivesAndOngoingDurablesOfAKind) {
    using namespace Objectives;
    auto objectives = LinqList<ferrox::Ref<ObjectiveState>>::New();
    objectives->Add(Finished(ferrox::New<WinPvpBattleObjectiveState>(), false));
    objectives->Add(Finished(ferrox::New<PvpDefendObjectiveState>(), true));
    objectives->Add(Finished(ferrox::New<TrainAgentsObjectiveState>(), false));
    objectives->Add(Finished(ferrox::New<PvpExecutionObjectiveState>(), false));
    // Of the four entries, index 1 is of the right kind but complete, and index 2 is open but of
    // another kind. That leaves 0 and 3, in list order, and the results point at the listed
    // objects themselves.
    auto pvp = Rules::GetCurrentObjectives<PvpObjective>(objectives);
    ASSERT_EQ(pvp.size(), 2u);
    EXPECT_EQ(pvp[0].object.Get(), objectives->get_Item(0).Get());
    EXPECT_EQ(pvp[1].object.Get(), objectives->get_Item(3).Get());
    EXPECT_EQ(Rules::GetCurrentObjectives<ITrainAgentsObjective>(objectives).size(), 1u);

    using Activities::CraftItem;
    // A fixed noon takes the place of the clock, so the outcome does not depend on when the test
    // runs.
    auto now = System::DateTime::Create(2026, 1, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    // Makes a CraftItem that ends on the same day at the given hour, returned as the base type the
    // list holds.
    auto craft = [&](int endHour) {
        auto item = ferrox::New<CraftItem>();
        item->durableToBeFinished =
            System::DateTime::Create(2026, 1, 1, endHour, 0, 0, 0, System::DateTimeKind::Utc);
        return ferrox::Ref<Durables::Abstracts::Durable>(item.Get());
    };
    auto durables = LinqList<ferrox::Ref<Durables::Abstracts::Durable>>::New();
    durables->Add(craft(11)); // its end has passed: finished though still listed
    durables->Add(craft(13));
    // A durable of another kind, which the type argument CraftItem has to filter out.
    durables->Add(
        ferrox::Ref<Durables::Abstracts::Durable>(ferrox::New<Activities::Delivery>().Get()));
    // The comparison includes the end itself: an item ending exactly at 12:00 would count as
    // finished. With now at 12:00, the item for 11 is finished and the one for 13 is ongoing.
    auto finished = [&](const Durables::Abstracts::TimeDurable& d) {
        return now >= d.durableToBeFinished;
    };
    auto ongoing = Rules::GetOngoingDurables<CraftItem>(durables, finished);
    ASSERT_EQ(ongoing.size(), 1u);
    EXPECT_EQ(ongoing[0].object.Get(), durables->get_Item(1).Get());
    // Counts how often the extra condition is asked. Three durables are listed, but only the 13:00
    // item passes both the kind and the finished check, so one call is expected.
    int asked = 0;
    auto none = Rules::GetOngoingDurables<CraftItem>(durables, finished, [&](const CraftItem&) {
        ++asked;
        return false;
    });
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(asked, 1); // never asked about the finished one
}

// A stand-in exclusion kind for the tutorial exclusion operations.
class TestExclusion : public System::Object {
    FERROX_CLASS(TestExclusion, System::Object)
public:
    TestExclusion() = default;
    int step = 0;
};
// An OtherExclusion is also a TestExclusion, so the tests can ask for the base kind with both in
// the list, or for the derived kind alone.
class OtherExclusion final : public TestExclusion {
    FERROX_CLASS(OtherExclusion, TestExclusion)
public:
    OtherExclusion() = default;
};
// Nothing is described for either class. The step field is read directly by the C++ conditions in
// the test below.
FERROX_DESCRIBE(TestExclusion) {}
FERROX_DESCRIBE(OtherExclusion) {}

TEST_F(RuleOperationTest, ListHelpersAndExclusions) {
    auto dest = LinqList<std::int32_t>::New();
    dest->Add(1);
    // A null source list is accepted and adds nothing, so the count stays at 1.
    Rules::AddAll(dest, ferrox::Ref<LinqList<std::int32_t>>());
    EXPECT_EQ(dest->Count(), 1);
    auto source = Rules::CreateListFromSingleItem<std::int32_t>(7);
    Rules::AddAll(dest, source);
    EXPECT_EQ(dest->Count(), 2);
    EXPECT_EQ(dest->get_Item(1), 7);
    Rules::ThrowEvent(ferrox::Ref<System::Action<std::int32_t>>(), 3); // null: nothing

    auto exclusions = LinqList<ferrox::Ref<System::Object>>::New();
    auto a = ferrox::New<TestExclusion>();
    a->step = 1;
    auto b = ferrox::New<OtherExclusion>();
    b->step = 2;
    exclusions->Add(ferrox::Ref<System::Object>(a.Get()));
    exclusions->Add(ferrox::Ref<System::Object>(b.Get()));
    EXPECT_TRUE(Rules::Has<OtherExclusion>(exclusions));
    // The kind is present, but its step is 2 and the condition wants 1. Both the type and the
    // condition have to hold.
    EXPECT_FALSE(Rules::Has<OtherExclusion>(exclusions,
                                            [](const OtherExclusion& e) { return e.step == 1; }));
    // Both entries are TestExclusion objects; the one added first is returned.
    EXPECT_EQ(Rules::Get<TestExclusion>(exclusions).object.Get(), a.Get());
    EXPECT_EQ(Rules::GetSticky<OtherExclusion>(exclusions).object.Get(), b.Get());
    int changed = 0;
    // No entry has step 9, so the list keeps both entries. The callback marks that the operation
    // ran, not that something was removed.
    Rules::RemoveExclusion<TestExclusion>(
        exclusions, [](const TestExclusion& e) { return e.step == 9; }, [&] { ++changed; });
    EXPECT_EQ(changed, 1); // raised although nothing matched
    EXPECT_EQ(exclusions->Count(), 2);
    // Only b is an OtherExclusion, so a remains. The callback runs once for the whole call and
    // takes the counter from 1 to 2.
    Rules::RemoveExclusions<OtherExclusion>(exclusions, [&] { ++changed; });
    EXPECT_EQ(changed, 2);
    ASSERT_EQ(exclusions->Count(), 1);
    EXPECT_EQ(exclusions->get_Item(0).Get(), a.Get());
}

using Action = System::Action<>;
// The functions given to Action::Static capture nothing, so they reach the running test's locals
// through these three pointers. Each test sets them before the first Invoke and clears them before
// the locals go away. The checks in between are EXPECTs, which let the body run on to the
// clearing; a failing ASSERT would return early and leave the pointers dangling.
std::vector<int>* gCalls = nullptr;
CustomEvent<ferrox::Ref<Action>>* gEvent = nullptr;
ferrox::Ref<Action>* gVictim = nullptr;

TEST_F(RuleOperationTest, CustomEventSkipsSubscribersRemovedDuringInvoke) {
    std::vector<int> calls;
    CustomEvent<ferrox::Ref<Action>> event;
    // Removes the victim each time it runs. On the second Invoke the victim is already gone, so
    // Remove must also accept a subscriber that is not in the list.
    auto first = Action::Static([] {
        gCalls->push_back(1);
        gEvent->Remove(*gVictim);
    });
    auto victim = Action::Static([] { gCalls->push_back(2); });
    gCalls = &calls;
    gEvent = &event;
    gVictim = &victim;
    event.Add(first);
    event.Add(first); // once only
    event.Add(victim);
    EXPECT_EQ(event.Subscribers(), 2);
    // The event does not call its subscribers directly. Invoke hands each one to this function,
    // which lets the caller supply arguments or, as in later tests, act between two subscribers.
    auto run = [](const ferrox::Ref<Action>& action) { action->Invoke(); };
    // The victim was subscribed when the call began, yet it is gone by its turn, so only 1 is
    // recorded.
    event.Invoke(run);
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_EQ(event.Subscribers(), 1);
    // calls is not cleared between the two rounds, so the second 1 is added to the first.
    event.Invoke(run);
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));
    event.Remove(first);
    EXPECT_EQ(event.Subscribers(), 0);
    gCalls = nullptr;
    gEvent = nullptr;
    gVictim = nullptr;
}

// A subscriber taken out and put back during the call is still subscribed at its turn; one
// added during the call waits for the next.
TEST_F(RuleOperationTest, CustomEventCallsSubscribersPresentAtTheirTurn) {
    std::vector<int> calls;
    CustomEvent<ferrox::Ref<Action>> event;
    auto late = Action::Static([] { gCalls->push_back(3); });
    auto first = Action::Static([] {
        gCalls->push_back(1);
        gEvent->Remove(*gVictim);
        gEvent->Add(*gVictim);
    });
    auto victim = Action::Static([] { gCalls->push_back(2); });
    gCalls = &calls;
    gEvent = &event;
    gVictim = &victim;
    event.Add(first);
    event.Add(victim);
    // late is added after every subscriber that runs, but a repeated Add has no effect, so it is
    // subscribed once.
    auto run = [&](const ferrox::Ref<Action>& action) {
        action->Invoke();
        event.Add(late);
    };
    event.Invoke(run);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    // Now late is in the list from the start. The victim is again taken out and put back while
    // late is already subscribed, and still runs before it: the order is the one from the
    // beginning of the call.
    event.Invoke(run);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    gCalls = nullptr;
    gEvent = nullptr;
    gVictim = nullptr;
}

// Whatever the number of subscribers: the first takes out the last and adds a new one during
// the call; the last is skipped, the new one waits, everyone else is called once in order.
TEST_F(RuleOperationTest, CustomEventOfAnySizeCallsTheSnapshotStillSubscribed) {
    for (const int size : {2, 8, 9, 30}) {
        SCOPED_TRACE(size);
        std::vector<int> calls;
        CustomEvent<ferrox::Ref<Action>> event;
        std::vector<ferrox::Ref<Action>> subscribers;
        auto late = Action::Static([] { gCalls->push_back(-1); });
        gCalls = &calls;
        gEvent = &event;
        // Each subscriber carries its index as a bound string, since the function itself captures
        // nothing. The index is parsed back when it runs, so calls shows who ran and in what
        // order.
        for (int i = 0; i < size; ++i)
            subscribers.push_back(
                Action::Bind(ferrox::NewString(std::to_string(i)), [](System::String* name) {
                    gCalls->push_back(std::stoi(name->ToUtf8()));
                }));
        // The address is taken only after the loop, because push_back may move the elements. The
        // vector must not grow from here until the pointer is cleared.
        gVictim = &subscribers.back();
        auto first = Action::Static([] {
            gCalls->push_back(100);
            gEvent->Remove(*gVictim);
        });
        event.Add(first);
        for (const auto& subscriber : subscribers)
            event.Add(subscriber);
        auto run = [&](const ferrox::Ref<Action>& action) {
            action->Invoke();
            event.Add(late);
        };
        event.Invoke(run);
        // For size 2 the subscribers are first, 0 and 1. first records 100 and removes 1, so the
        // calls are 100 and 0. The -1 of late must not appear in this round.
        std::vector<int> expected{100};
        for (int i = 0; i + 1 < size; ++i)
            expected.push_back(i);
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(event.Subscribers(), size + 1); // the last out, the late one in
        // Cleared in every round, because calls, event and subscribers are destroyed at the end of
        // each pass.
        gCalls = nullptr;
        gEvent = nullptr;
        gVictim = nullptr;
    }
}

} // namespace

// Stands outside the unnamed namespace so that the support code can call it, while the two classes
// stay private to this file. They have to be registered before a test creates one.
void RegisterRuleOperationTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<TestExclusion>(image, "Vorn.Tarnwick.Game.Model.State.Tests");
    ferrox::RegisterClass<OtherExclusion>(image, "Vorn.Tarnwick.Game.Model.State.Tests");
}

} // namespace Vorn::Tarnwick::Game::Model::State::Tests
