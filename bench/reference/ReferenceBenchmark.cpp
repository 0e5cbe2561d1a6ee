// Decoding the game configuration: a generated reference document of 20,000 records packed as
// "reference.lzh". Measures the whole decode (container, XML tables, entities, linking) and its
// parts next to their baselines: the container against LZ4_decompress_safe alone over the same
// blocks, the tables against a bare libxml2 parse of the same text, and linking alone.
#include "GeneratedReference.h"

#include "ClientKit/Compression/Lz4Decoder.h"
#include "ClientKit/Compression/Lz4Encoder.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/ModelRegistration.h"
#include "ferrox/corlib/System/Xml/XmlDocument.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"
#include "Json/JSON/JSONCodec.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <lz4.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Vorn::ClientKit::Compression::Lz4Decoder;
using Vorn::ClientKit::Compression::Lz4Encoder;
using Vorn::ClientKit::Reference::Reference;

// All the classes go into one image. The runtime calls this while starting, before any benchmark
// creates a Reference or an XmlDocument.
void RegisterAll(ferrox::Image& image) {
    Vorn::Plexa::RegisterPlexaClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::ClientKit::Reference::RegisterReferenceClasses(image);
    Vorn::ClientKit::Orders::RegisterOrdersClasses(image);
    Vorn::Tarnwick::Game::Model::RegisterModelClasses(image);
}

// Holds the same document twice, as plain text and packed, so every benchmark and its baseline
// work on identical content.
struct Fixture {
    std::string xml;
    std::vector<std::uint8_t> container;
    Fixture() {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        xml = Vorn::Tarnwick::Game::Model::Tests::GenerateReferenceXml(20000);
        // The container is packed from xml itself, so decoding it yields xml.size() bytes. The
        // buffer sizes and byte rates below rely on that.
        Lz4Encoder::CompressBytes(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(xml.data()),
                                          xml.size()),
            container);
    }
    // A view into xml, not a copy. It stays valid because the fixture is a static that is never
    // modified after construction.
    std::span<const std::uint8_t> XmlBytes() const {
        return {reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()};
    }
};

// Starting the runtime and generating the document happen on the first call, which each benchmark
// makes before its timing loop.
Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void BM_DecodeEndToEnd(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        // A new buffer for each iteration, so its growth is part of the measured time, unlike
        // BM_ContainerDecode, which reserves once and reuses.
        Vorn::ClientKit::Compression::ByteBuffer text;
        Lz4Decoder::DecodeBytes(f.container, text);
        ferrox::Ref<Reference> reference = ferrox::New<Reference>();
        reference->ParseTablesBytes(text);
        benchmark::DoNotOptimize(reference.Get());
    }
    // Counted in bytes of decoded text, not of the container, so this rate can be set beside those
    // of the other benchmarks that report one.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.xml.size()));
}

void BM_ContainerDecode(benchmark::State& state) {
    Fixture& f = Data();
    Vorn::ClientKit::Compression::ByteBuffer out;
    out.reserve(f.xml.size());
    for (auto _ : state) {
        // Clearing keeps the reserved capacity, so after the reserve above the loop measures
        // decoding rather than allocation.
        out.clear();
        Lz4Decoder::DecodeBytes(f.container, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.xml.size()));
}

// The baseline: LZ4_decompress_safe over the same blocks into a buffer of known size.
void BM_Lz4DecompressSafeAlone(benchmark::State& state) {
    Fixture& f = Data();
    // The extra 65,536 bytes exceed the largest size a 16-bit header field can give, 65,535.
    std::vector<char> out(f.xml.size() + 0x10000);
    for (auto _ : state) {
        std::size_t pos = 0, written = 0;
        const auto& c = f.container;
        while (pos < c.size()) {
            // Each block has a 7-byte header: bytes 3 and 4 hold the packed length and bytes 5 and
            // 6 the unpacked size, high byte first. Length bytes 1 and 2 mean 256 + 2 = 258, so
            // the next block starts 7 + 258 = 265 bytes further on. The walk depends on whole
            // blocks lying back to back, as Lz4Encoder wrote them.
            const int len = c[pos + 3] * 256 + c[pos + 4];
            const int size = c[pos + 5] * 256 + c[pos + 6];
            written += static_cast<std::size_t>(
                LZ4_decompress_safe(reinterpret_cast<const char*>(c.data() + pos + 7),
                                    out.data() + written, len, size));
            pos += 7 + static_cast<std::size_t>(len);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.xml.size()));
}

// Loads the document only, with no tables or entities. Set against BM_ParseTables, it shows how
// much of that time is XML loading.
void BM_XmlDocumentLoad(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        auto document = ferrox::New<System::Xml::XmlDocument>();
        document->LoadBytes(f.XmlBytes());
        benchmark::DoNotOptimize(document.Get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.xml.size()));
}

// The baseline: a bare libxml2 parse of the same text into its own tree.
void BM_Libxml2BareParse(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        // XML_PARSE_NONET forbids network access. The name is only a label for the document; the
        // text comes from memory.
        xmlDocPtr doc = xmlReadMemory(f.xml.data(), static_cast<int>(f.xml.size()), "reference.xml",
                                      nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        // libxml2 leaves the tree to the caller, so it must be freed in each iteration, and that
        // cost is inside the measured time.
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.xml.size()));
}

// Tables to linked entities (document loading included).
void BM_ParseTables(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        // A fresh Reference each time, so no pass starts with entities left by the one before.
        ferrox::Ref<Reference> reference = ferrox::New<Reference>();
        reference->ParseTablesBytes(f.XmlBytes());
        benchmark::DoNotOptimize(reference.Get());
    }
}

void BM_LinkEntities(benchmark::State& state) {
    Fixture& f = Data();
    ferrox::Ref<Reference> reference = ferrox::New<Reference>();
    // Parsed once outside the loop; the loop then links the same entities again and again, so the
    // tables and the XML stay out of the time.
    reference->ParseTablesBytes(f.XmlBytes());
    for (auto _ : state)
        reference->LinkEntities();
}

} // namespace

BENCHMARK(BM_DecodeEndToEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lz4DecompressSafeAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XmlDocumentLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkEntities)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
