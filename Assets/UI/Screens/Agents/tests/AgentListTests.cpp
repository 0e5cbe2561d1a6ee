// The agents list over the real rules and orders: the cards' values for unowned, locked, owned
// and injured agents (with the countdown and healing price following the timer), the card's
// taps and shade in each list mode, the rows' windows, the list's four-block order, the presets'
// paging and the team slots' states, shades and taps.
#include "AgentsTestWorld.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Screens/Agents/AgentAssignViewModel.h"
#include "UI/Screens/Agents/AgentGroup/AgentGroupViewModel.h"
#include "UI/Screens/Agents/AgentItem/AgentItemViewModel.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Screens/Agents/TeamPresets.h"

#include <string>
#include <vector>

// Runs the agents list's view models against real rules and orders, with one shared text log
// standing in for the callbacks that would open screens. A test puts agents into the state, builds
// cards, rows, presets or slots, and reads their observable values. State edits made directly by a
// test reach the view models through rules->ThrowEvent(), while countdowns move on timer->Step().
// Cards and slots built over the same mode object share it, so a write to the mode changes their
// shade and what a tap does. View models are destroyed at the end of their use, before the fixture
// is torn down.
const EngineApiTestImage& EngineApiTestGameImage() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid and later calls register nothing again.
    static const EngineApiTestImage image{
        "AgentsTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Agents::Testing::RegisterAgentsTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Agents::Testing::RegisterAgentsScreenTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Agents::Testing::RegisterAgentDialogTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Agents::Testing::RegisterAPDistributionTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Agents::Testing::RegisterAgentEvolutionDialogTestClasses(
                image);
            Vorn::Tarnwick::UIIoC::Game::Agents::Testing::RegisterAgentDossierViewTestClasses(
                image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing {
namespace {

namespace M = Tarnwick::Game::Model;
using AgentItem::AgentAction;
using AgentItem::AgentItemViewModel;
using M::Enums::TeamSlot;
using ObjectRef = ferrox::Ref<System::Object>;

// "ada" (Rare, 1000 money), "bo" (Common, 50), "cy" and "dee" (Epic), "lock5" and "lock12"
// (level-locked), "lockx" (a level requirement that is no number), "boxed" (from a box only).
const char* kAgents =
    R"(<r refClass="AgentRef" id="ada" nameId="Ada" icon="ada_icon" backgroundImage="ada_bg" rarity="Rare" cost_MON="1000" rate_OFF="5" rate_DEF="3" tDelta_O="1:10" tDelta_D="1:20"/>
    <r refClass="AgentRef" id="bo" nameId="Bo" rarity="Common" cost_MON="50" rate_OFF="1" rate_DEF="1" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="cy" nameId="Cy" rarity="Epic" cost_MON="500" rate_OFF="1" rate_DEF="1" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="dee" nameId="Dee" rarity="Epic" cost_MON="400" rate_OFF="1" rate_DEF="1" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="lock5" nameId="Lock5" rarity="Common" cost_MON="10" unlockType="PlayerLevel" unlockValue="7" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="lock12" nameId="Lock12" rarity="Common" cost_MON="10" unlockType="PlayerLevel" unlockValue="12" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="lockx" nameId="LockX" rarity="Common" cost_MON="10" unlockType="PlayerLevel" unlockValue="level 5" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="boxed" nameId="Boxed" rarity="Legendary" cost_MON="10" unlockType="MysteryBox" tDelta_O="1:1" tDelta_D="1:1"/>)";

// Fixture with builders for each kind of view model. The builders pass callbacks that write a line
// to Log(), so a test can check both that a tap did something and that it did nothing. Whoever
// calls Card, Slot or Assign calls Destroy on the result.
class AgentListTest : public AgentsTest {
protected:
    // The status text is the constant "Idle", and opening the agent only logs "open". The mode is
    // passed in, so several cards can share one and react to the same write.
    ferrox::Ref<AgentItemViewModel> Card(const char* id, const ObjectRef& mode) {
        auto vm = AgentItemViewModel::New(
            rules, orders, Agent(id), mode,
            AgentItem::StatusMapper::Static([](std::int32_t) { return S("Idle"); }),
            System::Action<>::Static([] { Log().push_back("open"); }));
        // Ties the card to the test's timer; the countdown and healing price are refreshed from
        // its steps, not from the clock alone.
        vm->Setup(timer);
        return vm;
    }
    // Turns the list into plain strings, so that a whole order can be compared in one expectation.
    std::vector<std::string> Ids(const ferrox::Ref<AgentGroup::AgentList>& list) {
        std::vector<std::string> ids;
        for (std::int32_t i = 0; i < list->get_Count(); ++i)
            ids.push_back(Text(list->get_Item(i)->id));
        return ids;
    }
    // Builds the whole list screen with factories that make real rows, cards and presets. Cards in
    // these rows get a null status mapper and no Setup call, so their timers are not under test
    // here; the presets are given null slots for the same reason.
    ferrox::Ref<AgentAssignViewModel> Assign() {
        auto groups = AgentAssignGroupFactory::Static([](ObjectRef mode,
                                                         ferrox::Ref<AgentGroup::AgentQuery> query,
                                                         std::int32_t first,
                                                         std::int32_t count) -> GroupRef {
            // One line per row built, as first position and window size: the second row of three
            // logs "row 3+3". Tests that compare the log exactly have to expect or clear these
            // lines.
            Log().push_back("row " + std::to_string(first) + "+" + std::to_string(count));
            return AgentGroup::AgentGroupViewModel::New(
                s_world->rules, mode, query,
                AgentGroup::AgentFactory::Static([](ferrox::Ref<AgentRef> agent, ObjectRef mode) {
                    return AgentGroup::ItemViewModelRef(
                        AgentItemViewModel::New(s_world->rules, s_world->orders, agent, mode,
                                                nullptr, System::Action<>::Static([] {})));
                }),
                first, count);
        });
        auto presets = TeamPresetItemViewModelFactory::Static(
            [](std::int32_t index, ObjectRef) -> PresetItemRef {
                return TeamPresetItemViewModel::New(
                    s_world->rules, s_world->orders, index,
                    SlotFactory::Static([](TeamSlot) { return SlotItemRef(); }));
            });
        return AgentAssignViewModel::New(
            rules, groups, presets, MainBarAction::Static([](bool bottom) {
                Log().push_back(std::string("main bar bottom ") + (bottom ? "on" : "off"));
            }),
            System::Action<>::Static([] { Log().push_back("help"); }));
    }
    // The preset index and slot together name one seat. A heal request logs the agent's id, so a
    // test can tell it apart from a bonus tap or an order.
    ferrox::Ref<TeamSlotItemViewModel> Slot(int preset, TeamSlot slot, const ObjectRef& mode) {
        auto vm =
            TeamSlotItemViewModel::New(rules, orders, preset, slot, mode,
                                       System::Action<>::Static([] { Log().push_back("bonus"); }),
                                       HealAgentAction::Static([](ferrox::Ref<AgentRef> agent) {
                                           Log().push_back("heal " + Text(agent->id));
                                       }));
        vm->Setup(timer);
        return vm;
    }
    // The base fixture comes first because Load and the builders work on what it sets up. The
    // pointer is set last, before the test body can run any factory.
    void SetUp() override {
        AgentsTest::SetUp();
        Load(kAgents);
        s_world = this;
    }
    // Reverse order of SetUp: the pointer is cleared before the base fixture takes the world down.
    void TearDown() override {
        s_world = nullptr;
        AgentsTest::TearDown();
    }
    // The lambdas handed to Static capture nothing, so they reach the running test's rules and
    // orders through this pointer. It is valid only between SetUp and TearDown.
    static inline AgentListTest* s_world = nullptr;
};

// An unowned agent has no state of its own, so the card has to fall back to level 1, training
// level 1 and no injury, whatever the kind of lock.
TEST_F(AgentListTest, CardsOfUnownedAgentsOfferBuyWhenUnlockedAndTheDossierWhenLocked) {
    const auto mode = NewMode();
    const struct {
        const char* id;
        AgentAction action;
        bool locked;
    } cases[] = {{"ada", AgentAction::Buy, false},
                 {"lock5", AgentAction::SeeDossier, true},
                 // A requirement that reads as no number: locked, the card still stands.
                 {"lockx", AgentAction::SeeDossier, true},
                 {"boxed", AgentAction::SeeDossier, true}};
    // Each case differs only in its unlock requirement: none, a level of 7, a level text that does
    // not parse, and a box. The shared expectations show that the lock changes the action and
    // nothing else checked here.
    for (const auto& c : cases) {
        auto card = Card(c.id, mode);
        EXPECT_EQ(card->availableAction()->get_value(), c.action) << c.id;
        EXPECT_EQ(card->isLocked()->get_value(), c.locked) << c.id;
        EXPECT_EQ(card->level()->get_value(), 1) << c.id;
        EXPECT_EQ(card->trainingLevel()->get_value(), 1) << c.id;
        EXPECT_EQ(card->levelMax()->get_value(), 5) << c.id; // the first training level's cap
        EXPECT_FALSE(card->isIncapacitated()->get_value()) << c.id;
        EXPECT_EQ(card->healingPrice()->get_value(), 0) << c.id;
        // With no injury the remaining time is zero, and the formatter still writes all three
        // fields.
        EXPECT_EQ(Text(CountdownText(card->incapacitationRemainingTime()->get_value())), "00:00:00")
            << c.id;
        EXPECT_FALSE(card->isAssigned()->get_value()) << c.id;
        EXPECT_EQ(Text(card->teamSlotName()->get_value()), "") << c.id;
        card->Destroy();
    }
    auto ada = Card("ada", mode);
    EXPECT_EQ(ada->purchasePrice()->get_value(), 1000);
    EXPECT_EQ(Text(ada->iconId()->get_value()), "ada_icon");
    EXPECT_EQ(Text(ada->backgroundId()->get_value()), "ada_bg");
    EXPECT_EQ(ada->rarity()->get_value(), M::Enums::Rarity::Rare);
    // The unowned agent's stats at training level 1, level 1.
    auto stats = M::Rules::PlayRules::GetAgentStats(Agent("ada").Get(), 1, 1);
    // Compared with the rules' own result instead of fixed numbers, so a change of the stat
    // formula does not break the test, but a card using another level would.
    EXPECT_EQ(ada->offenseCur()->get_value(), stats->get_Item(M::Enums::CoreStat::Offense));
    EXPECT_EQ(ada->defenseCur()->get_value(), stats->get_Item(M::Enums::CoreStat::Defense));
    ada->Destroy();
}

TEST_F(AgentListTest, AnOwnedCardFollowsTheRulesAndAnInjuredOneCountsDownEveryTick) {
    const auto mode = NewMode();
    // The card is expected to read these arguments back as training level 2 and level 3; the cap
    // rises from 5 at training level 1 to 7.
    auto ada = Own("ada", {2, 1}, 3);
    // Being seated does not take the Assign action away; it sets the assigned flag and the slot's
    // name.
    Seat(0, TeamSlot::Slot2, ada);
    auto card = Card("ada", mode);
    EXPECT_EQ(card->availableAction()->get_value(), AgentAction::Assign);
    EXPECT_EQ(card->level()->get_value(), 3);
    EXPECT_EQ(card->trainingLevel()->get_value(), 2);
    EXPECT_EQ(card->levelMax()->get_value(), 7);
    EXPECT_TRUE(card->isAssigned()->get_value());
    EXPECT_EQ(Text(card->teamSlotName()->get_value()), "Second");

    // The injury takes precedence over the seat: the same agent that offered Assign now offers
    // Heal. The event is what makes the card read the new state.
    rules->IncapacitateAgent(ada);
    rules->ThrowEvent();
    EXPECT_TRUE(card->isIncapacitated()->get_value());
    EXPECT_EQ(card->availableAction()->get_value(), AgentAction::Heal);
    // The observables are fetched once and read again after the tick, which also checks that the
    // card updates them in place and does not replace them.
    auto remaining = card->incapacitationRemainingTime();
    auto price = card->healingPrice();
    // 30 hours: more than a day stays in the hours.
    EXPECT_EQ(Text(CountdownText(remaining->get_value())), "30:00:00");
    // Two units of price per second left: 30 hours are 108000 seconds, and twice that is 216000.
    EXPECT_EQ(price->get_value(), 216000);
    // Moves the clock by 14091 seconds, leaving 93909 of the 108000. That is 26 hours (93600), 5
    // minutes (300) and 9 seconds.
    Later(108000 - 93909);
    EXPECT_EQ(Text(CountdownText(remaining->get_value())), "30:00:00"); // until the tick
    timer->Step();
    EXPECT_EQ(Text(CountdownText(remaining->get_value())), "26:05:09");
    // The price falls with the time on the same tick: 2 * 93909 = 187818.
    EXPECT_EQ(price->get_value(), 2 * 93909);
    // The formatter alone, with every field below ten: 3725 is 3600 + 120 + 5, and each part is
    // padded to two digits.
    EXPECT_EQ(Text(CountdownText(Seconds(3725))), "01:02:05");
    card->Destroy();
}

// One card lives through the whole cycle of Buy, Assign, Heal and Buy again. It is made for the
// agent's reference, not for an owned agent, so it survives the owned state appearing and
// vanishing.
TEST_F(AgentListTest, ACardFindsItsAgentsNewStateAfterTheStateChange) {
    const auto mode = NewMode();
    auto card = Card("ada", mode);
    EXPECT_EQ(card->availableAction()->get_value(), AgentAction::Buy);
    EXPECT_EQ(card->level()->get_value(), 1);
    // Bought: the card looks the agent up again on the signal, not before.
    auto ada = Own("ada", {1}, 4);
    rules->ThrowEvent();
    EXPECT_EQ(card->availableAction()->get_value(), AgentAction::Assign);
    EXPECT_EQ(card->level()->get_value(), 4);
    rules->IncapacitateAgent(ada);
    rules->ThrowEvent();
    EXPECT_EQ(card->availableAction()->get_value(), AgentAction::Heal);
    EXPECT_EQ(card->healingPrice()->get_value(), 216000);
    // Gone from the state (used up): the card offers the agent for sale again.
    state->agents->Remove(ada);
    rules->ThrowEvent();
    EXPECT_EQ(card->availableAction()->get_value(), AgentAction::Buy);
    // The level drops from 4 to the fallback of 1, so nothing of the removed agent's state may be
    // kept in the card.
    EXPECT_EQ(card->level()->get_value(), 1);
    card->Destroy();
}

// The target is the second slot of preset 1. Each refused agent fails for its own reason: "ada"
// leads that same preset, "cy" is injured and "bo" is not owned.
TEST_F(AgentListTest, InAnAgentPickingModeOnlyAnOwnedFitNonLeaderTakesTheSlot) {
    auto leader = Own("ada", {1});
    auto injured = Own("cy", {1});
    auto other = Own("dee", {1});
    Seat(1, TeamSlot::Slot1, leader);
    rules->IncapacitateAgent(injured);
    const auto mode = NewMode();
    // The mode carries both the slot and the preset, since being a leader counts against an agent
    // in the preset being filled.
    WriteAgentMode(mode.Get(), AssignAgentMode::New(TeamSlot::Slot2, 1));
    for (const char* id : {"ada", "cy", "bo"}) {
        auto card = Card(id, mode);
        EXPECT_TRUE(card->isShaded()->get_value()) << id;
        card->Open();
        card->Destroy();
    }
    // Neither an order nor "open" was logged: a refused tap does not fall back to showing the
    // agent.
    EXPECT_TRUE(Log().empty());
    // The refused taps also leave the picking mode on, so the player can go on to choose a fit
    // agent.
    EXPECT_TRUE(dynamic_cast<AssignAgentMode*>(ReadAgentMode(mode.Get()).Get()));

    auto card = Card("dee", mode);
    EXPECT_FALSE(card->isShaded()->get_value());
    card->Open();
    // The log reads preset, slot, passport. Slots count from 0, so Slot2 appears as 1 next to
    // preset 1.
    EXPECT_EQ(Log(), std::vector<std::string>{"slot 1 1 " + std::to_string(other->passport)});
    // The order has reached the state as well as the log; the seat holds the very same agent
    // object, not a copy.
    EXPECT_EQ(rules->GetAgentStateAtSlot(1, TeamSlot::Slot2).Get(), other.Get());
    // A successful pick ends the picking mode, without which the next card tap would place another
    // agent.
    EXPECT_TRUE(AgentMode::IsDefault(ReadAgentMode(mode.Get()).Get()));
    // Back in the default mode the card's tap opens the agent; the shade is gone.
    EXPECT_FALSE(card->isShaded()->get_value());
    card->Open();
    EXPECT_EQ(Log().back(), "open");
    card->Destroy();
}

// In this mode the slots take the tap, not the cards. Even the bright card of the chosen agent
// must neither open nor send an order.
TEST_F(AgentListTest, WhileTheDossierAssignsOnlyItsAgentStaysBrightAndCardTapsDoNothing) {
    Own("ada", {1});
    const auto mode = NewMode();
    WriteAgentMode(mode.Get(), AssignSlotMode::New(Agent("ada")));
    auto ada = Card("ada", mode);
    auto bo = Card("bo", mode);
    EXPECT_FALSE(ada->isShaded()->get_value());
    EXPECT_TRUE(bo->isShaded()->get_value());
    ada->Open();
    bo->Open();
    EXPECT_TRUE(Log().empty());
    ada->Destroy();
    bo->Destroy();
}

// The window is a start position and a maximum count. It is clipped to the query's length and
// follows the query when that grows or shrinks.
TEST_F(AgentListTest, ARowShowsItsWindowOfTheQueryAndDropsCardsThatLeaveIt) {
    auto list = AgentGroup::AgentList::New();
    for (const char* id : {"ada", "bo", "cy"})
        list->Add(Agent(id));
    // Static because the query lambda captures nothing. It refers to the same list object as the
    // local, so later edits to the list are what the row's query returns.
    static ferrox::Ref<AgentGroup::AgentList> s_list;
    s_list = list;
    std::vector<std::string> destroyed;
    auto group = AgentGroup::AgentGroupViewModel::New(
        rules, NewMode(), AgentGroup::AgentQuery::Static([] { return s_list; }),
        AgentGroup::AgentFactory::Static([](ferrox::Ref<AgentRef> agent, ObjectRef mode) {
            Log().push_back("card " + Text(agent->id));
            return AgentGroup::ItemViewModelRef(
                AgentItemViewModel::New(s_world->rules, s_world->orders, agent, mode, nullptr,
                                        System::Action<>::Static([] {})));
        }),
        1, 4);
    EXPECT_EQ(group->agents()->get_Count(), 2); // "bo" and "cy" of positions 1 to 4
    list->Add(Agent("dee"));
    list->Add(Agent("lock5"));
    rules->ThrowEvent();
    // Positions 1 to 4 are now "bo", "cy", "dee" and "lock5"; "ada" at position 0 belongs to no
    // card of this row.
    EXPECT_EQ(group->agents()->get_Count(), 4);
    // "bo" and "cy" are logged once each, so the refresh kept their cards and built only the two
    // new ones.
    EXPECT_EQ(Log(), (std::vector<std::string>{"card bo", "card cy", "card dee", "card lock5"}));
    auto first = group->agents()->get_Item(0);
    list->RemoveAt(1); // "bo" leaves the window
    rules->ThrowEvent();
    // Four agents are left in the list, and skipping position 0 leaves three for the window: "cy",
    // "dee" and "lock5".
    EXPECT_EQ(group->agents()->get_Count(), 3);
    EXPECT_EQ(Text(dynamic_cast<AgentItemViewModel&>(*group->agents()->get_Item(0)).agent()->id),
              "cy");
    group->Destroy();
    // Releases the list, which the static would otherwise hold beyond this test.
    s_list = nullptr;
}

TEST_F(AgentListTest, TheListCountsRowsOfThree) {
    // Eight agents for sale at start: 3 rows; owning changes nothing (an owned agent is not for
    // sale), a hidden agent drops one.
    auto vm = Assign();
    EXPECT_EQ(vm->GetAgentsCount(), 8);
    EXPECT_EQ(vm->groups()->get_Count(), 3);
    // The last row asks for a full three although only two agents remain at positions 6 and 7; the
    // row itself does the clipping.
    EXPECT_EQ(Log(), (std::vector<std::string>{"row 0+3", "row 3+3", "row 6+3"}));
    Agent("lockx")->isInShop = false;
    Agent("boxed")->isInShop = false;
    rules->ThrowEvent();
    // The row count rounds up: 8 agents need 3 rows, 6 fill exactly 2, and 5 still need 2.
    EXPECT_EQ(vm->GetAgentsCount(), 6);
    EXPECT_EQ(vm->groups()->get_Count(), 2);
    Agent("lock12")->isInShop = false;
    rules->ThrowEvent();
    EXPECT_EQ(vm->groups()->get_Count(), 2); // 5 agents: still two rows
    vm->Destroy();
}

// Inside the owned block rarity counts before strength, and strength before the name. The data is
// chosen so that sorting by strength alone would put "ada" first.
TEST_F(AgentListTest, TheListOrdersOwnedThenForSaleThenLevelLockedThenOtherwiseLocked) {
    auto cy = Own("cy", {1}, 3);   // Epic
    auto dee = Own("dee", {1}, 1); // Epic, weaker
    auto ada = Own("ada", {1}, 3); // Rare, the strongest
    auto vm = Assign();
    // Strength as used here is offense plus defense at the agent's present training level and
    // level.
    auto sum = [](const AgentStateRef& a) {
        auto s = M::Rules::PlayRules::GetAgentStats(
            a->agentRef.Get(), M::Rules::PlayRules::GetTrainingLevel(a.Get()), a->xpLevel);
        return s->get_Item(M::Enums::CoreStat::Offense) + s->get_Item(M::Enums::CoreStat::Defense);
    };
    // These two guard the premise. If "ada" were not the strongest, the expected order below would
    // no longer show that rarity outranks strength.
    ASSERT_GT(sum(cy), sum(dee));
    ASSERT_GT(sum(ada), sum(cy));
    // "lock5" needs level 7 and "lock12" level 12 (numeric order); "lockx" reads as no level
    // and goes after them; "boxed" is locked by another requirement.
    EXPECT_EQ(Ids(vm->Query()), (std::vector<std::string>{"cy", "dee", "ada", "bo", "lock5",
                                                          "lock12", "lockx", "boxed"}));
    // Equal rarity and strength: by name.
    dee->xpLevel = 3;
    // "cy" and "dee" now have the same rarity and level, so their names "Cy" and "Dee" decide.
    EXPECT_EQ(Ids(vm->Query())[0], "cy");
    EXPECT_EQ(Ids(vm->Query())[1], "dee");
    vm->Destroy();
}

// Building the ordered list once and sharing it keeps the rows consistent: each cuts its window
// from the same order, so no agent is shown twice or lost between rows.
TEST_F(AgentListTest, TheRowsShareOneQueryPerStateChangeAndFollowTheNewOrder) {
    auto vm = Assign();
    auto rows = vm->groups();
    // Reads the cards row by row, left to right, which has to give back the query's order without
    // gaps.
    auto shown = [&rows] {
        std::vector<std::string> ids;
        for (std::int32_t r = 0; r < rows->get_Count(); ++r) {
            auto cards = rows->get_Item(r)->agents();
            for (std::int32_t i = 0; i < cards->get_Count(); ++i)
                ids.push_back(
                    Text(dynamic_cast<AgentItemViewModel&>(*cards->get_Item(i))._agentRef->id));
        }
        return ids;
    };
    EXPECT_EQ(shown(), Ids(vm->Query()));
    // Holding a reference keeps the old list alive, so the later pointer comparison cannot be
    // fooled by a new list at the same address.
    ferrox::Ref<AgentGroup::AgentList> first = vm->SharedQuery();
    EXPECT_EQ(vm->SharedQuery().Get(), first.Get()); // the same list until the state changes
    Own("cy", {1}, 3);
    rules->ThrowEvent();
    EXPECT_NE(vm->SharedQuery().Get(), first.Get());
    // Stops the test here if there are no cards, because the next line reads the first element.
    ASSERT_FALSE(shown().empty());
    // Owning "cy" moves it into the first block, so its card has to change rows' order as well as
    // its own values.
    EXPECT_EQ(shown()[0], "cy");
    EXPECT_EQ(shown(), Ids(vm->Query()));
    vm->Destroy();
}

TEST_F(AgentListTest, PresetPagingWrapsAndTheCarouselOpensOnTheActiveTeam) {
    // Set before the screen is built, since the carousel takes its first index from the active
    // team at construction.
    state->activeTeamPreset = 1;
    auto vm = Assign();
    EXPECT_EQ(vm->selectedPresetIndex()->get_value(), 1);
    EXPECT_TRUE(vm->isTeamActive()->get_value());
    EXPECT_EQ(vm->teamPresets()->get_Count(), 3);
    vm->NextPreset();
    EXPECT_EQ(vm->selectedPresetIndex()->get_value(), 2);
    // The index shown and the active team are separate: paging to 2 leaves team 1 active, so the
    // flag goes off.
    EXPECT_FALSE(vm->isTeamActive()->get_value());
    vm->NextPreset();
    // Three presets give indexes 0 to 2, so the step after 2 lands on 0, and the step back from 0
    // lands on 2.
    EXPECT_EQ(vm->selectedPresetIndex()->get_value(), 0);
    vm->PreviousPreset();
    EXPECT_EQ(vm->selectedPresetIndex()->get_value(), 2);
    // The mode at construction touched no main bar.
    for (const auto& entry : Log())
        EXPECT_EQ(entry.rfind("main bar", 0), std::string::npos) << entry;
    vm->Destroy();
}

TEST_F(AgentListTest, AnAssignmentHidesTheMainBarsBottomAndPickingAnAgentLocksTheCarousel) {
    auto vm = Assign();
    // Drops the lines logged while the rows were built, so the exact comparison below sees only
    // what the mode changes cause.
    Log().clear();
    vm->mode()->set_value(AssignAgentMode::New(TeamSlot::Slot2, 0));
    // The carousel is locked while an agent is being picked for one slot of one preset. In the
    // other assignment it stays free, because there the player still has to choose the slot.
    EXPECT_TRUE(vm->lockScroll()->get_value());
    vm->CancelAssign();
    EXPECT_FALSE(vm->lockScroll()->get_value());
    vm->mode()->set_value(AssignSlotMode::New(Agent("ada")));
    EXPECT_FALSE(vm->lockScroll()->get_value());
    // One entry per mode change: leaving the default mode hides the bottom, cancelling brings it
    // back, and the second assignment hides it again.
    EXPECT_EQ(Log(), (std::vector<std::string>{"main bar bottom off", "main bar bottom on",
                                               "main bar bottom off"}));
    vm->ShowHelp();
    EXPECT_EQ(Log().back(), "help");
    vm->Destroy();
}

// The four seats of preset 0 cover the four states. "bo" is seated but has no icon in the
// reference, which is why its photo is null; the injury is not the cause.
TEST_F(AgentListTest, SlotsShowTheirStateAndNameAndALockedOneReadsLocked) {
    auto ada = Own("ada", {1});
    auto bo = Own("bo", {1});
    Seat(0, TeamSlot::Slot1, ada);
    Seat(0, TeamSlot::Slot2, bo);
    rules->IncapacitateAgent(bo);
    const auto mode = NewMode();
    const struct {
        TeamSlot slot;
        State state;
        const char* effect;
        const char* photo;
    } cases[] = {{TeamSlot::Slot1, State::NormalAssigned, "More XP", "ada_icon"},
                 {TeamSlot::Slot2, State::InjuredAssigned, "More speed", "<null>"},
                 // No bonus text in the reference; no agent, no photo.
                 {TeamSlot::Slot3, State::Empty, "<null>", "<null>"},
                 {TeamSlot::Slot4, State::Locked, "Locked", "<null>"}};
    for (const auto& c : cases) {
        auto slot = Slot(0, c.slot, mode);
        EXPECT_EQ(slot->state()->get_value(), c.state) << static_cast<int>(c.slot);
        EXPECT_EQ(Text(slot->effect()->get_value()), c.effect) << static_cast<int>(c.slot);
        EXPECT_EQ(Text(slot->photo()->get_value()), c.photo) << static_cast<int>(c.slot);
        // The slot number is the enum's value and so starts at 0 for Slot1.
        EXPECT_EQ(slot->slotNumber(), static_cast<int>(c.slot));
        slot->Destroy();
    }
    auto injured = Slot(0, TeamSlot::Slot2, mode);
    // Leaves 3909 of the 108000 seconds: one hour, 5 minutes (300) and 9 seconds once the timer
    // has stepped.
    Later(108000 - 3909);
    timer->Step();
    EXPECT_EQ(Text(CountdownText(injured->injuryCountdown()->get_value())), "01:05:09");
    injured->Destroy();
}

// Four slots share one mode, so each write to it is checked for its effect on the others. The slot
// of preset 1 shows which rules go by position and which by preset.
TEST_F(AgentListTest, ASlotTapHealsStartsAnAssignmentOrTakesTheDossiersAgent) {
    auto ada = Own("ada", {1});
    auto bo = Own("bo", {1});
    auto cy = Own("cy", {1});
    Seat(0, TeamSlot::Slot1, ada);
    Seat(0, TeamSlot::Slot2, bo);
    rules->IncapacitateAgent(bo);
    const auto mode = NewMode();
    auto leaderSlot = Slot(0, TeamSlot::Slot1, mode);
    auto injuredSlot = Slot(0, TeamSlot::Slot2, mode);
    auto emptySlot = Slot(0, TeamSlot::Slot3, mode);
    auto otherPreset = Slot(1, TeamSlot::Slot3, mode);

    // An injured agent's slot asks for healing and does not start an assignment, so the mode stays
    // at its default.
    injuredSlot->Open();
    EXPECT_EQ(Log(), std::vector<std::string>{"heal bo"});
    EXPECT_TRUE(AgentMode::IsDefault(ReadAgentMode(mode.Get()).Get()));

    emptySlot->Open();
    auto* picking = dynamic_cast<AssignAgentMode*>(ReadAgentMode(mode.Get()).Get());
    // Ends the test on a wrong mode, as the pointer is read next.
    ASSERT_TRUE(picking);
    EXPECT_EQ(picking->currentSlot, TeamSlot::Slot3);
    EXPECT_EQ(picking->currentPresetIndex, 0);
    // Only the slots of the same position stay bright, in every preset.
    EXPECT_FALSE(emptySlot->isShaded()->get_value());
    EXPECT_FALSE(otherPreset->isShaded()->get_value());
    EXPECT_TRUE(leaderSlot->isShaded()->get_value());
    // Another slot's tap while picking does nothing.
    leaderSlot->Open();
    EXPECT_TRUE(dynamic_cast<AssignAgentMode*>(ReadAgentMode(mode.Get()).Get()));

    // The dossier's agent is the leader: every slot of the preset is shaded, taps do nothing.
    WriteAgentMode(mode.Get(), AssignSlotMode::New(Agent("ada")));
    // "ada" leads preset 0 only, so the shade covers that preset's slots while the same slot of
    // preset 1 stays available.
    EXPECT_TRUE(emptySlot->isShaded()->get_value());
    EXPECT_FALSE(otherPreset->isShaded()->get_value());
    emptySlot->Open();
    // Still just "heal bo": neither starting the assignment nor the taps on shaded slots sent an
    // order.
    EXPECT_EQ(Log().size(), 1u);
    // Another agent: one order and the default mode.
    WriteAgentMode(mode.Get(), AssignSlotMode::New(Agent("cy")));
    emptySlot->Open();
    // Preset 0, then slot value 2 for Slot3, then the passport of "cy".
    EXPECT_EQ(Log().back(), "slot 0 2 " + std::to_string(cy->passport));
    EXPECT_EQ(rules->GetAgentStateAtSlot(0, TeamSlot::Slot3).Get(), cy.Get());
    EXPECT_TRUE(AgentMode::IsDefault(ReadAgentMode(mode.Get()).Get()));
    // The seat is filled, but "cy" has no icon in the reference.
    EXPECT_EQ(Text(emptySlot->photo()->get_value()), "<null>");
    emptySlot->ShowEffectDescription();
    EXPECT_EQ(Log().back(), "bonus");
    for (auto& s : {leaderSlot, injuredSlot, emptySlot, otherPreset})
        s->Destroy();
}

TEST_F(AgentListTest, APresetHasFiveSlotsAndActivatesEvenWhenActive) {
    std::vector<std::string> made;
    static std::vector<std::string>* s_made;
    // The factory lambda captures nothing, so it records the slots through this static pointer to
    // the test's own vector.
    s_made = &made;
    auto preset = TeamPresetItemViewModel::New(
        rules, orders, 0, SlotFactory::Static([](TeamSlot slot) {
            s_made->push_back(std::to_string(static_cast<int>(slot)));
            return SlotItemRef(
                TeamSlotItemViewModel::New(s_world->rules, s_world->orders, 0, slot,
                                           s_world->NewMode(), System::Action<>::Static([] {}),
                                           HealAgentAction::Static([](ferrox::Ref<AgentRef>) {})));
        }));
    EXPECT_EQ(preset->teamSlots()->get_Count(), 5);
    // The slots are requested once each, in ascending order of their values.
    EXPECT_EQ(made, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_TRUE(preset->isActive()->get_value());
    preset->ActivateTeamPreset();
    // The order goes out although preset 0 is active already; the view model does not filter
    // repeated activation.
    EXPECT_EQ(Log(), std::vector<std::string>{"activate 0"});
    auto second = TeamPresetItemViewModel::New(
        rules, orders, 2, SlotFactory::Static([](TeamSlot) { return SlotItemRef(); }));
    EXPECT_FALSE(second->isActive()->get_value());
    second->ActivateTeamPreset();
    // Both presets follow the order without an event thrown by the test, so activating one is
    // enough to switch the other off.
    EXPECT_TRUE(second->isActive()->get_value());
    EXPECT_FALSE(preset->isActive()->get_value());
    preset->Destroy();
    second->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing
