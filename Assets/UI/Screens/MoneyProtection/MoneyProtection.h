// The main bar's money protection dialog: the player's money against what the Safe protects,
// as a label and a slider, with two ways on: buy the missing money for gold at once, or go to
// the facilities to upgrade the Safe. Money at or above the capacity shows the filled look.
// Without a Safe, with nothing missing or with no price for the missing amount there is
// nothing to buy: the refill is disabled and sends nothing.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/MainBar/MainBarRegistration.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Widgets/UIControls.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::MoneyProtection {

inline constexpr const char* kMoneyProtectionNamespace = "Vorn.Tarnwick.UIIoC.Game.MoneyProtection";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Common::EvtShowMoneyProtection;
using MainBar::ShowMoneyProtection;
// (the missing price in gold).
VORN_SHELL_DELEGATE(NotEnoughGoldAction, void, std::int32_t)

class IMoneyProtectionViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMoneyProtectionViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMoneyProtectionViewModel() = default;
    // The player's money and the Safe's capacity.
    virtual Readable<std::int32_t> value() = 0;
    virtual Readable<std::int32_t> valueMax() = 0;
    // valueMax - value: negative when the money exceeds the capacity.
    virtual Readable<std::int32_t> remaining() = 0;
    // value / valueMax; 1 without a Safe (capacity 0).
    virtual Readable<float> progress() = 0;
    virtual Readable<bool> filled() = 0;
    // The gold price of the remaining money; 0 when nothing is missing or it has no price.
    virtual Readable<std::int32_t> hcPrice() = 0;
    virtual void Close() = 0;
    virtual void BuyRefill() = 0;
    virtual void GoToFacilities() = 0;
    // There is money missing under a capacity and a price for it.
    virtual Readable<bool> canRefill() = 0;
};

#define VORN_MONEYPROTECTIONVIEWMODEL_FIELDS(F)                                                    \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Action<>>, _buyRefill, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Action<>>, _goToFacilities, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MoneyProtection::NotEnoughGoldAction>,            \
      _onNotEnoughGold, ferrox::kFieldPrivate)

class MoneyProtectionViewModel final : public IMoneyProtectionViewModel {
    FERROX_CLASS(MoneyProtectionViewModel, IMoneyProtectionViewModel)
public:
    VORN_MONEYPROTECTIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MoneyProtectionViewModel() = default;
    // info: the play rules; orders: an IPlayOrders (ArgumentNullException without either); the
    // actions may be null (buyRefill is kept, never run).
    static ferrox::Ref<MoneyProtectionViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        ferrox::Ref<System::Action<>> close, ferrox::Ref<System::Action<>> buyRefill,
        ferrox::Ref<System::Action<>> goToFacilities,
        ferrox::Ref<NotEnoughGoldAction> onNotEnoughGold);

    Readable<std::int32_t> value() override;
    Readable<std::int32_t> valueMax() override;
    Readable<std::int32_t> remaining() override;
    Readable<float> progress() override;
    Readable<bool> filled() override;
    Readable<std::int32_t> hcPrice() override;
    Readable<bool> canRefill() override;
    void Close() override;
    // Short of gold: the not-enough-gold action; else buys the remaining money for gold.
    void BuyRefill() override;
    void GoToFacilities() override;

    std::int32_t ReadValue();
    std::int32_t ReadValueMax();
    std::int32_t ReadRemaining();
    float ReadProgress();
    bool ReadFilled();
    std::int32_t ReadHcPrice();
    bool ReadCanRefill();

private:
    // The price of the remaining money; false when there is none to buy or no price for it.
    bool PriceOfRemaining(std::int32_t& price);
};

#define VORN_MONEYPROTECTIONVIEW_LABEL                                                             \
    ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

#define VORN_MONEYPROTECTIONVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<::UIButton>, CloseButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::UIButton>, RefillButton, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<::UIButton>, FacilitiesButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<OndraEngine::GameObject>, FilledGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, NotFilledGroup, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<::UISlider>, ProtectionSlider, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<::UISlider>, ProtectionSliderFull, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_MONEYPROTECTIONVIEW_LABEL>, ProtectionLabel, ferrox::kFieldPublic)          \
    F(ferrox::Ref<VORN_MONEYPROTECTIONVIEW_LABEL>, RemainingLabel, ferrox::kFieldPublic)           \
    F(ferrox::Ref<VORN_MONEYPROTECTIONVIEW_LABEL>, HCLabel, ferrox::kFieldPublic)

class MoneyProtectionView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IMoneyProtectionViewModel> {
    FERROX_CLASS(MoneyProtectionView,
                 UIIoC::Common::Views::FerroxBehaviourView<IMoneyProtectionViewModel>)
public:
    VORN_MONEYPROTECTIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MoneyProtectionView() = default;
    // The share of `value` a capacity of `valueMax` protects, from 0 (no safe) to 1 (all of it).
    static float ProtectedShare(std::int32_t value, std::int32_t valueMax);
    void ShowProtection(std::int32_t value, std::int32_t valueMax);
    void ShowProgress(float progress);
    void ShowRemaining(std::int32_t remaining);
    void ShowPrice(std::int32_t price);
    void ShowFilled(bool filled);
    void ShowCanRefill(bool canRefill);

protected:
    void Wire() override;
};

// The registration class the composition root runs (a default registrator): the command
// ShowMoneyProtection (EvtShowMoneyProtection through "UINavigation") and the IState
// "MoneyProtectionUIState" (the dialog "MoneyProtectionView").
class MoneyProtectionRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(MoneyProtectionRegistration, System::Object)
public:
    MoneyProtectionRegistration() = default;
    void Register(DI::Container* container) override;
    // The dialog state's view model: closing hides the main-bar dialog; the facilities button
    // hides it, then opens the facilities; short of gold it hides it and shows the
    // not-enough-gold notification, whose close opens the store's gold tab.
    static ferrox::Ref<IMoneyProtectionViewModel> MakeViewModel(DI::Container* container);
};

void RegisterMoneyProtectionClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::MoneyProtection
