#include "Foundation/Async/AOps/Operations.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace TARNWICK_TEST_UNIT {
void RegisterTestImage(ferrox::Image& image) {
    Vorn::AOps::RegisterAOpsClasses(image);
}
// Errors are script exception objects: the run time must be up.
const auto* const kEnvironment = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Game", &RegisterTestImage}}, ferrox::harness::ClassLibrary::CoreAndServices);
} // namespace TARNWICK_TEST_UNIT
