/*
 * Exercises the label-based memory manager of the running process: a block is allocated under a
 * label, the manager is asked which allocator owns the address, and counters are compared with
 * figures taken beforehand. Labels choose where a block comes from, while freeing goes by the
 * owner found from the address. Because the manager is shared by the tests, shutdown and the
 * release of the early block happen in child processes. Tests that depend on the replaced operator
 * new first probe whether it is in use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "Core/Memory/BaseAllocator.h"
#include "Core/Memory/DynamicHeapAllocator.h"
#include "Core/Memory/LabelAllocator.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Memory/MemoryManagerCore.h"
#include "Core/Memory/TLSAllocator.h"
#include "TestLogCapture.h"

#if TARNWICK_ALLOCATOR_MIMALLOC
#include <mimalloc.h>
#endif

// Stays outside the unnamed namespace: declared inside it, the name would mean a separate variable
// with internal linkage.
extern void* g_BlockAllocatedBeforeSetUp;

namespace {

// Spells out the expected routing by label number. A label without a case is expected in
// ALLOC_DEFAULT, so giving a label its own allocator, or renumbering the labels, means changing
// this switch as well.
const char* ExpectedAllocatorName(int label) {
    switch (label) {
    case 2:
        return "IOS new_delete";
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 13:
        return "ALLOC_GFX";
    case 40:
        return "ALLOC_GAMEOBJECT";
    case 48:
    case 49:
    case 50:
        return "ALLOC_PROFILER";
    case 57:
        return "ALLOC_FALLBACK";
    case 79:
        return "ALLOC_TEMP_THREAD";
    default:
        return "ALLOC_DEFAULT";
    }
}

TEST(MemoryManager, EveryLabelRoutesToItsAllocator) {
    MemoryManager& manager = GetMemoryManager();
    ASSERT_TRUE(manager.IsActive());
    for (int label = 0; label < kMemLabelCount; ++label) {
        BaseAllocator* allocator = manager.GetAllocator(label);
        ASSERT_NE(allocator, nullptr) << label;
        EXPECT_STREQ(allocator->GetName(), ExpectedAllocatorName(label)) << "label " << label;
        // A real allocation under the label lands in that allocator.
        void* p = AllocateWithLabel(48, 16, label, 0, __FILE__, __LINE__);
        ASSERT_NE(p, nullptr) << label;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        // Ownership is asked while the block is still live; once freed, the address belongs to no
        // allocator.
        EXPECT_TRUE(allocator->Contains(p)) << "label " << label;
        std::memset(p, 0xab, 48);
        FreeWithLabel(p, label);
    }
    // A label outside the valid range gives null here instead of falling back to the default
    // allocator.
    EXPECT_EQ(manager.GetAllocator(kMemNoLabel), nullptr);
    EXPECT_EQ(manager.GetAllocator(200), nullptr);
}

TEST(MemoryManager, RegisteredAllocatorsInOrder) {
    MemoryManager& manager = GetMemoryManager();
    // The fallback heap and the thread temp allocator serve labels too but are not in the
    // registered list, which is why five names appear here and seven in ExpectedAllocatorName.
    const char* expected[] = {"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX",
                              "ALLOC_PROFILER"};
    ASSERT_EQ(manager.GetAllocatorCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(manager.GetRegisteredAllocator(i)->GetName(), expected[i]);
}

TEST(MemoryManager, LabelNames) {
    EXPECT_STREQ(GetMemoryLabelName(0), "Default");
    EXPECT_STREQ(GetMemoryLabelName(45), "TempOverflow");
    EXPECT_STREQ(GetMemoryLabelName(79), "TempAlloc");
    EXPECT_STREQ(GetMemoryLabelName(86), "WinRTTLS");
    // Numbers beyond the named labels still give a printable name, so reports can use the result
    // directly.
    EXPECT_STREQ(GetMemoryLabelName(87), "Custom");
    EXPECT_STREQ(GetMemoryLabelName(120), "Custom");
}

TEST(MemoryManager, BlockFromBeforeSetUpComesFromFallbackAndFreesUnderAnyLabel) {
    MemoryManager& manager = GetMemoryManager();
    ASSERT_NE(g_BlockAllocatedBeforeSetUp, nullptr);
    // The child process below frees this block under the texture label, which normally routes to
    // ALLOC_GFX. The count of the fallback heap must still drop by one, which shows that the
    // address and not the label decides who frees it.
    EXPECT_EQ(manager.FindAllocatorOwning(g_BlockAllocatedBeforeSetUp),
              manager.GetFallbackAllocator());
    // Freed in a child process: the block exists once per process (static initialisation),
    // and stays here for a later run of this test.
    EXPECT_EXIT(
        {
            const size_t before = manager.GetFallbackAllocator()->GetNumberOfAllocations();
            FreeWithLabel(g_BlockAllocatedBeforeSetUp, kMemTexture);
            const size_t after = manager.GetFallbackAllocator()->GetNumberOfAllocations();
            std::_Exit(after == before - 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Shutdown would take the allocators away from the other tests, so it runs in a child process. One
// block is taken before shutdown and one after. The later one must come from the fallback heap
// although it asks for the texture label, and every check is folded into ok, because the exit code
// is all the parent sees.
TEST(MemoryManager, AfterShutdownAllocationsUseTheFallbackHeap) {
    EXPECT_EXIT(
        {
            void* live = MallocWithLabel(32, kMemDefault);
            MemoryManagerShutdown();
            MemoryManager& manager = GetMemoryManager();
            bool ok = !manager.IsActive() && manager.GetAllocatorCount() == 0;
            void* p = MallocWithLabel(100, kMemTexture);
            ok = ok && manager.FindAllocatorOwning(p) == manager.GetFallbackAllocator();
            ok = ok && manager.GetAllocator(kMemTexture) == manager.GetFallbackAllocator();
            FreeWithLabel(p, kMemDefault);
            // A block of a torn-down allocator is owned by nobody now: dropped, not freed.
            FreeWithLabel(live, kMemDefault);
            std::string s(1000, 'x'); // operator new keeps working
            ok = ok && s.size() == 1000;
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MemoryManager, TempLabelUsesTheThreadStack) {
    MemoryManager& manager = GetMemoryManager();
    StackAllocator* stack = manager.GetTempAllocator()->GetCurrentStack();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->GetBlockSize(), MemoryManager::kMainThreadTempSize);
    void* p = MallocWithLabel(100, kMemTempAlloc);
    // InBlock tests whether the address lies inside the thread's own stack memory, so a block that
    // overflowed to another allocator would fail here.
    EXPECT_TRUE(stack->InBlock(p));
    FreeWithLabel(p, kMemTempAlloc);
    // Holds only if nothing else on this thread still has a temp block, so tests must give theirs
    // back.
    EXPECT_TRUE(stack->IsEmpty());
}

TEST(MemoryManager, TempOverflowGoesToTempOverflowLabelAndFreesThroughTheStack) {
    MemoryManager& manager = GetMemoryManager();
    StackAllocator* stack = manager.GetTempAllocator()->GetCurrentStack();
    // Larger than the whole stack by 1024 bytes, so it cannot fit even when the stack is empty.
    size_t big = MemoryManager::kMainThreadTempSize + 1024;
    void* p = MallocWithLabel(big, kMemTempAlloc);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(stack->InBlock(p));
    // The overflow block is a normal heap block, and the label named TempOverflow is routed to
    // ALLOC_DEFAULT.
    EXPECT_EQ(manager.FindAllocatorOwning(p)->GetName(), std::string("ALLOC_DEFAULT"));
    EXPECT_EQ(stack->GetOverflowBytes(), big);
    // The overflow figure must follow the resize: the old size is taken off and the new one added,
    // leaving big * 2 and not big * 3.
    p = ReallocWithLabel(p, big * 2, 16, kMemTempAlloc);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(stack->GetOverflowBytes(), big * 2);
    // Takes no label. The block lies outside the stack, yet its bytes must leave the stack's
    // overflow count.
    FreeTempMemory(p);
    EXPECT_EQ(stack->GetOverflowBytes(), 0u);
    // The peak survives the free. It is compared with "at least" because an earlier overflow in
    // the same process may have set it higher.
    EXPECT_GE(stack->GetPeakOverflowBytes(), big * 2);
}

TEST(MemoryManager, TempStringsLiveOnTheThreadStackAndGiveItBack) {
    StackAllocator* stack = GetMemoryManager().GetTempAllocator()->GetCurrentStack();
    ASSERT_NE(stack, nullptr);
    // The checks below read emptiness as "both strings gave their memory back", which works only
    // from an empty stack.
    ASSERT_TRUE(stack->IsEmpty());
    {
        // The string object is an ordinary local; it is the characters that live on the thread's
        // temp stack.
        TempString lower(200, 'a');
        EXPECT_TRUE(stack->InBlock(lower.data()));
        // Held by pointer so that the test can end its life before the scope closes.
        auto upper = std::make_unique<TempString>(300, 'b');
        EXPECT_TRUE(stack->InBlock(upper->data()));
        upper.reset(); // the top goes back at once
        EXPECT_FALSE(stack->IsEmpty());
        // Releasing the block above must leave the characters of the lower one untouched.
        EXPECT_EQ(std::string(lower.c_str()), std::string(200, 'a'));
    }
    EXPECT_TRUE(stack->IsEmpty());
    {
        // Freed below the top first: marked, and released with the top.
        auto lower = std::make_unique<TempString>(200, 'a');
        // A later declaration is destroyed first, but the reset below ends the lower string
        // earlier still. Its space stays in use while upper lies above it, and leaving the scope
        // then releases both.
        TempString upper(300, 'b');
        lower.reset();
        EXPECT_FALSE(stack->IsEmpty());
    }
    EXPECT_TRUE(stack->IsEmpty());
}

TEST(MemoryManager, TempLabelOnThreadWithoutStackIsServedByDefault) {
    void* p = nullptr;
    bool ownedByDefault = false;
    // A thread started directly with std::thread has no temp stack of its own. The request is then
    // served by the default allocator, and the free under the temp label has to find its way there
    // too.
    std::thread plain([&] {
        p = MallocWithLabel(64, kMemTempAlloc);
        // Asked on the worker before the free, since afterwards the block has no owner. The result
        // is read after the join.
        ownedByDefault = GetMemoryManager().FindAllocatorOwning(p) ==
                         GetMemoryManager().GetAllocator(kMemDefault);
        FreeWithLabel(p, kMemTempAlloc);
    });
    plain.join();
    EXPECT_NE(p, nullptr);
    EXPECT_TRUE(ownedByDefault);
}

TEST(MemoryManager, ReallocMovesBlockIntoTheLabelsAllocator) {
    MemoryManager& manager = GetMemoryManager();
    char* p = static_cast<char*>(MallocWithLabel(40, kMemTexture));
    // 18 characters and the terminator, well within the 40 bytes of the first block.
    std::memcpy(p, "payload-0123456789", 19);
    BaseAllocator* gfx = manager.GetAllocator(kMemTexture);
    // Taken while p is live, so the count includes it and must be one lower once the block has
    // moved.
    size_t gfxCount = gfx->GetNumberOfAllocations();
    // Resizing under a label of a different allocator cannot happen in place: the new allocator
    // supplies a block, the contents are copied and the old owner gets its block back.
    char* q = static_cast<char*>(ReallocWithLabel(p, 80, 16, kMemBaseObject));
    ASSERT_NE(q, nullptr);
    EXPECT_STREQ(q, "payload-0123456789");
    EXPECT_EQ(manager.FindAllocatorOwning(q), manager.GetAllocator(kMemBaseObject));
    EXPECT_EQ(gfx->GetNumberOfAllocations(), gfxCount - 1);
    FreeWithLabel(q, kMemBaseObject);
}

TEST(MemoryManager, FailedReallocReturnsNullAndKeepsTheBlock) {
    LogCapture capture;
    char* p = static_cast<char*>(MallocWithLabel(32, kMemDefault));
    std::strcpy(p, "keep me");
    // No heap can supply SIZE_MAX / 2 bytes, and the option turns that failure into a quiet null.
    // As with realloc, the old block then stays valid and the caller still has to free it, so the
    // result must not overwrite p before it is checked.
    void* q =
        ReallocWithLabel(p, SIZE_MAX / 2, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory);
    EXPECT_EQ(q, nullptr);
    EXPECT_STREQ(p, "keep me");
    EXPECT_TRUE(GetMemoryManager().GetAllocator(kMemDefault)->Contains(p));
    EXPECT_TRUE(capture.Reports().empty());
    FreeWithLabel(p, kMemDefault);
}

TEST(MemoryManager, OutOfMemoryReportText) {
    struct Case {
        int label;
        const char* name;
    } cases[] = {{kMemTexture, "Texture"}, {kMemDefault, "Default"}, {100, "Custom"}};
    for (const Case& c : cases) {
        LogCapture capture;
        size_t size = SIZE_MAX / 2;
        // The request asks for an alignment of 8, but the report says 16: smaller alignments are
        // raised before allocating.
        void* p = AllocateWithLabel(size, 8, c.label, 0, "Site.cpp", 77);
        EXPECT_EQ(p, nullptr);
        ASSERT_EQ(capture.Reports().size(), 1u) << c.name;
        const CapturedReport& report = capture.Reports()[0];
        EXPECT_EQ(report.logType, kLogTypeError);
        // Ends right after "used: " because the figures that follow depend on what the process has
        // allocated so far.
        std::string expectedHead = "Could not allocate memory: System out of memory!\n"
                                   "Trying to allocate: " +
                                   std::to_string(size) +
                                   "B with 16 alignment. MemoryLabel: " + c.name +
                                   "\nAllocation happend at: Line:77 in Site.cpp\n" +
                                   "Memory overview\n\n\n[ ALLOC_DEFAULT ] used: ";
        EXPECT_EQ(report.message.substr(0, expectedHead.size()), expectedHead);
        EXPECT_NE(report.message.find("\n[ IOS new_delete ] used: 0B | peak: 0B | reserved: 0B \n"),
                  std::string::npos);
        EXPECT_NE(report.message.find("[ ALLOC_PROFILER ]"), std::string::npos);
        // The overview covers the registered allocators, and the fallback heap is not one of them.
        EXPECT_EQ(report.message.find("ALLOC_FALLBACK"), std::string::npos);
        // Printed to the console as well.
        EXPECT_NE(capture.Console().find("Could not allocate memory"), std::string::npos);
    }
}

TEST(MemoryManager, FailureWithReturnNullOptionIsSilent) {
    LogCapture capture;
    // The same impossible size as in the report test; the option alone makes the difference
    // between a full report and no output.
    EXPECT_EQ(AllocateWithLabel(SIZE_MAX / 2, 16, kMemDefault,
                                kAllocateOptionReturnNullIfOutOfMemory, "", 0),
              nullptr);
    EXPECT_TRUE(capture.Reports().empty());
    EXPECT_TRUE(capture.Console().empty());
}

// Under AddressSanitizer the sanitizer's own operator new is linked in place of ours.
bool GlobalNewIsRouted() {
    // The manager finds no owner for a block from a foreign operator new, so a null answer means
    // the replacement is not linked in.
    int* probe = new int(1);
    bool routed = GetMemoryManager().FindAllocatorOwning(probe) != nullptr;
    delete probe;
    return routed;
}

TEST(MemoryManager, GlobalNewUsesNewDeleteLabel) {
    if (!GlobalNewIsRouted())
        GTEST_SKIP() << "operator new belongs to the sanitizer in this build";
    MemoryManager& manager = GetMemoryManager();
    int* p = new int(5);
    EXPECT_EQ(manager.FindAllocatorOwning(p), manager.GetAllocator(kMemNewDelete));
    delete p;
    // Size 0 becomes 4 bytes; nothrow passes 0 unchanged.
    void* zero = ::operator new(0);
    // Compared with "at least" because an allocator may round a block up.
    EXPECT_GE(manager.GetAllocator(kMemNewDelete)->GetPtrSize(zero), 4u);
    ::operator delete(zero);
    void* nothrowZero = ::operator new(0, std::nothrow);
    ::operator delete(nothrowZero, std::nothrow);
}

TEST(MemoryManager, GlobalNewThrowsInsteadOfReturningNull) {
    if (!GlobalNewIsRouted())
        GTEST_SKIP() << "operator new belongs to the sanitizer in this build";
    LogCapture capture;
    bool threw = false;
    try {
        // The throwing form of operator new must not return null, so the failed allocation has to
        // become std::bad_alloc. The delete is reached only if the allocation unexpectedly
        // succeeds.
        void* p = ::operator new(SIZE_MAX / 2);
        ::operator delete(p);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    EXPECT_TRUE(threw);
    EXPECT_TRUE(capture.AnyReportContains("Allocation happend at: Line:0 in Overloaded New\n"));
}

// The ownership table keeps one entry per 16 bytes of address: blocks of operator new must
// not start closer than that, however small (a heap may pack 8-byte blocks in pairs).
TEST(MemoryManager, TinyNewBlocksKeepTheirOwnershipApart) {
    if (!GlobalNewIsRouted())
        GTEST_SKIP() << "operator new belongs to the sanitizer in this build";
    MemoryManager& manager = GetMemoryManager();
    BaseAllocator* newDelete = manager.GetAllocator(kMemNewDelete);
    constexpr int kBlocks = 256;
    std::vector<void*> blocks(kBlocks);
    // Sizes run from 1 to 8 bytes. If two blocks started at 0x1000 and 0x1008, both would fall
    // into the same 16-byte entry, and freeing one would erase the owner of the other. Freeing the
    // even blocks and then looking up the odd ones brings that out.
    for (int i = 0; i < kBlocks; ++i)
        blocks[size_t(i)] = ::operator new(size_t(1 + i % 8));
    for (int i = 0; i < kBlocks; i += 2)
        ::operator delete(blocks[size_t(i)]);
    int lost = 0;
    for (int i = 1; i < kBlocks; i += 2)
        lost += manager.FindAllocatorOwning(blocks[size_t(i)]) != newDelete;
    EXPECT_EQ(lost, 0);
    LogCapture capture;
    for (int i = 1; i < kBlocks; i += 2)
        ::operator delete(blocks[size_t(i)]);
    EXPECT_FALSE(capture.AnyReportContains("no allocator owns"));
}

#ifndef NDEBUG
TEST(MemoryManager, FreeingAPointerNobodyOwnsIsReportedInDebugBuilds) {
    LogCapture capture;
    // Static storage belongs to no allocator, so the lookup must fail, and the 16-byte alignment
    // gives it the form of an ordinary block address.
    alignas(16) static char notFromAnyAllocator[64];
    FreeWithLabel(notFromAnyAllocator, kMemDefault);
    EXPECT_TRUE(capture.AnyReportContains("no allocator owns"));
}
#endif

TEST(MemoryManager, ExternalAllocationRegisteredTwiceKeepsTheFirst) {
    LogCapture capture;
    // The address is just a key here; no memory stands behind 0x1234. The second call with the
    // same key produces one report naming both sites, and the recorded size stays 100.
    RegisterExternalAllocation(0x1234, 100, nullptr, "a.cpp", 1);
    RegisterExternalAllocation(0x1234, 200, nullptr, "b.cpp", 2);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_NE(capture.Reports()[0].message.find("already registered @ a.cpp:l1 size 100; now "
                                                "calling from b.cpp:l2 size 200?"),
              std::string::npos);
    EXPECT_EQ(GetExternalAllocationSize(0x1234), 100);
    UnregisterExternalAllocation(0x1234, "", 0);
    // -1 means that the address is not registered, which keeps it distinct from a registered size
    // of 0.
    EXPECT_EQ(GetExternalAllocationSize(0x1234), -1);
}

TEST(MemoryManager, AllocationsFromManyThreadsStayConsistent) {
    MemoryManager& manager = GetMemoryManager();
    BaseAllocator* def = manager.GetAllocator(kMemDefault);
    size_t before = def->GetNumberOfAllocations();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            // The vector's own storage comes from operator new and not from the default label, so
            // its growth does not disturb the count being compared.
            std::vector<void*> blocks;
            for (int i = 0; i < 2000; ++i) {
                // Sizes range from 16 to 515 and are shifted by the thread number. Every third
                // block is freed at once and the rest are held until the end, so frees and
                // allocations mix across the threads.
                blocks.push_back(MallocWithLabel(size_t(16 + (i * 37 + t) % 500), kMemDefault));
                if (i % 3 == 0) {
                    FreeWithLabel(blocks.back(), kMemDefault);
                    blocks.pop_back();
                }
                std::string s(size_t(i % 64), 'q'); // operator new from several threads
            }
            for (void* p : blocks)
                FreeWithLabel(p, kMemDefault);
        });
    }
    // The count can be compared only when all threads have ended and returned their blocks.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(def->GetNumberOfAllocations(), before);
}

// Blocks made on one thread and freed on another, with the making thread gone by then (its
// heap handed back) and while it is still allocating: the owning allocator answers for each
// block from every thread, the counters come back to where they were, and a freed block is
// no longer owned. Operator new (label 2) keeps no counters, only ownership.
TEST(MemoryManager, BlocksFreedOnAnotherThreadKeepCountersAndOwnership) {
    MemoryManager& manager = GetMemoryManager();
    const bool newRouted = GlobalNewIsRouted();
    for (MemLabelId label : {kMemDefault, kMemBaseObject, kMemTexture, kMemNewDelete}) {
        if (label.identifier == kMemNewDelete && !newRouted)
            continue; // operator new belongs to the sanitizer in this build
        SCOPED_TRACE(GetMemoryLabelName(label));
        BaseAllocator* allocator = manager.GetAllocator(label);
        const bool counted = label.identifier != kMemNewDelete;
        const size_t countBefore = allocator->GetNumberOfAllocations();
        const size_t bytesBefore = allocator->GetAllocatedMemorySize();
        constexpr int kBlocks = 3000;
        // Sized up front, so the maker only fills in elements and the vector does not reallocate
        // while threads use it.
        std::vector<void*> blocks(kBlocks);
        // Sums the sizes with the same formula the maker uses, 16 + (i * 53) % 1200. The three
        // uses of it must stay identical, or the byte count and size checks fail.
        size_t bytes = 0;
        for (int i = 0; i < kBlocks; ++i)
            bytes += size_t(16 + (i * 53) % 1200);

        // Stays 0 in a build without mimalloc, where the check inside the thread is not compiled.
        int notFromThreadHeap = 0;
        std::thread maker([&] {
            for (int i = 0; i < kBlocks; ++i) {
                size_t size = size_t(16 + (i * 53) % 1200);
                blocks[size_t(i)] = counted ? MallocWithLabel(size, label) : ::operator new(size);
                std::memset(blocks[size_t(i)], i & 0xff, size);
#if TARNWICK_ALLOCATOR_MIMALLOC
                // From this thread's own mimalloc heap.
                notFromThreadHeap += !mi_check_owned(blocks[size_t(i)]);
#endif
            }
        });
        // The maker must have ended here: the checks and frees that follow are about blocks whose
        // creating thread no longer exists.
        maker.join();
        EXPECT_EQ(notFromThreadHeap, 0);

        if (counted) {
            EXPECT_EQ(allocator->GetNumberOfAllocations(), countBefore + kBlocks);
            EXPECT_EQ(allocator->GetAllocatedMemorySize(), bytesBefore + bytes);
        }
        int misowned = 0;
        int wrongSize = 0;
        for (int i = 0; i < kBlocks; ++i) {
            void* p = blocks[size_t(i)];
            misowned += manager.FindAllocatorOwning(p) != allocator;
            // A block may be larger than requested but not smaller, so only a shorter size counts
            // as wrong.
            wrongSize += allocator->GetPtrSize(p) < size_t(16 + (i * 53) % 1200);
        }
        EXPECT_EQ(misowned, 0);
        EXPECT_EQ(wrongSize, 0);

        // Half is freed on a second thread after the maker ended; the other half on a third
        // thread while a fourth allocates and frees under the same label.
        LogCapture capture;
        // The two freeing threads get separate counters, so the results show whether ownership was
        // lost on an idle allocator or while another thread was using it.
        int stillOwned = 0;
        auto freeRange = [&](int from, int to, int* owned) {
            for (int i = from; i < to; ++i) {
                void* p = blocks[size_t(i)];
                if (counted)
                    FreeWithLabel(p, label);
                else
                    ::operator delete(p);
                *owned += allocator->Contains(p); // nothing else allocates on this thread
            }
        };
        std::thread first([&] { freeRange(0, kBlocks / 2, &stillOwned); });
        first.join();
        int stillOwnedLater = 0;
        // Each block is returned before the next is taken, so this thread adds nothing to the
        // final counters; it only keeps the allocator busy during the second half of the frees.
        std::thread busy([&] {
            for (int i = 0; i < 5000; ++i) {
                void* p = counted ? MallocWithLabel(48, label) : ::operator new(48);
                if (counted)
                    FreeWithLabel(p, label);
                else
                    ::operator delete(p);
            }
        });
        std::thread second([&] { freeRange(kBlocks / 2, kBlocks, &stillOwnedLater); });
        busy.join();
        second.join();
        EXPECT_EQ(stillOwned, 0);
        EXPECT_EQ(stillOwnedLater, 0);
        EXPECT_FALSE(capture.AnyReportContains("no allocator owns"));
        if (counted) {
            // Exact equality is possible only after all the threads are joined. A free that was
            // queued for the dead maker's heap but not yet counted would show up here.
            EXPECT_EQ(allocator->GetNumberOfAllocations(), countBefore);
            EXPECT_EQ(allocator->GetAllocatedMemorySize(), bytesBefore);
        }
    }
}

} // namespace

// Live memory is counted by the label a block was allocated under: a block freed or moved
// under another label leaves its own label's count, whichever allocator serves it.
TEST(MemoryManager, LabelUsageFollowsTheLabelABlockWasAllocatedUnder) {
    MemoryManager& manager = GetMemoryManager();
    size_t bytes = 0, blocks = 0;
    // A block from before counting began (when this test runs first) leaves no count behind.
    void* early = nullptr;
    // GetLabelUsage returns false until counting is switched on, so a false answer means a block
    // can still be made uncounted.
    if (!manager.GetLabelUsage(kMemTexture, bytes, blocks))
        early = MallocWithLabel(500, kMemTexture);
    EnableMemoryLabelCounting();
    ASSERT_TRUE(manager.GetLabelUsage(kMemTexture, bytes, blocks));
    if (early != nullptr) {
        const size_t texturesBefore = blocks;
        FreeWithLabel(early, kMemTexture);
        manager.GetLabelUsage(kMemTexture, bytes, blocks);
        // An uncounted block must not lower the count when freed; with no other texture blocks,
        // the unsigned count would wrap round to a huge number.
        EXPECT_EQ(blocks, texturesBefore);
    }
    struct Case {
        MemLabelId label;
        MemLabelId freedUnder;
    };
    const Case cases[] = {
        {kMemDefault, kMemDefault},
        {kMemTexture, kMemTexture},
        {kMemBaseObject, kMemBaseObject},
        {kMemProfiler, kMemProfiler},
        {kMemTexture, kMemDefault}, // another allocator's label:
                                    // freed by the owner
        {kMemSTL, kMemString},      // two labels of one allocator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(GetMemoryLabelName(c.label)) + " freed as " +
                     GetMemoryLabelName(c.freedUnder));
        // The figures of the label used for freeing are kept as well, so that a decrement charged
        // to the wrong label is noticed.
        size_t bytesBefore = 0, blocksBefore = 0, otherBefore = 0, otherBlocks = 0;
        ASSERT_TRUE(manager.GetLabelUsage(c.label.identifier, bytesBefore, blocksBefore));
        ASSERT_TRUE(manager.GetLabelUsage(c.freedUnder.identifier, otherBefore, otherBlocks));
        void* p = MallocWithLabel(1000, c.label);
        size_t bytes = 0, blocks = 0;
        manager.GetLabelUsage(c.label.identifier, bytes, blocks);
        // The usage counts the requested 1000 bytes exactly, not the size the allocator may have
        // rounded it to.
        EXPECT_EQ(bytes, bytesBefore + 1000);
        EXPECT_EQ(blocks, blocksBefore + 1);
        // Growing the block replaces 1000 by 3000 in the byte count and leaves the block count at
        // one, even if the data moves.
        p = ReallocWithLabel(p, 3000, 16, c.label);
        manager.GetLabelUsage(c.label.identifier, bytes, blocks);
        EXPECT_EQ(bytes, bytesBefore + 3000);
        EXPECT_EQ(blocks, blocksBefore + 1);
        FreeWithLabel(p, c.freedUnder);
        manager.GetLabelUsage(c.label.identifier, bytes, blocks);
        EXPECT_EQ(bytes, bytesBefore);
        EXPECT_EQ(blocks, blocksBefore);
        // For the texture block freed under the default label, the texture figures drop back and
        // the default ones stay as they were.
        manager.GetLabelUsage(c.freedUnder.identifier, bytes, blocks);
        EXPECT_EQ(bytes, otherBefore);
        EXPECT_EQ(blocks, otherBlocks);
    }
    // The allocator of new and delete serves its label alone: its figures are the label's.
    EXPECT_TRUE(manager.GetLabelUsage(kMemNewDelete, bytes, blocks));
    EXPECT_EQ(blocks, manager.GetAllocator(kMemNewDelete)->GetNumberOfAllocations());
    // Numbers below and above the label range are refused instead of being used as an index.
    EXPECT_FALSE(manager.GetLabelUsage(-1, bytes, blocks));
    EXPECT_FALSE(manager.GetLabelUsage(kMemLabelCount + 5, bytes, blocks));
}
