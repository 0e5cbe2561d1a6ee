// Vorn.Tarnwick.Game.Model.Reference.Items: everything a player can own or receive, and the
// store's entities.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Items {

using ::Vorn::ClientKit::Reference::EntityIntMap;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::EnumIntMap;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringIntMap;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;
using ::Vorn::Tarnwick::Game::Model::Enums::Rarity;
using ::Vorn::Tarnwick::Game::Model::Enums::Resource;
using ::Vorn::Tarnwick::Game::Model::Enums::StoreItemType;

// Declares the item entities through field-list macros with one F(type, name, default) row per
// field. A class hands its list to VORN_ENTITY_BODY, and the link source hands the same list to
// VORN_DESCRIBE_ENTITY, so a row added here reaches both. Many rows come in pairs: an id or text
// field that carries the loaded value, and an object or map field that Link fills from it. Store
// items, purchases and recombinators extend ItemRef, while package rows and bundles are plain
// entities that name an item by id.
#define VORN_ITEMREF_FIELDS(F)                                                                     \
    F(bool, isIngredient, false)                                                                   \
    F(RString, bulkTag, "")                                                                        \
    F(bool, isCraftable, false)                                                                    \
    F(StringMap, ingredientIds, kEmpty)                                                            \
    F(EntityIntMap<ItemRef>, ingredients, kAbsent)                                                 \
    F(StringMap, bulkIngredientTags, kEmpty)                                                       \
    F(StringIntMap, bulkIngredients, kAbsent)                                                      \
    F(std::int32_t, craftDuration, 0)                                                              \
    F(std::int32_t, craftLevelReq, 1)                                                              \
    F(RString, eventTag, "")                                                                       \
    F(RString, fancyTextId, kAbsent)                                                               \
    F(bool, isInShop, true)

// The base of what can be crafted, sold or given. Link fills ingredients, keyed by entity, from
// ingredientIds, and bulkIngredients, keyed by tag text, from bulkIngredientTags. The tag map has
// to default to kEmpty, because Link rejects a null one; the two result maps start as kAbsent and
// are meant to be read after Link. get_fancyText resolves fancyTextId at each call, so the entity
// stores the id and not the text.
class ItemRef : public EntityRef {
    VORN_ENTITY_BODY(ItemRef, EntityRef, VORN_ITEMREF_FIELDS)
    RString get_fancyText() { return ResolveString(fancyTextId); }
};

// The price fields come in four groups: price, offerprice, saleprice and sellprice. Each group has
// an HC and a MON amount that Link combines into the matching _resources map. The HC3 and HC10
// amounts exist for price and saleprice alone and are not part of those maps, so read them from
// their fields. An amount left unset is 0 and still appears in the map as 0.
#define VORN_STOREITEMREF_FIELDS(F)                                                                \
    F(StoreItemType, type, kAbsent)                                                                \
    F(RString, tag, kAbsent)                                                                       \
    F(bool, inStore, true)                                                                         \
    F(std::int32_t, price_HC, 0)                                                                   \
    F(std::int32_t, price_MON, 0)                                                                  \
    F(std::int32_t, price_HC3, 0)                                                                  \
    F(std::int32_t, price_HC10, 0)                                                                 \
    F(std::int32_t, offerprice_HC, 0)                                                              \
    F(std::int32_t, offerprice_MON, 0)                                                             \
    F(bool, isOnSale, false)                                                                       \
    F(RString, saleTextId, kAbsent)                                                                \
    F(RString, saleBadge, kAbsent)                                                                 \
    F(std::int32_t, saleprice_HC, 0)                                                               \
    F(std::int32_t, saleprice_MON, 0)                                                              \
    F(std::int32_t, saleprice_HC3, 0)                                                              \
    F(std::int32_t, saleprice_HC10, 0)                                                             \
    F(std::int32_t, sellprice_HC, 0)                                                               \
    F(std::int32_t, sellprice_MON, 0)                                                              \
    F(EnumIntMap<Resource>, price_resources, kAbsent)                                              \
    F(EnumIntMap<Resource>, offerprice_resources, kAbsent)                                         \
    F(EnumIntMap<Resource>, saleprice_resources, kAbsent)                                          \
    F(EnumIntMap<Resource>, sellprice_resources, kAbsent)

// Link fills the saleprice and offerprice maps whatever isOnSale says, so a filled map does not
// mean that a sale is running. inStore is a separate flag from the inherited isInShop; both
// default to true, and changing one leaves the other as it was. Changing a price field after Link
// does not update its map.
class StoreItemRef : public ItemRef {
    VORN_ENTITY_BODY(StoreItemRef, ItemRef, VORN_STOREITEMREF_FIELDS)
};

// Amounts and prices have different types here: gains are whole numbers, while price and
// defaultPrice are floats and priceStr is text. The visibility flags default to false and the
// order fields to 0, with separate fields for the general, payer and whale cases. storeItem is
// optional, and storeItemRef stays absent when it is empty.
#define VORN_IAPREF_FIELDS(F)                                                                      \
    F(RString, productId, kAbsent)                                                                 \
    F(std::int32_t, gainSC, 0)                                                                     \
    F(std::int32_t, gainHC, 0)                                                                     \
    F(std::int32_t, saleGainHC, 0)                                                                 \
    F(float, defaultPrice, 0)                                                                      \
    F(std::int32_t, saleRatio, 0)                                                                  \
    F(bool, onSale, false)                                                                         \
    F(bool, isVisible, false)                                                                      \
    F(bool, isVisibleForPayers, false)                                                             \
    F(bool, isVisibleForWhales, false)                                                             \
    F(std::int32_t, order, 0)                                                                      \
    F(std::int32_t, orderForPayers, 0)                                                             \
    F(std::int32_t, orderForWhales, 0)                                                             \
    F(std::int32_t, moreFree, 0)                                                                   \
    F(RString, currencySign, "")                                                                   \
    F(RString, currencyCode, "")                                                                   \
    F(RString, priceStr, "")                                                                       \
    F(float, price, 0)                                                                             \
    F(bool, validated, false)                                                                      \
    F(RString, badge, "")                                                                          \
    F(RString, storeItem, kAbsent)                                                                 \
    F(ferrox::Ref<StoreItemRef>, storeItemRef, kAbsent)

// Extends ItemRef and not StoreItemRef, so it has no price maps of its own. Where a store item is
// linked, its prices are reached through storeItemRef, which needs a null test first. The flag
// onSale belongs to this class and is not the isOnSale of a store item.
class IAPRef : public ItemRef {
    VORN_ENTITY_BODY(IAPRef, ItemRef, VORN_IAPREF_FIELDS)
};

// Rarity is an enum value and needs no lookup, which is why the Link of this class does no more
// than call ItemRef's.
#define VORN_RECOMBINATORREF_FIELDS(F) F(Rarity, rarity, kAbsent)

class RecombinatorRef : public ItemRef {
    VORN_ENTITY_BODY(RecombinatorRef, ItemRef, VORN_RECOMBINATORREF_FIELDS)
};

// packageTag ties rows to prizes: PrizeRef::Link collects the rows whose tag equals its own. Three
// rows tagged "gold" therefore all land in the itemsPackage of a prize tagged "gold", and a second
// prize with that tag gets the same three row objects. displayOrder plays no part in that
// collection, so sort by it separately where it matters. rarity is the row's own value, held apart
// from the item.
#define VORN_PACKAGEITEMREF_FIELDS(F)                                                              \
    F(RString, packageTag, kAbsent)                                                                \
    F(RString, itemId, kAbsent)                                                                    \
    F(ferrox::Ref<ItemRef>, item, kAbsent)                                                         \
    F(std::int32_t, quantity, 0)                                                                   \
    F(float, weight, 0)                                                                            \
    F(Rarity, rarity, kAbsent)                                                                     \
    F(std::int32_t, displayOrder, 0)

class PackageItemRef : public EntityRef {
    VORN_ENTITY_BODY(PackageItemRef, EntityRef, VORN_PACKAGEITEMREF_FIELDS)
};

// The four id lists hold "id:count" entries and default to kEmpty, since Link reports a null list
// as a missing field. An empty list gives an empty map. The sgmt_ limits default to 0 at both
// ends, so an unset limit cannot be told from one set to 0.
#define VORN_STOREITEMBUNDLEREF_FIELDS(F)                                                          \
    F(RString, tag, kAbsent)                                                                       \
    F(RString, itemId, kAbsent)                                                                    \
    F(std::int32_t, quantity, 0)                                                                   \
    F(ferrox::Ref<ItemRef>, item, kAbsent)                                                         \
    F(std::int32_t, priceHC, 0)                                                                    \
    F(std::int32_t, offerDuration, 0)                                                              \
    F(bool, isActive, false)                                                                       \
    F(StringList, agentIds, kEmpty)                                                                \
    F(StringList, gearIds, kEmpty)                                                                 \
    F(StringList, offerEvoIds, kEmpty)                                                             \
    F(StringList, offerRefillIds, kEmpty)                                                          \
    F(EntityIntMap<ItemRef>, offerAgents, kAbsent)                                                 \
    F(EntityIntMap<ItemRef>, offerGear, kAbsent)                                                   \
    F(EntityIntMap<RecombinatorRef>, offerEvo, kAbsent)                                            \
    F(EntityIntMap<StoreItemRef>, offerRefills, kAbsent)                                           \
    F(std::int32_t, offerHC, 0)                                                                    \
    F(std::int32_t, offerSC, 0)                                                                    \
    F(std::int32_t, offerCF, 0)                                                                    \
    F(std::int32_t, freeMbox, 0)                                                                   \
    F(bool, sgmt_isNonSpender, false)                                                              \
    F(bool, sgmt_isSpender, false)                                                                 \
    F(std::int32_t, sgmt_SpendMin, 0)                                                              \
    F(std::int32_t, sgmt_SpendMax, 0)                                                              \
    F(std::int32_t, sgmt_LvlMin, 0)                                                                \
    F(std::int32_t, sgmt_LvlMax, 0)

// Link skips unknown ids, so a map can hold fewer entries than its list: gearIds of "g1:2" and
// "gX:1", with gX unknown, gives offerGear with g1 -> 2 alone. offerAgents and offerGear both use
// ItemRef keys, so callers can treat them alike. Do not match a map to its list by position or
// size.
class StoreItemBundleRef : public EntityRef {
    VORN_ENTITY_BODY(StoreItemBundleRef, EntityRef, VORN_STOREITEMBUNDLEREF_FIELDS)
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Items
