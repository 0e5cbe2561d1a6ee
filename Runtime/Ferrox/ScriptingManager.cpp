/*
 * Resolves the script classes and methods the engine needs by name, maps engine class IDs to
 * script classes and back, and keeps the shared registry of script caches. InitCommonClasses walks
 * fixed lookup lists into a map keyed by full name, then copies the bridge's own entries from that
 * map into a plain struct. RebuildClassIDToScriptingClass fills a table indexed by ID and a sorted
 * list for the reverse search. The registry and the per-class method look-ups share one recursive
 * lock, which the ID tables and the common entries do not use. GetEngineClassIDForScriptingClass
 * reads the common entries, so it gives -1 until they have been looked up.
 */
#include "Ferrox/ScriptingManager.h"

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxScriptCache.h"
#include "Ferrox/ScriptingInvocation.h"
#include "ferrox/runtime/Invoke.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

// The kind settles two things at once: whether an entry is looked up as a class or as a method,
// and whether a miss is logged. A silent miss is still stored, as null, so later readers see the
// same result for both.
enum class LookupKind { LoggedClass, SilentClass, LoggedMethod, SilentMethod };

// One run of entries that share a kind, an assembly and a namespace. Neighbouring entries that
// differ in any of these need a group of their own, which is why the lists alternate between
// kinds.
struct LookupGroup {
    LookupKind kind;
    const char* assembly;
    const char* ns;
    // Space-separated class names, or "Class.Method" for methods.
    const char* names;
};

constexpr const char* kEngine = "OndraEngine.dll";
constexpr const char* kCorlib = "mscorlib.dll";

// The common lookup list, in lookup order. The attribute classes and the float array class
// are looked up separately, where the list puts them.
const LookupGroup kGroupsBeforeAttributes[] = {
    {LookupKind::LoggedClass, kEngine, "OndraEngine",
     "FerroxBehaviour Component ScriptableObject Vector2 Vector3 Vector4 Rect RectOffset "
     "Quaternion Matrix4x4 Bounds Resolution Particle Color Color32"},
    {LookupKind::SilentClass, kEngine, "OndraEngine",
     "RaycastHit RaycastHit2D AnimationState Collider"},
    {LookupKind::LoggedClass, kEngine, "OndraEngine",
     "Camera RenderTexture LayerMask WaitForSeconds WaitForFixedUpdate WaitForEndOfFrame "
     "CharacterInfo"},
    {LookupKind::LoggedMethod, kEngine, "OndraEngine", "Font.InvokeTextureRebuilt_Internal"},
    {LookupKind::SilentClass, kEngine, "OndraEngine", "WWW Mesh"},
    {LookupKind::LoggedClass, kEngine, "OndraEngine", "Coroutine"},
    {LookupKind::SilentClass, kEngine, "OndraEngine",
     "Collision ContactPoint ControllerColliderHit Collision2D ContactPoint2D"},
    {LookupKind::LoggedClass, kEngine, "OndraEngine", "Object Event SerializeField"},
};

// System.Single has to be found by these groups, because the float array class is made from it as
// soon as they finish. OndraEngine.Event is also named in the earlier list; the second lookup
// simply writes the same key again.
const LookupGroup kGroupsAfterAttributes[] = {
    {LookupKind::LoggedClass, kEngine, "OndraEngine", "ISerializationCallbackReceiver"},
    {LookupKind::LoggedMethod, kEngine, "OndraEngine",
     "ISerializationCallbackReceiver.OnBeforeSerialize "
     "ISerializationCallbackReceiver.OnAfterDeserialize"},
    {LookupKind::SilentClass, kEngine, "OndraEngine",
     "RPC HostData BitStream NetworkPlayer NetworkViewID NetworkMessageInfo"},
    {LookupKind::LoggedClass, kEngine, "OndraEngine",
     "GUIStyle TextGenerator AnimationCurve BoneWeight"},
    {LookupKind::SilentClass, kEngine, "OndraEngine",
     "Terrain DetailPrototype TreePrototype TreeInstance SplatPrototype"},
    {LookupKind::LoggedClass, kEngine, "OndraEngine", "AnimationEvent AssetBundleRequest"},
    {LookupKind::SilentClass, kEngine, "OndraEngine", "ResourceRequest"},
    {LookupKind::LoggedClass, kEngine, "OndraEngine",
     "AsyncOperation AssetBundleCreateRequest CacheIndex"},
    {LookupKind::SilentClass, kEngine, "OndraEngine", "CachedFile"},
    {LookupKind::LoggedClass, kEngine, "OndraEngine", "Keyframe Event"},
    {LookupKind::SilentClass, kEngine, "OndraEngine",
     "ImageEffectOpaque ImageEffectTransformsToLDR"},
    {LookupKind::LoggedClass, kCorlib, "System.Collections", "IEnumerator"},
    {LookupKind::LoggedClass, kCorlib, "System",
     "Object String Int32 Int64 Single Double Byte IntPtr UInt16 UInt32 Int16 Boolean "
     "MulticastDelegate"},
    {LookupKind::LoggedMethod, kEngine, "OndraEngine",
     "AttributeHelperEngine.GetRequiredComponents "
     "AttributeHelperEngine.GetParentTypeDisallowingMultipleInclusion "
     "SetupCoroutine.InvokeMember SetupCoroutine.InvokeStatic "
     "AttributeHelperEngine.CheckIsEditorScript StackTraceUtility.ExtractStackTrace "
     "StackTraceUtility.ExtractStringFromExceptionInternal "
     "StackTraceUtility.PostprocessStacktrace"},
    {LookupKind::LoggedMethod, kCorlib, "System.Collections", "IEnumerator.MoveNext"},
    {LookupKind::LoggedMethod, kEngine, "OndraEngine", "Application.CallLogCallback"},
    {LookupKind::LoggedMethod, kCorlib, "System.Collections", "IEnumerator.get_Current"},
    {LookupKind::LoggedMethod, kCorlib, "System", "IDisposable.Dispose"},
    {LookupKind::LoggedMethod, kEngine, "OndraEngine",
     "GUIUtility.BeginGUI GUIUtility.EndGUI GUI.CallWindowDelegate "
     "Event.Internal_MakeMasterEventCurrent SendMouseEvents.DoSendMouseEvents "
     "StackTraceUtility.SetProjectFolder"},
    {LookupKind::LoggedClass, kCorlib, "System", "Enum"},
};

// Entries here are stored under their own namespace, so GcScoreData is reached as
// OndraEngine.SocialPlatforms.GameCenter.GcScoreData and not under plain OndraEngine.
const LookupGroup kGroupsAfterFloatArray[] = {
    {LookupKind::LoggedClass, kEngine, "OndraEngine", "Gradient GradientColorKey GradientAlphaKey"},
    {LookupKind::SilentClass, kEngine, "OndraEngine", "ProceduralPropertyDescription"},
    {LookupKind::LoggedClass, kEngine, "OndraEngine", "AnimatorStateInfo AnimatorTransitionInfo"},
    {LookupKind::SilentClass, kEngine, "OndraEngine", "AnimationInfo"},
    {LookupKind::LoggedClass, kEngine, "OndraEngine",
     "SkeletonBone HumanBone UIVertex UICharInfo UILineInfo"},
    {LookupKind::LoggedClass, kEngine, "OndraEngine.SocialPlatforms.GameCenter",
     "GameCenterPlatform GcAchievementData GcAchievementDescriptionData GcScoreData "
     "GcUserProfileData"},
    {LookupKind::SilentClass, kEngine, "OndraEngine", "WebCamDevice"},
    {LookupKind::LoggedClass, kEngine, "OndraEngine", "Display"},
    {LookupKind::LoggedMethod, kEngine, "OndraEngine",
     "Display.RecreateDisplayList Display.FireDisplaysUpdated"},
    {LookupKind::SilentClass, kEngine, "OndraEngine", "ADBannerView ADInterstitialAd"},
    {LookupKind::SilentMethod, kEngine, "OndraEngine",
     "ADBannerView.FireBannerWasClicked ADBannerView.FireBannerWasLoaded "
     "ADInterstitialAd.FireInterstitialWasLoaded"},
    {LookupKind::SilentClass, kEngine, "OndraEngine", "LocalNotification RemoteNotification"},
};

// The namespace is part of the key because short names repeat: OndraEngine.Object and
// System.Object are both in the lists and must stay apart.
std::string ClassKey(const char* ns, const char* className) {
    return std::string(ns) + "." + className;
}

// The double colon keeps method keys distinct from class keys in the one map they share, for
// example System.Collections.IEnumerator::MoveNext. Since the map holds untyped pointers, this
// separation is what lets each getter cast back to the right type.
std::string MethodKey(const char* ns, const char* className, const char* methodName) {
    return std::string(ns) + "." + className + "::" + methodName;
}

} // namespace

// Construction only puts the manager into the context. The common entries stay null and the ID
// tables empty until InitCommonClasses and RebuildClassIDToScriptingClass are called.
ScriptingManager::ScriptingManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode) {
    SetManagerInContext(kFerroxManager, this);
}

ScriptingManager::~ScriptingManager() {
    std::lock_guard<std::recursive_mutex> lock(m_CacheLock);
    // Caches still held by script assets or behaviours outlive the registry.
    for (auto& [hash, cache] : m_ScriptCaches)
        cache->ForgetRegistry();
    m_ScriptCaches.clear();
}

// Can be run again: it drops the old results, fills the name map list by list, and only then
// refreshes m_Common from that map. A class that has gone missing since the last run therefore
// ends up null and does not keep its old pointer.
void ScriptingManager::InitCommonClasses() {
    {
        std::lock_guard<std::recursive_mutex> lock(m_CacheLock);
        // Cached method look-ups were made against the previous common classes, so they go first.
        // The lock covers just this step; the lookups below run without it.
        m_ClassMethods.clear();
    }
    m_CommonByName.clear();
    // Splits the names on white space and stores one map entry per name, found or not. Adding a
    // name to a list is enough to make it reachable through GetCommonClass or GetCommonMethod.
    auto runGroup = [this](const LookupGroup& group) {
        std::istringstream names(group.names);
        std::string entry;
        while (names >> entry) {
            const bool isMethod =
                group.kind == LookupKind::LoggedMethod || group.kind == LookupKind::SilentMethod;
            const bool logged =
                group.kind == LookupKind::LoggedClass || group.kind == LookupKind::LoggedMethod;
            if (!isMethod) {
                ScriptingClassPtr cls = FindScriptingClass(group.assembly, group.ns, entry.c_str());
                if (cls == nullptr && logged)
                    LogMessage(FormatString("Unable to find type [%s]%s.%s", group.assembly,
                                            group.ns, entry.c_str()),
                               0, "", __LINE__, kLogModeError);
                m_CommonByName[ClassKey(group.ns, entry.c_str())] = cls;
                continue;
            }
            // Splits at the first dot: Font.InvokeTextureRebuilt_Internal gives the class Font and
            // the method InvokeTextureRebuilt_Internal. A method entry without a dot would yield
            // the whole text for both parts, so each one must have the Class.Method form.
            const std::size_t dot = entry.find('.');
            const std::string className = entry.substr(0, dot);
            const std::string methodName = entry.substr(dot + 1);
            ScriptingMethodPtr method = FindScriptingMethodByName(
                group.assembly, group.ns, className.c_str(), methodName.c_str(), 0);
            if (method == nullptr && logged)
                LogMessage(FormatString("Unable to find method %s in [%s]%s.%s", methodName.c_str(),
                                        group.assembly, group.ns, className.c_str()),
                           0, "", __LINE__, kLogModeError);
            m_CommonByName[MethodKey(group.ns, className.c_str(), methodName.c_str())] = method;
        }
    };
    for (const LookupGroup& group : kGroupsBeforeAttributes)
        runGroup(group);
    // The three attribute classes go through other finders than the groups do, but land in the
    // same map, so GetCommonClass serves them like the rest.
    m_CommonByName[ClassKey("OndraEngine", "SerializePrivateVariables")] =
        GetEngineScriptingClass("SerializePrivateVariables", false);
    m_CommonByName[ClassKey("OndraEngine", "HideInInspector")] =
        GetEngineScriptingClass("HideInInspector", false);
    m_CommonByName[ClassKey("OndraEngine.Serialization", "FormerlySerializedAsAttribute")] =
        GetEngineScriptingClassInNamespace("FormerlySerializedAsAttribute",
                                           "OndraEngine.Serialization", true);
    for (const LookupGroup& group : kGroupsAfterAttributes)
        runGroup(group);
    // Relies on the groups just run. Without System.Single there is no element class to build the
    // array from, so the array entry is stored as null too.
    ScriptingClassPtr single = GetCommonClass("System", "Single");
    m_CommonByName["System.Single[]"] = single != nullptr ? ferrox::ArrayClassOf(single) : nullptr;
    for (const LookupGroup& group : kGroupsAfterFloatArray)
        runGroup(group);

    // Copies the entries the bridge uses often into fields, which spares it building a key string
    // and searching the map on each use. A new field needs both its name in a lookup list and a
    // line here; with the line alone it stays null.
    CommonScriptingEntries& c = m_Common;
    const char* e = "OndraEngine";
    c.ferroxBehaviour = GetCommonClass(e, "FerroxBehaviour");
    c.component = GetCommonClass(e, "Component");
    c.scriptableObject = GetCommonClass(e, "ScriptableObject");
    c.engineObject = GetCommonClass(e, "Object");
    c.renderTexture = GetCommonClass(e, "RenderTexture");
    c.bitStream = GetCommonClass(e, "BitStream");
    c.networkMessageInfo = GetCommonClass(e, "NetworkMessageInfo");
    c.collision = GetCommonClass(e, "Collision");
    c.collision2D = GetCommonClass(e, "Collision2D");
    c.waitForSeconds = GetCommonClass(e, "WaitForSeconds");
    c.waitForFixedUpdate = GetCommonClass(e, "WaitForFixedUpdate");
    c.waitForEndOfFrame = GetCommonClass(e, "WaitForEndOfFrame");
    c.coroutine = GetCommonClass(e, "Coroutine");
    c.asyncOperation = GetCommonClass(e, "AsyncOperation");
    c.www = GetCommonClass(e, "WWW");
    c.iEnumerator = GetCommonClass("System.Collections", "IEnumerator");
    c.systemObject = GetCommonClass("System", "Object");
    c.systemString = GetCommonClass("System", "String");
    c.int32 = GetCommonClass("System", "Int32");
    c.single = single;
    c.boolean = GetCommonClass("System", "Boolean");
    c.floatArray = static_cast<ScriptingClassPtr>(m_CommonByName["System.Single[]"]);
    c.getRequiredComponents = GetCommonMethod(e, "AttributeHelperEngine", "GetRequiredComponents");
    c.getParentTypeDisallowingMultipleInclusion =
        GetCommonMethod(e, "AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion");
    c.invokeMember = GetCommonMethod(e, "SetupCoroutine", "InvokeMember");
    c.invokeStatic = GetCommonMethod(e, "SetupCoroutine", "InvokeStatic");
    c.checkIsEditorScript = GetCommonMethod(e, "AttributeHelperEngine", "CheckIsEditorScript");
    c.extractStackTrace = GetCommonMethod(e, "StackTraceUtility", "ExtractStackTrace");
    c.extractStringFromExceptionInternal =
        GetCommonMethod(e, "StackTraceUtility", "ExtractStringFromExceptionInternal");
    c.postprocessStacktrace = GetCommonMethod(e, "StackTraceUtility", "PostprocessStacktrace");
    c.moveNext = GetCommonMethod("System.Collections", "IEnumerator", "MoveNext");
    c.getCurrent = GetCommonMethod("System.Collections", "IEnumerator", "get_Current");
    c.dispose = GetCommonMethod("System", "IDisposable", "Dispose");
    c.doSendMouseEvents = GetCommonMethod(e, "SendMouseEvents", "DoSendMouseEvents");
    c.setProjectFolder = GetCommonMethod(e, "StackTraceUtility", "SetProjectFolder");
}

// A name that was looked up and not found gives null just like a name that is in no list, so
// callers cannot tell the two apart here.
ScriptingClassPtr ScriptingManager::GetCommonClass(const char* ns, const char* className) const {
    auto it = m_CommonByName.find(ClassKey(ns, className));
    return it != m_CommonByName.end() ? static_cast<ScriptingClassPtr>(it->second) : nullptr;
}

ScriptingMethodPtr ScriptingManager::GetCommonMethod(const char* ns, const char* className,
                                                     const char* methodName) const {
    auto it = m_CommonByName.find(MethodKey(ns, className, methodName));
    return it != m_CommonByName.end() ? static_cast<ScriptingMethodPtr>(it->second) : nullptr;
}

// Rebuilds both directions from the registered engine classes. The forward table falls back to the
// nearest base with a script class, while the reverse list takes exact matches only; otherwise a
// base script class could map back to one of its descendants' IDs.
void ScriptingManager::RebuildClassIDToScriptingClass() {
    std::vector<int> ids;
    FindAllDerivedClasses(ClassID_Object, ids, false);
    int largest = 0;
    for (int id : ids)
        largest = std::max(largest, id);
    // The table is indexed directly by class ID, so its size follows the largest ID and not the
    // number of classes: IDs 1, 4 and 114 need 115 slots. Slots that belong to no class stay null,
    // and with no classes at all one null slot remains.
    m_ClassIDToClass.assign(ids.empty() ? 1 : static_cast<std::size_t>(largest) + 1, nullptr);
    m_ClassToClassID.clear();

    FerroxManager* manager = GetFerroxManagerOrNull();
    ScriptingClassPtr engineObject = FindScriptingClass("", "OndraEngine", "Object");
    // Finds the script class with the same name as the engine class, trying OndraEngine before
    // OndraEngine.Audio. The subclass test turns down a class that merely shares the name without
    // deriving from the script-side Object. If that Object itself is not found, all lookups give
    // null.
    auto lookUp = [&](int classID) -> ScriptingClassPtr {
        const std::string& name = ::GetClassName(classID);
        if (name.empty() || engineObject == nullptr)
            return nullptr;
        for (const char* ns : {"OndraEngine", "OndraEngine.Audio"}) {
            ScriptingClassPtr cls = manager != nullptr ? manager->FindClass("", ns, name.c_str())
                                                       : FindScriptingClass("", ns, name.c_str());
            if (cls != nullptr && ferrox::IsSubclassOf(cls, engineObject))
                return cls;
        }
        return nullptr;
    };
    for (int id : ids) {
        ScriptingClassPtr exact = lookUp(id);
        ScriptingClassPtr found = exact;
        // Climbs the engine hierarchy until some base has a script class. ClassID_Object is itself
        // tried before the loop ends, so the result is null only when the whole chain has no
        // match.
        for (int walk = id; found == nullptr && walk != ClassID_Object;) {
            walk = GetSuperClassID(walk);
            found = lookUp(walk);
        }
        m_ClassIDToClass[static_cast<std::size_t>(id)] = found;
        if (exact != nullptr)
            m_ClassToClassID.emplace_back(exact, id);
    }
    // Pointers are ordered with std::less, which gives a total order even for unrelated objects;
    // ScriptingClassToClassID must search with the same order. The stable sort keeps IDs that
    // share a script class in the order they were collected.
    std::stable_sort(m_ClassToClassID.begin(), m_ClassToClassID.end(),
                     [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
    // Leaves one ID per script class. After the stable sort the first of each run is the ID met
    // first, so if IDs 20 and 35 came in that order with the same class, 20 is kept.
    m_ClassToClassID.erase(
        std::unique(m_ClassToClassID.begin(), m_ClassToClassID.end(),
                    [](const auto& a, const auto& b) { return a.first == b.first; }),
        m_ClassToClassID.end());
}

// Checks for a negative ID before the cast to an unsigned type, so the value used as an index is
// known to be inside the table.
ScriptingClassPtr ScriptingManager::ClassIDToScriptingClass(int classID) const {
    if (classID < 0 || static_cast<std::size_t>(classID) >= m_ClassIDToClass.size())
        return nullptr;
    return m_ClassIDToClass[static_cast<std::size_t>(classID)];
}

// lower_bound stops at the first class not ordered before the one asked for, which may be a
// different class, hence the equality test. Bases are not tried: a user's subclass of an engine
// class gives -1 here, where GetEngineClassIDForScriptingClass would walk up to it.
int ScriptingManager::ScriptingClassToClassID(ScriptingClassPtr klass) const {
    auto it = std::lower_bound(
        m_ClassToClassID.begin(), m_ClassToClassID.end(), klass,
        [](const auto& pair, ScriptingClassPtr value) { return std::less<>()(pair.first, value); });
    return it != m_ClassToClassID.end() && it->first == klass ? it->second : -1;
}

// Adds no reference to the cache it returns. A caller that must find and retain in one step can
// hold GetScriptCacheLock around both, as the lock is recursive.
ScriptCache* ScriptingManager::FindScriptCache(std::uint32_t keyHash, const std::string& keyText) {
    std::lock_guard<std::recursive_mutex> lock(m_CacheLock);
    auto range = m_ScriptCaches.equal_range(keyHash);
    // Two keys may share a hash: the key text decides.
    for (auto it = range.first; it != range.second; ++it)
        if (it->second != nullptr && it->second->GetKeyText() == keyText)
            return it->second;
    return nullptr;
}

// Returns a shared pointer, so the look-ups a caller has in hand stay alive even if
// InitCommonClasses clears the map meanwhile.
std::shared_ptr<const ScriptClassMethods>
ScriptingManager::FindClassMethods(ScriptingClassPtr klass) {
    std::lock_guard<std::recursive_mutex> lock(m_CacheLock);
    auto it = m_ClassMethods.find(klass);
    return it != m_ClassMethods.end() ? it->second : nullptr;
}

// Storing again for the same class replaces the earlier entry; holders of the old one keep it
// until they let go.
void ScriptingManager::StoreClassMethods(ScriptingClassPtr klass,
                                         std::shared_ptr<const ScriptClassMethods> methods) {
    std::lock_guard<std::recursive_mutex> lock(m_CacheLock);
    m_ClassMethods[klass] = std::move(methods);
}

// The first cache registered for a key wins. A second one with the same hash and text is left
// alone: no reference is taken and its m_Registered flag is not set. The check and the insertion
// share one hold of the lock, which FindScriptCache takes again, so the mutex has to be recursive.
void ScriptingManager::RegisterScriptCache(ScriptCache* cache) {
    std::lock_guard<std::recursive_mutex> lock(m_CacheLock);
    if (FindScriptCache(cache->GetKeyHash(), cache->GetKeyText()) != nullptr)
        return;
    m_ScriptCaches.emplace(cache->GetKeyHash(), cache);
    cache->m_Registered = true;
    // The registry owns one reference of its own, which UnregisterScriptCache gives back.
    cache->Retain();
}

// Removes the cache only when the registry is its last holder. The search compares pointers, not
// key texts, so a cache that was never registered matches nothing and is left untouched, even if
// another with the same key is present.
void ScriptingManager::UnregisterScriptCache(ScriptCache* cache) {
    std::unique_lock<std::recursive_mutex> lock(m_CacheLock);
    auto range = m_ScriptCaches.equal_range(cache->GetKeyHash());
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second != cache)
            continue;
        // One reference belongs to the registry, so a count of 2 means somebody else still uses
        // the cache and the entry must stay findable.
        if (cache->GetRefCount() > 1)
            return;
        m_ScriptCaches.erase(it);
        cache->m_Registered = false;
        // The entry is gone and the flag cleared before the last reference is dropped, so no
        // lookup can hand out the cache from here on. Unlocking first keeps the work done by
        // Release outside this hold of the lock.
        lock.unlock();
        cache->Release();
        return;
    }
}

std::size_t ScriptingManager::GetRegisteredScriptCacheCount() {
    std::lock_guard<std::recursive_mutex> lock(m_CacheLock);
    return m_ScriptCaches.size();
}

// Walks from the class towards its bases and returns the first registered engine class whose name
// and script nature both fit. Classes that do not derive from the script-side Object are turned
// away before the walk.
int GetEngineClassIDForScriptingClass(ScriptingClassPtr klass) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    if (manager == nullptr || klass == nullptr)
        return -1;
    const CommonScriptingEntries& common = manager->GetCommonClasses();
    if (common.engineObject == nullptr || !ferrox::IsSubclassOf(klass, common.engineObject))
        return -1;
    for (ScriptingClassPtr cls = klass; cls != nullptr; cls = cls->parent) {
        // ScriptableObject is looked up under the name FerroxBehaviour, so scriptable objects get
        // the same engine class ID as script behaviours. The namespace is compared too, so a
        // user's own class called ScriptableObject is not renamed.
        const char* name = cls->name.c_str();
        if (cls->name == "ScriptableObject" && cls->namespaze == "OndraEngine")
            name = "FerroxBehaviour";
        int id = ClassNameToID(name);
        // A name match alone is not enough. A user behaviour called Camera would find the engine's
        // Camera ID, but it is a script class and that engine class is not a script one, so the ID
        // is reset to -1 and the walk goes on to its base.
        const bool scriptClass = (common.ferroxBehaviour != nullptr &&
                                  ferrox::IsSubclassOf(cls, common.ferroxBehaviour)) ||
                                 (common.scriptableObject != nullptr &&
                                  ferrox::IsSubclassOf(cls, common.scriptableObject));
        if (id >= 0 && IsClassRegistered(id)) {
            const bool engineScript = IsDerivedFromClassID(id, ClassID_FerroxBehaviour);
            if (scriptClass != engineScript)
                id = -1;
        }
        if (id >= 0 && IsClassRegistered(id))
            return id;
    }
    return -1;
}

ScriptingObjectPtr ScriptingObjectNewOrNull(ScriptingClassPtr klass) {
    return klass != nullptr ? ferrox::NewObject(klass).Detach() : nullptr;
}
