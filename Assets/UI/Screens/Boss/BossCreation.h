// The creation dialog's view models: a boss the player may create with its requirements (level,
// story mission, required items with the player's stock); creating sends the create order and,
// when the new boss stands in the player's state, opens its fight; then the dialog closes.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Screens/Boss/BossNavigation.h"
#include "UI/Screens/Boss/BossRewardList.h"

namespace Vorn::Tarnwick::Game::Model::Rules {
// A forward declaration is enough because this header only holds references to the rules; code
// that calls them must include the full class.
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

// What the dialog shows for one required item. The values are handed out as Readable objects
// rather than plain values, and the owning collection ends a row through Destroy.
class IBossCreateRequiredItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBossCreateRequiredItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBossCreateRequiredItemViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<BossRarity> rarity() = 0;
    // The number required, fixed when the row is made.
    virtual Readable<std::int32_t> reqCount() = 0;
    // The player's stock, taken from the rules. It may be above or below reqCount; comparing the
    // two is left to the reader of the row.
    virtual Readable<std::int32_t> curCount() = 0;
};

// The single list of the record's fields, expanded once to declare them and once to record them
// for the runtime. A field added here reaches both places. Types are written with their full
// namespace so that the list resolves wherever it is expanded.
#define VORN_BOSSINVENTORYITEM_FIELDS(F)                                                           \
    F(::Vorn::Tarnwick::UIIoC::Game::Boss::BossItemRef, item, ferrox::kFieldPublic)                \
    F(std::int32_t, count, ferrox::kFieldPublic)

// One required item and the number required.
class BossInventoryItem final : public System::Object {
    // Made empty and then filled by GetRequiredItems; both fields must be set before the entry is
    // compared or turned into a row.
    FERROX_CLASS(BossInventoryItem, System::Object)
public:
    VORN_BOSSINVENTORYITEM_FIELDS(FERROX_DECLARE_FIELD)
    BossInventoryItem() = default;
};

using BossRequiredItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<BossInventoryItem>,
                                                  ferrox::Ref<IBossCreateRequiredItemViewModel>>;

// The face of the dialog's model towards its view: readable values, one collection of rows and
// three commands. The commands return nothing, so a caller learns the outcome only through the
// callbacks given to New.
class IBossCreationViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBossCreationViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBossCreationViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<ferrox::StringRef> back() = 0;
    virtual Readable<std::int32_t> reqLevel() = 0;
    // True from the required level upwards, the level itself included.
    virtual Readable<bool> reqLevelReached() = 0;
    // The name of the required mission; a boss without one still gives a string, not null.
    virtual Readable<ferrox::StringRef> reqMission() = 0;
    // Also true when the boss requires no mission, so a view cannot tell from this value alone
    // whether there is one.
    virtual Readable<bool> reqMissionCompleted() = 0;
    // Rows made from the boss's item map, one for each key; empty when the boss has no map.
    virtual ferrox::Ref<BossRequiredItemCollection> reqItems() = 0;
    // The rules' own verdict on the requirements, which is asked for separately from
    // reqLevelReached and reqMissionCompleted.
    virtual Readable<bool> isLocked() = 0;
    // Sends the order, opens the fight if the player's state then holds the boss, and closes the
    // dialog in either case.
    virtual void Create() = 0;
    virtual void Close() = 0;
    virtual void ShowHelp() = 0;
};

// (item, count required) → the entry.
VORN_SHELL_DELEGATE(
    BossCreateRequiredItemViewModelFactory,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::IBossCreateRequiredItemViewModel>,
    ::Vorn::Tarnwick::UIIoC::Game::Boss::BossItemRef, std::int32_t)
// (IBossDigest) → opens the fight on it.
using BossGoToFight = System::Action<ferrox::Ref<System::Object>>;

// The port, the orders and the lobby are kept as plain objects and cast to their interfaces at the
// moment of use. An object of another type therefore behaves like a missing one: its step is
// skipped. _info and _boss are never null in a model made by New.
#define VORN_BOSSCREATIONVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _vornOnPort, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _lobby, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::BossCreateRequiredItemViewModelFactory>,    \
      _reqFactory, ferrox::kFieldPrivate)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::BossDigestFactory>, _digestFactory,         \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Boss::BossInfusionRef, _boss, ferrox::kFieldPrivate)          \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::BossGoToFight>, _goToBossFight,             \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)

// Holds the boss and the services for one dialog. Make it through New, since the default
// constructor leaves the rules and the boss unset and the readers rely on them.
class BossCreationViewModel final : public IBossCreationViewModel {
    FERROX_CLASS(BossCreationViewModel, IBossCreationViewModel)
public:
    // The nested name of the required-item record, as the script image holds it.
    using InventoryItem = BossInventoryItem;
    using ItemList = System::Collections::Generic::List<ferrox::Ref<BossInventoryItem>>;
    VORN_BOSSCREATIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossCreationViewModel() = default;
    // vornOnPort: the IVornOnPort; orders: the IPlayOrders; lobby: the IInfusionLobby.
    static ferrox::Ref<BossCreationViewModel>
    New(ferrox::Ref<System::Object> vornOnPort,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
        ferrox::Ref<System::Object> orders, ferrox::Ref<System::Object> lobby,
        ferrox::Ref<BossCreateRequiredItemViewModelFactory> reqFactory,
        ferrox::Ref<BossDigestFactory> digestFactory, BossInfusionRef boss,
        ferrox::Ref<System::Action<>> onClose, ferrox::Ref<BossGoToFight> goToBossFight,
        ferrox::Ref<System::Action<>> showHelp);
    // These getters contain no logic of their own; each hands the Read method of the same name
    // below to Cache.
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<ferrox::StringRef> back() override;
    Readable<std::int32_t> reqLevel() override;
    Readable<bool> reqLevelReached() override;
    Readable<ferrox::StringRef> reqMission() override;
    Readable<bool> reqMissionCompleted() override;
    ferrox::Ref<BossRequiredItemCollection> reqItems() override;
    Readable<bool> isLocked() override;
    void Create() override;
    // Has the lobby reload the active bosses, then closes.
    void Close() override;
    void ShowHelp() override;

    // The sources behind the getters, bound by member address in the source file. Renaming one or
    // changing its return type means changing its line in the macro list there too.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadBack();
    std::int32_t ReadReqLevel();
    bool ReadReqLevelReached();
    ferrox::StringRef ReadReqMission();
    bool ReadReqMissionCompleted();
    bool ReadIsLocked();
    // Builds a new list with new entries on every call, so callers may not rely on entry identity.
    ferrox::Ref<ItemList> GetRequiredItems();
    // May return null when the model was made without a row factory.
    ferrox::Ref<IBossCreateRequiredItemViewModel> MakeItem(ferrox::Ref<BossInventoryItem> entry);
    // Same item and count (the list is rebuilt on every read).
    static bool SameEntry(ferrox::Ref<BossInventoryItem> a, ferrox::Ref<BossInventoryItem> b);
    // Ends a row that MakeItem made; null is accepted because MakeItem can return it.
    static void DestroyItem(ferrox::Ref<IBossCreateRequiredItemViewModel> item);
};

// Declares and records the row's fields from one list, as for the dialog. _info may be null, _item
// may not, and _count is the required number, not the stock.
#define VORN_BOSSCREATEREQUIREDITEMVIEWMODEL_FIELDS(F)                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(::Vorn::Tarnwick::UIIoC::Game::Boss::BossItemRef, _item, ferrox::kFieldPrivate)              \
    F(std::int32_t, _count, ferrox::kFieldPrivate)

// One row of the dialog. It keeps the item and the required count from its creation and asks the
// rules for the stock, so only the stock depends on the player.
class BossCreateRequiredItemViewModel final : public IBossCreateRequiredItemViewModel {
    FERROX_CLASS(BossCreateRequiredItemViewModel, IBossCreateRequiredItemViewModel)
public:
    VORN_BOSSCREATEREQUIREDITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BossCreateRequiredItemViewModel() = default;
    // Throws on a null item. The count is stored as given, without a range check, and null rules
    // are accepted.
    static ferrox::Ref<BossCreateRequiredItemViewModel>
    New(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info, BossItemRef item,
        std::int32_t count);
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<BossRarity> rarity() override;
    Readable<std::int32_t> reqCount() override;
    Readable<std::int32_t> curCount() override;
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    BossRarity ReadRarity() { return BossRarity::Common; }
    // Returns the stored number; unlike ReadCurCount it needs no rules.
    std::int32_t ReadReqCount() { return _count; }
    // Gives 0 when the row has no rules, which looks the same as an empty stock.
    std::int32_t ReadCurCount();
};

// Must run for an image before code there relies on these classes being registered; it covers the
// record, both interfaces, both models and the row factory delegate.
void RegisterBossCreationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
