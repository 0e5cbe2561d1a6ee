#pragma once
// ClientGPUSkinningInfo: the GPU skinning state the client hands out in place of the real
// device's. The layout (vertex count, channel mask, stride, bones per vertex) lives on the
// real object, which the worker skins; the destination is the client's vertex-buffer proxy,
// whose real buffer the worker (or the direct path) hands the real object at each
// SkinOnGPU. The update operations are carried by the client's device operations, so the
// proxy's own do nothing.

#include "GfxDevice/GPUSkinningInfo.h"

struct ClientGPUSkinningInfo final : GPUSkinningInfo {
    explicit ClientGPUSkinningInfo(GPUSkinningInfo* realInfo) : real(realInfo) {
        m_ChannelMask = 0;
    }
    ~ClientGPUSkinningInfo() override = default; // the real object is the device's to delete

    int GetVertexCount() const override { return real->GetVertexCount(); }
    uint32_t GetChannelMask() const override { return real->GetChannelMask(); }
    int GetStride() const override { return real->GetStride(); }
    int GetBonesPerVertex() const override { return real->GetBonesPerVertex(); }
    void SetVertexCount(int count) override { real->SetVertexCount(count); }
    void SetChannelMask(uint32_t mask) override { real->SetChannelMask(mask); }
    void SetStride(int stride) override { real->SetStride(stride); }
    void SetBonesPerVertex(int bones) override { real->SetBonesPerVertex(bones); }
    // GetDestVBO and SetDestVBO keep the base's own field: the client's proxy.

    void UpdateSourceData(const void*, const void*, bool) override {}
    void UpdateBonePoses(int, const float*) override {}
    bool SkinOnGPU(bool) override { return false; }

    GPUSkinningInfo* const real;
};
