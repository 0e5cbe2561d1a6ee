// Content delivery against its baselines (ratios to compare: docs/BENCHMARKS.md).
#include "DLC/AssetsMap.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

namespace {

// 50,000 assets in 500 packs of folders, as the sample maps are laid out.
const std::string& Map50k() {
    // The first caller builds the text and later calls return the same string, so both benchmarks
    // parse identical bytes.
    static const std::string text = [] {
        std::string xml = "<AssetsMap>\n";
        int asset = 0;
        for (int pack = 0; pack < 500; ++pack) {
            // Pack 2, for example, gets hash 1002 and size 8192.
            xml += "<Pack name=\"pack" + std::to_string(pack) + "\" hash=\"" +
                   std::to_string(1000 + pack) + "\" size=\"" + std::to_string(4096 * pack) +
                   "\">\n<Folder name=\"Assets/Content/p" + std::to_string(pack) + "\">\n";
            // The asset number runs on across packs and is not reset, so names stay unique: pack 3
            // holds Asset300 to Asset399.
            for (int i = 0; i < 100; ++i, ++asset)
                xml += "<Prefab name=\"Asset" + std::to_string(asset) + "\" ext=\".prefab\" />\n";
            xml += "</Folder>\n</Pack>\n";
        }
        return xml + "</AssetsMap>\n";
    }();
    return text;
}

void NoClasses(ferrox::Image&) {}

void BM_AssetMapOurReader(benchmark::State& state) {
    static const ferrox::ImageDefinition images[] = {{"Bench", &NoClasses}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::Core);
    for (auto _ : state) {
        // Each pass parses into a new map, so no pass finds entries left by the one before.
        Vorn::ClientKit::DLC::AssetsMap map;
        map.ParseMap(Map50k());
        benchmark::DoNotOptimize(map.AllPacksWithHashedName().size());
    }
}
BENCHMARK(BM_AssetMapOurReader)->Unit(benchmark::kMillisecond);

// Returns the element descendants of the node plus the bytes of their four attributes; the node
// passed in is not counted itself.
std::size_t Walk(const xmlNode* node) {
    std::size_t count = 0;
    for (const xmlNode* child = node->children; child; child = child->next) {
        // The line breaks between tags are parsed as text nodes, which have no attributes to read.
        if (child->type != XML_ELEMENT_NODE)
            continue;
        for (const char* name : {"name", "hash", "size", "ext"})
            if (xmlChar* value = xmlGetNoNsProp(child, reinterpret_cast<const xmlChar*>(name))) {
                // libxml2 returns a fresh copy that the caller must free, or null for an absent
                // attribute, such as ext on a Pack. A Prefab named Asset7 adds 6 + 7 bytes and 1
                // for itself, 14 in all.
                count += xmlStrlen(value);
                xmlFree(value);
            }
        count += 1 + Walk(child);
    }
    return count;
}

void BM_AssetMapBareLibxml2(benchmark::State& state) {
    const std::string& text = Map50k();
    for (auto _ : state) {
        xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "map.xml", nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        benchmark::DoNotOptimize(Walk(xmlDocGetRootElement(doc)));
        xmlFreeDoc(doc);
    }
}
BENCHMARK(BM_AssetMapBareLibxml2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
