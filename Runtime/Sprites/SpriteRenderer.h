#pragma once
// SpriteRenderer (class 212): draws one sprite tinted with a colour. It owns no mesh: at draw
// time the sprite's vertices and indices go into the device's dynamic vertex buffer with the
// colour baked into every vertex, one renderer at a time or, for a run handed over by the
// device's batch renderer, as dynamic batches of at most 2048 indices transformed on the CPU.
// The sprite's texture reaches the shader through the renderer's own property block
// ("_MainTex", "_MainTex_TexelSize"), so sprites of one atlas batch under one shared material.
// Main thread only.

#include "Core/BaseObject/PPtr.h"
#include "Core/Math/Color.h"
#include "GfxDevice/GfxDeviceBatching.h"
#include "Scene/Renderer/Renderer.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>

class PropertyBlock;
class Sprite;
class Texture2D;

class SpriteRenderer : public Renderer, public BatchableRenderer {
public:
    static constexpr int kClassID = 212;
    // The most indices one dynamic batch of sprites holds.
    static constexpr std::uint32_t kMaxBatchIndices = 2048;

    SpriteRenderer(MemLabelId label, ObjectCreationMode mode);
    ~SpriteRenderer() override;

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // One material slot holding the default sprite material (empty when it is missing).
    void Reset() override;
    DECLARE_OBJECT_SERIALIZE();

    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    // Draws the sprite through a dynamic-buffer chunk; the subset index is ignored.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // BatchableRenderer.
    std::uint8_t GetBatchRendererType() const override { return kBatchRendererSprite; }
    void RenderSubset(int subsetIndex, const ChannelAssigns& channels) override {
        Render(subsetIndex, channels);
    }

    // Stores a different sprite, marks the bounds dirty and refreshes the texture properties;
    // the same sprite again changes nothing.
    void SetSprite(PPtr<Sprite> sprite);
    PPtr<Sprite> GetSprite() const { return m_Sprite; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }

    // The sprite's texture and texel size into the renderer's property block, then the
    // custom-properties hash the batch renderer compares. Nothing without a sprite.
    void RefreshSpriteProperties();
    static void SetupSpriteProperties(PropertyBlock& block, const Texture2D* texture);

    // From the resolved sprite's render data; zeros / nulls without a sprite or indices.
    void GetGeometryCounts(std::uint32_t& indexCount, std::uint32_t& vertexCount) const;
    void GetGeometryPointers(const void*& vertices, const std::uint16_t*& indices) const;
    // The tint as the 32-bit vertex colour (sRGB to linear first in linear colour space).
    std::uint32_t GetVertexColor() const;

    // Draws a run of sprite-renderer batch items (the batch renderer's flush) in batches of
    // at most kMaxBatchIndices indices and kMaxDynamicBatchVertices vertices.
    static void RenderMultiple(const BatchItem* items, int count, const ChannelAssigns& channels);
    static void DrawBatch(const BatchItem* items, int count, std::uint32_t indexTotal,
                          std::uint32_t vertexTotal, const ChannelAssigns& channels);

    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
    // The built-in "Sprites-Default.mat" (0 when not found), looked up once graphics exist.
    static int GetDefaultSpriteMaterial();
    static void LookUpDefaultSpriteMaterial();

private:
    Sprite* ResolveSprite() const;

    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
};

// The vertex channels a sprite draw writes for the shader's channels: position, colour and
// the first UV set always; the normal when the shader reads a normal or a tangent (sprite
// vertices carry a tangent only together with a normal), the tangent when it reads one.
std::uint32_t GetSpriteChannelMask(const ChannelAssigns& channels);
// The colour conversion of sprite vertices: each of r, g, b from sRGB to linear when `linear`
// (values of 1 and above stay), then bytes (not above 0 gives 0, above 1 gives 255, else
// value x 255 + 0.5 truncated), packed r, g, b, a from the low byte up.
std::uint32_t SpriteVertexColor(const ColorRGBAf& color, bool linear);
