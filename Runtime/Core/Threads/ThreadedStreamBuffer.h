#pragma once
// A byte stream from one writer thread to one reader thread. The common case (room left
// below the limit) is an inline align-and-compare; the mutex is taken only on wrap-around
// and when a side must sleep. In its single-threaded modes it is a growable byte buffer.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

class Mutex;
class Semaphore;

class ThreadedStreamBuffer {
public:
    enum Mode : int32_t {
        kModeThreaded = 0,
        kModeReadOnly = 1,
        kModeGrowable = 2,
        kModeCallerBlock = 3,
    };

    // One side's position record: five 32-bit words.
    struct StreamHeader {
        uint32_t position;
        uint32_t limit;
        uint32_t generation;
        uint32_t publishedPosition;
        uint32_t publishedGeneration;
    };
    static_assert(sizeof(StreamHeader) == 20, "stream header is five words");
    static constexpr uint32_t kCallerBlockHeaderBytes = 40;
    static constexpr uint32_t kGrowStep = 8192;
    static constexpr uint32_t kStreamingMarker = 1234;

    ThreadedStreamBuffer();
    ~ThreadedStreamBuffer();
    ThreadedStreamBuffer(const ThreadedStreamBuffer&) = delete;
    ThreadedStreamBuffer& operator=(const ThreadedStreamBuffer&) = delete;

    void CreateGrowable(Mode mode, uint32_t size);
    void CreateRing(Mode mode, uint32_t blockSize, void* block);
    void CreateReadOnly(const void* buffer, uint32_t size);
    void Reset();
    // Frees what the buffer owns and returns it to the fresh state.
    void Destroy();

    uint8_t* GetBuffer() const { return m_Buffer; }
    uint32_t GetDataSize() const;
    uint32_t GetBufferSize() const { return m_Size; }
    Mode GetMode() const { return m_Mode; }

    // Writer side. The slow path answers false when it cannot give [start, end): a buffer
    // that can neither grow nor wait, or a growth that failed (both reported).
    bool GetWriteDataPointer(uint32_t& start, uint32_t& end);
    void WriteSubmitData();
    void WriteStreamingData(const void* data, uint32_t size, uint32_t alignment = 4,
                            uint32_t chunkSize = 4096);
    template <class T> void WriteValueType(const T& value, uint32_t alignment = 4) {
        void* dst = ReserveWrite(sizeof(T), alignment);
        std::memcpy(dst, &value, sizeof(T));
    }
    // Reserves n bytes aligned to alignment and returns where to write them. When the slow path
    // fails the bytes go to a scratch block and the position stays.
    void* ReserveWrite(uint32_t size, uint32_t alignment = 4) {
        uint32_t start = AlignUp(m_Writer->position, alignment);
        uint32_t end = start + size;
        if (end > m_Writer->limit && !GetWriteDataPointer(start, end))
            return ZeroedScratch(m_WriteScratch, size);
        m_Writer->position = end;
        return m_Buffer + start;
    }

    // Reader side. The slow path answers false for a read past the end of a single-threaded
    // buffer (reported).
    bool GetReadDataPointer(uint32_t& start, uint32_t& end);
    void ReadReleaseData();
    void ReadStreamingData(void* destination, uint32_t size, uint32_t alignment = 4,
                           uint32_t chunkSize = 4096);
    template <class T> T ReadValueType(uint32_t alignment = 4) {
        T value;
        std::memcpy(&value, ReserveRead(sizeof(T), alignment), sizeof(T));
        return value;
    }
    // A read the slow path cannot give reads zeros and leaves the position.
    const void* ReserveRead(uint32_t size, uint32_t alignment = 4) {
        uint32_t start = AlignUp(m_Reader->position, alignment);
        uint32_t end = start + size;
        if (end > m_Reader->limit && !GetReadDataPointer(start, end))
            return ZeroedScratch(m_ReadScratch, size);
        m_Reader->position = end;
        return m_Buffer + start;
    }

    void WakeReader();
    void WakeWriter();

    StreamHeader& ReaderHeader() { return *m_Reader; }
    StreamHeader& WriterHeader() { return *m_Writer; }
    double GetReaderWaitSeconds() const { return m_ReaderWaitSeconds; }
    double GetWriterWaitSeconds() const { return m_WriterWaitSeconds; }

    static uint32_t AlignUp(uint32_t value, uint32_t alignment) {
        return (value + alignment - 1) & ~(alignment - 1);
    }

private:
    // Owned memory handed out in place of a reservation the buffer cannot give, one per side
    // (the sides may be different threads); valid until that side's next reservation.
    struct Scratch {
        uint8_t* bytes = nullptr;
        uint32_t size = 0;
    };
    void* ZeroedScratch(Scratch& scratch, uint32_t size);
    void FreeScratch(Scratch& scratch);

    void CreateSyncObjects();
    void ZeroHeaders();
    uint32_t ReaderLimitFromWriter() const;
    uint32_t WriterLimitFromReader() const;
    void StopOnReservationLargerThanRing(uint32_t end) const;

    Mode m_Mode = kModeReadOnly;
    uint8_t* m_Buffer = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_GrowStep = kGrowStep;
    StreamHeader* m_Reader;
    StreamHeader* m_Writer;
    StreamHeader m_OwnReader{};
    StreamHeader m_OwnWriter{};
    Mutex* m_Mutex = nullptr;
    Semaphore* m_WriterSemaphore = nullptr;
    Semaphore* m_ReaderSemaphore = nullptr;
    std::atomic<int32_t> m_WriterWaiting{0};
    std::atomic<int32_t> m_ReaderWaiting{0};
    double m_ReaderWaitSeconds = 0.0;
    double m_WriterWaitSeconds = 0.0;
    bool m_OwnsBuffer = false;
    Scratch m_WriteScratch;
    Scratch m_ReadScratch;
};
