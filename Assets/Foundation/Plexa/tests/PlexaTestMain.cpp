/*
 * Starts the runtime for the tests with one image, whose callback registers the utility classes
 * and the test enumeration Kind.
 */
#include "PlexaTestRuntime.h"

#include "Foundation/Plexa/PlexaRegistration.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace Vorn::Plexa::Tests {

namespace {
void RegisterTestImage(ferrox::Image& image) {
    RegisterPlexaClasses(image);
    ferrox::Class& kind = ferrox::RegisterEnum<Kind>(image, "Vorn.Plexa.Tests", "Kind");
    ferrox::corlib::SetEnumConstants(&kind, {{"None", 0}, {"B", 2}, {"A", 1}, {"Negative", -1}});
}
} // namespace

void EnsureRuntime() {
    static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterTestImage}};
    // A failure here is fatal, so when SetUp makes the call, googletest skips the test body.
    ASSERT_TRUE(ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::Core));
}

} // namespace Vorn::Plexa::Tests
