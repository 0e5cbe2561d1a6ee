#pragma once
// Services the object model needs from the layers above it: the persistent manager
// (reading objects from files, file identifiers), the awake-from-load queue and the scene
// layer (transform hierarchy, adding a transform, destroying objects, component
// conflicts). Each is an interface with a null implementation beside it that answers
// "nothing there", reached through its service slot (seams/ServiceSlot.h); the owning
// layer installs its implementation at start-up. What the object model asks of the
// scripting bridge is in Core/Seams/ScriptingBridge.h.

#include "Core/BaseObject/ObjectTypes.h"
#include "seams/ServiceSlot.h"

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
    virtual Object* ReadObject(int instanceID) = 0;
    virtual Object* ReadObjectThreaded(int instanceID) = 0;
    virtual bool IsInstanceIDAvailable(int instanceID) = 0;
    // Mode 1: the object is being destroyed; mode 0: it is being unloaded.
    virtual void MakeObjectUnpersistent(int instanceID, int mode) = 0;
    virtual bool InstanceIDToLocalIdentifier(int instanceID, int& fileID, std::int64_t& pathID) = 0;
    virtual bool LocalIdentifierToInstanceID(int fileID, std::int64_t pathID, int& instanceID) = 0;
    // (class ID, instance ID) of every loadable object of an open serialized file whose class
    // derives from baseClassID, IDs mapped (created when missing) under the manager's own lock;
    // objects of other classes are not mapped. False: no such file.
    virtual bool ListLoadableObjects(const std::string& path, int baseClassID,
                                     std::vector<std::pair<int, int>>& out) = 0;
    // After the global managers loaded: file objects from 10000 on, run time from -10000.
    virtual void ReserveLowInstanceIDs() = 0;
    // Awakes objects gathered together (an activation walk) through an awake-from-load
    // queue: managers first, script behaviours last in execution order.
    virtual void AwakeObjectsFromLoad(const std::vector<Object*>& objects,
                                      AwakeFromLoadMode mode) = 0;
    // Awakes the game managers of a queue (its bucket 0) and empties that bucket.
    virtual void AwakeManagersAndClear(AwakeFromLoadQueue& queue, AwakeFromLoadMode mode) = 0;
};

// No persistence layer: nothing is on disk, no identifiers, objects are awoken in the order
// given. Test doubles derive from it and override what they need.
class NullPersistentManagerHooks : public PersistentManagerHooks {
public:
    Object* ReadObject(int) override { return nullptr; }
    Object* ReadObjectThreaded(int) override { return nullptr; }
    bool IsInstanceIDAvailable(int) override { return false; }
    void MakeObjectUnpersistent(int, int) override {}
    bool InstanceIDToLocalIdentifier(int, int&, std::int64_t&) override { return false; }
    bool LocalIdentifierToInstanceID(int, std::int64_t, int&) override { return false; }
    bool ListLoadableObjects(const std::string&, int, std::vector<std::pair<int, int>>&) override {
        return false;
    }
    void ReserveLowInstanceIDs() override {}
    void AwakeObjectsFromLoad(const std::vector<Object*>& objects, AwakeFromLoadMode mode) override;
    void AwakeManagersAndClear(AwakeFromLoadQueue&, AwakeFromLoadMode) override {}
};

class SceneHooks {
public:
    virtual ~SceneHooks() = default;
    // Transform hierarchy (transforms are components of class 4 or 224).
    virtual Component* GetParent(Component& transform) = 0;
    virtual int GetChildCount(Component& transform) = 0;
    virtual Component* GetChild(Component& transform, int index) = 0;
    virtual void MergeDuplicateTransform(Component& dropped, Component& kept,
                                         bool copyLocalValues) = 0;
    // Adds a Transform through the component rules (attach, awake, repair the list).
    virtual void AddTransform(GameObject& gameObject) = 0;
    virtual void GetConflictingComponentClasses(int classID, std::vector<int>& out) = 0;
    // The scene layer's destroy of an object (level managers are destroyed through it).
    virtual void DestroyObject(Object& object) = 0;
};

// No scene layer: no hierarchy, no transforms added, no conflicts; objects are destroyed
// plainly (DestroySingleObject).
class NullSceneHooks : public SceneHooks {
public:
    Component* GetParent(Component&) override { return nullptr; }
    int GetChildCount(Component&) override { return 0; }
    Component* GetChild(Component&, int) override { return nullptr; }
    void MergeDuplicateTransform(Component&, Component&, bool) override {}
    void AddTransform(GameObject&) override {}
    void GetConflictingComponentClasses(int, std::vector<int>&) override {}
    void DestroyObject(Object& object) override;
};

// Installed by the persistence layer (InstallPersistentManagerHooks) and the scene layer
// (InstallSceneHooks).
ServiceSlot<PersistentManagerHooks>& PersistentManagerHooksSlot();
ServiceSlot<SceneHooks>& SceneHooksSlot();
