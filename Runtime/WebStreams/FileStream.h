#pragma once
// Web-stream readers: each takes the data area of a web stream piece by piece, turns it into
// the content (LZMA-decoding "OndraWeb" data), keeps the content in 102,400-byte blocks, reads
// the directory at the content's start, lists each entry whose bytes are complete, and checks
// the content CRC-32 when finished. Fed by the stream's decompression thread; the main thread
// re-reads the directory while data arrives (entries under the entries mutex).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

constexpr uint32_t kWebStreamBlockSize = 102400;
constexpr uint32_t kLzmaOutputStep = 0x40000;
constexpr uint32_t kLzmaDictionaryCacheSize = 0x800000;
constexpr uint32_t kLzmaHeaderSize = 13;

// Settings of the readers (outside input sizes the content).
struct WebStreamReaderSettings {
    // Largest content a reader accepts (a header may declare up to 4 GiB).
    uint32_t maxContentSize = 512u * 1024u * 1024u;
    // Largest LZMA dictionary a stream may ask for (its properties may declare up to 4 GiB).
    uint32_t maxDictionarySize = 64u * 1024u * 1024u;
};
WebStreamReaderSettings& GetWebStreamReaderSettings();

// The content blocks of an in-memory reader; blocks are allocated as content arrives.
struct FileStreamBlocks {
    std::vector<uint8_t*> blocks;
};

struct FileStreamEntry {
    std::string name;
    uint32_t end = 0;
    const FileStreamBlocks* blocks = nullptr; // null for the disk-cache readers
    uint32_t start = 0;
};

enum FileStreamKind : int {
    kCompressedFileStreamMemory = 0,
    kCompressedFileStreamDiskCache = 1,
    kUncompressedFileStream = 2,
    kUncompressedFileStreamDiskCache = 3,
};

class FileStream {
public:
    FileStream() = default;
    virtual void AddEntry(const std::string& name, uint32_t start, uint32_t end) = 0;
    virtual ~FileStream() = default;
    virtual void Finish() = 0;
    virtual void Abort() = 0;
    virtual void Feed(const uint8_t* data, size_t length) = 0;
    virtual int GetKind() const = 0;
    virtual uint32_t GetTotalSize() const = 0;
    virtual uint32_t GetProcessedSize() const = 0;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Rebuilds the entry list from a directory at the start of the bytes. A directory that
    // cannot be read sets the stream's error only when reportErrors is set.
    bool ReadDirectory(const uint8_t* data, size_t length, bool reportErrors = true);
    void VerifyCrc();

    std::vector<FileStreamEntry> GetEntries() const;
    std::string GetError() const;
    void SetError(const std::string& error);
    uint32_t GetExpectedCrc() const { return m_ExpectedCrc; }
    void SetExpectedCrc(uint32_t crc) { m_ExpectedCrc = crc; }

protected:
    std::vector<FileStreamEntry> m_Entries;
    mutable std::recursive_mutex m_EntriesMutex;

private:
    std::string m_Error;
    mutable std::mutex m_ErrorMutex;
    uint32_t m_ExpectedCrc = 0;
};

// Content kept in blocks (the in-memory readers).
class BlockStore {
public:
    BlockStore() = default;
    ~BlockStore();
    BlockStore(const BlockStore&) = delete;
    BlockStore& operator=(const BlockStore&) = delete;
    // Sizes the table for `size` bytes (size / block size + 1 slots, none allocated yet).
    void Reserve(uint32_t size);
    bool HasTable() const { return !m_Blocks.blocks.empty(); }
    // Copies bytes to the content offset, allocating blocks as needed; false when a block
    // could not be allocated or the range lies outside the table.
    bool Write(uint64_t offset, const uint8_t* data, size_t length);
    const FileStreamBlocks& Blocks() const { return m_Blocks; }

private:
    FileStreamBlocks m_Blocks;
};

struct LzmaDecoderState;

class CompressedFileStream : public FileStream {
public:
    CompressedFileStream();
    ~CompressedFileStream() override;
    void Feed(const uint8_t* data, size_t length) override;
    uint32_t GetTotalSize() const override { return m_TotalSize; }
    uint32_t GetProcessedSize() const override {
        return m_ProcessedSize.load(std::memory_order_acquire);
    }
    virtual void ConsumeDecompressed(size_t length) = 0;

protected:
    void FreeDecoder();
    const uint8_t* OutputBuffer() const { return m_Output.get(); }
    bool m_DecoderReady = false;
    uint32_t m_TotalSize = 0;
    std::atomic<uint32_t> m_ProcessedSize{0};

private:
    bool ReadLzmaHeader(const uint8_t* data, size_t length);
    void Decompress(const uint8_t* data, size_t length);
    std::unique_ptr<LzmaDecoderState> m_Decoder;
    std::unique_ptr<uint8_t[]> m_Output;
};

class CompressedFileStreamMemory : public CompressedFileStream {
public:
    CompressedFileStreamMemory() = default;
    ~CompressedFileStreamMemory() override;
    void AddEntry(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void Abort() override;
    int GetKind() const override { return kCompressedFileStreamMemory; }
    void ConsumeDecompressed(size_t length) override;
    bool ReadDirectoryFromBlocks(int mode);
    const FileStreamBlocks& Blocks() const { return m_Store.Blocks(); }

private:
    BlockStore m_Store;
};

class UncompressedFileStream : public FileStream {
public:
    UncompressedFileStream() = default;
    void SetExpectedSize(uint32_t size) { m_ExpectedSize = size; }
    void AddEntry(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void Abort() override {}
    void Feed(const uint8_t* data, size_t length) override;
    int GetKind() const override { return kUncompressedFileStream; }
    uint32_t GetTotalSize() const override { return m_ExpectedSize; }
    uint32_t GetProcessedSize() const override {
        return m_ProcessedSize.load(std::memory_order_acquire);
    }
    bool ReadDirectoryFromBlocks(int mode);
    const FileStreamBlocks& Blocks() const { return m_Store.Blocks(); }

protected:
    uint32_t m_ExpectedSize = 0;
    std::atomic<uint32_t> m_ProcessedSize{0};

private:
    BlockStore m_Store;
    // Bytes written into the blocks: the processed size also counts a dropped piece, whose
    // place in the blocks was never written.
    std::atomic<uint32_t> m_StoredSize{0};
};

// Frees the cached 8 MiB LZMA dictionary block (engine shutdown).
void ReleaseLzmaDictionaryCache();
// Whether the cached dictionary block exists / is in use (tests, diagnostics).
bool IsLzmaDictionaryCacheAllocated();
bool IsLzmaDictionaryCacheInUse();
