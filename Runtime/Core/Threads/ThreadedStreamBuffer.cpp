/*
 * Moves bytes through one flat buffer, used as a ring between two threads or as a plain buffer
 * when there is no mutex. Each side advances its own position and publishes it with
 * WriteSubmitData or ReadReleaseData. The slow paths turn the other side's published position and
 * generation into a limit and sleep while that limit is too low. The generation counts wraps,
 * which tells a full ring from an empty one at equal positions. The reader must repeat the
 * writer's sizes and alignments, since nothing in the buffer marks a wrap.
 */
#include "Core/Threads/ThreadedStreamBuffer.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <new>

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Threads/Mutex.h"
#include "Core/Threads/Semaphore.h"

namespace {

void FullBarrier() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

// The header words are plain integers, so atomic_ref makes the shared accesses atomic. This
// acquire pairs with the release in StoreWord: a side that sees a new position also sees the bytes
// copied before it was published.
uint32_t LoadWord(uint32_t& word) {
    return std::atomic_ref<uint32_t>(word).load(std::memory_order_acquire);
}
void StoreWord(uint32_t& word, uint32_t value) {
    std::atomic_ref<uint32_t>(word).store(value, std::memory_order_release);
}

double NowSeconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

} // namespace

ThreadedStreamBuffer::ThreadedStreamBuffer() : m_Reader(&m_OwnReader), m_Writer(&m_OwnWriter) {}

ThreadedStreamBuffer::~ThreadedStreamBuffer() {
    Destroy();
}

void ThreadedStreamBuffer::ZeroHeaders() {
    *m_Reader = StreamHeader{};
    *m_Writer = StreamHeader{};
}

void ThreadedStreamBuffer::CreateSyncObjects() {
    m_Mutex = ONDRA_NEW(Mutex, kMemThread)();
    m_WriterSemaphore = ONDRA_NEW(Semaphore, kMemThread)();
    m_ReaderSemaphore = ONDRA_NEW(Semaphore, kMemThread)();
}

void ThreadedStreamBuffer::CreateGrowable(Mode mode, uint32_t size) {
    Destroy();
    m_Mode = mode;
    m_Reader = &m_OwnReader;
    m_Writer = &m_OwnWriter;
    // Size 0 leaves no buffer and a limit of 0, so the first non-empty write goes to
    // GetWriteDataPointer, which allocates in growable mode.
    if (size != 0) {
        m_Buffer =
            static_cast<uint8_t*>(AllocateWithLabel(size, 16, kMemUtility, 0, __FILE__, __LINE__));
        m_OwnsBuffer = m_Buffer != nullptr;
    }
    m_Size = m_Buffer != nullptr ? size : 0;
    ZeroHeaders();
    m_Writer->limit = m_Size;
    if (mode == kModeThreaded)
        CreateSyncObjects();
}

void ThreadedStreamBuffer::CreateRing(Mode mode, uint32_t blockSize, void* block) {
    Destroy();
    // The two 20-byte headers come first and the rest is the ring: a 1024-byte block gives 984
    // bytes. A rejected block leaves the object as Destroy left it, empty and read-only.
    if (block == nullptr || blockSize <= kCallerBlockHeaderBytes) {
        LogMessage("ThreadedStreamBuffer: the block is too small for a ring", 0, "", __LINE__,
                   kLogModeError);
        return;
    }
    m_Mode = mode;
    uint8_t* bytes = static_cast<uint8_t*>(block);
    m_Reader = new (bytes) StreamHeader{};
    m_Writer = new (bytes + sizeof(StreamHeader)) StreamHeader{};
    m_Buffer = bytes + kCallerBlockHeaderBytes;
    m_Size = blockSize - kCallerBlockHeaderBytes;
    m_OwnsBuffer = false;
    ZeroHeaders();
    m_Writer->limit = m_Size;
    // A caller's block without synchronisation objects could not wait when a side reaches
    // its limit; both ring modes get them.
    if (mode == kModeThreaded || mode == kModeCallerBlock)
        CreateSyncObjects();
}

void ThreadedStreamBuffer::CreateReadOnly(const void* buffer, uint32_t size) {
    Destroy();
    m_Mode = kModeReadOnly;
    // The writer's limit stays 0 here, so a non-empty write lands in GetWriteDataPointer, which
    // refuses it because this mode has no mutex.
    m_Buffer = static_cast<uint8_t*>(const_cast<void*>(buffer));
    m_Size = size;
    m_OwnsBuffer = false;
    ZeroHeaders();
    m_Reader->limit = size;
}

// Rewinds both sides but keeps the memory and the synchronisation objects, so neither thread may
// be using the stream meanwhile.
void ThreadedStreamBuffer::Reset() {
    ZeroHeaders();
    m_Writer->limit = m_Size;
}

void ThreadedStreamBuffer::Destroy() {
    if (m_OwnsBuffer && m_Buffer != nullptr)
        FreeWithLabel(m_Buffer, kMemUtility);
    // m_Reader and m_Writer may still point into a caller's block here, so that block has to stay
    // valid until Destroy or the destructor has run.
    ZeroHeaders();
    ONDRA_DELETE(m_Mutex, kMemThread);
    ONDRA_DELETE(m_WriterSemaphore, kMemThread);
    ONDRA_DELETE(m_ReaderSemaphore, kMemThread);
    m_Mutex = nullptr;
    m_WriterSemaphore = nullptr;
    m_ReaderSemaphore = nullptr;
    m_Mode = kModeReadOnly;
    m_Buffer = nullptr;
    m_Size = 0;
    m_GrowStep = kGrowStep;
    m_Reader = &m_OwnReader;
    m_Writer = &m_OwnWriter;
    m_OwnReader = StreamHeader{};
    m_OwnWriter = StreamHeader{};
    m_WriterWaiting.store(0);
    m_ReaderWaiting.store(0);
    m_ReaderWaitSeconds = 0.0;
    m_WriterWaitSeconds = 0.0;
    m_OwnsBuffer = false;
    FreeScratch(m_WriteScratch);
    FreeScratch(m_ReadScratch);
}

void* ThreadedStreamBuffer::ZeroedScratch(Scratch& scratch, uint32_t size) {
    // The block grows but does not shrink before FreeScratch. Asking for at least 1 byte keeps a
    // zero-size request from looking like a failed allocation.
    if (scratch.bytes == nullptr || size > scratch.size) {
        void* grown = ReallocWithLabel(scratch.bytes, size != 0 ? size : 1, 16, kMemUtility, 0,
                                       __FILE__, __LINE__);
        if (grown == nullptr) {
            // The caller is about to touch size bytes and there is nowhere to put them: stopping
            // with the report beats writing through a null pointer.
            LogMessage("ThreadedStreamBuffer: no memory for a scratch block", 0, "", __LINE__,
                       kLogModeError);
            std::abort();
        }
        scratch.bytes = static_cast<uint8_t*>(grown);
        scratch.size = size;
    }
    std::memset(scratch.bytes, 0, size);
    return scratch.bytes;
}

void ThreadedStreamBuffer::FreeScratch(Scratch& scratch) {
    if (scratch.bytes != nullptr)
        FreeWithLabel(scratch.bytes, kMemUtility);
    scratch = Scratch{};
}

uint32_t ThreadedStreamBuffer::GetDataSize() const {
    return m_Mode == kModeGrowable ? m_Writer->position : m_Size;
}

// In the same generation the reader has finished the previous lap, so the writer may go to the
// end. One generation ahead, it must stop at the reader's position: with the reader at 300 in
// generation 4, a writer in generation 5 gets a limit of 300.
uint32_t ThreadedStreamBuffer::WriterLimitFromReader() const {
    uint32_t readerPosition = LoadWord(m_Reader->publishedPosition);
    uint32_t readerGeneration = LoadWord(m_Reader->publishedGeneration);
    if (m_Writer->generation == readerGeneration)
        return m_Size;
    if (m_Writer->generation == readerGeneration + 1)
        return readerPosition;
    return 0;
}

// In the same generation the reader may go as far as the writer has published. Once the writer is
// one ahead, the old lap is complete and the limit is the buffer's end. A reader that wrapped
// first gets 0 and has to wait.
uint32_t ThreadedStreamBuffer::ReaderLimitFromWriter() const {
    uint32_t writerPosition = LoadWord(m_Writer->publishedPosition);
    uint32_t writerGeneration = LoadWord(m_Writer->publishedGeneration);
    if (writerGeneration == m_Reader->generation)
        return writerPosition;
    if (writerGeneration == m_Reader->generation + 1)
        return m_Size;
    return 0;
}

// A reservation that does not fit even at offset 0 could only wait for room that never comes
// (the other side waits too) and has nowhere to go: the writers chunk anything large
// (WriteStreamingData), so reaching this is a caller's fault, reported before stopping.
void ThreadedStreamBuffer::StopOnReservationLargerThanRing(uint32_t end) const {
    if (end <= m_Size)
        return;
    LogMessage(FormatString("ThreadedStreamBuffer: a reservation of %u bytes is larger than the "
                            "whole buffer of %u bytes",
                            unsigned(end), unsigned(m_Size)),
               0, "", __LINE__, kLogModeError);
    std::abort();
}

bool ThreadedStreamBuffer::GetWriteDataPointer(uint32_t& start, uint32_t& end) {
    if (m_Mode == kModeGrowable) {
        if (end <= m_Size) {
            m_Writer->limit = m_Size;
            return true;
        }
        // Whole steps of the larger of the reservation and the grow step: an aligned start may
        // lie past the old end, so one step may fall short of end. Counted in 64 bits, since
        // the 32-bit positions cannot address a buffer past 4 GiB.
        const uint64_t want = end - start;
        // With m_Size 8192, start 16384 and end 24576, the step is 8192, steps is (16384 + 8191) /
        // 8192 = 2 and the new size is 24576.
        const uint64_t step = want > m_GrowStep ? want : m_GrowStep;
        const uint64_t steps = (uint64_t(end) - m_Size + step - 1) / step;
        const uint64_t newSize = m_Size + steps * step;
        if (newSize > UINT32_MAX) {
            LogMessage(FormatString("ThreadedStreamBuffer: cannot grow past 4 GiB for a "
                                    "reservation ending at %u",
                                    unsigned(end)),
                       0, "", __LINE__, kLogModeError);
            return false;
        }
        // The block can move, so pointers from earlier reservations or GetBuffer must not be used
        // after a growth.
        void* grown = ReallocWithLabel(m_OwnsBuffer ? m_Buffer : nullptr, size_t(newSize), 16,
                                       kMemUtility, 0, __FILE__, __LINE__);
        if (grown == nullptr)
            return false; // reported by the memory manager; the old block is still ours
        m_Buffer = static_cast<uint8_t*>(grown);
        m_OwnsBuffer = true;
        m_Size = uint32_t(newSize);
        m_Writer->limit = m_Size;
        return true;
    }
    if (m_Mutex == nullptr) {
        LogMessage("ThreadedStreamBuffer: no room to write in a read-only buffer", 0, "", __LINE__,
                   kLogModeError);
        return false;
    }
    m_Mutex->Lock();
    // A reservation has to be contiguous, so one that would cross the end restarts at 0: in a ring
    // of 1000, start 960 and end 1060 become 0 and 100. Doing this before the loop keeps repeated
    // waits from advancing the generation again.
    if (end > m_Size) {
        end -= start;
        start = 0;
        m_Writer->position = 0;
        m_Writer->generation += 1; // the bytes left at the end of this generation are abandoned
    }
    StopOnReservationLargerThanRing(end);
    for (;;) {
        FullBarrier();
        uint32_t seenPosition = LoadWord(m_Reader->publishedPosition);
        uint32_t seenGeneration = LoadWord(m_Reader->publishedGeneration);
        m_Writer->limit = WriterLimitFromReader();
        if (end <= m_Writer->limit)
            break;
        // The count rises before the second look at the reader's words. If the reader published
        // between the loads above and this line, its WakeWriter may have found 0 and sent no
        // signal. The comparison below notices the change and makes this thread signal itself, so
        // it does not sleep through the news.
        m_WriterWaiting.fetch_add(1);
        FullBarrier();
        m_Mutex->Unlock();
        if (LoadWord(m_Reader->publishedPosition) != seenPosition ||
            LoadWord(m_Reader->publishedGeneration) != seenGeneration)
            WakeWriter();
        WakeReader();
        double before = NowSeconds();
        m_WriterSemaphore->WaitForSignal();
        m_WriterWaitSeconds += NowSeconds() - before;
        m_Mutex->Lock();
    }
    m_Mutex->Unlock();
    return true;
}

void ThreadedStreamBuffer::WriteSubmitData() {
    FullBarrier();
    // Within one generation a single word changes, so no lock is needed. After a wrap, position
    // and generation must change as a pair; the reader works out its limit under the same mutex
    // and so cannot combine an old one with a new one.
    if (m_Writer->publishedGeneration == m_Writer->generation) {
        StoreWord(m_Writer->publishedPosition, m_Writer->position);
    } else if (m_Mutex != nullptr) {
        Mutex::AutoLock lock(*m_Mutex);
        StoreWord(m_Writer->publishedPosition, m_Writer->position);
        StoreWord(m_Writer->publishedGeneration, m_Writer->generation);
    } else {
        StoreWord(m_Writer->publishedPosition, m_Writer->position);
        StoreWord(m_Writer->publishedGeneration, m_Writer->generation);
    }
    // The position must be visible before the waiting count is read. The reader does the reverse,
    // raising its count and then rereading the position, so at least one side notices the other.
    FullBarrier();
    WakeReader();
}

bool ThreadedStreamBuffer::GetReadDataPointer(uint32_t& start, uint32_t& end) {
    if (m_Mutex == nullptr) {
        // Without a mutex there is no other side to wait for. A growable buffer's first non-empty
        // read comes through here, because its reader limit starts at 0.
        if (end <= m_Size) {
            m_Reader->limit = m_Size;
            return true;
        }
        LogMessage("ThreadedStreamBuffer: read past the end of the buffer", 0, "", __LINE__,
                   kLogModeError);
        return false;
    }
    m_Mutex->Lock();
    // The reader finds the wrap by the writer's own test, which is how it skips the abandoned
    // tail. The new generation must be set before ReaderLimitFromWriter compares it.
    if (end > m_Size) {
        end -= start;
        start = 0;
        m_Reader->position = 0;
        m_Reader->generation += 1;
    }
    StopOnReservationLargerThanRing(end);
    for (;;) {
        FullBarrier();
        uint32_t seenPosition = LoadWord(m_Writer->publishedPosition);
        uint32_t seenGeneration = LoadWord(m_Writer->publishedGeneration);
        m_Reader->limit = ReaderLimitFromWriter();
        if (m_Reader->limit >= end)
            break;
        m_ReaderWaiting.fetch_add(1);
        FullBarrier();
        m_Mutex->Unlock();
        if (LoadWord(m_Writer->publishedPosition) != seenPosition ||
            LoadWord(m_Writer->publishedGeneration) != seenGeneration)
            WakeReader();
        WakeWriter();
        double before = NowSeconds();
        m_ReaderSemaphore->WaitForSignal();
        m_ReaderWaitSeconds += NowSeconds() - before;
        m_Mutex->Lock();
    }
    m_Mutex->Unlock();
    return true;
}

// Hands the bytes before the read position back to the writer, which may then overwrite them, so
// pointers from earlier ReserveRead calls end their life here.
void ThreadedStreamBuffer::ReadReleaseData() {
    FullBarrier();
    if (m_Reader->publishedGeneration == m_Reader->generation) {
        StoreWord(m_Reader->publishedPosition, m_Reader->position);
    } else if (m_Mutex != nullptr) {
        Mutex::AutoLock lock(*m_Mutex);
        StoreWord(m_Reader->publishedPosition, m_Reader->position);
        StoreWord(m_Reader->publishedGeneration, m_Reader->generation);
    } else {
        StoreWord(m_Reader->publishedPosition, m_Reader->position);
        StoreWord(m_Reader->publishedGeneration, m_Reader->generation);
    }
    FullBarrier();
    WakeWriter();
}

void ThreadedStreamBuffer::WakeReader() {
    // The exchange from 1 to 0 lets one caller claim the wake-up, so a registered wait gets one
    // signal even when the sleeper and the other side both try.
    int32_t expected = 1;
    if (m_ReaderWaiting.compare_exchange_strong(expected, 0) && m_ReaderSemaphore != nullptr)
        m_ReaderSemaphore->Signal();
}

void ThreadedStreamBuffer::WakeWriter() {
    int32_t expected = 1;
    if (m_WriterWaiting.compare_exchange_strong(expected, 0) && m_WriterSemaphore != nullptr)
        m_WriterSemaphore->Signal();
}

void ThreadedStreamBuffer::WriteStreamingData(const void* data, uint32_t size, uint32_t alignment,
                                              uint32_t chunkSize) {
    WriteValueType<uint32_t>(size);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // Chunks are submitted one by one, so data larger than the ring can pass while the reader
    // frees room. With a chunkSize of 4096, 10000 bytes go as 4096, 4096 and 1808. A chunkSize of
    // 0 would never advance offset.
    for (uint32_t offset = 0; offset < size; offset += chunkSize) {
        uint32_t length = size - offset < chunkSize ? size - offset : chunkSize;
        uint32_t start = AlignUp(m_Writer->position, alignment);
        uint32_t end = AlignUp(start + length, alignment);
        if (end <= m_Writer->limit || GetWriteDataPointer(start, end)) {
            std::memcpy(m_Buffer + start, bytes + offset, length);
            m_Writer->position = end;
        }
        WriteValueType<uint32_t>(kStreamingMarker);
        WriteSubmitData();
    }
    // Matters when size is 0: the loop has not run, and this publishes the size word.
    WriteSubmitData();
}

void ThreadedStreamBuffer::ReadStreamingData(void* destination, uint32_t size, uint32_t alignment,
                                             uint32_t chunkSize) {
    ReadValueType<uint32_t>(); // the size the writer sent; the caller passes the one it expects
    uint8_t* bytes = static_cast<uint8_t*>(destination);
    // The loop counts from the caller's size, so size, alignment and chunkSize must match the
    // writer's or the chunks and markers fall out of step.
    for (uint32_t offset = 0; offset < size; offset += chunkSize) {
        uint32_t length = size - offset < chunkSize ? size - offset : chunkSize;
        uint32_t start = AlignUp(m_Reader->position, alignment);
        uint32_t end = AlignUp(start + length, alignment);
        if (end <= m_Reader->limit || GetReadDataPointer(start, end)) {
            // A null destination discards the chunk but still consumes it, keeping the position in
            // step with the writer.
            if (bytes != nullptr)
                std::memcpy(bytes + offset, m_Buffer + start, length);
            m_Reader->position = end;
        } else if (bytes != nullptr) {
            std::memset(bytes + offset, 0, length); // a chunk that is not there reads as zeros
        }
        ReadValueType<uint32_t>(); // the marker, not checked
        ReadReleaseData();
    }
}
