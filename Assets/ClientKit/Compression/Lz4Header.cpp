/*
 * Parses and builds the 7-byte block header. The reading side gathers the bytes from a stream,
 * checks length and magic, and fills an object's three fields; the building side has one source of
 * the layout, Bytes, which the array and stream writers both use. Lengths are passed as
 * uncompressed first, compressed second, the reverse of their order in the header.
 */
#include "ClientKit/Compression/Lz4Header.h"

#include "ClientKit/Compression/CompressionErrors.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace Vorn::ClientKit::Compression {

// Callers put no return after this call and count on it not coming back: CompressChunk would
// otherwise go on to split a chunk that cannot be split.
void ThrowContainerError(std::string_view message) {
    ferrox::Raise(ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(), message));
}

FERROX_DESCRIBE(Lz4Header) {
    VORN_LZ4HEADER_FIELDS(FERROX_RECORD_FIELD)
}

void Lz4Header::Read(const ferrox::ArrayRef<std::uint8_t>& data, std::int32_t offset) {
    if (!data)
        ferrox::corlib::ThrowArgumentNull("data");
    // A negative offset becomes the largest size_t, which the span form then rejects as lying
    // beyond the data.
    Read(std::span<const std::uint8_t>(data.begin(), static_cast<std::size_t>(data.Length())),
         offset < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(offset));
}

void Lz4Header::Read(std::span<const std::uint8_t> data, std::size_t offset) {
    if (data.empty())
        ThrowContainerError("Block header has 0 size.");
    // The first test must come first: with the offset within the data, the unsigned subtraction
    // cannot wrap. Seven bytes at offset 1 leave 6 and are refused.
    if (offset > data.size() || data.size() - offset < static_cast<std::size_t>(MaxHeaderSize))
        ThrowContainerError("Block header is truncated: fewer than 7 bytes.");
    if (data[offset] != 0x5A || data[offset + 1] != 0x56)
        ThrowContainerError("Incorrect block header");
    // The type is stored unchecked, so any value is accepted here.
    Type = data[offset + 2];
    // High byte first: 0x01 0x02 gives 1 * 256 + 2 = 258.
    BlockLen = uint16(data, offset + 3);
    UncompressedSize = uint16(data, offset + 5);
}

std::int32_t Lz4Header::uint16(const ferrox::ArrayRef<std::uint8_t>& data, std::int32_t offset) {
    if (!data)
        ferrox::corlib::ThrowArgumentNull("data");
    if (offset < 0 || offset + 2 > data.Length())
        ferrox::corlib::ThrowArgumentOutOfRange("offset");
    return data[offset] * 256 + data[offset + 1];
}

ferrox::Ref<Lz4Header>
Lz4Header::ReadFromStream(const ferrox::Ref<System::IO::BinaryReader>& reader) {
    return ReadFromStream(*reader->get_BaseStream());
}

ferrox::Ref<Lz4Header> Lz4Header::ReadFromStream(System::IO::Stream& input) {
    std::array<std::uint8_t, MaxHeaderSize> bytes{};
    std::size_t got = 0;
    // A stream may return fewer bytes than asked, so reading goes on until the header is full or
    // the stream ends.
    while (got < bytes.size()) {
        const std::int32_t n = input.ReadSpan(std::span(bytes).subspan(got));
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    // Ending exactly between two blocks is the normal end; ending after 1 to 6 bytes is an error.
    if (got == 0)
        return {};
    if (got < bytes.size())
        ThrowContainerError("Block header is truncated: " + std::to_string(got) +
                            " of 7 bytes before the end of the data.");
    ferrox::Ref<Lz4Header> header = ferrox::New<Lz4Header>();
    header->Read(std::span<const std::uint8_t>(bytes), 0);
    return header;
}

std::array<std::uint8_t, 7> Lz4Header::Bytes(std::int64_t uncompressedSize,
                                             std::int64_t chunkSize) noexcept {
    // Larger values lose their high bits without an error, so callers must keep both lengths
    // within 65,535.
    return {0x5A,
            0x56,
            0x01,
            static_cast<std::uint8_t>((chunkSize >> 8) & 0xFF),
            static_cast<std::uint8_t>(chunkSize & 0xFF),
            static_cast<std::uint8_t>((uncompressedSize >> 8) & 0xFF),
            static_cast<std::uint8_t>(uncompressedSize & 0xFF)};
}

ferrox::ArrayRef<std::uint8_t> Lz4Header::Create(std::int64_t uncompressedSize,
                                                 std::int64_t chunkSize) {
    const auto bytes = Bytes(uncompressedSize, chunkSize);
    ferrox::ArrayRef<std::uint8_t> out = ferrox::ArrayRef<std::uint8_t>::New(MaxHeaderSize);
    for (std::int32_t i = 0; i < MaxHeaderSize; ++i)
        out[i] = bytes[static_cast<std::size_t>(i)];
    return out;
}

void Lz4Header::WriteToStream(std::int64_t uncompressedSize, std::int64_t chunkSize,
                              const ferrox::Ref<System::IO::BinaryWriter>& writer) {
    const auto bytes = Bytes(uncompressedSize, chunkSize);
    writer->get_BaseStream()->WriteSpan(bytes);
}

} // namespace Vorn::ClientKit::Compression
