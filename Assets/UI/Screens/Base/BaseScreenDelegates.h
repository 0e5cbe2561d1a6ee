// The named delegate types through which the craft laboratory, the facilities and the gear shop
// hand each other their states, notifications and item factories, with the enums and
// navigation events those delegates carry. Each screen's registration registers the instances
// (the item factories are made per view model instead); the dispatching ones send a new event
// to "UINavigation" on every call (BaseScreenDispatch.h makes them).
//
// The view-model interfaces the item factories return are declared by their screens; this
// header only names them, so the factory classes are described by the screen libraries.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Shell/Navigation/GameSeams.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::State {
class FacilityState;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Facilities {
class FacilityRef;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Gear {
class GearRef;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Items {
class ItemRef;
}

namespace Vorn::Tarnwick::UIIoC::Game {

inline constexpr const char* kBaseScreensNamespace = "Vorn.Tarnwick.UIIoC.Game";

using FacilityStateRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::FacilityState>;
using FacilityRefRef =
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Facilities::FacilityRef>;
using GearRefRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Gear::GearRef>;
using ItemRefRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::ItemRef>;

// ---- Craft laboratory ----------------------------------------------------------------------

namespace Craft {
inline constexpr const char* kCraftNamespace = "Vorn.Tarnwick.UIIoC.Game.Craft";
// The shell's screen states resolve the laboratory's factory by the type they declare.
using CraftLaboratoryViewUIStateFactory = Common::CraftLaboratoryViewUIStateFactory;
} // namespace Craft

namespace Craft::AssemblyDetails {
inline constexpr const char* kAssemblyDetailsNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Craft.AssemblyDetails";
VORN_SHELL_DELEGATE(AssemblyDetailsUIStateFactory, Common::StateRef, Common::CloseAction)
} // namespace Craft::AssemblyDetails

namespace Craft::CraftNotification {
inline constexpr const char* kCraftNotificationNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Craft.CraftNotification";

enum class EventType : std::int32_t { Started = 0, Finished = 1 };
FERROX_ENUM(EventType);

// Starts the craft notification on a recipe.
#define VORN_EVTSHOWCRAFTNOTIFICATION_FIELDS(F)                                                    \
    F(::Vorn::Tarnwick::UIIoC::Game::ItemRefRef, assembly, ferrox::kFieldPublic)                   \
    F(::Vorn::Tarnwick::UIIoC::Game::Craft::CraftNotification::EventType, eventType,               \
      ferrox::kFieldPublic)
class EvtShowCraftNotification final : public System::Object {
    FERROX_CLASS(EvtShowCraftNotification, System::Object)
public:
    VORN_EVTSHOWCRAFTNOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowCraftNotification();
    ~EvtShowCraftNotification() override;
};

VORN_SHELL_DELEGATE(CraftNotificationUIStateFactory, Common::StateRef, Common::CloseAction)
} // namespace Craft::CraftNotification

// ---- Facilities ----------------------------------------------------------------------------

namespace Facilities {
inline constexpr const char* kFacilitiesNamespace = "Vorn.Tarnwick.UIIoC.Game.Facilities";
class IFacilityItemViewModel;
class IFacilityGroupViewModel;
using FacilityType = ::Vorn::Tarnwick::Game::Model::Enums::FacilityType;

// Made per group view model by the facilities registration (not registered).
VORN_SHELL_DELEGATE(FacilityItemFactory, ferrox::Ref<IFacilityItemViewModel>, FacilityRefRef)
// Made per list view model by the facilities registration (not registered).
VORN_SHELL_DELEGATE(GroupViewModelFactory, ferrox::Ref<IFacilityGroupViewModel>, ferrox::StringRef,
                    FacilityType, bool)
} // namespace Facilities

namespace Facilities::UpgradeNotification {
inline constexpr const char* kUpgradeNotificationNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Facilities.UpgradeNotification";

enum class EventType : std::int32_t { Started = 0, Finished = 1 };
FERROX_ENUM(EventType);
enum class OperationType : std::int32_t { Construction = 0, Upgrade = 1 };
FERROX_ENUM(OperationType);

// Starts the upgrade notification over the details dialog.
#define VORN_EVTSHOWUPGRADENOTIFICATION_FIELDS(F)                                                  \
    F(::Vorn::Tarnwick::UIIoC::Game::FacilityStateRef, facility, ferrox::kFieldPublic)             \
    F(::Vorn::Tarnwick::UIIoC::Game::Facilities::UpgradeNotification::EventType, eventType,        \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::Facilities::UpgradeNotification::OperationType, operation,    \
      ferrox::kFieldPublic)
class EvtShowUpgradeNotification final : public System::Object {
    FERROX_CLASS(EvtShowUpgradeNotification, System::Object)
public:
    VORN_EVTSHOWUPGRADENOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowUpgradeNotification();
    ~EvtShowUpgradeNotification() override;
};

VORN_SHELL_DELEGATE(UpgradeNotificationUIStateFactory, Common::StateRef, Common::CloseAction)
} // namespace Facilities::UpgradeNotification

namespace Facilities::Details {
inline constexpr const char* kDetailsNamespace = "Vorn.Tarnwick.UIIoC.Game.Facilities.Details";
using UpgradeNotification::EventType;
using UpgradeNotification::OperationType;

// Leaves the upgrade notification.
VORN_NAVIGATION_EVENT(EvtHideUpgradeNotification)

VORN_SHELL_DELEGATE(FacilityDetailsUIStateFactory, Common::StateRef, Common::CloseAction)
VORN_SHELL_DELEGATE(ShowUpgradeNotification, void, FacilityStateRef, EventType, OperationType)
VORN_SHELL_DELEGATE(HideUpgradeNotification, void)
} // namespace Facilities::Details

// ---- Gear shop -----------------------------------------------------------------------------

namespace Gear {
inline constexpr const char* kGearNamespace = "Vorn.Tarnwick.UIIoC.Game.Gear";
class IGearShopCategoryViewModel;
using GearType = ::Vorn::Tarnwick::Game::Model::Enums::GearType;

// The gear shop's tabs.
enum class UIGearClass : std::int32_t { Gadgets = 0, Clothes = 1, Vehicles = 2, Weapons = 3 };
FERROX_ENUM(UIGearClass);

// Opens the gear details on a gear.
#define VORN_EVTSHOWGEARDETAILS_FIELDS(F)                                                          \
    F(::Vorn::Tarnwick::UIIoC::Game::GearRefRef, gear, ferrox::kFieldPublic)
class EvtShowGearDetails final : public System::Object {
    FERROX_CLASS(EvtShowGearDetails, System::Object)
public:
    VORN_EVTSHOWGEARDETAILS_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowGearDetails();
    ~EvtShowGearDetails() override;
};
// Closes the gear details opened from the shop.
VORN_NAVIGATION_EVENT(EvtExitToGearShop)

// The shell's screen states resolve the gear shop's factory by the type they declare.
using GearShopScreenUIStateFactory = Common::GearShopScreenUIStateFactory;
VORN_SHELL_DELEGATE(ShowGearPurchase, void, GearRefRef)
VORN_SHELL_DELEGATE(ExitToGearShop, void)
// Described by the gear shop's library, which declares the category interface.
VORN_SHELL_DELEGATE(CategoryViewModelFactory, ferrox::Ref<IGearShopCategoryViewModel>, UIGearClass,
                    GearType, bool)
} // namespace Gear

namespace Gear::PurchaseNotification {
inline constexpr const char* kPurchaseNotificationNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Gear.PurchaseNotification";

enum class EventType : std::int32_t { Started = 0, Finished = 1 };
FERROX_ENUM(EventType);

// Starts the purchase notification on a gear.
#define VORN_EVTSHOWPURCHASENOTIFICATION_FIELDS(F)                                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::GearRefRef, gearRef, ferrox::kFieldPublic)                    \
    F(std::int32_t, gearCount, ferrox::kFieldPublic)                                               \
    F(::Vorn::Tarnwick::UIIoC::Game::Gear::PurchaseNotification::EventType, eventType,             \
      ferrox::kFieldPublic)
class EvtShowPurchaseNotification final : public System::Object {
    FERROX_CLASS(EvtShowPurchaseNotification, System::Object)
public:
    VORN_EVTSHOWPURCHASENOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowPurchaseNotification();
    ~EvtShowPurchaseNotification() override;
};

VORN_SHELL_DELEGATE(PurchaseNotificationUIStateFactory, Common::StateRef, Common::CloseAction)
} // namespace Gear::PurchaseNotification

namespace Gear::Details {
inline constexpr const char* kGearDetailsNamespace = "Vorn.Tarnwick.UIIoC.Game.Gear.Details";
using PurchaseNotification::EventType;

// The two notifications of a purchase: started and delivered.
#define VORN_EVTSHOWPURCHASESTAGE_FIELDS(F)                                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::GearRefRef, gearRef, ferrox::kFieldPublic)                    \
    F(std::int32_t, gearCount, ferrox::kFieldPublic)                                               \
    F(::Vorn::Tarnwick::UIIoC::Game::Gear::PurchaseNotification::EventType, eventType,             \
      ferrox::kFieldPublic)
class EvtShowPurchaseStartedNotification final : public System::Object {
    FERROX_CLASS(EvtShowPurchaseStartedNotification, System::Object)
public:
    VORN_EVTSHOWPURCHASESTAGE_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowPurchaseStartedNotification();
    ~EvtShowPurchaseStartedNotification() override;
};
class EvtShowPurchaseFinishedNotification final : public System::Object {
    FERROX_CLASS(EvtShowPurchaseFinishedNotification, System::Object)
public:
    VORN_EVTSHOWPURCHASESTAGE_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowPurchaseFinishedNotification();
    ~EvtShowPurchaseFinishedNotification() override;
};
// Leaves the purchase-started notification.
VORN_NAVIGATION_EVENT(EvtExitFromPurchaseNotification)

VORN_SHELL_DELEGATE(GearDetailsUIStateFactory, Common::StateRef, Common::CloseAction)
VORN_SHELL_DELEGATE(ShowPurchaseStartedNotification, void, GearRefRef, EventType, std::int32_t)
VORN_SHELL_DELEGATE(ShowPurchaseFinishedNotification, void, GearRefRef, EventType, std::int32_t)
VORN_SHELL_DELEGATE(ExitFromPurchaseNotification, void)
} // namespace Gear::Details

// Every class of this header but the three item factories, whose screens describe them.
void RegisterBaseScreenDelegateClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game
