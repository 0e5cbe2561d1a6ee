// The main bar's view: binds the bar's values and commands to the widgets of its prefab
// ("MainBar"), shows the badges, and reacts to a resource or stat that falls (a floating
// negative figure and the spent curve) or rises (the gained curve). The intro tweens start once
// the top strip has been shown for 0.75 seconds.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/SmallWidgets/SmallWidgets.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/MainBar/Chat/MiniChatViews.h"
#include "UI/Screens/MainBar/IMainBar.h"
#include "UI/Screens/MainBar/Notifications/NotificationViews.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"

namespace ferrox {
// A forward declaration is enough here, because RegisterMainBarViewClasses takes the image only by
// reference.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::MainBar {

// The fields the bar's prefab sets, in declaration order. `ChatView` is the mini chat's view,
// which takes the bar's mini chat view model.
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
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Chat::MiniChatView>, ChatView,                    \
      ferrox::kFieldPublic)                                                                        \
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

// What the view keeps of its own: the icon binding factory, whether the first wiring is still
// running, the last values seen (PvP energy, PvE energy, HP, experience, money, gold) and the
// time left before the intro tweens.
#define VORN_MAINBARVIEW_STATE(F)                                                                  \
    F(ferrox::Ref<System::Object>, _iconBindingFactory,                                            \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(bool, _first, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                           \
    F(std::int32_t, _currentStamina, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)          \
    F(std::int32_t, _currentEnergy, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)           \
    F(std::int32_t, _currentPower, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)            \
    F(std::int32_t, _currentXP, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)               \
    F(std::int32_t, _currentMoney, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)            \
    F(std::int32_t, _currentGold, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)             \
    F(float, _skipTime, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// The view works against the IMainBar interface, not the concrete MainBar. It keeps the last
// figures seen itself, because a setter is handed only the new figure and needs the old one to
// tell a rise from a fall. The constructor sets _first, so values that arrive during the first
// wiring can be told apart from later changes.
class MainBarView final : public UIIoC::Common::Views::FerroxBehaviourView<IMainBar> {
    // The base named here repeats the one in the class head, so a change of base has to be made on
    // both lines.
    FERROX_CLASS(MainBarView, UIIoC::Common::Views::FerroxBehaviourView<IMainBar>)
public:
    // Both lists are macros that take the macro to apply, so a field is written once in its list
    // and becomes a member here. The state list carries the not-serialized flag, which keeps
    // running values out of the prefab's data. MoneyPotectionButton is spelled that way in the
    // list, so code has to use the same spelling.
    VORN_MAINBARVIEW_FIELDS(FERROX_DECLARE_FIELD)
    VORN_MAINBARVIEW_STATE(FERROX_DECLARE_FIELD)
    MainBarView() : _first(true), _skipTime(0.75f) {}

    // iconBindingFactory: the AgentIconBindingFactory (none: the leader's picture is not
    // bound); itemFactory goes to the mini chat's view (ChatView), which makes its entries with it.
    void Setup(ferrox::Ref<System::Object> iconBindingFactory,
               ferrox::Ref<Chat::MiniChatView::ItemFactory> itemFactory);
    // The wait for the intro is held in _skipTime as seconds, not as a frame count: 0.75 is 45
    // frames at 60 frames a second, but only about 23 at 30.
    void Update();
    // Every button under the bar to the flag, then the goals, home and back buttons to what
    // the tutorial leaves them.
    void SetEnabled(bool enabled);
    // The top strip behind (true) or in front of a screen blur.
    void EnableBlur(bool enabled);

    // The binding setters.
    void ShowTopBar(bool visible);
    // The two strips have separate flags, _visibleTop and _visibleBottom in MainBar, both true at
    // the start, so one can be hidden while the other stays.
    void ShowBottomBar(bool visible);
    // The lair button is the one the view model calls home: MainBar::ShowLair reports its press as
    // UIElement::HomeButton, and EnableHomeButton acts on the same button.
    void SelectLair(bool selected);
    // Each selection flag arrives through a setter of its own, so moving the highlight from one
    // button to another takes two calls, one with false and one with true.
    void SelectMail(bool selected);
    void SelectAlliance(bool selected);
    // Selection is separate from the store's badges, which come through ShowStoreBadges and can
    // change while the store is not selected.
    void SelectStore(bool selected);
    // Objectives and goals are one button under two names: the view model feeds EnableGoalsButton
    // from UIElement::ObjectivesButton.
    void SelectObjectives(bool selected);
    // The More button has no enable setter of its own, so it follows the flag given to SetEnabled.
    void SelectMore(bool selected);
    // MainBar::New fills the title with the kTitleNotSet marker, so that marker, not an empty
    // reference, is the value until SetTitle is called.
    void ShowTitle(ferrox::StringRef title);
    // The new balance is compared with _currentMoney. With 500 last seen, 380 is a fall of 120 and
    // belongs to the spent reaction, while 650 is a rise and belongs to the gained one.
    void ShowMoney(std::int32_t value);
    // Gold follows the same pattern with _currentGold. Its figure comes from GetPlayerHC, not from
    // the resource list that money is read from.
    void ShowGold(std::int32_t value);
    // The last PvE figure is kept in _currentEnergy. Value and maximum come together because a bar
    // needs both: 30 of 120 is a quarter full.
    void ShowPveEnergy(std::int32_t value, std::int32_t max);
    // The last PvP figure is kept in _currentStamina, not in _currentEnergy, so take care not to
    // swap the two when changing either energy setter.
    void ShowPvpEnergy(std::int32_t value, std::int32_t max);
    // The last HP figure is kept in _currentPower. The maximum is an effective stat and can change
    // while the value stays the same, which is not a gain or a loss.
    void ShowHP(std::int32_t value, std::int32_t max);
    // A gained level changes this number and also the maximum given to ShowXp, and the two arrive
    // in separate calls.
    void ShowPlayerLevel(std::int32_t level);
    // The field list has a gained curve for experience but neither a spent curve nor a floating
    // label, so only a rise has a reaction to play.
    void ShowXp(std::int32_t value, std::int32_t max);
    // The count is taken from the combined mail, so it can be larger than what the game's own
    // mailbox holds.
    void ShowMailCount(std::int32_t count);
    // Counts objectives that are completed but not yet claimed, so claiming one lowers the number.
    void ShowObjectivesCount(std::int32_t count);
    // Zero can mean no notifications or no help service at all, since the view model answers 0 in
    // both cases.
    void ShowHelpShiftCount(std::int32_t count);
    // The two values come from different readers, so they need not agree: one unlocked box that
    // was never seen and is not on sale adds 1 to the count without any sale.
    void ShowStoreBadges(bool sale, std::int32_t count);
    // The reference is empty when the bar was made without a chat factory. MainBar destroys the
    // chat view model in its own OnDestroyed, so the view must not do so.
    void ShowChat(ferrox::Ref<Chat::IMiniChatViewModel> chat);
    // The reference can be empty, because MainBar::New accepts a missing notification center
    // without throwing.
    void ShowNotificationCenter(
        ferrox::Ref<Notifications::INotificationCenterViewModel> notificationCenter);
    // A level of 0 stands for a team without an active leader as well as for a leader whose
    // training level is 0.
    void ShowLeaderTrainingLevel(std::int32_t level);
    // Has to come after SetEnabled when both change. If the tutorial locks the bar but allows
    // objectives, SetEnabled(false) switches the button off and this call switches it on again; in
    // the other order it would stay off.
    void EnableGoalsButton(bool enabled);
    // Stays true in a locked bar when the tutorial has an enable entry for the home button.
    void EnableHomeButton(bool enabled);
    // Concerns only whether the button reacts; whether it is there at all is decided by
    // ShowBackButton.
    void EnableBackButton(bool enabled);
    // The flag comes from the view model's can-go-back callback and is true when no callback was
    // given.
    void ShowBackButton(bool shown);

protected:
    // Values that arrive while _first is still true are opening values, not changes. Compared with
    // a last figure of 0, an opening balance of 500 would otherwise look like a gain of 500.
    void Wire() override;
    // Ends the view's side only. The view model drops its event subscriptions and its chat in
    // MainBar::OnDestroyed.
    void OnDestroyed() override;
};

// The view classes of the main bar and its notification banners.
void RegisterMainBarViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar
