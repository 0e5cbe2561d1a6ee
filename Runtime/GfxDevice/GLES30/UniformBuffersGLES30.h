#pragma once
// The uniform-block manager of the OpenGL ES 3.0 device: one GL uniform buffer per
// (block name, size) with a CPU copy and a dirty flag. Draw-call set-up writes built-in values
// into the copies (a write that changes nothing leaves the block clean), and Upload sends
// every dirty block once and binds blocks to their binding points when another buffer holds
// the point. Render thread only.

#include "GfxDevice/GLES/GlslGpuProgramGLES.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class UniformBuffersGLES30 : public UniformBlockWriterGLES {
public:
    static constexpr int kBindingPoints = 16;

    UniformBuffersGLES30() = default;
    ~UniformBuffersGLES30() override;
    UniformBuffersGLES30(const UniformBuffersGLES30&) = delete;
    UniformBuffersGLES30& operator=(const UniformBuffersGLES30&) = delete;

    // The key of a block: name identifier in the low 16 bits, size in the high 16 bits.
    static uint32_t MakeKey(int nameID, int size);
    // Registers a buffer (zeroed contents, a GL buffer of that size); an existing key is
    // returned as it is.
    uint32_t AddBuffer(int nameID, int size);
    // The index of the buffer of (name, size), recording its binding point; -1 when none.
    int FindBuffer(int nameID, int size, int binding);
    // The index of the buffer of (name, size) without touching its binding; -1 when none.
    int IndexOf(int nameID, int size) const;
    // Forgets every buffer's binding point.
    void ClearBindings() override;
    // Something else bound buffer 0 at the binding point: the next upload binds it again.
    void ForgetBoundBuffer(int binding) {
        if (binding >= 0 && binding < kBindingPoints)
            m_Bound[binding] = 0;
    }
    // Writes bytes at an offset of buffer `index`; marks it dirty only when they differ.
    // Writes outside the buffer are refused.
    bool Write(int index, int offset, const void* data, int size);
    // Uploads the dirty buffers and binds the buffers to their binding points.
    void Upload();
    // The writer interface of the GLSL programs and draw set-up.
    int SelectBlock(int nameID, int size, int binding) override {
        return FindBuffer(nameID, size, binding);
    }
    bool WriteBlock(int buffer, int offset, const void* data, int size) override {
        return Write(buffer, offset, data, size);
    }
    void CommitBlocks() override { Upload(); }
    // Deletes every GL buffer and forgets everything.
    void Clear();
    // After a lost context: forgets everything without a GL call.
    void DiscardAll();

    int Count() const { return int(m_Buffers.size()); }
    uint32_t GLName(int index) const { return m_Buffers[size_t(index)].name; }
    bool IsDirty(int index) const { return m_Buffers[size_t(index)].dirty; }
    int Binding(int index) const { return m_Buffers[size_t(index)].binding; }
    const std::vector<uint8_t>& Contents(int index) const { return m_Buffers[size_t(index)].data; }

private:
    struct Buffer {
        uint32_t key = 0;
        std::vector<uint8_t> data;
        uint32_t name = 0;
        int binding = -1;
        bool dirty = false;
    };
    std::vector<Buffer> m_Buffers;
    uint32_t m_Bound[kBindingPoints] = {};
};
