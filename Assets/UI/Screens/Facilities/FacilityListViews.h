// The facilities screen's views: the screen (income per hour, collected income against its
// maximum with a fill bar, the collect button and its celebration, help, and one list of the
// three categories of differing heights, scrolled to an opened category three frames after it
// opens) and a category (header, arrow and its rows, drawn from the screen's shared pool).
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UINestedGridVisibilityProvider.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/Views/Bindings/ItemVisibility.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Framework/Views/Pool/Pool.h"
#include "UI/Screens/Facilities/FacilityItemView.h"
#include "UI/Screens/Facilities/FacilityViewModelTypes.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Facilities {

using FacilityItemPool = UIIoC::Common::Views::Pool::Pool<ferrox::Ref<FacilityItemView>>;
// Declared ahead because FacilityGroupView names it in an alias before the class itself is
// defined.
class FacilityGroupImaginaryView;

// The field list is written once and expanded twice: FERROX_DECLARE_FIELD makes the members in the
// class, and FERROX_RECORD_FIELD records them in the class description. A field added here reaches
// both, whereas one declared directly in the class would be missing from the description.
#define VORN_FACILITYGROUPVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<VORN_FACILITY_LABEL>, TitleLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UIVirtualGrid>, itemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UINestedGridVisibilityProvider>, visibilityProvider, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UIWidget>, BoundsWidget, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UISprite>, ArrowSprite, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, ExpandButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Facilities::FacilityItemPool>, _itemsPool,        \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<ferrox::Ref<System::Object>>>, OnSizeChanged,                     \
      ferrox::kFieldPrivate)

// The view of one category. It can be bound to different categories in turn, so what it shows
// should come from the view model and be set up in Wire.
class FacilityGroupView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IFacilityGroupViewModel> {
    FERROX_CLASS(FacilityGroupView,
                 UIIoC::Common::Views::FerroxBehaviourView<IFacilityGroupViewModel>)
public:
    static constexpr std::int32_t HeaderHeight = 108;
    static constexpr std::int32_t ItemHeight = 320;
    static constexpr std::int32_t FooterHeight = 16;
    // The category's stand-in under the view's own name.
    using ImaginaryView = ::Vorn::Tarnwick::UIIoC::Game::Facilities::FacilityGroupImaginaryView;
    VORN_FACILITYGROUPVIEW_FIELDS(FERROX_DECLARE_FIELD)
    FacilityGroupView();
    // Must be called before Wire, which binds rows only if a pool is present.
    void Setup(ferrox::Ref<FacilityItemPool> pool) { _itemsPool = std::move(pool); }
    // 124 while closed, else 124 + 320 per facility.
    static std::int32_t CalculateBounds(IFacilityGroupViewModel* viewModel);
    // Handlers receive the view itself as a plain object, once for each ShowExpanded call, even if
    // the height has stayed the same.
    void add_OnSizeChanged(ferrox::Ref<System::Action<ferrox::Ref<System::Object>>> handler);
    void remove_OnSizeChanged(ferrox::Ref<System::Action<ferrox::Ref<System::Object>>> handler);

protected:
    void Wire() override;

public:
    // Sets the height of BoundsWidget from the current view model, and does nothing without that
    // widget.
    void UpdateBounds();
    // Given to the row binding as its last callback, to let the grid lay its rows out again.
    void Reposition();
    void ShowExpanded(bool expanded);
    void PlaceItem(ferrox::Ref<FacilityItemView> view, std::int32_t index);
    void BindItem(ferrox::Ref<FacilityItemView> view, ferrox::Ref<IFacilityItemViewModel> vm);
    // The limits themselves are ignored, since the height depends on the facility count and not on
    // which rows are in sight. The call merely serves as a moment to refresh the height.
    void SetItemsLimits(std::int32_t, std::int32_t) { UpdateBounds(); }
};

// Stands for one category in the list while no view is made for it: its size follows the
// category's opening and its facility count.
#define VORN_FACILITYGROUPIMAGINARYVIEW_FIELDS(F)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Facilities::IFacilityGroupViewModel>, _viewModel, \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<UIIoC::Common::Views::Bindings::SizeChangedHandler>, SizeChanged,                \
      ferrox::kFieldPrivate)

class FacilityGroupImaginaryView final : public System::Object,
                                         public UIIoC::Common::Views::Bindings::ISized,
                                         public System::IDisposable {
    FERROX_CLASS(FacilityGroupImaginaryView, System::Object)
public:
    VORN_FACILITYGROUPIMAGINARYVIEW_FIELDS(FERROX_DECLARE_FIELD)
    FacilityGroupImaginaryView() = default;
    static ferrox::Ref<FacilityGroupImaginaryView>
    New(ferrox::Ref<IFacilityGroupViewModel> viewModel);
    void
    add_SizeChanged(ferrox::Ref<UIIoC::Common::Views::Bindings::SizeChangedHandler> l) override;
    void
    remove_SizeChanged(ferrox::Ref<UIIoC::Common::Views::Bindings::SizeChangedHandler> l) override;
    std::int32_t get_Size() override;
    void Dispose() override;
    // Public because New and Dispose bind it as the handler for both changes. It raises
    // SizeChanged if there are listeners.
    void HandleChanged();
};

// Given the row pool, a new category view.
VORN_SHELL_DELEGATE(CategoryFactory, ferrox::Ref<FacilityGroupView>, ferrox::Ref<FacilityItemPool>)
using FacilityItemViewCreator = System::Func<ferrox::Ref<FacilityItemView>>;

// The public fields are the screen's widgets and settings, and the private ones its running state.
// _listBinding is held as a plain object, and ScrollTarget casts it back to the list type.
// _categoryIndexDelay counts the Update calls left, with 0 meaning that no scroll is pending, and
// _categoryIndex is the category to scroll to, with -1 for the top.
#define VORN_FACILITYLISTVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<OndraEngine::Transform>, itemsRoot, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UICustomScrollView>, scrollView, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIPanel>, itemsPanel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<OndraEngine::Transform>, ItemPoolRoot, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_FACILITY_LABEL>, IncomePerHourLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_FACILITY_LABEL>, IncomeLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UISlider>, IncomeSlider, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<VORN_FACILITY_LABEL>, ClaimedSCLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, ClaimedSCFanfare, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIButton>, CollectIncomeButton, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall>, delayDelegateCall,                     \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIAnimationCurvesGroup>, WithdrawFanfare, ferrox::kFieldPublic)                  \
    F(std::int32_t, autoScrollOffsetFromTop, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Facilities::CategoryFactory>, _categoryFactory,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _listBinding, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Facilities::FacilityItemPool>, _pool,             \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _categoryIndexDelay, ferrox::kFieldPrivate)                                    \
    F(std::int32_t, _categoryIndex, ferrox::kFieldPrivate)                                         \
    F(bool, _firstTime, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<System::Object>, _collectAnimation, ferrox::kFieldPrivate)

// The screen's view. It owns the row pool and the pending scroll, and it lends its methods to the
// list binding as callbacks for making, binding, unbinding and removing category views.
class FacilityListView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IFacilityListViewModel> {
    FERROX_CLASS(FacilityListView,
                 UIIoC::Common::Views::FerroxBehaviourView<IFacilityListViewModel>)
public:
    // The category view factory under the view's own name.
    using CategoryFactory = ::Vorn::Tarnwick::UIIoC::Game::Facilities::CategoryFactory;
    // The constructor leaves no scroll pending. _firstTime stays true until the first
    // InitializeCategory and is not set again by Unwire, so a second wiring counts as a return to
    // the screen.
    VORN_FACILITYLISTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    FacilityListView()
        : autoScrollOffsetFromTop(100), _categoryIndexDelay(0), _categoryIndex(-1),
          _firstTime(true) {}
    // Needed before the list asks for its first category view, because CreateCategoryView raises
    // if the factory is missing.
    void Setup(ferrox::Ref<CategoryFactory> categoryFactory,
               ferrox::Ref<FacilityItemViewCreator> newItemView);
    // Every frame: CheckCategoryScroll.
    void Update();
    // The pending scroll, one frame at a time; at 0 the list springs to the target.
    void CheckCategoryScroll();
    // The vertical position the pending scroll goes to (1000 for the top).
    float ScrollTarget();
    // The rows' root at the list's origin, where the list binding lays row 0 out.
    void PutRowsAtListOrigin();
    // The fill of the collected income: 0 for a maximum of 0 or less.
    static float IncomeFill(std::int32_t current, std::int32_t maximum);

protected:
    void Wire() override;
    // Takes back the toggle subscription and drops the list binding before the base class does its
    // own part.
    void Unwire() override;

public:
    // The next four methods are the list binding's callbacks. Create and Remove begin and end a
    // view's life, while Bind and Unbind switch a living view between categories.
    ferrox::Ref<FacilityGroupView> CreateCategoryView();
    void RemoveCategoryView(ferrox::Ref<FacilityGroupView> view);
    void BindCategoryView(ferrox::Ref<FacilityGroupView> view,
                          ferrox::Ref<IFacilityGroupViewModel> vm);
    void UnbindCategoryView(ferrox::Ref<FacilityGroupView> view);
    // The pool's callback for a row given back. It accepts null and hides the pool's root if that
    // is still active.
    void ReleaseItem(ferrox::Ref<FacilityItemView> view);
    void InitializeCategory();
    // Reacts to openings only, and leaves the scrolling itself to CheckCategoryScroll.
    void HandleCategoryToggled(ferrox::Ref<IFacilityGroupViewModel> group);
    void ShowIncome(std::int32_t current, std::int32_t maximum);
    // Runs on the collect button and does nothing without a view model. It shows the fanfare,
    // collects, and starts the animation whose end calls HideFanfare.
    void CollectIncome();
    void HideFanfare();
    // Jumps to the start position at once, unlike the pending scroll, which springs there.
    void ResetScroll();
};

// Covers the three view classes and CategoryFactory; a further class described for this screen
// needs its own line in it.
void RegisterFacilityListViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities
