#pragma once
// A Two-Level Segregated Fit allocator over one memory region: constant-time allocation
// and release from segregated free lists (32 second-level lists per power-of-two class,
// classes up to 2^30 bytes), immediate coalescing of free neighbours, in-place growth into
// a free next block. The control structure sits at the start of the region; every region
// is its own instance.

#include <cstddef>
#include <cstdint>

class TlsfPool {
public:
    // Bytes taken by the control structure and by the pool's own overhead.
    static size_t ControlSize();
    static size_t PoolOverhead();
    static size_t MinRegionSize();
    static size_t MaxRegionSize();

    // Lays an instance out over [memory, memory + bytes). Null (with a console message)
    // when the size is out of range.
    static TlsfPool* Create(void* memory, size_t bytes);

    void* Malloc(size_t size);
    void Free(void* p);
    // Grows in place into a free next block when it fits, else allocates, copies, frees.
    // Null leaves the old block allocated.
    void* Realloc(void* p, size_t size);
    // Usable bytes of an allocated block.
    static size_t BlockSize(const void* p);

    // Consistency of lists, bitmaps and the physical chain.
    bool Check() const;
    // Calls visitor for every block of the pool.
    using Visitor = void (*)(void* p, size_t size, bool used, void* user);
    void Walk(Visitor visitor, void* user) const;

private:
    TlsfPool() = default;
};
