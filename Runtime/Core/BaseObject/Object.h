#pragma once
// Object: the base of every engine object (game objects, components, assets, managers).
//
// Each object carries a 32-bit instance ID by which everything else refers to it:
// run-time objects take negative even IDs counting down by 2 from -12 (from -10002 once
// LowerInstanceIDCounter ran), objects read from files take positive IDs handed out by
// the persistent manager; 0 is no object. A process-wide map turns IDs back into
// objects; on the main thread it is read without a lock, every other thread and every
// insertion or removal takes the recursive ID-map mutex (LockObjectIDMap).
//
// The flags word packs: memory label (bits 0-12), allocation-header bit (13), hide
// flags (15-18), persistent bit (19) and class ID (20-31).

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/ObjectTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class StreamedBinaryWrite;
class StreamedBinaryRead;
class RemapPPtrTransfer;
class TypeTreeBuilder;
struct ClassTypeRecord;

class Object {
public:
    // Object-event callback: (user data, object, event code). Code 2: being destroyed.
    using EventCallback = void (*)(void* userData, Object* sender, int eventCode);
    static constexpr int kWillDestroyEvent = 2;

    Object(MemLabelId label, ObjectCreationMode mode);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual bool CleanupBeforeDelete() { return false; }
    virtual void AwakeFromLoad(AwakeFromLoadMode) {}
    virtual void AwakeFromLoadThreaded() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {}
    // The reset step after a component is added that reads the rest of its game object
    // (colliders and navigation agents fit themselves to the renderer bounds).
    virtual void ResetWithContext() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char*) {}
    virtual bool IsContainerLike() const { return false; }
    virtual void SetHideFlags(unsigned flags);
    virtual std::size_t GetRuntimeMemorySize() const { return 0; }
    virtual int GetClassID() const { return ClassID_Object; }
    virtual bool IsScriptBehaviour() const { return false; }
    // The serialization passes; the persistence layer defines the transfer classes.
    virtual void TransferWrite(StreamedBinaryWrite&) {}
    virtual void TransferRead(StreamedBinaryRead&) {}
    virtual void TransferRemap(RemapPPtrTransfer&) {}
    virtual void TransferTypeTree(TypeTreeBuilder&) {}
    // True when the serialized layout depends on the instance (script behaviours): copying
    // serialized state then first compares the two objects' type trees.
    virtual bool HasPerInstanceLayout() const { return false; }
    // Object itself transfers no fields; a class's transfer code calls its base's first.
    template <class TransferFunction> void Transfer(TransferFunction&) {}

    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int id) { m_InstanceID = id; }
    std::uint32_t GetFlagsWord() const { return m_Flags; }
    MemLabelId GetMemoryLabel() const {
        return MemLabelId(static_cast<int32_t>(m_Flags & 0x1fffu));
    }
    bool HasAllocationHeader() const { return (m_Flags >> 13) & 1u; }
    unsigned GetHideFlags() const { return (m_Flags >> 15) & 0xfu; }
    bool IsPersistent() const { return (m_Flags >> 19) & 1u; }
    void SetIsPersistent(bool persistent);
    // The class ID recorded when the object entered the instance-ID map.
    int GetCachedClassID() const { return static_cast<int>(m_Flags >> 20); }
    void SetCachedClassID(int classID);
    const std::string& GetClassName() const;
    bool IsDerivedFrom(int classID) const;

    // Events, main thread only. AddEvent puts the entry at the front.
    void AddEvent(EventCallback callback, void* userData);
    void RemoveEvent(EventCallback callback, void* userData);
    bool HasEvent(EventCallback callback, void* userData) const;
    void InvokeEvent(int eventCode);
    void FreeAllEvents();

    // Script-side wrapper binding (the scripting bridge supplies the GC handles).
    void SetCachedScriptingObject(ScriptingObjectPtr wrapper);
    ScriptingObjectPtr GetCachedScriptingObject() const { return m_CachedScriptingObject; }
    std::uint32_t GetGCHandle() const { return m_GCHandle; }
    // Null-aware comparison of two wrappers; with b null: whether a counts as null.
    static bool CompareBaseObjects(ScriptingObjectPtr a, ScriptingObjectPtr b);

    // Objects a file creates share blocks per class (see ObjectSlabs): the distance in bytes
    // from the block's start to the object's most-derived start, 0 for an object of its own
    // allocation. Set by the factory right after construction.
    std::uint32_t GetSlabOffset() const { return m_SlabOffset; }
    void SetSlabOffset(std::uint32_t offset) { m_SlabOffset = offset; }

private:
    struct EventEntry;

    std::int32_t m_InstanceID = 0;
    std::uint32_t m_Flags = 0;
    EventEntry* m_EventIndex = nullptr;
    std::uint32_t m_GCHandle = 0;
    // In the padding before the next pointer: the object's size is unchanged.
    std::uint32_t m_SlabOffset = 0;
    ScriptingObjectPtr m_CachedScriptingObject = nullptr;
};
static_assert(sizeof(Object) == 5 * sizeof(void*), "the slab offset lives in padding");

// --- instance IDs and the ID-to-object map ---
void LockObjectIDMap();
void UnlockObjectIDMap();
// RAII form of the two calls above.
class ObjectIDMapLock {
public:
    ObjectIDMapLock() { LockObjectIDMap(); }
    ~ObjectIDMapLock() { UnlockObjectIDMap(); }
    ObjectIDMapLock(const ObjectIDMapLock&) = delete;
    ObjectIDMapLock& operator=(const ObjectIDMapLock&) = delete;
};

void AssignInstanceID(Object* object);
void LowerInstanceIDCounter();
// The counter value most recently handed out (test and diagnostics use).
int GetLastRuntimeInstanceID();
void RegisterInstanceIDLocked(Object* object);
void RegisterInstanceIDWithClass(Object* object); // caller holds the mutex
// Starts loading the ID map's bucket for an ID about to be registered (caller holds the
// mutex); only a hint, for batches.
void PrefetchInstanceIDMapBucket(int instanceID);

Object* CreateObjectFromClassID(int classID, int instanceID, MemLabelId label,
                                ObjectCreationMode mode);
// The same with the class's record looked up by the caller (once per class for a batch).
Object* CreateObjectFromClassRecord(const ClassTypeRecord& record, int instanceID, MemLabelId label,
                                    ObjectCreationMode mode);

Object* FindObjectByInstanceIDNoLock(int instanceID);
Object* FindObjectByInstanceIDLocked(int instanceID);
// Main-thread resolution of a reference: map first, then the persistent manager.
Object* ResolveInstanceID(int instanceID);
Object* LoadObjectByInstanceID(int instanceID);
Object* LoadObjectByInstanceIDThreadSafe(int instanceID);
bool IsInstanceIDAvailable(int instanceID);
void FilterAlreadyLoadedIDs(int* ids, int count); // caller holds the mutex
// Walk the whole map for objects deriving from classID; with sorted they come in
// ascending instance ID, otherwise in bucket order. Null lists only count.
int FindInstanceIDsOfClass(int classID, std::vector<int>* out, bool sorted);
int FindObjectsOfClass(int classID, std::vector<Object*>* out, bool sorted);
bool FileAndPathIDToInstanceID(int fileID, std::int64_t pathID, int& instanceID);
bool InstanceIDToFileAndPathID(int instanceID, int& fileID, std::int64_t& pathID);
// Whether the script wrapper refers to a live engine object (see CompareBaseObjects).
bool IsScriptObjectAlive(ScriptingObjectPtr wrapper);

// --- destruction ---
void DestroySingleObject(Object* object);
void UnloadObjectByInstanceID(int instanceID);
void DeleteObjectLocked(Object* object);
void DeleteObjectInternal(Object* object);
// Fires the object's event list and clears it, takes its instance ID out of the map and then
// calls the object-destroyed callback, when one is installed.
void UnregisterObject(Object* object);
// One process-wide callback told of every object leaving the instance-ID map (with the ID it
// had); none is installed by default. Called with the map's lock free or held by the caller.
using ObjectDestroyedCallback = void (*)(Object& object, int instanceID);
void SetObjectDestroyedCallback(ObjectDestroyedCallback callback);
// Moves each time an object leaves the instance-ID map (destroyed or unloaded): pointers to
// objects taken while it stands still point at those objects.
std::uint64_t UnregisteredObjectCount();
void DestroyAndFreeObject(Object* object);

// Set around user code (physics callbacks, animation events) that must not destroy at once.
bool GetDisableImmediateDestruction();
void SetDisableImmediateDestruction(bool disable);

// Typed helpers.
template <class T> T* CreateObjectOfClass(int classID, MemLabelId label = kMemBaseObject) {
    return static_cast<T*>(CreateObjectFromClassID(classID, 0, label, kCreateObjectDefault));
}
