/*
 * Hands the test harness one function that registers the DI, timer and game-action script classes,
 * during static initialisation and so before any test runs.
 */
#include "ClientKit/Timer/TimerRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace {
void RegisterAll(ferrox::Image& image) {
    Vorn::DI::RegisterDIClasses(image);
    Vorn::ClientKit::Common::RegisterTimerClasses(image);
    Vorn::UI::GameActions::RegisterGameActionClasses(image);
}
const auto* const kRuntime = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Game", &RegisterAll}}, ferrox::harness::ClassLibrary::CoreAndServices);
} // namespace
