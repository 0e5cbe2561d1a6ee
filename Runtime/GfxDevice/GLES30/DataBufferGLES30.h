#pragma once
// GL buffer objects of the OpenGL ES 3.0 device and the one pool they come from.
//
// Every buffer the device fills at run time (mesh streams, index buffers, the dynamic buffer,
// uniform buffers of skinning, transform-feedback outputs) is a DataBufferGLES30 taken from
// DataBufferPoolGLES30. The pool recycles buffers by binding kind and capacity and holds a
// released buffer back until two frame ends have passed since a draw last used it, which is
// the only synchronisation with the GPU. Render thread only; no lock.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class DataBufferPoolGLES30;

enum DataBufferBinding : int32_t {
    kDataBufferStaticVertex = 0,
    kDataBufferDynamicVertex = 1,
    kDataBufferTransformFeedback = 2,
    kDataBufferStaticIndex = 3,
    kDataBufferDynamicIndex = 4,
    kDataBufferStaticUniform = 5,
    kDataBufferDynamicUniform = 6,
    kDataBufferBindingCount = 7
};

class DataBufferGLES30 {
public:
    // Generates the GL name; no storage until the first Allocate, EnsureStorage, Upload or
    // Map. An unknown binding is reported and uses GL_COPY_WRITE_BUFFER / GL_DYNAMIC_DRAW.
    DataBufferGLES30(DataBufferPoolGLES30& pool, int32_t size, DataBufferBinding binding);
    ~DataBufferGLES30();
    DataBufferGLES30(const DataBufferGLES30&) = delete;
    DataBufferGLES30& operator=(const DataBufferGLES30&) = delete;

    // Used by a draw in the current or the previous pool frame.
    bool IsInFlight() const;
    void Allocate(int32_t size, const void* data);
    void EnsureStorage(int32_t size);
    void Upload(int32_t offset, int32_t size, const void* data);
    void* Map(int32_t offset, int32_t size, uint32_t access);
    void FlushMapped(int32_t offset, int32_t size);
    void Unmap();
    // Records the pool frame; callers mark every buffer a draw or transform-feedback pass
    // reads or writes, right after issuing it.
    void MarkUsed();

    // After a lost context: forgets the dead GL name (and its accounting) so that deleting
    // the object makes no GL call.
    void ForgetLostName();

    uint32_t GetName() const { return m_Name; }
    int32_t GetCapacity() const { return m_Capacity; }
    DataBufferBinding GetBinding() const { return m_Binding; }
    uint32_t GetTarget() const { return m_Target; }
    uint32_t GetUsage() const { return m_Usage; }
    bool HasStorage() const { return m_HasStorage; }
    uint32_t GetLastUse() const { return m_LastUse; }

private:
    friend class DataBufferPoolGLES30;
    DataBufferPoolGLES30& m_Pool;
    uint32_t m_Name = 0;
    int32_t m_Capacity = 0;
    DataBufferBinding m_Binding;
    uint32_t m_Target = 0;
    uint32_t m_Usage = 0;
    bool m_HasStorage = false;
    uint32_t m_LastUse = 0;
};

class DataBufferPoolGLES30 {
public:
    DataBufferPoolGLES30() = default;
    DataBufferPoolGLES30(const DataBufferPoolGLES30&) = delete;
    DataBufferPoolGLES30& operator=(const DataBufferPoolGLES30&) = delete;

    // A buffer of capacity >= size: the smallest free one of the binding that is less than
    // twice the size, else a new one without storage.
    DataBufferGLES30* Acquire(int32_t size, DataBufferBinding binding);
    // Gives a buffer back: pending while in flight, else free.
    void Release(DataBufferGLES30* buffer);
    // Advances the frame, frees buffers no longer in flight, and every tenth frame deletes
    // idle ones.
    void EndFrame();
    // After a lost context: frees every pooled and pending buffer without a GL call.
    void DiscardAll();
    // When the device goes, its context still current: deletes every pooled and pending
    // buffer with its GL name, so that no name outlives the context it was made in.
    void DeleteAll();

    uint32_t GetFrame() const { return m_Frame; }
    size_t PendingCount() const { return m_Pending.size(); }
    size_t FreeCount(DataBufferBinding binding) const;

private:
    void InsertFree(DataBufferGLES30* buffer);
    void Purge();

    uint32_t m_Frame = 0;
    std::vector<DataBufferGLES30*> m_Pending;
    // Capacity -> buffer; equal capacities keep their insertion order.
    std::multimap<int32_t, DataBufferGLES30*> m_Free[kDataBufferBindingCount];
};

// The process-wide pool (made on first call, never destroyed).
DataBufferPoolGLES30& GetDataBufferPoolGLES30();
