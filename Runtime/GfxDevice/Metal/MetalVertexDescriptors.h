#pragma once
// Vertex descriptors of the Metal device, cached under a 76-byte byte-compared key: for mesh
// vertex data (fixed-function or generic attribute layout), for the dynamic buffer's packed
// chunks and for immediate mode's 76-byte vertices. A component without a source channel
// reads the default colour stream (four 1.0 floats at buffer index 5).

#include "GfxDevice/GfxDeviceTypes.h"
#include "GfxDevice/Metal/MetalStateCaches.h"
#include "GfxDevice/VertexBuffer.h"

#include <cstdint>

// Key: the channel assignment, the six channel descriptions, the packed strides and both
// texture-generation masks (76 bytes, no padding).
struct MetalVertexDescriptorKey {
    ChannelAssigns channels;
    ChannelInfo channelInfo[kShaderChannelCount];
    uint32_t packedStrides;
    uint32_t positionMask;
    uint32_t normalMask;
};
static_assert(sizeof(MetalVertexDescriptorKey) == 76, "the vertex descriptor key is 76 bytes");

struct MetalVertexDescriptorEntry {
    MetalStateRef descriptor;
    bool readsDefaultColor = false;
};

// Metal vertex formats of the engine's channel formats (0 float, 1 half, 2 byte colour,
// 3 byte) and dimensions; 0 for none.
int MetalVertexFormat(int format, int dimension);

class MetalVertexDescriptorCache {
public:
    // Mesh data. `positionMask` / `normalMask`: units whose texture generation needs the
    // position / normal (fixed-function layout only).
    const MetalVertexDescriptorEntry*
    MetalVertexDescriptorFor(MetalDevice& device, const ChannelAssigns& channels,
                             const ChannelInfo info[kShaderChannelCount], uint32_t packedStrides,
                             uint32_t positionMask, uint32_t normalMask);
    // The dynamic buffer: channels of `channelMask` packed in order on stream 0.
    const MetalVertexDescriptorEntry*
    MetalDynamicVertexDescriptorFor(MetalDevice& device, const ChannelAssigns& channels,
                                    uint32_t channelMask, uint32_t positionMask,
                                    uint32_t normalMask);
    // Immediate mode: `texCoordCount` coordinates, `sourceMask` the assignment's source
    // channels.
    const MetalVertexDescriptorEntry*
    MetalImmediateVertexDescriptorFor(MetalDevice& device, int texCoordCount, uint32_t sourceMask,
                                      uint32_t positionMask, uint32_t normalMask);
    size_t Count() const { return m_Entries.size() + m_Immediate.size(); }
    void Clear() {
        m_Entries.clear();
        m_Immediate.clear();
    }

private:
    struct ImmediateKey {
        int32_t texCoordCount;
        uint32_t sourceMask, positionMask, normalMask;
    };
    MetalByteKeyedMap<MetalVertexDescriptorKey, MetalVertexDescriptorEntry> m_Entries;
    MetalByteKeyedMap<ImmediateKey, MetalVertexDescriptorEntry> m_Immediate;
};
