#include "SampleReference.h"

#include "ClientKit/Compression/Lz4Encoder.h"
#include "GeneratedReference.h"

#include <span>

namespace sample_content {

// The model's generated document: every family's table, links that resolve.
std::string ReferenceXmlText() {
    return Vorn::Tarnwick::Game::Model::Tests::GenerateReferenceXml(kReferenceRecords);
}

std::vector<uint8_t> ReferenceContainer(const std::string& xml) {
    std::vector<uint8_t> container;
    Vorn::ClientKit::Compression::Lz4Encoder::CompressBytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()),
        container);
    return container;
}

std::vector<uint8_t> TruncatedReferenceContainer(const std::string& xml) {
    std::vector<uint8_t> container = ReferenceContainer(xml);
    container.resize(container.size() / 2);
    return container;
}

std::string UnknownRefClassXml(const std::string& xml) {
    std::string damaged = xml;
    const std::string attribute = "refClass=\"";
    const size_t start = damaged.find(attribute);
    if (start == std::string::npos)
        return damaged;
    const size_t name = start + attribute.size();
    const size_t end = damaged.find('"', name);
    if (end != std::string::npos)
        damaged.replace(name, end - name, kUnknownRefClass);
    return damaged;
}

} // namespace sample_content
