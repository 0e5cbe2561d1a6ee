#pragma once
// Drawing a texture into a screen rectangle with the device's current matrices, as a plain
// quad or, with borders, as a nine-patch whose border strips keep their texel size while the
// middle stretches. The immediate-mode GUI draws its boxes with it. Main thread only.

#include "Core/Math/Rect.h"
#include "seams/ServiceSlot.h"

#include <cstdint>

class Texture;
struct ChannelAssigns;

// What the drawing asks of materials (a service slot; the camera module installs the
// implementation over `Ondra::Material`, Camera/ShaderServices.h). Materials are instance IDs.
// Null: no default material and no passes, so nothing is drawn.
class GUITextureMaterialServices {
public:
    virtual ~GUITextureMaterialServices() = default;
    // The material made once from the built-in "Internal-GUITexture.shader" (0 while the
    // shader is missing; creation is tried again on the next call).
    virtual int GetDefaultMaterial() = 0;
    // Builds the material's property sheet when needed, marks its display lists stale, sets
    // "_MainTex" to the texture and, when the sheet has a "_MainTex_ST" vector, writes st into
    // it; with setRawUVScale the "_MainTex" environment takes the texture's ID with UV scale
    // (st[0], st[1]).
    virtual void BindMainTexture(int material, Texture& texture, const float st[4],
                                 bool setRawUVScale) = 0;
    virtual int GetPassCount(int material) = 0;
    // The channels to draw with, or null when the pass did not apply.
    virtual const ChannelAssigns* SetPass(int material, int pass) = 0;
};
class NullGUITextureMaterialServices : public GUITextureMaterialServices {
public:
    int GetDefaultMaterial() override { return 0; }
    void BindMainTexture(int, Texture&, const float*, bool) override {}
    int GetPassCount(int) override { return 0; }
    const ChannelAssigns* SetPass(int, int) override { return nullptr; }
};
ServiceSlot<GUITextureMaterialServices>& GUITextureMaterialServicesSlot();

// Vertex of the GUI quads: position (z = 0), colour bytes r g b a, texture coordinate.
struct GUITextureVertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};
static_assert(sizeof(GUITextureVertex) == 24, "GUI texture vertices are 24 bytes");
constexpr std::uint32_t kGUITextureChannelMask = 13; // position, colour, first uv

// `color` is the four bytes r, g, b, a in memory order; material 0 uses the default one.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left,
                    int right, int top, int bottom, std::uint32_t color, int material);
void DrawGUITextureDefaultSourceRect(const Rectf& screenRect, Texture* texture, int left, int right,
                                     int top, int bottom, std::uint32_t color, int material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, std::uint32_t color, int material);

// The nine-patch index table (54 entries) of the 4 x 4 grid.
const std::uint16_t* GetNinePatchIndices();
// The "_MainTex_ST" scale of a texture drawn by the GUI (padded textures the device cannot
// sample at their own size draw their used part only).
void GetGUITextureScale(const Texture& texture, float& outX, float& outY, bool& outRaw);
