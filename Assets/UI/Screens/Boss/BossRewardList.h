// The reward list dialog's view models: every distinct (item, rarity) of a boss's reward boxes
// once, in the order first met, each with its name, icon, effective rarity, gear bonuses and the
// player's stock.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Screens/Boss/BossFightTypes.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Items {
// Named only inside Ref in this header, so a forward declaration is enough. Code that casts an
// item or reads its fields needs the full reference headers, which the .cpp includes.
class ItemRef;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

using BossItemRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::ItemRef>;
using BossRarity = ::Vorn::Tarnwick::Game::Model::Enums::Rarity;

// One list of fields, expanded twice: with FERROX_DECLARE_FIELD inside the class and with
// FERROX_RECORD_FIELD in FERROX_DESCRIBE. A field added here is therefore declared and described
// together, and the two cannot drift apart. The other field macros of this header work the same
// way.
#define VORN_BOSSREWARDKEY_FIELDS(F)                                                               \
    F(::Vorn::Tarnwick::UIIoC::Game::Boss::BossItemRef, item, ferrox::kFieldPublic)                \
    F(::Vorn::Tarnwick::UIIoC::Game::Boss::BossRarity, rarity, ferrox::kFieldPublic)

// One entry: an item with the rarity its package names.
class BossRewardKey final : public System::Object {
    FERROX_CLASS(BossRewardKey, System::Object)
public:
    VORN_BOSSREWARDKEY_FIELDS(FERROX_DECLARE_FIELD)
    BossRewardKey() = default;
    // Compares what two keys hold. GetRewards allocates new keys on every call, so comparing the
    // key references would never match across two calls.
    static bool Same(const BossRewardKey* a, const BossRewardKey* b);
};

// The list knows its entries only through this interface: the factory returns it and DestroyItem
// takes it, so another implementation can be used without a change to the list.
class IBossRewardItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBossRewardItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBossRewardItemViewModel() = default;
    virtual Readable<ferrox::StringRef> rewardName() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<BossRarity> rarity() = 0;
    // Offense and defense are 0 for gear without that boost as well as for other items, so isGear
    // is the value that tells the two apart.
    virtual Readable<std::int32_t> offense() = 0;
    virtual Readable<std::int32_t> defense() = 0;
    virtual Readable<bool> isGear() = 0;
    virtual Readable<std::int32_t> count() = 0;
};

using BossRewardItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<BossRewardKey>,
                                                  ferrox::Ref<IBossRewardItemViewModel>>;

class IBossRewardListViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBossRewardListViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBossRewardListViewModel() = default;
    virtual ferrox::Ref<BossRewardItemCollection> items() = 0;
    // In BossRewardListViewModel this only runs the action passed to New. It changes no field of
    // the view model, so what closing means is up to that action.
    virtual void Close() = 0;
};

// (item, rarity of its package) → the entry.
VORN_SHELL_DELEGATE(BossRewardItemViewModelFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::IBossRewardItemViewModel>,
                    ::Vorn::Tarnwick::UIIoC::Game::Boss::BossItemRef,
                    ::Vorn::Tarnwick::UIIoC::Game::Boss::BossRarity)

#define VORN_BOSSREWARDLISTVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::BossRewardItemViewModelFactory>, _factory,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::BossTypes::InfusionRef>, _infRef,                    \
      ferrox::kFieldPrivate)

class BossRewardListViewModel final : public IBossRewardListViewModel {
    FERROX_CLASS(BossRewardListViewModel, IBossRewardListViewModel)
public:
    // The nested name of the entry key, as the script image holds it.
    using RewardKey = BossRewardKey;
    using KeyList = System::Collections::Generic::List<ferrox::Ref<BossRewardKey>>;
    VORN_BOSSREWARDLISTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossRewardListViewModel() = default;
    // Each argument may be null: without infRef the list has no entries, without factory MakeItem
    // gives null, and without close Close does nothing.
    static ferrox::Ref<BossRewardListViewModel>
    New(ferrox::Ref<Services::BossTypes::InfusionRef> infRef,
        ferrox::Ref<BossRewardItemViewModelFactory> factory, ferrox::Ref<System::Action<>> close);
    ferrox::Ref<BossRewardItemCollection> items() override;
    void Close() override;
    // The distinct entries of the boss's boxes, in the order first met.
    ferrox::Ref<KeyList> GetRewards();
    // Gives null when the key or the factory is null; DestroyItem ignores such an entry. The
    // factory receives only item and rarity, so the PlayRules that an entry's New also takes must
    // come from the factory's side.
    ferrox::Ref<IBossRewardItemViewModel> MakeItem(ferrox::Ref<BossRewardKey> key);
    // Adapts BossRewardKey::Same to the collection's comparer, which works with Refs where Same
    // takes raw pointers.
    static bool SameKey(ferrox::Ref<BossRewardKey> a, ferrox::Ref<BossRewardKey> b) {
        return BossRewardKey::Same(a.Get(), b.Get());
    }
    // Static, like SameKey, since neither reads a field of the list.
    static void DestroyItem(ferrox::Ref<IBossRewardItemViewModel> item);
};

// _item is not null after New. _rarity is the rarity to show, already settled there, so it can
// differ from the one in the entry's key.
#define VORN_BOSSREWARDITEMVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(::Vorn::Tarnwick::UIIoC::Game::Boss::BossItemRef, _item, ferrox::kFieldPrivate)              \
    F(::Vorn::Tarnwick::UIIoC::Game::Boss::BossRarity, _rarity, ferrox::kFieldPrivate)

class BossRewardItemViewModel final : public IBossRewardItemViewModel {
    FERROX_CLASS(BossRewardItemViewModel, IBossRewardItemViewModel)
public:
    VORN_BOSSREWARDITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossRewardItemViewModel() = default;
    // The rarity shown is the gear's or recombinator's own, else the package's.
    static ferrox::Ref<BossRewardItemViewModel>
    New(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info, BossItemRef item,
        BossRarity rarity);
    Readable<ferrox::StringRef> rewardName() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<BossRarity> rarity() override;
    Readable<std::int32_t> offense() override;
    Readable<std::int32_t> defense() override;
    Readable<bool> isGear() override;
    Readable<std::int32_t> count() override;

    // The Read methods do the work behind the getters above and look at the item anew on each
    // call; caching is left to the getters.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    BossRarity ReadRarity() { return _rarity; }
    std::int32_t ReadOffense();
    std::int32_t ReadDefense();
    bool ReadIsGear();
    // Asks PlayRules for the stock and gives 0 when the entry was made without them.
    std::int32_t ReadCount();
};

// Interfaces are registered before the classes that implement them.
void RegisterBossRewardListClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
