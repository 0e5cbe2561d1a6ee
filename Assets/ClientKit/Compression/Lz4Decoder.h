// Vorn.ClientKit.Compression.Lz4Decoder: unpacks an LZ4 block container. Every block is
// decoded with a bounded output capacity; truncated, empty and malformed blocks raise an error
// naming the block, so a damaged download never crashes or loops.
#pragma once

#include "ferrox/corlib/System/IO/Stream.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Vorn::ClientKit::Compression {

// A byte vector whose growth leaves new bytes uninitialised: the decoder overwrites them, and
// zero-filling every block first would cost a good part of the decode time.
template <class T> struct UninitialisedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitialisedAllocator<U>; };
    UninitialisedAllocator() = default;
    template <class U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
    }
};
using ByteBuffer = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

class Lz4Decoder {
public:
    // Decodes the container read from `input` and writes the bytes to `output`. On an error the
    // bytes of the blocks before the failing one stay written.
    static void Decode(const ferrox::Ref<System::IO::Stream>& input,
                       const ferrox::Ref<System::IO::Stream>& output);
    // Decodes the whole container into a new byte array.
    static ferrox::ArrayRef<std::uint8_t> Decode(const ferrox::Ref<System::IO::Stream>& input);
    // Native form over bytes in memory: the decoded content appended to `out`.
    static void DecodeBytes(std::span<const std::uint8_t> container, ByteBuffer& out);

    // The exact decoded length of one raw LZ4 block, found by walking its sequences without
    // producing output; -1 when the block is malformed.
    static std::int64_t MeasureBlock(std::span<const std::uint8_t> block) noexcept;
    // Decodes one raw block, appending to `out`; `guess` (the header's size) is tried first.
    static void DecodeBlock(std::span<const std::uint8_t> block, std::int32_t guess,
                            ByteBuffer& out, std::int64_t blockIndex);
};

} // namespace Vorn::ClientKit::Compression
