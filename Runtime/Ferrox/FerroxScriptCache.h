#pragma once
// The method cache of a script class: the class, its kind and the table of the methods the
// engine calls by name, checked once against the signatures the engine expects and shared by
// every script asset and script behaviour of the class through the script manager's registry.

#include "Core/BaseObject/MessageSet.h"
#include "Core/Log/MurmurHash.h"
#include "Core/Seams/ScriptingHandles.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Entries of the method table; entry 21 + i is the engine message i.
enum ScriptMethodEntry : int {
    kScriptUpdate = 0,
    kScriptLateUpdate = 1,
    kScriptFixedUpdate = 2,
    kScriptAwake = 3,
    kScriptStart = 4,
    kScriptMain = 5,
    kScriptOnRenderObject = 6,
    kScriptOnEnable = 7,
    kScriptOnDisable = 8,
    kScriptOnDisableInternal = 9,
    kScriptCoroutineStart = 10,
    kScriptCoroutineMain = 11,
    kScriptOnRenderImage = 12,
    kScriptOnDrawGizmos = 13,
    kScriptOnGUI = 14,
    kScriptOnValidate = 15,
    kScriptOnSerializeNetworkView = 16,
    kScriptOnNetworkInstantiate = 17,
    kScriptOnDestroy = 18,
    kScriptOnAudioFilterRead = 19,
    kScriptOnDidApplyAnimationProperties = 20,
    kScriptMethodEntryCount = 21,
};

// Script types: 0 behaviour, 1 and 2 scriptable objects; negative values are errors.
enum ScriptType : int {
    kScriptTypeBehaviour = 0,
    kScriptTypeScriptableObject = 1,
    kScriptTypeEditorScriptableObject = 2,
    kScriptTypeNotInitialized = -1,
    kScriptTypeNotDerived = -2,
    kScriptTypeClassMissing = -3,
    kScriptTypeAbstract = -4,
    kScriptTypeInterface = -5,
    kScriptTypeGeneric = -6,
    kScriptTypeScriptMissing = -7,
};

inline bool IsValidScriptType(int type) {
    return type >= 0 && type <= 2;
}

// What the engine finds by name in a script class's methods, once per class: a class's methods
// never change once its image is loaded, so every cache record made for the class while the
// script manager lives starts from the same table instead of looking them up again. The texts
// the checks logged while it was made are kept and logged again for each later record (with
// that record's context object), as a fresh look-up would log them.
struct ScriptClassMethods {
    // Instance methods of the class and its bases by name, the most derived first. The names
    // are the methods' own, which live as long as the class.
    std::map<std::string_view, ScriptingMethodPtr, std::less<>> methodMap;
    std::vector<ScriptingMethodPtr> methods;
    unsigned supportedMessages = 0;
    // The number of engine messages the table was sized for.
    int messageCount = 0;
    std::vector<std::string> checkMessages;
};

class ScriptCache {
public:
    ScriptCache(ScriptingClassPtr klass, std::uint32_t keyHash, std::string keyText);
    ScriptCache(const ScriptCache&) = delete;
    ScriptCache& operator=(const ScriptCache&) = delete;

    // Adds a reference; a cache that no registry holds joins the script manager's registry,
    // unless a cache of its key is registered already.
    void Retain();
    // Drops a reference; the registry lets go when only its own is left; frees at zero.
    void Release();
    int GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }
    // The script manager is going away: its references no longer count.
    void ForgetRegistry();

    ScriptingClassPtr GetClass() const { return klass; }
    std::uint32_t GetKeyHash() const { return keyHash; }
    const std::string& GetKeyText() const { return keyText; }
    ScriptingMethodPtr GetMethod(int entry) const {
        return entry >= 0 && static_cast<std::size_t>(entry) < methods.size() ? methods[entry]
                                                                              : nullptr;
    }
    ScriptingMethodPtr GetMessageMethod(int messageIndex) const {
        return GetMethod(kScriptMethodEntryCount + messageIndex);
    }
    // Any instance method of the class or its bases by name (the most derived first).
    ScriptingMethodPtr FindMethod(std::string_view name) const;

    ScriptingClassPtr klass = nullptr;
    std::vector<ScriptingMethodPtr> methods;
    // The engine messages the class has methods for (the entries after the fixed ones set):
    // its behaviours are sent only these.
    MessageSet messageMethods;
    // The class's shared look-ups (null for a cache whose class is missing or invalid).
    std::shared_ptr<const ScriptClassMethods> classMethods;
    int scriptType = kScriptTypeNotInitialized;
    // The message-support bits of the class's behaviours (LookUpSupportedMessages), found once
    // when the cache is built: a class's methods never change once its image is loaded, and
    // every behaviour of the class reports them again each time it wakes.
    unsigned supportedMessages = 0;
    std::uint32_t keyHash = 0;
    std::string keyText;

    // The serializer of script fields keeps its command lists for the class here: built on
    // first use, freed with the cache through the deleter stored with them.
    std::atomic<void*> fieldCommands{nullptr};
    void (*fieldCommandsDeleter)(void*) = nullptr;

private:
    ~ScriptCache();
    std::atomic<int> m_RefCount{1};
    // Read by Retain on any thread; set by the registry under its lock.
    std::atomic<bool> m_Registered{false};
    friend class ScriptingManager;
};

inline constexpr std::uint32_t kScriptCacheSeed = 0xd00dd00d;
// "image:namespace:class", or "ClassNotFound" without a class.
std::string ScriptCacheKeyText(ScriptingClassPtr klass);

// The cache of the class, built on first use; the caller owns one reference (Release it).
// The context object only gives the instance ID for the check messages.
ScriptCache* BuildFerroxScriptCache(ScriptingClassPtr klass, std::int32_t contextInstanceID);

// The message-support bits the class's methods ask for, looked up by name in the method map
// (collisions, 2D collisions, OnWillRenderObject, OnAnimatorMove, OnAnimatorIK).
unsigned LookUpSupportedMessages(const ScriptCache& cache);

// The text for an invalid script type; empty for valid ones.
std::string CheckScriptClass(int scriptType, const std::string& className);
// Whether the method takes exactly the expected parameters (System.Object accepts anything);
// logs the "Script error" texts when not.
bool CheckScriptMethodSignature(ScriptingMethodPtr method,
                                const std::vector<ScriptingClassPtr>& expected,
                                std::int32_t contextInstanceID);
