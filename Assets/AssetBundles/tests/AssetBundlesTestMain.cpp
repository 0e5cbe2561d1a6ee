/*
 * Hands the test runtime, from a static initialiser, the function that registers the AOps and
 * AssetBundles classes in the "Vorn.Game" image.
 */
#include "AssetBundles/Bundles.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace TARNWICK_TEST_UNIT {
void RegisterTestImage(ferrox::Image& image) {
    Vorn::AOps::RegisterAOpsClasses(image);
    Vorn::AssetBundles::RegisterAssetBundlesClasses(image);
}
const auto* const kEnvironment = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Game", &RegisterTestImage}}, ferrox::harness::ClassLibrary::CoreAndServices);
} // namespace TARNWICK_TEST_UNIT
