// Vorn.Tarnwick.Game.Model.Reference.Prizes: prizes with their packages, mystery boxes, rewards
// and the summary of what a reward gives.
#pragma once

#include "Game/Model/Reference/Items/ItemRefs.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Prizes {

using ::Vorn::ClientKit::Reference::EntityIntMap;
using ::Vorn::ClientKit::Reference::EntityList;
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

using Items::ItemRef;
using Items::PackageItemRef;
using Items::StoreItemRef;

// The list is a macro that takes another macro F and applies it to each field as type, name and
// starting value, so the declarations in the class and the field records made elsewhere come from
// one text. A type passed to F must have no comma between its angle brackets, because the
// preprocessor would split it into two arguments; one-parameter aliases such as EntityList avoid
// that. A line comment inside the continued lines would swallow the fields after it.
#define VORN_PRIZEREF_FIELDS(F)                                                                    \
    F(RString, packageTag, kAbsent)                                                                \
    F(EntityList<PackageItemRef>, itemsPackage, kAbsent)

// Carries a text tag beside a list of package items. Both are inherited by MysteryBoxRef, so a
// change to these two fields reaches mystery boxes and the rewards that list them.
class PrizeRef : public StoreItemRef {
    // Expands the list with VORN_ENTITY_DECLARE and also declares Ctor and a Link override, so a
    // class using this body needs both defined in a source file.
    VORN_ENTITY_BODY(PrizeRef, StoreItemRef, VORN_PRIZEREF_FIELDS)
};

// kAbsent stands as the starting value of an enum here, not just of strings and references. The
// three key counts are independent integers that start at 0, and hasPack10 is a separate flag:
// setting keysCount10 does not turn it on, and nothing in this list ties the two together.
#define VORN_MYSTERYBOXREF_FIELDS(F)                                                               \
    F(Rarity, rarity, kAbsent)                                                                     \
    F(std::int32_t, levelReq, 0)                                                                   \
    F(float, baseWeight, 0)                                                                        \
    F(std::int32_t, keysCount, 0)                                                                  \
    F(std::int32_t, keysCount3, 0)                                                                 \
    F(std::int32_t, keysCount10, 0)                                                                \
    F(bool, hasPack10, false)

// Written out by hand instead of through VORN_ENTITY_BODY because that macro would also declare a
// Link override. This class has none, so linking a mystery box runs the Link it inherits from
// PrizeRef. A new field that has to be resolved from an id would need an override declared here.
class MysteryBoxRef : public PrizeRef {
    FERROX_CLASS(MysteryBoxRef, PrizeRef)
public:
    // The same declaring macro that VORN_ENTITY_BODY uses, so these fields are declared just like
    // those of the other entities.
    VORN_MYSTERYBOXREF_FIELDS(VORN_ENTITY_DECLARE)
    MysteryBoxRef() = default;
    // Separate from the defaulted C++ constructor above: constructing the object in C++ does not
    // call it.
    void Ctor();
};

// The ten amounts of a reward in RewardRef's declaration order (RewardInfo orders them
// differently, so it lists its own).
#define VORN_REWARD_AMOUNTS(F, default_)                                                           \
    F(std::int32_t, rewardXP, default_)                                                            \
    F(std::int32_t, rewardHC, default_)                                                            \
    F(std::int32_t, rewardMON, default_)                                                           \
    F(std::int32_t, rewardINF, default_)                                                           \
    F(std::int32_t, rewardHP, default_)                                                            \
    F(std::int32_t, rewardPveEnergy, default_)                                                     \
    F(std::int32_t, rewardPvpEnergy, default_)                                                     \
    F(std::int32_t, rewardFreeMbox, default_)                                                      \
    F(std::int32_t, rewardAP, default_)                                                            \
    F(std::int32_t, rewardCF, default_)

// After the ten amounts, which all start at 0, the fields come in pairs: ids as text, then the
// entities they stand for. The id collections start as kEmpty and the resolved ones as kAbsent, so
// an unlinked reward can be told from a linked one with nothing in it. Loyalty differs from the
// other pairs: its ids form a text-to-text map, and the resolved side is a map from faction to
// integer, not a list.
#define VORN_REWARDREF_FIELDS(F)                                                                   \
    VORN_REWARD_AMOUNTS(F, 0)                                                                      \
    F(StringList, mysteryBoxIds, kEmpty)                                                           \
    F(EntityList<MysteryBoxRef>, mysteryBoxes, kAbsent)                                            \
    F(StringList, storeItemIds, kEmpty)                                                            \
    F(EntityList<StoreItemRef>, storeItems, kAbsent)                                               \
    F(StringList, rewardGearIds, kEmpty)                                                           \
    F(EntityList<Gear::GearRef>, rewardGears, kAbsent)                                             \
    F(StringList, rewardAgentIds, kEmpty)                                                          \
    F(EntityList<Agents::AgentRef>, rewardAgents, kAbsent)                                         \
    F(StringList, rewardItemIds, kEmpty)                                                           \
    F(EntityList<ItemRef>, rewardItems, kAbsent)                                                   \
    F(StringMap, rewardLoyaltyIds, kEmpty)                                                         \
    F(EntityIntMap<Factions::FactionRef>, rewardLoyalty, kAbsent)

// Info returns a reference to this class before its definition further down. It is not an entity,
// so the shared header of forward declarations does not name it.
class RewardInfo;

// A reward is itself an ItemRef, so it can also stand in the rewardItems list of another reward.
class RewardRef : public ItemRef {
    VORN_ENTITY_BODY(RewardRef, ItemRef, VORN_REWARDREF_FIELDS)
    // A new summary: the amounts copied, each list and the loyalty map copied into new ones.
    ferrox::Ref<RewardInfo> Info();
    // Adds the source's amounts, items and loyalty into this reward.
    void SumSummable(const ferrox::Ref<RewardRef>& source);
};

// The summary of what a reward gives (not an entity).
#define VORN_REWARDINFO_FIELDS(F)                                                                  \
    F(std::int32_t, rewardXP, ::ferrox::kFieldPublic)                                              \
    F(std::int32_t, rewardHC, ::ferrox::kFieldPublic)                                              \
    F(std::int32_t, rewardMON, ::ferrox::kFieldPublic)                                             \
    F(std::int32_t, rewardINF, ::ferrox::kFieldPublic)                                             \
    F(std::int32_t, rewardPvpEnergy, ::ferrox::kFieldPublic)                                       \
    F(std::int32_t, rewardHP, ::ferrox::kFieldPublic)                                              \
    F(std::int32_t, rewardPveEnergy, ::ferrox::kFieldPublic)                                       \
    F(std::int32_t, rewardFreeMbox, ::ferrox::kFieldPublic)                                        \
    F(std::int32_t, rewardAP, ::ferrox::kFieldPublic)                                              \
    F(std::int32_t, rewardCF, ::ferrox::kFieldPublic)                                              \
    F(EntityList<MysteryBoxRef>, mysteryBoxes, ::ferrox::kFieldPublic)                             \
    F(EntityList<StoreItemRef>, storeItems, ::ferrox::kFieldPublic)                                \
    F(EntityList<Gear::GearRef>, rewardGears, ::ferrox::kFieldPublic)                              \
    F(EntityList<Agents::AgentRef>, rewardAgents, ::ferrox::kFieldPublic)                          \
    F(EntityList<ItemRef>, rewardItems, ::ferrox::kFieldPublic)                                    \
    F(EntityIntMap<Factions::FactionRef>, rewardLoyalty, ::ferrox::kFieldPublic)

// Has no ids and no Link: it holds entities that are already resolved. Its fields are listed apart
// from RewardRef's, so a new kind of amount has to be added to both lists, or Info has nowhere to
// put it.
class RewardInfo final : public System::Object {
    FERROX_CLASS(RewardInfo, System::Object)
public:
    // The third slot holds an access flag here, not a starting value as in the entity lists. Copy
    // by name, never by position: the fifth amount is rewardPvpEnergy here but rewardHP in
    // RewardRef, and since both are 32-bit integers a mix-up would still compile.
    VORN_REWARDINFO_FIELDS(FERROX_DECLARE_FIELD)
    RewardInfo() = default;
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Prizes
