/*
 * Picks the object model in use and resolves, unloads and destroys objects through it and the
 * persistent manager. Resolution looks in the ID map first and reads from a file on a miss. Both
 * removal functions detach the object from its file before deleting it under the map's lock.
 */
#include "Persistence/ObjectModel.h"

#include "Persistence/PersistentManager.h"
#include "Persistence/PersistentObject.h"
#include "Persistence/SimpleObjectModel.h"

namespace {
// Not owned: null selects the default model, which is built on first use.
ObjectModel* g_Installed = nullptr;

ObjectModel& DefaultModel() {
    static SimpleObjectModel model;
    return model;
}
} // namespace

ObjectModel& GetObjectModel() {
    return g_Installed != nullptr ? *g_Installed : DefaultModel();
}

void SetObjectModel(ObjectModel* model) {
    g_Installed = model;
}

PersistentObject* LoadObjectByInstanceID(int32_t instanceID) {
    PersistentManager* manager = GetPersistentManager();
    // Negative IDs are refused here, but ResolveInstanceID still looks them up in the map first.
    if (instanceID <= 0 || manager == nullptr)
        return nullptr;
    return manager->ReadObject(instanceID);
}

PersistentObject* ResolveInstanceID(int32_t instanceID) {
    if (instanceID == 0)
        return nullptr;
    if (PersistentObject* object = GetObjectModel().FindInIDMap(instanceID))
        return object;
    return LoadObjectByInstanceID(instanceID);
}

PersistentObject* LoadObjectByInstanceIDThreadSafe(int32_t instanceID) {
    ObjectModel& model = GetObjectModel();
    if (model.IsMainThread())
        return ResolveInstanceID(instanceID);
    if (instanceID == 0)
        return nullptr;
    // The lock covers just the lookup and is released before the manager starts reading.
    model.LockObjectIDMap();
    PersistentObject* object = model.FindInIDMap(instanceID);
    model.UnlockObjectIDMap();
    if (object != nullptr)
        return object;
    PersistentManager* manager = GetPersistentManager();
    return manager == nullptr ? nullptr : manager->ReadObjectThreaded(instanceID);
}

void UnloadObjectByInstanceID(int32_t instanceID) {
    // Mode 0 drops the ID's mapping without marking the object destroyed in its file;
    // DestroySingleObject passes 1, which does mark it.
    if (PersistentManager* manager = GetPersistentManager())
        manager->MakeObjectUnpersistent(instanceID, 0);
    ObjectModel& model = GetObjectModel();
    model.LockObjectIDMap();
    if (PersistentObject* object = model.FindInIDMap(instanceID))
        model.UnregisterAndDelete(object);
    model.UnlockObjectIDMap();
}

void DestroySingleObject(PersistentObject* object) {
    if (object == nullptr)
        return;
    if (object->IsPersistent()) {
        if (PersistentManager* manager = GetPersistentManager())
            manager->MakeObjectUnpersistent(object->GetInstanceID(), 1);
    }
    ObjectModel& model = GetObjectModel();
    model.LockObjectIDMap();
    model.UnregisterAndDelete(object);
    model.UnlockObjectIDMap();
}
