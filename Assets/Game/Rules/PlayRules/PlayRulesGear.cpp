// The gear and crafting family: buying gear at once or as a timed delivery, the gear queries,
// and crafting from inventory items and spare agent copies, at once or as a timed activity.
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Game/Rules/State/StateDates.h"

namespace Vorn::Tarnwick::Game::Model::Rules {

using R::Gear::GearRef;
using R::Items::ItemRef;
using State::Activities::Delivery;

namespace {
// Multiplies as unsigned because signed overflow is undefined in C++. The result keeps the low 32
// bits: 6 times 7 is 42, while 65536 times 65536 gives 0.
std::int32_t Times(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
// Builds a new map on each call, so a caller may change its result without touching reference
// data. Only Offense and Defense are set; the other core stats have no entry.
StatMap Stats(std::int32_t offense, std::int32_t defense) {
    StatMap stats = Plexa::Collections::Generic::LinqDictionary<CoreStat, std::int32_t>::New();
    stats->set_Item(CoreStat::Offense, offense);
    stats->set_Item(CoreStat::Defense, defense);
    return stats;
}
} // namespace

// ---- Buying gear ----

void PlayRules::PurchaseGear(const ferrox::Ref<GearRef>& gear, std::int32_t amount, bool instant) {
    // Both totals are fixed here and reused for the test, the payment and the analytics, so the
    // amount checked is the amount taken even if the effective cost changes during the call.
    const std::int32_t moneyCost = Times(GetEffectiveGearCost(gear.Get()), amount);
    const std::int32_t hcCost = Times(gear->cost->get_Item(Resource::HC), amount);
    // Both currencies are tested before either is taken. Testing each one just before its own
    // payment could take the money and then stop for lack of hard currency.
    if (!IsEnoughResource(Resource::Money, moneyCost) || !IsEnoughResource(Resource::HC, hcCost))
        return;
    // Captures the gear reference by value, so the callback stays valid if it is kept after this
    // method returns.
    const SinkFn sink = [gear]() {
        ferrox::Ref<AnalyticSinkInfo> info = AnalyticSinkInfo::New();
        info->itemName = gear->id;
        info->itemCategory = Text::Code(Enums::ItemCategory::CONSUMABLES);
        return info;
    };
    if (moneyCost > 0)
        ConsumeResource(Resource::Money, moneyCost, sink);
    if (hcCost > 0) {
        ConsumeResource(Resource::HC, hcCost, sink);
        Raise(m_OnHcSpent, ferrox::StringRef(gear->id), amount);
    }
    // Copied into a local so that the callback captures the flag itself and not this object.
    const bool analytics = analyticsIsOn;
    const SourceFn source = [analytics, moneyCost, hcCost]() -> ferrox::Ref<AnalyticSourceInfo> {
        if (!analytics)
            return nullptr;
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->source = Text::Code(Enums::ItemSource::GEAR);
        info->sourceType = Text::Code(Enums::ItemSourceType::STORE);
        // The record has room for one currency, and money wins when the gear costs both. With a
        // money cost of 200 and a hard currency cost of 5 it shows 200 SC; free gear leaves both
        // currency fields unset.
        if (moneyCost > 0) {
            info->currencyAmount = moneyCost;
            info->itemCurrency = Enums::ItemCurrency::SC;
        } else if (hcCost > 0) {
            info->currencyAmount = hcCost;
            info->itemCurrency = Enums::ItemCurrency::HC;
        }
        return info;
    };
    if (instant) {
        AddItemToInventory(ferrox::Ref<ItemRef>(gear.Get()), amount, source);
    } else {
        // The timed order is reported now, when it is paid for, although the gear is not yet in
        // the inventory.
        AnalyticsGameItemAcquired(gear.Get(), amount, source);
        ferrox::Ref<Delivery> delivery = ferrox::New<Delivery>();
        // One reading of the clock serves both dates, so the span between them is exactly the
        // purchase duration. The duration is per order and does not grow with the amount.
        const System::DateTime now = DateTimeUtcNow();
        delivery->durableStarted = now;
        delivery->durableToBeFinished = State::Dates::AddSeconds(now, gear->purchaseDurationSec);
        delivery->item = gear;
        delivery->amount = amount;
        // Takes the current index and then advances it: at 7 the delivery gets 7 and the next
        // activity gets 8. CraftItem draws from the same counter, so the two kinds do not share
        // numbers until it wraps.
        delivery->passport = S().lastPassportIndex;
        S().lastPassportIndex = Plexa::WrapAdd(S().lastPassportIndex, 1);
        S().durables->Add(delivery);
    }
    Raise(m_OnGearPurchased, gear, amount, moneyCost);
    ThrowEvent();
}

// ---- Gear queries ----

std::vector<ferrox::Ref<GearRef>> PlayRules::GetGear() {
    return AllOf<GearRef>();
}

StatMap PlayRules::GetGearStats(GearRef* gear) {
    return Stats(gear->statBoostAttack, gear->statBoostDefence);
}

CoreStat PlayRules::GetGearType(GearRef*) {
    return CoreStat::Observation;
}

GearStatus PlayRules::GetGearStatus(GearRef*) {
    return GearStatus::Researched;
}

bool PlayRules::IsGearWeapon(Enums::GearClass gearClass) {
    return gearClass == Enums::GearClass::Melee || gearClass == Enums::GearClass::Handguns ||
           gearClass == Enums::GearClass::Special;
}

// Level, rating and mission must all be satisfied. Reaching a limit is enough: with a level lock
// of 10, level 9 is locked and level 10 moves on to the next test. Gear without a required mission
// is open once both numbers are met.
bool PlayRules::GearIsLocked(GearRef* gear) {
    if (GetPlayerLevel() < gear->playerLevelLock)
        return true;
    if (GetMMRCached() < gear->mmrLock)
        return true;
    if (!gear->reqPveMission)
        return false;
    return !IsMissionCompletedAtLeastOnce(gear->reqPveMission.Get());
}

// Finds the first ongoing delivery of this gear by object identity. If the same gear was ordered
// twice, the later delivery is not seen here, nor by the remaining time that is read through this
// method.
ferrox::Ref<Delivery> PlayRules::GetGearDelivery(GearRef* gear) {
    for (const auto& delivery : GetOngoingDurables<Delivery>())
        if (delivery->item.Get() == gear)
            return delivery;
    return nullptr;
}

std::int32_t PlayRules::GetGearActivityRemainingSeconds(GearRef* gear) {
    // The time left, as the name says: the whole duration would never count down on a screen.
    ferrox::Ref<Delivery> delivery = GetGearDelivery(gear);
    // Zero also stands for no delivery under way, so use GetGearDelivery to tell the two apart.
    return delivery ? GetActivityRemainingSeconds(delivery.Get()) : 0;
}

// Looks at purchase deliveries of gear, not at crafting activities; IsAnyItemCrafting covers
// those.
bool PlayRules::IsAnyGearCrafting() {
    for (const auto& gear : AllOf<GearRef>())
        if (GetGearDelivery(gear.Get()))
            return true;
    return false;
}

// ---- Crafting ----

std::optional<std::vector<ferrox::Ref<ItemRef>>> PlayRules::GetCraftComponents(ItemRef* item) {
    // No value means not craftable or short of something. A craftable item with no ingredient
    // tables gives an empty list instead, which HasAllCompoments counts as success.
    if (!item->isCraftable)
        return std::nullopt;
    // The pool holds one entry per copy owned, so a stack of 3 becomes three entries and each can
    // fill one slot of the recipe. Only these local lists change; the player state is left as it
    // is.
    std::vector<ferrox::Ref<ItemRef>> taken;
    std::vector<ferrox::Ref<ItemRef>> pool;
    for (const auto& agent : *S().agents)
        for (std::int32_t i = 0; i < agent->trainingLevels->Count(); ++i)
            pool.emplace_back(agent->agentRef.Get());
    for (const auto& pair : S().inventory->GetKeyValueList())
        for (std::int32_t i = 0; i < pair.Value; ++i)
            pool.push_back(pair.Key);
    // Moves the first match from pool to taken, so one copy cannot serve two slots. The reference
    // is copied before the erase, which invalidates the iterator, and the loop must end right
    // after it.
    const auto take = [&pool, &taken](const auto& matches) {
        for (auto it = pool.begin(); it != pool.end(); ++it)
            if (matches(**it)) {
                taken.push_back(*it);
                pool.erase(it);
                return true;
            }
        return false;
    };
    // Named ingredients are served before the tag based ones. If a recipe wants one particular
    // item plus one of its bulk tag, and the player holds that item and another with the tag, the
    // reverse order could spend the particular item on the tag and then fail.
    if (item->ingredients)
        for (const auto& pair : item->ingredients->GetKeyValueList())
            for (std::int32_t i = 0; i < pair.Value; ++i)
                if (!take([&pair](ItemRef& candidate) { return &candidate == pair.Key.Get(); }))
                    return std::nullopt;
    if (item->bulkIngredients)
        for (const auto& pair : item->bulkIngredients->GetKeyValueList())
            for (std::int32_t i = 0; i < pair.Value; ++i)
                if (!take([&pair](ItemRef& candidate) {
                        return Text::Same(candidate.bulkTag, pair.Key);
                    }))
                    return std::nullopt;
    return taken;
}

bool PlayRules::HasAllCompoments(ItemRef* item) {
    return GetCraftComponents(item).has_value();
}

void PlayRules::CraftItem(const ferrox::Ref<ItemRef>& item, bool isInstant) {
    // The whole list is settled before anything is consumed, so a missing ingredient leaves the
    // state untouched.
    const auto components = GetCraftComponents(item.Get());
    // The callers test HasAllCompoments first; without a recipe nothing changes.
    if (!components)
        return;
    for (const auto& component : *components) {
        // Both categories are worked out here because the callback does not capture this object
        // and could not call GetEntityCategory itself.
        const ferrox::StringRef componentCategory = GetEntityCategory(component.Get());
        const ferrox::StringRef itemCategory = GetEntityCategory(item.Get());
        ConsumeItem(component, [component, componentCategory, item, itemCategory]() {
            ferrox::Ref<AnalyticSinkInfo> info = AnalyticSinkInfo::New();
            info->source = component->id;
            info->sourceType = componentCategory;
            info->itemName = item->id;
            info->itemCategory = itemCategory;
            return info;
        });
    }
    const bool analytics = analyticsIsOn;
    const SourceFn source = [analytics]() -> ferrox::Ref<AnalyticSourceInfo> {
        if (!analytics)
            return nullptr;
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->source = Text::Code(Enums::ItemSource::FUSION);
        info->sourceType = Text::Code(Enums::ItemSourceType::CRAFT);
        return info;
    };
    if (isInstant) {
        AddUnknownItem(item, source);
    } else {
        // The components are already gone at this point: a timed craft pays at the start and
        // stores only the product and its dates.
        AnalyticsGameItemAcquired(item.Get(), 1, source);
        ferrox::Ref<State::Activities::CraftItem> craft =
            ferrox::New<State::Activities::CraftItem>();
        const System::DateTime now = DateTimeUtcNow();
        craft->durableStarted = now;
        craft->durableToBeFinished = State::Dates::AddSeconds(now, item->craftDuration);
        craft->craftable = item;
        craft->passport = S().lastPassportIndex;
        S().lastPassportIndex = Plexa::WrapAdd(S().lastPassportIndex, 1);
        S().durables->Add(craft);
    }
    ThrowEvent();
}

// Takes one copy of an item. Agents live in their own list and not in the inventory, so they lose
// their last training level entry; other items go through the inventory.
void PlayRules::ConsumeItem(const ferrox::Ref<ItemRef>& item, const SinkFn& getSinkInfo) {
    if (auto* agentRef = dynamic_cast<R::Agents::AgentRef*>(item.Get())) {
        if (analyticsIsOn)
            AnalyticsGameItemLost(item.Get(), 1, getSinkInfo);
        ferrox::Ref<AgentState> agent = GetAgentState(agentRef->id);
        // An agent needs at least two entries to give one up: with 2 it drops to 1, with 1 it
        // stays. The agent itself is therefore not lost through crafting.
        if (!agent || agent->trainingLevels->Count() < 2)
            return;
        agent->trainingLevels->RemoveAt(agent->trainingLevels->Count() - 1);
        ThrowEvent();
        return;
    }
    RemoveItemFromInventory(item.Get(), getSinkInfo);
    ThrowEvent();
}

// Counterpart of ConsumeItem that sends a new item to the right store: an agent is created through
// CreateAgent, anything else is added to the inventory with quantity 1.
void PlayRules::AddUnknownItem(ferrox::Ref<ItemRef> item, const SourceFn& getSourceInfo) {
    if (auto* agentRef = dynamic_cast<R::Agents::AgentRef*>(item.Get())) {
        ferrox::Ref<AgentState> agent =
            CreateAgent(ferrox::Ref<R::Agents::AgentRef>(agentRef), getSourceInfo, 1);
        // Listeners get a price of 0, as no currency is paid at this step.
        Raise(m_OnAgentPurchased, agent, 0);
        ThrowEvent();
        return;
    }
    AddItemToInventory(item, 1, getSourceInfo);
}

std::int32_t PlayRules::GetItemCount(ItemRef* item) {
    std::int32_t count = 0;
    // An agent state counts only while it holds more than one training level, the same floor that
    // ConsumeItem keeps.
    for (const auto& agent : *S().agents)
        if (Text::Same(agent->agentRef->id, item->id) && agent->trainingLevels->Count() > 1)
            ++count;
    return Plexa::WrapAdd(count, GetInventoryItemCount(item));
}

// Unlike GetCraftComponents, this also asks for the isIngredient flag, so an item that has the tag
// but not the flag is left out of the count.
std::int32_t PlayRules::GetComponentCountWithBulkTag(const ferrox::StringRef& bulkTag) {
    std::int32_t count = 0;
    for (const auto& agent : *S().agents) {
        R::Agents::AgentRef& ref = *agent->agentRef;
        if (ref.isIngredient && Text::Same(ref.bulkTag, bulkTag) &&
            agent->trainingLevels->Count() > 1)
            ++count;
    }
    for (const auto& pair : S().inventory->GetKeyValueList())
        if (pair.Key->isIngredient && Text::Same(pair.Key->bulkTag, bulkTag))
            count = Plexa::WrapAdd(count, pair.Value);
    return count;
}

std::vector<ferrox::Ref<ItemRef>> PlayRules::GetAllCraftableItems(bool hasAllComponents) {
    std::vector<ferrox::Ref<ItemRef>> items;
    for (const auto& item : AllOf<ItemRef>())
        if (item->isCraftable && (!hasAllComponents || HasAllCompoments(item.Get())))
            items.push_back(item);
    // Brings the first item being crafted to the front and keeps the others in order: with the
    // second of three under way, the order becomes second, first, third.
    for (auto it = items.begin(); it != items.end(); ++it)
        if (IsItemCrafting(it->Get())) {
            // The reference is copied before the erase, and the loop ends after the insert,
            // because both calls invalidate the iterator.
            ferrox::Ref<ItemRef> crafting = *it;
            items.erase(it);
            items.insert(items.begin(), crafting);
            break;
        }
    return items;
}

std::vector<ferrox::Ref<ItemRef>> PlayRules::GetAllCraftComponents() {
    std::vector<ferrox::Ref<ItemRef>> items;
    for (const auto& item : AllOf<ItemRef>())
        if (item->isIngredient)
            items.push_back(item);
    return items;
}

bool PlayRules::IsItemLockedForCrafting(ItemRef* item) {
    // Reaching the required level is enough: a requirement of 5 locks level 4 and opens level 5.
    return S().playerLevel < item->craftLevelReq;
}

bool PlayRules::IsAnyItemCrafting() {
    return !GetOngoingDurables<State::Activities::CraftItem>().empty();
}

bool PlayRules::IsItemCrafting(ItemRef* item) {
    for (const auto& craft : GetOngoingDurables<State::Activities::CraftItem>())
        if (craft->craftable.Get() == item)
            return true;
    return false;
}

std::int32_t PlayRules::GetRemainingCraftingTime(ItemRef* item) {
    // The first ongoing craft of this item decides; an item that is not being crafted gives 0.
    for (const auto& craft : GetOngoingDurables<State::Activities::CraftItem>())
        if (craft->craftable.Get() == item)
            return GetActivityRemainingSeconds(craft.Get());
    return 0;
}

// Agents are read with both numeric arguments at 1, not with the player's own progress. An item
// that is neither agent nor gear gets a map of zeros, so callers need no null test.
StatMap PlayRules::GetItemStats(ItemRef* item) {
    if (auto* agent = dynamic_cast<R::Agents::AgentRef*>(item))
        return GetAgentStats(agent, 1, 1);
    if (auto* gear = dynamic_cast<GearRef*>(item))
        return GetGearStats(gear);
    return Stats(0, 0);
}

Enums::Rarity PlayRules::GetItemRarity(ItemRef* item) {
    if (auto* agent = dynamic_cast<R::Agents::AgentRef*>(item))
        return agent->rarity;
    if (auto* gear = dynamic_cast<GearRef*>(item))
        return gear->rarity;
    return Enums::Rarity::Common;
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
