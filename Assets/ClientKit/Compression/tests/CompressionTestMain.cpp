#include "CompressionTestRuntime.h"

#include "ClientKit/Compression/Lz4Encoder.h"
#include "ferrox/corlib/System/CorlibRegistration.h"
#include "ferrox/corlib/System/IO/ServicesRegistration.h"
#include "ferrox/runtime/Runtime.h"

namespace Vorn::ClientKit::Compression::Tests {

void EnsureRuntime() {
    static const bool started = [] {
        ferrox::AddCorlibRegistration(&ferrox::corlib::RegisterCoreClasses);
        ferrox::AddCorlibRegistration(&ferrox::corlib::RegisterServiceClasses);
        static const ferrox::ImageDefinition images[] = {
            {"Vorn.Game", &RegisterCompressionClasses}};
        return ferrox::Initialize("Ferrox Root Domain", images);
    }();
    ASSERT_TRUE(started);
}

} // namespace Vorn::ClientKit::Compression::Tests
