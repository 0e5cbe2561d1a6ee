#pragma once
// The Metal device's state objects, cached under byte-compared keys: the engine's four state
// descriptions (equal bytes give the same record), depth-stencil states and render pipeline
// states. No state object is made for a key seen before. Also the engine-to-Metal enumeration
// tables.

#include "GfxDevice/GLES/GLESDeviceTypes.h"
#include "platform/Metal/MetalStandIn.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

// Orders keys by their bytes (keys are zero-filled before their fields are set).
template <typename Key> struct MetalKeyBytesLess {
    bool operator()(const Key& a, const Key& b) const {
        return std::memcmp(&a, &b, sizeof(Key)) < 0;
    }
};
template <typename Key, typename Value>
using MetalByteKeyedMap = std::map<Key, Value, MetalKeyBytesLess<Key>>;

// Depth-stencil key: depth state, stencil state, inverted projection.
struct MetalDepthStencilKey {
    const GfxDepthState* depth;
    const GfxStencilState* stencil;
    uint8_t invertedProjection;
    uint8_t zero[7];
};

// Pipeline key (pointers take the native width).
struct MetalPipelineKey {
    const void* vertexProgram;
    const void* fragmentProgram;
    const void* vertexDescriptor;
    const GfxBlendState* blend;
    uint32_t colorFormats[4];
    uint32_t depthFormat;
    uint32_t stencilFormat;
    int32_t fogMode;
    int32_t sampleCount;
    uint8_t depthWrite;
    uint8_t hasStencil;
    uint8_t zero[6];
};
static_assert(sizeof(MetalPipelineKey) == 4 * sizeof(void*) + 40);

// What the programs give a new pipeline: their functions for the key's fog mode and labels.
struct MetalPipelineFunctions {
    std::string vertexFunction, fragmentFunction, fragmentLabel, vertexDescriptor;
    bool compiles = true; // false: the stand-in's pipeline compiler reports an error
};

// Engine-to-Metal values.
int MetalPrimitiveType(int primitive);
int MetalBlendOperation(int op);
int MetalBlendFactor(int factor);
int MetalCompareFunction(int function);
int MetalCullMode(int mode);

class MetalStateCaches {
public:
    const GfxBlendState* Blend(const GfxBlendState& state);
    const GfxDepthState* Depth(const GfxDepthState& state);
    const GfxStencilState* Stencil(const GfxStencilState& state);
    const GfxRasterState* Raster(const GfxRasterState& state);

    // Looks the depth-stencil state up or makes it; `newerSystem` false exchanges the faces
    // under an inverted projection.
    MetalStateRef DepthStencil(MetalDevice& device, const MetalDepthStencilKey& key,
                               bool newerSystem = true);
    // The cached pipeline of a key (none cached as a failure too); false on a miss.
    bool FindPipeline(const MetalPipelineKey& key, MetalStateRef& out) const {
        auto it = m_Pipelines.find(key);
        if (it == m_Pipelines.end())
            return false;
        out = it->second;
        return true;
    }
    // Looks the pipeline up or makes it; a pipeline that fails to compile is cached as none.
    MetalStateRef Pipeline(MetalDevice& device, const MetalPipelineKey& key,
                           const MetalPipelineFunctions& functions);

    size_t BlendCount() const { return m_Blend.size(); }
    size_t DepthStencilCount() const { return m_DepthStencil.size(); }
    size_t PipelineCount() const { return m_Pipelines.size(); }
    void Clear();

private:
    MetalByteKeyedMap<GfxBlendState, int> m_Blend;
    MetalByteKeyedMap<GfxDepthState, int> m_Depth;
    MetalByteKeyedMap<GfxStencilState, int> m_Stencil;
    MetalByteKeyedMap<GfxRasterState, int> m_Raster;
    MetalByteKeyedMap<MetalDepthStencilKey, MetalStateRef> m_DepthStencil;
    MetalByteKeyedMap<MetalPipelineKey, MetalStateRef> m_Pipelines;
};

// Zero-filled keys.
inline MetalDepthStencilKey MakeMetalDepthStencilKey() {
    MetalDepthStencilKey key;
    std::memset(&key, 0, sizeof key);
    return key;
}
inline MetalPipelineKey MakeMetalPipelineKey() {
    MetalPipelineKey key;
    std::memset(&key, 0, sizeof key);
    return key;
}
