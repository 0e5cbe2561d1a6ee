#include "UI/Widgets/UIScrollable.h"

#include "ferrox/runtime/ClassBuilder.h"

FERROX_DESCRIBE(UIScrollable) {
    builder.AddFlags(ferrox::kClassAbstract);
}

void RegisterUIScrollableClass(ferrox::Image& image) {
    ferrox::RegisterClass<UIScrollable>(image, "");
}
