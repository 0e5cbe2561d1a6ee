/*
 * Connects the evolve tab's widgets to its view model and each pre-placed slot view to one slot of
 * that model. The registered factory resolves the tab view, gives it the picture factories and the
 * parent through Setup, and then sets the view model; that order matters because Wire reads the
 * factories. The tab's Wire binds the slot collection, and CreateSlotView passes each slot to the
 * view at the same index. Values flow to the widgets through bindings, while clicks go directly to
 * the view models. Unwire drops the scroll handler and empties the slot views.
 */
#include "UI/Screens/Agents/AgentEvolutionViews.h"

#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/ScrollViews/NGUIExtensions.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Agents/AgentChoicesList/AgentChoicesList.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Screens/Agents/AgentViewHelpers.h"
#include "UI/Screens/Agents/AgentsScreenViews.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <initializer_list>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace GA = Vorn::UI::GameActions;
namespace Tools = Common::RegistrationTools;
namespace H = ViewHelpers;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using EvolutionSlotViewRef = ferrox::Ref<AgentForEvolutionSlotView>;
using EvolutionTabRef = ferrox::Ref<AgentEvolutionView>;

namespace {
// The colour belongs to the UILabel on the same game object as the localization component, so it
// is looked up there. A missing label or a missing UILabel is skipped.
void TintLabel(const ferrox::Ref<VORN_EVOLUTION_LABEL>& label, OndraEngine::Color colour) {
    if (label)
        if (auto widget = label->get_gameObject()->GetComponent<UILabel>())
            widget->set_color(colour);
}
} // namespace

// ---- one slot

AgentForEvolutionSlotView::AgentForEvolutionSlotView()
    : DisabledFrameColor(1, 1, 1, 1), EnabledFrameColor(0, 1, 1, 1),
      DisabledSlotNameColor(0, 0, 1, 1), EnabledSlotNameColor(1, 0.92156863f, 0.015686275f, 1),
      DisabledDescriptionColor(0, 0, 0, 1), EnabledDescriptionColor(1, 1, 1, 1),
      AgentPhotoType(ferrox::NewString("slot1")) {}

// Only stores the factory. Wire passes it on when it binds the picture, so this has to run before
// the view is wired.
void AgentForEvolutionSlotView::Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons) {
    _iconBindingFactory = std::move(icons);
}

// Every part is set in both cases, so nothing remains from the earlier state. With the
// constructor's colours, false gives a white frame, blue name, black description and a disabled
// button; true gives a cyan frame, yellow name, white description and an enabled button.
void AgentForEvolutionSlotView::ShowCanAssign(bool canAssign) {
    if (FrameSprite)
        FrameSprite->set_color(canAssign ? EnabledFrameColor : DisabledFrameColor);
    TintLabel(SlotNameLabel, canAssign ? EnabledSlotNameColor : DisabledSlotNameColor);
    TintLabel(DescriptionLabel, canAssign ? EnabledDescriptionColor : DisabledDescriptionColor);
    if (itemButton)
        itemButton->set_isEnabled(canAssign);
}

void AgentForEvolutionSlotView::Wire() {
    using V = AgentForEvolutionSlotView;
    const ferrox::Ref<IAgentForEvolutionSlotViewModel> vm = get_viewModel();
    // AgentPhotoType is a public field and may be null or empty, whatever the constructor put
    // there. Either case falls back to "slot1" below.
    const bool typed = AgentPhotoType && !AgentPhotoType->ToUtf8().empty();
    // When the type is set, the character pointer comes from a temporary string that lives only
    // until this statement ends.
    H::BindPicture(*this, _iconBindingFactory, vm->photo().Object(), agentImage,
                   typed ? AgentPhotoType->ToUtf8().c_str() : "slot1");
    // The plus sign turns the lambda into a plain function pointer, so it can capture nothing.
    // That is why the view arrives as the argument v; the other bindings follow the same pattern.
    H::Bind<V, std::int32_t>(
        *this, vm->trainingLevel(),
        +[](V* v, std::int32_t n) { H::SetNumber(v->trainingLevelLabel, n); });
    H::Bind<V, bool>(
        *this, vm->canAssign(), +[](V* v, bool can) { v->ShowCanAssign(can); });
    // The click is bound to the view model, not to this view. The same button is switched by
    // ShowCanAssign, so a closed slot does not offer a pick.
    if (itemButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            itemButton, System::Action<>::Create<&IAgentForEvolutionSlotViewModel::Click>(vm)));
    // Hides the picture and the level group of an empty slot. Without this, the level label would
    // show its number even with no agent present.
    H::Bind<V, bool>(
        *this, vm->isAssigned(), +[](V* v, bool assigned) {
            H::SetShown(v->agentImage, assigned);
            H::SetActive(v->trainigLevelGroup, assigned);
        });
}

// ---- the tab

void AgentEvolutionView::Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons,
                               ferrox::Ref<Common::Asset::TextureBindingFactory> textures,
                               ferrox::Ref<UIWidget> parent) {
    // Both factories are stored before anything is wired: the icon factory is handed on to the
    // slot views, the texture factory is used for the recombinator's picture.
    _iconBindingFactory = std::move(icons);
    _textureBindingFactory = std::move(textures);
    // With no parent, the view stays where it was created and its anchor is left alone.
    if (parent) {
        get_transform()->SetParent(parent->get_transform().Get(), false);
        // The tab's anchor spans the screen's container (the kit's anchor follows it every frame).
        if (AnchoringRoot)
            AnchoringRoot->SetAnchor(parent->get_transform());
    }
}

// The pre-placed view at the slot's position takes it.
EvolutionSlotViewRef AgentEvolutionView::CreateSlotView(EvolutionSlotRef slot) {
    // Any missing piece ends in null, meaning that no view shows this slot.
    const ferrox::Ref<IAgentEvolutionViewModel> vm = get_viewModel();
    if (!vm || !AgentSlots || !slot)
        return nullptr;
    ferrox::Ref<EvolutionSlotCollection> slots = vm->agents();
    // The index is bounded by both the collection and the array. The slot is found by identity,
    // not by equal content: if the slot is the item at index 1, it gets AgentSlots[1]. A null
    // entry at that index gives no view.
    for (std::int32_t i = 0; i < slots->get_Count() && i < AgentSlots.Length(); ++i)
        if (slots->get_Item(i).Get() == slot.Get() && AgentSlots[i]) {
            // The factory goes in before the view model, because the slot's Wire needs it for the
            // picture.
            AgentSlots[i]->Setup(_iconBindingFactory);
            AgentSlots[i]->set_viewModel(slot);
            return AgentSlots[i];
        }
    return nullptr;
}

// Springs the page to its end, where the new slot waits.
void AgentEvolutionView::HandleScrollToEndNeeded() {
    if (MainScroll)
        NGUIExtensions::ScrollToY(MainScroll, 1.0e6f, 8.0f);
}

void AgentEvolutionView::ResetScroll() {
    if (MainScroll)
        MainScroll->ResetPosition();
}

// Works in two passes over the same table: the first puts the curves at their start, the second
// sets the delays and collects the actions. Missing curves and a missing typing text are left out,
// so a partly filled view still animates the rest.
void AgentEvolutionView::BuildAnimationIn() {
    // The delays stagger the entry from the top down: directions at 0.1, main slot at 0.2, both
    // consume slots together at 0.3, and the divider at 0.4.
    const struct {
        ferrox::Ref<UIAnimationCurvesBase> curves;
        float delay;
    } curves[] = {{DirectionsAlphaCurve, 0.1f},        {MainSlotAlphaCurve, 0.2f},
                  {MainSlotPositionCurve, 0.2f},       {Slot1AlphaCurve, 0.3f},
                  {Slot1PositionCurve, 0.3f},          {Slot2AlphaCurve, 0.3f},
                  {Slot2PositionCurve, 0.3f},          {SeparatorDividerAlphaCurve, 0.4f},
                  {SeparatorDividerBrightCurve, 0.4f}, {SeparatorDividerScaleCurve, 0.4f}};
    // Elements are collected and set to time zero before anything plays. A later part, such as the
    // divider with its 0.4 delay, would otherwise appear in its resting look while it waits.
    for (const auto& entry : curves)
        if (entry.curves) {
            entry.curves->CollectElements();
            entry.curves->SetRelativeTime(0.0f);
        }
    // The same 0.1 as the directions' alpha curve, so that the text starts typing as it fades in.
    if (DirectionsTypingText) {
        DirectionsTypingText->SetDelayBeforeStart(0.1f);
        DirectionsTypingText->delayAfterStart = 0.1f;
    }
    ferrox::Ref<GA::ActionAccord> accord = GA::ActionAccord::New();
    if (DirectionsTypingText)
        accord->Add(GA::ActionUIAnimation::New(
            ferrox::Ref<Vorn::UIAnimation::UIAnimation>(DirectionsTypingText)));
    for (const auto& entry : curves)
        if (entry.curves) {
            entry.curves->Delay = entry.delay;
            accord->Add(GA::ActionCurves::New(entry.curves, 1));
        }
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New({accord});
    // The field keeps a reference to the sequence after this method returns; wiring the view again
    // replaces it.
    _animation = sequence;
    sequence->Start();
}

// Needs a view model, as it is used without a check. Optional widgets such as the buttons and the
// delayed call are tested before use.
void AgentEvolutionView::Wire() {
    using V = AgentEvolutionView;
    const EvolutionTabRef self(this);
    const ferrox::Ref<IAgentEvolutionViewModel> vm = get_viewModel();
    {
        using Binding =
            Bindings::ObservableCollectionBinding<EvolutionSlotRef, EvolutionSlotViewRef>;
        // The slot views already stand in the layout, so the factory only picks one, and placing,
        // removing and the last callback do nothing. Emptying the slot views is therefore left to
        // Unwire.
        AddBinding(
            Binding::Create(vm->agents(), Binding::Factory::Create<&V::CreateSlotView>(self),
                            Binding::Placer::Static([](EvolutionSlotViewRef, std::int32_t) {}),
                            Binding::Remover::Static([](EvolutionSlotViewRef, std::int32_t) {}),
                            System::Action<>::Static([] {})));
    }
    H::Bind<V, bool>(
        *this, vm->detailsVisible(),
        +[](V* v, bool shown) { H::SetActive(v->DetailsGroup, shown); });
    // The name is put in upper case before it goes into the text, so a name "Alpha" is inserted as
    // "ALPHA".
    H::Bind<V, ferrox::StringRef>(
        *this, vm->recombinatorName(), +[](V* v, ferrox::StringRef name) {
            H::SetText(v->RecombinatorLabel, Localization::Strings::GetStringFormat(
                                                 "IDS_X_REQUIRED", {H::Upper(name)->ToUtf8()}));
        });
    H::BindPicture(*this, _textureBindingFactory, vm->recombinatorIcon().Object(),
                   RecombinatorTexture, "Gear/");
    // One flag sets both groups to opposite states, so exactly one of them is switched on.
    H::Bind<V, bool>(
        *this, vm->anyRecombinatorsOwned(), +[](V* v, bool owned) {
            H::SetActive(v->OwnedGroup, owned);
            H::SetActive(v->NotOwnedGroup, !owned);
        });
    // Uses the choices list's own wording for the count, so both places read alike; a change to
    // OwnedText shows here too.
    H::Bind<V, std::int32_t>(
        *this, vm->recombinatorsOwned(),
        +[](V* v, std::int32_t n) { H::SetText(v->OwnedLabel, AgentChoicesList::OwnedText(n)); });
    H::Bind<V, bool>(
        *this, vm->canEvolve(), +[](V* v, bool can) {
            if (v->EvolveButton)
                v->EvolveButton->set_isEnabled(can);
        });
    if (EvolveButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            EvolveButton, System::Action<>::Create<&IAgentEvolutionViewModel::Evolve>(vm)));
    if (HelpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IAgentEvolutionViewModel::ShowHelp>(vm)));
    // The scroll reset is queued instead of being called here. Restart comes after Add, so the
    // call is already queued when the count begins.
    if (delayCall) {
        delayCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        delayCall->Restart();
    }
    // Subscribed by hand and not through AddBinding, so Unwire has to take it off again.
    vm->add_ScrollToEndNeeded(System::Action<>::Create<&V::HandleScrollToEndNeeded>(self));
    BuildAnimationIn();
}

void AgentEvolutionView::Unwire() {
    // The action is built anew from the same method and view as in Wire; changing one without the
    // other would leave the handler attached. With no view model there is nothing to remove.
    if (const ferrox::Ref<IAgentEvolutionViewModel> vm = get_viewModel())
        vm->remove_ScrollToEndNeeded(
            System::Action<>::Create<&AgentEvolutionView::HandleScrollToEndNeeded>(
                EvolutionTabRef(this)));
    // The slot views are part of the layout and stay when the tab's view model goes. Without this,
    // they would remain bound to the old slots.
    if (AgentSlots)
        for (std::int32_t i = 0; i < AgentSlots.Length(); ++i)
            if (AgentSlots[i])
                AgentSlots[i]->set_viewModel(nullptr);
}

// ---- the registration

void AgentEvolutionViewRegistration::Register(const CRef& c) {
    // The name has to be the same as the one given to ResolveView in the factory below.
    RegisterViewObject(c, "AgentEvolutionView");
    c->Register<AgentEvolutionViewFactory>([](CRef c) {
        return AgentEvolutionViewFactory::Bind(c, [](DI::Container* c, ModeViewModelRef vm,
                                                     ferrox::Ref<UIWidget> parent) {
            EvolutionTabRef view = ResolveView<AgentEvolutionView>(c, "AgentEvolutionView");
            view->Setup(c->TryResolve<Common::Asset::AgentIconBindingFactory>(),
                        c->TryResolve<Common::Asset::TextureBindingFactory>(), std::move(parent));
            // The screen passes a general mode view model. The cast yields null when the model is
            // not an evolution model, so the view then receives an empty reference.
            view->set_viewModel(ferrox::Ref<IAgentEvolutionViewModel>(
                dynamic_cast<IAgentEvolutionViewModel*>(vm.Get())));
            return ObjectRef(view);
        });
    });
}

// Expands the header's field lists a second time, now to record the fields. A field added to a
// list is thus declared and recorded together.
FERROX_DESCRIBE(AgentForEvolutionSlotView){VORN_AGENTFOREVOLUTIONSLOTVIEW_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AgentEvolutionView) {
    VORN_AGENTEVOLUTIONVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// A further view class here needs its own line, besides a FERROX_DESCRIBE for its fields.
void RegisterAgentEvolutionViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AgentForEvolutionSlotView>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentEvolutionView>(image, kAgentsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
