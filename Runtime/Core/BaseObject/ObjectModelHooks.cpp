/*
 * Gives the null services their two fallbacks that still act, waking and destroying objects
 * directly, and defines both service slots.
 */
#include "Core/BaseObject/ObjectModelHooks.h"

#include "Core/BaseObject/Object.h"

void NullPersistentManagerHooks::AwakeObjectsFromLoad(const std::vector<Object*>& objects,
                                                      AwakeFromLoadMode mode) {
    // An AwakeFromLoad that resizes this vector would invalidate the running iteration.
    for (Object* object : objects)
        object->AwakeFromLoad(mode);
}

void NullSceneHooks::DestroyObject(Object& object) {
    DestroySingleObject(&object);
}

ONDRA_DEFINE_SERVICE_SLOT(PersistentManagerHooksSlot, PersistentManagerHooks,
                          NullPersistentManagerHooks)
ONDRA_DEFINE_SERVICE_SLOT(SceneHooksSlot, SceneHooks, NullSceneHooks)
