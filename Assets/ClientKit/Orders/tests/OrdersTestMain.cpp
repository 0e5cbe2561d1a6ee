/*
 * Prepares the runtime for the order tests: static initialization hands the test environment a
 * callback that registers the library classes and then the test classes in one image.
 */
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "OrderTestClasses.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

namespace TARNWICK_TEST_UNIT {
// The test classes come last, after the Orders classes they build on.
void RegisterAll(ferrox::Image& image) {
    Vorn::Plexa::RegisterPlexaClasses(image);
    Vorn::DI::RegisterDIClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    Vorn::ClientKit::Common::RegisterClientKitCommonClasses(image);
    Vorn::ClientKit::Orders::RegisterOrdersClasses(image);
    Vorn::ClientKit::Orders::Tests::RegisterOrderTestClasses(image);
}
// Initialized for its side effect, adding the environment; the tests open the image by this name.
const auto* const kRuntime = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Game", &RegisterAll}}, ferrox::harness::ClassLibrary::CoreAndServices);
} // namespace TARNWICK_TEST_UNIT
