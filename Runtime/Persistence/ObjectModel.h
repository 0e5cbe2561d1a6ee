#pragma once
// What persistence needs of the engine core's object model (class registry, instance-ID map,
// run-time ID counter), behind one narrow interface. The engine core provides the real one;
// `SimpleObjectModel` is a self-contained stand-in used until then and by tools and tests.
#include <cstddef>
#include <cstdint>

class PersistentObject;

using ObjectFactory = PersistentObject* (*)();

struct ClassRecord {
    int32_t classID = -1;
    int32_t baseClassID = -1;
    const char* name = "";
    size_t objectSize = 0;
    ObjectFactory factory = nullptr;
    bool isAbstract = false;
};

// Well-known class IDs used by the awake queue and the reader.
enum : int32_t {
    kClassGameObject = 1,
    kClassComponent = 2,
    kClassGameManager = 9,
    kClassRigidbody2D = 50,
    kClassRigidbody = 54,
    kClassAnimator = 95,
    kClassFerroxBehaviour = 114,
    kClassTerrainData = 156,
    kClassCanvas = 223,
};

class ObjectModel {
public:
    virtual ~ObjectModel() = default;

    virtual const ClassRecord* FindClassRecord(int32_t classID) = 0;
    virtual bool IsDerivedFrom(int32_t classID, int32_t baseClassID) = 0;
    virtual const char* GetClassName(int32_t classID) = 0;
    // Creation mode 0 enters the object in the instance-ID map, 1 (loading thread) does not.
    // An instance ID of 0 gives the object the next run-time ID.
    virtual PersistentObject* CreateObjectFromClassID(int32_t classID, int32_t instanceID,
                                                      int creationMode) = 0;
    // Looks in the instance-ID map only; never loads.
    virtual PersistentObject* FindInIDMap(int32_t instanceID) = 0;
    virtual void RegisterInstanceIDLocked(PersistentObject* object) = 0;
    // Stores the class ID in the flags word and enters the object; the caller holds the lock.
    virtual void RegisterInstanceIDWithClass(PersistentObject* object) = 0;
    // Erases the object from the map and deletes it.
    virtual void UnregisterAndDelete(PersistentObject* object) = 0;
    virtual void LockObjectIDMap() = 0;
    virtual void UnlockObjectIDMap() = 0;
    // Replaces by 0 every listed ID present in the map; the caller holds the lock.
    virtual void FilterAlreadyLoadedIDs(int32_t* instanceIDs, size_t count) = 0;
    virtual void LowerInstanceIDCounter() = 0;
    // Execution order of the script a script behaviour carries; 0 without one.
    virtual int32_t ScriptExecutionOrderOf(PersistentObject* behaviour) = 0;
    virtual bool IsMainThread() = 0;
};

// The object model persistence works with (a `SimpleObjectModel` unless one is installed).
ObjectModel& GetObjectModel();
void SetObjectModel(ObjectModel* model);

// Resolution of references held as instance IDs.
PersistentObject* LoadObjectByInstanceID(int32_t instanceID);
PersistentObject* ResolveInstanceID(int32_t instanceID);
PersistentObject* LoadObjectByInstanceIDThreadSafe(int32_t instanceID);
// Detaching objects from their files and deleting them.
void UnloadObjectByInstanceID(int32_t instanceID);
void DestroySingleObject(PersistentObject* object);
