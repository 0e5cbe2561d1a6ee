/*
 * Answers requests for assets by path from a list of path and bundle pairs, passing each request
 * on to the bundle that holds the asset. The constructor builds a hash index over the list, Find
 * looks a normalised path up in it, and Contains, Load and LoadAsync all start from Find. Unload
 * drops the list, after which these calls raise an invalid-operation error.
 */
#include "AssetBundlePacks/Pack.h"

#include "Foundation/Async/AOps/Operation.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace Vorn::AssetBundlePacks {

namespace {

ferrox::ExceptionRef MissingAsset(const std::string& path) {
    return ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(),
                                         "Pack doesn't contain an asset " + path);
}

} // namespace

std::string NormalizeAssetPath(const std::string& path) {
    std::string normal = path;
    for (char& c : normal)
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return normal;
}

Pack::Pack(PackMap dist) : _dist(std::move(dist)) {
    for (std::size_t i = 0; i < _dist->size(); ++i)
        _index.emplace((*_dist)[i].first, i); // the first entry of a key answers
}

void Pack::CheckLoaded() const {
    if (!_dist)
        ferrox::corlib::ThrowInvalidOperation("The pack has been unloaded");
}

// Null means either that the path is not mapped or that its entry has no bundle; callers treat
// both as a missing asset.
IBundle* Pack::Find(const std::string& path) {
    CheckLoaded();
    const auto it = _index.find(NormalizeAssetPath(path));
    return it == _index.end() ? nullptr : (*_dist)[it->second].second.get();
}

bool Pack::Contains(const std::string& path) {
    IBundle* bundle = Find(path);
    return bundle && bundle->Contains(path);
}

ferrox::ObjectRef Pack::Load(const std::string& path, const ferrox::Class* type) {
    IBundle* bundle = Find(path);
    if (!bundle)
        ferrox::Raise(MissingAsset(path));
    return bundle->Load(path, type);
}

std::vector<ferrox::ObjectRef> Pack::LoadAll(const ferrox::Class* type) {
    CheckLoaded();
    std::vector<ferrox::ObjectRef> all;
    for (const auto& [path, bundle] : *_dist) {
        if (!bundle)
            continue; // an entry without a bundle holds nothing, as Contains answers
        std::vector<ferrox::ObjectRef> some = bundle->LoadAll(type);
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

Ptr<AssetBundles::AssetLoad> Pack::LoadAsync(const std::string& path, const ferrox::Class* type) {
    IBundle* bundle = Find(path);
    if (!bundle)
        return AOps::Operation::ConstantFunc<Ptr<AssetBundles::IProgress>, ferrox::ObjectRef>(
            nullptr, nullptr, MissingAsset(path));
    return bundle->LoadAsync(path, type);
}

void Pack::Unload() {
    CheckLoaded();
    std::vector<Ptr<IBundle>> bundles;
    std::unordered_set<IBundle*> seen;
    // Several paths can map to one bundle, so each pointer is collected once: paths a and b in one
    // bundle and c in another lead to two unloads.
    for (const auto& [path, bundle] : *_dist)
        if (bundle && seen.insert(bundle.get()).second)
            bundles.push_back(bundle);
    int failures = 0;
    for (const Ptr<IBundle>& bundle : bundles)
        if (AOps::Capture([&bundle] { bundle->Unload(); }))
            ++failures;
    // The map is dropped before the error is raised, so a pack whose bundles failed to unload
    // still counts as unloaded.
    _dist.reset();
    _index.clear();
    if (failures > 0)
        ferrox::Throw<System::Exception>("Multiple exceptions from IBundle.Unload()");
}

PackFactory DefaultPackFactory() {
    return [](PackMap map) -> Ptr<IPack> { return std::make_shared<Pack>(std::move(map)); };
}

} // namespace Vorn::AssetBundlePacks
