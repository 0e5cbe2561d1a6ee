#include "SamplePack.h"

#include "DataFolderBundles.h"
#include "SampleContent.h"

#include "AssetBundlePacks/Index.h"

namespace sample_content {
namespace {

namespace packs = Vorn::AssetBundlePacks;

std::string IndexDocument(const std::string& name, const std::vector<PackBundle>& bundles,
                          const std::vector<std::vector<uint8_t>>& written,
                          const std::string& firstUrl) {
    auto index = packs::Index::CreateInstance();
    index->m_filename = name;
    index->m_buildTag = std::string(kLocalBuildTag);
    for (size_t i = 0; i < bundles.size(); ++i) {
        const PackBundle& bundle = bundles[i];
        auto entry = std::make_shared<packs::Index::AssetBundle>();
        entry->m_filename = bundle.url.substr(0, bundle.url.rfind('.'));
        entry->m_type = packs::Index::AssetBundle::Type::Asset;
        entry->m_isCompressed = false;
        entry->m_size = static_cast<std::int64_t>(written[i].size());
        entry->m_contentHash = Sha256Hex(written[i]);
        entry->m_urls = std::vector<packs::OptionalString>{i == 0 ? firstUrl : bundle.url};
        for (const PackText& text : bundle.texts)
            entry->m_assets->push_back({text.path, std::nullopt, std::nullopt});
        for (const PackTexture& texture : bundle.textures)
            entry->m_assets->push_back({texture.path, std::nullopt, std::nullopt});
        for (const PackSprite& sprite : bundle.sprites)
            entry->m_assets->push_back({sprite.path, std::nullopt, std::nullopt});
        for (const PackPrefab& prefab : bundle.prefabs)
            entry->m_assets->push_back({prefab.path, std::nullopt, std::nullopt});
        index->m_assetBundles->push_back(entry);
    }
    return packs::Index::SaveInstance(*index);
}

data_folder_writer::TextBundleSpec IndexBundleSpec(const std::string& bundleName,
                                                   const std::string& fileName,
                                                   const std::string& document) {
    return {bundleName, {{packs::RTUtils::IndexAssetName(fileName), document}}, {}};
}

// False with the first path (an asset's, or one it names) that is not a plain relative name.
bool PlainAssetPaths(const PackBundle& bundle, std::string& bad) {
    std::vector<const std::string*> paths;
    for (const PackText& text : bundle.texts)
        paths.push_back(&text.path);
    for (const PackTexture& texture : bundle.textures)
        paths.push_back(&texture.path);
    for (const PackSprite& sprite : bundle.sprites) {
        paths.push_back(&sprite.path);
        paths.push_back(&sprite.texture);
    }
    for (const PackPrefab& prefab : bundle.prefabs) {
        paths.push_back(&prefab.path);
        paths.push_back(&prefab.sprite);
    }
    for (const std::string* path : paths)
        if (!IsPlainRelativeName(*path)) {
            bad = *path;
            return false;
        }
    return true;
}

} // namespace

std::int64_t WrittenPack::Size() const {
    std::int64_t size = static_cast<std::int64_t>(indexBundle.size());
    for (const auto& [url, bytes] : bundles)
        size += static_cast<std::int64_t>(bytes.size());
    return size;
}

std::string PackFileName(const std::string& name, const std::string& hash) {
    return name + "_" + hash + ".ondra3d";
}

bool WritePack(const std::string& name, const std::vector<PackBundle>& bundles, WrittenPack& pack,
               std::string& error) {
    pack = WrittenPack();
    if (bundles.empty()) {
        error = "a pack needs a bundle";
        return false;
    }
    if (!IsPlainRelativeName(name) || name.find('/') != std::string::npos) {
        error = "not a plain pack name: " + name;
        return false;
    }
    std::vector<data_folder_writer::TextBundleSpec> specs;
    for (const PackBundle& bundle : bundles) {
        if (!IsPlainRelativeName(bundle.url) || bundle.url.find('/') != std::string::npos) {
            error = "not a plain bundle file name: " + bundle.url;
            return false;
        }
        // The index lists every asset by its path in the pack: plain relative names only.
        std::string bad;
        if (!PlainAssetPaths(bundle, bad)) {
            error = "not a plain asset path in " + bundle.url + ": " + bad;
            return false;
        }
        data_folder_writer::TextBundleSpec spec{bundle.url, {}, {}};
        for (const PackText& text : bundle.texts)
            spec.texts.push_back({text.path, text.text});
        for (const PackTexture& texture : bundle.textures)
            spec.textures.push_back({texture.path, texture.width, texture.height, texture.rgba});
        for (const PackSprite& sprite : bundle.sprites)
            spec.sprites.push_back({sprite.path, sprite.texture});
        for (const PackPrefab& prefab : bundle.prefabs)
            spec.prefabs.push_back({prefab.path, prefab.name, prefab.sprite});
        specs.push_back(std::move(spec));
    }
    std::vector<std::vector<uint8_t>> written;
    if (!data_folder_writer::WriteTextBundles(specs, written, error))
        return false;
    pack.indexDocument = IndexDocument(name, bundles, written, bundles.front().url);
    pack.hash =
        Sha256Hex(std::vector<uint8_t>(pack.indexDocument.begin(), pack.indexDocument.end()));
    const std::string fileName = PackFileName(name, pack.hash);
    const std::string climbing =
        IndexDocument(name, bundles, written, "bundles/../../" + bundles.front().url);
    std::vector<std::vector<uint8_t>> indexes;
    if (!data_folder_writer::WriteTextBundles(
            {IndexBundleSpec(name + "_index", fileName, pack.indexDocument),
             IndexBundleSpec(name + "_index", fileName, climbing)},
            indexes, error))
        return false;
    pack.indexBundle = std::move(indexes[0]);
    pack.climbingIndexBundle = std::move(indexes[1]);
    for (size_t i = 0; i < bundles.size(); ++i)
        pack.bundles.emplace_back(bundles[i].url, std::move(written[i]));
    return true;
}

std::vector<uint8_t> DotPixels(int size, uint32_t rgba) {
    std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4, 0);
    const float centre = float(size) / 2.0f, radius = float(size) / 2.0f - 1.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - centre, dy = float(y) + 0.5f - centre;
            if (dx * dx + dy * dy > radius * radius)
                continue;
            uint8_t* pixel = &pixels[(size_t(y) * size_t(size) + size_t(x)) * 4];
            for (int channel = 0; channel < 4; ++channel)
                pixel[channel] = static_cast<uint8_t>(rgba >> (24 - 8 * channel));
        }
    return pixels;
}

std::vector<PackBundle> SamplePackBundles() {
    const std::string folder = kSampleFolder;
    PackBundle textures{kSampleTexturesBundle, {}, {}};
    textures.textures.push_back({folder + "/dot_on.png", kSampleDotSize, kSampleDotSize,
                                 DotPixels(kSampleDotSize, 0xF2C230FFu)});
    textures.textures.push_back({folder + "/dot_off.png", kSampleDotSize, kSampleDotSize,
                                 DotPixels(kSampleDotSize, 0x5A6070FFu)});
    for (const char* dot : {"dot_on", "dot_off"})
        textures.sprites.push_back(
            {folder + "/" + dot + kSampleSpriteSuffix + ".png", folder + "/" + dot + ".png"});
    textures.prefabs.push_back({folder + "/" + kSamplePrefabName + ".prefab", kSamplePrefabName,
                                folder + "/dot_on" + kSampleSpriteSuffix + ".png"});
    PackBundle texts{kSampleTextsBundle, {}, {}};
    texts.texts.push_back({folder + "/sample.txt", "The sample pack's text.\n"});
    return {textures, texts};
}

} // namespace sample_content
