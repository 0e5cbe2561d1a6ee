#pragma once
// The bundle cache: downloaded bundles kept on disk, one folder per URL and version below
// "<Library>/OndraCache/Shared", each holding the stream's content files and an "__info"
// text (marker, last-access time, file names). The cache counts the space its folders use,
// evicts the least recently used unlocked folders when a download needs room, deletes
// folders unused for 150 days, and is indexed by a scan thread when it is opened.
// Downloads in progress live in "OndraCache/Temp/<32 hex digits>" with a held "__lock".
//
// Threads: the scan thread, the decompression threads of caching downloads (MakeRoom,
// AddCachedFolder), the preload thread (TouchFolder) and the main thread. The cache mutex
// guards used bytes and the entries; the information files take no lock.

#include "Core/Threads/Thread.h"
#include "WebStreams/UrlRedaction.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Settings of the cache (the folder and the limits come from the application).
struct BundleCacheSettings {
    // The user Library folder that holds "OndraCache"; empty disables the cache. Defaults to
    // $ONDRA_LIBRARY_FOLDER, else "Library" below the application's caches folder.
    std::string libraryDirectory;
    // Size limit of the one cache "Shared".
    int64_t sharedMaximumBytes = int64_t(4) * 1024 * 1024 * 1024;
    // Folder names from the whole URL (scheme, host and path; no user-info, query or
    // fragment). False: from the URL's last component only, so two hosts serving one file
    // name share a folder.
    bool folderNameFromWholeUrl = true;
};
BundleCacheSettings& GetBundleCacheSettings();

constexpr int32_t kBundleCacheExpiryDelaySeconds = 12960000; // 150 days
constexpr const char* kBundleCacheRootName = "OndraCache";
constexpr const char* kBundleCacheSharedName = "Shared";

struct BundleCacheEntry {
    std::string path;
    int64_t size = 0;
    int64_t lastAccess = 0;
};

class BundleCache {
public:
    BundleCache();
    // Stops and joins the scan.
    ~BundleCache();
    BundleCache(const BundleCache&) = delete;
    BundleCache& operator=(const BundleCache&) = delete;

    // Opens the cache folder `name` below the root; with `scan`, indexes it on the scan
    // thread (used bytes grow as folders are indexed).
    bool SetPath(const std::string& name, bool scan);
    // The cache folder joined with `name` (may be empty); with `create` the folder and its
    // parents are made, and an empty string is returned when that fails. A name from outside
    // cannot leave the cache folder.
    std::string GetPath(const std::string& name, bool create = false) const;
    static std::string GetFolderName(const std::string& url, int32_t version);

    // Evicts the least recently used unlocked folders until `size` more bytes fit.
    bool MakeRoom(uint64_t size);
    // Indexes a cached folder, or deletes it when its "__info" time has expired.
    void AddCachedFolder(const std::string& folder, int64_t size);
    // Makes the folder the most recently used.
    void TouchFolder(const std::string& folder, int64_t now);
    // Drops a folder from the index (its bytes no longer count).
    void ForgetFolder(const std::string& folder);
    bool WriteInfoFile();
    // Reads the cache folder's "__info": `expiry` takes its first line even when the lines
    // after it make the file invalid (false).
    static bool ReadInfoFile(const std::string& cacheFolder, int64_t& expiry);

    bool IsScanComplete() const { return m_ScanComplete.load(std::memory_order_acquire); }
    // Waits until the scan thread has ended.
    void WaitForScan();
    int64_t GetUsedBytes() const;
    int64_t GetMaximumBytes() const { return m_MaximumBytes.load(std::memory_order_acquire); }
    void SetMaximumBytes(int64_t bytes) { m_MaximumBytes.store(bytes, std::memory_order_release); }
    int64_t GetExpiryTime() const { return m_ExpiryTime; }
    // The entries from the oldest (tests, diagnostics).
    std::vector<BundleCacheEntry> GetEntries() const;

private:
    static intptr_t ScanEntry(void* self);
    // Body of the scan thread: indexes the cache folder, then writes "__info".
    void ScanThread();
    void StopScan();

    std::string m_Path;
    int64_t m_ExpiryTime = INT32_MAX;
    int64_t m_UsedBytes = 0;
    std::atomic<int64_t> m_MaximumBytes{0};
    int32_t m_ExpiryDelay = kBundleCacheExpiryDelaySeconds;
    Thread m_ScanThread;
    mutable std::mutex m_Mutex;
    std::atomic<bool> m_ScanComplete{true};
    std::multimap<int64_t, BundleCacheEntry> m_Entries; // by last access, equal times in order
};

class CachingManager {
public:
    // Opens "Shared" with a scan and removes temporary folders of interrupted downloads.
    CachingManager();
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    BundleCache& GetCache() { return *m_Cache; }
    // Replaces the open cache (its scan is stopped first) and opens the new one with a scan.
    // Callers make sure no download is writing into the cache and no cached load runs.
    void SetCache(const std::string& name, int64_t maximumBytes);
    // The cached folder's "__info" reads as valid; its content files are not looked at.
    bool IsVersionCached(const std::string& url, int32_t version);

private:
    std::unique_ptr<BundleCache> m_Cache;
    std::atomic<bool> m_Ready{false};
};

// The one manager, made on first use (any thread).
CachingManager& GetCachingManager();
// Ends the manager (engine shutdown, tests); the next GetCachingManager makes a new one.
void DestroyCachingManager();
// Waits, until `deadline` at most, for the open cache's scan to end, if the manager was made:
// whether a cached download starts with the scan done changes its course, so a headless frame
// sees it done whatever the scan cost. False when it ran out.
bool AwaitBundleCacheScan(std::chrono::steady_clock::time_point deadline);

// "<Library>/OndraCache"; empty without a Library folder.
std::string GetCacheRootFolder();
// The root joined with `name`; with `create` made with its parents (empty on failure).
std::string GetCachePath(const std::string& name, bool create);
// "Temp/<32 hex digits>" below the root, created; empty on failure.
std::string CreateTempCacheFolder();
// Deletes the root's "Temp" entries whose "__lock" is missing or not held by anyone.
void CleanTempCacheFolders();
// The sum of the lengths of all files below the folder; 0 for a path that is not a folder.
int64_t GetFolderSize(const std::string& path);

// A cached folder's "__info": -1, the last-access time, the count and the names.
bool ReadBundleInfoFile(const std::string& folder, int64_t* lastAccess,
                        std::vector<std::string>* files);
// Length of the text written, 0 on failure. The file is replaced whole or not at all.
int64_t WriteBundleInfoFile(const std::string& folder, const std::vector<std::string>& files,
                            int64_t now);
int64_t WriteBundleInfoFileNow(const std::string& folder, const std::vector<std::string>& files);
// A content-file name of a cached folder: not empty, one path component that normalising
// leaves unchanged, not "." or "..", not an information or lock file name.
bool IsValidCachedFileName(const std::string& name);

// Marks the path as skipped by the device backup: the extended attribute
// "user.com.apple.MobileBackup" where the file system allows it, else an in-process record.
void MarkCacheExcludedFromBackup(const std::string& path);
bool IsCacheExcludedFromBackup(const std::string& path);

// Lower-case hexadecimal SHA-1 of the bytes.
std::string Sha1Hex(const std::string& bytes);
// The current time, Unix seconds.
int64_t GetUnixTimeNow();
