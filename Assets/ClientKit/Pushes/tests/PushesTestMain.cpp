/*
 * Lists the classes these tests need, the test push among them, and hands that list to the backend
 * runtime at start-up.
 */
#include "BackendWorld.h"
#include "OrderTestClasses.h"
#include "TestPush.h"

#include "ClientKit/OrderCommand/OrderCommandRegistration.h"
#include "ClientKit/Pushes/BroadcastsListener.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::ClientKit::Pushes::Tests {
FERROX_DESCRIBE(TestPush) {
    VORN_TESTPUSH_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
} // namespace Vorn::ClientKit::Pushes::Tests

namespace {
void RegisterPushesTestClasses(ferrox::Image& image) {
    Vorn::ClientKit::Orders::RegisterOrderCommandClasses(image);
    Vorn::ClientKit::Pushes::RegisterPushesClasses(image);
    Vorn::ClientKit::Orders::Tests::RegisterOrderTestClasses(image);
    ferrox::RegisterClass<Vorn::ClientKit::Pushes::Tests::TestPush>(image,
                                                                    "Vorn.ClientKit.Pushes.Tests");
}
// Initialising this constant passes the registration function on during static initialisation; the
// comma expression exists so that a declaration can hold the call.
const bool kRuntime =
    (Vorn::ClientKit::Testing::AddBackendRuntime(&RegisterPushesTestClasses), true);
} // namespace
