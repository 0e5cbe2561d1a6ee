#pragma once
// Opening asset bundles: an uncompressed bundle file ("OndraRaw") opened in place at a byte
// offset, its serialized files registered with the persistent manager under their directory
// names; the bundle object found in the main file or made; bundles built against other
// script or engine class layouts refused.

#include <cstdint>
#include <string>
#include <vector>

class AssetBundle;
class WebStreamData;
struct AssetBundleFileRecord;

// Largest bundle-file header accepted (the level table and the directory-size fields).
constexpr uint32_t kMaxAssetBundleHeaderSize = 16u * 1024u * 1024u;

AssetBundle* LoadAssetBundleFromFile(const std::string& path, uint32_t offset);
// A finished download whose in-memory reader holds the bundle's files; `name` (the URL) is
// used in messages. A second call for one download answers the same bundle while it lives.
AssetBundle* LoadAssetBundleFromMemory(WebStreamData* stream, const std::string& name);
// Takes the records (may be null) and, with stream data, one reference on it. Null when the
// check fails (the error is logged, the bundle unloaded).
AssetBundle* CreateOrFindAssetBundle(const std::string& name, const std::string& mainFile,
                                     std::vector<AssetBundleFileRecord>* records,
                                     WebStreamData* stream = nullptr);
bool CheckAssetBundleCompatibility(AssetBundle& bundle, const std::string& name,
                                   std::string& error);
// The directory block [begin, end) of a bundle file; offsets are moved past the header of
// `dataOffset` bytes. False (records untouched beyond what was appended) on a malformed block.
bool ParseAssetBundleDirectory(std::vector<AssetBundleFileRecord>& records, const uint8_t* begin,
                               const uint8_t* end, uint32_t dataOffset);
// A directory name that marks a bundle's main file ("BuildPlayer-", "CustomAssetBundle", "CAB").
bool IsAssetBundleMainFileName(const std::string& name);
