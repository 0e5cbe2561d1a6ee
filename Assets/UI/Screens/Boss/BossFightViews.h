// The boss fight's views: the fight screen ("BossFightView": the target with its class, HP,
// timer, participants and progress, the fight's buttons, the leaderboard or battle log, and the
// feedback of every hit: a shot, two explosions, a shaking target and four rising labels), a
// leaderboard entry and a battle-log line. Fighters' nicknames are other players' text: they
// are shown literally (mark-up escaped).
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Boss/BossFightTypes.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace ferrox {
// Named only as a reference parameter below, so the full class is not needed here.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

// These three shorten long type names inside the field lists. They start from the global
// namespace, so they mean the same wherever a list is expanded, and as macros they reach every
// file that includes this header; the prefix keeps them from clashing there.
#define VORN_BOSS_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
// One factory type serves two places: the target's picture in the fight and the fighter's picture
// in a leaderboard row.
#define VORN_BOSS_ICONS ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory
#define VORN_BOSS_BACKS ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory

// The list is expanded twice, here to declare the members and in the .cpp to record them for the
// runtime, so a field added to it reaches both. The views' code only reads the public widgets and
// curves and never assigns them; _iconBindingFactory is the one field that code fills, through
// Setup.
#define VORN_BOSSFIGHTMEMBERITEMVIEW_FIELDS(F)                                                     \
    F(ferrox::Ref<UILabel>, position, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<VORN_BOSS_LABEL>, nickname, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, alliance, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UILabel>, level, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<UILabel>, points, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UISprite>, rankIcon, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, agentLevel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UITexture>, agentIcon, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, agentClassIcon, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_BOSS_ICONS>, _iconBindingFactory, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<UIAnimationCurvesPosition>, PositionCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBlendWithWhite>, WhiteCurve, ferrox::kFieldPublic)

// One leaderboard row. BossFightView::CreateItem spawns it from leaderboardPrefab, calls Setup,
// remembers it in _items and only then gives it its view model. PositionCurve and WhiteCurve are
// not played by the row itself: BossFightView::BuildAnimation uses them for the entrance of the
// first rows.
class BossFightMemberItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBossFightMemberItemViewModel> {
    FERROX_CLASS(BossFightMemberItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBossFightMemberItemViewModel>)
public:
    VORN_BOSSFIGHTMEMBERITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossFightMemberItemView() = default;
    // Returns the row itself, so the call can be chained. It has to precede the view model, since
    // the picture binding takes the factory as it is at that moment.
    ferrox::Ref<BossFightMemberItemView> Setup(ferrox::Ref<VORN_BOSS_ICONS> icons);

protected:
    // There is no Unwire to match, unlike in BossFightView: this row makes bindings only and
    // subscribes to no event by hand.
    void Wire() override;
};

// No picture and so no factory among the fields, which is why a log line has no Setup step.
#define VORN_BOSSFIGHTLOGITEMVIEW_FIELDS(F)                                                        \
    F(ferrox::Ref<UILabel>, timeLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, attackedLabel, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UILabel>, receivedLabel, ferrox::kFieldPublic)

// One battle-log line, spawned from logPrefab. It is ready as soon as it has its view model, and
// BossFightView keeps no list of these, so they are neither counted nor animated on entry.
class BossFightLogItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBossFightLogItemViewModel> {
    FERROX_CLASS(BossFightLogItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBossFightLogItemViewModel>)
public:
    VORN_BOSSFIGHTLOGITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossFightLogItemView() = default;
    // Both texts from all four values (the nickname escaped).
    void ShowTexts(ferrox::StringRef player, ferrox::StringRef target, std::int32_t bossDamage,
                   std::int32_t playerDamage);

protected:
    // The time has a binding of its own, so a change of the time alone does not rebuild the two
    // texts.
    void Wire() override;
};

using BossFightMemberViews =
    System::Collections::Generic::List<ferrox::Ref<class BossFightMemberItemView>>;

// The sixteen label curves form a table: Damage, XP, Points and SC, each with Alpha, Position,
// White and Scale. OnHit walks it by index, so a fifth label would need four curves here, a place
// in OnHit's arrays and a delay for both rise and fade. _firstIndices, the two factories, _items
// and _hitHandler are the view's own state, set by its code.
#define VORN_BOSSFIGHTVIEW_FIELDS(F)                                                               \
    F(ferrox::Ref<UIToggle>, leaderboardButton, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIToggle>, operationLogButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIWidgetTable>, itemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIScrollView>, itemsScroll, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<OndraEngine::GameObject>, changeTargetButtons, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIButton>, nextTargetButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIButton>, prevTargetButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIButton>, settingsButton, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, rewardButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, attackButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, chooseActionButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, timerText, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, participationText, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UISlider>, progressSlider, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UISlider>, targetHPSlider, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_BOSS_LABEL>, targetNameText, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_BOSS_LABEL>, progressText, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UITexture>, icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UITexture>, background, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UITexture>, Shot, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UITexture>, Boom01, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UITexture>, Boom02, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UISprite>, iconClass, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<OndraEngine::GameObject>, leaderboardPrefab, ferrox::kFieldPublic)               \
    F(ferrox::Ref<OndraEngine::GameObject>, logPrefab, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, delayDelegateCall,   \
      ferrox::kFieldPublic)                                                                        \
    F(float, ItemAnimationDelay, ferrox::kFieldPublic)                                             \
    F(std::int32_t, _firstIndices, ferrox::kFieldPrivate)                                          \
    F(ferrox::Ref<VORN_BOSS_ICONS>, _iconBindingFactory, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<VORN_BOSS_BACKS>, _backgroundBindingFactory, ferrox::kFieldPrivate)              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::BossFightMemberViews>, _items,              \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<UILabel>, SCGained, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UILabel>, AttackDamage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, XPGained, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UILabel>, AttackPoints, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, AgentShakeCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIAnimationCurvesBase>, DamageLabelAlphaCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, XPLabelAlphaCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBase>, PointsLabelAlphaCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, SCLabelAlphaCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBase>, DamageLabelPositionCurve, ferrox::kFieldPublic)          \
    F(ferrox::Ref<UIAnimationCurvesBase>, XPLabelPositionCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, PointsLabelPositionCurve, ferrox::kFieldPublic)          \
    F(ferrox::Ref<UIAnimationCurvesBase>, SCLabelPositionCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, DamageLabelWhiteCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, XPLabelWhiteCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBase>, PointsLabelWhiteCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, SCLabelWhiteCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBase>, DamageLabelScaleCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, XPLabelScaleCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBase>, PointsLabelScaleCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, SCLabelScaleCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesPosition>, ShotPositionCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesColor>, ShotAlphaCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIAnimationCurvesScale>, ShotScaleCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIAnimationCurvesGroup>, Explosion01Appear, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIAnimationCurvesGroup>, Explosion02Appear, ferrox::kFieldPublic)                \
    F(ferrox::Ref<System::Action<>>, _hitHandler, ferrox::kFieldPrivate)

// The fight screen. The order of use is Setup, then the view model, which Wire connects, and at
// the end Unwire. Between the two the view acts on three things: changed values, changes in the
// item collection and the view model's hit event.
class BossFightView final : public UIIoC::Common::Views::FerroxBehaviourView<IBossFightViewModel> {
    FERROX_CLASS(BossFightView, UIIoC::Common::Views::FerroxBehaviourView<IBossFightViewModel>)
public:
    // ItemAnimationDelay is a running value, not a constant: BuildAnimation raises it by 0.1 for
    // each row it animates, so from 0.85 it ends at 1.25 after four rows.
    VORN_BOSSFIGHTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossFightView() : ItemAnimationDelay(0.85f) {}
    // Runs before the view model is set; either factory may be none (no picture then).
    ferrox::Ref<BossFightView> Setup(ferrox::Ref<VORN_BOSS_ICONS> icons,
                                     ferrox::Ref<VORN_BOSS_BACKS> backgrounds);

protected:
    // Makes the bindings, starts the entrance animation and subscribes to OnHit, in that order,
    // because the later steps use what the earlier ones set up.
    void Wire() override;
    // Takes back the hit subscription, the one link made without a binding, and then lets the base
    // do its part.
    void Unwire() override;

public:
    // Shows or hides the fight's controls and passes an ending on to the view model. Without a
    // view model only the controls change.
    void OnStatusChanged(Services::BossTypes::InfusionStatus status);
    // Does nothing without a view model, since the gains on the labels are read from it at the
    // moment of the hit.
    void OnHit();
    void ShowParticipation(std::int32_t current, std::int32_t maximum);
    // Text and slider get the same number; the slider may be missing, and the text is still set.
    void ShowProgress(float progress);
    // Takes the HP values as they are, in any range: 300 of 400 sets the slider to 0.75, and a
    // maximum of 0 fills it.
    void ShowTargetHP(std::int32_t current, std::int32_t maximum);
    // Returns null for an item that is neither a leaderboard entry nor a log line; PlaceItem and
    // RemoveItem accept that null.
    ferrox::Ref<System::Object> CreateItem(ferrox::Ref<IBossFightItemViewModel> item);
    // Does not move anything: it writes the index into the object's name, index 7 becoming "07".
    // Call Reposition to lay the table out.
    void PlaceItem(ferrox::Ref<System::Object> view, std::int32_t index);
    // Finds the row by the view alone and ignores the index. It removes the whole game object, and
    // a view that is already destroyed is skipped.
    void RemoveItem(ferrox::Ref<System::Object> view, std::int32_t index);
    // Also runs as a delayed call after Wire, ahead of ResetScroll. Without a table it does
    // nothing.
    void Reposition();
    void ResetScroll();
    // Plays the entrance of rows that already exist, so it is of use only after the items have
    // been bound.
    void BuildAnimation();
    // Meant to run between the strike and the fade. Called earlier, it would replace the delays
    // with which the labels rise.
    void SetFadeOutDelays();
    // Ranges from 0 to 4 and does not go down when rows are removed.
    std::int32_t AnimatedEntries() const { return _firstIndices; }
    // Can exceed AnimatedEntries, which stops at four: with ten rows created at the start, this
    // gives 10 and that one 4.
    std::int32_t CreatedLeaderboardEntries() const;
};

// Registers the three view classes of this header in the image, the rows before the fight view.
void RegisterBossFightViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
