#include "Foundation/Async/AOps/Operations.h"
#include "Foundation/Async/AsyncOperations/AsyncOperations.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace {
void RegisterTestImage(ferrox::Image& image) {
    Vorn::AsyncOperations::RegisterAsyncOperationsClasses(image);
    Vorn::AOps::RegisterAOpsClasses(image); // for the test of the two starters side by side
}
const auto* const kEnvironment = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Game", &RegisterTestImage}}, ferrox::harness::ClassLibrary::CoreAndServices);
} // namespace
