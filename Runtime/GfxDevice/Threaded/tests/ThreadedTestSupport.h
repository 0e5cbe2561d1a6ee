/*
 * Lets one test thread play both ends of the threaded device. The fixture registers a creator for
 * the counting device, creates the client with a 64 KiB ring and installs it as the global device.
 * A test then makes client calls, reads the bytes they left through the cursor, and calls Step to
 * replay them. The counting device logs calls by name and keeps some of their arguments, which the
 * test compares afterwards. A function-local static carries the device pointer from the creator to
 * the fixture.
 */
#pragma once
// Test support of the threaded device: a client over a recording real device whose worker
// the test steps (no thread), and a cursor over the ring's bytes.

#include "Core/Threads/ThreadedStreamBuffer.h"
#include "GfxDevice/GPUSkinningInfo.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/SkinningKernels.h"
#include "GfxDevice/Threaded/GfxCommands.h"
#include "GfxDevice/Threaded/GfxDeviceClient.h"
#include "GfxDevice/Threaded/GfxDeviceWorker.h"
#include "GfxDevice/VertexBuffer.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Reads the ring's bytes from an offset.
struct StreamCursor {
    // Borrows the ring's memory, so the stream must outlive the cursor. The offset just grows; it
    // is not wrapped at the ring's end.
    StreamCursor(const ThreadedStreamBuffer& stream, uint32_t start)
        : bytes(stream.GetBuffer()), offset(start) {}
    // After a single byte read at offset 8 the offset is 9, and the next aligned read starts at
    // 12.
    void Align() { offset = ThreadedStreamBuffer::AlignUp(offset, 4); }
    int32_t I32() {
        Align();
        int32_t value;
        std::memcpy(&value, bytes + offset, 4);
        offset += 4;
        return value;
    }
    float F32() {
        Align();
        float value;
        std::memcpy(&value, bytes + offset, 4);
        offset += 4;
        return value;
    }
    // A pointer field: 8 bytes at 4-byte alignment.
    const void* Ptr() {
        Align();
        uint64_t value;
        // The offset can be a multiple of 4 that is not one of 8, such as 12, so the value is
        // copied out; reading it through a uint64_t pointer would be misaligned.
        std::memcpy(&value, bytes + offset, 8);
        offset += 8;
        return reinterpret_cast<const void*>(uintptr_t(value));
    }
    // No alignment here, so runs of bytes are read back to back, and the next wider read skips the
    // padding after them.
    uint8_t Byte() { return bytes[offset++]; }
    const uint8_t* bytes;
    uint32_t offset;
};

// A dynamic buffer that keeps the last chunk's bytes.
class CapturingDynamicVBO : public DynamicVBO {
public:
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int,
                  void** outVertices, void** outIndices) override {
        // Channels are packed without gaps: mask 1 | 4 | 8 gives 12 + 4 + 8 = 24 bytes per vertex.
        uint32_t stride = 0;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
            if (channelMask & (1u << channel))
                stride += uint32_t(GetChannelSize(channel));
        // Refilling with zeros clears the previous chunk and may move the storage, so pointers
        // from an earlier GetChunk must not be used after this.
        vertices.assign(size_t(maxVertices) * stride, 0);
        indices.assign(maxIndices, 0);
        *outVertices = vertices.data();
        if (outIndices != nullptr)
            *outIndices = indices.data();
        return true;
    }
    // The used counts are ignored: both vectors keep the maximum size that was asked for.
    void ReleaseChunk(uint32_t, uint32_t) override { ++released; }
    void DrawChunk(const ChannelAssigns&) override { ++draws; }
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    int released = 0;
    int draws = 0;
};

// A real GPU skinning state: the base's fields, and what the device's updates gave it.
struct RecordingSkinningInfo final : GPUSkinningInfo {
    // The state's own updates do nothing, because the recording device writes the fields below
    // itself.
    void UpdateSourceData(const void*, const void*, bool) override {}
    void UpdateBonePoses(int, const float*) override {}
    bool SkinOnGPU(bool) override { return true; }
    const void* vertices = nullptr;
    const void* influences = nullptr;
    bool dirty = false;
    std::vector<float> poses;
    VBO* skinnedInto = nullptr;
    bool last = false;
    // -1 marks a state that has not been skinned yet, which a count of 0 could not tell apart.
    int vertexCountAtSkin = -1;
};

// The real device of the stepped tests: the null device, counting what the worker replays.
class ReplayCountingDevice : public NullGfxDevice {
public:
    ReplayCountingDevice() : NullGfxDevice(kGfxRendererGLES20) {}
    void Clear(uint32_t flags, const float color[4], float depth, int stencil) override {
        calls.push_back("Clear");
        NullGfxDevice::Clear(flags, color, depth, stencil);
    }
    void AcquireThreadOwnership() override { calls.push_back("Acquire"); }
    void ReleaseThreadOwnership() override { calls.push_back("Release"); }
    void PresentFrame() override { calls.push_back("Present"); }
    void BeginFrame() override {
        calls.push_back("BeginFrame");
        NullGfxDevice::BeginFrame();
    }
    void UploadTexture2D(TextureID texture, int, const uint8_t* data, int dataSize, int, int, int,
                         int, uint32_t, int, int, int) override {
        calls.push_back("UploadTexture2D");
        // The bytes are copied, so they can be compared after the source memory is reused. Null
        // data leaves the vector empty, whatever the size says.
        uploaded.assign(data, data + (data != nullptr ? dataSize : 0));
        uploadedTexture = texture;
    }
    void UploadTextureRegion(int a, int, int, int, const void* data, int size, int) override {
        calls.push_back("UploadTextureRegion");
        // Just the address is kept here; the bytes behind it are not copied.
        regionData = data;
        regionSize = size;
        regionFirst = a;
    }
    void SetViewport(int x, int y, int width, int height) override {
        calls.push_back("SetViewport");
        NullGfxDevice::SetViewport(x, y, width, height);
    }
    DeviceBlendState* CreateBlendState(const GfxBlendState&) override {
        calls.push_back("CreateBlendState");
        return BlendObject();
    }
    void SetBlendState(const DeviceBlendState* state, float) override { lastBlend = state; }
    // The address of an int serves as a non-null blend state with a stable identity. It is there
    // to be compared, not dereferenced.
    DeviceBlendState* BlendObject() { return reinterpret_cast<DeviceBlendState*>(&blendObject); }
    int blendObject = 0;
    const DeviceBlendState* lastBlend = nullptr;
    void SetColor(const float color[4]) override {
        calls.push_back("SetColor");
        std::memcpy(lastColor, color, sizeof(lastColor));
    }
    float lastColor[4] = {};
    void BeginSkinning(int count) override {
        calls.push_back("BeginSkinning:" + std::to_string(count));
    }
    bool SkinMesh(const SkinMeshInfo& skin, VBO* vbo) override {
        calls.push_back("SkinMesh:" + std::to_string(skin.vertexCount));
        skinnedInto = vbo;
        return true;
    }
    void EndSkinning() override { calls.push_back("EndSkinning"); }
    // The calls the client waits for answer success, so that a refused call is told apart.
    void FinishRendering() override { calls.push_back("FinishRendering"); }
    bool CaptureScreenshot(int, int, int, int, uint8_t*) override {
        calls.push_back("CaptureScreenshot");
        return true;
    }
    bool ReadbackImage(ImageReference&, int, int, int, int, int, int) override {
        calls.push_back("ReadbackImage");
        return true;
    }
    void SynchronousHook(int) override { calls.push_back("SynchronousHook"); }
    VBO* skinnedInto = nullptr;
    // GPU skinning, when `offersGPUSkinning` is set.
    GPUSkinningInfo* CreateGPUSkinningInfo() override {
        return offersGPUSkinning ? new RecordingSkinningInfo() : nullptr;
    }
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override {
        calls.push_back("DeleteGPUSkinningInfo");
        delete info;
    }
    bool SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override {
        calls.push_back("SkinOnGPU");
        // The cast holds because CreateGPUSkinningInfo hands out no other type.
        auto* state = static_cast<RecordingSkinningInfo*>(info);
        // Taken at replay time, so a test sees the target and the vertex count as they stood when
        // the skinning ran, not as they were set later.
        state->skinnedInto = state->GetDestVBO();
        state->last = lastThisFrame;
        state->vertexCountAtSkin = state->GetVertexCount();
        return skinOnGPUAnswer;
    }
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* influences,
                              bool dirty) override {
        calls.push_back("UpdateSkinSourceData");
        auto* state = static_cast<RecordingSkinningInfo*>(info);
        state->vertices = vertices;
        state->influences = influences;
        state->dirty = dirty;
    }
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int count, const float* poses) override {
        calls.push_back("UpdateSkinBonePoses");
        // A pose is 16 floats, so two bones copy 32.
        static_cast<RecordingSkinningInfo*>(info)->poses.assign(poses, poses + count * 16);
    }
    bool offersGPUSkinning = false;
    bool skinOnGPUAnswer = true;
    DynamicVBO& GetDynamicVBO() override { return dynamic; }
    CapturingDynamicVBO dynamic;
    std::vector<uint8_t> uploaded;
    int uploadedTexture = 0;
    const void* regionData = nullptr;
    int regionSize = -1;
    int regionFirst = 0;
    std::vector<std::string> calls;
};

// Returned by reference so that the creator can assign it. The pointer does not own the device and
// names the last one created.
inline ReplayCountingDevice*& CountingDevice() {
    static ReplayCountingDevice* device = nullptr;
    return device;
}
inline GfxDevice* CreateCountingDevice() {
    CountingDevice() = new ReplayCountingDevice();
    return CountingDevice();
}

// A client (flags 17: threaded, no worker thread) over the counting device; the test steps.
class RecordingClientTest : public ::testing::Test {
protected:
    static constexpr uint32_t kRingSize = 64 * 1024;
    void SetUp() override {
        // The creator has to be registered before the client is created, since the real device is
        // made during that call and CountingDevice() is read right after it.
        SetGfxDeviceCreator(kGfxRendererGLES20, &CreateCountingDevice);
        GfxDevice* device = CreateClientGfxDevice(
            kGfxRendererGLES20, kGfxClientThreaded | kGfxClientNoThread, kRingSize, nullptr, true);
        // On failure this returns from SetUp with client still null, which the delete in TearDown
        // accepts.
        ASSERT_NE(device, nullptr);
        client = static_cast<GfxDeviceClient*>(device);
        real = CountingDevice();
        SetGfxDevice(client);
    }
    void TearDown() override {
        // The global slot is emptied first, so nothing can reach the client through it once the
        // delete begins. The creator and the real device's slot are reset as well, so neither
        // carries over into the next test.
        SetGfxDevice(nullptr);
        delete client;
        client = nullptr;
        SetGfxDeviceCreator(kGfxRendererGLES20, nullptr);
        SetRealGfxDevice(nullptr);
    }
    ThreadedStreamBuffer& Ring() { return client->GetMainStream(); }
    uint32_t WriterPosition() { return Ring().WriterHeader().position; }
    uint32_t PublishedPosition() { return Ring().WriterHeader().publishedPosition; }
    int Step() { return client->GetWorker()->RunPendingCommands(); }

    GfxDeviceClient* client = nullptr;
    ReplayCountingDevice* real = nullptr;
};

// Bytes the client writes for one call, from the ring.
inline std::vector<uint8_t> RingBytes(const ThreadedStreamBuffer& stream, uint32_t from,
                                      uint32_t to) {
    // The range is half open: from 8 to 20 gives 12 bytes. It must not run backwards or past the
    // buffer's end.
    return std::vector<uint8_t>(stream.GetBuffer() + from, stream.GetBuffer() + to);
}
