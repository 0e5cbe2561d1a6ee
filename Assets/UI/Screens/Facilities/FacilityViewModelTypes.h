// The view-model faces of the facilities screen: a facility row, a category of rows and the
// screen itself, with the classification enums the rows and the details share.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "ferrox/corlib/System/TimeSpan.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Facilities {

// Shorthand for the observable value type that the properties below return. A view binds to the
// readable and not to a plain value, which is how later changes reach it.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

// What a facility is doing now. The tests show Locked for a facility not yet built whose first
// level has an unmet requirement, and also for one with no levels; an owned facility whose next
// level is blocked reads None.
enum class FacilityMode : std::int32_t { None = 0, Construction = 1, Upgrade = 2, Locked = 3 };
FERROX_ENUM(FacilityMode);
// The plate shown on a row. MaxLimited means a further level exists but its requirement is unmet,
// while Max means no level is left. With dock at level 1 and its second level needing the mine at
// level 2, dock reads MaxLimited until mine2 is built, then Owned.
enum class FacilityItemStatus : std::int32_t {
    NotOwned = 0,
    Constructing = 1,
    Owned = 2,
    Upgrading = 3,
    MaxLimited = 4,
    Max = 5
};
FERROX_ENUM(FacilityItemStatus);
// How a level-up is told: one more unit (Quantitive) or the same building upgraded.
enum class UpgradeFiction : std::int32_t { Quantitive = 0, Qualitive = 1 };
FERROX_ENUM(UpgradeFiction);

// One facility as a row sees it. Values that depend on the player's state follow state changes,
// while the countdown and its progress move with the timer, so they can lag behind the clock until
// the next update.
class IFacilityItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IFacilityItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IFacilityItemViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> id() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<std::int32_t> level() = 0;
    virtual Readable<std::int32_t> maxLevel() = 0;
    // Also true for a facility without any levels, so it does not imply that the facility is
    // owned.
    virtual Readable<bool> isMaxLevel() = 0;
    virtual Readable<UpgradeFiction> upgradeFiction() = 0;
    virtual Readable<bool> isEnabled() = 0;
    virtual Readable<FacilityType> type() = 0;
    // Whole units per hour with the fraction cut off: 12.9 reads as 12.
    virtual Readable<std::int32_t> hourlyIncome() = 0;
    virtual Readable<std::int32_t> safeCapacity() = 0;
    virtual Readable<ferrox::StringRef> effect() = 0;
    // The price of the next level, not of the current one: a mine at level 1 shows the cost of
    // mine2, 30.
    virtual Readable<std::int32_t> moneyCost() = 0;
    virtual Readable<FacilityMode> state() = 0;
    // Zero while nothing is being built.
    virtual Readable<System::TimeSpan> timeLeft() = 0;
    // The finished share from 0 to 1: with 900 of 3600 seconds left it is 0.75.
    virtual Readable<float> operationProgress() = 0;
    // Can hold a text although the facility is not locked, so test state() before showing it.
    virtual Readable<ferrox::StringRef> lockReason() = 0;
    virtual Readable<FacilityItemStatus> itemStatus() = 0;
    virtual void Open() = 0;
};

using FacilityItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<FacilityRefRef,
                                                  ferrox::Ref<IFacilityItemViewModel>>;

using GroupToggledHandler = System::Action<ferrox::Ref<IFacilityGroupViewModel>>;

// One category with its header and rows. Toggling raises onToggleCollapsed, through which the list
// closes the category that was open before.
class IFacilityGroupViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IFacilityGroupViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IFacilityGroupViewModel() = default;
    virtual void add_onToggleCollapsed(ferrox::Ref<GroupToggledHandler> handler) = 0;
    virtual void remove_onToggleCollapsed(ferrox::Ref<GroupToggledHandler> handler) = 0;
    virtual Readable<FacilityType> facilityType() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<bool> isExpanded() = 0;
    virtual Readable<bool> isEnabled() = 0;
    // Repeated calls hand back the same collection, so a view may ask on each size change without
    // cost.
    virtual ferrox::Ref<FacilityItemCollection> facilities() = 0;
    virtual void ToggleExpanded() = 0;
};

using FacilityGroupCollection =
    UIIoC::Common::ViewModels::ObservableCollection<ferrox::Ref<IFacilityGroupViewModel>>;

// The screen's categories and its income. At most one category is open at a time in the tested
// flows: opening Bonus closes Safe first.
class IFacilityListViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IFacilityListViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IFacilityListViewModel() = default;
    virtual void add_CategoryToggled(ferrox::Ref<GroupToggledHandler> handler) = 0;
    virtual void remove_CategoryToggled(ferrox::Ref<GroupToggledHandler> handler) = 0;
    // The category remembered or forced at construction, or -1 on a visit with nothing remembered,
    // even though Safe is opened then.
    virtual Readable<std::int32_t> categoryIndex() = 0;
    virtual Readable<std::int32_t> incomePerHour() = 0;
    virtual Readable<std::int32_t> maxIncome() = 0;
    virtual Readable<std::int32_t> currentIncome() = 0;
    virtual Readable<bool> isScrollLocked() = 0;
    virtual ferrox::Ref<FacilityGroupCollection> groups() = 0;
    virtual Readable<bool> canCollect() = 0;
    // Sends one collect order per call and does not check canCollect first.
    virtual void CollectIncome() = 0;
    virtual void ShowHelp() = 0;
};

// The enums, the three faces and the item factories of Base screens' delegate header.
void RegisterFacilityViewModelTypeClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities
