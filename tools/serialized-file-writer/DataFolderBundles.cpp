#include "DataFolderBundles.h"

#include "DataFolderFileBuilder.h"
#include "WebStreamWriter.h"

#include "AssetBundles/AssetBundle.h"
#include "AssetBundles/AssetBundlesModule.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/TextAsset.h"
#include "Player/PlayerModule.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureFormat.h"
#include "Textures/TexturesModule.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace data_folder_writer {
namespace {

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

// The asset's name: the path's last part without its extension.
std::string AssetName(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

// The asset under its lower-cased path, preloading just itself.
void AddEntry(AssetBundle& bundle, const std::string& path, const ObjectReference& reference) {
    const int32_t preloadIndex = static_cast<int32_t>(bundle.m_PreloadTable.size());
    bundle.m_PreloadTable.push_back(reference);
    bundle.AddContainerEntry(Lowered(path), AssetInfo{preloadIndex, 1, reference});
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
        asset->SetName(AssetName(text.path).c_str());
        asset->SetScriptDirect(text.text);
        AddEntry(*bundle, text.path, ObjectReference{asset->GetInstanceID()});
    }
    for (const BundleTexture& texture : spec.textures) {
        if (texture.width <= 0 || texture.height <= 0 ||
            texture.rgba.size() != size_t(texture.width) * size_t(texture.height) * 4) {
            error = "the texture " + texture.path + " has not width * height * 4 bytes";
            return false;
        }
        auto* asset = static_cast<Texture2D*>(file.Create(pathID++, ClassID_Texture2D));
        if (asset == nullptr) {
            error = "the texture class is not registered";
            return false;
        }
        asset->Reset();
        asset->SetName(AssetName(texture.path).c_str());
        if (!asset->InitTexture(texture.width, texture.height, kTexFormatRGBA32, 0, 1)) {
            error = "cannot make the texture " + texture.path;
            return false;
        }
        std::memcpy(asset->GetRawImageData(), texture.rgba.data(), texture.rgba.size());
        AddEntry(*bundle, texture.path, ObjectReference{asset->GetInstanceID()});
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
    const EngineModule* modules[] = {&PlayerModule(), &FerroxModule(), &AssetBundlesModule(),
                                     &TexturesModule()};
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
