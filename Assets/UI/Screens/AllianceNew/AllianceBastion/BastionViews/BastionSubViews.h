// The alliance base screen's two sub-views: the preparation view (the alliance's header, funds
// with their spent and gained animations, the countdown to the next war check, the schedule
// and mystery-box buttons and the own bastion's map) and the war view (both alliances'
// headers, war points and keycards crossed to the side that scored them, the player's tokens
// with their refill timer and reactions, health, the leaderboards button and the map).
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionSubViewModels.h"

#include <cstdint>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// One list drives the field set: expanded with FERROX_DECLARE_FIELD in the class it declares the
// members, so a field is added or retyped here. The three private entries carry
// kFieldNotSerialized because they are state the view gathers while it runs and must not come from
// saved data.
#define VORN_BASTIONPREPARATIONVIEW_FIELDS(F)                                                      \
    F(ferrox::Ref<UILabel>, allianceNameLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, battleRankLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, xpLabel, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UILabel>, xpMaxLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, fundsLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, levelLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, timerLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, FloatingFundsLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIProgressBar>, xpBar, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UITexture>, allianceBanner, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UISprite>, rankIcon, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UIButton>, scheduleButton, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, mysteryBoxButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::BastionMapView>,    \
      bastionView, ferrox::kFieldPublic)                                                           \
    F(ferrox::Ref<UIWidget>, bastionViewParent, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIAnimationCurvesScale>, FundsSpentScale, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIAnimationCurvesScale>, FundsGainedScale, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesScale>, GleamScale1, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesScale>, GleamScale2, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesPosition>, FundsLabelPosition, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UIAnimationCurvesPosition>, GleamPosition1, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIAnimationCurvesPosition>, GleamPosition2, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIAnimationCurvesColor>, FundsLabelAlpha, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIAnimationCurvesBlendWithWhite>, FundsGainedWhite, ferrox::kFieldPublic)        \
    F(ferrox::Ref<System::Object>, _textureBindingFactory,                                         \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(bool, _first, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                           \
    F(std::int32_t, _currentFunds, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// The funds animation rests on two private fields: _first tells whether a value has come yet, and
// _currentFunds is the amount the next one is compared with. If 500 comes first there is nothing
// to compare it with, so no animation is due; 300 after it counts as spent, and 450 after that as
// gained.
class BastionPreparationView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBastionPreparationViewModel> {
    // The class and its base are named a second time here for the ferrox runtime, so a change of
    // base class or view-model interface has to be made in both places.
    FERROX_CLASS(BastionPreparationView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBastionPreparationViewModel>)
public:
    VORN_BASTIONPREPARATIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BastionPreparationView() : _first(true) {}
    // Call this before the view model is set, since wiring may need what it hands over. Of the
    // three arguments, the texture binding factory is the one with a field in this class; it is
    // held as a plain System::Object, so code that invokes it has to cast it to the concrete
    // factory type first.
    void Setup(ferrox::Ref<System::Object> dragEventProvider,
               ferrox::Ref<BastionMapItemViewFactory> itemViewFactory,
               ferrox::Ref<System::Object> textureBindingFactory);

    // Value and maximum come in one call because the bar needs both. They are integers, so the
    // fill has to be worked out in floating point: 250 of 1000 is 0.25, while integer division
    // gives 0.
    void ShowXp(std::int32_t xp, std::int32_t xpMax);
    // The "N0" funds, and from the second value on the spent or gained animation.
    void ShowFunds(std::int32_t funds);
    // The map is a view with a view model of its own, so it is handed that model whole instead of
    // being bound value by value here.
    void ShowMap(ferrox::Ref<IBastionMapViewModel> map);

protected:
    void Wire() override;
    // The map lets go of the map view model, which goes with this sub-view's model.
    void Unwire() override;
};

// Follows the pattern of the preparation view's list, with a second set of opponent widgets beside
// the alliance's own. The refill timer is a LabelLocalization where the other texts are plain
// UILabels, so code that sets it cannot treat it like its neighbours. The last three entries are
// runtime state.
#define VORN_BASTIONWARVIEW_FIELDS(F)                                                              \
    F(ferrox::Ref<UILabel>, allianceNameLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, battleRankLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, levelLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, timerLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, pointsLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, energyLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, energyMaxLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      energyTimerLabel, ferrox::kFieldPublic)                                                      \
    F(ferrox::Ref<UILabel>, healthLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, healthMaxLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, keycardsCount, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIProgressBar>, healthBar, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UISprite>, rankIcon, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UITexture>, allianceBanner, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UITexture>, opponentAllianceBanner, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UISprite>, opponentRankIcon, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, opponentAllianceNameLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UILabel>, opponentBRLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, opponentLevelLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, opponentPointsLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, opponentKeycardsCount, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIButton>, leaderboardsButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::BastionMapView>,    \
      bastionView, ferrox::kFieldPublic)                                                           \
    F(ferrox::Ref<UIWidget>, bastionViewParent, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, FloatingWarTokenLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIAnimationCurvesGroup>, TokenGainedReaction, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesGroup>, TokenSpentReaction, ferrox::kFieldPublic)               \
    F(std::int32_t, _currentWarTokens, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)        \
    F(ferrox::Ref<System::Object>, _textureBindingFactory,                                         \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(bool, _first, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// Energy and war tokens are the same quantity in this view: ShowEnergy brings the count, and
// _currentWarTokens holds the one to compare it with. With 3 as the first value no reaction is
// due; 5 next is a gain and 4 after that a spend. _first starts true so that opening the view is
// not taken for a gain.
class BastionWarView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBastionWarViewModel> {
    FERROX_CLASS(BastionWarView, UIIoC::Common::Views::FerroxBehaviourView<IBastionWarViewModel>)
public:
    VORN_BASTIONWARVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BastionWarView() : _first(true) {}
    // Takes the same arguments in the same order as the preparation view's Setup, and like it has
    // to come before the view model.
    void Setup(ferrox::Ref<System::Object> dragEventProvider,
               ferrox::Ref<BastionMapItemViewFactory> itemViewFactory,
               ferrox::Ref<System::Object> textureBindingFactory);

    // The tokens, and from the second value on the gained or spent reaction.
    void ShowEnergy(std::int32_t energy);
    // The tokens and their maximum come with the time left because the timer's meaning depends on
    // them: a refill is something to wait for at 3 of 5 tokens, not at 5 of 5.
    void ShowEnergyTimer(float seconds, std::int32_t energy, std::int32_t energyMax);
    // As with ShowXp, two integers feed the labels and the bar, so the fill needs a floating-point
    // division.
    void ShowHealth(std::int32_t health, std::int32_t healthMax);
    void ShowMap(ferrox::Ref<IBastionMapViewModel> map);

protected:
    void Wire() override;
    // The map lets go of the map view model, which goes with this sub-view's model.
    void Unwire() override;
};

// Registers the view classes declared above with the given image; a view class added to this
// header needs its entry there too.
void RegisterBastionSubViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
