/*
 * Turns the pieces of a web stream into content held in fixed-size blocks and lists the directory
 * entries whose bytes have arrived. Compressed pieces go from Feed through the LZMA decoder into a
 * 256 KiB output buffer and on into a BlockStore; plain pieces are copied straight into the store.
 * Both paths publish the stored size with release order once the bytes are in place, so another
 * thread can read the blocks up to that size. Finish reads the directory a last time, then checks
 * the CRC over the listed entries. After an error has been set, Feed decodes and stores nothing
 * more.
 */
#include "WebStreams/FileStream.h"

#include "Core/Files/PathNames.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "WebStreams/Crc32.h"

#include <lzma/LzmaDec.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

// Defined here so that the header needs only a forward declaration. The unique_ptr to it can be
// destroyed only where the full type is visible, hence the out-of-line destructor of
// CompressedFileStream.
struct LzmaDecoderState {
    CLzmaDec decoder;
};

namespace {

// --- LZMA memory provider: one cached 8 MiB dictionary block reused across streams ---
std::mutex g_DictionaryMutex;
void* g_Dictionary = nullptr;
bool g_DictionaryInUse = false;

// Only a request for exactly 8 MiB can take the cached block, and one decoder holds it at a time.
// A second such stream falls through to malloc and gets its own block.
void* LzmaAlloc(void*, size_t size) {
    if (size == kLzmaDictionaryCacheSize) {
        std::lock_guard<std::mutex> lock(g_DictionaryMutex);
        if (!g_DictionaryInUse) {
            if (g_Dictionary == nullptr)
                g_Dictionary = std::malloc(size);
            if (g_Dictionary != nullptr) {
                g_DictionaryInUse = true;
                return g_Dictionary;
            }
        }
    }
    return std::malloc(size);
}

// The call gives no size, so the cached block is recognised by its address. It stays allocated and
// is only marked as free for the next 8 MiB request.
void LzmaFree(void*, void* address) {
    if (address == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(g_DictionaryMutex);
        if (address == g_Dictionary) {
            g_DictionaryInUse = false;
            return;
        }
    }
    std::free(address);
}

ISzAlloc g_LzmaAllocator = {&LzmaAlloc, &LzmaFree};

uint32_t ReadBigEndian32(const uint8_t* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
           uint32_t(bytes[3]);
}

} // namespace

WebStreamReaderSettings& GetWebStreamReaderSettings() {
    static WebStreamReaderSettings settings;
    return settings;
}

// Does nothing while a decoder holds the block, so a call made then has to be repeated after that
// decoder is freed.
void ReleaseLzmaDictionaryCache() {
    std::lock_guard<std::mutex> lock(g_DictionaryMutex);
    if (!g_DictionaryInUse) {
        std::free(g_Dictionary);
        g_Dictionary = nullptr;
    }
}

bool IsLzmaDictionaryCacheAllocated() {
    std::lock_guard<std::mutex> lock(g_DictionaryMutex);
    return g_Dictionary != nullptr;
}

bool IsLzmaDictionaryCacheInUse() {
    std::lock_guard<std::mutex> lock(g_DictionaryMutex);
    return g_DictionaryInUse;
}

// --- FileStream ---

std::vector<FileStreamEntry> FileStream::GetEntries() const {
    std::lock_guard<std::recursive_mutex> lock(m_EntriesMutex);
    return m_Entries;
}

std::string FileStream::GetError() const {
    std::lock_guard<std::mutex> lock(m_ErrorMutex);
    return m_Error;
}

// Replaces an earlier message. ReadDirectory calls this with the entries mutex held, so code
// holding m_ErrorMutex must not take the entries mutex.
void FileStream::SetError(const std::string& error) {
    std::lock_guard<std::mutex> lock(m_ErrorMutex);
    m_Error = error;
}

// The layout is a big-endian count, then for each entry a zero-terminated name, a 4-byte offset
// and a 4-byte size. With the name "ab" at byte 4, the zero is at 6, the offset at 7, the size at
// 11 and the next entry at 15. The old list is cleared first, and entries added before a broken
// one stay listed. AddEntry decides, under the entries mutex, whether an entry is listed.
bool FileStream::ReadDirectory(const uint8_t* data, size_t length, bool reportErrors) {
    std::lock_guard<std::recursive_mutex> lock(m_EntriesMutex);
    m_Entries.clear();
    const char* kError = "Invalid Ondra Web File (Can't read Directory).";
    if (data == nullptr || length < 4) {
        if (reportErrors)
            SetError(kError);
        return false;
    }
    const uint8_t* position = data + 4;
    const uint8_t* end = data + length;
    const uint32_t count = ReadBigEndian32(data);
    for (uint32_t i = 0; i < count; ++i) {
        // The search stops at the end of the data, so a cut-off name or a count larger than the
        // data ends in the error path, not in a read past the buffer.
        const void* nul = std::memchr(position, 0, static_cast<size_t>(end - position));
        if (nul == nullptr || end - (static_cast<const uint8_t*>(nul) + 1) < 8) {
            if (reportErrors)
                SetError(kError);
            return false;
        }
        std::string name(reinterpret_cast<const char*>(position),
                         static_cast<const uint8_t*>(nul) - position);
        position = static_cast<const uint8_t*>(nul) + 1;
        const uint32_t offset = ReadBigEndian32(position);
        const uint32_t size = ReadBigEndian32(position + 4);
        position += 8;
        // An entry that would end past 4 GiB can never be complete.
        const uint64_t entryEnd = uint64_t(offset) + size;
        AddEntry(NormalizePath(name, true), offset,
                 entryEnd > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(entryEnd));
    }
    return true;
}

// An expected value of 0 means no check. The sum covers the bytes of the listed entries in list
// order, without the directory or gaps, so the final directory read must come first.
void FileStream::VerifyCrc() {
    if (m_ExpectedCrc == 0)
        return;
    uint32_t crc = Crc32Begin();
    {
        std::lock_guard<std::recursive_mutex> lock(m_EntriesMutex);
        for (const FileStreamEntry& entry : m_Entries) {
            if (entry.blocks == nullptr || entry.start >= entry.end)
                continue;
            // An entry from 100000 to 250000 takes three steps: 2,400 bytes of block 0, 102,400 of
            // block 1 and 45,200 of block 2.
            uint64_t position = entry.start;
            while (position < entry.end) {
                const size_t block = static_cast<size_t>(position / kWebStreamBlockSize);
                const uint64_t blockEnd = uint64_t(block + 1) * kWebStreamBlockSize;
                const uint64_t stepEnd = std::min<uint64_t>(blockEnd, entry.end);
                const uint8_t* bytes =
                    block < entry.blocks->blocks.size() ? entry.blocks->blocks[block] : nullptr;
                if (bytes == nullptr)
                    break; // never written: the entry cannot be listed as complete
                crc = Crc32Update(crc, bytes + position % kWebStreamBlockSize,
                                  static_cast<size_t>(stepEnd - position));
                position = stepEnd;
            }
        }
    }
    crc = Crc32Finish(crc);
    if (crc != m_ExpectedCrc)
        SetError(FormatString("CRC Mismatch. Provided %x, calculated %x from downloaded data. "
                              "Will not load AssetBundle",
                              m_ExpectedCrc, crc));
}

// --- BlockStore ---

BlockStore::~BlockStore() {
    for (uint8_t* block : m_Blocks.blocks)
        delete[] block;
}

// The extra slot holds the tail: 250,000 bytes give 3 slots, and a size of 0 still gives one, so
// HasTable turns true. Callers ask HasTable first, because a second assign would drop the pointers
// to allocated blocks without freeing them.
void BlockStore::Reserve(uint32_t size) {
    m_Blocks.blocks.assign(size / kWebStreamBlockSize + 1, nullptr);
}

// Twenty bytes at offset 102390 are split into 10 at the end of block 0 and 10 at the start of
// block 1. A failure leaves the parts already copied, so the caller must not count the piece as
// stored.
bool BlockStore::Write(uint64_t offset, const uint8_t* data, size_t length) {
    while (length > 0) {
        const size_t index = static_cast<size_t>(offset / kWebStreamBlockSize);
        if (index >= m_Blocks.blocks.size())
            return false;
        uint8_t*& block = m_Blocks.blocks[index];
        if (block == nullptr) {
            block = new (std::nothrow) uint8_t[kWebStreamBlockSize];
            if (block == nullptr) {
                PrintConsole("Could not allocate small decompress buffer block (size %d)\n",
                             int(kWebStreamBlockSize));
                return false;
            }
        }
        const size_t inBlock = static_cast<size_t>(offset % kWebStreamBlockSize);
        const size_t step = std::min(length, size_t(kWebStreamBlockSize) - inBlock);
        std::memcpy(block + inBlock, data, step);
        data += step;
        length -= step;
        offset += step;
    }
    return true;
}

// Reads the directory from the first block, limited to what has arrived.
template <class Reader>
bool ReadDirectoryFromStore(Reader& reader, const BlockStore& store, uint32_t processed, int mode) {
    // The table and the first block exist before the processed size grows past 0 (published
    // with release order by the feeding thread).
    if (processed == 0 || !store.HasTable() || store.Blocks().blocks.front() == nullptr)
        return true;
    // A progress read (mode 1) may see a directory that has not fully arrived: it reports
    // nothing. It runs on the main thread while the decoding thread may set the stream's real
    // error (a checksum at the end), so it must never write or clear the error itself.
    const size_t length = std::min<uint32_t>(processed, kWebStreamBlockSize);
    // Blocks are separate allocations, so only the first can be parsed as one range and the
    // directory has to fit in its 102,400 bytes.
    return reader.ReadDirectory(store.Blocks().blocks.front(), length, mode != 1);
}

// --- CompressedFileStream ---

CompressedFileStream::CompressedFileStream() = default;

CompressedFileStream::~CompressedFileStream() {
    FreeDecoder();
}

// Can be called repeatedly. The LZMA buffers go first, since destroying the state struct does not
// release them; this also hands back the cached dictionary block if this decoder held it.
void CompressedFileStream::FreeDecoder() {
    if (m_Decoder) {
        LzmaDec_Free(&m_Decoder->decoder, &g_LzmaAllocator);
        m_Decoder.reset();
    }
    m_Output.reset();
    m_DecoderReady = false;
}

// Needs the whole 13-byte header in the first piece. Sizes are little-endian: 00 00 80 00 in bytes
// 1 to 4 means an 8 MiB dictionary, which matches the cached block. The limit is tested before
// LzmaDec_Allocate, because the declared size decides how much memory that asks for.
bool CompressedFileStream::ReadLzmaHeader(const uint8_t* data, size_t length) {
    if (length < kLzmaHeaderSize) {
        SetError(FormatString("Invalid Ondra Web File (LZMA header to short, got %d, needed %d).",
                              int(length), int(kLzmaHeaderSize)));
        return false;
    }
    const uint32_t dictionarySize = uint32_t(data[1]) | (uint32_t(data[2]) << 8) |
                                    (uint32_t(data[3]) << 16) | (uint32_t(data[4]) << 24);
    if (dictionarySize > GetWebStreamReaderSettings().maxDictionarySize) {
        SetError(FormatString("Invalid Ondra Web File (LZMA dictionary of %u bytes exceeds the "
                              "limit of %u bytes).",
                              dictionarySize, GetWebStreamReaderSettings().maxDictionarySize));
        return false;
    }
    m_Decoder = std::make_unique<LzmaDecoderState>();
    LzmaDec_Construct(&m_Decoder->decoder);
    const int result = LzmaDec_Allocate(&m_Decoder->decoder, data, 5, &g_LzmaAllocator);
    if (result != SZ_OK) {
        m_Decoder.reset();
        SetError(FormatString("Invalid Ondra Web File (Couldn't Decode LZMA Header, Error %d, "
                              "props: %02x%02x%02x%02x%02x)",
                              result, data[0], data[1], data[2], data[3], data[4]));
        return false;
    }
    LzmaDec_Init(&m_Decoder->decoder);
    m_TotalSize = uint32_t(data[5]) | (uint32_t(data[6]) << 8) | (uint32_t(data[7]) << 16) |
                  (uint32_t(data[8]) << 24);
    if (m_TotalSize > GetWebStreamReaderSettings().maxContentSize) {
        SetError(FormatString("Invalid Ondra Web File (content of %u bytes exceeds the limit of "
                              "%u bytes).",
                              m_TotalSize, GetWebStreamReaderSettings().maxContentSize));
        FreeDecoder();
        return false;
    }
    m_Output.reset(new (std::nothrow) uint8_t[kLzmaOutputStep]);
    if (!m_Output) {
        SetError("Invalid Ondra Web File (Decompression Failure).");
        FreeDecoder();
        return false;
    }
    m_DecoderReady = true;
    return true;
}

void CompressedFileStream::Feed(const uint8_t* data, size_t length) {
    if (!GetError().empty())
        return;
    if (!m_DecoderReady) {
        if (!ReadLzmaHeader(data, length))
            return;
        data += kLzmaHeaderSize;
        length -= kLzmaHeaderSize;
    }
    Decompress(data, length);
}

// Each round yields at most 256 KiB. With 300,000 bytes of content and 262,144 processed, the next
// round asks for just the remaining 37,856 with LZMA_FINISH_END, so output never passes the
// declared size.
void CompressedFileStream::Decompress(const uint8_t* data, size_t length) {
    for (;;) {
        const uint32_t processed = GetProcessedSize();
        const uint32_t remaining = m_TotalSize > processed ? m_TotalSize - processed : 0;
        SizeT destinationLength = kLzmaOutputStep;
        ELzmaFinishMode finish = LZMA_FINISH_ANY;
        if (remaining < kLzmaOutputStep) {
            destinationLength = remaining;
            finish = LZMA_FINISH_END;
        }
        SizeT sourceLength = length;
        ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
        const int result =
            LzmaDec_DecodeToBuf(&m_Decoder->decoder, m_Output.get(), &destinationLength, data,
                                &sourceLength, finish, &status);
        if (result != SZ_OK) {
            SetError("Invalid Ondra Web File (Decompression Failure).");
            return;
        }
        // No output means the input is used up or the content is complete. The decoder keeps a
        // partial symbol in its own state, so the next Feed can continue from there.
        if (destinationLength == 0)
            return;
        // Has to run before the new size is stored: the consumer uses GetProcessedSize as the
        // content offset of these bytes, and a reader may access them once it sees the new size.
        ConsumeDecompressed(destinationLength);
        if (!GetError().empty())
            return;
        m_ProcessedSize.store(processed + static_cast<uint32_t>(destinationLength),
                              std::memory_order_release);
        data += sourceLength;
        length -= sourceLength;
    }
}

// --- CompressedFileStreamMemory ---

CompressedFileStreamMemory::~CompressedFileStreamMemory() = default;

// An entry ending at 150000 is left out while 102400 bytes are processed; a later directory read
// rebuilds the list and adds it.
void CompressedFileStreamMemory::AddEntry(const std::string& name, uint32_t start, uint32_t end) {
    if (GetProcessedSize() >= end)
        m_Entries.push_back(FileStreamEntry{name, end, &m_Store.Blocks(), start});
}

void CompressedFileStreamMemory::ConsumeDecompressed(size_t length) {
    if (!m_Store.HasTable())
        m_Store.Reserve(m_TotalSize);
    if (!m_Store.Write(GetProcessedSize(), OutputBuffer(), length))
        SetError("Invalid Ondra Web File (Decompression Failure).");
}

bool CompressedFileStreamMemory::ReadDirectoryFromBlocks(int mode) {
    return ReadDirectoryFromStore(*this, m_Store, GetProcessedSize(), mode);
}

// VerifyCrc sums only listed entries, so the last directory read comes first. Freeing the decoder
// leaves the blocks, and the entries stay readable.
void CompressedFileStreamMemory::Finish() {
    ReadDirectoryFromBlocks(0);
    VerifyCrc();
    FreeDecoder();
}

void CompressedFileStreamMemory::Abort() {
    FreeDecoder();
}

// --- UncompressedFileStream ---

void UncompressedFileStream::AddEntry(const std::string& name, uint32_t start, uint32_t end) {
    // Compares with the stored size, so the bytes of a dropped piece never make an entry look
    // complete.
    if (m_StoredSize.load(std::memory_order_acquire) >= end)
        m_Entries.push_back(FileStreamEntry{name, end, &m_Store.Blocks(), start});
}

void UncompressedFileStream::Feed(const uint8_t* data, size_t length) {
    if (!m_Store.HasTable()) {
        if (m_ExpectedSize > GetWebStreamReaderSettings().maxContentSize) {
            SetError(FormatString("Invalid Ondra Web File (content of %u bytes exceeds the "
                                  "limit of %u bytes).",
                                  m_ExpectedSize, GetWebStreamReaderSettings().maxContentSize));
            return;
        }
        m_Store.Reserve(m_ExpectedSize);
    }
    if (!GetError().empty())
        return;
    const uint32_t before = GetProcessedSize();
    const uint64_t after = uint64_t(before) + length;
    const uint32_t counted = after > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(after);
    // The piece is dropped whole, not cut: with 1000 expected and 900 processed, 200 more bytes
    // raise the processed size to 1100 while the stored size stays 900. Later pieces are then
    // dropped too.
    if (after > m_ExpectedSize) {
        m_ProcessedSize.store(counted, std::memory_order_release);
        ONDRA_ERROR(FormatString("Processing more than expected, %d < %d", int(m_ExpectedSize),
                                 int(after > INT32_MAX ? INT32_MAX : after)));
        return;
    }
    // The bytes are in place before the main thread can see the new size.
    if (m_Store.Write(before, data, length))
        m_StoredSize.store(counted, std::memory_order_release);
    else
        SetError("Invalid Ondra Web File (Decompression Failure).");
    m_ProcessedSize.store(counted, std::memory_order_release);
}

bool UncompressedFileStream::ReadDirectoryFromBlocks(int mode) {
    // Only bytes that were written: after a dropped piece the processed size runs past them.
    return ReadDirectoryFromStore(*this, m_Store, m_StoredSize.load(std::memory_order_acquire),
                                  mode);
}

// Lists entries from the stored bytes first, because the CRC check walks that list.
void UncompressedFileStream::Finish() {
    ReadDirectoryFromBlocks(0);
    VerifyCrc();
}
