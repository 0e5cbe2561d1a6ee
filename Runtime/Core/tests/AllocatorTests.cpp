/*
 * Exercises the engine's allocators: the stack allocator and its per-thread wrapper, the default,
 * new/delete and pooled heap allocators, and the TLSF pool and address table. Most tests build an
 * instance of their own and compare pointers, contents, ownership answers and counters before and
 * after each step. The thread tests and the overflow test work on the global memory manager
 * instead, so they must give back what they take or later figures would shift. Tests that expect a
 * report create a LogCapture before the call that causes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "Core/Memory/AddressTable.h"
#include "Core/Memory/DynamicHeapAllocator.h"
#include "Core/Memory/IphoneNewLabelAllocator.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Memory/MemoryManagerCore.h"
#include "Core/Memory/OndraDefaultAllocator.h"
#include "Core/Memory/StackAllocator.h"
#include "Core/Memory/TLSAllocator.h"
#include "Core/Memory/TlsfPool.h"
#include "TestLogCapture.h"

namespace {

TEST(StackAllocator, FreeingBelowTheTopMarksThenReleasesWithTheTop) {
    StackAllocator stack(4096, "test");
    void* a = stack.Allocate(100, 16);
    void* b = stack.Allocate(100, 16);
    ASSERT_TRUE(stack.InBlock(a) && stack.InBlock(b));
    EXPECT_EQ(stack.GetNumberOfAllocations(), 2u);
    stack.Deallocate(a); // below the top: only marked
    EXPECT_FALSE(stack.IsEmpty());
    // The figures drop a marked block at once, although its space stays taken until the top above
    // it goes.
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 100u);
    stack.Deallocate(b); // the top goes, and a with it
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 0u);
    // The space is reused from the start.
    EXPECT_EQ(stack.Allocate(100, 16), a);
}

// The blocks stay live, so each request starts where the last one ended. At 24 bytes that end is
// not a multiple of 16, and the allocator has to pad. InBlock shows that the padding did not push
// a block out to the overflow allocator.
TEST(StackAllocator, AlignmentIsHonoured) {
    StackAllocator stack(8192, "test");
    for (size_t align : {16u, 32u, 64u, 256u}) {
        void* p = stack.Allocate(24, align);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << align;
        EXPECT_TRUE(stack.InBlock(p));
    }
}

TEST(StackAllocator, ReallocInPlaceGrowsTopAndOnlyShrinksBelow) {
    StackAllocator stack(4096, "test");
    char* a = static_cast<char*>(stack.Allocate(64, 16));
    std::strcpy(a, "abc");
    char* b = static_cast<char*>(stack.Allocate(64, 16));
    EXPECT_EQ(stack.Reallocate(b, 1000, 16), b); // top grows in place
    EXPECT_EQ(stack.GetPtrSize(b), 1000u);
    EXPECT_EQ(stack.Reallocate(a, 32, 16), a); // below the top shrinks in place
    // b lies above a, so a cannot grow where it is; its contents must move to a new block.
    char* moved = static_cast<char*>(stack.Reallocate(a, 128, 16)); // cannot grow in place
    EXPECT_NE(moved, a);
    EXPECT_STREQ(moved, "abc");
    stack.Deallocate(moved);
    stack.Deallocate(b);
    // The test never frees a's old place itself, so an empty stack proves that the moving
    // Reallocate released it.
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(StackAllocator, OverflowGoesToTempOverflowAllocator) {
    StackAllocator stack(1024, "test");
    // 2000 bytes cannot fit in a block of 1024. The stack passes the request on but still answers
    // for the pointer: Contains is true while InBlock is false.
    void* big = stack.Allocate(2000, 16);
    ASSERT_NE(big, nullptr);
    EXPECT_FALSE(stack.InBlock(big));
    EXPECT_TRUE(stack.Contains(big));
    EXPECT_TRUE(GetMemoryManager().GetAllocator(kMemTempOverflow)->Contains(big));
    EXPECT_EQ(stack.GetOverflowBytes(), 2000u);
    // The overflow figure follows the new size instead of adding to it: 2000 becomes 3000, not
    // 5000. The peak keeps 3000 after the release.
    void* bigger = stack.Reallocate(big, 3000, 16);
    EXPECT_EQ(stack.GetOverflowBytes(), 3000u);
    stack.Deallocate(bigger);
    EXPECT_EQ(stack.GetOverflowBytes(), 0u);
    EXPECT_EQ(stack.GetPeakOverflowBytes(), 3000u);
}

TEST(StackAllocator, SetBlockSizeWithNothingAllocated) {
    StackAllocator stack(1024, "test");
    // The block is replaced, not added to: the reserved total equals the new size alone. The
    // 200000 bytes asked for next would not have fitted in the first 1024.
    stack.SetBlockSize(262144);
    EXPECT_EQ(stack.GetBlockSize(), 262144u);
    EXPECT_EQ(stack.GetReservedSizeTotal(), 262144u);
    void* p = stack.Allocate(200000, 16);
    EXPECT_TRUE(stack.InBlock(p));
    stack.Deallocate(p);
}

TEST(TLSAllocator, SecondInstanceIsReported) {
    LogCapture capture;
    // The memory manager already holds one TLSAllocator, so merely constructing another must cause
    // the report.
    TLSAllocator second("second");
    EXPECT_TRUE(capture.AnyReportContains(
        "Only one instance of the TLS allocator is allowed because of TLS implementation"));
}

// Each of the three threads can raise good twice, once for a working stack and once for its
// absence after clean-up, which gives 6. The threads only count; the assertions run on the main
// thread after the joins.
TEST(TLSAllocator, ThreadsGetTheirOwnStacks) {
    TLSAllocator* temp = GetMemoryManager().GetTempAllocator();
    size_t mainReserved = temp->GetReservedSizeTotal();
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            // A size of 0 selects the default, kThreadTempSize, as the check below confirms.
            MemoryManagerThreadInitializeForThread(0);
            StackAllocator* stack = temp->GetCurrentStack();
            void* p = MallocWithLabel(100, kMemTempAlloc);
            // TryDeallocate stands last because it gives p back; the other conditions have to look
            // at the live block first.
            if (stack != nullptr && stack->GetBlockSize() == MemoryManager::kThreadTempSize &&
                stack->InBlock(p) && temp->TryDeallocate(p))
                ++good;
            MemoryManagerThreadCleanupForThread();
            if (temp->GetCurrentStack() == nullptr)
                ++good;
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(good.load(), 6);
    // The threads' stacks were added to the reserved total while they lived, so their clean-up
    // must have taken them out again.
    EXPECT_EQ(temp->GetReservedSizeTotal(), mainReserved);
}

TEST(TLSAllocator, StacksBeyondTheRecordedEntriesStillWork) {
    TLSAllocator* temp = GetMemoryManager().GetTempAllocator();
    // Occupy the remaining entries with stand-in stacks from this thread's point of view.
    std::vector<StackAllocator*> fillers;
    std::vector<std::thread> holders;
    std::atomic<int> ready{0};
    std::atomic<bool> release{false};
    // As many holders as there are entries fill the table for certain, whatever entries other
    // threads already had.
    for (int i = 0; i < TLSAllocator::kMaxRecordedStacks; ++i) {
        holders.emplace_back([&] {
            MemoryManagerThreadInitializeForThread(4096);
            ++ready;
            // The holder has to stay alive here, since its clean-up would give its entry back.
            while (!release.load())
                std::this_thread::yield();
            MemoryManagerThreadCleanupForThread();
        });
    }
    // Without this wait the extra thread might start before the table is full and get a recorded
    // entry.
    while (ready.load() < TLSAllocator::kMaxRecordedStacks)
        std::this_thread::yield();
    size_t reserved = temp->GetReservedSizeTotal();
    bool worked = false;
    std::thread extra([&] {
        MemoryManagerThreadInitializeForThread(4096);
        void* p = MallocWithLabel(64, kMemTempAlloc);
        // A plain bool is enough for worked, because the main thread reads it only after joining
        // this one.
        worked = temp->GetCurrentStack() != nullptr && temp->GetCurrentStack()->InBlock(p);
        FreeTempMemory(p);
        MemoryManagerThreadCleanupForThread();
    });
    extra.join();
    EXPECT_TRUE(worked);
    EXPECT_EQ(temp->GetReservedSizeTotal(), reserved); // left out of the counters
    release.store(true);
    for (std::thread& t : holders)
        t.join();
}

TEST(TLSAllocator, AThreadsStackIsFreedAtItsExitWithoutCleanUp) {
    TLSAllocator* temp = GetMemoryManager().GetTempAllocator();
    size_t reserved = temp->GetReservedSizeTotal();
    // The reserved figure could fall while the memory itself leaked, so the number of allocations
    // in kMemManager is compared as well.
    size_t defaultCount = GetMemoryManager().GetAllocator(kMemManager)->GetNumberOfAllocations();
    bool hadStack = false;
    std::thread forgetful([&] {
        MemoryManagerThreadInitializeForThread(8192);
        void* p = MallocWithLabel(100, kMemTempAlloc);
        hadStack = temp->GetCurrentStack() != nullptr && temp->GetCurrentStack()->InBlock(p);
        // Neither p nor the stack is given back: the thread's exit frees the stack.
    });
    // Joining waits for the thread's exit, including what runs at that exit, so the counters can
    // be read straight afterwards.
    forgetful.join();
    EXPECT_TRUE(hadStack);
    EXPECT_EQ(temp->GetReservedSizeTotal(), reserved);
    EXPECT_EQ(GetMemoryManager().GetAllocator(kMemManager)->GetNumberOfAllocations(), defaultCount);
}

TEST(StackAllocator, FiguresFollowTheHeadersAndOtherThreadsSeeTheUsedBytes) {
    StackAllocator stack(4096, "test");
    EXPECT_EQ(stack.GetUsedBytes(), 0u);
    void* a = stack.Allocate(40, 16);
    void* b = stack.Allocate(24, 64);
    void* c = stack.Allocate(8, 16);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 3u);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 72u);
    // Three blocks of 40, 24 and 8 bytes make 72, and each has a 16-byte header: 72 + 48 = 120.
    // Alignment padding is not in this figure.
    EXPECT_EQ(stack.GetAllocatorSizeTotalUsed(), 72u + 3 * 16);
    size_t used = stack.GetUsedBytes();
    EXPECT_GE(used, 72u + 3 * 16);
    // The used bytes run from a's header, 16 bytes before a, to the end of c. They include any
    // padding that the 64-byte alignment put before b, which is why the check above is a lower
    // bound.
    EXPECT_EQ(used, size_t(static_cast<uint8_t*>(c) + 8 - static_cast<uint8_t*>(a)) + 16);
    size_t seen = 0;
    // GetUsedBytes may be called from a thread that does not own the stack. The join orders the
    // write of seen before the read below.
    std::thread reader([&] { seen = stack.GetUsedBytes(); });
    reader.join();
    EXPECT_EQ(seen, used);
    stack.Deallocate(b); // below the top: counted out, its space kept
    EXPECT_EQ(stack.GetNumberOfAllocations(), 2u);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 48u);
    EXPECT_EQ(stack.GetUsedBytes(), used);
    stack.Deallocate(c); // the top, and b under it
    EXPECT_EQ(stack.GetNumberOfAllocations(), 1u);
    // Only a is left. b began at least 40 + 16 = 56 bytes after a, so the bound is at least 72,
    // while a with its header takes 56; the space of b and its header must be gone.
    EXPECT_LT(stack.GetUsedBytes(),
              size_t(static_cast<uint8_t*>(b) - static_cast<uint8_t*>(a)) + 16);
    EXPECT_EQ(stack.Allocate(24, 64), b); // b's place is free again
    stack.Deallocate(b);
    stack.Deallocate(a);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetUsedBytes(), 0u);
}

// The eighteen blocks come to 3 * 69764 = 209292 requested bytes. The counters must match that
// exactly, so headers and alignment padding stay out of them, and with nothing freed in between
// the peak is the same number.
TEST(DefaultAllocator, HeaderSizeAlignmentAndCounters) {
    OndraDefaultAllocator allocator("test");
    std::vector<void*> blocks;
    size_t total = 0;
    for (size_t size : {1u, 15u, 16u, 100u, 4096u, 65536u}) {
        for (size_t align : {16u, 64u, 4096u}) {
            void* p = allocator.Allocate(size, align);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u);
            EXPECT_EQ(allocator.GetPtrSize(p), size);
            EXPECT_TRUE(allocator.Contains(p));
            blocks.push_back(p);
            total += size;
        }
    }
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), total);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), total);
    // Contains recognises the pointer that was handed out, not an address further on.
    EXPECT_FALSE(allocator.Contains(static_cast<char*>(blocks[0]) + 16));
    for (void* p : blocks)
        allocator.Deallocate(p);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
    // Contains must be able to answer for a pointer that has been freed, without taking it for a
    // live block.
    EXPECT_FALSE(allocator.Contains(blocks[0]));
}

TEST(DefaultAllocator, ReallocKeepsContentsAcrossAlignments) {
    OndraDefaultAllocator allocator("test");
    char* p = static_cast<char*>(allocator.Allocate(10, 64));
    std::memcpy(p, "0123456789", 10);
    // Three growths and then a shrink to 8 bytes, so only the first 8 of the 10 characters are
    // sure to survive every round and are compared.
    for (size_t size : {20u, 5000u, 100000u, 8u}) {
        char* q = static_cast<char*>(allocator.Reallocate(p, size, 64));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % 64, 0u);
        EXPECT_EQ(std::memcmp(q, "01234567", 8), 0);
        // If the block moved, the old address must no longer be owned; if it stayed, the two
        // pointers are equal and there is nothing to check.
        EXPECT_FALSE(q != p && allocator.Contains(p));
        p = q;
    }
    allocator.Deallocate(p);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
}

TEST(TlsfPool, PoolSizeBoundsAreEnforced) {
    LogCapture capture;
    // One byte below the minimum is refused with null and exactly one console message; the minimum
    // itself is accepted, so the bound is inclusive.
    std::vector<uint8_t> small(TlsfPool::MinRegionSize() - 1);
    EXPECT_EQ(TlsfPool::Create(small.data(), small.size()), nullptr);
    std::string expected = "tlsf_create: Pool size must be between " +
                           std::to_string(TlsfPool::MinRegionSize()) + " and " +
                           std::to_string(TlsfPool::MaxRegionSize()) + " bytes.\n";
    EXPECT_EQ(capture.Console(), expected);
    std::vector<uint8_t> exact(TlsfPool::MinRegionSize());
    EXPECT_NE(TlsfPool::Create(exact.data(), exact.size()), nullptr);
}

TEST(TlsfPool, RandomisedAllocateFreeReallocStaysConsistent) {
    std::vector<uint8_t> memory(1 << 20);
    TlsfPool* pool = TlsfPool::Create(memory.data(), memory.size());
    ASSERT_NE(pool, nullptr);
    // The fixed seed makes a failing sequence repeatable.
    std::mt19937 rng(42);
    // What the test knows of a block: every byte of its size holds fill. A block that overlaps
    // another, or a free list written into live memory, changes such a byte.
    struct Live {
        uint8_t* p;
        size_t size;
        uint8_t fill;
    };
    std::vector<Live> live;
    for (int step = 0; step < 20000; ++step) {
        int action = int(rng() % 3);
        if (action == 0 || live.empty()) {
            size_t size = 1 + rng() % 3000;
            uint8_t* p = static_cast<uint8_t*>(pool->Malloc(size));
            // The pool is 1 MiB and may fill up; null is then a proper answer, and the step is
            // dropped.
            if (p == nullptr)
                continue;
            ASSERT_GE(TlsfPool::BlockSize(p), size);
            ASSERT_GE(p, memory.data());
            ASSERT_LE(p + size, memory.data() + memory.size());
            uint8_t fill = uint8_t(rng());
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        } else {
            size_t index = rng() % live.size();
            Live& l = live[index];
            // The contents are checked before the block is freed or resized, so damage done by any
            // earlier step is caught.
            for (size_t i = 0; i < l.size; ++i)
                ASSERT_EQ(l.p[i], l.fill);
            if (action == 1) {
                // l refers into live, so its pointer must be used before erase moves the elements.
                pool->Free(l.p);
                live.erase(live.begin() + long(index));
            } else {
                size_t size = 1 + rng() % 5000;
                uint8_t* q = static_cast<uint8_t*>(pool->Realloc(l.p, size));
                // A failed Realloc leaves the old block valid, so the record stays as it is.
                if (q == nullptr)
                    continue;
                for (size_t i = 0; i < std::min(size, l.size); ++i)
                    ASSERT_EQ(q[i], l.fill);
                // The whole new size is filled, the grown part too, so that the record again
                // describes every byte.
                std::memset(q, l.fill, size);
                l.p = q;
                l.size = size;
            }
        }
        if (step % 1000 == 0) {
            ASSERT_TRUE(pool->Check()) << step;
        }
    }
    for (Live& l : live)
        pool->Free(l.p);
    // With all blocks freed, the large request that follows can succeed only if neighbouring free
    // blocks were merged; left in pieces, none could hold nine tenths of the space.
    ASSERT_TRUE(pool->Check());
    // Everything coalesced back into one free block.
    void* whole = pool->Malloc((memory.size() - TlsfPool::ControlSize()) / 10 * 9);
    EXPECT_NE(whole, nullptr);
}

// The allocator behind operator new: a reallocation keeps the contents and leaves a block the
// allocator still owns (aligned ones included); one to size 0 keeps a live block rather than
// letting the heap free it behind the table's back.
TEST(NewDeleteAllocator, ReallocationsKeepContentsAndOwnership) {
    IphoneNewLabelAllocator heap;
    struct Case {
        size_t size;
        size_t align;
        size_t newSize;
    };
    // The cases grow and shrink both ordinary and over-aligned blocks, then take each kind to size
    // 0.
    const Case cases[] = {{24, 16, 4000},  {4000, 16, 8}, {40, 64, 9000},
                          {9000, 256, 16}, {32, 16, 0},   {32, 128, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " at " << c.align << " to " << c.newSize);
        auto* p = static_cast<uint8_t*>(heap.Allocate(c.size, c.align));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.align, 0u);
        // The value depends on the position, so a copy that starts at the wrong offset shows up.
        // Byte 37, for instance, holds 259 modulo 256, which is 3.
        for (size_t i = 0; i < c.size; ++i)
            p[i] = uint8_t(i * 7);
        auto* q = static_cast<uint8_t*>(heap.Reallocate(p, c.newSize, c.align));
        ASSERT_NE(q, nullptr);
        EXPECT_TRUE(heap.Contains(q));
        if (c.newSize != 0) // a block of no bytes is the system heap's, at its own alignment
            EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % c.align, 0u);
        // The reported size may exceed the request, so only a lower bound is checked here.
        EXPECT_GE(heap.GetPtrSize(q), c.newSize);
        for (size_t i = 0; i < std::min(c.size, c.newSize); ++i)
            ASSERT_EQ(q[i], uint8_t(i * 7)) << i;
        heap.Deallocate(q);
        EXPECT_FALSE(heap.Contains(q));
    }
    int local = 0;
    EXPECT_FALSE(heap.Contains(&local));
}

// A block whose size word was overwritten (its free bit set while it is in use) breaks the
// physical chain: the pool's check, and the heap's integrity check over its pools, say so.
TEST(TlsfPool, ADamagedBlockFailsTheCheck) {
    std::vector<uint8_t> memory(1 << 16);
    TlsfPool* pool = TlsfPool::Create(memory.data(), memory.size());
    ASSERT_NE(pool, nullptr);
    uint8_t* first = static_cast<uint8_t*>(pool->Malloc(64));
    ASSERT_NE(pool->Malloc(64), nullptr);
    ASSERT_TRUE(pool->Check());
    // TLSF keeps a block's size in the word before the user pointer, and its lowest bit says
    // whether the block is free.
    size_t& sizeWord = reinterpret_cast<size_t*>(first)[-1];
    sizeWord |= 1;
    EXPECT_FALSE(pool->Check());
    // The bit is put back and the check passes again, which shows that checking changed nothing in
    // the pool.
    sizeWord &= ~size_t(1);
    EXPECT_TRUE(pool->Check());

    if (!DynamicHeapAllocator::UsesPools())
        return; // under the sanitizer no block lies in a pool
    DynamicHeapAllocator heap(65536, 0, true, "heap");
    void* a = heap.Allocate(100, 16);
    void* b = heap.Allocate(100, 16);
    ASSERT_TRUE(heap.CheckIntegrity());
    // The TLSF block's size word sits just before the block the heap wrote its header into.
    size_t& heapWord = reinterpret_cast<size_t*>(AllocationHeader::GetBlock(a))[-1];
    heapWord |= 1;
    EXPECT_FALSE(heap.CheckIntegrity());
    // The word must be whole again before the blocks are freed, because freeing relies on it.
    heapWord &= ~size_t(1);
    EXPECT_TRUE(heap.CheckIntegrity());
    heap.Deallocate(a);
    heap.Deallocate(b);
}

TEST(DynamicHeapAllocator, PoolsAreReleasedWhenEmptyAndQuarterPoolGoesLarge) {
    DynamicHeapAllocator heap(65536, 0, true, "heap");
    void* small = heap.Allocate(100, 16);
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(heap.Contains(small));
    EXPECT_EQ(heap.GetPtrSize(small), 100u);
    if (DynamicHeapAllocator::UsesPools()) {
        EXPECT_EQ(heap.GetPoolCount(), 1u);
        EXPECT_EQ(heap.GetLargeAllocationCount(), 0u);
        // One pool is reserved at its full size, whatever part of it is in use.
        EXPECT_EQ(heap.GetReservedSizeTotal(), 65536u);
        EXPECT_TRUE(heap.CheckIntegrity());
    }
    // A quarter of the pool size, 16384 bytes, is the first size that bypasses the pools.
    void* large = heap.Allocate(65536 / 4, 16);
    // Under the sanitizer every block is large.
    EXPECT_EQ(heap.GetLargeAllocationCount(), DynamicHeapAllocator::UsesPools() ? 1u : 2u);
    EXPECT_TRUE(heap.Contains(large));
    heap.Deallocate(small);
    // The pool goes as soon as its last block is freed, even while a large allocation is still
    // alive.
    EXPECT_EQ(heap.GetPoolCount(), 0u);
    heap.Deallocate(large);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0u);
    EXPECT_EQ(heap.GetReservedSizeTotal(), 0u);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0u);
}

TEST(DynamicHeapAllocator, OwnershipIsFoundAmongManyPoolsAndEndsWithThem) {
    DynamicHeapAllocator heap(65536, 0, true, "heap");
    std::vector<void*> blocks;
    for (int i = 0; i < 400; ++i) // 400 blocks of 4000 bytes: several 64 KiB pools
        blocks.push_back(heap.Allocate(4000, 16));
    if (DynamicHeapAllocator::UsesPools()) {
        // 400 * 4000 is 1600000 bytes, and a pool holds less than 65536, so at least 25 pools are
        // needed; the test asks only for more than 10.
        EXPECT_GT(heap.GetPoolCount(), 10u);
    }
    for (void* block : blocks) {
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(heap.Contains(block));
        // A pool owns its whole address range; a large allocation (every request in
        // sanitizer builds) is matched by its user pointer only.
        EXPECT_EQ(heap.Contains(static_cast<char*>(block) + 3999),
                  DynamicHeapAllocator::UsesPools());
    }
    std::vector<char> elsewhere(64);
    EXPECT_FALSE(heap.Contains(elsewhere.data()));
    // Freed in an order that empties pools in the middle of the address range first.
    for (size_t i = 0; i < blocks.size(); i += 2)
        heap.Deallocate(blocks[i]);
    // The odd blocks are still live. Each must be found after pools around it may have gone, and
    // only then is it freed.
    for (size_t i = 1; i < blocks.size(); i += 2) {
        EXPECT_TRUE(heap.Contains(blocks[i]));
        heap.Deallocate(blocks[i]);
    }
    EXPECT_EQ(heap.GetPoolCount(), 0u);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
}

// Keys packed into a few probe runs (wrapping round the table's end), added and removed in a
// random order: every key added and not removed is found with its own entry, no other is.
TEST(AddressTable, FindsExactlyTheLiveKeysThroughGrowthAndRemovals) {
    AddressTable table;
    std::set<uintptr_t> live;
    std::mt19937 random(60);
    const uintptr_t base = 0x100000;
    auto key = [&](uintptr_t k) { return reinterpret_cast<void*>(k); };
    for (int round = 0; round < 20000; ++round) {
        // Keys are 16 apart, from 3000 places. Each entry carries its key as size and its key plus
        // 8 as block, so an entry returned for the wrong key is recognised.
        const uintptr_t k = base + 16 * (random() % 3000);
        // A live key is removed two times out of three and otherwise left alone, so the table is
        // never given a key it already holds.
        if (live.count(k) != 0 && random() % 3 != 0) {
            AddressTable::Entry removed{};
            ASSERT_TRUE(table.Remove(key(k), &removed));
            EXPECT_EQ(removed.size, size_t(k));
            live.erase(k);
        } else if (live.count(k) == 0) {
            ASSERT_TRUE(table.Insert(AddressTable::Entry{key(k), key(k + 8), size_t(k)}));
            live.insert(k);
        }
        if (round % 997 == 0) {
            // Probing every 8 bytes, from a little below the range to a little above it, asks for
            // absent keys as well: every second address can never be a key. A removal that cut a
            // probe run would make a live key vanish here.
            for (uintptr_t probe = base - 32; probe < base + 16 * 3000 + 32; probe += 8) {
                const AddressTable::Entry* found = table.Find(key(probe));
                ASSERT_EQ(found != nullptr, live.count(probe) != 0) << probe;
                if (found != nullptr)
                    EXPECT_EQ(found->block, key(probe + 8));
            }
        }
    }
    EXPECT_EQ(table.Count(), live.size());
    AddressTable::Entry none{};
    EXPECT_FALSE(table.Remove(key(base + 8), &none));
    EXPECT_EQ(table.Find(nullptr), nullptr);
    size_t drained = 0;
    // Each visited entry adds 1 if its key is live. The sum equals the live count only if no entry
    // was left out or visited twice. Afterwards the table is empty.
    table.Drain([&](const AddressTable::Entry& entry) {
        drained += live.count(reinterpret_cast<uintptr_t>(entry.key));
    });
    EXPECT_EQ(drained, live.size());
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.Find(key(*live.begin())), nullptr);
}

// Thousands of large allocations (a quarter pool or more), freed in a random order with new
// ones made in between: each is owned until freed and not after, an inner or foreign pointer
// never is, and a foreign pointer is refused without changing the counters.
TEST(DynamicHeapAllocator, LargeAllocationOwnershipThroughAnyFreeOrder) {
    LogCapture capture;
    DynamicHeapAllocator heap(4096, 0, true, "heap");
    std::mt19937 random(61);
    std::vector<void*> blocks;
    for (int i = 0; i < 3000; ++i) {
        // A quarter of 4096 is 1024, the smallest size drawn here, so every request goes large
        // with or without pools. The alignment cycles through 16, 32 and 64.
        void* block = heap.Allocate(1024 + random() % 512, 16 << (i % 3));
        ASSERT_NE(block, nullptr);
        blocks.push_back(block);
    }
    EXPECT_EQ(heap.GetLargeAllocationCount(), 3000u);
    for (void* block : blocks) {
        EXPECT_TRUE(heap.Contains(block));
        EXPECT_FALSE(heap.Contains(static_cast<char*>(block) + 16));
    }
    std::vector<char> elsewhere(64);
    // The pointer just past this array is aligned to 16 and has a nonzero word in front of it, as
    // a real block might. The heap must look the address up instead of trusting that word.
    alignas(16) uint64_t fake[4] = {0, 0, 0, 32 << 1};
    EXPECT_FALSE(heap.Contains(elsewhere.data()));
    EXPECT_FALSE(heap.Contains(&fake[3] + 1));
    const size_t allocated = heap.GetAllocatedMemorySize();
    heap.Deallocate(&fake[3] + 1);
    EXPECT_TRUE(capture.AnyReportContains("Could not find reallocpointer in LargeAllocationlist"));
    EXPECT_EQ(heap.GetAllocatedMemorySize(), allocated);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 3000u);

    std::shuffle(blocks.begin(), blocks.end(), random);
    std::vector<void*> freed;
    while (!blocks.empty()) {
        void* block = blocks.back();
        blocks.pop_back();
        heap.Deallocate(block);
        freed.push_back(block);
        // The limit on freed lets the loop end; without it an empty list would be refilled each
        // time. From 3000 blocks the count falls to 2996, a multiple of 7, and then one block is
        // freed and one made per turn until 4000 have been freed; after that it only drains.
        if (blocks.size() % 7 == 0 && freed.size() < 4000)
            blocks.insert(blocks.begin() + random() % (blocks.size() + 1), heap.Allocate(2000, 16));
        if (blocks.size() % 250 == 0) {
            for (void* live : blocks)
                ASSERT_TRUE(heap.Contains(live));
            // A freed address may have been handed out again, so it must be owned exactly when it
            // is in the current list.
            for (void* gone : freed)
                ASSERT_EQ(heap.Contains(gone),
                          std::find(blocks.begin(), blocks.end(), gone) != blocks.end());
            EXPECT_EQ(heap.GetLargeAllocationCount(), blocks.size());
        }
    }
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0u);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(heap.GetReservedSizeTotal(), 0u);
}

TEST(DynamicHeapAllocator, ReallocAndHistogram) {
    DynamicHeapAllocator heap(65536, 0, true, "heap");
    char* p = static_cast<char*>(heap.Allocate(40, 16));
    std::strcpy(p, "hello");
    // The block grows a hundredfold and its alignment doubles in one call; the text and the
    // requested size must both come through.
    p = static_cast<char*>(heap.Reallocate(p, 4000, 32));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
    EXPECT_STREQ(p, "hello");
    EXPECT_EQ(heap.GetPtrSize(p), 4000u);
    int32_t buckets[32];
    heap.FillFreeBlockHistogram(buckets, 32);
    heap.FillUsedBlockHistogram(buckets, 32);
    heap.Deallocate(p);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
}

TEST(DynamicHeapAllocator, UnknownPointerIsReportedAndNotFreed) {
    LogCapture capture;
    // Here the heap is empty, with neither pools nor large allocations to search. The address is
    // on the test's own stack, so passing it on to a system free would be an error.
    DynamicHeapAllocator heap(65536, 0, true, "heap");
    alignas(16) uint64_t fake[4] = {0, 0, 0, 32 << 1};
    heap.Deallocate(&fake[3] + 1);
    EXPECT_TRUE(capture.AnyReportContains("Could not find reallocpointer in LargeAllocationlist"));
}

} // namespace
