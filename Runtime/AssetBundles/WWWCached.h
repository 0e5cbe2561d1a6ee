#pragma once
// The request that loads an asset bundle from the bundle cache or downloads it: it asks the
// cache for the URL at the version first; on a miss it downloads, writing into the cache
// when the cache has finished its scan, and then opens the bundle from the cache folder just
// written; when the cache cannot serve the bundle it downloads once more without caching.
// Only its asset bundle can be read. Its state advances each time it is asked whether it is
// done. Main thread.

#include "AssetBundles/WWW.h"

#include <string>

class AsyncCachedOndraWebStream;

constexpr int kWWWCachedType = 2;

class WWWCached : public WWW {
public:
    // Starts a cache load when the caching manager is ready, else a download without caching.
    WWWCached(const std::string& url, int version, uint32_t expectedCrc);
    ~WWWCached() override;

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override;
    size_t GetSize() override;
    size_t GetPartialSize() override;
    double GetETA() override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override { return 0.0f; }
    const char* GetError() override;
    std::string GetUrl() override { return m_URL; }
    bool IsReadyToRead() override;
    void BlockUntilDone() override;
    int GetType() override { return kWWWCachedType; }
    void SetThreadPriority(int priority) override;
    bool IsDownloadingDone() override;

    // Replaces the download with a new request for the URL.
    void StartDownload(bool cache);
    // The bundle of the finished request (reached through WWW::GetAssetBundle).
    AssetBundle* GetCachedAssetBundle();

    // Tests and diagnostics.
    WWW* GetDownload() const { return m_Download; }
    AsyncCachedOndraWebStream* GetCacheLoad() const { return m_CacheLoad; }
    bool IsFromCache() const { return m_FromCache; }

private:
    bool StartCacheLoad();
    void ReleaseDownload();
    void ReleaseCacheLoad();
    bool CacheLoadHasBundle() const;
    void IntegrateCacheLoad();

    std::string m_URL;
    bool m_FromCache = false;
    bool m_Done = false;
    WWW* m_Download = nullptr;
    AsyncCachedOndraWebStream* m_CacheLoad = nullptr;
    bool m_BundleHandedOut = false;
};
