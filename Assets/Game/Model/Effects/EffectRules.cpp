/*
 * Works out what a base value becomes under a stack of effects, for one target and domain.
 * ModifyTargetValue checks the target against a domain table, filters the stack once into
 * candidates and runs passes over them, split by impact, stacking and sign; the larger gain and
 * the larger loss then change the base. Effect definitions are cached when first met and the
 * domain table when first needed, so later changes to either are not seen. By-chance effects draw
 * seeds as the passes reach them, so the order of passes and candidates is part of the result.
 */
#include "Game/Model/Effects/EffectRules.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Limits/PlexaNumbers.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/Random.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>
#include <utility>

namespace Vorn::Tarnwick::Game::Model::Effects {

using Plexa::Math;
using Plexa::Exceptions::ThrowRuntime;
using Reference::Effects::EffectTargetRef;

FERROX_DESCRIBE(ISeedProvider) {}

FERROX_DESCRIBE(ConstSeedProvider) {
    VORN_CONSTSEEDPROVIDER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ISeedProvider>());
    FERROX_METHOD(builder, NextSeed);
}

ferrox::Ref<ConstSeedProvider> ConstSeedProvider::New(std::int32_t val) {
    ferrox::Ref<ConstSeedProvider> provider = ferrox::New<ConstSeedProvider>();
    provider->_val = val;
    return provider;
}

// Only _seed and _reference are described to the runtime; the interface pointers and the caches
// beside them are plain C++ members.
FERROX_DESCRIBE(EffectRules){VORN_EFFECTRULES_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<EffectRules> EffectRules::New(IReference* reference, ISeedProvider* seed) {
    ferrox::Ref<EffectRules> rules = ferrox::New<EffectRules>();
    // The object is kept twice: the Ref holds it alive and the interface pointer serves the calls.
    // The dynamic_cast crosses from the interface to System::Object and turns null into null.
    rules->_reference = ferrox::Ref<System::Object>(dynamic_cast<System::Object*>(reference));
    rules->m_Reference = reference;
    rules->SetSeed(seed);
    return rules;
}

// Both members must change together, because m_Seed does not own what it points to. The caches do
// not depend on the seed and stay valid.
void EffectRules::SetSeed(ISeedProvider* seed) {
    _seed = ferrox::Ref<System::Object>(dynamic_cast<System::Object*>(seed));
    m_Seed = seed;
}

float EffectRules::ModifyTargetValue(const ferrox::Ref<EffectsStack>& stack, EffectTarget target,
                                     EffectDomain domain, float baseValue, const TagList& tags,
                                     bool canProc) {
    // The empty context means that only effects whose test is Pass can apply.
    return ModifyTargetValue(stack, target, domain, baseValue, tags, canProc, {});
}

// Example with base 100 and ratios of 1: stacked gains of +10 and +5 give 115, an unstacked +12
// gives 112, and a stacked loss of 20 percent gives 80. The gain is Max(15, 12) = 15, the loss
// Min(-20, 0) = -20, the result 95.
float EffectRules::ModifyTargetValue(const ferrox::Ref<EffectsStack>& stack, EffectTarget target,
                                     EffectDomain domain, float baseValue, const TagList& tags,
                                     bool canProc, const ConditionContextRef& condContext) {
    // This comes before the domain check, so with the engine off an unsupported target does not
    // raise.
    if (!m_Seed)
        return baseValue;
    if (!ValidateIfTargetSupportsDomain(target, domain))
        ThrowRuntime("Target " + ferrox::corlib::EnumName(target) + " does't support " +
                     ferrox::corlib::EnumName(domain) + " domain!");

    // The states' filters that do not depend on the pass are the same in all eight passes:
    // they are evaluated once, in list order.
    std::vector<Candidate> candidates;
    SelectCandidates(stack, target, domain, tags, condContext, candidates);

    // Each side: the stacked chain and the strongest unstacked effect, by-chance effects applied
    // over the persistent result; the larger gain and the larger loss are added to the base.
    const auto side = [&](bool negative, float& stackedValue, float& unstackedValue) {
        // The persistent result becomes the base of the by-chance pass, so percentages there are
        // taken from it: 100 raised to 110, then a by-chance 10 percent, adds 11 and not 10.
        stackedValue = RunPass(candidates, EffectImpact::Persistent, baseValue, true, negative);
        if (canProc) {
            stackedValue =
                RunPass(candidates, EffectImpact::InstantByChance, stackedValue, true, negative);
            const float persistent =
                RunPass(candidates, EffectImpact::Persistent, baseValue, false, negative);
            unstackedValue =
                RunPass(candidates, EffectImpact::InstantByChance, persistent, false, negative);
        } else {
            unstackedValue =
                RunPass(candidates, EffectImpact::Persistent, baseValue, false, negative);
        }
    };
    float stackedGain = 0.0f;
    float unstackedGain = 0.0f;
    // Gains run before losses; swapping the two calls would hand the seeds to different effects.
    side(false, stackedGain, unstackedGain);
    // A chain without effects returns the base and counts as 0. A stacked SetFixed of 40 on base
    // 100 therefore changes nothing on this side if no unstacked effect applies: Max(-60, 0) = 0.
    const float positive = Math::Max(stackedGain - baseValue, unstackedGain - baseValue);
    float stackedLoss = 0.0f;
    float unstackedLoss = 0.0f;
    side(true, stackedLoss, unstackedLoss);
    const float negative = Math::Min(stackedLoss - baseValue, unstackedLoss - baseValue);
    // Gain and loss are added first and the base last; another order could round differently in
    // single precision.
    const float change = positive + negative;
    return change + baseValue;
}

bool EffectRules::TestCondition(EffectRef* effect, const ConditionContextRef& condContext) {
    if (effect->conditionTest == EffectConditionTest::Pass)
        return true;
    // Without a context every test other than Pass fails, so conditional effects drop out.
    if (!condContext)
        return false;
    const std::int32_t r = condContext->Invoke(effect->conditionParam);
    const std::int32_t c = effect->conditionTestValue;
    switch (effect->conditionTest) {
    case EffectConditionTest::Greater:
        return r > c;
    case EffectConditionTest::GreaterEq:
        return r >= c;
    case EffectConditionTest::Less:
        return r < c;
    case EffectConditionTest::LessEq:
        return r <= c;
    case EffectConditionTest::Equal:
        return r == c;
    case EffectConditionTest::NotEqual:
        return r != c;
    default:
        return false;
    }
}

namespace {
// Every group tag of the effect must be among the given tags.
bool GroupTagsMatch(EffectRef* effect, const TagList& tags) {
    const auto& groupTags = effect->targetsGroupTags;
    if (!groupTags || groupTags->Count() == 0)
        return true;
    // The effect demands at least one tag here, so absent tags cannot satisfy it.
    if (!tags)
        return false;
    for (const ferrox::StringRef& tag : *groupTags)
        if (!tags->Contains(tag))
            return false;
    return true;
}

} // namespace

namespace {
// An absent map gives an empty list, which Ranked then answers with 0 for every rank.
std::vector<std::pair<std::int32_t, std::int32_t>>
Pairs(const ClientKit::Reference::IntIntMap& ranked) {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    if (ranked)
        for (auto entry : *ranked)
            out.emplace_back(entry.Key, entry.Value);
    return out;
}

// Only an exact rank counts: with entries for ranks 1 and 3, rank 2 gives 0 and not the value of
// rank 1.
std::int32_t Ranked(const std::vector<std::pair<std::int32_t, std::int32_t>>& ranked,
                    std::int32_t rank) {
    for (const auto& [key, value] : ranked)
        if (key == rank)
            return value;
    return 0;
}

// PvP, value 2, becomes bit 4. A value of 32 or more gives no bit, since shifting that far is
// undefined, and so matches no effect. None has a bit of its own and is no wildcard.
constexpr std::uint32_t DomainBit(EffectDomain domain) {
    const auto d = static_cast<std::uint32_t>(domain);
    return d < 32 ? 1u << d : 0u;
}
} // namespace

// Copies the definition on first use. The returned reference stays valid as the cache grows,
// because unordered_map does not move its elements when it rehashes.
const EffectRules::EffectInfo& EffectRules::InfoOf(EffectRef* e) {
    const auto found = m_Effects.find(e);
    if (found != m_Effects.end())
        return found->second;
    EffectInfo info;
    info.effect = ferrox::Ref<EffectRef>(e);
    info.target = e->target;
    info.operation = e->operation;
    info.impact = e->impact;
    info.stacked = e->stacked;
    info.conditionTest = e->conditionTest;
    info.conditionParam = e->conditionParam;
    info.conditionTestValue = e->conditionTestValue;
    info.domainMask = 0;
    // Raising here leaves the cache untouched, since the entry is added only at the end.
    for (EffectDomain d : *e->domains) // an unlinked definition raises NullReferenceException
        info.domainMask |= DomainBit(d);
    info.hasGroupTags = e->targetsGroupTags && e->targetsGroupTags->Count() > 0;
    info.values = Pairs(e->rankedValues);
    info.chances = Pairs(e->rankedChances);
    return m_Effects.emplace(e, std::move(info)).first->second;
}

// Keeps the order of the stack, on which both the stacked chain and the drawing of seeds depend.
void EffectRules::SelectCandidates(const ferrox::Ref<EffectsStack>& stack, EffectTarget target,
                                   EffectDomain domain, const TagList& tags,
                                   const ConditionContextRef& condContext,
                                   std::vector<Candidate>& out) {
    out.clear();
    out.reserve(static_cast<std::size_t>(stack->effects->Count()));
    const std::uint32_t domainBit = DomainBit(domain);
    for (const ferrox::Ref<EffectState>& state : *stack->effects) {
        EffectRef* e = state->eff.operator->(); // an empty state raises NullReferenceException
        const EffectInfo& info = InfoOf(e);
        // The condition is tested before target and domain, so the context is asked even for
        // effects that the next checks drop.
        if (info.conditionTest != EffectConditionTest::Pass && !TestCondition(e, condContext))
            continue;
        const std::int32_t v = Ranked(info.values, state->rank);
        if (info.target != target || !(info.domainMask & domainBit))
            continue;
        if (info.hasGroupTags && !GroupTagsMatch(e, tags))
            continue;
        Candidate c;
        // A bare pointer is enough because the cache entry made by InfoOf holds the definition.
        c.effect = e;
        c.value = v;
        c.ratio = state->ratio;
        c.chance =
            info.impact == EffectImpact::InstantByChance ? Ranked(info.chances, state->rank) : 0;
        c.operation = info.operation;
        c.impact = info.impact;
        c.stacked = info.stacked;
        out.push_back(c);
    }
}

// Stacked effects build on each other in list order. Unstacked ones are each measured from the
// base and only the most extreme result is kept: +10 and +5 on 100 give 115 stacked and 110
// unstacked.
float EffectRules::RunPass(const std::vector<Candidate>& candidates, EffectImpact impact,
                           float baseValue, bool stacked, bool negative) {
    float running = baseValue;
    // Starts at the opposite extreme so that the first effect replaces it.
    float best = negative ? Plexa::Limits::PlexaFloat::GetMaxValue()
                          : Plexa::Limits::PlexaFloat::GetMinValue();
    bool found = false;
    for (const Candidate& c : candidates) {
        const std::int32_t v = c.value;
        // A value of 0 passes both the gain and the loss filter, so a by-chance effect worth 0
        // draws a seed on each side.
        if (c.impact != impact || (negative ? v > 0 : v < 0) || c.stacked != stacked)
            continue;

        // Kept as separate float steps: m, then m / 100, then the product, then the sum.
        const float m = static_cast<float>(v) * c.ratio;
        float h = 0.0f;
        switch (c.operation) {
        case EffectOperation::SetFixed:
            // Discards what the chain has built so far: +10 then SetFixed 50 gives 50, while the
            // reverse order gives 60.
            h = m;
            break;
        case EffectOperation::SetPercent: {
            const float fraction = m / 100.0f;
            h = fraction * baseValue;
            break;
        }
        case EffectOperation::DeltaFixed:
            h = running + m;
            break;
        case EffectOperation::DeltaPercent: {
            const float fraction = m / 100.0f;
            // The percentage is of the pass's base, not of the running value: two stacked effects
            // of 10 percent on 100 give 120, not 121.
            const float delta = fraction * baseValue;
            h = running + delta;
            break;
        }
        default:
            ThrowRuntime("Unhandled state");
        }

        // A seed is drawn for every by-chance state that gets here, whether it fires or not.
        if (c.impact == EffectImpact::InstantByChance) {
            const std::int32_t seed = m_Seed->NextSeed();
            // A new generator for each seed makes the roll depend on that seed alone.
            const std::int32_t roll = Plexa::Random::New(seed)->Next(0, 100);
            // A roll equal to the chance still fires: with chance 25, roll 25 fires and roll 26
            // does not. A miss puts the running value in place of the effect, which leaves a
            // stacked chain as it was.
            if (roll > c.chance)
                h = running;
        }

        if (stacked) {
            running = h;
        } else {
            best = negative ? Math::Min(best, h) : Math::Max(best, h);
            found = true;
        }
    }
    if (stacked)
        return running;
    // With no matching effect the base comes back, not the starting extreme.
    return found ? best : running;
}

// Filters the stack anew for a single pass and does not check that the target supports the domain.
// A by-chance pass expects a seed provider to be set.
float EffectRules::ApplyEffectsToValue(const ferrox::Ref<EffectsStack>& stack, EffectTarget target,
                                       EffectDomain domain, EffectImpact impact, float baseValue,
                                       bool stacked, bool negative, const TagList& tags,
                                       const ConditionContextRef& condContext) {
    std::vector<Candidate> candidates;
    SelectCandidates(stack, target, domain, tags, condContext, candidates);
    return RunPass(candidates, impact, baseValue, stacked, negative);
}

bool EffectRules::ValidateIfTargetSupportsDomain(EffectTarget target, EffectDomain domain) {
    if (!m_SupportedDomainsBuilt)
        BuildSupportedDomains();
    const auto entry = m_SupportedDomains.find(target);
    // A target missing from the table is unrestricted; a listed one supports just the domains
    // flagged for it.
    if (entry == m_SupportedDomains.end())
        return true;
    const auto flag = entry->second.find(domain);
    return flag != entry->second.end() && flag->second;
}

// Fills local tables and stores them at the end, so a raised error leaves the table marked as not
// built and the next call tries again.
void EffectRules::BuildSupportedDomains() {
    std::unordered_map<EffectTarget, std::unordered_map<EffectDomain, bool>> cache;
    std::unordered_map<EffectTarget, ferrox::StringRef> owners;
    // A registry without effect targets lets every target work in every domain.
    const std::vector<ClientKit::Reference::EntityRef*>* targets =
        m_Reference ? m_Reference->TrySortedEntities(ferrox::ClassOf<EffectTargetRef>()) : nullptr;
    if (targets) {
        for (ClientKit::Reference::EntityRef* entity : *targets) {
            auto* targetRef = static_cast<EffectTargetRef*>(entity);
            // The tables are downloaded: a target listed twice is a data error worth naming.
            const auto owner = owners.find(targetRef->target);
            if (owner != owners.end())
                ThrowRuntime("Effect target " + ferrox::corlib::EnumName(targetRef->target) +
                             " is defined twice: '" + ferrox::ToUtf8(owner->second.Get()) +
                             "' and '" + ferrox::ToUtf8(targetRef->id.Get()) + "'");
            owners.emplace(targetRef->target, targetRef->id);
            std::unordered_map<EffectDomain, bool> flags;
            // A listed target with no domain list gets false for every domain, unlike a target
            // that is not listed. The macro below makes one entry per enumeration member, so a new
            // domain is covered without a change here.
            const auto& supported = targetRef->supportedDomains;
#define VORN_SUPPORTED_DOMAIN(name_, value_)                                                       \
    flags.emplace(EffectDomain::name_, supported && supported->Contains(EffectDomain::name_));
            VORN_ENUM_EffectDomain(VORN_SUPPORTED_DOMAIN)
#undef VORN_SUPPORTED_DOMAIN
                cache.emplace(targetRef->target, std::move(flags));
        }
    }
    m_SupportedDomains = std::move(cache);
    m_SupportedDomainsBuilt = true;
}

void RegisterEffectClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Effects";
    // The interface is registered ahead of ConstSeedProvider, whose description refers to it.
    ferrox::RegisterInterface<ISeedProvider>(image, ns);
    ferrox::RegisterClass<ConstSeedProvider>(image, ns);
    ferrox::RegisterClass<EffectState>(image, ns);
    ferrox::RegisterClass<EffectsStack>(image, ns);
    ferrox::RegisterClass<EffectContributor>(image, ns);
    ferrox::RegisterClass<EffectRules>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Effects
