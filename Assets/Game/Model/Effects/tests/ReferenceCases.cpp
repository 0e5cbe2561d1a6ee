// Generates effect stacks, evaluates each with the engine and prints one JSON line per case: the
// effects, the base value, the rolls that the seeds yield and the engine's result as bits.
// effects_reference.py recomputes every result independently and compares the bits.
#include "EffectsTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "ferrox/corlib/System/EnumInfo.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Effects::Tests {
namespace {

// Effect stores indexes into these tables. The record text carries the name and the JSON line
// carries the index, so the order here fixes what the printed numbers mean.
const char* const kOperations[] = {"SetFixed", "SetPercent", "DeltaFixed", "DeltaPercent"};
const char* const kTests[] = {"Pass",   "Greater", "GreaterEq", "Less",
                              "LessEq", "Equal",   "NotEqual"};
const char* const kParams[] = {"None", "HealthPercent", "OpponentHealthPercent"};
const char* const kTagNames[] = {"a", "b", "c"};
// Run asks the engine for kTarget and kDomain. The two other constants produce effects aimed
// elsewhere, mixed in among the matching ones.
constexpr std::int32_t kTarget = static_cast<std::int32_t>(EffectTarget::DamageDeal);
constexpr std::int32_t kOtherTarget = static_cast<std::int32_t>(EffectTarget::Heal);
constexpr std::int32_t kDomain = static_cast<std::int32_t>(EffectDomain::PvP);
constexpr std::int32_t kOtherDomain = static_cast<std::int32_t>(EffectDomain::Boss);

// Values the condition callback returns, indexed by EffectConditionParam. Run refills them before
// evaluating each case, because one context serves all cases.
std::int32_t g_Condition[3];

// One generated effect together with its live state. The pairs in values and chances are rank and
// number, and rank and ratio go into the StateSpec, not into the record.
struct Effect {
    std::string id;
    std::int32_t target, operation, impact, conditionParam, conditionTest, conditionValue;
    bool stacked;
    std::vector<std::int32_t> domains;
    std::vector<std::pair<std::int32_t, std::int32_t>> values, chances;
    bool hasGroupTags;
    std::vector<std::string> groupTags;
    std::int32_t rank;
    float ratio;
};

struct Case {
    std::vector<Effect> effects;
    float base;
    bool canProc;
    bool hasTags;
    std::vector<std::string> tags;
    std::int32_t condition[3];
    std::int32_t seedStart;
};

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items)
        out += (out.empty() ? "" : ",") + s;
    return out;
}

// Writes pairs in the form the record attributes use: (1, 10) and (3, -5) become 1:10,3:-5.
std::string MapText(const std::vector<std::pair<std::int32_t, std::int32_t>>& map) {
    std::string out;
    for (const auto& [k, v] : map)
        out += (out.empty() ? "" : ",") + std::to_string(k) + ":" + std::to_string(v);
    return out;
}

// Builds the XML element for one effect. The chance and targetsGroupTags attributes are left out
// when there is nothing to write. Nothing is escaped, which holds because the ids, names and tags
// used here contain no XML special characters.
std::string Record(const Effect& e) {
    std::vector<std::string> domains;
    for (std::int32_t d : e.domains)
        domains.push_back(ferrox::corlib::EnumName(static_cast<EffectDomain>(d)));
    std::string r = "<r refClass=\"EffectRef\" id=\"" + e.id + "\" target=\"" +
                    ferrox::corlib::EnumName(static_cast<EffectTarget>(e.target)) +
                    "\" operation=\"" + kOperations[e.operation] + "\" impact=\"" +
                    (e.impact ? "InstantByChance" : "Persistent") + "\" domainsIds=\"" +
                    Join(domains) + "\" stacked=\"" + (e.stacked ? "true" : "false") +
                    "\" values=\"" + MapText(e.values) + "\" conditionParamId=\"" +
                    kParams[e.conditionParam] + "\" conditionTestId=\"" + kTests[e.conditionTest] +
                    "\" conditionTestValue=\"" + std::to_string(e.conditionValue) + "\"";
    if (!e.chances.empty())
        r += " chance=\"" + MapText(e.chances) + "\"";
    if (e.hasGroupTags)
        r += " targetsGroupTags=\"" + Join(e.groupTags) + "\"";
    return r + "/>";
}

std::string Json(const std::vector<std::string>& strings) {
    std::string out = "[";
    for (std::size_t i = 0; i < strings.size(); ++i)
        out += (i ? ",\"" : "\"") + strings[i] + "\"";
    return out + "]";
}

// JSON object keys must be strings, so the ranks are quoted: (1, 10) becomes {"1":10}.
std::string Json(const std::vector<std::pair<std::int32_t, std::int32_t>>& map) {
    std::string out = "{";
    for (std::size_t i = 0; i < map.size(); ++i)
        out += (i ? ",\"" : "\"") + std::to_string(map[i].first) +
               "\":" + std::to_string(map[i].second);
    return out + "}";
}

// Prints the bit pattern as an unsigned integer, so no decimal rounding can hide a difference:
// 1.0f gives 1065353216.
std::string Bits(float value) {
    return std::to_string(std::bit_cast<std::uint32_t>(value));
}

// All randomness comes from the shared rng, so the order of the draws is part of the result.
// Adding, removing or moving a draw changes the rest of this case and the cases after it.
Case Generate(std::mt19937& rng, std::int32_t index) {
    auto pick = [&](std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
    };
    auto chance = [&](std::int32_t percent) { return pick(0, 99) < percent; };
    auto anyFloat = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    Case c;
    // The first eight cases have 0 to 7 effects, which guarantees an empty stack and small ones.
    // Later sizes are random, up to 14.
    const std::int32_t size = index < 8 ? index : pick(0, 14);
    for (std::int32_t k = 0; k < size; ++k) {
        Effect e;
        // The case index keeps ids unique, as the effects of all cases are loaded into one
        // registry.
        e.id = "c" + std::to_string(index) + "_" + std::to_string(k);
        e.target = chance(88) ? kTarget : kOtherTarget;
        e.operation = pick(0, 3);
        e.impact = chance(40) ? 1 : 0;
        e.stacked = chance(50);
        if (chance(90))
            e.domains.push_back(kDomain);
        // The fallback guarantees at least one domain, and an effect can also have both.
        if (chance(30) || e.domains.empty())
            e.domains.push_back(kOtherDomain);
        // Each rank is left out about one time in five, so the tables have gaps.
        for (std::int32_t rank = 1; rank <= 3; ++rank) {
            if (!chance(80))
                continue;
            std::int32_t v = pick(-150, 150);
            // Now and then a value has a magnitude above 2^24, where a float can no longer hold
            // every integer. 16777217 is the first one it cannot represent, so these values
            // exercise rounding.
            if (chance(5))
                v = chance(50) ? 16777217 + pick(0, 100) * 3 : -123456789 - pick(0, 1000);
            e.values.emplace_back(rank, v);
            // The range runs past both ends of the 0 to 99 rolls. A chance is added only for a
            // rank that has a value.
            if (chance(75))
                e.chances.emplace_back(rank, pick(-5, 105));
        }
        if (e.values.empty())
            e.values.emplace_back(2, pick(-50, 50));
        e.conditionParam = 0;
        e.conditionTest = 0;
        e.conditionValue = 0;
        // The test index starts at 1, so a conditional effect does not use Pass. Its parameter can
        // still be None.
        if (chance(25)) {
            e.conditionParam = pick(0, 2);
            e.conditionTest = pick(1, 6);
            e.conditionValue = pick(0, 100);
        }
        e.hasGroupTags = chance(30);
        if (e.hasGroupTags)
            for (const char* tag : kTagNames)
                if (chance(50))
                    e.groupTags.push_back(tag);
        // When no tag was picked the flag is cleared, so the record omits the attribute and the
        // JSON line prints null instead of an empty list.
        e.hasGroupTags = !e.groupTags.empty();
        // Rank 4 lies above the highest rank in the tables, so states without an entry of their
        // own rank are covered too.
        e.rank = pick(1, 4);
        // A quarter of the ratios are exactly 1, a quarter are multiples of 0.5 from 0 to 2.5, and
        // the rest are arbitrary floats.
        switch (pick(0, 3)) {
        case 0:
            e.ratio = 1.0f;
            break;
        case 1:
            e.ratio = 0.5f * static_cast<float>(pick(0, 5));
            break;
        default:
            e.ratio = anyFloat(0.0f, 3.0f);
        }
        c.effects.push_back(std::move(e));
    }
    switch (pick(0, 3)) {
    case 0:
        c.base = static_cast<float>(pick(0, 1000));
        break;
    case 1:
        c.base = anyFloat(-100.0f, 100.0f);
        break;
    default:
        c.base = anyFloat(0.0f, 5000.0f);
    }
    c.canProc = chance(70);
    c.hasTags = chance(85);
    // The list can stay empty while hasTags is true, which keeps an empty tag list distinct from a
    // null one.
    if (c.hasTags)
        for (const char* tag : kTagNames)
            if (chance(60))
                c.tags.push_back(tag);
    for (std::int32_t& value : c.condition)
        value = pick(0, 100);
    // The bounds leave over 147 million steps below the int32 maximum, so counting up from the
    // start seed does not overflow.
    c.seedStart = pick(-2000000000, 2000000000);
    return c;
}

// Works in two passes: it generates every case and loads all records into one registry, then
// evaluates and prints case by case. Returns 2 if the run time does not start, otherwise 0.
int Run(std::int32_t count) {
    if (!StartRuntime())
        return 2;
    // The fixed seed makes runs repeatable with the same standard library. Cases are drawn in
    // sequence, so a larger count keeps the earlier cases and appends new ones.
    std::mt19937 rng(20261217);
    std::vector<Case> cases;
    std::string records;
    for (std::int32_t i = 0; i < count; ++i) {
        cases.push_back(Generate(rng, i));
        for (const Effect& e : cases.back().effects)
            records += Record(e);
    }
    auto reference = LoadRecords(records);
    auto context = EffectConditionContext::Static(
        [](EffectConditionParam param) { return g_Condition[static_cast<std::int32_t>(param)]; });

    for (const Case& c : cases) {
        std::vector<StateSpec> specs;
        for (const Effect& e : c.effects)
            specs.push_back({e.id, e.rank, e.ratio});
        for (std::int32_t p = 0; p < 3; ++p)
            g_Condition[p] = c.condition[p];
        // A new provider for each case makes drawn count the seeds of this evaluation alone.
        auto seed = CountingSeedProvider::New(c.seedStart);
        auto rules = EffectRules::New(reference.Get(), seed.Get());
        const float result = rules->ModifyTargetValue(
            MakeStack(reference, specs), static_cast<EffectTarget>(kTarget),
            static_cast<EffectDomain>(kDomain), c.base, c.hasTags ? Tags(c.tags) : Tags(kNoTagList),
            c.canProc, context);

        std::ostringstream line;
        line << "{\"base\":" << Bits(c.base) << ",\"canProc\":" << (c.canProc ? "true" : "false")
             << ",\"target\":" << kTarget << ",\"domain\":" << kDomain
             << ",\"tags\":" << (c.hasTags ? Json(c.tags) : "null") << ",\"condition\":["
             << c.condition[0] << "," << c.condition[1] << "," << c.condition[2] << "]"
             << ",\"rolls\":[";
        // The rolls of every seed the call could draw (at most two per state and side).
        const std::size_t rolls = 4 * c.effects.size() + 1;
        // Three effects give 13 rolls, and an empty stack still gives one. The addition is done
        // unsigned, where wrapping is well defined, and then converted back to a seed.
        for (std::size_t i = 0; i < rolls; ++i)
            line << (i ? "," : "")
                 << RollOf(static_cast<std::int32_t>(static_cast<std::uint32_t>(c.seedStart) +
                                                     static_cast<std::uint32_t>(i)));
        line << "],\"draws\":" << seed->drawn.size() << ",\"result\":" << Bits(result)
             << ",\"effects\":[";
        for (std::size_t i = 0; i < c.effects.size(); ++i) {
            const Effect& e = c.effects[i];
            std::vector<std::string> domains;
            for (std::int32_t d : e.domains)
                domains.push_back(std::to_string(d));
            line << (i ? "," : "") << "{\"target\":" << e.target << ",\"operation\":" << e.operation
                 << ",\"impact\":" << e.impact << ",\"stacked\":" << (e.stacked ? "true" : "false")
                 << ",\"domains\":[" << Join(domains) << "],\"conditionParam\":" << e.conditionParam
                 << ",\"conditionTest\":" << e.conditionTest
                 << ",\"conditionValue\":" << e.conditionValue << ",\"values\":" << Json(e.values)
                 << ",\"chances\":" << Json(e.chances)
                 << ",\"groupTags\":" << (e.hasGroupTags ? Json(e.groupTags) : "null")
                 << ",\"rank\":" << e.rank << ",\"ratio\":" << Bits(e.ratio) << "}";
        }
        line << "]}";
        std::cout << line.str() << "\n";
    }
    return 0;
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Effects::Tests

int main(int argc, char** argv) {
    // Without an argument 400 cases are made. A count of zero or less generates none.
    const std::int32_t count = argc > 1 ? std::stoi(argv[1]) : 400;
    return Vorn::Tarnwick::Game::Model::Effects::Tests::Run(count);
}
