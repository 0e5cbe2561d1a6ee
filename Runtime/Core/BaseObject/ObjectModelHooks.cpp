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

void AwakeFromLoadQueue::Add(Object& object) {
    m_Queued.push_back(&object);
}

void AwakeFromLoadQueue::AwakeAll(AwakeFromLoadMode mode) {
    // Awaking may queue more objects; index so that they are reached too.
    for (std::size_t i = 0; i < m_Queued.size(); ++i)
        m_Queued[i]->AwakeFromLoad(mode);
    m_Queued.clear();
}

void AwakeFromLoadQueue::AwakeManagersAndClear(AwakeFromLoadMode mode) {
    std::vector<Object*> others;
    std::vector<Object*> managers;
    for (Object* object : m_Queued)
        (object->IsDerivedFrom(ClassID_GameManager) ? managers : others).push_back(object);
    m_Queued = std::move(others);
    for (Object* manager : managers)
        manager->AwakeFromLoad(mode);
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
