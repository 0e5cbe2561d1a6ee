/*
 * Registers two class sets in one image named Vorn.Game and hands that to the test harness while
 * the program's globals are initialised.
 */
#include "DownloadableFiles/DownloadableFiles.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace {
void RegisterTestImage(ferrox::Image& image) {
    Vorn::AOps::RegisterAOpsClasses(image);
    Vorn::DownloadableFiles::RegisterDownloadableFilesClasses(image);
}
const auto* const kEnvironment = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Game", &RegisterTestImage}}, ferrox::harness::ClassLibrary::CoreAndServices);
} // namespace
