/*
 * Wraps GL buffer objects and recycles them through a pool with one free list per binding, ordered
 * by capacity. Acquire hands out a fitting free buffer or a new one, and Release gives it back, by
 * way of a pending list while the GPU may still be reading it. EndFrame advances the frame counter
 * that decides this, and every tenth frame it purges idle buffers. Storage is created on first
 * need, and its accounting record is keyed by the GL name, so the record has to go before the name
 * does.
 */
#include "GfxDevice/GLES30/DataBufferGLES30.h"

#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/GLES/GLESDispatch.h"

#include <algorithm>

namespace {

struct BindingGL {
    GLenum target;
    GLenum usage;
};

// Indexed directly by DataBufferBinding, so the rows must stay in the order of that enum.
constexpr BindingGL kBindingGL[kDataBufferBindingCount] = {
    {GL_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_TRANSFORM_FEEDBACK_BUFFER, GL_STATIC_COPY},
    {GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ELEMENT_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_STATIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_DYNAMIC_DRAW},
};

// Sets the top two bits to keep buffer names in a key range of their own: name 5 becomes
// 0xC0000005.
uint32_t DataBufferMemoryKey(uint32_t name) {
    return name | 0xC0000000u;
}

bool IsValidBinding(int32_t binding) {
    return binding >= 0 && binding < kDataBufferBindingCount;
}

} // namespace

// Creates only the GL name. The size is remembered as the capacity, and storage follows with the
// first Allocate.
DataBufferGLES30::DataBufferGLES30(DataBufferPoolGLES30& pool, int32_t size,
                                   DataBufferBinding binding)
    : m_Pool(pool), m_Capacity(size), m_Binding(binding) {
    if (IsValidBinding(binding)) {
        m_Target = kBindingGL[binding].target;
        m_Usage = kBindingGL[binding].usage;
    } else {
        PrintConsole("ERROR: Invalid DataBufferGLES30 binding: %d\n", int(binding));
        PrintConsole("ERROR: Invalid DataBufferGLES30 usage: %d\n", int(binding));
        m_Target = GL_COPY_WRITE_BUFFER;
        m_Usage = GL_DYNAMIC_DRAW;
    }
    gGL.glGenBuffers(1, &m_Name);
}

DataBufferGLES30::~DataBufferGLES30() {
    if (m_Name == 0)
        return;
    if (m_HasStorage)
        UnregisterExternalAllocation(DataBufferMemoryKey(m_Name), "", __LINE__);
    gGL.glDeleteBuffers(1, &m_Name);
}

// For a context that is gone: makes no GL call, and the zero name makes the destructor do nothing.
void DataBufferGLES30::ForgetLostName() {
    if (m_Name != 0 && m_HasStorage)
        UnregisterExternalAllocation(DataBufferMemoryKey(m_Name), "", __LINE__);
    m_Name = 0;
    m_HasStorage = false;
}

// A buffer counts as in flight in the frame of its last use and the one after: used in frame 10,
// it is free from frame 12.
bool DataBufferGLES30::IsInFlight() const {
    return m_Pool.GetFrame() - m_LastUse < 2u;
}

// Replaces the whole storage, so earlier contents are lost. The old record is removed before the
// new one is added, which leaves one record per name after a reallocation. The target ends up
// bound to 0, not to what the caller had bound.
void DataBufferGLES30::Allocate(int32_t size, const void* data) {
    gGL.glBindBuffer(m_Target, m_Name);
    gGL.glBufferData(m_Target, size, data, m_Usage);
    gGL.glBindBuffer(m_Target, 0);
    m_Capacity = size;
    m_HasStorage = true;
    UnregisterExternalAllocation(DataBufferMemoryKey(m_Name), "", __LINE__);
    RegisterExternalAllocation(DataBufferMemoryKey(m_Name), size, this, "", __LINE__);
}

void DataBufferGLES30::EnsureStorage(int32_t size) {
    if (!m_HasStorage || size > m_Capacity)
        Allocate(size, nullptr);
}

void DataBufferGLES30::Upload(int32_t offset, int32_t size, const void* data) {
    if (!m_HasStorage) {
        // A first upload that covers the full capacity needs just one glBufferData. With capacity
        // 256, a first upload of 64 bytes at offset 64 instead allocates 256 bytes and fills
        // 64..127, leaving the rest undefined.
        if (offset == 0 && size == m_Capacity) {
            Allocate(size, data);
            return;
        }
        Allocate(m_Capacity, nullptr);
    }
    gGL.glBindBuffer(m_Target, m_Name);
    gGL.glBufferSubData(m_Target, offset, size, data);
    gGL.glBindBuffer(m_Target, 0);
}

void* DataBufferGLES30::Map(int32_t offset, int32_t size, uint32_t access) {
    if (!m_HasStorage)
        Allocate(m_Capacity, nullptr);
    gGL.glBindBuffer(m_Target, m_Name);
    void* pointer = gGL.glMapBufferRange(m_Target, offset, size, access);
    // A mapping belongs to the buffer object, not the binding, so the pointer stays valid until
    // Unmap. It is null if GL could not map the range.
    gGL.glBindBuffer(m_Target, 0);
    return pointer;
}

// The offset counts from the start of the mapped range: after Map(256, ...), FlushMapped(0, 64)
// covers buffer bytes 256..319.
void DataBufferGLES30::FlushMapped(int32_t offset, int32_t size) {
    gGL.glBindBuffer(m_Target, m_Name);
    gGL.glFlushMappedBufferRange(m_Target, offset, size);
    gGL.glBindBuffer(m_Target, 0);
}

void DataBufferGLES30::Unmap() {
    gGL.glBindBuffer(m_Target, m_Name);
    gGL.glUnmapBuffer(m_Target);
    gGL.glBindBuffer(m_Target, 0);
}

void DataBufferGLES30::MarkUsed() {
    m_LastUse = m_Pool.GetFrame();
}

DataBufferGLES30* DataBufferPoolGLES30::Acquire(int32_t size, DataBufferBinding binding) {
    if (IsValidBinding(binding)) {
        auto& free = m_Free[binding];
        // lower_bound gives the first of equal capacities, the one that entered first.
        auto found = free.lower_bound(size);
        // Accepts less than twice the request: for 100 bytes, capacities 100..199. This is the
        // smallest candidate, so if it is too large, the others are too. The 64-bit product cannot
        // overflow for sizes above 1 GiB.
        if (found != free.end() && int64_t(found->first) < 2 * int64_t(size)) {
            DataBufferGLES30* buffer = found->second;
            free.erase(found);
            return buffer;
        }
    }
    return new DataBufferGLES30(*this, size, binding);
}

// Files the buffer under its present capacity, which may have changed since Acquire.
void DataBufferPoolGLES30::InsertFree(DataBufferGLES30* buffer) {
    if (!IsValidBinding(buffer->m_Binding)) {
        // Buffers of an unknown kind have no free list.
        delete buffer;
        return;
    }
    m_Free[buffer->m_Binding].emplace(buffer->m_Capacity, buffer);
}

// The pool owns the buffer from here on and may delete it at once, so the caller must drop its
// pointer.
void DataBufferPoolGLES30::Release(DataBufferGLES30* buffer) {
    if (buffer == nullptr)
        return;
    if (buffer->IsInFlight())
        m_Pending.push_back(buffer);
    else
        InsertFree(buffer);
}

void DataBufferPoolGLES30::EndFrame() {
    ++m_Frame;
    for (size_t i = 0; i < m_Pending.size();) {
        DataBufferGLES30* buffer = m_Pending[i];
        if (buffer->IsInFlight()) {
            ++i;
            continue;
        }
        // The last entry fills the gap and i stays put, so the moved entry is checked next.
        m_Pending[i] = m_Pending.back();
        m_Pending.pop_back();
        InsertFree(buffer);
    }
    if (m_Frame % 10 == 0)
        Purge();
}

void DataBufferPoolGLES30::Purge() {
    for (auto& free : m_Free) {
        for (auto it = free.begin(); it != free.end();) {
            DataBufferGLES30* buffer = it->second;
            // Frames since last use plus one frame per 6,000 bytes, capped at 50.
            const float score = float(m_Frame - buffer->m_LastUse) +
                                std::min(float(buffer->m_Capacity) * 0.00016666666f, 50.0f);
            if (score >= 59.0f) {
                it = free.erase(it);
                delete buffer;
            } else {
                ++it;
            }
        }
    }
}

void DataBufferPoolGLES30::DiscardAll() {
    auto discard = [](DataBufferGLES30* buffer) {
        // The names died with the context; the accounting records go with them.
        if (buffer->m_HasStorage)
            UnregisterExternalAllocation(DataBufferMemoryKey(buffer->m_Name), "", __LINE__);
        // With a zero name the destructor neither calls GL nor removes the record a second time.
        buffer->m_Name = 0;
        delete buffer;
    };
    for (DataBufferGLES30* buffer : m_Pending)
        discard(buffer);
    m_Pending.clear();
    for (auto& free : m_Free) {
        for (auto& entry : free)
            discard(entry.second);
        free.clear();
    }
}

// Needs the context to be current, since each destructor deletes its GL name. Buffers still held
// by callers are not touched.
void DataBufferPoolGLES30::DeleteAll() {
    for (DataBufferGLES30* buffer : m_Pending)
        delete buffer;
    m_Pending.clear();
    for (auto& free : m_Free) {
        for (auto& entry : free)
            delete entry.second;
        free.clear();
    }
}

// Pending buffers are not included.
size_t DataBufferPoolGLES30::FreeCount(DataBufferBinding binding) const {
    return IsValidBinding(binding) ? m_Free[binding].size() : 0;
}

DataBufferPoolGLES30& GetDataBufferPoolGLES30() {
    // Allocated once and not deleted here, so no pool destructor runs at process exit, when the
    // context may be gone.
    static DataBufferPoolGLES30* pool = new DataBufferPoolGLES30();
    return *pool;
}
