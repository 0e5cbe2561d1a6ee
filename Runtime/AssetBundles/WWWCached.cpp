/*
 * Serves one asset bundle from the bundle cache or from an inner download. The state moves only
 * inside IsDownloadingDone, which IsDone calls because this request feeds no stream of its own. A
 * cache miss leads to a download; a download that was cached leads back to a cache load; a failure
 * on that way leads to an uncached download whose stream gives the bundle. BlockUntilDone drives
 * these steps in a loop, and GetCachedAssetBundle then takes the bundle from whichever source is
 * left. Final errors are kept in m_Error, with m_Done set.
 */
#include "AssetBundles/WWWCached.h"

#include "AssetBundles/AssetBundle.h"
#include "AssetBundles/AssetBundleLoading.h"
#include "AssetBundles/AsyncCachedOndraWebStream.h"
#include "Core/BaseObject/Object.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Threads/Thread.h"
#include "Player/PreloadManager.h"
#include "WebStreams/BundleCache.h"
#include "WebStreams/WebStreamData.h"

namespace {

constexpr double kWaitStepSeconds = 0.05;
constexpr const char* kDataError = "WWWCached data can only be accessed using the assetBundle "
                                   "property!";

// Looks the bundle up by ID each time instead of keeping a pointer, so a bundle destroyed
// meanwhile gives null. ID 0 means no bundle, and the class check guards the cast.
AssetBundle* ResolveBundle(int32_t instanceID) {
    Object* object = instanceID != 0 ? FindObjectByInstanceIDNoLock(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(AssetBundle::kClassID)
               ? static_cast<AssetBundle*>(object)
               : nullptr;
}

} // namespace

// The base is told not to cache because the inner download does the transfer and gets its own
// cache flag.
WWWCached::WWWCached(const std::string& url, int version, uint32_t expectedCrc)
    : WWW(false, version, expectedCrc), m_URL(url) {
    if (!GetCachingManager().IsReady() || !StartCacheLoad())
        StartDownload(false);
}

WWWCached::~WWWCached() {
    ReleaseCacheLoad();
    ReleaseDownload();
}

bool WWWCached::StartCacheLoad() {
    ReleaseCacheLoad();
    // May be null when no load could be started; the callers then turn to an uncached download.
    m_CacheLoad = LoadCachedBundleAsync(m_URL, m_CacheVersion, m_ExpectedCrc);
    return m_CacheLoad != nullptr;
}

void WWWCached::ReleaseDownload() {
    if (m_Download != nullptr)
        m_Download->Release();
    m_Download = nullptr;
}

void WWWCached::ReleaseCacheLoad() {
    ReleaseAsyncOperation(m_CacheLoad);
    m_CacheLoad = nullptr;
}

void WWWCached::StartDownload(bool cache) {
    ReleaseDownload();
    PrintConsole("starting www download: %s\n", RedactUrlUserInfo(m_URL).c_str());
    m_Download =
        WWW::Create(m_URL.c_str(), nullptr, 0, HeaderMap(), cache, m_CacheVersion, m_ExpectedCrc);
    // A new request starts with the default priority, so the one chosen earlier has to be passed
    // on with each replacement.
    m_Download->SetThreadPriority(m_ThreadPriority);
}

bool WWWCached::CacheLoadHasBundle() const {
    return m_CacheLoad != nullptr && m_CacheLoad->IsDone() &&
           m_CacheLoad->GetBundleInstanceID() != 0;
}

const uint8_t* WWWCached::GetData() {
    ONDRA_ERROR(kDataError);
    return nullptr;
}

const uint8_t* WWWCached::GetPartialData() {
    ONDRA_ERROR(kDataError);
    return nullptr;
}

size_t WWWCached::GetSize() {
    ONDRA_ERROR(kDataError);
    return 0;
}

size_t WWWCached::GetPartialSize() {
    ONDRA_ERROR(kDataError);
    return 0;
}

double WWWCached::GetETA() {
    if (m_FromCache || CacheLoadHasBundle())
        return 0.0;
    return m_Download != nullptr ? m_Download->GetETA() : 0.0;
}

float WWWCached::GetProgress() {
    // Once a cached download has finished, opening it from the cache still reports full progress
    // instead of dropping back to 0.
    if (m_FromCache || CacheLoadHasBundle())
        return 1.0f;
    return m_Download != nullptr ? m_Download->GetProgress() : 0.0f;
}

const char* WWWCached::GetError() {
    // The stored error comes first: by the time it is set for a failed download, that download has
    // been released and can't be asked any more.
    if (!m_Error.empty())
        return m_Error.c_str();
    return m_Download != nullptr ? m_Download->GetError() : nullptr;
}

bool WWWCached::IsReadyToRead() {
    if (const char* error = GetError()) {
        ONDRA_ERROR(FormatString("You are trying to load data from a www stream which had the "
                                 "following error when downloading.\n%s",
                                 error));
        return false;
    }
    // Without a download this is true even while a cache load is running; GetCachedAssetBundle
    // blocks until the load has ended.
    return m_Download != nullptr ? m_Download->IsReadyToRead() : true;
}

void WWWCached::SetThreadPriority(int priority) {
    m_ThreadPriority = priority;
    if (m_Download != nullptr)
        m_Download->SetThreadPriority(priority);
}

// Takes at most one step per call and returns false after each change of state, so a failure
// stored here is reported as done by the next call through m_Done. Success doesn't set m_Done; it
// is worked out again from the download or the cache load.
bool WWWCached::IsDownloadingDone() {
    if (m_Done)
        return true;
    if (m_Download != nullptr) {
        if (!m_Download->IsDone())
            return false;
        // False also for a download that began with caching but whose stream went on in memory;
        // its bundle must then come from the stream, not from the cache.
        const bool caching = m_Download->IsCaching();
        // A transfer that ended well can still carry a stream that failed (bad data, checksum,
        // cache writing): that counts as the download's error, so a failing stream is never
        // reported as a success.
        WebStreamData* stream = m_Download->GetStreamData();
        const std::string streamError =
            stream != nullptr && stream->IsFailed() ? stream->GetError() : std::string();
        const char* error = m_Download->GetError();
        if (error == nullptr && !streamError.empty())
            error = streamError.c_str();
        if (!caching) {
            if (error == nullptr)
                return true; // the bundle is made from the download's stream
            // Copied before the release, because `error` can point into the download.
            m_Error = error;
            m_Done = true;
            ReleaseDownload();
            return false;
        }
        if (error == nullptr) {
            m_FromCache = true;
            PrintConsole("loading from cache: %s\n", RedactUrlUserInfo(m_URL).c_str());
            // The download is let go only when the cache load has started; otherwise StartDownload
            // replaces it, releasing it itself.
            if (StartCacheLoad())
                ReleaseDownload();
            else
                StartDownload(false);
            return false;
        }
        if (!streamError.empty()) {
            // The stream failed (bad data, checksum, cache writing): once more, uncached.
            StartDownload(false);
            return false;
        }
        // A transfer error without a stream failure is final; a failed stream gets one more try
        // above. That try is uncached, so it ends in the branch for uncached downloads and can't
        // loop.
        m_Error = error;
        m_Done = true;
        ReleaseDownload();
        return false;
    }
    if (m_CacheLoad != nullptr) {
        if (!m_CacheLoad->IsDone())
            return false;
        if (m_CacheLoad->GetBundleInstanceID() != 0) {
            AssetBundle* bundle = ResolveBundle(m_CacheLoad->GetBundleInstanceID());
            // The bundle was destroyed after loading; the request still counts as done and hands
            // out null.
            if (bundle == nullptr)
                return true;
            if (CheckAssetBundleCompatibility(*bundle, m_URL, m_Error))
                return true;
            // Nobody can take a refused bundle (IsReadyToRead fails): it goes at once.
            bundle->Unload(false);
            // Keeps a later Cancel from looking for the bundle and unloading it again.
            m_BundleHandedOut = true;
            m_Done = true;
            return false;
        }
        if (m_CacheLoad->IsAlreadyLoaded()) {
            m_Error = m_CacheLoad->GetError();
            m_Done = true;
        } else if (m_FromCache) {
            // The cache was written by this request and still gave no bundle. Downloading into it
            // again could go round for ever, so this download is uncached.
            StartDownload(false);
        } else {
            StartDownload(GetCachingManager().GetCache().IsScanComplete());
        }
        ReleaseCacheLoad();
        return false;
    }
    return false;
}

// Advances the preload manager by one step from the waiting loops, which hold up the main thread
// while the cache load still needs integrating.
void WWWCached::IntegrateCacheLoad() {
    if (PreloadManager* preload = GetPreloadManagerPtr())
        preload->UpdatePreloadingSingleStep(true);
}

void WWWCached::BlockUntilDone() {
    // IsDone may swap the download for a cache load or the reverse, so both pointers are read
    // afresh in each round.
    while (!IsDone()) {
        if (m_Download != nullptr)
            m_Download->BlockUntilDone();
        if (m_CacheLoad != nullptr) {
            IntegrateCacheLoad();
            if (!m_CacheLoad->IsDone())
                Thread::Sleep(kWaitStepSeconds);
        }
    }
}

AssetBundle* WWWCached::GetCachedAssetBundle() {
    BlockUntilDone();
    if (m_Download != nullptr && !m_Download->IsCaching())
        return m_Download->GetAssetBundle();
    if (m_CacheLoad != nullptr) {
        // From here the bundle belongs to the caller, and Cancel must leave it alone.
        m_BundleHandedOut = true;
        return ResolveBundle(m_CacheLoad->GetBundleInstanceID());
    }
    return nullptr;
}

void WWWCached::Cancel() {
    if (m_Download != nullptr)
        m_Download->Cancel();
    if (m_CacheLoad != nullptr && !m_BundleHandedOut) {
        // A running load is waited for rather than dropped, so that the bundle it makes can be
        // found and unloaded together with its objects.
        while (!m_CacheLoad->IsDone()) {
            IntegrateCacheLoad();
            if (!m_CacheLoad->IsDone())
                Thread::Sleep(kWaitStepSeconds);
        }
        if (AssetBundle* bundle = ResolveBundle(m_CacheLoad->GetBundleInstanceID())) {
            m_BundleHandedOut = true;
            bundle->Unload(true);
        }
    }
    m_Done = true;
}
