// The facilities screen's view model and its three categories ("Safe", "Income Facilities",
// "Bonus Facilities"): income per hour, collected income against its maximum and the collect
// command; an accordion that keeps at most one category open and remembers it for the life of
// the process; each category's rows in reference order with maxed facilities behind, and the
// tutorial's moves, locks and callbacks.
#pragma once

#include "UI/Screens/Facilities/FacilityViewModelTypes.h"

namespace Vorn::Tarnwick::UIIoC::Game::Facilities {

using ExpandedHolder = UIIoC::Common::ViewModels::ValueHolder<bool>;

// `_info` is the play rules.
#define VORN_FACILITYGROUPVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Facilities::ExpandedHolder>, _isExpanded,         \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::StringRef, _name, ferrox::kFieldPrivate)                                             \
    F(::Vorn::Tarnwick::UIIoC::Game::Facilities::FacilityType, _type, ferrox::kFieldPrivate)       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Facilities::FacilityItemFactory>,                 \
      _facilityFactory, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Facilities::GroupToggledHandler>,                 \
      onToggleCollapsed, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Facilities::FacilityItemCollection>, _facilities, \
      ferrox::kFieldPrivate)

// One category of the screen with its rows. Objects have to come from New: the constructor leaves
// the holder, the factory and the event handler unset, and other methods use them unchecked.
class FacilityGroupViewModel final : public IFacilityGroupViewModel {
    FERROX_CLASS(FacilityGroupViewModel, IFacilityGroupViewModel)
public:
    VORN_FACILITYGROUPVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    FacilityGroupViewModel() = default;

    // Factory and info must be given, and info must be the play rules, or an argument error is
    // raised. A null name becomes an empty one.
    static ferrox::Ref<FacilityGroupViewModel> New(ferrox::StringRef name, FacilityType type,
                                                   ferrox::Ref<FacilityItemFactory> factory,
                                                   ferrox::Ref<System::Object> info,
                                                   bool isExpanded);

    // The handler receives the group after every change of its expanded state, opening and closing
    // alike; isExpanded tells which it was.
    void add_onToggleCollapsed(ferrox::Ref<GroupToggledHandler> handler) override;
    // Takes off a handler equal to the one added; the event stays callable when none is left.
    void remove_onToggleCollapsed(ferrox::Ref<GroupToggledHandler> handler) override;
    Readable<FacilityType> facilityType() override;
    Readable<ferrox::StringRef> name() override;
    // The live holder, so a change shows at once and does not wait for a state change.
    Readable<bool> isExpanded() override;
    // False while the tutorial disables the expand button.
    Readable<bool> isEnabled() override;
    // Made on the first call; later calls return the same collection until the group is destroyed.
    ferrox::Ref<FacilityItemCollection> facilities() override;
    void ToggleExpanded() override;

    // The type and the name are set in New and do not change afterwards, so their cached values
    // hold for the life of the group.
    FacilityType ReadType() { return _type; }
    ferrox::StringRef ReadName() { return _name; }
    bool ReadIsEnabled();
    // Builds a new list on each call, with maxed facilities behind and the tutorial's move applied
    // last.
    ferrox::Ref<System::Collections::Generic::List<FacilityRefRef>> ReadFacilities();
    // Each call makes a new row; the collection that asked for it also destroys it.
    ferrox::Ref<IFacilityItemViewModel> MakeItem(FacilityRefRef facility);
    // Called by the expanded holder, and passes the change on as onToggleCollapsed.
    void HandleCollapsedChanged();
    // The rules' event says nothing about what changed, so all cached values are signalled
    // together.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// `_info` is the play rules and `_orders` an IPlayOrders, both kept as plain objects and cast on
// use. `_groups` and `CategoryToggled` are set from New on; `_showHelp` may be null.
#define VORN_FACILITYLISTVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Facilities::GroupViewModelFactory>,               \
      _groupFactory, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Facilities::FacilityGroupCollection>, _groups,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Facilities::GroupToggledHandler>,                 \
      CategoryToggled, ferrox::kFieldPrivate)

// The screen's model and owner of its groups. It has to be made by New, which also creates the
// three groups and joins them to the accordion.
class FacilityListViewModel final : public IFacilityListViewModel {
    FERROX_CLASS(FacilityListViewModel, IFacilityListViewModel)
public:
    VORN_FACILITYLISTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    FacilityListViewModel() = default;

    // The category open when the screen was last used (−1: none remembered).
    static inline std::int32_t _currentCategoryIndex = -1;

    // info: the play rules; orders: an IPlayOrders.
    static ferrox::Ref<FacilityListViewModel> New(ferrox::Ref<System::Object> info,
                                                  ferrox::Ref<System::Object> orders,
                                                  ferrox::Ref<GroupViewModelFactory> groupFactory,
                                                  ferrox::Ref<System::Action<>> showHelp);

    // Raised for each category that changes, including one the accordion closes, so opening a
    // second category leads to two calls: first for the closed one, then for the opened one.
    void add_CategoryToggled(ferrox::Ref<GroupToggledHandler> handler) override;
    void remove_CategoryToggled(ferrox::Ref<GroupToggledHandler> handler) override;
    // The index of the open category, or -1 for none; the tutorial can force it to 1.
    Readable<std::int32_t> categoryIndex() override;
    Readable<std::int32_t> incomePerHour() override;
    Readable<std::int32_t> maxIncome() override;
    // Grows as time passes, so it is re-read with the timer and not just on state changes.
    Readable<std::int32_t> currentIncome() override;
    Readable<bool> isScrollLocked() override;
    // The same collection for the life of the model; it is emptied when the model is destroyed.
    ferrox::Ref<FacilityGroupCollection> groups() override { return _groups; }
    // True as soon as the collected amount is above 0; it follows the timer like currentIncome.
    Readable<bool> canCollect() override;
    void CollectIncome() override;
    // Does nothing if no help action was given.
    void ShowHelp() override;

    std::int32_t ReadCategoryIndex();
    std::int32_t ReadIncomePerHour();
    std::int32_t ReadMaxIncome();
    std::int32_t ReadCurrentIncome();
    bool ReadIsScrollLocked();
    bool ReadCanCollect();
    // The condition for values that move with the clock at any time, in contrast to a facility
    // row, whose countdown moves just during a build.
    bool Always() { return true; }
    // Called by a group whose state has already changed, and called again from within itself for
    // each group it closes.
    void HandleCategoryCollapsed(ferrox::Ref<IFacilityGroupViewModel> group);
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    // Detaches from the rules and from the groups, then destroys the groups, since the list made
    // them.
    void OnDestroyed() override;
};

// The categories in index order: the shown names and their types.
inline constexpr const char* kCategoryNames[] = {"Safe", "Income Facilities", "Bonus Facilities"};
// The position is the category index, shared with the names above. New walks indexes 0 to 2, and
// ReadCategoryIndex counts on Income at 1, so a change of order or length has to be made in those
// places too.
inline constexpr FacilityType kCategoryTypes[] = {FacilityType::Safe, FacilityType::Income,
                                                  FacilityType::Bonus};

void RegisterFacilityViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities
