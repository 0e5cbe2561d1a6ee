// Fuzzes the LZ4 block container decoder with arbitrary downloaded bytes: decoding must end
// with the data or a script error, never a crash, an overrun or a hang. Input that decodes is
// re-encoded and decoded again, which must give the same bytes.
#include "ClientKit/Compression/Lz4Decoder.h"
#include "ClientKit/Compression/Lz4Encoder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace {
bool StartRuntime() {
    static const ferrox::ImageDefinition images[] = {
        {"Vorn.Game", &Vorn::ClientKit::Compression::RegisterCompressionClasses}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::CoreAndServices);
    return true;
}

// Containers made by the encoder: empty, short text, one full block and a second, and bytes
// that do not compress.
void WriteSeeds(const std::string& directory) {
    std::vector<std::vector<std::uint8_t>> plains;
    plains.emplace_back();
    const std::string text = "The quick brown fox jumps over the lazy dog. 0123456789";
    plains.emplace_back(text.begin(), text.end());
    std::vector<std::uint8_t> blocks(0xFFFF + 300);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<std::uint8_t>("configuration"[i % 13]);
    plains.push_back(blocks);
    std::vector<std::uint8_t> noise(600);
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    plains.push_back(noise);
    for (std::size_t i = 0; i < plains.size(); ++i) {
        std::vector<std::uint8_t> container;
        Vorn::ClientKit::Compression::Lz4Encoder::CompressBytes(plains[i], container);
        const std::string path = directory + "/container-" + std::to_string(i);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(container.data()),
                  static_cast<std::streamsize>(container.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }
}
} // namespace

// With TARNWICK_FUZZ_WRITE_SEEDS=<directory> the target writes its seed corpus there and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        StartRuntime();
        WriteSeeds(directory);
        std::exit(0);
    }
    return 0;
}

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
