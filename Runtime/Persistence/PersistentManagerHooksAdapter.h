#pragma once
// Connects the object model of the engine core to the persistent manager: the core asks
// through PersistentManagerHooks (reads of objects not in memory, file identifiers, the
// awake-from-load queue) and this adapter answers from the global PersistentManager.
// CreatePersistentManager installs it and DestroyPersistentManager removes it.
#include "Core/BaseObject/ObjectModelHooks.h"

class PersistentManagerHooksAdapter : public PersistentManagerHooks {
public:
    Object* ReadObject(int instanceID) override;
    Object* ReadObjectThreaded(int instanceID) override;
    bool IsInstanceIDAvailable(int instanceID) override;
    void MakeObjectUnpersistent(int instanceID, int mode) override;
    // Path IDs are 32-bit in this engine's files: wider ones name no object.
    bool InstanceIDToLocalIdentifier(int instanceID, int& fileID, std::int64_t& pathID) override;
    bool LocalIdentifierToInstanceID(int fileID, std::int64_t pathID, int& instanceID) override;
    bool ListLoadableObjects(const std::string& path, int baseClassID,
                             std::vector<std::pair<int, int>>& out) override;
    void ReserveLowInstanceIDs() override;
    void AwakeObjectsFromLoad(const std::vector<Object*>& objects, AwakeFromLoadMode mode) override;
    void AwakeManagersAndClear(AwakeFromLoadQueue& queue, AwakeFromLoadMode mode) override;
};

void InstallPersistentManagerHooks();
void UninstallPersistentManagerHooks();
