// Vorn.Tarnwick.Game.Model.Effects.EffectRules: the effects engine. Modifies a base value for one
// target in one domain with the effects of a stack, exactly as the game server does: every step
// in single precision and in a fixed order, chance rolls seeded from the seed provider in a
// fixed number and order. The library is built without contraction of a*b+c into fused
// multiply-adds (project-wide -ffp-contract=off), which would change the results' last bits.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Effects/EffectEnums.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "Game/Model/Effects/SeedProviders.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::Effects {

// The value a condition compares with (for example the current health in percent).
using EffectConditionContext = System::Func<std::int32_t, EffectConditionParam>;
using ConditionContextRef = ferrox::Ref<EffectConditionContext>;
using TagList = ClientKit::Reference::StringList;

#define VORN_EFFECTRULES_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::Object>, _seed, ::ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _reference, ::ferrox::kFieldPrivate)

class EffectRules final : public System::Object {
    FERROX_CLASS(EffectRules, System::Object)
public:
    VORN_EFFECTRULES_FIELDS(FERROX_DECLARE_FIELD)

    EffectRules() = default;
    // `reference`: the registry of effect targets and effects; `seed`: may be null, which turns
    // the engine off (every value comes back unchanged). Both are script objects.
    static ferrox::Ref<EffectRules> New(IReference* reference, ISeedProvider* seed);
    // Replaces the seed provider (null turns the engine off).
    void SetSeed(ISeedProvider* seed);

    // The base value after the effects of the stack for the target and domain. `tags` describe
    // the thing being modified (may be null); with `canProc` false, effects by chance never
    // fire and no seed is drawn; `condContext` answers the condition parameters (may be null:
    // conditional effects then never apply). A target that does not support the domain raises
    // RuntimeException.
    float ModifyTargetValue(const ferrox::Ref<EffectsStack>& stack, EffectTarget target,
                            EffectDomain domain, float baseValue, const TagList& tags,
                            bool canProc);
    float ModifyTargetValue(const ferrox::Ref<EffectsStack>& stack, EffectTarget target,
                            EffectDomain domain, float baseValue, const TagList& tags, bool canProc,
                            const ConditionContextRef& condContext);

    // False only when the target has an EffectTargetRef whose domains lack the domain. The
    // table of targets is read once, on first use; two EffectTargetRefs of the same target
    // raise RuntimeException naming the target and both ids.
    bool ValidateIfTargetSupportsDomain(EffectTarget target, EffectDomain domain);

    // Whether the effect's condition holds.
    static bool TestCondition(EffectRef* effect, const ConditionContextRef& condContext);
    // One pass over the stack: the effects of one impact, stacked or not, gains (negative false,
    // values >= 0) or losses (values <= 0).
    float ApplyEffectsToValue(const ferrox::Ref<EffectsStack>& stack, EffectTarget target,
                              EffectDomain domain, EffectImpact impact, float baseValue,
                              bool stacked, bool negative, const TagList& tags,
                              const ConditionContextRef& condContext);

private:
    // A state that passes the filters common to every pass (condition, target, domain, group
    // tags), with what the passes read of it.
    struct Candidate {
        EffectRef* effect;
        std::int32_t value; // the ranked value (0 when the rank has none)
        float ratio;
        std::int32_t chance; // the ranked chance of a by-chance effect
        EffectOperation operation;
        EffectImpact impact;
        bool stacked;
    };
    // What the engine reads of an effect definition, kept per definition: the reference data
    // does not change under a live EffectRules (the entry holds the definition, so its address
    // is not reused).
    struct EffectInfo {
        ferrox::Ref<EffectRef> effect;
        EffectTarget target;
        EffectOperation operation;
        EffectImpact impact;
        bool stacked;
        EffectConditionTest conditionTest;
        EffectConditionParam conditionParam;
        std::int32_t conditionTestValue;
        std::uint32_t domainMask; // bit d set when the effect's domains hold domain d
        bool hasGroupTags;        // targetsGroupTags present and not empty
        std::vector<std::pair<std::int32_t, std::int32_t>> values;  // rank, value
        std::vector<std::pair<std::int32_t, std::int32_t>> chances; // rank, chance
    };
    const EffectInfo& InfoOf(EffectRef* effect);
    void SelectCandidates(const ferrox::Ref<EffectsStack>& stack, EffectTarget target,
                          EffectDomain domain, const TagList& tags,
                          const ConditionContextRef& condContext, std::vector<Candidate>& out);
    float RunPass(const std::vector<Candidate>& candidates, EffectImpact impact, float baseValue,
                  bool stacked, bool negative);
    void BuildSupportedDomains();

    ISeedProvider* m_Seed = nullptr;   // _seed as the interface
    IReference* m_Reference = nullptr; // _reference as the interface
    bool m_SupportedDomainsBuilt = false;
    std::unordered_map<EffectTarget, std::unordered_map<EffectDomain, bool>> m_SupportedDomains;
    std::unordered_map<const EffectRef*, EffectInfo> m_Effects;
};

// Registers the effects engine's classes into the game's script image.
void RegisterEffectClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Effects
