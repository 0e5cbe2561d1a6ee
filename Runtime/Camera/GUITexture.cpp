/*
 * Draws a texture into a screen rectangle as one quad, or as a nine-patch of sixteen vertices when
 * any border is non-zero. DrawGUITexture writes the geometry into a chunk of the device's dynamic
 * buffer, binds the texture with the scale from GetGUITextureScale, and draws that chunk for each
 * material pass that can be set. The given material is used unless it is 0, which selects the
 * default one.
 */
#include "Camera/GUITexture.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/VertexBuffer.h"
#include "Textures/Texture.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureFormat.h"

#include <algorithm>
#include <cmath>

ONDRA_DEFINE_SERVICE_SLOT(GUITextureMaterialServicesSlot, GUITextureMaterialServices,
                          NullGUITextureMaterialServices)

namespace {

constexpr int kPrimitiveTrianglesMode = 0;

// Indices for a 4 by 4 vertex grid numbered row by row: nine cells of two triangles make 9 * 6 =
// 54. Cell r = 1, c = 2 starts at a = 6 and gives 6, 10, 7, 7, 10, 11.
struct NinePatchTable {
    std::uint16_t indices[54];
    NinePatchTable() : indices() {
        int n = 0;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                const int a = 4 * r + c;
                const int cell[6] = {a, a + 4, a + 1, a + 1, a + 4, a + 5};
                for (int i : cell)
                    indices[n++] = std::uint16_t(i);
            }
        }
    }
};
const NinePatchTable kNinePatch;
constexpr std::uint16_t kQuadIndices[6] = {0, 2, 1, 1, 2, 3};

float Snap(float v) {
    return std::floor(v + 0.5f);
}

// A power of two has a single bit set: 8 & 7 is 0, while 6 & 5 is 4. Zero would pass the bit test,
// hence the v > 0.
bool IsPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

bool IsUsableAtNPOTSize(const Texture& texture) {
    if (gGraphicsCaps.npot >= 2)
        return true;
    // At level 1 a texture must have no mip maps and no compressed format; below that none
    // qualifies.
    if (gGraphicsCaps.npot != 1 || texture.HasMipMap())
        return false;
    const auto* texture2D = dynamic_cast<const Texture2D*>(&texture);
    return texture2D == nullptr || !IsCompressedTextureFormat(texture2D->GetTextureFormat());
}

} // namespace

const std::uint16_t* GetNinePatchIndices() {
    return kNinePatch.indices;
}

void GetGUITextureScale(const Texture& texture, float& sx, float& sy, bool& raw) {
    sx = texture.GetUVScaleX();
    sy = texture.GetUVScaleY();
    raw = false;
    const int w = texture.GetDataWidth(), h = texture.GetDataHeight();
    if (texture.GetDimension() == 2 && (!IsPowerOfTwo(w) || !IsPowerOfTwo(h)) &&
        !IsUsableAtNPOTSize(texture) && texture.GetUsageMode() != 6) {
        // Handles an image that fills only part of its stored size: 100 texels in a width of 128
        // scale sx by 100 / 128 = 0.78125. Both sizes are shifted by the master texture limit when
        // there are mip maps, and a stored size shifted down to 0 is skipped to avoid dividing by
        // zero.
        const int s = texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
        const int dw = texture.GetGLWidth() >> s, dh = texture.GetGLHeight() >> s;
        if (dw >= 1)
            sx *= float(w >> s) / float(dw);
        if (dh >= 1)
            sy *= float(h >> s) / float(dh);
        raw = true;
    }
}

void DrawGUITexture(const Rectf& rect, Texture* texture, const Rectf& source, int left, int right,
                    int top, int bottom, std::uint32_t color, int material) {
    GUITextureMaterialServices& materials = GUITextureMaterialServicesSlot().Get();
    const int defaultMaterial = materials.GetDefaultMaterial();
    if (texture == nullptr) {
        ONDRA_ERROR("DrawGUITexture: texture is null");
        return;
    }
    // Each edge is snapped by itself, not the width: x = 0.4 with width 10.2 gives 0 and 11, and a
    // neighbour starting at 10.6 also starts at 11, leaving no gap.
    const float x0 = Snap(rect.x), x1 = Snap(rect.x + rect.width);
    const float yA = Snap(rect.y + rect.height), yB = Snap(rect.y);
    const float u0 = source.x, u1 = source.x + source.width;
    const float v0 = source.y, v1 = source.y + source.height;
    const bool nine = left != 0 || right != 0 || top != 0 || bottom != 0;
    const std::uint32_t vertexCount = nine ? 16 : 4, indexCount = nine ? 54 : 6;

    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    if (!vbo.GetChunk(kGUITextureChannelMask, vertexCount, indexCount, kPrimitiveTrianglesMode,
                      &vertexMemory, &indexMemory))
        return;
    auto* out = static_cast<GUITextureVertex*>(vertexMemory);
    if (!nine) {
        out[0] = {x0, yA, 0, color, u0, v0};
        out[1] = {x1, yA, 0, color, u1, v0};
        out[2] = {x0, yB, 0, color, u0, v1};
        out[3] = {x1, yB, 0, color, u1, v1};
        std::copy(kQuadIndices, kQuadIndices + 6, static_cast<std::uint16_t*>(indexMemory));
    } else {
        // Borders count texels and cover as many screen units, so corners keep their size while
        // the middle stretches: left = 8 on a 64-wide texture is 8 units in x and 8 / 64 = 0.125
        // in u.
        const float w = float(texture->GetDataWidth()), h = float(texture->GetDataHeight());
        const float xs[4] = {x0, x0 + float(left), x1 - float(right), x1};
        const float us[4] = {u0, u0 + float(left) / w, u1 - float(right) / w, u1};
        // Rows start at yA, the larger y, which is paired with v0; the bottom border is therefore
        // measured from yA and the top one from yB.
        const float ys[4] = {yA, yA - float(bottom), yB + float(top), yB};
        const float vs[4] = {v0, v0 + float(bottom) / h, v1 - float(top) / h, v1};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                out[4 * r + c] = {xs[c], ys[r], 0, color, us[c], vs[r]};
        std::copy(kNinePatch.indices, kNinePatch.indices + 54,
                  static_cast<std::uint16_t*>(indexMemory));
    }
    // Comes before the missing-material return, so that each chunk obtained is also released.
    vbo.ReleaseChunk(vertexCount, indexCount);

    const int use = material != 0 ? material : defaultMaterial;
    if (use == 0)
        return; // no material yet: the chunk is written and not drawn
    float st[4] = {1, 1, 0, 0};
    bool raw = false;
    GetGUITextureScale(*texture, st[0], st[1], raw);
    materials.BindMainTexture(use, *texture, st, raw);
    const int passes = materials.GetPassCount(use);
    // A pass without channel assignments is skipped; the others reuse the same chunk without
    // rewriting it.
    for (int pass = 0; pass < passes; ++pass)
        if (const ChannelAssigns* channels = materials.SetPass(use, pass))
            vbo.DrawChunk(*channels);
}

void DrawGUITextureDefaultSourceRect(const Rectf& rect, Texture* texture, int left, int right,
                                     int top, int bottom, std::uint32_t color, int material) {
    DrawGUITexture(rect, texture, Rectf(0, 0, 1, 1), left, right, top, bottom, color, material);
}

void DrawGUITexture(const Rectf& rect, Texture* texture, std::uint32_t color, int material) {
    DrawGUITexture(rect, texture, Rectf(0, 0, 1, 1), 0, 0, 0, 0, color, material);
}
