// The structure attack screen's views: the screen (both alliances' headers with the scores
// crossed to the side that made them, the player's tokens and health, the structure, a row of
// soldier slots with move buttons, the result lines of the last hit), a soldier slot (portrait,
// class, level, rank, training, health, and the hit's result shown for a moment) and a result
// line (flies in, stays two seconds, leaves).
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/GameActions/GameAction.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/SmallWidgets/SmallWidgets.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"
#include "UI/Widgets/UICenterOnChild.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// One list of fields, applied through F with a type, a name and flags for each entry, so the
// member declarations can't drift from whatever else walks the list. A type with a bare comma in
// it would be split into two macro arguments. A // comment on a continued line would swallow the
// rest of the list, because lines are joined before comments are stripped. _index and _animation
// are flagged private and not serialized: they are state of the running line, not settings.
#define VORN_ATTACKRESULTSIDEBARVIEW_FIELDS(F)                                                     \
    F(ferrox::Ref<UILabel>, text, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<UIAnimationCurvesBase>, PositionCurve, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIAnimationCurvesBase>, AlphaCurve, ferrox::kFieldPublic)                        \
    F(std::int32_t, _index, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                   \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, _animation,                                \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class AttackResultSidebarView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAttackResultSidebarViewModel> {
    // The base is spelled out here as well as in the class head; a change of view model has to be
    // made in both.
    FERROX_CLASS(AttackResultSidebarView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAttackResultSidebarViewModel>)
public:
    // FERROX_DECLARE_FIELD stands in for F, so each entry becomes a member, in list order. A new
    // field belongs in the macro, since one declared here by hand would be unknown to the list.
    VORN_ATTACKRESULTSIDEBARVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AttackResultSidebarView() = default;
    // Line `index` comes in 0.1 s per index after the change and, once it has come, leaves
    // 2 s (and its 0.1 s per index) later: one sequence, started again on every placing.
    void Appear(std::int32_t index);
    // The leaving's delays, set as it begins.
    void SetLeaveDelays();
    // The null test comes first, so a line that has no sequence yet answers false and nothing is
    // dereferenced.
    bool IsAnimating() const { return _animation && _animation->IsRunning(); }

protected:
    // The line pairs this with OnDestroyed, where the two other views in this header override
    // Unwire.
    void Wire() override;
    // A line destroyed mid-flight stops its sequence.
    void OnDestroyed() override;
};

// Four labels (result, damage, power, points) have four curves each: alpha, position, white and
// scale, sixteen in all, typed as UIAnimationCurvesBase. The shot's three curves ask for the
// position, colour and scale types by name, so a curve of another kind can't be assigned there. A
// fifth label would need its own entry and four curve entries. The last two entries are flagged
// not serialized: the icon factory comes through Setup, and the animation exists only once a
// result has been built.
#define VORN_STRUCTUREATTACKSLOTVIEW_FIELDS(F)                                                     \
    F(ferrox::Ref<UILabel>, playerNameLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, playerLevelLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, playerTierLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UISprite>, battleRankIcon, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, healthLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, healthMaxLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIIoC::Common::Views::FollowingProgressBar>, healthBar, ferrox::kFieldPublic)    \
    F(ferrox::Ref<UISprite>, playerClassIcon, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UITexture>, iconTexture, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, attackResultGroup, ferrox::kFieldPublic)               \
    F(ferrox::Ref<UILabel>, attackResult, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, attackDamage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, attackPower, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, attackPoints, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, AgentShakeCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIAnimationCurvesBase>, ResultLabelAlphaCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, DamageLabelAlphaCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, PowerLabelAlphaCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, PointsLabelAlphaCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, ResultLabelPositionCurve, ferrox::kFieldPublic)          \
    F(ferrox::Ref<UIAnimationCurvesBase>, DamageLabelPositionCurve, ferrox::kFieldPublic)          \
    F(ferrox::Ref<UIAnimationCurvesBase>, PowerLabelPositionCurve, ferrox::kFieldPublic)           \
    F(ferrox::Ref<UIAnimationCurvesBase>, PointsLabelPositionCurve, ferrox::kFieldPublic)          \
    F(ferrox::Ref<UIAnimationCurvesBase>, ResultLabelWhiteCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, DamageLabelWhiteCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, PowerLabelWhiteCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, PointsLabelWhiteCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, ResultLabelScaleCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, DamageLabelScaleCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, PowerLabelScaleCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, PointsLabelScaleCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UITexture>, Shot, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UIAnimationCurvesPosition>, ShotPositionCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesColor>, ShotAlphaCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIAnimationCurvesScale>, ShotScaleCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UITexture>, Boom01, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UITexture>, Boom02, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UIAnimationCurvesGroup>, Explosion01Appear, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIAnimationCurvesGroup>, Explosion02Appear, ferrox::kFieldPublic)                \
    F(ferrox::Ref<OndraEngine::GameObject>, DeadGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<System::Object>, _iconBindingFactory,                                            \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, _resultAnimation,                          \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// A timer view: the result's hold is a delay on its own frames' real time.
class StructureAttackSlotView final
    : public UIIoC::Common::Views::FerroxBehaviourTimerView<IStructureAttackSlotViewModel> {
    // The base must match the class head. It is the timer variant, unlike in the two other views,
    // because the hold of kResultHold seconds is a delay that the view itself has to count.
    FERROX_CLASS(StructureAttackSlotView,
                 UIIoC::Common::Views::FerroxBehaviourTimerView<IStructureAttackSlotViewModel>)
public:
    // The curves and labels become members one by one, so code that treats the four labels alike
    // still has to name each label and its curves.
    VORN_STRUCTUREATTACKSLOTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StructureAttackSlotView() = default;
    // iconBindingFactory: the shell's AgentIconBindingFactory.
    void Setup(ferrox::Ref<System::Object> iconBindingFactory) {
        // The type is plain System::Object, so the compiler accepts any object here and a wrong
        // one goes unnoticed until it is used. The parameter is taken by value and moved, which
        // hands the reference on without making another. A second Setup replaces the first
        // factory.
        _iconBindingFactory = std::move(iconBindingFactory);
    }
    // The hit's shot, explosions and labels in; a second later the labels out; then the slot's
    // result is over.
    void BuildResultAnimation();
    void ShowAttackResultGroup(bool shown);
    // damage and heal are neighbours of the same type, so swapped arguments compile, and an
    // integer passed for isOpponent would convert to bool without complaint.
    void ShowDamage(std::int32_t damage, std::int32_t heal, bool isOpponent);
    // The current value comes first and the maximum second, as in the screen's own health calls:
    // 40 of 100 is ShowHealth(40, 100).
    void ShowHealth(std::int32_t health, std::int32_t healthMax);
    void ShowPortraitHealth(std::int32_t health);
    // The labels' delays for leaving, set as they begin to leave.
    void SetLeaveDelays();
    // The result's sequence finished or was terminated: the slot's result is over.
    void FinishResult(ferrox::Ref<::Vorn::UI::GameActions::GameAction> sequence);
    // The entrance, the hold and the leaving belong to one sequence, so this stays true through
    // the quiet second in between as well. A slot that has had no result yet has a null
    // _resultAnimation and answers false.
    bool IsResultRunning() const { return _resultAnimation && _resultAnimation->IsRunning(); }
    // Seconds (real time) the labels stay in before they leave.
    static constexpr float kResultHold = 1.0f;

protected:
    // Wire and Unwire are a pair: anything added here that would outlive the binding needs its
    // counterpart in Unwire.
    void Wire() override;
    void Unwire() override;
};

// A new slot view, and what disposes of one.
VORN_SHELL_DELEGATE(StructureAttackSlotViewDisposer, void, ferrox::Ref<StructureAttackSlotView>)

#define VORN_STRUCTUREATTACKVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<UILabel>, allianceNameLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, allianceBattleRankLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UILabel>, allianceLevelLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, timerLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, alliancePointsLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, allianceEnergyLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      allianceEnergyTimerLabel, ferrox::kFieldPublic)                                              \
    F(ferrox::Ref<UILabel>, allianceEnergyMaxLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UILabel>, allianceKeycards, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, healthLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, healthMaxLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIProgressBar>, healthBar, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UISprite>, rankIcon, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UITexture>, allianceBanner, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UITexture>, opponentAllianceBanner, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UISprite>, opponentRankIcon, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, opponentAllianceNameLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UILabel>, opponentBRLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, opponentLevelLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, opponentPointsLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, opponentKeycards, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, nameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, slotsLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, slotsMaxLabel, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UILabel>, healthStructureLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UILabel>, healthStructureMaxLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UIProgressBar>, healthStructureBar, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UILabel>, descriptionLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIWidgetGrid>, itemsRoot, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIScrollView>, itemsScroll, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UICenterOnChild>, itemsCenterChild, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall>, delayCall, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UIWidgetGrid>, sidebarItemsRoot, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<OndraEngine::GameObject>, sidebarItemPrefab, ferrox::kFieldPublic)               \
    F(ferrox::Ref<UIButton>, exitButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, backButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, selectActionButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIButton>, performActionButton, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UIButton>, leaderboardButton, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, performActionLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIButton>, moveLeftButton, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, moveRightButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, FloatingWarTokenLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIAnimationCurvesGroup>, TokenGainedReaction, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesGroup>, TokenSpentReaction, ferrox::kFieldPublic)               \
    F(ferrox::Ref<System::Object>, _iconBindingFactory,                                            \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      StructureAttackSlotViewFactory>,                                             \
      _itemViewFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      StructureAttackSlotViewDisposer>,                                            \
      _itemViewDisposer, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, _lastSelectedObject,                                   \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(std::int32_t, _currentWarTokens, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)        \
    F(ferrox::Ref<System::Object>, _textureBindingFactory,                                         \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(bool, _first, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class StructureAttackView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IStructureAttackViewModel> {
    // The view model type appears here and in the class head, and the two must stay the same.
    FERROX_CLASS(StructureAttackView,
                 UIIoC::Common::Views::FerroxBehaviourView<IStructureAttackViewModel>)
public:
    // Of these members the constructor below sets _first alone, to true; the two view delegates
    // and the two binding factories come in through Setup. _lastSelectedObject refers to a slot as
    // an object, not by index, so it still means the same slot when others come or go in front of
    // it: with A, B, C and B remembered, taking A away moves B from index 1 to 0 and the reference
    // still holds.
    VORN_STRUCTUREATTACKVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StructureAttackView() : _first(true) {}
    // The last two parameters have the same type, System::Object, so exchanging the icon and
    // texture factories compiles without a word. The first two belong together: one makes slot
    // views and the other disposes of them, so they should come from the same source.
    void Setup(ferrox::Ref<StructureAttackSlotViewFactory> itemViewFactory,
               ferrox::Ref<StructureAttackSlotViewDisposer> itemViewDisposer,
               ferrox::Ref<System::Object> iconBindingFactory,
               ferrox::Ref<System::Object> textureBindingFactory);
    // exit, select, move and leaderboard buttons (not back and perform).
    void SetEnabled(bool enabled);
    // The carousel centres the slot `step` slots from the centred one, wrapping round the ends,
    // and selects it.
    void MoveSelection(std::int32_t step);
    // The centred slot's index among the row's children (0 when none is centred).
    std::int32_t Selected();
    // The index of the first child of `parent` that is `child`, else 0.
    static std::int32_t GetChildIndex(const ferrox::Ref<OndraEngine::GameObject>& parent,
                                      const ferrox::Ref<OndraEngine::GameObject>& child);
    // Follows the centred slot (a drag ends on the one nearest the middle): it is selected.
    void Update();
    // Selected answers 0 both for the first slot and when none is centred, so its result can't
    // show whether this has already taken effect.
    void CenterOnFirst();
    // With five slots and the first one centred, the step of -1 goes from index 0 past the start
    // to 4. In C++ -1 % 5 is -1, not 4, so a wrap by remainder needs the slot count added first.
    void MoveLeft() { MoveSelection(-1); }
    // From the last of five slots, 4 + 1 = 5 wraps to 0. Both directions go through MoveSelection,
    // so centring and selecting can't come to differ between them.
    void MoveRight() { MoveSelection(1); }
    // The index counts from 0, so the last slot is SlotCount() - 1; for an empty row that is -1,
    // which matches no slot.
    void UpdateMoveButtons(std::int32_t index);
    // An integer remainder by zero is undefined, so code that wraps by this count has to rule out
    // the empty row first.
    std::int32_t SlotCount();

    // This and the next three declarations cover the life of a slot view: make one for an item,
    // put it at an index, take it away, lay out the row. Place and Remove take the very type
    // returned here, so the signatures change together. _itemViewFactory and _itemViewDisposer
    // serve the two ends of that life.
    ferrox::Ref<StructureAttackSlotView>
    CreateStructureAttackSlotView(ferrox::Ref<IStructureAttackSlotViewModel> item);
    // Selected reports a slot's place among the row's children, so index has to agree with the
    // order of the siblings; otherwise a step from the centred slot would land on the wrong
    // neighbour.
    void PlaceStructureAttackSlotView(ferrox::Ref<StructureAttackSlotView> view,
                                      std::int32_t index);
    // Taking a slot out shifts those behind it: of slots 0 to 3, removing 1 turns 2 and 3 into 1
    // and 2, so an index kept from before the removal no longer fits.
    void RemoveStructureAttackSlotView(ferrox::Ref<StructureAttackSlotView> view,
                                       std::int32_t index);
    // Layout is separate from placing, so several placings and removals can be followed by a
    // single layout of the row.
    void Reposition();
    // Result lines follow the same four steps as slots, but Setup brings no factory or disposer
    // for them; their source among the fields is sidebarItemPrefab.
    ferrox::Ref<AttackResultSidebarView>
    CreateAttackResultSidebarView(ferrox::Ref<IAttackResultSidebarViewModel> item);
    // The index sets the line's timing as well as its place: a line moved from index 2 to index 0
    // in mid-flight starts over with no delay instead of 0.2 s.
    void PlaceAttackResultSidebarView(ferrox::Ref<AttackResultSidebarView> view,
                                      std::int32_t index);
    // A line may still be flying when it is taken away; once it is destroyed, OnDestroyed ends its
    // sequence.
    void RemoveAttackResultSidebarView(ferrox::Ref<AttackResultSidebarView> view,
                                       std::int32_t index);
    void RepositionAttackResultSidebars();
    // itemsScroll is the one scroll view among the fields, so this concerns the slot row and not
    // the result lines.
    void ResetScroll();

    void ShowEnergy(std::int32_t energy);
    // seconds is a float ahead of two integers, and integers convert to float silently, so
    // arguments given in the wrong order can still compile.
    void ShowEnergyTimer(float seconds, std::int32_t energy, std::int32_t energyMax);
    // It has the same parameters as ShowStructureHealth but a different set of widgets:
    // healthLabel, healthMaxLabel and healthBar here, the healthStructure ones there. A mixed-up
    // call compiles.
    void ShowHealth(std::int32_t health, std::int32_t healthMax);
    // Both values are integers, so a bar's fraction needs a conversion before the division: 40 /
    // 100 is 0, while 40.0f / 100 is 0.4. A maximum of zero has to be kept out of that division.
    void ShowStructureHealth(std::int32_t health, std::int32_t healthMax);
    // SetEnabled leaves the perform button alone, so switching the other buttons back on can't
    // permit an attack that canAttack rules out.
    void ShowCanAttack(bool canAttack);

protected:
    // What is hooked up for one view model has to be let go in Unwire, or it would go on acting
    // for a screen that is no longer bound.
    void Wire() override;
    void Unwire() override;
};

// The structure attack screen's state "StructureAttackUIState": the titled screen over a new
// view model per visit, beside a machine that opens the attack selection; resolves
// "SelectAttackUIState" now.
ferrox::Ref<System::Object> BuildStructureAttackState(DI::Container* c);

// The image is taken by reference and added to in place, so the call has to come before these
// classes are looked up in it.
void RegisterStructureAttackViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
