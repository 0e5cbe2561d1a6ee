// OndraEngine.RenderTextureFormat: the colour and depth formats of render textures. Declared
// here, below both the render textures and the system facts that ask the device about it;
// registered with the texture classes.
#pragma once

#include "ferrox/runtime/ScriptName.h"

#include <cstdint>

namespace OndraEngine {

enum class RenderTextureFormat : std::int32_t {
    ARGB32 = 0,
    Depth = 1,
    ARGBHalf = 2,
    RGB565 = 4,
    ARGB4444 = 5,
    ARGB1555 = 6,
    Default = 7,
    DefaultHDR = 9,
    ARGBFloat = 11,
    RGFloat = 12,
    RGHalf = 13,
    RFloat = 14,
    RHalf = 15,
    R8 = 16,
    ARGBInt = 17,
    RGInt = 18,
    RInt = 19,
};
FERROX_ENUM(RenderTextureFormat);

} // namespace OndraEngine
