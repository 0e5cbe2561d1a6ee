/*
 * Decides how a price gets paid and builds the pop-ups for a player who cannot pay it. SpendMoney
 * passes gold prices to the gold dialog; a money price either runs the purchase directly or is
 * dispatched as a start event for the not-enough-money pop-up. The two MakeViewModel functions
 * turn a start event into a view model and wrap its continuations so that the super dialog is
 * hidden first. The Register functions only put factories into the container; services are
 * resolved when a command, factory or callback runs.
 */
#include "UI/Screens/Common/SpendMoney/SpendMoneyRegistration.h"

#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Ads/PlayHavenService.h"
#include "UI/Screens/Common/SpendMoney/NotEnoughGoldNotification.h"
#include "UI/Screens/Common/SpendMoney/NotEnoughMoney.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Dialogs/SpendGold.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using ActionRef = ferrox::Ref<System::Action<>>;
using DialogTypes::Resource;
using Tarnwick::Game::Model::Enums::AnalyticSinkInfo;
using Tarnwick::Game::Model::Rules::PlayRules;
namespace Tools = RegistrationTools;

// These name the prefabs that carry the two views, so renaming a prefab needs the same change
// here.
constexpr const char* kNotEnoughMoneyPrefab = "NotEnoughMoneyView";
constexpr const char* kNotEnoughGoldPrefab = "NotEnoughGoldNotificationView";

void RunIfSet(const ActionRef& action) {
    if (action)
        action->Invoke();
}

// HideSuperDialog, then `then`.
ActionRef HideThen(DI::Container* c, ActionRef then) {
    using System::Runtime::CompilerServices::Closure;
    // The lambda captures nothing itself; its data travels in the closure. The Get calls below
    // must match the order given here: the container at index 0, the continuation at index 1.
    return System::Action<>::Bind(System::Runtime::CompilerServices::Capture(CRef(c), then),
                                  [](Closure* captured) {
                                      const CRef from(captured->Get<DI::Container>(0));
                                      const ActionRef next(captured->Get<System::Action<>>(1));
                                      // Hiding comes first because the continuation may open
                                      // another super dialog, which a later hide would take down
                                      // again.
                                      from->Resolve<HideSuperDialog>()->Invoke();
                                      RunIfSet(next);
                                  });
}

std::int32_t MoneyOf(DI::Container* c) {
    // Held while it is used: the container may hand out a new object per resolution.
    const auto info = c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>();
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    auto resources = rules->GetPlayerResources();
    // Counts missing data as 0, just as the deficit in NotEnoughMoneyViewModel::New does, so both
    // agree on how much money there is.
    return resources ? resources->GetValue(Resource::Money, 0) : 0;
}

} // namespace

ferrox::Ref<NotEnoughMoney::INotEnoughMoneyViewModel>
NotEnoughMoney::NotEnoughMoneyRegistration::MakeViewModel(DI::Container* c,
                                                          ferrox::Ref<EvtShowNotEnoughMoney> evt) {
    if (!evt)
        ferrox::RaiseNullReference();
    // Short of gold (the price is not read): leave the pop-up, then the gold notification whose
    // close opens the bank without a focus item.
    auto notEnoughGold =
        System::Action<std::int32_t>::Bind(CRef(c), [](DI::Container* c, std::int32_t) {
            c->Resolve<HideSuperDialog>()->Invoke();
            c->Resolve<NotEnoughGoldNotificationCommand>()->Invoke(
                System::Action<>::Bind(CRef(c), [](DI::Container* c) {
                    c->Resolve<NavigateToShopBank>()->Invoke(StoreFocusItem::None);
                }));
        });
    // Rules and orders come from Resolve because New throws without them. Only the cancel and
    // purchase continuations are wrapped in HideThen, as the gold one hides the dialog itself. An
    // event without an item passes a null itemForPurchase on.
    return NotEnoughMoney::NotEnoughMoneyViewModel::New(
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
        c->Resolve<Tarnwick::Game::Play::IPlayOrders>(), evt->amount, HideThen(c, evt->onClose),
        HideThen(c, evt->onPurchase), notEnoughGold,
        ferrox::Ref<AnalyticSinkInfo>(dynamic_cast<AnalyticSinkInfo*>(evt->itemForPurchase.Get())));
}

ferrox::Ref<NotEnoughGoldNotification::INotEnoughGoldNotificationViewModel>
NotEnoughGoldNotification::NotEnoughGoldNotificationRegistration::MakeViewModel(
    DI::Container* c, ferrox::Ref<EvtShowNotEnoughGoldNotification> evt) {
    if (!evt)
        ferrox::RaiseNullReference();
    // The service is looked up when New runs the callback. It is optional: if it is absent, the
    // notification appears without reporting the shortage.
    auto crossPromotion = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        ObjectRef service = c->TryResolve<Services::IPlayHavenService>();
        if (auto* playHaven = dynamic_cast<Services::IPlayHavenService*>(service.Get()))
            playHaven->InsufficientFundsHC();
    });
    // TryResolve is used for the services New can do without; the rules are required and therefore
    // resolved outright.
    return NotEnoughGoldNotification::NotEnoughGoldNotificationViewModel::New(
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
        c->TryResolve<Tarnwick::Game::Play::IPlayOrders>(), c->TryResolve<Audio::IAudioManager>(),
        crossPromotion, HideThen(c, evt->onClose));
}

namespace NotEnoughMoney {

namespace NotEnoughMoneyRegistration {

void SpendMoney(DI::Container* c, std::int32_t amount, Resource resource, ActionRef onClose,
                ActionRef onPurchase, ferrox::Ref<AnalyticSinkInfo> itemForPurchase) {
    switch (resource) {
    case Resource::HC:
        // The gold dialog takes just the price and the purchase, so onClose and itemForPurchase
        // play no part in this case.
        c->Resolve<SpendGoldDialogCommand>()->Invoke(amount, onPurchase);
        return;
    case Resource::Money: {
        // Money equal to the price is enough: 500 of 500 goes straight to the purchase, while 499
        // opens the pop-up with a deficit of 1.
        if (MoneyOf(c) < amount) {
            ferrox::Ref<EvtShowNotEnoughMoney> evt = ferrox::New<EvtShowNotEnoughMoney>();
            // Carries the whole price, not the shortfall. The view model works out the shortfall
            // from the balance at the time it is built, and needs the whole price again to check
            // the order's result.
            evt->amount = amount;
            evt->onClose = std::move(onClose);
            evt->onPurchase = std::move(onPurchase);
            evt->itemForPurchase = std::move(itemForPurchase);
            Common::Dispatch(CRef(c), evt);
            return;
        }
        // Nothing is deducted here: paying is left to onPurchase. The hide comes first for the
        // same reason as in HideThen.
        c->Resolve<HideSuperDialog>()->Invoke();
        RunIfSet(onPurchase);
        return;
    }
    default:
        // A price in another resource is logged, and neither continuation runs.
        OndraEngine::Debug::LogError(
            ferrox::NewString("SpendMoneyDialogCommand: a price in resource " +
                              std::to_string(static_cast<std::int32_t>(resource)) +
                              " cannot be paid here; nothing is bought")
                .Get());
        return;
    }
}

// The command binds SpendMoney to the container, and the state factory builds its view-model
// factory anew on each call. Both lambdas take the container as an argument, so registering
// resolves nothing.
void Register(const CRef& container) {
    container->Register<SpendMoneyDialogCommand>(
        [](CRef c) { return SpendMoneyDialogCommand::Bind(c, &SpendMoney); });
    container->Register<SpendMoneyUIStateFactory>([](CRef c) {
        return SpendMoneyUIStateFactory::Bind(c, [](DI::Container* c) -> ObjectRef {
            auto viewModels =
                Tools::StartedFactory<INotEnoughMoneyViewModel, EvtShowNotEnoughMoney>::Bind(
                    CRef(c), &MakeViewModel);
            // Ties the view model, the view, the start event type and the prefab name together;
            // the event type has to be the one SpendMoney dispatches.
            return Tools::CreateStartablePopupUIState<INotEnoughMoneyViewModel, NotEnoughMoneyView,
                                                      EvtShowNotEnoughMoney>(
                CRef(c), ferrox::NewString(kNotEnoughMoneyPrefab), viewModels);
        });
    });
}

} // namespace NotEnoughMoneyRegistration

FERROX_DESCRIBE(SpendMoneyDialogsRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Both calls merely store factories, so neither pop-up needs the other to be registered first.
void SpendMoneyDialogsRegistration::Register(DI::Container* container) {
    NotEnoughMoneyRegistration::Register(CRef(container));
    NotEnoughGoldNotification::NotEnoughGoldNotificationRegistration::Register(CRef(container));
}

// Fills the class image, not the container, which is why it is separate from
// SpendMoneyDialogsRegistration::Register. A new view or view model in either pop-up belongs in
// the class function called here.
void RegisterSpendMoneyClasses(ferrox::Image& image) {
    RegisterNotEnoughMoneyClasses(image);
    NotEnoughGoldNotification::RegisterNotEnoughGoldNotificationClasses(image);
    ferrox::RegisterClass<SpendMoneyDialogsRegistration>(image, kNamespace);
}

} // namespace NotEnoughMoney

namespace NotEnoughGoldNotification::NotEnoughGoldNotificationRegistration {

// Adds the state factory alone. The NotEnoughGoldNotificationCommand that the money pop-up
// resolves when gold is short has to reach the container by another route.
void Register(const CRef& container) {
    container->Register<NotEnoughGoldNotificationUIStateFactory>([](CRef c) {
        return NotEnoughGoldNotificationUIStateFactory::Bind(c, [](DI::Container* c) -> ObjectRef {
            auto viewModels =
                Tools::StartedFactory<INotEnoughGoldNotificationViewModel,
                                      EvtShowNotEnoughGoldNotification>::Bind(CRef(c),
                                                                              &MakeViewModel);
            return Tools::CreateStartablePopupUIState<INotEnoughGoldNotificationViewModel,
                                                      NotEnoughGoldNotificationView,
                                                      EvtShowNotEnoughGoldNotification>(
                CRef(c), ferrox::NewString(kNotEnoughGoldPrefab), viewModels);
        });
    });
}

} // namespace NotEnoughGoldNotification::NotEnoughGoldNotificationRegistration

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
