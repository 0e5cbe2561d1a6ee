/*
 * Registers the container base class; its description adds no members of its own.
 */
#include "UI/Widgets/UIWidgetContainer.h"

#include "ferrox/runtime/ClassBuilder.h"

FERROX_DESCRIBE(UIWidgetContainer) {}

void RegisterUIWidgetContainerClass(ferrox::Image& image) {
    ferrox::RegisterClass<UIWidgetContainer>(image, "");
}
