// The not-enough-money pop-up: the money the player lacks for a price, its price in gold, and
// the offer to buy exactly that money with gold before the caller's purchase runs.
#pragma once

#include "Game/Model/Enums/AnalyticCodes.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Widgets/UIControls.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughMoney {

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using AnalyticSinkInfo = Tarnwick::Game::Model::Enums::AnalyticSinkInfo;

class INotEnoughMoneyViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(INotEnoughMoneyViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    INotEnoughMoneyViewModel() = default;
    // The money missing when the pop-up opened; it does not follow later earnings.
    virtual Readable<std::int32_t> deficit() = 0;
    // The gold price of that money, re-read after every change of the player's state.
    virtual Readable<std::int32_t> hcPrice() = 0;
    virtual void ClickClose() = 0;
    virtual void ClickPurchase() = 0;
};

// _amount: the whole price (the purchase runs only when the money covers it).
#define VORN_NOTENOUGHMONEYVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(std::int32_t, _deficit, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<System::Action<>>, _onCancel, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, _onPurchase, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Action<std::int32_t>>, _onNotEnoughGold, ferrox::kFieldPrivate)          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Enums::AnalyticSinkInfo>, _itemForPurchase,       \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _amount, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<System::Action<>>, _stateChanged, ferrox::kFieldPrivate)

class NotEnoughMoneyViewModel final : public INotEnoughMoneyViewModel {
    FERROX_CLASS(NotEnoughMoneyViewModel, INotEnoughMoneyViewModel)
public:
    VORN_NOTENOUGHMONEYVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    NotEnoughMoneyViewModel() = default;
    // info: the PlayRules; orders: an IPlayOrders (ArgumentNullException without either). The
    // deficit is amount minus the player's money now. The continuations may be null.
    static ferrox::Ref<NotEnoughMoneyViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders, std::int32_t amount,
        ferrox::Ref<System::Action<>> onCancel, ferrox::Ref<System::Action<>> onPurchase,
        ferrox::Ref<System::Action<std::int32_t>> onNotEnoughGold,
        ferrox::Ref<AnalyticSinkInfo> itemForPurchase);

    Readable<std::int32_t> deficit() override;
    Readable<std::int32_t> hcPrice() override;
    void ClickClose() override;
    // Short of gold: the not-enough-gold continuation with the price. Otherwise one order buys
    // the deficit for gold; the purchase continuation runs when the money then covers the price
    // (a refused order closes the pop-up instead and is logged).
    void ClickPurchase() override;

    std::int32_t ReadDeficit();
    std::int32_t ReadHcPrice();
    void HandleStateChanged();

protected:
    void OnDestroyed() override;
};

#define VORN_NOTENOUGHMONEY_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

#define VORN_NOTENOUGHMONEYVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<VORN_NOTENOUGHMONEY_LABEL>, DeficitLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_NOTENOUGHMONEY_LABEL>, HCPriceLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_NOTENOUGHMONEY_LABEL>, DeficitText, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIButton>, PurchaseButton, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)

// The component of the "NotEnoughMoneyView" prefab.
class NotEnoughMoneyView final
    : public UIIoC::Common::Views::FerroxBehaviourView<INotEnoughMoneyViewModel> {
    FERROX_CLASS(NotEnoughMoneyView,
                 UIIoC::Common::Views::FerroxBehaviourView<INotEnoughMoneyViewModel>)
public:
    VORN_NOTENOUGHMONEYVIEW_FIELDS(FERROX_DECLARE_FIELD)
    NotEnoughMoneyView() = default;
    void ShowDeficit(std::int32_t deficit);
    void ShowHcPrice(std::int32_t price);

protected:
    void Wire() override;
};

void RegisterNotEnoughMoneyClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughMoney
