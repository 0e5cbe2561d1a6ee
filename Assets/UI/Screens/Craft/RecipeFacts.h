// What the laboratory's cards and the assembly details both show of a recipe, read from the play
// rules: its stats, its lock reason, and its craft's countdown and progress (0 while it is not
// being crafted).
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "ferrox/runtime/Object.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Reference::Items {
class ItemRef;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::Craft::Recipe {

using ItemPtr = ::Vorn::Tarnwick::Game::Model::Reference::Items::ItemRef*;
using Rules = ::Vorn::Tarnwick::Game::Model::Rules::PlayRules;

// The play rules an info object is; raises the null-reference error for anything else.
Rules& RulesOf(const ferrox::Ref<System::Object>& info);
std::int32_t Stat(Rules& rules, ItemPtr item, ::Vorn::Tarnwick::Game::Model::Enums::CoreStat stat);
// "IDS_LOCKED_BY_LEVEL_X" with the recipe's level requirement.
ferrox::StringRef LockReason(ItemPtr item);
std::int64_t RemainingSeconds(Rules& rules, ItemPtr item);
float Progress(Rules& rules, ItemPtr item);

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft::Recipe
