/*
 * Puts the agents screen on display: view models come in through set_viewModel, each view's Wire
 * binds their values to widgets, and clicks go back as calls on the models. The screen view swaps
 * its sub view whenever the tab's model changes; the buy and assign view fills a virtual list of
 * agent rows and a carousel of team presets, and plays an entry animation over both. Rows own
 * their cards and presets own their slots, so those are refilled, not remade. The registration at
 * the end supplies the factories, which call Setup before a view gets its model, because Wire
 * reads what Setup stored.
 */
#include "UI/Screens/Agents/AgentsScreenViews.h"

#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Agents/AgentEvolution.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Screens/Agents/AgentTraining/AgentTrainingViewModels.h"
#include "UI/Screens/Agents/AgentViewHelpers.h"
#include "UI/Screens/Agents/AgentsScreenRegistration.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace GA = Vorn::UI::GameActions;
namespace Tools = Common::RegistrationTools;
namespace H = ViewHelpers;
using CRef = ferrox::Ref<DI::Container>;
using ViewHelpers::PutUnder;
using ObjectRef = ferrox::Ref<System::Object>;
using Rarity = Tarnwick::Game::Model::Enums::Rarity;
using AgentGroup::IAgentGroupViewModel;
using AgentItem::AgentAction;
using AgentItem::IAgentItemViewModel;
using CardRef = ferrox::Ref<AgentItemView>;
using RowViewRef = ferrox::Ref<AgentGroupView>;
using SlotViewRef = ferrox::Ref<TeamSlotItemView>;
using PresetViewRef = ferrox::Ref<TeamPresetItemView>;

namespace {

// Zero-pads a number for use as an object name, so that sorting by name gives index order: 7 with
// 3 digits gives "007". A number that is already longer stays whole, so 1234 gives "1234".
ferrox::StringRef Padded(std::int32_t index, std::size_t digits) {
    std::string name = std::to_string(index);
    if (name.size() < digits)
        name.insert(0, digits - name.size(), '0');
    return ferrox::NewString(name.c_str());
}

// Hidden and detached first, so the object leaves its parent's children and layout at once,
// whenever the engine carries out the destruction itself.
void DestroyView(ferrox::Ref<OndraEngine::GameObject> go) {
    go->SetActive(false);
    go->get_transform()->SetParent(nullptr);
    OndraEngine::Object::Destroy(go.Get());
}

OndraEngine::Color Rgba(float r, float g, float b, float a) {
    return {r, g, b, a};
}

} // namespace

// Builds a stat line with the name in cyan and the value in the label's own colour; "[-]" ends the
// colour tag. If the key's text is "Speed", the value 12 gives "[00FFFF]Speed:[-] 12". A null text
// counts as an empty name, so the value still shows.
ferrox::StringRef CardStatLine(const char* key, std::int32_t value) {
    const ferrox::StringRef name = Localization::Strings::GetString(key);
    return ferrox::NewString(
        ("[00FFFF]" + (name ? name->ToUtf8() : std::string()) + ":[-] " + std::to_string(value))
            .c_str());
}

// ---- one card

AgentItemView::AgentItemView()
    : NormalBackgroundColor(Rgba(0, 1, 0, 1)),
      LockedBackgroundColor(Rgba(1, 235.0f / 255.0f, 4.0f / 255.0f, 1)),
      NormalStripeColor(Rgba(0, 1, 1, 1)), LockedStripeColor(Rgba(0, 0, 0, 1)),
      NormalPhotoColor(Rgba(1, 1, 1, 1)), LockedPhotoColor(Rgba(0.5f, 0.5f, 0.5f, 1)) {}

// Must run before the card gets its view model, since Wire hands these factories to the picture
// bindings. The card's maker looks them up with TryResolve, so any of the three may be null.
void AgentItemView::Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons,
                          ferrox::Ref<Common::Asset::AgentBackgroundBindingFactory> backgrounds,
                          ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
    _agentPhotoBindingFactory = std::move(icons);
    _agentBackgroundBindingFactory = std::move(backgrounds);
    _rarityToColor = std::move(rarityToColor);
}

// The status groups may have been switched while the card was hidden, so the table is laid out
// again when the card comes back.
void AgentItemView::OnEnable() {
    RepositionStatus();
}

void AgentItemView::RepositionStatus() {
    if (StatusTable)
        StatusTable->Reposition();
}

// Colours the card's frame parts only; the photo has its own rule in ShowPhotoTint, because an
// injury dims it too.
void AgentItemView::ShowLocked(bool locked) {
    if (Background)
        Background->set_color(locked ? LockedBackgroundColor : NormalBackgroundColor);
    if (Stripe)
        Stripe->set_color(locked ? LockedStripeColor : NormalStripeColor);
}

// Locked and injured share one dimmed tint. An agent that is both stays dimmed until both flags
// are off, which is why the two arrive together and not through separate handlers that would
// overwrite each other.
void AgentItemView::ShowPhotoTint(bool locked, bool injured) {
    const OndraEngine::Color tint = locked || injured ? LockedPhotoColor : NormalPhotoColor;
    if (AgentImage)
        AgentImage->set_color(tint);
    if (AgentBackgroundImage)
        AgentBackgroundImage->set_color(tint);
}

// Without a colour mapper the prefab's colours stay. The name takes the rarity colour through the
// UILabel on the label's object, and keeps its own colour if there is none.
void AgentItemView::ShowRarity(Rarity rarity) {
    if (!_rarityToColor)
        return;
    const OndraEngine::Color colour = _rarityToColor->Invoke(rarity);
    if (RarityWidgets)
        for (std::int32_t i = 0; i < RarityWidgets.Length(); ++i)
            if (RarityWidgets[i])
                RarityWidgets[i]->set_color(colour);
    if (NameLabel)
        if (auto label = NameLabel->get_gameObject()->GetComponent<UILabel>())
            label->set_color(colour);
}

// One value drives all four groups, so at most one is visible. An action other than these four
// hides them all.
void AgentItemView::ShowAction(AgentAction action) {
    H::SetActive(BuyGroup, action == AgentAction::Buy);
    H::SetActive(AssignGroup, action == AgentAction::Assign);
    H::SetActive(DossierGroup, action == AgentAction::SeeDossier);
    H::SetActive(HealGroup, action == AgentAction::Heal);
}

// Needs a view model to be set, as it is used here without a null check. The handlers are
// captureless lambdas that the unary plus turns into plain function pointers; they get the view as
// an argument, so they hold no reference to it.
void AgentItemView::Wire() {
    using V = AgentItemView;
    using I = std::int32_t;
    using Str = ferrox::StringRef;
    const ferrox::Ref<IAgentItemViewModel> vm = get_viewModel();
    // A missing icon name becomes an empty sprite name, so a reused card does not keep the faction
    // icon of the agent it showed before.
    H::Bind<V, Str>(
        *this, vm->factionIcon(), +[](V* v, Str s) {
            if (v->FactionIcon)
                v->FactionIcon->set_spriteName(s ? s : ferrox::NewString(""));
        });
    H::Bind<V, Str>(
        *this, vm->name(), +[](V* v, Str s) { H::SetText(v->NameLabel, H::Upper(s)); });
    // Bound to both values, so a change of either rewrites the whole text. Level 3 of 10 passes
    // "3" and "10" to the localized format.
    H::Bind<V, I, I>(
        *this, vm->level(), vm->levelMax(), +[](V* v, I level, I max) {
            H::SetText(v->LevelLabel,
                       Localization::Strings::GetStringFormat(
                           "IDS_LVL_X_SLASH_Y", {std::to_string(level), std::to_string(max)}));
        });
    H::Bind<V, I>(
        *this, vm->trainingLevel(), +[](V* v, I n) { H::SetNumber(v->TrainingLevelLabel, n); });
    H::Bind<V, I>(
        *this, vm->purchasePrice(), +[](V* v, I n) { H::SetNumber(v->PurchasePriceLabel, n); });
    H::Bind<V, I>(
        *this, vm->healingPrice(), +[](V* v, I n) { H::SetNumber(v->HealingPriceLabel, n); });
    // The player reads offense under the IDS_SPEED text and, just below, defense under
    // IDS_STEALTH; the model's names and the shown names differ.
    H::Bind<V, I>(
        *this, vm->offenseCur(),
        +[](V* v, I n) { H::SetText(v->OffenseLabel, CardStatLine("IDS_SPEED", n)); });
    H::Bind<V, I>(
        *this, vm->defenseCur(),
        +[](V* v, I n) { H::SetText(v->DefenseLabel, CardStatLine("IDS_STEALTH", n)); });
    H::Bind<V, System::TimeSpan>(
        *this, vm->incapacitationRemainingTime(),
        +[](V* v, System::TimeSpan t) { H::SetText(v->RemainingSecLabel, CountdownText(t)); });
    H::Bind<V, bool>(
        *this, vm->isLocked(), +[](V* v, bool locked) { v->ShowLocked(locked); });
    // The lock flag is bound a second time here, together with the injury flag, since the photo's
    // tint depends on both.
    H::Bind<V, bool, bool>(
        *this, vm->isLocked(), vm->isIncapacitated(),
        +[](V* v, bool locked, bool injured) { v->ShowPhotoTint(locked, injured); });
    H::Bind<V, bool>(
        *this, vm->isShaded(), +[](V* v, bool shaded) { H::SetActive(v->Shade, shaded); });
    // The click goes straight to the view model's Open, with no view code in between.
    if (ItemButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ItemButton, System::Action<>::Create<&IAgentItemViewModel::Open>(vm)));
    H::Bind<V, Rarity>(
        *this, vm->rarity(), +[](V* v, Rarity r) { v->ShowRarity(r); });
    H::BindPicture(*this, _agentPhotoBindingFactory, vm->iconId().Object(), AgentImage,
                   "list_item");
    H::BindPicture(*this, _agentBackgroundBindingFactory, vm->backgroundId().Object(),
                   AgentBackgroundImage, "list_item");
    // Showing or hiding the group changes what the status table has to lay out, so the table is
    // repositioned after the switch, not before it. The assigned group below follows the same
    // order.
    H::Bind<V, bool>(
        *this, vm->isIncapacitated(), +[](V* v, bool injured) {
            H::SetActive(v->InjuredGroup, injured);
            v->RepositionStatus();
        });
    H::Bind<V, bool>(
        *this, vm->isAssigned(), +[](V* v, bool assigned) {
            H::SetActive(v->AssignedGroup, assigned);
            v->RepositionStatus();
        });
    H::Bind<V, Str>(
        *this, vm->teamSlotName(),
        +[](V* v, Str s) { H::SetText(v->AssignedAsLabel, H::Upper(s)); });
    H::Bind<V, AgentAction>(
        *this, vm->availableAction(), +[](V* v, AgentAction a) { v->ShowAction(a); });
}

// ---- one row

void AgentGroupView::Setup(ferrox::Ref<AgentGroupCardFactory> cards) {
    // Spawns one card per place. The card array has the length of AgentRoots, so index i means the
    // same place in both; a missing root leaves a null entry. Without a card factory the array is
    // still made, with null entries, and the other methods skip those.
    const std::int32_t places = AgentRoots ? AgentRoots.Length() : 0;
    _agents = ferrox::ArrayRef<CardRef>::New(places);
    if (!cards)
        return;
    for (std::int32_t i = 0; i < places; ++i)
        if (AgentRoots[i])
            _agents[i] = cards->Invoke(AgentRoots[i]);
}

// Card i shows the window's i-th agent; cards past the window hide.
void AgentGroupView::Refill() {
    // Runs for every change the collection reports and once from Wire. It rewrites the whole row
    // each time, so it need not know what changed.
    const ferrox::Ref<IAgentGroupViewModel> vm = get_viewModel();
    if (!vm || !_agents)
        return;
    ferrox::Ref<AgentGroup::AgentCollection> agents = vm->agents();
    const std::int32_t count = agents->get_Count();
    // A row's window is at most its card places: one longer is the screen's fault, and the
    // agents past the places would go unseen without a word.
    if (count > _agents.Length())
        OndraEngine::Debug::LogError(
            ferrox::NewString(("Agent group: " + std::to_string(count) + " agents for " +
                               std::to_string(_agents.Length()) +
                               " card places; the agents past the places are not shown")
                                  .c_str())
                .Get());
    for (std::int32_t i = 0; i < _agents.Length(); ++i) {
        if (!_agents[i])
            continue;
        // The model is set before the card is shown, so a card does not appear with the agent it
        // held before. With 4 places and 3 agents, cards 0 to 2 are filled and card 3 is hidden;
        // the hidden card keeps its last model until a later refill or Unwire.
        if (i < count)
            _agents[i]->set_viewModel(agents->get_Item(i));
        _agents[i]->get_gameObject()->SetActive(i < count);
    }
}

// The binding makes, places and removes no views: the cards are the row's own.
void AgentGroupView::Wire() {
    using Binding = Bindings::ObservableCollectionBinding<AgentGroup::ItemViewModelRef, CardRef>;
    // The binding serves purely as a change listener: its factory gives null cards, its placer and
    // remover do nothing, and Refill does the work.
    const RowViewRef self(this);
    const ferrox::Ref<IAgentGroupViewModel> vm = get_viewModel();
    AddBinding(Binding::Create(
        vm->agents(),
        Binding::Factory::Static([](AgentGroup::ItemViewModelRef) { return CardRef(); }),
        Binding::Placer::Static([](CardRef, std::int32_t) {}),
        Binding::Remover::Static([](CardRef, std::int32_t) {}),
        System::Action<>::Create<&AgentGroupView::Refill>(self)));
    // Fills the row with the agents already in the collection, without counting on the binding to
    // report them.
    Refill();
}

// The cards outlive the row's model because the row is reused for other groups. Clearing their
// models here lets go of the agents of the group that is leaving.
void AgentGroupView::Unwire() {
    if (_agents)
        for (std::int32_t i = 0; i < _agents.Length(); ++i)
            if (_agents[i])
                _agents[i]->set_viewModel(nullptr);
}

// ---- one slot

TeamSlotItemView::TeamSlotItemView()
    : NormalPhotoColor(Rgba(1, 1, 1, 1)), InjuredPhotoColor(Rgba(0.5f, 0.5f, 0.5f, 1)),
      NormalBackgroundColor(Rgba(1, 1, 1, 1)), LockedBackgroundColor(Rgba(0.5f, 0.5f, 0.5f, 1)),
      NormalFrameColor(Rgba(0, 1, 1, 1)), LockedFrameColor(Rgba(1, 1, 1, 1)),
      NormalSlotNameColor(Rgba(1, 0.92156863f, 0.015686275f, 1)),
      LockedSlotNameColor(Rgba(0, 0, 1, 1)), NormalEffectColor(Rgba(1, 1, 1, 1)),
      LockedEffectColor(Rgba(0, 0, 0, 1)), AgentPhotoType(ferrox::NewString("slot1")) {}

// Must run before the slot gets its model: Wire makes the photo binding just when the factory is
// already there.
void TeamSlotItemView::Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons) {
    _iconBindingFactory = std::move(icons);
}

// Derives the slot's whole look from one state, so the parts cannot disagree. Locked changes the
// colours, shows the locked group and disables the button. InjuredAssigned shows both the assigned
// and the injured group and dims the photo. A state that is none of the three named here leaves
// all three groups hidden and the button enabled.
void TeamSlotItemView::ShowState(State state) {
    const bool locked = state == State::Locked;
    // Colours the UILabel found on the label's own object; a label without one is left as it is.
    const auto tintLabel = [](const ferrox::Ref<VORN_AGENTS_LABEL>& label, OndraEngine::Color c) {
        if (label)
            if (auto widget = label->get_gameObject()->GetComponent<UILabel>())
                widget->set_color(c);
    };
    if (AgentPhoto)
        AgentPhoto->set_color(state == State::InjuredAssigned ? InjuredPhotoColor
                                                              : NormalPhotoColor);
    if (Frame)
        Frame->set_color(locked ? LockedFrameColor : NormalFrameColor);
    if (SlotBackground)
        SlotBackground->set_color(locked ? LockedBackgroundColor : NormalBackgroundColor);
    tintLabel(SlotNameLabel, locked ? LockedSlotNameColor : NormalSlotNameColor);
    tintLabel(EffectLabel, locked ? LockedEffectColor : NormalEffectColor);
    H::SetActive(AssignedGroup, state == State::NormalAssigned || state == State::InjuredAssigned);
    H::SetActive(LockedGroup, locked);
    H::SetActive(InjuredGroup, state == State::InjuredAssigned);
    // Blocks the slot's main button alone. The effect button stays as it was, so a locked slot's
    // effect can still be read.
    if (SlotButton)
        SlotButton->set_isEnabled(!locked);
}

// As with the cards, a view model has to be set already. ShowState covers what depends on the
// state; the handlers below cover values that change on their own.
void TeamSlotItemView::Wire() {
    using V = TeamSlotItemView;
    using Str = ferrox::StringRef;
    const ferrox::Ref<ITeamSlotItemViewModel> vm = get_viewModel();
    H::Bind<V, State>(
        *this, vm->state(), +[](V* v, State s) { v->ShowState(s); });
    H::Bind<V, Str>(
        *this, vm->slotName(), +[](V* v, Str s) { H::SetText(v->SlotNameLabel, H::Upper(s)); });
    H::Bind<V, Str>(
        *this, vm->effect(), +[](V* v, Str s) { H::SetText(v->EffectLabel, H::Upper(s)); });
    // An unset or empty AgentPhotoType falls back to "slot1", the constructor's default, since the
    // field may have been changed from outside. The factory may return no binding, and then none
    // is added.
    if (_iconBindingFactory && AgentPhoto)
        if (ObjectRef binding = _iconBindingFactory->Invoke(
                vm->photo().Object(), AgentPhoto,
                AgentPhotoType && !AgentPhotoType->ToUtf8().empty() ? AgentPhotoType
                                                                    : ferrox::NewString("slot1")))
            AddBinding(std::move(binding));
    H::Bind<V, bool>(
        *this, vm->isShaded(), +[](V* v, bool shaded) { H::SetActive(v->Shade, shaded); });
    H::Bind<V, System::TimeSpan>(
        *this, vm->injuryCountdown(),
        +[](V* v, System::TimeSpan t) { H::SetText(v->InjuryTimerLabel, CountdownText(t)); });
    if (SlotButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            SlotButton, System::Action<>::Create<&ITeamSlotItemViewModel::Open>(vm)));
    // A second button on the slot: it asks the model for the effect's description and does not
    // open the slot.
    if (SlotEffectButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            SlotEffectButton,
            System::Action<>::Create<&ITeamSlotItemViewModel::ShowEffectDescription>(vm)));
}

// ---- one preset

void TeamPresetItemView::Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons) {
    // The slot views are part of the preset, so the preset passes the icon factory on. This has to
    // come before CreateTeamSlotView gives a slot its model, or the slot would wire itself without
    // a photo.
    if (slotViews)
        for (std::int32_t i = 0; i < slotViews.Length(); ++i)
            if (slotViews[i])
                slotViews[i]->Setup(icons);
}

// The pre-placed view of the item's slot takes it; no view is made.
SlotViewRef TeamPresetItemView::CreateTeamSlotView(SlotItemRef item) {
    // The slot number is a zero-based index into slotViews. A null item counts as -1; with 5 views
    // the numbers 0 to 4 find a view and 5 gets null. Two items with the same number would share a
    // view, and the later one would be shown.
    const std::int32_t number = item ? item->slotNumber() : -1;
    if (!slotViews || number < 0 || number >= slotViews.Length() || !slotViews[number])
        return nullptr;
    // Moves the item away, so its number had to be read first.
    slotViews[number]->set_viewModel(std::move(item));
    return slotViews[number];
}

// A team's slots come through a collection binding whose "create" step hands out views that are
// already there.
void TeamPresetItemView::Wire() {
    using V = TeamPresetItemView;
    const PresetViewRef self(this);
    const ferrox::Ref<ITeamPresetItemViewModel> vm = get_viewModel();
    if (activateButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            activateButton,
            System::Action<>::Create<&ITeamPresetItemViewModel::ActivateTeamPreset>(vm)));
    // Just the inactive group is switched; an active preset is shown by that group's absence.
    H::Bind<V, bool>(
        *this, vm->isActive(), +[](V* v, bool active) { H::SetActive(v->inactiveGroup, !active); });
    using Binding = Bindings::ObservableCollectionBinding<SlotItemRef, SlotViewRef>;
    AddBinding(Binding::Create(vm->teamSlots(),
                               Binding::Factory::Create<&V::CreateTeamSlotView>(self),
                               Binding::Placer::Create<&V::PlaceTeamSlotView>(self),
                               Binding::Remover::Create<&V::RemoveTeamSlotView>(self),
                               System::Action<>::Create<&V::TeamSlotsListChanged>(self)));
}

// Nothing to do: a slot's position is fixed by its number, not by its index in the collection.
void TeamPresetItemView::PlaceTeamSlotView(SlotViewRef, std::int32_t) {}

// The view stays in the preset and merely lets go of its model, ready for the next item. It is
// null when CreateTeamSlotView found no place for the item.
void TeamPresetItemView::RemoveTeamSlotView(SlotViewRef view, std::int32_t) {
    if (view)
        view->set_viewModel(nullptr);
}

// Each slot is dealt with when it is created or removed, so the list as a whole needs no further
// step.
void TeamPresetItemView::TeamSlotsListChanged() {}

// ---- the buy and assign tab

AgentAssignView::AgentAssignView()
    : _teams(System::Collections::Generic::List<PresetViewRef>::New()),
      _groups(System::Collections::Generic::List<RowViewRef>::New()),
      _enabledAtFrame(std::numeric_limits<std::int32_t>::max()) {}

// Must run before the view gets its model: Wire skips the presets without their factory, and
// CreateGroupView raises a null reference without the row factory.
void AgentAssignView::Setup(ferrox::Ref<AgentAssignGroupViewFactory> groups,
                            ferrox::Ref<TeamPresetItemViewFactory> presets,
                            ferrox::Ref<UIWidget> host) {
    _groupFactory = std::move(groups);
    _teamPresetViewFactory = std::move(presets);
    if (host) {
        get_transform()->SetParent(host->get_transform().Get(), false);
        // The tab's root spans the host's rectangle (the kit's anchor follows it every frame).
        if (RootWidget)
            RootWidget->SetAnchor(host->get_transform());
    }
    // The carousel's centring: the prefab's, or one of the kit's on the presets' grid.
    if (!TeamPresetsCenterOnChild && TeamPresetsGrid) {
        // An existing centring component is taken first, so the grid does not end up with two that
        // pull against each other. Wire then hooks its finish event.
        ferrox::Ref<OndraEngine::GameObject> grid = TeamPresetsGrid->get_gameObject();
        TeamPresetsCenterOnChild = grid->GetComponent<UICenterOnChild>();
        if (!TeamPresetsCenterOnChild)
            TeamPresetsCenterOnChild = grid->AddComponent<UICenterOnChild>();
    }
}

// HandleTeamPresetChanged measures from this frame. Enabled at frame 100, it ignores frames 100
// and 101 and listens from 102. Until the first enabling the field holds the largest int, so the
// difference is negative and everything is ignored.
void AgentAssignView::OnEnable() {
    _enabledAtFrame = OndraEngine::Time::get_frameCount();
}

// Turns the end of a swipe into a new selected index. The frame difference is taken in 64 bits, so
// it cannot overflow whatever the two values are.
void AgentAssignView::HandleTeamPresetChanged() {
    const ferrox::Ref<IAgentAssignViewModel> vm = get_viewModel();
    if (!vm || !TeamPresetsCenterOnChild)
        return;
    // A settling within the first frames after enabling is the layout's, not the player's.
    if (static_cast<std::int64_t>(OndraEngine::Time::get_frameCount()) - _enabledAtFrame < 2)
        return;
    const ferrox::Ref<OndraEngine::GameObject> centred =
        TeamPresetsCenterOnChild->get_centeredObject();
    // The binding is stored as a plain object and cast back where its views are needed; before
    // Wire has made it, the cast gives null and the call ends.
    auto* views = dynamic_cast<PresetViewsBinding*>(_presetViews.Get());
    if (!centred || !views)
        return;
    // The centred object is matched by identity against the binding's views, whose index is the
    // preset's index. An object that is no preset, or one no longer in the list, changes nothing.
    const PresetViewRef preset = centred->GetComponent<TeamPresetItemView>();
    auto list = views->get_Views();
    for (std::int32_t i = 0; i < list.Count(); ++i)
        if (preset && list[i].Get() == preset.Get()) {
            // Writing the index reaches the page toggles and CenterOnSelected through their
            // bindings on the same value.
            vm->selectedPresetIndex()->set_value(i);
            return;
        }
}

// Makes a row without a model; the list's binder sets that later, each time the row is put to use
// for a group. A missing factory, root or row raises a null reference, since the list cannot work
// without them.
ferrox::Ref<AgentGroupView> AgentAssignView::CreateGroupView() {
    if (!_groupFactory || !ItemsRoot)
        ferrox::RaiseNullReference();
    RowViewRef view = _groupFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    PutUnder(view->get_gameObject().Get(), ItemsRoot->get_gameObject().Get());
    view->get_gameObject()->SetActive(true);
    // Rows are recorded for the entry animation. BuildAnimationDone drops the list, and rows made
    // after that are no longer recorded.
    if (_groups)
        _groups->Add(view);
    return view;
}

// Names the row after its index in the list, so index 7 becomes "007".
void AgentAssignView::PlaceGroupView(RowViewRef view, std::int32_t index) {
    view->get_gameObject()->set_name(Padded(index, 3).Get());
}

// The game object is fetched first, while the view is still whole. The view is then destroyed, and
// the object goes last.
void AgentAssignView::RemoveGroupView(RowViewRef view) {
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    view->Destroy();
    DestroyView(go);
}

// LayOutPresets sorts by these names. Two digits keep name order equal to index order up to 99;
// "100" would sort before "11".
void AgentAssignView::PlaceTeamPresetView(PresetViewRef view, std::int32_t index) {
    view->get_gameObject()->set_name(Padded(index, 2).Get());
}

// Takes the same steps in the same order as RemoveGroupView: object fetched, view destroyed,
// object destroyed.
void AgentAssignView::RemoveTeamPresetView(PresetViewRef view, std::int32_t) {
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    view->Destroy();
    DestroyView(go);
}

void AgentAssignView::TeamPresetsListChanged() {}

// Unlike a row, a preset view belongs to one item for life, so it gets its model here and not from
// a binder.
PresetViewRef AgentAssignView::CreateTeamPresetView(PresetItemRef item) {
    if (!_teamPresetViewFactory || !TeamPresetsGrid)
        ferrox::RaiseNullReference();
    PresetViewRef view = _teamPresetViewFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    PutUnder(view->get_gameObject().Get(), TeamPresetsGrid->get_gameObject().Get());
    view->get_gameObject()->SetActive(true);
    view->set_viewModel(std::move(item));
    if (!_teams)
        _teams = System::Collections::Generic::List<PresetViewRef>::New();
    // Recorded in creation order; the entry animation takes the first one's slots.
    _teams->Add(view);
    return view;
}

namespace {

// A curve on a hidden object never plays to its end: it would hold the entry open for good,
// and a rewound one would keep its start pose (faded out) once shown. Such curves stay as they
// are and out of the entry.
bool CanPlay(const ferrox::Ref<UIAnimationCurvesBase>& curves) {
    return curves && curves->get_enabled() && curves->get_gameObject()->get_activeInHierarchy();
}
// To its start pose.
void Rewind(const ferrox::Ref<UIAnimationCurvesBase>& curves) {
    // The check comes first so that a curve that will not play is not left in its start pose.
    if (!CanPlay(curves))
        return;
    // The curve's elements are gathered before the pose is set, so the start pose has something to
    // act on.
    curves->CollectElements();
    curves->SetRelativeTime(0.0f);
}
void Delayed(const ferrox::Ref<UIAnimationCurvesBase>& curves, float delay) {
    if (CanPlay(curves))
        curves->Delay = delay;
}
void Forward(GA::ActionAccord& accord, const ferrox::Ref<UIAnimationCurvesBase>& curves) {
    if (CanPlay(curves))
        accord.Add(GA::ActionCurves::New(curves, 1));
}

} // namespace

// Runs at the end of Wire, when the bindings have had their chance to fill _teams and _groups.
// Curves are rewound first, then delayed, then added to one accord that plays them side by side;
// the stagger comes from the delays alone.
void AgentAssignView::BuildAnimationIn() {
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    ferrox::Ref<GA::ActionAccord> accord = GA::ActionAccord::New();
    // The divider's brightness and scale keep the pose they have.
    for (const auto* curves :
         {&ActiveTeamLabelAlphaCurve, &PaginationAlphaCurve, &PrevButtonAlphaCurve,
          &NextButtonAlphaCurve, &PrevButtonPositionCurve, &NextButtonPositionCurve,
          &ItemDividerAlphaCurve})
        Rewind(*curves);
    // One running delay, in single precision: 0.5, 0.6, 0.65, 0.75 s, then a step per slot and
    // per card.
    float delay = 0.5f;
    Delayed(ActiveTeamLabelAlphaCurve, delay);
    delay += 0.1f;
    Delayed(PrevButtonAlphaCurve, delay);
    Delayed(PrevButtonPositionCurve, delay);
    delay += 0.05f;
    Delayed(NextButtonAlphaCurve, delay);
    Delayed(NextButtonPositionCurve, delay);
    delay += 0.1f;
    // The pagination and the divider share the fourth delay, 0.75 s, and the first slot below
    // starts with them because no step is added in between.
    for (const auto* curves : {&PaginationAlphaCurve, &ItemDividerAlphaCurve,
                               &ItemDividerBrightCurve, &ItemDividerScaleCurve})
        Delayed(*curves, delay);
    for (const auto* curves :
         {&ActiveTeamLabelAlphaCurve, &PaginationAlphaCurve, &PrevButtonAlphaCurve,
          &PrevButtonPositionCurve, &NextButtonAlphaCurve, &NextButtonPositionCurve,
          &ItemDividerAlphaCurve, &ItemDividerBrightCurve, &ItemDividerScaleCurve})
        Forward(*accord, *curves);
    // The first preset's slots, 0.05 s apart.
    if (_teams && _teams->get_Count() > 0)
        if (PresetViewRef preset = _teams->get_Item(0); preset && preset->slotViews)
            for (std::int32_t i = 0; i < preset->slotViews.Length(); ++i) {
                // A missing slot is skipped without using up a step, so the slots after it close
                // the gap.
                const SlotViewRef slot = preset->slotViews[i];
                if (!slot)
                    continue;
                for (const auto* curves : {&slot->SlotAlphaCurve, &slot->SlotPositionCurve}) {
                    Rewind(*curves);
                    Delayed(*curves, delay);
                    Forward(*accord, *curves);
                }
                // Counted per slot, even if its curves cannot play. Five slots start at 0.75,
                // 0.80, 0.85, 0.90 and 0.95 s, which leaves 1.00 s for the first card.
                delay += 0.05f;
            }
    // The first two rows' cards, 0.1 s apart, after the slots.
    const std::int32_t rows = _groups ? std::min<std::int32_t>(_groups->get_Count(), 2) : 0;
    // The delay runs on from row to row. If the first card starts at 1.00 s and a row has 4 cards,
    // the second row begins at 1.40 s. With fewer than two rows the loop takes what there is.
    for (std::int32_t r = 0; r < rows; ++r) {
        const RowViewRef row = _groups->get_Item(r);
        ferrox::ArrayRef<CardRef> cards = row ? row->agents() : ferrox::ArrayRef<CardRef>();
        if (!cards)
            continue;
        for (std::int32_t i = 0; i < cards.Length(); ++i) {
            const CardRef card = cards[i];
            if (!card)
                continue;
            for (const auto* curves :
                 {&card->ItemWhiteCurve, &card->ItemScaleCurve, &card->ItemRotationCurve}) {
                Rewind(*curves);
                Delayed(*curves, delay);
                Forward(*accord, *curves);
            }
            // One step per existing card, after its three curves, so that white, scale and
            // rotation of a card start together.
            delay += 0.1f;
        }
    }
    sequence->Add(accord);
    // Placed after the accord in the sequence, so it runs once the curves are done and not when
    // they start.
    sequence->Add(
        GA::ActionCall::New(System::Action<>::Create<&AgentAssignView::BuildAnimationDone>(
            ferrox::Ref<AgentAssignView>(this))));
    // The field is set before the start, so the view holds its animation while it plays.
    _animation = sequence;
    sequence->Start();
}

// The rows are needed for the entry alone. Dropping the list releases them and stops
// CreateGroupView from adding more; a later BuildAnimationIn then counts zero rows and animates no
// cards.
void AgentAssignView::BuildAnimationDone() {
    _groups = nullptr;
}

void AgentAssignView::Reposition() {
    if (ItemsRoot)
        ItemsRoot->Reposition();
}

void AgentAssignView::ResetList() {
    if (ItemsScrollView)
        ItemsScrollView->ResetPosition();
}

// The preset views are named "00", "01", ... in preset order: sorted by name, they stand in it.
void AgentAssignView::LayOutPresets() {
    if (!TeamPresetsGrid)
        return;
    // The sorting is set before the layout, because Reposition is what applies it.
    TeamPresetsGrid->sorting = UIGridSorting::Alphabetic;
    TeamPresetsGrid->Reposition();
}

// The mode's own class tells which one it is. A null mode, or one of another class, fails both
// casts and hides all three groups.
void AgentAssignView::ShowMode(ferrox::Ref<AgentMode> mode) {
    const bool slot = dynamic_cast<AssignSlotMode*>(mode.Get()) != nullptr;
    const bool agent = dynamic_cast<AssignAgentMode*>(mode.Get()) != nullptr;
    H::SetActive(AssignGroup, slot || agent);
    H::SetActive(AssignSlotGroup, slot);
    H::SetActive(AssignAgentGroup, agent);
    // Choosing an agent for a slot starts at the top of the list. The other modes leave the scroll
    // where the player had it.
    if (slot)
        ResetList();
}

// May be called before the preset views exist, or with an index that has no view; it then does
// nothing. The delayed CenterOnSelectedPreset makes up for a call that came too early.
void AgentAssignView::CenterOnSelected(std::int32_t index) {
    auto* views = dynamic_cast<PresetViewsBinding*>(_presetViews.Get());
    if (!views || !TeamPresetsCenterOnChild)
        return;
    auto list = views->get_Views();
    if (index < 0 || index >= list.Count() || !list[index])
        return;
    TeamPresetsCenterOnChild->CenterOn(list[index]->get_transform());
}

// Repeats the centring with the index as it stands now, once the grid has been laid out. The view
// model is checked because the call is delayed.
void AgentAssignView::CenterOnSelectedPreset() {
    if (const ferrox::Ref<IAgentAssignViewModel> vm = get_viewModel())
        CenterOnSelected(vm->selectedPresetIndex()->get_value());
}

void AgentAssignView::ResetPresetsScroll() {
    if (TeamPresetsScroll)
        TeamPresetsScroll->ResetPosition();
}

// The order matters: the preset binding comes before the one on the selected index, whose handler
// looks up the preset views, and the entry animation comes last because it reads the rows and
// presets made here.
void AgentAssignView::Wire() {
    using V = AgentAssignView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IAgentAssignViewModel> vm = get_viewModel();
    // Hooked while wired only: the centring's handler holds the view, and the view its centring.
    if (TeamPresetsCenterOnChild)
        TeamPresetsCenterOnChild->onFinished =
            System::Action<>::Create<&V::HandleTeamPresetChanged>(self);
    if (ItemsScrollGrid) {
        namespace B = Bindings;
        // The list reuses rows: binding sets a group's model, and unbinding sets null, which makes
        // the row clear its cards. Reposition runs after the list changes.
        AddBinding(B::CreateVirtualCollectionBinding<GroupRef, RowViewRef>(
            vm->groups(), ItemsScrollGrid,
            B::RowFactoryDelegate<RowViewRef>::Create<&V::CreateGroupView>(self),
            B::ItemPlacementDelegate<RowViewRef>::Create<&V::PlaceGroupView>(self),
            B::RowRemoverDelegate<RowViewRef>::Create<&V::RemoveGroupView>(self),
            B::ItemBinderDelegate<GroupRef, RowViewRef>::Static(
                [](RowViewRef view, GroupRef model) { view->set_viewModel(model); }),
            B::ItemUnbinderDelegate<RowViewRef>::Static(
                [](RowViewRef view) { view->set_viewModel(nullptr); }),
            System::Action<>::Create<&V::Reposition>(self)));
    }
    if (TeamPresetsGrid && _teamPresetViewFactory) {
        using Binding = PresetViewsBinding;
        // Kept in a field as well, since the centring needs the binding's views to turn an index
        // into a view and back.
        _presetViews = AddBinding(Binding::Create(
            vm->teamPresets(), Binding::Factory::Create<&V::CreateTeamPresetView>(self),
            Binding::Placer::Create<&V::PlaceTeamPresetView>(self),
            Binding::Remover::Create<&V::RemoveTeamPresetView>(self),
            System::Action<>::Create<&V::TeamPresetsListChanged>(self)));
    }
    H::Bind<V, ferrox::Ref<AgentMode>>(
        *this, vm->mode(), +[](V* v, ferrox::Ref<AgentMode> m) { v->ShowMode(std::move(m)); });
    H::Bind<V, bool>(
        *this, vm->lockScroll(), +[](V* v, bool locked) {
            if (v->TeamPresetsScroll)
                v->TeamPresetsScroll->set_enabled(!locked);
        });
    // Buttons missing from the prefab are skipped, so a layout may leave some of them out.
    const auto button = [&](const ferrox::Ref<UIButton>& b, ferrox::Ref<System::Action<>> run) {
        if (b)
            AddBinding(Bindings::UIButtonBinding::Create(b, std::move(run)));
    };
    button(CancelAssignButton, System::Action<>::Create<&IAgentAssignViewModel::CancelAssign>(vm));
    H::Bind<V, std::int32_t>(
        *this, vm->selectedPresetIndex(), +[](V* v, std::int32_t i) { v->CenterOnSelected(i); });
    // With fewer than five toggles no pagination is bound at all; with more, the first five are
    // used. Toggle i stands for preset index i, and a gap in the array leaves that index without a
    // toggle.
    if (PaginatorToggles && PaginatorToggles.Length() >= 5) {
        using Map = Bindings::UIToggleBinding<std::int32_t>::Map;
        ferrox::Ref<Map> toggles = Map::New();
        for (std::int32_t i = 0; i < 5; ++i)
            if (PaginatorToggles[i])
                toggles->set_Item(i, PaginatorToggles[i]);
        AddBinding(
            Bindings::UIToggleBinding<std::int32_t>::Create(vm->selectedPresetIndex(), toggles));
    }
    // The two indicators are set from one flag, so one of them shows and the other hides.
    H::Bind<V, bool>(
        *this, vm->isTeamActive(), +[](V* v, bool active) {
            H::SetActive(v->ActiveTeamIndicator, active);
            H::SetActive(v->InactiveTeamIndicator, !active);
        });
    button(PreviousPresetButton,
           System::Action<>::Create<&IAgentAssignViewModel::PreviousPreset>(vm));
    button(NextPresetButton, System::Action<>::Create<&IAgentAssignViewModel::NextPreset>(vm));
    button(HelpButton, System::Action<>::Create<&IAgentAssignViewModel::ShowHelp>(vm));
    // The two layouts are queued with a smaller number than the scroll resets and the centring,
    // which need rows and presets in their places. The centring is added after ResetPresetsScroll,
    // since a reset would undo it.
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Create<&V::Reposition>(self));
        DelayCall->Add(2, System::Action<>::Create<&V::ResetList>(self));
        DelayCall->Add(1, System::Action<>::Create<&V::LayOutPresets>(self));
        DelayCall->Add(2, System::Action<>::Create<&V::ResetPresetsScroll>(self));
        DelayCall->Add(2, System::Action<>::Create<&V::CenterOnSelectedPreset>(self));
        DelayCall->Restart();
    }
    BuildAnimationIn();
}

// Clears the delayed calls, so that none of them runs for a model that is already gone.
void AgentAssignView::Unwire() {
    if (DelayCall)
        DelayCall->Clear();
    if (TeamPresetsCenterOnChild)
        TeamPresetsCenterOnChild->onFinished = nullptr;
}

// ---- the screen

void AgentsScreenView::Setup(ferrox::Ref<AgentAssignViewFactory> assign,
                             ferrox::Ref<AgentTrainingViewFactory> training,
                             ferrox::Ref<AgentEvolutionViewFactory> evolution) {
    // Must come before the view model is set, because wiring may build the first tab at once. The
    // training and evolution factories may be null; CreateSubView then logs a warning for that
    // tab.
    _agentListAppearanceFactory = std::move(assign);
    _agentTrainingViewFactory = std::move(training);
    _agentEvolutionViewFactory = std::move(evolution);
}

// The badge is hidden at 0 and shown from 1 upwards; the number is written first, so no stale
// count appears.
void AgentsScreenView::ShowBadge(std::int32_t count) {
    H::SetNumber(trainToggleBagdeLabel, count);
    if (trainToggleBagdeLabel)
        trainToggleBagdeLabel->get_gameObject()->SetActive(count > 0);
}

// Called with the tab's model each time that changes. The old sub view goes first, even when the
// new model is null, and the screen is then left without a tab.
void AgentsScreenView::CreateSubView(ModeViewModelRef viewModel) {
    // The view's own Destroy unwires it from the tab's view model at once, before the object goes.
    if (_currentSubView) {
        UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(_currentSubView.Get());
        _currentSubView = nullptr;
    }
    if (!viewModel)
        return;
    ObjectRef made;
    const char* tab = "";
    // The model's interface picks the factory, so the view needs no look at the mode. Each factory
    // gets the host widget under which the tab is to sit.
    if (dynamic_cast<IAgentAssignViewModel*>(viewModel.Get())) {
        tab = "buy and assign";
        if (_agentListAppearanceFactory)
            made = _agentListAppearanceFactory->Invoke(viewModel, container);
    } else if (dynamic_cast<AgentTraining::IAgentTrainingViewModel*>(viewModel.Get())) {
        tab = "train";
        if (_agentTrainingViewFactory)
            made = _agentTrainingViewFactory->Invoke(viewModel, container);
    } else if (dynamic_cast<IAgentEvolutionViewModel*>(viewModel.Get())) {
        tab = "evolve";
        if (_agentEvolutionViewFactory)
            made = _agentEvolutionViewFactory->Invoke(viewModel, container);
    }
    // Covers a missing factory, a factory that returned null and a result that is no component.
    // For the train tab the log reads "Agents: no view for the train tab"; the screen itself stays
    // usable.
    auto* component = dynamic_cast<OndraEngine::Component*>(made.Get());
    if (!component) {
        OndraEngine::Debug::LogWarning(
            ferrox::NewString((std::string("Agents: no view for the ") + tab + " tab").c_str())
                .Get());
        return;
    }
    // The game object is kept, not the component, as the whole object has to go when the tab
    // changes.
    _currentSubView = component->get_gameObject();
    ferrox::Ref<OndraEngine::Transform> t = _currentSubView->get_transform();
    // Resets the pose so that the prefab's own offset, rotation or scale does not carry over to
    // the screen.
    t->set_localPosition({0.0f, 0.0f, 0.0f});
    t->set_localRotation(OndraEngine::Quaternion::identity());
    t->set_localScale({1.0f, 1.0f, 1.0f});
}

// The sub view follows currentViewModel, while the toggles work on currentMode. A tab click
// therefore changes the mode, the model answers with a new tab model, and CreateSubView shows it.
void AgentsScreenView::Wire() {
    using V = AgentsScreenView;
    const ferrox::Ref<IAgentsScreenViewModel> vm = get_viewModel();
    H::Bind<V, std::int32_t>(
        *this, vm->agentsToTrainCount(), +[](V* v, std::int32_t n) { v->ShowBadge(n); });
    H::Bind<V, ModeViewModelRef>(
        *this, vm->currentViewModel(), +[](V* v, ModeViewModelRef m) { v->CreateSubView(m); });
    using Map = Bindings::UIToggleBinding<AgentsScreenMode>::Map;
    // A toggle missing from the prefab is left out of the map, and its tab cannot be reached by a
    // click. With no toggles at all, no binding is made.
    ferrox::Ref<Map> toggles = Map::New();
    if (buyToggle)
        toggles->set_Item(AgentsScreenMode::BuyAssign, buyToggle);
    if (trainToggle)
        toggles->set_Item(AgentsScreenMode::Train, trainToggle);
    if (evolveToggle)
        toggles->set_Item(AgentsScreenMode::Evolve, evolveToggle);
    if (toggles->get_Count() > 0)
        AddBinding(Bindings::UIToggleBinding<AgentsScreenMode>::Create(vm->currentMode(), toggles));
}

// ---- the registration

namespace {

// Resolve is used for the row and preset factories because the tab cannot do without them. Setup
// comes before set_viewModel, which starts the wiring.
ObjectRef MakeAssignView(DI::Container* c, ModeViewModelRef vm, ferrox::Ref<UIWidget> host) {
    ferrox::Ref<AgentAssignView> view = ResolveView<AgentAssignView>(c, "AgentAssignView");
    view->Setup(c->Resolve<AgentAssignGroupViewFactory>(), c->Resolve<TeamPresetItemViewFactory>(),
                std::move(host));
    // A model of another kind gives null here, and the view is then left without a model.
    view->set_viewModel(
        ferrox::Ref<IAgentAssignViewModel>(dynamic_cast<IAgentAssignViewModel*>(vm.Get())));
    return view;
}

// The card is placed under its root and given its factories, but no model; the row's Refill sets
// that. The icon, background and colour factories are optional, hence TryResolve.
CardRef MakeGroupCardView(DI::Container* c, ferrox::Ref<OndraEngine::Transform> place) {
    CardRef card = Tools::Spawn<AgentItemView>(CRef(c), ferrox::NewString("AgentItemView"));
    PutUnder(card->get_gameObject().Get(), place->get_gameObject().Get());
    card->Setup(c->TryResolve<Common::Asset::AgentIconBindingFactory>(),
                c->TryResolve<Common::Asset::AgentBackgroundBindingFactory>(),
                c->TryResolve<Common::Mappers::RarityToColor>());
    return card;
}

// Returns an appearance that wraps the view's game object. The model is set last, since wiring the
// screen builds its first tab through the factories given in Setup.
ObjectRef MakeScreenAppearance(DI::Container* c, ferrox::Ref<IAgentsScreenViewModel> vm) {
    ferrox::Ref<AgentsScreenView> view = ResolveView<AgentsScreenView>(c, "AgentsScreenView");
    ObjectRef appearance =
        UIIoC::Common::Views::Appearances::GameObjectAppearance::New(view->get_gameObject());
    const CRef container(c);
    // The buy and assign factory is looked up at each use, so it is not resolved until that tab is
    // built. The other two are resolved now and may be absent.
    view->Setup(
        AgentAssignViewFactory::Bind(
            container,
            [](DI::Container* c, ModeViewModelRef m, ferrox::Ref<UIWidget> host) {
                return c->Resolve<AgentAssignViewFactory>()->Invoke(std::move(m), std::move(host));
            }),
        c->TryResolve<AgentTrainingViewFactory>(), c->TryResolve<AgentEvolutionViewFactory>());
    view->set_viewModel(std::move(vm));
    return appearance;
}

} // namespace

// Registers the view objects by name, then the factories. What the container hands out for a
// factory is a delegate bound to the container; a view is made when that delegate is invoked, so
// each invocation gives a new one.
void AgentsScreenViewRegistration::Register(const CRef& c) {
    RegisterViewObject(c, "AgentsScreenView");
    RegisterViewObject(c, "AgentAssignView");
    RegisterViewObject(c, "TeamPresetItemView");
    RegisterViewObject(c, "TeamSlot");
    c->Register<AgentsScreenAppearanceFactory>(
        [](CRef c) { return AgentsScreenAppearanceFactory::Bind(c, &MakeScreenAppearance); });
    c->Register<AgentAssignViewFactory>(
        [](CRef c) { return AgentAssignViewFactory::Bind(c, &MakeAssignView); });
    c->Register<AgentGroupCardFactory>(
        [](CRef c) { return AgentGroupCardFactory::Bind(c, &MakeGroupCardView); });
    c->Register<AgentAssignGroupViewFactory>([](CRef c) {
        return AgentAssignGroupViewFactory::Bind(c, [](DI::Container* c) {
            RowViewRef row =
                Tools::Spawn<AgentGroupView>(CRef(c), ferrox::NewString("AgentGroupView"));
            // Makes the row's cards right away, so they exist before the list binds the row to its
            // first group.
            row->Setup(c->Resolve<AgentGroupCardFactory>());
            return row;
        });
    });
    c->Register<TeamPresetItemViewFactory>([](CRef c) {
        return TeamPresetItemViewFactory::Bind(c, [](DI::Container* c) {
            PresetViewRef preset =
                Tools::Spawn<TeamPresetItemView>(CRef(c), ferrox::NewString("TeamPresetItemView"));
            // The preset passes the icon factory on to its own slots before it gets a model.
            preset->Setup(c->TryResolve<Common::Asset::AgentIconBindingFactory>());
            return preset;
        });
    });
    c->Register<TeamSlotItemViewFactory>([](CRef c) {
        return TeamSlotItemViewFactory::Bind(c, [](DI::Container* c) {
            SlotViewRef slot =
                Tools::Spawn<TeamSlotItemView>(CRef(c), ferrox::NewString("TeamSlot"));
            slot->Setup(c->TryResolve<Common::Asset::AgentIconBindingFactory>());
            return slot;
        });
    });
}

// ---- reflection

VORN_DESCRIBE_SHELL_DELEGATE(AgentGroupCardFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentAssignGroupViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(TeamPresetItemViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(TeamSlotItemViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentsScreenSubViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentAssignViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentTrainingViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentEvolutionViewFactory)

FERROX_DESCRIBE(AgentItemView) {
    // The macro records the class's fields from one list. OnEnable is recorded separately as a
    // method, since no code in these views calls it directly.
    VORN_AGENTITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnEnable);
}
FERROX_DESCRIBE(AgentGroupView){
    VORN_AGENTGROUPVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(TeamSlotItemView){
    VORN_TEAMSLOTITEMVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(TeamPresetItemView){
    VORN_TEAMPRESETITEMVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AgentAssignView) {
    // This view also records OnEnable, on which its settling check depends.
    VORN_AGENTASSIGNVIEW_FIELDS(FERROX_RECORD_FIELD) FERROX_METHOD(builder, OnEnable);
}
FERROX_DESCRIBE(AgentsScreenView) {
    VORN_AGENTSSCREENVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Lists the six view classes and the eight factory delegates described above. A new class needs
// both its description and a line here.
void RegisterAgentsScreenViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AgentItemView>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentGroupView>(image, kAgentsNamespace);
    ferrox::RegisterClass<TeamSlotItemView>(image, kAgentsNamespace);
    ferrox::RegisterClass<TeamPresetItemView>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentAssignView>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentsScreenView>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentGroupCardFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentAssignGroupViewFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<TeamPresetItemViewFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<TeamSlotItemViewFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentsScreenSubViewFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentAssignViewFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentTrainingViewFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentEvolutionViewFactory>(image, kAgentsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
