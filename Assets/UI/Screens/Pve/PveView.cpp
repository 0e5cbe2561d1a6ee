/*
 * Draws the mission screen by binding each readable of the view model to widgets and each button
 * to a view model method. Setup stores the factories first, Wire then creates the bindings, and
 * from there the Show methods run with values from the view model. The progress bars come in
 * pairs: the plain one jumps to the new value, and the animated one is moved towards it by Update,
 * with _missionProgress and _specialProgress as the shared targets. Requirement rows are created,
 * named and destroyed through a collection binding, and most widgets are tested for null, so a
 * prefab may leave them out.
 */
#include "UI/Screens/Pve/PveView.h"

#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Pve/PveViewHelpers.h"
#include "UI/Screens/Pve/Requirements/RequirementViews.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

namespace Bindings = UIIoC::Common::Views::Bindings;
using namespace ViewHelpers;
using Localization::Strings;
using ObjectRef = ferrox::Ref<System::Object>;
using BehaviourRef = ferrox::Ref<OndraEngine::FerroxBehaviour>;
using PveViewRef = ferrox::Ref<PveView>;
namespace Assets = UIIoC::Game::Common::Asset;

FERROX_DESCRIBE(PveView) {
    VORN_PVEVIEW_WIDGETS(FERROX_RECORD_FIELD)
    VORN_PVEVIEW_ENTRY(FERROX_RECORD_FIELD)
    VORN_PVEVIEW_STATE(FERROX_RECORD_FIELD)
    builder.Def<&PveView::Update>("Update");
}

// Interpolates linearly between two layouts, with the aspect clamped to 0..1. At 0 the height is
// 1619 - 274 = 1345 with scale 1, and at 1 it is 1235 - 274 = 961 with scale 0.725. At 0.5 the
// interpolated height is 1427, which gives 1153 and a scale of 0.8625.
PrizesLayout PrizesLayoutFor(float aspect) {
    const float a = aspect < 0.0f ? 0.0f : (aspect > 1.0f ? 1.0f : aspect);
    const float height = 1619.0f + (1235.0f - 1619.0f) * a;
    return {static_cast<std::int32_t>(std::lround(height)) - 274, 1.0f + (0.725f - 1.0f) * a};
}

PveView::PveView()
    : OtherCardsDelay(3.0f), MainCardBeforeRewardDelay(0.35f), MainCardRewardDelay(0.35f) {}

// Only stores the factories and touches no widget. It has to run before Wire, which hands several
// of them to bindings, and before CreateItem, which raises a null reference when a row factory is
// missing.
void PveView::Setup(const PveViewServices& services) {
    _charactersArrayIconBindingFactory = services.charactersArrayIconBindingFactory;
    _textureBindingFactory = services.textureBindingFactory;
    _iconBindingFactory = services.agentIconBindingFactory;
    _backBindingFactory = services.agentBackgroundBindingFactory;
    _agentFactory = services.agentRequirementViewFactory;
    _gearFactory = services.gearRequirementViewFactory;
    _missionCompleteCardViewFactory = services.missionCompleteCardViewFactory;
    _agentItemViewFactory = services.mysteryBoxAgentItemViewFactory;
    _commonItemViewFactory = services.mysteryBoxCommonItemViewFactory;
    _audioManager = services.audioManager;
}

::Vorn::UI::GameActions::GameActionList& PveView::CompletableActions() {
    // The list is created on first use. CardButtonClick reads the field directly and treats a null
    // list as nothing to complete, so a view that never asked for the list does not allocate one.
    if (!_actions)
        _actions = ::Vorn::UI::GameActions::GameActionList::New();
    return *_actions;
}

void PveView::FitToAspect(float aspect) {
    const PrizesLayout layout = PrizesLayoutFor(aspect);
    // The height is kept even when there is no PrizesWidget, because ShowSpecialPrizes also
    // derives the position of the special prizes from it.
    _prizesWidgetHeight = layout.prizesWidgetHeight;
    if (PrizesWidget)
        PrizesWidget->set_height(_prizesWidgetHeight);
    if (SpecialAgentsTransform)
        SpecialAgentsTransform->set_localScale({layout.agentsScale, layout.agentsScale, 1.0f});
}

namespace {

void SetBar(const ferrox::Ref<UIProgressBar>& bar, float value) {
    if (bar)
        bar->set_value(value);
}

// The bar's foreground widget shown only while something is filled.
void ShowForeground(const ferrox::Ref<UIProgressBar>& bar, bool shown) {
    if (bar)
        if (ferrox::Ref<UIWidget> fg = bar->get_foregroundWidget())
            fg->get_gameObject()->SetActive(shown);
}

// The animated bar creeps up to its target at `speed` per second; it never passes it.
void Creep(const ferrox::Ref<UIProgressBar>& bar, float target, float step) {
    if (!bar)
        return;
    // The value only ever rises here; a bar already at or above its target is left alone, and
    // falls are handled by the Show methods. With the value at 0.59, a target of 0.6 and a step of
    // 0.02, the sum would pass the target, so the bar is set to exactly 0.6.
    const float value = bar->get_value();
    if (value < target)
        bar->set_value(value + step > target ? target : value + step);
}

std::int32_t Percent(float fraction) {
    // 0.999 shows 99: the floor, never a rounding up; a broken value shows 0.
    if (!std::isfinite(fraction))
        return 0;
    // The finite test has to come first, since converting NaN or infinity to an integer is
    // undefined in C++. A fraction of 0.375 gives 37.5 and is shown as 37.
    return static_cast<std::int32_t>(std::floor(fraction * 100.0f));
}

// A button missing from the prefab simply gets no binding. The binding is added to the view, which
// then owns it along with the others.
void Click(PveView& view, const ferrox::Ref<UIButton>& button,
           ferrox::Ref<System::Action<>> action) {
    if (button)
        view.AddBinding(Bindings::UIButtonBinding::Create(button, std::move(action)));
}

void ChoiceGain(const ferrox::Ref<Label>& gain, const ferrox::Ref<Label>& faction,
                const ferrox::Ref<::WidgetScaler>& scaler,
                const ferrox::Ref<::WidgetCenter>& center, std::int32_t value) {
    // The texts are set before the scaler and the centring are scheduled, so both work with the
    // new texts. The faction label is blanked on purpose of layout: the faction is shown by its
    // icon, which Wire binds separately.
    SetText(gain, Signed("+", value));
    SetText(faction, ferrox::NewString(""));
    if (scaler)
        scaler->ScheduleUpdate(1);
    if (center)
        center->ScheduleRecenter(1);
}

ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>>
IconList(ferrox::ArrayRef<ferrox::StringRef> icons) {
    // A null array becomes an empty list, so the icon binding fed by this mapper never receives
    // null.
    auto list = System::Collections::Generic::List<ferrox::StringRef>::New();
    if (icons)
        for (std::int32_t i = 0; i < icons.Length(); ++i)
            list->Add(icons[i]);
    return list;
}

} // namespace

void PveView::ShowMissionProgress(float x) {
    // Values that are not finite count as no progress, which keeps them out of the comparison and
    // out of the stored target that Update works towards.
    if (!std::isfinite(x))
        x = 0.0f;
    // The comparison needs the old target, so _missionProgress is overwritten only at the end.
    // Going from 0.6 to 0.2 sets the animated bars to 0.2 at once; going from 0.2 to 0.6 leaves
    // them at 0.2, and Update raises them.
    if (x < _missionProgress) {
        // The animated bars drop at once; they only ever fill slowly.
        SetBar(MissionProgressAnimated, x);
        SetBar(SecretProgressAnimated, x);
    }
    ShowForeground(SecretProgress, x > 0.0f);
    ShowForeground(SecretProgressAnimated, x > 0.0f);
    // The secret and the normal bars always receive the same value. Which pair the player sees is
    // decided by the groups in IsSpecialMissionSet, so this method need not know the kind of
    // mission.
    SetBar(SecretProgress, x);
    ShowForeground(MissionProgress, x > 0.0f);
    ShowForeground(MissionProgressAnimated, x > 0.0f);
    SetBar(MissionProgress, x);
    SetText(MissionProgressLabel, Strings::GetStringFormat("IDS_X_PERCENTS_MISSION_COMPLETE",
                                                           {std::to_string(Percent(x))}));
    _missionProgress = x;
}

void PveView::ShowSpecialChance(float x) {
    if (!std::isfinite(x))
        x = 0.0f;
    // Follows the same rule as the mission bars: a falling chance moves the animated bar
    // immediately, a rising one leaves the movement to Update.
    if (x < _specialProgress)
        SetBar(SpecialProgressAnimated, x);
    ShowForeground(SpecialProgress, x > 0.0f);
    ShowForeground(SpecialProgressAnimated, x > 0.0f);
    SetBar(SpecialProgress, x);
    SetText(SpecialRewardChance, ferrox::NewString((std::to_string(Percent(x)) + "%").c_str()));
    _specialProgress = x;
}

void PveView::ShowSpecialPrizes(bool show) {
    // When shown, the 274 taken off in PrizesLayoutFor is added back for the position: a stored
    // height of 1153 puts the special prizes at y = 1427. When hidden, the fixed height 500 and
    // position 775 apply, whatever the aspect.
    const std::int32_t height = show ? _prizesWidgetHeight : 500;
    if (PrizesWidget)
        PrizesWidget->set_height(height);
    if (SpecialPrizesTransform)
        SpecialPrizesTransform->set_localPosition(
            {0.0f, show ? static_cast<float>(height + 274) : 775.0f, 0.0f});
    SetActive(SpecialPrizesPromise, show);
    SetActive(SpecialCenterContent, show);
}

void PveView::ShowSpecialAgentIcons(ferrox::ArrayRef<ferrox::StringRef> icons) {
    if (!SpecialAgentIcons)
        return;
    for (std::int32_t i = 0; i < SpecialAgentIcons.Length(); ++i) {
        // A slot is shown only if the array exists, reaches this index and holds a non-empty name.
        // With three slots and two names the third slot is hidden, and a null array hides them
        // all.
        const bool shown = icons && i < icons.Length() && icons[i] && icons[i]->GetLength() > 0;
        ShowObjectOf(SpecialAgentIcons[i].Get(), shown);
    }
}

// The three arguments have the same type, so the compiler cannot notice a swap. Their order must
// match the readables passed in Wire: energy, money, experience.
void PveView::ShowRewards(std::int32_t energy, std::int32_t money, std::int32_t xp) {
    SetText(ActionRewardXP, Signed("+", xp));
    SetText(ActionRewardMoney, Signed("+", money));
    SetText(ActionCostEnergy, Signed("-", energy));
    if (RewardScaler)
        RewardScaler->ScheduleUpdate(2);
    if (RewardCenter)
        RewardCenter->ScheduleRecenter(2);
}

void PveView::ShowChoiceGain(std::int32_t choice, std::int32_t gain) {
    // Choice 0 is the first button's choice, and any other number falls to the second, matching
    // the indexes that the buttons pass to ClickChoice.
    if (choice == 0)
        ChoiceGain(Choice1Gain, Choice1FactionLabel, Choice1Scaler, Choice1Center, gain);
    else
        ChoiceGain(Choice2Gain, Choice2FactionLabel, Choice2Scaler, Choice2Center, gain);
}

// The two flags work independently. Special switches the mission group and hides the intel count,
// while secret switches the progress and top groups; the status icon changes if either is set. A
// mission that is secret but not special therefore shows the normal group with the secret progress
// bar.
void PveView::IsSpecialMissionSet(bool special, bool secret) {
    if (MissionStatusIcon)
        MissionStatusIcon->set_spriteName(ferrox::NewString(
            special || secret ? "ui_icons_SA_inProgress" : "ui_icons_FM_inProgress"));
    SetActive(SpecialMissionGroup, special);
    SetActive(NormalMissionGroup, !special);
    SetActive(IntelLeftGroup, !special);
    SetActive(SecretProgressGroup, secret);
    SetActive(SecretTop, secret);
    SetActive(NormalProgressGroup, !secret);
    SetActive(NormalTop, !secret);
}

// Chooses the view by the row's runtime type, trying agents first, and sets the view model on it
// before it joins the list. A row of any other type, or a null one, throws.
BehaviourRef PveView::CreateItem(ferrox::Ref<IRequirementViewModel> row) {
    BehaviourRef view;
    if (auto agent = ferrox::Ref<Requirements::IAgentRequirementViewModel>(
            dynamic_cast<Requirements::IAgentRequirementViewModel*>(row.Get()))) {
        if (!_agentFactory)
            ferrox::RaiseNullReference();
        ferrox::Ref<AgentRequirementView> made = _agentFactory->Invoke();
        made->set_viewModel(agent);
        view = made;
    } else if (dynamic_cast<Requirements::GearRequirementViewModel*>(row.Get())) {
        if (!_gearFactory)
            ferrox::RaiseNullReference();
        ferrox::Ref<GearRequirementView> made = _gearFactory->Invoke();
        made->set_viewModel(row);
        view = made;
    } else {
        ferrox::Throw<System::NotImplementedException>(
            "The method or operation is not implemented.");
    }
    // The row is attached without keeping its world position, then its local transform is reset,
    // so values left over from the prefab do not shift or scale it. It also takes over the grid's
    // layer. Without a grid the row is still returned, only unattached.
    if (RequirementsGrid) {
        ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
        ferrox::Ref<OndraEngine::Transform> t = go->get_transform();
        t->SetParent(RequirementsGrid->get_transform().Get(), false);
        t->set_localPosition({0.0f, 0.0f, 0.0f});
        t->set_localRotation(OndraEngine::Quaternion::identity());
        t->set_localScale({1.0f, 1.0f, 1.0f});
        NGUITools::SetLayer(go.Get(), RequirementsGrid->get_gameObject()->get_layer());
    }
    return view;
}

void PveView::PlaceItem(BehaviourRef view, std::int32_t index) {
    // Two digits at least, so the table's order by name keeps the collection's.
    char name[16];
    // Index 7 becomes "07", which sorts before "10", while a plain "7" would sort after it.
    std::snprintf(name, sizeof name, "%02d", index);
    view->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

void PveView::RemoveItem(BehaviourRef view, std::int32_t) {
    // The whole game object is destroyed and not just the view component, since CreateItem brought
    // in a complete object for each row. The index is not needed for that.
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(view->get_gameObject().Get());
}

void PveView::RequirementsChanged() {
    // The grid is laid out again after rows were added, moved or removed. The count then decides
    // between the notice for an empty list and the button that opens the requirements, which is of
    // use only with at least one row.
    RepositionRequirements();
    const std::int32_t n = get_viewModel()->requirements()->get_Count();
    SetActive(NoGearRequiredGroup, n == 0);
    SetEnabled(ShowRequirementsButton, n > 0);
}

void PveView::RepositionRequirements() {
    if (RequirementsGrid)
        RequirementsGrid->Reposition();
}

void PveView::ResetRequirementsScroll() {
    if (RequirementsScroll)
        RequirementsScroll->ResetPosition();
}

void PveView::DoActionClick() {
    // The reference keeps the view alive until the method returns, because the calls below may
    // lead to the screen being closed. The view model is held in the same way.
    const PveViewRef keep(this);
    const ferrox::Ref<IPveViewModel> vm = get_viewModel();
    // A tap during the card animation first completes the running cards and then performs the
    // action as well; the method does not return in between, so no second tap is needed.
    if (vm->cardsAnimationRunning()->get_value())
        CardButtonClick();
    vm->DoAction();
}

void PveView::CardButtonClick() {
    const PveViewRef keep(this);
    if (!_actions)
        return;
    // A snapshot: completing may start the next action, which must not be completed too.
    std::vector<ferrox::Ref<::Vorn::UI::GameActions::GameAction>> started;
    for (std::int32_t i = 0; i < _actions->Count(); ++i)
        if ((*_actions)[i] && (*_actions)[i]->IsRunning())
            started.push_back((*_actions)[i]);
    // The test is repeated because completing one action may have ended another in the snapshot.
    // The vector holds references, so the actions stay valid even if the list changes meanwhile.
    for (const auto& action : started)
        if (action->IsRunning())
            action->Complete();
}

void PveView::AdvanceAnimatedBars(float deltaTime) {
    // At 0.2 per second an empty bar needs five seconds to fill. With a deltaTime of 0.1 the step
    // is 0.02, so the way from 0.5 to 0.6 takes about five calls.
    const float step = 0.2f * deltaTime;
    Creep(MissionProgressAnimated, _missionProgress, step);
    Creep(SecretProgressAnimated, _missionProgress, step);
    Creep(SpecialProgressAnimated, _specialProgress, step);
}

void PveView::Update() {
    const PveViewRef keep(this);
    // C++ does not call the base version by itself, so it is invoked explicitly; leaving it out
    // would stop whatever the timer view does per frame.
    FerroxBehaviourTimerView<IPveViewModel>::Update();
    AdvanceAnimatedBars(OndraEngine::Time::get_deltaTime());
}

// Connects the view to its current view model. Actions are bound to a counted reference of the
// view or of the view model, and the unary plus before the lambdas turns them into plain function
// pointers, so they cannot capture anything and receive the view as an argument.
void PveView::Wire() {
    using V = PveView;
    const PveViewRef self(this);
    const ferrox::Ref<IPveViewModel> vm = get_viewModel();
    if (InputBlocker)
        InputBlocker->get_gameObject()->SetActive(false);
    // This has to come before the special prizes are bound, since ShowSpecialPrizes uses the
    // height stored here.
    FitToAspect(AspectFactor(static_cast<float>(OndraEngine::Screen::get_width()),
                             static_cast<float>(OndraEngine::Screen::get_height())));
    // The animated bars start where the real ones stand, not from zero.
    _missionProgress = 0.0f;
    // With the stored targets at zero, a first value of zero or more does not count as a fall, so
    // the Show methods leave the animated bars at the values set below.
    _specialProgress = 0.0f;
    SetBar(MissionProgressAnimated, vm->missionProgress()->get_value());
    SetBar(SecretProgressAnimated, vm->missionProgress()->get_value());
    SetBar(SpecialProgressAnimated, vm->specialRewardChance()->get_value());

    // Mission pictures and the special prize's picture, bound further down, go through the same
    // texture factory and differ in the path prefix, "Missions/" here and "Gear/" there.
    BindPicture<Assets::TextureBindingFactory>(
        *this, _textureBindingFactory, vm->missionIcon().Object(), BackgroundTexture, "Missions/");
    Bind<V, ferrox::StringRef>(
        *this, vm->missionName(), +[](V* v, ferrox::StringRef name) {
            SetText(v->MissionNameLabel, Upper(name));
            SetText(v->SecretMissionName, Upper(name));
        });
    // SecretRegionName shows the secretMissionName value, because the SecretMissionName label is
    // already filled with the ordinary mission name above.
    Bind<V, ferrox::StringRef>(
        *this, vm->secretMissionName(),
        +[](V* v, ferrox::StringRef name) { SetText(v->SecretRegionName, Upper(name)); });
    Bind<V, float>(
        *this, vm->missionProgress(), +[](V* v, float x) { v->ShowMissionProgress(x); });
    Bind<V, std::int32_t, ferrox::StringRef>(
        *this, vm->choiceLoayltyGainA(), vm->choiceLoayltyNameA(),
        +[](V* v, std::int32_t gain, ferrox::StringRef) { v->ShowChoiceGain(0, gain); });
    Bind<V, std::int32_t, ferrox::StringRef>(
        *this, vm->choiceLoayltyGainB(), vm->choiceLoayltyNameB(),
        +[](V* v, std::int32_t gain, ferrox::StringRef) { v->ShowChoiceGain(1, gain); });
    Bind<V, bool>(
        *this, vm->isShowDarkBackground(),
        +[](V* v, bool dark) { SetActive(v->DarkBackground, dark); });
    Bind<V, ferrox::StringRef>(
        *this, vm->choiceIconA(), +[](V* v, ferrox::StringRef icon) {
            if (v->Choice1FactionIcon)
                v->Choice1FactionIcon->set_spriteName(icon);
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->choiceIconB(), +[](V* v, ferrox::StringRef icon) {
            if (v->Choice2FactionIcon)
                v->Choice2FactionIcon->set_spriteName(icon);
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->choiceTextA(),
        +[](V* v, ferrox::StringRef text) { SetText(v->Choice1Label, text); });
    Bind<V, ferrox::StringRef>(
        *this, vm->choiceTextB(),
        +[](V* v, ferrox::StringRef text) { SetText(v->Choice2Label, text); });
    Click(*this, Choice1Button,
          System::Action<>::Bind(vm, [](IPveViewModel* m) { m->ClickChoice(0); }));
    Click(*this, Choice2Button,
          System::Action<>::Bind(vm, [](IPveViewModel* m) { m->ClickChoice(1); }));
    // The two groups exclude each other, and a mode that is neither of the two would hide both.
    Bind<V, ButtonsMode>(
        *this, vm->buttonsMode(), +[](V* v, ButtonsMode mode) {
            SetActive(v->NormalStepGroup, mode == ButtonsMode::ActionAndLeave);
            SetActive(v->ChoiceStepGroup, mode == ButtonsMode::Choices);
        });
    Bind<V, std::int32_t>(
        *this, vm->intelLeft(),
        +[](V* v, std::int32_t n) { SetText(v->IntelLeftLabel, Decimal(n)); });
    Bind<V, std::int32_t>(
        *this, vm->intelMax(),
        +[](V* v, std::int32_t n) { SetText(v->IntelMaxLabel, Signed("/", n)); });
    Bind<V, std::int32_t, std::int32_t>(
        *this, vm->intelLeft(), vm->intelMax(), +[](V* v, std::int32_t left, std::int32_t max) {
            SetText(v->SecretIntelLabel,
                    Strings::GetStringFormat("IDS_SECRET_OP_INTEL",
                                             {std::to_string(left), std::to_string(max)}));
        });
    // Both widgets work on the negated value: the notice and its button are active only while the
    // start requirements are not met.
    Bind<V, bool>(
        *this, vm->startRequirementsMet(), +[](V* v, bool met) {
            SetActive(v->RequiredNotificationGroup, !met);
            SetEnabled(v->AgentRequiredButton, !met);
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->actionName(),
        +[](V* v, ferrox::StringRef name) { SetText(v->ActionNameLabel, Upper(name)); });
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t, std::int32_t>::Create<&V::ShowRewards>(self),
        vm->requiredEnergy(), vm->expectedMoney(), vm->expectedXp()));
    Bind<V, bool>(
        *this, vm->canDoAction(), +[](V* v, bool can) { SetEnabled(v->DoActionButton, can); });
    Bind<V, bool>(
        *this, vm->canDoAction(), +[](V* v, bool can) { SetEnabled(v->BackgroundButton, can); });
    // The action button and the background share one handler and one enabling condition, so a tap
    // anywhere on the background counts as the action only while the action is possible.
    Click(*this, DoActionButton, System::Action<>::Create<&V::DoActionClick>(self));
    Click(*this, BackgroundButton, System::Action<>::Create<&V::DoActionClick>(self));
    Bind<V, ferrox::StringRef>(
        *this, vm->description(), +[](V* v, ferrox::StringRef text) {
            SetText(v->DescriptionLabel, text);
            SetText(v->SpecialDescription, text);
        });
    // Two buttons lead to the requirements but are enabled differently: this one by the number of
    // rows in RequirementsChanged, the next one by unmet start requirements.
    Click(*this, ShowRequirementsButton,
          System::Action<>::Create<&IPveViewModel::ShowRequirements>(vm));
    Click(*this, AgentRequiredButton,
          System::Action<>::Create<&IPveViewModel::ShowRequirements>(vm));
    Click(*this, ExitButton, System::Action<>::Create<&IPveViewModel::Exit>(vm));
    Bind<V, bool>(
        *this, vm->exitButtonEnabled(), +[](V* v, bool on) { SetEnabled(v->ExitButton, on); });
    Bind<V, bool>(
        *this, vm->infoButtonVisible(),
        +[](V* v, bool on) { ShowObjectOf(v->HelpButton.Get(), on); });
    Bind<V, bool>(
        *this, vm->infoButtonEnabled(), +[](V* v, bool on) { SetEnabled(v->HelpButton, on); });
    Bind<V, bool>(
        *this, vm->hasOutcome(), +[](V* v, bool has) { v->PlayOutcome(has); });
    // The binding calls back into the view for the life of a row: CreateItem makes it, PlaceItem
    // names it by index, RemoveItem destroys it, and RequirementsChanged updates the layout and
    // the count.
    AddBinding(Bindings::CreateCollectionBinding(
        vm->requirements(),
        Bindings::ItemFactoryDelegate<ferrox::Ref<IRequirementViewModel>,
                                      BehaviourRef>::Create<&V::CreateItem>(self),
        Bindings::ItemPlacementDelegate<BehaviourRef>::Create<&V::PlaceItem>(self),
        Bindings::ItemRemovalDelegate<BehaviourRef>::Create<&V::RemoveItem>(self),
        System::Action<>::Create<&V::RequirementsChanged>(self)));
    AddBinding(Bindings::ReadableBinding<bool, bool>::New(
        System::Action<bool, bool>::Create<&V::IsSpecialMissionSet>(self), vm->isSpecialMission(),
        vm->isSecretMission()));
    Bind<V, float>(
        *this, vm->specialRewardChance(), +[](V* v, float x) { v->ShowSpecialChance(x); });
    // The factory is stored as a plain object, so it is cast before use. If it is missing or the
    // prefab has no icon slots, no pictures are bound, and the visibility binding below still
    // runs.
    if (auto* icons = dynamic_cast<Assets::CharactersArrayIconBindingFactory*>(
            _charactersArrayIconBindingFactory.Get());
        icons && SpecialAgentIcons) {
        using Mapper = Assets::ReadableValueMapper<
            ferrox::ArrayRef<ferrox::StringRef>,
            ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>>>;
        ferrox::Ref<Mapper> list = Mapper::New(
            vm->specialAgentIcons(),
            System::Func<ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>>,
                         ferrox::ArrayRef<ferrox::StringRef>>::Static(&IconList));
        // The factory may return nothing, and only a real binding is added to the view.
        if (ObjectRef binding = icons->Invoke(list, SpecialAgentIcons, ferrox::NewString("full")))
            AddBinding(std::move(binding));
    }
    AddBinding(Bindings::ReadableBinding<ferrox::ArrayRef<ferrox::StringRef>>::New(
        System::Action<ferrox::ArrayRef<ferrox::StringRef>>::Create<&V::ShowSpecialAgentIcons>(
            self),
        vm->specialAgentIcons()));
    BindPicture<Assets::TextureBindingFactory>(*this, _textureBindingFactory,
                                               vm->specialCommonIcon().Object(), SpecialCommonIcon,
                                               "Gear/");
    Bind<V, bool>(
        *this, vm->showSpecialPrizes(), +[](V* v, bool show) { v->ShowSpecialPrizes(show); });
    Click(*this, SpecialButton, System::Action<>::Create<&IPveViewModel::ClickShowPrizes>(vm));
    Click(*this, HelpButton, System::Action<>::Create<&IPveViewModel::ShowHelp>(vm));
    Bind<V, ferrox::Ref<NarrativeAgentViewModel>>(
        *this, vm->narrativeAgentViewModel(),
        +[](V* v, ferrox::Ref<NarrativeAgentViewModel> agent) {
            if (!v->NarrativeAgentView)
                return;
            // The icon factory is passed before the view model, so it is already there when the
            // narrative agent's view begins to show its agent.
            v->NarrativeAgentView->Setup(v->_iconBindingFactory);
            v->NarrativeAgentView->set_viewModel(std::move(agent));
        });

    // The list lays out once its rows have their sizes, and scrolls to its start after that.
    if (DelayCall) {
        // The smaller delay belongs to the layout and the larger one to the scroll reset;
        // reversed, the list would be scrolled to its start before the rows had their final
        // places.
        DelayCall->Add(1, System::Action<>::Create<&V::RepositionRequirements>(self));
        DelayCall->Add(2, System::Action<>::Create<&V::ResetRequirementsScroll>(self));
        DelayCall->Restart();
    }
    if (CurvesBackgroundIn) {
        // The object is switched on just long enough to collect its elements and apply the state
        // at time zero, and then hidden again. BuildAnimationIn comes last, when the bindings and
        // this starting state are in place.
        CurvesBackgroundIn->get_gameObject()->SetActive(true);
        CurvesBackgroundIn->CollectElements();
        CurvesBackgroundIn->SetRelativeTime(0.0f);
        CurvesBackgroundIn->get_gameObject()->SetActive(false);
    }
    BuildAnimationIn();
}

void RegisterPveViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PveView>(image, kPveNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
