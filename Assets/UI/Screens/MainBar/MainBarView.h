// The main bar's view: the widgets of the bar's prefab ("MainBar") that its view model's
// values, commands, reactions and badges are bound to. The view model and the bindings come
// with the main bar itself; until then the view binds nothing.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/SmallWidgets/SmallWidgets.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/MainBar/Notifications/NotificationViews.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::MainBar {

inline constexpr const char* kMainBarNamespace = "Vorn.Tarnwick.UIIoC.Game.MainBar";

// The bar's view model.
class IMainBar : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMainBar, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMainBar() = default;
};

// The fields the bar's prefab sets, in declaration order. `ChatView` holds the mini chat's
// view; until that class stands it is typed as any behaviour (a reference is stored alike
// whatever the class it names).
#define VORN_MAINBARVIEW_FIELDS(F)                                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::MainBarButton>, AllianceButton,          \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::MainBarButton>, LairButton,              \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::MainBarButton>, MailButton,              \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::MainBarButton>, MoreButton,              \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::MainBarButton>, StoreButton,             \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::MainBarButton>, ObjectivesButton,        \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, ChatButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, BackButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, BankButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, MoneyPotectionButton, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIButton>, PveEnergyButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIButton>, PvpEnergyButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIButton>, HPButton, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UIButton>, PlayerProfileButton, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::FloatingInfoLabel>, MoneyCountLabel,     \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::FloatingInfoLabel>, GoldCountLabel,      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<OndraEngine::GameObject>, TopBar, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<OndraEngine::GameObject>, BottomBar, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UILabel>, TitleLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, PveEnergyLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, PveEnergyMaxLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::FollowingProgressBar>, PveEnergyBar,     \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UILabel>, PvpEnergyLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, PvpEnergyMaxLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::FollowingProgressBar>, PvpEnergyBar,     \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UILabel>, HPLabel, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UILabel>, HPMaxLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::FollowingProgressBar>, HPBar,            \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      MailCountLabel, ferrox::kFieldPublic)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      ObjectivesCountLabel, ferrox::kFieldPublic)                                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, StoreSaleBadge, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      StoreCountBadge, ferrox::kFieldPublic)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      HelpShiftCountBadge, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<UILabel>, PlayerLevelLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::FollowingProgressBar>, XpBar,            \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UILabel>, XpLabel, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UILabel>, XpMaxLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIButton>, AgentsButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UILabel>, LeaderTrainingLevelLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UITexture>, AgentImage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::FerroxBehaviour>, ChatView, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications::NotificationCenterView>,  \
      NotificationCenterView, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<UIButton>, ChangeNicknameButton, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIAnimationCurvesGroup>, MoneyGainedReaction, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesGroup>, MoneySpentReaction, ferrox::kFieldPublic)               \
    F(ferrox::Ref<UIAnimationCurvesGroup>, GoldGainedReaction, ferrox::kFieldPublic)               \
    F(ferrox::Ref<UIAnimationCurvesGroup>, GoldSpentReaction, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIAnimationCurvesGroup>, StaminaSpentCurve, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIAnimationCurvesGroup>, EnergySpentCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesGroup>, PowerSpentCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIAnimationCurvesGroup>, StaminaGainedCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<UIAnimationCurvesGroup>, EnergyGainedCurve, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIAnimationCurvesGroup>, PowerGainedCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesGroup>, XP_GainedCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UILabel>, FloatingStaminaLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UILabel>, FloatingEnergyLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, FloatingPowerLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, FloatingMoneyLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, FloatingGoldLabel, ferrox::kFieldPublic)

class MainBarView final : public UIIoC::Common::Views::FerroxBehaviourView<IMainBar> {
    FERROX_CLASS(MainBarView, UIIoC::Common::Views::FerroxBehaviourView<IMainBar>)
public:
    VORN_MAINBARVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MainBarView() = default;

protected:
    void Wire() override {}
};

// The view classes of the main bar and its notification banners.
void RegisterMainBarViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar
