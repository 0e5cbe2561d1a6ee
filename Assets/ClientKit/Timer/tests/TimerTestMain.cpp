/*
 * Hands the test harness one callback that fills the "Vorn.Game" image with the DI classes first
 * and the timer classes second.
 */
#include "ClientKit/Timer/TimerRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace TARNWICK_TEST_UNIT {
void RegisterAll(ferrox::Image& image) {
    Vorn::DI::RegisterDIClasses(image);
    Vorn::ClientKit::Common::RegisterTimerClasses(image);
}
const auto* const kRuntime = ferrox::harness::AddRuntimeEnvironment({{"Vorn.Game", &RegisterAll}});
} // namespace TARNWICK_TEST_UNIT
