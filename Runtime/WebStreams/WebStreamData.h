#pragma once
// One downloading web stream: the web request feeds it every downloaded byte; it cuts them
// into 131,072-byte chunks (at most 9 in flight per stream, spare buffers pooled), and its
// own decompression thread parses the header from the first chunk, picks a reader and feeds
// it; the main thread counts decoded levels once per frame (PollWebStreams).
//
// Locks: the stream list mutex (recursive) guards the active list, reference counts and the
// creation of readers; never held while waiting for a decompression thread.

#include "Core/Threads/Thread.h"
#include "WebStreams/FileStream.h"
#include "WebStreams/WebStreamHeader.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

constexpr uint32_t kWebStreamChunkSize = 0x20000;
constexpr int kWebStreamMaxChunksInFlight = 9;
constexpr int kWebStreamMaxSpareChunks = 4;
constexpr double kWebStreamIdleSleepSeconds = 0.05;

class WebStreamData {
public:
    // An empty URL: not cached. Starts the decompression thread; the caller holds the first
    // reference.
    WebStreamData(const std::string& url, int32_t version, uint32_t expectedCrc);
    WebStreamData(const WebStreamData&) = delete;
    WebStreamData& operator=(const WebStreamData&) = delete;

    void Retain();
    void Release();
    // Main thread: appends downloaded bytes; allReceived on the call with the last bytes.
    void Feed(const uint8_t* data, size_t length, bool allReceived);
    bool IsDone() const;
    // Waits for the decompression thread, then one progress step.
    void Join();
    // Main thread: counts the levels whose bytes are decoded.
    void UpdateProgress();

    bool IsFailed() const { return m_Failed.load(std::memory_order_acquire); }
    bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    // The stream writes into the bundle cache: it has a URL and its disk-cache reader has not
    // given up on the first chunk.
    bool IsCaching() const { return m_Caching.load(std::memory_order_acquire); }
    bool IsHeaderSkipped() const { return m_HeaderSkipped.load(std::memory_order_acquire); }
    std::string GetError() const;
    int32_t GetLevelsComplete() const { return m_LevelsComplete; }
    // Valid once the header was skipped.
    const WebStreamHeader& GetHeader() const { return m_Header; }
    // Null until the first chunk was processed. Owned by the stream.
    FileStream* GetReader() const { return m_Reader.get(); }
    Thread& GetThread() { return m_Thread; }
    int32_t GetReferenceCount() const;

    int32_t m_BundleInstanceID = 0;

private:
    friend void PollWebStreams();
    // Waits, until `deadline` at most, for every stream whose data has all been received to be read
    // through (its thread ended), then polls them: a headless run's frame then sees the decoded
    // levels whatever the decoding cost. False when it ran out.
    bool AwaitReceivedWebStreams(std::chrono::steady_clock::time_point deadline);
    friend void ShutdownWebStreams();
    friend bool AwaitReceivedWebStreams(std::chrono::steady_clock::time_point deadline);
    struct Chunk {
        uint32_t used = 0;
        uint8_t* buffer = nullptr;
    };
    ~WebStreamData();
    static intptr_t WebStreamDecompressionThread(void* self);
    void Run();
    bool ProcessChunk(const uint8_t* data, size_t length);
    void CreateReader();
    bool CheckLength();
    void FinishReader();
    void Fail(const std::string& error);
    uint8_t* GetChunkBuffer();
    void ReturnChunkBuffer(uint8_t* buffer);
    void Unlink(); // under the stream list mutex

    WebStreamData* m_Previous = nullptr;
    WebStreamData* m_Next = nullptr;
    std::atomic<int32_t> m_ChunksInFlight{0};
    std::string m_URL;
    int32_t m_Version = 0;
    int32_t m_LevelsComplete = 0;
    int32_t m_ReferenceCount = 1;
    uint32_t m_ExpectedCrc = 0;
    std::atomic<bool> m_Ready{false};
    std::atomic<bool> m_HeaderSkipped{false};
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_AllDataReceived{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_Failed{false};
    std::atomic<bool> m_Caching{false};
    std::string m_Error;
    mutable std::mutex m_ErrorMutex;
    WebStreamHeader m_Header;
    Thread m_Thread;
    std::unique_ptr<FileStream> m_Reader;
    std::deque<Chunk> m_Chunks;
    std::mutex m_ChunkMutex;
};

// Main thread, once per frame: a progress step of every active stream.
void PollWebStreams();
// Waits, until `deadline` at most, for every stream whose data has all been received to be read
// through (its thread ended), then polls them: a headless run's frame then sees the decoded
// levels whatever the decoding cost. False when it ran out.
bool AwaitReceivedWebStreams(std::chrono::steady_clock::time_point deadline);
// Engine shutdown: stops and joins every active stream's thread, frees the spare chunk
// buffers and the cached LZMA dictionary.
void ShutdownWebStreams();
// Spare chunk buffers held by the pool (tests, diagnostics).
int GetSpareWebStreamChunkCount();
