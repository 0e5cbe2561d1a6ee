// The gear details dialog's view model: one gear's stats, owned count, the price of 1 to 10
// pieces and the purchase, or, while its delivery runs, the countdown, the progress and the
// speed-up. Purchases and speed-ups go through the spend-money step handed in; the orders go
// through the order facade, whose local run raises the state change every value re-reads on.
#pragma once

#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Gear {
class GearRef;
}

namespace Vorn::Tarnwick::UIIoC::Game::Gear::Details {

inline constexpr const char* kGearDetailsViewModelNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Gear.Details";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using GearRefPtr = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Gear::GearRef>;
using Resource = ::Vorn::Tarnwick::Game::Model::Enums::Resource;
using Rarity = ::Vorn::Tarnwick::Game::Model::Enums::Rarity;
using SinkInfoRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Enums::AnalyticSinkInfo>;

// The dialog's look.
enum class State : std::int32_t { Normal = 0, Delivery = 1 };
FERROX_ENUM(State);

// Shows the finished-delivery notification with the number of pieces delivered.
VORN_SHELL_DELEGATE(ShowDeliveredDelegate, void, std::int32_t)

// The spend-money command (amount, resource, onClose, onPurchase, sink record): it runs
// onPurchase once the player can pay, else it offers the missing currency.
using SpendMoneyStep = UIIoC::Game::Common::NotEnoughMoney::SpendMoneyDialogCommand;

class IGearDetailsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IGearDetailsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IGearDetailsViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<std::int32_t> statAttack() = 0;
    virtual Readable<std::int32_t> statDefence() = 0;
    virtual Readable<State> state() = 0;
    virtual Readable<std::int32_t> price() = 0;
    virtual Readable<std::int32_t> amountToBuy() = 0;
    virtual Readable<std::int32_t> ownedCount() = 0;
    virtual Readable<bool> canBeBought() = 0;
    virtual Readable<ferrox::StringRef> howToObtainHint() = 0;
    virtual Readable<float> progress() = 0;
    // Whole seconds.
    virtual Readable<std::int64_t> remainingTime() = 0;
    virtual Readable<std::int32_t> speedUpPrice() = 0;
    virtual Readable<std::int32_t> afterDeliveryAmount() = 0;
    virtual Readable<bool> canIncreaseAmount() = 0;
    virtual Readable<bool> canDecreaseAmount() = 0;
    virtual Readable<bool> canPurchase() = 0;
    virtual void Close() = 0;
    virtual void Purchase() = 0;
    virtual void IncreaseAmount() = 0;
    virtual void DecreaseAmount() = 0;
    virtual void Speedup() = 0;
};

#define VORN_GEARDETAILSVIEWMODEL_FIELDS(F)                                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::Gear::Details::GearRefPtr, _gearRef, ferrox::kFieldPrivate)   \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Action<>>, _showStarted, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Gear::Details::ShowDeliveredDelegate>,            \
      _showDelivered, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<System::Object>, _gameEvents, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Gear::Details::SpendMoneyStep>, _spendMoney,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<std::int32_t>>, _amountToBuy,             \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _speedupDelivery, ferrox::kFieldPrivate)                        \
    F(std::int32_t, _speedupPrice, ferrox::kFieldPrivate)

class GearDetailsViewModel final : public IGearDetailsViewModel {
    FERROX_CLASS(GearDetailsViewModel, IGearDetailsViewModel)
public:
    // The finished-delivery delegate under the view model's own name.
    using ShowDeliveredDelegate =
        ::Vorn::Tarnwick::UIIoC::Game::Gear::Details::ShowDeliveredDelegate;
    VORN_GEARDETAILSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    GearDetailsViewModel() = default;
    // playInfo: the play rules; orders: the IPlayOrders; playerPrefs: the IPlayerPrefsWrapper
    // (read only here: the gear's seen mark is written); gameEvents: the GameEvents. Every
    // argument is required.
    static ferrox::Ref<GearDetailsViewModel>
    New(GearRefPtr gear, ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> orders,
        ferrox::Ref<System::Action<>> onClose, ferrox::Ref<System::Action<>> showStarted,
        ferrox::Ref<ShowDeliveredDelegate> showDelivered, ferrox::Ref<System::Object> playerPrefs,
        ferrox::Ref<System::Object> gameEvents, ferrox::Ref<SpendMoneyStep> spendMoney);

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<Rarity> rarity() override;
    Readable<ferrox::StringRef> description() override;
    Readable<std::int32_t> statAttack() override;
    Readable<std::int32_t> statDefence() override;
    Readable<bool> HasActivity();
    Readable<State> state() override;
    Readable<std::int32_t> price() override;
    Readable<std::int32_t> amountToBuy() override;
    Readable<std::int32_t> ownedCount() override;
    Readable<bool> canBeBought() override;
    Readable<ferrox::StringRef> howToObtainHint() override;
    Readable<float> progress() override;
    Readable<std::int64_t> remainingTime() override;
    Readable<std::int32_t> speedUpPrice() override;
    Readable<std::int32_t> afterDeliveryAmount() override;
    Readable<bool> canIncreaseAmount() override;
    Readable<bool> canDecreaseAmount() override;
    Readable<bool> canPurchase() override;
    void Close() override;
    void Purchase() override;
    void IncreaseAmount() override;
    void DecreaseAmount() override;
    void Speedup() override;

    // The readers behind the cached values.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    Rarity ReadRarity();
    ferrox::StringRef ReadDescription();
    std::int32_t ReadAttack();
    std::int32_t ReadDefence();
    bool ReadHasActivity();
    bool ReadCachedActivity();
    State ReadState();
    std::int32_t ReadPrice();
    std::int32_t ReadOwned();
    bool ReadCanBeBought();
    ferrox::StringRef ReadHint();
    float ReadProgress();
    std::int64_t ReadRemaining();
    std::int32_t ReadSpeedUpPrice();
    std::int32_t ReadAfterDelivery();
    bool ReadCanIncrease();
    bool ReadCanDecrease();
    bool ReadCanPurchase();
    void HandleChanged() { SignalStuffThatChanged(); }
    // The speed-up's continuation: the order for the delivery found at the tap, the analytics
    // event, then the finished ribbon.
    void FinishSpeedup();

protected:
    void OnDestroyed() override;
};

// The hint on how to obtain gear of a type; "Unknown gear type" for any other value.
ferrox::StringRef HowToObtainHintOf(::Vorn::Tarnwick::Game::Model::Enums::GearType type);
// 1 - remaining / duration; a delivery of no duration is a full bar (never NaN).
float DeliveryProgress(std::int32_t remainingSeconds, std::int32_t durationSeconds);

void RegisterGearDetailsViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Gear::Details
