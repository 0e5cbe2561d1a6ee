// Vorn.ClientKit.Compression.Lz4Header: the 7-byte header in front of every block of the LZ4
// block container: "Z", "V", the block type, then the compressed and the uncompressed length,
// each 16 bits, high byte first.
#pragma once

#include "ferrox/corlib/System/IO/BinaryReader.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

#include <array>
#include <cstdint>
#include <span>

namespace Vorn::ClientKit::Compression {

#define VORN_LZ4HEADER_FIELDS(F)                                                                   \
    F(std::int32_t, Type, ::ferrox::kFieldPublic)                                                  \
    F(std::int32_t, BlockLen, ::ferrox::kFieldPublic)                                              \
    F(std::int32_t, UncompressedSize, ::ferrox::kFieldPublic)

class Lz4Header final : public System::Object {
    FERROX_CLASS(Lz4Header, System::Object)
public:
    VORN_LZ4HEADER_FIELDS(FERROX_DECLARE_FIELD)

    static constexpr std::int32_t MaxCompressSize = 0xFFFF;
    static constexpr std::int32_t MaxHeaderSize = 7;

    Lz4Header() = default;

    // Fills the fields from the 7 bytes at `offset`. Raises "Block header has 0 size." for an
    // empty array, "Incorrect block header" for wrong magic bytes, and an error for an array
    // that ends before the 7 bytes.
    void Read(const ferrox::ArrayRef<std::uint8_t>& data, std::int32_t offset);
    void Read(std::span<const std::uint8_t> data, std::size_t offset);
    static std::int32_t uint16(const ferrox::ArrayRef<std::uint8_t>& data, std::int32_t offset);
    static std::int32_t uint16(std::span<const std::uint8_t> data, std::size_t offset) noexcept {
        return data[offset] * 256 + data[offset + 1];
    }

    // The next header, or null at the end of the container (no byte left). A header cut short
    // by the end of the data raises an error: downloaded files may be truncated.
    static ferrox::Ref<Lz4Header>
    ReadFromStream(const ferrox::Ref<System::IO::BinaryReader>& reader);
    static ferrox::Ref<Lz4Header> ReadFromStream(System::IO::Stream& input);
    static ferrox::ArrayRef<std::uint8_t> Create(std::int64_t uncompressedSize,
                                                 std::int64_t chunkSize);
    static std::array<std::uint8_t, 7> Bytes(std::int64_t uncompressedSize,
                                             std::int64_t chunkSize) noexcept;
    static void WriteToStream(std::int64_t uncompressedSize, std::int64_t chunkSize,
                              const ferrox::Ref<System::IO::BinaryWriter>& writer);
};

} // namespace Vorn::ClientKit::Compression
