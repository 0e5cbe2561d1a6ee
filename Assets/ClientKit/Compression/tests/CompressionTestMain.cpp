/*
 * Starts the run time with one image, "Vorn.Game", whose classes come from
 * RegisterCompressionClasses; a failed start is a fatal test failure.
 */
#include "CompressionTestRuntime.h"

#include "ClientKit/Compression/Lz4Encoder.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace Vorn::ClientKit::Compression::Tests {

void EnsureRuntime() {
    static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterCompressionClasses}};
    ASSERT_TRUE(
        ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::CoreAndServices));
}

} // namespace Vorn::ClientKit::Compression::Tests
