// The train tab's views: the tab ("AgentTrainingView": the virtual list of entries, the empty
// mark, the help button and the advisor's entry animation) and one entry
// ("AgentForTrainingItemView": the agent, its level, the copies held and the train button).
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Animation/UIAnimationTextPlayers.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Agents/AgentTraining/AgentTrainingViewModels.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Array.h"

namespace ferrox {
// Only a reference to it is declared below, so this forward declaration is enough and the header
// needs no runtime image include.
class Image;
}

// Spelled from the global namespace because the field lists are macros: the name has to mean the
// same type wherever they are expanded.
#define VORN_TRAINING_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining {

// The entry's fields, written once and expanded twice: as members in the class and as reflection
// records at FERROX_DESCRIBE, so a field added here reaches both. The widgets and curves may be
// null, and the code tests them before use; the three private fields come from Setup. Two traps
// when editing: a type with a comma outside parentheses splits into two macro arguments, and a //
// comment before a backslash swallows the lines after it.
#define VORN_AGENTFORTRAININGITEMVIEW_FIELDS(F)                                                    \
    F(ferrox::Ref<VORN_TRAINING_LABEL>, NameLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UITexture>, AgentImage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UITexture>, BackgroundImage, ferrox::kFieldPublic)                               \
    F(ferrox::ArrayRef<ferrox::Ref<UIWidget>>, RarityWidgets, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UISprite>, FactionSprite, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<VORN_TRAINING_LABEL>, TrainingLevelLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_TRAINING_LABEL>, CountLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UIButton>, TrainButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, ItemAlphaCurve, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, ItemScaleCurve, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, ItemRotationCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory>,    \
      _backgroundBindingFactory, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)

// One row of the list, used for different agents in turn: the tab's binder sets a view model on it
// and the unbinder sets null. Its three animation curves are not played here; the tab reads them
// and adds them to its own animation.
class AgentForTrainingItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAgentForTrainingItemViewModel> {
    FERROX_CLASS(AgentForTrainingItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAgentForTrainingItemViewModel>)
public:
    VORN_AGENTFORTRAININGITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentForTrainingItemView() = default;
    // Takes ownership of the references. Any of them may be null, at the cost of that picture or
    // of the rarity colour. Has to run before the first view model is set.
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons,
               ferrox::Ref<Common::Asset::AgentBackgroundBindingFactory> backgrounds,
               ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor);
    // Colours the rarity widgets and the name alike. Public because the binding's callback calls
    // it on the view each time it is given a rarity.
    void ShowRarity(Rarity rarity);

protected:
    // Makes the row's bindings for the current view model.
    void Wire() override;
};

using EntryViewRef = ferrox::Ref<AgentForTrainingItemView>;
// A delegate without arguments that returns a new entry view. The container registers the one that
// spawns and sets up rows, and the tab holds another that forwards to it.
VORN_SHELL_DELEGATE(AgentForTrainingItemViewFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining::EntryViewRef)
using EntryViewDisposer = System::Action<EntryViewRef>;

// The tab's fields, expanded like the entry's. ItemsRoot is the one widget the list cannot do
// without: CreateEntry raises when it is null, while the parts of the other public fields are
// skipped. Of the private fields, Setup fills the factory and the disposer, CreateEntry fills
// _items and BuildAnimationIn fills _animation.
#define VORN_AGENTTRAININGVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<UIWidget>, AnchoringRoot, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UICustomScrollView>, ItemsScroll, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UIVirtualGridScroll>, VisibilityProvider, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIVirtualGrid>, ItemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<OndraEngine::GameObject>, EmptyListGroup, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIAnimationCurvesBase>, DialogueBoxBrightnessCurve, ferrox::kFieldPublic)        \
    F(ferrox::Ref<UIAnimationCurvesBase>, DialogueBoxScaleCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, DialogueBoxAlphaCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, CharacterAlphaCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<UIAnimationCurvesBase>, CharacterPositionCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<::Vorn::UIAnimation::UIAnimationTypingText>, LabelTypingText,                    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIAnimationCurvesBase>, LabelAlphaCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining::AgentForTrainingItemViewFactory>,  \
      _itemViewFactory, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining::EntryViewDisposer>,        \
      _itemViewDisposer, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining::EntryViewRef>>,                    \
      _items, ferrox::kFieldPrivate)                                                               \
    F(ferrox::Ref<System::Object>, _animation, ferrox::kFieldPrivate)

// The tab itself. It owns no agent data: the agents come from the view model's collection, and the
// row views are made and released on request of the collection binding.
class AgentTrainingView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAgentTrainingViewModel> {
    FERROX_CLASS(AgentTrainingView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAgentTrainingViewModel>)
public:
    VORN_AGENTTRAININGVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentTrainingView() = default;
    // The parent widget becomes the view's parent and `AnchoringRoot` spans it.
    void Setup(ferrox::Ref<AgentForTrainingItemViewFactory> entries,
               ferrox::Ref<EntryViewDisposer> disposer, ferrox::Ref<UIWidget> parent);
    // Called by the collection binding when it needs another row. The new row is active, parented
    // to ItemsRoot and recorded in _items, but has no view model yet.
    EntryViewRef CreateEntry();
    // Refreshes the empty mark and lays out the grid. Can be called at any time, also without a
    // view model, and serves as the list binding's callback, the first layout and a delayed call.
    void Reposition();
    // Puts the scroll view back to its start position; does nothing without one.
    void ResetScroll();
    // Builds and starts the entry animation from the rows present at the time of the call, so it
    // belongs after the list binding.
    void BuildAnimationIn();

protected:
    // Adds the bindings, does the first layout and then starts the animation, in that order.
    void Wire() override;
    // Withdraws the delayed calls that Wire queued.
    void Unwire() override;
};

namespace AgentTrainingViewRegistration {
// AgentTrainingViewFactory (the screen's delegate for the train tab) and the entry views.
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace AgentTrainingViewRegistration

// Makes the entry factory and both views known to the runtime image; the classes need this besides
// their FERROX_DESCRIBE blocks.
void RegisterAgentTrainingViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining
