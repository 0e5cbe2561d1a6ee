/*
 * Wires the bank screen into the container: the command that opens it, the state that builds it
 * and the factories the state draws on. Invoking the command dispatches an EvtShowBank with the
 * gold needed; the state, keyed to that event type, makes a view model from it and then an
 * appearance around a view bound to that view model. The appearance's opened and closing callbacks
 * start and end the purchase service's processing. The row pool and the kept row view models are
 * scoped to the container, so they outlast one opening.
 */
#include "UI/Screens/Store/Bank/BankRegistration.h"

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Events/GameEvents.h"
#include "Services/Purchases/IAPService.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Screens/Store/Bank/BankViews.h"
#include "UI/Screens/Store/StoreScreen.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Bank {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::PlayRules;
using TextureFactory = Common::Asset::TextureBindingFactory;
namespace Appearances = UIIoC::Common::Views::Appearances;
namespace Pool = UIIoC::Common::Views::Pool;

constexpr const char* kState = "BankUIState";
// Used twice: as the container key that MakeAppearance resolves and as the prefab name given to
// Instantiate. Renaming it means renaming the prefab too.
constexpr const char* kView = "BankView";
constexpr const char* kBundleItemPrefab = "BankIAPBundleItem";
// The packs' rows kept between openings of the bank.
constexpr const char* kRows = "BankRows";
// The plain packs' row view models kept between openings, with the rows still bound to them.
constexpr const char* kKeptRows = "BankRowViewModels";
using UIIoC::Common::ViewModels::KeptViewModels;

} // namespace

// --- the validation while the bank is shown

FERROX_DESCRIBE(BankValidationHook) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_BANKVALIDATIONHOOK_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Opened);
    FERROX_METHOD(builder, Closing);
}

// The actions are built once and stored, so Closing removes the same objects that Opened added.
// With a null view model both stay unset: Opened then still starts the processing, but nobody
// hears the outcome.
ferrox::Ref<BankValidationHook> BankValidationHook::New(ObjectRef iapService,
                                                        ferrox::Ref<IBankViewModel> viewModel) {
    ferrox::Ref<BankValidationHook> hook = ferrox::New<BankValidationHook>();
    hook->_iapService = std::move(iapService);
    if (viewModel) {
        hook->_onSuccess =
            System::Action<>::Create<&IBankViewModel::HandleIAPsValidationSuccess>(viewModel);
        hook->_onFail =
            System::Action<>::Create<&IBankViewModel::HandleIAPsValidationFailed>(viewModel);
    }
    return hook;
}

// The cast gives null for a missing service as well as for an object of another type, and both end
// here quietly. The listeners go in before StartProcessing, since an outcome reported during that
// call would otherwise be missed.
void BankValidationHook::Opened() {
    auto* service = dynamic_cast<Services::IAPService*>(_iapService.Get());
    if (!service)
        return;
    if (_onSuccess)
        service->add_OnValidationSuccess(_onSuccess);
    if (_onFail)
        service->add_OnValidationFail(_onFail);
    service->StartProcessing();
}

// Mirrors Opened in reverse: the processing ends while the listeners are still attached, so an
// outcome reported during EndProcessing still reaches the rows.
void BankValidationHook::Closing() {
    auto* service = dynamic_cast<Services::IAPService*>(_iapService.Get());
    if (!service)
        return;
    service->EndProcessing();
    if (_onSuccess)
        service->remove_OnValidationSuccess(_onSuccess);
    if (_onFail)
        service->remove_OnValidationFail(_onFail);
}

// --- registration

FERROX_DESCRIBE(BankRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// An event of another type, or none, leaves `show` null and the gold at 0, which the bank view
// model takes as "focus no row". An event with goldRequired 500 passes 500 on.
ferrox::Ref<IBankViewModel> BankRegistration::MakeViewModel(DI::Container* c, ObjectRef evt) {
    auto* show = dynamic_cast<Store::EvtShowBank*>(evt.Get());
    // Close and help resolve their commands when they are invoked, not here, so building the view
    // model does not depend on either being registered.
    auto close = System::Action<>::Bind(
        CRef(c), [](DI::Container* from) { from->Resolve<Common::HideMainbarDialog>()->Invoke(); });
    auto help = System::Action<>::Bind(CRef(c), [](DI::Container* from) {
        from->Resolve<Common::ShowHelp>()->Invoke(
            ferrox::Box(Tarnwick::Game::Model::Enums::HelpTextLink::Currencies));
    });
    // The play rules and the row factory are resolved outright because BankViewModel::New throws
    // without them. GameEvents is only tried, as the view model checks it before each use.
    ferrox::Ref<BankViewModel> vm = BankViewModel::New(
        ObjectRef(c->Resolve<PlayRules>()), close, c->Resolve<BankItemViewModelFactory>(),
        show ? show->goldRequired : 0, help, c->TryResolve<Services::Analytics::GameEvents>());
    // Has to come before the view reads the list: MakeRow looks in this store first, and rows made
    // earlier would miss it.
    vm->KeepRowsIn(c->TryResolve<KeptViewModels>(ferrox::NewString(kKeptRows)));
    return vm;
}

// Builds the view, binds it and ties the purchase service to its opening and closing. Called once
// the view model exists, as the state hands that in.
ObjectRef BankRegistration::MakeAppearance(DI::Container* c, ObjectRef vm) {
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString(kView));
    // A prefab without the component raises an error naming the prefab and the class; the calls
    // below use the view without checking it.
    ferrox::Ref<BankView> view = go->GetComponent<BankView>();
    if (!view)
        Common::RegistrationDetail::RaiseMissingComponent(ferrox::NewString(kView).Get(),
                                                          ferrox::ClassOf<BankView>());
    // The factories and the pool are handed over before the view model, so that rows built as soon
    // as it is set already find them.
    view->Setup(c->Resolve<BankIAPBundleItemViewFactory>(), c->TryResolve<TextureFactory>());
    view->UsePool(c->TryResolve<Pool::RowPool>(ferrox::NewString(kRows)));
    auto appearance = Appearances::GameObjectAppearance::New(go);
    // A view model of another type becomes null here; the view is then given null and the hook
    // attaches no listeners.
    ferrox::Ref<IBankViewModel> bank(dynamic_cast<IBankViewModel*>(vm.Get()));
    view->set_viewModel(bank);
    // Nothing else refers to the hook after this method returns: it is reached only through the
    // two actions given to the appearance.
    ferrox::Ref<BankValidationHook> hook =
        BankValidationHook::New(c->TryResolve<Services::IAPService>(), bank);
    appearance->add_onOpened(System::Action<>::Create<&BankValidationHook::Opened>(hook));
    appearance->add_onClosing(System::Action<>::Create<&BankValidationHook::Closing>(hook));
    return ObjectRef(appearance.Get());
}

void BankRegistration::Register(DI::Container* container) {
    // Container scope matters for this store and the next. With a new one at each resolve, rows
    // put back at closing would never be found at the next opening.
    container
        ->Register<Pool::RowPool>(ferrox::NewString(kRows),
                                  [](CRef) { return Pool::RowPool::New(); })
        ->Scoped(DI::Scope::Container);
    container
        ->Register<KeptViewModels>(ferrox::NewString(kKeptRows),
                                   [](CRef) { return KeptViewModels::New(); })
        ->Scoped(DI::Scope::Container);
    container->Register<Store::NavigateToBankCommand>([](CRef c) {
        // The amount travels inside the event: invoked with 300, the command sets goldRequired to
        // 300, and MakeViewModel reads it back from there.
        return Store::NavigateToBankCommand::Bind(c, [](DI::Container* from, std::int32_t gold) {
            auto evt = ferrox::New<Store::EvtShowBank>();
            evt->goldRequired = gold;
            Common::Dispatch<Store::EvtShowBank>(CRef(from), std::move(evt));
        });
    });
    // The state works with plain objects, so both factories below take and return ObjectRef;
    // MakeViewModel and MakeAppearance cast back to the types they need.
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString(kState), [](CRef c) -> ObjectRef {
            auto viewModels = Common::StartedViewModelFactory::Bind(
                c, [](DI::Container* from, ObjectRef evt) -> ObjectRef {
                    return MakeViewModel(from, std::move(evt));
                });
            auto appearances = Common::ViewAppearanceFactory::Bind(
                c, [](DI::Container* from, ObjectRef vm) { return MakeAppearance(from, vm); });
            return Common::StartableUIState::New<Store::EvtShowBank>(viewModels, appearances);
        });
    // Only the play rules are required, since the row's New throws without them. The other
    // services are tried, and the row tests each before use: without a message dialog, for
    // example, a cancelled purchase just releases the screen.
    container->Register<BankItemViewModelFactory>([](CRef c) {
        return BankItemViewModelFactory::Bind(c, [](DI::Container* from, IAPRefPtr pack) {
            return BankItemViewModelRef(
                BankIAPItemViewModel::New(ObjectRef(from->Resolve<PlayRules>()), std::move(pack),
                                          from->TryResolve<Services::IAPService>(),
                                          from->TryResolve<Common::MessageDialogCommand>(),
                                          from->TryResolve<Common::EnableScreenCommand>(),
                                          from->TryResolve<Audio::IAudioManager>(),
                                          from->TryResolve<Services::Analytics::GameEvents>()));
        });
    });
    // Each call instantiates the prefab again, so each bundle entry gets an object of its own. The
    // texture factory may be null.
    container->Register<BankIAPBundleItemViewFactory>([](CRef c) {
        return BankIAPBundleItemViewFactory::Bind(c, [](DI::Container* from) {
            ferrox::Ref<OndraEngine::GameObject> go = Common::RegistrationDetail::Instantiate(
                *from, ferrox::NewString(kBundleItemPrefab).Get());
            ferrox::Ref<BankIAPBundleItemView> view = go->GetComponent<BankIAPBundleItemView>();
            if (!view)
                Common::RegistrationDetail::RaiseMissingComponent(
                    ferrox::NewString(kBundleItemPrefab).Get(),
                    ferrox::ClassOf<BankIAPBundleItemView>());
            view->Setup(from->TryResolve<TextureFactory>());
            return view;
        });
    });
    container->Register<OndraEngine::GameObject>(ferrox::NewString(kView), [](CRef c) {
        return Common::RegistrationDetail::Instantiate(*c, ferrox::NewString(kView).Get());
    });
}

// Calls the view model and view registrations itself, so start-up code needs only this function
// for the whole bank.
void RegisterBankClasses(ferrox::Image& image) {
    RegisterBankViewModelClasses(image);
    RegisterBankViewClasses(image);
    ferrox::RegisterClass<BankValidationHook>(image, kBankNamespace);
    ferrox::RegisterClass<BankRegistration>(image, kBankNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Bank
