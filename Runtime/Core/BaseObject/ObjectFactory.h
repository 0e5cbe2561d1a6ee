#pragma once
// The usual factory of a concrete engine class: allocate under the label, construct.
//   RegisterClass(ClassID_X, ClassID_Base, "X", sizeof(X), &ProduceObject<X>, false);
//
// A creator of many objects at once (a file being read) can have them share blocks: with an
// ObjectSlabs set, a Request before each creation makes the next object the calling thread's
// factory produces come from the set's block for that class. A block is one allocation under
// the objects' label holding many objects; each object records its distance from the block's
// start, and DestroyAndFreeObject frees the block when its last object goes (objects are
// destroyed one by one, on any thread, exactly as objects of their own allocation).

#include "Core/BaseObject/Object.h"
#include "Core/Memory/MemoryManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct ObjectSlab;

class ObjectSlabs {
public:
    ObjectSlabs() = default;
    // The set's hold on its open blocks goes; blocks with live objects stay until those go.
    ~ObjectSlabs();
    ObjectSlabs(const ObjectSlabs&) = delete;
    ObjectSlabs& operator=(const ObjectSlabs&) = delete;

    // The calling thread's next object of the factory (if of the class and under the label the
    // block was made for) comes from this set's block for classID. The request is consumed by
    // that object: objects its constructor creates get allocations of their own. Call
    // CancelRequest when no object may follow (the class has its own factory).
    void Request(int classID);
    static void CancelRequest();

    // The factory's side: memory for an object of size and alignment under label from the
    // requested block, with its distance from the block's start; null without a request that
    // fits (the object is then allocated on its own).
    static void* TakeRequested(size_t size, size_t align, MemLabelId label, uint32_t& offset);

    // A class's first block holds this many objects; each further block twice as many, up
    // to blocks of kSlabBytes (with the heap's own header: blocks stay within the heap's
    // size class rather than just past it).
    static constexpr size_t kFirstObjectsPerSlab = 8;
    static constexpr size_t kSlabBytes = 32768 - 64;

private:
    struct Open {
        int classID = 0;
        ObjectSlab* slab = nullptr;
        size_t nextSlot = 0;
        size_t capacity = 0;
        size_t blocksMade = 0;
    };
    void* Take(Open& open, size_t size, size_t align, MemLabelId label, uint32_t& offset);
    // Gives up the set's hold on the class's open block and the slots it never handed out.
    static void Close(Open& open);

    std::vector<Open> m_Open;
    size_t m_LastOpen = 0;
};

// Drops one object's hold on its block, freeing the block when it was the last.
void ReleaseObjectSlab(void* objectStart, uint32_t offset);

template <class T> Object* ProduceObject(MemLabelId label, ObjectCreationMode mode) {
    constexpr size_t kAlign = alignof(T) < 16 ? 16 : alignof(T);
    uint32_t offset = 0;
    void* memory = ObjectSlabs::TakeRequested(sizeof(T), kAlign, label, offset);
    if (memory == nullptr)
        memory = AllocateWithLabelOrAbort(sizeof(T), kAlign, label, __FILE__, __LINE__);
    T* object = new (memory) T(label, mode);
    object->SetSlabOffset(offset);
    return object;
}
