#include "ClientKit/Compression/Lz4Decoder.h"

#include "ClientKit/Compression/CompressionErrors.h"
#include "ClientKit/Compression/Lz4Header.h"

#include <lz4.h>

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

namespace Vorn::ClientKit::Compression {

namespace {

// Output of a single block is capped: 16-bit lengths cannot describe more than about
// 255 output bytes per input byte anyway, this only guards the arithmetic.
constexpr std::int64_t kMaxBlockOutput = std::numeric_limits<std::int32_t>::max();

std::string BlockName(std::int64_t blockIndex) {
    return "block " + std::to_string(blockIndex);
}

// Reads exactly out.size() bytes unless the stream ends first; returns the count read.
std::size_t ReadFully(System::IO::Stream& input, std::span<std::uint8_t> out) {
    std::size_t got = 0;
    while (got < out.size()) {
        const std::int32_t n = input.ReadSpan(out.subspan(got));
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

void CheckBlockLength(const Lz4Header& header, std::int64_t blockIndex) {
    if (header.BlockLen == 0)
        ThrowContainerError("Block " + std::to_string(blockIndex) + " has zero length.");
}

[[noreturn]] void ThrowOutOfMemory(std::int64_t blockIndex) {
    ThrowContainerError("Not enough memory to decode " + BlockName(blockIndex) + ".");
}

// Grows `out` to `size` bytes; a failed allocation becomes the container's error, never a
// native exception escaping to the script caller.
void ResizeOutput(ByteBuffer& out, std::size_t size, std::int64_t blockIndex) {
    try {
        out.resize(size);
    } catch (const std::bad_alloc&) {
        ThrowOutOfMemory(blockIndex);
    } catch (const std::length_error&) {
        ThrowOutOfMemory(blockIndex);
    }
}

// The most one raw block can yield: a sequence turns at most 255 bytes of output out of each
// byte it reads, so the header's announced size is never trusted beyond that.
std::int64_t MaxBlockYield(std::size_t blockSize) {
    return static_cast<std::int64_t>(blockSize) * 255 + 16;
}

} // namespace

std::int64_t Lz4Decoder::MeasureBlock(std::span<const std::uint8_t> block) noexcept {
    const std::uint8_t* p = block.data();
    const std::uint8_t* const end = p + block.size();
    std::int64_t total = 0;
    while (p < end) {
        const std::uint8_t token = *p++;
        std::int64_t literals = token >> 4;
        if (literals == 15) {
            for (;;) {
                if (p >= end)
                    return -1;
                const std::uint8_t b = *p++;
                literals += b;
                if (b != 255)
                    break;
            }
        }
        if (end - p < literals)
            return -1;
        p += literals;
        total += literals;
        if (p == end)
            return total <= kMaxBlockOutput ? total : -1; // the last sequence has no match
        if (end - p < 2)
            return -1;
        const std::int64_t offset = p[0] | (p[1] << 8);
        p += 2;
        if (offset == 0 || offset > total)
            return -1;
        std::int64_t match = (token & 0x0F) + 4;
        if ((token & 0x0F) == 15) {
            for (;;) {
                if (p >= end)
                    return -1;
                const std::uint8_t b = *p++;
                match += b;
                if (b != 255)
                    break;
            }
        }
        total += match;
        if (total > kMaxBlockOutput)
            return -1;
    }
    return -1; // an empty block or one ending after a match
}

void Lz4Decoder::DecodeBlock(std::span<const std::uint8_t> block, std::int32_t guess,
                             ByteBuffer& out, std::int64_t blockIndex) {
    const std::size_t start = out.size();
    const char* src = reinterpret_cast<const char*>(block.data());
    const int srcSize = static_cast<int>(block.size());
    if (guess > 0) {
        // The header's size is right for every block our encoder writes: one pass. A size the
        // block cannot possibly yield is cut down first.
        guess =
            static_cast<std::int32_t>(std::min<std::int64_t>(guess, MaxBlockYield(block.size())));
        ResizeOutput(out, start + static_cast<std::size_t>(guess), blockIndex);
        const int n =
            LZ4_decompress_safe(src, reinterpret_cast<char*>(out.data() + start), srcSize, guess);
        if (n >= 0) {
            out.resize(start + static_cast<std::size_t>(n));
            return;
        }
    }
    // The size is unknown or wrong: measure the block, then decode with the exact capacity.
    const std::int64_t size = MeasureBlock(block);
    if (size < 0) {
        out.resize(start);
        ThrowContainerError("The LZ4 data of " + BlockName(blockIndex) + " is malformed.");
    }
    ResizeOutput(out, start + static_cast<std::size_t>(size), blockIndex);
    const int n = size == 0 ? 0
                            : LZ4_decompress_safe(src, reinterpret_cast<char*>(out.data() + start),
                                                  srcSize, static_cast<int>(size));
    if (n != size) {
        out.resize(start);
        ThrowContainerError("The LZ4 data of " + BlockName(blockIndex) + " is malformed.");
    }
}

void Lz4Decoder::DecodeBytes(std::span<const std::uint8_t> container, ByteBuffer& out) {
    // The output grows block by block with what each block really yields; nothing is reserved
    // from the headers' announced sizes, which a damaged or hostile container can inflate.
    std::size_t pos = 0;
    std::int64_t blockIndex = 0;
    while (pos < container.size()) {
        if (container.size() - pos < static_cast<std::size_t>(Lz4Header::MaxHeaderSize))
            ThrowContainerError(
                "Block header is truncated: " + std::to_string(container.size() - pos) +
                " of 7 bytes before the end of the data.");
        const std::uint8_t* h = container.data() + pos;
        if (h[0] != 0x5A || h[1] != 0x56)
            ThrowContainerError("Incorrect block header");
        const std::int32_t blockLen = h[3] * 256 + h[4];
        const std::int32_t uncompressed = h[5] * 256 + h[6];
        if (blockLen == 0)
            ThrowContainerError("Block " + std::to_string(blockIndex) + " has zero length.");
        pos += Lz4Header::MaxHeaderSize;
        if (container.size() - pos < static_cast<std::size_t>(blockLen))
            ThrowContainerError("Block " + std::to_string(blockIndex) +
                                " is truncated: " + std::to_string(container.size() - pos) +
                                " of " + std::to_string(blockLen) + " bytes.");
        DecodeBlock(container.subspan(pos, static_cast<std::size_t>(blockLen)), uncompressed, out,
                    blockIndex);
        pos += static_cast<std::size_t>(blockLen);
        ++blockIndex;
    }
}

namespace {
// The stream loop shared by both Decode forms: each block's bytes go to `sink`.
template <class Sink> void DecodeStream(System::IO::Stream& input, Sink sink) {
    std::vector<std::uint8_t> payload;
    ByteBuffer decoded;
    for (std::int64_t blockIndex = 0;; ++blockIndex) {
        ferrox::Ref<Lz4Header> header = Lz4Header::ReadFromStream(input);
        if (!header)
            return;
        CheckBlockLength(*header, blockIndex);
        payload.resize(static_cast<std::size_t>(header->BlockLen));
        const std::size_t got = ReadFully(input, payload);
        if (got < payload.size())
            ThrowContainerError("Block " + std::to_string(blockIndex) +
                                " is truncated: " + std::to_string(got) + " of " +
                                std::to_string(payload.size()) + " bytes.");
        decoded.clear();
        Lz4Decoder::DecodeBlock(payload, header->UncompressedSize, decoded, blockIndex);
        sink(decoded);
    }
}
} // namespace

void Lz4Decoder::Decode(const ferrox::Ref<System::IO::Stream>& input,
                        const ferrox::Ref<System::IO::Stream>& output) {
    System::IO::Stream& in = *input;
    System::IO::Stream& outStream = *output;
    DecodeStream(in, [&](const ByteBuffer& bytes) { outStream.WriteSpan(bytes); });
}

ferrox::ArrayRef<std::uint8_t> Lz4Decoder::Decode(const ferrox::Ref<System::IO::Stream>& input) {
    ByteBuffer all;
    std::int64_t blockIndex = 0;
    DecodeStream(*input, [&](const ByteBuffer& bytes) {
        if (all.size() + bytes.size() > static_cast<std::size_t>(kMaxBlockOutput))
            ThrowContainerError("The decoded data of " + BlockName(blockIndex) +
                                " does not fit into one byte array.");
        const std::size_t at = all.size();
        ResizeOutput(all, at + bytes.size(), blockIndex);
        std::copy(bytes.begin(), bytes.end(), all.begin() + static_cast<std::ptrdiff_t>(at));
        ++blockIndex;
    });
    ferrox::ArrayRef<std::uint8_t> out =
        ferrox::ArrayRef<std::uint8_t>::New(static_cast<std::int32_t>(all.size()));
    std::copy(all.begin(), all.end(), out.begin());
    return out;
}

} // namespace Vorn::ClientKit::Compression
