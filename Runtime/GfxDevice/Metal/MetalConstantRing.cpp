/*
 * Places shader constants in shared buffers so that each draw reads its own values while the CPU
 * writes the next ones. Within a frame, stages reserve their sizes, Align rounds the block and
 * finds room for it, Bind points a stage at its part, and Advance or CarryForward moves on to a
 * new block. A separate ring holds fog records and writes one only when the values change. Both
 * compare frame numbers with the last completed frame to decide when a buffer must be replaced.
 */
#include "GfxDevice/Metal/MetalConstantRing.h"

#include "Textures/HalfFloat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Also handles wrapping within one frame: a buffer already filled this frame carries a number
// above the last completed one, so it is replaced, not overwritten. The block size is kept, as
// Align still needs it.
void MetalConstantRing::NextBuffer(MetalDevice& device) {
    m_Current = (m_Current + 1) % kBufferCount;
    MetalBufferRef& buffer = m_Buffers[m_Current];
    if (!buffer || m_BufferFrame[m_Current] > m_LastCompleted) {
        // The GPU keeps its own reference to the replaced buffer.
        buffer = device.newBufferWithLength(kBufferSize, 0);
        char label[32];
        std::snprintf(label, sizeof label, "ConstBuffer_%i", int(m_Frame));
        buffer->label = label;
    }
    m_BufferFrame[m_Current] = m_Frame;
    m_Contents = buffer->contents();
    m_BlockStart = 0;
}

void MetalConstantRing::StartFrame(MetalDevice& device, int32_t frame, int32_t lastCompleted) {
    // Both numbers must be set before NextBuffer, which uses them to judge and stamp the buffer.
    m_Frame = frame;
    m_LastCompleted = lastCompleted;
    NextBuffer(device);
    std::memset(m_StageOffset, 0, sizeof m_StageOffset);
    m_BlockSize = 0;
}

void MetalConstantRing::Advance() {
    m_BlockStart += m_BlockSize;
    std::memset(m_StageOffset, 0, sizeof m_StageOffset);
    m_BlockSize = 0;
}

void MetalConstantRing::Reserve(int stage, uint32_t size) {
    // Stages lie one after another: 96 bytes for stage 1 and 64 for stage 2 give offsets 0 and 96
    // and a block of 160.
    m_StageOffset[stage] = m_BlockSize;
    m_BlockSize += size;
}

// Call it after the last Reserve and before writing values: moving to another buffer does not copy
// the block.
void MetalConstantRing::Align(MetalDevice& device) {
    m_BlockSize = (m_BlockSize + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
    if (m_BlockStart + m_BlockSize > kBufferSize)
        NextBuffer(device);
}

void MetalConstantRing::CarryForward(MetalDevice& device) {
    if (m_BlockSize == 0 || !m_Contents)
        return;
    const uint32_t next = m_BlockStart + m_BlockSize;
    // Copies the block behind itself so that earlier draws keep their values while the copy is
    // changed. Stage offsets are relative to the block start and stay valid.
    if (next + m_BlockSize <= kBufferSize) {
        std::memmove(m_Contents + next, m_Contents + m_BlockStart, m_BlockSize);
        m_BlockStart = next;
        return;
    }
    // The source buffer stays alive while its block is copied to the start of the next one.
    MetalBufferRef source = m_Buffers[m_Current];
    const uint8_t* from = m_Contents + m_BlockStart;
    NextBuffer(device);
    std::memcpy(m_Contents, from, m_BlockSize);
}

void MetalConstantRing::Bind(MetalRenderCommandEncoder& encoder, int stage) const {
    const MetalBufferRef& buffer = m_Buffers[m_Current];
    // Stage 1 is the vertex stage and 2 the fragment stage; other values bind nothing.
    if (stage == 1)
        encoder.setVertexBuffer(buffer, m_StageOffset[1] + m_BlockStart, 0);
    else if (stage == 2)
        encoder.setFragmentBuffer(buffer, m_StageOffset[2] + m_BlockStart, 0);
}

void MetalConstantRing::Release() {
    for (auto& buffer : m_Buffers)
        buffer.reset();
    // Cleared so that CarryForward returns early instead of touching released memory.
    m_Contents = nullptr;
}

void MetalFogBuffer::Create(MetalDevice& device) {
    m_Buffer = device.newBufferWithLength(kBufferSize, 0);
    m_Buffer->label = "FogConstantBuffer";
    m_Offset = 0;
    for (float& v : m_Last)
        v = -1.0f;
    for (int32_t& frame : m_RecordFrame)
        frame = -1;
}

void MetalFogBuffer::StartFrame(int32_t frame, int32_t lastCompleted) {
    m_Frame = frame;
    m_LastCompleted = lastCompleted;
}

bool MetalFogBuffer::Write(MetalDevice& device, const float params[4], const float color[4]) {
    const float values[8] = {params[0], params[1], params[2], params[3],
                             color[0],  color[1],  color[2],  color[3]};
    // Unchanged fog keeps its record. True tells the caller that the offset, and perhaps the
    // buffer, is new.
    if (std::memcmp(values, m_Last, sizeof values) == 0)
        return false;
    std::memcpy(m_Last, values, sizeof values);
    m_Offset += kRecordSize;
    if (m_Offset >= kBufferSize)
        m_Offset = 0;
    // A record that a frame still in flight reads is never overwritten: the ring continues in
    // a fresh buffer (the GPU keeps its reference to the old one).
    int32_t& recordFrame = m_RecordFrame[m_Offset / kRecordSize];
    if (!m_Buffer || recordFrame > m_LastCompleted) {
        m_Buffer = device.newBufferWithLength(kBufferSize, 0);
        m_Buffer->label = "FogConstantBuffer";
        for (int32_t& frame : m_RecordFrame)
            frame = -1;
    }
    // Stamped after the loop above, which would otherwise reset it to -1.
    recordFrame = m_Frame;
    uint8_t* record = m_Buffer->contents() + m_Offset;
    // A record is four floats, 16 bytes, followed by the colour as four halves, 8 bytes.
    std::memcpy(record, params, 16);
    uint16_t halves[4];
    for (int i = 0; i < 4; ++i)
        halves[i] = FloatToHalf(color[i]);
    std::memcpy(record + 16, halves, sizeof halves);
    return true;
}

void MetalFogParams(int mode, float density, float start, float end, float out[4]) {
    out[0] = density * 1.2011224f;
    out[1] = density * 1.442695f;
    // For start 10 and end 110 this gives -0.01 and 1.1, so distance * out[2] + out[3] is 1 at 10
    // and 0 at 110. The threshold avoids dividing by a range near zero.
    if (mode == 1 && std::fabs(end - start) > 0.0001f) {
        out[2] = -1.0f / (end - start);
        out[3] = end / (end - start);
    } else {
        out[2] = out[3] = 0.0f;
    }
}
