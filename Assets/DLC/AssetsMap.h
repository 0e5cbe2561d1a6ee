// Vorn.ClientKit.DLC.AssetsMap: the asset maps (XML) read into one tree of entries, flattened,
// and asked where an asset is declared: in which pack, bundle, folder and atlas, and which packs
// a group or set needs. Documents parsed later append their entries, so the first declaration
// of a name (the client map's, parsed first) wins. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vorn::ClientKit::DLC {

enum class AssetType : std::int32_t {
    Map = 0,
    Group = 1,
    Set = 2,
    Pack = 3,
    Bundle = 4,
    Folder = 5,
    Atlas = 6,
    Sprite = 7,
    Texture = 8,
    Prefab = 9,
    Sound = 10,
    Text = 11,
};
const char* AssetTypeName(AssetType type);
// The type of an element name (case-sensitive), or none.
std::optional<AssetType> AssetTypeFromName(std::string_view name);

using Strings = std::vector<std::string>;
using OptionalString = std::optional<std::string>;

class IAssetsMap {
public:
    virtual ~IAssetsMap() = default;
    virtual Strings AllPacksWithHashedName() = 0;
    virtual Strings ResolvePacks(AssetType type, const std::string& name,
                                 const OptionalString& packContext) = 0;
    virtual Strings ResolvePacksWithHashedName(AssetType type, const std::string& name,
                                               const OptionalString& packContext) = 0;
    virtual OptionalString ResolveAtlass(const std::string& textureName,
                                         const OptionalString& packContext) = 0;
    virtual Strings ListAssetChilds(AssetType type, const std::string& name,
                                    const OptionalString& packContext) = 0;
    virtual void ParseMap(std::string_view document) = 0;
    virtual void ParseMaps(const std::vector<std::string_view>& documents) = 0;
    virtual OptionalString ResolveAssetPath(const std::string& shortName) = 0;
    virtual std::int64_t GetPackSize(const std::string& hashedName) = 0;
    virtual void Reset() = 0;
};

class AssetsMap final : public IAssetsMap {
public:
    struct Entry {
        AssetType type = AssetType::Map;
        std::string name;
        // Absent when the element had no child nodes.
        std::optional<std::vector<std::shared_ptr<Entry>>> childs;
        std::int64_t size = 0;
        OptionalString hash;
        std::string path;
        OptionalString extension;
        bool isReference = false;
        Entry* pack = nullptr;
        Entry* parent = nullptr;
        bool isPrecompiled = false;
        std::int32_t split = 0;
        bool isBaked = false;
        // path joined with name and extension, "\" as "/"; computed once.
        const std::string& fullPath();

    private:
        OptionalString fullPathCache;
    };

    AssetsMap() = default;
    explicit AssetsMap(std::string_view document);
    // Reads the whole file; System.IO.IOException when it cannot.
    static std::unique_ptr<AssetsMap> FromFile(const std::string& path);

    Strings AllPacksWithHashedName() override;
    Strings ResolvePacks(AssetType type, const std::string& name,
                         const OptionalString& packContext) override;
    Strings ResolvePacksWithHashedName(AssetType type, const std::string& name,
                                       const OptionalString& packContext) override;
    OptionalString ResolveAtlass(const std::string& textureName,
                                 const OptionalString& packContext) override;
    // The children's names of the declaration; empty when there is none.
    Strings ListAssetChilds(AssetType type, const std::string& name,
                            const OptionalString& packContext) override;
    void ParseMap(std::string_view document) override;
    void ParseMaps(const std::vector<std::string_view>& documents) override;
    OptionalString ResolveAssetPath(const std::string& shortName) override;
    std::int64_t GetPackSize(const std::string& hashedName) override;
    void Reset() override;

    void ResetCache();
    bool Validate() { return true; }
    [[noreturn]] void Compile();
    // Appends a top-level entry; lookups see it after ResetCache or the next parse.
    void AddEntry(std::shared_ptr<Entry> entry);
    // The document of every entry, root "AssetsMap".
    std::string SaveToXml() const;
    OptionalString ResolvePackHash(const std::string& packName);
    const std::vector<Entry*>& AllAssets();
    const std::vector<std::shared_ptr<Entry>>& Entries() const { return _entries; }

    static bool IsAssetMatchesShortName(Entry& entry, const std::string& shortName);

private:
    Entry* FindAssetDeclaration(AssetType type, const std::string& name,
                                const OptionalString& packContext);
    void ResolvePacksInto(AssetType type, const std::string& name,
                          const OptionalString& packContext, Strings& out,
                          std::unordered_set<const Entry*>& resolving);
    void BuildDeclarationsCache();

    std::vector<std::shared_ptr<Entry>> _entries;
    std::optional<std::vector<Entry*>> _allAssetsCached;
    std::optional<std::unordered_map<std::string, Entry*>> _assetDeclarationsCache;
};

} // namespace Vorn::ClientKit::DLC
