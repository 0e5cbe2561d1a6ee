// Vorn.AssetBundlePacks.Pack: a loaded content pack, answering for every asset of its bundles by
// project path ("\" or "/", any case), so that a pack stands wherever a bundle does.
#pragma once

#include "AssetBundles/Bundles.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vorn::AssetBundlePacks {

using AssetBundles::IBundle;
using AssetBundles::Ptr;

class IPack : public IBundle {};

// Normalised asset path to the bundle holding the asset, in the order the pack handler built it.
using PackMap = std::vector<std::pair<std::string, Ptr<IBundle>>>;

// The path with "\" as "/", lower-cased: the key of a pack map.
std::string NormalizeAssetPath(const std::string& path);

class Pack final : public IPack {
public:
    explicit Pack(PackMap dist);
    // False for an asset the pack does not map; else the bundle's answer for the path as given.
    bool Contains(const std::string& path) override;
    // "Pack doesn't contain an asset <path>" for an asset the pack does not map.
    ferrox::ObjectRef Load(const std::string& path, const ferrox::Class* type) override;
    // Every mapped asset's bundle asked in turn (a bundle of k mapped assets answers k times).
    std::vector<ferrox::ObjectRef> LoadAll(const ferrox::Class* type) override;
    // A missing asset gives an operation finished with that error (the call does not fail).
    Ptr<AssetBundles::AssetLoad> LoadAsync(const std::string& path,
                                           const ferrox::Class* type) override;
    // Unloads each bundle once, all of them also when some fail; then one error for the
    // failures, "Multiple exceptions from IBundle.Unload()". The pack is not used again.
    void Unload() override;

private:
    IBundle* Find(const std::string& path);
    void CheckLoaded() const;

    std::optional<PackMap> _dist;
    std::unordered_map<std::string, std::size_t> _index;
};

using PackFactory = std::function<Ptr<IPack>(PackMap map)>;
// The standard factory: the map in a new Pack.
PackFactory DefaultPackFactory();

} // namespace Vorn::AssetBundlePacks
