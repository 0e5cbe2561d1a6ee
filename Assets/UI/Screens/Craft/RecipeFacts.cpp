/*
 * Answers small questions about one recipe for the craft screens. A caller first gets the rules
 * from RulesOf and then passes them on with the item, whose pointer must not be null wherever its
 * fields are read.
 */
#include "UI/Screens/Craft/RecipeFacts.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Screens/Craft/CraftLaboratoryViewModels.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Craft::Recipe {

Rules& RulesOf(const ferrox::Ref<System::Object>& info) {
    // A null info also gives a null cast, so it raises just like an object of another class.
    auto* rules = dynamic_cast<Rules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

std::int32_t Stat(Rules& rules, ItemPtr item, ::Vorn::Tarnwick::Game::Model::Enums::CoreStat stat) {
    auto stats = rules.GetItemStats(item);
    // An item without stats counts as 0.
    return stats ? stats->GetValue(stat, 0) : 0;
}

ferrox::StringRef LockReason(ItemPtr item) {
    return Localization::Strings::GetStringFormat("IDS_LOCKED_BY_LEVEL_X",
                                                  {std::to_string(item->craftLevelReq)});
}

std::int64_t RemainingSeconds(Rules& rules, ItemPtr item) {
    return rules.IsItemCrafting(item) ? rules.GetRemainingCraftingTime(item) : 0;
}

float Progress(Rules& rules, ItemPtr item) {
    if (!rules.IsItemCrafting(item))
        return 0.0f;
    // With 25 of 100 seconds left this gives 0.75.
    return CraftingProgress(rules.GetRemainingCraftingTime(item), item->craftDuration);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft::Recipe
