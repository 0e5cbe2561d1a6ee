// Vorn.AssetBundlePacks.Index: what a content pack holds (its bundles, where each is found and
// which assets it contains), serialised as XML inside the pack's index bundle; and RTUtils, the
// run-time helpers around it (reading and checking an index, bundle file names, content hashes
// as bytes and as cache versions, the engine version).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::AssetBundlePacks {

using OptionalString = std::optional<std::string>;

class Index {
public:
    class AssetBundle {
    public:
        enum class Type : std::int32_t { None = 0, Asset = 1, Scene = 2 };
        struct Asset {
            OptionalString m_filename;
            OptionalString m_guid;
            OptionalString m_hash;
        };

        OptionalString m_filename = std::string();
        Type m_type = Type::None;
        std::optional<bool> m_isCompressed;
        std::optional<std::int64_t> m_size;
        OptionalString m_contentHash;
        // None: no URL array.
        std::optional<std::vector<OptionalString>> m_urls;
        std::optional<std::vector<Asset>> m_assets = std::vector<Asset>();
        std::string m_editableFilename;
        bool m_wasDiffProcessed = false;
        bool m_wasAssetsSubstituted = false;

        std::int64_t Size() const { return m_size.value_or(0); }
    };

    OptionalString m_filename = std::string("index");
    OptionalString m_buildTag;
    // Null entries stand for bundles the document marks nil.
    std::optional<std::vector<std::shared_ptr<AssetBundle>>> m_assetBundles =
        std::vector<std::shared_ptr<AssetBundle>>();
    OptionalString m_strippedIndexHash;
    OptionalString m_xmlFilename;
    OptionalString m_editableFilename;
    std::shared_ptr<Index> m_indexToCompareWith;

    static std::shared_ptr<Index> CreateInstance() { return std::make_shared<Index>(); }
    static std::shared_ptr<Index> DuplicateInstance(const Index* source);
    // The copy without build tag, bundle sizes, content hashes, URLs and asset hashes.
    static std::shared_ptr<Index> DuplicateAndStripInstance(const Index* source);
    // Reads one document; raises a script exception when it is not a pack index.
    static std::shared_ptr<Index> LoadInstance(std::string_view document);
    // The document: UTF-8, a tab per level, "\r\n" line ends, no declaration.
    static std::string SaveInstance(const Index& index);
    std::string ToString() const;
};

namespace RTUtils {

inline constexpr const char* indexAssetNameSuffix = "_VornAssetBundlesIndexContainer.xml";

// Reads and checks an index: a bundle list, and for each bundle a first URL naming a plain
// file path below the pack's folder (no "..", ".", empty part, backslash or NUL).
std::shared_ptr<Index> LoadIndex(std::string_view text);
// A URL with its leading "." and "/" characters removed.
std::string BundleFileName(const std::string& url);
// Each bundle's file name (its first URL, see BundleFileName), in index order.
std::vector<std::string> BundleFileNamesFrom(const Index& index);
// The text asset holding a pack's index: the pack file's name without folder and extension,
// lower-cased, followed by the suffix.
std::string IndexAssetName(const std::string& packFileName);

// None for null or empty text; byte k from characters 2k and 2k+1 (a trailing odd character is
// ignored); System.FormatException for a pair that is not hexadecimal.
std::optional<std::vector<std::uint8_t>> HashToBytes(const OptionalString& hash);
// The bytes folded into four, the top bit cleared; 0 for anything that is not such a hash.
std::int32_t HashToVersion(const OptionalString& hash);
bool IsHash(const OptionalString& text);

struct Version {
    int major = 0, minor = 0, build = 0;
    friend bool operator==(const Version&, const Version&) = default;
};
// The leading number of each dotted part ("4.6.1p2" is 4.6.1); System.ArgumentOutOfRange-
// Exception with fewer than three parts.
Version ParseOndraVersion(const std::string& text);
bool UncompressedAssetBundlesAllowed(const Version& version);

} // namespace RTUtils

} // namespace Vorn::AssetBundlePacks
