// Gathering the player's effects by scope, the cache, counters, descriptions, effective values
// and the seeds that chance-based effects draw.
#include "Foundation/Plexa/Math.h"
#include "Game/Model/Effects/EffectRules.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Agents/AgentTalentRefs.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Gear/TeamSlotRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/State/StateDates.h"
#include "RulesTestSupport.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

class EffectsTest : public RulesTest {};

// hp10: +10/+20 HP by rank (a talent of a1 and the gear bonus of a1 with the knife); slotHp: +5
// HP (slot 2's own effect); facHp: +1/+2/+3 HP by facility level; counted: +7 EPvE per owned
// "blade"; xpChance: +50 % XP by a 50 % chance (slot 1's effect); cheap: -100 PvE energy cost.
const char* kEffects = R"(<r refClass="AgentRarityRef" id="common" rarity="Common"/>
    <r refClass="EffectRef" id="hp10" target="HP" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:10,2:20"/>
    <r refClass="EffectRef" id="slotHp" target="HP" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:5"/>
    <r refClass="EffectRef" id="facHp" target="HP" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:1,2:2,3:3"/>
    <r refClass="EffectRef" id="counted" target="EPvE" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:7" counterGroupTags="blade"/>
    <r refClass="EffectRef" id="xpChance" target="XPGained" operation="DeltaFixed" impact="InstantByChance" domainsIds="TeamSlot,Agent" stacked="true" values="1:50" chance="1:50"/>
    <r refClass="EffectRef" id="cheap" target="PvEEnergySpendCost" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:-100"/>
    <r refClass="AgentTalentRef" id="tal" effectIds="hp10" descriptionId="+{e1value} HP"/>
    <r refClass="AgentGearBonusRef" id="bonus" efectsIds="hp10"/>
    <r refClass="GearRef" id="knife" tags="blade,steel" descriptionId="A knife"/>
    <r refClass="GearRef" id="fork" tags="steel"/>
    <r refClass="AgentRef" id="a1" talentIds="tal" gearEffects="knife:bonus" tDelta_O="1:5" tDelta_D="1:4" descriptionId="Agent one"/>
    <r refClass="AgentRef" id="a2" tDelta_O="1:3" tDelta_D="1:3" tags="blade"/>
    <r refClass="FacilityRef" id="gym" tag="gym" effectIds="facHp" descriptionId="Gym" effectDescriptionId="{e1_1} now, {e1_2} next"/>
    <r refClass="FacilityUpgradeRef" id="gym3" tag="gym" level="3"/>
    <r refClass="PlayerClassRef" id="pc" defaultEffectIds="slotHp" descriptionId="Class {e1value}"/>)";

} // namespace
struct EffectsWorld : World {
    EffectsWorld()
        : World(kEffects, "", R"(effectIds="xpChance")",
                R"(effectIds="slotHp" descriptionId="Slot {e1value}")") {}
    ferrox::Ref<State::FacilityState> AddFacility(const char* upgrade) {
        auto facility = ferrox::New<State::FacilityState>();
        facility->facility = Get<Reference::Facilities::FacilityRef>("gym");
        if (upgrade)
            facility->upgrade = Get<Reference::Facilities::FacilityUpgradeRef>(upgrade);
        state->facilities->Add(facility);
        return facility;
    }
};

namespace {
std::vector<std::string> Ids(const ferrox::Ref<Effects::EffectsStack>& stack) {
    std::vector<std::string> ids;
    for (const auto& entry : *stack->effects)
        ids.push_back(U(entry->eff->id) + "@" + U(entry->contributorRef->id) + "#" +
                      std::to_string(entry->rank));
    return ids;
}

TEST_F(EffectsTest, ScopesNarrowOnlyTheirOwnSource) {
    EffectsWorld w;
    auto a1 = w.AddAgent("a1");
    auto a2 = w.AddAgent("a2");
    w.Seat(0, a1->passport);
    w.Seat(1, a2->passport);
    // Slot 3 is empty: no talents, no slot effects.
    using V = std::vector<std::string>;
    EXPECT_EQ(Ids(w.rules->GetPlayerEffectsAll()),
              (V{"hp10@a1#1", "xpChance@slot1#1", "slotHp@slot2#1"}));
    // The agent scope keeps every occupied slot's effects.
    EXPECT_EQ(Ids(w.rules->GetPlayerEffectsByAgent(a2->agentRef.Get())),
              (V{"xpChance@slot1#1", "slotHp@slot2#1"}));
    // The slot scope keeps every agent's talents.
    EXPECT_EQ(
        Ids(w.rules->GetPlayerEffectsBySlot(w.Get<Reference::Gear::TeamSlotRef>("slot2").Get())),
        (V{"hp10@a1#1", "slotHp@slot2#1"}));
    EXPECT_EQ(Ids(w.rules->GetPlayerEffectsByScope(a2->agentRef.Get(), nullptr, true)),
              (V{"hp10@a1#1", "xpChance@slot1#1", "slotHp@slot2#1"}));
    // Talents come at the agent's training level.
    a1->trainingLevels->set_Item(0, 2);
    EXPECT_EQ(Ids(w.rules->GetPlayerEffectsByScope(nullptr, nullptr, false))[0], "hp10@a1#2");
    auto talent = w.rules->GetPlayerEffectsAll()->effects->get_Item(0);
    EXPECT_EQ(U(talent->description), "+10 HP");
}

TEST_F(EffectsTest, GearBonusFacilitiesAndClass) {
    EffectsWorld w;
    auto a1 = w.AddAgent("a1");
    w.Seat(2, a1->passport);
    using V = std::vector<std::string>;
    EXPECT_EQ(Ids(w.rules->GetPlayerEffectsByScope(nullptr, nullptr, false)), (V{"hp10@a1#1"}));
    // The gear bonus counts while the knife is owned.
    w.state->inventory->set_Item(w.Get<Reference::Items::ItemRef>("knife"), 1);
    // A facility without a level gives nothing; a built one gives at its level.
    w.AddFacility(nullptr);
    w.AddFacility("gym3");
    w.state->activePlayerClassRef = w.Get<Reference::PlayerClasses::PlayerClassRef>("pc");
    auto stack = w.rules->GetPlayerEffectsByScope(nullptr, nullptr, false);
    EXPECT_EQ(Ids(stack), (V{"hp10@a1#1", "hp10@knife#1", "facHp@gym#3", "slotHp@pc#1"}));
    EXPECT_EQ(U(stack->effects->get_Item(3)->description), "Class 5");
    EXPECT_EQ(w.rules->GetEffectiveHP(), 100 + 10 + 10 + 3 + 5);
    EXPECT_EQ(U(w.rules->GetFacilityBonusDescription(
                  w.Get<Reference::Facilities::FacilityRef>("gym").Get(), 0)),
              "0 now, +1 next");
}

TEST_F(EffectsTest, CountersCountTaggedGearFacilitiesAndAgents) {
    EffectsWorld w;
    auto counted = w.Get<Reference::Effects::EffectRef>("counted");
    EXPECT_EQ(w.rules->GetPlayerEffectCounter(counted.Get()), 0);
    w.state->inventory->set_Item(w.Get<Reference::Items::ItemRef>("knife"), 2);
    w.state->inventory->set_Item(w.Get<Reference::Items::ItemRef>("fork"), 5);
    w.AddAgent("a2");
    EXPECT_EQ(w.rules->GetPlayerEffectCounter(counted.Get()), 3);
    EXPECT_EQ(w.rules->GetPlayerEffectCounter(w.Get<Reference::Effects::EffectRef>("hp10").Get()),
              1);
    auto steelBlade = Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
    steelBlade->Add(S("steel"));
    steelBlade->Add(S("blade"));
    // A gear with two of the tags counts once per tag.
    EXPECT_EQ(w.rules->GetGearCountWithTags(steelBlade), 2 + 5 + 2);
    EXPECT_EQ(PlayRules::GetItemsCountWithTags({w.Get<Reference::Gear::GearRef>("knife").Get(),
                                                w.Get<Reference::Gear::GearRef>("fork").Get()},
                                               steelBlade),
              1);
}

TEST_F(EffectsTest, CacheLivesUntilTheStateChangedRaise) {
    EffectsWorld w;
    auto a1 = w.AddAgent("a1");
    EXPECT_EQ(w.rules->GetEffectiveHP(), 100);
    w.Seat(0, a1->passport);
    // Same stack until the raise; a deferred raise keeps it.
    EXPECT_EQ(w.rules->GetEffectiveHP(), 100);
    w.rules->EnableDefferentEventRaising();
    w.rules->ThrowEvent();
    EXPECT_EQ(w.rules->GetEffectiveHP(), 100);
    w.rules->RaiseDefferedEvents();
    EXPECT_EQ(w.rules->GetEffectiveHP(), 110);
    auto max = w.rules->GetEffectiveCoreMaxStats();
    auto clean = w.rules->GetCleanCoreMaxStats();
    auto delta = w.rules->GetDeltaCoreMaxStats();
    EXPECT_EQ(max->get_Item(CoreStat::HP), 110);
    EXPECT_EQ(clean->get_Item(CoreStat::HP), 100);
    EXPECT_EQ(delta->get_Item(CoreStat::HP), 10);
    EXPECT_EQ(max->Count(), 7);
    EXPECT_EQ(w.rules->GetEffectiveCoreCurStats()->get_Item(CoreStat::Offense), 5);
}

TEST_F(EffectsTest, CostsNeverFallBelowOne) {
    EffectsWorld w;
    w.state->activePlayerClassRef = w.Get<Reference::PlayerClasses::PlayerClassRef>("pc");
    EXPECT_EQ(w.rules->GetEffectivePvEEnergyCost(5, false), 5);
    // Class effects come through the class's default effects only; use a slot for "cheap".
    EffectsWorld cheap;
    cheap.reference = LoadRecords(BaseRecords("", R"(effectIds="cheap")") + kEffects);
    auto rules = PlayRules::New(cheap.reference->Get<Reference::Game::GameRef>(S("default")),
                                cheap.reference.Get(), cheap.clock.Get(), nullptr);
    rules->AssignGame(cheap.reference->Get<Reference::Game::GameRef>(S("default")), cheap.state);
    auto a2 = cheap.AddAgent("a2");
    a2->agentRef = cheap.reference->Get<Reference::Agents::AgentRef>(S("a2"));
    cheap.Seat(0, a2->passport);
    EXPECT_EQ(rules->GetEffectivePvEEnergyCost(5, false), 1);
    EXPECT_TRUE(PlayRules::IsAffectsCoreStat(w.Get<Reference::Effects::EffectRef>("hp10").Get(),
                                             CoreStat::HP));
    EXPECT_FALSE(PlayRules::IsAffectsCoreStat(w.Get<Reference::Effects::EffectRef>("hp10").Get(),
                                              CoreStat::Influence));
}

// The seed counter after each read that lets chance effects roll: the XP share of a grant
// evaluates each team agent's slot (result dropped) and then the agent, in slot order.
TEST_F(EffectsTest, SeedTraceOfTheXpShare) {
    EffectsWorld w;
    auto a1 = w.AddAgent("a1");
    auto a2 = w.AddAgent("a2");
    w.Seat(0, a1->passport);
    w.Seat(1, a2->passport);
    w.state->seed = 100;
    std::vector<std::int32_t> trace;
    auto slot1 = w.Get<Reference::Gear::TeamSlotRef>("slot1");
    auto slot2 = w.Get<Reference::Gear::TeamSlotRef>("slot2");
    w.rules->GetEffectiveXPGained(slot1.Get());
    trace.push_back(w.state->seed);
    w.rules->GetEffectiveXPGained(a1.Get());
    trace.push_back(w.state->seed);
    w.rules->GetEffectiveXPGained(slot2.Get());
    trace.push_back(w.state->seed);
    w.rules->GetEffectiveXPGained(a2.Get());
    trace.push_back(w.state->seed);
    // slot 1's stack holds its own chance effect; a1's and a2's hold every occupied slot's;
    // slot 2's holds only its own.
    EXPECT_EQ(trace, (std::vector<std::int32_t>{101, 102, 102, 103}));
    // The grant makes the same reads in the same order: an XP share of 0 grants nothing.
    w.state->seed = 100;
    w.rules->GrantXpToAgentInActiveTeam(0);
    EXPECT_EQ(w.state->seed, 103);
    // Reads without chance rolls draw nothing.
    w.rules->GetEffectiveHP();
    w.rules->GetEffectivePlayerOffence(Effects::EffectDomain::PvP, false);
    EXPECT_EQ(w.state->seed, 103);
}

TEST_F(EffectsTest, FactionEffectsOnlyWhileABuffRuns) {
    World w(
        R"(<r refClass="EffectRef" id="hp10" target="HP" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:10"/>
        <r refClass="EffectRef" id="hp3" target="HP" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:3"/>
        <r refClass="FactionRef" id="red" modIds="hp3" fullModIds="hp10"/>
        <r refClass="FactionRef" id="blue" modIds="hp3" fullModIds="hp10"/>)",
        R"(maxLoyalty="100")");
    auto red = w.Get<Reference::Factions::FactionRef>("red");
    auto blue = w.Get<Reference::Factions::FactionRef>("blue");
    w.state->loyalties->set_Item(red, 100);
    w.state->loyalties->set_Item(blue, 5);
    w.state->activeFaction = red;
    w.state->permanentFaction = blue;
    EXPECT_TRUE(w.rules->GetFactionEffects().empty());
    auto buff = ferrox::New<State::Activities::FactionActivity>();
    buff->durableToBeFinished = State::Dates::AddSeconds(w.clock->now, 60);
    w.rules->AddDurable(buff);
    const auto effects = w.rules->GetFactionEffects();
    ASSERT_EQ(effects.size(), 3u); // red's mods and (full loyalty) full mods, blue's full mods
    EXPECT_EQ(U(effects[0].effect->id), "hp3");
    EXPECT_EQ(U(effects[1].effect->id), "hp10");
    EXPECT_EQ(U(effects[2].faction->id), "blue");
    EXPECT_EQ(w.rules->GetEffectiveHP(), 123);
}

// Every entry a talent or a slot adds carries the text the rules' own description queries give
// for it, whatever the scope; a talent and a slot with two effects each give it to both entries.
TEST_F(EffectsTest, EntriesOfTalentsAndSlotsCarryTheirQueriesDescriptions) {
    using Enums::TeamSlot;
    World w(
        std::string(kEffects) +
            R"(<r refClass="AgentTalentRef" id="twin" effectIds="hp10,cheap" descriptionId="{e1value} and {e2value}"/>
    <r refClass="AgentRef" id="a3" talentIds="tal,twin" tDelta_O="1:3" tDelta_D="1:3"/>)",
        "", R"(effectIds="slotHp,facHp")",
        R"(effectIds="slotHp" descriptionId="Second {e1value}")");
    auto a3 = w.AddAgent("a3");
    w.Seat(0, a3->passport);
    w.Seat(1, w.AddAgent("a2")->passport);
    const auto talent = [&](const char* id) {
        return U(
            w.rules->GetTalentDescription(w.Get<Reference::Agents::AgentTalentRef>(id).Get(), 1));
    };
    const auto slot = [&](TeamSlot which) { return U(w.rules->GetSlotBonusDescription(which)); };
    using V = std::vector<std::string>;
    const auto texts = [](const ferrox::Ref<Effects::EffectsStack>& stack) {
        V out;
        for (const auto& entry : *stack->effects)
            out.push_back(U(entry->description));
        return out;
    };
    auto all = w.rules->GetPlayerEffectsByScope(nullptr, nullptr, false);
    EXPECT_EQ(Ids(all), (V{"hp10@a3#1", "hp10@a3#1", "cheap@a3#1", "slotHp@slot1#1",
                           "facHp@slot1#1", "slotHp@slot2#1"}));
    EXPECT_EQ(texts(all), (V{talent("tal"), talent("twin"), talent("twin"), slot(TeamSlot::Slot1),
                             slot(TeamSlot::Slot1), slot(TeamSlot::Slot2)}));
    EXPECT_EQ(texts(all),
              (V{"+10 HP", "10 and -100", "10 and -100", "Lead 5", "Lead 5", "Second 5"}));
    EXPECT_EQ(
        texts(w.rules->GetPlayerEffectsBySlot(w.Get<Reference::Gear::TeamSlotRef>("slot1").Get())),
        (V{talent("tal"), talent("twin"), talent("twin"), slot(TeamSlot::Slot1),
           slot(TeamSlot::Slot1)}));
}

// A description already made is handed out again only while its template, its effects and its
// rank are the ones it was made from; each answer equals the one made anew.
TEST_F(EffectsTest, DescriptionsKeptAgreeWithTheOnesMadeAnew) {
    EffectsWorld w;
    using EffectList =
        Plexa::Collections::Generic::LinqList<ferrox::Ref<Reference::Effects::EffectRef>>;
    const auto listOf = [&](std::initializer_list<const char*> ids) {
        auto list = EffectList::New();
        for (const char* id : ids)
            list->Add(w.Get<Reference::Effects::EffectRef>(id));
        return list;
    };
    auto shared = listOf({"hp10", "xpChance"});
    struct Case {
        const char* text;
        ferrox::Ref<EffectList> effects;
        std::int32_t rank;
        const char* expected;
    };
    const Case cases[] = {
        {"{e1value}/{e2value}/{e2chance}", shared, 1, "10/50/50"},
        {"{e1value}/{e2value}/{e2chance}", shared, 2, "20/{e2value}/{e2chance}"},
        {"HP {e1value}", shared, 1, "HP 10"}, // another template over the same list and rank
        {"{e1value}/{e2value}/{e2chance}", shared, 1, "10/50/50"},
        {"{e1value} {e2value}", listOf({"cheap", "facHp"}), 3, "{e1value} 3"},
        {"no values", listOf({"slotHp"}), 1, "no values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " rank " + std::to_string(c.rank));
        const ferrox::StringRef first =
            w.rules->GetEffectsDescription(S(c.text), c.effects, c.rank);
        const ferrox::StringRef again =
            w.rules->GetEffectsDescription(S(c.text), c.effects, c.rank);
        EXPECT_EQ(U(first), c.expected);
        EXPECT_EQ(U(first), U(w.rules->MakeEffectsDescription(S(c.text), c.effects, c.rank)));
        EXPECT_EQ(again.Get(), first.Get()); // the kept one
    }
    // The list changed in place: its first effect replaced, then one more added.
    const char* text = "{e1value}/{e2value}/{e3value}";
    EXPECT_EQ(U(w.rules->GetEffectsDescription(S(text), shared, 1)), "10/50/{e3value}");
    shared->set_Item(0, w.Get<Reference::Effects::EffectRef>("slotHp"));
    EXPECT_EQ(U(w.rules->GetEffectsDescription(S(text), shared, 1)), "5/50/{e3value}");
    shared->Add(w.Get<Reference::Effects::EffectRef>("counted"));
    EXPECT_EQ(U(w.rules->GetEffectsDescription(S(text), shared, 1)), "5/50/7");
    EXPECT_EQ(U(w.rules->GetEffectsDescription(S(text), shared, 1)),
              U(w.rules->MakeEffectsDescription(S(text), shared, 1)));
    // A missing template is never kept: it still fails once there is something to put into it.
    EXPECT_EQ(MessageOf([&] {
                  w.rules->GetEffectsDescription(nullptr, shared, 1);
              }).rfind("NullReferenceException", 0),
              0u);
}

// The descriptions in the player's effects follow the state: each state's answer equals a fresh
// set of rules' over the same state.
TEST_F(EffectsTest, EffectDescriptionsFollowTheState) {
    EffectsWorld w;
    auto a1 = w.AddAgent("a1");
    auto agent = w.Get<Reference::Agents::AgentRef>("a1");
    const auto texts = [](const ferrox::Ref<Effects::EffectsStack>& stack) {
        std::vector<std::string> out;
        for (const auto& entry : *stack->effects)
            out.push_back(U(entry->description));
        return out;
    };
    using V = std::vector<std::string>;
    std::vector<V> seen;
    for (int step = 0; step < 3; ++step) {
        if (step == 1)
            w.Seat(0, a1->passport);
        if (step == 2)
            w.Seat(1, w.AddAgent("a2")->passport);
        w.rules->ThrowEvent();
        const V now = texts(w.rules->GetPlayerEffectsAll());
        w.rules->InvalidateEffectsCache();
        EXPECT_EQ(texts(w.rules->GetPlayerEffectsAll()), now) << "step " << step;
        EXPECT_EQ(U(w.rules->GetTalentsDescription(agent.Get(), 2)), "+20 HP\n");
        EXPECT_EQ(U(w.rules->GetTalentsDescription(agent.Get(), 1)), "+10 HP\n");
        seen.push_back(now);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
}

TEST_F(EffectsTest, DescriptionsAndContributors) {
    EffectsWorld w;
    auto a1 = w.AddAgent("a1");
    w.Seat(0, a1->passport);
    w.Seat(1, w.AddAgent("a2")->passport);
    auto agent = w.Get<Reference::Agents::AgentRef>("a1");
    EXPECT_EQ(U(w.rules->GetTalentsDescription(agent.Get(), 2)), "+20 HP\n");
    EXPECT_EQ(U(w.rules->GetTalentsDescription(w.Get<Reference::Agents::AgentRef>("a2").Get(), 1)),
              "");
    auto effects =
        Plexa::Collections::Generic::LinqList<ferrox::Ref<Reference::Effects::EffectRef>>::New();
    effects->Add(w.Get<Reference::Effects::EffectRef>("hp10"));
    effects->Add(w.Get<Reference::Effects::EffectRef>("xpChance"));
    EXPECT_EQ(U(w.rules->GetEffectsDescription(
                  S("{e1value}/{e2value}/{e2chance}/{e3value}/{e1value}"), effects, 1)),
              "10/50/50/{e3value}/10");
    EXPECT_EQ(U(w.rules->GetEffectsDescription(S("{e1value}"), effects, 7)), "{e1value}");
    // A missing template fails once there is something to put into it.
    EXPECT_EQ(w.rules->GetEffectsDescription(nullptr, effects, 7).Get(), nullptr);
    EXPECT_EQ(MessageOf([&] {
                  w.rules->GetEffectsDescription(nullptr, effects, 1);
              }).rfind("NullReferenceException", 0),
              0u);
    // One contributor per entity, the first description wins.
    const auto contributors = w.rules->GetStatEffectContributors(CoreStat::HP);
    ASSERT_EQ(contributors.size(), 2u);
    EXPECT_EQ(U(contributors[0]->entityRef->id), "a1");
    EXPECT_EQ(U(contributors[0]->description), "+10 HP");
    EXPECT_EQ(U(contributors[1]->entityRef->id), "slot2");
    EXPECT_TRUE(w.rules->GetStatEffectContributors(CoreStat::EAW).empty());
    // Only alliance-war effects are baked for soldiers; none here.
    EXPECT_EQ(w.rules->GetAllBakedAndPackedSoldierEffects()->effects->Count(), 0);
    EXPECT_EQ(w.rules->GetClassPowerEffects(nullptr, true)->effects->Count(), 0);
}

// A source whose effect list holds a none effect: the reads that meet it fail with the platform's
// error instead of reading through nothing.
TEST_F(EffectsTest, ANoneEffectOfASourceFailsTheReadThatMeetsIt) {
    World w(
        R"(<r refClass="AgentRarityRef" id="common" rarity="Common"/>
        <r refClass="EffectRef" id="hp3" target="HP" operation="DeltaFixed" impact="Persistent" domainsIds="None,AW" stacked="true" values="1:3"/>
        <r refClass="AgentGearBonusRef" id="bonus" efectsIds="hp3"/>
        <r refClass="GearRef" id="knife" descriptionId="A knife"/>
        <r refClass="AgentRef" id="a1" gearEffects="knife:bonus" tDelta_O="1:5" tDelta_D="1:4"/>
        <r refClass="FactionRef" id="red" modIds="hp3" fullModIds="hp3"/>)",
        R"(maxLoyalty="100")");
    w.Get<Reference::Agents::AgentGearBonusRef>("bonus")->effects->Add(nullptr);
    w.Get<Reference::Factions::FactionRef>("red")->mods->set_Item(0, nullptr);
    auto isNullReference = [](const std::function<void()>& read) {
        return MessageOf(read).rfind("NullReferenceException", 0) == 0;
    };
    EXPECT_TRUE(isNullReference([&] { w.rules->GetPlayerEffectCounter(nullptr); }));
    EXPECT_TRUE(isNullReference([&] { w.rules->IsAffectsCoreStat(nullptr, CoreStat::HP); }));

    // The gear bonus's none effect: its counter is read as it is gathered.
    auto a1 = w.AddAgent("a1");
    w.Seat(0, a1->passport);
    w.state->inventory->set_Item(w.Get<Reference::Items::ItemRef>("knife"), 1);
    EXPECT_TRUE(isNullReference([&] { w.rules->GetPlayerEffectsAll(); }));
    w.state->inventory->Remove(w.Get<Reference::Items::ItemRef>("knife"));

    // The faction's none effect is gathered as it is (no counter); the reads of its target fail.
    auto red = w.Get<Reference::Factions::FactionRef>("red");
    w.state->loyalties->set_Item(red, 100);
    w.state->activeFaction = red;
    auto buff = ferrox::New<State::Activities::FactionActivity>();
    buff->durableToBeFinished = State::Dates::AddSeconds(w.clock->now, 60);
    w.rules->AddDurable(buff);
    ASSERT_EQ(w.rules->GetFactionEffects().size(), 2u);
    EXPECT_TRUE(isNullReference([&] { w.rules->GetStatEffectContributors(CoreStat::HP); }));
    EXPECT_TRUE(isNullReference([&] { w.rules->GetAllBakedAndPackedSoldierEffects(); }));
    EXPECT_TRUE(isNullReference([&] { w.rules->GetEffectiveHP(); }));
}

TEST_F(EffectsTest, DonationLimitLeftTodayAndTheAlliancesFacilityIncome) {
    EffectsWorld w;
    w.rules->GetGameRef()->alliance_base_donation_limit = 300;
    w.state->donatedToday = 30;
    auto alliance = ferrox::New<TestAlliance>();
    struct Case {
        bool assigned;
        std::int32_t limit;
        std::int32_t left;
    } const cases[] = {
        {false, 0, 300},  // no alliance rules: the base, whatever was donated
        {true, 500, 470}, // the alliance's limit less today's donations
        {true, -1, 300},  // a handle without an alliance state
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        alliance->limit = c.limit;
        w.rules->AssignAlliance(c.assigned ? alliance : nullptr);
        EXPECT_EQ(w.rules->GetEffectiveDonationLimit(), c.left);
    }
    // Facility income goes through the alliance, which never rolls chances; other income does not.
    EXPECT_EQ(w.rules->GetEffectiveIncome(100, Effects::EffectDomain::Facilities, nullptr, true),
              101);
    EXPECT_EQ(alliance->incomeCalls, 1);
    EXPECT_FALSE(alliance->incomeCanProc);
    EXPECT_EQ(w.rules->GetEffectiveIncome(100, Effects::EffectDomain::Gear, nullptr, true), 100);
    EXPECT_EQ(alliance->incomeCalls, 1);
    w.rules->AssignAlliance(nullptr);
}

TEST_F(EffectsTest, FacilityBonusWithoutATemplateFailsOnlyWhereSomethingIsFilledIn) {
    EffectsWorld w;
    auto gym = w.Get<Reference::Facilities::FacilityRef>("gym");
    gym->effectDescriptionId = nullptr;
    EXPECT_EQ(w.rules->GetFacilityBonusDescription(gym.Get(), 7).Get(), nullptr);
    for (const std::int32_t rank : {0, 1, 3}) {
        SCOPED_TRACE(rank);
        EXPECT_EQ(MessageOf([&] {
                      w.rules->GetFacilityBonusDescription(gym.Get(), rank);
                  }).rfind("NullReferenceException", 0),
                  0u);
    }
}

// Every entry with all its fields, as a fresh gathering of the same scope would make it.
std::vector<std::string> Entries(const ferrox::Ref<Effects::EffectsStack>& stack) {
    std::vector<std::string> entries;
    for (const auto& entry : *stack->effects)
        entries.push_back(U(entry->eff->id) + "@" + U(entry->contributorRef->id) + "#" +
                          std::to_string(entry->rank) + "x" + std::to_string(entry->ratio) + " " +
                          (entry->description ? U(entry->description) : "-"));
    return entries;
}

// After each change and its raise the cached stacks hold what a fresh gathering gives; a change
// that leaves the entries as they were gives back the same stack (nothing made anew) and keeps
// the effects revision, and one that moves them makes a new stack and a new revision.
TEST_F(EffectsTest, KeptStacksEqualFreshOnesAfterEveryChange) {
    EffectsWorld w;
    auto a1 = w.AddAgent("a1");
    auto a2 = w.AddAgent("a2");
    auto slot2 = w.Get<Reference::Gear::TeamSlotRef>("slot2");
    ferrox::Ref<State::FacilityState> gym;
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool effectsMove;
    };
    const Case cases[] = {
        {"an agent seated (talent and slot effects added)", [&] { w.Seat(1, a1->passport); }, true},
        {"money gained (unrelated)", [&] { w.rules->GainResource(Resource::Money, 5, {}); }, false},
        {"a nickname (unrelated)", [&] { w.rules->ChangeNickname(S("Agent")); }, false},
        {"the agent trained (talent rank)", [&] { a1->trainingLevels->set_Item(0, 2); }, true},
        {"a knife bought (gear bonus, counter)",
         [&] { w.state->inventory->set_Item(w.Get<Reference::Items::ItemRef>("knife"), 1); }, true},
        {"a second agent seated in slot 1 (its slot effect)", [&] { w.Seat(0, a2->passport); },
         true},
        {"a facility built", [&] { gym = w.AddFacility("gym3"); }, true},
        {"the player level up (unrelated)", [&] { w.state->playerLevel += 1; }, false},
        {"a class taken",
         [&] {
             w.state->activePlayerClassRef = w.Get<Reference::PlayerClasses::PlayerClassRef>("pc");
         },
         true},
        {"the facility removed", [&] { w.state->facilities->Remove(gym); }, true},
        {"the agent unseated (effects removed)", [&] { w.Seat(1, 0); }, true},
        {"the HP base raised (stack unchanged)", [&] { w.rules->IncreaseStat(CoreStat::HP, 7); },
         false},
    };
    auto all = w.rules->GetPlayerEffectsAll();
    auto bySlot = w.rules->GetPlayerEffectsBySlot(slot2.Get());
    auto byAgent = w.rules->GetPlayerEffectsByAgent(a1->agentRef.Get());
    std::uint64_t revision = w.rules->GetEffectsRevision();
    std::int32_t hp = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        w.rules->ThrowEvent();
        EXPECT_EQ(Entries(w.rules->GetPlayerEffectsAll()),
                  Entries(w.rules->GetPlayerEffectsByScope(nullptr, nullptr, false)));
        EXPECT_EQ(Entries(w.rules->GetPlayerEffectsBySlot(slot2.Get())),
                  Entries(w.rules->GetPlayerEffectsByScope(nullptr, slot2.Get(), false)));
        EXPECT_EQ(Entries(w.rules->GetPlayerEffectsByAgent(a1->agentRef.Get())),
                  Entries(w.rules->GetPlayerEffectsByScope(a1->agentRef.Get(), nullptr, false)));
        EXPECT_EQ(w.rules->GetPlayerEffectsAll().Get() == all.Get(), !c.effectsMove);
        EXPECT_EQ(w.rules->GetEffectsRevision() == revision, !c.effectsMove);
        // The kept value is the one the effects engine gives for the stack made anew.
        const std::int32_t fresh =
            Plexa::Math::RoundToInt(w.rules->GetEffectRules()->ModifyTargetValue(
                w.rules->GetPlayerEffectsByScope(nullptr, nullptr, false),
                Effects::EffectTarget::HP, Effects::EffectDomain::None,
                static_cast<float>(w.Max(CoreStat::HP)), nullptr, false));
        EXPECT_EQ(w.rules->GetEffectiveHP(), fresh);
        if (!c.effectsMove) {
            EXPECT_EQ(w.rules->GetPlayerEffectsBySlot(slot2.Get()).Get(), bySlot.Get());
            EXPECT_EQ(w.rules->GetPlayerEffectsByAgent(a1->agentRef.Get()).Get(), byAgent.Get());
        }
        all = w.rules->GetPlayerEffectsAll();
        bySlot = w.rules->GetPlayerEffectsBySlot(slot2.Get());
        byAgent = w.rules->GetPlayerEffectsByAgent(a1->agentRef.Get());
        revision = w.rules->GetEffectsRevision();
        hp = w.rules->GetEffectiveHP();
    }
    // The class's +5 over the raised base.
    EXPECT_EQ(hp, 107 + 5);
}

// The store offers revision follows the player's level and payer type and nothing else.
TEST_F(EffectsTest, StoreOffersRevisionFollowsLevelAndPayerType) {
    EffectsWorld w;
    const std::uint64_t first = w.rules->GetStoreOffersRevision();
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool moves;
    };
    const Case cases[] = {
        {"money gained", [&] { w.rules->GainResource(Resource::Money, 5, {}); }, false},
        {"a stat granted", [&] { w.rules->GrantStat(CoreStat::EPvE, 1); }, false},
        {"level up", [&] { w.state->playerLevel = 2; }, true},
        {"a first purchase (payer)", [&] { w.state->iapRealMoneySpent = 1.0f; }, true},
        {"a nickname", [&] { w.rules->ChangeNickname(S("Agent")); }, false},
    };
    std::uint64_t revision = first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        w.rules->ThrowEvent();
        const std::uint64_t now = w.rules->GetStoreOffersRevision();
        EXPECT_EQ(now != revision, c.moves);
        EXPECT_EQ(w.rules->GetStoreOffersRevision(), now);
        revision = now;
    }
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
