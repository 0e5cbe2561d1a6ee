// Teams: presets, the active preset, slot lookups, slot texts and the slot unlock by mission.
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Enums.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/TeamSlotRef.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/TeamSlotOrder.h"
#include "Game/Rules/State/PlayerRecords.h"

namespace Vorn::Tarnwick::Game::Model::Rules {

using Enums::TeamSlot;

// Reads and changes the player's team presets and slot locks. A preset's agentPassports and the
// teamSlotLockStates list are both addressed by slot position, so SlotIndex and SlotAt translate
// between the enumeration and that position for the other methods. Slot texts come from the
// reference entry found by GetTeamSlotRef. SetActiveTeamPreset and CheckSlotUnlockByMission are
// the methods that change state, and both raise the event afterwards.
std::int32_t PlayRules::SlotIndex(TeamSlot slot) {
    return TeamSlotIndex(slot);
}

// The reverse of SlotIndex. The range test has to come first because the order table is indexed
// directly.
TeamSlot PlayRules::SlotAt(std::int32_t index) {
    if (IsTeamSlotIndex(index))
        return kTeamSlotOrder[static_cast<std::size_t>(index)];
    // Outside the table: the enumeration's list refuses it as it always did.
    return Plexa::Enums<TeamSlot>::GetEnumValues()->get_Item(index);
}

std::int32_t PlayRules::GetTeamPresetsCount() {
    return S().teamPresets->Count();
}

ferrox::Ref<State::Teams::TeamPreset> PlayRules::GetActiveTeamPreset() {
    return S().teamPresets->get_Item(S().activeTeamPreset);
}

ferrox::Ref<State::Teams::TeamPreset> PlayRules::GetTeamPreset(std::int32_t teamIndex) {
    return S().teamPresets->get_Item(teamIndex);
}

bool PlayRules::IsTeamPresetActive(std::int32_t teamIndex) {
    return teamIndex == S().activeTeamPreset;
}

std::int32_t PlayRules::GetTeamPresetIndx(State::Teams::TeamPreset* preset) {
    return S().teamPresets->IndexOf(ferrox::Ref<State::Teams::TeamPreset>(preset));
}

// The index must belong to an existing preset, since GetActiveTeamPreset passes it straight to the
// list. It is stored before RefreshStats so that the refresh already finds the new preset active.
void PlayRules::SetActiveTeamPreset(std::int32_t presetIndx) {
    S().activeTeamPreset = presetIndx;
    RefreshStats();
    ThrowEvent();
}

bool PlayRules::IsTeamSlotLocked(TeamSlot slot) {
    return S().teamSlotLockStates->get_Item(SlotIndex(slot));
}

// Returns null for an unoccupied slot, which is marked by EMPTY_PASSPORT in the preset, so callers
// must test the result.
ferrox::Ref<AgentState> PlayRules::GetAgentStateAtSlot(std::int32_t teamIndex, TeamSlot slot) {
    const std::int32_t passport =
        GetTeamPreset(teamIndex)->agentPassports->get_Item(SlotIndex(slot));
    if (passport == PlayConst::EMPTY_PASSPORT)
        return nullptr;
    return GetAgentState(passport);
}

// A linear search that returns the first entry for the slot, or null when there is no entity list
// or no entry matches.
ferrox::Ref<R::Gear::TeamSlotRef> PlayRules::GetTeamSlotRef(TeamSlot slot) {
    // Read in place: the effect sums look every slot up on each state change.
    if (const auto* entities =
            reference->TrySortedEntities(ferrox::ClassOf<R::Gear::TeamSlotRef>()))
        for (ClientKit::Reference::EntityRef* entity : *entities) {
            // The list was requested for the TeamSlotRef class, which is what makes the unchecked
            // cast valid.
            auto* entry = static_cast<R::Gear::TeamSlotRef*>(entity);
            if (entry->slot == slot)
                return ferrox::Ref<R::Gear::TeamSlotRef>(entry);
        }
    return nullptr;
}

ferrox::Ref<R::Gear::TeamSlotRef> PlayRules::GetTeamSlotRef(std::int32_t slotIndex) {
    return GetTeamSlotRef(SlotAt(slotIndex));
}

namespace {
// The name, bonus and unlock texts dereference their slot through here, so they may only be asked
// about slots that have a reference entry.
R::Gear::TeamSlotRef& RequireSlot(const ferrox::Ref<R::Gear::TeamSlotRef>& slot) {
    return *slot;
}
} // namespace

ferrox::StringRef PlayRules::GetSlotBonusDescription(TeamSlot slot) {
    R::Gear::TeamSlotRef& entry = RequireSlot(GetTeamSlotRef(slot));
    return GetEffectsDescription(entry.get_description(), entry.effects, 1);
}

ferrox::StringRef PlayRules::GetSlotUnlockDescription(TeamSlot slot) {
    R::Gear::TeamSlotRef& entry = RequireSlot(GetTeamSlotRef(slot));
    return entry.get_unlockDescription();
}

ferrox::StringRef PlayRules::GetSlotName(TeamSlot slot) {
    return RequireSlot(GetTeamSlotRef(slot)).get_name();
}

// Presets store passports, not agent ids, so the agent is first resolved to the player's own
// AgentState. An agent the player does not have is never active.
bool PlayRules::IsAgentActive(R::Agents::AgentRef* agent) {
    ferrox::Ref<State::Teams::TeamPreset> preset = GetActiveTeamPreset();
    ferrox::Ref<AgentState> owned = GetAgentState(agent->id);
    if (!owned)
        return false;
    return preset->agentPassports->Contains(owned->passport);
}

// Undefined covers both an agent the player does not have and one that is absent from the active
// preset. Otherwise the position is turned back into a slot: a passport found at position 2 gives
// SlotAt(2).
TeamSlot PlayRules::GetAgentTeamSlot(R::Agents::AgentRef* agent) {
    ferrox::Ref<State::Teams::TeamPreset> preset = GetActiveTeamPreset();
    ferrox::Ref<AgentState> owned = GetAgentState(agent->id);
    if (!owned)
        return TeamSlot::Undefined;
    const std::int32_t index = preset->agentPassports->IndexOf(owned->passport);
    if (index < 0)
        return TeamSlot::Undefined;
    return SlotAt(index);
}

// Only ever opens slots, never locks them again. PerformTap calls it when a run ends.
void PlayRules::CheckSlotUnlockByMission() {
    PlayState& s = S();
    for (const auto& slot : AllOf<R::Gear::TeamSlotRef>()) {
        if (slot->unlockType != Enums::TeamSlotUnlockType::MissionID)
            continue;
        const std::int32_t index = SlotIndex(slot->slot);
        // Skipping slots that are already open keeps repeated calls from raising the event again.
        if (!s.teamSlotLockStates->get_Item(index))
            continue;
        // For this unlock type, unlockValue holds the id of the mission to complete.
        ferrox::Ref<R::Pve::PveMissionRef> mission =
            reference->Get<R::Pve::PveMissionRef>(slot->unlockValue);
        if (IsMissionCompletedAtLeastOnce(mission.Get())) {
            s.teamSlotLockStates->set_Item(index, false);
            ThrowEvent();
        }
    }
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
