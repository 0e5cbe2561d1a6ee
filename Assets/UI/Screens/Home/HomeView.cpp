/*
 * Turns the home view model's two lists into spawned prefabs, tiles in the items grid and plates
 * in the paged strip, then lays them out, plays the entrance and keeps buttons in step with the
 * enable flags. Setup must come before the view model is set, because Wire makes plates that need
 * the factories. The collection bindings call back to create, place and remove views; placing
 * gives an object a two-digit name, which SortPlates orders by and PageOnce reads back as an
 * index. Update drives paging, page dots and the pinned scroll, with _centered as the state that
 * paging, dots and plate removal share.
 */
#include "UI/Screens/Home/HomeView.h"

#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/ScrollViews/NGUIExtensions.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Home/HomeItemViews.h"
#include "UI/Screens/Home/HomePlateViews.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Home {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace GA = Vorn::UI::GameActions;
using BehaviourRef = ferrox::Ref<OndraEngine::FerroxBehaviour>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using HomeViewRef = ferrox::Ref<HomeView>;

namespace {

// Pads with zeros so that comparing names as text gives number order: 2 becomes "02", which sorts
// before "10", while an unpadded "2" would sort after it.
ferrox::StringRef TwoDigits(std::int32_t index) {
    std::string text = std::to_string(index);
    if (text.size() < 2)
        text.insert(0, 2 - text.size(), '0');
    return ferrox::NewString(text.c_str());
}

// An object without a name yields an empty string, so the comparison in SortPlates and the atoi in
// PageOnce need no null check.
std::string NameOf(OndraEngine::Object* object) {
    ferrox::StringRef name = object->get_name();
    return name ? name->ToUtf8() : std::string();
}

// A new instance of the resource prefab under the parent.
GoRef SpawnUnder(const char* prefab, OndraEngine::GameObject* parent) {
    GoRef loaded =
        OndraEngine::Resources::Load<OndraEngine::GameObject>(ferrox::NewString(prefab).Get());
    // Stops with the prefab's name in the message, so a missing resource is reported where it is
    // loaded and not later as a null object under the grid.
    if (!loaded)
        ferrox::Throw<System::InvalidOperationException>(std::string("No resource prefab '") +
                                                         prefab + "'");
    return ::NGUITools::AddChild(parent, loaded.Get());
}

// Fetches the view component and throws when the prefab lacks it, so callers can use the result
// without a check. The prefab name serves the message alone.
template <class V> ferrox::Ref<V> ViewOn(const GoRef& go, const char* prefab) {
    ferrox::Ref<V> view = go->GetComponent<V>();
    if (!view)
        ferrox::Throw<System::InvalidOperationException>(std::string("Prefab '") + prefab +
                                                         "' does not carry its view");
    return view;
}

// The static_cast is not checked at run time, so a caller must first have tested the object with
// Is against the same interface. Views that need Setup before their view model cannot go through
// here; the promo and war plates are built by hand for that reason.
template <class V, class VM>
ferrox::Ref<V> MakeView(const char* prefab, OndraEngine::GameObject* parent,
                        const ferrox::Ref<System::Object>& vm) {
    ferrox::Ref<V> view = ViewOn<V>(SpawnUnder(prefab, parent), prefab);
    view->set_viewModel(ferrox::Ref<VM>(static_cast<VM*>(vm.Get())));
    return view;
}

// Null counts as no match, so a null model falls through the type tests and ends in
// NotImplemented, which reports it as "null".
bool Is(const ferrox::Ref<System::Object>& vm, const ferrox::Class* cls) {
    return vm && ferrox::IsInstanceOf(vm.Get(), cls);
}

[[noreturn]] void NotImplemented(const ferrox::Ref<System::Object>& vm) {
    ferrox::Throw<System::NotImplementedException>(vm ? vm->GetClass()->FullName()
                                                      : std::string("null"));
}

// Deactivating and detaching come before Destroy so that the object is hidden and gone from its
// parent's child count at once, whenever the destruction itself takes place. PlatesListChanged and
// SortPlates count and walk those children. A null or already destroyed view is ignored.
void RemoveObject(const BehaviourRef& view) {
    if (!view || !OndraEngine::IsAlive(view))
        return;
    GoRef go = view->get_gameObject();
    go->SetActive(false);
    go->get_transform()->set_parent(nullptr);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}

// Puts the animated elements at their starting pose, so they do not show their final look while
// the entrance delays run. The elements are collected first, since the time is then applied to
// them. Curves left unset on the prefab are skipped.
void Prepare(const ferrox::Ref<UIAnimationCurvesBase>& curves) {
    if (!curves)
        return;
    curves->CollectElements();
    curves->SetRelativeTime(0.0f);
}

// The curves played forward, their delay set first when one is given.
void AddCurves(GA::ActionAccord& accord, const ferrox::Ref<UIAnimationCurvesBase>& curves,
               const float* delay) {
    if (!curves)
        return;
    // The delay is passed by pointer so that null can mean "keep what the curves already have",
    // which a plain 0 could not express.
    if (delay)
        curves->Delay = *delay;
    accord.Add(GA::ActionCurves::New(curves, 1));
}

} // namespace

// Created on first use, so the binding callbacks and BuildAnimationIn can rely on a list even when
// the view model has no items.
HomeViewList& HomeView::ItemViews() {
    if (!_items)
        _items = HomeViewList::New();
    return *_items;
}

// Stores what later plates are given: the agent icons go to promo plates in CreatePlateView and
// the texture factory to the war plate. Plates made before this call would receive null.
void HomeView::Setup(ferrox::Ref<System::Object> agentIcons,
                     ferrox::Ref<System::Object> textureBindingFactory) {
    _agentIcons = std::move(agentIcons);
    _textureBindingFactory = std::move(textureBindingFactory);
}

// The order matters. The collection bindings come first so that tiles exist when BuildAnimationIn
// walks ItemViews(), and the war plate comes last, ending in a SetEnabled that covers the buttons
// made by then.
void HomeView::Wire() {
    const HomeViewRef self(this);
    const ferrox::Ref<IHomeViewModel> vm = get_viewModel();
    AddBinding(Bindings::CreateCollectionBinding(
        vm->items(),
        Bindings::ItemFactoryDelegate<ferrox::Ref<IHomeItemViewModel>,
                                      BehaviourRef>::Create<&HomeView::CreateItemView>(self),
        Bindings::ItemPlacementDelegate<BehaviourRef>::Create<&HomeView::PlaceItemView>(self),
        Bindings::ItemRemovalDelegate<BehaviourRef>::Create<&HomeView::RemoveItemView>(self),
        System::Action<>::Create<&HomeView::ItemsListChanged>(self)));
    AddBinding(Bindings::CreateCollectionBinding(
        vm->plates(),
        Bindings::ItemFactoryDelegate<ferrox::Ref<IHomePlateViewModel>,
                                      BehaviourRef>::Create<&HomeView::CreatePlateView>(self),
        Bindings::ItemPlacementDelegate<BehaviourRef>::Create<&HomeView::PlacePlateView>(self),
        Bindings::ItemRemovalDelegate<BehaviourRef>::Create<&HomeView::RemovePlateView>(self),
        System::Action<>::Create<&HomeView::PlatesListChanged>(self)));
    // The layout waits for the views made above to have their sizes.
    if (DelayCall) {
        // Repositioning and sorting are queued with 1, the scroll resets and Recenter with 2.
        // Recenter may pick the first child of the strip, so the plates have to be in name order
        // by then.
        DelayCall->Add(1, System::Action<>::Create<&HomeView::RepositionItems>(self));
        DelayCall->Add(1, System::Action<>::Create<&HomeView::SortPlates>(self));
        DelayCall->Add(2, System::Action<>::Create<&HomeView::ResetPlatesScroll>(self));
        DelayCall->Add(2, System::Action<>::Create<&HomeView::ResetMainScroll>(self));
        DelayCall->Add(2, System::Action<>::Create<&HomeView::Recenter>(self));
        DelayCall->Restart();
    }
    BuildAnimationIn();
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&HomeView::SetEnabled>(self), vm->isEnabled()));
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&HomeView::SetConflictButtonEnabled>(self),
        vm->isConflictButtonEnabled()));
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&HomeView::SetFacilitiesButtonEnabled>(self),
        vm->isFacilitiesButtonEnabled()));
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&HomeView::SetMissionsButtonEnabled>(self),
        vm->isMissionsButtonEnabled()));
    SpawnAllianceWarPlate();
}

// Stops the page timer, so Update no longer turns pages once the view has been unwired.
void HomeView::Unwire() {
    StopPanelPaging();
}

void HomeView::SpawnAllianceWarPlate() {
    ferrox::Ref<IHomeAllianceWarPlateViewModel> plate =
        get_viewModel()->homeAllianceWarPlateViewModel()->get_value();
    // Without a plate view model (no war plate registered) or a root there is nothing to show.
    if (!plate || !AllianceWarPlateRoot)
        return;
    GoRef go = SpawnUnder("HomeAllianceWarPlateView", AllianceWarPlateRoot.Get());
    ferrox::Ref<HomeAllianceWarPlateView> view =
        ViewOn<HomeAllianceWarPlateView>(go, "HomeAllianceWarPlateView");
    // The factory goes in before the view model, because the plate needs it to show its picture
    // once it is bound.
    view->Setup(_textureBindingFactory);
    view->set_viewModel(plate);
    _allianceWarPlate = view;
    // The plate's buttons did not exist during earlier sweeps, so the current flag is applied
    // again to reach them.
    SetEnabled(get_viewModel()->isEnabled()->get_value());
}

// Spawns the tile whose view matches the model's interface, remembers the three buttons that have
// enable flags of their own, and records the view in ItemViews(). An unknown or null model throws
// before anything is recorded.
BehaviourRef HomeView::CreateItemView(ferrox::Ref<IHomeItemViewModel> vm) {
    // A prefab without its grid still shows its items, under the view itself.
    const GoRef gridObject = ItemsGrid ? ItemsGrid->get_gameObject() : get_gameObject();
    OndraEngine::GameObject* grid = gridObject.Get();
    const ferrox::Ref<System::Object> model = vm;
    BehaviourRef view;
    ferrox::Ref<UIButton> button;
// The view's class name doubles as the prefab name through #View_, so renaming a view class means
// renaming its prefab. The !view test makes the first matching case win and turns the later ones
// into no-ops.
#define VORN_HOME_ITEM_CASE(View_, Model_)                                                         \
    if (!view && Is(model, ferrox::ClassOf<Model_>())) {                                           \
        auto made = MakeView<View_, Model_>(#View_, grid, model);                                  \
        button = made->Button;                                                                     \
        view = made;                                                                               \
    }
    VORN_HOME_ITEM_CASE(HomeAgentsItemView, IHomeAgentsItemViewModel)
    VORN_HOME_ITEM_CASE(HomeMissionsItemView, IHomeMissionsItemViewModel)
    VORN_HOME_ITEM_CASE(HomePVPItemView, IHomePVPItemViewModel)
    VORN_HOME_ITEM_CASE(HomeFacilitiesItemView, IHomeFacilitiesItemViewModel)
    VORN_HOME_ITEM_CASE(HomeGearItemView, IHomeGearItemViewModel)
    VORN_HOME_ITEM_CASE(HomeReputationItemView, IHomeReputationItemViewModel)
    VORN_HOME_ITEM_CASE(HomeClassShopItemView, IHomeClassShopItemViewModel)
    VORN_HOME_ITEM_CASE(HomeLaboratoryItemView, IHomeLaboratoryItemViewModel)
    VORN_HOME_ITEM_CASE(HomeBossItemView, IHomeBossItemViewModel)
#undef VORN_HOME_ITEM_CASE
    if (!view)
        NotImplemented(model);
    // A new button takes its flag's present value here, because the tile may appear long after the
    // flag last changed and the binding would have nothing to report.
    const ferrox::Ref<IHomeViewModel> home = get_viewModel();
    if (Is(model, ferrox::ClassOf<IHomePVPItemViewModel>())) {
        _conflictButton = button;
        SetConflictButtonEnabled(home->isConflictButtonEnabled()->get_value());
    } else if (Is(model, ferrox::ClassOf<IHomeFacilitiesItemViewModel>())) {
        _facilitiesButton = button;
        SetFacilitiesButtonEnabled(home->isFacilitiesButtonEnabled()->get_value());
    } else if (Is(model, ferrox::ClassOf<IHomeMissionsItemViewModel>())) {
        _missionsButton = button;
        SetMissionsButtonEnabled(home->isMissionsButtonEnabled()->get_value());
    }
    ItemViews().Add(view);
    return view;
}

void HomeView::PlaceItemView(BehaviourRef view, std::int32_t index) {
    view->get_gameObject()->set_name(TwoDigits(index).Get());
}

void HomeView::RemoveItemView(BehaviourRef view, std::int32_t) {
    // Dropped from the list before the object is destroyed, so SetEnabled does not later walk over
    // a dead view.
    ItemViews().Remove(view);
    RemoveObject(view);
}

void HomeView::ItemsListChanged() {
    RepositionItems();
}

// Makes the plate view for the model's interface under the strip's root. It does not record the
// view; PlacePlateView does that when the plate gets its index.
BehaviourRef HomeView::CreatePlateView(ferrox::Ref<IHomePlateViewModel> vm) {
    OndraEngine::GameObject* root = PlatesRoot().Get();
    const ferrox::Ref<System::Object> model = vm;
    if (Is(model, ferrox::ClassOf<IHomeNewContentPlateViewModel>()))
        return MakeView<HomeNewContentPlateView, IHomeNewContentPlateViewModel>(
            "HomeNewContentPlateView", root, model);
    if (Is(model, ferrox::ClassOf<IHomeEventPlateViewModel>()))
        return MakeView<HomeEventPlateView, IHomeEventPlateViewModel>("HomeEventPlateView", root,
                                                                      model);
    if (Is(model, ferrox::ClassOf<IHomePromoPlateViewModel>())) {
        ferrox::Ref<HomePromoPlateView> view = ViewOn<HomePromoPlateView>(
            SpawnUnder("HomePromoPlateView", root), "HomePromoPlateView");
        // Setup has to precede the view model, so this branch spells out the steps that MakeView
        // would do in one go.
        view->Setup(_agentIcons);
        view->set_viewModel(ferrox::Ref<IHomePromoPlateViewModel>(
            static_cast<IHomePromoPlateViewModel*>(model.Get())));
        return view;
    }
    NotImplemented(model);
}

// The name written here is the plate's position: SortPlates orders the strip by it and PageOnce
// computes the next page from it.
void HomeView::PlacePlateView(BehaviourRef view, std::int32_t index) {
    view->get_gameObject()->set_name(TwoDigits(index).Get());
    if (!_plates)
        _plates = HomeViewList::New();
    _plates->Add(view);
}

void HomeView::RemovePlateView(BehaviourRef view, std::int32_t) {
    if (_plates)
        _plates->Remove(view);
    // Checked before RemoveObject, while the view still has its object to compare with. Forgetting
    // the centred plate makes PageOnce and UpdateDots do nothing until another plate is centred.
    if (view && OndraEngine::IsAlive(view) && _centered &&
        _centered.Get() == view->get_gameObject().Get())
        _centered = nullptr;
    RemoveObject(view);
}

void HomeView::PlatesListChanged() {
    SortPlates();
    // One page dot per plate, each named by the count of dots before it.
    const std::int32_t plates = PlatesRoot()->get_transform()->get_childCount();
    // Tops up an existing list of dots: with one dot and three plates it adds "01" and "02". The
    // block after it handles the first time, when SpawnPlatesDot still has to create the list.
    // Without a dot prefab or a dots grid no dots are made.
    while (PlateDotPrefab && PlatesDotsGrid && _platesDots && _platesDots->Count() < plates)
        SpawnPlatesDot();
    if (PlateDotPrefab && PlatesDotsGrid && !_platesDots && plates > 0)
        while (!_platesDots || _platesDots->Count() < plates)
            SpawnPlatesDot();
    if (PlatesDotsGrid)
        PlatesDotsGrid->Reposition();
}

void HomeView::SpawnPlatesDot() {
    if (!_platesDots)
        _platesDots = System::Collections::Generic::List<GoRef>::New();
    GoRef dot = ::NGUITools::AddChild(PlatesDotsGrid->get_gameObject().Get(), PlateDotPrefab.Get());
    dot->set_name(TwoDigits(_platesDots->Count()).Get());
    _platesDots->Add(dot);
}

// The parent of the plates: the grid if the prefab has one, else the scroll, else the view itself.
// Creating, sorting, counting and centring all go through here, so they agree on the same
// children.
GoRef HomeView::PlatesRoot() {
    if (PlatesGrid)
        return PlatesGrid->get_gameObject();
    if (PlatesScroll)
        return PlatesScroll->get_gameObject();
    return get_gameObject();
}

void HomeView::SortPlates() {
    // The children are copied out before the re-attaching, since changing parents while indexing
    // would shift the positions still to be read. The stable sort keeps plates with equal names in
    // their present order.
    ferrox::Ref<OndraEngine::Transform> root = PlatesRoot()->get_transform();
    std::vector<ferrox::Ref<OndraEngine::Transform>> children;
    for (std::int32_t i = 0; i < root->get_childCount(); ++i)
        children.push_back(root->GetChild(i));
    std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
        return NameOf(a.Get()) < NameOf(b.Get());
    });
    // Re-attached in name order, each goes to the end; their local places are kept.
    for (const auto& child : children) {
        child->SetParent(nullptr, false);
        child->SetParent(root.Get(), false);
    }
}

void HomeView::CenterOn(GoRef plate) {
    if (!plate)
        return;
    _centered = plate;
    // The strip moves so that the plate sits where the layout put the strip's origin.
    ferrox::Ref<OndraEngine::Transform> root = PlatesRoot()->get_transform();
    // With neither grid nor scroll the root is the whole view, and moving it would shift the
    // entire screen, so the plate is then just recorded as centred.
    if (PlatesGrid || PlatesScroll) {
        OndraEngine::Vector3 at = root->get_localPosition();
        // The resting x is taken once, before the first move; reading it again later would add up
        // earlier shifts. With a rest of 0 and a plate at local x 400 the strip goes to -400, and
        // a plate at 0 brings it back to 0.
        if (!_platesRestKnown) {
            _platesRestKnown = true;
            _platesRestX = at.x;
        }
        at.x = _platesRestX - plate->get_transform()->get_localPosition().x;
        root->set_localPosition(at);
    }
}

// Keeps the centred plate if it is still alive and in the strip, else takes the first child. An
// empty strip passes a null object, which CenterOn ignores.
void HomeView::Recenter() {
    ferrox::Ref<OndraEngine::Transform> root = PlatesRoot()->get_transform();
    if (_centered && OndraEngine::IsAlive(_centered) &&
        _centered->get_transform()->get_parent().Get() == root.Get())
        CenterOn(_centered);
    else if (PlatesGrid || PlatesScroll)
        CenterOn(root->get_childCount() > 0 ? root->GetChild(0)->get_gameObject() : GoRef());
}

void HomeView::ResetPlatesScroll() {
    if (PlatesScroll)
        PlatesScroll->ResetPosition();
}

void HomeView::ResetMainScroll() {
    if (MainScroll)
        MainScroll->ResetPosition();
}

void HomeView::RepositionItems() {
    if (ItemsGrid)
        ItemsGrid->Reposition();
}

void HomeView::ShowTechEmbellishments() {
    if (TechEmbellishments)
        TechEmbellishments->get_gameObject()->SetActive(true);
}

// Resets the entrance curves to their start, then queues them side by side in an accord and starts
// the sequence. The first entry uses long staggered delays; later ones wait 0.25 seconds of real
// time and then use short delays.
void HomeView::BuildAnimationIn() {
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    for (const auto* curves :
         {&TopDividerScaleCurve, &TopDividerAlphaCurve, &TopDividerBrightnessCurve,
          &PanelDividerScaleCurve, &PanelDividerAlphaCurve, &PanelDividerBrightnessCurve,
          &LeftLatticeAlphaCurve, &RightLatticeAlphaCurve, &PlateDotAlphaCurve})
        Prepare(*curves);
    // Hidden here and shown again by the sequence's last step, so the embellishments appear after
    // the curves have been played.
    if (TechEmbellishments)
        TechEmbellishments->get_gameObject()->SetActive(false);
    const bool first = _firstTime;
    if (!first)
        sequence->Add(GA::ActionDelayRealtimeSec::New(HomeViewRef(this), 0.25f));
    ferrox::Ref<GA::ActionAccord> accord = GA::ActionAccord::New();
    const float top = 0.5f, panel = first ? 0.6f : 0.0f, left = first ? 0.7f : 0.1f,
                right = first ? 0.75f : 0.15f;
    // Later entries leave the top dividers' delays as the prefab sets them.
    const float* topDelay = first ? &top : nullptr;
    AddCurves(*accord, TopDividerScaleCurve, topDelay);
    AddCurves(*accord, TopDividerAlphaCurve, topDelay);
    AddCurves(*accord, TopDividerBrightnessCurve, topDelay);
    AddCurves(*accord, PlateDotAlphaCurve, &panel);
    AddCurves(*accord, PanelDividerScaleCurve, &panel);
    AddCurves(*accord, PanelDividerAlphaCurve, &panel);
    AddCurves(*accord, PanelDividerBrightnessCurve, &panel);
    AddCurves(*accord, LeftLatticeAlphaCurve, &left);
    AddCurves(*accord, RightLatticeAlphaCurve, &right);
    // Just the first four tiles take part, each 0.07 after the one before: 0.6, 0.67, 0.74 and
    // 0.81 on the first entry, and 0, 0.07, 0.14 and 0.21 later. A view without IHomeItemView is
    // passed over but still uses up its step.
    for (std::int32_t k = 0; k < 4 && k < ItemViews().Count(); ++k) {
        auto* item = dynamic_cast<IHomeItemView*>(ItemViews()[k].Get());
        if (!item)
            continue;
        const float delay = (first ? 0.6f : 0.0f) + 0.07f * static_cast<float>(k);
        ferrox::Ref<UIAnimationCurvesBase> appear = item->appearCurves();
        ferrox::Ref<UIAnimationCurvesBase> colour = item->colorCurves();
        if (appear)
            appear->SetRelativeTime(0.0f);
        Prepare(colour);
        AddCurves(*accord, appear, &delay);
        AddCurves(*accord, colour, &delay);
    }
    _firstTime = false;
    sequence->Add(accord);
    sequence->Add(GA::ActionCall::New(
        System::Action<>::Create<&HomeView::ShowTechEmbellishments>(HomeViewRef(this))));
    _animationIn = sequence;
    sequence->Start();
}

void HomeView::Start() {
    StartPanelPaging();
}

// Calling this while paging is on simply restarts the wait, so the next page comes a full
// PanelPagingPeriod from now.
void HomeView::StartPanelPaging() {
    StopPanelPaging();
    _paging = true;
    _nextPageAt = OndraEngine::Time::get_time() + PanelPagingPeriod;
}

void HomeView::StopPanelPaging() {
    _paging = false;
}

// Moves the strip to the next plate and wraps at the end. It leaves the strip alone while the
// player drags it, when no live plate is centred and when the strip is empty, which also keeps the
// modulo below from dividing by zero.
void HomeView::PageOnce() {
    if (PlatesScroll && PlatesScroll->get_isDragging())
        return;
    if (!_centered || !OndraEngine::IsAlive(_centered))
        return;
    ferrox::Ref<OndraEngine::Transform> root = PlatesRoot()->get_transform();
    const std::int32_t count = root->get_childCount();
    if (count == 0)
        return;
    // The page comes from the two-digit name, read as decimal even with a leading zero, so "08"
    // gives 8. With three plates "01" leads to child 2, and "02" to (2 + 1) % 3 = 0, the first.
    // This relies on the child order matching the names.
    const std::int32_t index = std::atoi(NameOf(_centered.Get()).c_str());
    CenterOn(root->GetChild((index + 1) % count)->get_gameObject());
}

void HomeView::UpdateDots() {
    // Runs every frame, so it returns early unless the centred plate has changed since the dots
    // were last set.
    if (!_centered || _centered.Get() == _currentCenter.Get())
        return;
    ferrox::Ref<OndraEngine::Transform> root = PlatesRoot()->get_transform();
    std::int32_t position = -1;
    for (std::int32_t i = 0; i < root->get_childCount(); ++i)
        if (root->GetChild(i)->get_gameObject().Get() == _centered.Get())
            position = i;
    if (position < 0)
        return;
    // Recorded after the plate has been found among the children; a plate not yet in the strip is
    // therefore looked for again on the next frame.
    _currentCenter = _centered;
    if (!_platesDots)
        return;
    for (std::int32_t i = 0; i < _platesDots->Count(); ++i)
        if (ferrox::Ref<UISprite> sprite = (*_platesDots)[i]->GetComponent<UISprite>())
            sprite->set_spriteName(ferrox::NewString(i == position ? "ui_home_plates_dot_selected"
                                                                   : "ui_home_plates_dot"));
}

// Called each frame, so a flag raised while the screen is open takes effect at the next update.
// Each set flag scrolls in table order: missions, facilities, then conflict.
void HomeView::UpdatePins() {
    const ferrox::Ref<IHomeViewModel> vm = get_viewModel();
    if (!vm || !MainScroll)
        return;
    const std::pair<Readable<bool>, float> pins[] = {{vm->isStickToMissionsButton(), -200.0f},
                                                     {vm->isStickToFacilitiesButton(), -700.0f},
                                                     {vm->isStickToConflictButton(), -600.0f}};
    for (const auto& [pinned, y] : pins)
        if (pinned->get_value()) {
            ::NGUIExtensions::ScrollToY(MainScroll, y, 10.0f);
            // The scroll view is disabled as well, since the list is to be held at the pinned
            // button.
            MainScroll->set_enabled(false);
        }
}

void HomeView::Update() {
    // Holds a reference for the length of the call, so the view object stays valid even if
    // something run below lets go of it.
    HomeViewRef keep(this);
    if (_paging && OndraEngine::Time::get_time() >= _nextPageAt) {
        // Counted from the current time and not from the missed deadline, so a long stall causes
        // one page turn and no burst. The wait restarts even if PageOnce declines, for example
        // during a drag.
        _nextPageAt = OndraEngine::Time::get_time() + PanelPagingPeriod;
        PageOnce();
    }
    UpdateDots();
    UpdatePins();
    FerroxBehaviourTimerView<IHomeViewModel>::Update();
}

void HomeView::SetButtonsUnder(OndraEngine::GameObject* root, bool isEnabled) {
    if (!root)
        return;
    // The argument true includes inactive objects, so a button hidden now has the right state when
    // it is shown.
    for (const ferrox::Ref<UIButton>& button : root->GetComponentsInChildren<UIButton>(true))
        if (button)
            button->set_isEnabled(isEnabled);
}

// Applies the general flag in one sweep and then corrects the exceptions, so the order is
// essential: a sweep run last would overwrite the class shop's lock and the three buttons' own
// flags.
void HomeView::SetEnabled(bool isEnabled) {
    SetButtonsUnder(get_gameObject().Get(), isEnabled);
    // The sweep must not unlock the class shop's tile: its own lock keeps its button disabled.
    for (std::int32_t i = 0; _items && i < _items->Count(); ++i)
        if (auto* shop = dynamic_cast<HomeClassShopItemView*>((*_items)[i].Get()))
            if (shop->Button && shop->get_viewModel() &&
                shop->get_viewModel()->isLocked()->get_value())
                shop->Button->set_isEnabled(false);
    const ferrox::Ref<IHomeViewModel> vm = get_viewModel();
    if (vm) {
        // These flags have the last word over the sweep. With isEnabled true and
        // isConflictButtonEnabled false, the conflict button is first enabled and then disabled
        // again.
        SetConflictButtonEnabled(vm->isConflictButtonEnabled()->get_value());
        SetFacilitiesButtonEnabled(vm->isFacilitiesButtonEnabled()->get_value());
        SetMissionsButtonEnabled(vm->isMissionsButtonEnabled()->get_value());
    }
    // Swept through its own root, so the war plate's buttons follow the flag even when that root
    // is not below this view's object.
    if (AllianceWarPlateRoot)
        SetButtonsUnder(AllianceWarPlateRoot.Get(), isEnabled);
}

// The button is null until the matching tile has been made, so an earlier change of the flag is
// dropped here; CreateItemView reads the flag again when the tile appears. The two setters below
// work the same way.
void HomeView::SetConflictButtonEnabled(bool isEnabled) {
    if (_conflictButton)
        _conflictButton->set_isEnabled(isEnabled);
}

void HomeView::SetFacilitiesButtonEnabled(bool isEnabled) {
    if (_facilitiesButton)
        _facilitiesButton->set_isEnabled(isEnabled);
}

void HomeView::SetMissionsButtonEnabled(bool isEnabled) {
    if (_missionsButton)
        _missionsButton->set_isEnabled(isEnabled);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
