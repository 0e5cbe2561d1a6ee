/*
 * Gives both coroutine host behaviours an empty class description and registers each under its own
 * namespace in the image the caller passes, so that the two classes named CoroutineHost stay
 * distinct when looked up by full name.
 */
#include "Foundation/Async/Engine/CoroutineHosts.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::AOps::Coroutines::Internals {
FERROX_DESCRIBE(CoroutineHost) {}
} // namespace Vorn::AOps::Coroutines::Internals

namespace Vorn::AsyncOperations::Coroutines::Internals {
FERROX_DESCRIBE(CoroutineHost) {}
} // namespace Vorn::AsyncOperations::Coroutines::Internals

namespace Vorn::Engine {

void RegisterCoroutineHostClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AOps::Coroutines::Internals::CoroutineHost>(
        image, "Vorn.AOps.Coroutines.Internals");
    ferrox::RegisterClass<AsyncOperations::Coroutines::Internals::CoroutineHost>(
        image, "Vorn.AsyncOperations.Coroutines.Internals");
}

} // namespace Vorn::Engine
