#pragma once
// The drawing half every renderer shares, scene renderers and one-frame renderers alike:
// lightmap index and tiling, shadow flags, renderer type, cached transform information,
// visibility and the custom property block with its hash. Culling and the render loops see
// every renderer through this base. Main thread only.

#include "Core/Math/AABB.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector4.h"

#include <cstdint>

struct ChannelAssigns;
class PropertyBlock;

// Renderer type of every one-frame (intermediate) renderer.
constexpr std::uint8_t kRendererTypeIntermediate = 9;
// Lightmap index values: 255 none, 254 counts as not lightmapped but set.
constexpr std::uint8_t kNoLightmapIndex = 255;
// Seed of the custom properties hash.
constexpr std::uint32_t kCustomPropertiesHashSeed = 0x9747B28Cu;

// Fields in declaration order (the constructor's defaults beside them).
struct BaseRendererData {
    Vector4f lightmapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f}; // scale x, y, offset x, y
    std::uint8_t rendererType = 0;
    std::uint8_t lightmapIndex = kNoLightmapIndex;
    std::uint8_t castShadows = 1;
    std::uint8_t receiveShadows = 1;
    std::uint8_t visible = 0; // a camera sees the renderer
    std::uint8_t transformDirty = 1;
    std::uint8_t boundsDirty = 1;
    std::uint8_t reserved = 0;
    // Transform information, filled by the renderer's update operation.
    Matrix4x4f worldMatrix{};
    AABB worldAABB{};
    AABB localAABB{};
    float inverseUniformScale = 1.0f;
    std::int32_t worldTransformType = 0;
    PropertyBlock* customProperties = nullptr;
    std::uint32_t customPropertiesHash = 0;
    std::int32_t sortKey = 0; // sorting-layer index (low 16 bits), sorting order (high 16 bits)
};

class BaseRenderer {
public:
    explicit BaseRenderer(std::uint8_t rendererType);
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Draws one sub-mesh with the pass that is set.
    virtual void Render(int subMeshIndex, const ChannelAssigns& channels) = 0;
    // Refreshes the transform information (world matrix, bounds, scale, type).
    virtual void UpdateTransformInfo() = 0;
    virtual void BecameVisible() { m_Base.visible = 1; }
    virtual void BecameInvisible() { m_Base.visible = 0; }
    virtual int GetLayer() = 0;
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const { return 0; }
    // Instance ID of the material of a slot (0: none).
    virtual int GetMaterial(int /*index*/) const { return 0; }
    virtual int GetSubsetIndex(int materialIndex) const { return materialIndex; }
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual std::uint32_t GetGeometryIdentifier() const { return 0; }
    virtual int GetDistanceSortingOrder() const { return 0; }

    BaseRendererData& GetBaseData() { return m_Base; }
    const BaseRendererData& GetBaseData() const { return m_Base; }
    std::uint8_t GetRendererType() const { return m_Base.rendererType; }

    // World bounds; when either dirty flag is set, updates the transform information and
    // clears both flags first.
    const AABB& GetWorldAABB();
    const Matrix4x4f& GetWorldMatrix() const { return m_Base.worldMatrix; }
    int GetTransformType() const { return m_Base.worldTransformType; }

    // -1 when none (stored 255), else the index.
    int GetLightmapIndex() const {
        return m_Base.lightmapIndex == kNoLightmapIndex ? -1 : m_Base.lightmapIndex;
    }
    // -1 stores 255; 0-255 are stored; anything else logs an error and stores 255.
    void SetLightmapIndex(int index);
    bool IsLightmapped() const { return m_Base.lightmapIndex < 254; }
    bool HasLightmapIndex() const { return m_Base.lightmapIndex != kNoLightmapIndex; }
    const Vector4f& GetLightmapTilingOffset() const { return m_Base.lightmapTilingOffset; }

    bool GetCastShadows() const { return m_Base.castShadows != 0; }
    bool GetReceiveShadows() const { return m_Base.receiveShadows != 0; }
    bool IsVisibleInScene() const { return m_Base.visible != 0; }

    PropertyBlock* GetCustomProperties() const { return m_Base.customProperties; }
    std::uint32_t GetCustomPropertiesHash() const { return m_Base.customPropertiesHash; }
    // Hash of the custom property block's value words (0 without a block); stored and
    // returned. Called by whoever changes the block.
    std::uint32_t UpdateCustomPropertiesHash();

protected:
    // The instance ID that error messages name (0 for renderers that are not objects).
    virtual int GetLogContextID() const { return 0; }

    BaseRendererData m_Base;
};
