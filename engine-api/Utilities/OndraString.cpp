/*
 * Gives scripts a static formatting entry point that passes the format string and arguments
 * straight to the runtime's own string formatter.
 */
#include "engine-api/Utilities/OndraString.h"

#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

ferrox::StringRef OndraString::Format(System::String* fmt,
                                      ferrox::ArrayRef<ferrox::Ref<System::Object>> args) {
    // The array reference is a by-value parameter not used again, so it is moved on.
    return System::Strings::FormatObjects(fmt, std::move(args));
}

FERROX_DESCRIBE(OndraString) {
    FERROX_METHOD(builder, Format, ferrox::kMethodStatic);
}

} // namespace OndraEngine
