/*
 * Works out once per script class which of its methods the engine may call, and shares the result
 * between users through reference counts. BuildFerroxScriptCache looks for a registered cache
 * under the class's key, or makes one, classifies the class and attaches a method table that the
 * manager keeps per class. Methods with an unfitting signature are logged and left out of the call
 * slots. Look-up and build run under the manager's lock, because loading threads build caches too.
 */
#include "Ferrox/FerroxScriptCache.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/ScriptFieldTransferHooks.h"
#include "Ferrox/ScriptingInvocation.h"
#include "ferrox/runtime/Class.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

namespace {

constexpr const char* kCacheSourceFile = "Runtime/Ferrox/FerroxScriptCache";
// Error, shown at the error log level.
constexpr std::int32_t kCheckLogMode = 2052;

// Indexed by method entry, so the order has to follow the entry constants. Start and Main occur
// twice, for a plain and a coroutine entry: a version returning an enumerator is stored in the
// coroutine entry only.
const char* const kEntryNames[kScriptMethodEntryCount] = {"Update",
                                                          "LateUpdate",
                                                          "FixedUpdate",
                                                          "Awake",
                                                          "Start",
                                                          "Main",
                                                          "OnRenderObject",
                                                          "OnEnable",
                                                          "OnDisable",
                                                          "OnDisableINTERNAL",
                                                          "Start",
                                                          "Main",
                                                          "OnRenderImage",
                                                          "OnDrawGizmos",
                                                          "OnGUI",
                                                          "OnValidate",
                                                          "OnSerializeNetworkView",
                                                          "OnNetworkInstantiate",
                                                          "OnDestroy",
                                                          "OnAudioFilterRead",
                                                          "OnDidApplyAnimationProperties"};

// While a class's look-ups are made, the texts their checks log are kept with them as well.
thread_local std::vector<std::string>* t_CheckMessages = nullptr;

// Texts are collected only while MakeClassMethods has set the list for this thread. The log entry
// is tied to the context object and to the manager, with 0 in place of a missing manager.
void LogCheck(const std::string& text, std::int32_t contextInstanceID) {
    if (t_CheckMessages != nullptr)
        t_CheckMessages->push_back(text);
    FerroxManager* manager = GetFerroxManagerOrNull();
    LogMessage(text, 0, kCacheSourceFile, 0, kCheckLogMode, contextInstanceID,
               manager != nullptr ? manager->GetInstanceID() : 0);
}

bool ReturnsEnumerator(ScriptingMethodPtr method, ScriptingClassPtr enumerator) {
    const ferrox::Class* ret = method->returnType.GetClassOrElementClass();
    // With the enumerator class known, identity decides; otherwise the namespace and name are
    // compared, so coroutines are still recognised without the common classes.
    if (ret != nullptr && enumerator != nullptr)
        return ret == enumerator;
    return ret != nullptr && ret->name == "IEnumerator" && ret->namespaze == "System.Collections";
}

ScriptingClassPtr ParamClass(ScriptingMethodPtr method, int index) {
    const ferrox::Type* type = method->ParamType(index);
    // A parameter without a type gives null, which the callers test or compare as no class.
    return type != nullptr ? ferrox::ClassFromType(*type) : nullptr;
}

// The message rules: 0 parameters always; 1 when its class fits the message's parameter.
bool CheckMessageMethod(ScriptingMethodPtr method, const MessageIdentifier& message,
                        const CommonScriptingEntries& common, std::int32_t contextInstanceID) {
    const int params = method->ParamCount();
    // A handler may leave out the argument, whatever the message carries.
    if (params == 0)
        return true;
    std::string reason;
    if (params >= 2) {
        reason = "The message must have 0 or 1 parameters.\n";
    } else if (message.parameterType == kMessageParamNone) {
        reason = "The message may not have any parameters.\n";
    } else {
        ScriptingClassPtr declared = ParamClass(method, 0);
        ScriptingClassPtr scriptParameter = nullptr;
        if (message.scriptParameterTypeName != nullptr)
            scriptParameter = GetEngineScriptingClass(message.scriptParameterTypeName, true);
        // A parameter declared as the message's own script class or as the root object class can
        // take the argument, so the check by type code is skipped.
        if (declared != nullptr && (declared == scriptParameter || declared == common.systemObject))
            return true;
        std::string expected =
            message.scriptParameterTypeName != nullptr ? message.scriptParameterTypeName : "";
        bool ok = false;
        switch (message.parameterType) {
        case kMessageParamCollision2D:
            ok = declared != nullptr && declared == common.collision2D;
            expected = "Collision2D";
            break;
        case kMessageParamCollision:
            ok = declared != nullptr && declared == common.collision;
            expected = "Collision";
            break;
        case kMessageParamScriptObject:
            // With this code, one parameter of whatever class is accepted.
            ok = true;
            break;
        case kMessageParamInt:
            ok = declared == common.int32;
            break;
        case kMessageParamBool:
            ok = declared == common.boolean;
            break;
        case kMessageParamFloat:
            ok = declared == common.single;
            break;
        default:
            // Codes from 1 to 99999 are engine class IDs; 100000 and above stand for value types.
            // A negative ID for the declared class means it has no engine counterpart, and the
            // method is refused.
            if (message.parameterType > 0 && message.parameterType < 100000) {
                // An engine class: any script engine class deriving from it.
                const int declaredID = GetEngineClassIDForScriptingClass(declared);
                ok = declaredID >= 0 && IsDerivedFromClassID(declaredID, message.parameterType);
                expected = GetClassName(message.parameterType);
            }
            break;
        }
        if (ok)
            return true;
        reason = "This message parameter has to be of type: " + expected + "\n";
    }
    LogCheck(std::string("Script error: ") + message.messageName + "\n" + reason +
                 "The message will be ignored.",
             contextInstanceID);
    return false;
}

} // namespace

// Builds the text under which caches are shared, for example Game:Foo:Bar, or Game::Bar without a
// namespace. All missing classes share the key ClassNotFound, which cannot clash with a real key
// because those contain two colons.
std::string ScriptCacheKeyText(ScriptingClassPtr klass) {
    if (klass == nullptr)
        return "ClassNotFound";
    const char* image = klass->image != nullptr ? klass->image->name.c_str() : "";
    return FormatString("%s:%s:%s", image, klass->namespaze.c_str(), klass->name.c_str());
}

ScriptCache::ScriptCache(ScriptingClassPtr cls, std::uint32_t hash, std::string text)
    : klass(cls), keyHash(hash), keyText(std::move(text)) {}

ScriptCache::~ScriptCache() {
    // The commands are held as an untyped pointer, so only the deleter stored with them can free
    // them. The acquire load makes what the storing thread wrote visible before they are
    // destroyed.
    if (void* commands = fieldCommands.load(std::memory_order_acquire))
        if (fieldCommandsDeleter != nullptr)
            fieldCommandsDeleter(commands);
}

void ScriptCache::Retain() {
    m_RefCount.fetch_add(1, std::memory_order_acq_rel);
    // A cache held past the registry it was built under (the script manager made again) is
    // found again by the next build of its class instead of being built a second time.
    if (!m_Registered.load(std::memory_order_acquire))
        if (FerroxManager* manager = GetFerroxManagerOrNull())
            manager->RegisterScriptCache(this);
}

void ScriptCache::Release() {
    // The subtraction returns the old count, so one is taken off to get what is left. The decision
    // rests on this local value, because other threads may change the counter right after.
    const int left = m_RefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        // No member may be touched once the object has deleted itself, hence the return.
        delete this;
        return;
    }
    // Only the registry's reference is left: it lets go, which frees the cache.
    if (left == 1 && m_Registered) {
        if (FerroxManager* manager = GetFerroxManagerOrNull())
            manager->UnregisterScriptCache(this);
    }
}

void ScriptCache::ForgetRegistry() {
    // A second call does nothing, so the registry's reference is given back once only.
    if (!m_Registered)
        return;
    // The flag is cleared before the release. If one user still holds the cache, Release arrives
    // at a count of 1 and would otherwise ask the manager to unregister it again.
    m_Registered = false;
    Release();
}

namespace {

ScriptingMethodPtr FindIn(const ScriptClassMethods& table, std::string_view name) {
    // A name the class does not have is an ordinary result and gives null.
    auto it = table.methodMap.find(name);
    return it != table.methodMap.end() ? it->second : nullptr;
}

} // namespace

ScriptingMethodPtr ScriptCache::FindMethod(std::string_view name) const {
    // Caches of missing, abstract, generic or underived classes have no method table, so every
    // name is unknown to them.
    return classMethods != nullptr ? FindIn(*classMethods, name) : nullptr;
}

namespace {

// Goes by method names alone; signatures are not looked at. Related names share a flag:
// OnCollisionExit alone sets the enter and exit flag, while stay has its own. The 2D messages put
// all three under one flag.
unsigned SupportedMessagesOf(const ScriptClassMethods& table) {
    unsigned flags = 0;
    auto has = [&table](const char* name) { return FindIn(table, name) != nullptr; };
    if (has("OnCollisionStay"))
        flags |= kHasCollisionStay;
    if (has("OnCollisionEnter") || has("OnCollisionExit"))
        flags |= kHasCollisionEnterExit;
    if (has("OnWillRenderObject"))
        flags |= kWantsOnWillRenderObject;
    if (has("OnAnimatorMove"))
        flags |= kHasOnAnimatorMove;
    if (has("OnAnimatorIK"))
        flags |= kHasOnAnimatorIK;
    if (has("OnCollisionEnter2D") || has("OnCollisionExit2D") || has("OnCollisionStay2D"))
        flags |= kHasCollision2D;
    return flags;
}

} // namespace

unsigned LookUpSupportedMessages(const ScriptCache& cache) {
    // Computed afresh from the table; without a table there are no messages and the result is 0.
    return cache.classMethods != nullptr ? SupportedMessagesOf(*cache.classMethods) : 0u;
}

std::string CheckScriptClass(int scriptType, const std::string& className) {
    // An empty class name would leave a gap in the message, so Unknown is put in its place.
    const char* name = className.empty() ? "Unknown" : className.c_str();
    switch (scriptType) {
    case kScriptTypeScriptMissing:
        return "The referenced script on this Behaviour is missing!";
    case kScriptTypeGeneric:
        return FormatString(
            "The class named '%s' is generic. Generic FerroxBehaviours are not supported!", name);
    case kScriptTypeInterface:
        return FormatString(
            "The class named '%s' is an interface. The script can't be an interface!", name);
    case kScriptTypeAbstract:
        return FormatString("The class named '%s' is abstract. The script class can't be abstract!",
                            name);
    case kScriptTypeClassMissing:
        return FormatString("The class named '%s' does not exist!", name);
    case kScriptTypeNotDerived:
        return FormatString(
            "The class named '%s' is not derived from FerroxBehaviour or ScriptableObject!", name);
    case kScriptTypeNotInitialized:
        return FormatString("The class named '%s' is not yet initialized!", name);
    default:
        // An empty text means there is nothing to complain about, as for behaviours and scriptable
        // objects.
        return std::string();
    }
}

bool CheckScriptMethodSignature(ScriptingMethodPtr method,
                                const std::vector<ScriptingClassPtr>& expected,
                                std::int32_t contextInstanceID) {
    const char* className = method->parent != nullptr ? method->parent->name.c_str() : "";
    // The count has to match exactly; optional arguments are handled by the caller, which picks
    // the expected list to fit.
    if (method->ParamCount() != static_cast<int>(expected.size())) {
        LogCheck(FormatString("Script error (%s): %s.\n", className, method->name.c_str()) +
                     FormatString("The function must have exactly %i parameters.\n",
                                  static_cast<int>(expected.size())) +
                     "The function will be ignored.",
                 contextInstanceID);
        return false;
    }
    FerroxManager* manager = GetFerroxManagerOrNull();
    ScriptingClassPtr systemObject =
        manager != nullptr ? manager->GetCommonClasses().systemObject : nullptr;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ScriptingClassPtr declared = ParamClass(method, static_cast<int>(i));
        // The test runs from the expected class to the declared one: a parameter may be declared
        // as a base class of what the engine passes, or as the root object class, but not as a
        // class derived from it. When the expected class is unknown, only the root object class is
        // accepted.
        if (declared != nullptr &&
            (declared == systemObject ||
             (expected[i] != nullptr && ferrox::IsSubclassOf(expected[i], declared))))
            continue;
        // The message lists the complete expected signature, not just the parameter that failed,
        // for example A and B. The first mismatch ends the check, so a method is reported once.
        std::string names;
        for (std::size_t j = 0; j < expected.size(); ++j) {
            if (j > 0)
                names += " and ";
            names += expected[j] != nullptr ? expected[j]->name : std::string();
        }
        LogCheck(FormatString("Script error(%s): %s.\n", className, method->name.c_str()) +
                     "The function parameters have to be of type: " + names + ".\n" +
                     "The function will be ignored.",
                 contextInstanceID);
        return false;
    }
    return true;
}

namespace {

// Fills the slots in two passes, first the fixed entries and then the registered messages. A slot
// stays null when the method is absent or refused, so a non-null slot means that the signature was
// accepted.
void FillMethodTable(ScriptClassMethods& cache, ScriptingClassPtr klass,
                     const CommonScriptingEntries& common, std::int32_t context) {
    const char* className = klass->name.c_str();
    for (int entry = 0; entry < kScriptMethodEntryCount; ++entry) {
        ScriptingMethodPtr method = FindIn(cache, kEntryNames[entry]);
        if (method == nullptr)
            continue;
        const int params = method->ParamCount();
        // Entries that take arguments are checked against their own signature, and the continue in
        // each case moves on to the next entry. They would otherwise fall into the rule below that
        // refuses parameters.
        switch (entry) {
        case kScriptOnRenderImage:
            if (CheckScriptMethodSignature(method, {common.renderTexture, common.renderTexture},
                                           context))
                cache.methods[entry] = method;
            continue;
        case kScriptOnSerializeNetworkView:
            if (CheckScriptMethodSignature(
                    method,
                    params == 1 ? std::vector<ScriptingClassPtr>{common.bitStream}
                                : std::vector<ScriptingClassPtr>{common.bitStream,
                                                                 common.networkMessageInfo},
                    context))
                cache.methods[entry] = method;
            continue;
        case kScriptOnNetworkInstantiate:
            if (CheckScriptMethodSignature(method, {common.networkMessageInfo}, context))
                cache.methods[entry] = method;
            continue;
        case kScriptOnAudioFilterRead:
            if (CheckScriptMethodSignature(method, {common.floatArray, common.int32}, context))
                cache.methods[entry] = method;
            continue;
        default:
            break;
        }
        if (params > 0) {
            LogCheck(std::string("Script error (") + className + "): " + method->name +
                         "() can not take parameters.",
                     context);
            continue;
        }
        // Start and Main may be coroutines. The table is walked once for each of their two
        // entries, so the plain entry skips an enumerator version silently and leaves it to the
        // coroutine entry. For the remaining entries a coroutine is logged and ignored.
        if (ReturnsEnumerator(method, common.iEnumerator)) {
            if (entry == kScriptCoroutineStart || entry == kScriptCoroutineMain)
                cache.methods[entry] = method;
            else if (entry != kScriptStart && entry != kScriptMain)
                LogCheck(std::string("Script error (") + className + "): " + method->name +
                             "() can not be a coroutine.",
                         context);
            continue;
        }
        cache.methods[entry] = method;
    }
    if (!HasMessageHandlerRegistry())
        return;
    const MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    // Message slots follow the fixed entries in registry order. With the 21 names above, message 3
    // lands in slot 24. Messages not meant for scripts keep their slot, left null, so the
    // numbering has no gaps to account for.
    for (int i = 0; i < registry.GetMessageCount(); ++i) {
        const MessageIdentifier& message = registry.GetMessage(i);
        if ((message.options & MessageIdentifier::kSendToScripts) == 0)
            continue;
        ScriptingMethodPtr method = FindIn(cache, message.messageName);
        if (method != nullptr && CheckMessageMethod(method, message, common, context))
            cache.methods[static_cast<std::size_t>(kScriptMethodEntryCount + i)] = method;
    }
}

std::shared_ptr<const ScriptClassMethods> MakeClassMethods(ScriptingClassPtr klass,
                                                           const CommonScriptingEntries& common,
                                                           int messageCount,
                                                           std::int32_t contextInstanceID) {
    auto table = std::make_shared<ScriptClassMethods>();
    // The walk goes from the class up to its root, and emplace keeps the first method stored under
    // a name. An override in the derived class therefore hides the inherited one, and of several
    // overloads in one class the first in its method list is used. Static and open generic methods
    // are skipped.
    for (ScriptingClassPtr cls = klass; cls != nullptr; cls = cls->parent)
        for (const ferrox::Method& method : cls->methods)
            if (method.IsInstance() && !method.IsOpenGeneric())
                table->methodMap.emplace(method.name, &method);
    table->supportedMessages = SupportedMessagesOf(*table);
    // The count is stored with the table so that a later build can tell whether the slots still
    // fit the message registry.
    table->messageCount = messageCount;
    // All slots exist and are null before the checks run, because FillMethodTable writes by index
    // and does not grow the list.
    table->methods.assign(static_cast<std::size_t>(kScriptMethodEntryCount + messageCount),
                          nullptr);
    // The former list is put back afterwards, so a build that starts inside another one does not
    // cut off the outer one's messages.
    std::vector<std::string>* outer = t_CheckMessages;
    t_CheckMessages = &table->checkMessages;
    FillMethodTable(*table, klass, common, contextInstanceID);
    t_CheckMessages = outer;
    return table;
}

} // namespace

// Returns a cache on which the caller owns one reference and which it gives back with Release. The
// result is never null: a class that cannot be used still gets a cache, whose scriptType says why.
ScriptCache* BuildFerroxScriptCache(ScriptingClassPtr klass, std::int32_t contextInstanceID) {
    std::string keyText = ScriptCacheKeyText(klass);
    const std::uint32_t keyHash = MurmurHash2A(keyText.data(), keyText.size(), kScriptCacheSeed);
    FerroxManager* manager = GetFerroxManagerOrNull();
    // The loading thread's awake hook builds caches too: lookup and build under one lock.
    std::unique_lock<std::recursive_mutex> lock;
    if (manager != nullptr) {
        // The lock lives until the function returns, so no other thread finds a registered cache
        // that is still being filled. Without a manager there is no sharing and no lock is taken.
        lock = std::unique_lock<std::recursive_mutex>(manager->GetScriptCacheLock());
        if (ScriptCache* found = manager->FindScriptCache(keyHash, keyText)) {
            // The registry's reference does not cover the caller, so one is added for it.
            found->Retain();
            return found;
        }
    }
    // The key text is moved away here and must not be used below; the hash and the look-up needed
    // it earlier.
    auto* cache = new ScriptCache(klass, keyHash, std::move(keyText));
    // The registry takes its own reference; the one made here is the caller's.
    if (manager != nullptr)
        manager->RegisterScriptCache(cache);
    // The early returns from here on leave a registered cache without methods, so further scripts
    // with the same unusable class share it.
    if (klass == nullptr) {
        cache->scriptType = kScriptTypeScriptMissing;
        return cache;
    }
    // An abstract generic class is reported as abstract, since this test comes first.
    if (klass->IsAbstract()) {
        cache->scriptType = kScriptTypeAbstract;
        return cache;
    }
    if (klass->generic) {
        cache->scriptType = kScriptTypeGeneric;
        return cache;
    }
    static const CommonScriptingEntries kNoCommon;
    const CommonScriptingEntries& common =
        manager != nullptr ? manager->GetCommonClasses() : kNoCommon;
    if (common.ferroxBehaviour != nullptr && ferrox::IsSubclassOf(klass, common.ferroxBehaviour))
        cache->scriptType = kScriptTypeBehaviour;
    else if (common.scriptableObject != nullptr &&
             ferrox::IsSubclassOf(klass, common.scriptableObject))
        cache->scriptType = kScriptTypeScriptableObject;
    else {
        // Methods are resolved only for the two supported kinds, so no signature messages are
        // logged for an unrelated class.
        cache->scriptType = kScriptTypeNotDerived;
        return cache;
    }
    const int messageCount =
        HasMessageHandlerRegistry() ? GetMessageHandlerRegistry().GetMessageCount() : 0;
    std::shared_ptr<const ScriptClassMethods> table =
        manager != nullptr ? manager->FindClassMethods(klass) : nullptr;
    // A table is reused only if the number of messages is unchanged. One made for 40 messages
    // would lack slots 40 and 41 of the message part once the registry holds 42, so it is made
    // anew and replaces the stored one.
    if (table != nullptr && table->messageCount == messageCount) {
        // Made before: its checks' texts are logged again for this record's context.
        for (const std::string& text : table->checkMessages)
            LogCheck(text, contextInstanceID);
    } else {
        table = MakeClassMethods(klass, common, messageCount, contextInstanceID);
        if (manager != nullptr)
            manager->StoreClassMethods(klass, table);
    }
    // The cache gets its own copy of the slots, since the table is shared and read-only.
    cache->methods = table->methods;
    // Translates filled slots back to message numbers, so slot 24 is added as message 3 after 21
    // fixed entries.
    for (std::size_t entry = kScriptMethodEntryCount; entry < cache->methods.size(); ++entry)
        if (cache->methods[entry] != nullptr)
            cache->messageMethods.Add(static_cast<int>(entry) - kScriptMethodEntryCount);
    // Read before the next line moves the table pointer away.
    cache->supportedMessages = table->supportedMessages;
    cache->classMethods = std::move(table);
    return cache;
}

ONDRA_DEFINE_SERVICE_SLOT(ScriptFieldTransferHooksSlot, ScriptFieldTransferHooks,
                          NullScriptFieldTransferHooks)
