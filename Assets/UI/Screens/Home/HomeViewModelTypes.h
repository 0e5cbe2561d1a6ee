// The view-model types the home screen's views are declared over: the screen's, the items'
// and the plates', with the descriptors the screen's lists are made of.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
// A declaration is enough here, since this header only names Image as a reference parameter of the
// registration function at its end.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Home {

// The dotted form of the enclosing C++ namespace from Vorn down. Each registration call in
// HomeViews.cpp passes it, so a change here moves all of those classes to another name at once.
// Being inline, it is one object however many sources include the header.
inline constexpr const char* kHomeNamespace = "Vorn.Tarnwick.UIIoC.Game.Home";

// The properties below return this handle rather than a bare T, except for the two lists of
// IHomeViewModel, which return collections.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

// One tile of the home grid: the id says which two descriptors are the same item, the class
// which view model it becomes.
#define VORN_HOMEITEM_FIELDS(F) F(ferrox::StringRef, id, ferrox::kFieldPublic)
// The tile's kind is held in no field: it is the C++ class of the object, one of the empty
// subclasses generated below. A plain HomeItem can be constructed, but it carries no kind.
class HomeItem : public System::Object {
    FERROX_CLASS(HomeItem, System::Object)
public:
    // The field list is expanded twice, here to declare the member and in HomeViews.cpp to record
    // it for the runtime class. Add a field to the list rather than to the class body, or the
    // runtime class will have no record of it.
    VORN_HOMEITEM_FIELDS(FERROX_DECLARE_FIELD)
    HomeItem() = default;
};

// One banner plate: two descriptors are the same plate when their banners' ids are equal.
#define VORN_HOMEPLATE_FIELDS(F)                                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Game::BannerRef>, bannerRef,           \
      ferrox::kFieldPublic)
// Like HomeItem, the base holds the data and the generated subclass tells the kind: promo, new
// content or event.
class HomePlate : public System::Object {
    FERROX_CLASS(HomePlate, System::Object)
public:
    // Declares bannerRef from the list; HomeViews.cpp expands the same list when it describes the
    // class.
    VORN_HOMEPLATE_FIELDS(FERROX_DECLARE_FIELD)
    HomePlate() = default;
};

// Makes one final class that adds no member to its base, so the fields of HomeItem or HomePlate
// are all the data a descriptor has. For example, the row X(HomeBossItem, HomeItem) becomes "class
// HomeBossItem final : public HomeItem".
#define VORN_HOME_DESCRIPTOR(Name_, Base_)                                                         \
    class Name_ final : public Base_ {                                                             \
        FERROX_CLASS(Name_, Base_)                                                                 \
    public:                                                                                        \
        Name_() = default;                                                                         \
    };
// One row per kind of tile, giving the class and its base. The list stays defined past this header
// because HomeViews.cpp expands it twice more, to describe the classes and to register them, so a
// new row needs no further edit for those two steps. Its view model type and view are declared
// separately.
#define VORN_HOME_ITEM_DESCRIPTORS(X)                                                              \
    X(HomeMissionsItem, HomeItem)                                                                  \
    X(HomePVPItem, HomeItem)                                                                       \
    X(HomeFacilitiesItem, HomeItem)                                                                \
    X(HomeAgentsItem, HomeItem)                                                                    \
    X(HomeGearItem, HomeItem)                                                                      \
    X(HomeBossItem, HomeItem)                                                                      \
    X(HomeClassShopItem, HomeItem)                                                                 \
    X(HomeReputationItem, HomeItem)                                                                \
    X(HomeLaboratoryItem, HomeItem)
// Works as the item list does. The alliance-war plate has no row: it is no member of the plates
// collection and is reached through homeAllianceWarPlateViewModel() instead.
#define VORN_HOME_PLATE_DESCRIPTORS(X)                                                             \
    X(HomePromoPlate, HomePlate)                                                                   \
    X(HomeNewContentPlate, HomePlate)                                                              \
    X(HomeEventPlate, HomePlate)
// The generating macro is undefined after these two expansions, while the two lists remain for use
// by including files.
VORN_HOME_ITEM_DESCRIPTORS(VORN_HOME_DESCRIPTOR)
VORN_HOME_PLATE_DESCRIPTORS(VORN_HOME_DESCRIPTOR)
#undef VORN_HOME_DESCRIPTOR

#define VORN_HOME_VIEWMODEL_TYPE(Name_, Base_)                                                     \
    class Name_ : public Base_ {                                                                   \
        FERROX_CLASS(Name_, Base_)                                                                 \
    public:                                                                                        \
        Name_() = default;                                                                         \
    };

VORN_HOME_VIEWMODEL_TYPE(IHomeItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomePlateViewModel, UIIoC::Common::ViewModels::BaseViewModel)

// Where the player stands in the alliance war, as the war plate shows it.
enum class HomeAllianceWarPlateState : std::int32_t {
    // Zero, so a state that was merely zero-initialised reads as still loading and not as a real
    // standing in the war.
    LoadingData = 0,
    BelowLevelRequirement = 1,
    NotInAlliance = 2,
    NeedMoreMembersInAlliance = 3,
    NoWarScheduledLeader = 4,
    NoWarScheduledMember = 5,
    AllianceWarNotActive = 6,
    AllianceWarActive = 7,
};
FERROX_ENUM(HomeAllianceWarPlateState);

// Derives straight from BaseViewModel and not from IHomePlateViewModel, so it can't be an element
// of HomePlateCollection. The screen's view model hands it out as a value of its own.
class IHomeAllianceWarPlateViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IHomeAllianceWarPlateViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IHomeAllianceWarPlateViewModel() = default;
    virtual Readable<ferrox::StringRef> title() = 0;
    virtual Readable<ferrox::StringRef> subtitle() = 0;
    virtual Readable<ferrox::StringRef> image() = 0;
    virtual Readable<HomeAllianceWarPlateState> state() = 0;
    // A value apart from state(), so a view can bind the button without working out which states
    // allow a tap.
    virtual Readable<bool> buttonEnabled() = 0;
    // Whole seconds until the next war-state check (0 once it has passed).
    virtual Readable<System::TimeSpan> remainingTime() = 0;
    // Returns nothing, so a caller learns of any effect only through the readable values.
    virtual void Click() = 0;
};

// Every item's last member: the tap.
class IHomeTileViewModel : public IHomeItemViewModel {
    FERROX_CLASS(IHomeTileViewModel, IHomeItemViewModel)
public:
    IHomeTileViewModel() = default;
    virtual void Click() = 0;
};

// The gear, laboratory and boss tiles: a badge.
class IHomeBadgeItemViewModel : public IHomeTileViewModel {
    FERROX_CLASS(IHomeBadgeItemViewModel, IHomeTileViewModel)
public:
    IHomeBadgeItemViewModel() = default;
    virtual Readable<std::int32_t> badgeCount() = 0;
};

// Declares its own badgeCount() and doesn't derive from IHomeBadgeItemViewModel. Code that looks
// for badges by casting to that type therefore misses this tile, and the facilities tile too.
class IHomeAgentsItemViewModel : public IHomeTileViewModel {
    FERROX_CLASS(IHomeAgentsItemViewModel, IHomeTileViewModel)
public:
    IHomeAgentsItemViewModel() = default;
    virtual Readable<std::int32_t> badgeCount() = 0;
    virtual Readable<std::int32_t> count() = 0;
    virtual Readable<std::int32_t> maxTier() = 0;
};

class IHomeMissionsItemViewModel : public IHomeTileViewModel {
    FERROX_CLASS(IHomeMissionsItemViewModel, IHomeTileViewModel)
public:
    IHomeMissionsItemViewModel() = default;
    virtual Readable<float> locationProgress() = 0;
    virtual Readable<ferrox::StringRef> locationName() = 0;
};

class IHomePVPItemViewModel : public IHomeTileViewModel {
    FERROX_CLASS(IHomePVPItemViewModel, IHomeTileViewModel)
public:
    IHomePVPItemViewModel() = default;
    virtual Readable<std::int32_t> currentRank() = 0;
    virtual Readable<ferrox::StringRef> currentRankName() = 0;
    virtual Readable<std::int32_t> influencePointsTotal() = 0;
    virtual Readable<std::int32_t> influencePointsOfNextRank() = 0;
};

// Has a badge without being an IHomeBadgeItemViewModel, as the agents tile does.
class IHomeFacilitiesItemViewModel : public IHomeTileViewModel {
    FERROX_CLASS(IHomeFacilitiesItemViewModel, IHomeTileViewModel)
public:
    IHomeFacilitiesItemViewModel() = default;
    virtual Readable<std::int32_t> badgeCount() = 0;
    virtual Readable<std::int32_t> incomePerHour() = 0;
    // Separate from isUpgrading(): the interface doesn't tie the two flags together, so a reader
    // should test the one it needs and not infer one from the other.
    virtual Readable<bool> hasTimer() = 0;
    // Seconds.
    virtual Readable<std::int32_t> timeRemaining() = 0;
    virtual Readable<std::int32_t> totalTime() = 0;
    // The FacilityState being upgraded, or null.
    virtual Readable<ferrox::Ref<System::Object>> upgradingFacility() = 0;
    virtual Readable<bool> isUpgrading() = 0;
};

// Adds no member to its base. The separate type is what lets gear, laboratory and boss be told
// apart although all three offer just a badge and a tap.
VORN_HOME_VIEWMODEL_TYPE(IHomeGearItemViewModel, IHomeBadgeItemViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomeReputationItemViewModel, IHomeTileViewModel)

class IHomeClassShopItemViewModel : public IHomeTileViewModel {
    FERROX_CLASS(IHomeClassShopItemViewModel, IHomeTileViewModel)
public:
    IHomeClassShopItemViewModel() = default;
    virtual Readable<bool> isLocked() = 0;
    // The spelling is part of the interface: an override has to repeat it exactly, or the
    // implementing class stays abstract and can't be created.
    virtual Readable<ferrox::StringRef> acitveClassName() = 0;
};

// Same members as the gear tile, under a type of its own.
VORN_HOME_VIEWMODEL_TYPE(IHomeLaboratoryItemViewModel, IHomeBadgeItemViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomeBossItemViewModel, IHomeBadgeItemViewModel)

// The event and new-content plates: a title, a subtitle and the tap.
class IHomeTextPlateViewModel : public IHomePlateViewModel {
    FERROX_CLASS(IHomeTextPlateViewModel, IHomePlateViewModel)
public:
    IHomeTextPlateViewModel() = default;
    virtual Readable<ferrox::StringRef> title() = 0;
    virtual Readable<ferrox::StringRef> subtitle() = 0;
    virtual void Click() = 0;
};
// The event and new-content types differ only in their identity; the promo type below is the one
// that extends the text plate with members.
VORN_HOME_VIEWMODEL_TYPE(IHomeEventPlateViewModel, IHomeTextPlateViewModel)
VORN_HOME_VIEWMODEL_TYPE(IHomeNewContentPlateViewModel, IHomeTextPlateViewModel)

class IHomePromoPlateViewModel : public IHomeTextPlateViewModel {
    FERROX_CLASS(IHomePromoPlateViewModel, IHomeTextPlateViewModel)
public:
    IHomePromoPlateViewModel() = default;
    // The three icons are independent strings, so each can be bound and can change without the
    // others.
    virtual Readable<ferrox::StringRef> iconLeft() = 0;
    virtual Readable<ferrox::StringRef> iconCenter() = 0;
    virtual Readable<ferrox::StringRef> iconRight() = 0;
};

using HomeItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<HomeItem>,
                                                  ferrox::Ref<IHomeItemViewModel>>;
using HomePlateCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<HomePlate>,
                                                  ferrox::Ref<IHomePlateViewModel>>;

// What the screen's view is written against; HomeViewModel implements it. Every member is pure
// virtual, so adding one here means adding an override there.
class IHomeViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IHomeViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IHomeViewModel() = default;
    // The collection pairs HomeItem descriptors with the view models made from them. Elements are
    // typed as the base IHomeItemViewModel, so a reader has to look at the actual class to reach a
    // tile's own members.
    virtual ferrox::Ref<HomeItemCollection> items() = 0;
    virtual ferrox::Ref<HomePlateCollection> plates() = 0;
    virtual Readable<bool> isEnabled() = 0;
    virtual Readable<bool> isMissionsButtonEnabled() = 0;
    virtual Readable<bool> isConflictButtonEnabled() = 0;
    virtual Readable<bool> isFacilitiesButtonEnabled() = 0;
    // The three stick flags are the tutorial's scroll pins, and the enabled flags above them its
    // locks. They are separate values, so a button can be pinned and locked independently as far
    // as this interface goes.
    virtual Readable<bool> isStickToConflictButton() = 0;
    virtual Readable<bool> isStickToFacilitiesButton() = 0;
    virtual Readable<bool> isStickToMissionsButton() = 0;
    // The view model inside can be null, as when HomeViewModel was made without a war-plate
    // factory, so a reader must test the value before using it.
    virtual Readable<ferrox::Ref<IHomeAllianceWarPlateViewModel>>
    homeAllianceWarPlateViewModel() = 0;
};

#undef VORN_HOME_VIEWMODEL_TYPE

// Defined in HomeViews.cpp, where RegisterHomeViewClasses calls it before it registers any view.
void RegisterHomeViewModelTypeClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
