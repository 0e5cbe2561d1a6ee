// The objectives screen's views: the screen (the portrait, the background and a virtual grid of
// rows, the first four sliding in one after the other), a row (name, description, progress,
// reward and the claim button, tinted by its state) and the completion popup (a ribbon with
// the objective's name and reward that closes itself at the end of its animation, after
// 4.5 s or on a tap).
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/GameActions/GameAction.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Objectives/ObjectivesViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace ferrox {
// A forward declaration is enough, since this header only passes Image by reference.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Objectives {

// Fully qualified, so the field lists below mean the same type wherever they are expanded.
#define VORN_OBJ_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
#define VORN_OBJ_CURVES ::UIAnimationCurvesBase

// Each entry gives F a type, a name and a visibility flag. The class expands the list to declare
// its members and the .cpp expands it to record them, so a field is added or renamed only here. A
// type with a comma between its angle brackets would be split into two macro arguments.
// ObjectiveName receives the text, while ObjectiveNameLabel receives the colour.
#define VORN_OBJECTIVESITEMVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UILabel>, ObjectiveName, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<VORN_OBJ_LABEL>, ObjectiveDescription, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_OBJ_LABEL>, GoldRewardLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UILabel>, ObjectiveNameLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, ObjectiveDescriptionLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UISlider>, ProgressSlider, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, ProgressLabel, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, ClaimedGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, NormalGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UISprite>, BackSprite1, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UISprite>, BackSprite2, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, ClaimButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_OBJ_LABEL>, ClaimButtonLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::GameObject>, ArrowDummy, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_OBJ_CURVES>, BrightnessCurve, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_OBJ_CURVES>, AlphaCurve, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_OBJ_CURVES>, PositionCurve, ferrox::kFieldPublic)

// One line of the grid, which can be bound to one objective after another. Each widget and curve
// is checked before use, so a prefab may leave some unassigned.
class ObjectivesItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IObjectivesItemViewModel> {
    FERROX_CLASS(ObjectivesItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IObjectivesItemViewModel>)
public:
    VORN_OBJECTIVESITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ObjectivesItemView() = default;
    // Both parameters are bool, so swapped arguments would compile and show the wrong button. The
    // order must also match the isCompleted, isClaimed pair bound in Wire.
    void ShowState(bool completed, bool claimed);
    // Takes a fraction, not a percentage: 0.25 sets the slider to 0.25 and gives the label 25.
    void ShowProgress(float progress);
    // Plays the row's entry after `delay` seconds.
    void AnimateIn(float delay);

protected:
    // Uses the view model without a check, so one has to be set before this runs.
    void Wire() override;
};

// A new row when the screen's row prefab has none (the sample's prefab keeps its rows apart).
VORN_SHELL_DELEGATE(ObjectivesItemViewFactory, ferrox::Ref<ObjectivesItemView>)

#define VORN_OBJECTIVESVIEW_FIELDS(F)                                                              \
    F(ferrox::Ref<UITexture>, PersonTexture, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UITexture>, BackTexture, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UICustomScrollView>, ItemsScroll, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UIVirtualGridScroll>, ItemsGridScroll, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIVirtualGrid>, ItemsGrid, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<OndraEngine::GameObject>, ItemPrefab, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(float, ItemAnimationDelay, ferrox::kFieldPublic)                                             \
    F(ferrox::Ref<System::Object>, _agentBindingFactory, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<System::Object>, _backgroundBindingFactory, ferrox::kFieldPrivate)               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Objectives::ObjectivesItemViewFactory>,           \
      _rowFactory, ferrox::kFieldPrivate)                                                          \
    F(std::int32_t, _firstIndices, ferrox::kFieldPrivate)

class ObjectivesView final : public UIIoC::Common::Views::FerroxBehaviourView<ObjectivesViewModel> {
    FERROX_CLASS(ObjectivesView, UIIoC::Common::Views::FerroxBehaviourView<ObjectivesViewModel>)
public:
    // ItemAnimationDelay is a running value and not a fixed setting: CreateRow adds 0.1 to it for
    // each row it animates. _firstIndices counts the rows made and decides which of them are
    // animated.
    VORN_OBJECTIVESVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ObjectivesView();
    // agentIcons: an AgentIconBindingFactory; textures: a TextureBindingFactory; rows: used when
    // the row prefab carries no row view (may be null).
    void Setup(ferrox::Ref<System::Object> agentIcons, ferrox::Ref<System::Object> textures,
               ferrox::Ref<ObjectivesItemViewFactory> rows = {});
    // Returns a row that is already under the grid, if there is one, and never null: it raises a
    // null reference if neither the prefab nor the factory gives a row.
    ferrox::Ref<ObjectivesItemView> CreateRow();
    // Called by the collection binding as well as by DelayCall, so it has to be fine to run
    // repeatedly. Does nothing without a grid.
    void Reposition();
    // Meant to follow Reposition, as Wire queues it; does nothing without ItemsScroll.
    void ResetScroll();
    // The number of rows created so far, not the number on screen. Rows that are rebound or
    // removed don't change it.
    std::int32_t RowsMade() const { return _firstIndices; }

protected:
    // Needs a view model already set. Without ItemsGridScroll the pictures are still bound but no
    // rows are, and without DelayCall there is no delayed layout or scroll reset.
    void Wire() override;
};

// SorvaneLogoAlphaCurve plays in both halves of the animation; the two PositionOut curves and
// RibbonAlphaCurve belong to the exit only. _time holds the seconds left. _backgroundButtonClick
// is stored as a plain object, so Unwire casts it back to EventDelegate.
#define VORN_OBJECTIVECOMPLETEVIEW_FIELDS(F)                                                       \
    F(ferrox::Ref<VORN_OBJ_LABEL>, LoyaltyPointsValue, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_OBJ_LABEL>, FactionName, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIButton>, BackgroundButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_OBJ_CURVES>, SorvaneLogoAlphaCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_OBJ_CURVES>, RibbonScaleCurve, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_OBJ_CURVES>, RibbonBrightnessCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_OBJ_CURVES>, RibbonPositionOutCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_OBJ_CURVES>, RibbonAlphaCurve, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_OBJ_CURVES>, RibbonLabelPositionCurve, ferrox::kFieldPublic)                \
    F(ferrox::Ref<VORN_OBJ_CURVES>, RewardPositionCurve, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_OBJ_CURVES>, ObjectiveNamePositionCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_OBJ_CURVES>, BlackRectScaleCurve, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_OBJ_CURVES>, BlackRectPositionOutCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<System::Object>, _backgroundButtonClick, ferrox::kFieldPrivate)                  \
    F(float, _time, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Object>, _animationIn, ferrox::kFieldPrivate)

// Binding this view also starts it: Wire fills the labels, hooks up the background button and then
// runs the animation. The curves therefore have to be assigned by that time, as missing ones are
// left out of the sequence.
class ObjectiveCompleteView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ObjectiveCompleteViewModel> {
    FERROX_CLASS(ObjectiveCompleteView,
                 UIIoC::Common::Views::FerroxBehaviourView<ObjectiveCompleteViewModel>)
public:
    VORN_OBJECTIVECOMPLETEVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ObjectiveCompleteView();
    // The countdown: `deltaTime` seconds passed (Update gives the frame's).
    void Tick(float deltaTime);
    // Registered under the string "Update" in the .cpp, so a new name has to be changed there too.
    // Passes the frame's time to Tick.
    void Update();
    // Only tells the view model to close; the view doesn't hide or destroy itself here.
    void CloseNow();
    // The parameter is there to fit the handler type and is ignored, as finishing and being
    // terminated are treated alike.
    void AnimationDone(ferrox::Ref<::Vorn::UI::GameActions::GameAction>);

protected:
    void Wire() override;
    // Removes the button's click delegate first and then lets the base class undo its own part.
    void Unwire() override;

private:
    // Despite its name it builds the exit as well as the entry, and starts the sequence before
    // returning.
    void BuildAnimationIn();
};

// Covers the three views and the row factory delegate, which the screen holds as a field.
void RegisterObjectivesViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Objectives
