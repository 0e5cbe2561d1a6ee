#include "SamplePack.h"

#include "DataFolderBundles.h"
#include "SampleContent.h"

#include "AssetBundlePacks/Index.h"

namespace sample_content {
namespace {

namespace packs = Vorn::AssetBundlePacks;

std::string IndexDocument(const std::string& name, const std::vector<PackText>& texts,
                          const std::vector<uint8_t>& bundle, const std::string& url) {
    auto index = packs::Index::CreateInstance();
    index->m_filename = name;
    index->m_buildTag = std::string(kLocalBuildTag);
    auto entry = std::make_shared<packs::Index::AssetBundle>();
    const std::string bundleName = kLocalizationTextsBundle;
    entry->m_filename = bundleName.substr(0, bundleName.rfind('.'));
    entry->m_type = packs::Index::AssetBundle::Type::Asset;
    entry->m_isCompressed = false;
    entry->m_size = static_cast<std::int64_t>(bundle.size());
    entry->m_contentHash = Sha256Hex(bundle);
    entry->m_urls = std::vector<packs::OptionalString>{url};
    for (const PackText& text : texts)
        entry->m_assets->push_back({text.path, std::nullopt, std::nullopt});
    index->m_assetBundles->push_back(entry);
    return packs::Index::SaveInstance(*index);
}

data_folder_writer::TextBundleSpec IndexBundleSpec(const std::string& bundleName,
                                                   const std::string& fileName,
                                                   const std::string& document) {
    return {bundleName, {{packs::RTUtils::IndexAssetName(fileName), document}}};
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

bool WritePack(const std::string& name, const std::vector<PackText>& texts, WrittenPack& pack,
               std::string& error) {
    pack = WrittenPack();
    data_folder_writer::TextBundleSpec textsSpec{kLocalizationTextsBundle, {}};
    for (const PackText& text : texts)
        textsSpec.texts.push_back({text.path, text.text});
    std::vector<std::vector<uint8_t>> written;
    if (!data_folder_writer::WriteTextBundles({textsSpec}, written, error))
        return false;
    const std::vector<uint8_t>& bundle = written.front();
    pack.indexDocument = IndexDocument(name, texts, bundle, kLocalizationTextsBundle);
    pack.hash =
        Sha256Hex(std::vector<uint8_t>(pack.indexDocument.begin(), pack.indexDocument.end()));
    const std::string fileName = PackFileName(name, pack.hash);
    const std::string climbing = IndexDocument(
        name, texts, bundle, std::string("bundles/../../") + kLocalizationTextsBundle);
    std::vector<std::vector<uint8_t>> indexes;
    if (!data_folder_writer::WriteTextBundles(
            {IndexBundleSpec(name + "_index", fileName, pack.indexDocument),
             IndexBundleSpec(name + "_index", fileName, climbing)},
            indexes, error))
        return false;
    pack.indexBundle = std::move(indexes[0]);
    pack.climbingIndexBundle = std::move(indexes[1]);
    pack.bundles.emplace_back(kLocalizationTextsBundle, bundle);
    return true;
}

} // namespace sample_content
