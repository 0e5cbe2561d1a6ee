/*
 * Sets up the script run time for the tests, with the purchase classes registered in the image
 * Vorn.Game.
 */
#include "Platform/Purchases/IAP.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace TARNWICK_TEST_UNIT {
void RegisterTestImage(ferrox::Image& image) {
    Vorn::IAP::RegisterPurchasesClasses(image);
}
const auto* const kEnvironment = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Game", &RegisterTestImage}}, ferrox::harness::ClassLibrary::CoreAndServices);
} // namespace TARNWICK_TEST_UNIT
