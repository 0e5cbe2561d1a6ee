// What the boss digest's two sources share: the namespaces and the small readers of the boss
// prototype, its stages and targets. Private to the digest.
#pragma once

#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Game/Model/Orders/Infusions/InfusionOrders.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/State/Infusions/InfusionDynamics.h"
#include "Game/Rules/Infusions/InfusionRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Screens/Boss/BossDigestStub.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace MI = ::Vorn::Tarnwick::Game::Model::Infusions;
namespace OI = ::Vorn::Tarnwick::Game::Model::Orders::Infusions;
namespace SI = ::Vorn::Tarnwick::Game::Model::State::Infusions;
namespace RI = ::Vorn::Tarnwick::Game::Model::Reference::Infusions;
using MI::InfusionRules;

struct BossDigestParts {
    static RI::InfusionRef* Proto(const BossDigestStub& d) {
        return d._infInfo && d._infInfo->state ? d._infInfo->state->eventRef.Get() : nullptr;
    }
    static SI::InfusionState* State(const BossDigestStub& d) {
        return d._infInfo ? d._infInfo->state.Get() : nullptr;
    }
    static bool IsShared(const BossDigestStub& d) {
        auto* state = State(d);
        return state && state->scope != SI::InfusionScope::Personal;
    }
    // The stage at `index` of the prototype, or null.
    static RI::InfusionStageRef* Stage(const BossDigestStub& d, std::int32_t index) {
        auto* proto = Proto(d);
        if (!proto || !proto->stages || index < 0 || index >= proto->stages->Count())
            return nullptr;
        return proto->stages->get_Item(index).Get();
    }
    static std::int32_t StageCount(const BossDigestStub& d) {
        auto* proto = Proto(d);
        return proto && proto->stages ? proto->stages->Count() : 0;
    }
    // Fresh rules over the digest's boss (they hold no state of their own between calls).
    static ferrox::Ref<InfusionRules> Rules(const BossDigestStub& d) {
        return InfusionRules::New(d._infInfo->state, d._infDynamics, d._rules,
                                  dynamic_cast<ClientKit::Orders::IOrderLogger*>(d._logger.Get()),
                                  false);
    }
    static ferrox::StringRef Empty() { return ferrox::NewString(""); }
};

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
