/*
 * Fills the boss screen's widgets from its view models and builds a row for the items of the
 * current folder. Values flow from the view models through bindings into labels, bars and groups,
 * while clicks and expiry go back as calls on the view model. The screen is given the picture
 * factories and hands them on to its rows, so Setup has to come before Wire. FolderChanged and
 * CreateItemView share the entrance counter and delay, which stagger the first rows. Unwire takes
 * back the one subscription that is made outside the bindings.
 */
#include "UI/Screens/Boss/BossScreenViews.h"

#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/Infusions/InfusionOutcome.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Boss/BossNames.h"
#include "UI/Screens/Boss/BossViewParts.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace Bindings = UIIoC::Common::Views::Bindings;
using namespace ViewParts;
using Services::BossTypes::InfusionScope;
using Services::BossTypes::InfusionStatus;
using ObjectRef = ferrox::Ref<System::Object>;
using StringRef = ferrox::StringRef;

namespace {

// Click is reached through the base item interface, so one template serves the three kinds of row.
// A view without a button gets no binding.
template <class V, class VM>
void BindClick(V& view, const ferrox::Ref<UIButton>& button, const ferrox::Ref<VM>& vm) {
    if (button)
        view.AddBinding(Bindings::UIButtonBinding::Create(
            button, System::Action<>::Create<&IBossBaseItemViewModel::Click>(
                        ferrox::Ref<IBossBaseItemViewModel>(vm.Get()))));
}

// What the active and the joinable items show alike: the pictures (bound before the time) and
// the counts (after it).
template <class V> void WirePictures(V& view, const ferrox::Ref<IBossRunningItemViewModel>& vm) {
    BindPicture(view, view._iconBindingFactory, vm->icon().Object(), view.icon, "bcreate");
    BindPicture(view, view._backgroundBindingFactory, vm->back().Object(), view.back, "dossier");
}

template <class V> void WireCounts(V& view, const ferrox::Ref<IBossRunningItemViewModel>& vm) {
    // The two counts go to separate labels and the slash belongs to the second: 3 of 10 is written
    // as "3" and "/10".
    Bind<V, std::int32_t>(
        view, vm->curParticipate(),
        +[](V* v, std::int32_t n) { SetText(v->participationText, std::to_string(n)); });
    Bind<V, std::int32_t>(
        view, vm->maxParticipate(),
        +[](V* v, std::int32_t n) { SetText(v->participationMaxText, "/" + std::to_string(n)); });
    Bind<V, float>(
        view, vm->progress(), +[](V* v, float p) {
            // The label gets the formatted value and the bar the raw one. The bar is optional;
            // without it the text is still set.
            SetText(v->progress, PercentText(p));
            if (v->progressBar)
                v->progressBar->set_value(p);
        });
}

} // namespace

// The colour tags are part of the text, and each one opened is closed by "[-]". With W for the
// upper-cased creator and N for the upper-cased name, the Alliance scope gives "[04F1F3]W:[-]
// [FBC700]N[-]", and any other scope gives "W: [FBC700]N[-]", where the creator keeps the label's
// own colour.
std::string BossItemTitle(const StringRef& name, const StringRef& creator, InfusionScope scope) {
    const std::string who = LiteralUpper(creator);
    const std::string prefix =
        scope == InfusionScope::Alliance ? "[04F1F3]" + who + ":[-] " : who + ": ";
    return prefix + "[FBC700]" + Upper(name) + "[-]";
}

// The status alone picks the colour; the seconds have no influence on it. Spoiled has one colour,
// the two beaten states share another, and the remaining states fall through to "[ffffff]".
std::string BossItemTime(std::int32_t seconds, InfusionStatus status) {
    const char* color =
        status == InfusionStatus::Spoiled ? "[fe423c]"
        : status == InfusionStatus::Beaten || status == InfusionStatus::BeatenAndCollected
            ? "[04f88f]"
            : "[ffffff]";
    return color + BossClock(seconds) + "[-]";
}

// ---- an active boss

FERROX_DESCRIBE(BossItemView){VORN_BOSSITEMVIEW_FIELDS(FERROX_RECORD_FIELD)}

// Stores the factories that WirePictures later passes to BindPicture, and returns the view itself
// so that calls can be chained.
ferrox::Ref<BossItemView> BossItemView::Setup(ferrox::Ref<VORN_BOSS_SCREEN_ICONS> icons,
                                              ferrox::Ref<VORN_BOSS_SCREEN_BACKS> backgrounds) {
    _iconBindingFactory = std::move(icons);
    _backgroundBindingFactory = std::move(backgrounds);
    return ferrox::Ref<BossItemView>(this);
}

void BossItemView::Wire() {
    using V = BossItemView;
    const ferrox::Ref<IBossRunningItemViewModel> vm = get_viewModel();
    // The title is composed of three values, so they are bound together and the handler receives
    // them all at once.
    Bind<V, StringRef, StringRef, InfusionScope>(
        *this, vm->name(), vm->creatorName(), vm->scope(),
        +[](V* v, StringRef n, StringRef c, InfusionScope s) {
            SetText(v->nameLabel, BossItemTitle(n, c, s));
        });
    WirePictures(*this, vm);
    // Time and status share a binding because the status colours the time: a boss that becomes
    // Beaten needs its label rewritten even if the seconds stay the same.
    Bind<V, std::int32_t, InfusionStatus>(
        *this, vm->timeLeft(), vm->status(),
        +[](V* v, std::int32_t t, InfusionStatus s) { SetText(v->timeLeft, BossItemTime(t, s)); });
    WireCounts(*this, vm);
    // A second binding on the status, separate from the colour above, switches the groups.
    Bind<V, InfusionStatus>(
        *this, vm->status(), +[](V* v, InfusionStatus s) { v->OnStatusChanged(s); });
    BindClick(*this, button, vm);
}

// Shows exactly one of the four groups for the states that have one. ToBeRemoved and unknown
// states leave the groups as they were.
void BossItemView::OnStatusChanged(InfusionStatus status) {
    // Sets all four groups on each call, so nothing from the previous status stays visible. The
    // arguments follow the order normal, reward, failed, collected.
    auto show = [this](bool normal, bool reward, bool failed, bool collected) {
        SetActive(normalGroup, normal);
        SetActive(rewardGroup, reward);
        SetActive(failedGroup, failed);
        SetActive(collectedGroup, collected);
    };
    switch (status) {
    case InfusionStatus::Active:
        show(true, false, false, false);
        return;
    case InfusionStatus::Spoiled:
        show(false, false, true, false);
        return;
    case InfusionStatus::ToBeRemoved:
        // There is nothing to display for this state; the view model is told instead. It is
        // fetched again here, and may be null, because this method does not get it from Wire.
        if (ferrox::Ref<IBossRunningItemViewModel> vm = get_viewModel())
            vm->OnSpoiled();
        return;
    case InfusionStatus::Beaten:
        show(false, true, false, false);
        return;
    case InfusionStatus::BeatenAndCollected:
        show(false, false, false, true);
        return;
    default:
        return;
    }
}

// ---- a joinable boss

FERROX_DESCRIBE(BossJoinItemView){VORN_BOSSJOINITEMVIEW_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<BossJoinItemView> BossJoinItemView::Setup(
    ferrox::Ref<VORN_BOSS_SCREEN_ICONS> icons, ferrox::Ref<VORN_BOSS_SCREEN_BACKS> backgrounds) {
    _iconBindingFactory = std::move(icons);
    _backgroundBindingFactory = std::move(backgrounds);
    return ferrox::Ref<BossJoinItemView>(this);
}

void BossJoinItemView::Wire() {
    using V = BossJoinItemView;
    // Uses the same view model interface as the active row, which is why the picture and count
    // helpers serve both.
    const ferrox::Ref<IBossRunningItemViewModel> vm = get_viewModel();
    Bind<V, StringRef, StringRef, InfusionScope>(
        *this, vm->name(), vm->creatorName(), vm->scope(),
        +[](V* v, StringRef n, StringRef c, InfusionScope s) {
            SetText(v->name, BossItemTitle(n, c, s));
        });
    WirePictures(*this, vm);
    // The time decides between the groups here, not the status: 1 second left shows the normal
    // group, 0 or less the locked one. The clock text is written without a colour tag.
    Bind<V, std::int32_t>(
        *this, vm->timeLeft(), +[](V* v, std::int32_t t) {
            SetText(v->timeLeft, BossClock(t));
            SetActive(v->normalGroup, t > 0);
            SetActive(v->lockedGroup, t <= 0);
        });
    WireCounts(*this, vm);
    Bind<V, InfusionStatus>(
        *this, vm->status(), +[](V* v, InfusionStatus s) {
            // Other statuses change nothing in this row, so just the removal is passed on to the
            // view model.
            if (s == InfusionStatus::ToBeRemoved)
                if (ferrox::Ref<IBossRunningItemViewModel> model = v->get_viewModel())
                    model->OnSpoiled();
        });
    BindClick(*this, button, vm);
}

// ---- a boss to create

FERROX_DESCRIBE(BossProtoItemView){VORN_BOSSPROTOITEMVIEW_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<BossProtoItemView> BossProtoItemView::Setup(
    ferrox::Ref<VORN_BOSS_SCREEN_ICONS> icons, ferrox::Ref<VORN_BOSS_SCREEN_BACKS> backgrounds) {
    _iconBindingFactory = std::move(icons);
    _backgroundBindingFactory = std::move(backgrounds);
    return ferrox::Ref<BossProtoItemView>(this);
}

// Zero stands for no recorded time and selects the localized text; any other value is formatted as
// a time in milliseconds.
void BossProtoItemView::SetBestTime(std::int32_t timeMS) {
    SetText(bestTime, timeMS != 0 ? Utf8(BossTimeTexts::BestTime(timeMS))
                                  : Str("IDS_NOT_YET_PERFORMED_BY_ANYBODY"));
}

// The two groups are complements, so one flag keeps exactly one of them shown.
void BossProtoItemView::SetLockness(bool locked) {
    SetActive(normalGroup, !locked);
    SetActive(lockedGroup, locked);
}

void BossProtoItemView::Wire() {
    using V = BossProtoItemView;
    const ferrox::Ref<IBossProtoItemViewModel> vm = get_viewModel();
    Bind<V, StringRef>(
        *this, vm->name(),
        +[](V* v, StringRef s) { SetText(v->name, "[FBC700]" + Upper(s) + "[-]"); });
    BindPicture(*this, _iconBindingFactory, vm->icon().Object(), icon, "bcreate");
    BindPicture(*this, _backgroundBindingFactory, vm->back().Object(), back, "dossier");
    Bind<V, std::int32_t>(
        *this, vm->bestTime(), +[](V* v, std::int32_t ms) { v->SetBestTime(ms); });
    // The countdown just updates its label. Whether the row counts as locked comes from isLocked
    // below, so reaching zero here does not switch the groups.
    Bind<V, std::int32_t>(
        *this, vm->unlockTime(),
        +[](V* v, std::int32_t s) { SetText(v->unlockTime, BossClock(s)); });
    Bind<V, bool>(
        *this, vm->isLocked(), +[](V* v, bool locked) { v->SetLockness(locked); });
    BindClick(*this, button, vm);
}

// ---- the screen

FERROX_DESCRIBE(BossScreenView) {
    VORN_BOSSSCREENVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, FolderChanged);
    FERROX_METHOD(builder, RepositionTable);
    FERROX_METHOD(builder, ResetScroll);
}

using ScreenRef = ferrox::Ref<BossScreenView>;

// The screen binds no pictures itself; it keeps the factories for MakeItem, which passes them to
// each new row.
void BossScreenView::Setup(ferrox::Ref<VORN_BOSS_SCREEN_ICONS> icons,
                           ferrox::Ref<VORN_BOSS_SCREEN_BACKS> backgrounds) {
    _iconBindingFactory = std::move(icons);
    _backgroundBindingFactory = std::move(backgrounds);
}

void BossScreenView::Wire() {
    using V = BossScreenView;
    const ScreenRef self(this);
    const ferrox::Ref<IBossScreenViewModel> vm = get_viewModel();
    // The folder toggles are bound as a set: if one of the three buttons is missing, none is
    // bound. A new folder needs an entry in this map and its own button in this test.
    if (activeOpsButton && createOpsButton && joinOpsButton) {
        using Map = Bindings::UIToggleBinding<BossScreenFolder>::Map;
        ferrox::Ref<Map> toggles = Map::New();
        toggles->set_Item(BossScreenFolder::ActiveOperations, activeOpsButton);
        toggles->set_Item(BossScreenFolder::CreateOperation, createOpsButton);
        toggles->set_Item(BossScreenFolder::JoinOperation, joinOpsButton);
        AddBinding(Bindings::UIToggleBinding<BossScreenFolder>::Create(vm->folder(), toggles));
    }
    // The delegate is kept in a field so that Unwire can remove the very one that was added.
    _folderHandler = System::Action<>::Create<&V::FolderChanged>(self);
    vm->folder()->add_onValueChanged(_folderHandler);
    using Items =
        Bindings::ObservableCollectionBinding<ferrox::Ref<IBossBaseItemViewModel>, ObjectRef>;
    // The binding drives the rows through four callbacks: create a view, place it at an index,
    // remove it, and finally lay out the table. They hold the view through self, not a bare
    // pointer.
    AddBinding(Items::Create(vm->items(), Items::Factory::Create<&V::CreateItemView>(self),
                             Items::Placer::Create<&V::PlaceItemView>(self),
                             Items::Remover::Create<&V::RemoveItemView>(self),
                             System::Action<>::Create<&V::Reposition>(self)));
    Bind<V, bool>(
        *this, vm->isActiveFolderActiveAndEmpty(),
        +[](V* v, bool empty) { SetActive(v->emptyActiveText, empty); });
    Bind<V, bool>(
        *this, vm->helpButtonVisible(),
        +[](V* v, bool visible) { SetActive(v->helpButton.Get(), visible); });
    if (helpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            helpButton, System::Action<>::Create<&IBossScreenViewModel::ShowHelp>(vm)));
    // The folder's value is ignored; the binding serves as a signal that the delayed layout calls
    // must start over.
    Bind<V, BossScreenFolder>(
        *this, vm->folder(), +[](V* v, BossScreenFolder) { v->RestartDelayedCalls(); });
    // Restart follows both Add calls so that both are registered when it runs. The table is given
    // the smaller delay, hence the layout comes before the scroll reset.
    if (delayDelegateCall) {
        delayDelegateCall->Add(1, System::Action<>::Create<&V::RepositionTable>(self));
        delayDelegateCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        delayDelegateCall->Restart();
    }
}

// The folder handler was attached directly and not through AddBinding, so it is removed by hand
// before the base class does its part. The view model may already be null; then there is nothing
// to detach from.
void BossScreenView::Unwire() {
    if (_folderHandler) {
        if (ferrox::Ref<IBossScreenViewModel> vm = get_viewModel())
            vm->folder()->remove_onValueChanged(_folderHandler);
        // Clearing the field makes a second Unwire skip the removal.
        _folderHandler = nullptr;
    }
    FerroxBehaviourView::Unwire();
}

void BossScreenView::RestartDelayedCalls() {
    if (delayDelegateCall)
        delayDelegateCall->Restart();
}

// Starts the entrance sequence again for the new folder. Both the delay and the counter must be
// reset: with the counter left above 4 no row would be animated, and with the old delay the first
// row would start late.
void BossScreenView::FolderChanged() {
    RepositionTable();
    ResetScroll();
    ItemAnimationDelay = 0.25f;
    _firstIndices = 0;
}

namespace {

// Spawns a row under the items table. The factories go in before the view model, so they are in
// place by the time Wire hands them to BindPicture.
template <class TView, class TViewModel>
ferrox::Ref<TView> MakeItem(BossScreenView& screen,
                            const ferrox::Ref<OndraEngine::GameObject>& prefab, TViewModel* vm) {
    ferrox::Ref<TView> view = SpawnView<TView>(prefab, screen.itemsRoot.Get());
    view->Setup(screen._iconBindingFactory, screen._backgroundBindingFactory);
    view->set_viewModel(ferrox::Ref<TViewModel>(vm));
    return view;
}

} // namespace

// Picks the prefab and view class by the item's actual type. Active and joinable items share
// IBossRunningItemViewModel, so they are told apart by their concrete classes. The curves are
// collected in base pointers so that the entrance code below is written once.
ObjectRef BossScreenView::CreateItemView(ferrox::Ref<IBossBaseItemViewModel> item) {
    ObjectRef view;
    UIAnimationCurvesBase* position = nullptr;
    UIAnimationCurvesBase* white = nullptr;
    if (auto* active = dynamic_cast<BossItemViewModel*>(item.Get())) {
        auto made =
            MakeItem<BossItemView, IBossRunningItemViewModel>(*this, bossItemPrefab, active);
        position = CurveOf(made->PositionCurve, made.Get());
        white = CurveOf(made->WhiteCurve, made.Get());
        view = made;
    } else if (auto* proto = dynamic_cast<IBossProtoItemViewModel*>(item.Get())) {
        auto made =
            MakeItem<BossProtoItemView, IBossProtoItemViewModel>(*this, protoItemPrefab, proto);
        position = CurveOf(made->PositionCurve, made.Get());
        white = CurveOf(made->WhiteCurve, made.Get());
        view = made;
    } else if (auto* join = dynamic_cast<BossJoinItemViewModel*>(item.Get())) {
        auto made =
            MakeItem<BossJoinItemView, IBossRunningItemViewModel>(*this, joinItemPrefab, join);
        position = CurveOf(made->PositionCurve, made.Get());
        white = CurveOf(made->WhiteCurve, made.Get());
        view = made;
    } else {
        // A null item fails the three casts as well and ends here, without using up one of the
        // entrance turns.
        return nullptr;
    }
    // Counter values 0 to 4 pass, so after a folder change five rows are animated, with delays of
    // 0.25, 0.35, 0.45, 0.55 and 0.65. Later rows get no entrance.
    if (_firstIndices <= 4) {
        PlayEntrance(position, white, ItemAnimationDelay);
        ItemAnimationDelay += 0.1f;
        ++_firstIndices;
    }
    return view;
}

// The index is recorded just in the object's name; the row is not moved here. An item that got no
// view arrives as null, fails the cast and is skipped.
void BossScreenView::PlaceItemView(ObjectRef view, std::int32_t index) {
    if (auto* component = dynamic_cast<OndraEngine::Component*>(view.Get()))
        component->get_gameObject()->set_name(ferrox::NewString(TwoDigits(index)).Get());
}

void BossScreenView::RemoveItemView(ObjectRef view, std::int32_t) {
    auto* component = dynamic_cast<OndraEngine::Component*>(view.Get());
    // The reference can outlive the engine object, so the row must be checked for being alive
    // before its game object is asked for.
    if (!component || !OndraEngine::IsAlive(ferrox::Ref<OndraEngine::Component>(component)))
        return;
    RemoveEntry(component->get_gameObject().Get());
}

// Called by the collection binding. The table is laid out first, so that the scroll reset works
// with the new row positions.
void BossScreenView::Reposition() {
    RepositionTable();
    ResetScroll();
}

void BossScreenView::RepositionTable() {
    if (itemsRoot)
        itemsRoot->Reposition();
}

void BossScreenView::ResetScroll() {
    if (itemsScroll)
        itemsScroll->ResetPosition();
}

// Covers the three row views and the screen; a new row class needs its own line here as well as a
// branch in CreateItemView.
void RegisterBossScreenViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BossItemView>(image, kBossNamespace);
    ferrox::RegisterClass<BossJoinItemView>(image, kBossNamespace);
    ferrox::RegisterClass<BossProtoItemView>(image, kBossNamespace);
    ferrox::RegisterClass<BossScreenView>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
