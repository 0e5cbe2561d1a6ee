/*
 * Sets up the script runtime for the notification tests and holds the one definition of their
 * shared log. The initializer of kRuntime hands RegisterAll to the test harness, which uses it to
 * fill the image "Vorn.Game". The describe blocks tell the runtime which interfaces and fields the
 * test classes have.
 */
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "TestNotification.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "Json/JSON/JSONCodec.h"

namespace Vorn::ClientKit::Notifications::Tests {
std::vector<std::string> g_Log;
FERROX_DESCRIBE(TestNotification) {
    builder.AddInterface(ferrox::ClassOf<INotification>());
    builder.AddInterface(ferrox::ClassOf<IInvalidatingNotification>());
    builder.AddInterface(ferrox::ClassOf<ICloseableNotification>());
    VORN_TESTNOTIFICATION_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(PackRef) {}
} // namespace Vorn::ClientKit::Notifications::Tests

namespace TARNWICK_TEST_UNIT {
// The test classes come last, after the Reference and Notifications modules whose base class and
// interfaces they build on.
void RegisterAll(ferrox::Image& image) {
    Vorn::Plexa::RegisterPlexaClasses(image);
    Vorn::DI::RegisterDIClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::ClientKit::Reference::RegisterReferenceClasses(image);
    Vorn::ClientKit::Notifications::RegisterNotificationsClasses(image);
    ferrox::RegisterClass<Vorn::ClientKit::Notifications::Tests::TestNotification>(
        image, "Vorn.ClientKit.Notifications.Tests");
    ferrox::RegisterClass<Vorn::ClientKit::Notifications::Tests::PackRef>(
        image, "Vorn.ClientKit.Notifications.Tests");
}
const auto* const kRuntime = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Game", &RegisterAll}}, ferrox::harness::ClassLibrary::CoreAndServices);
} // namespace TARNWICK_TEST_UNIT
