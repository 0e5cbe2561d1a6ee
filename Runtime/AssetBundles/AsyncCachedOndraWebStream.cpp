/*
 * Splits a cached-bundle load between two threads through the operation's members. Perform leaves
 * either an error text or a raw bundle pointer; IntegrateMainThread then turns that pointer into
 * an instance ID, clears it and marks the operation done. The persistent manager's lock covers
 * opening the files and identifying the bundle object, and is released before the object is read.
 */
#include "AssetBundles/AsyncCachedOndraWebStream.h"

#include "AssetBundles/AssetBundle.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/File.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Files/PathNames.h"
#include "Core/Log/FormatString.h"
#include "Persistence/PersistentManager.h"
#include "Player/PreloadData.h"
#include "WebStreams/BundleCache.h"
#include "WebStreams/Crc32.h"

#include <atomic>
#include <vector>

namespace {

constexpr size_t kCrcReadSize = 0x10000;

// One CRC runs across the files as if they were joined, so the order of names matters: files of 3
// and 5 bytes give the CRC of those 8 bytes. A file that cannot be opened adds nothing.
uint32_t CrcOfFiles(const std::string& folder, const std::vector<std::string>& names) {
    uint32_t crc = Crc32Begin();
    std::vector<uint8_t> buffer(kCrcReadSize);
    for (const std::string& name : names) {
        File file;
        if (!file.Open(AppendPathName(folder, name), kFileRead, kFileOpenSilent))
            continue;
        const int64_t length = file.GetLength();
        int64_t position = 0;
        while (position < length) {
            const size_t read = file.Read(position, buffer.data(), buffer.size());
            // Without this exit a read that returns nothing would leave position unchanged and the
            // loop would not end.
            if (read == 0)
                break;
            crc = Crc32Update(crc, buffer.data(), read);
            position += static_cast<int64_t>(read);
        }
        file.Close();
    }
    return Crc32Finish(crc);
}

} // namespace

AsyncCachedOndraWebStream::AsyncCachedOndraWebStream(const std::string& url, int32_t version,
                                                     uint32_t expectedCrc)
    : m_URL(url), m_Version(version), m_ExpectedCrc(expectedCrc) {}

void AsyncCachedOndraWebStream::Perform() {
    LoadCachedBundle();
    m_Progress = 1.0f;
}

// Undoes the opening of the first count names. The persistent manager is not checked here, so
// callers must already have found it non-null.
void AsyncCachedOndraWebStream::CloseOpened(const std::vector<std::string>& names, size_t count) {
    PersistentManager* persistent = GetPersistentManager();
    for (size_t i = 0; i < count; ++i) {
        persistent->UnloadStream(names[i]);
        persistent->RemoveFileMappings(names[i]);
    }
}

void AsyncCachedOndraWebStream::LoadCachedBundle() {
    BundleCache& cache = GetCachingManager().GetCache();
    const std::string folder = cache.GetPath(BundleCache::GetFolderName(m_URL, m_Version));
    if (folder.empty()) {
        m_Error = "Cannot find cache folder for " + RedactUrlUserInfo(m_URL);
        return;
    }
    std::vector<std::string> names;
    if (!ReadBundleInfoFile(folder, nullptr, &names) || names.empty()) {
        m_Error = "Could not read __info file.";
        return;
    }
    const int64_t now = GetUnixTimeNow();
    WriteBundleInfoFile(folder, names, now);
    cache.TouchFolder(folder, now);
    // Zero means no CRC is expected. The check comes before any file is opened, so a mismatch can
    // delete the folder and drop it from the cache without closing streams.
    if (m_ExpectedCrc != 0) {
        const uint32_t crc = CrcOfFiles(folder, names);
        if (crc != m_ExpectedCrc) {
            DeleteFileOrDirectory(folder);
            cache.ForgetFolder(folder);
            m_Error = FormatString("CRC Mismatch. Provided %x, calculated %x from downloaded "
                                   "data. Will not load cached AssetBundle",
                                   m_ExpectedCrc, crc);
            return;
        }
    }
    PersistentManager* persistent = GetPersistentManager();
    if (persistent == nullptr) {
        m_Error = "Cannot load cached AssetBundle.";
        return;
    }
    persistent->Lock();
    for (size_t i = 0; i < names.size(); ++i) {
        // With names a, b and c, finding b already loaded closes only a, because b was opened by
        // someone else. If instead opening b fails below, the count is i + 1 and both a and b are
        // cleaned up.
        if (persistent->IsFileLoaded(names[i])) {
            // Files opened before this one are closed, so that a later try can open them.
            CloseOpened(names, i);
            persistent->Unlock();
            m_Error = "Cannot load cached AssetBundle. A file of the same name is already loaded "
                      "from another AssetBundle.";
            m_AlreadyLoaded = true;
            return;
        }
        if (!persistent->LoadStreamFromCacheFile(names[i], AppendPathName(folder, names[i]))) {
            CloseOpened(names, i + 1);
            persistent->Unlock();
            m_Error = "Cannot load cached AssetBundle.";
            return;
        }
    }
    const std::string& first = names.front();
    // The bundle object is looked for only in the first file: at local ID 1, or at 2 when ID 1
    // holds the preload data.
    const int32_t pathID =
        persistent->GetClassIDOfObjectInFile(first, 1) == PreloadData::kClassID ? 2 : 1;
    const bool isBundle =
        persistent->GetClassIDOfObjectInFile(first, pathID) == AssetBundle::kClassID;
    const int32_t instanceID =
        isBundle ? persistent->InstanceIDFromPathAndLocalID(first, pathID) : 0;
    persistent->Unlock();
    if (instanceID != 0) {
        Object* object = persistent->ReadObjectThreaded(instanceID);
        if (object != nullptr && object->IsDerivedFrom(AssetBundle::kClassID))
            m_Bundle = static_cast<AssetBundle*>(object);
    }
    // Reached with no bundle when the first file holds no bundle object, or when it read back as
    // null or as another class. The new bundle has instance ID 0 until the main-thread step
    // assigns one.
    if (m_Bundle == nullptr) {
        m_Bundle = static_cast<AssetBundle*>(CreateObjectFromClassID(
            AssetBundle::kClassID, 0, kMemBaseObject, kCreateObjectFromNonMainThread));
        if (m_Bundle == nullptr) {
            CloseOpened(names, names.size());
            m_Error = "Cannot load cached AssetBundle.";
            return;
        }
        m_Bundle->Reset();
    }
    // The bundle holds this record by raw pointer, so an earlier one is freed before it is
    // replaced.
    delete m_Bundle->m_CachedFiles;
    m_Bundle->m_CachedFiles = new AssetBundleCachedFiles{m_Version, names};
}

bool AsyncCachedOndraWebStream::IntegrateMainThread() {
    if (PersistentManager* persistent = GetPersistentManager())
        persistent->IntegrateAllThreadedObjects();
    if (m_Bundle != nullptr) {
        // ID 0 marks the empty bundle made by LoadCachedBundle; it gets its ID before it is
        // awakened.
        if (m_Bundle->GetInstanceID() == 0) {
            AssignInstanceID(m_Bundle);
            m_Bundle->AwakeFromLoad(static_cast<AwakeFromLoadMode>(2));
        }
        m_BundleInstanceID = m_Bundle->GetInstanceID();
        m_Bundle = nullptr;
    }
    // The ID must be written before the done flag, as callers read it once they see the operation
    // done.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    SetDone();
    return true;
}

AsyncCachedOndraWebStream* LoadCachedBundleAsync(const std::string& url, int32_t version,
                                                 uint32_t expectedCrc) {
    if (GetCachingManager().GetCache().GetPath(std::string()).empty())
        return nullptr;
    auto* operation = new AsyncCachedOndraWebStream(url, version, expectedCrc);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
