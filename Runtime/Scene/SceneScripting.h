#pragma once
// What the scene layer asks of the scripting bridge: script assets and classes, their
// attributes (required components, one-per-object), script behaviours' scripts and
// names. The default answers "no scripts"; the bridge installs its implementation at
// start-up. Script components are components of class 114 (or derived).

#include <string>
#include <vector>

class Object;
class Component;

// Opaque handle of a script class (owned by the script run time).
using ScriptingClassPtr = const void*;

class SceneScriptingBridge {
public:
    virtual ~SceneScriptingBridge() = default;

    // Script assets.
    virtual Object* FindScriptForClass(ScriptingClassPtr /*klass*/) { return nullptr; }
    virtual Object* FindScriptByClassName(const char* /*name*/) { return nullptr; }
    virtual ScriptingClassPtr GetScriptClass(Object& /*script*/) { return nullptr; }
    // 0 valid, -1 not initialised, -2 wrong base, -3 no such class, -4 abstract,
    // -5 interface, -6 generic, -7 missing.
    virtual int GetScriptTypeOfCache(Object& /*script*/) { return 0; }
    virtual bool IsEditorScript(Object& /*script*/) { return false; }

    // Script classes.
    virtual bool IsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr parent) {
        return klass == parent;
    }
    virtual std::string GetClassName(ScriptingClassPtr /*klass*/) { return std::string(); }
    virtual std::string GetClassNamespace(ScriptingClassPtr /*klass*/) { return std::string(); }
    // The script-side class wrapping an engine class (null when none).
    virtual ScriptingClassPtr GetCommonClassForEngineClass(int /*classID*/) { return nullptr; }
    // The attribute helper's "GetParentTypeDisallowingMultipleInclusion": the class that
    // carries the one-per-game-object attribute (klass or an ancestor), or null.
    virtual ScriptingClassPtr QueryDisallowingParentType(ScriptingClassPtr /*klass*/) {
        return nullptr;
    }
    // The attribute helper's "GetRequiredComponents" (null entries are allowed).
    virtual std::vector<ScriptingClassPtr> GetRequiredComponents(ScriptingClassPtr /*klass*/) {
        return {};
    }

    // Script behaviours.
    virtual ScriptingClassPtr GetBehaviourClass(Component& /*behaviour*/) { return nullptr; }
    virtual void SetScript(Component& /*behaviour*/, Object& /*script*/) {}
    virtual void CreateScriptInstance(Component& /*behaviour*/, ScriptingClassPtr /*klass*/) {}
    virtual void InitializeClonedScript(Component& /*clone*/, Component& /*source*/) {}
    virtual bool IsBeingDestroyed(Component& /*behaviour*/) { return false; }
    // The execution order of the behaviour's script (sorts the awake of script behaviours).
    virtual int GetExecutionOrder(Component& /*behaviour*/) { return 0; }
    virtual std::string GetScriptClassName(Component& /*behaviour*/) { return std::string(); }
    virtual std::string GetScriptFullClassName(Component& /*behaviour*/) { return std::string(); }
};

// Null restores the default. The installed bridge is not owned.
void SetSceneScriptingBridge(SceneScriptingBridge* bridge);
SceneScriptingBridge& GetSceneScriptingBridge();

// Whether the class derives from the script behaviour class (114).
bool IsScriptBehaviourClass(int classID);
