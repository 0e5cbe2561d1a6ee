#include "ClientKit/Timer/TimerRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "ViewModelsTestSupport.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace TARNWICK_TEST_UNIT {
void RegisterAll(ferrox::Image& image) {
    Vorn::DI::RegisterDIClasses(image);
    Vorn::ClientKit::Common::RegisterTimerClasses(image);
    Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
    Vorn::Tarnwick::UIIoC::Common::ViewModels::Testing::RegisterTestClasses(image);
}
const auto* const kRuntime = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Game", &RegisterAll}}, ferrox::harness::ClassLibrary::CoreAndServices);
} // namespace TARNWICK_TEST_UNIT
namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::Testing {
FERROX_DESCRIBE(Named) {}
} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::Testing
