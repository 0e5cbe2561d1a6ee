#pragma once
// Services the object model needs from the layers above it: the persistent manager
// (reading objects from files, file identifiers), the awake-from-load queue, the scene
// layer (transform hierarchy, adding a transform, destroying objects, component
// conflicts) and the scripting bridge (GC handles of script wrappers). Each is a small
// interface whose default answers "nothing there"; the owning layer installs its
// implementation at start-up. Installed objects are not owned and must outlive their use.

#include "Core/BaseObject/ObjectTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Object;
class GameObject;
class Component;
// The persistence layer's awake-from-load queue (Persistence/AwakeFromLoadQueue.h); the
// core reaches it only through PersistentManagerHooks.
class AwakeFromLoadQueue;

class PersistentManagerHooks {
public:
    virtual ~PersistentManagerHooks() = default;
    // Main-thread read of an object not in memory (positive IDs only reach here).
    virtual Object* ReadObject(int /*instanceID*/) { return nullptr; }
    virtual Object* ReadObjectThreaded(int /*instanceID*/) { return nullptr; }
    virtual bool IsInstanceIDAvailable(int /*instanceID*/) { return false; }
    // Mode 1: the object is being destroyed; mode 0: it is being unloaded.
    virtual void MakeObjectUnpersistent(int /*instanceID*/, int /*mode*/) {}
    virtual bool InstanceIDToLocalIdentifier(int, int& /*fileID*/, std::int64_t& /*pathID*/) {
        return false;
    }
    virtual bool LocalIdentifierToInstanceID(int /*fileID*/, std::int64_t /*pathID*/, int&) {
        return false;
    }
    // (class ID, instance ID) of every loadable object of an open serialized file, IDs
    // mapped (created when missing) under the manager's own lock. False: no such file.
    virtual bool ListLoadableObjects(const std::string& /*path*/,
                                     std::vector<std::pair<int, int>>& /*out*/) {
        return false;
    }
    // After the global managers loaded: file objects from 10000 on, run time from -10000.
    virtual void ReserveLowInstanceIDs() {}
    // Awakes objects gathered together (an activation walk) through an awake-from-load
    // queue: managers first, script behaviours last in execution order. Without the
    // persistence layer they are awoken in the order given.
    virtual void AwakeObjectsFromLoad(const std::vector<Object*>& objects, AwakeFromLoadMode mode);
    // Awakes the game managers of a queue (its bucket 0) and empties that bucket.
    virtual void AwakeManagersAndClear(AwakeFromLoadQueue& /*queue*/, AwakeFromLoadMode) {}
};

class SceneHooks {
public:
    virtual ~SceneHooks() = default;
    // Transform hierarchy (transforms are components of class 4 or 224).
    virtual Component* GetParent(Component& /*transform*/) { return nullptr; }
    virtual int GetChildCount(Component& /*transform*/) { return 0; }
    virtual Component* GetChild(Component& /*transform*/, int /*index*/) { return nullptr; }
    virtual void MergeDuplicateTransform(Component& /*dropped*/, Component& /*kept*/,
                                         bool /*copyLocalValues*/) {}
    // Adds a Transform through the component rules (attach, awake, repair the list).
    virtual void AddTransform(GameObject& /*gameObject*/) {}
    virtual void GetConflictingComponentClasses(int /*classID*/, std::vector<int>& /*out*/) {}
    // The scene layer's destroy of an object (level managers are destroyed through it).
    virtual void DestroyObject(Object& object);
};

class ScriptingHooks {
public:
    virtual ~ScriptingHooks() = default;
    virtual std::uint32_t CreateGCHandle(ScriptingObjectPtr /*wrapper*/) { return 0; }
    virtual void FreeGCHandle(std::uint32_t /*handle*/) {}
    // The wrapper's cached native pointer.
    virtual Object* GetCachedPtr(ScriptingObjectPtr /*wrapper*/) { return nullptr; }
    virtual void ClearCachedPtr(ScriptingObjectPtr /*wrapper*/) {}
    virtual int GetWrapperInstanceID(ScriptingObjectPtr /*wrapper*/) { return 0; }
};

// Null restores the default.
void SetPersistentManagerHooks(PersistentManagerHooks* hooks);
void SetSceneHooks(SceneHooks* hooks);
void SetScriptingHooks(ScriptingHooks* hooks);
PersistentManagerHooks& GetPersistentManagerHooks();
SceneHooks& GetSceneHooks();
ScriptingHooks& GetScriptingHooks();
