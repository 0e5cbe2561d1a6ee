/*
 * Declares the class through which engine code reaches the script run time, together with free
 * functions that tie a script object, the wrapper, to its native engine object. The overrides
 * cover wrapper links, script and class lookups, the life of a script behaviour, liveness tracing,
 * and thread and heap services. A wrapper refers to its object in two ways, by a cached native
 * pointer and by an instance ID. ScriptingObjectToObject tries the pointer first and the ID
 * second, so the two must name the same object.
 */
#pragma once
// The scripting bridge: the engine's one ScriptingBridge (Core/Seams/ScriptingBridge.h)
// implemented over the Ferrox run time, the script manager and the method caches.

#include "Core/Seams/ScriptingBridge.h"

class Object;
namespace ferrox {
struct LivenessState;
}

class FerroxScriptingBridge : public ScriptingBridge {
public:
    std::uint32_t CreateGCHandle(ScriptingObjectPtr wrapper) override;
    void FreeGCHandle(std::uint32_t handle) override;
    Object* GetCachedPtr(ScriptingObjectPtr wrapper) override;
    void ClearCachedPtr(ScriptingObjectPtr wrapper) override;
    int GetWrapperInstanceID(ScriptingObjectPtr wrapper) override;
    ScriptingObjectPtr InstanceIDToWrapper(std::int32_t instanceID,
                                           std::uint32_t transferFlags) override;
    bool ScriptStringToUTF8(ScriptingObjectPtr scriptString, std::string& out) override;

    Object* FindScriptForClass(ScriptingClassPtr klass) override;
    Object* FindScriptByClassName(const char* name) override;
    std::int32_t FindScriptInstanceIDForClass(ScriptingClassPtr klass) override;
    ScriptingClassPtr GetScriptClass(Object& script) override;
    int GetScriptTypeOfCache(Object& script) override;
    bool IsEditorScript(Object& script) override;

    bool IsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr parent) override;
    std::string GetClassName(ScriptingClassPtr klass) override;
    std::string GetClassNamespace(ScriptingClassPtr klass) override;
    ScriptingClassPtr GetCommonClassForEngineClass(int classID) override;
    ScriptingClassPtr QueryDisallowingParentType(ScriptingClassPtr klass) override;
    std::vector<ScriptingClassPtr> GetRequiredComponents(ScriptingClassPtr klass) override;

    ScriptingClassPtr GetBehaviourClass(Component& behaviour) override;
    void SetScript(Component& behaviour, Object& script) override;
    void CreateScriptInstance(Component& behaviour, ScriptingClassPtr klass) override;
    void InitializeClonedScript(Component& clone, Component& source) override;
    bool IsBeingDestroyed(Component& behaviour) override;
    int GetExecutionOrder(Object& behaviour) override;
    std::string GetScriptClassName(Component& behaviour) override;
    std::string GetScriptFullClassName(Component& behaviour) override;
    int GetBehaviourScript(Component& behaviour) override;
    void WillUnload(Component& behaviour) override;

    // The callback and its user pointer are handed over only here. The trace calls below take
    // neither, so they belong between this call and EndScriptLiveness.
    bool BeginScriptLiveness(int capacity, LiveWrappersCallback callback, void* user) override;
    void TraceFromStatics() override;
    void TraceFromBehaviour(Component& behaviour) override;
    void EndScriptLiveness() override;

    bool SendMouseEvents(int eventUsed, int mode) override;
    void CollectScriptHeap() override;
    void AttachCurrentThread() override;
    void DetachCurrentThread() override;
    int GetEngineClassIDForScriptClass(ScriptingClassPtr klass) override;
    ScriptingClassPtr GetWrapperClass(ScriptingObjectPtr wrapper) override;
    void RaiseArgumentException(const char* message) override;

private:
    // A single pointer, null at the start, so one bridge has room for one liveness pass at a time.
    ferrox::LivenessState* m_Liveness = nullptr;
};

FerroxScriptingBridge& GetFerroxScriptingBridge();

// Wrappers of engine objects.
ScriptingObjectPtr GetScriptingWrapperForObject(Object* object);
ScriptingObjectPtr ConnectScriptingWrapperToObject(ScriptingObjectPtr wrapper, Object* object);
// A new script object of the class standing for the engine class (or its nearest base that
// has one), no constructor run; null when none. The caller owns one count.
ScriptingObjectPtr CreateScriptingObjectForClassID(int classID);
// A null result means that no native pointer is bound; ScriptingObjectToObject then goes on to the
// instance ID.
Object* GetScriptingObjectCachedPtr(ScriptingObjectPtr wrapper);
// A non-null pointer stored here is handed out by ScriptingObjectToObject without any further
// test, so it has to be cleared before its object goes away.
void SetScriptingObjectCachedPtr(ScriptingObjectPtr wrapper, Object* object);
// This ID is what finds the object again while the cached pointer is null; with 0 stored, that
// lookup ends in null.
void SetScriptingObjectInstanceID(ScriptingObjectPtr wrapper, std::int32_t instanceID);
