#pragma once
// Everything the engine asks of the scripting bridge (Runtime/Ferrox), in one interface: the
// wrappers of engine objects, script assets and classes, script behaviours, the liveness
// pass over the script heap and the script manager's services the player uses. The bridge
// implements it and installs it at start-up; until then NullScriptingBridge answers "no
// scripts". Engine objects are forward-declared: the bridge is declared below the object
// model so that every layer can reach it.

#include "Core/Seams/ScriptingHandles.h"
#include "seams/ServiceSlot.h"

#include <cstdint>
#include <string>
#include <vector>

class Object;
class Component;

class ScriptingBridge {
public:
    virtual ~ScriptingBridge() = default;

    // --- Wrappers of engine objects ---
    virtual std::uint32_t CreateGCHandle(ScriptingObjectPtr wrapper) = 0;
    virtual void FreeGCHandle(std::uint32_t handle) = 0;
    // The wrapper's cached native pointer.
    virtual Object* GetCachedPtr(ScriptingObjectPtr wrapper) = 0;
    virtual void ClearCachedPtr(ScriptingObjectPtr wrapper) = 0;
    // The instance ID of the engine object the wrapper stands for; 0 when none.
    virtual int GetWrapperInstanceID(ScriptingObjectPtr wrapper) = 0;
    // Wrapper of the engine object with that (non-zero) instance ID, loaded when needed
    // (under the map's lock on loading threads), or null. Borrowed, not counted.
    virtual ScriptingObjectPtr InstanceIDToWrapper(std::int32_t instanceID,
                                                   std::uint32_t transferFlags) = 0;
    // UTF-8 text of a (non-null) script string; false when strings cannot be read.
    virtual bool ScriptStringToUTF8(ScriptingObjectPtr scriptString, std::string& out) = 0;

    // --- Script assets ---
    virtual Object* FindScriptForClass(ScriptingClassPtr klass) = 0;
    virtual Object* FindScriptByClassName(const char* name) = 0;
    // Instance ID of the script asset whose class is klass; 0 when none. Main thread only.
    virtual std::int32_t FindScriptInstanceIDForClass(ScriptingClassPtr klass) = 0;
    virtual ScriptingClassPtr GetScriptClass(Object& script) = 0;
    // 0 valid, -1 not initialised, -2 wrong base, -3 no such class, -4 abstract,
    // -5 interface, -6 generic, -7 missing.
    virtual int GetScriptTypeOfCache(Object& script) = 0;
    virtual bool IsEditorScript(Object& script) = 0;

    // --- Script classes ---
    virtual bool IsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr parent) = 0;
    virtual std::string GetClassName(ScriptingClassPtr klass) = 0;
    virtual std::string GetClassNamespace(ScriptingClassPtr klass) = 0;
    // The script-side class wrapping an engine class (null when none).
    virtual ScriptingClassPtr GetCommonClassForEngineClass(int classID) = 0;
    // The class that carries the one-per-game-object attribute (klass or an ancestor), or
    // null.
    virtual ScriptingClassPtr QueryDisallowingParentType(ScriptingClassPtr klass) = 0;
    // The classes the required-component attribute names (null entries are allowed).
    virtual std::vector<ScriptingClassPtr> GetRequiredComponents(ScriptingClassPtr klass) = 0;

    // --- Script behaviours (components of class 114 or derived) ---
    virtual ScriptingClassPtr GetBehaviourClass(Component& behaviour) = 0;
    virtual void SetScript(Component& behaviour, Object& script) = 0;
    virtual void CreateScriptInstance(Component& behaviour, ScriptingClassPtr klass) = 0;
    virtual void InitializeClonedScript(Component& clone, Component& source) = 0;
    virtual bool IsBeingDestroyed(Component& behaviour) = 0;
    // The execution order of the behaviour's script (sorts the awake of script behaviours).
    virtual int GetExecutionOrder(Object& behaviour) = 0;
    virtual std::string GetScriptClassName(Component& behaviour) = 0;
    virtual std::string GetScriptFullClassName(Component& behaviour) = 0;
    // Instance ID of the behaviour's script asset; 0 when none.
    virtual int GetBehaviourScript(Component& behaviour) = 0;
    // Runs an unreachable script behaviour's unload callbacks.
    virtual void WillUnload(Component& behaviour) = 0;

    // --- Liveness pass over the script heap (the collector of unused assets) ---
    // Live wrappers of engine objects are reported to the callback in batches.
    using LiveWrappersCallback = void (*)(ScriptingObjectPtr* wrappers, int count, void* user);
    // False: no pass (nothing is traced).
    virtual bool BeginScriptLiveness(int capacity, LiveWrappersCallback callback, void* user) = 0;
    virtual void TraceFromStatics() = 0;
    // Traces from the behaviour's wrapper and its running coroutines' enumerators.
    virtual void TraceFromBehaviour(Component& behaviour) = 0;
    virtual void EndScriptLiveness() = 0;

    // --- Script manager services the player uses ---
    // Calls the managed SendMouseEvents.DoSendMouseEvents(eventUsed, mode); false when the
    // script manager has no such method.
    virtual bool SendMouseEvents(int eventUsed, int mode) = 0;
    // A full collection of the script heap.
    virtual void CollectScriptHeap() = 0;
    // Attaches (detaches) the calling engine thread to (from) the script run time.
    virtual void AttachCurrentThread() = 0;
    virtual void DetachCurrentThread() = 0;
    // The engine class ID of the first of the class's bases registered as an engine class;
    // -1 when none.
    virtual int GetEngineClassIDForScriptClass(ScriptingClassPtr klass) = 0;
    // The script class of a wrapper (null for a null wrapper).
    virtual ScriptingClassPtr GetWrapperClass(ScriptingObjectPtr wrapper) = 0;
    // Raises System.ArgumentException with the message in the calling internal call.
    virtual void RaiseArgumentException(const char* message) = 0;
};

// No scripting: no wrappers, no scripts, no classes (a class is a subclass of itself only),
// execution order 0, no liveness pass. Test doubles derive from it and override a section.
class NullScriptingBridge : public ScriptingBridge {
public:
    std::uint32_t CreateGCHandle(ScriptingObjectPtr) override { return 0; }
    void FreeGCHandle(std::uint32_t) override {}
    Object* GetCachedPtr(ScriptingObjectPtr) override { return nullptr; }
    void ClearCachedPtr(ScriptingObjectPtr) override {}
    int GetWrapperInstanceID(ScriptingObjectPtr) override { return 0; }
    ScriptingObjectPtr InstanceIDToWrapper(std::int32_t, std::uint32_t) override { return nullptr; }
    bool ScriptStringToUTF8(ScriptingObjectPtr, std::string&) override { return false; }

    Object* FindScriptForClass(ScriptingClassPtr) override { return nullptr; }
    Object* FindScriptByClassName(const char*) override { return nullptr; }
    std::int32_t FindScriptInstanceIDForClass(ScriptingClassPtr) override { return 0; }
    ScriptingClassPtr GetScriptClass(Object&) override { return nullptr; }
    int GetScriptTypeOfCache(Object&) override { return 0; }
    bool IsEditorScript(Object&) override { return false; }

    bool IsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr parent) override {
        return klass == parent;
    }
    std::string GetClassName(ScriptingClassPtr) override { return std::string(); }
    std::string GetClassNamespace(ScriptingClassPtr) override { return std::string(); }
    ScriptingClassPtr GetCommonClassForEngineClass(int) override { return nullptr; }
    ScriptingClassPtr QueryDisallowingParentType(ScriptingClassPtr) override { return nullptr; }
    std::vector<ScriptingClassPtr> GetRequiredComponents(ScriptingClassPtr) override { return {}; }

    ScriptingClassPtr GetBehaviourClass(Component&) override { return nullptr; }
    void SetScript(Component&, Object&) override {}
    void CreateScriptInstance(Component&, ScriptingClassPtr) override {}
    void InitializeClonedScript(Component&, Component&) override {}
    bool IsBeingDestroyed(Component&) override { return false; }
    int GetExecutionOrder(Object&) override { return 0; }
    std::string GetScriptClassName(Component&) override { return std::string(); }
    std::string GetScriptFullClassName(Component&) override { return std::string(); }
    int GetBehaviourScript(Component&) override { return 0; }
    void WillUnload(Component&) override {}

    bool BeginScriptLiveness(int, LiveWrappersCallback, void*) override { return false; }
    void TraceFromStatics() override {}
    void TraceFromBehaviour(Component&) override {}
    void EndScriptLiveness() override {}

    bool SendMouseEvents(int, int) override { return false; }
    void CollectScriptHeap() override {}
    void AttachCurrentThread() override {}
    void DetachCurrentThread() override {}
    int GetEngineClassIDForScriptClass(ScriptingClassPtr) override { return -1; }
    ScriptingClassPtr GetWrapperClass(ScriptingObjectPtr) override { return nullptr; }
    void RaiseArgumentException(const char*) override {}
};

ServiceSlot<ScriptingBridge>& ScriptingBridgeSlot();
