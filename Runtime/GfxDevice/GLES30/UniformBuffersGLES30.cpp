/*
 * Keeps uniform block contents in CPU memory and pushes them to GL in one step before drawing. A
 * block is registered first, then looked up by name and size to get an index and record a binding
 * point, then written through that index. Upload compares each block's binding with the cached
 * m_Bound table to skip redundant binds. Indices stay valid until Clear, since blocks are
 * otherwise only appended.
 */
#include "GfxDevice/GLES30/UniformBuffersGLES30.h"

#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/GLES/GLESDispatch.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t UniformBufferMemoryKey(uint32_t name) {
    return name | 0xC0000000u;
}

} // namespace

UniformBuffersGLES30::~UniformBuffersGLES30() {
    Clear();
}

uint32_t UniformBuffersGLES30::MakeKey(int nameID, int size) {
    // Name 5 with size 64 gives 0x00400005. A size above 0xFFFF would lose its upper bits in the
    // shift.
    return (uint32_t(nameID) & 0xFFFFu) | (uint32_t(size) << 16);
}

uint32_t UniformBuffersGLES30::AddBuffer(int nameID, int size) {
    const uint32_t key = MakeKey(nameID, size);
    for (const Buffer& buffer : m_Buffers) {
        if (buffer.key == key)
            return key;
    }
    if (size <= 0 || size > 0xFFFF) {
        ONDRA_ERROR_FORMAT("Uniform block of %d bytes refused", size);
        // The key comes back even on refusal, so a caller learns of it from a lookup returning -1.
        return key;
    }
    Buffer buffer;
    buffer.key = key;
    buffer.data.assign(size_t(size), 0);
    gGL.glGenBuffers(1, &buffer.name);
    gGL.glBindBuffer(GL_UNIFORM_BUFFER, buffer.name);
    gGL.glBufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    gGL.glBindBuffer(GL_UNIFORM_BUFFER, 0);
    RegisterExternalAllocation(UniformBufferMemoryKey(buffer.name), size, this, "", __LINE__);
    m_Buffers.push_back(std::move(buffer));
    return key;
}

int UniformBuffersGLES30::FindBuffer(int nameID, int size, int binding) {
    const uint32_t key = MakeKey(nameID, size);
    for (size_t i = 0; i < m_Buffers.size(); ++i) {
        if (m_Buffers[i].key == key) {
            // A binding outside 0 to 15 is stored as -1: Upload still sends the data but binds
            // nothing.
            m_Buffers[i].binding = binding >= 0 && binding < kBindingPoints ? binding : -1;
            return int(i);
        }
    }
    return -1;
}

int UniformBuffersGLES30::IndexOf(int nameID, int size) const {
    const uint32_t key = MakeKey(nameID, size);
    for (size_t i = 0; i < m_Buffers.size(); ++i)
        if (m_Buffers[i].key == key)
            return int(i);
    return -1;
}

void UniformBuffersGLES30::ClearBindings() {
    for (Buffer& buffer : m_Buffers)
        buffer.binding = -1;
}

bool UniformBuffersGLES30::Write(int index, int offset, const void* data, int size) {
    if (index < 0 || size_t(index) >= m_Buffers.size() || offset < 0 || size < 0)
        return false;
    Buffer& buffer = m_Buffers[size_t(index)];
    // Widening to size_t before adding keeps a large offset plus size from overflowing int.
    if (size_t(offset) + size_t(size) > buffer.data.size())
        return false;
    uint8_t* target = buffer.data.data() + offset;
    if (std::memcmp(target, data, size_t(size)) != 0) {
        std::memcpy(target, data, size_t(size));
        buffer.dirty = true;
    }
    return true;
}

void UniformBuffersGLES30::Upload() {
    for (Buffer& buffer : m_Buffers) {
        if (buffer.dirty) {
            gGL.glBindBuffer(GL_UNIFORM_BUFFER, buffer.name);
            gGL.glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(buffer.data.size()), buffer.data.data(),
                             GL_DYNAMIC_DRAW);
        }
        // Checked apart from the dirty flag, because a clean block may still have lost its point
        // to another buffer.
        if (buffer.binding >= 0 && m_Bound[buffer.binding] != buffer.name) {
            gGL.glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(buffer.binding), buffer.name);
            m_Bound[buffer.binding] = buffer.name;
        }
        buffer.dirty = false;
    }
}

void UniformBuffersGLES30::Clear() {
    for (Buffer& buffer : m_Buffers) {
        if (buffer.name == 0)
            continue;
        UnregisterExternalAllocation(UniformBufferMemoryKey(buffer.name), "", __LINE__);
        gGL.glDeleteBuffers(1, &buffer.name);
    }
    m_Buffers.clear();
    // GL may hand out deleted names again, and a stale entry would make Upload skip binding the
    // new buffer.
    for (uint32_t& bound : m_Bound)
        bound = 0;
}

void UniformBuffersGLES30::DiscardAll() {
    for (Buffer& buffer : m_Buffers) {
        if (buffer.name != 0)
            UnregisterExternalAllocation(UniformBufferMemoryKey(buffer.name), "", __LINE__);
        // A zero name makes Clear skip both the GL delete and a second unregistration.
        buffer.name = 0;
    }
    Clear();
}
