#pragma once
// ClientGPUSkinningInfo: the GPU skinning state the client hands out in place of the real
// device's. The layout (vertex count, channel mask, stride, bones per vertex) lives on the
// real object, which the worker skins; the destination is the client's vertex-buffer proxy,
// whose real buffer the worker (or the direct path) hands the real object at each
// SkinOnGPU. The update operations are carried by the client's device operations, so the
// proxy's own do nothing.

#include "GfxDevice/GPUSkinningInfo.h"

class GfxDeviceClient;

struct ClientGPUSkinningInfo final : GPUSkinningInfo {
    ClientGPUSkinningInfo(GfxDeviceClient& owner, GPUSkinningInfo* realInfo)
        : real(realInfo), client(owner) {
        m_ChannelMask = 0;
    }
    ~ClientGPUSkinningInfo() override = default; // the real object is the device's to delete

    int GetVertexCount() const override { return real->GetVertexCount(); }
    uint32_t GetChannelMask() const override { return real->GetChannelMask(); }
    int GetStride() const override { return real->GetStride(); }
    int GetBonesPerVertex() const override { return real->GetBonesPerVertex(); }
    // A change waits until the worker has replayed every pass written before it, since those
    // read the layout of the real object while they run.
    void SetVertexCount(int count) override;
    void SetChannelMask(uint32_t mask) override;
    void SetStride(int stride) override;
    void SetBonesPerVertex(int bones) override;
    // GetDestVBO and SetDestVBO keep the base's own field: the client's proxy.

    void UpdateSourceData(const void*, const void*, bool) override {}
    void UpdateBonePoses(int, const float*) override {}
    bool SkinOnGPU(bool) override { return false; }

    GPUSkinningInfo* const real;
    GfxDeviceClient& client;
};
