#pragma once
// The engine-side base of the script manager: the common script classes and methods found by
// name once the assemblies are open, the table from engine class IDs to script classes and
// back, and the registry through which script classes' method caches are shared.

#include "Core/BaseObject/GameManager.h"
#include "Core/Seams/ScriptingHandles.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ScriptCache;
struct ScriptClassMethods;

// The common classes and methods the bridge itself uses; every other entry of the common
// lookup list is reached by name through ScriptingManager::GetCommonClass / GetCommonMethod.
struct CommonScriptingEntries {
    ScriptingClassPtr ferroxBehaviour = nullptr;
    ScriptingClassPtr component = nullptr;
    ScriptingClassPtr scriptableObject = nullptr;
    ScriptingClassPtr engineObject = nullptr;
    ScriptingClassPtr renderTexture = nullptr;
    ScriptingClassPtr bitStream = nullptr;
    ScriptingClassPtr networkMessageInfo = nullptr;
    ScriptingClassPtr collision = nullptr;
    ScriptingClassPtr collision2D = nullptr;
    ScriptingClassPtr waitForSeconds = nullptr;
    ScriptingClassPtr waitForFixedUpdate = nullptr;
    ScriptingClassPtr waitForEndOfFrame = nullptr;
    ScriptingClassPtr coroutine = nullptr;
    ScriptingClassPtr asyncOperation = nullptr;
    ScriptingClassPtr www = nullptr;
    ScriptingClassPtr iEnumerator = nullptr;
    ScriptingClassPtr systemObject = nullptr;
    ScriptingClassPtr systemString = nullptr;
    ScriptingClassPtr int32 = nullptr;
    ScriptingClassPtr single = nullptr;
    ScriptingClassPtr boolean = nullptr;
    ScriptingClassPtr floatArray = nullptr;
    ScriptingMethodPtr getRequiredComponents = nullptr;
    ScriptingMethodPtr getParentTypeDisallowingMultipleInclusion = nullptr;
    ScriptingMethodPtr invokeMember = nullptr;
    ScriptingMethodPtr invokeStatic = nullptr;
    ScriptingMethodPtr checkIsEditorScript = nullptr;
    ScriptingMethodPtr extractStackTrace = nullptr;
    ScriptingMethodPtr extractStringFromExceptionInternal = nullptr;
    ScriptingMethodPtr postprocessStacktrace = nullptr;
    ScriptingMethodPtr moveNext = nullptr;
    ScriptingMethodPtr getCurrent = nullptr;
    ScriptingMethodPtr dispose = nullptr;
    ScriptingMethodPtr doSendMouseEvents = nullptr;
    ScriptingMethodPtr setProjectFolder = nullptr;
};

class ScriptingManager : public GlobalGameManager {
public:
    ScriptingManager(MemLabelId label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    // Looks every common class and method up (logging the missing ones that are not silent).
    void InitCommonClasses();
    virtual void RebuildClassIDToScriptingClass();

    const CommonScriptingEntries& GetCommonClasses() const { return m_Common; }
    // Any entry of the common lookup list by name; null when absent or not looked up.
    ScriptingClassPtr GetCommonClass(const char* ns, const char* className) const;
    ScriptingMethodPtr GetCommonMethod(const char* ns, const char* className,
                                       const char* methodName) const;

    // Null when no script class stands for the ID (or the ID is beyond the table).
    ScriptingClassPtr ClassIDToScriptingClass(int classID) const;
    // The engine class ID whose script class is exactly this class; -1 when none.
    int ScriptingClassToClassID(ScriptingClassPtr klass) const;

    // The registry of method caches, guarded by one lock: caches may be built on the loading
    // thread while the main thread retains and releases them.
    ScriptCache* FindScriptCache(std::uint32_t keyHash, const std::string& keyText);
    void RegisterScriptCache(ScriptCache* cache);
    void UnregisterScriptCache(ScriptCache* cache);
    std::recursive_mutex& GetScriptCacheLock() { return m_CacheLock; }
    std::size_t GetRegisteredScriptCacheCount();
    // The method look-ups made for a class, kept for as long as the manager (null when none
    // yet); under the cache lock like the registry.
    std::shared_ptr<const ScriptClassMethods> FindClassMethods(ScriptingClassPtr klass);
    void StoreClassMethods(ScriptingClassPtr klass,
                           std::shared_ptr<const ScriptClassMethods> methods);

    std::set<std::int32_t> m_Scripts;

protected:
    CommonScriptingEntries m_Common;
    std::map<std::string, const void*> m_CommonByName;
    std::vector<ScriptingClassPtr> m_ClassIDToClass;
    std::vector<std::pair<ScriptingClassPtr, int>> m_ClassToClassID;
    std::recursive_mutex m_CacheLock;
    // Several caches may share a key hash: each keeps its key text.
    std::multimap<std::uint32_t, ScriptCache*> m_ScriptCaches;
    // Made against the common classes of their time: looking those up again drops them.
    std::map<ScriptingClassPtr, std::shared_ptr<const ScriptClassMethods>> m_ClassMethods;
};

// The engine class ID of a script class or the nearest of its bases that stands for an engine
// class (script behaviours and scriptable objects: 114); -1 when none.
int GetEngineClassIDForScriptingClass(ScriptingClassPtr klass);
// A new object of the class, no constructor run; null for a null class. The caller owns one
// count.
ScriptingObjectPtr ScriptingObjectNewOrNull(ScriptingClassPtr klass);
