/*
 * Looks after a terrain's layer weights and bakes its layers into one base texture. Weights are
 * stored four layers to an alpha texture; loading creates the missing textures and marks the base
 * map dirty. A rebuild unpacks the weights, picks a suitable mip of each layer's texture, then
 * walks the output with fixed-point coordinates and sums the weighted colours. The pixel work can
 * run apart from the final awake step, which gives the base map its instance ID and must follow on
 * the main thread.
 */
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Terrain/TerrainData.h"
#include "Textures/Image.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Rounds up, one texture for each four layers: 0 layers need 0 textures, 4 need 1 and 5 need 2.
int LayerTextureCount(size_t layers) {
    return int((layers + 3) / 4);
}

// A float truncated to an int as the fixed-point sampler takes it; one that is not a number
// gives 0 and one past the int range its nearest end (a tile size or terrain extent of 0 in a
// file makes the tile counts infinite, and converting those is undefined).
int32_t TruncateToInt(double v) {
    // Tested first because clamp would pass NaN through to the cast.
    if (std::isnan(v))
        return 0;
    // Clamped as a double, which holds both ends of the int range exactly; a float would round
    // INT32_MAX up to 2147483648, one too many.
    return int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

// Only the base map is owned here; the alpha textures are references and are left alone.
SplatDatabase::~SplatDatabase() {
    DestroySingleObject(baseMap);
    baseMap = nullptr;
}

// Gives null alike for an index out of range, a texture that no longer resolves and an object of
// another class, so callers need a single check.
Texture2D* SplatDatabase::GetAlphaTexture(int index) const {
    if (index < 0 || size_t(index) >= m_AlphaTextures.size())
        return nullptr;
    Object* object = ResolveInstanceID(m_AlphaTextures[size_t(index)].GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(ClassID_Texture2D)
               ? static_cast<Texture2D*>(object)
               : nullptr;
}

// Does nothing when the bit of value 2 is set in the mode. Otherwise it fills the gaps in the
// alpha texture list; existing textures keep their contents, and entries beyond the needed count
// stay.
void SplatDatabase::AwakeFromLoad(int mode) {
    if ((mode & 2) != 0)
        return;
    const int needed = LayerTextureCount(m_Splats.size());
    // A shorter list grows first, so that every layer has its alpha texture entry.
    if (m_AlphaTextures.size() < size_t(needed))
        m_AlphaTextures.resize(size_t(needed));
    for (int a = 0; a < needed; ++a) {
        if (GetAlphaTexture(a) != nullptr)
            continue;
        // Layer 0 starts fully painted.
        Texture2D* texture = NewAlphaTexture(ColorRGBAf(a == 0 ? 1.0f : 0.0f, 0, 0, 0));
        m_AlphaTextures[size_t(a)] =
            texture != nullptr ? PPtr<Texture2D>(texture) : PPtr<Texture2D>();
    }
    // Only marks the base map; the work waits for RebuildBasemapIfDirty or a direct rebuild.
    baseMapDirty = true;
}

// Makes a square texture of the alphamap resolution in one colour, or returns null when the object
// cannot be created. The format has to stay ARGB32, because FillTextureColor writes its bytes in
// that order.
Texture2D* SplatDatabase::NewAlphaTexture(const ColorRGBAf& color) {
    auto* texture = CreateObjectOfClass<Texture2D>(ClassID_Texture2D);
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->ResizeWithFormat(m_AlphamapResolution, m_AlphamapResolution, kTexFormatARGB32, true);
    texture->SetWrapMode(1);
    FillTextureColor(*texture, color);
    char name[32];
    std::snprintf(name, sizeof(name), "SplatAlpha %u", unsigned(m_AlphaTextures.size()));
    texture->SetName(name);
    return texture;
}

// Expects a format of four bytes per pixel in the order a, r, g, b. When the image cannot be
// reached it logs an error and leaves the texture as it was.
void FillTextureColor(Texture2D& texture, const ColorRGBAf& color) {
    ImageReference image;
    if (!texture.GetImageReference(&image, 0, 0)) {
        ONDRA_ERROR_OBJECT("Unable to retrieve image reference", texture.GetInstanceID());
        return;
    }
    // Values are clamped and then truncated, not rounded: 0.5 becomes 127.
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    // ARGB32 bytes: a, r, g, b.
    const uint8_t pixel[4] = {byte(color.a), byte(color.r), byte(color.g), byte(color.b)};
    for (int y = 0; y < image.GetHeight(); ++y) {
        uint8_t* row = image.GetRowPtr(y);
        for (int x = 0; x < image.GetWidth(); ++x)
            std::memcpy(row + x * 4, pixel, 4);
    }
    // The smaller mips are derived from level 0, so this has to follow the writes above.
    texture.RebuildMipMap();
    texture.AwakeFromLoad(kDefaultAwakeFromLoad);
}

// Unpacks the alpha textures into one byte per layer and pixel, all layers of a pixel side by
// side: weights[(y * A + x) * n + layer]. It may also change m_AlphamapResolution, so callers must
// read that after the call.
void SplatDatabase::ReadAlphamaps(std::vector<uint8_t>& weights) {
    const int ownerID = owner != nullptr ? owner->GetInstanceID() : 0;
    for (size_t a = 0; a < m_AlphaTextures.size(); ++a) {
        Texture2D* t = GetAlphaTexture(int(a));
        if (t == nullptr) {
            ONDRA_ERROR_OBJECT(FormatString("splatdatabase alphamap %d is null", int(a)), ownerID);
        } else if (t->GetDataWidth() != m_AlphamapResolution) {
            if (a == 0) {
                LogMessage(FormatString("splatdatabase alphamap %d texture size doesn't match "
                                        "alphamap resolution setting: please resave the "
                                        "terrain asset.",
                                        0),
                           0, "", __LINE__, kLogModeWarning, ownerID);
                // The first texture decides the resolution. Later ones are compared with the
                // adopted value, as the loop has not reached them yet.
                m_AlphamapResolution = t->GetDataWidth();
            } else {
                ONDRA_ERROR_OBJECT(FormatString("splatdatabase alphamap %d texture size doesn't "
                                                "match to other alphamap textures.",
                                                int(a)),
                                   ownerID);
            }
        }
    }
    const size_t n = m_Splats.size();
    const int A = std::max(m_AlphamapResolution, 0);
    // Layers without an alpha texture weigh 0 rather than whatever the buffer held.
    weights.assign(n * size_t(A) * size_t(A), 0);
    std::vector<uint32_t> pixels;
    for (int a = 0; a < LayerTextureCount(n); ++a) {
        // The last texture may be partly used: with 6 layers, texture 0 serves 4 and texture 1
        // serves 2.
        const int k = std::min<int>(4, int(n) - 4 * a);
        Texture2D* t = GetAlphaTexture(a);
        // The buffer holds exactly A * A pixels, so a texture of any other size must not be read
        // into it; its layers keep weight 0.
        if (t == nullptr || t->GetDataWidth() != A || t->GetDataHeight() != A) {
            ONDRA_ERROR_OBJECT(FormatString("splatdatabase alphamap %d is invalid", a), ownerID);
            continue;
        }
        pixels.assign(size_t(A) * size_t(A), 0);
        if (!t->GetPixels32(0, pixels.data()))
            continue;
        for (size_t p = 0; p < pixels.size(); ++p) {
            uint8_t bytes[4];
            std::memcpy(bytes, &pixels[p], 4);
            // Byte j of texture a is the weight of layer 4a + j, so layer 5 comes from byte 1 of
            // texture 1.
            for (int j = 0; j < k; ++j)
                weights[p * n + size_t(4 * a + j)] = bytes[j];
        }
    }
}

// Bakes all layers into the base map. With awake false the pixels are written but AwakeBasemap is
// left to the caller. The early returns leave the dirty flag set, so a later call tries again.
void SplatDatabase::RebuildBasemap(bool awake) {
    const int B = std::max(m_BaseMapResolution, 1);
    if (baseMap == nullptr) {
        // No instance ID yet: the loading thread may be building it; the main thread's
        // awake gives it one.
        const ClassTypeRecord* record = FindClassRecord(ClassID_Texture2D);
        if (record == nullptr || record->factory == nullptr)
            return;
        baseMap = static_cast<Texture2D*>(
            record->factory(kMemBaseObject, kCreateObjectFromNonMainThread));
        if (baseMap == nullptr)
            return;
        baseMap->Reset();
        baseMap->InitTexture(B, B, kTexFormatRGBA32, Texture2D::kMipmapMask, 1);
    } else if (baseMap->GetDataWidth() != B || baseMap->GetDataHeight() != B ||
               baseMap->GetTextureFormat() != kTexFormatRGBA32 || !baseMap->HasMipMap()) {
        baseMap->ResizeWithFormat(B, B, kTexFormatRGBA32, true);
    }
    ImageReference target;
    if (!baseMap->GetImageReference(&target, 0, 0))
        return;
    // Without an owner the terrain counts as 1 by 1 by 1, which keeps the divisions below
    // meaningful.
    const Vector3f size = owner != nullptr ? owner->GetHeightmap().GetSize() : Vector3f(1, 1, 1);
    const size_t n = m_Splats.size();

    // 16.16 fixed point; coordinates wrap by their masks, so the sums are taken modulo 2^32.
    struct Sampler {
        // One 32-bit colour per texel of the chosen mip, row after row, mipW to a row.
        std::vector<uint32_t> pixels;
        uint32_t mipW = 1;
        // In 16.16 the upper half is the texel and the lower half its fraction. For a 256-texel
        // mip the mask is 0xFFFFFF, so stepping past texel 255 returns to 0.
        uint32_t maskU = 0, maskV = 0, stepU = 0, halfStepU = 0, stepV = 0, u0 = 0, v = 0, u = 0;
        uint32_t rowStart = 0;
    };
    std::vector<Sampler> samplers(n);
    int colorSpace = 0;
    const int ownerID = owner != nullptr ? owner->GetInstanceID() : 0;
    for (size_t s = 0; s < n; ++s) {
        Sampler& sampler = samplers[s];
        const SplatPrototype& layer = m_Splats[s];
        Object* object = ResolveInstanceID(layer.texture.GetInstanceID());
        Texture2D* t = object != nullptr && object->IsDerivedFrom(ClassID_Texture2D)
                           ? static_cast<Texture2D*>(object)
                           : nullptr;
        if (t == nullptr) {
            ONDRA_ERROR_OBJECT(FormatString("Terrain splat %d is null.", int(s)), ownerID);
            // A missing layer texture is drawn as a single white texel, so its weight still adds
            // brightness.
            sampler.pixels.assign(1, 0xFFFFFFFFu);
            continue; // a one-pixel sampler with every step 0
        }
        if (t->GetStoredColorSpace() != 0)
            colorSpace = 1;
        const int w = t->GetDataWidth(), h = t->GetDataHeight();
        // Repeats of the texture across the terrain: 1000 units with tiles of 10 give 100.
        const float tilesX = size.x / layer.tileSize.x;
        const float tilesZ = size.z / layer.tileSize.y;
        // Base map pixels per tile: 1024 / 100 gives 10. At least 1, so the division below cannot
        // be by zero.
        const int64_t pxX = std::max(1, TruncateToInt(float(B) / tilesX));
        const int64_t pxZ = std::max(1, TruncateToInt(float(B) / tilesZ));
        const int64_t ratio = std::max<int64_t>(1, (int64_t(w) * h) / (pxX * pxZ));
        // Each mip has a quarter of the texels, hence half the logarithm. A 512 x 512 texture over
        // 10 x 10 pixels has a ratio of 2621, which gives mip 5, 16 texels wide.
        int mip = int(0.5 * std::log2(double(ratio)));
        mip = std::clamp(mip, 0, std::max(0, t->CountDataMipmaps() - 1));
        const int M = GetMinimumTextureSizeForFormat(t->GetTextureFormat());
        const int mipW = std::max(w >> mip, M), mipH = std::max(h >> mip, M);
        sampler.pixels.assign(size_t(mipW) * size_t(mipH), 0);
        if (!t->GetPixels32(mip, sampler.pixels.data())) {
            ONDRA_ERROR_OBJECT("Failed to get pixels of splat texture", ownerID);
            // An unreadable texture contributes black, unlike a missing one, which is white.
            std::fill(sampler.pixels.begin(), sampler.pixels.end(), 0u);
        }
        sampler.mipW = uint32_t(mipW);
        sampler.maskU = uint32_t(mipW) * 65536u - 1u;
        sampler.maskV = uint32_t(mipH) * 65536u - 1u;
        // Texels per base map pixel: 100 tiles of 16 texels over 1024 pixels is 1.5625, or 102400
        // in 16.16.
        const int32_t stepU = TruncateToInt(tilesX * float(mipW) / float(B) * 65536.0f);
        const int32_t stepV = TruncateToInt(tilesZ * float(mipH) / float(B) * 65536.0f);
        sampler.stepU = uint32_t(stepU);
        sampler.stepV = uint32_t(stepV);
        sampler.u0 = uint32_t(
            TruncateToInt(tilesX * (layer.tileOffset.x / size.x) * float(mipW) * 65536.0f));
        // Half a step in, rounded toward zero as for a signed step.
        sampler.v = (uint32_t(TruncateToInt(tilesZ * (layer.tileOffset.y / size.z) * float(mipH) *
                                            65536.0f)) +
                     uint32_t(stepV / 2)) &
                    sampler.maskV;
        sampler.halfStepU = uint32_t(stepU / 2);
    }
    baseMap->SetStoredColorSpaceNoDirty(colorSpace);

    if (n == 0) {
        for (int y = 0; y < B; ++y)
            std::memset(target.GetRowPtr(y), 0xFF, size_t(B) * 4);
    } else {
        std::vector<uint8_t> weights;
        ReadAlphamaps(weights);
        // Read only now, because ReadAlphamaps may have adopted another resolution.
        int A = m_AlphamapResolution;
        if (A <= 0) { // an empty first alpha texture: every layer weighs 0
            A = 1;
            weights.assign(n, 0);
        }
        // Picks the nearest lower weight without blending: with A 512 and B 1024 the step is
        // 32768, so pixel 3 reads weight column 1.
        const int stepA = int((int64_t(A) * 65536) / B);
        for (int y = 0; y < B; ++y) {
            const int ay = int((int64_t(y) * stepA) >> 16);
            // Each row starts again at the left edge; v is kept, as it advances once per row.
            for (Sampler& sampler : samplers) {
                sampler.u = (sampler.u0 + sampler.halfStepU) & sampler.maskU;
                sampler.rowStart = sampler.mipW * (sampler.v >> 16);
            }
            uint8_t* row = target.GetRowPtr(y);
            for (int x = 0; x < B; ++x) {
                const int ax = int((int64_t(x) * stepA) >> 16);
                uint32_t sum = 0;
                for (size_t s = 0; s < n; ++s) {
                    Sampler& sampler = samplers[s];
                    // A masked coordinate never exceeds its mask, so the column stays below mipW;
                    // the minimum bounds the whole index to the buffer.
                    const size_t texel = std::min(size_t(sampler.rowStart + (sampler.u >> 16)),
                                                  sampler.pixels.size() - 1);
                    uint8_t c[4];
                    std::memcpy(c, &sampler.pixels[texel], 4);
                    const uint32_t w = weights[(size_t(ay) * size_t(A) + size_t(ax)) * n + s];
                    // The shift divides by 256, so full weight on a full channel gives 254, not
                    // 255. The fourth byte is always 0.
                    const uint8_t weighted[4] = {uint8_t((w * c[0]) >> 8), uint8_t((w * c[1]) >> 8),
                                                 uint8_t((w * c[2]) >> 8), 0};
                    uint32_t word;
                    std::memcpy(&word, weighted, 4);
                    // Adds all channels in one operation. This relies on each channel's total
                    // staying within 255, or it would carry into the next byte; layer weights that
                    // together make at most 255 keep to that.
                    sum += word;
                    sampler.u = (sampler.u + sampler.stepU) & sampler.maskU;
                }
                std::memcpy(row + x * 4, &sum, 4);
            }
            for (Sampler& sampler : samplers)
                sampler.v = (sampler.v + sampler.stepV) & sampler.maskV;
        }
    }
    baseMap->RebuildMipMap();
    if (awake)
        AwakeBasemap();
    baseMapDirty = false;
}

// Finishes a base map built without an instance ID; does nothing when none was built.
void SplatDatabase::AwakeBasemap() {
    if (baseMap == nullptr)
        return;
    // Runs once per texture, on its first awake. The ID is assigned before AwakeFromLoad, and the
    // hide flags keep this derived texture from being saved.
    if (baseMap->GetInstanceID() == 0) {
        AssignInstanceID(baseMap);
        baseMap->SetHideFlags(kHideAndDontSave);
        baseMap->SetWrapMode(1);
    }
    baseMap->AwakeFromLoad(kDefaultAwakeFromLoad);
}

// Returns true when a rebuild was attempted. It asks for the awake step too, so it belongs on the
// main thread.
bool SplatDatabase::RebuildBasemapIfDirty() {
    if (!baseMapDirty)
        return false;
    RebuildBasemap(true);
    return true;
}
