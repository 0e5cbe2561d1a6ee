// The mission screen's view, the root of the prefab "PveDialog": the mission's header (name,
// art, status, progress, intel), the current step's action with its cost and rewards, the
// description, the requirement rows and the featured agent, the special-mission and
// secret-operation blocks and the bottom bar (action and leave, or the two loyalty choices).
// It holds no game logic: every value comes from IPveViewModel and every button calls it.
// Wiring fits the prize list to the screen's shape and plays the entry choreography
// (PveViewAnimationIn.cpp); a step's outcome plays as a show of cards (PveViewOutcome.cpp).
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Animation/UIAnimationTextPlayers.h"
#include "UI/Framework/GameActions/GameAction.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/ScrollViews/WidgetFitting.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Pve/NarrativeAgentView.h"
#include "UI/Screens/Pve/PveViewModel.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace ferrox {
// A forward declaration is enough here because the header names the type only in a reference
// parameter, in RegisterPveViewClasses at the end. Code that uses its members needs the full
// definition.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

// These short names keep the field lists readable. They are macros, so the enclosing namespace
// does not contain them and they stay defined in whatever includes this header, hence the long
// prefix. The leading :: makes each one resolve from the global namespace wherever a list is
// expanded.
#define VORN_PVE_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
#define VORN_PVE_GO ::OndraEngine::GameObject
// The entry list gives its curves this one type, whether they are named for scale, alpha,
// brightness, colour or position. A field that needs the narrower type spells it out, as
// CurveBottomButtons does with UIAnimationCurvesPosition.
#define VORN_PVE_CURVES ::UIAnimationCurvesBase
#define VORN_PVE_TYPING ::Vorn::UIAnimation::UIAnimationTypingText
// A separate type from the plain typing text, used in the entry list for the special mission's
// progress label and amount. The other typing fields, the special description among them, use
// VORN_PVE_TYPING, so the two are not interchangeable there.
#define VORN_PVE_SHUFFLE ::Vorn::UIAnimation::UIAnimationTypingTextShuffle

// The prize list's height and the special agents' scale for an aspect factor (Wire applies
// them): lerp(1619, 1235, a) rounded, less 274; lerp(1.0, 0.725, a).
struct PrizesLayout {
    // Rounding comes before the subtraction, and the result is whole units. Factor 0 gives 1619 -
    // 274 = 1345, factor 0.5 gives 1427 - 274 = 1153 and factor 1 gives 1235 - 274 = 961, so the
    // list gets shorter as the factor grows.
    std::int32_t prizesWidgetHeight;
    // Shrinks along with the height: 1.0 at factor 0, 0.8625 at 0.5 and 0.725 at 1. Both members
    // come from the same factor, so apply them as a pair; mixing values from two factors would
    // size the prizes for one screen shape and the agents for another.
    float agentsScale;
};
// The parameter is a blend factor whose two ends are 0 and 1, not a width-to-height ratio: a raw
// ratio such as 1.78 would lie beyond the second end. The function needs no view or screen, so the
// numbers can be checked on their own, while FitToAspect puts a layout on the widgets.
PrizesLayout PrizesLayoutFor(float aspect);

// The tuning, the widgets and the outcome's card prefabs, as the prefab sets them.
#define VORN_PVEVIEW_WIDGETS(F)                                                                    \
    F(float, OtherCardsDelay, ferrox::kFieldPublic)                                                \
    F(float, MainCardBeforeRewardDelay, ferrox::kFieldPublic)                                      \
    F(float, MainCardRewardDelay, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<UITexture>, BackgroundTexture, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_PVE_LABEL>, MissionNameLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UISprite>, MissionStatusIcon, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIProgressBar>, MissionProgress, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIProgressBar>, MissionProgressAnimated, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_PVE_LABEL>, MissionProgressLabel, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_PVE_GO>, IntelLeftGroup, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_PVE_LABEL>, IntelLeftLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<VORN_PVE_LABEL>, IntelMaxLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UILabel>, ActionNameLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_PVE_LABEL>, ActionRewardXP, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<VORN_PVE_LABEL>, ActionRewardMoney, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_PVE_LABEL>, ActionCostEnergy, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UIButton>, DoActionButton, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, BackgroundButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::WidgetScaler>, RewardScaler, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<::WidgetCenter>, RewardCenter, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, DescriptionLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIButton>, ShowRequirementsButton, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_PVE_GO>, RequiredNotificationGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIButton>, AgentRequiredButton, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UIButton>, ExitButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeAgentView>, NarrativeAgentView,     \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::UIWidgetTable>, RequirementsGrid, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UIScrollView>, RequirementsScroll, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_PVE_GO>, NoGearRequiredGroup, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_PVE_GO>, RequiredGroup, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_PVE_GO>, AgentRoot, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::Transform>, InputBlocker, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_PVE_GO>, CardSpawnRoot, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_PVE_GO>, CardPrefabStep, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_PVE_GO>, MissionCompleteCardViewPrefab, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_PVE_GO>, ChoiceCardViewPrefab, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_PVE_GO>, AgentWoundedCardViewPrefab, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_PVE_GO>, MissionUnlockedCardViewPrefab, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_PVE_GO>, RegionUnlockedCardViewPrefab, ferrox::kFieldPublic)                \
    F(ferrox::Ref<VORN_PVE_GO>, AgentLevelUpCardViewPrefab, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_PVE_GO>, AgentUnlockedCardViewPrefab, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_PVE_GO>, AgentGainedCardViewPrefab, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_PVE_GO>, ItemGainedCardViewPrefab, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_PVE_GO>, DarkBackground, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_PVE_GO>, SpecialMissionGroup, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_PVE_GO>, NormalMissionGroup, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<OndraEngine::Transform>, SpecialPrizesTransform, ferrox::kFieldPublic)           \
    F(ferrox::Ref<UIWidget>, PrizesWidget, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::Transform>, SpecialAgentsTransform, ferrox::kFieldPublic)           \
    F(ferrox::Ref<UIButton>, SpecialButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<VORN_PVE_LABEL>, SpecialDescription, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIProgressBar>, SpecialProgress, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIProgressBar>, SpecialProgressAnimated, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_PVE_LABEL>, SpecialRewardChance, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_PVE_GO>, SpecialPrizesPromise, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_PVE_GO>, SpecialCenterContent, ferrox::kFieldPublic)                        \
    F(ferrox::ArrayRef<ferrox::Ref<UITexture>>, SpecialAgentIcons, ferrox::kFieldPublic)           \
    F(ferrox::Ref<UITexture>, SpecialCommonIcon, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_PVE_GO>, NormalTop, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<VORN_PVE_GO>, NormalProgressGroup, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_PVE_GO>, SecretProgressGroup, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_PVE_GO>, SecretTop, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<VORN_PVE_LABEL>, SecretRegionName, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_PVE_LABEL>, SecretMissionName, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_PVE_LABEL>, SecretIntelLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UIProgressBar>, SecretProgress, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UIProgressBar>, SecretProgressAnimated, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_PVE_GO>, ChoiceStepGroup, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_PVE_GO>, NormalStepGroup, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, Choice1Button, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, Choice2Button, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<VORN_PVE_LABEL>, Choice1Label, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_PVE_LABEL>, Choice2Label, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_PVE_LABEL>, Choice1FactionLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_PVE_LABEL>, Choice2FactionLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UISprite>, Choice1FactionIcon, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UISprite>, Choice2FactionIcon, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_PVE_LABEL>, Choice1Gain, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_PVE_LABEL>, Choice2Gain, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<::WidgetScaler>, Choice1Scaler, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<::WidgetScaler>, Choice2Scaler, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<::WidgetCenter>, Choice1Center, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<::WidgetCenter>, Choice2Center, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<VORN_PVE_CURVES>, CurvesBackgroundIn, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<::UIAnimationCurvesPosition>, CurveBottomButtons, ferrox::kFieldPublic)

// The entry choreography's curves and typing texts.
#define VORN_PVEVIEW_ENTRY(F)                                                                      \
    F(ferrox::Ref<VORN_PVE_CURVES>, BarScaleCurve, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<VORN_PVE_CURVES>, BarBrightnessCurve, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_PVE_CURVES>, LineScaleCurve01, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_PVE_CURVES>, LineScaleCurve02, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_PVE_CURVES>, MissionNameAlphaCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_PVE_CURVES>, IntelLeftAlphaCurve, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_PVE_CURVES>, FrameScaleCurve, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_PVE_CURVES>, FrameBrightnessCurve, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_PVE_CURVES>, FrameLineScaleCurve, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_PVE_CURVES>, ProgressFrameScaleCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_PVE_CURVES>, ProgressForegroundScaleCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<VORN_PVE_CURVES>, ProgressBackgroundScaleCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<VORN_PVE_CURVES>, ProgressTextAlphaCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_PVE_TYPING>, ProgressTypingText, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_PVE_CURVES>, RequirementsAlphaCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_PVE_CURVES>, RequirementsPositionCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_PVE_CURVES>, NoGearAlphaCurve, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_PVE_CURVES>, RequirementsListAlphaCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_PVE_CURVES>, DescriptionLabelAlphaCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_PVE_TYPING>, DescriptionLabelTypingText, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_PVE_CURVES>, DescriptionAlphaCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_PVE_CURVES>, DescriptionPositionCurve, ferrox::kFieldPublic)                \
    F(ferrox::Ref<VORN_PVE_CURVES>, so_ProgressBarBackgroundScaleCurve, ferrox::kFieldPublic)      \
    F(ferrox::Ref<VORN_PVE_CURVES>, so_ProgressBarForegroundScaleCurve, ferrox::kFieldPublic)      \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_BarScaleCurve, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_BarBrightnessCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_LineScaleCurve, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_ProgressFrameScaleCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_ProgressForegroundScaleCurve, ferrox::kFieldPublic)         \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_ProgressBackgroundScaleCurve, ferrox::kFieldPublic)         \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_ProgressLabelAlphaCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_PVE_SHUFFLE>, sm_ProgressLabelShuffle, ferrox::kFieldPublic)                \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_ProgressAmountAlphaCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<VORN_PVE_SHUFFLE>, sm_ProgressAmountShuffle, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_ShowPrizesFrameScaleCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_ShowPrizesLabel01AlphaCurve, ferrox::kFieldPublic)          \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_ShowPrizesLabel02AlphaCurve, ferrox::kFieldPublic)          \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_ShowPrizesIcon01AlphaCurve, ferrox::kFieldPublic)           \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_ShowPrizesIcon02AlphaCurve, ferrox::kFieldPublic)           \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_ShowPrizesIcon03AlphaCurve, ferrox::kFieldPublic)           \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_ShowPrizesFrameLineScaleCurve, ferrox::kFieldPublic)        \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_CenterContentAlphaCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_DescriptionBgScaleCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_DescriptionLabelColorCurve, ferrox::kFieldPublic)           \
    F(ferrox::Ref<VORN_PVE_TYPING>, sm_DescriptionLabelTypingText, ferrox::kFieldPublic)           \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_DescriptionFrameLineScaleCurve, ferrox::kFieldPublic)       \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_DescriptionAlphaCurve, ferrox::kFieldPublic)                \
    F(ferrox::Ref<VORN_PVE_CURVES>, sm_DescriptionPositionCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<VORN_PVE_CURVES>, AgentPositionCurve, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_PVE_CURVES>, RequiredGroupAlphaCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_PVE_CURVES>, NotificationFrameScaleCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<VORN_PVE_CURVES>, NotificationFrameAlphaCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<VORN_PVE_CURVES>, NotificationTextAlphaCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_PVE_TYPING>, NotificationTypingText, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_PVE_CURVES>, ButtonFrameScaleCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_PVE_CURVES>, ButtonFrameBrightnessCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_PVE_CURVES>, ButtonFrameLineScaleCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_PVE_CURVES>, RewardGroupAlphaCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_PVE_CURVES>, ActionButtonPositionCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_PVE_CURVES>, LeaveButtonPositionCurve, ferrox::kFieldPublic)

// The view's own state and the collaborators Setup hands it.
#define VORN_PVEVIEW_STATE(F)                                                                      \
    F(std::int32_t, _prizesWidgetHeight, ferrox::kFieldPrivate)                                    \
    F(float, _missionProgress, ferrox::kFieldPrivate)                                              \
    F(float, _specialProgress, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<VORN_PVE_GO>, _currentCard, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<UIButton>, _cardButton, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _cardButtonClick, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameActionList>, _actions, ferrox::kFieldPrivate)       \
    F(ferrox::Ref<System::Object>, _animationIn, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Object>, _charactersArrayIconBindingFactory, ferrox::kFieldPrivate)      \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _backBindingFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::AgentRequirementViewFactory>, _agentFactory, \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirementViewFactory>, _gearFactory,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _missionCompleteCardViewFactory, ferrox::kFieldPrivate)         \
    F(ferrox::Ref<System::Object>, _agentItemViewFactory, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<System::Object>, _commonItemViewFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)

// What the registration's appearance factory hands the view before its view model.
struct PveViewServices {
    // The ten members stand in the same order as the ten collaborator fields that close
    // VORN_PVEVIEW_STATE. The struct has no constructor, so a braced list fills it by position,
    // and as many members share the type System::Object, two swapped entries would still compile.
    // Add a new service in the same place in both lists and handle it in Setup.
    ferrox::Ref<System::Object> charactersArrayIconBindingFactory;
    ferrox::Ref<System::Object> textureBindingFactory;
    // Held in the view's state under a shorter name, _iconBindingFactory, and the background
    // factory after it as _backBindingFactory. Searching for the names used here will not find
    // those fields.
    ferrox::Ref<System::Object> agentIconBindingFactory;
    ferrox::Ref<System::Object> agentBackgroundBindingFactory;
    // This factory and the gear one are the only two members with a concrete type; the rest arrive
    // as System::Object and have to be cast before their own members can be used. In the view's
    // state they are _agentFactory and _gearFactory.
    ferrox::Ref<AgentRequirementViewFactory> agentRequirementViewFactory;
    ferrox::Ref<GearRequirementViewFactory> gearRequirementViewFactory;
    ferrox::Ref<System::Object> missionCompleteCardViewFactory;
    // Its field in the state drops the prefix and is called _agentItemViewFactory; the common one
    // is likewise _commonItemViewFactory. Do not confuse it with _agentFactory, which belongs to
    // the requirement rows.
    ferrox::Ref<System::Object> mysteryBoxAgentItemViewFactory;
    ferrox::Ref<System::Object> mysteryBoxCommonItemViewFactory;
    ferrox::Ref<System::Object> audioManager;
};

// Setup comes first, then the view model and Wire, then Update on every frame. The Show methods
// take plain numbers, flags and strings instead of the view model, so each part of the screen can
// be driven with chosen values. Requirement rows pass through CreateItem, PlaceItem and
// RemoveItem, while an outcome goes through PlayOutcome and SwitchCard with one current card at a
// time. The class is final, so changes in behaviour belong here and not in a subclass.
class PveView final : public UIIoC::Common::Views::FerroxBehaviourTimerView<IPveViewModel> {
    // The second argument repeats the base class named in the declaration, so change the two
    // together. A base with a comma in its template arguments would be split into extra macro
    // arguments.
    FERROX_CLASS(PveView, UIIoC::Common::Views::FerroxBehaviourTimerView<IPveViewModel>)
public:
    // Each list calls its F once per entry with type, name and access flag, so a field is added by
    // adding one entry, and the same list can be expanded again with another F without the two
    // drifting apart. A type that contains a bare comma cannot be an entry, since the preprocessor
    // would read it as two arguments. The access flag is only the third argument; the lists
    // themselves are expanded under public.
    VORN_PVEVIEW_WIDGETS(FERROX_DECLARE_FIELD)
    VORN_PVEVIEW_ENTRY(FERROX_DECLARE_FIELD)
    VORN_PVEVIEW_STATE(FERROX_DECLARE_FIELD)
    PveView();

    // Has to run before the view model is set, because the view model brings on the wiring, and
    // the bindings and requirement rows made from then on rely on these factories. The services
    // come by const reference, so one struct can serve several views.
    void Setup(const PveViewServices& services);
    // Every frame: the timer events, then the animated bars fill at 0.2 per second behind the
    // real ones.
    void Update();
    // The animated bars' step for a frame of `deltaTime` seconds.
    void AdvanceAnimatedBars(float deltaTime);
    // Fits the prize list and the special agents to an aspect factor (Wire uses the screen's).
    void FitToAspect(float aspect);

    // Takes no arguments and returns nothing, so the caller learns no result from it. What the
    // step led to is shown separately, through PlayOutcome.
    void DoActionClick();
    // Concerns the button on the outcome card, not one of the screen's own widgets. That button
    // changes with the card, so the state keeps _cardButton and _cardButtonClick next to
    // _currentCard; the three describe the same card and must be kept in step.
    void CardButtonClick();
    // Returns the common base class because a row may be an agent requirement or a gear
    // requirement, each with a factory of its own type. PlaceItem and RemoveItem accept the same
    // base, so the list code need not know which kind it holds.
    ferrox::Ref<OndraEngine::FerroxBehaviour> CreateItem(ferrox::Ref<IRequirementViewModel> row);
    // CreateItem is given no index, so a row's position is settled only in this second step. Pass
    // the view that CreateItem returned, with its index in the requirement list.
    void PlaceItem(ferrox::Ref<OndraEngine::FerroxBehaviour> view, std::int32_t index);
    // Takes the view as well as the index, as the index alone stops being a reliable identity once
    // rows move. In a list of rows 0, 1 and 2, taking out row 1 makes the old row 2 the new row 1,
    // so do not hold on to indices across a removal.
    void RemoveItem(ferrox::Ref<OndraEngine::FerroxBehaviour> view, std::int32_t index);
    // Gets no detail of what changed, so it has to work from the whole present set of rows,
    // including an empty one. For that reason it can be called after any number of single changes.
    void RequirementsChanged();
    // Not a query despite its name: it receives both flags and switches the layout. (false, false)
    // stands for a normal mission, (true, false) for a special one and (false, true) for a secret
    // operation. Both flags come in one call so that the blocks never follow a half-updated pair.
    // They have the same type, so swapped arguments compile without a warning.
    void IsSpecialMissionSet(bool isSpecialMission, bool isSecretMission);
    // Sets the value that the animated bar then chases at 0.2 per second. From 0.25 to 0.75 the
    // chase takes 2.5 seconds, and a frame of 1/60 second adds about 0.0033. There are three pairs
    // of real and animated bars (mission, special, secret) but two progress values in the state,
    // _missionProgress and _specialProgress, so check which one a pair follows before changing
    // this.
    void ShowMissionProgress(float progress);
    // The special mission's counterpart of ShowMissionProgress, with its own bars and its own
    // value in the state. It is kept apart because a special mission shows a reward chance where a
    // normal one shows progress through its steps.
    void ShowSpecialChance(float chance);
    // Works in both directions: false is a valid request that hides the prizes, so callers pass on
    // the flag's changes and not just the moment it becomes true.
    void ShowSpecialPrizes(bool show);
    // The names come from the caller and the texture widgets from the prefab's SpecialAgentIcons
    // array, so the two lengths are independent. Five names against three widgets leave only three
    // places to fill, and one name leaves two widgets without a picture. Any loop here has to stay
    // within both arrays.
    void ShowSpecialAgentIcons(ferrox::ArrayRef<ferrox::StringRef> icons);
    // Energy is what the step costs, while money and xp are what it pays: ShowRewards(5, 1200, 30)
    // means 5 energy spent for 1200 money and 30 xp. The order is the reverse of the label fields,
    // which run XP, money, energy, and with three integers of one type the compiler will not
    // notice a mix-up.
    void ShowRewards(std::int32_t energy, std::int32_t money, std::int32_t xp);
    // The first argument selects the choice and the second is the amount, both plain integers, so
    // mind the order. One call covers one choice; a loyalty step with two choices takes two calls.
    // Each choice has its own label, scaler and centring widget, because its text can differ in
    // width from the other's.
    void ShowChoiceGain(std::int32_t choice, std::int32_t gain);
    // Lays out the table as a whole, whereas PlaceItem deals with a single row. Rows can differ in
    // kind, and adding or removing one affects those after it, so run this once a batch of changes
    // is complete.
    void RepositionRequirements();
    // Belongs after RepositionRequirements: a scroll view measures its content from where the rows
    // lie, so resetting it first would use the old layout and could leave the list starting at the
    // wrong offset.
    void ResetRequirementsScroll();

    // The outcome's show (PveViewOutcome.cpp).
    void PlayOutcome(bool hasOutcome);
    // The state has room for a single card, _currentCard, so a show of several cards is a series
    // of switches and not a stack. Anything tied to the outgoing card, such as its button and
    // click handler, has to be let go before the new card takes its place.
    void SwitchCard(ferrox::Ref<VORN_PVE_GO> card);
    // Closes the show that PlayOutcome began, once the cards have finished. It is handed the
    // frame's game object as an argument, so it does not have to work out which one was playing.
    void CardsAnimationEnded(ferrox::Ref<VORN_PVE_GO> frame);
    // The entry choreography (PveViewAnimationIn.cpp); the sequence it started.
    void BuildAnimationIn();
    // Only reads the field and starts nothing, so call BuildAnimationIn first; before that it
    // gives whatever the field was initialised with. The type is System::Object, so a caller that
    // wants to control the sequence has to cast it.
    ferrox::Ref<System::Object> AnimationIn() const { return _animationIn; }
    ::Vorn::UI::GameActions::GameActionList& CompletableActions();

protected:
    // Protected because the base class decides when wiring happens; other code uses the public
    // methods instead. It takes the aspect factor from the screen, so to try another shape call
    // FitToAspect, which accepts any factor. The override keyword makes the build fail if the base
    // changes this signature.
    void Wire() override;
};

// Takes the image by non-const reference, since registration adds to it in place, so the image
// must already exist. Register the classes before anything looks them up by way of that image,
// which includes creating the view from its prefab.
void RegisterPveViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
