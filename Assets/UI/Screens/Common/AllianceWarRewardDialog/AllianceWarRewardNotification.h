// The alliance war result dialog: the notification centre hands over a warfare notification of
// a war's reward; the dialog shows the victory or the defeat label, the four gains, plays the
// war's sound and, 0.35 s of real time after it is wired, its reveal; both its buttons mark the
// notification read and hide the main-bar dialog.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/GameActions/GameAction.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

namespace Vorn::Tarnwick::Game::Model::Warfare {
class AllianceWarReward;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::AllianceWarRewardDialog {

inline constexpr const char* kAllianceWarRewardNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Common.AllianceWarRewardDialog";
inline constexpr const char* kAllianceWarRewardPrefab = "AllianceWarRewardNotification";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

class IAllianceWarRewardNotificationViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAllianceWarRewardNotificationViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAllianceWarRewardNotificationViewModel() = default;
    virtual Readable<bool> victory() = 0;
    virtual Readable<std::int32_t> classFunds() = 0;
    virtual Readable<std::int32_t> allianceXP() = 0;
    virtual Readable<std::int32_t> classXP() = 0;
    virtual Readable<std::int32_t> xp() = 0;
    virtual void ClickClose() = 0;
};

#define VORN_ALLIANCEWARREWARDNOTIFICATIONVIEWMODEL_FIELDS(F)                                      \
    F(ferrox::Ref<System::Object>, _digest, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _notification, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Warfare::AllianceWarReward>, _allianceWarReward,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)

class AllianceWarRewardNotificationViewModel final
    : public IAllianceWarRewardNotificationViewModel {
    FERROX_CLASS(AllianceWarRewardNotificationViewModel, IAllianceWarRewardNotificationViewModel)
public:
    VORN_ALLIANCEWARREWARDNOTIFICATIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceWarRewardNotificationViewModel() = default;
    // digest: an INotificationDigest; notification: its warfare notification of a war's reward
    // (ArgumentNullException otherwise); audioManager: an IAudioManager or null. Plays
    // "AllianceWarVictory", won or lost. onClose may be null.
    static ferrox::Ref<AllianceWarRewardNotificationViewModel>
    New(ferrox::Ref<System::Object> digest, ferrox::Ref<System::Object> notification,
        ferrox::Ref<System::Object> audioManager, ferrox::Ref<System::Action<>> onClose);

    Readable<bool> victory() override;
    Readable<std::int32_t> classFunds() override;
    Readable<std::int32_t> allianceXP() override;
    Readable<std::int32_t> classXP() override;
    Readable<std::int32_t> xp() override;
    // Marks the notification read, then runs the close action.
    void ClickClose() override;

    bool ReadVictory();
    std::int32_t ReadClassFunds();
    std::int32_t ReadAllianceXP();
    std::int32_t ReadClassXP();
    std::int32_t ReadXp();
};

#define VORN_ALLIANCEWARREWARDNOTIFICATIONVIEW_FIELDS(F)                                           \
    F(ferrox::Ref<OndraEngine::GameObject>, victoryLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, defeatLabel, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UILabel>, classFundsLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, classXPLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, allianceXPLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, xpLabel, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, CrossButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::UIAnimationCurvesBase>, VictoryScaleCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<::UIAnimationCurvesBase>, VictoryAlphaCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<::UIAnimationCurvesBase>, DefeatScaleCurve, ferrox::kFieldPublic)                \
    F(ferrox::Ref<::UIAnimationCurvesBase>, DefeatAlphaCurve, ferrox::kFieldPublic)                \
    F(ferrox::Ref<::UIAnimationCurvesBase>, LeavesScaleCurve, ferrox::kFieldPublic)                \
    F(ferrox::Ref<::UIAnimationCurvesBase>, LeavesAlphaCurve, ferrox::kFieldPublic)                \
    F(ferrox::Ref<::UIAnimationCurvesGroup>, RewardsRevealGroup, ferrox::kFieldPublic)             \
    F(ferrox::Ref<::UIAnimationCurvesColor>, ClaimButtonAlphaCurve, ferrox::kFieldPublic)          \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, _reveal, ferrox::kFieldPrivate)

class AllianceWarRewardNotificationView final
    : public UIIoC::Common::Views::FerroxBehaviourTimerView<
          IAllianceWarRewardNotificationViewModel> {
    FERROX_CLASS(
        AllianceWarRewardNotificationView,
        UIIoC::Common::Views::FerroxBehaviourTimerView<IAllianceWarRewardNotificationViewModel>)
public:
    VORN_ALLIANCEWARREWARDNOTIFICATIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AllianceWarRewardNotificationView() = default;

    void ShowVictory(bool victory);
    void ShowClassFunds(std::int32_t value);
    void ShowAllianceXP(std::int32_t value);
    void ShowClassXP(std::int32_t value);
    void ShowXp(std::int32_t value);
    // Puts every curve at its start, then starts the reveal: 0.35 s of real time, then the
    // result's scale and alpha, the leaves, the reward rows and the claim button together.
    void BuildAnimation();
    // The running reveal (null before wiring).
    ferrox::Ref<::Vorn::UI::GameActions::GameAction> reveal() const { return _reveal; }

protected:
    void Wire() override;
};

// AllianceWarRewardNotificationCommand (digest, notification): dispatches
// EvtShowAllianceWarRewardNotification to "UINavigation";
// AllianceWarRewardNotificationUIStateFactory: the dialog state over
// "AllianceWarRewardNotification".
namespace AllianceWarRewardNotificationRegistrationSteps {
void Register(const ferrox::Ref<DI::Container>& container);
}

// The registration class the composition root runs (a default registrator); put after the
// shell's and the main bar's registration classes, so that its entries replace their stand-ins.
class AllianceWarRewardNotificationRegistration final : public System::Object,
                                                        public DI::IRegistrator {
    FERROX_CLASS(AllianceWarRewardNotificationRegistration, System::Object)
public:
    AllianceWarRewardNotificationRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterAllianceWarRewardNotificationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::AllianceWarRewardDialog
