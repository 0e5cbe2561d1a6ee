// OndraEngine.Texture2D: a 2D texture scripts create and fill pixel by pixel; the pixels stay
// on the CPU while the texture is readable.
#pragma once

#include "engine-api/Textures/Texture.h"
#include "engine-api/Values/Color.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace OndraEngine {

enum class TextureFormat : std::int32_t {
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGB565 = 7,
    DXT1 = 10,
    DXT5 = 12,
    RGBA4444 = 13,
    BGRA32 = 14,
    PVRTC_RGB2 = 30,
    PVRTC_RGBA2 = 31,
    PVRTC_RGB4 = 32,
    PVRTC_RGBA4 = 33,
    ETC_RGB4 = 34,
    ATC_RGB4 = 35,
    ATC_RGBA8 = 36,
    ATF_RGB_DXT1 = 38,
    ATF_RGBA_JPG = 39,
    ATF_RGB_JPG = 40,
    EAC_R = 41,
    EAC_R_SIGNED = 42,
    EAC_RG = 43,
    EAC_RG_SIGNED = 44,
    ETC2_RGB = 45,
    ETC2_RGBA1 = 46,
    ETC2_RGBA8 = 47,
    ASTC_RGB_4x4 = 48,
    ASTC_RGB_5x5 = 49,
    ASTC_RGB_6x6 = 50,
    ASTC_RGB_8x8 = 51,
    ASTC_RGB_10x10 = 52,
    ASTC_RGB_12x12 = 53,
    ASTC_RGBA_4x4 = 54,
    ASTC_RGBA_5x5 = 55,
    ASTC_RGBA_6x6 = 56,
    ASTC_RGBA_8x8 = 57,
    ASTC_RGBA_10x10 = 58,
    ASTC_RGBA_12x12 = 59,
    PVRTC_2BPP_RGB = 30,
    PVRTC_2BPP_RGBA = 31,
    PVRTC_4BPP_RGB = 32,
    PVRTC_4BPP_RGBA = 33,
};
FERROX_ENUM(TextureFormat);

class Texture2D : public Texture {
    FERROX_CLASS(Texture2D, Texture)
public:
    using Colors = ferrox::ArrayRef<Color>;

    Texture2D() = default;
    // The script constructors: ARGB32 with mip maps, or the given format and mip maps; never
    // linear, no native texture. Refused parameters raise OndraException.
    void Ctor(std::int32_t width, std::int32_t height);
    void CtorWithFormat(std::int32_t width, std::int32_t height, TextureFormat format, bool mipmap);

    static ferrox::Ref<Texture2D> get_whiteTexture();

    void SetPixel(std::int32_t x, std::int32_t y, Color color);
    Color GetPixel(std::int32_t x, std::int32_t y);
    Color GetPixelBilinear(float u, float v);
    // Whole mip levels: the level's size from the overridable width and height (never below
    // 1), then the block forms.
    void SetPixels(Colors colors);
    void SetPixels(Colors colors, std::int32_t miplevel);
    void SetPixels(std::int32_t x, std::int32_t y, std::int32_t blockWidth,
                   std::int32_t blockHeight, Colors colors, std::int32_t miplevel);
    Colors GetPixels();
    Colors GetPixels(std::int32_t miplevel);
    Colors GetPixels(std::int32_t x, std::int32_t y, std::int32_t blockWidth,
                     std::int32_t blockHeight, std::int32_t miplevel);
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    void Apply() { Apply(true, false); }

private:
    void MipSize(std::int32_t miplevel, std::int32_t& width, std::int32_t& height);
};

} // namespace OndraEngine
