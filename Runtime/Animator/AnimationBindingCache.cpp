/*
 * Resolves animation curve bindings to places in live objects, then reads and writes values there.
 * A bind call turns a GenericBinding into a BoundCurve and returns a code for the kind of value,
 * or -1 when nothing matches; the get and set calls then work from the BoundCurve alone. Bindings
 * go to a registered custom binding, a script field, the game object's active flag or a component
 * field. Field offsets come from records built on first use and kept in one global cache. Create
 * must run before anything can bind, and Destroy releases the cache and its registrations.
 */
#include "Animator/AnimationBindingCache.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Animation/AnimationClip.h"
#include "Animator/AnimationFieldRecord.h"
#include "Camera/EngineServices.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectTypeTree.h"
#include "Core/Utilities/Crc32.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxBehaviourPropertyBinding.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptingManager.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Scene/Renderer/AnimationBinding.h"
#include "Scene/Transform.h"
#include "Serialize/TypeTree.h"

namespace {

// Class IDs that the bind functions handle by their own rules; other component classes go through
// ClassRecord.
constexpr int kBindGameObjectClass = 1;
constexpr int kBindTransformClass = 4;
constexpr int kBindAnimatorClass = 95;
constexpr int kBindScriptClass = 114;
constexpr AwakeFromLoadMode kAnimationAwakeFromLoad = AwakeFromLoadMode(16);

using FieldEntry = AnimationFieldEntry;
using FieldRecord = AnimationFieldRecord;

// The script behaviours' enabled flag through the common binding interface (the binding
// itself is plain: it takes its target object).
class ScriptEnabledBinding final : public IAnimationBinding {
public:
    explicit ScriptEnabledBinding(const FerroxBehaviourPropertyBinding& binding)
        : m_Binding(binding) {}
    // Uses targetObject rather than target, which BindCustom leaves null.
    float GetFloatValue(const BoundCurve& curve) const override {
        return m_Binding.GetFloatValue(curve.targetObject);
    }
    void SetFloatValue(const BoundCurve& curve, float value) const override {
        m_Binding.SetFloatValue(curve.targetObject, value);
    }
    void SetObjectReferenceValue(const BoundCurve& curve, int id) const override {
        m_Binding.SetPPtrValue(curve.targetObject, id);
    }
    int GetObjectReferenceValue(const BoundCurve& curve) const override {
        return m_Binding.GetPPtrValue(curve.targetObject);
    }
    int ParseAttribute(const std::string& attribute, bool isPPtrCurve,
                       std::uint32_t& out) const override {
        // On success the comma expression sets out to 0 and yields 1; on failure the result is 0
        // and out is left untouched.
        return m_Binding.GenerateBinding(attribute, isPPtrCurve) ? (out = 0, 1) : 0;
    }
    int BindValue(Object& target, std::uint32_t attribute, std::uint32_t& out) const override {
        // Hands the attribute back unchanged, and BindCustom stores it as the curve's last word.
        out = attribute;
        return m_Binding.BindValue(&target);
    }

private:
    // Held by reference, so the registered binding must outlive this adapter.
    const FerroxBehaviourPropertyBinding& m_Binding;
};

// Owns the adapters and field records, and is also the ScriptAnimationBindings implementation that
// Create installs, through which script behaviours register.
struct Cache final : ScriptAnimationBindings {
    // The script behaviours' bindings, adapted and registered in the custom binding table.
    std::array<std::unique_ptr<ScriptEnabledBinding>, GenericAnimationBindingCache::kCustomSlots>
        scriptBindings;
    // The class each slot was registered for, 0 when the slot is empty. Unregistering needs it,
    // since the custom binding table is addressed by class and slot together.
    std::array<int, GenericAnimationBindingCache::kCustomSlots> scriptBindingClasses{};
    // Indexed by class ID and filled by ClassRecord on first use; null means not built yet.
    std::array<std::unique_ptr<FieldRecord>, GenericAnimationBindingCache::kClassSlots>
        classRecords;
    // Searched linearly by managed class.
    std::vector<std::pair<ScriptingClassPtr, std::unique_ptr<FieldRecord>>> scriptRecords;
    // Hash of the ten characters of the name, compared with a binding's attribute in
    // BindFloatCurve.
    uint32_t isActiveHash = ComputeCrc32("m_IsActive", 10);

    void RegisterBinding(int classID, int bindingType,
                         const FerroxBehaviourPropertyBinding& binding) override {
        if (bindingType < 0 || bindingType >= GenericAnimationBindingCache::kCustomSlots)
            return;
        // Removes an earlier adapter under the class it was registered with, which may differ from
        // classID. Without this the table would keep pointing at the adapter that the next line
        // frees. For an empty slot the call returns at once.
        UnregisterBinding(scriptBindingClasses[size_t(bindingType)], bindingType);
        scriptBindings[size_t(bindingType)] = std::make_unique<ScriptEnabledBinding>(binding);
        scriptBindingClasses[size_t(bindingType)] = classID;
        GenericAnimationBindingCache::RegisterBinding(classID, bindingType,
                                                      scriptBindings[size_t(bindingType)].get());
    }
    void UnregisterBinding(int classID, int bindingType) override {
        if (bindingType < 0 || bindingType >= GenericAnimationBindingCache::kCustomSlots ||
            scriptBindings[size_t(bindingType)] == nullptr)
            return;
        // The table entry goes first, while the adapter it points at still exists.
        GenericAnimationBindingCache::UnregisterBinding(classID, bindingType);
        scriptBindings[size_t(bindingType)].reset();
        scriptBindingClasses[size_t(bindingType)] = 0;
    }
    void UnregisterAll() {
        // Empty slots are harmless here, because UnregisterBinding returns for them.
        for (int slot = 0; slot < GenericAnimationBindingCache::kCustomSlots; ++slot)
            UnregisterBinding(scriptBindingClasses[size_t(slot)], slot);
    }
};

// Null before Create and after Destroy. The bind functions check it once at the top; ClassRecord
// and ScriptRecord rely on that check and dereference it directly.
Cache* g_Cache = nullptr;

// The binding of a custom slot, when the curve's class is (or derives from) the class the
// slot's binding was registered for.
IAnimationBinding* CustomBinding(int classID, int slot) {
    // A customType of 0 means that the binding uses no custom slot.
    if (slot <= 0)
        return nullptr;
    return GenericAnimationBindingCache::GetBinding(classID, slot);
}

// The first script behaviour of the game object whose instance's managed class is the
// binding's script's class or derives from it.
FerroxBehaviour* ScriptBehaviourOf(GameObject& go, int32_t scriptID) {
    Object* object = scriptID != 0 ? ResolveInstanceID(scriptID) : nullptr;
    // The ID may resolve to any kind of object, so the class is checked before the static cast
    // below.
    if (object == nullptr || !object->IsDerivedFrom(FerroxScript::kClassID))
        return nullptr;
    ScriptingClassPtr scriptClass = static_cast<FerroxScript*>(object)->GetClass();
    if (scriptClass == nullptr)
        return nullptr;
    // Component order decides: with two matching behaviours on one object, the first is bound.
    for (int i = 0; i < go.GetComponentCount(); ++i) {
        FerroxBehaviour* behaviour = AsFerroxBehaviour(go.GetComponentAtIndex(i));
        // Behaviours without an instance are skipped, since script fields live in the managed
        // instance.
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        ScriptingClassPtr cls = behaviour->GetClass();
        if (cls != nullptr && ScriptingClassIsSubclassOf(cls, scriptClass))
            return behaviour;
    }
    return nullptr;
}

Object* CustomTarget(const GenericBinding& binding, GameObject& go) {
    // The class ID alone can't tell one script behaviour from another, so the binding's script
    // picks the component.
    if (binding.classID == kBindScriptClass)
        return ScriptBehaviourOf(go, binding.script);
    return go.QueryComponentOfClass(binding.classID);
}

// Returns the custom binding's own code. The curve is written only on success, so after -1 it
// still holds what the caller passed in.
int BindCustom(const GenericBinding& binding, GameObject& go, BoundCurve& bound) {
    IAnimationBinding* custom = CustomBinding(binding.classID, binding.customType);
    Object* target = custom != nullptr ? CustomTarget(binding, go) : nullptr;
    if (target == nullptr)
        return -1;
    uint32_t word = 0;
    const int code = custom->BindValue(*target, binding.attribute, word);
    if (code == -1)
        return -1;
    // The slot number becomes bindType, which sends later gets and sets to their default branch
    // and on to the custom binding. Slot numbers must therefore stay distinct from the kinds those
    // switches handle themselves.
    bound = BoundCurve{nullptr, binding.customType, custom, target, word};
    return code;
}

// Builds the record from the first component seen and reuses it for later ones of that class ID,
// so the offsets must hold for all of them. The array access is unchecked: the caller has already
// turned away IDs of kClassSlots and above.
const FieldRecord* ClassRecord(Object& component, int classID) {
    std::unique_ptr<FieldRecord>& slot = g_Cache->classRecords[size_t(classID)];
    if (slot == nullptr) {
        TypeTree tree;
        GenerateTypeTreeOfObject(component, tree, 0);
        auto record = std::make_unique<FieldRecord>();
        BuildClassFieldRecord(tree, *record);
        slot = std::move(record);
    }
    return slot.get();
}

// A top-level managed field whose class stands for an engine class other than a script
// behaviour gives an object-reference entry.
int ManagedReferenceClassOf(const void* context, const std::string& name, int32_t& offset) {
    // The context is the class that ScriptRecord passes along with this callback.
    const auto* fieldClass = static_cast<const ferrox::Class*>(context);
    const ferrox::Field* field = ferrox::FindField(fieldClass, name);
    // 0 means that the field gives no object-reference entry; offset is set only when a class ID
    // is returned.
    if (field == nullptr || field->IsStatic() || field->type.code != ferrox::TypeCode::Class)
        return 0;
    const int classID = GetEngineClassIDForScriptingClass(field->type.GetClassOrElementClass());
    if (classID == 0 || classID == -1 || classID == kBindScriptClass)
        return 0;
    offset = field->offset;
    return classID;
}

// Returns the field record for the behaviour's exact class, building it on first request. A
// derived class gets a record of its own. The instance is needed only for building; afterwards the
// record serves other instances of the class.
const FieldRecord* ScriptRecord(FerroxBehaviour& behaviour) {
    ScriptingClassPtr cls = behaviour.GetClass();
    ScriptingObjectPtr instance = behaviour.GetInstance();
    if (cls == nullptr || instance == nullptr)
        return nullptr;
    for (const auto& [recordClass, record] : g_Cache->scriptRecords)
        if (recordClass == cls)
            return record.get();
    TypeTree tree;
    GenerateTypeTreeOfObject(behaviour, tree, 0);
    auto record = std::make_unique<FieldRecord>();
    BuildScriptFieldRecord(tree, instance, cls->instanceSize, &ManagedReferenceClassOf, cls,
                           *record);
    g_Cache->scriptRecords.emplace_back(cls, std::move(record));
    // The record is a separate heap object, so the pointer survives growth of the vector, but not
    // DiscardScriptRecords. Use it at once and don't store it.
    return g_Cache->scriptRecords.back().second.get();
}

// Finds the field by attribute hash and checks that its kind suits the curve. The binary search
// requires the record to be sorted by ascending hash. Only the members assigned below change, so
// pass a fresh BoundCurve: a scriptInstance left from an earlier binding would make
// FieldTargetLive treat a component as a script behaviour.
int BindFromRecord(const FieldRecord& record, uint32_t attribute, void* base, Object& owner,
                   bool pptr, BoundCurve& bound) {
    const auto it =
        std::lower_bound(record.begin(), record.end(), attribute,
                         [](const FieldEntry& entry, uint32_t hash) { return entry.hash < hash; });
    // lower_bound gives the first entry not below the hash, which may be a different field.
    if (it == record.end() || it->hash != attribute)
        return -1;
    // The result tells the caller what it bound: the field's class ID for a reference, or the bool
    // or float value code. A mismatch, such as a float curve naming a reference field, gives -1.
    const int code = pptr && it->kind == kBoundObjectReferenceField ? it->classID
                     : !pptr && it->kind == kBoundBoolField         ? kBoundBoolValue
                     : !pptr && it->kind == kBoundFloatField        ? kBoundFloatValue
                                                                    : -1;
    if (code == -1)
        return -1;
    // The offset counts bytes from base, which is the component itself for engine classes and the
    // managed instance for scripts.
    bound.target = static_cast<char*>(base) + it->offset;
    bound.bindType = it->kind;
    bound.targetObject = &owner;
    // An object reference keeps the class its field may hold, checked at every write.
    bound.customAttribute = it->kind == kBoundObjectReferenceField ? uint32_t(it->classID) : 0;
    return code;
}

int BindScriptField(const GenericBinding& binding, GameObject& go, bool pptr, BoundCurve& bound) {
    FerroxBehaviour* behaviour = ScriptBehaviourOf(go, binding.script);
    const FieldRecord* record = behaviour != nullptr ? ScriptRecord(*behaviour) : nullptr;
    if (record == nullptr)
        return -1;
    const int code = BindFromRecord(*record, binding.attribute, behaviour->GetInstance(),
                                    *behaviour, pptr, bound);
    // The curve now holds a raw address inside the instance. Remembering the instance and its
    // class lets FieldTargetLive refuse access once the behaviour has moved to another one.
    if (code != -1) {
        bound.scriptInstance = behaviour->GetInstance();
        bound.scriptClass = behaviour->GetClass();
    }
    return code;
}

// A script field is written only while its behaviour still holds the instance it was bound in.
bool FieldTargetLive(const BoundCurve& bound) {
    // No instance was recorded, so this is a component field and there is nothing to compare. In
    // either case targetObject itself must still exist, as only the instance is checked.
    if (bound.scriptInstance == nullptr)
        return true;
    auto* behaviour = static_cast<FerroxBehaviour*>(bound.targetObject);
    return behaviour->GetInstance() == bound.scriptInstance &&
           behaviour->GetClass() == bound.scriptClass;
}

// Turns a curve value into a flag with a small dead zone around zero: 0.5 and -0.2 are on, while
// 0.0005 and exactly 0.001f are off. NaN fails both comparisons and is off.
bool IsOn(float value) {
    return value > 0.001f || value < -0.001f;
}

} // namespace

namespace GenericAnimationBindingCache {

// Runs as an animation callback and drops the script records only; class records stay. Bound
// curves hold field addresses rather than record pointers, so they don't depend on the records,
// and the next bind rebuilds what it needs.
void DiscardScriptRecords() {
    if (g_Cache != nullptr)
        g_Cache->scriptRecords.clear();
}

size_t ScriptRecordCount() {
    return g_Cache != nullptr ? g_Cache->scriptRecords.size() : 0;
}

// A second call does nothing while a cache exists.
void Create() {
    if (g_Cache != nullptr)
        return;
    g_Cache = new Cache();
    // The cache is installed before the registration call at the end, so that registrations
    // arriving from it have a receiver.
    ScriptAnimationBindingsSlot().Install(g_Cache);
    GetGlobalCallbacks().lists[kCallbackAnimation].Register(&DiscardScriptRecords);
    // A behaviour class that started before the cache registers again.
    RegisterFerroxBehaviourPropertyBinding();
}

void Destroy() {
    if (g_Cache == nullptr)
        return;
    // Resets the slot only if this cache is still the installed one, leaving any other
    // implementation in place.
    if (&ScriptAnimationBindingsSlot().Get() == g_Cache)
        ScriptAnimationBindingsSlot().Reset();
    GetGlobalCallbacks().lists[kCallbackAnimation].Unregister(&DiscardScriptRecords);
    g_Cache->UnregisterAll(); // no slot may keep an adapter the cache frees
    delete g_Cache;           // frees every field record
    g_Cache = nullptr;
}

// Binds a curve that yields floats, flags included. The order of the tests matters: a non-zero
// customType wins over every class rule below, even for scripts and game objects.
int BindFloatCurve(const GenericBinding& binding, Transform& target, BoundCurve& bound) {
    GameObject* go = target.GetGameObjectPtr();
    if (g_Cache == nullptr || go == nullptr)
        return -1;
    if (binding.customType != 0)
        return BindCustom(binding, *go, bound);
    if (binding.classID == kBindScriptClass)
        return BindScriptField(binding, *go, false, bound);
    // Success is reported without touching bound, so the caller can't use the curve to reach a
    // value here.
    if (binding.classID == kBindAnimatorClass)
        return kBoundFloatValue; // drives a parameter, not an object's value
    if (binding.classID == kBindGameObjectClass) {
        // The active flag is the only game object attribute accepted, and only for a non-zero
        // path.
        if (binding.attribute != g_Cache->isActiveHash || binding.path == 0)
            return -1;
        bound = BoundCurve{nullptr, kBoundGameObjectActive, nullptr, go, 0};
        return kBoundBoolValue;
    }
    // Transforms are refused here, as are IDs that would index past the end of classRecords.
    if (binding.classID == kBindTransformClass || binding.classID >= kClassSlots)
        return -1;
    Object* component = go->QueryComponentOfClass(binding.classID);
    if (component == nullptr)
        return -1;
    return BindFromRecord(*ClassRecord(*component, binding.classID), binding.attribute, component,
                          *component, false, bound);
}

// References bind only through custom slots or script fields; a component's own fields are refused
// with -1.
int BindObjectReferenceCurve(const GenericBinding& binding, Transform& target, BoundCurve& bound) {
    GameObject* go = target.GetGameObjectPtr();
    if (g_Cache == nullptr || go == nullptr)
        return -1;
    if (binding.customType != 0)
        return BindCustom(binding, *go, bound);
    if (binding.classID == kBindScriptClass)
        return BindScriptField(binding, *go, true, bound);
    return -1;
}

float GetBoundFloat(const BoundCurve& bound) {
    switch (bound.bindType) {
    case kUnboundCurve:
        return 0.0f;
    case kBoundGameObjectActive:
        return static_cast<GameObject*>(bound.targetObject)->IsSelfActive() ? 1.0f : 0.0f;
    case kBoundBoolField:
        // A script curve whose behaviour has changed instance reads as 0 instead of following an
        // outdated address.
        if (!FieldTargetLive(bound))
            return 0.0f;
        return *static_cast<const uint8_t*>(bound.target) != 0 ? 1.0f : 0.0f;
    case kBoundFloatField:
        if (!FieldTargetLive(bound))
            return 0.0f;
        return *static_cast<const float*>(bound.target);
    default:
        // Custom slots arrive here. An object-reference field has no custom binding and reads as
        // 0.
        return bound.customBinding != nullptr ? bound.customBinding->GetFloatValue(bound) : 0.0f;
    }
}

// Returns true only when a field was written directly and its value changed. The active flag and
// custom bindings go through their own setters and give false even if they changed something.
bool SetBoundFloat(const BoundCurve& bound, float value) {
    switch (bound.bindType) {
    case kUnboundCurve:
        return false;
    case kBoundGameObjectActive:
        static_cast<GameObject*>(bound.targetObject)->SetActive(IsOn(value));
        return false;
    case kBoundBoolField: {
        if (!FieldTargetLive(bound))
            return false;
        auto* byte = static_cast<uint8_t*>(bound.target);
        const uint8_t stored = IsOn(value) ? 1 : 0;
        // Compares the raw byte, so a field holding 2 that is set to on becomes 1 and counts as
        // changed.
        const bool changed = *byte != stored;
        *byte = stored;
        return changed;
    }
    case kBoundFloatField: {
        if (!FieldTargetLive(bound))
            return false;
        auto* field = static_cast<float*>(bound.target);
        // Writing NaN reports a change every time, because NaN compares unequal even to itself.
        const bool changed = *field != value;
        *field = value;
        return changed;
    }
    default:
        if (bound.customBinding != nullptr)
            bound.customBinding->SetFloatValue(bound, value);
        return false;
    }
}

// Returns an instance ID, with 0 standing for an unbound curve, a script field whose instance was
// replaced, or a curve without a custom binding.
int32_t GetBoundObjectReference(const BoundCurve& bound) {
    if (bound.bindType == kBoundObjectReferenceField)
        return !FieldTargetLive(bound)
                   ? 0
                   : GetScriptingObjectInstanceID(GetReferenceSlot(bound.target));
    if (bound.bindType == kUnboundCurve || bound.customBinding == nullptr)
        return 0;
    return bound.customBinding->GetObjectReferenceValue(bound);
}

bool SetBoundObjectReference(const BoundCurve& bound, int32_t instanceID) {
    if (bound.bindType == kBoundObjectReferenceField) {
        if (!FieldTargetLive(bound))
            return false;
        // An object of another class than the field holds is stored as null: a clip's
        // reference never puts a wrongly typed object into a script's field.
        Object* object = instanceID != 0 ? ResolveInstanceID(instanceID) : nullptr;
        // For this kind, customAttribute is the class ID that BindFromRecord stored.
        if (object != nullptr && !object->IsDerivedFrom(int(bound.customAttribute)))
            object = nullptr;
        ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(object);
        // Compared before the write below, which would otherwise hide the change.
        const bool changed = GetReferenceSlot(bound.target) != wrapper;
        SetReferenceSlot(bound.target, wrapper);
        return changed;
    }
    if (bound.bindType != kUnboundCurve && bound.customBinding != nullptr)
        bound.customBinding->SetObjectReferenceValue(bound, instanceID);
    return false;
}

// Field writes go straight to memory and run none of the object's code; this call gives the object
// its chance to react to them.
void NotifyAnimatedObject(Object& object) {
    object.AwakeFromLoad(kAnimationAwakeFromLoad);
}

} // namespace GenericAnimationBindingCache
