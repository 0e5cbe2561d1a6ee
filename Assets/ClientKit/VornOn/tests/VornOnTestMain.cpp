/*
 * Describes the test doubles to the ferrox runtime and registers them under one namespace. The
 * describe blocks supply interfaces and fields from the same lists that declare them, and a static
 * initialiser hands the registration function to the test runtime.
 */
#include "BackendWorld.h"
#include "StandInFacade.h"
#include "TestCommand.h"
#include "TestOperations.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::ClientKit::VornOn::Tests {

FERROX_DESCRIBE(StepOperation) {
    builder.AddInterface(ferrox::ClassOf<Operations::IOperation>());
    VORN_STEPOPERATION_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(EmulatedStepOperation) {
    builder.AddInterface(ferrox::ClassOf<IOperationEmulation>());
}
FERROX_DESCRIBE(GatePort) {
    builder.AddInterface(ferrox::ClassOf<IVornOnPort>());
    VORN_GATEPORT_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(TestCommand) {}
FERROX_DESCRIBE(StandInFacade) {}

void RegisterVornOnTestClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.ClientKit.VornOn.Tests";
    ferrox::RegisterClass<StepOperation>(image, ns);
    ferrox::RegisterClass<EmulatedStepOperation>(image, ns);
    ferrox::RegisterClass<GatePort>(image, ns);
    ferrox::RegisterClass<TestCommand>(image, ns);
    ferrox::RegisterClass<StandInFacade>(image, ns);
}

namespace {
// The comma expression makes the call during static initialisation, before main runs, and then
// yields true for the constant.
const bool kRuntime = (Testing::AddBackendRuntime(&RegisterVornOnTestClasses), true);
} // namespace

} // namespace Vorn::ClientKit::VornOn::Tests
