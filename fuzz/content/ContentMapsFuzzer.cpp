// Feeds downloaded content descriptions to their readers: a mode byte (bit 0 clear: an asset map,
// set: a pack index), then the document. An asset map is read, asked for the packs of every
// top-level entry and of every declared name, written and read again (the second writing must
// equal the first); a pack index is read, checked as at run time, and written, read and written
// again until it is stable. A script exception is an accepted answer; a crash, a leak, a
// sanitizer report or an unstable writing is a fault.
#include "AssetBundlePacks/Index.h"
#include "DLC/AssetsMap.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/testing/RuntimeStart.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using Vorn::ClientKit::DLC::AssetsMap;

template <class F> void Answer(F&& f) {
    try {
        f();
    } catch (const ferrox::ScriptException&) {
    }
}

void ReadAssetsMap(std::string_view document) {
    AssetsMap map;
    Answer([&] { map.ParseMap(document); });
    Answer([&] { map.AllPacksWithHashedName(); });
    std::size_t asked = 0;
    for (AssetsMap::Entry* entry : map.AllAssets()) {
        if (++asked > 64)
            break;
        Answer([&] { map.ResolvePacksWithHashedName(entry->type, entry->name, std::nullopt); });
        Answer([&] { map.ResolveAssetPath(entry->name); });
        Answer([&] { map.ResolveAtlass(entry->name, entry->name); });
        if (entry->hash)
            Answer([&] { map.GetPackSize(entry->name + "_" + *entry->hash); });
    }
    const std::string saved = map.SaveToXml();
    AssetsMap again;
    again.ParseMap(saved); // what the writer wrote must read
    if (again.SaveToXml() != saved)
        std::abort();
}

void ReadIndex(std::string_view document) {
    using namespace Vorn::AssetBundlePacks;
    Answer([&] {
        std::shared_ptr<Index> index = RTUtils::LoadIndex(document);
        RTUtils::BundleFileNamesFrom(*index);
        for (const auto& bundle : *index->m_assetBundles)
            RTUtils::HashToVersion(bundle->m_contentHash);
    });
    std::shared_ptr<Index> index;
    Answer([&] { index = Index::LoadInstance(document); });
    if (!index)
        return;
    const std::string first = Index::SaveInstance(*index);
    const std::string second = Index::SaveInstance(*Index::LoadInstance(first));
    const std::string third = Index::SaveInstance(*Index::LoadInstance(second));
    if (second != third)
        std::abort();
    Index::SaveInstance(*Index::DuplicateAndStripInstance(index.get()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ferrox::harness::StartRuntimeOrAbort({}, ferrox::harness::ClassLibrary::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view document(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1)
        ReadIndex(document);
    else
        ReadAssetsMap(document);
    return 0;
}
