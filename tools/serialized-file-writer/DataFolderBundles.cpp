#include "DataFolderBundles.h"

#include "DataFolderFileBuilder.h"
#include "WebStreamWriter.h"

#include "AssetBundles/AssetBundle.h"
#include "AssetBundles/AssetBundlesModule.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/TextAsset.h"
#include "Player/PlayerModule.h"

#include <algorithm>
#include <span>

namespace data_folder_writer {
namespace {

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

bool WriteOne(const TextBundleSpec& spec, std::vector<uint8_t>& out, std::string& error) {
    const std::string mainFile = "CAB-" + spec.name;
    detail::FileBuilder file(mainFile);
    auto* bundle =
        static_cast<AssetBundle*>(file.Create(kBundleObjectPathID, AssetBundle::kClassID));
    if (bundle == nullptr) {
        error = "the bundle class is not registered";
        return false;
    }
    bundle->SetName(spec.name.c_str());
    int32_t pathID = kFirstBundleTextPathID;
    for (const BundleText& text : spec.texts) {
        auto* asset = static_cast<TextAsset*>(file.Create(pathID++, TextAsset::kClassID));
        if (asset == nullptr) {
            error = "the text asset class is not registered";
            return false;
        }
        const size_t slash = text.path.rfind('/');
        std::string name = slash == std::string::npos ? text.path : text.path.substr(slash + 1);
        if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
            name.resize(dot);
        asset->SetName(name.c_str());
        asset->SetScriptDirect(text.text);
        const ObjectReference reference{asset->GetInstanceID()};
        const int32_t preloadIndex = static_cast<int32_t>(bundle->m_PreloadTable.size());
        bundle->m_PreloadTable.push_back(reference);
        bundle->AddContainerEntry(Lowered(text.path), AssetInfo{preloadIndex, 1, reference});
    }
    const std::vector<uint8_t> main = file.Build();
    webstream_writer::WrittenStream stream;
    if (!webstream_writer::WriteStream({{mainFile, main}}, webstream_writer::StreamOptions(),
                                       stream) ||
        stream.crc == 0) {
        error = "cannot build the bundle " + spec.name;
        return false;
    }
    out = std::move(stream.bytes);
    return true;
}

} // namespace

bool WriteTextBundles(const std::vector<TextBundleSpec>& bundles,
                      std::vector<std::vector<uint8_t>>& out, std::string& error) {
    out.clear();
    error.clear();
    if (IsEngineBooted()) {
        error = "the bundle writer boots its own engine; shut the running one down first";
        return false;
    }
    const EngineModule* modules[] = {&PlayerModule(), &FerroxModule(), &AssetBundlesModule()};
    if (!BootEngine(std::span<const EngineModule* const>(modules))) {
        error = "the engine did not start";
        return false;
    }
    bool written = true;
    for (const TextBundleSpec& spec : bundles) {
        out.emplace_back();
        if (!WriteOne(spec, out.back(), error)) {
            written = false;
            break;
        }
    }
    ShutdownEngine();
    if (!written)
        out.clear();
    return written;
}

} // namespace data_folder_writer
