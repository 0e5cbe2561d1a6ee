// The readers fed arbitrary data areas in arbitrary pieces. The first byte picks the reader
// (bit 0: LZMA, bit 1: disk cache) and the second the piece size; the rest is the data area.
// Also the directory reader on the raw bytes. Nothing may crash, hang or leak; processed
// sizes stay within the declared content.
#include "Core/Files/FileUtilities.h"
#include "WebStreams/BundleCache.h"
#include "WebStreams/FileStream.h"
#include "WebStreams/FileStreamDiskCache.h"

#include "FuzzSeeds.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

std::vector<uint8_t> DataArea(bool compressed) {
    const webstream_writer::WrittenStream stream = webstream_fuzz::SeedWritten(compressed, 3, 3000);
    return std::vector<uint8_t>(stream.bytes.begin() + stream.headerSize, stream.bytes.end());
}

void UseTemporaryLibrary() {
    static bool done = false;
    if (done)
        return;
    done = true;
    static char folder[] = "/tmp/fuzz-webstream-cache-XXXXXX";
    GetBundleCacheSettings().libraryDirectory = ::mkdtemp(folder) != nullptr ? folder : "";
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    // Small: eviction and "no space" are reached too.
    GetBundleCacheSettings().sharedMaximumBytes = 1 << 20;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        for (uint8_t mode = 0; mode < 4; ++mode) {
            std::vector<uint8_t> seed = {mode, static_cast<uint8_t>(mode * 40 + 7)};
            const std::vector<uint8_t> area = DataArea((mode & 1) != 0);
            seed.insert(seed.end(), area.begin(), area.end());
            webstream_fuzz::WriteSeed(directory, "reader-mode" + std::to_string(mode), seed);
        }
        std::exit(0);
    }
    // Small limits keep a declared 4 GiB content from costing memory.
    GetWebStreamReaderSettings().maxContentSize = 1 << 22;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1 << 20))
        return 0;
    const bool compressed = (data[0] & 1) != 0;
    const bool diskCache = (data[0] & 2) != 0;
    const size_t piece = 1 + data[1] * 97u;
    data += 2;
    size -= 2;
    if (diskCache)
        UseTemporaryLibrary();
    std::unique_ptr<FileStream> reader;
    const std::string url = "http://fuzz/" + std::to_string(size);
    if (compressed) {
        if (diskCache)
            reader = std::make_unique<CompressedFileStreamDiskCache>(url, 0);
        else
            reader = std::make_unique<CompressedFileStreamMemory>();
    } else {
        std::unique_ptr<UncompressedFileStream> stored;
        if (diskCache)
            stored = std::make_unique<UncompressedFileStreamDiskCache>(url, 0);
        else
            stored = std::make_unique<UncompressedFileStream>();
        stored->SetExpectedSize(static_cast<uint32_t>(size));
        reader = std::move(stored);
    }
    reader->SetExpectedCrc(0x12345678u);
    for (size_t at = 0; at < size && reader->GetError().empty(); at += piece)
        reader->Feed(data + at, std::min(piece, size - at));
    if (reader->GetProcessedSize() > reader->GetTotalSize() && !compressed &&
        reader->GetError().empty() && reader->GetProcessedSize() != size)
        std::abort();
    if (reader->GetKind() == kCompressedFileStreamMemory)
        static_cast<CompressedFileStreamMemory*>(reader.get())->ReadDirectoryFromBlocks(1);
    if (reader->GetKind() == kUncompressedFileStream)
        static_cast<UncompressedFileStream*>(reader.get())->ReadDirectoryFromBlocks(1);
    if (reader->GetProcessedSize() == reader->GetTotalSize())
        reader->Finish();
    else
        reader->Abort();
    for (const FileStreamEntry& entry : reader->GetEntries())
        if (entry.start > entry.end || entry.end > reader->GetProcessedSize())
            if (entry.blocks != nullptr)
                std::abort();
    reader.reset();
    // The directory reader straight on the bytes.
    CompressedFileStreamMemory directory;
    directory.ReadDirectory(data, size);
    if (diskCache)
        DestroyCachingManager();
    return 0;
}
