/*
 * Registers ISized and IItemVisibilityProvider with a runtime image under the bindings namespace;
 * both describe bodies are empty, so they record no members for either interface.
 */
#include "UI/Framework/Views/Bindings/ItemVisibility.h"

#include "UI/Framework/Views/Bindings/DisposablesContainer.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings {

FERROX_DESCRIBE(ISized) {}
FERROX_DESCRIBE(IItemVisibilityProvider) {}

void RegisterItemVisibilityInterfaces(ferrox::Image& image) {
    ferrox::RegisterInterface<ISized>(image, kBindingsNamespace);
    ferrox::RegisterInterface<IItemVisibilityProvider>(image, kBindingsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Bindings
