// Link and helpers of the item family: items, store items, prizes, rewards, bundles, upsells.
#include "ClientKit/Reference/EntityLinks.h"
#include "Foundation/Plexa/Limits/PlexaString.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Economy/UpsellRef.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::Game::Model::Reference {

using namespace ::Vorn::ClientKit::Reference;
using Plexa::Collections::Generic::LinqDictionary;
using Plexa::Collections::Generic::LinqList;

namespace {
// Turns the text ids and counts held by item-family entities into object references and typed
// maps. Link does this per entity: it runs a base class Link first, then resolves the ids through
// the IReference it is given and stores the results beside the id fields. Rewards have two further
// steps that rely on linked data: Info gathers one into a RewardInfo, and SumSummable adds another
// reward into this one, keeping ids and resolved objects in step. MoneyAndHC puts in both
// resources even when an amount is zero.
EnumIntMap<Enums::Resource> MoneyAndHC(std::int32_t money, std::int32_t hc) {
    auto map = LinqDictionary<Enums::Resource, std::int32_t>::New();
    map->Add(Enums::Resource::Money, money);
    map->Add(Enums::Resource::HC, hc);
    return map;
}

// A null list stays null instead of becoming an empty one, so readers of the result must still
// test it.
template <class T> ferrox::Ref<LinqList<ferrox::Ref<T>>> CopyList(const EntityList<T>& list) {
    return list ? LinqList<ferrox::Ref<T>>::From(list) : ferrox::Ref<LinqList<ferrox::Ref<T>>>();
}
} // namespace

namespace Items {
VORN_DESCRIBE_ENTITY(ItemRef, VORN_ITEMREF_FIELDS, FERROX_METHOD(builder, get_fancyText);)
void ItemRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    ingredients = ResolveCountMap<ItemRef>(reference, ingredientIds, "ingredientIds");
    // The loop below dereferences the map, so null is reported by field name first. An empty map
    // is valid and gives an empty bulkIngredients.
    if (!bulkIngredientTags)
        ThrowMissingField("bulkIngredientTags");
    // Keys stay plain tags and are not looked up as entities: a tag "metal" with the text "3"
    // becomes metal -> 3.
    bulkIngredients = LinqDictionary<RString, std::int32_t>::New();
    for (auto pair : *bulkIngredientTags)
        bulkIngredients->Add(pair.Key, ParseCount(pair.Value.Get(), "bulkIngredientTags"));
}

VORN_DESCRIBE_ENTITY(StoreItemRef, VORN_STOREITEMREF_FIELDS, )
void StoreItemRef::Link(IReference* reference) {
    ItemRef::Link(reference);
    // Money goes first in these calls, although the fields are declared HC first. Both are int32,
    // so a swap would compile unnoticed. With price_MON 500 and price_HC 0 the map is Money 500,
    // HC 0.
    price_resources = MoneyAndHC(price_MON, price_HC);
    offerprice_resources = MoneyAndHC(offerprice_MON, offerprice_HC);
    saleprice_resources = MoneyAndHC(saleprice_MON, saleprice_HC);
    sellprice_resources = MoneyAndHC(sellprice_MON, sellprice_HC);
}

// The store item is optional: with an empty storeItem no lookup is made and storeItemRef keeps its
// value.
VORN_DESCRIBE_ENTITY(IAPRef, VORN_IAPREF_FIELDS, )
void IAPRef::Link(IReference* reference) {
    ItemRef::Link(reference);
    if (!IsNullOrEmpty(storeItem))
        storeItemRef = reference->Get<StoreItemRef>(storeItem);
}

VORN_DESCRIBE_ENTITY(RecombinatorRef, VORN_RECOMBINATORREF_FIELDS, )
void RecombinatorRef::Link(IReference* reference) {
    ItemRef::Link(reference);
}

// A package row is an EntityRef that points to an item, so the item link steps do not run for it.
VORN_DESCRIBE_ENTITY(PackageItemRef, VORN_PACKAGEITEMREF_FIELDS, )
void PackageItemRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    item = reference->Get<ItemRef>(itemId);
}

namespace {
// Entries "id:count": the entity of each known id with its count; unknown ids are skipped.
template <class Key, class T>
EntityIntMap<Key> BundleEntries(IReference* reference, const StringList& entries,
                                const char* field) {
    if (!entries)
        ThrowMissingField(field);
    auto map = LinqDictionary<ferrox::Ref<Key>, std::int32_t>::New();
    static const RString colon = ferrox::NewString(":");
    for (const RString& entry : *entries) {
        // "g7:2" splits into "g7" and "2". Parts after the second are ignored, while an entry
        // without a colon is an error, not a skipped row.
        auto parts = Plexa::Limits::PlexaString::Split(entry.Get(), colon.Get());
        if (parts->Count() < 2)
            ThrowLinkError("Entry '" + ferrox::ToUtf8(entry.Get()) + "' of " + field +
                           " has no ':' between id and count.");
        // Parsed before the lookup, so the count of an unknown id goes through ParseCount too.
        const std::int32_t count = ParseCount(parts->get_Item(1).Get(), field);
        if (ferrox::Ref<T> entity = reference->Get<T>(parts->get_Item(0)))
            map->Add(ferrox::Ref<Key>(entity), count);
    }
    return map;
}
} // namespace

VORN_DESCRIBE_ENTITY(StoreItemBundleRef, VORN_STOREITEMBUNDLEREF_FIELDS, )
void StoreItemBundleRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    item = reference->Get<ItemRef>(itemId);
    // The first type is the key the map exposes, the second the type the id is looked up as.
    // Agents and gear are thus found by their own type but stored as items, which needs both to
    // convert to ItemRef.
    offerAgents = BundleEntries<ItemRef, Agents::AgentRef>(reference, agentIds, "agentIds");
    offerGear = BundleEntries<ItemRef, Gear::GearRef>(reference, gearIds, "gearIds");
    offerEvo =
        BundleEntries<RecombinatorRef, RecombinatorRef>(reference, offerEvoIds, "offerEvoIds");
    offerRefills =
        BundleEntries<StoreItemRef, StoreItemRef>(reference, offerRefillIds, "offerRefillIds");
}
} // namespace Items

namespace Prizes {
VORN_DESCRIBE_ENTITY(PrizeRef, VORN_PRIZEREF_FIELDS, )
void PrizeRef::Link(IReference* reference) {
    StoreItemRef::Link(reference);
    // A new list per call keeps a repeated Link from adding the same rows twice. The loop scans
    // the package rows for this one prize, so link cost grows with prizes times rows.
    itemsPackage = LinqList<ferrox::Ref<PackageItemRef>>::New();
    // AllOf is in ordinal id order already, the order the package is kept in.
    for (PackageItemRef* item : AllOf<PackageItemRef>(reference))
        if (Plexa::Limits::PlexaString::Equals(item->packageTag.Get(), packageTag.Get()))
            itemsPackage->Add(ferrox::Ref<PackageItemRef>(item));
}

VORN_DESCRIBE_ENTITY(MysteryBoxRef, VORN_MYSTERYBOXREF_FIELDS, )

VORN_DESCRIBE_ENTITY(RewardRef, VORN_REWARDREF_FIELDS, FERROX_METHOD(builder, Info);)
void RewardRef::Link(IReference* reference) {
    // Goes straight to the item step, so this call builds no price maps.
    ItemRef::Link(reference);
    mysteryBoxes = FilterAll<MysteryBoxRef>(reference, mysteryBoxIds, "mysteryBoxIds");
    storeItems = FilterAll<StoreItemRef>(reference, storeItemIds, "storeItemIds");
    rewardGears = FilterAll<Gear::GearRef>(reference, rewardGearIds, "rewardGearIds");
    rewardAgents = FilterAll<Agents::AgentRef>(reference, rewardAgentIds, "rewardAgentIds");
    rewardItems = FilterAll<ItemRef>(reference, rewardItemIds, "rewardItemIds");
    rewardLoyalty =
        ResolveCountMap<Factions::FactionRef>(reference, rewardLoyaltyIds, "rewardLoyaltyIds");
}

ferrox::Ref<RewardInfo> RewardRef::Info() {
    ferrox::Ref<RewardInfo> info = ferrox::New<RewardInfo>();
// Expands to one assignment per row of VORN_REWARD_AMOUNTS, so a new amount there is copied here
// without an edit, provided RewardInfo has a field of the same name.
#define VORN_COPY_AMOUNT(type_, name_, default_) info->name_ = name_;
    VORN_REWARD_AMOUNTS(VORN_COPY_AMOUNT, 0)
#undef VORN_COPY_AMOUNT
    info->mysteryBoxes = CopyList(mysteryBoxes);
    info->storeItems = CopyList(storeItems);
    info->rewardGears = CopyList(rewardGears);
    info->rewardAgents = CopyList(rewardAgents);
    info->rewardItems = CopyList(rewardItems);
    // Unlike the lists above, this map is never null in the result, and changing it leaves the
    // reward's own map alone.
    info->rewardLoyalty = LinqDictionary<ferrox::Ref<Factions::FactionRef>, std::int32_t>::New();
    if (rewardLoyalty)
        for (auto pair : *rewardLoyalty)
            info->rewardLoyalty->Add(pair.Key, pair.Value);
    return info;
}

namespace {
// Appends id and entity together so both lists keep the same order. Duplicates are kept: adding
// [a] to [a] gives [a, a]. Once the source list exists, both target lists must exist too.
template <class T>
void AppendItems(const EntityList<T>& from, const StringList& toIds, const EntityList<T>& to) {
    if (!from)
        return;
    for (const ferrox::Ref<T>& item : *from) {
        toIds->Add(item->id);
        to->Add(item);
    }
}
} // namespace

// Changes this reward and leaves the source as it is. Both should be linked first, since the sums
// work on the resolved lists and maps.
void RewardRef::SumSummable(const ferrox::Ref<RewardRef>& source) {
#define VORN_ADD_AMOUNT(type_, name_, default_) name_ += source->name_;
    VORN_REWARD_AMOUNTS(VORN_ADD_AMOUNT, 0)
#undef VORN_ADD_AMOUNT
    AppendItems(source->mysteryBoxes, mysteryBoxIds, mysteryBoxes);
    AppendItems(source->storeItems, storeItemIds, storeItems);
    AppendItems(source->rewardGears, rewardGearIds, rewardGears);
    AppendItems(source->rewardAgents, rewardAgentIds, rewardAgents);
    AppendItems(source->rewardItems, rewardItemIds, rewardItems);
    if (!source->rewardLoyalty)
        return;
    for (auto pair : *source->rewardLoyalty) {
        const RString& factionId = pair.Key->id;
        std::int32_t total = 0;
        if (rewardLoyalty->TryGetValue(pair.Key, &total)) {
            total += pair.Value;
            rewardLoyalty->set_Item(pair.Key, total);
            // The text map must follow the number map, because Link builds rewardLoyalty from it.
            // A faction with 10 here and 5 in the source ends as 15 in one and "15" in the other.
            rewardLoyaltyIds->set_Item(factionId, ferrox::NewString(std::to_string(total)));
        } else {
            rewardLoyalty->Add(pair.Key, pair.Value);
            // A faction new to this reward takes over the source's count text, so the source must
            // hold its id in rewardLoyaltyIds as well.
            rewardLoyaltyIds->Add(factionId, source->rewardLoyaltyIds->get_Item(factionId));
        }
    }
}

FERROX_DESCRIBE(RewardInfo) {
    VORN_REWARDINFO_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Prizes

namespace Economy {
VORN_DESCRIBE_ENTITY(UpsellRef, VORN_UPSELLREF_FIELDS, )
}

} // namespace Vorn::Tarnwick::Game::Model::Reference
