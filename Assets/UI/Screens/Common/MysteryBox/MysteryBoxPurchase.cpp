/*
 * Turns a mystery box into what a purchase screen needs: a price, a price label and lists of
 * agents. The functions keep no state between calls and hand their results back by value or
 * through the caller's list. Only the sort builds on another function here, scoring each agent
 * through FreshStats.
 */
#include "UI/Screens/Common/MysteryBox/MysteryBoxPurchase.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Rules/PlayRules/PlayRules.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxPurchase {

using Tarnwick::Game::Model::Enums::CoreStat;
using Tarnwick::Game::Model::Rules::PlayRules;

std::int32_t PriceOf(const MysteryBoxRef* box, std::int32_t count) {
    if (!box)
        return 0;
    const bool sale = box->isOnSale;
    switch (count) {
    case 10:
        return sale ? box->saleprice_HC10 : box->price_HC10;
    case 3:
        return sale ? box->saleprice_HC3 : box->price_HC3;
    case 1:
        return sale ? box->saleprice_HC : box->price_HC;
    default:
        return 0;
    }
}

ferrox::StringRef PriceText(std::int32_t current, std::int32_t common, bool onSale) {
    std::string text = std::to_string(current);
    // With a common price of 150, a sale at 100 gives "[s] 150 [/s]100"; a sale that leaves 150 as
    // it is gives plain "150".
    if (onSale && current != common)
        text = "[s] " + std::to_string(common) + " [/s]" + text;
    return ferrox::NewString(text.c_str());
}

void FillAllAgents(const MysteryBoxRef* box, AgentList& into) {
    if (!box || !box->itemsPackage)
        return;
    // Appends without clearing the list first, and skips empty entries and items that are not
    // agents.
    for (const auto& entry : *box->itemsPackage)
        if (entry)
            if (auto* agent = dynamic_cast<AgentRef*>(entry->item.Get()))
                into.Add(ferrox::Ref<AgentRef>(agent));
}

std::pair<std::int32_t, std::int32_t> FreshStats(AgentRef* agent) {
    if (!agent)
        return {0, 0};
    auto stats = PlayRules::GetAgentStats(agent, 1, 1);
    if (!stats)
        return {0, 0};
    return {stats->GetValue(CoreStat::Offense, 0), stats->GetValue(CoreStat::Defense, 0)};
}

void SortStrongestFirst(AgentList& agents) {
    std::vector<std::pair<std::int32_t, ferrox::Ref<AgentRef>>> scored;
    for (std::int32_t i = 0; i < agents.Count(); ++i) {
        const auto [offense, defense] = FreshStats(agents[i].Get());
        scored.emplace_back(offense + defense, agents[i]);
    }
    // Agents with equal sums may end up in either order, as std::sort is not stable.
    std::sort(scored.begin(), scored.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    agents.Clear();
    for (auto& [score, agent] : scored)
        agents.Add(agent);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxPurchase
