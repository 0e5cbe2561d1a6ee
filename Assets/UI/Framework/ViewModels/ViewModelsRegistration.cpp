/*
 * Registers the whole view-model layer in one call: the interfaces first, then the classes, and
 * last the state machine classes through their own function.
 */
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/ViewModels/KeptViewModels.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels {

FERROX_DESCRIBE(ISignallable) {}

void RegisterViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<ISignallable>(image, kViewModelsNamespace);
    ferrox::RegisterInterface<IDestructible>(image, kViewModelsNamespace);
    ferrox::RegisterInterface<ICommand>(image, kViewModelsNamespace);
    ferrox::RegisterClass<Destructible>(image, kViewModelsNamespace);
    ferrox::RegisterClass<SignallableTable>(image, kViewModelsNamespace);
    ferrox::RegisterClass<BaseViewModel>(image, kViewModelsNamespace);
    // The namespace is written out for this one class, so a change to kViewModelsNamespace doesn't
    // move it along with the others.
    ferrox::RegisterClass<BaseViewModelRegistration>(image, "Assets.UIIoC.Common.ViewModels");
    ferrox::RegisterClass<DelegateCommand>(image, kViewModelsNamespace);
    ferrox::RegisterClass<KeptViewModels>(image, kViewModelsNamespace);
    Fsm::RegisterFsmClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels
