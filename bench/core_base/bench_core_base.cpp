// Labelled allocation against the system heap, the per-thread temporary allocator against
// malloc, and the threaded stream buffer against a mutex-guarded deque. In a mimalloc build
// (TARNWICK_ALLOCATOR=mimalloc) mimalloc replaces malloc for the whole process, so
// BM_MallocFree measures mimalloc's malloc there (the "heap" line of the context says which).
// glibc's own allocator stays in the process beside the replacement: looked up in libc.so.6
// itself (dlsym on libc's handle searches libc alone, where the global lookup finds
// mimalloc's malloc first; mimalloc also takes over __libc_malloc), the BM_Glibc* rows
// measure it in every build, beside whichever heap malloc is. Its calls go through a
// function pointer, as calls into a shared heap go through the PLT.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dlfcn.h>
#include <mutex>
#include <thread>
#include <vector>

#include "Core/Memory/MemoryManager.h"
#include "Core/Threads/ThreadedStreamBuffer.h"

namespace {

// glibc's allocator itself, whatever heap replaces malloc in the process.
struct GlibcHeap {
    // Both pointers are null until FindGlibcHeap has run.
    void* (*malloc)(size_t) = nullptr;
    void (*free)(void*) = nullptr;
};
// Filled in by main before any benchmark starts and only read after that, so the benchmark threads
// need no lock.
GlibcHeap s_Glibc;

bool FindGlibcHeap() {
    // RTLD_NOLOAD yields a handle only if the library is already in the process, and null
    // otherwise. The pointers found are thus those of the libc in use, not of a second copy.
    void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (libc == nullptr)
        return false;
    s_Glibc.malloc = reinterpret_cast<void* (*)(size_t)>(dlsym(libc, "malloc"));
    s_Glibc.free = reinterpret_cast<void (*)(void*)>(dlsym(libc, "free"));
    // Both are required, as a block from glibc's malloc has to go back to glibc's free.
    return s_Glibc.malloc != nullptr && s_Glibc.free != nullptr;
}

// Blocks held at once by each thread. With 64 live, an allocator can't just hand the same block
// back and forth.
constexpr int kBatch = 64;

// The block size in bytes comes from the benchmark argument. Blocks are freed in the order they
// were allocated, the opposite of the temporary-memory rows, and with the label they were
// allocated under.
void BM_LabelledAllocFree(benchmark::State& state) {
    size_t size = size_t(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = MallocWithLabel(size, kMemDefault);
        // Makes the pointers count as used; without it the compiler could drop matching
        // allocations and frees.
        benchmark::DoNotOptimize(blocks);
        for (int i = 0; i < kBatch; ++i)
            FreeWithLabel(blocks[i], kMemDefault);
        benchmark::ClobberMemory();
    }
    // One item is an allocation together with its free, so a pass counts 64 items.
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Keeps the loop of BM_LabelledAllocFree, batch and free order included, so that the rows differ
// only in the allocator.
void BM_MallocFree(benchmark::State& state) {
    size_t size = size_t(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = std::malloc(size);
        benchmark::DoNotOptimize(blocks);
        for (int i = 0; i < kBatch; ++i)
            std::free(blocks[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Calls through the pointers in s_Glibc, which is why main refuses to run when they were not
// found.
void BM_GlibcMallocFree(benchmark::State& state) {
    size_t size = size_t(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = s_Glibc.malloc(size);
        benchmark::DoNotOptimize(blocks);
        for (int i = 0; i < kBatch; ++i)
            s_Glibc.free(blocks[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Calls the operators directly, so no constructor is involved. On failure operator new throws,
// where malloc returns null.
void BM_NewDelete(benchmark::State& state) {
    size_t size = size_t(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = ::operator new(size);
        benchmark::DoNotOptimize(blocks);
        for (int i = 0; i < kBatch; ++i)
            ::operator delete(blocks[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Adds the sizes 16, 64, 256, 1024, 4096, 16384 and 65536; the last is included because the test
// is <=.
void SizeClasses(benchmark::internal::Benchmark* b) {
    for (int64_t size = 16; size <= 65536; size *= 4)
        b->Arg(size);
}

// Each row runs once with one thread and once with four. The blocks array is local to the
// function, so a thread frees only blocks it allocated itself. Wall time makes the item rate that
// of all threads together.
BENCHMARK(BM_LabelledAllocFree)->Apply(SizeClasses)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_MallocFree)->Apply(SizeClasses)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_GlibcMallocFree)->Apply(SizeClasses)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_NewDelete)->Apply(SizeClasses)->Threads(1)->Threads(4)->UseRealTime();

// Temporary memory: allocate a batch, free it in reverse (the stack's normal use).
void BM_TempAllocFree(benchmark::State& state) {
    size_t size = size_t(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = MallocWithLabel(size, kMemTempAlloc);
        benchmark::DoNotOptimize(blocks);
        // Last allocated, first freed. The index must be signed, as the loop ends when it reaches
        // -1.
        for (int i = kBatch - 1; i >= 0; --i)
            FreeWithLabel(blocks[i], kMemTempAlloc);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Frees in reverse like BM_TempAllocFree, so the order is not what sets the two apart.
void BM_TempMallocFree(benchmark::State& state) {
    size_t size = size_t(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = std::malloc(size);
        benchmark::DoNotOptimize(blocks);
        for (int i = kBatch - 1; i >= 0; --i)
            std::free(blocks[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Same batch and reverse order again, on glibc's own heap.
void BM_TempGlibcMallocFree(benchmark::State& state) {
    size_t size = size_t(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = s_Glibc.malloc(size);
        benchmark::DoNotOptimize(blocks);
        for (int i = kBatch - 1; i >= 0; --i)
            s_Glibc.free(blocks[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// These rows run on one thread, with at most 64 blocks of 1024 bytes, 64 KiB, live at a time.
BENCHMARK(BM_TempAllocFree)->Arg(16)->Arg(64)->Arg(256)->Arg(1024);
BENCHMARK(BM_TempMallocFree)->Arg(16)->Arg(64)->Arg(256)->Arg(1024);
BENCHMARK(BM_TempGlibcMallocFree)->Arg(16)->Arg(64)->Arg(256)->Arg(1024);

// A multiple of 16, so the last full group ends exactly at item 199,999. The submit and release
// calls after the loops cover a count that is not.
constexpr uint32_t kItemsPerRun = 200000;

// One producer thread writes and this thread reads. Each pass makes its own buffer and thread, so
// their set-up is part of the time.
void BM_StreamBuffer(benchmark::State& state) {
    uint32_t itemBytes = uint32_t(state.range(0));
    std::vector<uint8_t> item(itemBytes, 0x5a);
    for (auto _ : state) {
        ThreadedStreamBuffer buffer;
        buffer.CreateGrowable(ThreadedStreamBuffer::kModeThreaded, 1 << 20);
        std::thread producer([&] {
            for (uint32_t i = 0; i < kItemsPerRun; ++i) {
                std::memcpy(buffer.ReserveWrite(itemBytes), item.data(), itemBytes);
                // Submits once per 16 items, first after i = 15, which spreads the cost of a
                // submit over the group. The reader releases in the same rhythm.
                if ((i & 15) == 15)
                    buffer.WriteSubmitData();
            }
            buffer.WriteSubmitData();
        });
        uint64_t sum = 0;
        for (uint32_t i = 0; i < kItemsPerRun; ++i) {
            const uint8_t* p = static_cast<const uint8_t*>(buffer.ReserveRead(itemBytes));
            // Reads one byte of each item so that the data is really touched. Every byte is 90, so
            // a pass sums to 18,000,000.
            sum += p[itemBytes - 1];
            if ((i & 15) == 15)
                buffer.ReadReleaseData();
        }
        buffer.ReadReleaseData();
        // The producer uses buffer and item by reference and must end before they go away.
        // Destroying a thread that was not joined would also terminate the program.
        producer.join();
        benchmark::DoNotOptimize(sum);
    }
    // The 64-bit cast comes first so that the whole product is 64-bit; one pass with 16-byte items
    // is 3,200,000 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * kItemsPerRun * itemBytes);
}

void BM_MutexDeque(benchmark::State& state) {
    uint32_t itemBytes = uint32_t(state.range(0));
    std::vector<uint8_t> item(itemBytes, 0x5a);
    for (auto _ : state) {
        std::mutex mutex;
        std::condition_variable ready;
        // Each queued item is a vector of its own, so this row also pays for a heap allocation and
        // a copy per item.
        std::deque<std::vector<uint8_t>> queue;
        std::thread producer([&] {
            for (uint32_t i = 0; i < kItemsPerRun; ++i) {
                // The lock is taken for each item, with no grouping by 16 as in BM_StreamBuffer.
                std::lock_guard<std::mutex> lock(mutex);
                queue.emplace_back(item);
                ready.notify_one();
            }
        });
        uint64_t sum = 0;
        for (uint32_t i = 0; i < kItemsPerRun; ++i) {
            std::unique_lock<std::mutex> lock(mutex);
            // The condition is tested before sleeping and after every wake-up, so a notification
            // sent before the wait is not lost and a spurious one does no harm.
            ready.wait(lock, [&] { return !queue.empty(); });
            // The byte is read before pop_front, which destroys the vector.
            sum += queue.front()[itemBytes - 1];
            queue.pop_front();
        }
        producer.join();
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kItemsPerRun * itemBytes);
}

// Wall time covers both threads; the CPU time of the reading thread would leave out the producer.
BENCHMARK(BM_StreamBuffer)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MutexDeque)->Arg(16)->Arg(64)->Arg(256)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Has to come before the benchmarks that call MallocWithLabel; the matching shutdown comes
    // after the last of them.
    MemoryManagerThreadInitialize(); // as run-time start-up does on the main thread
#if TARNWICK_ALLOCATOR_MIMALLOC
    benchmark::AddCustomContext("heap", "mimalloc");
#else
    benchmark::AddCustomContext("heap", "glibc");
#endif
    // Stops here rather than let the glibc rows call a null pointer.
    if (!FindGlibcHeap()) {
        std::fprintf(stderr, "glibc's malloc and free not found in libc.so.6\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv, so what remains is a mistyped or unknown
    // argument.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MemoryManagerShutdown();
    return 0;
}
