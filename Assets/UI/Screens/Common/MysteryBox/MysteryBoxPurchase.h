// What the mystery box dialog and its opening share about buying boxes: the price of one, three
// or ten boxes, the struck-through sale price text, the agents of a box and of an opened
// package, and the order of the agents won (strongest first).
#pragma once

#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxPurchase {

using AgentRef = Tarnwick::Game::Model::Reference::Agents::AgentRef;
using MysteryBoxRef = Tarnwick::Game::Model::Reference::Prizes::MysteryBoxRef;
using AgentList = System::Collections::Generic::List<ferrox::Ref<AgentRef>>;

// The gold price of `count` boxes (1, 3 or 10): the sale price while the box is on sale, else
// the regular one; 0 for any other count or no box.
std::int32_t PriceOf(const MysteryBoxRef* box, std::int32_t count);
// The price label: the current price in decimal; on sale, when it differs from the common
// price, "[s] " common " [/s]" current.
ferrox::StringRef PriceText(std::int32_t current, std::int32_t common, bool onSale);
// The agents of the box's package entries, in package order (an agent listed twice twice).
void FillAllAgents(const MysteryBoxRef* box, AgentList& into);
// The agents among opened package entries, in list order.
template <class Entries> void AppendAgents(const Entries& opened, AgentList& into) {
    if (!opened)
        return;
    for (const auto& entry : *opened)
        if (entry)
            if (auto* agent = dynamic_cast<AgentRef*>(entry->item.Get()))
                into.Add(ferrox::Ref<AgentRef>(agent));
}
// Offense plus defense at training level 1 and level 1, highest first.
void SortStrongestFirst(AgentList& agents);
// Offense (first) and defense at training level 1 and level 1.
std::pair<std::int32_t, std::int32_t> FreshStats(AgentRef* agent);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxPurchase
