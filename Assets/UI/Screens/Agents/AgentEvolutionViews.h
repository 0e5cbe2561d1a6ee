// The evolve tab's views ("AgentEvolutionView": three pre-placed slots, the recombinator needed
// and held, Evolve and help, the entry animation; "AgentForEvolutionSlotView": one slot).
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Animation/UIAnimationTextPlayers.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Agents/AgentEvolution.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"
#include "ferrox/runtime/Array.h"

namespace ferrox {
class Image;
}

// Written from the global namespace so that it resolves alike wherever a field list is expanded.
// It is not undefined afterwards, so it is visible in any file that includes this header.
#define VORN_EVOLUTION_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

// The widget fields are public references that may be null; ShowCanAssign and the click binding
// test theirs before use. Names in this list also go to FERROX_RECORD_FIELD, so renaming one,
// `trainigLevelGroup` included, changes the recorded name as well as the member.
#define VORN_AGENTFOREVOLUTIONSLOTVIEW_FIELDS(F)                                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, trainigLevelGroup, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_EVOLUTION_LABEL>, trainingLevelLabel, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UITexture>, agentImage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, itemButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, FrameSprite, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_EVOLUTION_LABEL>, SlotNameLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_EVOLUTION_LABEL>, DescriptionLabel, ferrox::kFieldPublic)                   \
    F(OndraEngine::Color, DisabledFrameColor, ferrox::kFieldPublic)                                \
    F(OndraEngine::Color, EnabledFrameColor, ferrox::kFieldPublic)                                 \
    F(OndraEngine::Color, DisabledSlotNameColor, ferrox::kFieldPublic)                             \
    F(OndraEngine::Color, EnabledSlotNameColor, ferrox::kFieldPublic)                              \
    F(OndraEngine::Color, DisabledDescriptionColor, ferrox::kFieldPublic)                          \
    F(OndraEngine::Color, EnabledDescriptionColor, ferrox::kFieldPublic)                           \
    F(ferrox::StringRef, AgentPhotoType, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)

// Shows one slot and keeps no slot state of its own: what it displays comes from the bound view
// model. The same object is reused, since the tab empties it with a null view model and can later
// give it another slot.
class AgentForEvolutionSlotView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAgentForEvolutionSlotViewModel> {
    FERROX_CLASS(AgentForEvolutionSlotView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAgentForEvolutionSlotViewModel>)
public:
    VORN_AGENTFOREVOLUTIONSLOTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    // White, cyan, blue, yellow, black and white; pictures of the kind "slot1".
    AgentForEvolutionSlotView();
    // Call before setting the view model; the tab does so in CreateSlotView.
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons);
    // Runs from the canAssign binding and may be repeated freely, as it only writes colours and
    // the button's state.
    void ShowCanAssign(bool canAssign);

protected:
    // This class overrides no Unwire because it attaches everything through bindings. A handler
    // added by hand here would need one, as the tab has.
    void Wire() override;
};

// AgentSlots has to follow the order of the view model's agents(), because views are matched to
// slots by index. The curves and the typing text serve only the entry animation, and any of them
// may be left empty.
#define VORN_AGENTEVOLUTIONVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UIWidget>, AnchoringRoot, ferrox::kFieldPublic)                                  \
    F(ferrox::ArrayRef<                                                                            \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentForEvolutionSlotView>>,          \
      AgentSlots, ferrox::kFieldPublic)                                                            \
    F(ferrox::Ref<UIScrollView>, MainScroll, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<OndraEngine::GameObject>, DetailsGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, OwnedGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_EVOLUTION_LABEL>, OwnedLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::GameObject>, NotOwnedGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_EVOLUTION_LABEL>, RecombinatorLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UITexture>, RecombinatorTexture, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIButton>, EvolveButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::UIAnimation::UIAnimationTypingText>, DirectionsTypingText,               \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIAnimationCurvesBase>, DirectionsAlphaCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, MainSlotAlphaCurve, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIAnimationCurvesBase>, MainSlotPositionCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, Slot1AlphaCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIAnimationCurvesBase>, Slot1PositionCurve, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIAnimationCurvesBase>, Slot2AlphaCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIAnimationCurvesBase>, Slot2PositionCurve, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIAnimationCurvesBase>, SeparatorDividerAlphaCurve, ferrox::kFieldPublic)        \
    F(ferrox::Ref<UIAnimationCurvesBase>, SeparatorDividerBrightCurve, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UIAnimationCurvesBase>, SeparatorDividerScaleCurve, ferrox::kFieldPublic)        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, delayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<System::Object>, _animation, ferrox::kFieldPrivate)

// The tab as a whole. It owns the layout around the slots and passes its icon factory on to them,
// while each slot view binds its own content. It goes through Setup, then the view model, then
// Wire; Unwire leaves it ready for another view model.
class AgentEvolutionView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAgentEvolutionViewModel> {
    FERROX_CLASS(AgentEvolutionView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAgentEvolutionViewModel>)
public:
    VORN_AGENTEVOLUTIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentEvolutionView() = default;
    // The parent widget becomes the view's parent and `AnchoringRoot` spans it.
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons,
               ferrox::Ref<Common::Asset::TextureBindingFactory> textures,
               ferrox::Ref<UIWidget> parent);
    // Despite being used as the binding's factory, it creates nothing: it returns one of the views
    // in AgentSlots, or null when none stands at the slot's index.
    ferrox::Ref<AgentForEvolutionSlotView> CreateSlotView(EvolutionSlotRef slot);
    // Added to the view model's event in Wire and removed in Unwire, so both places name this
    // method. It does nothing without a scroll view.
    void HandleScrollToEndNeeded();
    // Runs through delayCall after wiring, and only if that component is present; otherwise the
    // page keeps its scroll position.
    void ResetScroll();
    // Builds the animation and starts it at once. Wire calls it last, when the bindings and
    // handlers are already in place.
    void BuildAnimationIn();

protected:
    void Wire() override;
    // Works without a view model too: the handler removal is then skipped, but the slot views are
    // still emptied.
    void Unwire() override;
};

namespace AgentEvolutionViewRegistration {
// AgentEvolutionViewFactory (the screen's delegate for the evolve tab).
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace AgentEvolutionViewRegistration

// Covers both the tab and the slot view, since the tab's AgentSlots field refers to the slot
// view's class.
void RegisterAgentEvolutionViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
