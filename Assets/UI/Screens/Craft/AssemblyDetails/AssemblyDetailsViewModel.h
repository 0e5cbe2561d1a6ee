// The assembly details dialog's view models: one recipe's stats, owned count, crafting time,
// lock and the components it needs with how many the player holds of each; the craft order (or
// the message saying why not), the countdown and the speed-up for hard currency through the
// spend-money step. Opening the dialog marks the recipe as opened in the player preferences.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails {

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Rarity = ::Vorn::Tarnwick::Game::Model::Enums::Rarity;
using SpendMoneyStep = UIIoC::Game::Common::NotEnoughMoney::SpendMoneyDialogCommand;

class IRequiredComponentViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IRequiredComponentViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IRequiredComponentViewModel() = default;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<bool> isEnough() = 0;
    virtual Readable<std::int32_t> neededCount() = 0;
    virtual Readable<std::int32_t> ownedCount() = 0;
    virtual Readable<std::int32_t> requiredCount() = 0;
    virtual void Click() = 0;
    virtual Readable<bool> canClick() = 0;
};

using RequiredComponentCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ItemRefRef,
                                                  ferrox::Ref<IRequiredComponentViewModel>>;

class IAssemblyDetailsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAssemblyDetailsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAssemblyDetailsViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<std::int32_t> attackStat() = 0;
    virtual Readable<std::int32_t> defenceStat() = 0;
    virtual Readable<std::int32_t> ownedCount() = 0;
    // Whole seconds.
    virtual Readable<std::int64_t> craftingDuration() = 0;
    virtual Readable<bool> isLocked() = 0;
    virtual Readable<ferrox::StringRef> lockReason() = 0;
    virtual Readable<bool> isCrafting() = 0;
    virtual Readable<float> craftingProgress() = 0;
    // Whole seconds.
    virtual Readable<std::int64_t> remainingTime() = 0;
    virtual Readable<std::int32_t> afterCraftingAmount() = 0;
    virtual Readable<std::int32_t> speedUpPrice() = 0;
    virtual ferrox::Ref<RequiredComponentCollection> items() = 0;
    virtual Readable<bool> canCraft() = 0;
    virtual void Craft() = 0;
    virtual void SpeedUp() = 0;
    virtual void Close() = 0;
};

// A component row's view model for a component and the recipe that needs it.
VORN_SHELL_DELEGATE(RequiredComponentFactory, ferrox::Ref<IRequiredComponentViewModel>, ItemRefRef,
                    ItemRefRef)

// `_info` is the play rules, `_orders` the order facade (kept, never called).
#define VORN_REQUIREDCOMPONENTVIEWMODEL_FIELDS(F)                                                  \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::ItemRefRef, _component, ferrox::kFieldPrivate)                \
    F(::Vorn::Tarnwick::UIIoC::Game::ItemRefRef, _assembly, ferrox::kFieldPrivate)

class RequiredComponentViewModel final : public IRequiredComponentViewModel {
    FERROX_CLASS(RequiredComponentViewModel, IRequiredComponentViewModel)
public:
    VORN_REQUIREDCOMPONENTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    RequiredComponentViewModel() = default;
    // playInfo: the play rules; orders: the IPlayOrders. Every argument is required.
    static ferrox::Ref<RequiredComponentViewModel> New(ferrox::Ref<System::Object> playInfo,
                                                       ferrox::Ref<System::Object> orders,
                                                       ItemRefRef component, ItemRefRef assembly);

    Readable<ferrox::StringRef> icon() override;
    Readable<ferrox::StringRef> name() override;
    Readable<Rarity> rarity() override;
    Readable<bool> isEnough() override;
    Readable<std::int32_t> neededCount() override;
    Readable<std::int32_t> ownedCount() override;
    Readable<std::int32_t> requiredCount() override;
    // Component rows do not react to taps.
    void Click() override {}
    Readable<bool> canClick() override;

    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadName();
    Rarity ReadRarity();
    bool ReadEnough();
    std::int32_t ReadNeeded();
    std::int32_t ReadOwned();
    std::int32_t ReadRequired();
    bool Never() { return false; }
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// `_info` is the play rules, `_orders` the IPlayOrders, `_gameEvents` the GameEvents.
#define VORN_ASSEMBLYDETAILSVIEWMODEL_FIELDS(F)                                                    \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::ItemRefRef, _assembly, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails::RequiredComponentFactory>,        \
      _componentFactory, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails::SpendMoneyStep>,          \
      _spendMoney, ferrox::kFieldPrivate)                                                          \
    F(ferrox::Ref<System::Action<>>, _showCraftStarted, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Action<>>, _showCraftFinished, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<System::Object>, _gameEvents, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _messageDialog,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _speedupCraft, ferrox::kFieldPrivate)                           \
    F(std::int32_t, _speedupPrice, ferrox::kFieldPrivate)

class AssemblyDetailsViewModel final : public IAssemblyDetailsViewModel {
    FERROX_CLASS(AssemblyDetailsViewModel, IAssemblyDetailsViewModel)
public:
    // The nested name of the row factory, declared beside the class as the script image holds it.
    using ComponentFactory =
        ::Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails::RequiredComponentFactory;
    VORN_ASSEMBLYDETAILSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AssemblyDetailsViewModel() = default;
    // playInfo: the play rules; orders: the IPlayOrders; playerPrefs: the IPlayerPrefsWrapper
    // (used here only to mark the recipe opened); gameEvents: the GameEvents. Every argument is
    // required.
    static ferrox::Ref<AssemblyDetailsViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> orders,
        ferrox::Ref<System::Object> playerPrefs, ItemRefRef assembly,
        ferrox::Ref<RequiredComponentFactory> componentFactory,
        ferrox::Ref<SpendMoneyStep> spendMoney, ferrox::Ref<System::Action<>> showCraftStarted,
        ferrox::Ref<System::Action<>> showCraftFinished, ferrox::Ref<System::Action<>> close,
        ferrox::Ref<System::Object> gameEvents,
        ferrox::Ref<Common::MessageDialogCommand> messageDialog);

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> description() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<Rarity> rarity() override;
    Readable<std::int32_t> attackStat() override;
    Readable<std::int32_t> defenceStat() override;
    Readable<std::int32_t> ownedCount() override;
    Readable<std::int64_t> craftingDuration() override;
    Readable<bool> isLocked() override;
    Readable<ferrox::StringRef> lockReason() override;
    Readable<bool> isCrafting() override;
    Readable<float> craftingProgress() override;
    Readable<std::int64_t> remainingTime() override;
    Readable<std::int32_t> afterCraftingAmount() override;
    Readable<std::int32_t> speedUpPrice() override;
    ferrox::Ref<RequiredComponentCollection> items() override;
    Readable<bool> canCraft() override;
    void Craft() override;
    void SpeedUp() override;
    void Close() override;

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadDescription();
    ferrox::StringRef ReadIcon();
    Rarity ReadRarity();
    std::int32_t ReadAttack();
    std::int32_t ReadDefence();
    std::int32_t ReadOwned();
    std::int64_t ReadDuration();
    bool ReadLocked();
    ferrox::StringRef ReadLockReason();
    bool ReadCrafting();
    bool ReadCachedCrafting();
    float ReadProgress();
    std::int64_t ReadRemaining();
    std::int32_t ReadAfterCrafting();
    std::int32_t ReadSpeedUpPrice();
    bool ReadCanCraft();
    ferrox::Ref<System::Collections::Generic::List<ItemRefRef>> ReadItems();
    ferrox::Ref<IRequiredComponentViewModel> MakeItem(ItemRefRef component);
    void HandleChanged() { SignalStuffThatChanged(); }
    // The hard-currency price to finish the ongoing craft of the recipe now; 0 without one.
    std::int32_t GetSpeedupCost();
    // The speed-up's continuation: the order for the craft found at the tap, the analytics event,
    // then the finished notification.
    void FinishSpeedUp();

protected:
    void OnDestroyed() override;
};

void RegisterAssemblyDetailsViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails
