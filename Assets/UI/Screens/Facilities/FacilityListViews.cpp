#include "UI/Screens/Facilities/FacilityListViews.h"

#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/VirtualCollectionBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Facilities/FacilityFormats.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Facilities {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace GA = Vorn::UI::GameActions;
using Localization::Strings;
using ObjectRef = ferrox::Ref<System::Object>;
using SizeHandler = System::Action<ObjectRef>;

namespace {

// A label that is not assigned is skipped, so callers can pass optional fields without a check of
// their own. The text goes in as already localized.
void SetListText(const ferrox::Ref<VORN_FACILITY_LABEL>& label, ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(std::move(text));
}

void ShowObject(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}

// A null string becomes an empty one, so the result can be joined with other text without a check.
std::string ListUtf8(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string();
}

// Ties one readable value to a plain function that gets the view and the value. The unary + at the
// call sites turns a captureless lambda into the function pointer wanted here, so such a function
// reaches its state through the view pointer alone.
template <class V, class T> void BindValue(V& view, Readable<T> value, void (*show)(V*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

// The widget kit's put-under: parented in place, in the parent's layer, at rest.
void PutUnderAtRest(OndraEngine::GameObject* child, OndraEngine::GameObject* parent) {
    // With false the child keeps its local values instead of its place in the world. A pooled row
    // may still carry values from earlier use, which is why position, rotation and scale are all
    // reset below.
    child->get_transform()->SetParent(parent->get_transform().Get(), false);
    NGUITools::SetLayer(child, parent->get_layer());
    child->get_transform()->set_localPosition(OndraEngine::Vector3{0.0f, 0.0f, 0.0f});
    child->get_transform()->set_localEulerAngles(OndraEngine::Vector3{0.0f, 0.0f, 0.0f});
    child->get_transform()->set_localScale(OndraEngine::Vector3{1.0f, 1.0f, 1.0f});
}

// Springs the list's panel so that list y lies at the window's top, kept within the content.
void ScrollListToY(UICustomScrollView& scrollView, float y, float strength) {
    // The panel may be missing or already destroyed when a delayed scroll comes due, and then
    // nothing moves.
    ferrox::Ref<UIPanel> panel = scrollView.get_panel();
    if (!OndraEngine::IsAlive(panel))
        return;
    const float h = panel->get_finalClipRegion().w;
    // The panel moves opposite to the list: a lower (more negative) y needs a higher panel. With a
    // window 800 high, list y -1000 gives 400 + 1000 = 1400.
    OndraEngine::Vector3 target{0.0f, h / 2.0f - y, 0.0f};
    scrollView.UpdateScrollbars();
    const OndraEngine::Bounds bounds = scrollView.get_bounds();
    const float by = bounds.min().y, bw = bounds.max().y;
    const float sizeY = bw - by;
    const float c = panel->get_baseClipRegion().y;
    // Soft edges widen the permitted range by their height at both ends. Other clipping modes add
    // nothing.
    const float s =
        panel->get_clipping() == UIDrawCallClipping::SoftClip ? panel->get_clipSoftness().y : 0.0f;
    // This reduces to -by - h/2 + c + s, the place where the content's bottom meets the window's
    // bottom. For content from -2000 to 0, a window of 800 and c and s of 0, it is 1600.
    const float highest = sizeY - h / 2.0f - bw + c + s;
    // This reduces to h/2 - bw + c - s, the place where the content's top meets the window's top:
    // 400 for the same numbers.
    const float lowest = sizeY + h / 2.0f + by - 2.0f * bw + c - s;
    if (target.y > highest)
        target.y = highest;
    // This limit is applied last so that it wins when the content is shorter than the window.
    // Content 500 high in a window of 800 gives highest 100 and lowest 400, and the list then
    // rests at its top.
    if (target.y < lowest)
        target.y = lowest;
    SpringPanel::Begin(panel->get_gameObject().Get(), target, strength);
}

} // namespace

// ---- category

FERROX_DESCRIBE(FacilityGroupView){VORN_FACILITYGROUPVIEW_FIELDS(FERROX_RECORD_FIELD)}

// The event starts with a handler that does nothing, so it can be invoked before anyone
// subscribes.
FacilityGroupView::FacilityGroupView()
    : OnSizeChanged(SizeHandler::Static([](ObjectRef) {})) {}

void FacilityGroupView::add_OnSizeChanged(ferrox::Ref<SizeHandler> handler) {
    OnSizeChanged = ferrox::corlib::Combine(OnSizeChanged, handler);
}
void FacilityGroupView::remove_OnSizeChanged(ferrox::Ref<SizeHandler> handler) {
    OnSizeChanged = ferrox::corlib::Remove(OnSizeChanged, handler);
}

std::int32_t FacilityGroupView::CalculateBounds(IFacilityGroupViewModel* vm) {
    const std::int32_t frame = HeaderHeight + FooterHeight;
    if (!vm || !vm->isExpanded()->get_value())
        return frame;
    return frame + ItemHeight * vm->facilities()->get_Count();
}

// The height covers all facilities of an open category and not just the rows that currently have
// views, so the space is right while rows come and go.
void FacilityGroupView::UpdateBounds() {
    if (BoundsWidget)
        BoundsWidget->set_height(CalculateBounds(get_viewModel().Get()));
}

void FacilityGroupView::Reposition() {
    if (itemsRoot)
        itemsRoot->Reposition();
}

// The height is set before OnSizeChanged is raised, so a handler that reads the widget sees the
// new size. The arrow is unrotated while open and turned half round while closed.
void FacilityGroupView::ShowExpanded(bool expanded) {
    UpdateBounds();
    if (ArrowSprite)
        ArrowSprite->get_transform()->set_localEulerAngles(
            OndraEngine::Vector3{0.0f, 0.0f, expanded ? 0.0f : 180.0f});
    if (itemsRoot)
        itemsRoot->get_gameObject()->SetActive(expanded);
    if (OnSizeChanged)
        OnSizeChanged->Invoke(ObjectRef(this));
}

// Parents the row under the grid and names it after its index, padded to three digits: 7 becomes
// "007". Up to 999 the names therefore sort as text in index order. The 16 bytes hold any 32-bit
// number with its sign and terminator.
void FacilityGroupView::PlaceItem(ferrox::Ref<FacilityItemView> view, std::int32_t index) {
    if (!view || !itemsRoot)
        return;
    view->get_transform()->SetParent(itemsRoot->get_transform().Get(), false);
    char name[16];
    std::snprintf(name, sizeof name, "%03d", index);
    view->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

// The row is placed under the grid, in the grid's layer, before it gets its view model. Unlike
// PlaceItem, this expects a view that is not null.
void FacilityGroupView::BindItem(ferrox::Ref<FacilityItemView> view,
                                 ferrox::Ref<IFacilityItemViewModel> vm) {
    if (itemsRoot)
        PutUnderAtRest(view->get_gameObject().Get(), itemsRoot->get_gameObject().Get());
    view->set_viewModel(std::move(vm));
}

// Connects the category to its view model, which must be set by now since it is used without a
// check. Title, enabled state and opening are bound in every case, while the button and the rows
// depend on their parts being assigned.
void FacilityGroupView::Wire() {
    const ferrox::Ref<FacilityGroupView> self(this);
    const ferrox::Ref<IFacilityGroupViewModel> vm = get_viewModel();
    BindValue<FacilityGroupView, ferrox::StringRef>(
        *this, vm->name(), +[](FacilityGroupView* v, ferrox::StringRef s) {
            SetListText(v->TitleLabel,
                        s ? System::Strings::ToUpperInvariant(s.Get()) : ferrox::NewString(""));
        });
    // The click goes straight to the view model. The view changes only through the isExpanded
    // binding further down, so it follows the model's state whoever changed it.
    if (ExpandButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ExpandButton, System::Action<>::Create<&IFacilityGroupViewModel::ToggleExpanded>(vm)));
    // Rows need both the visibility provider and the pool, so Setup has to come before Wire.
    // Without them the category still shows its header and computes its height, but gets no rows.
    // The unbinder clears a row's view model so that a row out of use no longer follows its old
    // facility.
    if (visibilityProvider && _itemsPool)
        AddBinding(
            Bindings::VirtualCollectionBinding<ferrox::Ref<IFacilityItemViewModel>,
                                               ferrox::Ref<FacilityItemView>>::
                New(vm->facilities(), visibilityProvider,
                    Bindings::LimitsSetterDelegate::Create<&FacilityGroupView::SetItemsLimits>(
                        self),
                    _itemsPool,
                    Bindings::ItemPlacementDelegate<ferrox::Ref<FacilityItemView>>::Create<
                        &FacilityGroupView::PlaceItem>(self),
                    Bindings::ItemBinderDelegate<
                        ferrox::Ref<IFacilityItemViewModel>,
                        ferrox::Ref<FacilityItemView>>::Create<&FacilityGroupView::BindItem>(self),
                    Bindings::ItemUnbinderDelegate<ferrox::Ref<FacilityItemView>>::Static(
                        [](ferrox::Ref<FacilityItemView> view) { view->set_viewModel(nullptr); }),
                    System::Action<>::Create<&FacilityGroupView::Reposition>(self)));
    BindValue<FacilityGroupView, bool>(
        *this, vm->isEnabled(), +[](FacilityGroupView* v, bool on) {
            if (v->ExpandButton)
                v->ExpandButton->set_isEnabled(on);
        });
    BindValue<FacilityGroupView, bool>(
        *this, vm->isExpanded(), +[](FacilityGroupView* v, bool open) { v->ShowExpanded(open); });
}

// ---- imaginary category

FERROX_DESCRIBE(FacilityGroupImaginaryView) {
    // The list's factory passes this object on as a plain System::Object, so the class description
    // names the interfaces as well as the fields.
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::Bindings::ISized>());
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    VORN_FACILITYGROUPIMAGINARYVIEW_FIELDS(FERROX_RECORD_FIELD)
}

using ImaginaryRef = ferrox::Ref<FacilityGroupImaginaryView>;

// Subscribes one handler to both things that decide the size: the opening and the facility
// collection. A null view model is refused here, so the subscriptions below can rely on it.
ImaginaryRef FacilityGroupImaginaryView::New(ferrox::Ref<IFacilityGroupViewModel> vm) {
    if (!vm)
        ferrox::corlib::ThrowArgumentNull("viewModel");
    ImaginaryRef view = ferrox::New<FacilityGroupImaginaryView>();
    view->_viewModel = vm;
    auto changed = System::Action<>::Create<&FacilityGroupImaginaryView::HandleChanged>(view);
    vm->isExpanded()->add_onValueChanged(changed);
    vm->facilities()->add_Changed(changed);
    return view;
}

void FacilityGroupImaginaryView::add_SizeChanged(ferrox::Ref<Bindings::SizeChangedHandler> l) {
    SizeChanged = ferrox::corlib::Combine(SizeChanged, l);
}
void FacilityGroupImaginaryView::remove_SizeChanged(ferrox::Ref<Bindings::SizeChangedHandler> l) {
    SizeChanged = ferrox::corlib::Remove(SizeChanged, l);
}
// Computed afresh at each call, so it needs no update when the category changes. After Dispose the
// view model is null and the result is the closed height, 124.
std::int32_t FacilityGroupImaginaryView::get_Size() {
    return FacilityGroupView::CalculateBounds(_viewModel.Get());
}
void FacilityGroupImaginaryView::HandleChanged() {
    if (SizeChanged)
        SizeChanged->Invoke(ObjectRef(this));
}
// Undoes the two subscriptions made in New. The delegate built here is a new object, so removal
// relies on delegates being equal when target and method are equal, as in .NET. Clearing
// _viewModel makes a second call do nothing.
void FacilityGroupImaginaryView::Dispose() {
    if (!_viewModel)
        return;
    const ImaginaryRef self(this);
    auto changed = System::Action<>::Create<&FacilityGroupImaginaryView::HandleChanged>(self);
    _viewModel->isExpanded()->remove_onValueChanged(changed);
    _viewModel->facilities()->remove_Changed(changed);
    _viewModel = nullptr;
}

// ---- screen

VORN_DESCRIBE_SHELL_DELEGATE(CategoryFactory)

FERROX_DESCRIBE(FacilityListView) {
    // Update is recorded by name next to the fields so that the runtime can find it. The countdown
    // of the pending scroll depends on its being called.
    VORN_FACILITYLISTVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&FacilityListView::Update>("Update");
}

using ListViewRef = ferrox::Ref<FacilityListView>;
using CategoryListBinding =
    Bindings::NonUniformVirtualCollectionBinding<ferrox::Ref<IFacilityGroupViewModel>,
                                                 ferrox::Ref<FacilityGroupView>>;

// Creates the one row pool that every category view receives from CreateCategoryView. The pool
// gets three callbacks: how to make a row, how to destroy it, and how to park it when it is given
// back.
void FacilityListView::Setup(ferrox::Ref<CategoryFactory> categoryFactory,
                             ferrox::Ref<FacilityItemViewCreator> newItemView) {
    _categoryFactory = std::move(categoryFactory);
    _pool = FacilityItemPool::New(
        std::move(newItemView),
        FacilityItemPool::Destroy::Static([](ferrox::Ref<FacilityItemView> view) {
            if (view)
                OndraEngine::Object::Destroy(view.Get());
        }),
        FacilityItemPool::Destroy::Create<&FacilityListView::ReleaseItem>(ListViewRef(this)));
}

void FacilityListView::ReleaseItem(ferrox::Ref<FacilityItemView> view) {
    if (!view)
        return;
    // Rows out of use wait under the pool's root, which is kept hidden: a parked row (still
    // showing its last facility) must not be drawn over the screen.
    if (ItemPoolRoot && ItemPoolRoot->get_gameObject()->get_activeSelf())
        ItemPoolRoot->get_gameObject()->SetActive(false);
    // With false the row keeps its local values under the new parent. If no pool root is assigned,
    // it is left without a parent.
    view->get_transform()->SetParent(ItemPoolRoot ? ItemPoolRoot.Get() : nullptr, false);
    view->get_transform()->set_localPosition(OndraEngine::Vector3{0.0f, 0.0f, 0.0f});
}

// Hands the shared pool to the factory and puts the new view under the rows' root. A missing
// factory or a null result raises at once, so the list is never given a null view.
ferrox::Ref<FacilityGroupView> FacilityListView::CreateCategoryView() {
    if (!_categoryFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<FacilityGroupView> view = _categoryFactory->Invoke(_pool);
    if (!view)
        ferrox::RaiseNullReference();
    if (itemsRoot)
        PutUnderAtRest(view->get_gameObject().Get(), itemsRoot->get_gameObject().Get());
    return view;
}

// Hides and detaches the view before Destroy, so it is no longer drawn or counted among the
// children of the rows' root by then.
void FacilityListView::RemoveCategoryView(ferrox::Ref<FacilityGroupView> view) {
    if (!view)
        return;
    view->get_gameObject()->SetActive(false);
    view->get_transform()->set_parent(nullptr);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(view->get_gameObject().Get());
}

void FacilityListView::BindCategoryView(ferrox::Ref<FacilityGroupView> view,
                                        ferrox::Ref<IFacilityGroupViewModel> vm) {
    view->get_gameObject()->SetActive(true);
    view->set_viewModel(std::move(vm));
}

// The view is only hidden and cut off from its category, not destroyed. BindCategoryView can
// switch it on again for another one.
void FacilityListView::UnbindCategoryView(ferrox::Ref<FacilityGroupView> view) {
    view->get_gameObject()->SetActive(false);
    view->set_viewModel(nullptr);
}

float FacilityListView::IncomeFill(std::int32_t current, std::int32_t maximum) {
    // A maximum of 0 has no fraction: the bar stays empty rather than showing NaN.
    if (maximum <= 0)
        return 0.0f;
    // Both numbers are converted before dividing, since 50 / 200 in integers would be 0 instead of
    // 0.25. The result is not capped: 150 of 100 gives 1.5.
    return static_cast<float>(current) / static_cast<float>(maximum);
}

// Only the current amount goes through FacilityFormats. The maximum is written as plain digits in
// smaller type, so 500 appears as "[sub]/500[/sub]".
void FacilityListView::ShowIncome(std::int32_t current, std::int32_t maximum) {
    SetListText(IncomeLabel, ferrox::NewString(ListUtf8(FacilityFormats::Count(current)) +
                                               "[sub]/" + std::to_string(maximum) + "[/sub]"));
    if (IncomeSlider)
        IncomeSlider->set_value(IncomeFill(current, maximum));
}

// The category list lays its rows out downwards from its scroll view's origin and measures its
// window and its extent from there: a rows' root placed elsewhere (at the window's top) would
// leave that much of the list's end out of reach, and a list that shrinks (a category closed)
// would be pulled past its content. The root goes to the origin and the list moves by as much
// the other way, its clip window shifted back, so the rows are drawn where they were.
void FacilityListView::PutRowsAtListOrigin() {
    if (!itemsRoot || !scrollView)
        return;
    ferrox::Ref<OndraEngine::Transform> list = scrollView->get_transform();
    // The shift is right only if the root is a direct child of the list, because only then is its
    // local y measured in the list's own space.
    if (itemsRoot->get_parent().Get() != list.Get())
        return;
    OndraEngine::Vector3 at = itemsRoot->get_localPosition();
    const float offset = at.y;
    // After one correction y is exactly 0, so a repeated Wire stops here and does not move the
    // list again.
    if (offset == 0.0f)
        return;
    at.y = 0.0f;
    itemsRoot->set_localPosition(at);
    // For a root at y 300, the root goes to 0, the list goes up by 300 and the clip offset goes
    // down by 300. Leaving out any of the three would move either the rows or the window on
    // screen.
    list->set_localPosition(list->get_localPosition() + OndraEngine::Vector3{0.0f, offset, 0.0f});
    if (ferrox::Ref<UIPanel> panel = scrollView->GetComponent<UIPanel>();
        OndraEngine::IsAlive(panel)) {
        OndraEngine::Vector2 clip = panel->get_clipOffset();
        clip.y -= offset;
        panel->set_clipOffset(clip);
    }
}

void FacilityListView::ResetScroll() {
    if (scrollView)
        scrollView->ResetPosition();
}

// Picks the scroll for a freshly wired screen. An index other than -1 starts the countdown towards
// that category. With -1 the very first wiring resets the position at once, and later ones spring
// back to the top after the countdown.
void FacilityListView::InitializeCategory() {
    const std::int32_t index = get_viewModel()->categoryIndex()->get_value();
    if (index != -1) {
        _categoryIndexDelay = 3;
        _categoryIndex = index;
    } else if (_firstTime) {
        ResetScroll();
    } else {
        _categoryIndexDelay = 3;
        _categoryIndex = -1;
    }
    _firstTime = false;
}

// Only opening a category scrolls to it; closing leaves the list where it is. The group is found
// by identity, and one that is not in the list changes nothing. A second opening during the
// countdown replaces the index and starts again from 3.
void FacilityListView::HandleCategoryToggled(ferrox::Ref<IFacilityGroupViewModel> group) {
    if (!group || !group->isExpanded()->get_value())
        return;
    ferrox::Ref<FacilityGroupCollection> groups = get_viewModel()->groups();
    for (std::int32_t i = 0; i < groups->get_Count(); ++i)
        if (groups->get_Item(i).Get() == group.Get()) {
            _categoryIndexDelay = 3;
            _categoryIndex = i;
            return;
        }
}

void FacilityListView::HideFanfare() {
    ShowObject(ClaimedSCFanfare, false);
}

// The amount is read and shown before the view model's CollectIncome runs, because that call may
// change the current income and the fanfare is to show what was collected.
void FacilityListView::CollectIncome() {
    const ferrox::Ref<IFacilityListViewModel> vm = get_viewModel();
    if (!vm)
        return;
    ShowObject(ClaimedSCFanfare, true);
    SetListText(ClaimedSCLabel, FacilityFormats::Count(vm->currentIncome()->get_value()));
    vm->CollectIncome();
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    if (WithdrawFanfare)
        sequence->Add(GA::ActionCurvesGroup::New(WithdrawFanfare, 1));
    // The same handler serves a normal finish and an early termination, so the fanfare is hidden
    // either way.
    auto ended = GA::GameActionHandler::Bind(
        ListViewRef(this),
        [](FacilityListView* v, ferrox::Ref<GA::GameAction>) { v->HideFanfare(); });
    sequence->add_OnFinish(ended);
    sequence->add_OnTerminate(ended);
    _collectAnimation = sequence;
    sequence->Start();
}

// Binds the view model's values, builds the category list and then sets the starting scroll. The
// view model must be set, as it is used without a check, while most widgets may be missing.
void FacilityListView::Wire() {
    const ListViewRef self(this);
    const ferrox::Ref<IFacilityListViewModel> vm = get_viewModel();
    BindValue<FacilityListView, std::int32_t>(
        *this, vm->incomePerHour(), +[](FacilityListView* v, std::int32_t income) {
            SetListText(v->IncomePerHourLabel,
                        ferrox::NewString(ListUtf8(FacilityFormats::Count(income)) + "[sub]" +
                                          ListUtf8(Strings::GetString("IDS_HR")) + "[/sub]"));
        });
    BindValue<FacilityListView, bool>(
        *this, vm->isScrollLocked(), +[](FacilityListView* v, bool locked) {
            if (v->scrollView)
                v->scrollView->set_enabled(!locked);
        });
    // Both amounts share one binding because the label and the fill each need the pair.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&FacilityListView::ShowIncome>(self),
        vm->currentIncome(), vm->maxIncome()));
    BindValue<FacilityListView, bool>(
        *this, vm->canCollect(), +[](FacilityListView* v, bool on) {
            if (v->CollectIncomeButton)
                v->CollectIncomeButton->set_isEnabled(on);
        });
    if (CollectIncomeButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CollectIncomeButton, System::Action<>::Create<&FacilityListView::CollectIncome>(self)));
    if (HelpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IFacilityListViewModel::ShowHelp>(vm)));
    if (scrollView) {
        // This has to come before the list binding is created, since the binding measures the rows
        // from the list's origin.
        PutRowsAtListOrigin();
        // Which categories get a view is decided by the window the rows scroll in: the scroll
        // view's own panel (a separate items panel clips nothing).
        ferrox::Ref<UIPanel> window = scrollView->GetComponent<UIPanel>();
        if (!OndraEngine::IsAlive(window))
            window = itemsPanel;
        ferrox::Ref<CategoryListBinding> list = CategoryListBinding::Create(
            vm->groups(), window, scrollView, itemsRoot,
            CategoryListBinding::Imaginary::SizedFactory::Static(
                [](ferrox::Ref<IFacilityGroupViewModel> category) {
                    return ObjectRef(FacilityGroupImaginaryView::New(category));
                }),
            Bindings::RowFactoryDelegate<ferrox::Ref<FacilityGroupView>>::Create<
                &FacilityListView::CreateCategoryView>(self),
            Bindings::RowRemoverDelegate<ferrox::Ref<FacilityGroupView>>::Create<
                &FacilityListView::RemoveCategoryView>(self),
            Bindings::ItemBinderDelegate<
                ferrox::Ref<IFacilityGroupViewModel>,
                ferrox::Ref<FacilityGroupView>>::Create<&FacilityListView::BindCategoryView>(self),
            Bindings::ItemUnbinderDelegate<ferrox::Ref<FacilityGroupView>>::Create<
                &FacilityListView::UnbindCategoryView>(self),
            System::Action<>::Static([] {}));
        // Kept apart from the list of bindings so that ScrollTarget can ask it for a category's
        // position.
        _listBinding = list;
        AddBinding(list);
    }
    if (delayDelegateCall) {
        delayDelegateCall->Add(2, System::Action<>::Create<&FacilityListView::ResetScroll>(self));
        delayDelegateCall->Restart();
    }
    // Runs after _listBinding is set, though the category's position is looked up only when the
    // countdown ends.
    InitializeCategory();
    // This subscription is made directly and not through AddBinding, so Unwire has to remove it by
    // hand.
    vm->add_CategoryToggled(
        GroupToggledHandler::Create<&FacilityListView::HandleCategoryToggled>(self));
    ShowObject(ClaimedSCFanfare, false);
    if (WithdrawFanfare) {
        WithdrawFanfare->CollectElements();
        WithdrawFanfare->SetRelativeTime(0.0f);
    }
}

void FacilityListView::Unwire() {
    if (const ferrox::Ref<IFacilityListViewModel> vm = get_viewModel())
        vm->remove_CategoryToggled(
            GroupToggledHandler::Create<&FacilityListView::HandleCategoryToggled>(
                ListViewRef(this)));
    _listBinding = nullptr;
    FerroxBehaviourView::Unwire();
}

// For a category at position 1208 and the default offset of 100 the result is -1108, which leaves
// 100 units free above the category. Without a list binding the position counts as 0. Results
// above the content, such as 100 or 1000, are brought back to the top by ScrollListToY.
float FacilityListView::ScrollTarget() {
    if (_categoryIndex == -1)
        return 1000.0f;
    auto* list = dynamic_cast<CategoryListBinding*>(_listBinding.Get());
    const std::int32_t position =
        list ? list->get_ImaginaryList()->GetItemPosition(_categoryIndex) : 0;
    return static_cast<float>(autoScrollOffsetFromTop - position);
}

void FacilityListView::Update() {
    CheckCategoryScroll();
}

// Set to 3, the counter falls to 2 and 1 and reaches 0 on the third call, which scrolls once.
// Later calls return at the first check. The target is worked out only then, so size changes made
// during the wait are taken into account.
void FacilityListView::CheckCategoryScroll() {
    if (_categoryIndexDelay <= 0)
        return;
    if (--_categoryIndexDelay > 0)
        return;
    if (scrollView)
        ScrollListToY(*scrollView, ScrollTarget(), 5.0f);
}

// Registers the classes of this screen, the factory delegate among them, in the given image.
void RegisterFacilityListViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FacilityGroupView>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<FacilityGroupImaginaryView>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<CategoryFactory>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<FacilityListView>(image, kFacilitiesNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities
