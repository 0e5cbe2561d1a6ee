#include "TestWorld.h"

#include "Core/BaseObject/Component.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/PPtr.h"
#include "Core/Memory/BaseAllocator.h"
#include "Core/Memory/MemoryManagerCore.h"
#include "Core/Seams/ScriptingBridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using ObjectTest = ObjectWorldTest;

// Passing 0 as the instance ID lets the runtime counter pick one. A test may still destroy the
// object itself, because teardown looks tracked IDs up in the map and skips the ones that are
// gone.
Object* NewObject(int classID = ClassID_GameObject) {
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    TrackForCleanup(object);
    return object;
}

TEST_F(ObjectTest, RuntimeInstanceIDsCountDownByTwo) {
    // These IDs were recorded while the test world booted, two before and two after the counter
    // was lowered. Lowering moves the counter to -10000, so the next object gets -10002, and the
    // repeated call before -10004 changes nothing.
    EXPECT_EQ(FirstRuntimeInstanceIDs(), (std::vector<int>{-12, -14, -10002, -10004}));
    Object* a = NewObject();
    Object* b = NewObject();
    EXPECT_EQ(b->GetInstanceID(), a->GetInstanceID() - 2);
    EXPECT_EQ(a->GetInstanceID() % 2, 0);
    LowerInstanceIDCounter(); // already below -10000: no change
    EXPECT_EQ(NewObject()->GetInstanceID(), b->GetInstanceID() - 2);
}

TEST_F(ObjectTest, FlagsWordPacksLabelHideFlagsPersistentAndClass) {
    Object* object = CreateObjectFromClassID(ClassID_GameObject, 0, kMemSTL, kCreateObjectDefault);
    TrackForCleanup(object);
    EXPECT_EQ(object->GetMemoryLabel().identifier, kMemSTL);
    EXPECT_EQ(object->GetCachedClassID(), ClassID_GameObject);
    // 0x1d is binary 11101; its low four bits are 1101, which is 13.
    object->SetHideFlags(0x1d); // only the low 4 bits are kept
    EXPECT_EQ(object->GetHideFlags(), 13u);
    object->SetIsPersistent(true);
    EXPECT_TRUE(object->IsPersistent());
    // The class ID sits from bit 20 up and the hide flags in bits 15 to 18, so setting the flags
    // and the persistent bit must leave the class part at 1.
    EXPECT_EQ(object->GetFlagsWord() >> 20, 1u);
    EXPECT_EQ((object->GetFlagsWord() >> 15) & 0xf, 13u);
    object->SetIsPersistent(false);
    EXPECT_EQ(object->GetClassName(), "GameObject");
    const BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemSTL);
    ASSERT_NE(allocator, nullptr);
    EXPECT_EQ(object->HasAllocationHeader(), allocator->GetAllocationHeader(object) != nullptr);
}

TEST_F(ObjectTest, CreationWithGivenInstanceIDFollowsTheMode) {
    Object* inserted =
        CreateObjectFromClassID(ClassID_GameObject, 20000, kMemBaseObject, kCreateObjectDefault);
    TrackForCleanup(inserted);
    EXPECT_EQ(FindObjectByInstanceIDLocked(20000), inserted);
    EXPECT_EQ(inserted->GetCachedClassID(), ClassID_GameObject);

    // This mode leaves the object out of the map, so a lookup gives null until
    // RegisterInstanceIDLocked is called. Tracking it would be useless without that call, since
    // teardown finds objects through the map.
    Object* deferred = CreateObjectFromClassID(ClassID_GameObject, 20002, kMemBaseObject,
                                               kCreateObjectFromNonMainThread);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(20002), nullptr);
    RegisterInstanceIDLocked(deferred);
    TrackForCleanup(deferred);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(20002), deferred);

    // The NoLock mode expects the caller to hold the map lock while the new object is inserted.
    LockObjectIDMap();
    Object* noLock =
        CreateObjectFromClassID(ClassID_GameObject, 0, kMemBaseObject, kCreateObjectDefaultNoLock);
    UnlockObjectIDMap();
    TrackForCleanup(noLock);
    EXPECT_EQ(noLock->GetInstanceID(), GetLastRuntimeInstanceID());
    EXPECT_EQ(FindObjectByInstanceIDNoLock(noLock->GetInstanceID()), noLock);
}

TEST_F(ObjectTest, ResolveAsksThePersistentManagerOnlyForPositiveIDs) {
    EXPECT_EQ(ResolveInstanceID(0), nullptr);
    EXPECT_EQ(ResolveInstanceID(-777776), nullptr);
    EXPECT_TRUE(TestPersistence().reads.empty());
    EXPECT_EQ(ResolveInstanceID(424242), nullptr);
    EXPECT_EQ(TestPersistence().reads, std::vector<int>{424242});
    Object* object = NewObject();
    EXPECT_EQ(ResolveInstanceID(object->GetInstanceID()), object);
    EXPECT_EQ(LoadObjectByInstanceIDThreadSafe(object->GetInstanceID()), object);
}

struct EventRecord {
    std::vector<std::string> calls;
};

// Notes whether the sender still has an ID and can still be found in the map at the moment the
// callback runs, which is how the destruction test sees that unregistering comes later.
void RecordEvent(void* userData, Object* sender, int code) {
    auto* record = static_cast<EventRecord*>(userData);
    record->calls.push_back(
        std::to_string(code) + " id " + std::to_string(sender->GetInstanceID() != 0) + " found " +
        std::to_string(FindObjectByInstanceIDNoLock(sender->GetInstanceID()) == sender));
}

void RecordOther(void* userData, Object*, int code) {
    static_cast<EventRecord*>(userData)->calls.push_back("other " + std::to_string(code));
}

TEST_F(ObjectTest, EventsRunFrontFirstAndDestructionFiresCodeTwoBeforeUnregistering) {
    Object* object = NewObject();
    const int id = object->GetInstanceID();
    EventRecord record;
    object->AddEvent(&RecordEvent, &record);
    object->AddEvent(&RecordOther, &record);
    EXPECT_TRUE(object->HasEvent(&RecordOther, &record));
    object->InvokeEvent(5);
    EXPECT_EQ(record.calls, (std::vector<std::string>{"other 5", "5 id 1 found 1"}));
    object->RemoveEvent(&RecordOther, &record);
    EXPECT_FALSE(object->HasEvent(&RecordOther, &record));

    record.calls.clear();
    DestroySingleObject(object);
    EXPECT_EQ(record.calls, (std::vector<std::string>{"2 id 1 found 1"}));
    EXPECT_EQ(FindObjectByInstanceIDLocked(id), nullptr);
    EXPECT_FALSE(IsInstanceIDAvailable(id));
}

TEST_F(ObjectTest, DestroyingAPersistentObjectDetachesItFromItsFileFirst) {
    Object* object = NewObject();
    const int id = object->GetInstanceID();
    object->SetIsPersistent(true);
    DestroySingleObject(object);
    EXPECT_EQ(TestPersistence().unpersisted, (std::vector<std::pair<int, int>>{{id, 1}}));
    Object* other = NewObject();
    const int otherID = other->GetInstanceID();
    UnloadObjectByInstanceID(otherID);
    EXPECT_EQ(TestPersistence().unpersisted.back(), std::make_pair(otherID, 0));
    EXPECT_EQ(FindObjectByInstanceIDNoLock(otherID), nullptr);
}

TEST_F(ObjectTest, FindObjectsOfClassTakesDerivedClassesAndSortsOnRequest) {
    Object* camera = NewObject(20);
    Object* box = NewObject(65);
    Object* sphere = NewObject(135);
    Object* go = NewObject(ClassID_GameObject);
    std::vector<Object*> colliders;
    // Classes 65 and 135 derive from 56. The sphere was made right after the box, so its ID is 2
    // lower and it sorts first.
    EXPECT_EQ(FindObjectsOfClass(56, &colliders, true), 2);
    EXPECT_EQ(colliders, (std::vector<Object*>{sphere, box})); // ascending instance ID
    std::vector<int> ids;
    EXPECT_EQ(FindInstanceIDsOfClass(ClassID_Component, &ids, true), 3);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), camera->GetInstanceID()), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), go->GetInstanceID()), 0);
    EXPECT_EQ(FindObjectsOfClass(ClassID_GameObject, nullptr, false), 1);
    // A list given with entries keeps them in front; only the found ones are sorted.
    std::vector<Object*> appended{go, camera};
    EXPECT_EQ(FindObjectsOfClass(56, &appended, true), 2);
    EXPECT_EQ(appended, (std::vector<Object*>{go, camera, sphere, box}));
}

TEST_F(ObjectTest, AReferenceToAnObjectOfAnotherClassResolvesToNull) {
    Object* go = NewObject(ClassID_GameObject);
    Object* camera = NewObject(20);
    EXPECT_EQ(PPtr<Component>(go->GetInstanceID()).Resolve(), nullptr);
    EXPECT_EQ(PPtr<Component>(camera->GetInstanceID()).Resolve(), dynamic_cast<Component*>(camera));
    EXPECT_EQ(PPtr<GameObject>(camera->GetInstanceID()).Resolve(), nullptr);
    EXPECT_EQ(PPtr<GameObject>(go->GetInstanceID()).Resolve(), dynamic_cast<GameObject*>(go));
    EXPECT_EQ(PPtr<GameObject>().Resolve(), nullptr);
}

TEST_F(ObjectTest, FilterAlreadyLoadedIDsZeroesLoadedOnes) {
    Object* object = NewObject();
    int ids[] = {object->GetInstanceID(), 88888, 0};
    ObjectIDMapLock lock;
    // The loaded object's ID becomes 0, while 88888, which no object has, stays. The map lock is
    // held around the call.
    FilterAlreadyLoadedIDs(ids, 3);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 88888);
}

// Script wrappers: a wrapper is a record with a cached native pointer and an instance ID.
struct FakeWrapper {
    Object* cached;
    int instanceID;
};

// Passes off the record's address as a script object; FakeScripting casts it back. The record has
// to outlive each use of the pointer.
ScriptingObjectPtr Wrapper(FakeWrapper& wrapper) {
    return reinterpret_cast<ScriptingObjectPtr>(&wrapper);
}

class FakeScripting : public NullScriptingBridge {
public:
    std::uint32_t CreateGCHandle(ScriptingObjectPtr) override { return ++handles; }
    void FreeGCHandle(std::uint32_t) override { ++freed; }
    Object* GetCachedPtr(ScriptingObjectPtr w) override {
        return reinterpret_cast<FakeWrapper*>(w)->cached;
    }
    void ClearCachedPtr(ScriptingObjectPtr w) override {
        reinterpret_cast<FakeWrapper*>(w)->cached = nullptr;
    }
    int GetWrapperInstanceID(ScriptingObjectPtr w) override {
        return reinterpret_cast<FakeWrapper*>(w)->instanceID;
    }
    std::uint32_t handles = 0;
    int freed = 0;
};

TEST_F(ObjectTest, ScriptWrappersCompareByLivenessAndInstanceID) {
    FakeScripting scripting;
    // Declared after scripting and so destroyed before it, which takes the bridge out of the slot
    // while the object still exists.
    ScopedServiceInstall<ScriptingBridge> installed(ScriptingBridgeSlot(), scripting);
    Object* a = NewObject();
    Object* b = NewObject();
    FakeWrapper wa{a, a->GetInstanceID()};
    FakeWrapper wb{b, b->GetInstanceID()};
    FakeWrapper wa2{nullptr, a->GetInstanceID()}; // not cached, resolves through the map
    a->SetCachedScriptingObject(Wrapper(wa));
    b->SetCachedScriptingObject(Wrapper(wb));
    EXPECT_EQ(a->GetGCHandle(), 1u);
    EXPECT_TRUE(Object::CompareBaseObjects(Wrapper(wa), Wrapper(wa2)));
    EXPECT_FALSE(Object::CompareBaseObjects(Wrapper(wa), Wrapper(wb)));
    EXPECT_FALSE(Object::CompareBaseObjects(Wrapper(wa), nullptr));

    DestroySingleObject(a); // unbinds: clears the cached pointer, frees the handle
    DestroySingleObject(b);
    EXPECT_EQ(scripting.freed, 2);
    EXPECT_EQ(wa.cached, nullptr);
    EXPECT_TRUE(Object::CompareBaseObjects(Wrapper(wa), Wrapper(wb))); // both destroyed: equal
    EXPECT_TRUE(Object::CompareBaseObjects(Wrapper(wa), nullptr));
}

TEST_F(ObjectTest, AScriptBehaviourWrapperWithoutCachedPointerIsNotAlive) {
    FakeScripting scripting;
    ScopedServiceInstall<ScriptingBridge> installed(ScriptingBridgeSlot(), scripting);
    Object* behaviour = NewObject(ClassID_FerroxBehaviour);
    FakeWrapper w{nullptr, behaviour->GetInstanceID()};
    // The behaviour is alive in the map, but for this class a null cached pointer settles it. The
    // GameObject wrapper wa2 in the previous test, also uncached, does resolve through its ID.
    EXPECT_FALSE(IsScriptObjectAlive(Wrapper(w)));
}

TEST_F(ObjectTest, DisableImmediateDestructionFlagRoundTrips) {
    EXPECT_FALSE(GetDisableImmediateDestruction());
    SetDisableImmediateDestruction(true);
    EXPECT_TRUE(GetDisableImmediateDestruction());
    // Put back because the fixture does not reset the flag and the test starts by expecting it to
    // be false.
    SetDisableImmediateDestruction(false);
}

} // namespace
