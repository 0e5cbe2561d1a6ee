/*
 * Passes the engine core's persistence requests on to the global PersistentManager, which is
 * looked up afresh on each call, so the adapter keeps no state of its own. While there is no
 * manager, reads give null and queries give false. Beyond forwarding, it converts between the
 * core's 64-bit path IDs and the manager's 32-bit ones, and turns a resulting ID of 0 into a false
 * return. The awake methods work on the objects or the queue handed in and need no manager. The
 * install and uninstall functions put the single adapter instance into the hooks slot and take it
 * out.
 */
#include "Persistence/PersistentManagerHooksAdapter.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Persistence/AwakeFromLoadQueue.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializedFile.h"

#include <limits>

namespace {
PersistentManagerHooksAdapter g_Adapter;
} // namespace

Object* PersistentManagerHooksAdapter::ReadObject(int instanceID) {
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr ? manager->ReadObject(instanceID) : nullptr;
}

Object* PersistentManagerHooksAdapter::ReadObjectThreaded(int instanceID) {
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr ? manager->ReadObjectThreaded(instanceID) : nullptr;
}

bool PersistentManagerHooksAdapter::IsInstanceIDAvailable(int instanceID) {
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr && manager->IsObjectAvailable(instanceID);
}

void PersistentManagerHooksAdapter::MakeObjectUnpersistent(int instanceID, int mode) {
    if (PersistentManager* manager = GetPersistentManager())
        manager->MakeObjectUnpersistent(instanceID, mode);
}

bool PersistentManagerHooksAdapter::InstanceIDToLocalIdentifier(int instanceID, int& fileID,
                                                                std::int64_t& pathID) {
    // Both outputs are cleared first, so a caller that ignores the result still reads 0 and 0 when
    // there is no manager.
    fileID = 0;
    pathID = 0;
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr)
        return false;
    int32_t localPathID = 0;
    manager->InstanceIDToLocalIdentifier(instanceID, fileID, localPathID);
    pathID = localPathID;
    return localPathID != 0;
}

bool PersistentManagerHooksAdapter::LocalIdentifierToInstanceID(int fileID, std::int64_t pathID,
                                                                int& instanceID) {
    instanceID = 0;
    PersistentManager* manager = GetPersistentManager();
    // The range is tested before the cast below: 4294967297 would narrow to 1 and name a different
    // object.
    if (manager == nullptr || pathID < std::numeric_limits<int32_t>::min() ||
        pathID > std::numeric_limits<int32_t>::max())
        return false;
    instanceID = manager->LocalIdentifierToInstanceID(fileID, static_cast<int32_t>(pathID));
    return instanceID != 0;
}

// Appends a (class ID, instance ID) pair for each loadable object whose class derives from
// baseClassID; entries already in out stay. The result tells whether the file was obtained, so
// true with nothing appended is possible.
bool PersistentManagerHooksAdapter::ListLoadableObjects(const std::string& path, int baseClassID,
                                                        std::vector<std::pair<int, int>>& out) {
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr)
        return false;
    // One lock around the table read and the ID mapping: the loading thread may be opening
    // or mapping the same file.
    manager->Lock();
    SerializedFile* file = manager->GetSerializedFileForPath(path);
    if (file != nullptr) {
        std::vector<int32_t> pathIDs;
        file->CollectLoadablePathIDs(pathIDs);
        out.reserve(out.size() + pathIDs.size());
        for (int32_t pathID : pathIDs) {
            const int classID = file->GetClassIDOfObject(pathID);
            if (IsDerivedFromClassID(classID, baseClassID))
                out.emplace_back(classID, manager->InstanceIDFromPathAndLocalID(path, pathID));
        }
    }
    manager->Unlock();
    return file != nullptr;
}

void PersistentManagerHooksAdapter::ReserveLowInstanceIDs() {
    if (PersistentManager* manager = GetPersistentManager())
        manager->ReserveLowInstanceIDs();
}

void PersistentManagerHooksAdapter::AwakeObjectsFromLoad(const std::vector<Object*>& objects,
                                                         AwakeFromLoadMode mode) {
    AwakeObjectsThroughQueue(objects, mode);
}

void PersistentManagerHooksAdapter::AwakeManagersAndClear(AwakeFromLoadQueue& queue,
                                                          AwakeFromLoadMode mode) {
    queue.AwakeSingleBucket(0, mode);
    queue.ClearBucket(0);
}

void InstallPersistentManagerHooks() {
    PersistentManagerHooksSlot().Install(&g_Adapter);
}

void UninstallPersistentManagerHooks() {
    // Resets the slot only while this adapter is the one in it; other hooks installed in the
    // meantime stay.
    if (&PersistentManagerHooksSlot().Get() == &g_Adapter)
        PersistentManagerHooksSlot().Reset();
}
