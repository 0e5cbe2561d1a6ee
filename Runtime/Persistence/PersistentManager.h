#pragma once
// The one global owner of the engine's serialized files and of the link between them and the
// objects in memory: file path names, instance IDs of stored objects, on-demand opening and
// closing of files, object reads on the main thread and on the loading thread, and the
// integration of thread-loaded objects.
#include "Persistence/InstanceIDIndex.h"
#include "Persistence/Remapper.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class Object;
class SerializedFile;
class AwakeFromLoadQueue;

// Progress of a preload operation.
struct LoadProgress {
    float* target = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float done = 0.0f;
    void Step();
};

class PersistentManager {
public:
    explicit PersistentManager(int cacheBlockCount);
    virtual ~PersistentManager();
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // --- path names (the naming scheme is the subclass's) ---
    virtual int32_t InsertPathName(const std::string& pathName, bool create) = 0;
    virtual std::string PathIndexToPathName(int32_t fileIndex) = 0;

    void Lock() { m_Mutex.lock(); }
    void Unlock() { m_Mutex.unlock(); }

    // --- identifiers ---
    int32_t InstanceIDFromPathAndLocalID(const std::string& path, int32_t pathID);
    int32_t GetClassIDOfObjectInFile(const std::string& path, int32_t pathID);
    int32_t LocalIdentifierToInstanceID(int32_t localFileID, int32_t pathID);
    void InstanceIDToLocalIdentifier(int32_t instanceID, int32_t& localFileID, int32_t& pathID);
    bool RemoveFileMappings(const std::string& path);
    void GetRemappedIDsOfFile(const std::string& path, std::set<int32_t>& instanceIDs);
    void MakeObjectUnpersistent(int32_t instanceID, int mode);
    void ReserveLowInstanceIDs();
    void SetPathRemap(const std::string& source, const std::string& target);
    std::string RemapPathName(const std::string& pathName) const;
    void PushActiveFile(int32_t fileIndex) { m_ActiveFileStack.push_back(fileIndex); }
    void PopActiveFile() { m_ActiveFileStack.pop_back(); }
    Remapper& GetRemapper() { return m_Remapper; }
    // Files opened on demand by name must lie under one of these folders (the data folder,
    // the cache); without any, under the engine's current directory.
    void AddAllowedRoot(const std::string& folder);

    // --- opening and closing files ---
    SerializedFile* GetStreamEntry(int32_t fileIndex);
    SerializedFile* GetSerializedFileForPath(const std::string& pathName);
    bool IsFileLoaded(const std::string& pathName);
    bool LoadMemoryStream(const std::string& pathName, const std::vector<uint8_t*>& blocks,
                          uint32_t offset, size_t size);
    bool LoadStreamFromCacheFile(const std::string& pathName, const std::string& cacheFilePath);
    bool LoadStreamFromBundleFile(const std::string& pathName, const std::string& bundleFilePath,
                                  uint32_t options, uint32_t offset);
    bool HasMemoryStream(const std::string& pathName);
    void UnloadStream(const std::string& pathName);
    void UnloadUnusedStreams();

    // --- reading objects (main thread) ---
    Object* ReadObject(int32_t instanceID);
    bool ReloadFromDisk(Object& object);
    void IntegrateThreadedObjects(float timeBudgetSeconds);
    void IntegrateAllThreadedObjects();

    // --- reading objects (loading thread) ---
    Object* ReadObjectThreaded(int32_t instanceID);
    void LoadObjectsThreaded(const int32_t* instanceIDs, int count, LoadProgress* progress);
    // True when the file could not be opened (or its IDs could not be reserved).
    bool LoadFileCompletelyThreaded(const std::string& pathName, const int32_t* pathIDs,
                                    int32_t* instanceIDs, int count, bool preallocate,
                                    LoadProgress* progress);
    void WaitForIntegrationQueue();
    void CollectIntegratedObjects(AwakeFromLoadQueue& queue);

    // --- any thread ---
    bool HasObjectsAwaitingIntegration();
    // Objects wait and the loading thread lets the main thread integrate them now (it does
    // once it has read what it was asked for, WaitForIntegrationQueue).
    bool CanIntegrateNow();
    bool IsObjectAvailable(int32_t instanceID);

protected:
    // Appends the stream entry and file maps of a newly inserted file index.
    void AddFileSlot();

private:
    // 16 bytes: a whole-level load queues a million of them.
    struct ThreadLoadedObject {
        explicit ThreadLoadedObject(int32_t id) : instanceID(id) {}
        int32_t instanceID;
        // Taken out of the middle of the queue (TakeFromIntegrationQueue); such entries are
        // skipped and dropped once they reach the front.
        bool taken = false;
        std::atomic<uint8_t> complete{0};
        Object* object = nullptr;
    };
    // A deque: appending and dropping at the ends keeps references to the other entries
    // valid (the loading thread holds one to the entry it fills) without a heap node per
    // object.
    using IntegrationQueue = std::deque<ThreadLoadedObject>;
    using IntegrationLock = std::unique_lock<std::recursive_mutex>;
    using FileMap = std::vector<std::pair<int32_t, int32_t>>; // sorted by key

    static bool FileMapFind(const FileMap& map, int32_t key, int32_t& value);
    static void FileMapSet(FileMap& map, int32_t key, int32_t value);

    void RegisterFileExternals(int32_t fileIndex);
    void CloseStreamEntry(int32_t fileIndex);
    bool IsUnderAllowedRoot(const std::string& filePath) const;
    Object* ReadThroughFile(int32_t fileIndex, int32_t pathID, int32_t instanceID, int creationMode,
                            bool isPersistent, Object* existing);
    // Reads one object on the loading thread into its new queue entry.
    void ReadQueuedThreaded(ThreadLoadedObject& entry, const ObjectIdentifier& identifier,
                            bool isPersistent, LoadProgress* progress);

    Object* TakeFromIntegrationQueue(int32_t instanceID, bool& incomplete);
    ThreadLoadedObject* FindQueuedObject(int32_t instanceID);
    bool IsQueuedOrThreadLoaded(int32_t instanceID);
    ThreadLoadedObject& AddToIntegrationQueue(int32_t instanceID);
    void FilterQueuedAndLoadedIDs(int32_t* instanceIDs, size_t count);
    void IntegrateQueuedObject(Object* object, IntegrationLock& lock);
    // Sequence numbers are kept to 32 bits in the index: the distance from the front is
    // taken modulo 2^32, which is exact while the queue holds fewer than 2^32 entries.
    ThreadLoadedObject& QueueEntry(uint32_t sequence) {
        return m_IntegrationQueue[static_cast<size_t>(
            static_cast<uint32_t>(sequence - static_cast<uint32_t>(m_QueueFrontSequence)))];
    }
    // Drops the front entry, then any taken entries that reach the front.
    void PopQueueFront();
    // Publishes the queue's length to a loading thread waiting for it to drain (called with
    // the integration mutex held, after every change of the queue's length).
    void PublishQueueLength();

    std::vector<std::unique_ptr<SerializedFile>> m_Streams;
    std::vector<FileMap> m_GlobalToLocal;
    std::vector<FileMap> m_LocalToGlobal;
    Remapper m_Remapper;
    std::vector<std::pair<std::string, std::string>> m_PathRemap; // sorted, case-insensitive
    int m_CacheBlockCount;
    std::vector<int32_t> m_ActiveFileStack;
    std::set<std::string> m_StreamPaths;
    std::recursive_mutex m_Mutex;
    std::recursive_mutex m_IntegrationMutex;
    std::recursive_mutex m_StreamPathsMutex;
    std::atomic<uint8_t> m_IntegrationAllowed{0};
    IntegrationQueue m_IntegrationQueue;
    // The queue's length, mirrored for WaitForIntegrationQueue, which blocks on it until it
    // reaches 0 instead of polling (a poll would hold every level load back by its period).
    std::atomic<uint32_t> m_QueueLength{0};
    // Sequence number of the queue's front entry; entries are numbered as they are queued.
    uint64_t m_QueueFrontSequence = 0;
    // Instance ID -> sequence number of its queue entry (low 32 bits). Flat: a whole-level load
    // queues a million objects.
    InstanceIDIndex m_QueueIndex;
    std::unordered_set<int32_t> m_ThreadLoaded;
    std::vector<std::string> m_AllowedRoots;
};

// Names files by path names; path names compare case-insensitively for ASCII letters.
class PathNamePersistentManager : public PersistentManager {
public:
    explicit PathNamePersistentManager(int cacheBlockCount) : PersistentManager(cacheBlockCount) {}
    int32_t InsertPathName(const std::string& pathName, bool create) override;
    std::string PathIndexToPathName(int32_t fileIndex) override;

private:
    std::map<std::string, int32_t> m_PathIndex;
    std::vector<std::string> m_PathNames;
};

void CreatePersistentManager();
void DestroyPersistentManager();
PersistentManager* GetPersistentManager();
bool IsBuiltinResourceFile(const std::string& pathName);
