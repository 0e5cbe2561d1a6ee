// The team slots in the order the enumeration lists its values (ascending), as a table made at
// compile time from the enumeration's own definition, the same list its registration gives the
// run time. The effect sums ask for slots by index several times per state change; reading the
// registered constants each time copied and sorted them.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"

#include <array>
#include <cstdint>
#include <iterator>

namespace Vorn::Tarnwick::Game::Model::Rules {

namespace detail {
#define VORN_TEAM_SLOT_VALUE(name_, value_) Enums::TeamSlot::name_,
inline constexpr Enums::TeamSlot kTeamSlotsAsDeclared[] = {
    VORN_ENUM_TeamSlot(VORN_TEAM_SLOT_VALUE)};
#undef VORN_TEAM_SLOT_VALUE

constexpr std::array<Enums::TeamSlot, std::size(kTeamSlotsAsDeclared)> SortedTeamSlots() {
    std::array<Enums::TeamSlot, std::size(kTeamSlotsAsDeclared)> slots{};
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i] = kTeamSlotsAsDeclared[i];
    // Insertion sort by the unsigned value, stable like the run time's ordering.
    for (std::size_t i = 1; i < slots.size(); ++i)
        for (std::size_t j = i; j > 0 && static_cast<std::uint32_t>(slots[j]) <
                                             static_cast<std::uint32_t>(slots[j - 1]);
             --j) {
            const Enums::TeamSlot t = slots[j];
            slots[j] = slots[j - 1];
            slots[j - 1] = t;
        }
    return slots;
}
} // namespace detail

inline constexpr auto kTeamSlotOrder = detail::SortedTeamSlots();

// The slot's position in the enumeration's value order, or -1.
constexpr std::int32_t TeamSlotIndex(Enums::TeamSlot slot) {
    for (std::size_t i = 0; i < kTeamSlotOrder.size(); ++i)
        if (kTeamSlotOrder[i] == slot)
            return static_cast<std::int32_t>(i);
    return -1;
}

// Whether an index names a slot of the table (others are refused by the caller).
constexpr bool IsTeamSlotIndex(std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < kTeamSlotOrder.size();
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
