// Shared by the effects tests and the reference-case generator: the run time with the game
// model, a registry loaded from table records, stacks of states and a seed provider that
// records its draws.
#pragma once

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Reference/Reference.h"
#include "Game/Model/Effects/EffectRules.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Effects::Tests {

// Starts the run time once per process; false (with the reason on stderr) when it fails.
bool StartRuntime();

// Hands out seeds start, start + 1, ... and records each.
class CountingSeedProvider final : public System::Object, public ISeedProvider {
    FERROX_CLASS(CountingSeedProvider, System::Object)
public:
    CountingSeedProvider() = default;
    static ferrox::Ref<CountingSeedProvider> New(std::int32_t start);
    std::int32_t NextSeed() override;

    std::int32_t next = 0;
    std::vector<std::int32_t> drawn;
};

// The "JSON_1_0_0" serializer over the game image, made once.
ClientKit::Common::ISerializer* JsonSerializer();

// A registry holding the records (EffectRef, EffectTargetRef ... elements written as
// <r refClass="..." .../>), linked.
ferrox::Ref<ClientKit::Reference::Reference> LoadRecords(const std::string& records);

struct StateSpec {
    StateSpec(std::string effectId_, std::int32_t rank_ = 1, float ratio_ = 1.0f)
        : effectId(std::move(effectId_)), rank(rank_), ratio(ratio_) {}
    std::string effectId;
    std::int32_t rank;
    float ratio;
};
// A stack of live states over the registry's effects, in order.
ferrox::Ref<EffectsStack> MakeStack(const ferrox::Ref<ClientKit::Reference::Reference>& reference,
                                    const std::vector<StateSpec>& states);
// A tag list (null for the null-list sentinel below).
TagList Tags(const std::vector<std::string>& tags);
inline const std::vector<std::string> kNoTagList{"<null>"};

// The roll that a chance effect makes with this seed (0 to 99).
std::int32_t RollOf(std::int32_t seed);
// The smallest non-negative seed whose roll is `roll`.
std::int32_t SeedRolling(std::int32_t roll);

} // namespace Vorn::Tarnwick::Game::Model::Effects::Tests
