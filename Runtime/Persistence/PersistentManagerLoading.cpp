// Reading objects on the main thread and the loading thread, and integrating thread-loaded
// objects on the main thread within a time budget.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/Log/LogMessage.h"
#include "Persistence/AwakeFromLoadQueue.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializedFile.h"

#include <algorithm>
#include <time.h>
#include <unordered_set>

namespace {
// Monotonic, so a change of the wall clock cannot stretch or cut a time budget. Only differences
// between two calls matter: 2 s and 500000000 ns give 2.5.
double SecondsSinceStartup() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void StepProgress(LoadProgress* progress) {
    if (progress != nullptr)
        progress->Step();
}
} // namespace

// Loads one object with its file on top of the active file stack. A nested read pushes its own
// file and pops it before returning, so the outer file is on top again for the rest of its load.
// An unopened file returns null before the push, which keeps the stack balanced. A non-null
// existing object is handed to LoadObject to be read into.
Object* PersistentManager::ReadThroughFile(int32_t fileIndex, int32_t pathID, int32_t instanceID,
                                           int creationMode, bool isPersistent, Object* existing) {
    SerializedFile* file = GetStreamEntry(fileIndex);
    if (file == nullptr)
        return nullptr;
    PushActiveFile(fileIndex);
    Object* object = existing;
    file->LoadObject(pathID, instanceID, creationMode, isPersistent, nullptr, object);
    PopActiveFile();
    return object;
}

// --- integration queue ---

PersistentManager::ThreadLoadedObject& PersistentManager::AddToIntegrationQueue(int32_t id) {
    std::lock_guard<std::recursive_mutex> lock(m_IntegrationMutex);
    m_IntegrationQueue.emplace_back(id);
    // The new entry's number is the front's number plus its position: with the front at 5 and
    // three entries after the append, it is 5 + 3 - 1 = 7, and QueueEntry finds it again at 7 - 5
    // = 2. Dropping entries at the front leaves the stored numbers valid.
    m_QueueIndex.Set(id, uint32_t(m_QueueFrontSequence + m_IntegrationQueue.size() - 1));
    PublishQueueLength();
    return m_IntegrationQueue.back();
}

// Raises the front number once per dropped entry, since QueueEntry computes positions from it.
// Because taken entries are dropped as soon as they reach the front, the front of a non-empty
// queue is an entry still to be integrated. Call it with the integration mutex held and the queue
// not empty.
void PersistentManager::PopQueueFront() {
    m_IntegrationQueue.pop_front();
    ++m_QueueFrontSequence;
    while (!m_IntegrationQueue.empty() && m_IntegrationQueue.front().taken) {
        m_IntegrationQueue.pop_front();
        ++m_QueueFrontSequence;
    }
    PublishQueueLength();
}

void PersistentManager::PublishQueueLength() {
    // Only the drained state wakes the waiter; longer queues saturate so the count never wraps.
    const size_t length = m_IntegrationQueue.size();
    const uint32_t published = length > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(length);
    m_QueueLength.store(published, std::memory_order_release);
    if (published == 0)
        m_QueueLength.notify_all();
}

PersistentManager::ThreadLoadedObject* PersistentManager::FindQueuedObject(int32_t instanceID) {
    std::lock_guard<std::recursive_mutex> lock(m_IntegrationMutex);
    const uint32_t* sequence = m_QueueIndex.Find(instanceID);
    return sequence == nullptr ? nullptr : &QueueEntry(*sequence);
}

bool PersistentManager::IsQueuedOrThreadLoaded(int32_t instanceID) {
    std::lock_guard<std::recursive_mutex> lock(m_IntegrationMutex);
    return m_QueueIndex.Contains(instanceID) || m_ThreadLoaded.count(instanceID) != 0;
}

// Sets IDs that need no load to 0, in place. The queue is checked before the ID map on purpose:
// integration registers an object before it releases the mutex, so an object that has just left
// the queue is already in the map. In the reverse order it could slip past both checks. The two
// locks are not held together here.
void PersistentManager::FilterQueuedAndLoadedIDs(int32_t* instanceIDs, size_t count) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_IntegrationMutex);
        for (size_t i = 0; i < count; ++i) {
            if (m_QueueIndex.Contains(instanceIDs[i]))
                instanceIDs[i] = 0;
        }
    }
    ObjectIDMapLock mapLock;
    FilterAlreadyLoadedIDs(instanceIDs, static_cast<int>(count));
}

// Expects the caller to hold the integration mutex through lock and returns with it released; a
// caller that goes on with the queue must lock again. A null object, left by a failed read, only
// releases the lock.
void PersistentManager::IntegrateQueuedObject(Object* object, IntegrationLock& lock) {
    if (object != nullptr)
        RegisterInstanceIDLocked(object);
    // Awake code may call ReadObject, which takes m_Mutex. The loading thread holds m_Mutex while
    // it asks for the integration mutex, so keeping the latter here could leave both threads
    // waiting for each other.
    lock.unlock();
    // The check and the awake run with the integration mutex released.
    if (object != nullptr)
        CheckAndAwakeObjectFromLoad(*object, 3);
}

// Pulls one object out of turn and integrates it at once. A null result has two meanings: with
// incomplete set, the loading thread is still reading the object; otherwise the ID is not queued
// or its read gave no object, and ReadObject goes on to the file.
Object* PersistentManager::TakeFromIntegrationQueue(int32_t instanceID, bool& incomplete) {
    incomplete = false;
    IntegrationLock lock(m_IntegrationMutex);
    const uint32_t* sequence = m_QueueIndex.Find(instanceID);
    if (sequence == nullptr)
        return nullptr;
    ThreadLoadedObject& entry = QueueEntry(*sequence);
    if (entry.complete.load(std::memory_order_acquire) == 0) {
        LogMessage("Internal thread activation error. Activating object that has not been "
                   "fully thread loaded.",
                   0, "", __LINE__, kLogModeError, instanceID);
        incomplete = true;
        return nullptr;
    }
    // Copied out first, because PopQueueFront below may destroy the entry.
    Object* object = entry.object;
    entry.taken = true;
    m_QueueIndex.Erase(instanceID);
    // An entry in the middle stays as a marked gap, so the positions of the entries behind it
    // still match their sequence numbers.
    if (&entry == &m_IntegrationQueue.front())
        PopQueueFront();
    IntegrateQueuedObject(object, lock);
    return object;
}

// --- main thread ---

Object* PersistentManager::ReadObject(int32_t instanceID) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // An object already in memory is that object: a second read would make another object under
    // its instance ID, whose consistency check would find every component owned by the first.
    if (Object* loaded = FindObjectByInstanceIDNoLock(instanceID))
        return loaded;
    bool incomplete = false;
    Object* object = TakeFromIntegrationQueue(instanceID, incomplete);
    // An object still being read by the loading thread is not read a second time: two
    // objects would share one instance ID.
    if (object != nullptr || incomplete)
        return object;
    ObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToIdentifier(instanceID, identifier) ||
        identifier.serializedFileIndex == -1)
        return nullptr;
    object = ReadThroughFile(identifier.serializedFileIndex, identifier.pathID, instanceID, 0, true,
                             nullptr);
    if (object != nullptr)
        CheckAndAwakeObjectFromLoad(*object, 1);
    return object;
}

bool PersistentManager::ReloadFromDisk(Object& object) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    ObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToIdentifier(object.GetInstanceID(), identifier)) {
        LogMessage("Trying to reload asset from disk that is not stored on disk", 0, "", __LINE__,
                   kLogModeError, object.GetInstanceID());
        return false;
    }
    // The file is opened here, ahead of the read, so that a missing file is logged and reported as
    // false.
    if (identifier.serializedFileIndex == -1 ||
        GetStreamEntry(identifier.serializedFileIndex) == nullptr) {
        LogMessage("Trying to reload asset but can't find object on disk", 0, "", __LINE__,
                   kLogModeError, object.GetInstanceID());
        return false;
    }
    Object* result = ReadThroughFile(identifier.serializedFileIndex, identifier.pathID,
                                     object.GetInstanceID(), 0, true, &object);
    if (result != nullptr)
        CheckAndAwakeObjectFromLoad(*result, 1);
    return true;
}

// Integrates finished objects from the front, in queue order, until the budget is spent, the queue
// is empty or permission ends. It only tries the mutex, so the main thread gives up for this call
// rather than wait for another thread.
void PersistentManager::IntegrateThreadedObjects(float timeBudgetSeconds) {
    if (m_IntegrationAllowed.load() == 0)
        return;
    IntegrationLock lock(m_IntegrationMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    // The flag is tested again because WaitForIntegrationQueue may have cleared it between the
    // first test and the lock.
    if (m_IntegrationQueue.empty() || m_IntegrationAllowed.load() == 0)
        return;
    const double start = SecondsSinceStartup();
    while (true) {
        ThreadLoadedObject& front = m_IntegrationQueue.front();
        if (front.complete.load(std::memory_order_acquire) == 0) {
            LogMessage("Stalling Integration because ThreadAwake for object is not completed", 0,
                       "", __LINE__, kLogModeError, front.instanceID);
            return;
        }
        // The object and the ID are read before the pop, which destroys the entry that front
        // refers to.
        Object* object = front.object;
        m_QueueIndex.Erase(front.instanceID);
        PopQueueFront();
        IntegrateQueuedObject(object, lock);
        if (m_IntegrationAllowed.load() == 0)
            return;
        if (!lock.try_lock())
            return;
        if (m_IntegrationQueue.empty())
            return;
        // The budget is checked after an object, never before the first, so even a budget of 0
        // makes progress. With 0.002 s and objects of 0.0015 s each, the second still runs and the
        // call ends after about 0.003 s.
        if (SecondsSinceStartup() - start > double(timeBudgetSeconds))
            return;
    }
}

// Handles the whole queue in one go, without a time budget. The steps run over the full batch one
// after another, so the IDs of all collected objects are registered before the first consistency
// check or awake.
void PersistentManager::IntegrateAllThreadedObjects() {
    AwakeFromLoadQueue queue;
    CollectIntegratedObjects(queue);
    queue.RegisterObjectInstanceIDs();
    queue.CheckConsistency();
    queue.AwakeInInstanceIDOrder(3);
}

// --- loading thread ---

void PersistentManager::ReadQueuedThreaded(ThreadLoadedObject& entry,
                                           const ObjectIdentifier& identifier, bool isPersistent,
                                           LoadProgress* progress) {
    Object* object = ReadThroughFile(identifier.serializedFileIndex, identifier.pathID,
                                     entry.instanceID, 1, isPersistent, nullptr);
    entry.object = object;
    StepProgress(progress);
    if (object != nullptr)
        object->AwakeFromLoadThreaded();
    // Set last, with release order: a main thread that sees 1 through its acquire load also sees
    // the object pointer and what the threaded awake wrote. A failed read is marked complete too,
    // or its entry would stall the queue for good.
    entry.complete.store(1, std::memory_order_release);
}

Object* PersistentManager::ReadObjectThreaded(int32_t instanceID) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (ThreadLoadedObject* queued = FindQueuedObject(instanceID);
        queued != nullptr && queued->object != nullptr)
        return queued->object;
    ObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToIdentifier(instanceID, identifier) ||
        identifier.serializedFileIndex == -1 ||
        GetStreamEntry(identifier.serializedFileIndex) == nullptr)
        return nullptr;
    {
        std::lock_guard<std::recursive_mutex> integrationLock(m_IntegrationMutex);
        // Notes the ID as read out of turn, so that a batch load in progress skips it when it
        // reaches it. The batch empties the set at its end.
        m_ThreadLoaded.insert(instanceID);
    }
    // IDs in the preallocated range belong to a LoadFileCompletelyThreaded call with preallocate
    // set; objects pulled in on request get the same non-persistent flag as those read by its own
    // loop.
    const bool persistent = !m_Remapper.IsInPreallocatedRange(instanceID);
    ThreadLoadedObject& entry = AddToIntegrationQueue(instanceID);
    Object* object = ReadThroughFile(identifier.serializedFileIndex, identifier.pathID, instanceID,
                                     1, persistent, nullptr);
    entry.object = object;
    if (object != nullptr)
        object->AwakeFromLoadThreaded();
    entry.complete.store(1, std::memory_order_release);
    return object;
}

void PersistentManager::LoadObjectsThreaded(const int32_t* instanceIDs, int count,
                                            LoadProgress* progress) {
    if (count <= 0)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // Works on a copy, because the filter overwrites entries with 0 and the caller's list is
    // const.
    std::vector<int32_t> ids(instanceIDs, instanceIDs + count);
    FilterQueuedAndLoadedIDs(ids.data(), ids.size());
    for (int32_t id : ids) {
        ObjectIdentifier identifier;
        bool skip = id == 0;
        if (!skip) {
            // Checked again for each ID, since reading an earlier object can bring in a later one:
            // if loading 10 calls ReadObjectThreaded for 11, then 11 is already queued when its
            // turn comes.
            std::lock_guard<std::recursive_mutex> integrationLock(m_IntegrationMutex);
            skip = m_ThreadLoaded.count(id) != 0 || m_QueueIndex.Contains(id);
        }
        if (!skip)
            skip = !m_Remapper.InstanceIDToIdentifier(id, identifier) ||
                   identifier.serializedFileIndex == -1 ||
                   GetStreamEntry(identifier.serializedFileIndex) == nullptr;
        if (skip) {
            // Skipped IDs count as done, so the progress moves by one step per requested ID.
            StepProgress(progress);
            continue;
        }
        ReadQueuedThreaded(AddToIntegrationQueue(id), identifier, true, progress);
    }
    std::lock_guard<std::recursive_mutex> integrationLock(m_IntegrationMutex);
    m_ThreadLoaded.clear();
}

// Resolves the file, maps path IDs to instance IDs, then queues and reads the objects one by one
// while holding m_Mutex throughout. A non-null instanceIDs array receives the mapped IDs; without
// preallocate, those filtered out as queued or loaded are left as 0 in it.
bool PersistentManager::LoadFileCompletelyThreaded(const std::string& pathName,
                                                   const int32_t* pathIDs, int32_t* instanceIDs,
                                                   int count, bool preallocate,
                                                   LoadProgress* progress) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    const int32_t fileIndex = InsertPathName(pathName, true);
    SerializedFile* file = GetStreamEntry(fileIndex);
    if (file == nullptr)
        return true;
    std::vector<int32_t> collected;
    // A count of -1 asks for every loadable object of the file. Only then is the progress total
    // raised here, as the number was not known before.
    if (count == -1) {
        file->CollectLoadablePathIDs(collected);
        pathIDs = collected.data();
        count = static_cast<int>(collected.size());
        if (progress != nullptr)
            progress->total += float(count);
    }
    if (count < 0)
        return true;
    std::vector<int32_t> temporaryIDs;
    if (instanceIDs == nullptr) {
        temporaryIDs.resize(static_cast<size_t>(count));
        instanceIDs = temporaryIDs.data();
    }
    if (preallocate) {
        // The range is sized by the largest path ID, not by the count: path IDs 3, 9 and -2 give
        // 9. It must be set before the IDs are created below, so that they come from it.
        int32_t largest = 0;
        for (int i = 0; i < count; ++i)
            largest = std::max(largest, pathIDs[i]);
        if (!m_Remapper.SetPreallocatedRange(fileIndex, largest))
            return true;
        // Negative path IDs would fall below the range onto other objects' IDs: they get 0.
        for (int i = 0; i < count; ++i)
            instanceIDs[i] = m_Remapper.GetOrCreateInstanceID(fileIndex, pathIDs[i]);
    } else {
        for (int i = 0; i < count; ++i)
            instanceIDs[i] = m_Remapper.GetOrCreateInstanceID(fileIndex, pathIDs[i]);
        FilterQueuedAndLoadedIDs(instanceIDs, static_cast<size_t>(count));
    }
    {
        std::lock_guard<std::recursive_mutex> integrationLock(m_IntegrationMutex);
        // Only the queue index is sized for the file: the thread-loaded set holds just the
        // objects read out of turn on request, and a set sized for the whole file would be
        // allocated and wiped on every load.
        m_QueueIndex.Reserve(m_QueueIndex.Size() + static_cast<size_t>(count));
    }
    for (int i = 0; i < count; ++i) {
        const int32_t id = instanceIDs[i];
        ThreadLoadedObject* entry = nullptr;
        if (id != 0) {
            // A path ID listed twice is read once: a second object under the same ID would
            // replace the first in the ID map. The check and the queueing share one lock.
            std::lock_guard<std::recursive_mutex> integrationLock(m_IntegrationMutex);
            if (m_ThreadLoaded.count(id) == 0 && !m_QueueIndex.Contains(id))
                entry = &AddToIntegrationQueue(id);
        }
        if (entry == nullptr) {
            StepProgress(progress);
            continue;
        }
        // Preallocated objects are read as not persistent, the others as persistent.
        ReadQueuedThreaded(*entry, ObjectIdentifier{fileIndex, pathIDs[i]}, !preallocate, progress);
    }
    {
        std::lock_guard<std::recursive_mutex> integrationLock(m_IntegrationMutex);
        m_ThreadLoaded.clear();
    }
    // Cleared only after the last read, because ReadObjectThreaded tests the range while objects
    // are loading.
    if (preallocate)
        m_Remapper.ClearPreallocatedRange();
    return false;
}

// Opens the gate for IntegrateThreadedObjects and blocks the loading thread until the queue is
// empty. The mutex is released before the sleep, as the integrating thread needs it to empty the
// queue. Each wake-up tests the queue itself again under the mutex.
void PersistentManager::WaitForIntegrationQueue() {
    m_IntegrationAllowed.store(1);
    while (true) {
        {
            std::lock_guard<std::recursive_mutex> lock(m_IntegrationMutex);
            if (m_IntegrationQueue.empty())
                break;
        }
        // Sleeps until the main thread's integration (or a collection) empties the queue;
        // the wait returns at once when the length changed since it was read.
        const uint32_t length = m_QueueLength.load(std::memory_order_acquire);
        if (length != 0)
            m_QueueLength.wait(length, std::memory_order_acquire);
    }
    std::lock_guard<std::recursive_mutex> lock(m_IntegrationMutex);
    m_IntegrationAllowed.store(0);
}

// Moves the queued objects into the given queue without registering or awaking them, which is left
// to the caller. Failed reads and entries already taken out of turn are passed over; adding the
// latter would awake them twice.
void PersistentManager::CollectIntegratedObjects(AwakeFromLoadQueue& queue) {
    std::lock_guard<std::recursive_mutex> lock(m_IntegrationMutex);
    queue.Reserve(m_IntegrationQueue.size());
    for (ThreadLoadedObject& entry : m_IntegrationQueue) {
        if (entry.object != nullptr && !entry.taken)
            queue.Add(*entry.object);
    }
    m_IntegrationQueue.clear();
    // Numbering can restart at 0 only because the index, which holds the old numbers, is emptied
    // under the same lock.
    m_QueueFrontSequence = 0;
    m_QueueIndex.Clear();
    PublishQueueLength();
}

// --- any thread ---

bool PersistentManager::HasObjectsAwaitingIntegration() {
    std::lock_guard<std::recursive_mutex> lock(m_IntegrationMutex);
    return !m_IntegrationQueue.empty();
}

// Testing the flag first spares the mutex while loading is under way. The answer may be outdated
// by the time it is used, so IntegrateThreadedObjects tests both conditions itself.
bool PersistentManager::CanIntegrateNow() {
    if (m_IntegrationAllowed.load() == 0)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_IntegrationMutex);
    return !m_IntegrationQueue.empty();
}

// Answers without reading the object, though it may open the file. A queued ID counts as available
// even before its read has finished.
bool PersistentManager::IsObjectAvailable(int32_t instanceID) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (IsQueuedOrThreadLoaded(instanceID))
        return true;
    ObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToIdentifier(instanceID, identifier) ||
        identifier.serializedFileIndex == -1)
        return false;
    SerializedFile* file = GetStreamEntry(identifier.serializedFileIndex);
    if (file == nullptr || !file->HasLiveObject(identifier.pathID))
        return false;
    const ClassTypeRecord* record = FindClassRecord(file->GetClassIDOfObject(identifier.pathID));
    // An object whose class is unknown or abstract cannot be created, so its presence in the file
    // is not enough.
    return record != nullptr && !record->isAbstract;
}
