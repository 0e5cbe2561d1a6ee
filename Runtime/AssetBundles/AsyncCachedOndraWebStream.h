#pragma once
// Loading a bundle that an earlier download left in the bundle cache, on the preload thread:
// find the cached folder of the URL and version, renew its last-access time, check the
// content CRC-32 when one is expected, open each content file as a serialized file under its
// bare name, and find the bundle object (or make an empty one). The main-thread step
// integrates what was read and hands out the bundle's instance ID. Every failure leaves an
// error text and instance ID 0; files opened before a failing one are closed again.

#include "Player/PreloadManager.h"

#include <cstdint>
#include <string>

class AssetBundle;

class AsyncCachedOndraWebStream : public PreloadManagerOperation {
public:
    AsyncCachedOndraWebStream(const std::string& url, int32_t version, uint32_t expectedCrc);

    void Perform() override;
    bool IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }
    bool MustCompleteNextFrame() override { return false; }

    // Read once done.
    int32_t GetBundleInstanceID() const { return m_BundleInstanceID; }
    const std::string& GetError() const { return m_Error; }
    bool IsAlreadyLoaded() const { return m_AlreadyLoaded; }

private:
    void LoadCachedBundle();
    void CloseOpened(const std::vector<std::string>& names, size_t count);

    int32_t m_BundleInstanceID = 0;
    AssetBundle* m_Bundle = nullptr;
    std::string m_URL;
    std::string m_Error;
    int32_t m_Version = 0;
    uint32_t m_ExpectedCrc = 0;
    bool m_AlreadyLoaded = false;
};

// Queues a cached-bundle load on the preload thread; the caller holds one reference. Null
// when there is no cache folder to load from.
AsyncCachedOndraWebStream* LoadCachedBundleAsync(const std::string& url, int32_t version,
                                                 uint32_t expectedCrc);
