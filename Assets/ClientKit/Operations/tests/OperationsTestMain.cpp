/*
 * Prepares the ferrox runtime for the operation tests by handing it a function that registers the
 * script classes they use. That function covers the production classes and then the test-only
 * ScriptedOperation, whose class description is also defined here.
 */
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "ScriptedOperation.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace Vorn::ClientKit::Operations::Tests {
FERROX_DESCRIBE(ScriptedOperation) {
    VORN_SCRIPTEDOPERATION_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Vorn::ClientKit::Operations::Tests

namespace TARNWICK_TEST_UNIT {
void RegisterAll(ferrox::Image& image) {
    Vorn::Plexa::RegisterPlexaClasses(image);
    Vorn::DI::RegisterDIClasses(image);
    Vorn::ClientKit::Common::RegisterTimerClasses(image);
    Vorn::ClientKit::Operations::RegisterOperationsClasses(image);
    ferrox::RegisterClass<Vorn::ClientKit::Operations::Tests::ScriptedOperation>(
        image, "Vorn.ClientKit.Operations.Tests");
}
// Nothing reads this constant; its initializer adds the environment during static initialization,
// before the tests run.
const auto* const kRuntime = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Game", &RegisterAll}}, ferrox::harness::ClassLibrary::CoreAndServices);
} // namespace TARNWICK_TEST_UNIT
