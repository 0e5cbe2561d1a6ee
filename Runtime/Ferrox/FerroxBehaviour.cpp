/*
 * Connects a native behaviour to its script object: it binds a script class, creates the instance
 * and forwards engine events to script methods. SetScript and CreateScriptInstance lead through
 * RebuildAndReregister to RebuildScriptInstance, which sets the cache, method table and script
 * object that the other methods read. AddToManager and RemoveFromManager enlist and unlist the
 * behaviour according to the methods its class has. Awake comes before OnEnable, and
 * CallStartIfNeeded comes before an update, render or GUI call. Script code can destroy or disable
 * its own behaviour, so IsInstanceAlive is tested again after many script calls.
 */
#include "Ferrox/FerroxBehaviour.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/PPtr.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/Coroutine.h"
#include "Ferrox/FerroxBehaviourPropertyBinding.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/FerroxScriptCache.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptBehaviourModules.h"
#include "Ferrox/ScriptFieldTransferHooks.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Persistence/RenamedFieldRegistry.h"
#include "Scene/DelayedCallManager.h"
#include "Serialize/TransferMacros.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr int kWarningMode = 512;
constexpr int kCameraClassID = 20;
constexpr int kEventTypeUsed = 12;

ScriptBehaviourModules& Modules() {
    return ScriptBehaviourModulesSlot().Get();
}

// A cache whose type lies outside 0 to 2 leaves the behaviour without a method table and without
// an instance, see RebuildScriptInstance.
bool IsValidType(int type) {
    return type >= 0 && type <= 2;
}

// These types do not depend on an active game object: AwakeFromLoad runs their Awake and OnEnable
// without one, and WillDestroyComponent calls their disable methods itself. Type 0 gets both
// through the manager registration.
bool IsScriptableType(int type) {
    return type == 1 || type == 2;
}

// A value of a primitive class converted to another primitive (toward zero for ints).
bool ConvertNumber(System::Object* argument, ferrox::TypeCode target, std::uint64_t& cell) {
    // Only int, float and double are converted, in either direction. For other types the result is
    // false, and InvokeMethodChecked then turns to reflection.
    const ferrox::Class* cls = argument->GetClass();
    if (cls == nullptr || !cls->valueType)
        return false;
    // A double holds each 32-bit int and each float exactly, so this intermediate step loses
    // nothing.
    double value = 0;
    const void* raw = ferrox::Unbox(argument);
    switch (cls->type.code) {
    case ferrox::TypeCode::I4:
        value = *static_cast<const std::int32_t*>(raw);
        break;
    case ferrox::TypeCode::R4:
        value = *static_cast<const float*>(raw);
        break;
    case ferrox::TypeCode::R8:
        value = *static_cast<const double*>(raw);
        break;
    default:
        return false;
    }
    // An int or a float fills only four of the eight bytes, so the rest must be cleared first.
    cell = 0;
    switch (target) {
    case ferrox::TypeCode::I4: {
        // Toward zero; a value outside the int range takes the nearest end and NaN gives 0
        // (the plain cast of either is undefined).
        std::int32_t v = 0;
        // For example, 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647. NaN fails both range
        // comparisons, is caught by the isnan test and leaves v at 0.
        if (value >= 2147483647.0)
            v = std::numeric_limits<std::int32_t>::max();
        else if (value <= -2147483648.0)
            v = std::numeric_limits<std::int32_t>::min();
        else if (!std::isnan(value))
            v = static_cast<std::int32_t>(std::trunc(value));
        std::memcpy(&cell, &v, sizeof v);
        return true;
    }
    case ferrox::TypeCode::R4: {
        const auto v = static_cast<float>(value);
        std::memcpy(&cell, &v, sizeof v);
        return true;
    }
    case ferrox::TypeCode::R8:
        std::memcpy(&cell, &value, sizeof value);
        return true;
    default:
        return false;
    }
}

} // namespace

ONDRA_DEFINE_SERVICE_SLOT(ScriptBehaviourModulesSlot, ScriptBehaviourModules,
                          NullScriptBehaviourModules)

FerroxBehaviour* AsFerroxBehaviour(Object* object) {
    // Null and objects of another class both give null, so callbacks that receive a plain Object
    // need one test before using the result.
    return object != nullptr && object->IsDerivedFrom(FerroxBehaviour::kClassID)
               ? static_cast<FerroxBehaviour*>(object)
               : nullptr;
}

namespace {

// What a behaviour without a method table takes: its message handler would return at once.
const MessageSet& NoMessages() {
    // The set is never deleted, so behaviours that still point at it during program shutdown do
    // not hold a dangling pointer.
    static const MessageSet* const none = new MessageSet();
    return *none;
}

} // namespace

// A new behaviour starts enabled but takes no messages until RebuildScriptInstance installs the
// message set of its class.
FerroxBehaviour::FerroxBehaviour(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode) {
    SetEnabledFlagInternal(true);
    SetTakenMessages(&NoMessages());
}

FerroxBehaviour::~FerroxBehaviour() {
    {
        // The script object is disconnected and the coroutines are stopped while the object ID map
        // is locked. The inner block ends the lock before the list nodes and module objects are
        // dealt with.
        ObjectIDMapLock lock;
        ReleaseScriptInstance();
        StopAllCoroutines();
    }
    UnlinkNodes();
    // The exchange clears the member before the destroy call. A filter that CleanupBeforeDelete
    // has already destroyed is therefore null here and is not destroyed twice.
    if (m_AudioCustomFilter != nullptr)
        Modules().DestroyAudioCustomFilter(std::exchange(m_AudioCustomFilter, nullptr));
    if (m_GUIKeyboardState != nullptr)
        Modules().DestroyGUIKeyboardState(std::exchange(m_GUIKeyboardState, nullptr));
}

void FerroxBehaviour::RegisterClass() {
    // The parent class record has to exist before this class is registered as derived from it.
    if (FindClassRecord(ClassID_Behaviour) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, ClassID_Behaviour, "FerroxBehaviour", sizeof(FerroxBehaviour),
                    &ProduceObject<FerroxBehaviour>, false);
}

void FerroxBehaviour::InitializeClass() {
    // WillHandleMessage answers whether a receiver has a method for a message, and HandleMessage
    // performs the call. Both look up the same table slot, so a change to the index in one must be
    // made in the other.
    RegisterMessageHandlerWithCheck(kClassID, &FerroxBehaviour::HandleMessage,
                                    &FerroxBehaviour::WillHandleMessage);
    // Field names of older data.
    RegisterRenamedField("GUISkin", "customStyles", "m_CustomStyles");
    RegisterRenamedField("FerroxBehaviour", "m_EditorClassIdentifier",
                         "m_ScriptingClassIdentifier");
    // Animation curves on the enabled flag.
    RegisterFerroxBehaviourPropertyBinding();
}

void FerroxBehaviour::CleanupClass() {
    UnregisterFerroxBehaviourPropertyBinding();
}

template <class TransferFunction> void FerroxBehaviour::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    // The script reference and the name go through local copies, so a read can pass the new ID to
    // SetScript while m_Script still holds the old one. SetScript compares the two to decide
    // whether to rebuild.
    PPtr<FerroxScript> script(m_Script);
    transfer.Transfer(script, "m_Script");
    std::string name = m_Name;
    transfer.Transfer(name, "m_Name");
    transfer.Align();
    if constexpr (TransferFunction::IsReading()) {
        m_Name = name;
        // Binding the script creates the instance whose fields are read further down, so it has to
        // happen before the field transfer.
        SetScript(script.GetInstanceID());
    } else if constexpr (std::is_same_v<TransferFunction, RemapPPtrTransfer>) {
        // Binding another script replaces the instance and with it the field values, so a remap
        // that leaves the ID unchanged must not go that way.
        if (script.GetInstanceID() != m_Script)
            SetScript(script.GetInstanceID());
    }
    // Then the fields of the script instance, when there is one.
    ScriptingObjectPtr instance = GetInstance();
    // Without an instance the data ends after the script reference, the name and the alignment;
    // script fields are neither read nor written.
    if (instance == nullptr || m_Cache == nullptr)
        return;
    ScriptFieldTransferHooks& hooks = ScriptFieldTransferHooksSlot().Get();
    if constexpr (std::is_same_v<TransferFunction, StreamedBinaryWrite>)
        hooks.Write(transfer, instance, *m_Cache);
    else if constexpr (std::is_same_v<TransferFunction, StreamedBinaryRead>)
        hooks.Read(transfer, instance, *m_Cache);
    else if constexpr (std::is_same_v<TransferFunction, RemapPPtrTransfer>)
        hooks.Remap(transfer, instance, *m_Cache);
    else
        hooks.TypeTree(transfer, instance, *m_Cache);
}

IMPLEMENT_OBJECT_SERIALIZE(FerroxBehaviour)

bool FerroxBehaviour::CleanupBeforeDelete() {
    UnlinkNodes();
    if (m_AudioCustomFilter != nullptr)
        Modules().DestroyAudioCustomFilter(std::exchange(m_AudioCustomFilter, nullptr));
    if (m_Cache != nullptr) {
        // The message set and m_Methods point into the cache, so both are replaced before this
        // behaviour gives up its reference to it.
        SetTakenMessages(&NoMessages());
        m_Methods = nullptr;
        m_Cache->Release();
        m_Cache = nullptr;
    }
    Behaviour::CleanupBeforeDelete();
    return true;
}

void FerroxBehaviour::UnlinkNodes() {
    // An instance is not needed here, so a behaviour that has already lost its script object can
    // still be taken out of the lists. RemoveFromManager relies on this by unlinking before its
    // instance test.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
}

Component* FerroxBehaviour::GetCameraComponent() const {
    GameObject* go = GetGameObjectPtr();
    return go != nullptr ? go->QueryComponentOfClass(kCameraClassID) : nullptr;
}

const char* FerroxBehaviour::GetName() const {
    // On a game object the name is the one Behaviour reports. m_Name is used only by a behaviour
    // without a game object, and SetName makes the same choice.
    if (GetGameObjectPtr() != nullptr)
        return Behaviour::GetName();
    return m_Name.c_str();
}

void FerroxBehaviour::SetName(const char* name) {
    if (GetGameObjectPtr() != nullptr)
        Behaviour::SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

FerroxScript* IsFerroxScript(Object* object) {
    return object != nullptr && object->IsDerivedFrom(FerroxScript::kClassID)
               ? static_cast<FerroxScript*>(object)
               : nullptr;
}

FerroxScript* FerroxBehaviour::GetScript() const {
    // A behaviour read by the loading thread binds its script there: an unread script is read
    // into the same load (read on the main thread's path, the load would read it a second
    // time under the same instance ID and lose the first).
    return IsFerroxScript(m_Script != 0 ? LoadObjectByInstanceIDThreadSafe(m_Script) : nullptr);
}

bool FerroxBehaviour::DisableScriptableObjectForUnload() {
    // True means the unload may count the object as finished, which includes objects with no
    // script, no instance or a type other than 1 and 2.
    if (GetScript() == nullptr || GetInstance() == nullptr)
        return true;
    const int type = GetScriptType();
    if (type != 1 && type != 2)
        return true;
    // OnDisable runs before its internal counterpart. The first call can end the instance, so the
    // link is tested before each call, and the final result is false when it was lost.
    for (int entry : {kScriptOnDisable, kScriptOnDisableInternal})
        if (ScriptingMethodPtr method = GetMethod(entry))
            if (IsInstanceAlive())
                TryCallMethod(method);
    return IsInstanceAlive();
}

// Asks the script side which component classes the given class requires. A missing manager, class
// or helper method, or a call without a result, gives an empty list, so the caller cannot tell
// these cases from a class with no requirements.
std::vector<ScriptingClassPtr> InvokeAttributeHelperForClass(ScriptingClassPtr klass) {
    std::vector<ScriptingClassPtr> required;
    FerroxManager* manager = GetFerroxManagerOrNull();
    if (manager == nullptr || klass == nullptr)
        return required;
    ScriptingMethodPtr method = manager->GetCommonClasses().getRequiredComponents;
    if (method == nullptr)
        return required;
    ScriptingInvocation invocation(method);
    // The helper works with type objects, so the class is wrapped on the way in and each array
    // element is turned back into a class on the way out.
    ferrox::Ref<System::Type> type = ferrox::TypeObjectOf(klass);
    invocation.arguments.AddObject(type.Get());
    ferrox::ObjectRef result = invocation.InvokeNoExceptionOut();
    if (!result)
        return required;
    auto* array = reinterpret_cast<System::Array*>(result.Get());
    const std::int32_t length = ferrox::ArrayLength(array);
    for (std::int32_t i = 0; i < length; ++i)
        required.push_back(ferrox::ClassFromTypeObject(GetScriptingArrayElement(array, i)));
    return required;
}

ScriptingClassPtr FerroxBehaviour::GetClass() const {
    return m_Cache != nullptr ? m_Cache->GetClass() : nullptr;
}

int FerroxBehaviour::GetScriptType() const {
    return m_Cache != nullptr ? m_Cache->scriptType : kScriptTypeNotInitialized;
}

std::string FerroxBehaviour::GetScriptClassName() const {
    // The script asset is asked first. The bound class is the fallback for a behaviour made
    // directly from a class, and the name is empty when there is neither.
    if (FerroxScript* script = GetScript())
        return script->GetScriptClassName();
    ScriptingClassPtr cls = GetClass();
    return cls != nullptr ? cls->name : std::string();
}

std::string FerroxBehaviour::GetScriptFullClassName() const {
    if (FerroxScript* script = GetScript())
        return script->GetFullClassName();
    ScriptingClassPtr cls = GetClass();
    if (cls == nullptr)
        return std::string();
    // A class Player in namespace Game gives "Game.Player"; without a namespace the result is just
    // "Player".
    return cls->namespaze.empty() ? cls->name : cls->namespaze + "." + cls->name;
}

int FerroxBehaviour::GetExecutionOrder() const {
    FerroxScript* script = GetScript();
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

bool FerroxBehaviour::IsInstanceAlive() const {
    // The link has to hold in both directions: the behaviour has a script object, and that object
    // still points back at this behaviour. A script object now connected elsewhere, or no longer
    // connected, counts as not alive.
    ScriptingObjectPtr instance = GetCachedScriptingObject();
    return instance != nullptr && GetScriptingObjectCachedPtr(instance) == this;
}

ScriptingMethodPtr FerroxBehaviour::GetMethod(int entry) const {
    // A missing table and an index outside it both give null, the same answer as a method the
    // class does not have. Callers can therefore pass an index without checking it first.
    if (m_Methods == nullptr || entry < 0 || static_cast<std::size_t>(entry) >= m_Methods->size())
        return nullptr;
    return (*m_Methods)[static_cast<std::size_t>(entry)];
}

ScriptingMethodPtr FerroxBehaviour::FindMethod(const char* name) const {
    if (GetInstance() == nullptr)
        return nullptr;
    return ScriptingFindMethodWithFlags(GetClass(), name, -1, kScriptingInstanceOnly);
}

// --- instance set-up ---

void FerroxBehaviour::SetScript(int scriptInstanceID, ScriptingObjectPtr instance) {
    // The same script with a cache already present keeps its current instance, and the passed one
    // is not used. With the same ID but no cache, the code goes on and tries the binding again.
    if (scriptInstanceID == m_Script && m_Cache != nullptr) {
        GetScriptClassOrReportMissing();
        return;
    }
    // GetScript loads through m_Script, so the new ID must be stored before the script is looked
    // up. If nothing is found, the rebuild runs with a null class.
    m_Script = scriptInstanceID;
    FerroxScript* script = GetScript();
    RebuildAndReregister(script != nullptr ? script->GetClass() : nullptr, instance, script);
}

void FerroxBehaviour::CreateScriptInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance) {
    // A null class only reports the missing script; an existing instance stays as it is.
    if (klass == nullptr) {
        GetScriptClassOrReportMissing();
        return;
    }
    FerroxManager* manager = GetFerroxManagerOrNull();
    FerroxScript* script = manager != nullptr ? manager->FindFerroxScriptForClass(klass) : nullptr;
    // A script asset with a usable class is bound through SetScript, so that m_Script refers to
    // it. After either error below, and when no asset exists, the class is bound directly and
    // m_Script keeps its value.
    if (script != nullptr) {
        if (!IsValidType(GetScriptTypeOfCache(*script))) {
            LogMessage(FormatString("Instance of %s couldn't be created. The the script class "
                                    "needs to derive from ScriptableObject.",
                                    klass->name.c_str()),
                       0, "", __LINE__, kLogModeError);
        } else if (script->GetClass() != nullptr) {
            SetScript(script->GetInstanceID(), instance);
            return;
        } else {
            LogMessage(FormatString("Instance of %s couldn't be created. All script needs to "
                                    "successfully compile first!",
                                    klass->name.c_str()),
                       0, "", __LINE__, kLogModeError);
        }
    }
    RebuildAndReregister(klass, instance, nullptr);
}

void FerroxBehaviour::CopyScriptFrom(FerroxBehaviour& other) {
    // Only the choice of script is copied. The new instance is built afresh, and the field values
    // of the other behaviour are not carried over.
    if (FerroxScript* script = other.GetScript())
        SetScript(script->GetInstanceID());
    else
        CreateScriptInstance(other.GetClass());
}

void FerroxBehaviour::RebuildAndReregister(ScriptingClassPtr klass, ScriptingObjectPtr instance,
                                           FerroxScript* script) {
    // Lists, filters and the delayed start are chosen from the method table. The behaviour
    // therefore leaves the manager while the old table and instance are still there, which also
    // lets the old script get its OnDisable, and comes back under the new table.
    const bool registered = IsAddedToManager();
    if (registered)
        RemoveFromManager();
    RebuildScriptInstance(klass, instance, script);
    if (registered)
        AddToManager();
}

void FerroxBehaviour::ReleaseScriptInstance() {
    if (GetCachedScriptingObject() != nullptr)
        SetCachedScriptingObject(nullptr);
    // Both pointers lead into the cache and must be reset before Release, which may drop the last
    // reference to it.
    m_Methods = nullptr;
    SetTakenMessages(&NoMessages());
    if (m_Cache != nullptr) {
        m_Cache->Release();
        m_Cache = nullptr;
    }
}

void FerroxBehaviour::RebuildScriptInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance,
                                            FerroxScript* script) {
    ReleaseScriptInstance();
    // A cache shared through the script asset needs its own reference here, because
    // ReleaseScriptInstance gives one back. The cache built for a single behaviour is kept without
    // an extra Retain.
    if (script != nullptr && script->GetCache() != nullptr) {
        m_Cache = script->GetCache();
        m_Cache->Retain();
    } else {
        m_Cache = BuildFerroxScriptCache(klass, GetInstanceID());
    }
    const int type = m_Cache->scriptType;
    // The cache is kept even for an unusable class, so GetScriptType still reports why. m_Methods
    // stays null, and GetMethod then finds nothing. The message appears only when the play state
    // flag is set.
    if (!IsValidType(type)) {
        if (GetPlayStateFlag())
            LogMessage(CheckScriptClass(type, GetScriptFullClassName()), 0, "", __LINE__,
                       kWarningMode, GetInstanceID());
        return;
    }
    m_Methods = &m_Cache->methods;
    SetTakenMessages(&m_Cache->messageMethods);
    // An object supplied by the caller is only connected. Its constructor is not run here, unlike
    // that of an object created below.
    if (instance != nullptr) {
        ConnectScriptingWrapperToObject(instance, this);
        return;
    }
    // Adopt takes over the reference of the new object, so it is held until this function returns.
    ferrox::ObjectRef created = ferrox::ObjectRef::Adopt(ScriptingObjectNewOrNull(m_Cache->klass));
    if (!created) {
        if (GetPlayStateFlag())
            LogMessage(FormatString("The script behaviour '%s' could not be instantiated!",
                                    GetScriptFullClassName().c_str()),
                       0, "", __LINE__, kWarningMode, GetInstanceID());
        return;
    }
    // The link is made before the constructor runs, so script code called from the constructor
    // already finds its native behaviour.
    ConnectScriptingWrapperToObject(created.Get(), this);
    ferrox::ExceptionRef exception;
    // An exception in the constructor is logged, but the instance stays connected and in use.
    if (!ferrox::RunConstructor(created.Get(), &exception))
        LogScriptingException(exception.Get(), GetInstanceID());
}

ScriptingClassPtr FerroxBehaviour::GetScriptClassOrReportMissing() {
    // Returns the class in any case; the warning needs both a missing class and the play state
    // flag.
    ScriptingClassPtr cls = GetClass();
    if (cls == nullptr && GetPlayStateFlag())
        LogMessage("The referenced script on this Behaviour is missing!", 0, "", __LINE__,
                   kWarningMode, GetInstanceID());
    return cls;
}

void FerroxBehaviour::Reset() {
    Behaviour::Reset();
}

void FerroxBehaviour::ResetAndAwake() {
    // Native values are reset first, then the script's own Reset can set its defaults, and only
    // then is the behaviour woken with the result.
    Reset();
    CallReset();
    AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
}

// --- calling script methods ---

bool FerroxBehaviour::TryCallMethod(ScriptingMethodPtr method) {
    // False covers a missing method, a missing instance and an exception alike. CallAwake uses
    // this to disable a behaviour whose Awake failed, and tests the method for null beforehand so
    // that a class without Awake is not disabled.
    if (method == nullptr || GetInstance() == nullptr)
        return false;
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = GetInstance();
    invocation.logContextInstanceID = GetInstanceID();
    ferrox::ExceptionRef exception;
    invocation.Invoke(&exception);
    return !exception;
}

ferrox::ObjectRef FerroxBehaviour::InvokeMethodChecked(ScriptingMethodPtr method,
                                                       System::Object* argument,
                                                       ferrox::ExceptionRef* exception) {
    // Fits at most one argument to the method. The cases are tried in order: no parameter, an
    // argument of the exact value class, a converted number, an object of a fitting class, and
    // last the reflection helper. Exceptions go back through the exception argument and are not
    // logged here.
    const int params = method->ParamCount();
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.logException = false;
    // A method without parameters is called even when an argument was given; the argument is
    // dropped.
    if (params == 0)
        return invocation.Invoke(exception);
    // One argument can only serve a method with one parameter. Two or more parameters, or a
    // parameter with no argument, end in an error message and a null result without an exception.
    if (params >= 2 || argument == nullptr) {
        const std::string head = FormatString("Failed to call function %s of class %s\n",
                                              method->name.c_str(), GetScriptClassName().c_str());
        const std::string tail =
            argument != nullptr
                ? FormatString("Calling function %s with 1 parameter but the function requires %d.",
                               method->name.c_str(), params)
                : FormatString(
                      "Calling function %s with no parameters but the function requires %d.",
                      method->name.c_str(), params);
        LogMessage(head + tail, 0, "", __LINE__, kLogModeError, GetInstanceID());
        return nullptr;
    }
    const ferrox::Type& param = method->params[0];
    ScriptingClassPtr paramClass = ferrox::ClassFromType(param);
    ScriptingClassPtr argClass = argument->GetClass();
    std::uint64_t cell = 0;
    if (paramClass != nullptr && paramClass->valueType) {
        if (argClass == paramClass) {
            invocation.arguments.AddStruct(ferrox::Unbox(argument));
            return invocation.Invoke(exception);
        }
        // For example, a boxed int 3 passed to a float parameter is stored in the cell as 3.0f.
        // The cell is a local variable, so it lasts until Invoke returns.
        if (ConvertNumber(argument, param.code, cell)) {
            invocation.arguments.AddStruct(&cell);
            return invocation.Invoke(exception);
        }
    } else if (paramClass != nullptr && argClass != nullptr &&
               ferrox::IsSubclassOf(argClass, paramClass)) {
        invocation.arguments.AddObject(argument);
        return invocation.Invoke(exception);
    }
    // Does not fit: the script side converts by reflection.
    FerroxManager* manager = GetFerroxManagerOrNull();
    ScriptingMethodPtr invokeMember =
        manager != nullptr ? manager->GetCommonClasses().invokeMember : nullptr;
    if (invokeMember == nullptr)
        return nullptr;
    ScriptingInvocation viaReflection(invokeMember);
    viaReflection.logException = false;
    // The helper receives the target object, the method name and the unconverted argument, in this
    // order.
    viaReflection.arguments.AddObject(GetInstance());
    viaReflection.arguments.AddString(method->name.c_str());
    viaReflection.arguments.AddObject(argument);
    return viaReflection.Invoke(exception);
}

Coroutine* FerroxBehaviour::CallMethodOrCoroutine(ScriptingMethodPtr method,
                                                  System::Object* argument) {
    ferrox::ExceptionRef exception;
    // The call itself does not log, so an exception is reported here, once. A null return can mean
    // an exception, a method without a result or a result that started no coroutine.
    ferrox::ObjectRef result = InvokeMethodChecked(method, argument, &exception);
    if (exception) {
        LogScriptingException(exception.Get(), GetInstanceID());
        return nullptr;
    }
    return result ? StartCoroutineIfEnumerator(method, result.Get()) : nullptr;
}

bool FerroxBehaviour::CallMethodByName(const char* name) {
    // The result tells only whether the method was found. An exception inside it still gives true.
    ScriptingMethodPtr method =
        ScriptingFindMethodWithFlags(GetClass(), name, -1, kScriptingNoParameters);
    if (method == nullptr)
        return false;
    TryCallMethod(method);
    return true;
}

void FerroxBehaviour::CallReset() {
    // Reset is called only while the play state flag is not set, so defaults do not overwrite
    // values during play.
    if (GetInstance() != nullptr && !GetPlayStateFlag())
        CallMethodByName("Reset");
}

void FerroxBehaviour::CallAwake() {
    // The flag is set before the call, so anything Awake triggers, such as enabling the behaviour
    // again, does not run Awake a second time.
    m_AwakeCalled = true;
    if (ScriptingMethodPtr awake = GetMethod(kScriptAwake))
        if (!TryCallMethod(awake) && IsInstanceAlive())
            SetEnabled(false);
}

void FerroxBehaviour::CallStartIfNeeded() {
    // The delayed call, the updates, rendering and GUI all come through here, and whichever is
    // first runs the start methods. The flag is set before them so that a nested call returns at
    // once.
    if (m_StartCalled)
        return;
    m_StartCalled = true;
    // Main runs before Start, and Start is skipped if Main ended the instance. Both go through
    // CallMethodOrCoroutine because an enumerator they return is to be run as a coroutine.
    if (ScriptingMethodPtr main = GetMethod(kScriptCoroutineMain)) {
        CallMethodOrCoroutine(main);
        if (!IsInstanceAlive())
            return;
    }
    if (ScriptingMethodPtr start = GetMethod(kScriptCoroutineStart))
        CallMethodOrCoroutine(start);
}

void FerroxBehaviour::DelayedStartCallback(Object* object, void*) {
    if (FerroxBehaviour* behaviour = AsFerroxBehaviour(object)) {
        // The scheduled call has now been used up. Clearing the flag keeps RemoveFromManager from
        // trying to cancel it later.
        behaviour->m_StartScheduled = false;
        behaviour->CallStartIfNeeded();
    }
}

void FerroxBehaviour::CallUpdateMethod(int entry) {
    // The first call runs the start methods before the update itself. Start can destroy the
    // behaviour or deactivate its game object, so the link, the method and the object's state are
    // all read after it.
    if (GetInstance() == nullptr)
        return;
    CallStartIfNeeded();
    if (!IsInstanceAlive())
        return;
    ScriptingMethodPtr method = GetMethod(entry);
    GameObject* go = GetGameObjectPtr();
    if (method == nullptr || go == nullptr || !go->IsActiveInHierarchy())
        return;
    // Every frame, for every behaviour: straight to the method's thunk, without the
    // invocation record TryCallMethod builds (same arguments, same logged exception).
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    // The array holds only null entries and is never written, so all calls can share one.
    static void* const kNoArguments[ScriptingArguments::kMaxArgs] = {};
    ferrox::ExceptionRef exception;
    ferrox::Invoke(method, instance, kNoArguments, &exception);
    if (exception)
        LogScriptingException(exception.Get(), GetInstanceID());
}

// --- awake, enable, disable ---

void FerroxBehaviour::AwakeFromLoad(AwakeFromLoadMode mode) {
    GameObject* go = GetGameObjectPtr();
    if (go != nullptr)
        go->UpdateComponentSupportFlags();
    if (GetInstance() != nullptr) {
        const bool active = go != nullptr && go->IsActiveInHierarchy();
        // This method runs only when the mode has bit 16 set and the game object is active. A
        // disabled behaviour receives it too.
        if ((static_cast<int>(mode) & 16) != 0 && active)
            if (ScriptingMethodPtr applied = GetMethod(kScriptOnDidApplyAnimationProperties))
                TryCallMethod(applied);
        // Covers only a behaviour that is disabled or inactive; an enabled and active one gets
        // Awake from AddToManager. For example, a disabled behaviour on an active object is woken
        // here, but one on an inactive object waits unless its type is 1 or 2.
        if (!(GetEnabled() && active) && !m_AwakeCalled) {
            const bool scriptable = IsScriptableType(GetScriptType());
            if (active || scriptable) {
                CallAwake();
                if (!IsInstanceAlive())
                    return;
                if (scriptable)
                    if (ScriptingMethodPtr onEnable = GetMethod(kScriptOnEnable)) {
                        // Types 1 and 2 get OnEnable directly after Awake. If either call ends the
                        // instance, the function returns without the parent's part.
                        TryCallMethod(onEnable);
                        if (!IsInstanceAlive())
                            return;
                    }
            }
        }
    }
    Behaviour::AwakeFromLoad(mode);
}

void FerroxBehaviour::AddToManager() {
    if (GetInstance() == nullptr)
        return;
    // Once started, a behaviour enabled again has no start to run: the delayed call would do
    // nothing, so none is scheduled (nor cancelled when it is disabled).
    if (!m_StartCalled && (GetMethod(kScriptCoroutineStart) != nullptr ||
                           GetMethod(kScriptCoroutineMain) != nullptr)) {
        if (DelayedCallManager* delayed = GetDelayedCallManagerPtr()) {
            // The callback and instance ID identify this call when RemoveFromManager cancels it.
            // The flag set afterwards records that there is something to cancel.
            delayed->CallDelayed(&FerroxBehaviour::DelayedStartCallback, GetInstanceID(), -10.0f,
                                 nullptr, 0.0f, nullptr,
                                 kRunStartupFrame | kRunFixedFrameRate | kRunDynamicFrameRate);
            m_StartScheduled = true;
        }
    }
    const int order = GetExecutionOrder();
    // The behaviour joins only the lists for which its class has a method, so the others cost
    // nothing per frame. This happens before Awake, and RemoveFromManager unlinks all nodes again
    // if the script disables itself there.
    if (GetMethod(kScriptUpdate) != nullptr)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (GetMethod(kScriptFixedUpdate) != nullptr)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (GetMethod(kScriptLateUpdate) != nullptr)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (GetMethod(kScriptOnRenderObject) != nullptr)
        Modules().AddRenderObjectScript(m_RenderObjectNode);
    if (GetMethod(kScriptOnGUI) != nullptr)
        Modules().AddGUIScript(m_GUINode);
    // Awake may have run already, through AwakeFromLoad or an earlier registration. After a first
    // Awake the enabled flag is read again, since a failed or self-disabling Awake must not be
    // followed by OnEnable.
    if (!m_AwakeCalled) {
        CallAwake();
        if (!IsInstanceAlive() || !GetEnabled())
            return;
    }
    GameObject* go = GetGameObjectPtr();
    if (ScriptingMethodPtr onEnable = GetMethod(kScriptOnEnable))
        if (go != nullptr && go->IsActiveInHierarchy()) {
            TryCallMethod(onEnable);
            // A behaviour that disabled or destroyed itself in OnEnable gets no image filter, and
            // its audio filter is left alone.
            if (!IsInstanceAlive() || !GetEnabled())
                return;
        }
    // An image filter needs a camera on the same game object; without one the method is never
    // hooked up here.
    if (ScriptingMethodPtr onRenderImage = GetMethod(kScriptOnRenderImage))
        if (Component* camera = GetCameraComponent()) {
            FerroxManager* manager = GetFerroxManagerOrNull();
            auto hasAttribute = [&](const char* name) {
                ScriptingClassPtr attribute =
                    manager != nullptr ? manager->GetCommonClass("OndraEngine", name) : nullptr;
                return attribute != nullptr &&
                       ferrox::HasAttribute(onRenderImage->attributes, attribute);
            };
            // The attributes on the script method decide the two flags of the filter.
            // RemoveFromManager names the same camera, behaviour and callback to take it out
            // again.
            Modules().AddImageFilter(*camera, *this, &FerroxBehaviour::RenderImageCallback,
                                     hasAttribute("ImageEffectTransformsToLDR"),
                                     hasAttribute("ImageEffectOpaque"));
        }
    SetAudioFilterBypass(false);
}

void FerroxBehaviour::RemoveFromManager() {
    // Unlinking comes first, so no list still refers to the behaviour while OnDisable runs, and it
    // also happens when there is no instance.
    UnlinkNodes();
    if (GetInstance() == nullptr)
        return;
    if (GetMethod(kScriptOnRenderImage) != nullptr)
        if (Component* camera = GetCameraComponent())
            Modules().RemoveImageFilter(*camera, *this, &FerroxBehaviour::RenderImageCallback);
    // OnDisable answers an earlier Awake, so a behaviour that was never woken does not get it. The
    // internal method follows only if the instance outlived the first call.
    if (IsInstanceAlive() && m_AwakeCalled) {
        if (ScriptingMethodPtr onDisable = GetMethod(kScriptOnDisable))
            TryCallMethod(onDisable);
        if (ScriptingMethodPtr internal = GetMethod(kScriptOnDisableInternal))
            if (IsInstanceAlive())
                TryCallMethod(internal);
    }
    // A start still waiting must not run while the behaviour is disabled. Because m_StartCalled
    // stays false, AddToManager schedules a new one when it is enabled again.
    if (IsInstanceAlive() && m_StartScheduled)
        if (DelayedCallManager* delayed = GetDelayedCallManagerPtr()) {
            delayed->CancelCallDelayed(GetInstanceID(), &FerroxBehaviour::DelayedStartCallback,
                                       nullptr, nullptr);
            m_StartScheduled = false;
        }
    if (IsInstanceAlive())
        SetAudioFilterBypass(true);
}

void FerroxBehaviour::Deactivate(DeactivateOperation mode) {
    // Coroutines are stopped before the parent's deactivation.
    StopAllCoroutines();
    Behaviour::Deactivate(mode);
}

void FerroxBehaviour::WillDestroyComponent() {
    // The flag is set before script code runs. If OnDisable or OnDestroy asks for the same
    // behaviour to be destroyed again, the nested call logs an error and returns, and the methods
    // do not run twice.
    if (m_Destroying) {
        LogMessage("DestroyImmediate should not be called on the same game object when "
                   "destroying a FerroxBehaviour",
                   0, "", __LINE__, kLogModeError);
        return;
    }
    m_Destroying = true;
    // Without an earlier Awake there is no OnDestroy either, just as OnDisable is held back in
    // RemoveFromManager.
    if (GetInstance() == nullptr || !m_AwakeCalled)
        return;
    // Types 1 and 2 get their disable methods here, before OnDestroy. For type 0 they are called
    // by RemoveFromManager.
    if (IsScriptableType(GetScriptType())) {
        if (ScriptingMethodPtr onDisable = GetMethod(kScriptOnDisable))
            if (IsInstanceAlive())
                TryCallMethod(onDisable);
        if (ScriptingMethodPtr internal = GetMethod(kScriptOnDisableInternal))
            if (IsInstanceAlive())
                TryCallMethod(internal);
    }
    if (ScriptingMethodPtr onDestroy = GetMethod(kScriptOnDestroy))
        if (IsInstanceAlive())
            TryCallMethod(onDestroy);
}

unsigned FerroxBehaviour::GetSupportedMessages() {
    // Asked again by the game object each time the behaviour wakes: the class's answer is kept
    // in its method cache.
    if (m_Cache == nullptr || GetInstance() == nullptr)
        return 0;
    return m_Cache->supportedMessages;
}

// --- engine messages ---

bool FerroxBehaviour::WillHandleMessage(Object* receiver, int messageID, MessageData&) {
    FerroxBehaviour* self = AsFerroxBehaviour(receiver);
    return self != nullptr && self->GetInstance() != nullptr &&
           self->GetMethod(kScriptMethodEntryCount + messageID) != nullptr;
}

void FerroxBehaviour::HandleMessage(Object* receiver, int messageID, MessageData& data) {
    FerroxBehaviour* self = AsFerroxBehaviour(receiver);
    if (self == nullptr || self->GetInstance() == nullptr)
        return;
    // One table holds both kinds of method: the fixed entries first, then one slot for each
    // message. Message 5 is found at kScriptMethodEntryCount + 5.
    ScriptingMethodPtr method = self->GetMethod(kScriptMethodEntryCount + messageID);
    if (method == nullptr)
        return;
    const MessageIdentifier message = CopyMessageIdentifier(messageID);
    // Some messages reach disabled behaviours as well; only those with this option are held back.
    if (!self->GetEnabled() && (message.options & MessageIdentifier::kScriptsOnlyWhenEnabled))
        return;
    // Numbers and flags are boxed, because script methods take their argument as an object. The
    // reference keeps the argument alive until the call at the end has returned.
    ferrox::ObjectRef argument;
    switch (data.type) {
    case kMessageParamNone:
        break;
    case kMessageParamInt:
        argument = ferrox::Box<std::int32_t>(data.GetInt());
        break;
    case kMessageParamBool:
        argument = ferrox::Box<bool>(data.GetBool());
        break;
    case kMessageParamFloat:
        argument = ferrox::Box<float>(data.GetFloat());
        break;
    case kMessageParamScriptObject: {
        argument = ferrox::ObjectRef(data.scriptObject);
        const ferrox::Type* param = method->ParamType(0);
        ScriptingClassPtr paramClass = param != nullptr ? ferrox::ClassFromType(*param) : nullptr;
        // A null object, or a method without parameters, skips this test. A sent object of the
        // wrong class is reported here and the call is dropped, so InvokeMethodChecked gets no
        // chance to convert it.
        if (argument && paramClass != nullptr &&
            !ferrox::IsSubclassOf(argument->GetClass(), paramClass)) {
            LogMessage(FormatString("%s couldn't be called because the expected parameter %s "
                                    "doesn't match %s.",
                                    method->name.c_str(), paramClass->name.c_str(),
                                    argument->GetClass()->name.c_str()),
                       0, "", __LINE__, kLogModeError);
            return;
        }
        break;
    }
    case kMessageParamCollision:
        argument = ferrox::ObjectRef::Adopt(Modules().MakeCollision(data));
        break;
    case kMessageParamCollision2D:
        argument = ferrox::ObjectRef::Adopt(Modules().MakeCollision2D(data));
        break;
    default:
        // Every other message type is treated as carrying a pointer to a native object, which is
        // passed as its script wrapper. A new message type with a different payload needs its own
        // case above.
        argument = ferrox::ObjectRef(GetScriptingWrapperForObject(data.GetPointer<Object>()));
        break;
    }
    // A method declared without parameters is called without the data. If it has a parameter but
    // the message carried nothing, InvokeMethodChecked logs an error instead of calling it.
    self->CallMethodOrCoroutine(method, method->ParamCount() > 0 ? argument.Get() : nullptr);
}

// --- rendering, GUI and audio ---

void FerroxBehaviour::CallOnRenderObject() {
    if (GetInstance() == nullptr)
        return;
    // Rendering can reach the behaviour before its first update, so the start methods may run from
    // here.
    CallStartIfNeeded();
    if (!IsInstanceAlive())
        return;
    ScriptingMethodPtr method = GetMethod(kScriptOnRenderObject);
    GameObject* go = GetGameObjectPtr();
    if (method != nullptr && go != nullptr && go->IsActiveInHierarchy())
        TryCallMethod(method);
}

void FerroxBehaviour::RenderImageCallback(Object* object, Object* source, Object* destination) {
    FerroxBehaviour* self = AsFerroxBehaviour(object);
    if (self == nullptr || self->GetInstance() == nullptr)
        return;
    // The image callback can also be the first call after enabling. The method is looked up only
    // after the start methods have run and the instance is known to be alive.
    self->CallStartIfNeeded();
    if (!self->IsInstanceAlive())
        return;
    ScriptingMethodPtr method = self->GetMethod(kScriptOnRenderImage);
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = self->GetInstance();
    invocation.logContextInstanceID = self->GetInstanceID();
    invocation.arguments.AddObject(GetScriptingWrapperForObject(source));
    invocation.arguments.AddObject(GetScriptingWrapperForObject(destination));
    // Source and destination are both added first, then the list is fitted to the parameters the
    // script method declares.
    invocation.AdjustArgumentCount();
    invocation.InvokeNoExceptionOut();
}

void* FerroxBehaviour::GetOrCreateGUIKeyboardState() {
    // The state is created at the first GUI call and kept until the destructor releases it, so it
    // lasts from one GUI pass to the next.
    if (m_GUIKeyboardState == nullptr)
        m_GUIKeyboardState = Modules().CreateGUIKeyboardState();
    return m_GUIKeyboardState;
}

int FerroxBehaviour::CallOnGUI(int layoutMode, int skinMode) {
    ScriptingMethodPtr onGUI = GetMethod(kScriptOnGUI);
    // Returns before BeginScriptGUI when there is nothing to call. From that call on, each path
    // reaches EndScriptGUI exactly once, and this pairing must be kept when a return is added.
    if (GetInstance() == nullptr || onGUI == nullptr)
        return 0;
    CallStartIfNeeded();
    if (!IsInstanceAlive())
        return 0;
    ScriptBehaviourModules& modules = Modules();
    modules.BeginScriptGUI(GetOrCreateGUIKeyboardState());
    FerroxManager* manager = GetFerroxManagerOrNull();
    auto guiMethod = [&](const char* name) -> ScriptingMethodPtr {
        return manager != nullptr ? manager->GetCommonMethod("OndraEngine", "GUIUtility", name)
                                  : nullptr;
    };
    const int instanceID = GetInstanceID();
    if (ScriptingMethodPtr begin = guiMethod("BeginGUI")) {
        ScriptingInvocation invocation(begin);
        invocation.logContextInstanceID = instanceID;
        invocation.arguments.AddInt(skinMode);
        invocation.arguments.AddInt(instanceID);
        invocation.arguments.AddInt(layoutMode);
        invocation.InvokeNoExceptionOut();
    }
    ScriptingInvocationNoArgs call(onGUI);
    call.object = GetInstance();
    // Logging is switched off because an exception may be a normal way to end the pass; it is
    // logged below only if the script side does not claim it.
    call.logException = false;
    ferrox::ExceptionRef exception;
    call.Invoke(&exception);
    // Starts out true when nothing was thrown. With an exception it becomes true only if
    // EndGUIFromException returns true.
    bool handled = !exception;
    if (exception) {
        // The script side decides whether the exception only ended the GUI pass early.
        ScriptingClassPtr utility =
            manager != nullptr ? manager->GetEngineClass("GUIUtility", true) : nullptr;
        ScriptingMethodPtr fromException =
            utility != nullptr
                ? FindMethodInClassOrParents(utility, "EndGUIFromException", kScriptingStaticOnly)
                : nullptr;
        if (fromException != nullptr) {
            ScriptingInvocation invocation(fromException);
            invocation.logContextInstanceID = instanceID;
            invocation.arguments.AddObject(exception.Get());
            handled = invocation.InvokeReturnsTrue();
        }
        // The module's pass is closed before the decision about logging, so it ends for unclaimed
        // exceptions too. In this branch EndGUI is not called.
        modules.EndScriptGUI(true);
        if (!handled) {
            LogScriptingException(exception.Get(), instanceID);
            return 0;
        }
    } else {
        if (ScriptingMethodPtr end = guiMethod("EndGUI")) {
            ScriptingInvocation invocation(end);
            invocation.logContextInstanceID = instanceID;
            invocation.arguments.AddInt(layoutMode);
            invocation.InvokeNoExceptionOut();
        }
        modules.EndScriptGUI(false);
    }
    // The result is 1 when the script consumed the current event. An unclaimed exception has
    // already returned 0, whatever the event's state.
    return modules.GetCurrentEventType() == kEventTypeUsed ? 1 : 0;
}

void* FerroxBehaviour::GetOrCreateAudioCustomFilter() {
    ScriptBehaviourModules& modules = Modules();
    if (!modules.HasAudio())
        return nullptr;
    // The method and the active game object are needed only to create the filter. Once it exists,
    // it is used even while the object is inactive.
    if (m_AudioCustomFilter == nullptr) {
        GameObject* go = GetGameObjectPtr();
        if (GetMethod(kScriptOnAudioFilterRead) == nullptr || go == nullptr ||
            !go->IsActiveInHierarchy())
            return nullptr;
        m_AudioCustomFilter = modules.CreateAudioCustomFilter(*this);
        if (m_AudioCustomFilter == nullptr)
            return nullptr;
    }
    return modules.GetOrCreateCustomFilterDSP(m_AudioCustomFilter);
}

void* FerroxBehaviour::GetAudioCustomFilterDSP() const {
    return m_AudioCustomFilter != nullptr ? Modules().GetCustomFilterDSP(m_AudioCustomFilter)
                                          : nullptr;
}

void FerroxBehaviour::SetAudioFilterBypass(bool bypass) {
    // Does nothing until a filter exists. AddToManager ends the bypass and RemoveFromManager
    // starts it, so a disabled script does not process sound.
    if (m_AudioCustomFilter != nullptr)
        Modules().SetAudioFilterBypass(m_AudioCustomFilter, bypass);
}

bool FerroxBehaviour::CallOnAudioFilterRead(float* samples, int length, int channels) {
    ScriptingMethodPtr method = GetMethod(kScriptOnAudioFilterRead);
    FerroxManager* manager = GetFerroxManagerOrNull();
    // A length of 0 is accepted even with a null buffer: the script gets an empty array and both
    // copies are skipped.
    if (method == nullptr || GetInstance() == nullptr || manager == nullptr || length < 0 ||
        (length > 0 && samples == nullptr))
        return false;
    ScriptingClassPtr single = manager->GetCommonClasses().single;
    if (single == nullptr)
        return false;
    // The script works on its own array, not on the native buffer. Length counts all floats in it,
    // so 1024 floats with 2 channels are 512 per channel.
    ferrox::ObjectRef array = ferrox::ObjectRef::Adopt(
        reinterpret_cast<System::Object*>(CreateScriptingArray(single, length)));
    auto* data = reinterpret_cast<ScriptingArrayPtr>(array.Get());
    if (length > 0)
        std::memcpy(GetScriptingArrayElementPtr(data, 0, sizeof(float)), samples,
                    sizeof(float) * static_cast<std::size_t>(length));
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.logContextInstanceID = GetInstanceID();
    invocation.arguments.AddArray(data);
    invocation.arguments.AddInt(channels);
    ferrox::ExceptionRef exception;
    invocation.Invoke(&exception);
    // After an exception the native samples stay as they were, because half-processed data is not
    // copied back.
    if (exception)
        return false;
    if (length > 0)
        std::memcpy(samples, GetScriptingArrayElementPtr(data, 0, sizeof(float)),
                    sizeof(float) * static_cast<std::size_t>(length));
    return true;
}
