// Vorn.Tarnwick.Game.Model.Effects: where the effects engine (and the other rules that roll dice)
// take their random seeds from. Client and server draw the same seeds in the same order.
#pragma once

#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Effects {

class ISeedProvider {
    FERROX_INTERFACE(ISeedProvider)
public:
    virtual ~ISeedProvider() = default;
    // The next seed; each call is one draw.
    virtual std::int32_t NextSeed() = 0;
};

#define VORN_CONSTSEEDPROVIDER_FIELDS(F) F(std::int32_t, _val, ::ferrox::kFieldPrivate)

// Answers the same seed on every call.
class ConstSeedProvider final : public System::Object, public ISeedProvider {
    FERROX_CLASS(ConstSeedProvider, System::Object)
public:
    VORN_CONSTSEEDPROVIDER_FIELDS(FERROX_DECLARE_FIELD)

    ConstSeedProvider() = default;
    static ferrox::Ref<ConstSeedProvider> New(std::int32_t val);
    std::int32_t NextSeed() override { return _val; }
};

} // namespace Vorn::Tarnwick::Game::Model::Effects
