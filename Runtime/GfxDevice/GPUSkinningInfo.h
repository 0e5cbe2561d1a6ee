#pragma once
// A device's GPU skinning state as the renderer of skinned meshes fills it: the source layout
// (vertex count, channel mask, stride of the stream holding position, normal and tangent,
// bones per vertex) and the vertex buffer the skinned vertices are written into. A device that
// skins on the GPU derives its own state from this and makes it in CreateGPUSkinningInfo.

#include <cstdint>

class VBO;

struct GPUSkinningInfo {
    virtual ~GPUSkinningInfo() = default;

    virtual int GetVertexCount() const { return m_VertexCount; }
    virtual uint32_t GetChannelMask() const { return m_ChannelMask; }
    virtual int GetStride() const { return m_Stride; }
    virtual VBO* GetDestVBO() const { return m_DestVBO; }
    virtual int GetBonesPerVertex() const { return m_BonesPerVertex; }
    virtual void SetVertexCount(int count) { m_VertexCount = count; }
    virtual void SetChannelMask(uint32_t mask) { m_ChannelMask = mask; }
    virtual void SetStride(int stride) { m_Stride = stride; }
    virtual void SetDestVBO(VBO* vbo) { m_DestVBO = vbo; }
    virtual void SetBonesPerVertex(int bones) { m_BonesPerVertex = bones; }

    virtual void UpdateSourceData(const void* vertices, const void* influences, bool dirty) = 0;
    virtual void UpdateBonePoses(int count, const float* poses) = 0;
    // False when the state cannot be skinned on the GPU: the caller skins on the CPU instead.
    virtual bool SkinOnGPU(bool lastThisFrame) = 0;

protected:
    int m_VertexCount = 0;
    uint32_t m_ChannelMask = 1;
    int m_Stride = 0;
    VBO* m_DestVBO = nullptr;
    int m_BonesPerVertex = 4;
};
