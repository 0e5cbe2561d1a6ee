/*
 * Two views fill their widgets from a view model: Wire binds each value to a small Show or Set
 * method and the buttons to the view model's clicks, and Unwire stops the delayed calls and
 * detaches the lists. Setup has to run before Wire, since it hands the list views the factories
 * they build with and keeps the one used for the banner. Funds, xp, description and button
 * enabling go through free helpers both views share. The pair _first and _currentFunds carries the
 * last shown funds from one change to the next, so that a reaction plays only for a change after
 * wiring.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentViews.h"

#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarViewHelpers.h"
#include "UI/Screens/Common/SpendMoney/DeviceNumbers.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace GA = Vorn::UI::GameActions;
using namespace WarViews;
using UIIoC::Game::Common::DeviceGroupedNumber;

// Compares the new funds with current, the caller's stored last value, and then overwrites it.
// While first is true current is not read for the comparison, so it needs no meaningful value yet.
// Equal funds refresh the label and play nothing.
void ShowFundsChange(const FundsWidgets& widgets, bool first, std::int32_t& current,
                     std::int32_t funds) {
    SetText(widgets.label, DeviceGroupedNumber(funds));
    if (!first && funds > current) {
        ReplayWarCurve(widgets.gained);
    } else if (!first && funds < current) {
        // The loss is passed as a negative difference: from 500 down to 300 the floating label
        // gets -200. Widening to 64 bits first keeps the subtraction from overflowing when the two
        // values lie far apart.
        SetText(widgets.floating, DeviceGroupedNumber(static_cast<std::int64_t>(funds) - current));
        ReplayWarCurve(widgets.spent);
    }
    // Stored last, because both the comparisons and the floating difference need the previous
    // value.
    current = funds;
}

namespace {

// The bar is given the raw numbers, not the label texts. With xp 40 of 100 the labels read "40"
// and "/100"; neither is digit-grouped here, unlike the funds.
void ShowDeployXp(const ferrox::Ref<UILabel>& label, const ferrox::Ref<UILabel>& maxLabel,
                  const ferrox::Ref<UIProgressBar>& bar, std::int32_t xp, std::int32_t xpMax) {
    SetText(label, std::to_string(xp));
    SetText(maxLabel, "/" + std::to_string(xpMax));
    ShowWarFraction(bar, xp, xpMax);
}

// Null entries are skipped, so a screen laid out without one of the buttons can still pass it in
// the list.
void EnableDeployButtons(std::initializer_list<ferrox::Ref<UIButton>> buttons, bool on) {
    for (const ferrox::Ref<UIButton>& button : buttons)
        if (button)
            button->set_isEnabled(on);
}

// A null text is turned into an empty string, so a structure without a description replaces the
// earlier one with nothing. The text goes in as non-localized, that is as final wording and not as
// a key.
void ShowDeployDescription(
    const ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>& label,
    const ferrox::StringRef& text) {
    if (label)
        label->set_nonLocalizedText(text ? text : ferrox::NewString(""));
}

// Takes the common base pointer so that the slots list and the upgrades list can both be passed.
// It switches the whole game object, not just the component.
void SetDeployListActive(OndraEngine::FerroxBehaviour* view, bool active) {
    if (view)
        view->get_gameObject()->SetActive(active);
}

} // namespace

// ---- the structure deployment screen

FERROX_DESCRIBE(StructureDeploymentView) {
    // Expands the same field list the class body declares its members from, so a field added to
    // the macro is declared and recorded together.
    VORN_STRUCTUREDEPLOYMENTVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void StructureDeploymentView::Setup(ferrox::Ref<SoldierDeploymentSlotViewFactory> slotViewFactory,
                                    ferrox::Ref<System::Object> iconBindingFactory,
                                    ferrox::Ref<StructureUpgradeSlotViewFactory> upgradeSlotFactory,
                                    ferrox::Ref<System::Object> textureBindingFactory) {
    // Copied, not moved: the same factory is moved into the upgrades list below, and Wire still
    // needs this one for the alliance banner.
    _textureBindingFactory = textureBindingFactory;
    if (structureSlotsListView)
        structureSlotsListView->Setup(std::move(slotViewFactory), std::move(iconBindingFactory));
    if (structureUpgradesListView)
        structureUpgradesListView->Setup(std::move(upgradeSlotFactory),
                                         std::move(textureBindingFactory));
}

void StructureDeploymentView::SetEnabled(bool enabled) {
    // Covers all three buttons, while the headquarters screen passes only exit and profile.
    EnableDeployButtons({ExitButton, ProfileButton, BackButton}, enabled);
    // The toggles stand for the tab: an enabled screen selects its soldiers tab, as a tap on
    // that toggle would.
    if (enabled)
        if (const ferrox::Ref<IStructureDeploymentViewModel> vm = get_viewModel())
            vm->structureDeploymentMode()->set_value(StructureDeploymentMode::Soldiers);
}

// The list's runtime type picks the tab, not the deployment mode. A null list, or one of neither
// type, matches no branch and leaves both list views as they are.
void StructureDeploymentView::SetSubView(ferrox::Ref<IDeploymentListViewModel> list) {
    if (auto slots = ferrox::Ref<IStructureSlotsListViewModel>(
            dynamic_cast<IStructureSlotsListViewModel*>(list.Get()))) {
        SetDeployListActive(structureSlotsListView.Get(), true);
        SetDeployListActive(structureUpgradesListView.Get(), false);
        // The hidden list lets go of its view model before the shown one takes the new list, so
        // only one of the two is attached at a time.
        if (structureUpgradesListView)
            structureUpgradesListView->set_viewModel(nullptr);
        if (structureSlotsListView)
            structureSlotsListView->set_viewModel(slots);
    } else if (auto upgrades = ferrox::Ref<IStructureUpgradesListViewModel>(
                   dynamic_cast<IStructureUpgradesListViewModel*>(list.Get()))) {
        SetDeployListActive(structureUpgradesListView.Get(), true);
        SetDeployListActive(structureSlotsListView.Get(), false);
        if (structureSlotsListView)
            structureSlotsListView->set_viewModel(nullptr);
        if (structureUpgradesListView)
            structureUpgradesListView->set_viewModel(upgrades);
    }
}

void StructureDeploymentView::ShowFunds(std::int32_t funds) {
    // _first and _currentFunds belong to this view, and the helper updates _currentFunds through
    // the reference.
    ShowFundsChange({fundsLabel, FloatingFundsLabel, FundsGainedReaction, FundsSpentReaction},
                    _first, _currentFunds, funds);
}

void StructureDeploymentView::ShowXp(std::int32_t xp, std::int32_t xpMax) {
    ShowDeployXp(xpLabel, xpMaxLabel, xpBar, xp, xpMax);
}

// Moves the bar only; the two health labels have bindings of their own in Wire.
void StructureDeploymentView::ShowHealth(std::int32_t health, std::int32_t maxHealth) {
    ShowWarFraction(healthBar, health, maxHealth);
}

void StructureDeploymentView::ResetScroll() {
    if (MainScroll)
        MainScroll->ResetPosition();
}

void StructureDeploymentView::Wire() {
    using V = StructureDeploymentView;
    // Keeps typed references for the callbacks created below. The view model is used without a
    // null check, so it must be set before Wire runs.
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IStructureDeploymentViewModel> vm = get_viewModel();
    // Bound ahead of the toggles and the tab list, because SetEnabled(true) writes the deployment
    // mode that those later bindings follow.
    Bind<V, bool>(
        *this, vm->isEnabled(), +[](V* v, bool on) { v->SetEnabled(on); });
    // Inverted on purpose: the blocker is active while scrolling is disabled, and inactive when
    // the value is true.
    Bind<V, bool>(
        *this, vm->isScrollEnabled(), +[](V* v, bool on) { SetActive(v->ScrollBlocker, !on); });
    // The result may be null, in which case no binding is added.
    if (ferrox::Ref<System::Object> banner = TextureBinding(
            _textureBindingFactory, vm->allianceBanner().Object(), allianceBanner, "Banners/"))
        AddBinding(std::move(banner));
    Bind<V, ferrox::StringRef>(
        *this, vm->allianceRankIcon(),
        +[](V* v, ferrox::StringRef s) { SetSprite(v->rankIcon, s); });
    Bind<V, ferrox::StringRef>(
        *this, vm->allianceName(),
        +[](V* v, ferrox::StringRef s) { SetText(v->allianceNameLabel, s); });
    Bind<V, std::int32_t>(
        *this, vm->battleRank(),
        +[](V* v, std::int32_t n) { SetText(v->battleRankLabel, RankText(n)); });
    // Binds both values to one method, since the bar needs xp and its maximum together; a change
    // of either one redraws with the pair.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowXp>(self), vm->xp(),
        vm->xpMax()));
    Bind<V, std::int32_t>(
        *this, vm->funds(), +[](V* v, std::int32_t n) { v->ShowFunds(n); });
    Bind<V, std::int32_t>(
        *this, vm->level(),
        +[](V* v, std::int32_t n) { SetText(v->allianceLevelLabel, std::to_string(n)); });
    // A null name must not reach Upper, so it shows as an empty label.
    Bind<V, ferrox::StringRef>(
        *this, vm->structureName(), +[](V* v, ferrox::StringRef s) {
            SetText(v->nameLabel, s ? Upper(s) : ferrox::NewString(""));
        });
    Bind<V, std::int32_t>(
        *this, vm->playerSlots(),
        +[](V* v, std::int32_t n) { SetText(v->slotsLabel, WarCaptioned("IDS_PLAYERS", n)); });
    Bind<V, std::int32_t>(
        *this, vm->playerSlotsMax(),
        +[](V* v, std::int32_t n) { SetText(v->slotsMaxLabel, "/" + std::to_string(n)); });
    Bind<V, std::int32_t>(
        *this, vm->health(),
        +[](V* v, std::int32_t n) { SetText(v->healthLabel, WarCaptioned("IDS_HEALTH", n)); });
    Bind<V, std::int32_t>(
        *this, vm->maxHealth(),
        +[](V* v, std::int32_t n) { SetText(v->healthMaxLabel, "/" + std::to_string(n)); });
    // Health is bound a second time here, now paired with its maximum, because the bar needs both
    // while each label above needs one.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowHealth>(self), vm->health(),
        vm->maxHealth()));
    Bind<V, ferrox::StringRef>(
        *this, vm->description(),
        +[](V* v, ferrox::StringRef s) { ShowDeployDescription(v->descriptionLabel, s); });
    // The binding needs a toggle for each mode, so with either one missing no toggle binding is
    // made. The upgrade toggle stands for the mode named Structures.
    if (soldiersToggle && upgradeToggle) {
        using Toggles = Bindings::UIToggleBinding<StructureDeploymentMode>;
        auto map = Toggles::Map::New();
        map->Add(StructureDeploymentMode::Soldiers, soldiersToggle);
        map->Add(StructureDeploymentMode::Structures, upgradeToggle);
        AddBinding(Toggles::Create(vm->structureDeploymentMode(), map));
    }
    // The list arrives as the common interface type; SetSubView sorts out which tab it belongs to.
    Bind<V, ferrox::Ref<IDeploymentListViewModel>>(
        *this, vm->structureDeploymentViewModel(),
        +[](V* v, ferrox::Ref<IDeploymentListViewModel> list) { v->SetSubView(std::move(list)); });
    if (ProfileButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ProfileButton,
            System::Action<>::Create<&IStructureDeploymentViewModel::ClickProfile>(vm)));
    // Back and exit both end in ClickBack.
    for (const ferrox::Ref<UIButton>& button : {BackButton, ExitButton})
        if (button)
            AddBinding(Bindings::UIButtonBinding::Create(
                button, System::Action<>::Create<&IStructureDeploymentViewModel::ClickBack>(vm)));
    if (DelayCall) {
        // The scroll reset is queued, not done at once, and Unwire clears the queue, so it does
        // not outlast the wiring.
        DelayCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        DelayCall->Restart();
    }
    CollectWarCurve(FundsGainedReaction);
    CollectWarCurve(FundsSpentReaction);
    // Cleared last: funds that arrive while the bindings above are first being made are shown
    // without a reaction, and later changes can play one.
    _first = false;
}

void StructureDeploymentView::Unwire() {
    if (DelayCall)
        DelayCall->Clear();
    // The tab lists belong to the view model's cache, which destroys them.
    if (structureSlotsListView)
        structureSlotsListView->set_viewModel(nullptr);
    if (structureUpgradesListView)
        structureUpgradesListView->set_viewModel(nullptr);
}

// ---- the headquarters deployment screen

FERROX_DESCRIBE(HQDeploymentView) {
    VORN_HQDEPLOYMENTVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void HQDeploymentView::Setup(ferrox::Ref<StructureUpgradeSlotViewFactory> itemViewFactoryUpgrade,
                             ferrox::Ref<System::Object> /*iconBindingFactory*/,
                             ferrox::Ref<System::Object> textureBindingFactory) {
    // Only the upgrades list needs the texture factory here, so it can be moved straight in; this
    // view has no banner to bind.
    if (structureUpgradesListView)
        structureUpgradesListView->Setup(std::move(itemViewFactoryUpgrade),
                                         std::move(textureBindingFactory));
}

void HQDeploymentView::SetEnabled(bool enabled) {
    EnableDeployButtons({ExitButton, ProfileButton}, enabled);
}

void HQDeploymentView::SetSubView(ferrox::Ref<IDeploymentListViewModel> list) {
    auto upgrades = ferrox::Ref<IStructureUpgradesListViewModel>(
        dynamic_cast<IStructureUpgradesListViewModel*>(list.Get()));
    // With a null list, a list of another type or no list view, the screen keeps what it shows.
    if (!upgrades || !structureUpgradesListView)
        return;
    structureUpgradesListView->get_gameObject()->SetActive(true);
    structureUpgradesListView->set_viewModel(upgrades);
}

void HQDeploymentView::ShowFunds(std::int32_t funds) {
    ShowFundsChange({fundsLabel, FloatingFundsLabel, FundsGainedReaction, FundsSpentReaction},
                    _first, _currentFunds, funds);
}

void HQDeploymentView::ShowXp(std::int32_t xp, std::int32_t xpMax) {
    ShowDeployXp(xpLabel, xpMaxLabel, xpBar, xp, xpMax);
}

void HQDeploymentView::ResetScroll() {
    if (MainScroll)
        MainScroll->ResetPosition();
}

// The stagger comes from each curve's own Delay, since all curves are added to one accord. With a
// ListViewAnimationDelay of 0.5 the four slots get 0.5, 0.6, 0.7 and 0.8; a fifth slot is not
// animated. Without a list view or items the accord stays empty.
void HQDeploymentView::PlayEntry() {
    ferrox::Ref<GA::ActionAccord> accord = GA::ActionAccord::New();
    float delay = ListViewAnimationDelay;
    if (structureUpgradesListView) {
        const auto& items = structureUpgradesListView->Items();
        for (std::size_t i = 0; i < items.size() && i < 4; ++i) {
            for (const ferrox::Ref<UIAnimationCurvesBase>& curve :
                 {items[i]->PositionCurve, items[i]->AlphaCurve}) {
                if (!curve)
                    continue;
                curve->CollectElements();
                // Puts the slot in its starting pose now, so it does not sit at its final place
                // while its delay runs.
                curve->SetRelativeTime(0.0f);
                curve->Delay = delay;
                accord->Add(GA::ActionCurves::New(curve, 1));
            }
            // Advances once per slot, outside the curve loop, so a slot's position and alpha start
            // together, and a slot lacking a curve still takes up its step.
            delay += 0.1f;
        }
    }
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New({accord});
    // Kept so that Unwire can end an entry that is still playing.
    _entry = sequence;
    sequence->Start();
}

void HQDeploymentView::Wire() {
    using V = HQDeploymentView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IHQDeploymentViewModel> vm = get_viewModel();
    Bind<V, ferrox::StringRef>(
        *this, vm->allianceName(),
        +[](V* v, ferrox::StringRef s) { SetText(v->allianceNameLabel, s); });
    Bind<V, std::int32_t>(
        *this, vm->battleRank(),
        +[](V* v, std::int32_t n) { SetText(v->battleRankLabel, RankText(n)); });
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowXp>(self), vm->xp(),
        vm->xpMax()));
    Bind<V, std::int32_t>(
        *this, vm->funds(), +[](V* v, std::int32_t n) { v->ShowFunds(n); });
    Bind<V, std::int32_t>(
        *this, vm->level(),
        +[](V* v, std::int32_t n) { SetText(v->allianceLevelLabel, std::to_string(n)); });
    Bind<V, bool>(
        *this, vm->isEnabled(), +[](V* v, bool on) { v->SetEnabled(on); });
    Bind<V, ferrox::StringRef>(
        *this, vm->structureName(), +[](V* v, ferrox::StringRef s) {
            SetText(v->nameLabel, s ? Upper(s) : ferrox::NewString(""));
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->description(),
        +[](V* v, ferrox::StringRef s) { ShowDeployDescription(v->descriptionLabel, s); });
    // Has to come before PlayEntry, as this binding is what gives the upgrades list its view
    // model.
    Bind<V, ferrox::Ref<IDeploymentListViewModel>>(
        *this, vm->structureDeploymentViewModel(),
        +[](V* v, ferrox::Ref<IDeploymentListViewModel> list) { v->SetSubView(std::move(list)); });
    if (ProfileButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ProfileButton, System::Action<>::Create<&IHQDeploymentViewModel::ClickProfile>(vm)));
    for (const ferrox::Ref<UIButton>& button : {BackButton, ExitButton})
        if (button)
            AddBinding(Bindings::UIButtonBinding::Create(
                button, System::Action<>::Create<&IHQDeploymentViewModel::ClickBack>(vm)));
    if (DelayCall) {
        DelayCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        DelayCall->Restart();
    }
    // Reads the list view's items as they are at this moment; slots created later get no entry
    // animation.
    PlayEntry();
    CollectWarCurve(FundsGainedReaction);
    CollectWarCurve(FundsSpentReaction);
    _first = false;
}

void HQDeploymentView::Unwire() {
    if (DelayCall)
        DelayCall->Clear();
    // The entry is ended before the list loses its view model below, because its curves belong to
    // that list's slots.
    if (_entry && _entry->IsRunning())
        _entry->Terminate();
    _entry = nullptr;
    if (structureUpgradesListView)
        structureUpgradesListView->set_viewModel(nullptr);
}

void RegisterDeploymentViewClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    // Both views go into the image under the same namespace constant.
    ferrox::RegisterClass<StructureDeploymentView>(image, ns);
    ferrox::RegisterClass<HQDeploymentView>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
