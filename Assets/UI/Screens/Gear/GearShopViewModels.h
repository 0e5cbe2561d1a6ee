// The gear shop's view models: the screen (tabs with unseen badges, the categories of the shown
// tab, the accordion and the remembered tab and expanded category per tab), one category (the
// tab's gear of one type, ordered), one item (stats, price, owned count, lock, delivery).
// Every level re-reads when the play rules raise their state change.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "ferrox/corlib/System/TimeSpan.h"
#include "ferrox/runtime/String.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace ferrox {
// Only a reference to it is taken in this header, so the declaration is enough.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Gear {

// What a view gets for each changing value: it can be read with get_value and watched with
// add_onValueChanged, but this type gives the view no way to write it. Where the view must write,
// as with currentClass, the interface returns the ValueHolder itself.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using GearClass = ::Vorn::Tarnwick::Game::Model::Enums::GearClass;
using Rarity = ::Vorn::Tarnwick::Game::Model::Enums::Rarity;

// What the item view sees of one piece of gear. The view takes every value from here and computes
// none of them, so a change to these meanings shows up directly on the card. It is purely
// abstract; GearShopItemViewModel below implements it.
class IGearShopItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IGearShopItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IGearShopItemViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<std::int32_t> attackStat() = 0;
    virtual Readable<std::int32_t> defenceStat() = 0;
    virtual Readable<std::int32_t> price() = 0;
    virtual Readable<std::int32_t> ownedCount() = 0;
    virtual Readable<bool> isLocked() = 0;
    virtual Readable<ferrox::StringRef> lockReasonString() = 0;
    // Switches every object of the view's price group, independently of price, which keeps its
    // value while hidden.
    virtual Readable<bool> isPriceVisible() = 0;
    // Read together with ownedCount and afterDeliveryAmount for the owned text, and together with
    // isLocked for the look of the card.
    virtual Readable<bool> isDelivering() = 0;
    virtual Readable<float> deliveryProgress() = 0;
    // The view drops the part below a whole second, so a change smaller than that may leave the
    // shown text as it was.
    virtual Readable<System::TimeSpan> remainingTime() = 0;
    // The amount shown behind the arrow while a delivery runs: with 2 owned and 5 here the card
    // reads 2>5. The view leaves it out of the text when isDelivering is false.
    virtual Readable<std::int32_t> afterDeliveryAmount() = 0;
    // Bound to the open button, which the view disables while isLocked is true.
    virtual void Click() = 0;
};

using ItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<GearRefRef, ferrox::Ref<IGearShopItemViewModel>>;
using ItemViewModelFunc = System::Func<ferrox::Ref<IGearShopItemViewModel>, GearRefRef>;
// Raised with the category whose collapsed flag has just changed.
using ToggleCollapsedHandler = System::Action<ferrox::Ref<IGearShopCategoryViewModel>>;

// What a category view, and the imaginary view that measures it, see of one category. Height
// follows from isCollapsed and the number of items, so both must raise their change events or the
// list keeps a stale size.
class IGearShopCategoryViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IGearShopCategoryViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IGearShopCategoryViewModel() = default;
    virtual void add_onToggleCollapsed(ferrox::Ref<ToggleCollapsedHandler> handler) = 0;
    virtual void remove_onToggleCollapsed(ferrox::Ref<ToggleCollapsedHandler> handler) = 0;
    // A plain value and not a Readable: nothing can watch it, so it has to stay the same for as
    // long as a view shows this category.
    virtual GearType gearType() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    // Repeated calls must reach the same change event. The imaginary view subscribes through one
    // call and unsubscribes through a later one, and a different event would leave the first
    // handler attached.
    virtual Readable<bool> isCollapsed() = 0;
    // The same rule as for isCollapsed: the Changed handler is added and removed through separate
    // calls, so the same collection has to come back each time.
    virtual ferrox::Ref<ItemCollection> items() = 0;
    // The only member here that asks for a change of the collapsed flag; the header button of the
    // view calls it.
    virtual void ToggleCollapse() = 0;
};

// One category of the shown tab: its type and the tab it belongs to.
#define VORN_GEARSHOPCATEGORY_FIELDS(F)                                                            \
    F(::Vorn::Tarnwick::UIIoC::Game::Gear::GearType, type, ferrox::kFieldPublic)                   \
    F(::Vorn::Tarnwick::UIIoC::Game::Gear::UIGearClass, tab, ferrox::kFieldPublic)
// A small data record that CategoryCollection pairs with a view model: ReadCategories returns a
// list of these, and MakeCategory takes one and returns the view model for it.
class GearShopCategory final : public System::Object {
    FERROX_CLASS(GearShopCategory, System::Object)
public:
    // Expands the list above into members. A field added to the class by hand, outside that list,
    // is not seen by other expansions of it.
    VORN_GEARSHOPCATEGORY_FIELDS(FERROX_DECLARE_FIELD)
    GearShopCategory() = default;
};

using CategoryCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<GearShopCategory>,
                                                  ferrox::Ref<IGearShopCategoryViewModel>>;

// What the screen view sees of the shop. Its parts hang together: currentClass names the shown
// tab, categories holds the rows, and categoryToScrollTo is an index into those rows, so the three
// must agree when a tab change is raised.
class IGearShopScreenViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IGearShopScreenViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IGearShopScreenViewModel() = default;
    virtual Readable<std::int32_t> gadgetsBadgeCount() = 0;
    // A number in spite of its name, like gadgetsBadgeCount; the view makes the text and hides the
    // badge at 0.
    virtual Readable<std::int32_t> vehiclesBadgeCountLabel() = 0;
    virtual Readable<std::int32_t> clothesBadgeCountLabel() = 0;
    virtual Readable<std::int32_t> weaponsBadgeCountLabel() = 0;
    // Index of the row to bring into view, or -1 for none. The view reads it when the tab changes
    // and also watches it, and it takes a -1 as a scroll to the top.
    virtual Readable<std::int32_t> categoryToScrollTo() = 0;
    virtual ferrox::Ref<CategoryCollection> categories() = 0;
    // The shown tab, read and written (the tab toggles write it).
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<UIGearClass>> currentClass() = 0;
    virtual void ShowHelp() = 0;
};

// The tab a gear class is shown on; NotImplementedException for any other value.
UIGearClass GearClassToUI(GearClass gearClass);

// Written as a list that takes the macro to apply, so one set of names and types can be expanded
// for different purposes. The class below passes FERROX_DECLARE_FIELD to get its members.
#define VORN_GEARSHOPITEMVIEWMODEL_FIELDS(F)                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::GearRefRef, _gearRef, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Action<>>, _showDetails, ferrox::kFieldPrivate)

// Each value has two forms: a Readable for the view and a Read method returning the plain value.
// When the rules change, HandleChanged signals once for the whole item instead of once per value.
class GearShopItemViewModel final : public IGearShopItemViewModel {
    FERROX_CLASS(GearShopItemViewModel, IGearShopItemViewModel)
public:
    VORN_GEARSHOPITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    GearShopItemViewModel() = default;
    // playInfo: the play rules. Every argument is required.
    static ferrox::Ref<GearShopItemViewModel> New(GearRefRef gear,
                                                  ferrox::Ref<System::Object> playInfo,
                                                  ferrox::Ref<System::Action<>> showDetails);
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<Rarity> rarity() override;
    Readable<std::int32_t> attackStat() override;
    Readable<std::int32_t> defenceStat() override;
    Readable<std::int32_t> price() override;
    Readable<std::int32_t> ownedCount() override;
    Readable<bool> isLocked() override;
    Readable<ferrox::StringRef> lockReasonString() override;
    Readable<bool> isPriceVisible() override;
    Readable<bool> isDelivering() override;
    Readable<float> deliveryProgress() override;
    Readable<System::TimeSpan> remainingTime() override;
    Readable<std::int32_t> afterDeliveryAmount() override;
    void Click() override;

    // These take no arguments and return the bare type of the matching Readable, so each fits a
    // delegate that produces that value. Keep the return types in step with the interface.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    Rarity ReadRarity();
    std::int32_t ReadAttack();
    std::int32_t ReadDefence();
    std::int32_t ReadPrice();
    std::int32_t ReadOwned();
    bool ReadLocked();
    ferrox::StringRef ReadLockReason();
    bool ReadPriceVisible();
    bool ReadDelivering();
    bool ReadCachedDelivering();
    float ReadProgress();
    System::TimeSpan ReadRemaining();
    std::int32_t ReadAfterDelivery();
    // Takes no arguments, so it can be subscribed as it is to an event without a payload.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

#define VORN_GEARSHOPCATEGORYVIEWMODEL_FIELDS(F)                                                   \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Gear::ItemViewModelFunc>, _itemFactory,           \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Gear::GearType, _gearType, ferrox::kFieldPrivate)             \
    F(::Vorn::Tarnwick::UIIoC::Game::Gear::UIGearClass, _gearClass, ferrox::kFieldPrivate)         \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>>, _isCollapsed,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Gear::ToggleCollapsedHandler>, onToggleCollapsed, \
      ferrox::kFieldPrivate)

// Holds its collapsed flag in a ValueHolder but hands it out as a Readable, so a view can follow
// the flag and has to go through ToggleCollapse to change it. Tab and type are plain values that
// name which gear belongs here.
class GearShopCategoryViewModel final : public IGearShopCategoryViewModel {
    FERROX_CLASS(GearShopCategoryViewModel, IGearShopCategoryViewModel)
public:
    VORN_GEARSHOPCATEGORYVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    GearShopCategoryViewModel() = default;
    // The starting state of the flag comes from the caller, which lets the screen reopen a tab
    // with its remembered category expanded.
    static ferrox::Ref<GearShopCategoryViewModel> New(ferrox::Ref<System::Object> playInfo,
                                                      ferrox::Ref<ItemViewModelFunc> itemFactory,
                                                      UIGearClass tab, GearType gearType,
                                                      bool isCollapsed);
    void add_onToggleCollapsed(ferrox::Ref<ToggleCollapsedHandler> handler) override;
    void remove_onToggleCollapsed(ferrox::Ref<ToggleCollapsedHandler> handler) override;
    GearType gearType() override { return _gearType; }
    // Not part of the interface, so code that holds an IGearShopCategoryViewModel needs the
    // concrete type to ask for the tab.
    UIGearClass tab() const { return _gearClass; }
    Readable<ferrox::StringRef> name() override;
    Readable<bool> isCollapsed() override;
    ferrox::Ref<ItemCollection> items() override;
    void ToggleCollapse() override;

    ferrox::StringRef ReadName();
    ferrox::Ref<System::Collections::Generic::List<GearRefRef>> ReadItems();
    // Returns the interface type, as ItemCollection is declared over it and not over the concrete
    // item.
    ferrox::Ref<IGearShopItemViewModel> MakeItem(GearRefRef gear);
    // Separate from HandleChanged: this one concerns the collapsed flag alone, the other signals
    // the whole view model.
    void HandleCollapsedChanged();
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// The category name of a gear type; "Unknown gear type" for any other value.
ferrox::StringRef CategoryNameOf(GearType type);

#define VORN_GEARSHOPSCREENVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playerPrefs, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Gear::CategoryViewModelFactory>, _factory,        \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, _playHavenGearShopClose, ferrox::kFieldPrivate)               \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<                                          \
          ::Vorn::Tarnwick::UIIoC::Game::Gear::UIGearClass>>,                                      \
      _currentClass, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<std::int32_t>>, _categoryToScrollTo,      \
      ferrox::kFieldPrivate)

// Badge counts are cached at two levels. The seen marks are the lower one and depend on the
// preferences; the counts are built on them and on the play rules. Dropping the marks therefore
// has to drop the counts too, while the counts can be dropped alone.
class GearShopScreenViewModel final : public IGearShopScreenViewModel {
    FERROX_CLASS(GearShopScreenViewModel, IGearShopScreenViewModel)
public:
    VORN_GEARSHOPSCREENVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    GearShopScreenViewModel() = default;
    // playInfo: the play rules; playerPrefs: the IPlayerPrefsWrapper; onOpen (may be null) runs
    // at once, onClose (may be null) when the view model is destroyed.
    static ferrox::Ref<GearShopScreenViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> playerPrefs,
        ferrox::Ref<CategoryViewModelFactory> factory, ferrox::Ref<System::Action<>> showHelp,
        ferrox::Ref<System::Action<>> onOpen, ferrox::Ref<System::Action<>> onClose);

    Readable<std::int32_t> gadgetsBadgeCount() override;
    Readable<std::int32_t> vehiclesBadgeCountLabel() override;
    Readable<std::int32_t> clothesBadgeCountLabel() override;
    Readable<std::int32_t> weaponsBadgeCountLabel() override;
    Readable<std::int32_t> categoryToScrollTo() override;
    ferrox::Ref<CategoryCollection> categories() override;
    ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<UIGearClass>> currentClass() override;
    void ShowHelp() override;

    // Unseen, unowned, unlocked gear of the tab's classes (gift gear too). The four tabs are
    // counted in one pass, kept until the next state or preference change.
    std::int32_t GetBadgeCount(UIGearClass tab);
    // One method without arguments per tab, so each can feed its own badge. All four go through
    // GetBadgeCount and so share one cached count.
    std::int32_t ReadGadgets() { return GetBadgeCount(UIGearClass::Gadgets); }
    std::int32_t ReadVehicles() { return GetBadgeCount(UIGearClass::Vehicles); }
    std::int32_t ReadClothes() { return GetBadgeCount(UIGearClass::Clothes); }
    std::int32_t ReadWeapons() { return GetBadgeCount(UIGearClass::Weapons); }
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<GearShopCategory>>> ReadCategories();
    ferrox::Ref<IGearShopCategoryViewModel> MakeCategory(ferrox::Ref<GearShopCategory> category);
    void DropCategory(ferrox::Ref<IGearShopCategoryViewModel> category);
    void HandleCurrentClassChanged();
    // Has the signature of ToggleCollapsedHandler, so it can be added to a category's
    // onToggleCollapsed; the sender tells which category changed.
    void HandleCategoryToggled(ferrox::Ref<IGearShopCategoryViewModel> sender);
    void HandleChanged() {
        // Must come before the signal. A listener that reads a badge while the signal runs would
        // otherwise find the flag still true and get the old count.
        m_BadgeCountsValid = false;
        SignalStuffThatChanged();
    }
    // The seen marks live in the preferences: read them again only after a write there.
    void HandlePrefsChanged() {
        // Cleared before HandleChanged for the same reason: the recount set off by its signal must
        // not use the old marks.
        m_SeenMarksValid = false;
        HandleChanged();
    }

    // The memory of every gear shop of the process: the types no category shows, the tab shown
    // last and the expanded category of each tab.
    static inline const GearType _invisibleCategories[] = {GearType::Gift};
    // Static, so it outlives each screen's view model, unlike _currentClass, which belongs to one
    // of them.
    static inline UIGearClass _selectedTab = UIGearClass::Gadgets;
    // One entry per tab, so at most one expanded category is remembered for each. A tab without an
    // entry has none. Look it up with find: operator[] on a missing tab would insert a zero-valued
    // GearType and so record a category nobody expanded.
    static inline std::map<UIGearClass, GearType> _expandedCategories;
    // Back to the memory of a new process (tests).
    static void ResetMemory();

protected:
    void OnDestroyed() override;

private:
    void CountBadges();

    // One slot for each of the four tabs. The zeros mean nothing until m_BadgeCountsValid is true;
    // a 0 read before that is not a count.
    std::array<std::int32_t, 4> m_BadgeCounts{};
    bool m_BadgeCountsValid = false;
    // The seen mark of each gear, in the rules' order of the gear.
    std::vector<std::pair<GearRefRef, bool>> m_SeenMarks;
    // Starts false, so the empty list above is not taken for a result in which no gear has a mark.
    bool m_SeenMarksValid = false;
};

void RegisterGearShopViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Gear
