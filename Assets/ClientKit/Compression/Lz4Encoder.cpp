/*
 * Cuts the input into chunks, compresses each with liblz4 and hands every finished block, header
 * first and payload second, to a sink. The in-memory form's sink appends to a vector, while the
 * stream form's sink writes straight to the output. The array form wraps its bytes in a memory
 * stream and goes through the stream form. One scratch buffer is shared by the chunks of a call
 * and holds only the payload being written.
 */
#include "ClientKit/Compression/Lz4Encoder.h"

#include "ClientKit/Compression/CompressionErrors.h"
#include "ClientKit/Compression/Lz4Header.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/IO/MemoryStream.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <lz4.h>

#include <algorithm>

namespace Vorn::ClientKit::Compression {

namespace {

// Compresses one chunk into blocks whose compressed length fits 16 bits. LZ4's worst case for
// 65,535 bytes is larger than that, so a chunk that does not compress is split in halves (a
// half's worst case fits).
template <class Sink>
void CompressChunk(std::span<const std::uint8_t> chunk, std::vector<char>& scratch, Sink& sink) {
    // The size is the same on every call, so only the first one allocates; the halves reuse the
    // buffer of the failed attempt.
    scratch.resize(static_cast<std::size_t>(Lz4Header::MaxCompressSize));
    const int n = LZ4_compress_default(reinterpret_cast<const char*>(chunk.data()), scratch.data(),
                                       static_cast<int>(chunk.size()), Lz4Header::MaxCompressSize);
    // liblz4 returns 0 when the result does not fit the capacity given, which here is the largest
    // length the header can carry.
    if (n > 0) {
        const auto header = Lz4Header::Bytes(static_cast<std::int64_t>(chunk.size()), n);
        sink(std::span<const std::uint8_t>(header));
        sink(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(scratch.data()),
                                           static_cast<std::size_t>(n)));
        return;
    }
    // A chunk of one byte cannot be halved, so this ends the recursion.
    if (chunk.size() < 2)
        ThrowContainerError("LZ4 compression failed.");
    // For 65,535 bytes the halves are 32,767 and 32,768. The first must be emitted first, since
    // blocks carry no position of their own.
    const std::size_t half = chunk.size() / 2;
    CompressChunk(chunk.first(half), scratch, sink);
    CompressChunk(chunk.subspan(half), scratch, sink);
}

} // namespace

void Lz4Encoder::CompressBytes(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) {
    std::vector<char> scratch;
    auto sink = [&](std::span<const std::uint8_t> bytes) {
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    for (std::size_t pos = 0; pos < data.size(); pos += ChunkSize)
        CompressChunk(data.subspan(pos, std::min<std::size_t>(ChunkSize, data.size() - pos)),
                      scratch, sink);
}

void Lz4Encoder::Compress(const ferrox::Ref<System::IO::Stream>& input,
                          const ferrox::Ref<System::IO::Stream>& output) {
    System::IO::Stream& in = *input;
    System::IO::Stream& outStream = *output;
    std::vector<std::uint8_t> chunk(ChunkSize);
    std::vector<char> scratch;
    auto sink = [&](std::span<const std::uint8_t> bytes) { outStream.WriteSpan(bytes); };
    for (;;) {
        // Each read becomes a chunk of its own, so a short read gives a smaller block, not an
        // error.
        const std::int32_t n = in.ReadSpan(chunk); // one read; a stream may deliver fewer
        if (n <= 0)
            return;
        CompressChunk(std::span<const std::uint8_t>(chunk.data(), static_cast<std::size_t>(n)),
                      scratch, sink);
    }
}

void Lz4Encoder::Compress(const ferrox::ArrayRef<std::uint8_t>& data,
                          const ferrox::Ref<System::IO::Stream>& output) {
    if (!data)
        ferrox::corlib::ThrowArgumentNull("data");
    ferrox::Ref<System::IO::Stream> input = ferrox::New<System::IO::MemoryStream>(
        std::span<const std::uint8_t>(data.begin(), static_cast<std::size_t>(data.Length())));
    Compress(input, output);
}

void RegisterCompressionClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Lz4Header>(image, "Vorn.ClientKit.Compression");
}

} // namespace Vorn::ClientKit::Compression
