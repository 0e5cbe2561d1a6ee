/*
 * Turns the reward boxes of one boss into a list of view models, one for each distinct pair of
 * item and package rarity. items() hands the cached collection four delegates: GetRewards builds
 * the keys, SameKey compares them, MakeItem passes a key to the injected factory, and DestroyItem
 * ends an entry. An entry settles its rarity once in New, and its getters wrap the Read methods in
 * cached values. Entries must come from New, since the name and icon readers use _item without a
 * null check.
 */
#include "UI/Screens/Boss/BossRewardList.h"

#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace {
namespace RG = ::Vorn::Tarnwick::Game::Model::Reference::Gear;
namespace RItems = ::Vorn::Tarnwick::Game::Model::Reference::Items;
using ::Vorn::Tarnwick::Game::Model::Enums::CoreStat;
using ListRef = ferrox::Ref<BossRewardListViewModel>;
using RewardRef = ferrox::Ref<BossRewardItemViewModel>;
// Replaces a null text with a fallback string, so the name and icon readers return a string object
// even when the reference data has none.
ferrox::StringRef RewardText(const ferrox::StringRef& text) {
    return text ? text : ferrox::NewString("");
}
// Gives 0 for an item that is no gear, for gear without a boost table and for a stat the table
// lacks. Gear that lists only Offense, at 12, reads as offense 12 and defense 0.
std::int32_t Boost(RG::GearRef* gear, CoreStat stat) {
    std::int32_t value = 0;
    if (gear && gear->statBoost && gear->statBoost->TryGetValue(stat, &value))
        return value;
    return 0;
}
} // namespace

FERROX_DESCRIBE(BossRewardKey){
    VORN_BOSSREWARDKEY_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(IBossRewardItemViewModel) {}
FERROX_DESCRIBE(IBossRewardListViewModel) {}
FERROX_DESCRIBE(BossRewardListViewModel) {
    VORN_BOSSREWARDLISTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}
FERROX_DESCRIBE(BossRewardItemViewModel){VORN_BOSSREWARDITEMVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} VORN_DESCRIBE_SHELL_DELEGATE(BossRewardItemViewModelFactory)

    bool BossRewardKey::Same(const BossRewardKey* a, const BossRewardKey* b) {
    // Items match by reference, not by content, and a null key equals nothing, not even another
    // null key.
    return a && b && a->item.Get() == b->item.Get() && a->rarity == b->rarity;
}

// --- the list

ListRef BossRewardListViewModel::New(ferrox::Ref<Services::BossTypes::InfusionRef> infRef,
                                     ferrox::Ref<BossRewardItemViewModelFactory> factory,
                                     ferrox::Ref<System::Action<>> close) {
    ListRef vm = ferrox::New<BossRewardListViewModel>();
    vm->_infRef = std::move(infRef);
    vm->_factory = std::move(factory);
    vm->_close = std::move(close);
    return vm;
}

// Walks the boxes in key order and keeps a key the first time its pair turns up. Packages (A, 1),
// (B, 1), (A, 1), (A, 2) give the keys (A, 1), (B, 1), (A, 2): the third is found at k = 0, the
// fourth differs in rarity. A missing infusion or reward table gives a list without entries, not
// null.
ferrox::Ref<BossRewardListViewModel::KeyList> BossRewardListViewModel::GetRewards() {
    auto keys = KeyList::New();
    auto rewards = _infRef ? _infRef->rewards : nullptr;
    auto order = rewards ? rewards->get_Keys() : nullptr;
    for (std::int32_t i = 0; order && i < order->Count(); ++i) {
        auto box = rewards->get_Item(order->get_Item(i));
        for (std::int32_t j = 0; box && box->itemsPackage && j < box->itemsPackage->Count(); ++j) {
            auto package = box->itemsPackage->get_Item(j);
            // Packages without an item are dropped here, so no key carries a null item to the
            // entry's New, which throws on one.
            if (!package || !package->item)
                continue;
            auto key = ferrox::New<BossRewardKey>();
            key->item = package->item;
            key->rarity = package->rarity;
            bool seen = false;
            // A linear search over the keys kept so far, which ends at the first match.
            for (std::int32_t k = 0; k < keys->Count() && !seen; ++k)
                seen = BossRewardKey::Same((*keys)[k].Get(), key.Get());
            if (!seen)
                keys->Add(key);
        }
    }
    return keys;
}

ferrox::Ref<IBossRewardItemViewModel>
BossRewardListViewModel::MakeItem(ferrox::Ref<BossRewardKey> key) {
    return _factory && key ? _factory->Invoke(key->item, key->rarity) : nullptr;
}

void BossRewardListViewModel::DestroyItem(ferrox::Ref<IBossRewardItemViewModel> item) {
    if (item)
        item->Destroy();
}

ferrox::Ref<BossRewardItemCollection> BossRewardListViewModel::items() {
    using Collection = BossRewardItemCollection;
    // The query and the factory are bound to this reference, so the list stays alive as long as
    // they do.
    const ListRef self(this);
    return CacheCollection<ferrox::Ref<BossRewardKey>, ferrox::Ref<IBossRewardItemViewModel>>(
        Collection::Query::Create<&BossRewardListViewModel::GetRewards>(self),
        Collection::Comparer::Static(&BossRewardListViewModel::SameKey),
        Collection::Factory::Create<&BossRewardListViewModel::MakeItem>(self),
        Collection::Remover::Static(&BossRewardListViewModel::DestroyItem));
}

void BossRewardListViewModel::Close() {
    if (_close)
        _close->Invoke();
}

// --- an entry

RewardRef
BossRewardItemViewModel::New(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
                             BossItemRef item, BossRarity rarity) {
    if (!item)
        ferrox::corlib::ThrowArgumentNull("item");
    RewardRef vm = ferrox::New<BossRewardItemViewModel>();
    vm->_info = std::move(info);
    vm->_item = std::move(item);
    vm->_rarity = rarity;
    // item has been moved from by now, so the casts look at vm->_item. Gear of rarity 3 in a
    // package of rarity 1 shows 3; an item that is neither gear nor a recombinator keeps 1.
    if (auto* gear = dynamic_cast<RG::GearRef*>(vm->_item.Get()))
        vm->_rarity = gear->rarity;
    else if (auto* recombinator = dynamic_cast<RItems::RecombinatorRef*>(vm->_item.Get()))
        vm->_rarity = recombinator->rarity;
    return vm;
}

ferrox::StringRef BossRewardItemViewModel::ReadName() {
    return RewardText(_item->get_name());
}
ferrox::StringRef BossRewardItemViewModel::ReadIcon() {
    return RewardText(_item->icon);
}
std::int32_t BossRewardItemViewModel::ReadOffense() {
    return Boost(dynamic_cast<RG::GearRef*>(_item.Get()), CoreStat::Offense);
}
std::int32_t BossRewardItemViewModel::ReadDefense() {
    return Boost(dynamic_cast<RG::GearRef*>(_item.Get()), CoreStat::Defense);
}
bool BossRewardItemViewModel::ReadIsGear() {
    return dynamic_cast<RG::GearRef*>(_item.Get());
}
std::int32_t BossRewardItemViewModel::ReadCount() {
    // The stock is looked up by item alone; the entry's rarity plays no part.
    return _info ? _info->GetInventoryItemCount(_item.Get()) : 0;
}

// Each getter binds its Read method to this entry and hands it to Cache. None of these values is
// volatile, count included.
#define VORN_BOSSREWARD_CACHED(Type_, Getter_, Reader_)                                            \
    Readable<Type_> BossRewardItemViewModel::Getter_() {                                           \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&BossRewardItemViewModel::Reader_>(RewardRef(this)));      \
    }
VORN_BOSSREWARD_CACHED(ferrox::StringRef, rewardName, ReadName)
VORN_BOSSREWARD_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_BOSSREWARD_CACHED(BossRarity, rarity, ReadRarity)
VORN_BOSSREWARD_CACHED(std::int32_t, offense, ReadOffense)
VORN_BOSSREWARD_CACHED(std::int32_t, defense, ReadDefense)
VORN_BOSSREWARD_CACHED(bool, isGear, ReadIsGear)
VORN_BOSSREWARD_CACHED(std::int32_t, count, ReadCount)
#undef VORN_BOSSREWARD_CACHED

void RegisterBossRewardListClasses(ferrox::Image& image) {
    // Registered under its nested name, although the C++ class stands at namespace scope; the
    // slash parts the outer type from the nested one.
    ferrox::RegisterClass<BossRewardKey>(image, kBossNamespace,
                                         "BossRewardListViewModel/RewardKey");
    ferrox::RegisterClass<IBossRewardItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<IBossRewardListViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossRewardListViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossRewardItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossRewardItemViewModelFactory>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
