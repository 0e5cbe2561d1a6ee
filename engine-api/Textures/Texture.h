// OndraEngine.Texture: the script handle of an engine texture (the base of Texture2D and
// RenderTexture), with its size and sampler settings.
#pragma once

#include "engine-api/Objects/Object.h"

#include <cstdint>

namespace OndraEngine {

enum class FilterMode : std::int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };
FERROX_ENUM(FilterMode);
enum class TextureWrapMode : std::int32_t { Repeat = 0, Clamp = 1 };
FERROX_ENUM(TextureWrapMode);

class Texture : public Object {
    FERROX_CLASS(Texture, Object)
public:
    Texture() = default;
    // Overridable: a render texture answers and resizes through its own calls.
    virtual std::int32_t get_width();
    virtual std::int32_t get_height();
    // Textures other than render textures cannot be resized from scripts: System.Exception
    // "not implemented".
    virtual void set_width(std::int32_t value);
    virtual void set_height(std::int32_t value);
    // Stores the mode and reapplies the sampler settings when it changed.
    void set_filterMode(FilterMode value);
    void set_wrapMode(TextureWrapMode value);
};

} // namespace OndraEngine
