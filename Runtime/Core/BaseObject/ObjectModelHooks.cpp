#include "Core/BaseObject/ObjectModelHooks.h"

#include "Core/BaseObject/Object.h"

namespace {

PersistentManagerHooks g_DefaultPersistent;
SceneHooks g_DefaultScene;
ScriptingHooks g_DefaultScripting;
PersistentManagerHooks* g_Persistent = &g_DefaultPersistent;
SceneHooks* g_Scene = &g_DefaultScene;
ScriptingHooks* g_Scripting = &g_DefaultScripting;

} // namespace

void PersistentManagerHooks::AwakeObjectsFromLoad(const std::vector<Object*>& objects,
                                                  AwakeFromLoadMode mode) {
    for (Object* object : objects)
        object->AwakeFromLoad(mode);
}

void SceneHooks::DestroyObject(Object& object) {
    DestroySingleObject(&object);
}

void SetPersistentManagerHooks(PersistentManagerHooks* hooks) {
    g_Persistent = hooks != nullptr ? hooks : &g_DefaultPersistent;
}
void SetSceneHooks(SceneHooks* hooks) {
    g_Scene = hooks != nullptr ? hooks : &g_DefaultScene;
}
void SetScriptingHooks(ScriptingHooks* hooks) {
    g_Scripting = hooks != nullptr ? hooks : &g_DefaultScripting;
}
PersistentManagerHooks& GetPersistentManagerHooks() {
    return *g_Persistent;
}
SceneHooks& GetSceneHooks() {
    return *g_Scene;
}
ScriptingHooks& GetScriptingHooks() {
    return *g_Scripting;
}
