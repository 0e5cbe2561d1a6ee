/*
 * Gives objects their instance IDs, finds, loads and destroys them by ID, and manages memory
 * blocks shared by several objects. Creation runs a class factory, sets the instance ID and cached
 * class ID, then normally enters the object in the ID map; lookups consult that map first and may
 * fall back to the persistent manager. Destruction fires the events, takes the ID out of the map,
 * runs the destructor and returns the memory. One mutex covers changes to the map; some functions
 * take it themselves, others rely on the caller.
 */
#include "Core/BaseObject/Object.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelHooks.h"
#include "Core/BaseObject/ObjectRegistryState.h"
#include "Core/Log/InitCallbacks.h"
#include "Core/Memory/BaseAllocator.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Memory/MemoryManagerCore.h"
#include "Core/Memory/MemoryPool.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Core/Threads/CurrentThread.h"
#include "Core/Threads/Mutex.h"

#include <algorithm>
#include <atomic>

// One subscriber in an object's singly linked event list. Entries come from g_EventPool, whose
// element size is kEventEntrySize, so a new field here needs that constant changed too.
struct Object::EventEntry {
    void* userData;
    EventEntry* next;
    EventCallback callback;
};

namespace {

// Created by static initialisation so that it exists before any start-up code runs.
Mutex g_IDMapMutex;
// Null before start-up and after shutdown; lookups then find nothing and insertions do nothing.
ObjectRegistryState* g_State = nullptr;
MemoryPool* g_EventPool = nullptr;
// The run-time ID counter counts down from here; back here when the registry goes.
constexpr int kInitialLowestInstanceID = -10;
int g_LowestInstanceID = kInitialLowestInstanceID;
bool g_DisableImmediateDestruction = false;

// {user data, next, callback}: three words.
constexpr std::int32_t kEventEntrySize = 3 * sizeof(void*);
// m_Flags packs several values: bits 0-12 the memory label, 13 the header mark, 15-18 the hide
// flags, 19 persistence and 20-31 the class ID. The setters below clear only their own bits before
// writing.
constexpr std::uint32_t kLabelMask = 0x1fffu;
constexpr std::uint32_t kAllocationHeaderBit = 1u << 13;
constexpr std::uint32_t kHideFlagsMask = 0xfu << 15;
constexpr std::uint32_t kPersistentBit = 1u << 19;
constexpr std::uint32_t kClassIDMask = 0xfffu << 20;

InstanceIDMap* IDMap() {
    return g_State != nullptr ? g_State->idMap : nullptr;
}

void InsertIntoMap(Object* object) {
    if (InstanceIDMap* map = IDMap())
        map->Insert(object->GetInstanceID(), object);
}

void InitializeEventPool() {
    if (g_EventPool == nullptr)
        g_EventPool =
            ONDRA_NEW(MemoryPool, kMemBaseObject)(true, "EventManager", kEventEntrySize, 4096);
}

void CleanupEventPool() {
    ONDRA_DELETE(g_EventPool, kMemBaseObject);
    g_EventPool = nullptr;
}

// The registry comes first among the init callbacks and goes last at shutdown.
const int s_RegistryCallbacks =
    RegisterInitAndCleanupCallbacks(0, &InitializeObjectRegistry, &CleanupObjectRegistry, 0);
const int s_EventPoolCallbacks =
    RegisterInitAndCleanupCallbacks(0, &InitializeEventPool, &CleanupEventPool, 0);

} // namespace

ObjectRegistryState* GetObjectRegistryState() {
    return g_State;
}

void InitializeObjectRegistry() {
    if (g_State != nullptr)
        return;
    g_State = ONDRA_NEW(ObjectRegistryState, kMemBaseObject)();
    // 131072 buckets: the first 65536 objects load without a rehash.
    g_State->idMap = ONDRA_NEW(InstanceIDMap, kMemBaseObject)(131072);
    InitializeEventPool();
}

void CleanupObjectRegistry() {
    if (g_State == nullptr)
        return;
    ONDRA_DELETE(g_State->idMap, kMemBaseObject);
    ONDRA_DELETE(g_State, kMemBaseObject);
    g_State = nullptr;
    ObjectIDMapLock lock;
    g_LowestInstanceID = kInitialLowestInstanceID;
}

// --- Object ---

Object::Object(MemLabelId label, ObjectCreationMode) {
    m_Flags = static_cast<std::uint32_t>(label.identifier) & kLabelMask;
    // Bit 13: the label's allocator keeps a header for each of its allocations.
    const BaseAllocator* allocator = GetMemoryManager().GetAllocator(label);
    if (allocator != nullptr && allocator->GetAllocationHeader(this) != nullptr)
        m_Flags |= kAllocationHeaderBit;
}

Object::~Object() {
    if (m_CachedScriptingObject != nullptr)
        SetCachedScriptingObject(nullptr);
}

void Object::SetHideFlags(unsigned flags) {
    m_Flags = (m_Flags & ~kHideFlagsMask) | ((flags & 15u) << 15);
}

void Object::SetIsPersistent(bool persistent) {
    m_Flags = persistent ? (m_Flags | kPersistentBit) : (m_Flags & ~kPersistentBit);
}

// Twelve bits are kept, so class IDs must lie in 0-4095; NamedObject's 130 becomes 130 << 20.
// IsDerivedFrom and the class searches read this cached value, so it must be set before they are
// used.
void Object::SetCachedClassID(int classID) {
    m_Flags = (m_Flags & ~kClassIDMask) | ((static_cast<std::uint32_t>(classID) & 0xfffu) << 20);
}

const std::string& Object::GetClassName() const {
    return ::GetClassName(GetCachedClassID());
}

bool Object::IsDerivedFrom(int classID) const {
    return IsDerivedFromClassID(GetCachedClassID(), classID);
}

// Puts the entry at the head, so the newest subscriber is called first. The same pair can be added
// twice and then takes two removals.
void Object::AddEvent(EventCallback callback, void* userData) {
    InitializeEventPool();
    auto* entry = static_cast<EventEntry*>(g_EventPool->Allocate());
    *entry = EventEntry{userData, m_EventIndex, callback};
    m_EventIndex = entry;
}

void Object::RemoveEvent(EventCallback callback, void* userData) {
    // link points at whichever pointer leads to the entry, the head or the previous entry's next,
    // so both are unlinked the same way. Only the newest match goes.
    for (EventEntry** link = &m_EventIndex; *link != nullptr; link = &(*link)->next) {
        EventEntry* entry = *link;
        if (entry->callback == callback && entry->userData == userData) {
            *link = entry->next;
            g_EventPool->Deallocate(entry);
            return;
        }
    }
}

bool Object::HasEvent(EventCallback callback, void* userData) const {
    for (const EventEntry* e = m_EventIndex; e != nullptr; e = e->next)
        if (e->callback == callback && e->userData == userData)
            return true;
    return false;
}

// Entries a callback adds go in front of the walk and wait for the next event.
void Object::InvokeEvent(int eventCode) {
    for (EventEntry* e = m_EventIndex; e != nullptr;) {
        EventEntry* next = e->next; // the callback may remove its own entry
        e->callback(e->userData, this, eventCode);
        e = next;
    }
}

void Object::FreeAllEvents() {
    while (m_EventIndex != nullptr) {
        EventEntry* next = m_EventIndex->next;
        g_EventPool->Deallocate(m_EventIndex);
        m_EventIndex = next;
    }
}

void Object::SetCachedScriptingObject(ScriptingObjectPtr wrapper) {
    ScriptingBridge& scripting = ScriptingBridgeSlot().Get();
    if (wrapper != nullptr) {
        m_GCHandle = scripting.CreateGCHandle(wrapper);
        m_CachedScriptingObject = wrapper;
        return;
    }
    if (m_CachedScriptingObject == nullptr)
        return;
    scripting.ClearCachedPtr(m_CachedScriptingObject);
    scripting.FreeGCHandle(m_GCHandle);
    m_GCHandle = 0;
    m_CachedScriptingObject = nullptr;
}

bool IsScriptObjectAlive(ScriptingObjectPtr wrapper) {
    if (wrapper == nullptr)
        return false;
    ScriptingBridge& scripting = ScriptingBridgeSlot().Get();
    if (scripting.GetCachedPtr(wrapper) != nullptr)
        return true;
    // A wrapper with no cached pointer may still stand for an object that is not loaded: resolving
    // its instance ID can read that object in. FerroxBehaviour objects found that way do not count
    // as alive.
    Object* object = ResolveInstanceID(scripting.GetWrapperInstanceID(wrapper));
    return object != nullptr && IsClassRegistered(object->GetCachedClassID()) &&
           object->GetCachedClassID() != ClassID_FerroxBehaviour;
}

bool Object::CompareBaseObjects(ScriptingObjectPtr a, ScriptingObjectPtr b) {
    // Dead wrappers count as null: two dead ones are equal, a dead and a live one differ, and two
    // live ones are equal when their instance IDs match.
    const bool aNull = !IsScriptObjectAlive(a);
    if (b == nullptr)
        return aNull;
    const bool bNull = !IsScriptObjectAlive(b);
    if (aNull || bNull)
        return aNull == bNull;
    ScriptingBridge& scripting = ScriptingBridgeSlot().Get();
    return scripting.GetWrapperInstanceID(a) == scripting.GetWrapperInstanceID(b);
}

// --- instance IDs ---

void LockObjectIDMap() {
    g_IDMapMutex.Lock();
}
void UnlockObjectIDMap() {
    g_IDMapMutex.Unlock();
}

// Run-time IDs are negative and step by two: from -10 the first object gets -12, the next -14. The
// ID is set before registering because the map insertion reads it from the object.
void AssignInstanceID(Object* object) {
    ObjectIDMapLock lock;
    g_LowestInstanceID -= 2;
    object->SetInstanceID(g_LowestInstanceID);
    RegisterInstanceIDWithClass(object);
}

// Moves the counter down to -10000, so the next ID is -10002; a counter already lower stays, since
// raising it would hand out IDs again.
void LowerInstanceIDCounter() {
    ObjectIDMapLock lock;
    if (g_LowestInstanceID > -10000)
        g_LowestInstanceID = -10000;
}

int GetLastRuntimeInstanceID() {
    return g_LowestInstanceID;
}

void RegisterInstanceIDLocked(Object* object) {
    ObjectIDMapLock lock;
    InsertIntoMap(object);
}

void PrefetchInstanceIDMapBucket(int instanceID) {
    if (const InstanceIDMap* map = IDMap())
        map->Prefetch(instanceID);
}

// Does not lock: the caller holds the map mutex and has set the instance ID.
void RegisterInstanceIDWithClass(Object* object) {
    object->SetCachedClassID(object->GetClassID());
    InsertIntoMap(object);
}

Object* CreateObjectFromClassID(int classID, int instanceID, MemLabelId label,
                                ObjectCreationMode mode) {
    const ClassTypeRecord* record = FindClassRecord(classID);
    if (record == nullptr)
        return nullptr;
    return CreateObjectFromClassRecord(*record, instanceID, label, mode);
}

Object* CreateObjectFromClassRecord(const ClassTypeRecord& record, int instanceID, MemLabelId label,
                                    ObjectCreationMode mode) {
    if (record.factory == nullptr)
        return nullptr;
    Object* object = record.factory(label, mode);
    if (object == nullptr)
        return nullptr;
    // With a given ID, the default mode inserts under the lock and the no-lock mode inserts
    // without taking it; any other mode returns an object that no ID lookup finds until the caller
    // registers it.
    if (instanceID != 0) {
        object->SetInstanceID(instanceID);
        object->SetCachedClassID(object->GetClassID());
        if (mode == kCreateObjectDefault)
            RegisterInstanceIDLocked(object);
        else if (mode == kCreateObjectDefaultNoLock)
            InsertIntoMap(object);
        return object;
    }
    // The steps of AssignInstanceID without its lock, which the caller in this mode must hold, as
    // the counter and the map both change. Without a given ID the object is entered in the map
    // whatever the mode.
    if (mode == kCreateObjectDefaultNoLock) {
        g_LowestInstanceID -= 2;
        object->SetInstanceID(g_LowestInstanceID);
        RegisterInstanceIDWithClass(object);
    } else {
        AssignInstanceID(object);
    }
    return object;
}

// --- lookup ---

Object* FindObjectByInstanceIDNoLock(int instanceID) {
    InstanceIDMap* map = IDMap();
    return map != nullptr ? map->Find(instanceID) : nullptr;
}

Object* FindObjectByInstanceIDLocked(int instanceID) {
    ObjectIDMapLock lock;
    return FindObjectByInstanceIDNoLock(instanceID);
}

Object* ResolveInstanceID(int instanceID) {
    if (instanceID == 0)
        return nullptr;
    if (Object* object = FindObjectByInstanceIDNoLock(instanceID))
        return object;
    return LoadObjectByInstanceID(instanceID);
}

Object* LoadObjectByInstanceID(int instanceID) {
    // Only positive IDs are passed on for reading; negative ones are given to objects made at run
    // time.
    if (instanceID <= 0)
        return nullptr;
    return PersistentManagerHooksSlot().Get().ReadObject(instanceID);
}

Object* LoadObjectByInstanceIDThreadSafe(int instanceID) {
    // The main thread uses the unlocked lookup and the ordinary read. Other threads look up under
    // the lock, which is released before the threaded read starts.
    if (IsMainThread())
        return ResolveInstanceID(instanceID);
    if (instanceID == 0)
        return nullptr;
    if (Object* object = FindObjectByInstanceIDLocked(instanceID))
        return object;
    if (instanceID < 0)
        return nullptr;
    return PersistentManagerHooksSlot().Get().ReadObjectThreaded(instanceID);
}

bool IsInstanceIDAvailable(int instanceID) {
    if (instanceID == 0)
        return false;
    if (FindObjectByInstanceIDNoLock(instanceID) != nullptr)
        return true;
    return PersistentManagerHooksSlot().Get().IsInstanceIDAvailable(instanceID);
}

// Zeroes the entries whose objects are in the map and leaves the rest in place: {5, 8, 9} with 8
// loaded becomes {5, 0, 9}.
void FilterAlreadyLoadedIDs(int* ids, int count) {
    InstanceIDMap* map = IDMap();
    for (int i = 0; map != nullptr && i < count; ++i)
        if (map->Contains(ids[i]))
            ids[i] = 0;
}

int FindObjectsOfClass(int classID, std::vector<Object*>* out, bool sorted) {
    InstanceIDMap* map = IDMap();
    if (map == nullptr)
        return 0;
    // Counting alone makes no list; a list is appended to in place (level loads and the
    // unused-asset collection walk every object several times per load).
    if (out == nullptr) {
        int count = 0;
        for (const InstanceIDMap::Bucket bucket : *map)
            if (bucket.value != nullptr &&
                IsDerivedFromClassID(bucket.value->GetCachedClassID(), classID))
                ++count;
        return count;
    }
    // Where this call's results begin: the sort and the returned count leave earlier entries of
    // the list alone.
    const std::size_t first = out->size();
    for (const InstanceIDMap::Bucket bucket : *map)
        if (bucket.value != nullptr &&
            IsDerivedFromClassID(bucket.value->GetCachedClassID(), classID))
            out->push_back(bucket.value);
    if (sorted)
        std::sort(out->begin() + static_cast<std::ptrdiff_t>(first), out->end(),
                  [](const Object* a, const Object* b) {
                      return a->GetInstanceID() < b->GetInstanceID();
                  });
    return static_cast<int>(out->size() - first);
}

int FindInstanceIDsOfClass(int classID, std::vector<int>* out, bool sorted) {
    std::vector<Object*> objects;
    const int count = FindObjectsOfClass(classID, &objects, sorted);
    if (out != nullptr)
        for (const Object* object : objects)
            out->push_back(object->GetInstanceID());
    return count;
}

bool FileAndPathIDToInstanceID(int fileID, std::int64_t pathID, int& instanceID) {
    return PersistentManagerHooksSlot().Get().LocalIdentifierToInstanceID(fileID, pathID,
                                                                          instanceID);
}

bool InstanceIDToFileAndPathID(int instanceID, int& fileID, std::int64_t& pathID) {
    return PersistentManagerHooksSlot().Get().InstanceIDToLocalIdentifier(instanceID, fileID,
                                                                          pathID);
}

// --- destruction ---

void DestroySingleObject(Object* object) {
    if (object == nullptr)
        return;
    // Must come before the deletion, which resets the instance ID to 0.
    if (object->IsPersistent())
        PersistentManagerHooksSlot().Get().MakeObjectUnpersistent(object->GetInstanceID(), 1);
    DeleteObjectLocked(object);
}

void UnloadObjectByInstanceID(int instanceID) {
    PersistentManagerHooksSlot().Get().MakeObjectUnpersistent(instanceID, 0);
    ObjectIDMapLock lock;
    if (Object* object = FindObjectByInstanceIDNoLock(instanceID))
        DeleteObjectInternal(object);
}

void DeleteObjectLocked(Object* object) {
    // Held throughout destruction, including the event callbacks and the destructor.
    // UnregisterObject locks the same mutex again inside, so it has to allow nested locking by one
    // thread.
    ObjectIDMapLock lock;
    DeleteObjectInternal(object);
}

void DeleteObjectInternal(Object* object) {
    if (object == nullptr)
        return;
    UnregisterObject(object);
    DestroyAndFreeObject(object);
}

namespace {
// Relaxed: a reader compares two readings on its own thread.
std::atomic<std::uint64_t> g_UnregisteredObjects{0};
std::atomic<ObjectDestroyedCallback> g_ObjectDestroyed{nullptr};
} // namespace

void SetObjectDestroyedCallback(ObjectDestroyedCallback callback) {
    g_ObjectDestroyed.store(callback, std::memory_order_release);
}

std::uint64_t UnregisteredObjectCount() {
    return g_UnregisteredObjects.load(std::memory_order_relaxed);
}

// Subscribers are called while the object still has its ID and its map entry. The old ID is kept
// in a local because the object's own is already 0 when the destroyed callback receives it.
void UnregisterObject(Object* object) {
    object->InvokeEvent(Object::kWillDestroyEvent);
    object->FreeAllEvents();
    const int instanceID = object->GetInstanceID();
    {
        ObjectIDMapLock lock;
        if (InstanceIDMap* map = IDMap())
            map->Erase(instanceID);
    }
    object->SetInstanceID(0);
    g_UnregisteredObjects.fetch_add(1, std::memory_order_relaxed);
    if (ObjectDestroyedCallback callback = g_ObjectDestroyed.load(std::memory_order_acquire))
        callback(*object, instanceID);
}

void DestroyAndFreeObject(Object* object) {
    if (object == nullptr)
        return;
    // Label, slab offset and start address are read first, since the destructor ends the object;
    // dynamic_cast in particular needs it alive. An offset of 0 marks an object with an allocation
    // of its own.
    const MemLabelId label = object->GetMemoryLabel();
    const std::uint32_t slabOffset = object->GetSlabOffset();
    void* memory = dynamic_cast<void*>(object); // start of the most-derived object
    object->~Object();
    if (slabOffset != 0)
        ReleaseObjectSlab(memory, slabOffset);
    else
        FreeWithLabel(memory, label);
}

// --- object slabs ---

// The start of a block of objects: the holds on it and the label it was allocated under. The
// objects follow. A block is made with one hold per slot and one for the set that has it
// open; when the set closes it, the slots never taken and the set's own hold go at once, so
// that taking a slot costs no atomic operation. Each live object then holds it once.
struct ObjectSlab {
    std::atomic<std::uint32_t> holds{0};
    MemLabelId label{0};
    std::size_t stride = 0;
};

namespace {
struct SlabRequest {
    ObjectSlabs* set = nullptr;
    int classID = 0;
};
thread_local constinit SlabRequest t_SlabRequest{};

// align must be a power of two: RoundUp(20, 16) is 35 & ~15 = 32.
constexpr std::size_t RoundUp(std::size_t value, std::size_t align) {
    return (value + align - 1) & ~(align - 1);
}

void DropSlabHolds(ObjectSlab* slab, std::uint32_t count) {
    // fetch_sub returns the count before the drop, so equality means these were the last holds.
    // Acquire-release order makes other threads' writes to the block visible before it is freed.
    // The label is copied out because it lives in that block.
    if (slab->holds.fetch_sub(count, std::memory_order_acq_rel) == count) {
        const MemLabelId label = slab->label;
        slab->~ObjectSlab();
        FreeWithLabel(slab, label);
    }
}
} // namespace

ObjectSlabs::~ObjectSlabs() {
    // A request left pending would point to a destroyed set.
    if (t_SlabRequest.set == this)
        t_SlabRequest = SlabRequest{};
    for (Open& open : m_Open)
        Close(open);
}

void ObjectSlabs::Close(Open& open) {
    // Gives back the untaken slots and the set's own hold: with capacity 16 and 5 slots taken, 12
    // of 17 holds go and 5 remain, one per object. The block can outlive the set until those
    // objects are released.
    if (open.slab != nullptr)
        DropSlabHolds(open.slab, static_cast<std::uint32_t>(open.capacity - open.nextSlot + 1));
    open.slab = nullptr;
}

void ObjectSlabs::Request(int classID) {
    t_SlabRequest = SlabRequest{this, classID};
}

void ObjectSlabs::CancelRequest() {
    t_SlabRequest = SlabRequest{};
}

void* ObjectSlabs::TakeRequested(std::size_t size, std::size_t align, MemLabelId label,
                                 std::uint32_t& offset) {
    const SlabRequest request = t_SlabRequest;
    if (request.set == nullptr)
        return nullptr;
    // Cleared before the slot is taken, so a request serves one allocation and a later one does
    // not get a slot meant for another class.
    t_SlabRequest = SlabRequest{};
    ObjectSlabs& set = *request.set;
    if (set.m_LastOpen < set.m_Open.size() && set.m_Open[set.m_LastOpen].classID == request.classID)
        return set.Take(set.m_Open[set.m_LastOpen], size, align, label, offset);
    for (std::size_t i = 0; i < set.m_Open.size(); ++i) {
        if (set.m_Open[i].classID == request.classID) {
            set.m_LastOpen = i;
            return set.Take(set.m_Open[i], size, align, label, offset);
        }
    }
    set.m_Open.push_back(Open{request.classID});
    set.m_LastOpen = set.m_Open.size() - 1;
    return set.Take(set.m_Open.back(), size, align, label, offset);
}

void* ObjectSlabs::Take(Open& open, std::size_t size, std::size_t align, MemLabelId label,
                        std::uint32_t& offset) {
    const std::size_t stride = RoundUp(size, align);
    // Never 0, as ObjectSlab has a size, so no slot has offset 0, the value that means no slab.
    const std::size_t headerSize = RoundUp(sizeof(ObjectSlab), align);
    if (open.slab != nullptr &&
        (open.slab->label.identifier != label.identifier || open.slab->stride != stride))
        return nullptr; // not what the block was made for: an allocation of its own
    if (open.slab == nullptr || open.nextSlot == open.capacity) {
        Close(open);
        // Blocks of a class grow as the file shows it has many objects of it.
        const std::size_t fitting =
            std::max<std::size_t>(1, (kSlabBytes - std::min(kSlabBytes, headerSize)) / stride);
        // Doubles with each block made, at most 12 times, and is capped by what fits in
        // kSlabBytes. fitting is at least 1, so an object larger than that still gets a block of
        // one slot.
        std::size_t capacity = kFirstObjectsPerSlab << std::min<std::size_t>(open.blocksMade, 12);
        capacity = std::min(capacity, fitting);
        void* block =
            AllocateWithLabel(headerSize + capacity * stride, align, label, 0, __FILE__, __LINE__);
        if (block == nullptr)
            return nullptr; // reported; the object tries an allocation of its own
        open.slab = new (block) ObjectSlab();
        open.slab->holds.store(static_cast<std::uint32_t>(capacity + 1), std::memory_order_relaxed);
        open.slab->label = label;
        open.slab->stride = stride;
        open.nextSlot = 0;
        open.capacity = capacity;
        ++open.blocksMade;
    }
    // With a 32-byte header and a stride of 96, slot 2 lies at 32 + 2 * 96 = 224; the offset is
    // what leads ReleaseObjectSlab from the object back to the header.
    const std::size_t at = headerSize + open.nextSlot * stride;
    ++open.nextSlot;
    offset = static_cast<std::uint32_t>(at);
    return reinterpret_cast<std::uint8_t*>(open.slab) + at;
}

// Gives up one object's hold, after its destructor has run; the last hold to go frees the block,
// on whichever thread that happens.
void ReleaseObjectSlab(void* objectStart, std::uint32_t offset) {
    DropSlabHolds(reinterpret_cast<ObjectSlab*>(static_cast<std::uint8_t*>(objectStart) - offset),
                  1);
}

bool GetDisableImmediateDestruction() {
    return g_DisableImmediateDestruction;
}
// Only stores the switch; the destruction functions above run whatever its value.
void SetDisableImmediateDestruction(bool disable) {
    g_DisableImmediateDestruction = disable;
}
