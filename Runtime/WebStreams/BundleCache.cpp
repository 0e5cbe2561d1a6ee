/*
 * Keeps downloaded bundles in folders on disk and an in-memory index of them, ordered by last
 * access, that decides what is evicted. GetCachingManager makes the manager on first use; its
 * constructor opens the shared cache, and SetPath starts a scan thread that passes the folders it
 * finds to AddCachedFolder. Downloads then call MakeRoom, which deletes from the old end of the
 * index until the new bytes fit. What outlasts the process is the "__info" text: one form in each
 * bundle folder, another in the cache folder, both written through ReplaceInfoFile. The cache
 * mutex guards the index and byte count, while a separate one guards the manager pointer.
 */
#include "WebStreams/BundleCache.h"

#include "Core/Files/ApplicationFolders.h"
#include "Core/Files/BackupExclusion.h"
#include "Core/Files/File.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Files/PathNames.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/StringUtilities.h"

#include <openssl/evp.h>
#include <thread>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <set>

namespace {

constexpr const char* kInfoFileName = "__info";
constexpr const char* kLockFileName = "__lock";
constexpr const char* kInfoWriteName = "__info.tmp";

std::mutex g_BackupMutex;
std::set<std::string> g_BackupRecord;

std::mutex g_ManagerMutex;
std::unique_ptr<CachingManager> g_Manager;

// Lines of a text, empty pieces dropped.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The test is <= so that a text ending in a newline takes one last pass with start equal to
    // its size; that pass adds nothing and moves start past the end. Dropping empty pieces also
    // shifts the lines after them up, which matters to readers that go by line index.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A decimal integer line; false for anything else.
bool ParseInteger(const std::string& line, int64_t& out) {
    // 20 characters hold the longest 64-bit value, 19 digits and a minus sign.
    if (line.empty() || line.size() > 20)
        return false;
    // strtoll reports overflow only through errno and does not clear it on success, so an old
    // error would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(line.c_str(), &end, 10);
    // The end must be the end of the line: "12x" stops after two characters and is refused.
    if (errno != 0 || end != line.c_str() + line.size())
        return false;
    out = value;
    return true;
}

// Writes the text beside the folder's "__info" and moves it into place, so that a failed
// write leaves the old file as it was.
bool ReplaceInfoFile(const std::string& folder, const std::string& text) {
    const std::string target = AppendPathName(folder, kInfoFileName);
    const std::string staging = AppendPathName(folder, kInfoWriteName);
    File file;
    if (!file.Open(staging, kFileWrite, kFileOpenSilent | kFileOpenRetry))
        return false;
    const bool written = file.Write(text.data(), text.size());
    // Closed even after a failed write, so the file is no longer open when it is renamed or
    // deleted; a close that fails counts as a failed write.
    const bool closed = file.Close();
    if (!written || !closed || !RenameFile(MakeAbsolutePath(staging), MakeAbsolutePath(target))) {
        DeleteFileOrDirectory(staging);
        return false;
    }
    // The rename put a new file at the target, and an attribute on the old file went with it, so
    // the mark is set again after each replacement.
    MarkCacheExcludedFromBackup(target);
    return true;
}

} // namespace

// Never destroyed: a cache's scan thread may still read the settings while the process's
// statics are torn down, before the caching manager (made before them) stops it.
BundleCacheSettings& GetBundleCacheSettings() {
    static BundleCacheSettings& settings = *new BundleCacheSettings([] {
        BundleCacheSettings defaults;
        // Read once, when the settings are first asked for; a later change of the variable has no
        // effect. A variable set to nothing counts as not set, and with no caches folder either
        // the library path stays empty, which disables the cache.
        const char* folder = std::getenv("ONDRA_LIBRARY_FOLDER");
        if (folder != nullptr && folder[0] != 0)
            defaults.libraryDirectory = folder;
        else if (!GetCachesDirectory().empty())
            defaults.libraryDirectory = AppendPathName(GetCachesDirectory(), "Library");
        return defaults;
    }());
    return settings;
}

// --- helpers ---

std::string Sha1Hex(const std::string& bytes) {
    // Sized for the longest digest of the library; SHA-1 fills 20 bytes, which give 40 characters.
    // A failed digest returns an empty string.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr) != 1)
        return std::string();
    std::string out;
    for (unsigned int i = 0; i < length; ++i)
        out += FormatString("%02x", digest[i]);
    return out;
}

int64_t GetUnixTimeNow() {
    return static_cast<int64_t>(std::time(nullptr));
}

std::string RedactUrlUserInfo(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const size_t hostStart = scheme + 3;
    const size_t hostEnd = url.find_first_of("/?#", hostStart);
    // The search runs backwards from the end of the host part, so an '@' in the path or query is
    // left alone, and a user name that itself holds an '@' is removed whole.
    const size_t at = url.rfind('@', hostEnd == std::string::npos ? url.size() : hostEnd);
    if (at == std::string::npos || at < hostStart)
        return url;
    return url.substr(0, hostStart) + url.substr(at + 1);
}

void MarkCacheExcludedFromBackup(const std::string& path) {
    if (SetExcludedFromBackup(MakeAbsolutePath(path)))
        return;
    // Fallback when the attribute could not be set. It is keyed by absolute path, so relative and
    // absolute spellings of one place meet, and it lasts only as long as the process.
    std::lock_guard<std::mutex> lock(g_BackupMutex);
    g_BackupRecord.insert(MakeAbsolutePath(path));
}

bool IsCacheExcludedFromBackup(const std::string& path) {
    if (IsExcludedFromBackup(MakeAbsolutePath(path)))
        return true;
    std::lock_guard<std::mutex> lock(g_BackupMutex);
    return g_BackupRecord.count(MakeAbsolutePath(path)) != 0;
}

// Guards names read from an "__info" before they are used as path components: separators and dot
// names could point outside the bundle's folder, and the three reserved names would collide with
// the cache's own files.
bool IsValidCachedFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos &&
           name != "." && name != ".." && name != kInfoFileName && name != kLockFileName &&
           name != kInfoWriteName && NormalizePath(name, true) == name;
}

std::string GetCacheRootFolder() {
    const std::string& library = GetBundleCacheSettings().libraryDirectory;
    if (library.empty())
        return std::string();
    return AppendPathName(library, kBundleCacheRootName);
}

std::string GetCachePath(const std::string& name, bool create) {
    const std::string root = GetCacheRootFolder();
    if (root.empty())
        return std::string();
    // An empty name means the root itself. A name that would leave the root comes back empty from
    // the join and is passed on as a failure.
    const std::string path = name.empty() ? root : AppendPathNameInsideFolder(root, name);
    if (path.empty())
        return std::string();
    if (create && !CreateDirectoryRecursive(path))
        return std::string();
    return path;
}

std::string CreateTempCacheFolder() {
    uint8_t bytes[16];
    GenerateUUIDBytes(bytes);
    return GetCachePath(AppendPathName("Temp", UUIDToString(bytes)), true);
}

void CleanTempCacheFolders() {
    const std::string temp = GetCachePath("Temp", false);
    if (temp.empty() || !IsDirectory(temp))
        return;
    std::set<std::string> entries;
    ListDirectory(temp, entries);
    for (const std::string& entry : entries) {
        // A folder is kept only while its "__lock" exists and is held. CreateTempCacheFolder does
        // not make that file; whoever uses the folder has to create and hold it.
        const std::string lock = AppendPathName(entry, kLockFileName);
        if (!IsFile(lock) || !IsFileOrDirectoryLocked(lock))
            DeleteFileOrDirectory(entry);
    }
}

int64_t GetFolderSize(const std::string& path) {
    // Checked before listing, so a missing path gives 0. Subfolders are added by recursion, and a
    // bundle's "__info" counts toward its size too.
    if (!IsDirectory(path))
        return 0;
    std::set<std::string> entries;
    ListDirectory(path, entries);
    int64_t size = 0;
    for (const std::string& entry : entries)
        size += IsDirectory(entry) ? GetFolderSize(entry) : GetFileLength(entry);
    return size;
}

// Checks the lines in order and stops at the first bad one, so the outputs may be partly filled
// when it returns false: lastAccess is set before the count is checked, and files may hold the
// names accepted so far. Without files, only the first three lines are checked.
bool ReadBundleInfoFile(const std::string& folder, int64_t* lastAccess,
                        std::vector<std::string>* files) {
    std::string text;
    if (!ReadTextFile(text, AppendPathName(folder, kInfoFileName)))
        return false;
    const std::vector<std::string> lines = SplitLines(text);
    int64_t marker = 0;
    // The marker must be negative. The cache folder's own "__info" starts with an unsigned expiry
    // time instead, so it is not taken for a bundle's.
    if (lines.empty() || !ParseInteger(lines[0], marker) || marker >= 0)
        return false;
    int64_t time = 0;
    if (lines.size() < 2 || !ParseInteger(lines[1], time))
        return false;
    if (lastAccess != nullptr)
        *lastAccess = time;
    int64_t count = 0;
    if (lines.size() < 3 || !ParseInteger(lines[2], count))
        return false;
    if (files == nullptr)
        return true;
    files->clear();
    // Also keeps the unsigned subtraction below from wrapping. With 5 lines, 5 - 3 = 2 names are
    // present, so a count of 2 passes and 3 is refused.
    if (lines.size() < 4)
        return false;
    if (count < 1)
        return true;
    // The count comes from the file: never trust it beyond the names that follow.
    if (static_cast<uint64_t>(count) > lines.size() - 3)
        return false;
    for (int64_t i = 0; i < count; ++i) {
        const std::string& name = lines[static_cast<size_t>(3 + i)];
        if (!IsValidCachedFileName(name))
            return false;
        files->push_back(name);
    }
    return true;
}

// For time 100 and the names "a" and "b" the lines are -1, 100, 2, a and b, which with their
// newlines make 3 + 4 + 2 + 2 + 2 = 13 bytes, the value returned.
int64_t WriteBundleInfoFile(const std::string& folder, const std::vector<std::string>& files,
                            int64_t now) {
    std::string text = FormatString("-1\n%lld\n%lld\n", static_cast<long long>(now),
                                    static_cast<long long>(files.size()));
    for (const std::string& name : files)
        text += name + "\n";
    if (!ReplaceInfoFile(folder, text))
        return 0;
    return static_cast<int64_t>(text.size());
}

int64_t WriteBundleInfoFileNow(const std::string& folder, const std::vector<std::string>& files) {
    return WriteBundleInfoFile(folder, files, GetUnixTimeNow());
}

// --- BundleCache ---

BundleCache::BundleCache() {
    m_ScanThread.SetName("OndraCacheScan");
}

BundleCache::~BundleCache() {
    // Needed before the members go: the mutex and the entries are declared after the thread, so
    // they are destroyed before it, and a running scan would still use them.
    StopScan();
}

void BundleCache::StopScan() {
    // Setting the flag makes the scan loop leave before its next folder. A folder being measured
    // is finished first, and the scan still writes the cache's "__info" before its thread ends.
    m_ScanComplete.store(true, std::memory_order_release);
    m_ScanThread.WaitForExit(true);
}

void BundleCache::WaitForScan() {
    m_ScanThread.WaitForExit();
}

bool BundleCache::SetPath(const std::string& name, bool scan) {
    // The scan thread reads the path and expiry without a lock, so it must have ended before they
    // change.
    StopScan();
    m_Path = name;
    // Default for a cache without a readable "__info": now plus the delay, so 1000000000 gives
    // 1012960000. ReadInfoFile overwrites it only if the first line parses.
    m_ExpiryTime = GetUnixTimeNow() + m_ExpiryDelay;
    int64_t expiry = m_ExpiryTime;
    ReadInfoFile(GetPath(std::string()), expiry);
    m_ExpiryTime = expiry;
    if (scan) {
        // Cleared before the thread starts: the scan loop quits at once on a set flag, and
        // clearing it later could undo the mark of a scan that had already finished. The index is
        // emptied first for the same reason.
        m_ScanComplete.store(false, std::memory_order_release);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_UsedBytes = 0;
            m_Entries.clear();
        }
        m_ScanThread.Run(&ScanEntry, this);
    } else {
        m_ScanComplete.store(true, std::memory_order_release);
    }
    return true;
}

std::string BundleCache::GetPath(const std::string& name, bool create) const {
    const std::string folder = GetCachePath(m_Path, false);
    if (folder.empty())
        return std::string();
    std::string path = folder;
    if (!name.empty()) {
        path = AppendPathNameInsideFolder(folder, name);
        if (path.empty())
            return std::string();
    }
    if (create && !CreateDirectoryRecursive(path))
        return std::string();
    return path;
}

std::string BundleCache::GetFolderName(const std::string& url, int32_t version) {
    std::string name;
    // Hashes the address without its changing parts, so a new query string still finds the same
    // folder. The version is added as "@3" for version 3, while version 0 adds nothing. Changing
    // what goes into the hash makes folders already on disk unreachable by lookup.
    if (GetBundleCacheSettings().folderNameFromWholeUrl) {
        name = RedactUrlUserInfo(url);
        const size_t cut = name.find_first_of("?#");
        if (cut != std::string::npos)
            name.resize(cut);
    } else {
        const size_t slash = url.rfind('/');
        name = slash == std::string::npos ? url : url.substr(slash + 1);
        const size_t query = name.find('?');
        if (query != std::string::npos)
            name.resize(query);
    }
    if (version != 0)
        name += FormatString("@%d", version);
    return Sha1Hex(name);
}

intptr_t BundleCache::ScanEntry(void* self) {
    static_cast<BundleCache*>(self)->ScanThread();
    return 0;
}

void BundleCache::ScanThread() {
    std::set<std::string> entries;
    // Without a cache folder there is nothing to index (an empty path is never listed: it
    // would name the current directory).
    const std::string folder = GetPath(std::string());
    if (!folder.empty())
        ListDirectory(folder, entries);
    for (const std::string& entry : entries) {
        if (IsScanComplete() || m_ScanThread.IsQuitSignaled())
            break;
        if (IsDirectory(entry))
            AddCachedFolder(entry, GetFolderSize(entry));
    }
    // WriteInfoFile reads the entries but does not lock, so the lock is taken here. The completion
    // flag is set last, after the index and the file are done.
    std::lock_guard<std::mutex> lock(m_Mutex);
    WriteInfoFile();
    m_ScanComplete.store(true, std::memory_order_release);
}

void BundleCache::AddCachedFolder(const std::string& folder, int64_t size) {
    int64_t time = 0;
    // A file with a good time but a bad count has already filled in the time, so it is set back to
    // 0. Zero means unknown: such a folder is not expired below, but sorts before dated ones and
    // is evicted first.
    if (!ReadBundleInfoFile(folder, &time, nullptr))
        time = 0;
    // With a delay of 12960000 and a present time of 1000000000, folders last used before
    // 987040000 are deleted instead of indexed.
    if (time >= 1 && time < GetUnixTimeNow() - m_ExpiryDelay) {
        DeleteFileOrDirectory(folder);
        return;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A folder indexed again (a replaced download) counts once.
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
        // The index is keyed by time, so finding a path takes a walk through it. The old size is
        // subtracted before the new one is added.
        if (it->second.path == folder) {
            m_UsedBytes -= it->second.size;
            m_Entries.erase(it);
            break;
        }
    }
    m_UsedBytes += size;
    m_Entries.emplace(time, BundleCacheEntry{folder, size, time});
}

void BundleCache::TouchFolder(const std::string& folder, int64_t now) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
        if (it->second.path == folder) {
            // Copied before the erase, which destroys the original. The time is the key and cannot
            // be changed in place, so the entry is inserted again, behind others with the same
            // time. The folder's "__info" is not rewritten here, and a folder not in the index is
            // ignored.
            BundleCacheEntry entry = it->second;
            m_Entries.erase(it);
            entry.lastAccess = now;
            m_Entries.emplace(now, entry);
            return;
        }
    }
}

void BundleCache::ForgetFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
        if (it->second.path == folder) {
            m_UsedBytes -= it->second.size;
            m_Entries.erase(it);
            return;
        }
    }
}

// With a maximum of 100, 90 used and 30 wanted, evicting entries of 15 and then 10 brings usage to
// 75 and then 65, which leaves 35 and stops. The lock is held through the deletions, so other
// users of the index wait.
bool BundleCache::MakeRoom(uint64_t size) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto room = [&] {
        const int64_t free = GetMaximumBytes() - m_UsedBytes;
        // Usage can exceed the maximum, for instance after the limit was lowered; the sign is
        // tested first because a negative value cast to unsigned would look like plenty of room.
        return free >= 0 && static_cast<uint64_t>(free) >= size;
    };
    for (auto it = m_Entries.begin(); !room() && it != m_Entries.end();) {
        const std::string& path = it->second.path;
        const bool gone = !IsDirectory(path);
        // A folder that has already vanished only gives its bytes back. One that is locked or
        // cannot be deleted stays in the index and still counts, so the result may be false after
        // the whole walk.
        if (gone || (!IsFileOrDirectoryLocked(path) && DeleteFileOrDirectory(path))) {
            m_UsedBytes -= it->second.size;
            it = m_Entries.erase(it);
        } else {
            ++it;
        }
    }
    return room();
}

// The caller must hold the cache mutex, because the entries are read here. The last line takes the
// first entry's time, the oldest one, or 0 for an empty index.
bool BundleCache::WriteInfoFile() {
    const std::string folder = GetPath(std::string());
    if (folder.empty() || !IsDirectory(folder))
        return false;
    const int64_t oldest = m_Entries.empty() ? 0 : m_Entries.begin()->second.lastAccess;
    const std::string text =
        FormatString("%llu\n%d\n%llu\n", static_cast<unsigned long long>(uint32_t(m_ExpiryTime)), 1,
                     static_cast<unsigned long long>(oldest));
    return ReplaceInfoFile(folder, text);
}

bool BundleCache::ReadInfoFile(const std::string& cacheFolder, int64_t& expiry) {
    std::string text;
    if (cacheFolder.empty() || !ReadTextFile(text, AppendPathName(cacheFolder, kInfoFileName)))
        return false;
    const std::vector<std::string> lines = SplitLines(text);
    int64_t first = 0;
    if (lines.empty() || !ParseInteger(lines[0], first))
        return false;
    // The first line is the expiry whatever the lines after it hold.
    expiry = first;
    if (lines.size() == 1)
        return true;
    int64_t second = 0;
    // The second line must be at least 1, as WriteInfoFile writes it, and a third must follow;
    // neither check takes back the expiry already stored.
    if (!ParseInteger(lines[1], second) || second < 1)
        return false;
    return lines.size() >= 3;
}

int64_t BundleCache::GetUsedBytes() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_UsedBytes;
}

std::vector<BundleCacheEntry> BundleCache::GetEntries() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<BundleCacheEntry> out;
    for (const auto& [time, entry] : m_Entries)
        out.push_back(entry);
    return out;
}

// --- CachingManager ---

CachingManager::CachingManager() {
    SetCache(kBundleCacheSharedName, GetBundleCacheSettings().sharedMaximumBytes);
    CleanTempCacheFolders();
    // Set last, with release order, so a thread that sees IsReady return true also sees the opened
    // cache.
    m_Ready.store(true, std::memory_order_release);
}

CachingManager::~CachingManager() = default;

void CachingManager::SetCache(const std::string& name, int64_t maximumBytes) {
    // The old cache is destroyed before the new one is built, which joins its scan thread;
    // otherwise two scans could work on the same folder. References from GetCache are invalid from
    // here on.
    m_Cache.reset();
    m_Cache = std::make_unique<BundleCache>();
    m_Cache->SetMaximumBytes(maximumBytes);
    m_Cache->SetPath(name, true);
}

bool CachingManager::IsVersionCached(const std::string& url, int32_t version) {
    const std::string folder = m_Cache->GetPath(BundleCache::GetFolderName(url, version));
    if (folder.empty())
        return false;
    std::vector<std::string> files;
    // Asking for the names makes the read check them too, so a file with a short list or a bad
    // name does not count as cached.
    return ReadBundleInfoFile(folder, nullptr, &files);
}

CachingManager& GetCachingManager() {
    // Held while the manager is built, so two first callers cannot make two. The constructor must
    // not call back into this function, since the mutex is not recursive.
    std::lock_guard<std::mutex> lock(g_ManagerMutex);
    if (!g_Manager)
        g_Manager = std::make_unique<CachingManager>();
    return *g_Manager;
}

bool AwaitBundleCacheScan(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        {
            // Held only for the check, so the manager cannot be destroyed during it and others can
            // reach it while this thread sleeps. The check comes before the deadline test, so a
            // deadline already past still gets one look.
            std::lock_guard<std::mutex> lock(g_ManagerMutex);
            if (!g_Manager || g_Manager->GetCache().IsScanComplete())
                return true;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void DestroyCachingManager() {
    // Declared outside the locked block so that the manager is destroyed after the mutex is
    // released; joining the scan thread may take a while and would otherwise block other callers.
    std::unique_ptr<CachingManager> manager;
    {
        std::lock_guard<std::mutex> lock(g_ManagerMutex);
        manager = std::move(g_Manager);
    }
}
