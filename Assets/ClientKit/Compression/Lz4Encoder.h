// Vorn.ClientKit.Compression.Lz4Encoder: packs bytes into an LZ4 block container, one block per
// chunk of at most 65,535 input bytes. A chunk whose compressed form does not fit the header's
// 16-bit length is split in halves until every block fits.
#pragma once

#include "ferrox/corlib/System/IO/Stream.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Vorn::ClientKit::Compression {

class Lz4Encoder {
public:
    static constexpr std::int32_t ChunkSize = 0xFFFF;

    static void Compress(const ferrox::Ref<System::IO::Stream>& input,
                         const ferrox::Ref<System::IO::Stream>& output);
    static void Compress(const ferrox::ArrayRef<std::uint8_t>& data,
                         const ferrox::Ref<System::IO::Stream>& output);
    // Native form: the container of `data` appended to `out`.
    static void CompressBytes(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out);
};

// Registers Lz4Header into the game's script image.
void RegisterCompressionClasses(ferrox::Image& image);

} // namespace Vorn::ClientKit::Compression
