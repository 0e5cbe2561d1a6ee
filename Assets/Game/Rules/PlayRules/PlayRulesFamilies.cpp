// Small reads the families share (gear counts, class and ability states, facility lookup,
// hard currency, analytics categories, PvP execution chances and unlocks).
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayerRecords.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

using Plexa::Math;

// ---- Gear ----

std::int32_t PlayRules::GetSpecificGearCount(R::Gear::GearRef* gear) {
    std::int32_t count = 0;
    // A null gear and a gear the inventory does not list both give 0, because count starts there.
    if (gear)
        S().inventory->TryGetValue(ferrox::Ref<R::Items::ItemRef>(gear), &count);
    return count;
}

// Adds up the owned quantity of matching gear, one requested tag at a time. With 3 of one gear and
// 2 of another, both carrying the only tag asked for, the result is 5. A null tag list gives 0.
std::int32_t PlayRules::GetGearCountWithTags(const TagList& tags) {
    std::int32_t count = 0;
    if (!tags)
        return 0;
    const auto inventory = S().inventory->GetKeyValueList();
    for (const auto& tag : *tags)
        for (const auto& pair : inventory) {
            // The inventory is keyed by item, not by gear: the cast gives null for other kinds of
            // item, and they are passed over like gear without tags.
            auto* gear = dynamic_cast<R::Gear::GearRef*>(pair.Key.Get());
            if (!gear || !gear->tags)
                continue;
            for (const auto& own : *gear->tags)
                if (Text::Same(own, tag)) {
                    count = Plexa::WrapAdd(count, pair.Value);
                    // One hit per requested tag is enough: without the break, a gear that lists
                    // the same tag twice would add its quantity twice for it.
                    break;
                }
        }
    return count;
}

// ---- Classes ----

ferrox::Ref<R::PlayerClasses::PlayerClassRef> PlayRules::GetActivePlayerClass() {
    return S().activePlayerClassRef;
}

// The match is by object identity, so the caller must pass the same reference instance the state
// holds, and must handle null when no state exists for that class.
ferrox::Ref<State::PlayerClasses::PlayerClassState>
PlayRules::GetPlayerClassState(R::PlayerClasses::PlayerClassRef* playerClass) {
    for (const auto& entry : *S().playerClasses)
        if (entry->playerClassRef.Get() == playerClass)
            return entry;
    return nullptr;
}

ferrox::Ref<State::PlayerClasses::PlayerClassAbilityState>
PlayRules::GetPlayerClassAbilityState(R::PlayerClasses::PlayerClassAbilityRef* ability) {
    for (const auto& entry : *S().playerClassAbilities)
        if (entry->abilityRef.Get() == ability)
            return entry;
    return nullptr;
}

// ---- Facilities and PvE progress ----

ferrox::Ref<R::Facilities::FacilityRef> PlayRules::FindFacilityRef(const ferrox::StringRef& tag) {
    for (const auto& facility : AllOf<R::Facilities::FacilityRef>())
        if (Text::Same(facility->tag, tag))
            return facility;
    return nullptr;
}

// ---- Hard currency and analytics categories ----

void PlayRules::GrantHC(std::int32_t amount, const SourceFn& source) {
    // Only a positive amount is reported to analytics, but the balance update and both
    // notifications below run for zero and negative amounts too.
    if (analyticsIsOn && amount > 0)
        AnalyticsHCAcquired(amount, source);
    PlayState& s = S();
    s.resources->set_Item(Resource::HC,
                          Plexa::WrapAdd(s.resources->get_Item(Resource::HC), amount));
    // Raised after the write, so a listener that reads the balance gets the new value.
    Raise(m_OnHardCurrencyChanged);
    ThrowEvent();
}

// Does not compare the amount with the balance, so that test belongs before the call, in the way
// PurchaseGear tests its costs before paying.
void PlayRules::ConsumeHardCurrency(std::int32_t amount, const SinkFn& sink) {
    if (analyticsIsOn && amount > 0)
        AnalyticsHCLost(amount, sink);
    PlayState& s = S();
    s.resources->set_Item(Resource::HC,
                          Plexa::WrapSub(s.resources->get_Item(Resource::HC), amount));
    Raise(m_OnHardCurrencyChanged);
    ThrowEvent();
}

void PlayRules::GrantFreeMbox(std::int32_t count) {
    S().freeMboxCount = Plexa::WrapAdd(S().freeMboxCount, count);
    ThrowEvent();
}

// Tests the types one after another and the first match wins, so a new type that derives from a
// listed one needs its own branch earlier in the chain. A null entity fails each cast and ends
// with a null string.
ferrox::StringRef PlayRules::GetEntityCategory(ClientKit::Reference::EntityRef* entity) {
    using Enums::StoreItemType;
    const char* category = nullptr;
    if (dynamic_cast<R::Infusions::InfusionRef*>(entity))
        category = "BOSS";
    else if (dynamic_cast<R::Facilities::FacilityUpgradeRef*>(entity))
        category = "FACILITY";
    else if (dynamic_cast<R::Gear::GearRef*>(entity))
        category = "CONSUMABLES";
    else if (dynamic_cast<R::Agents::AgentRef*>(entity))
        category = "AGENT";
    else if (dynamic_cast<R::Prizes::MysteryBoxRef*>(entity))
        category = "MB";
    else if (dynamic_cast<R::Prizes::PrizeRef*>(entity) ||
             dynamic_cast<R::Prizes::RewardRef*>(entity))
        category = "REWARD";
    else if (auto* item = dynamic_cast<R::Items::StoreItemRef*>(entity)) {
        // Store items are sorted by their type field; a type outside these cases leaves the
        // category null.
        switch (item->type) {
        case StoreItemType::Bundle:
            category = "PACK";
            break;
        case StoreItemType::Bank:
        case StoreItemType::MoneyRefill:
            category = "CURRENCY";
            break;
        case StoreItemType::MboxGear:
        case StoreItemType::MboxAgent:
            category = "MB";
            break;
        case StoreItemType::Gear:
        case StoreItemType::PveEnergyRefill:
        case StoreItemType::PvpEnergyRefill:
            category = "CONSUMABLES";
            break;
        default:
            break;
        }
    } else if (dynamic_cast<R::Agents::AgentUpsellRef*>(entity) ||
               dynamic_cast<R::Items::RecombinatorRef*>(entity))
        category = "CONSUMABLES";
    return category ? ferrox::NewString(category) : ferrox::StringRef();
}

// ---- PvP executions ----

float PlayRules::GetExecutionSuccessChance(R::Pvp::PvpExecutionRef* execution) {
    // The values are percentages: a base of 85 with a bonus of 20 gives 105 and is capped at 100.
    // An execution without a stored bonus uses its base rate alone.
    float bonus = 0;
    S().executionChanceBonus->TryGetValue(execution->id, &bonus);
    return Math::Min(100.0f, execution->baseSuccessRate + bonus);
}

bool PlayRules::IsExecutionUnlocked(R::Pvp::PvpExecutionRef* execution) {
    // The level comes first, then each prerequisite execution must have reached the chance stored
    // beside it. If 60 is asked and the prerequisite has base 40 plus bonus 15, its 55 keeps this
    // one locked; exactly 60 opens it. Chances are capped at 100, so a higher requirement could
    // not be met.
    if (GetPlayerLevel() < execution->unlockPlayerLevel)
        return false;
    if (execution->unlockExecutionRefs)
        for (const auto& pair : execution->unlockExecutionRefs->GetKeyValueList())
            if (GetExecutionSuccessChance(pair.Key.Get()) < pair.Value)
                return false;
    return true;
}

std::vector<ferrox::Ref<R::Pvp::PvpExecutionRef>> PlayRules::GetUnlockedExecutions() {
    std::vector<ferrox::Ref<R::Pvp::PvpExecutionRef>> unlocked;
    // Evaluated afresh on each call, so the result follows the current level and bonuses. Keep a
    // copy from before a change to pass to CheckExecutionUnlock.
    for (const auto& execution : AllOf<R::Pvp::PvpExecutionRef>())
        if (IsExecutionUnlocked(execution.Get()))
            unlocked.push_back(execution);
    return unlocked;
}

// Reports executions that became available since the before list was taken. The caller must take
// that list ahead of the level or bonus change and call this after it; taken too late, the list
// already holds the new ones and nothing is raised.
void PlayRules::CheckExecutionUnlock(
    const std::vector<ferrox::Ref<R::Pvp::PvpExecutionRef>>& before, const SourceFn& source) {
    if (!analyticsIsOn || !source)
        return;
    // The source is asked once and its answer serves all new executions. It may return null, as
    // the gear and crafting sources do with analytics off.
    ferrox::Ref<AnalyticSourceInfo> info = source();
    if (!info)
        return;
    for (const auto& execution : GetUnlockedExecutions()) {
        bool known = false;
        for (const auto& old : before)
            known = known || old.Get() == execution.Get();
        if (known)
            continue;
        // Each execution gets its own record, so a listener that keeps one does not see its name
        // replaced by the next.
        ferrox::Ref<Enums::AnalyticItemInfo> record = Enums::AnalyticItemInfo::New(info);
        record->itemName = execution->id;
        record->itemCategory = Text::Code(Enums::ItemCategory::FINISHING);
        record->quantity = 1;
        Raise(m_OnGameItemAcquired, record);
    }
}

// ---- IPlayInfo ----

std::int32_t PlayRules::GetFacilityCount() {
    return S().facilities->Count();
}
ferrox::Ref<R::World::LocationRef> PlayRules::GetLocationById(ferrox::StringRef id) {
    return reference->Get<R::World::LocationRef>(id);
}
} // namespace Vorn::Tarnwick::Game::Model::Rules
