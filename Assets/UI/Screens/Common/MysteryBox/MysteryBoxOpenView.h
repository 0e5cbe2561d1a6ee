// The opening screen's view: the database group (the tiles) and the fanfare group (the cards of
// the agents won, the centred agent's name and stats, buying again), switched by the view
// model's phase, and the reward card.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpen.h"
#include "UI/Widgets/UIScrolling.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen {

#define VORN_MBOPEN_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
#define VORN_MBOPEN_CURVE(F, Name_)                                                                \
    F(ferrox::Ref<::UIAnimationCurvesBase>, Name_, ferrox::kFieldPublic)

#define VORN_MYSTERYBOXOPENVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<OndraEngine::GameObject>, DatabaseGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<::UIWidgetGrid>, ItemsRoot, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<OndraEngine::GameObject>, ItemPrefab, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, FanfareGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<::UIWidgetGrid>, AgentsRoot, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIScrollView>, AgentsScroll, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<OndraEngine::GameObject>, FanfareItemPrefab, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, AgentNameLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UILabel>, AgentRealNameLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, AgentOffenseLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, AgentDefenseLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIButton>, MoveLeftButton, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, MoveRightButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<OndraEngine::GameObject>, ShortButtons, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIButton>, FreeButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, FreeButtonLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIButton>, Buy1Button, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, Buy3Button, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, Buy10Button, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, Buy1ButtonPrice, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, Buy3ButtonPrice, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, Buy10ButtonPrice, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, LongButtons, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIButton>, FreeButtonLong, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, FreeButtonLabelLong, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIButton>, Buy1ButtonLong, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, Buy3ButtonLong, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, Buy1ButtonPriceLong, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, Buy3ButtonPriceLong, ferrox::kFieldPublic)                   \
    VORN_MBOPEN_CURVE(F, RibbonWhiteCurve)                                                         \
    VORN_MBOPEN_CURVE(F, RibbonScaleCurve)                                                         \
    VORN_MBOPEN_CURVE(F, RibbonLabelAlphaCurve)                                                    \
    VORN_MBOPEN_CURVE(F, RibbonLabelScaleCurve)                                                    \
    VORN_MBOPEN_CURVE(F, ArrowsAlphaCurve)                                                         \
    VORN_MBOPEN_CURVE(F, LeftArrowPositionCurve)                                                   \
    VORN_MBOPEN_CURVE(F, RightArrowPositionCurve)                                                  \
    VORN_MBOPEN_CURVE(F, AgentInfoBgWhiteCurve)                                                    \
    VORN_MBOPEN_CURVE(F, AgentInfoBgScaleCurve)                                                    \
    VORN_MBOPEN_CURVE(F, AttackLabelPositionCurve)                                                 \
    VORN_MBOPEN_CURVE(F, DefenseLabelPositionCurve)                                                \
    VORN_MBOPEN_CURVE(F, AttackBgPositionCurve)                                                    \
    VORN_MBOPEN_CURVE(F, DefenseBgPositionCurve)                                                   \
    VORN_MBOPEN_CURVE(F, AgentNamePositionCurve)                                                   \
    VORN_MBOPEN_CURVE(F, SplashScaleCurve)                                                         \
    VORN_MBOPEN_CURVE(F, SorvaneLogoAlphaCurve)                                                    \
    VORN_MBOPEN_CURVE(F, WinAppearCurve)                                                           \
    VORN_MBOPEN_CURVE(F, SB_BuyButton1PositionCurve)                                               \
    VORN_MBOPEN_CURVE(F, SB_BuyButton2PositionCurve)                                               \
    VORN_MBOPEN_CURVE(F, SB_BuyButton3PositionCurve)                                               \
    VORN_MBOPEN_CURVE(F, SB_FreeButtonPositionCurve)                                               \
    VORN_MBOPEN_CURVE(F, LB_BuyButton1PositionCurve)                                               \
    VORN_MBOPEN_CURVE(F, LB_BuyButton2PositionCurve)                                               \
    VORN_MBOPEN_CURVE(F, LB_FreeButtonPositionCurve)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory>,    \
      _backBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen::StateChangedHandler>,     \
      _stateHandler, ferrox::kFieldPrivate)

// The component of the "MysteryBoxOpenDialog" prefab.
class MysteryBoxOpenView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxOpenViewModel> {
    FERROX_CLASS(MysteryBoxOpenView,
                 UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxOpenViewModel>)
public:
    VORN_MYSTERYBOXOPENVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxOpenView() = default;
    void Setup(ferrox::Ref<Asset::AgentIconBindingFactory> iconBindingFactory,
               ferrox::Ref<Asset::AgentBackgroundBindingFactory> backBindingFactory);
    // The phase: the database group while opening, nothing while a purchase is pending, the
    // cards while the fanfare runs (the close button only then).
    void OnStateChanged(MysteryBoxOpenState state);
    void HandleUpdatePrice(ferrox::Ref<IPricedViewModel> price);
    void ShowFreeCount(std::int32_t count);
    void ShowAgentName(ferrox::StringRef name);
    void ShowAgentOffense(std::int32_t offense);
    void ShowAgentDefense(std::int32_t defense);
    void ShowAgentColor(OndraEngine::Color color);

protected:
    void Wire() override;
    void Unwire() override;
};

#define VORN_MYSTERYBOXFANFAREITEMVIEW_FIELDS(F)                                                   \
    F(ferrox::Ref<UITexture>, Image, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UITexture>, BackImage, ferrox::kFieldPublic)                                     \
    F(ferrox::ArrayRef<ferrox::Ref<UISprite>>, ImageFrames, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UILabel>, TrainingLevelLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, LevelLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, LevelMaxLabel, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::UIAnimationCurvesBase>, PositionCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory>,    \
      _backBindingFactory, ferrox::kFieldPrivate)

// One reward card of the carousel.
class MysteryBoxFanfareItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxFanfareItemViewModel> {
    FERROX_CLASS(MysteryBoxFanfareItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxFanfareItemViewModel>)
public:
    VORN_MYSTERYBOXFANFAREITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxFanfareItemView() = default;
    void Setup(ferrox::Ref<Asset::AgentIconBindingFactory> iconBindingFactory,
               ferrox::Ref<Asset::AgentBackgroundBindingFactory> backBindingFactory);
    void ShowRarityColor(OndraEngine::Color color);
    void ShowTrainingLevel(std::int32_t level);
    void ShowLevel(std::int32_t level);
    void ShowLevelMax(std::int32_t level);

protected:
    void Wire() override;
};

#define VORN_MYSTERYBOXOPENITEMVIEW_FIELDS(F)                                                      \
    F(ferrox::Ref<UITexture>, Image, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UISprite>, Question, ferrox::kFieldPublic)                                       \
    VORN_MBOPEN_CURVE(F, CurvesAlphaAppear)                                                        \
    VORN_MBOPEN_CURVE(F, BrightnessCurve)                                                          \
    VORN_MBOPEN_CURVE(F, ScaleCurve)                                                               \
    VORN_MBOPEN_CURVE(F, AgentImageAlphaCurve)                                                     \
    VORN_MBOPEN_CURVE(F, QuestionAlpha)                                                            \
    VORN_MBOPEN_CURVE(F, QuestionPosition)                                                         \
    VORN_MBOPEN_CURVE(F, GoAwayCurve)                                                              \
    VORN_MBOPEN_CURVE(F, BlinkCurve)                                                               \
    F(float, AnimationDelay, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, _agentIndex, ferrox::kFieldPrivate)

// One tile of the database phase (its reveal animations are not played yet): the portrait it
// shows next.
class MysteryBoxOpenItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxOpenItemViewModel> {
    FERROX_CLASS(MysteryBoxOpenItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxOpenItemViewModel>)
public:
    VORN_MYSTERYBOXOPENITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxOpenItemView() = default;
    // The box's agents in package order, one after another, from the first again after the
    // last; none when the box has no agents.
    ferrox::StringRef GetIcon();
    // A reward tile: its reward's icon; another tile: a random agent's of the box (engine integer
    // random range); none when there is nothing to pick from.
    ferrox::StringRef GetRandomIcon();

protected:
    // Binds no values: its curves collect their animated elements.
    void Wire() override;
};

void RegisterMysteryBoxOpenViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen
