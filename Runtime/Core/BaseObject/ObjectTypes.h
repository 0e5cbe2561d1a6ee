#pragma once
// Small shared types of the object model: creation and awake modes, hide flags and the
// tagged reference word used for object links that may still hold an instance ID.

#include "Core/Memory/MemoryLabels.h"
#include "Core/Seams/ScriptingHandles.h"

#include <cstdint>

// How CreateObjectFromClassID enters the new object into the instance-ID map.
enum ObjectCreationMode : int {
    kCreateObjectDefault = 0,           // main thread: inserted under the ID-map mutex
    kCreateObjectFromNonMainThread = 1, // loading thread: the caller inserts later
    kCreateObjectDefaultNoLock = 2,     // inserted without the mutex; the caller holds it
};

// Awake modes passed to Object::AwakeFromLoad; their meaning belongs to the receivers.
enum AwakeFromLoadMode : int {
    kDefaultAwakeFromLoad = 0,
    kDidLoadFromDisk = 1,
    kInstantiateOrCreateFromCodeAwakeFromLoad = 2,
    kActivateAwakeFromLoad = 8,
};

// Deactivation modes passed to Component::Deactivate.
enum DeactivateOperation : int {
    kNormalDeactivate = 0,
    kDeprecatedDeactivateToggleForLevelLoad = 1,
    kWillDestroySingleComponentDeactivate = 2,
    kWillDestroyGameObjectDeactivate = 3,
};

enum HideFlags : unsigned {
    kHideNone = 0,
    kHideInHierarchy = 1,
    kHideInspector = 2,
    kDontSave = 4,
    kNotEditable = 8,
    kHideAndDontSave = 13,
};
