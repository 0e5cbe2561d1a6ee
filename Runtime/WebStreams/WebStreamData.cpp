/*
 * Carries downloaded bytes to a per-stream decompression thread and turns the decoded size into
 * completed levels. Feed packs bytes into pooled chunks on a queue; Run takes them off, and
 * ProcessChunk strips the header and hands the rest to the reader picked by CreateReader.
 * UpdateProgress, reached through PollWebStreams or Join, compares the reader's progress with the
 * header's level table and sets the ready flag. Active streams form a ring under the list mutex;
 * the chunk queue, the error text and the buffer pool have their own mutexes.
 */
#include "WebStreams/WebStreamData.h"

#include "Core/Log/LogMessage.h"
#include "WebStreams/FileStreamDiskCache.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The active list: a sentinel ring.
struct StreamList {
    // Recursive because PollWebStreams holds it while UpdateProgress locks it again.
    std::recursive_mutex mutex;
    WebStreamData* head = nullptr;
};

StreamList& Streams() {
    static StreamList list;
    return list;
}

struct ChunkPool {
    std::mutex mutex;
    std::vector<uint8_t*> spare;
};

ChunkPool& Pool() {
    static ChunkPool pool;
    return pool;
}

} // namespace

WebStreamData::WebStreamData(const std::string& url, int32_t version, uint32_t expectedCrc)
    : m_URL(url), m_Version(version), m_ExpectedCrc(expectedCrc), m_Caching(!url.empty()) {
    m_Thread.SetName("OndraWebStream");
    m_Thread.Run(&WebStreamDecompressionThread, this);
    std::lock_guard<std::recursive_mutex> lock(Streams().mutex);
    WebStreamData*& head = Streams().head;
    if (head == nullptr) {
        head = this;
        m_Previous = m_Next = this;
    } else {
        // Links the stream in just before head, at the end of the ring: with A as head and B last,
        // C gets B as previous and A as next.
        m_Previous = head->m_Previous;
        m_Next = head;
        head->m_Previous->m_Next = this;
        head->m_Previous = this;
    }
}

WebStreamData::~WebStreamData() {
    m_Stop.store(true, std::memory_order_release);
    // Joined without the list mutex: the thread may be waiting for that mutex in CreateReader, and
    // holding it here would deadlock. Release deletes outside its lock for the same reason.
    m_Thread.WaitForExit();
    {
        std::lock_guard<std::recursive_mutex> lock(Streams().mutex);
        m_Reader.reset();
        Unlink();
    }
    for (Chunk& chunk : m_Chunks)
        ReturnChunkBuffer(chunk.buffer);
    m_Chunks.clear();
}

// A null m_Next marks a stream already out of the ring, so the destructor can call this again
// after UpdateProgress unlinked the stream at its last level.
void WebStreamData::Unlink() {
    if (m_Next == nullptr)
        return;
    WebStreamData*& head = Streams().head;
    if (m_Next == this) {
        head = nullptr;
    } else {
        m_Previous->m_Next = m_Next;
        m_Next->m_Previous = m_Previous;
        if (head == this)
            head = m_Next;
    }
    m_Previous = m_Next = nullptr;
}

void WebStreamData::Retain() {
    std::lock_guard<std::recursive_mutex> lock(Streams().mutex);
    ++m_ReferenceCount;
}

void WebStreamData::Release() {
    bool last = false;
    {
        std::lock_guard<std::recursive_mutex> lock(Streams().mutex);
        last = --m_ReferenceCount == 0;
    }
    if (last)
        delete this;
}

int32_t WebStreamData::GetReferenceCount() const {
    std::lock_guard<std::recursive_mutex> lock(Streams().mutex);
    return m_ReferenceCount;
}

std::string WebStreamData::GetError() const {
    std::lock_guard<std::mutex> lock(m_ErrorMutex);
    return m_Error;
}

void WebStreamData::Fail(const std::string& error) {
    {
        std::lock_guard<std::mutex> lock(m_ErrorMutex);
        m_Error = error;
    }
    // Set after the text is stored, so a thread that sees IsFailed() also finds the message in
    // GetError().
    m_Failed.store(true, std::memory_order_release);
}

// Claims a slot first and waits while the limit is reached: with 9 in flight the add gives 10, the
// claim is undone and the caller sleeps 50 ms before trying again. Null is returned only at the
// limit, when the stream has failed or is stopping.
uint8_t* WebStreamData::GetChunkBuffer() {
    while (m_ChunksInFlight.fetch_add(1) + 1 > kWebStreamMaxChunksInFlight) {
        m_ChunksInFlight.fetch_sub(1);
        if (IsFailed() || m_Stop.load(std::memory_order_acquire))
            return nullptr;
        Thread::Sleep(kWebStreamIdleSleepSeconds);
    }
    {
        std::lock_guard<std::mutex> lock(Pool().mutex);
        if (!Pool().spare.empty()) {
            uint8_t* buffer = Pool().spare.back();
            Pool().spare.pop_back();
            return buffer;
        }
    }
    return new uint8_t[kWebStreamChunkSize];
}

void WebStreamData::ReturnChunkBuffer(uint8_t* buffer) {
    m_ChunksInFlight.fetch_sub(1);
    std::lock_guard<std::mutex> lock(Pool().mutex);
    if (Pool().spare.size() >= kWebStreamMaxSpareChunks)
        delete[] buffer;
    else
        Pool().spare.push_back(buffer);
}

// Tops up the last chunk before starting another, so only the last can be part-filled. 200,000
// bytes fed to an empty queue give chunks of 131,072 and 68,928 bytes. May block until the
// decompression thread returns a buffer.
void WebStreamData::Feed(const uint8_t* data, size_t length, bool allReceived) {
    while (length > 0) {
        Chunk chunk;
        {
            std::lock_guard<std::mutex> lock(m_ChunkMutex);
            if (!m_Chunks.empty() && m_Chunks.back().used < kWebStreamChunkSize) {
                // Taken out of the queue while it is filled, so the copy needs no lock and Run
                // cannot see a half-written chunk. Run takes from the front and this goes back to
                // the end, so the order holds.
                chunk = m_Chunks.back();
                m_Chunks.pop_back();
            }
        }
        if (chunk.buffer == nullptr) {
            chunk.buffer = GetChunkBuffer();
            if (chunk.buffer == nullptr)
                break; // the stream failed: the rest is dropped
        }
        const size_t step = std::min<size_t>(length, kWebStreamChunkSize - chunk.used);
        std::memcpy(chunk.buffer + chunk.used, data, step);
        chunk.used += static_cast<uint32_t>(step);
        data += step;
        length -= step;
        std::lock_guard<std::mutex> lock(m_ChunkMutex);
        m_Chunks.push_back(chunk);
    }
    if (allReceived)
        m_AllDataReceived.store(true, std::memory_order_release);
}

bool WebStreamData::IsDone() const {
    if (IsFailed())
        return true;
    // With an expected CRC, having enough levels does not suffice: the reader's Finish() must
    // first have had its chance to report an error.
    if (m_ExpectedCrc != 0)
        return IsFinished() && IsReady();
    return IsReady();
}

void WebStreamData::Join() {
    m_Thread.WaitForExit();
    UpdateProgress();
}

intptr_t WebStreamData::WebStreamDecompressionThread(void* self) {
    static_cast<WebStreamData*>(self)->Run();
    return 0;
}

void WebStreamData::Run() {
    while (!m_Stop.load(std::memory_order_acquire)) {
        // Read before the queue is examined. Feed sets the flag after its last push, so if it is
        // true here, an empty queue really is the end; read afterwards, a chunk pushed in between
        // could be missed.
        const bool allReceived = m_AllDataReceived.load(std::memory_order_acquire);
        for (;;) {
            Chunk chunk;
            {
                std::lock_guard<std::mutex> lock(m_ChunkMutex);
                // A part-filled front chunk stays while more data may come, since Feed tops it up.
                // An empty queue with everything received leaves chunk.buffer null, which marks
                // the stream as drained.
                if (m_Chunks.empty()) {
                    if (!allReceived)
                        break;
                } else if (m_Chunks.front().used < kWebStreamChunkSize && !allReceived) {
                    break;
                } else {
                    chunk = m_Chunks.front();
                    m_Chunks.pop_front();
                }
            }
            if (chunk.buffer == nullptr) { // all received and drained
                if (!CheckLength())
                    FinishReader();
                return;
            }
            const bool ok = ProcessChunk(chunk.buffer, chunk.used);
            ReturnChunkBuffer(chunk.buffer);
            if (!ok)
                return;
            if (m_Stop.load(std::memory_order_acquire))
                break;
        }
        if (m_Stop.load(std::memory_order_acquire))
            break;
        Thread::Sleep(kWebStreamIdleSleepSeconds);
    }
    if (m_Reader)
        m_Reader->Abort();
}

void WebStreamData::CreateReader() {
    std::lock_guard<std::recursive_mutex> lock(Streams().mutex);
    if (!m_Header.complete)
        return;
    // A stream with a URL is written into the bundle cache while it is decoded.
    const bool caching = IsCaching();
    if (m_Header.compressed) {
        if (caching)
            m_Reader = std::make_unique<CompressedFileStreamDiskCache>(m_URL, m_Version);
        else
            m_Reader = std::make_unique<CompressedFileStreamMemory>();
    } else {
        std::unique_ptr<UncompressedFileStream> reader;
        if (caching)
            reader = std::make_unique<UncompressedFileStreamDiskCache>(m_URL, m_Version);
        else
            reader = std::make_unique<UncompressedFileStream>();
        // 1,000 bytes in all with a 60-byte header give 940. A header without a complete file size
        // holds 0 there, and the comparison then yields 0 instead of letting the unsigned
        // subtraction wrap.
        const uint32_t size = m_Header.completeFileSize > m_Header.headerSize
                                  ? m_Header.completeFileSize - m_Header.headerSize
                                  : 0;
        reader->SetExpectedSize(size);
        m_Reader = std::move(reader);
    }
    m_Reader->SetExpectedCrc(m_ExpectedCrc);
}

bool WebStreamData::ProcessChunk(const uint8_t* data, size_t length) {
    if (!IsHeaderSkipped()) {
        WebStreamHeader header;
        // Run passes a full chunk or the last one, so the header must fit in the first 131,072
        // bytes: a result asking for more data is as final here as an invalid one.
        if (ParseWebStreamHeader(header, data, data + length) != kWebStreamHeaderComplete) {
            Fail("Invalid Ondra Web File (Can't parse header).");
            m_Stop.store(true, std::memory_order_release);
            return false;
        }
        m_Header = header;
        data += header.headerSize;
        length -= header.headerSize;
        m_HeaderSkipped.store(true, std::memory_order_release);
    }
    bool created = false;
    if (!m_Reader) {
        CreateReader();
        created = true;
    }
    if (!m_Reader) {
        Fail("Invalid Ondra Web File (Can't parse header).");
        return false;
    }
    if (length > 0)
        m_Reader->Feed(data, length);
    std::string error = m_Reader->GetError();
    if (error.empty())
        return true;
    // Only the chunk that created the reader can be replayed: data and length still span all
    // content so far, whereas the buffers of earlier chunks have gone back to the pool.
    if (created && IsCaching()) {
        // The cache could not take the download (no space, no folder, a directory it cannot
        // write): go on in memory, uncached.
        m_Reader->Abort();
        {
            std::lock_guard<std::recursive_mutex> lock(Streams().mutex);
            m_Reader.reset();
        }
        // Cleared before CreateReader, which would otherwise pick the disk-cache reader again.
        m_Caching.store(false, std::memory_order_release);
        CreateReader();
        if (length > 0)
            m_Reader->Feed(data, length);
        error = m_Reader->GetError();
        if (error.empty())
            return true;
    }
    Fail(error);
    m_Reader->Abort();
    return false;
}

// True means a bad length: the error is set and any reader aborted, so Run must not call
// FinishReader. False covers both a matching length and a stream that had already failed.
bool WebStreamData::CheckLength() {
    if (IsFailed() ||
        (m_Reader && m_Reader->GetProcessedSize() == m_Reader->GetTotalSize() && IsHeaderSkipped()))
        return false;
    Fail("Bad file length.");
    m_Finished.store(true, std::memory_order_release);
    if (m_Reader)
        m_Reader->Abort();
    return true;
}

void WebStreamData::FinishReader() {
    if (m_Reader) {
        m_Reader->Finish();
        const std::string error = m_Reader->GetError();
        if (!error.empty())
            Fail(error);
    }
    // Set last, so whoever sees IsFinished() can also see an error from Finish().
    m_Finished.store(true, std::memory_order_release);
}

void WebStreamData::UpdateProgress() {
    // The reader is created on the decompression thread under this mutex.
    std::lock_guard<std::recursive_mutex> listLock(Streams().mutex);
    if (IsFailed() || m_Reader == nullptr ||
        m_LevelsComplete >= static_cast<int32_t>(m_Header.levels.size()))
        return;
    // The second value of a level is the decoded size at which it is complete. With 100, 250 and
    // 400 in the table and 300 bytes processed, levels becomes 2.
    int32_t levels = m_LevelsComplete;
    const uint32_t processed = m_Reader->GetProcessedSize();
    while (levels < static_cast<int32_t>(m_Header.levels.size()) &&
           processed >= m_Header.levels[static_cast<size_t>(levels)].second)
        ++levels;
    if (levels == m_LevelsComplete)
        return;
    // An in-memory reader must deliver its directory before new levels count; if it cannot yet,
    // m_LevelsComplete stays unchanged and the next poll tries again. Disk-cache readers count
    // nothing until the stream is finished.
    const int kind = m_Reader->GetKind();
    if (kind == kCompressedFileStreamMemory) {
        if (!static_cast<CompressedFileStreamMemory*>(m_Reader.get())->ReadDirectoryFromBlocks(1))
            return;
    } else if (kind == kUncompressedFileStream) {
        if (!static_cast<UncompressedFileStream*>(m_Reader.get())->ReadDirectoryFromBlocks(1))
            return;
    } else if (!IsFinished()) {
        return;
    }
    m_LevelsComplete = levels;
    m_Ready.store(static_cast<uint32_t>(levels) >= m_Header.levelsBeforeReady,
                  std::memory_order_release);
    if (levels == static_cast<int32_t>(m_Header.levels.size()))
        Unlink();
}

void PollWebStreams() {
    std::lock_guard<std::recursive_mutex> lock(Streams().mutex);
    WebStreamData* head = Streams().head;
    if (head == nullptr)
        return;
    // Collect first: a step may unlink its stream.
    std::vector<WebStreamData*> streams;
    WebStreamData* stream = head;
    do {
        streams.push_back(stream);
        stream = stream->m_Next;
    } while (stream != head);
    for (WebStreamData* each : streams)
        each->UpdateProgress();
}

bool AwaitReceivedWebStreams(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        bool reading = false;
        {
            // Locked anew each round and released before the sleep, because a decompression thread
            // needs it in CreateReader to reach its end.
            std::lock_guard<std::recursive_mutex> lock(Streams().mutex);
            if (WebStreamData* head = Streams().head) {
                WebStreamData* stream = head;
                do {
                    reading =
                        reading || (stream->m_AllDataReceived.load(std::memory_order_acquire) &&
                                    stream->m_Thread.IsRunning());
                    stream = stream->m_Next;
                } while (stream != head);
            }
        }
        // Streams still downloading do not hold this up. Tested before the deadline, so even an
        // expired one succeeds when nothing is being read.
        if (!reading) {
            PollWebStreams();
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ShutdownWebStreams() {
    std::vector<WebStreamData*> streams;
    {
        std::lock_guard<std::recursive_mutex> lock(Streams().mutex);
        if (WebStreamData* head = Streams().head) {
            WebStreamData* stream = head;
            do {
                streams.push_back(stream);
                stream = stream->m_Next;
            } while (stream != head);
        }
    }
    // All stops are set before the first join, so the threads wind down side by side instead of
    // one after another.
    for (WebStreamData* stream : streams)
        stream->m_Stop.store(true, std::memory_order_release);
    for (WebStreamData* stream : streams)
        stream->m_Thread.WaitForExit();
    {
        std::lock_guard<std::mutex> lock(Pool().mutex);
        for (uint8_t* buffer : Pool().spare)
            delete[] buffer;
        Pool().spare.clear();
    }
    ReleaseLzmaDictionaryCache();
}

int GetSpareWebStreamChunkCount() {
    std::lock_guard<std::mutex> lock(Pool().mutex);
    return static_cast<int>(Pool().spare.size());
}
