// Vorn.AssetBundles.LocalRepository: bundles on the device. The local repository is a folder
// that bundles are downloaded into (and whose bundle files the repository's cache clearing
// lists and deletes); the streaming-assets repository is a local repository over the bundles
// shipped in the application's data folder. A file's first 8 bytes tell a compressed bundle
// from an uncompressed one. Where the expected size and SHA-256 of a bundle file are known
// (from its pack index), a file that differs is refused and left in place. Main thread only.
#pragma once

#include "AssetBundles/BundleRepository.h"
#include "AssetBundles/OndraCache.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::AssetBundles {

// What a bundle file must be: its length and its SHA-256 (64 hexadecimal characters).
struct ExpectedBundleFile {
    std::optional<std::int64_t> size;
    std::optional<std::string> sha256;
};
// None: nothing is known of that file, only its header decides.
using ExpectedBundleFileLookup =
    std::function<std::optional<ExpectedBundleFile>(const std::string& fileName)>;

// The SHA-256 of a file as 64 lower-case hexadecimal characters; System.IO.IOException when it
// cannot be read.
std::string Sha256OfFile(const std::string& path);
// The SHA-256 of bytes as 64 lower-case hexadecimal characters.
std::string Sha256OfBytes(std::string_view bytes);

class LocalRepository final : public IFileCache, public ILocalRepository {
public:
    // Creates the folder (and missing parents).
    LocalRepository(std::string path,
                    WWWLoadFromCacheOrDownloadFactory wwwLoadFromCacheOrDownloadFactory,
                    RealBundleFactory realBundleFactory,
                    ExpectedBundleFileLookup expected = nullptr,
                    BundleVersionLookup versionOf = nullptr);

    // The "*.ondra3d" files of the folder (not below it), bare names.
    std::vector<std::string> cachedFileNames() override;
    // In order; the first failure stops and is raised.
    void DeleteCachedFiles(const std::vector<std::string>& fileNames) override;

    std::string path() override { return _path; }
    // Absent when missing; System.NotSupportedException for a file that is not a bundle;
    // System.IO.IOException for a size or hash that differs from the expected one.
    // System.ArgumentException for a name that is not a plain path below the folder.
    Ptr<ILocalCheckResult> Check(const std::string& name) override;
    Ptr<IBundle> Load(const std::string& name) override;
    // Decompresses into the engine's bundle cache (at the bundle's version); the bundle it
    // loads on the way is unloaded.
    Ptr<CacheOperation> Cache(const std::string& name) override;
    Ptr<CacheOperation> Decompress(const std::string& name) override;

    // A file name usable below a folder: relative, no "." or ".." part, no empty part, no
    // backslash or NUL.
    static bool IsPlainRelativeName(const std::string& name);

private:
    std::string FullPath(const std::string& name) const;
    std::string _path;
    WWWLoadFromCacheOrDownloadFactory _wwwLoadFromCacheOrDownloadFactory;
    RealBundleFactory _realBundleFactory;
    ExpectedBundleFileLookup _expected;
    BundleVersionLookup _versionOf;
};

using LocalRepositoryFactory = std::function<Ptr<ILocalRepository>(const std::string& folder)>;

class LocalStreamingAssetsRepository final : public IStreamingAssetsRepository {
public:
    // The engine's platform and data folder.
    LocalStreamingAssetsRepository(const std::string& subPath,
                                   const LocalRepositoryFactory& localRepositoryFactory);
    // Platform as the engine numbers it (8: the device).
    LocalStreamingAssetsRepository(std::int32_t platform, const std::string& dataPath,
                                   const std::string& subPath,
                                   const LocalRepositoryFactory& localRepositoryFactory);
    // The shipped bundle folder; System.NotSupportedException on platforms without one.
    static std::string FolderFor(std::int32_t platform, const std::string& dataPath,
                                 const std::string& subPath);

    Ptr<ILocalCheckResult> CheckReady(const std::string& name) override;
    Ptr<AOps::IFunc<Ptr<ILocalCheckResult>>> CheckCompressed(const std::string& name) override;
    Ptr<IBundle> Load(const std::string& name) override;
    Ptr<CacheOperation> Cache(const std::string& name) override;
    Ptr<CacheOperation> Decompress(const std::string& name,
                                   const std::string& destinationFolder) override;
    // The shipped bundle folder; empty when the application ships none.
    std::string path() const { return _localRepository->path(); }

private:
    // None when the application ships no bundle folder: every bundle is absent.
    Ptr<ILocalRepository> _localRepository;
};

} // namespace Vorn::AssetBundles
