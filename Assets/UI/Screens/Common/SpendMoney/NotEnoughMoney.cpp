/*
 * Offers to cover a money shortfall with gold and carries on with the caller's purchase once the
 * money is there. New fixes the shortfall from the player's balance; the view binds to readable
 * values for it and for its gold price, and HandleStateChanged signals a change after each rules
 * event. ClickPurchase has three ends, too little gold, a refused order or the purchase itself,
 * and each runs a continuation given to New. Hiding the pop-up is left to those continuations.
 */
#include "UI/Screens/Common/SpendMoney/NotEnoughMoney.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Common/SpendMoney/DeviceNumbers.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughMoney {

namespace {
namespace Bindings = UIIoC::Common::Views::Bindings;
using Tarnwick::Game::Model::Enums::Resource;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Play::IPlayOrders;

// Gives the loosely held reference its real type. Null or another type raises a null reference
// here, so callers can use the result without a check.
PlayRules& Rules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// A missing resource map or a missing money entry counts as 0, so such a player lacks the whole
// price.
std::int32_t PlayerMoney(PlayRules& rules) {
    auto resources = rules.GetPlayerResources();
    return resources ? resources->GetValue(Resource::Money, 0) : 0;
}

void Run(const ferrox::Ref<System::Action<>>& action) {
    if (action)
        action->Invoke();
}

// Takes text that is already formatted, not a string key, and skips a label the prefab leaves
// unset.
void SetText(const ferrox::Ref<VORN_NOTENOUGHMONEY_LABEL>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_nonLocalizedText(text);
}
} // namespace

FERROX_DESCRIBE(INotEnoughMoneyViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(NotEnoughMoneyViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_NOTENOUGHMONEYVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickClose);
    FERROX_METHOD(builder, ClickPurchase);
    FERROX_METHOD(builder, ReadDeficit);
    FERROX_METHOD(builder, ReadHcPrice);
    FERROX_METHOD(builder, HandleStateChanged);
}

ferrox::Ref<NotEnoughMoneyViewModel>
NotEnoughMoneyViewModel::New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
                             std::int32_t amount, ferrox::Ref<System::Action<>> onCancel,
                             ferrox::Ref<System::Action<>> onPurchase,
                             ferrox::Ref<System::Action<std::int32_t>> onNotEnoughGold,
                             ferrox::Ref<AnalyticSinkInfo> itemForPurchase) {
    // Both casts are checked before the view model exists. The orders check also matters later:
    // ClickPurchase casts _orders to a reference without a test of its own.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    ferrox::Ref<NotEnoughMoneyViewModel> vm = ferrox::New<NotEnoughMoneyViewModel>();
    // Has to run before info is moved away on the next line. An amount of 500 with 200 money gives
    // a deficit of 300. Nothing clamps the result; SpendMoney keeps it above 0 by opening the
    // pop-up only when the money is below the amount.
    vm->_deficit = amount - PlayerMoney(Rules(info));
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_onCancel = std::move(onCancel);
    vm->_onPurchase = std::move(onPurchase);
    vm->_onNotEnoughGold = std::move(onNotEnoughGold);
    vm->_itemForPurchase = std::move(itemForPurchase);
    vm->_amount = amount;
    vm->_stateChanged = System::Action<>::Create<&NotEnoughMoneyViewModel::HandleStateChanged>(vm);
    // Goes through vm->_info because the info parameter has been moved from by now.
    Rules(vm->_info).add_OnSomeStateChanged(vm->_stateChanged);
    return vm;
}

// Returns the number fixed in New, so a re-read after a state change shows the same deficit.
std::int32_t NotEnoughMoneyViewModel::ReadDeficit() {
    return _deficit;
}

std::int32_t NotEnoughMoneyViewModel::ReadHcPrice() {
    // Asks the rules at each read instead of storing a price; only the deficit it is based on is
    // fixed.
    return Rules(_info).GetHCPriceForSC(_deficit);
}

void NotEnoughMoneyViewModel::HandleStateChanged() {
    SignalStuffThatChanged();
}

Readable<std::int32_t> NotEnoughMoneyViewModel::deficit() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&NotEnoughMoneyViewModel::ReadDeficit>(
            ferrox::Ref<NotEnoughMoneyViewModel>(this)));
}

// Cache receives a way to read the price, not the price itself, which is what allows a new read
// after HandleStateChanged.
Readable<std::int32_t> NotEnoughMoneyViewModel::hcPrice() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&NotEnoughMoneyViewModel::ReadHcPrice>(
            ferrox::Ref<NotEnoughMoneyViewModel>(this)));
}

void NotEnoughMoneyViewModel::ClickClose() {
    Run(_onCancel);
}

void NotEnoughMoneyViewModel::ClickPurchase() {
    // The order and the continuations can lead to the pop-up being torn down. This reference keeps
    // the object alive until the method returns, since fields are still read after the order.
    const ferrox::Ref<NotEnoughMoneyViewModel> keep(this);
    PlayRules& rules = Rules(_info);
    const std::int32_t price = hcPrice()->get_value();
    // Gold equal to the price is enough: 30 gold pays a price of 30. With 29 the continuation
    // receives 30, the full price and not the missing 1.
    if (rules.GetPlayerHC() < price) {
        if (ferrox::Ref<System::Action<std::int32_t>> short_ = _onNotEnoughGold)
            short_->Invoke(price);
        return;
    }
    auto table = Plexa::Collections::Generic::LinqDictionary<Resource, std::int32_t>::New();
    table->set_Item(Resource::Money, _deficit);
    dynamic_cast<IPlayOrders&>(*_orders).PurchaseResourcesForHCOrder(table, _itemForPurchase);
    // The order returns no result, so the balance tells whether it worked, which requires it to
    // have taken effect on return. For an amount of 500 and a deficit of 300, a filled order turns
    // 200 into 500 and the purchase runs; a refused one leaves 200.
    const std::int32_t money = PlayerMoney(rules);
    if (money < _amount) {
        OndraEngine::Debug::LogError(
            ferrox::NewString("NotEnoughMoney: the purchase of " + std::to_string(_deficit) +
                              " money was refused (" + std::to_string(money) + " of " +
                              std::to_string(_amount) + "); the purchase does not run")
                .Get());
        // A refusal ends the same way as the close button, so the caller needs no separate path
        // for it.
        Run(_onCancel);
        return;
    }
    Run(_onPurchase);
}

void NotEnoughMoneyViewModel::OnDestroyed() {
    // Rules raises on a null _info, so an instance that New did not fill must skip the call.
    if (_info && _stateChanged)
        Rules(_info).remove_OnSomeStateChanged(_stateChanged);
    INotEnoughMoneyViewModel::OnDestroyed();
}

FERROX_DESCRIBE(NotEnoughMoneyView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_NOTENOUGHMONEYVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowDeficit);
    FERROX_METHOD(builder, ShowHcPrice);
}

void NotEnoughMoneyView::ShowDeficit(std::int32_t deficit) {
    SetText(DeficitLabel, DeviceGroupedNumber(deficit));
}

void NotEnoughMoneyView::ShowHcPrice(std::int32_t price) {
    // Formatted once and used twice, so the price label and the sentence show the same digits.
    const ferrox::StringRef grouped = DeviceGroupedNumber(price);
    SetText(HCPriceLabel, grouped);
    SetText(DeficitText, Localization::Strings::GetStringFormat(
                             "IDS_WOULD_YOU_LIKE_TO_PURCHASE_THE_REMAINING_FUNDS_WITH_X_GOLD",
                             {ferrox::ToUtf8(grouped.Get())}));
}

// The view model must be set before this runs, because its readable values are fetched at once.
// The labels are checked later, in SetText, while the buttons are checked here and may be absent.
void NotEnoughMoneyView::Wire() {
    const ferrox::Ref<INotEnoughMoneyViewModel> vm = get_viewModel();
    const ferrox::Ref<NotEnoughMoneyView> self(this);
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&NotEnoughMoneyView::ShowDeficit>(self),
        vm->deficit()));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&NotEnoughMoneyView::ShowHcPrice>(self),
        vm->hcPrice()));
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&INotEnoughMoneyViewModel::ClickClose>(vm)));
    if (PurchaseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            PurchaseButton,
            System::Action<>::Create<&INotEnoughMoneyViewModel::ClickPurchase>(vm)));
}

void RegisterNotEnoughMoneyClasses(ferrox::Image& image) {
    ferrox::RegisterClass<INotEnoughMoneyViewModel>(image, kNamespace);
    ferrox::RegisterClass<NotEnoughMoneyViewModel>(image, kNamespace);
    ferrox::RegisterClass<NotEnoughMoneyView>(image, kNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughMoney
