// The bank's registration: NavigateToBankCommand, the IState "BankUIState" (started by
// EvtShowBank), its view-model and appearance factories, the row view-model factory, the bundle
// entry view factory and the GameObject "BankView". The appearance opens the purchase service's
// product validation while it is shown.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Store/Bank/BankViewModels.h"

namespace Vorn::Tarnwick::UIIoC::Game::Bank {

// Ties the bank's view model to the purchase service while the appearance is open.
#define VORN_BANKVALIDATIONHOOK_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _iapService, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, _onSuccess, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Action<>>, _onFail, ferrox::kFieldPrivate)

class BankValidationHook final : public System::Object {
    FERROX_CLASS(BankValidationHook, System::Object)
public:
    VORN_BANKVALIDATIONHOOK_FIELDS(FERROX_DECLARE_FIELD)
    BankValidationHook() = default;
    // iapService: the purchase service (null: nothing happens).
    static ferrox::Ref<BankValidationHook> New(ferrox::Ref<System::Object> iapService,
                                               ferrox::Ref<IBankViewModel> viewModel);
    // Hears the validation's outcome, then starts it.
    void Opened();
    // Ends the store's processing, then stops hearing.
    void Closing();
};

class BankRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(BankRegistration, System::Object)
public:
    BankRegistration() = default;
    void Register(DI::Container* container) override;
    // The view model of an EvtShowBank (its goldRequired).
    static ferrox::Ref<IBankViewModel> MakeViewModel(DI::Container* container,
                                                     ferrox::Ref<System::Object> evt);
    // The appearance of the view "BankView" over the view model (opened by the state).
    static ferrox::Ref<System::Object> MakeAppearance(DI::Container* container,
                                                      ferrox::Ref<System::Object> viewModel);
};

void RegisterBankClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Bank
