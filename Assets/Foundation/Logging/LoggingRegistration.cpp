/*
 * Hands the library's three error types to the game's script image, with SerializationException
 * placed ahead of ConfigSyntaxException, which derives from it.
 */
#include "Foundation/Logging/LoggingRegistration.h"

#include "Foundation/Logging/Assertion.h"
#include "Foundation/Logging/RuntimeConfig.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Diagnostics {

void RegisterLoggingClasses(ferrox::Image& image) {
    ferrox::RegisterClass<SerializationException>(image, "Logging");
    ferrox::RegisterClass<ConfigSyntaxException>(image, "Logging");
    ferrox::RegisterClass<AssertionException>(image, "Vorn.Diagnostics");
}

} // namespace Vorn::Diagnostics
