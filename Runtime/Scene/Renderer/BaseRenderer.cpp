/*
 * Implements the shared renderer state that needs more than a plain accessor: lazily refreshed
 * world bounds, the lightmap index packed into one byte, and the hash of the custom property
 * block.
 */
#include "Scene/Renderer/BaseRenderer.h"

#include "Core/Log/LogMessage.h"
#include "Core/Log/MurmurHash.h"
#include "Scene/Renderer/PropertyBlock.h"

BaseRenderer::BaseRenderer(std::uint8_t rendererType) {
    m_Base.rendererType = rendererType;
    m_Base.worldMatrix.SetIdentity();
}

BaseRenderer::~BaseRenderer() = default;

const AABB& BaseRenderer::GetWorldAABB() {
    // One update refreshes matrix and bounds together, so either flag triggers it and both are
    // cleared.
    if (m_Base.transformDirty != 0 || m_Base.boundsDirty != 0) {
        UpdateTransformInfo();
        m_Base.transformDirty = 0;
        m_Base.boundsDirty = 0;
    }
    return m_Base.worldAABB;
}

void BaseRenderer::SetLightmapIndex(int index) {
    if (index == -1) {
        m_Base.lightmapIndex = kNoLightmapIndex;
    } else if (index >= 256 || index < 0) {
        // Without this range check the cast would wrap 256 to 0, a valid lightmap.
        ONDRA_ERROR_OBJECT("Lightmap index must be less than 256", GetLogContextID());
        m_Base.lightmapIndex = kNoLightmapIndex;
    } else {
        m_Base.lightmapIndex = static_cast<std::uint8_t>(index);
    }
}

std::uint32_t BaseRenderer::UpdateCustomPropertiesHash() {
    const PropertyBlock* block = m_Base.customProperties;
    // The length is in bytes: 8 values hash 32 bytes.
    m_Base.customPropertiesHash =
        block == nullptr
            ? 0u
            : MurmurHash2A(block->GetValues(), std::size_t(block->GetValueCount()) * sizeof(float),
                           kCustomPropertiesHashSeed);
    return m_Base.customPropertiesHash;
}
