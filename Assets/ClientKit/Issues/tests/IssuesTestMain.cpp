/*
 * Sets up the runtime for the issues tests: RegisterAll puts the Plexa, DI, timer and issues
 * classes into the Vorn.Game image, and the kRuntime initializer hands it to the harness during
 * static initialization.
 */
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace {
void RegisterAll(ferrox::Image& image) {
    Vorn::Plexa::RegisterPlexaClasses(image);
    Vorn::DI::RegisterDIClasses(image);
    Vorn::ClientKit::Common::RegisterTimerClasses(image);
    Vorn::ClientKit::Issues::RegisterIssuesClasses(image);
}
const auto* const kRuntime = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Game", &RegisterAll}}, ferrox::harness::ClassLibrary::CoreAndServices);
} // namespace
