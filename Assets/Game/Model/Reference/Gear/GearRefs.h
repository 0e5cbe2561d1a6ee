// Vorn.Tarnwick.Game.Model.Reference.Gear: equipment pieces and gear upsell offers.
#pragma once

#include "Game/Model/Reference/Items/ItemRefs.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Gear {

using ::Vorn::ClientKit::Reference::EntityIntMap;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::EnumIntMap;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringIntMap;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;
using ::Vorn::Tarnwick::Game::Model::Enums::CoreStat;
using ::Vorn::Tarnwick::Game::Model::Enums::GearClass;
using ::Vorn::Tarnwick::Game::Model::Enums::GearType;
using ::Vorn::Tarnwick::Game::Model::Enums::Rarity;
using ::Vorn::Tarnwick::Game::Model::Enums::Resource;
using ::Vorn::Tarnwick::Game::Model::Enums::StoreItemType;

using Items::ItemRef;

// Several facts have two independent fields: priceHC and priceSC beside the cost map,
// statBoostAttack and statBoostDefence beside the statBoost map, and missionIdlock beside
// reqPveMission. The numbers start at 1 while the maps and the reference start as kAbsent, so code
// that reads a map or the reference has to allow for it not being filled, even when the flat
// fields hold usable values.
#define VORN_GEARREF_FIELDS(F)                                                                     \
    F(GearClass, gearClass, GearClass::Gadgets)                                                    \
    F(GearType, gearType, GearType::Regular)                                                       \
    F(Rarity, rarity, Rarity::Common)                                                              \
    F(std::int32_t, playerLevelLock, 1)                                                            \
    F(std::int32_t, mmrLock, 0)                                                                    \
    F(RString, missionIdlock, kAbsent)                                                             \
    F(std::int32_t, statBoostAttack, 1)                                                            \
    F(std::int32_t, statBoostDefence, 1)                                                           \
    F(std::int32_t, priceHC, 1)                                                                    \
    F(std::int32_t, priceSC, 1)                                                                    \
    F(EnumIntMap<Resource>, cost, kAbsent)                                                         \
    F(std::int32_t, purchaseDurationSec, 10)                                                       \
    F(ferrox::Ref<Pve::PveMissionRef>, reqPveMission, kAbsent)                                     \
    F(EnumIntMap<CoreStat>, statBoost, kAbsent)

// ItemRef is a base class here, so its full definition must come first; that is why ItemRefs.h is
// included and a forward declaration would not do. The list holds just what gear adds to the
// fields inherited from ItemRef.
class GearRef : public ItemRef {
    VORN_ENTITY_BODY(GearRef, ItemRef, VORN_GEARREF_FIELDS)
};

// gearId names the piece of gear and gearRef points to it; both start as kAbsent. minLevel,
// maxLevel and maxCount all start at 0, so a record that sets only minLevel, to 5, has a maxLevel
// of 0, below its minimum.
#define VORN_GEARUPSELLREF_FIELDS(F)                                                               \
    F(RString, gearId, kAbsent)                                                                    \
    F(ferrox::Ref<GearRef>, gearRef, kAbsent)                                                      \
    F(std::int32_t, minLevel, 0)                                                                   \
    F(std::int32_t, maxLevel, 0)                                                                   \
    F(std::int32_t, maxCount, 0)

// An offer is an ItemRef in its own right and not a GearRef. The gear's own fields, such as rarity
// or cost, are reached through gearRef, and GearRef has to be declared before this class.
class GearUpsellRef : public ItemRef {
    VORN_ENTITY_BODY(GearUpsellRef, ItemRef, VORN_GEARUPSELLREF_FIELDS)
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Gear
