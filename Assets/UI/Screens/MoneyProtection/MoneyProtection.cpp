/*
 * Reads the player's money and the capacity from the play rules, shows them in a dialog and turns
 * its buttons into an order or a move to another screen. The view model stores none of the
 * numbers: each cached readable wraps a Read method that asks the rules again. Wire binds those
 * readables to the view's Show methods, and the buttons to the view model's commands. BuyRefill
 * ends with SignalStuffThatChanged when it has placed an order or run the not-enough-gold action,
 * so that bound widgets catch up. The registration supplies the navigation actions and joins view
 * model and view in one dialog state.
 */
#include "UI/Screens/MoneyProtection/MoneyProtection.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/CommandRunner.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::MoneyProtection {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using VMRef = ferrox::Ref<MoneyProtectionViewModel>;
using Tarnwick::Game::Model::Enums::Resource;
using Tarnwick::Game::Model::Rules::PlayRules;
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = Common::RegistrationTools;

// The state is registered under this name, so whoever resolves the IState must ask for exactly the
// same text.
constexpr const char* kState = "MoneyProtectionUIState";
constexpr const char* kPrefab = "MoneyProtectionView";

// The rules are held as a plain Object, so every read casts them back. New has already checked the
// type; on an instance that was not made through New the cast gives null, and this raises the null
// reference exception instead of using a null pointer.
PlayRules& Rules(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// New accepts null actions, so a press without an action does nothing.
void Invoke(const ferrox::Ref<System::Action<>>& action) {
    if (action)
        action->Invoke();
}

void Log(const std::string& what) {
    OndraEngine::Debug::LogWarning(ferrox::NewString("MoneyProtection: " + what).Get());
}

// Widgets of the view are optional: a missing label is skipped, and the rest of the dialog still
// updates.
void SetText(const ferrox::Ref<VORN_MONEYPROTECTIONVIEW_LABEL>& label, const std::string& text) {
    if (label)
        label->set_nonLocalizedText(ferrox::NewString(text.c_str()));
}

} // namespace

FERROX_DESCRIBE(IMoneyProtectionViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(MoneyProtectionViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // The same field list is expanded in the class with FERROX_DECLARE_FIELD and here with
    // FERROX_RECORD_FIELD, so a field added to the list is both declared and recorded.
    VORN_MONEYPROTECTIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, BuyRefill);
    FERROX_METHOD(builder, GoToFacilities);
    // The Read methods listed from here on are the ones the cached getters bind as delegates.
    FERROX_METHOD(builder, ReadValue);
    FERROX_METHOD(builder, ReadValueMax);
    FERROX_METHOD(builder, ReadRemaining);
    FERROX_METHOD(builder, ReadProgress);
    FERROX_METHOD(builder, ReadFilled);
    FERROX_METHOD(builder, ReadHcPrice);
    FERROX_METHOD(builder, ReadCanRefill);
}

VMRef MoneyProtectionViewModel::New(ObjectRef info, ObjectRef orders,
                                    ferrox::Ref<System::Action<>> close,
                                    ferrox::Ref<System::Action<>> buyRefill,
                                    ferrox::Ref<System::Action<>> goToFacilities,
                                    ferrox::Ref<NotEnoughGoldAction> onNotEnoughGold) {
    // dynamic_cast gives null for a null reference as well as for a wrong type, so both raise the
    // same exception, and they do so before any object is created.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    VMRef vm = ferrox::New<MoneyProtectionViewModel>();
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_close = std::move(close);
    vm->_buyRefill = std::move(buyRefill);
    vm->_goToFacilities = std::move(goToFacilities);
    vm->_onNotEnoughGold = std::move(onNotEnoughGold);
    return vm;
}

// A player without a resources object counts as having 0 money.
std::int32_t MoneyProtectionViewModel::ReadValue() {
    auto resources = Rules(_info).GetPlayerResources();
    return resources ? resources->GetValue(Resource::Money, 0) : 0;
}

std::int32_t MoneyProtectionViewModel::ReadValueMax() {
    return Rules(_info).GetTotalMoneyToLock();
}

std::int32_t MoneyProtectionViewModel::ReadRemaining() {
    // The subtraction runs in 64 bits because a signed 32-bit overflow would be undefined. The
    // result may be negative: a capacity of 500 with 800 money gives -300.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(ReadValueMax()) - ReadValue());
}

float MoneyProtectionViewModel::ReadProgress() {
    const std::int32_t capacity = ReadValueMax();
    // Without a Safe nothing is protected: the bar shows full, never the quotient by zero.
    if (capacity <= 0)
        return 1.0f;
    // Both sides become float first, since integer division would turn 100 of 500 into 0. The
    // quotient is not clamped: 800 of 500 gives 1.6.
    return static_cast<float>(ReadValue()) / static_cast<float>(capacity);
}

// Without a Safe the capacity is 0, so any money from 0 up counts as filled and the dialog takes
// the filled look.
bool MoneyProtectionViewModel::ReadFilled() {
    return ReadValue() >= ReadValueMax();
}

// The one gate for buying: hcPrice, canRefill and BuyRefill all come through here, so the label,
// the button and the purchase follow the same rule. The price is set to 0 first and is therefore
// defined on every return.
bool MoneyProtectionViewModel::PriceOfRemaining(std::int32_t& price) {
    price = 0;
    // The rules are asked only about a positive amount. With 500 of 500 the remainder is 0, with
    // 800 of 500 it is -300, and both stop here.
    if (ReadValueMax() <= 0 || ReadRemaining() <= 0)
        return false;
    const std::int32_t remaining = ReadRemaining();
    // The rules raise an exception for an amount that no price bracket covers. It becomes "no
    // price" here, because this also runs while a readable is being read, where the exception
    // would reach the view. Other exception types still pass through.
    try {
        price = Rules(_info).GetHCPriceForSC(remaining);
    } catch (const ferrox::ScriptException&) {
        Log("no gold price for " + std::to_string(remaining) + " money");
        price = 0;
        return false;
    }
    return true;
}

std::int32_t MoneyProtectionViewModel::ReadHcPrice() {
    std::int32_t price = 0;
    // The result can be ignored because a refusal leaves the price at 0.
    PriceOfRemaining(price);
    return price;
}

bool MoneyProtectionViewModel::ReadCanRefill() {
    std::int32_t price = 0;
    return PriceOfRemaining(price);
}

// Defines one getter: it binds the reader to this view model as a delegate and returns what Cache
// makes of it. A new value needs its reader, a line below and a declaration in the interface and
// the class.
#define VORN_PROTECTION_CACHED(Type_, Getter_, Reader_)                                            \
    Readable<Type_> MoneyProtectionViewModel::Getter_() {                                          \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&MoneyProtectionViewModel::Reader_>(VMRef(this)));         \
    }
VORN_PROTECTION_CACHED(std::int32_t, value, ReadValue)
VORN_PROTECTION_CACHED(std::int32_t, valueMax, ReadValueMax)
VORN_PROTECTION_CACHED(std::int32_t, remaining, ReadRemaining)
VORN_PROTECTION_CACHED(float, progress, ReadProgress)
VORN_PROTECTION_CACHED(bool, filled, ReadFilled)
VORN_PROTECTION_CACHED(std::int32_t, hcPrice, ReadHcPrice)
VORN_PROTECTION_CACHED(bool, canRefill, ReadCanRefill)
#undef VORN_PROTECTION_CACHED

void MoneyProtectionViewModel::Close() {
    Invoke(_close);
}

void MoneyProtectionViewModel::GoToFacilities() {
    Invoke(_goToFacilities);
}

// Either logs and stops, runs the not-enough-gold action, or orders the missing money. With 100 of
// 500 and a price of 40, 40 gold orders 400 money, while 39 gold runs the action with 40.
void MoneyProtectionViewModel::BuyRefill() {
    // Holds a reference until the method returns, so the object is still there for the signal even
    // if the action or the order drops the last other one.
    const VMRef keep(this);
    std::int32_t price = 0;
    // Checked here as well as through the disabled button, since the method can be called
    // directly. Nothing has changed on this path, so no signal follows.
    if (!PriceOfRemaining(price)) {
        Log(ReadValueMax() <= 0 ? "no Safe: nothing to buy"
                                : "nothing to buy for " + std::to_string(ReadRemaining()));
        return;
    }
    // Gold equal to the price is enough; only less than the price turns the purchase away.
    if (Rules(_info).GetPlayerHC() < price) {
        if (_onNotEnoughGold)
            _onNotEnoughGold->Invoke(price);
        SignalStuffThatChanged();
        return;
    }
    auto table = Plexa::Collections::Generic::LinqDictionary<Resource, std::int32_t>::New();
    // The order names the amount of money wanted, not the price worked out above.
    table->set_Item(Resource::Money, ReadRemaining());
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).PurchaseResourcesForHCOrder(table,
                                                                                           nullptr);
    // Comes after the order so that the readers see its result: once 100 of 500 has become 500,
    // the view switches to the filled look.
    SignalStuffThatChanged();
}

// --- the view

FERROX_DESCRIBE(MoneyProtectionView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MONEYPROTECTIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowProtection);
    FERROX_METHOD(builder, ShowProgress);
    FERROX_METHOD(builder, ShowRemaining);
    FERROX_METHOD(builder, ShowPrice);
    FERROX_METHOD(builder, ShowFilled);
    FERROX_METHOD(builder, ShowCanRefill);
}

// The capacity is tested first, so no safe gives 0 even when there is no money either. The
// division is reached only with value above a positive valueMax and so never divides by zero: 500
// for 800 money gives 0.625.
float MoneyProtectionView::ProtectedShare(std::int32_t value, std::int32_t valueMax) {
    if (valueMax <= 0)
        return 0.0f;
    if (value <= valueMax)
        return 1.0f;
    return static_cast<float>(valueMax) / static_cast<float>(value);
}

// Without a safe (no capacity) the line says so in words rather than "up to 0". The filled
// look's bar shows the share of the money the safe protects (a full safe holding 1,000 of
// 55,000 shows under a fiftieth), not the safe's fill, which is full whenever money overflows.
void MoneyProtectionView::ShowProtection(std::int32_t value, std::int32_t valueMax) {
    // Set even while this bar is hidden, because ShowFilled only switches it on and does not set
    // its value. It also stands before the label check, so a view without the label still gets its
    // bar.
    if (ProtectionSliderFull)
        ProtectionSliderFull->set_value(ProtectedShare(value, valueMax));
    if (!ProtectionLabel)
        return;
    if (valueMax <= 0) {
        ProtectionLabel->set_nonLocalizedText(Localization::Strings::GetStringFormat(
            "IDS_PROTECTED_NO_SAFE", {static_cast<std::int64_t>(value)}));
        return;
    }
    ProtectionLabel->set_nonLocalizedText(Localization::Strings::GetStringFormat(
        "IDS_PROTECTED", {static_cast<std::int64_t>(value), static_cast<std::int64_t>(valueMax)}));
}

void MoneyProtectionView::ShowProgress(float progress) {
    if (ProtectionSlider)
        ProtectionSlider->set_value(progress);
}

void MoneyProtectionView::ShowRemaining(std::int32_t remaining) {
    SetText(RemainingLabel, std::to_string(remaining));
}

void MoneyProtectionView::ShowPrice(std::int32_t price) {
    SetText(HCLabel, std::to_string(price));
}

// The two looks exclude each other. The sliders are switched separately from the groups, so they
// need not be children of them.
void MoneyProtectionView::ShowFilled(bool filled) {
    if (FilledGroup)
        FilledGroup->SetActive(filled);
    if (ProtectionSliderFull)
        ProtectionSliderFull->get_gameObject()->SetActive(filled);
    if (NotFilledGroup)
        NotFilledGroup->SetActive(!filled);
    if (ProtectionSlider)
        ProtectionSlider->get_gameObject()->SetActive(!filled);
}

void MoneyProtectionView::ShowCanRefill(bool canRefill) {
    if (RefillButton)
        RefillButton->set_isEnabled(canRefill);
}

// Buttons are checked once, here: one that is null now gets no binding later. The Show methods
// check their widgets on each call instead. Commands are bound to the view model and Show methods
// to this view.
void MoneyProtectionView::Wire() {
    const ferrox::Ref<MoneyProtectionView> self(this);
    const ferrox::Ref<IMoneyProtectionViewModel> vm = get_viewModel();
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IMoneyProtectionViewModel::Close>(vm)));
    if (RefillButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            RefillButton, System::Action<>::Create<&IMoneyProtectionViewModel::BuyRefill>(vm)));
    if (FacilitiesButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            FacilitiesButton,
            System::Action<>::Create<&IMoneyProtectionViewModel::GoToFacilities>(vm)));
    // Both values share one binding because the text and the share need money and capacity
    // together.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&MoneyProtectionView::ShowProtection>(
            self),
        vm->value(), vm->valueMax()));
    AddBinding(Bindings::ReadableBinding<float>::New(
        System::Action<float>::Create<&MoneyProtectionView::ShowProgress>(self), vm->progress()));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&MoneyProtectionView::ShowRemaining>(self),
        vm->remaining()));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&MoneyProtectionView::ShowPrice>(self),
        vm->hcPrice()));
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&MoneyProtectionView::ShowFilled>(self), vm->filled()));
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&MoneyProtectionView::ShowCanRefill>(self), vm->canRefill()));
}

// --- the registration

VORN_DESCRIBE_SHELL_DELEGATE(NotEnoughGoldAction)

FERROX_DESCRIBE(MoneyProtectionRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {

void HideDialog(DI::Container* c) {
    c->Resolve<Common::HideMainbarDialog>()->Invoke();
}

} // namespace

// The actions keep the container and resolve their commands only when they run, so building the
// view model needs just the rules and the orders.
ferrox::Ref<IMoneyProtectionViewModel>
MoneyProtectionRegistration::MakeViewModel(DI::Container* from) {
    CRef c(from);
    auto close = System::Action<>::Bind(c, &HideDialog);
    // The dialog is hidden before the next screen is asked for; the same order holds for the
    // notification below.
    auto facilities = System::Action<>::Bind(c, [](DI::Container* owner) {
        HideDialog(owner);
        owner->Resolve<Common::NavigateToFacilitiesCommand>()->Invoke();
    });
    auto noGold = NotEnoughGoldAction::Bind(c, [](DI::Container* owner, std::int32_t) {
        HideDialog(owner);
        // A separate action, because the shop must wait until the notification runs it. It takes
        // its own reference to the container, as only a raw pointer is at hand here.
        auto toBank = System::Action<>::Bind(CRef(owner), [](DI::Container* later) {
            later->Resolve<Common::NavigateToShopBank>()->Invoke(Common::StoreFocusItem::None);
        });
        owner->Resolve<Common::NotEnoughGoldNotificationCommand>()->Invoke(toBank);
    });
    return MoneyProtectionViewModel::New(ObjectRef(from->Resolve<PlayRules>()),
                                         from->Resolve<Tarnwick::Game::Play::IPlayOrders>(), close,
                                         nullptr, facilities, noGold);
}

// Adds factories only: the command and the state are built when someone resolves them.
void MoneyProtectionRegistration::Register(DI::Container* container) {
    container->Register<ShowMoneyProtection>([](CRef c) {
        return ShowMoneyProtection::Bind(c, [](DI::Container* from) {
            Common::Dispatch(CRef(from), ferrox::New<EvtShowMoneyProtection>());
        });
    });
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString(kState), [](CRef c) -> ObjectRef {
            // The state gets MakeViewModel as a factory rather than a finished view model.
            return Tools::CreateDialogUIState<IMoneyProtectionViewModel, MoneyProtectionView>(
                c, ferrox::NewString(kPrefab),
                Tools::Factory<IMoneyProtectionViewModel>::Bind(c, &MakeViewModel));
        });
}

namespace {

// The main bar's own opening of the dialog, for a run that names it (a new player's tutorial
// keeps the main bar's buttons disabled).
bool RunShowMoneyProtection(DI::Container* c) {
    // A container without the command makes this return false. True means that the command was
    // invoked, not that the dialog is already on screen.
    ferrox::Ref<ShowMoneyProtection> command = c->TryResolve<ShowMoneyProtection>();
    if (!command)
        return false;
    command->Invoke();
    return true;
}

} // namespace

void RegisterMoneyProtectionClasses(ferrox::Image& image) {
    ferrox::RegisterClass<NotEnoughGoldAction>(image, kMoneyProtectionNamespace);
    ferrox::RegisterClass<IMoneyProtectionViewModel>(image, kMoneyProtectionNamespace);
    ferrox::RegisterClass<MoneyProtectionViewModel>(image, kMoneyProtectionNamespace);
    ferrox::RegisterClass<MoneyProtectionView>(image, kMoneyProtectionNamespace);
    ferrox::RegisterClass<MoneyProtectionRegistration>(image, kMoneyProtectionNamespace);
    // This text is the name a caller passes to CommandRunner::Run, so changing it breaks runs that
    // use it.
    Common::CommandRunner::AddScreenCommand("ShowMoneyProtection", &RunShowMoneyProtection);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::MoneyProtection
