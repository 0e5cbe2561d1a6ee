/*
 * Ties native engine objects to their script-side wrappers and offers one bridge object for
 * questions about script classes, behaviours and the script heap. A wrapper stores the native
 * pointer and instance ID, the native object stores the wrapper, and both directions are set
 * together under the object map's lock. A request for a wrapper returns the bound one or makes and
 * binds a new one; requests by instance ID first find or load the object, then take the same path.
 * Many of the other methods check for null or for the object's kind, then forward to the manager,
 * the script asset or the behaviour. A liveness pass is stateful: it has to be begun before roots
 * are traced and ended before another can begin.
 */
#include "Ferrox/FerroxScriptingBridge.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Component.h"
#include "Core/BaseObject/Object.h"
#include "Core/Log/LogMessage.h"
#include "Core/Threads/CurrentThread.h"
#include "Ferrox/Coroutine.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/ScriptingApiWrappers.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Serialize/TransferFlags.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/runtime/GCHandles.h"
#include "ferrox/runtime/Liveness.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/ScriptWork.h"
#include "ferrox/runtime/String.h"
#include "ferrox/runtime/Threads.h"

#include <cstring>

namespace {

// OndraEngine.Object keeps its reference data (instance ID, native pointer) as its first field.
constexpr std::size_t kInstanceIDOffset = ferrox::kObjectHeaderSize;
// The instance ID has only four bytes but a whole pointer-sized slot is skipped, because the
// pointer after it is aligned: with 8-byte pointers it starts 8 bytes past the header, not 4. Both
// offsets must match the field layout of the script-side class.
constexpr std::size_t kCachedPtrOffset = ferrox::kObjectHeaderSize + sizeof(void*);

// The class ID is tested before the static cast, which checks nothing itself. Callers get null for
// an object of another kind and turn it into their own neutral answer.
FerroxScript* AsScript(Object& object) {
    return object.IsDerivedFrom(FerroxScript::kClassID) ? static_cast<FerroxScript*>(&object)
                                                        : nullptr;
}

// The thread record this bridge attached, per thread.
thread_local ferrox::ThreadRecord* t_AttachedRecord = nullptr;

} // namespace

Object* GetScriptingObjectCachedPtr(ScriptingObjectPtr wrapper) {
    if (wrapper == nullptr)
        return nullptr;
    Object* object = nullptr;
    // The field is reached by a raw byte offset, so it is copied with memcpy instead of being read
    // through a cast pointer.
    std::memcpy(&object, reinterpret_cast<const char*>(wrapper) + kCachedPtrOffset, sizeof object);
    return object;
}

void SetScriptingObjectCachedPtr(ScriptingObjectPtr wrapper, Object* object) {
    if (wrapper != nullptr)
        std::memcpy(reinterpret_cast<char*>(wrapper) + kCachedPtrOffset, &object, sizeof object);
}

void SetScriptingObjectInstanceID(ScriptingObjectPtr wrapper, std::int32_t instanceID) {
    if (wrapper != nullptr)
        std::memcpy(reinterpret_cast<char*>(wrapper) + kInstanceIDOffset, &instanceID,
                    sizeof instanceID);
}

// Walks from the class towards the root until one has a scripting class, so an object whose own
// class has none gets the wrapper type of its nearest base that does. Null means there is no
// manager, no class on the way matched, or the allocation gave nothing.
ScriptingObjectPtr CreateScriptingObjectForClassID(int classID) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    if (manager == nullptr)
        return nullptr;
    for (int id = classID; id >= 0;) {
        if (ScriptingClassPtr cls = manager->ClassIDToScriptingClass(id))
            return ScriptingObjectNewOrNull(cls);
        // Tested after the look-up, so the root class itself is still tried before the walk ends.
        // A negative ID from the superclass look-up ends the loop too.
        if (id == ClassID_Object)
            break;
        id = GetSuperClassID(id);
    }
    return nullptr;
}

// Binds the wrapper unless the object already has one. The caller must go on with the returned
// wrapper, which may not be the one it passed in.
ScriptingObjectPtr ConnectScriptingWrapperToObject(ScriptingObjectPtr wrapper, Object* object) {
    ObjectIDMapLock lock;
    // Checked again under the lock, since another thread may have bound a wrapper while this one
    // was being made. The first binding wins and the passed wrapper stays unbound.
    if (ScriptingObjectPtr bound = object->GetCachedScriptingObject())
        return bound;
    // The wrapper's fields are filled before the object points to it, so whoever finds it through
    // the object under the lock sees a complete wrapper.
    SetScriptingObjectCachedPtr(wrapper, object);
    SetScriptingObjectInstanceID(wrapper, object->GetInstanceID());
    object->SetCachedScriptingObject(wrapper);
    return wrapper;
}

namespace {

// The lock is dropped between the look-up and the binding, so two threads can both create a
// wrapper for one object; the second check while binding settles which is kept.
ScriptingObjectPtr BoundOrNewWrapper(Object* object) {
    {
        // Read under the map's lock on every thread: a loading thread binds wrappers under it,
        // and only the lock orders the wrapper's fields before the pointer that publishes it.
        ObjectIDMapLock lock;
        if (ScriptingObjectPtr bound = object->GetCachedScriptingObject())
            return bound;
    }
    // The class ID alone can't tell which script class a behaviour runs, so no wrapper is made for
    // it here; an unbound behaviour yields null.
    if (object->GetClassID() == ClassID_FerroxBehaviour)
        return nullptr;
    // The new object's count passes to the garbage-collector handle made when it is bound.
    ferrox::ObjectRef wrapper =
        ferrox::ObjectRef::Adopt(CreateScriptingObjectForClassID(object->GetClassID()));
    if (!wrapper)
        return nullptr;
    // The local reference is released on return. If another thread bound first, that drops the
    // surplus wrapper, and the one returned is the bound one.
    return ConnectScriptingWrapperToObject(wrapper.Get(), object);
}

} // namespace

ScriptingObjectPtr GetScriptingWrapperForObject(Object* object) {
    if (object == nullptr)
        return nullptr;
    if (IsMainThread())
        return BoundOrNewWrapper(object);
    // A loading thread makes and binds the wrapper inside a script work scope: the main
    // thread's collection never runs while the new wrapper is held only by this thread.
    ferrox::ScriptWorkScope scriptWork;
    return BoundOrNewWrapper(object);
}

std::uint32_t FerroxScriptingBridge::CreateGCHandle(ScriptingObjectPtr wrapper) {
    return ferrox::NewGCHandle(wrapper, true);
}

void FerroxScriptingBridge::FreeGCHandle(std::uint32_t handle) {
    // Zero stands for no handle and is ignored.
    if (handle != 0)
        ferrox::FreeGCHandle(handle);
}

Object* FerroxScriptingBridge::GetCachedPtr(ScriptingObjectPtr wrapper) {
    return GetScriptingObjectCachedPtr(wrapper);
}

// Only the native pointer is cleared. The instance ID stays in the wrapper, so it can still be
// read after the link is cut.
void FerroxScriptingBridge::ClearCachedPtr(ScriptingObjectPtr wrapper) {
    SetScriptingObjectCachedPtr(wrapper, nullptr);
}

int FerroxScriptingBridge::GetWrapperInstanceID(ScriptingObjectPtr wrapper) {
    return GetScriptingObjectInstanceID(wrapper);
}

ScriptingObjectPtr FerroxScriptingBridge::InstanceIDToWrapper(std::int32_t instanceID,
                                                              std::uint32_t transferFlags) {
    if (instanceID == 0)
        return nullptr;
    // The flag, not the current thread, picks how the object is found. Either way a null object
    // passes through and gives a null wrapper.
    if ((transferFlags & kTransferLoadingThread) == 0)
        return GetScriptingWrapperForObject(ResolveInstanceID(instanceID));
    // A loading thread: the map under its lock, else the persistent manager's threaded read.
    Object* object = FindObjectByInstanceIDLocked(instanceID);
    if (object == nullptr)
        object = LoadObjectByInstanceIDThreadSafe(instanceID);
    return GetScriptingWrapperForObject(object);
}

// On a null string it returns false and leaves the output as it was.
bool FerroxScriptingBridge::ScriptStringToUTF8(ScriptingObjectPtr scriptString, std::string& out) {
    if (scriptString == nullptr)
        return false;
    out = ferrox::ToUtf8(static_cast<const System::String*>(scriptString));
    return true;
}

Object* FerroxScriptingBridge::FindScriptForClass(ScriptingClassPtr klass) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    return manager != nullptr ? manager->FindFerroxScriptForClass(klass) : nullptr;
}

Object* FerroxScriptingBridge::FindScriptByClassName(const char* name) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    return manager != nullptr && name != nullptr ? manager->FindFerroxScriptByClassName(name)
                                                 : nullptr;
}

// Returns 0 when no script is found, the same value that the look-up by instance ID treats as no
// object.
std::int32_t FerroxScriptingBridge::FindScriptInstanceIDForClass(ScriptingClassPtr klass) {
    Object* script = FindScriptForClass(klass);
    return script != nullptr ? script->GetInstanceID() : 0;
}

ScriptingClassPtr FerroxScriptingBridge::GetScriptClass(Object& script) {
    FerroxScript* asset = AsScript(script);
    return asset != nullptr ? asset->GetClass() : nullptr;
}

int FerroxScriptingBridge::GetScriptTypeOfCache(Object& script) {
    FerroxScript* asset = AsScript(script);
    // The leading :: is needed: without it the name finds this member, which accepts the asset as
    // an Object, and the call would recurse without end. An object that is no script asset reports
    // -1, which does not count as a valid script type.
    return asset != nullptr ? ::GetScriptTypeOfCache(*asset) : kScriptTypeNotInitialized;
}

bool FerroxScriptingBridge::IsEditorScript(Object& script) {
    FerroxScript* asset = AsScript(script);
    return asset != nullptr && asset->IsEditorScript();
}

bool FerroxScriptingBridge::IsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr parent) {
    return klass != nullptr && parent != nullptr && ferrox::IsSubclassOf(klass, parent);
}

std::string FerroxScriptingBridge::GetClassName(ScriptingClassPtr klass) {
    return klass != nullptr ? klass->name : std::string();
}

std::string FerroxScriptingBridge::GetClassNamespace(ScriptingClassPtr klass) {
    return klass != nullptr ? klass->namespaze : std::string();
}

// Looks up exactly this class ID and does not fall back to a base class, unlike the creation of
// wrappers.
ScriptingClassPtr FerroxScriptingBridge::GetCommonClassForEngineClass(int classID) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    return manager != nullptr ? manager->ClassIDToScriptingClass(classID) : nullptr;
}

// The answer comes from a script method, called with the type object of the class. The argument
// and the result are held in local references until the result has been turned back into a class.
ScriptingClassPtr FerroxScriptingBridge::QueryDisallowingParentType(ScriptingClassPtr klass) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    if (manager == nullptr || klass == nullptr)
        return nullptr;
    ScriptingMethodPtr method =
        manager->GetCommonClasses().getParentTypeDisallowingMultipleInclusion;
    if (method == nullptr)
        return nullptr;
    ScriptingInvocation invocation(method);
    ferrox::Ref<System::Type> type = ferrox::TypeObjectOf(klass);
    invocation.arguments.AddObject(type.Get());
    ferrox::ObjectRef result = invocation.InvokeNoExceptionOut();
    return ferrox::ClassFromTypeObject(result.Get());
}

std::vector<ScriptingClassPtr>
FerroxScriptingBridge::GetRequiredComponents(ScriptingClassPtr klass) {
    return InvokeAttributeHelperForClass(klass);
}

ScriptingClassPtr FerroxScriptingBridge::GetBehaviourClass(Component& behaviour) {
    FerroxBehaviour* self = AsFerroxBehaviour(&behaviour);
    return self != nullptr ? self->GetClass() : nullptr;
}

void FerroxScriptingBridge::SetScript(Component& behaviour, Object& script) {
    if (FerroxBehaviour* self = AsFerroxBehaviour(&behaviour))
        self->SetScript(script.GetInstanceID());
}

void FerroxScriptingBridge::CreateScriptInstance(Component& behaviour, ScriptingClassPtr klass) {
    if (FerroxBehaviour* self = AsFerroxBehaviour(&behaviour))
        self->CreateScriptInstance(klass);
}

// Copies only when both components are script behaviours; otherwise the clone is left alone.
void FerroxScriptingBridge::InitializeClonedScript(Component& clone, Component& source) {
    FerroxBehaviour* target = AsFerroxBehaviour(&clone);
    FerroxBehaviour* from = AsFerroxBehaviour(&source);
    if (target != nullptr && from != nullptr)
        target->CopyScriptFrom(*from);
}

bool FerroxScriptingBridge::IsBeingDestroyed(Component& behaviour) {
    FerroxBehaviour* self = AsFerroxBehaviour(&behaviour);
    return self != nullptr && self->IsDestroying();
}

int FerroxScriptingBridge::GetExecutionOrder(Object& behaviour) {
    FerroxBehaviour* self = AsFerroxBehaviour(&behaviour);
    return self != nullptr ? self->GetExecutionOrder() : 0;
}

std::string FerroxScriptingBridge::GetScriptClassName(Component& behaviour) {
    FerroxBehaviour* self = AsFerroxBehaviour(&behaviour);
    return self != nullptr ? self->GetScriptClassName() : std::string();
}

std::string FerroxScriptingBridge::GetScriptFullClassName(Component& behaviour) {
    FerroxBehaviour* self = AsFerroxBehaviour(&behaviour);
    return self != nullptr ? self->GetScriptFullClassName() : std::string();
}

int FerroxScriptingBridge::GetBehaviourScript(Component& behaviour) {
    FerroxBehaviour* self = AsFerroxBehaviour(&behaviour);
    return self != nullptr ? self->GetScriptInstanceID() : 0;
}

void FerroxScriptingBridge::WillUnload(Component& behaviour) {
    if (FerroxBehaviour* self = AsFerroxBehaviour(&behaviour))
        self->DisableScriptableObjectForUnload();
}

// Only one pass can run at a time. While one is running, a further call returns false and leaves
// that pass untouched. It also returns false when the base engine class is unknown or the pass
// could not be created.
bool FerroxScriptingBridge::BeginScriptLiveness(int capacity, LiveWrappersCallback callback,
                                                void* user) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    ScriptingClassPtr engineObject =
        manager != nullptr ? manager->GetCommonClasses().engineObject : nullptr;
    if (engineObject == nullptr || m_Liveness != nullptr)
        return false;
    // The capacity is raised to at least 1 before the cast to unsigned; a value of -5 becomes 1
    // instead of 4294967291.
    m_Liveness = ferrox::LivenessBegin(
        engineObject, static_cast<std::uint32_t>(capacity > 0 ? capacity : 1), callback, user);
    return m_Liveness != nullptr;
}

void FerroxScriptingBridge::TraceFromStatics() {
    if (m_Liveness != nullptr)
        ferrox::LivenessFromStatics(m_Liveness);
}

// Adds the behaviour's roots to the running pass: its wrapper, if one is bound, and the enumerator
// of each coroutine in its list. Outside a pass it does nothing.
void FerroxScriptingBridge::TraceFromBehaviour(Component& behaviour) {
    if (m_Liveness == nullptr)
        return;
    if (ScriptingObjectPtr wrapper = behaviour.GetCachedScriptingObject())
        ferrox::LivenessFromRoot(wrapper, m_Liveness);
    // Running coroutines keep what their enumerators reach alive too.
    if (FerroxBehaviour* self = AsFerroxBehaviour(&behaviour))
        for (Coroutine* c = self->GetNewestCoroutine(); c != nullptr; c = c->next)
            if (c->enumerator != nullptr)
                ferrox::LivenessFromRoot(c->enumerator, m_Liveness);
}

void FerroxScriptingBridge::EndScriptLiveness() {
    if (m_Liveness == nullptr)
        return;
    ferrox::LivenessEnd(m_Liveness);
    // Clearing the pointer lets the next pass begin and makes a second end harmless.
    m_Liveness = nullptr;
}

// True means that the script method was found and called, not that an event was handled.
bool FerroxScriptingBridge::SendMouseEvents(int eventUsed, int mode) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    ScriptingMethodPtr method =
        manager != nullptr ? manager->GetCommonClasses().doSendMouseEvents : nullptr;
    if (method == nullptr)
        return false;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddInt(eventUsed);
    invocation.arguments.AddInt(mode);
    invocation.InvokeNoExceptionOut();
    return true;
}

// The level clean-up's collection: the pre-collect hook, then the collector.
void FerroxScriptingBridge::CollectScriptHeap() {
    ScriptingPreCollectHook();
    ScriptingGCCollect();
}

void FerroxScriptingBridge::AttachCurrentThread() {
    // A thread that already has a runtime record is left as it is and nothing is remembered for
    // it, so the detach below undoes only attachments made here.
    if (ferrox::IsInitialized() && ferrox::CurrentThread() == nullptr)
        t_AttachedRecord = ferrox::AttachCurrentThread();
}

void FerroxScriptingBridge::DetachCurrentThread() {
    if (t_AttachedRecord != nullptr) {
        ferrox::DetachThread(t_AttachedRecord);
        // Cleared so that a repeated detach does not hand the same record back twice.
        t_AttachedRecord = nullptr;
    }
}

int FerroxScriptingBridge::GetEngineClassIDForScriptClass(ScriptingClassPtr klass) {
    return GetEngineClassIDForScriptingClass(klass);
}

ScriptingClassPtr FerroxScriptingBridge::GetWrapperClass(ScriptingObjectPtr wrapper) {
    return wrapper != nullptr ? wrapper->GetClass() : nullptr;
}

// The message is passed as an argument to a fixed format, so a percent sign in it, as in "50%
// done", is printed and not read as a format code. Null becomes an empty text.
void FerroxScriptingBridge::RaiseArgumentException(const char* message) {
    ::RaiseArgumentException("%s", message != nullptr ? message : "");
}

FerroxScriptingBridge& GetFerroxScriptingBridge() {
    // Built on the first call, which the language makes thread-safe. All callers get this one
    // object and so share its liveness pass.
    static FerroxScriptingBridge bridge;
    return bridge;
}
