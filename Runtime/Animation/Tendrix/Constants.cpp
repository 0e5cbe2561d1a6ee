/*
 * Makes a layer record in allocator memory and returns it with its blob defaults set.
 */
#include "Animation/Tendrix/Constants.h"

#include <algorithm>

#include "Animation/Tendrix/Memory.h"

namespace tendrix::animation {

LayerConstant* CreateLayerConstant(memory::Allocator& allocator, uint32_t alignment) {
    // A smaller requested alignment is raised to LayerConstant's own.
    LayerConstant* layer = memory::Construct<LayerConstant>(
        allocator, std::max<uint32_t>(alignment, alignof(LayerConstant)));
    if (layer != nullptr)
        SetLayerConstantDefaults(*layer);
    return layer;
}

} // namespace tendrix::animation
