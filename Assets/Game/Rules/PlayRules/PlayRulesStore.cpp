// The store family: buying a store item (with hard currency or a free mystery box) and using it,
// using inventory items (mystery boxes, energy refills, bundles), the seeded mystery-box draw,
// prizes and package items, acquiring any kind of item, the free-box counter, bundle contents,
// upsells and the list the store shows.
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/Randomizer.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/PlayerRecords.h"

namespace Vorn::Tarnwick::Game::Model::Rules {

using Plexa::Math;
using R::Items::PackageItemRef;
using R::Items::StoreItemRef;
using R::Prizes::MysteryBoxRef;
using R::Prizes::PrizeRef;
using PackageList = Plexa::Collections::Generic::LinqList<ferrox::Ref<PackageItemRef>>;

namespace {
// Sink for uses that have nothing to tell analytics. It returns a blank record, so code that calls
// it gets neither an empty callback nor null.
SinkFn EmptySink() {
    return []() { return AnalyticSinkInfo::New(); };
}
} // namespace

// ---- Buying and using ----

bool PlayRules::PurchaseAndUseInventoryItem(const ferrox::Ref<StoreItemRef>& item,
                                            std::int32_t count, bool canUseFree) {
    // Null for anything that is not a mystery box; the free path and the pack prices below depend
    // on it.
    auto* box = dynamic_cast<MysteryBoxRef*>(item.Get());
    PlayState& s = S();
    // Free boxes must cover the whole count, as free and paid boxes are not mixed. With 2 free
    // boxes and a count of 3 the difference is -1, so all 3 are paid for.
    if (canUseFree && box && Plexa::WrapSub(s.freeMboxCount, count) >= 0) {
        if (analyticsIsOn)
            AnalyticsGameItemAcquired(item.Get(), count, []() {
                ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
                info->source = Text::Code(Enums::ItemSource::MB);
                info->sourceType = Text::Code(Enums::ItemSourceType::STORE);
                // This flag makes AnalyticsGameItemAcquired file the box under the free category.
                info->isFreeMB = true;
                return info;
            });
        ConsumeFreeMbox(count);
    } else {
        // Boxes have pack prices, other items a plain product. The unsigned multiplication makes
        // an overflow wrap in a defined way, which signed integers do not.
        const std::int32_t price =
            box ? GetPriceForMysteryBox(box, count)
                : static_cast<std::int32_t>(static_cast<std::uint32_t>(item->price_HC) *
                                            static_cast<std::uint32_t>(count));
        // The one failure exit, placed before any report, charge or grant, so false means that
        // nothing has changed.
        if (!IsEnoughHC(price))
            return false;
        // Left null while analytics is off; the sink callback then hands on null.
        ferrox::Ref<AnalyticSinkInfo> sinkRecord;
        if (analyticsIsOn) {
            sinkRecord = AnalyticSinkInfo::New();
            sinkRecord->itemName = item->id;
            sinkRecord->itemCategory = GetEntityCategory(item.Get());
            // Paid boxes share one general source code, while other items are their own source,
            // named by id.
            const ferrox::StringRef source =
                box ? Text::Code(Enums::ItemSource::MB) : ferrox::StringRef(item->id);
            AnalyticsGameItemAcquired(item.Get(), count, [source, price]() {
                ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
                info->source = source;
                info->sourceType = Text::Code(Enums::ItemSourceType::STORE);
                info->itemCurrency = Enums::ItemCurrency::HC;
                info->currencyAmount = price;
                return info;
            });
        }
        ConsumeHardCurrency(price, [sinkRecord]() { return sinkRecord; });
        Raise(m_OnHcSpent, ferrox::StringRef(item->id), price);
    }
    // Remove is false because the bought item is used at once and was not put into the inventory.
    // Payment comes first, so the contents are granted only after the charge.
    UseStoreItem(item, false, count, EmptySink());
    // Objectives are checked after the item has taken effect. Store objectives hear which item was
    // bought; inventory objectives also get the count.
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::IStoreObjective>(S().currentObjectives)) {
        entry->OnItemPurchased(item);
        CheckObjectiveCompletion(dynamic_cast<State::Objectives::IObjective*>(entry.object.Get()));
    }
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::IInventoryObjective>(S().currentObjectives)) {
        entry->OnInventoryItemPurchasedAndUsed(item, count);
        CheckObjectiveCompletion(dynamic_cast<State::Objectives::IObjective*>(entry.object.Get()));
    }
    return true;
}

void PlayRules::UseStoreItem(const ferrox::Ref<StoreItemRef>& itemRef, bool remove,
                             std::int32_t count, const SinkFn& getSinkInfo) {
    using Enums::StoreItemType;
    // The effect depends on the item's type value. Types not listed have no effect here but are
    // still removed when the caller asks for it.
    switch (itemRef->type) {
    case StoreItemType::MboxGear:
    case StoreItemType::MboxAgent:
        // The type value and the class must agree: for an item of a box type that is not a
        // MysteryBoxRef the cast gives null, and OpenMysteryBox reads the box at once.
        OpenMysteryBox(ferrox::Ref<MysteryBoxRef>(dynamic_cast<MysteryBoxRef*>(itemRef.Get())),
                       count);
        break;
    case StoreItemType::PveEnergyRefill:
        GrantStat(CoreStat::EPvE, Cfg().energyRefillMax);
        break;
    case StoreItemType::PvpEnergyRefill:
        GrantStat(CoreStat::EPvP, Cfg().energyRefillMax);
        break;
    case StoreItemType::Bundle: {
        const std::vector<ferrox::Ref<R::Items::StoreItemBundleRef>> rows =
            GetBundleContent(itemRef);
        // A bundle without an entry counts from 0, so its first use stores 1. The count is stored
        // before the contents are granted.
        std::int32_t used = 0;
        S().buyingCount->TryGetValue(itemRef, &used);
        S().buyingCount->set_Item(itemRef, Plexa::WrapAdd(used, 1));
        for (const auto& row : rows) {
            const bool analytics = analyticsIsOn;
            const ferrox::StringRef rowId = row->id;
            // Holds copies of the analytics switch and the row id, so it does not depend on the
            // loop variables. While analytics is off it returns null, which the analytics methods
            // treat as no record.
            const SourceFn source = [analytics, rowId]() -> ferrox::Ref<AnalyticSourceInfo> {
                if (!analytics)
                    return nullptr;
                ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
                info->source = rowId;
                info->sourceType = Text::Code(Enums::ItemSourceType::STORE);
                return info;
            };
            // Generic because it serves several offer maps; each key is converted to a plain
            // ItemRef for AcquireItem. A row may leave out a map, hence the null test.
            const auto grant = [this, &source](const auto& map) {
                if (!map)
                    return;
                for (const auto& pair : map->GetKeyValueList())
                    AcquireItem(ferrox::Ref<R::Items::ItemRef>(pair.Key.Get()), pair.Value, source);
            };
            grant(row->offerAgents);
            grant(row->offerGear);
            grant(row->offerEvo);
            grant(row->offerRefills);
            // HC can be passed like the other resources, since GainResource sends it on to the
            // hard currency grant.
            GainResource(Resource::HC, row->offerHC, source);
            GainResource(Resource::Money, row->offerSC, source);
            GainResource(Resource::CF, row->offerCF, source);
            GrantFreeMbox(row->freeMbox);
        }
        break;
    }
    default:
        break;
    }
    // Removal comes last, after the effect has been applied.
    if (remove)
        RemoveItemFromInventory(itemRef.Get(), getSinkInfo);
}

// Uses an item the player already owns: one piece, taken from the inventory afterwards.
void PlayRules::UseStoreItem(const ferrox::Ref<StoreItemRef>& itemRef) {
    UseStoreItem(itemRef, true, 1, EmptySink());
}

// ---- Mystery boxes ----

void PlayRules::OpenMysteryBox(ferrox::Ref<MysteryBoxRef> mbox, std::int32_t count) {
    // Collects the drops of all openings first, then grants them together and raises one event
    // with the full list. The list is empty, not null, when nothing dropped.
    ferrox::Ref<PackageList> result = PackageList::New();
    const auto draw = [&](std::int32_t keys) {
        if (ferrox::Ref<PackageList> drop = GetMysteryBoxDrop(mbox.Get(), keys))
            for (const auto& entry : *drop)
                result->Add(entry);
    };
    // A count equal to one of the two pack sizes is a single draw with that many keys. Any other
    // count is that many separate openings of keysCount keys. The difference shows in the outcome:
    // an empty pick voids its whole draw, so it costs a pack everything but a separate opening
    // just its own keys.
    if (count == mbox->keysCount3 || count == mbox->keysCount10)
        draw(count);
    else
        for (std::int32_t i = 0; i < count; ++i)
            draw(mbox->keysCount);
    const ferrox::StringRef boxId = mbox->id;
    GrantPackageItems(result, [boxId]() {
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->source = boxId;
        info->sourceType = Text::Code(Enums::ItemSourceType::MB);
        return info;
    });
    Raise(m_OnMysteryBoxOpened, result);
}

ferrox::Ref<PackageList> PlayRules::GetMysteryBoxDrop(MysteryBoxRef* mbox, std::int32_t keyCount) {
    // Draws from a pool in which each entry holds a number of places in proportion to its weight.
    // Null means no drop, either because the box cannot give one or because an empty pick voided
    // it.
    std::vector<ferrox::Ref<PackageItemRef>> content;
    if (mbox->itemsPackage)
        for (const auto& entry : *mbox->itemsPackage)
            content.push_back(entry);
    ferrox::Ref<PackageItemRef> empty = ferrox::New<PackageItemRef>();
    empty->id = ferrox::NewString("");
    empty->weight = mbox->baseWeight;
    if (mbox->baseWeight > 0.0001f)
        content.push_back(empty);
    float total = 0.0f;
    for (const auto& entry : content)
        total += entry->weight;
    // A base weight of practically 1 means the box gives nothing; this exit comes before the seed
    // is used up.
    if (mbox->baseWeight > 0.9999f)
        return nullptr;
    // Avoids a division by 0 when no entry has weight; the pool then stays empty and is handled
    // below.
    if (total == 0.0f)
        total = 1.0f;
    std::vector<ferrox::Ref<PackageItemRef>> pool;
    for (const auto& entry : content) {
        // Weights 3 and 1 without a base weight give 750 and 250 places. Rounding up leaves even a
        // tiny positive weight one place, so the pool can exceed 1000: three equal weights get 334
        // each, 1002 in all.
        const std::int32_t places =
            Math::Clamp(Math::CeilToInt(entry->weight / total * 1000.0f), 0, 1000);
        for (std::int32_t i = 0; i < places; ++i)
            pool.push_back(entry);
    }
    PlayState& s = S();
    // The seed lives in the play state, so the same state and box give the same drop. It moves on
    // by one per draw, even if the pool turns out empty; changing how often this runs shifts all
    // later draws.
    const std::int32_t seed = s.seed;
    s.seed = Plexa::WrapAdd(seed, 1);
    ferrox::Ref<Plexa::Randomizer> random = Plexa::Randomizer::New(seed);
    ferrox::Ref<PackageList> drop = PackageList::New();
    if (keyCount >= 1 && pool.empty())
        return nullptr; // nothing of positive weight: no drop
    bool voided = false;
    for (std::int32_t k = 0; k < keyCount; ++k) {
        // Entries stay in the pool after a pick, so one draw can return the same entry more than
        // once. The bounds are the first and last index, which is why the pool must not be empty.
        const auto& picked = pool[static_cast<std::size_t>(
            random->GetInt(0, static_cast<std::int32_t>(pool.size()) - 1))];
        // One empty pick is enough to void the draw, but the loop runs on through the remaining
        // keys.
        voided = voided || picked.Get() == empty.Get();
        drop->Add(picked);
    }
    return voided ? nullptr : drop;
}

std::int32_t PlayRules::GetPriceForMysteryBox(MysteryBoxRef* mbRef, std::int32_t count) {
    // The sale flag switches all three prices together, so a box on sale needs each sale price
    // filled in.
    const bool sale = mbRef->isOnSale;
    const std::int32_t single = sale ? mbRef->saleprice_HC : mbRef->price_HC;
    const std::int32_t three = sale ? mbRef->saleprice_HC3 : mbRef->price_HC3;
    const std::int32_t ten = sale ? mbRef->saleprice_HC10 : mbRef->price_HC10;
    // The single size is tested first and wins if a pack size is set to the same number of keys.
    if (count == mbRef->keysCount)
        return single;
    if (count == mbRef->keysCount3)
        return three;
    if (count == mbRef->keysCount10)
        return ten;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) *
                                     static_cast<std::uint32_t>(ten));
}

// ---- Prizes and items ----

ferrox::Ref<PackageList> PlayRules::GetPrizeContent(PrizeRef* prize) {
    // Builds a new list, so a caller can add or remove entries without changing the prize's
    // reference data. The entries themselves are shared. A prize without a package gives an empty
    // list.
    ferrox::Ref<PackageList> content = PackageList::New();
    if (prize->itemsPackage)
        for (const auto& entry : *prize->itemsPackage)
            content->Add(entry);
    return content;
}

// Grants the full package once per unit; an amount of 0 or less grants nothing.
void PlayRules::GrantPrize(PrizeRef* prize, std::int32_t amount, const SourceFn& getSourceInfo) {
    for (std::int32_t i = 0; i < amount; ++i)
        GrantPackageItems(GetPrizeContent(prize), getSourceInfo);
}

void PlayRules::GrantPackageItems(const ferrox::Ref<PackageList>& packageItems,
                                  const SourceFn& getSourceInfo) {
    // Null is accepted and means nothing to grant.
    if (!packageItems)
        return;
    for (const auto& entry : *packageItems)
        AcquireItem(entry->item, entry->quantity, getSourceInfo);
}

// Central place for giving the player any kind of item; the class of the item decides what
// happens. Rewards, agents and prizes take effect at once, and everything else, store items
// included, goes unused into the inventory.
void PlayRules::AcquireItem(const ferrox::Ref<R::Items::ItemRef>& item, std::int32_t amount,
                            const SourceFn& getSourceInfo) {
    if (!item)
        return;
    if (auto* reward = dynamic_cast<R::Prizes::RewardRef*>(item.Get())) {
        // The effective reward is worked out once and the amount handed on, so all units share the
        // same income result.
        ferrox::Ref<R::Prizes::RewardInfo> info =
            GetEffectiveReward(reward, Effects::EffectDomain::None, nullptr, true);
        GrantReward(info.Get(), nullptr, amount, false, getSourceInfo);
    } else if (auto* agent = dynamic_cast<R::Agents::AgentRef*>(item.Get())) {
        // Agents are created one at a time, with one purchase event for each.
        for (std::int32_t i = 0; i < amount; ++i) {
            ferrox::Ref<AgentState> created =
                CreateAgent(ferrox::Ref<R::Agents::AgentRef>(agent), getSourceInfo, 1);
            Raise(m_OnAgentPurchased, created, 0);
        }
    } else if (auto* prize = dynamic_cast<PrizeRef*>(item.Get())) {
        // Prizes lead back here through GrantPackageItems, so a prize may contain other prizes. A
        // package must not lead back to its own prize, or the recursion would not end.
        GrantPrize(prize, amount, getSourceInfo);
    } else {
        AddItemToInventory(item, amount, getSourceInfo);
    }
}

ferrox::Ref<R::Prizes::RewardInfo> PlayRules::GetEffectiveReward(R::Prizes::RewardRef* reward,
                                                                 Effects::EffectDomain context,
                                                                 const TagList& tags,
                                                                 bool canProc) {
    ferrox::Ref<R::Prizes::RewardInfo> info = reward->Info();
    // Only the MON part goes through the income effects; the other parts of the reward stay as
    // they are.
    info->rewardMON = GetEffectiveIncome(info->rewardMON, context, tags, canProc);
    return info;
}

void PlayRules::AddItemToInventory(const ferrox::Ref<StoreItemRef>& itemRef,
                                   const SourceFn& getSourceInfo) {
    // The conversion to a plain ItemRef selects the general overload, which does the work; without
    // it the call would resolve to this method's own item type.
    AddItemToInventory(ferrox::Ref<R::Items::ItemRef>(itemRef.Get()), 1, getSourceInfo);
}

// ---- Free boxes ----

void PlayRules::ConsumeFreeMbox(std::int32_t count) {
    // Stops at 0, so consuming 3 with 2 left stores 0. The purchase path checks the count
    // beforehand.
    S().freeMboxCount = Math::Max(Plexa::WrapSub(S().freeMboxCount, count), 0);
    ThrowEvent();
}

std::int32_t PlayRules::GetFreeMboxCount() {
    return S().freeMboxCount;
}

// ---- What the store shows ----

std::vector<ferrox::Ref<R::Items::StoreItemBundleRef>>
PlayRules::GetBundleContent(const ferrox::Ref<StoreItemRef>& item) {
    // A bundle is tied to its rows by tag, not by id, so several rows can belong to one item. No
    // match gives an empty list, and using such a bundle then grants nothing.
    std::vector<ferrox::Ref<R::Items::StoreItemBundleRef>> rows;
    for (const auto& row : AllOf<R::Items::StoreItemBundleRef>())
        if (Text::Same(row->tag, item->tag))
            rows.push_back(row);
    return rows;
}

// Returns the first upsell in reference order whose level range holds the player's level, both
// ends included. Where ranges overlap the earlier one wins, and a level outside all of them gives
// null.
ferrox::Ref<R::Agents::AgentUpsellRef> PlayRules::GetAgentUpsell() {
    const std::int32_t level = GetPlayerLevel();
    for (const auto& upsell : AllOf<R::Agents::AgentUpsellRef>())
        if (upsell->minLevel <= level && upsell->maxLevel >= level)
            return upsell;
    return nullptr;
}

// Same first-match rule as GetAgentUpsell, applied to gear.
ferrox::Ref<R::Gear::GearUpsellRef> PlayRules::GetGearUpsell() {
    const std::int32_t level = GetPlayerLevel();
    for (const auto& upsell : AllOf<R::Gear::GearUpsellRef>())
        if (upsell->minLevel <= level && upsell->maxLevel >= level)
            return upsell;
    return nullptr;
}

ferrox::Ref<R::Agents::AgentRef> PlayRules::GetAgentForStore() {
    ferrox::Ref<R::Agents::AgentUpsellRef> upsell = GetAgentUpsell();
    // Passes on null when no upsell fits the player's level, so callers must test the result.
    return upsell ? upsell->agentRef : nullptr;
}

// Lists the items marked for the store first, then the store items the player owns that are not
// marked, so those can still be shown and used.
std::vector<ferrox::Ref<StoreItemRef>> PlayRules::GetStoreItems() {
    std::vector<ferrox::Ref<StoreItemRef>> items;
    for (const auto& item : AllOf<StoreItemRef>())
        if (item->inStore)
            items.push_back(item);
    for (const auto& pair : S().inventory->GetKeyValueList()) {
        auto* item = dynamic_cast<StoreItemRef*>(pair.Key.Get());
        // Skips inventory entries that are not store items and stacks with a count below 1.
        if (!item || pair.Value < 1)
            continue;
        bool listed = false;
        // Compared by object identity, so an owned item that is also on sale appears once.
        for (const auto& known : items)
            listed = listed || known.Get() == item;
        if (!listed)
            items.push_back(ferrox::Ref<StoreItemRef>(item));
    }
    return items;
}

std::int32_t PlayRules::GetStoreItemPrice(R::Items::ItemRef*) {
    return 0;
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
