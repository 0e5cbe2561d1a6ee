/*
 * Runs the effects engine against small registries written as XML text and compares values, error
 * messages and seed draws exactly. A typical test turns EffectSpec rows into records, loads them,
 * builds a stack of states that refer to them by id, and asks the engine to modify a base value
 * for one target and domain. Seed providers that repeat or count make the chance rolls
 * predictable. The later tests cover packing, cloning, JSON text and the rounding of the engine's
 * float arithmetic.
 */
#include "EffectsTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Effects::Tests {
namespace {

using ClientKit::Reference::Reference;

// The runtime has to be up before records, strings or stacks are created. If it does not start,
// the assertion ends the test before its body.
class EffectRulesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartRuntime()); }
};

// The defaults describe a stacked, persistent +10 on HP in PvE at rank 1, so a row spells out only
// what it varies. Values are written as rank:value pairs separated by commas, so "1:10,2:30" means
// 10 at rank 1 and 30 at rank 2.
struct EffectSpec {
    EffectSpec(std::string id_, std::string operation_ = "DeltaFixed", std::string values_ = "1:10",
               bool stacked_ = true, std::string impact_ = "Persistent", std::string extra_ = "",
               std::string target_ = "HP", std::string domains_ = "PvE")
        : id(std::move(id_)), operation(std::move(operation_)), values(std::move(values_)),
          stacked(stacked_), impact(std::move(impact_)), extra(std::move(extra_)),
          target(std::move(target_)), domains(std::move(domains_)) {}
    std::string id;
    std::string operation;
    std::string values;
    bool stacked;
    std::string impact;
    std::string extra; // further attributes
    std::string target;
    std::string domains;
};

// The parts are pasted in without escaping, so a spec must not contain quotes or markup
// characters. The extra text is placed as it stands and has to be complete attributes, such as
// chance="1:40".
std::string Record(const EffectSpec& e) {
    return "<r refClass=\"EffectRef\" id=\"" + e.id + "\" target=\"" + e.target +
           "\" operation=\"" + e.operation + "\" impact=\"" + e.impact + "\" domainsIds=\"" +
           e.domains + "\" stacked=\"" + (e.stacked ? "true" : "false") + "\" values=\"" +
           e.values + "\" " + e.extra + "/>";
}

std::string Records(const std::vector<EffectSpec>& effects) {
    std::string out;
    for (const EffectSpec& e : effects)
        out += Record(e);
    return out;
}

// Raw pointers are handed over here, so the tests keep the registry and the seed provider in
// locals for as long as they use the engine.
ferrox::Ref<EffectRules> Rules(const ferrox::Ref<Reference>& reference, ISeedProvider* seed) {
    return EffectRules::New(reference.Get(), seed);
}

// Gives the exception class and its message as one text, or empty text when nothing is thrown, so
// a missing exception fails the comparison. Exceptions of other types are not caught here and
// reach the test framework.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->name + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return {};
}

// The worked results of the engine, one stack per row, on target HP in domain PvE.
TEST_F(EffectRulesTest, WorkedResults) {
    struct Case {
        const char* name;
        std::vector<EffectSpec> effects;
        std::vector<StateSpec> states;
        float base;
        float expected;
    };
    // Stacked effects add up, while of the unstacked ones only the strongest counts, and the two
    // results compete: 5 stacked against 10 unstacked gives 110, not 115. Gains and losses are
    // settled separately and then combined, so -30 against -10 leaves -30, and a stacked +20
    // brings 100 to 90. A ratio multiplies the ranked value before it is applied: 1 + 10 * 2.5 =
    // 26.
    const Case cases[] = {
        {"empty stack", {}, {}, 42.5f, 42.5f},
        {"stacked +20 % on 50", {{"p20", "DeltaPercent", "1:20"}}, {{"p20"}}, 50.0f, 60.0f},
        {"stacked 5 and 10",
         {{"a", "DeltaFixed", "1:5"}, {"b", "DeltaFixed", "1:10"}},
         {{"a"}, {"b"}},
         100.0f,
         115.0f},
        {"unstacked 5 and 10",
         {{"a", "DeltaFixed", "1:5", false}, {"b", "DeltaFixed", "1:10", false}},
         {{"a"}, {"b"}},
         100.0f,
         110.0f},
        {"stacked 5, unstacked 10",
         {{"a", "DeltaFixed", "1:5", true}, {"b", "DeltaFixed", "1:10", false}},
         {{"a"}, {"b"}},
         100.0f,
         110.0f},
        {"unstacked -30, stacked -10",
         {{"a", "DeltaFixed", "1:-30", false}, {"b", "DeltaFixed", "1:-10", true}},
         {{"a"}, {"b"}},
         100.0f,
         70.0f},
        {"unstacked -30, stacked -10, stacked +20",
         {{"a", "DeltaFixed", "1:-30", false},
          {"b", "DeltaFixed", "1:-10", true},
          {"c", "DeltaFixed", "1:20", true}},
         {{"a"}, {"b"}, {"c"}},
         100.0f,
         90.0f},
        {"set fixed replaces", {{"a", "SetFixed", "1:170"}}, {{"a"}}, 100.0f, 170.0f},
        {"set fixed below the base is no gain",
         {{"a", "SetFixed", "1:7"}},
         {{"a"}},
         100.0f,
         100.0f},
        {"set percent of the base", {{"a", "SetPercent", "1:150"}}, {{"a"}}, 40.0f, 60.0f},
        {"percentages refer to the base, not the running value",
         {{"a", "DeltaPercent", "1:50"}, {"b", "DeltaPercent", "1:50"}},
         {{"a"}, {"b"}},
         10.0f,
         20.0f},
        {"ratio scales the ranked value",
         {{"a", "DeltaFixed", "1:10"}},
         {{"a", 1, 2.5f}},
         1.0f,
         26.0f},
        {"missing rank counts 0", {{"a", "DeltaFixed", "1:10"}}, {{"a", 3}}, 8.0f, 8.0f},
        {"rank picks the value", {{"a", "DeltaFixed", "1:10,2:30"}}, {{"a", 2}}, 8.0f, 38.0f},
        {"other target ignored",
         {{"a", "DeltaFixed", "1:10", true, "Persistent", "", "EPvE"}},
         {{"a"}},
         8.0f,
         8.0f},
        {"other domain ignored",
         {{"a", "DeltaFixed", "1:10", true, "Persistent", "", "HP", "PvP,Boss"}},
         {{"a"}},
         8.0f,
         8.0f},
        {"by chance ignored without canProc",
         {{"a", "DeltaFixed", "1:10", true, "InstantByChance", "chance=\"1:100\""}},
         {{"a"}},
         8.0f,
         8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reference = LoadRecords(Records(c.effects));
        // A provider is needed even though nothing is rolled here, because an engine without one
        // hands back the base and no row would test anything. The final false is canProc, which
        // keeps by-chance effects out.
        auto seed = ConstSeedProvider::New(1);
        auto rules = Rules(reference, seed.Get());
        const float result =
            rules->ModifyTargetValue(MakeStack(reference, c.states), EffectTarget::HP,
                                     EffectDomain::PvE, c.base, Tags({}), false);
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(EffectRulesTest, WithoutSeedProviderTheBaseComesBackEvenForAnUnsupportedDomain) {
    // The target record allows only PvP, while the calls below ask for PvE. The first call still
    // returns 12.25, so the missing provider is noticed before the domain is checked.
    auto reference = LoadRecords(
        Record({"a", "DeltaFixed", "1:10"}) +
        R"(<r refClass="EffectTargetRef" id="t" target="HP" supportedDomainsIds="PvP"/>)");
    auto rules = Rules(reference, nullptr);
    EXPECT_EQ(rules->ModifyTargetValue(MakeStack(reference, {{"a"}}), EffectTarget::HP,
                                       EffectDomain::PvE, 12.25f, Tags({}), true),
              12.25f);
    // Setting a provider turns the engine on, and the domain check with it.
    auto seed = ConstSeedProvider::New(0);
    rules->SetSeed(seed.Get());
    EXPECT_EQ(MessageOf([&] {
                  rules->ModifyTargetValue(MakeStack(reference, {{"a"}}), EffectTarget::HP,
                                           EffectDomain::PvE, 12.25f, Tags({}), true);
              }),
              "RuntimeException: Target HP does't support PvE domain!");
}

TEST_F(EffectRulesTest, SupportedDomainsComeFromTheTargetTable) {
    // The second record has an empty domain list, which means that no domain is supported. That
    // differs from a target with no record at all, which supports every one. None is not a
    // wildcard either: HP refuses it.
    auto reference = LoadRecords(
        R"(<r refClass="EffectTargetRef" id="t1" target="HP" supportedDomainsIds="PvP,Boss"/>
           <r refClass="EffectTargetRef" id="t2" target="EPvE" supportedDomainsIds=""/>)");
    auto seed = ConstSeedProvider::New(0);
    auto rules = Rules(reference, seed.Get());
    EXPECT_TRUE(rules->ValidateIfTargetSupportsDomain(EffectTarget::HP, EffectDomain::PvP));
    EXPECT_TRUE(rules->ValidateIfTargetSupportsDomain(EffectTarget::HP, EffectDomain::Boss));
    EXPECT_FALSE(rules->ValidateIfTargetSupportsDomain(EffectTarget::HP, EffectDomain::None));
    EXPECT_FALSE(rules->ValidateIfTargetSupportsDomain(EffectTarget::EPvE, EffectDomain::PvE));
    // A target without a record supports every domain.
    EXPECT_TRUE(
        rules->ValidateIfTargetSupportsDomain(EffectTarget::Income, EffectDomain::Leaderboard));

    // A registry without any target record: everything is supported.
    auto bare = LoadRecords(Record({"a"}));
    EXPECT_TRUE(Rules(bare, seed.Get())
                    ->ValidateIfTargetSupportsDomain(EffectTarget::HP, EffectDomain::AW));
}

TEST_F(EffectRulesTest, ATargetListedTwiceIsNamedInTheError) {
    auto reference = LoadRecords(
        R"(<r refClass="EffectTargetRef" id="first" target="HP" supportedDomainsIds="PvP"/>
           <r refClass="EffectTargetRef" id="second" target="HP" supportedDomainsIds="PvE"/>)");
    auto seed = ConstSeedProvider::New(0);
    auto rules = Rules(reference, seed.Get());
    // The engine is built outside the guarded call, so the duplicate has to surface in the query
    // and not in construction. It is an error even though the first record does list the requested
    // PvP.
    EXPECT_EQ(MessageOf([&] {
                  rules->ValidateIfTargetSupportsDomain(EffectTarget::HP, EffectDomain::PvP);
              }),
              "RuntimeException: Effect target HP is defined twice: 'first' and 'second'");
}

TEST_F(EffectRulesTest, ChanceRollsFireAtOrBelowTheChance) {
    struct Case {
        const char* name;
        std::int32_t roll;
        const char* chance;
        bool fires;
    };
    // The limit is inclusive, so chance 0 still fires on roll 0. A rank without an entry counts as
    // chance 0: the state has rank 1 and the text "2:100" covers only rank 2, so roll 0 fires and
    // roll 5 does not.
    const Case cases[] = {
        {"chance 0, roll 0", 0, "1:0", true},         {"chance 0, roll 1", 1, "1:0", false},
        {"chance 40, roll 40", 40, "1:40", true},     {"chance 40, roll 41", 41, "1:40", false},
        {"chance 99, roll 99", 99, "1:99", true},     {"chance 150, roll 99", 99, "1:150", true},
        {"no chance for the rank", 0, "2:100", true}, {"no chance for the rank", 5, "2:100", false},
    };
    for (const Case& c : cases) {
        // Two rows share the same name, so the roll is added to tell them apart in a failure.
        SCOPED_TRACE(std::string(c.name) + " roll " + std::to_string(c.roll));
        auto reference = LoadRecords(Record({"a", "DeltaFixed", "1:10", true, "InstantByChance",
                                             std::string("chance=\"") + c.chance + "\""}));
        // The seed is picked to produce the wanted roll, and the constant provider repeats it on
        // each draw, so the result does not depend on how many draws come before.
        auto seed = ConstSeedProvider::New(SeedRolling(c.roll));
        auto rules = Rules(reference, seed.Get());
        EXPECT_EQ(rules->ModifyTargetValue(MakeStack(reference, {{"a"}}), EffectTarget::HP,
                                           EffectDomain::PvE, 100.0f, Tags({}), true),
                  c.fires ? 110.0f : 100.0f);
    }
}

TEST_F(EffectRulesTest, ByChancePassesBuildOnThePersistentResult) {
    // Stacked persistent +50 % on 10 gives 15; the stacked by-chance +100 % refers to 15.
    auto reference = LoadRecords(
        Records({{"p", "DeltaPercent", "1:50"},
                 {"c", "DeltaPercent", "1:100", true, "InstantByChance", R"(chance="1:100")"}}));
    auto seed = ConstSeedProvider::New(0);
    auto rules = Rules(reference, seed.Get());
    // The two percentages have different bases: 10 + 50 % gives 15, and 15 + 100 % gives 30. If
    // the by-chance pass also referred to the original 10, the result would be 25.
    EXPECT_EQ(rules->ModifyTargetValue(MakeStack(reference, {{"p"}, {"c"}}), EffectTarget::HP,
                                       EffectDomain::PvE, 10.0f, Tags({}), true),
              30.0f);
}

TEST_F(EffectRulesTest, GroupTagsMustAllBeAmongTheGivenTags) {
    struct Case {
        const char* name;
        const char* effectTags; // empty: no targetsGroupTags attribute
        std::vector<std::string> tags;
        bool applies;
    };
    // Extra given tags do no harm, but each group tag of the effect must be present. For an effect
    // with group tags, no list and an empty list both fail, while an effect without group tags
    // applies in either case.
    const Case cases[] = {
        {"a,b against a,b,c", "a,b", {"a", "b", "c"}, true},
        {"a,b against a", "a,b", {"a"}, false},
        {"a,b against no list", "a,b", kNoTagList, false},
        {"a,b against an empty list", "a,b", {}, false},
        {"no group tags against no list", "", kNoTagList, true},
        {"no group tags against x", "", {"x"}, true},
        {"tags are case sensitive", "a", {"A"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text leaves the attribute out altogether, so those rows test an effect without
        // group tags and not one with an empty list.
        const std::string extra =
            *c.effectTags ? std::string("targetsGroupTags=\"") + c.effectTags + "\"" : "";
        auto reference =
            LoadRecords(Record({"a", "DeltaFixed", "1:10", true, "Persistent", extra}));
        auto seed = ConstSeedProvider::New(0);
        EXPECT_EQ(Rules(reference, seed.Get())
                      ->ModifyTargetValue(MakeStack(reference, {{"a"}}), EffectTarget::HP,
                                          EffectDomain::PvE, 1.0f, Tags(c.tags), false),
                  c.applies ? 11.0f : 1.0f);
    }
}

TEST_F(EffectRulesTest, ConditionsCompareTheContextValue) {
    struct Case {
        const char* test;
        std::int32_t value; // what the context answers; -1: no context
        bool applies;
    };
    // The test value is 50, and the comparing rows sit on it or one step beside it, where a strict
    // and an inclusive comparison differ. Without a context a real condition fails, as Less at -1
    // shows, while an effect without a condition still applies. Pass holds at 7, whatever the test
    // value.
    const Case cases[] = {
        {"Less", 49, true},      {"Less", 50, false},     {"Less", -1, false},
        {"LessEq", 50, true},    {"LessEq", 51, false},   {"Greater", 51, true},
        {"Greater", 50, false},  {"GreaterEq", 50, true}, {"GreaterEq", 49, false},
        {"Equal", 50, true},     {"Equal", 49, false},    {"NotEqual", 49, true},
        {"NotEqual", 50, false}, {"", -1, true},          {"Pass", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.test) + " at " + std::to_string(c.value));
        const std::string extra = *c.test ? std::string("conditionParamId=\"HealthPercent\" "
                                                        "conditionTestValue=\"50\" "
                                                        "conditionTestId=\"") +
                                                c.test + "\""
                                          : "";
        auto reference =
            LoadRecords(Record({"a", "DeltaFixed", "1:10", true, "Persistent", extra}));
        auto seed = ConstSeedProvider::New(0);
        ConditionContextRef context;
        if (c.value >= 0) {
            // The callback captures nothing, so it can read the value only from a static variable.
            // The value is assigned separately because a static initializer would run once and
            // keep the first row's number.
            static std::int32_t answer;
            answer = c.value;
            context = EffectConditionContext::Static([](EffectConditionParam param) {
                // Any other parameter gets an answer far below 50, so rows such as Greater at 51
                // fail if the engine asks for the wrong one.
                return param == EffectConditionParam::HealthPercent ? answer : -1000;
            });
        }
        EXPECT_EQ(Rules(reference, seed.Get())
                      ->ModifyTargetValue(MakeStack(reference, {{"a"}}), EffectTarget::HP,
                                          EffectDomain::PvE, 1.0f, Tags({}), false, context),
                  c.applies ? 11.0f : 1.0f);
    }
}

TEST_F(EffectRulesTest, AnUnknownOperationFailsAfterEarlierSeedsAreDrawn) {
    auto reference = LoadRecords(
        Records({{"c", "DeltaFixed", "1:10", true, "InstantByChance", R"(chance="1:100")"},
                 {"bad", "DeltaFixed", "1:10", true, "InstantByChance", R"(chance="1:100")"}}));
    // An operation outside the enumeration only arrives through a corrupt definition.
    reference->Get<EffectRef>(ferrox::NewString("bad"))->operation =
        static_cast<EffectOperation>(9);
    auto seed = CountingSeedProvider::New(100);
    auto rules = Rules(reference, seed.Get());
    EXPECT_EQ(MessageOf([&] {
                  rules->ModifyTargetValue(MakeStack(reference, {{"c"}, {"bad"}}), EffectTarget::HP,
                                           EffectDomain::PvE, 1.0f, Tags({}), true);
              }),
              "RuntimeException: Unhandled state");
    // Seed 100 belongs to the first state, which is handled normally. The second raises before it
    // draws, otherwise 101 would be recorded too.
    EXPECT_EQ(seed->drawn, (std::vector<std::int32_t>{100}));
}

// Which states draw a seed, in which pass: a draw is made for every by-chance state that
// passes the filters, fired or not, and never without canProc.
TEST_F(EffectRulesTest, SeedDrawsFollowThePassOrder) {
    // With chance 0 these states fire only on roll 0, yet each one that passes the filters uses up
    // a seed. That keeps the number of draws independent of the outcome of the rolls.
    auto reference = LoadRecords(Records({
        {"ps", "DeltaFixed", "1:5", true},                                        // persistent
        {"cs+", "DeltaFixed", "1:5", true, "InstantByChance", R"(chance="1:0")"}, // stacked gain
        {"cu+", "DeltaFixed", "1:6", false, "InstantByChance", R"(chance="1:0")"},
        {"cs-", "DeltaFixed", "1:-5", true, "InstantByChance", R"(chance="1:0")"},
        {"cu-", "DeltaFixed", "1:-6", false, "InstantByChance", R"(chance="1:0")"},
        {"c0", "DeltaFixed", "1:0", true, "InstantByChance", R"(chance="1:0")"}, // both sides
        {"cx", "DeltaFixed", "1:9", true, "InstantByChance",
         R"(chance="1:100" targetsGroupTags="zzz")"}, // filtered out by tags
        {"other", "DeltaFixed", "1:9", true, "InstantByChance", R"(chance="1:100")", "EPvE"},
    }));
    const std::vector<StateSpec> states{{"ps"},  {"cs+"}, {"cu+"}, {"cs-"},
                                        {"cu-"}, {"c0"},  {"cx"},  {"other"}};
    {
        auto seed = CountingSeedProvider::New(0);
        Rules(reference, seed.Get())
            ->ModifyTargetValue(MakeStack(reference, states), EffectTarget::HP, EffectDomain::PvE,
                                100.0f, Tags({}), false);
        // With canProc false the stack still holds by-chance states, but none of them may consume
        // a seed.
        EXPECT_TRUE(seed->drawn.empty());
    }
    auto seed = CountingSeedProvider::New(1000);
    auto rules = Rules(reference, seed.Get());
    // Record which state each draw belongs to through the condition callback order: instead,
    // count draws per pass by running the passes one at a time.
    struct Pass {
        bool stacked;
        bool negative;
        std::size_t draws;
    };
    // The stacked gain pass draws for cs+ and c0, and the unstacked one for cu+. The stacked loss
    // pass draws for cs- and c0 again, and the unstacked one for cu-. A value of 0 counts as both
    // gain and loss, so c0 draws twice. ps is persistent, cx lacks its tag and other has another
    // target, so they draw nothing.
    const Pass passes[] = {{true, false, 2}, {false, false, 1}, {true, true, 2}, {false, true, 1}};
    for (const Pass& p : passes) {
        // One provider serves all the passes, so each pass is measured as the growth of its list.
        const std::size_t before = seed->drawn.size();
        rules->ApplyEffectsToValue(MakeStack(reference, states), EffectTarget::HP,
                                   EffectDomain::PvE, EffectImpact::InstantByChance, 100.0f,
                                   p.stacked, p.negative, Tags({}), {});
        EXPECT_EQ(seed->drawn.size() - before, p.draws)
            << "stacked " << p.stacked << " negative " << p.negative;
        rules->ApplyEffectsToValue(MakeStack(reference, states), EffectTarget::HP,
                                   EffectDomain::PvE, EffectImpact::Persistent, 100.0f, p.stacked,
                                   p.negative, Tags({}), {});
    }
    // The whole call: 2 + 1 + 2 + 1 draws, numbered consecutively.
    auto whole = CountingSeedProvider::New(7);
    Rules(reference, whole.Get())
        ->ModifyTargetValue(MakeStack(reference, states), EffectTarget::HP, EffectDomain::PvE,
                            100.0f, Tags({}), true);
    // Six consecutive seeds starting at 7 show that no draw is skipped or added between the
    // passes. An extra draw would shift the rolls of all later states.
    EXPECT_EQ(whole->drawn, (std::vector<std::int32_t>{7, 8, 9, 10, 11, 12}));
}

// The draws of a whole call land on the states in pass order; the rolls decide the result.
TEST_F(EffectRulesTest, SeedOrderDecidesWhichStateFires) {
    auto reference = LoadRecords(Records({
        {"a", "DeltaFixed", "1:10", true, "InstantByChance", R"(chance="1:0")"},
        {"b", "DeltaFixed", "1:100", true, "InstantByChance", R"(chance="1:0")"},
    }));
    // Seeds 0.. roll as RollOf gives; find a start whose first roll is 0 and second is not.
    std::int32_t start = 0;
    // Both effects have chance 0, so a roll fires only when it is 0. The search finds two
    // neighbouring seeds of which the first fires and the second does not.
    while (!(RollOf(start) == 0 && RollOf(start + 1) != 0))
        ++start;
    auto seed = CountingSeedProvider::New(start);
    // Only the first by-chance state (a, +10) fires in the stacked gain pass.
    EXPECT_EQ(Rules(reference, seed.Get())
                  ->ModifyTargetValue(MakeStack(reference, {{"a"}, {"b"}}), EffectTarget::HP,
                                      EffectDomain::PvE, 1.0f, Tags({}), true),
              11.0f);
    // The state that did not fire has drawn as well, and the loss passes have added nothing for
    // these two gains. If the seeds reached the states in reverse, b would fire and the result
    // would be 101.
    EXPECT_EQ(seed->drawn.size(), 2u);
}

TEST_F(EffectRulesTest, PackThenUnPackKeepsOrderRanksAndRatios) {
    auto reference = LoadRecords(Records({{"a"}, {"b"}, {"c"}}));
    // The states are listed as b, a, c, unlike the registry, so a conversion that sorted them
    // would fail. Rank 7 has no value in the definition, but packing only copies ranks and does
    // not look them up.
    auto stack = MakeStack(reference, {{"b", 2, 0.5f}, {"a", 1, 1.25f}, {"c", 7, 3.0f}});
    // The description and the contributor are filled in so that the checks below can show that the
    // packed form drops them.
    stack->effects->get_Item(0)->description = ferrox::NewString("from gear");
    stack->effects->get_Item(0)->contributorRef = reference->Get<EffectRef>(ferrox::NewString("c"));

    auto packed = stack->Pack();
    ASSERT_EQ(packed->effects->Count(), 3);
    EXPECT_EQ(ferrox::ToUtf8(packed->effects->get_Item(0)->nid.Get()), "b");
    EXPECT_FALSE(packed->effects->get_Item(0)->eff);
    EXPECT_FALSE(packed->effects->get_Item(0)->description);
    EXPECT_FALSE(packed->effects->get_Item(0)->contributorRef);

    auto live = EffectsStack::UnPack(packed, reference.Get());
    ASSERT_EQ(live->effects->Count(), 3);
    const char* ids[] = {"b", "a", "c"};
    for (std::int32_t i = 0; i < 3; ++i) {
        auto state = live->effects->get_Item(i);
        // Pointers are compared, not ids: the unpacked state must share the registry's own
        // definition, not hold a copy of it.
        EXPECT_EQ(state->eff.Get(), stack->effects->get_Item(i)->eff.Get()) << ids[i];
        EXPECT_EQ(state->rank, stack->effects->get_Item(i)->rank);
        EXPECT_EQ(state->ratio, stack->effects->get_Item(i)->ratio);
        EXPECT_FALSE(state->nid);
        EXPECT_FALSE(state->description);
        EXPECT_FALSE(state->contributorRef);
    }
}

TEST_F(EffectRulesTest, UnPackOfAnUnknownIdNamesTheId) {
    auto reference = LoadRecords(Records({{"a"}}));
    auto packed = MakeStack(reference, {{"a"}})->Pack();
    auto ghost = EffectState::New();
    ghost->nid = ferrox::NewString("ghost");
    // The unknown state follows a valid one, so a single bad id must fail the whole stack and must
    // not simply be left out.
    packed->effects->Add(ghost);
    EXPECT_EQ(MessageOf([&] { EffectsStack::UnPack(packed, reference.Get()); }),
              "RuntimeException: Packed effect state names no effect: 'ghost'");
    // Index 1 is the ghost state, now without any id. It must raise the same error with nothing
    // between the quotes.
    packed->effects->get_Item(1)->nid = {};
    EXPECT_EQ(MessageOf([&] { EffectsStack::UnPack(packed, reference.Get()); }),
              "RuntimeException: Packed effect state names no effect: ''");
}

TEST_F(EffectRulesTest, CloneCopiesAndAppendShares) {
    auto reference = LoadRecords(Records({{"a"}, {"b"}}));
    auto stack = MakeStack(reference, {{"a", 1, 2.0f}, {"b", 3, 0.25f}});
    stack->effects->get_Item(1)->description = ferrox::NewString("talent");

    auto clone = stack->Clone();
    ASSERT_EQ(clone->effects->Count(), 2);
    // The clone has its own state objects but shares the definitions they point to. Changing a
    // cloned state's rank therefore leaves the original alone, while changing a definition would
    // affect both.
    EXPECT_NE(clone->effects->get_Item(1).Get(), stack->effects->get_Item(1).Get());
    EXPECT_EQ(clone->effects->get_Item(1)->eff.Get(), stack->effects->get_Item(1)->eff.Get());
    EXPECT_EQ(clone->effects->get_Item(1)->rank, 3);
    EXPECT_EQ(clone->effects->get_Item(1)->ratio, 0.25f);
    EXPECT_EQ(ferrox::ToUtf8(clone->effects->get_Item(1)->description.Get()), "talent");

    auto target = EffectsStack::New();
    target->Append(stack);
    // The list goes from a, b to a, b, a, b. Index 3 is therefore the very object at index 1 of
    // the source stack, since Append adds references and does not clone.
    target->Append(target); // doubles once
    ASSERT_EQ(target->effects->Count(), 4);
    EXPECT_EQ(target->effects->get_Item(0).Get(), stack->effects->get_Item(0).Get());
    EXPECT_EQ(target->effects->get_Item(3).Get(), stack->effects->get_Item(1).Get());
    EXPECT_EQ(EffectState::New()->ratio, 1.0f);
}

// Contraction guard. A DeltaPercent step is running + (m / 100) * base; fused into one
// multiply-add it rounds once instead of twice. With these operands the two differ, so a build
// that fuses (a -march with FMA and contraction on) fails here.
float Unfused(float a, float b, float c) {
    // Storing the product in a volatile keeps the compiler from merging the multiplication with
    // the addition below, whatever flags are in use.
    volatile float product = a * b; // forces the product to be rounded on its own
    return product + c;
}

TEST_F(EffectRulesTest, MultiplyAddIsNotFused) {
    // (1 + 2^-12) squared needs 25 bits: the product rounds, the fused form does not.
    volatile float a = 1.0f + 0x1p-12f;
    volatile float c = -1.0f;
    const float inTest = a * a + c; // this file is built with the library's flags
    EXPECT_EQ(inTest, Unfused(a, a, c));
    // A double holds the 25-bit product exactly, so this stands in for the fused result and proves
    // that the operands can tell the two forms apart.
    EXPECT_NE(inTest, static_cast<float>(static_cast<double>(a) * a + c)) << "operands too weak";

    // The engine, on the loss side: one stacked DeltaPercent of -30 at this ratio on this base.
    // h = base + (m / 100) * base; the operands are such that fusing that step changes the
    // final result.
    const float base = 0x1.586534p+6f;
    const float ratio = 0x1.cf14b6p-1f;
    auto reference = LoadRecords(Record({"a", "DeltaPercent", "1:-30"}));
    auto seed = ConstSeedProvider::New(0);
    const float result =
        Rules(reference, seed.Get())
            ->ModifyTargetValue(MakeStack(reference, {{"a", 1, ratio}}), EffectTarget::HP,
                                EffectDomain::PvE, base, Tags({}), false);
    // These steps repeat the engine's loss calculation with one rounding each: scale the value,
    // divide by 100, take the step, subtract the base to get the loss, then add it back to the
    // base. Without volatile, this reference value could itself be fused or computed with more
    // precision.
    volatile float m = -30.0f * ratio;
    volatile float fraction = m / 100.0f;
    const auto finalOf = [&](float h) {
        volatile float loss = h - base;
        volatile float change = 0.0f + loss;
        return change + base;
    };
    const float unfused = finalOf(Unfused(fraction, base, base));
    const float fused = finalOf(std::fma(static_cast<float>(fraction), base, base));
    // If the two forms gave the same final value, the comparison below would pass in either kind
    // of build, so the test stops here instead.
    ASSERT_NE(unfused, fused) << "operands too weak";
    EXPECT_EQ(std::bit_cast<std::uint32_t>(result), std::bit_cast<std::uint32_t>(unfused));
}

// A packed stack travels in shared state as "JSON_1_0_0" text: its list of states is a JSON
// array, and the text read back unpacks to the same effects.
TEST_F(EffectRulesTest, PackedStackRoundTripsThroughJson) {
    auto reference = LoadRecords(Records({{"a"}, {"b"}}));
    // The ratios 0.5 and 1.25 are exact in binary, so their text is short and reading it back can
    // be compared without a tolerance.
    auto stack = MakeStack(reference, {{"b", 2, 0.5f}, {"a", 1, 1.25f}});
    ClientKit::Common::ISerializer* json = JsonSerializer();
    ASSERT_TRUE(json);
    const std::string text = ferrox::ToUtf8(json->Serialize(stack->Pack()).Get());
    // Keys follow the order in which the fields are declared, and unset fields are written as null
    // rather than left out. Renaming or reordering a field of the state changes this text.
    EXPECT_EQ(text, "{\"effects\":[{\"nid\":\"b\",\"eff\":null,\"contributorRef\":null,"
                    "\"description\":null,\"rank\":2,\"ratio\":0.5},{\"nid\":\"a\",\"eff\":null,"
                    "\"contributorRef\":null,\"description\":null,\"rank\":1,\"ratio\":1.25}]}");
    // The stack is rebuilt from the text alone, so the checks below depend on ids, ranks and
    // ratios that really passed through JSON. The definitions come back only in UnPack, through
    // the registry.
    auto back = json->Deserialize<ferrox::Ref<EffectsStack>>(ferrox::NewString(text).Get());
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->effects);
    ASSERT_EQ(back->effects->Count(), 2);
    auto live = EffectsStack::UnPack(back, reference.Get());
    ASSERT_EQ(live->effects->Count(), 2);
    for (std::int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(live->effects->get_Item(i)->eff.Get(), stack->effects->get_Item(i)->eff.Get());
        EXPECT_EQ(live->effects->get_Item(i)->rank, stack->effects->get_Item(i)->rank);
        EXPECT_EQ(live->effects->get_Item(i)->ratio, stack->effects->get_Item(i)->ratio);
    }
    // A new stack already owns an empty list, so it is written as an empty array and not as null.
    EXPECT_EQ(ferrox::ToUtf8(json->Serialize(EffectsStack::New()).Get()), "{\"effects\":[]}");
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Effects::Tests
