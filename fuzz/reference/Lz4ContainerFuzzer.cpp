// Fuzzes the LZ4 block container decoder with arbitrary downloaded bytes: decoding must end
// with the data or a script error, never a crash, an overrun or a hang. Input that decodes is
// re-encoded and decoded again, which must give the same bytes.
#include "ClientKit/Compression/Lz4Decoder.h"
#include "ClientKit/Compression/Lz4Encoder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"

#include <cstdlib>
#include <span>
#include <vector>

namespace {
bool StartRuntime() {
    static const ferrox::ImageDefinition images[] = {
        {"Vorn.Game", &Vorn::ClientKit::Compression::RegisterCompressionClasses}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::CoreAndServices);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = StartRuntime();
    if (!started)
        std::abort();
    using Vorn::ClientKit::Compression::Lz4Decoder;
    using Vorn::ClientKit::Compression::Lz4Encoder;
    Vorn::ClientKit::Compression::ByteBuffer decoded;
    try {
        Lz4Decoder::DecodeBytes(std::span<const std::uint8_t>(data, size), decoded);
    } catch (const ferrox::ScriptException&) {
        return 0;
    }
    std::vector<std::uint8_t> container;
    Lz4Encoder::CompressBytes(decoded, container);
    Vorn::ClientKit::Compression::ByteBuffer again;
    Lz4Decoder::DecodeBytes(container, again);
    if (again != decoded)
        std::abort();
    return 0;
}
