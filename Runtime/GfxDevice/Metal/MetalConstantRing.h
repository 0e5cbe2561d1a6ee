#pragma once
// The per-draw constant buffers of the Metal device: a ring of four 512 KiB buffers whose
// blocks are written once and copied forward, never waited on; a buffer still in use by a
// frame the GPU has not finished is replaced by a fresh one. And the fog constant buffer: a
// ring of 32-byte fog records, replaced the same way when it wraps while in use.

#include "platform/Metal/MetalStandIn.h"

#include <cstdint>

class MetalConstantRing {
public:
    static constexpr int kBufferCount = 4;
    static constexpr uint32_t kBufferSize = 524288;
    static constexpr uint32_t kBlockAlignment = 64;

    // Frame start (frame n): the next buffer, replaced when missing or still in use.
    void StartFrame(MetalDevice& device, int32_t frame, int32_t lastCompleted);
    // A new block after the current one; all stage regions empty.
    void Advance();
    // Reserves `size` bytes for a stage (1..5) in the current block.
    void Reserve(int stage, uint32_t size);
    // Rounds the block up to 64 bytes and moves to a fresh buffer when it does not fit.
    void Align(MetalDevice& device);
    // Copies the block (used by a draw) forward so the next draw starts from the same values.
    void CarryForward(MetalDevice& device);
    // Binds a stage's region: vertex stage (1) and fragment stage (2) at buffer index 0.
    void Bind(MetalRenderCommandEncoder& encoder, int stage) const;
    // Address of a stage's region in the current block.
    uint8_t* StageData(int stage) const { return m_Contents + m_BlockStart + m_StageOffset[stage]; }
    void Release();

    uint32_t BlockStart() const { return m_BlockStart; }
    uint32_t BlockSize() const { return m_BlockSize; }
    uint32_t StageOffset(int stage) const { return m_StageOffset[stage]; }
    int Current() const { return m_Current; }
    const MetalBufferRef& Buffer(int index) const { return m_Buffers[index]; }
    int32_t BufferFrame(int index) const { return m_BufferFrame[index]; }

private:
    void NextBuffer(MetalDevice& device);

    uint32_t m_BlockStart = 0;
    uint32_t m_StageOffset[6] = {};
    uint32_t m_BlockSize = 0;
    MetalBufferRef m_Buffers[kBufferCount];
    uint8_t* m_Contents = nullptr;
    int m_Current = kBufferCount - 1;
    int32_t m_Frame = 0;
    int32_t m_LastCompleted = 0;
    int32_t m_BufferFrame[kBufferCount] = {};
};

class MetalFogBuffer {
public:
    static constexpr uint32_t kBufferSize = 32768;
    static constexpr uint32_t kRecordSize = 32;

    void Create(MetalDevice& device);
    void StartFrame(int32_t frame, int32_t lastCompleted);
    // Fog parameters (x, y, z, w) and colour; writes a record only when any of the eight
    // values differs from the last written ones. Returns true when it wrote.
    bool Write(MetalDevice& device, const float params[4], const float color[4]);
    const MetalBufferRef& Buffer() const { return m_Buffer; }
    uint32_t WriteOffset() const { return m_Offset; }
    void Release() { m_Buffer.reset(); }

private:
    MetalBufferRef m_Buffer;
    uint32_t m_Offset = 0;
    float m_Last[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t m_Frame = 0;
    int32_t m_LastCompleted = 0;
    // The frame that wrote each record of the buffer (-1: never written).
    int32_t m_RecordFrame[kBufferSize / kRecordSize];
};

// Fog parameters of the fixed-function and fog-patched programs from the fog settings.
void MetalFogParams(int mode, float density, float start, float end, float out[4]);
