// OndraEngine.RenderTexture: a texture cameras render into; its size, depth and format can
// change until its device resources exist.
#pragma once

#include "engine-api/Display/Display.h"
#include "engine-api/Textures/Texture.h"
#include "engine-api/Values/RenderTextureFormat.h"

#include <cstdint>

namespace OndraEngine {

enum class RenderTextureReadWrite : std::int32_t { Default = 0, Linear = 1, sRGB = 2 };
FERROX_ENUM(RenderTextureReadWrite);

class RenderTexture : public Texture {
    FERROX_CLASS(RenderTexture, Texture)
public:
    RenderTexture() = default;
    // The script constructors: a new native render texture without device resources, then
    // size, depth, format and the sRGB choice (Default: sRGB exactly in linear colour space).
    void Ctor(std::int32_t width, std::int32_t height, std::int32_t depth,
              RenderTextureFormat format, RenderTextureReadWrite readWrite);
    void CtorDefault(std::int32_t width, std::int32_t height, std::int32_t depth,
                     RenderTextureFormat format);

    std::int32_t get_width() override;
    std::int32_t get_height() override;
    void set_width(std::int32_t value) override;
    void set_height(std::int32_t value) override;
    void set_depth(std::int32_t bits);
    void set_format(RenderTextureFormat format);
    static void Internal_SetSRGBReadWrite(RenderTexture* rt, bool sRGB);
    bool Create();
    RenderBuffer get_colorBuffer();
    RenderBuffer get_depthBuffer();
    static ferrox::Ref<RenderTexture> get_active();
    static void set_active(RenderTexture* value);
};

} // namespace OndraEngine
