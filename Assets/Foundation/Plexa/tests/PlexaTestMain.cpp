#include "PlexaTestRuntime.h"

#include "Foundation/Plexa/PlexaRegistration.h"
#include "ferrox/corlib/System/CorlibRegistration.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Runtime.h"

namespace Vorn::Plexa::Tests {

namespace {
void RegisterTestImage(ferrox::Image& image) {
    RegisterPlexaClasses(image);
    ferrox::Class& kind = ferrox::RegisterEnum<Kind>(image, "Vorn.Plexa.Tests", "Kind");
    ferrox::corlib::SetEnumConstants(&kind, {{"None", 0}, {"B", 2}, {"A", 1}, {"Negative", -1}});
}
} // namespace

void EnsureRuntime() {
    static const bool started = [] {
        ferrox::AddCorlibRegistration(&ferrox::corlib::RegisterCoreClasses);
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterTestImage}};
        return ferrox::Initialize("Ferrox Root Domain", images);
    }();
    ASSERT_TRUE(started);
}

} // namespace Vorn::Plexa::Tests
