// Vorn.Tarnwick.UIIoC.Game.Facilities.Details.DetailsViewModel: every decision of the facility
// details dialog. It shows the facility's current and next values, the cost of the next level
// or why it is locked, and while a build runs its countdown, progress and speed-up price; it
// buys the next level through the spend-money command and the upgrade order, speeds a running
// build up for gold, and asks for the upgrade notification when a build starts (as the rules
// left it) or a new level is reached.
#pragma once

#include "Game/Model/Enums/AnalyticCodes.h"
#include "UI/Screens/Facilities/FacilityViewModelTypes.h"
#include "UI/Shell/Common/ShellDelegate.h"

namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Details {

// The dialog's own view of a facility (not the list's FacilityMode).
enum class DetailsMode : std::int32_t {
    NotOwned = 0,
    Operating = 1,
    Constructing = 2,
    Upgrading = 3
};
FERROX_ENUM(DetailsMode);
enum class LockType : std::int32_t {
    None = 0,
    FacilityUpgradeRequired = 1,
    MaxLevelReached = 2,
    PlayerLevelRequirement = 3,
    PveMissionCompleted = 4
};
FERROX_ENUM(LockType);

// (eventType, operation): what the dialog asks of the upgrade notification.
VORN_SHELL_DELEGATE(NotificationRequest, void, EventType, OperationType)

class IDetailsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IDetailsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IDetailsViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<std::int32_t> level() = 0;
    virtual Readable<std::int32_t> maxLevel() = 0;
    virtual Readable<UpgradeFiction> upgradeFiction() = 0;
    virtual Readable<FacilityType> type() = 0;
    virtual Readable<std::int32_t> hourlyIncome() = 0;
    virtual Readable<std::int32_t> safeCapacity() = 0;
    virtual Readable<std::int32_t> nextSafeCapacity() = 0;
    virtual Readable<ferrox::StringRef> effect() = 0;
    virtual Readable<ferrox::StringRef> nextEffect() = 0;
    virtual Readable<bool> isNextLevelVisible() = 0;
    virtual Readable<bool> isBusy() = 0;
    virtual Readable<bool> isOwned() = 0;
    virtual Readable<bool> isLockVisible() = 0;
    virtual Readable<std::int32_t> moneyCost() = 0;
    virtual Readable<float> operationProgress() = 0;
    virtual Readable<System::TimeSpan> timeLeft() = 0;
    virtual Readable<std::int32_t> speedUpHCCost() = 0;
    virtual Readable<ferrox::StringRef> lockDescription() = 0;
    virtual Readable<bool> isCloseButtonEnabled() = 0;
    virtual Readable<bool> canSpeedUp() = 0;
    virtual Readable<bool> canUpgrade() = 0;
    virtual Readable<bool> canConfirm() = 0;
    virtual void Purchase() = 0;
    virtual void Speedup() = 0;
    virtual void Close() = 0;
};

// `_info` is the play rules, `_orders` an IPlayOrders, `_spendMoney` a SpendMoneyDialogCommand,
// `_showMessage` a MessageDialogCommand, `_gameEvents` the GameEvents hub, `_audioManager` an
// IAudioManager (may be null: no sounds); `_buying` the next level a purchase is for and
// `_speedupPrice` the gold a speed-up was priced at.
#define VORN_DETAILSVIEWMODEL_FIELDS(F)                                                            \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::FacilityRefRef, _facility, ferrox::kFieldPrivate)             \
    F(ferrox::Ref<System::Delegate>, _spendMoney, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Facilities::Details::NotificationRequest>,        \
      _showUpgradeNotification, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Delegate>, _showMessage, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _gameEvents, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _upgrade, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _buying, ferrox::kFieldPrivate)                                 \
    F(std::int32_t, _speedupPrice, ferrox::kFieldPrivate)

class DetailsViewModel final : public IDetailsViewModel {
    FERROX_CLASS(DetailsViewModel, IDetailsViewModel)
public:
    // The dialog's enumerations and notification request under the view model's own names.
    using FacilityMode = ::Vorn::Tarnwick::UIIoC::Game::Facilities::Details::DetailsMode;
    using LockType = ::Vorn::Tarnwick::UIIoC::Game::Facilities::Details::LockType;
    using ShowUpgradeNotification =
        ::Vorn::Tarnwick::UIIoC::Game::Facilities::Details::NotificationRequest;
    VORN_DETAILSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    DetailsViewModel();
    ~DetailsViewModel() override;

    // Marks the facility's details as opened in the player preferences, keeps the current
    // level record, follows the rules' state changes and calls the tutorial's screen hook.
    static ferrox::Ref<DetailsViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        ferrox::Ref<System::Object> audioManager, ferrox::Ref<System::Delegate> spendMoney,
        FacilityRefRef facility, ferrox::Ref<NotificationRequest> showUpgradeNotification,
        ferrox::Ref<System::Delegate> showMessage, ferrox::Ref<System::Action<>> close,
        ferrox::Ref<System::Object> playerPrefs, ferrox::Ref<System::Object> gameEvents);

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<ferrox::StringRef> description() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> maxLevel() override;
    Readable<UpgradeFiction> upgradeFiction() override;
    Readable<FacilityType> type() override;
    Readable<std::int32_t> hourlyIncome() override;
    Readable<std::int32_t> safeCapacity() override;
    Readable<std::int32_t> nextSafeCapacity() override;
    Readable<ferrox::StringRef> effect() override;
    Readable<ferrox::StringRef> nextEffect() override;
    Readable<bool> isNextLevelVisible() override;
    Readable<bool> isBusy() override;
    Readable<bool> isOwned() override;
    Readable<bool> isLockVisible() override;
    Readable<std::int32_t> moneyCost() override;
    Readable<float> operationProgress() override;
    Readable<System::TimeSpan> timeLeft() override;
    Readable<std::int32_t> speedUpHCCost() override;
    Readable<ferrox::StringRef> lockDescription() override;
    Readable<bool> isCloseButtonEnabled() override;
    Readable<bool> canSpeedUp() override;
    Readable<bool> canUpgrade() override;
    Readable<bool> canConfirm() override;
    void Purchase() override;
    void Speedup() override;
    void Close() override;

    // The rules' answers the values are read from.
    DetailsMode DefineFacilityMode();
    LockType GetLockType();
    ferrox::StringRef GetLockReason();
    bool GetIsBusy();
    // The level record of the facility's state record; null while it has none.
    ferrox::Ref<System::Object> GetActualUpgradeRef();
    bool HasMaxLevel();
    // (full - remaining) / full of the running build, in whole seconds.
    float CalcUpdateProgress();
    // The sink of a level purchase ("<id>_up") and of a speed-up ("<name>_speedup").
    static ferrox::Ref<Tarnwick::Game::Model::Enums::AnalyticSinkInfo>
    GetAnalyticSinkInfoUpgrade(const ferrox::StringRef& upgradeId);
    static ferrox::Ref<Tarnwick::Game::Model::Enums::AnalyticSinkInfo>
    GetAnalyticSinkInfoSpeedup(const ferrox::StringRef& activityName);
    bool GetCanUpgrade();
    bool GetCanPurchase();
    std::int32_t GetSpeedupCost();
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadDescription();
    std::int32_t ReadLevel();
    std::int32_t ReadMaxLevel();
    UpgradeFiction ReadUpgradeFiction();
    FacilityType ReadType();
    std::int32_t ReadHourlyIncome();
    std::int32_t ReadSafeCapacity();
    std::int32_t ReadNextSafeCapacity();
    ferrox::StringRef ReadEffect();
    ferrox::StringRef ReadNextEffect();
    bool ReadIsNextLevelVisible();
    bool ReadIsOwned();
    bool ReadIsLockVisible();
    std::int32_t ReadMoneyCost();
    float ReadOperationProgress();
    System::TimeSpan ReadTimeLeft();
    bool ReadIsCloseButtonEnabled();
    bool ReadCanUpgrade();
    bool ReadCanConfirm();
    bool IsBusyNow();
    void HandleOnSomeStateChanged();
    // The purchase and speed-up actions the spend-money command runs.
    void BuyNextLevel();
    void SpeedUpRunning();

protected:
    void OnDestroyed() override;
};

void RegisterDetailsViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Details
