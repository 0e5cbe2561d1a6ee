// The abilities of a player class in the class shop: the item of an ability list and the
// ability dialog share one set of values (status and its text, effect texts, levels, cost and
// the countdown of a running upgrade); the item opens the dialog, the dialog buys the first level
// or upgrades to the next for class funds. Only one ability upgrade runs at a time: while one
// runs, the dialog sends nothing.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "ferrox/corlib/System/TimeSpan.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Reference::PlayerClasses {
class PlayerClassAbilityRef;
class PlayerClassRef;
} // namespace Vorn::Tarnwick::Game::Model::Reference::PlayerClasses

namespace Vorn::Tarnwick::Game::Model::Rules {
FERROX_ENUM(PlayerClassAbilityStatus);
}

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {

inline constexpr const char* kClassShopNamespace = "Vorn.Tarnwick.UIIoC.Game.ClassShop";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using AbilityStatus = Tarnwick::Game::Model::Rules::PlayerClassAbilityStatus;
using AbilityRefPtr =
    ferrox::Ref<Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassAbilityRef>;
using ClassRefPtr = ferrox::Ref<Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassRef>;

// (ability): opens the ability dialog (EvtShowPlayerClassAbility through "UINavigation").
VORN_SHELL_DELEGATE(ShowPlayerClassAbility, void, AbilityRefPtr)

#define VORN_EVTSHOWPLAYERCLASSABILITY_FIELDS(F)                                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::ClassShop::AbilityRefPtr, abilityRef, ferrox::kFieldPublic)
class EvtShowPlayerClassAbility final : public System::Object {
    FERROX_CLASS(EvtShowPlayerClassAbility, System::Object)
public:
    VORN_EVTSHOWPLAYERCLASSABILITY_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowPlayerClassAbility() = default;
};

// The values an ability's item and dialog share, in slot order.
class IPlayerClassAbilityValues : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IPlayerClassAbilityValues, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IPlayerClassAbilityValues() = default;
    virtual Readable<bool> isActiveAbility() = 0;
    virtual Readable<bool> canUpgrade() = 0;
    virtual Readable<bool> isPurchased() = 0;
    virtual Readable<AbilityStatus> currentStatus() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<ferrox::StringRef> levelDescription() = 0;
    virtual Readable<std::int32_t> upgradeLevel() = 0;
    virtual Readable<std::int32_t> upgradeLevelMax() = 0;
    virtual Readable<ferrox::StringRef> lockedString() = 0;
    // Re-read on every timer update while upgrading; 1 for an upgrade of no duration.
    virtual Readable<float> upgradingProgress() = 0;
    virtual Readable<System::TimeSpan> timeLeft() = 0;
    virtual Readable<std::int32_t> nextCostCF() = 0;
};

class IPlayerClassAbilityItemViewModel : public IPlayerClassAbilityValues {
    FERROX_CLASS(IPlayerClassAbilityItemViewModel, IPlayerClassAbilityValues)
public:
    IPlayerClassAbilityItemViewModel() = default;
    virtual void Click() = 0;
};

class IPlayerClassAbilityViewModel : public IPlayerClassAbilityValues {
    FERROX_CLASS(IPlayerClassAbilityViewModel, IPlayerClassAbilityValues)
public:
    IPlayerClassAbilityViewModel() = default;
    virtual void ClickPurchase() = 0;
    virtual Readable<ferrox::StringRef> playerClassName() = 0;
    virtual Readable<std::int32_t> currentCF() = 0;
    virtual Readable<std::int32_t> upgradeLevelNext() = 0;
    virtual Readable<ferrox::StringRef> descriptionNext() = 0;
    virtual void Close() = 0;
    virtual void ShowHelp() = 0;
};

// The shared values over the rules, the ability and the class active when it was made.
#define VORN_PLAYERCLASSABILITYBASE_FIELDS(F)                                                      \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldFamily)                                \
    F(::Vorn::Tarnwick::UIIoC::Game::ClassShop::AbilityRefPtr, _abilityRef, ferrox::kFieldFamily)  \
    F(::Vorn::Tarnwick::UIIoC::Game::ClassShop::ClassRefPtr, _playerClassRef, ferrox::kFieldPrivate)

#define VORN_PLAYERCLASSABILITY_SHARED_MEMBERS                                                     \
    Readable<bool> isActiveAbility() override;                                                     \
    Readable<bool> canUpgrade() override;                                                          \
    Readable<bool> isPurchased() override;                                                         \
    Readable<AbilityStatus> currentStatus() override;                                              \
    Readable<ferrox::StringRef> icon() override;                                                   \
    Readable<ferrox::StringRef> name() override;                                                   \
    Readable<ferrox::StringRef> description() override;                                            \
    Readable<ferrox::StringRef> levelDescription() override;                                       \
    Readable<std::int32_t> upgradeLevel() override;                                                \
    Readable<std::int32_t> upgradeLevelMax() override;                                             \
    Readable<ferrox::StringRef> lockedString() override;                                           \
    Readable<float> upgradingProgress() override;                                                  \
    Readable<System::TimeSpan> timeLeft() override;                                                \
    Readable<std::int32_t> nextCostCF() override;                                                  \
    bool ReadIsActiveAbility();                                                                    \
    bool ReadCanUpgrade();                                                                         \
    bool ReadIsPurchased();                                                                        \
    AbilityStatus ReadCurrentStatus();                                                             \
    ferrox::StringRef ReadIcon();                                                                  \
    ferrox::StringRef ReadName();                                                                  \
    ferrox::StringRef ReadDescription();                                                           \
    std::int32_t ReadUpgradeLevel();                                                               \
    std::int32_t ReadUpgradeLevelMax();                                                            \
    ferrox::StringRef GetLockedString();                                                           \
    float ReadUpgradingProgress();                                                                 \
    System::TimeSpan ReadTimeLeft();                                                               \
    std::int32_t ReadNextCostCF();                                                                 \
    bool IsUpgrading();                                                                            \
    void HandleStateChanged();

#define VORN_PLAYERCLASSABILITYITEMVIEWMODEL_FIELDS(F)                                             \
    VORN_PLAYERCLASSABILITYBASE_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::ClassShop::ShowPlayerClassAbility>, _onClick,     \
      ferrox::kFieldPrivate)

class PlayerClassAbilityItemViewModel final : public IPlayerClassAbilityItemViewModel {
    FERROX_CLASS(PlayerClassAbilityItemViewModel, IPlayerClassAbilityItemViewModel)
public:
    VORN_PLAYERCLASSABILITYITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PlayerClassAbilityItemViewModel() = default;
    // playInfo: the play rules (ArgumentNullException without); ability and onClick may be null.
    static ferrox::Ref<PlayerClassAbilityItemViewModel>
    New(ferrox::Ref<System::Object> playInfo, AbilityRefPtr ability,
        ferrox::Ref<ShowPlayerClassAbility> onClick);
    VORN_PLAYERCLASSABILITY_SHARED_MEMBERS
    void Click() override;

protected:
    void OnDestroyed() override;
};

// The shared values' fields with the dialog's own, in their declared order.
#define VORN_PLAYERCLASSABILITYVIEWMODEL_FIELDS(F)                                                 \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(::Vorn::Tarnwick::UIIoC::Game::ClassShop::ClassRefPtr, _playerClassRef,                      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(::Vorn::Tarnwick::UIIoC::Game::ClassShop::AbilityRefPtr, _abilityRef, ferrox::kFieldPrivate) \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _messageDialog,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)

class PlayerClassAbilityViewModel final : public IPlayerClassAbilityViewModel {
    FERROX_CLASS(PlayerClassAbilityViewModel, IPlayerClassAbilityViewModel)
public:
    VORN_PLAYERCLASSABILITYVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PlayerClassAbilityViewModel() = default;
    // playInfo: the play rules; playOrders: an IPlayOrders (ArgumentNullException without
    // either); the rest may be null.
    static ferrox::Ref<PlayerClassAbilityViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> playOrders,
        ferrox::Ref<Common::MessageDialogCommand> messageDialog, AbilityRefPtr ability,
        ferrox::Ref<System::Action<>> onClose, ferrox::Ref<System::Action<>> showHelp);
    VORN_PLAYERCLASSABILITY_SHARED_MEMBERS
    // Buys or upgrades the next level when the funds cover it, else says what it costs; funds
    // that cover it send nothing while another ability's upgrade runs (the rules refuse it).
    void ClickPurchase() override;
    void PurchaseUpgrade(AbilityRefPtr ability);
    Readable<ferrox::StringRef> playerClassName() override;
    Readable<std::int32_t> currentCF() override;
    Readable<std::int32_t> upgradeLevelNext() override;
    Readable<ferrox::StringRef> descriptionNext() override;
    void Close() override;
    void ShowHelp() override;
    ferrox::StringRef ReadPlayerClassName();
    std::int32_t ReadCurrentCF();
    std::int32_t ReadUpgradeLevelNext();
    ferrox::StringRef ReadDescriptionNext();

protected:
    void OnDestroyed() override;
};

// PlayerClassAbilityRegistration.ViewModelFactory: (ability, onClose) → the dialog's view model.
VORN_SHELL_DELEGATE(PlayerClassAbilityViewModelFactory, ferrox::Ref<IPlayerClassAbilityViewModel>,
                    AbilityRefPtr, ferrox::Ref<System::Action<>>)
// (ability) → an item's view model.
VORN_SHELL_DELEGATE(PlayerClassAbilityItemViewModelFactory,
                    ferrox::Ref<IPlayerClassAbilityItemViewModel>, AbilityRefPtr)

// "{0:00}:{1:00}:{2:00}" of the whole total hours, the minutes and the seconds.
ferrox::StringRef AbilityCountdown(System::TimeSpan left);

class PlayerClassAbilityAppearanceFactory;

// Registers ShowPlayerClassAbility, the dialog's view-model factory and the item view-model
// factory, and through the views' registration the dialog's state, appearance and view object
// and the item view factory (a default registrator).
class PlayerClassAbilityRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(PlayerClassAbilityRegistration, System::Object)
public:
    // The dialog's view-model and appearance factories under the registration's own names.
    using ViewModelFactory =
        ::Vorn::Tarnwick::UIIoC::Game::ClassShop::PlayerClassAbilityViewModelFactory;
    using AppearanceFactory =
        ::Vorn::Tarnwick::UIIoC::Game::ClassShop::PlayerClassAbilityAppearanceFactory;
    PlayerClassAbilityRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterPlayerClassAbilityClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop
