/*
 * Checks how the dynamic array, the memory pool and the index free list grow, hand out and take
 * back storage. The array tests follow capacity and ownership as storage moves between borrowed
 * and owned memory. The pool and free list tests depend on call order, since what was released
 * last is handed out first. Refused requests are checked through captured log reports, and leaks
 * through the block counts of the allocator behind a label.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Core/Containers/DynamicArray.h"
#include "Core/Containers/IndexFreeList.h"
#include "Core/Log/InitCallbacks.h"
#include "Core/Memory/BaseAllocator.h"
#include "Core/Memory/MemoryManagerCore.h"
#include "Core/Memory/MemoryPool.h"
#include "TestLogCapture.h"

namespace {

TEST(DynamicArray, GrowsByDoublingUnderItsLabel) {
    DynamicArray<int> array(kMemTexture);
    std::vector<uint32_t> capacities;
    // Capacity changes only when a push finds the array full: the fifth push finds 4 of 4 used and
    // doubles to 8, the ninth goes from 8 to 16.
    for (int i = 0; i < 9; ++i) {
        array.PushBack(i);
        capacities.push_back(array.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    EXPECT_TRUE(GetMemoryManager().GetAllocator(kMemTexture)->Contains(array.data()));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(array[uint32_t(i)], i);
}

TEST(DynamicArray, BorrowedStorageIsCopiedOnGrowthAndNeverFreed) {
    int borrowed[5] = {1, 2, 3, 4, 5};
    DynamicArray<int> array;
    // Borrowed storage counts as exactly full, with capacity 5 for 5 elements, so the next push
    // must move to owned storage of twice that size.
    array.AssignExternal(borrowed, borrowed + 5);
    EXPECT_FALSE(array.owns_data());
    EXPECT_EQ(array.capacity(), 5u);
    array.PushBack(6);
    EXPECT_TRUE(array.owns_data());
    EXPECT_EQ(array.capacity(), 10u);
    EXPECT_NE(array.data(), borrowed);
    EXPECT_EQ(array[0], 1);
    EXPECT_EQ(array[5], 6);
    EXPECT_EQ(borrowed[4], 5);

    DynamicArray<int> other;
    other.AssignExternal(borrowed, borrowed + 5);
    // The borrowed array is on the stack and must not reach an allocator. Clearing just forgets
    // the pointer and returns the array to its empty, owning state.
    other.FreeAndClear();
    EXPECT_EQ(other.data(), nullptr);
    EXPECT_TRUE(other.owns_data());
    EXPECT_EQ(other.capacity(), 0u);
}

TEST(DynamicArray, ResizeGrowthModes) {
    DynamicArray<int> array;
    array.Reserve(8);
    // The last argument picks the growth: 1 doubles the capacity from 8 to 16, while 0 below grows
    // to exactly the 9 requested. The middle argument fills the new elements.
    array.Resize(9, 7, 1);
    EXPECT_EQ(array.capacity(), 16u);
    EXPECT_EQ(array[8], 7);
    DynamicArray<int> plain;
    plain.Reserve(8);
    plain.Resize(9, 3, 0);
    EXPECT_EQ(plain.capacity(), 9u);
    // Shrinking lowers the size only; the capacity of 9 is kept.
    plain.Resize(2);
    EXPECT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain.capacity(), 9u);
}

TEST(DynamicArray, AssignAndAssignExternalOverOwnedStorage) {
    // An array built without a label allocates under kMemDynamicArray, so this allocator's block
    // count shows when its storage is taken and freed.
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemDynamicArray);
    size_t before = allocator->GetNumberOfAllocations();
    DynamicArray<int> array;
    int source[3] = {4, 5, 6};
    array.Assign(source, source + 3);
    EXPECT_EQ(array.size(), 3u);
    EXPECT_EQ(allocator->GetNumberOfAllocations(), before + 1);
    int external[2] = {8, 9};
    array.AssignExternal(external, external + 2); // frees the owned storage first
    EXPECT_EQ(allocator->GetNumberOfAllocations(), before);
    EXPECT_EQ(array[1], 9);
    // Copying an array that borrows gives one that owns its elements, so the copy does not depend
    // on the lifetime of external.
    DynamicArray<int> copy(array);
    EXPECT_TRUE(copy.owns_data());
    EXPECT_EQ(copy[0], 8);
}

TEST(MemoryPool, BlockSizesAndBubbles) {
    MemoryPool tiny(false, "tiny", 2, 32768);
    EXPECT_EQ(tiny.GetBlockSize(), sizeof(void*)); // a free block holds a pointer
    // 32768 / 20 gives 1638 whole blocks with 8 bytes left over; the block size is not rounded up.
    MemoryPool pool(false, "pool", 20, 32768);
    EXPECT_EQ(pool.GetBlocksPerBubble(), 1638u);
    std::set<void*> seen;
    // The set drops repeated addresses, so a size of 1638 proves that no block was handed out
    // twice.
    for (int i = 0; i < 1638; ++i)
        seen.insert(pool.Allocate());
    EXPECT_EQ(seen.size(), 1638u);
    EXPECT_EQ(pool.GetBubbleCount(), 1u);
    // The first bubble is used up, so this request makes the pool add a second one.
    pool.Allocate();
    EXPECT_EQ(pool.GetBubbleCount(), 2u);
}

TEST(MemoryPool, OversizedRequestAndReuseOrder) {
    LogCapture capture;
    MemoryPool pool(false, "pool", 32, 1024);
    EXPECT_NE(pool.Allocate(32), nullptr);
    // One byte over the block size is refused with null and a report, while the exact 32 above is
    // served.
    EXPECT_EQ(pool.Allocate(33), nullptr);
    EXPECT_TRUE(capture.AnyReportContains("requested larger amount than block size! requested: "
                                          "33, blocksize: 32"));
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    // Freed blocks are reused last in, first out: a then b go back, so b comes out before a. The
    // null in between adds nothing to the chain.
    pool.Deallocate(a);
    pool.Deallocate(b);
    pool.Deallocate(nullptr);
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.Allocate(), a);
}

TEST(MemoryPool, BubbleSmallerThanABlockReportsOutOfMemory) {
    LogCapture capture;
    // A 32-byte bubble holds 32 / 64 = 0 blocks, so adding a bubble cannot satisfy the request.
    MemoryPool pool(false, "pool", 64, 32);
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_TRUE(capture.AnyReportContains("out of memory!"));
}

TEST(MemoryPool, RegisteredPoolsAreDestroyedByTheRegistryCleanup) {
    // Runs in a child process because the cleanup callbacks tear down process-wide state; the exit
    // code carries the result back. The count is taken after registration, so the registry's own
    // blocks are part of the expected drop of 5.
    EXPECT_EXIT(
        {
            MemoryPool* pool =
                ONDRA_NEW(MemoryPool, kMemPoolAlloc)(false, "registered", 16, 1024, kMemPoolAlloc);
            pool->Allocate();
            BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemPoolAlloc);
            RunInitCallbacks();
            MemoryPool::RegisterForStats(pool);
            size_t before = allocator->GetNumberOfAllocations();
            RunCleanupCallbacks();
            // The pool, its bubble and bubble array, the registry and its storage are gone.
            std::_Exit(allocator->GetNumberOfAllocations() + 5 == before ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(IndexFreeList, HandsOutFromOneAndReusesLastReleasedFirst) {
    IndexFreeList list;
    EXPECT_EQ(list.Allocate(), 1);
    EXPECT_EQ(list.Allocate(), 2);
    EXPECT_EQ(list.Allocate(), 3);
    list.Release(2);
    EXPECT_EQ(list.Allocate(), 2);
    EXPECT_EQ(list.Allocate(), 4);
    // After 1 and then 3 are released, 3 comes back first, then 1. With both reused, the next
    // index is 5, since 4 is already out.
    list.Release(1);
    list.Release(3);
    EXPECT_EQ(list.Allocate(), 3);
    EXPECT_EQ(list.Allocate(), 1);
    EXPECT_EQ(list.Allocate(), 5);
}

TEST(IndexFreeList, RefusesIndicesItNeverHandedOut) {
    // Zero and the negatives lie below the first index, 1; 4 is the boundary, the next index not
    // yet used; 5 and 1 << 30 lie beyond it.
    for (int32_t bad : {0, -1, -100000, 4, 5, 1 << 30}) {
        IndexFreeList list;
        list.Allocate();
        list.Allocate();
        list.Allocate(); // 1, 2, 3 out; 4 is the next never-used index
        LogCapture capture;
        list.Release(bad);
        EXPECT_TRUE(capture.AnyReportContains("IndexFreeList: index " + std::to_string(bad) +
                                              " was never handed out; not released"))
            << bad;
        // The list is unchanged: it goes on with the next never-used index.
        EXPECT_EQ(list.Allocate(), 4) << bad;
        // A valid release still works after a refused one.
        list.Release(2);
        EXPECT_EQ(list.Allocate(), 2) << bad;
    }
}

} // namespace
