// Vorn.AssetBundles.OndraCache: the engine's bundle cache as seen by the bundle layer. One
// load-from-cache-or-download request wrapped as an operation polled once a frame (its result
// the loaded bundle); and the cache's two answers for a file name: is it cached, load it.
// Entries are found by the URL's last path component and a version; the version comes from the
// bundle's content hash where one is known, so that a changed bundle is not served from an old
// entry. Main thread only.
#pragma once

#include "AssetBundles/BundleOperationsFactory.h"
#include "AssetBundles/RealBundle.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace OndraEngine {
class WWW;
}

namespace Vorn::AssetBundles {

namespace OndraCacheHelper {
// The version of a bundle whose content hash is not known.
inline constexpr std::int32_t ONDRA_CACHE_ASSET_BUNDLE_VERSION = 0;
} // namespace OndraCacheHelper

// The cache version of a bundle file name (for instance the index hash's HashToVersion).
using BundleVersionLookup = std::function<std::int32_t(const std::string& fileName)>;

class WWWLoadFromCacheOrDownload final
    : public LoadOperation,
      public std::enable_shared_from_this<WWWLoadFromCacheOrDownload> {
public:
    // Starts the request at once.
    static Ptr<WWWLoadFromCacheOrDownload> Start(const std::string& url, std::int32_t version,
                                                 const CoroutineStarterPtr& coroutineStarter,
                                                 RealBundleFactory realBundleFactory);
    WWWLoadFromCacheOrDownload(std::string url, std::int32_t version,
                               RealBundleFactory realBundleFactory);
    ~WWWLoadFromCacheOrDownload() override;

    // Whether the process's current folder has "\" separators (a Windows host); read once.
    static const bool IS_PATH_SEPARATOR_BACKSLASH;

    // "\" becomes "/"; on a host whose current folder has "\" separators, a "file://" URL is
    // given in both forms ("file://" + the path with "\", "#", the URL with "/").
    static std::string FixUrlToSupportWWW(const std::string& url);
    static std::string FixUrlToSupportWWW(const std::string& url, bool pathSeparatorBackslash);

    // The request's progress while it exists, else 0.
    Ptr<AssetBundles::IProgress> progress() override;
    Ptr<IBundle> result() override { return _bundle; }
    void add_finished(AOps::Callback callback) override { _onFinish.Add(std::move(callback)); }
    void remove_finished(const AOps::Callback& callback) override { _onFinish.Remove(callback); }
    bool isFinished() override { return _onFinish.IsFinished(); }
    AOps::Error exception() override { return _exception; }
    // Drops the request; the operation finishes with the cancel error on the next frame.
    void Cancel() override;

    bool wasCachedAlready() const { return _wasCachedAlready; }
    const std::string& url() const { return _url; }
    // The watching routine: true while the request runs; then its end.
    bool Waiting();
    void Complete();

private:
    void DisposeRequest();
    void Finish();
    std::string _url;
    std::int32_t _version;
    RealBundleFactory _realBundleFactory;
    bool _wasCachedAlready = false;
    ferrox::Ref<OndraEngine::WWW> _www;
    Ptr<IBundle> _bundle;
    AOps::FinishedEvent _onFinish;
    AOps::Error _exception;
};

using WWWLoadFromCacheOrDownloadFactory =
    std::function<Ptr<LoadOperation>(const std::string& url, std::int32_t version)>;
WWWLoadFromCacheOrDownloadFactory
MakeWWWLoadFromCacheOrDownloadFactory(CoroutineStarterPtr coroutineStarter,
                                      RealBundleFactory realBundleFactory);

class OndraCache final : public IOndraCache {
public:
    // No lookup: every bundle at version 0. The cache keys an entry by its whole URL, so the
    // folders whose files the repositories cache ("file://" + folder + "/" + name) are given
    // to find their entries by file name.
    explicit OndraCache(WWWLoadFromCacheOrDownloadFactory factory,
                        BundleVersionLookup versionOf = nullptr,
                        std::vector<std::string> cachedFolders = {})
        : _wwwLoadFromCacheOrDownloadFactory(std::move(factory)), _versionOf(std::move(versionOf)),
          _cachedFolders(std::move(cachedFolders)) {}
    // An entry at the bundle's version of the name in one of the folders, or of "file://" + name.
    bool Check(const std::string& name) override;
    // That entry's request; "file://" + name when none is cached.
    Ptr<LoadOperation> Load(const std::string& name) override;

private:
    std::int32_t VersionOf(const std::string& name) const;
    std::optional<std::string> CachedUrl(const std::string& name, std::int32_t version) const;
    WWWLoadFromCacheOrDownloadFactory _wwwLoadFromCacheOrDownloadFactory;
    BundleVersionLookup _versionOf;
    std::vector<std::string> _cachedFolders;
};

} // namespace Vorn::AssetBundles
